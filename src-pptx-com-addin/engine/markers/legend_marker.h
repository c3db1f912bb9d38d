// The marker symbol of a line or area series in the legend: the series'
// point-marker style, sized to the legend text.
//
//   r' = radius / 3 x max(0.25 s, 2), at most 0.45 s, at least 2   (s = legend text size)
//   half size h = shape factor x r'
//
// A series whose markers are hidden (drawPoints not true and no `visible`
// of its own) has no legend marker.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/point_marker_options.h"

namespace kg::chart {

// The element "legendMarker-{series}" (kind LegendItem) centred on (cx, cy)
// pixels, in points; none without a colour or when the markers are hidden.
// `options` are the point markers of the series' block (line or area).
std::optional<DrawElement> build_legend_marker(const PointMarkerOptions& options, std::size_t series,
                                               std::optional<std::string_view> color, double cx, double cy,
                                               double text_size);

// r' of the table above for a marker radius and legend text size.
double legend_marker_radius(double radius, double text_size);

}  // namespace kg::chart
