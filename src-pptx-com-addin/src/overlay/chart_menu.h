// The context menu of the shown chart: a right-click on it builds the menu
// of the element under the pointer (every row with the edit its choice
// makes) and shows its rows in the kit's popup menu; the row picked there
// is written to the chart as one undo entry. While the popup is open its
// rows and highlighted row go into the overlay-state snapshot, and so does
// the last choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin {

// Builds and opens the menu of `element` (none: the chart background) on
// the shown chart, clicked at a slide point; false when no chart is shown.
bool open_chart_menu(OverlayState& state, const std::optional<std::string>& element,
                     std::optional<std::pair<double, double>> slide_point);
// Shows the menu `open_chart_menu` built in the kit's popup at the screen
// point `at` (owned by `owner`, drawn at `scale`) with the overlay state
// free, and writes the row picked there; the menu is closed afterwards. The
// overlay and the module toolbar leave the mouse and the keys to the popup
// while it runs.
void run_chart_menu_popup(platform::window::Point at, platform::window::Hwnd owner, double scale);
// Closes the open menu without choosing.
void close_chart_menu();
bool chart_menu_open();

// {"open", "chart_ref", "element", "menu_id", "kind", "failure", "rows",
// "highlighted"} of the open menu (null when none; "highlighted" is the
// popup's highlighted row) and the last choice; with the popup's "class",
// "panel_px", "point", "opened_ms", "hot", "items" (each row with its
// "index" and "rect_px") and the look it is drawn for (`add_menu_look`).
Json chart_menu_report();
// What the menus are drawn for: the Office theme ("office_theme", null when
// it cannot be read) and Windows' high contrast ("high_contrast"), set in
// `into`.
void add_menu_look(Json& into);
Json last_chart_menu_choice();
// How each menu handling ends is stored with `store_chart_menu_outcome`
// (chart_menu_outcome.h): `at_ms`, `chart_ref`, `key` (the element, null
// for the chart) and `shown` always; `why` when nothing was shown (the
// drawing failed: its error; no rows: the builder's reason or null); once
// shown, `closed_ms`, `menu_id` and `chosen` (the row's description, null
// when dismissed); for a chosen edit also `route` (the menu's kind),
// `write_started_ms`, `write_ms` and `error`.
// Forgets the open menu, a waiting choice and the last one (the overlay is
// going away).
void reset_chart_menu();

// One popup menu of the overlay: `items` titled `title` beside the 1 x 1
// pixel `anchor`, owned by `owner` and drawn at `scale`; with `open_point`
// a context menu at that point, else a list under the anchor.
struct OverlayPopupMenu {
    std::string title;
    std::vector<toolbar::KitMenuItem> items;
    platform::window::Rect anchor;
    double scale = 1;
    platform::window::Hwnd owner = 0;
    std::optional<platform::window::Point> open_point;
    // A list's row that is the control's present choice; a key opened it.
    std::optional<std::size_t> selected;
    bool from_keyboard = false;
    // An editable combo's list: the keys the list does not take go to the
    // field (see KitMenuRequest); none: a plain list or menu.
    std::function<bool(std::uint32_t vk)> field_key;
};
// Each label an enabled plain row.
std::vector<toolbar::KitMenuItem> plain_popup_items(const std::vector<std::string>& labels);

// The kit's popup menu, lent by the COM server that owns it: `run` shows
// the menu in its own modal loop and gives the row picked (none:
// dismissed); `report` gives the open popup for the overlay-state snapshot
// (null while none is open).
struct OverlayMenuPopup {
    std::function<std::optional<std::size_t>(const OverlayPopupMenu& menu)> run;
    std::function<Json()> report;
};
void set_overlay_menu_popup(OverlayMenuPopup popup);
const OverlayMenuPopup& overlay_menu_popup();
// The open popup's report, null when none is open or none is lent.
Json overlay_menu_popup_report();

// One run of the lent popup: whether it was shown, and the row picked
// (none: dismissed).
struct OverlayPopupRun {
    bool shown = false;
    std::optional<std::size_t> picked;
};
// Shows `request` in the lent popup, the overlay and the module toolbar
// leaving the keys and the mouse to it while it runs (`inside` runs first
// within that scope). Without a lent popup nothing is shown, and INFO
// "overlay: <what> not shown (no popup menu)" is logged.
OverlayPopupRun run_overlay_popup(const OverlayPopupMenu& request, std::string_view what,
                                  const std::function<void()>& inside = {});

}  // namespace kg::addin
