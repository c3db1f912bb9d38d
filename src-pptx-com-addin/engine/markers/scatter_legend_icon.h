// The legend icon of a scatter series: the series' marker shape filling the
// legend item's icon box.
//
//   shape     scatter.shapes[i], else scatter.shape (texts only), else "circle"
//   size      centred in the box, radius r = 0.4 x box width
//   fill      the colour at opacity 0.9; none when the colour is unusable
//   stroke    scatter.seriesStrokes[i] when sqrt(scatter.seriesStrokeWidths[i])
//             is above 0, that width, dashed by scatter.seriesStrokeDashArrays[i]
//   outline   the shape's outline; a circle is the box rounded by r. A cross
//             is drawn with the colour as its stroke, 0.3 r wide, unfilled.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/scatter_style_options.h"

namespace kg::chart {

// The element "legendIcon-{i}" (kind LegendItem) for the box (x, y, w, h) in
// canvas pixels; geometry in points.
DrawElement scatter_legend_icon(const ScatterSeriesStyle& style, std::size_t series, double x, double y, double w, double h,
                                std::string_view color);

}  // namespace kg::chart
