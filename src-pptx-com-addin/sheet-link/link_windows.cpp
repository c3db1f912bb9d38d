/*
 * Thin wrappers over the platform window calls that treat a handle of 0 as no window and judge a
 * raise by which window is in front afterwards.
 */
#include "src-pptx-com-addin/sheet-link/link_windows.h"

namespace kg::addin::sheet {

namespace pw = platform::window;

pw::Hwnd foreground_window() { return pw::GetForegroundWindow(); }

bool is_window_shown(pw::Hwnd hwnd) { return hwnd != 0 && pw::IsWindow(hwnd) && pw::IsWindowVisible(hwnd); }

bool bring_window_to_front(pw::Hwnd hwnd) {
    if (hwnd == 0 || !pw::IsWindow(hwnd)) return false;
    pw::SetForegroundWindow(hwnd);
    return pw::GetForegroundWindow() == hwnd;
}

pw::Hwnd owner_window(pw::Hwnd hwnd) { return hwnd == 0 ? 0 : pw::GetOwner(hwnd); }

}  // namespace kg::addin::sheet
