// Where each series ends on the side of its direct label.
//
//   chart type                    end
//   "stackedArea", "...100"       centre of the outermost drawn area segment
//   "line"                        first or last point of the line
//   bars (every other type)       the outermost bar segment, then lines
//                                 (a combo's line series) replace their end
//
//   bar word     when                               end x             end y
//   "row"        horizontal chart                   x + w/2           right: y + h, left: y
//   "clustered"  combo with combo.barLayout         right: x + w,     y
//                "clustered"                        left: x
//   "stacked"    otherwise                          right: x + w,     y + h/2
//                                                   left: x
//
// A line that stops before the outer category on the labels' side ends
// "beside": its label goes next to its own end, not into the label column.
#pragma once

#include <cstddef>
#include <map>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

struct ChartContext;

struct SeriesEnd {
    double x = 0;
    double y = 0;
    bool beside = false;
    friend bool operator==(const SeriesEnd&, const SeriesEnd&) = default;
};

// By series index. On the right the last end, on any other side the first. Hidden series and series without a drawn segment or point have
// no end.
// `secondary`: the secondary value axis the line series bound to it use
// (null without one).
std::map<std::size_t, SeriesEnd> series_end_anchors(const ChartContext& chart, const AxisScale& scale,
                                                    const AxisScale* secondary, const Rect& plot, Side side);

}  // namespace kg::chart
