// The axis-bound handle: the user drags the minimum or the maximum of a
// value axis. The drag keeps the frozen scale of its start; each pointer
// move becomes a raw value on that scale, is snapped to a value the axis can
// put a tick on, and is accepted or refused with a short reason. A finished
// drag writes the axis' customMin or customMax.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/handles/handle_write.h"

namespace kg::addin::handles {

// One value axis as laid out, in pixels.
struct AxisGeometry {
    double lo = 0, hi = 0;                    // value range
    double pixel_start = 0, pixel_end = 0;    // pixels of lo and hi along the axis
    double axis_x = 0;                        // line x of a left or right axis
    double axis_y = 0;                        // line y of a top or bottom axis
    double offset = 0;                        // added to positions on top and bottom axes
    std::uint8_t side = 0;                    // 0 left, 1 right, 2 top, 3 bottom
};

// "left", "right", "top", "bottom" by side code (4 and above: "bottom").
std::string_view axis_side_name(std::uint8_t side);
// Left and right axes run along y.
inline bool axis_side_is_vertical(std::uint8_t side) { return side == 0 || side == 1; }

struct AxisBoundInput {
    std::optional<double> start_custom_min, start_custom_max;
    std::optional<double> preferred_tick_interval, custom_tick_interval;
    std::vector<double> tick_steps;  // the steps the axis offers
    AxisGeometry scale;              // frozen at drag start
    double data_lo = 0, data_hi = 0;
    bool is_max = false;
    bool include_zero = false;
};

// What the latest layout says of the dragged end: whether the axis labels'
// own custom bound already reaches the data there, and the axis' pixel
// extreme at that end (the larger pixel for the maximum, the smaller for
// the minimum).
struct AxisBoundLimit {
    bool custom_reaches_data = false;
    double pixel_extreme = 0;
    friend bool operator==(const AxisBoundLimit&, const AxisBoundLimit&) = default;
};

struct AxisBoundDrag {
    AxisBoundInput input;
    std::optional<AxisBoundLimit> limit;  // none until a relayout refreshed it
    std::optional<double> working_custom_min, working_custom_max;
    std::optional<double> result;
    std::vector<double> snap_steps;
    double fallback_step = 1;
    std::optional<std::string_view> reason;  // the refusal of the last move
};

// The tick steps the axis would use for (lo, hi), or none when it cannot
// say; supplied by the caller for one move.
using TickStepProbe = std::function<std::optional<std::vector<double>>(double lo, double hi)>;

inline constexpr std::string_view kMaxClipsData = "max would clip data";
inline constexpr std::string_view kMaxMagnitudeCap = "max exceeds the orders of magnitude cap";
inline constexpr std::string_view kMinClipsData = "min would clip data";
inline constexpr std::string_view kMinMagnitudeCap = "min exceeds the orders of magnitude cap";
inline constexpr std::string_view kCrossesOtherBound = "crosses the other bound";
inline constexpr std::string_view kAbsoluteMaximum = "exceeds the absolute maximum";
inline constexpr std::string_view kMaxBelowDataOrZero = "max would be below the data or zero";
inline constexpr std::string_view kMinAboveDataOrZero = "min would exceed the data or zero";
inline constexpr std::string_view kInvalidRawValue = "invalid raw value from frozen scale";

// The range axes ("primaryRange", "secondaryRange") of bar, area, combo,
// barMekko, waterfall, stackedBar, stackedArea and clusteredBar charts.
bool range_axis_keeps_zero(std::string_view chart_type, std::string_view axis_id);
// Whether the range axis ("primaryRange", "secondaryRange") of a chart type
// offers bound handles: every cartesian type whose value axis runs over the
// data (bar, area, line, combo, barMekko, waterfall, stackedBar,
// stackedArea, clusteredBar, scatter); not a pie (no value axis) nor the
// hundred-percent types (mekko, stackedBar100, stackedArea100), whose axis
// always spans 0 to 100 %.
bool range_axis_draggable(std::string_view chart_type, std::string_view axis_id);

AxisBoundDrag new_axis_bound_drag(AxisBoundInput input);
// The nearest multiple of a snap step (larger steps first at equal
// distance) whose range the probe accepts; the nearest one when none is.
double snap_axis_bound(const AxisBoundDrag& drag, double raw, const TickStepProbe& probe);
// One pointer move: true when a new bound was accepted, false with `reason`
// set when it was refused (bounds unchanged).
bool check_axis_bound(AxisBoundDrag& drag, double x, double y, const TickStepProbe& probe);
using PixelPoint = kg::Point;
// Where the handle is drawn on the axis' current geometry.
PixelPoint axis_handle_anchor(const AxisBoundDrag& drag, const AxisGeometry& geometry);
// Zero or one write: the dragged bound, or null when a start bound was cleared.
HandleWrites axis_bound_writes(const AxisBoundDrag& drag);

// The steps not larger than |b - a|, in order; when none is, the smallest
// step alone (NaN ignored). Empty for an empty list.
std::vector<double> steps_within_span(const std::vector<double>& steps, double a, double b);
// v rounded to 11 decimals through its decimal text; 0, infinities and NaN
// unchanged.
double round_via_decimal_text(double v);

}  // namespace kg::addin::handles
