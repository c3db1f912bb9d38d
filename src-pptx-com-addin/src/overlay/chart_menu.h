// The context menu of the shown chart: a right-click on it builds the menu
// of the element under the pointer (every row with the edit its choice
// makes), keys move through the open menu, Enter chooses a row and the
// chosen edit is written to the chart as one undo entry when +16 arrives.
// The menu's rows, the highlighted row and the last choice go into the
// overlay-state snapshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

// +16: write the chosen row's edit (posted by the key that chose it).
inline constexpr std::uint32_t kOverlayMenuChoice = platform::window::WM_APP + 16;

// Builds and opens the menu of `element` (none: the chart background) on
// the shown chart, clicked at a slide point; false when no chart is shown.
bool open_chart_menu(OverlayState& state, const std::optional<std::string>& element,
                     std::optional<std::pair<double, double>> slide_point);
// Closes the open menu without choosing.
void close_chart_menu();
bool chart_menu_open();

// Keys while the menu is open: Down and Up move over the rows that can be
// chosen, Enter chooses the highlighted one, Escape closes; every other key
// closes the menu and goes on. None: no menu is open.
std::optional<bool> chart_menu_key(std::uint32_t key, bool pressed);

// Writes the chosen row's edit (the +16 message).
void apply_chart_menu_choice();

// {"open", "chart_ref", "element", "menu_id", "kind", "failure", "rows",
// "highlighted"} of the open menu (null when none) and the last choice.
Json chart_menu_report();
Json last_chart_menu_choice();
// Forgets the open menu, a waiting choice and the last one (the overlay is
// going away).
void reset_chart_menu();

// The kit's popup menu, lent by the COM server that owns it: `run` shows a
// plain menu of `labels` titled `title` beside the 1 x 1 pixel `anchor`,
// owned by `owner` and drawn at `scale`, in its own modal loop, and gives
// the row picked (none: dismissed); `report` gives the open popup for the
// overlay-state snapshot (null while none is open).
struct OverlayMenuPopup {
    std::function<std::optional<std::size_t>(const std::string& title, const std::vector<std::string>& labels,
                                             platform::window::Rect anchor, double scale, platform::window::Hwnd owner)>
        run;
    std::function<Json()> report;
};
void set_overlay_menu_popup(OverlayMenuPopup popup);
const OverlayMenuPopup& overlay_menu_popup();
// The open popup's report, null when none is open or none is lent.
Json overlay_menu_popup_report();

}  // namespace kg::addin
