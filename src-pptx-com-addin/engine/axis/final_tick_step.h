// The value-axis tick step of the final plot: once the four edge bands are
// fitted, the value axis knows the length it really gets, and the step is
// chosen again for that length and the room one tick label needs.
//
//   linked chart whose data fits the shared range   the link's interval
//   vertical chart     length between the chart paddings, extent = label px
//   horizontal chart   length between the chart paddings, extent = the widest
//                      of the labels of lo, (lo + hi) / 2 and hi
//
// A step chosen from the data is then checked against the length the fitted
// plot gives the axis: where the ticks it draws would stand closer than a
// label's extent, a wider candidate is taken. On charts with a secondary axis
// the secondary step is refitted to the same length first, and widened the
// same way for the fitted plot (vertical: extent = the secondary label px;
// horizontal: the widest of its sample labels).
#pragma once

#include <optional>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

struct ChartModel;

// The step; always a number. The previous step (of the last padding pass) is
// passed to the choosers as the custom interval. On charts with a secondary
// axis the settled secondary step is refitted in place for the same length
// and widened for `plot_length` (see cache_secondary_tick_step).
// `paddings`: where the innermost chart padding part of each edge band starts,
// measured from its canvas edge inward ("topChartPadding", "bottomChartPadding",
// "leftChartPadding", "rightChartPadding"); 0 when a band has no such part.
// `plot_length`: the value axis' length on the fitted plot, when known. A step
// chosen from the data (no link, no custom bound, no preferred interval taken)
// is then widened until the ticks the axis draws stand a label's extent apart
// on that length, or to the widest candidate.
// `refused_step`: a step the padding passes refused, with every narrower one
// (none at first). When the previous step is chosen again but the fitted plot,
// built over it, cannot hold it, it is widened and the previous step refused
// here; a step chosen while one is refused is wider than it (the narrowest
// wider candidate the plot holds, or the widest).
double choose_final_tick_step(const ChartModel& model, const PerSide<double>& paddings,
                              const MeasureWidth& measure, std::optional<double> previous_step,
                              std::optional<double>& secondary_step, std::optional<double> plot_length,
                              std::optional<double>& refused_step);

// The same with no plot length and no step refused.
inline double choose_final_tick_step(const ChartModel& model, const PerSide<double>& paddings,
                                     const MeasureWidth& measure, std::optional<double> previous_step,
                                     std::optional<double>& secondary_step) {
    std::optional<double> refused;
    return choose_final_tick_step(model, paddings, measure, previous_step, secondary_step, std::nullopt, refused);
}

// The sample label texts of the secondary value axis: the low end, the middle
// and the high end of its data range (secondary_data_range, (0, 0) without a
// line-series block) in the axis' number format; empty without a secondary
// axis. The final tick step measures them for the secondary labels' room.
std::vector<std::string> secondary_axis_sample_labels(const ChartModel& model);

}  // namespace kg::chart
