// The screen rectangles of the host's document pane windows, from which the
// slide pane is chosen: each window's client area moved to the screen. A
// window that has gone gives 0, 0, 0, 0.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/windows.h"

namespace kg::addin {

struct PaneEntry {
    platform::window::Hwnd window = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PaneEntry&, const PaneEntry&) = default;
};

// One entry for each window, in the same order.
std::vector<PaneEntry> pane_screen_rects(std::vector<platform::window::Hwnd> windows);

}  // namespace kg::addin
