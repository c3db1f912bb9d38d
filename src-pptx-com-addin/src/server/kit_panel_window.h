// The kit panel window: a layered, never-activated, topmost window that
// shows a panel of controls (a table's rows, a list of titled rows) under
// or over the control that opened it, drawn by the kit, with its own modal
// message loop on the calling (UI) thread. An activated control goes to the
// caller, whose answer keeps the panel, shows new content in it or closes
// it.
//
// In the loop: the pointer over an enabled control marks it, a release
// over one activates it; a left press elsewhere, any right or middle press,
// or a non-client press closes it. Keys come through the kit's keyboard
// hook: Tab, Right and Down walk the enabled controls forwards (wrapping),
// Shift+Tab, Left and Up backwards, Home and End go to the ends, Enter and
// Space activate the focused control, Escape and Alt close the panel. Three
// 100 ms checks in a row that find another program in front close it too.
#pragma once

#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/src/overlay/toolbar_popups.h"

namespace kg::addin {

inline constexpr std::string_view kKitPanelClass = "KorvagraphKitPanel";

// Shows the panel and returns when it closes (at once without a window or
// painter, or while another panel is open).
void run_kit_panel(const KitPanelRequest& request);
bool kit_panel_is_open();

// The open panel: {"class", "name" (its title), "rows" (their titles),
// "controls" ({"id", "name", "enabled", "pressed", "rect_px"} in screen
// pixels), "hot", "focus", "panel_px"}; null while closed.
Json kit_panel_snapshot();

}  // namespace kg::addin
