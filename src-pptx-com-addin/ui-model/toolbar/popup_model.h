// Popups the add-in draws itself, on the model side: the menu model's JSON
// rows as kit menu rows, and the keyboard's walk through a menu, a panel of
// buttons and the module toolbar's buttons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin::toolbar {

struct MenuNavResult {
    enum class Kind : std::uint8_t { NoHighlight, Highlight, Activate, Close, NotHandled };
    Kind kind = Kind::NoHighlight;
    std::size_t index = 0;  // Highlight and Activate
    friend bool operator==(const MenuNavResult&, const MenuNavResult&) = default;
};

// Menu keys: Down, Up, Home, End, Page Down, Page Up, Enter or Space,
// Escape or Alt, a typed letter or digit, any other key.
enum class MenuNav : std::uint8_t { Next, Previous, First, Last, PageDown, PageUp, Activate, Close, Character, Other };
// Panel keys: Tab, Shift+Tab, Left, Right, Up, Down, Home, End, Enter or
// Space, Escape or Alt, any other key.
enum class PanelNav : std::uint8_t { Tab, ShiftTab, Left, Right, Up, Down, Home, End, Activate, Close, Other };

// Rows and, per row, its position in the input list.
std::pair<std::vector<KitMenuItem>, std::vector<std::size_t>> popup_rows_from_menu(const std::vector<Json>& rows);

// Only an enabled item row can be highlighted or activated: never a
// separator or a header, whatever its enabled flag says.
bool menu_row_selectable(const KitMenuItem& row);
MenuNavResult menu_nav(const std::vector<KitMenuItem>& rows, std::optional<std::size_t> current, std::size_t page_size,
                       MenuNav code, std::string_view typed = {});
std::optional<std::size_t> menu_first_selectable(const std::vector<KitMenuItem>& rows);
std::optional<std::size_t> menu_type_ahead(const std::vector<KitMenuItem>& rows, std::optional<std::size_t> current,
                                           std::string_view typed);

using ButtonRect = kg::Box;
MenuNavResult panel_nav(const std::vector<bool>& selectable, const std::vector<ButtonRect>& buttons,
                        std::optional<std::size_t> current, PanelNav code);
std::optional<std::size_t> panel_vertical_move(const std::vector<ButtonRect>& buttons, const std::vector<bool>& selectable,
                                               std::size_t current, bool down);
// The vertical centres of the rows (button boxes) beyond the current row's
// centre by more than its quarter height `quarter` (below when `down`), in
// box order.
std::vector<double> row_centres_beyond(const std::vector<ButtonRect>& rows, double current_centre, double quarter,
                                       bool down);
std::optional<std::size_t> next_selectable_wrapping(const std::vector<bool>& selectable,
                                                    std::optional<std::size_t> current, int step);

}  // namespace kg::addin::toolbar
