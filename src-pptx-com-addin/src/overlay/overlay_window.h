// The overlay window over the slide pane: installation (window, painter,
// hooks, first sync), the window procedure's outer frame, the keyboard,
// mouse and WinEvent hooks, the wake rule of the 16 ms frame timer and the
// teardown. The message handling behind the procedure is
// overlay_messages.h; the sync tick sync_tick.h.
#pragma once

#include <cstdint>
#include <optional>

#include "base/result.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

// Creates the overlay for the host's Application (a reference is kept).
// Errors: "no_window" when the window cannot be made; nothing stays
// installed then. Installing twice keeps the first.
Result<void> install_overlay(IDispatch* application);
// Unhooks, kills the timers, destroys the window and forgets the state,
// the chart map and the follower; nothing without an overlay.
void destroy_overlay();

// Input, an event or a request: the frame timer runs for 400 ms more, and
// a sync with the reason "input" is posted.
void wake_overlay();
// The same without the post.
void keep_overlay_awake();

platform::window::LResult overlay_window_proc(platform::window::Hwnd hwnd, std::uint32_t msg, platform::window::WParam w,
                                              platform::window::LParam l);
platform::window::LResult overlay_keyboard_hook(int code, platform::window::WParam vk, platform::window::LParam l);
platform::window::LResult overlay_mouse_hook(int code, platform::window::WParam msg, platform::window::LParam l);
// After the host's windows chose a cursor over the slide: the selected text
// element shows the I-beam inside (the four-way arrow within 4 pixels of
// its edge), the gaps between a native chart's parts the arrow rather than
// the host's move cursor.
platform::window::LResult overlay_cursor_hook(int code, platform::window::WParam w, platform::window::LParam l);
// The cursor that hook chooses at a screen point over a window of the
// host; none leaves the host's.
std::optional<std::uint32_t> overlay_cursor_correction(platform::window::Point screen, platform::window::Hwnd window);
void overlay_winevent_hook(std::uint32_t event, platform::window::Hwnd hwnd, std::int32_t object_id);

}  // namespace kg::addin
