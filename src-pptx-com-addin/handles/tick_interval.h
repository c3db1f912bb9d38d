// The tick-interval handle of a value axis: a small handle one tick interval
// away from zero, just inside the axis line, dragged along the axis to pick
// one of a short list of candidate intervals. A finished drag sets the
// axis' preferredTickInterval and clears a custom minimum and maximum that
// would keep the old ticks.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/handles/axis_bound.h"
#include "src-pptx-com-addin/handles/handle_write.h"

namespace kg::addin::handles {

struct TickIntervalDrag {
    std::optional<std::size_t> selected;  // index into candidates
    std::vector<double> candidates;
    AxisGeometry geometry;
    double start_interval = 1;
    bool custom_min_set = false, custom_max_set = false;  // numbers at drag start
    bool changed = false;  // a move selected another candidate
};

// One candidate's mark on the axis; the current one darker and longer.
struct TickMarker {
    std::string_view colour;
    double value = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0;
    friend bool operator==(const TickMarker&, const TickMarker&) = default;
};

inline constexpr double kTickSelectDistancePx = 25;

// None when fewer than two tick steps fit the axis' span.
std::optional<TickIntervalDrag> new_tick_interval_drag(const AxisGeometry& geometry,
                                                       const std::vector<double>& tick_steps,
                                                       std::optional<double> preferred_interval,
                                                       std::optional<double> custom_interval, bool custom_min_set,
                                                       bool custom_max_set);
// The selected candidate once a move changed it, else the start interval.
double tick_interval_value(const TickIntervalDrag& drag);
PixelPoint tick_interval_handle_point(const TickIntervalDrag& drag);
// The handle point of any interval value: one interval from zero (below
// zero on an axis at or below it), clamped into the axis range, 10 px inside
// the axis line.
PixelPoint tick_value_point(const AxisGeometry& geometry, double value);
// True when the pointer came within 25 px of another candidate.
bool tick_interval_move(TickIntervalDrag& drag, double x, double y);
HandleWrites tick_interval_writes(const TickIntervalDrag& drag);
std::vector<TickMarker> tick_candidate_markers(const TickIntervalDrag& drag);
// (interval, reference) before any drag: the preferred, custom or first
// step's interval; reference the first step unless there is none or it is 0.
std::pair<double, double> effective_tick_interval(std::optional<double> preferred_interval,
                                                  std::optional<double> custom_interval,
                                                  const std::vector<double>& tick_steps);

}  // namespace kg::addin::handles
