// The screen's monitors as the window manager knows them: each with its
// rectangle and work area (the rectangle without the taskbar), in pixels of
// the virtual screen. One 1920 x 1080 monitor at (0, 0) with a work area of
// 1920 x 1040 until a program or test says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window/windows.h"

namespace kg::platform::window {

struct MonitorInfo {
    Rect rect;
    Rect work;
};
using Hmonitor = std::uintptr_t;  // 0: none; else the monitor's index + 1

// Replaces the monitor list (an empty list keeps no monitor).
void SetMonitors(std::vector<MonitorInfo> monitors);
// The monitor that intersects the rectangle most; with `nearest`, the
// closest one when none intersects, else 0 (MONITOR_DEFAULTTONULL).
Hmonitor MonitorFromRect(const Rect& rect, bool nearest);
std::optional<MonitorInfo> GetMonitorInfo(Hmonitor monitor);

}  // namespace kg::platform::window
