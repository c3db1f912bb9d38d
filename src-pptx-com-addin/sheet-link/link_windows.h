// The window calls the data-sheet link makes on handles that may be stale
// (the data sheet's window belongs to another program).
#pragma once

#include "platform/window/windows.h"

namespace kg::addin::sheet {

platform::window::Hwnd foreground_window();
// False for 0 or no window, else whether it is visible.
bool is_window_shown(platform::window::Hwnd hwnd);
// False for 0 or no window, else whether it came to the front.
bool bring_window_to_front(platform::window::Hwnd hwnd);
platform::window::Hwnd owner_window(platform::window::Hwnd hwnd);

}  // namespace kg::addin::sheet
