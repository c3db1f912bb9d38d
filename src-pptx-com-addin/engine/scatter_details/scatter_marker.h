// One marker of a scatter or bubble point, and the footprint the point
// labels work around.
//
//   radius   R (the scatter data's marker radius) without bubbles; with them
//            max(1.5, sqrt(|size| / largest |size|) x R x 1.5), 2.5 for a
//            zero or non-finite size
//   hollow   a bubble of zero, non-finite or negative size: no fill, stroked
//            in the point colour at least 1.5 px wide
//   colour   scatter.overrides["<index>"].color, else legend_color_at(series)
//   shape    override shape, else scatter.shapes[series], else scatter.shape,
//            else "circle"; drawn at radius x shape factor
//   stroke   override stroke/strokeWidth, else seriesStrokes/
//            seriesStrokeWidths[series]; bubbles default to white, width 1
//
// The element is "point-<index>-<series>" (kind Point, geometry in points).
// A point whose category `scatter.categoryVisibility` switches off gets no
// marker and no footprint.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

// A filled marker as a disc, for choosing a readable label colour on it.
struct FilledMarkerDisc {
    double cx = 0, cy = 0, radius = 0;  // pixels; the radius before the minimum of 2
    std::string color;                  // the colour text as chosen, not normalised
};

struct MarkerFootprint {
    double cx = 0, cy = 0;      // the point's pixel position
    double label_radius = 2;    // the marker radius, at least 2
    LabelObstacle obstacle;     // the marker box widened by 3 px, kind 2, grouped by the point
    std::optional<FilledMarkerDisc> disc;  // filled markers only
};

// Appends the point's marker and returns its footprint; none (and nothing
// appended) for a point of a hidden category, a layout without a
// horizontal scatter scale, or a point the scales place at no finite pixel.
std::optional<MarkerFootprint> layout_scatter_marker(const ChartLayout& layout, const ScatterPoint& point,
                                                     std::vector<DrawElement>& elements);

}  // namespace kg::chart
