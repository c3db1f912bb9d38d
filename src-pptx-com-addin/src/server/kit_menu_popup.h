// The kit menu popup: a layered, never-activated, topmost window of rows
// drawn by the kit, with its own modal message loop on the calling (UI)
// thread until the user picks a row or dismisses it. The add-in's menus
// that are not drawn by the overlay (the menu on a linked range in Excel)
// run here.
//
// In the loop: the pointer over a row highlights it, a release over an
// enabled row picks it; a press anywhere else, a right or middle press, or a
// non-client press dismisses it. Keys come through the kit's keyboard hook:
// Up, Down, Home and End move the highlight over the enabled rows, Enter
// and Space pick the highlighted one, Escape, Tab, Alt (or any key with
// Alt) dismiss it, a letter or digit highlights the next row starting with
// it. Every 100 ms the foreground is checked: three checks in a row that
// find another program in front dismiss it. A dismissal with a reason logs
// INFO "kit menu closed: <reason>".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/ui/kit/menu.h"

namespace kg::addin {

inline constexpr std::string_view kKitMenuClass = "KorvagraphKitMenu";

struct KitMenuRequest {
    std::optional<std::size_t> selected;
    std::string title;
    std::vector<kit::KitMenuItem> items;
    platform::window::Rect anchor;  // screen pixels
    double scale = 1;
    platform::window::Hwnd owner = 0;
    std::optional<platform::window::Point> open_point;  // given: a menu at the point; else a list under the anchor
    bool keyboard_open = false;
    // Text-field mode (the list of an editable combo, whose field the
    // caller shows and edits): Up, Down, Page Up and Page Down walk the
    // list, Enter picks the highlighted row, Escape, Tab and Alt dismiss
    // it; every other key goes to the field, and true from it ends the
    // popup without a row (Enter with no row highlighted: the field's text
    // is the answer). None: a plain menu.
    std::function<bool(std::uint32_t vk)> field_key;
};

// Each label an enabled plain row.
std::vector<kit::KitMenuItem> plain_kit_menu_items(const std::vector<std::string>& labels);
// The picked row; none when dismissed (or when no window, painter or layout
// could be had).
std::optional<std::size_t> run_kit_menu_for_index(const KitMenuRequest& request);

// What the open popup shows (for the state snapshot): none while closed.
struct KitMenuOpen {
    std::string title;
    std::optional<std::size_t> highlighted;
    platform::window::Rect window;
    std::vector<platform::window::Rect> rows;  // screen pixels of the visible rows (empty rect: scrolled out)
};
std::optional<KitMenuOpen> open_kit_menu();
// The same as JSON: {"title", "labels", "highlighted" (null: none),
// "window_px", "rows_px"} with rectangles {"left", "top", "right",
// "bottom"}; null while closed.
Json open_kit_menu_json();

}  // namespace kg::addin
