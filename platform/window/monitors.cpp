/*
 * Answers which monitor a rectangle belongs to from a process-wide list guarded by one mutex. A
 * handle is the position in that list plus one, which leaves 0 for no monitor. Replacing the list
 * can therefore make an old handle name another monitor or none.
 */
#include "platform/window/monitors.h"

#include <algorithm>
#include <mutex>

namespace kg::platform::window {

namespace {

std::mutex g_monitor_mutex;
std::vector<MonitorInfo>& monitor_list() {
    static std::vector<MonitorInfo> list{MonitorInfo{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1040}}};
    return list;
}

// Widened to 64 bits before subtracting, so far-apart edges do not overflow. Rectangles that only
// touch have no overlap.
std::int64_t monitor_overlap(const Rect& a, const Rect& b) {
    const std::int64_t w = std::int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const std::int64_t h = std::int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The squared distance between the nearest edges, 0 along an axis where the spans meet: a left
// edge at 2000 beside a right edge at 1920, level with it, gives 6400.
std::int64_t monitor_gap(const Rect& a, const Rect& b) {
    const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t(b.left) - a.right, std::int64_t(a.left) - b.right});
    const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t(b.top) - a.bottom, std::int64_t(a.top) - b.bottom});
    return dx * dx + dy * dy;
}

}  // namespace

void SetMonitors(std::vector<MonitorInfo> monitors) {
    std::lock_guard lock(g_monitor_mutex);
    monitor_list() = std::move(monitors);
}

Hmonitor MonitorFromRect(const Rect& rect, bool nearest) {
    std::lock_guard lock(g_monitor_mutex);
    const auto& list = monitor_list();
    Hmonitor best = 0;
    std::int64_t best_area = 0;
    // Strictly greater, so equal areas keep the monitor listed first.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const auto a = monitor_overlap(rect, list[i].rect); a > best_area) best_area = a, best = i + 1;
    if (best || !nearest) return best;
    std::int64_t best_gap = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const auto g = monitor_gap(rect, list[i].rect); best_gap < 0 || g < best_gap) best_gap = g, best = i + 1;
    return best;
}

std::optional<MonitorInfo> GetMonitorInfo(Hmonitor monitor) {
    std::lock_guard lock(g_monitor_mutex);
    const auto& list = monitor_list();
    if (monitor == 0 || monitor > list.size()) return std::nullopt;
    return list[monitor - 1];
}

}  // namespace kg::platform::window
