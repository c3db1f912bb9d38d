/*
 * Turns the drag of an axis handle into a choice among the tick steps that fit the axis range, and
 * into the setting writes for that choice. new_tick_interval_drag gathers the candidates and the
 * start interval, tick_interval_move selects the candidate nearest the pointer, and
 * tick_interval_writes reports what differs from the start. The handle, the markers and the
 * pointer distance all go through value_position, so a change there shifts them together. The
 * state lives in the caller's TickIntervalDrag.
 */
#include "src-pptx-com-addin/handles/tick_interval.h"

#include <cmath>
#include <string>

namespace kg::addin::handles {

namespace {

std::string labels_prefix(std::uint8_t side) { return "axes." + std::string(axis_side_name(side)) + ".labels"; }

// A NaN interval counts as 0.
bool usable(std::optional<double> v) { return v && *v != 0 && !std::isnan(*v); }

// Zero and NaN fall through to the next choice, so the result is neither; a negative interval is
// taken as it is.
double start_interval(std::optional<double> preferred, std::optional<double> custom, std::optional<double> first) {
    if (usable(preferred)) return *preferred;
    if (usable(custom)) return *custom;
    if (usable(first)) return *first;
    return 1;
}

// The position of an interval value along the axis, in pixels.
double value_position(const AxisGeometry& g, double v) {
    // On an axis that ends at or below zero the interval is mirrored: for -50 to 0, interval 10
    // becomes -10.
    double w = g.hi > 0 ? v : -v;
    if (g.hi < w) w = g.hi;  // a NaN comparison keeps w
    if (w < g.lo) w = g.lo;
    // A flat range would divide by zero, so it takes the middle. The pixel span may run backwards:
    // for 0 to 8 on pixels 300 to 100, value 2 gives 300 + 0.25 · (-200) = 250.
    const double fraction = g.hi == g.lo ? 0.5 : (w - g.lo) / (g.hi - g.lo);
    double pos = g.pixel_start + fraction * (g.pixel_end - g.pixel_start);
    if (!axis_side_is_vertical(g.side)) pos += g.offset;
    return pos;
}

}  // namespace

std::optional<TickIntervalDrag> new_tick_interval_drag(const AxisGeometry& geometry,
                                                       const std::vector<double>& tick_steps,
                                                       std::optional<double> preferred_interval,
                                                       std::optional<double> custom_interval, bool custom_min_set,
                                                       bool custom_max_set) {
    TickIntervalDrag drag;
    drag.candidates = steps_within_span(tick_steps, geometry.lo, geometry.hi);
    // With fewer than two candidates there is nothing to choose. The check also guarantees that
    // front() below has an element.
    if (drag.candidates.size() < 2) return std::nullopt;
    drag.geometry = geometry;
    drag.start_interval = start_interval(preferred_interval, custom_interval, drag.candidates.front());
    // The comparison is exact. A start interval of 3 among the steps 1, 2 and 5 leaves selected
    // empty, and tick_interval_value keeps reporting 3 until a move selects a candidate.
    for (std::size_t i = 0; i < drag.candidates.size(); ++i)
        if (drag.candidates[i] == drag.start_interval) {
            drag.selected = i;
            break;
        }
    drag.custom_min_set = custom_min_set;
    drag.custom_max_set = custom_max_set;
    return drag;
}

double tick_interval_value(const TickIntervalDrag& drag) {
    return drag.selected && drag.changed ? drag.candidates[*drag.selected] : drag.start_interval;
}

PixelPoint tick_value_point(const AxisGeometry& g, double value) {
    const double pos = value_position(g, value);
    switch (g.side) {
        case 0: return {g.axis_x + 10, pos};
        case 1: return {g.axis_x - 10, pos};
        case 2: return {pos, g.axis_y + 10};
        default: return {pos, g.axis_y - 10};
    }
}

PixelPoint tick_interval_handle_point(const TickIntervalDrag& drag) {
    return tick_value_point(drag.geometry, tick_interval_value(drag));
}

bool tick_interval_move(TickIntervalDrag& drag, double x, double y) {
    // Only the coordinate along the axis counts; how far the pointer strays sideways makes no
    // difference.
    const double coordinate = axis_side_is_vertical(drag.geometry.side) ? y : x;
    std::optional<std::size_t> nearest;
    double best = 0;
    for (std::size_t i = 0; i < drag.candidates.size(); ++i) {
        const double d = std::fabs(coordinate - value_position(drag.geometry, drag.candidates[i]));
        // Strictly less, so at equal distances the earlier candidate wins, as on a flat range
        // where they all share one position.
        if (!nearest || d < best) {
            nearest = i;
            best = d;
        }
    }
    // Written as a negation so that a NaN distance is refused too. Picking the selected candidate
    // again returns false and leaves changed as it was.
    if (!nearest || !(best < kTickSelectDistancePx) || drag.selected == nearest) return false;
    drag.selected = nearest;
    drag.changed = true;
    return true;
}

HandleWrites tick_interval_writes(const TickIntervalDrag& drag) {
    const std::string prefix = labels_prefix(drag.geometry.side);
    HandleWrites out;
    // Nothing here resets changed, so the custom bounds are cleared even when the drag has come
    // back to its start candidate.
    if (drag.changed) {
        if (drag.custom_min_set) out.push_back({prefix + ".customMin", NullValue{}});
        if (drag.custom_max_set) out.push_back({prefix + ".customMax", NullValue{}});
    }
    const double value = tick_interval_value(drag);
    // Returning to the start candidate gives exactly the start interval, and no interval is
    // written.
    if (value != drag.start_interval || std::isnan(value))
        out.push_back({prefix + ".preferredTickInterval", value});
    return out;
}

std::vector<TickMarker> tick_candidate_markers(const TickIntervalDrag& drag) {
    const AxisGeometry& g = drag.geometry;
    std::vector<TickMarker> out;
    for (std::size_t i = 0; i < drag.candidates.size(); ++i) {
        // An empty selection equals no index, so then no marker is highlighted. The start
        // candidate is highlighted even before the first move.
        const bool current = drag.selected == i;
        const double length = current ? 14 : 10;
        TickMarker m{current ? "#E65100" : "#F57C00", drag.candidates[i], 0, 0, 0, 0, current ? 2.5 : 2};
        const double pos = value_position(g, drag.candidates[i]);
        switch (g.side) {
            case 0: m.x1 = g.axis_x; m.y1 = pos; m.x2 = g.axis_x + length; m.y2 = pos; break;
            case 1: m.x1 = g.axis_x; m.y1 = pos; m.x2 = g.axis_x - length; m.y2 = pos; break;
            default: m.x1 = pos; m.y1 = g.axis_y; m.x2 = pos; m.y2 = g.axis_y - length; break;
        }
        out.push_back(m);
    }
    return out;
}

std::pair<double, double> effective_tick_interval(std::optional<double> preferred_interval,
                                                  std::optional<double> custom_interval,
                                                  const std::vector<double>& tick_steps) {
    const std::optional<double> first = tick_steps.empty() ? std::nullopt : std::optional(tick_steps.front());
    const double interval = start_interval(preferred_interval, custom_interval, first);
    // The reference follows the interval only if the first step exists and is not zero: steps {2,
    // 5} with a custom 4 give {4, 4}, but {0, 5} with a preferred 3 give {3, 1}.
    const double reference = !tick_steps.empty() && tick_steps.front() != 0 ? interval : 1;
    return {interval, reference};
}

}  // namespace kg::addin::handles
