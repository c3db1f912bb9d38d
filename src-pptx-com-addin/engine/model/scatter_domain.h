// The data domain of a scatter chart's axis: the visible points' range,
// widened so that every point's circle plus 3 px stays inside the plot that
// `chartPositionPercentages` expects (left 0.1, right 0.9, top 0.1,
// bottom 0.9 of the canvas by default).
//
//   1. no scatter data, or no visible point          (0, 1)
//   2. min / max of the coordinate; one value v      v -+ max(1, |v| x 0.1)
//   3. usable = max(length - 2 x (3 + largest radius), length / 2)
//      (a length that is not positive and finite counts as 400)
//   4. every point widens the domain until c -+ (r + 3) x (max - min) / usable
//      fits
//
// A point is hidden when `scatter.categoryVisibility` maps its category to
// false.
#pragma once

#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/model/scatter_point_options.h"

namespace kg::chart {

struct ChartContext;
struct ChartModel;

// One visible point along an axis: its coordinate and its circle's radius.
struct PlacedCoordinate {
    double value = 0;
    double radius = 0;
};

// Every point not hidden by `scatter.categoryVisibility`, in order: its x
// (horizontal) or y with its bubble radius.
std::vector<PlacedCoordinate> visible_scatter_points(const ScatterData& data, const ScatterPointOptions& options,
                                                     bool horizontal);

// (min, max) of the horizontal (x) or vertical (y) axis.
std::pair<double, double> scatter_axis_domain(const ChartModel& model, bool horizontal);
std::pair<double, double> scatter_axis_domain(const ChartContext& context, bool horizontal);

// The range an axis is laid over: the domain above, its ends held at 0 where
// the room kept for the outermost circles would carry them across it. Values
// all at or above 0 start the range at 0 at least (a point at 0.78 does not
// open a whole step below 0), values all at or below 0 end it at 0 at most;
// values all at 0 keep the domain around them.
std::pair<double, double> scatter_axis_range(const ChartModel& model, bool horizontal);
std::pair<double, double> scatter_axis_range(const ChartContext& context, bool horizontal);

}  // namespace kg::chart
