// Kit menus: dropdowns opened under (or above) a toolbar control, and kit
// menus opened at a point. Measuring and placing the rows inside the work
// area, scrolling, the row under the pointer; and the draw lists of both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin::kit {

using toolbar::KitMenuItem;
using toolbar::KitMenuItemKind;

struct KitMenuLayout {
    std::vector<std::pair<double, double>> rows;  // (top offset, height); empty: uniform rows of `pitch`
    double x = 0, y = 0, right = 0, bottom = 0;
    std::size_t first = 0;    // first visible row
    std::size_t visible = 0;  // visible rows
    double pitch = 0;
    double inset = 0;  // padding above and below, horizontal inset of row hit areas
    bool flipped = false;
};

KitMenuLayout place_dropdown_menu(const std::vector<KitMenuItem>& items, const kg::Box& anchor,
                                  const kg::Box& work_area, double s, const MeasureText& measure,
                                  const IconSource& icons);
KitMenuLayout place_kit_menu(const std::vector<KitMenuItem>& items, double x, double y, const kg::Box& work_area,
                             double s, const MeasureText& measure);

std::optional<std::size_t> menu_row_at(const KitMenuLayout& layout, double x, double y, double s);
// Moves the first row by delta (kept within 0 .. count − visible); a row
// list recounts the rows that fit.
void scroll_menu_by(KitMenuLayout& layout, std::int64_t delta, std::size_t count);
// Scrolls so that the row shows whole; gives the new first row.
std::size_t scroll_menu_to_row(KitMenuLayout& layout, std::size_t row);
// The rows from `first` that fit the menu's height (row lists only).
std::size_t visible_menu_rows(const KitMenuLayout& layout);

DrawList paint_dropdown_menu(const std::vector<KitMenuItem>& items, const KitMenuLayout& layout,
                             std::optional<std::size_t> current, std::optional<std::size_t> hovered,
                             const OverlayTheme& theme, double s, const IconSource& icons);
DrawList paint_kit_menu(const std::vector<KitMenuItem>& items, const KitMenuLayout& layout,
                        std::optional<std::size_t> hovered, const OverlayTheme& theme, double s,
                        const IconSource& icons);

}  // namespace kg::addin::kit
