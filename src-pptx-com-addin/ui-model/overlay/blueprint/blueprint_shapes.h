// A chart's blueprint: a schematic picture of its drawing in the overlay's
// accent colour, laid over the place where the chart stands (outlines of
// boxes and paths, thin bars for text lines, dots for markers, light fills
// for data marks), as overlay paint items. Nothing is measured; everything
// comes from the drawing elements' boxes, paths and texts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

namespace kg::addin::overlay {

// A group of elements being dragged (the legend or the size key) and the
// slide position (points) where its top-left corner is to appear.
struct BlueprintMovedGroup {
    std::string name;
    double left = 0, top = 0;
};

// How drawing points reach the overlay: the chart's place and size on the
// slide (points) and the slide-to-overlay mapping per axis.
struct BlueprintContext {
    std::function<double(double)> map_x, map_y;  // slide points -> overlay pixels
    std::vector<BlueprintMovedGroup> moved_groups;
    double chart_left = 0, chart_top = 0, chart_width = 0, chart_height = 0;
    double scale = 1;  // the overlay's UI scale
};

// The offset (slide points) of a moved group: its target less the smallest
// left and top of the group's elements (the "legend" box itself and
// elements of width 0 or less left out).
struct BlueprintGroupDelta {
    std::string name;
    double dx = 0, dy = 0;
};

// "legend" for the id "legend" and ids beginning "legendText-",
// "legendIcon-" or "legendMarker-"; "sizeKey" for ids beginning "sizeKey".
std::optional<std::string_view> element_group_name(std::string_view id);
std::optional<BlueprintGroupDelta> element_group_offset(const chart::ChartDrawing& drawing,
                                                         const BlueprintMovedGroup& group);

// A drawing point in overlay pixels: scaled into the chart's slide box, or,
// for an element of a moved group, moved by the group's delta unscaled.
// `canvas_width` and `canvas_height` are the drawing's (positive).
PaintPoint map_blueprint_point(const BlueprintGroupDelta* delta, const BlueprintContext& context,
                               double canvas_width, double canvas_height, double x, double y);

using BlueprintPointMap = std::function<PaintPoint(double x, double y)>;
// The line through the middle of the element's box along its longer side.
std::vector<PaintPoint> element_center_line(const chart::DrawElement& element, const BlueprintPointMap& map);
// Sub-paths of mapped points: a move starts one, a curve adds six points
// (only its end when it opens the path), a close adds nothing.
std::vector<PaintPath> flatten_path_to_subpaths(const std::vector<chart::PathCommand>& path,
                                                const BlueprintPointMap& map);
// An unfilled path as one open stroke, a filled one as a polygon per
// sub-path of three points or more.
void blueprint_path_shapes(const chart::DrawElement& element, const BlueprintPointMap& map, double scale,
                           std::vector<PaintItem>& out);

// The blueprint: the plot area, the centre lines as one path, the bars as
// one rectangle set (outlined below 81 bars), the other elements' shapes,
// the text bars as one rectangle set. Empty for a canvas of no size.
std::vector<PaintItem> build_chart_blueprint(const chart::ChartDrawing& drawing, const BlueprintContext& context);

}  // namespace kg::addin::overlay
