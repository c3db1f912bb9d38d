// What a laid-out chart offers for resolving shaded-region edges to pixels:
// the category bands, the value scales with the pixels their domains span,
// the level lines and the data values an edge may snap to; and the edge
// resolution and rectangle of one region on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"
#include "src-pptx-com-addin/engine/shaded_regions/region_edges.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"

namespace kg::chart::shaded_regions {

// A value scale laid between the pixel of its domain start and that of its
// domain end (ValueScale::between), with the clamping inverse the region
// edits need.
struct AxisPixelMapping {
    explicit AxisPixelMapping(const ScalePixelExtent<AxisScale>& extent)
        : scale(ValueScale::between(extent.scale, extent.start_pixel, extent.end_pixel)) {}

    ValueScale scale;

    double lo() const;  // the smaller of the domain ends
    double hi() const;  // the larger
    // The pixel of a value (scale.to_pixel), not clamped.
    double pixel_of(double value) const { return scale.to_pixel(value); }
    // The inverse of pixel_of, clamped to the domain (bisected over breaks).
    double offset_to_value(double pixel) const;
};

// The category bands along the category axis; start_px and end_px swap when
// the categories run backwards (negative step).
struct CategoryBands {
    std::vector<double> centres;
    double step = 0;
    double start_px = 0;
    double end_px = 0;
};

struct ShadedRegionContext {
    std::vector<std::string> category_labels;
    std::vector<LevelLineAnchor> level_lines;
    std::vector<double> primary_candidates, secondary_candidates, x_candidates;
    std::optional<CategoryBands> category_bands;
    std::optional<AxisPixelMapping> x_scale;
    std::optional<AxisPixelMapping> primary, secondary;
    double plot_left = 0, plot_top = 0, plot_right = 0, plot_bottom = 0;
    bool horizontal = false;
};

// None for charts without categories and scatter data, and for an empty
// value domain.
std::optional<ShadedRegionContext> shaded_region_context(const ChartLayout& layout);

std::optional<double> resolve_region_x_edge(const ShadedRegionContext& context, const RegionXEdge& edge);
std::optional<double> resolve_region_y_edge(const ShadedRegionContext& context, const RegionYEdge& edge,
                                            bool on_secondary);

// Resolved edges (present only when the edge exists and resolved) and the
// rectangle, x0 <= x1, y0 <= y1, in canvas pixels.
struct RegionRect {
    std::optional<double> x_from, x_to, y_from, y_to;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// None when a present span's edges do not both resolve to finite pixels at
// least 0.5 px apart.
std::optional<RegionRect> shaded_region_rect(const ShadedRegionContext& context, const ShadedRegion& region);

// (min, max) of two pixels: both present, finite and max - min >= 0.5.
std::optional<std::pair<double, double>> ordered_pixel_span(std::optional<double> a, std::optional<double> b);

}  // namespace kg::chart::shaded_regions
