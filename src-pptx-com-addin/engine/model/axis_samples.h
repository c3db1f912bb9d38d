// The values each value axis of a chart ranges over, chosen by the chart
// type, so that the value range itself knows no chart type:
//
//   chart                     values                         top       bounds checked against
//   scatter, bubble           the y domain's two ends        values    the values
//   clustered bars            every series value             from 0    the values (finite)
//   100 %                     0 and 100                      from 0    none
//   waterfall                 every column's reach           from 0    the range
//   stacked                   the stack totals               from 0    the range
//   combo, line               value_extent_samples           line: values; a top that is not
//                                                            finite becomes 0   the values (finite)
//
// Every range starts from 0 at the bottom. The values where the primary
// axis' breaks must not cut (segment_edge_values) are chosen here too, for
// the same reason.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kg::chart {

struct ChartModel;

// Against what the user's customMin / customMax of the axis are checked.
enum class BoundsCheck : std::uint8_t {
    None,             // custom bounds never apply (100 % charts)
    Values,           // the values' own min and max
    FiniteValues,     // the values' own min and max when both are finite, else the range
    Range,            // the axis' data range (with its 0)
};

struct AxisSamples {
    std::vector<double> values;
    bool top_from_values = false;      // the top is not widened to 0
    bool finite_top_or_zero = false;   // a top that is not finite becomes 0
    BoundsCheck bounds = BoundsCheck::Range;
};

// The values that decide the extent of one value axis of a chart with a line
// block: line values as they are, clustered bar values as they are, stacked
// bar values as per-category positive and negative sums (appended last).
// secondary = false takes the series not bound to the secondary axis (all of
// them when none is).
std::vector<double> value_extent_samples(const ChartModel& model, bool secondary);

// The samples of the primary value axis (the table above).
AxisSamples primary_axis_samples(const ChartModel& model);

// The samples of the secondary value axis: the secondary line series (none
// without a line block, which ranges 0..0).
AxisSamples secondary_axis_samples(const ChartModel& model);

// The values at which bars, segments and line points end, sorted and without
// repeats: where the primary axis' breaks must not cut. Stacked bars and the
// series of a line block give their running sums, clustered bars their
// values, a waterfall every column's bar and segment ends. None on 100 % and
// Mekko charts, which have no breaks.
std::optional<std::vector<double>> segment_edge_values(const ChartModel& model);

}  // namespace kg::chart
