/*
 * Builds each pane's screen rectangle from its client size and the screen position of its client
 * origin, with zeros standing in for a failed query.
 */
#include "src-pptx-com-addin/src/overlay/pane_rects.h"

namespace kg::addin {

namespace {

// 32-bit addition that wraps, as the window system's coordinates do.
std::int32_t pane_wrapping_add(std::int32_t a, std::int32_t b) {
    // Added as unsigned because signed overflow is undefined: 2147483647 + 1 gives -2147483648.
    return std::int32_t(std::uint32_t(a) + std::uint32_t(b));
}

}  // namespace

std::vector<PaneEntry> pane_screen_rects(std::vector<platform::window::Hwnd> windows) {
    std::vector<PaneEntry> out;
    out.reserve(windows.size());
    for (const platform::window::Hwnd w : windows) {
        const platform::window::Rect client = platform::window::GetClientRect(w).value_or(platform::window::Rect{});
        const platform::window::Point at =
            platform::window::ClientToScreen(w, platform::window::Point{}).value_or(platform::window::Point{});
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        out.push_back({w, at.x, at.y, pane_wrapping_add(at.x, client.right), pane_wrapping_add(at.y, client.bottom)});
    }
    return out;
}

}  // namespace kg::addin
