// The primary value axis of a bar, line, area, combo or waterfall chart: its
// range, tick step and breaks (an AxisScale), built once per chart.
//
//   step       the shared scale's interval when the chart is linked and its
//              data fits; else the caller's step; else preferredTickInterval;
//              else 1 (layout_value_axis chooses its own step first)
//   min, max   the link's ends; 0..100 on 100 % charts; else the custom bounds
//              snapped to the step, or the data ends rounded out to the step
//   breaks     the axis' `breaks` inside min..max, kept between the bar ends
//              around their middle, sorted and merged
//
// The step is capped so that the axis never holds more than kMaxTickIntervals
// intervals (see tick_values.h). Only the first kMaxAxisBreaks elements of
// `breaks` are read: every value mapped along the axis walks its breaks, and
// a stored document could otherwise hold a million of them.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"

namespace kg::chart {

struct ChartModel;

inline constexpr std::size_t kMaxAxisBreaks = 100;

// The primary value axis with its own choice of step: the linked interval,
// else a positive customTickInterval, else the nice step whose interval count
// is nearest the target for the canvas length and label size.
AxisScale layout_value_axis(const ChartModel& model);

// The primary value axis with a step chosen by the caller (step_given) or by
// the fall-backs above. A given step that is not a positive finite number
// counts as not given.
AxisScale layout_value_axis_with_breaks(const ChartModel& model, bool step_given, double step);

}  // namespace kg::chart
