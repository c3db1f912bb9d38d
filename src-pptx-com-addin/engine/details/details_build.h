// The working state of one details build, shared by its steps: the inputs
// read once at the start, the growing element list and the side lists of the
// label steps (obstacles and free labels), and the small text measures the
// steps share. Internal to the details builder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/category/category_boundaries.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/leadlines/label_request.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/placement/placement_records.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// A label the placement pass places: its request and its element.
struct DetailFreeLabel {
    LabelRequest request;
    DrawElement element;
};

struct DetailsBuild {
    const ChartLayout& layout;
    text::TextMetrics metrics;  // the build's, pointed at this chart's context
    const ChartContext& context;
    Rect plot;
    bool horizontal = false;
    StackingMode mode = StackingMode::Clustered;

    std::vector<DrawElement> elements;             // the output, in step order
    std::vector<LabelObstacle> obstacles;          // bar rectangles first, then the placement pass's
    std::vector<LabelObstacle> fixed_obstacles;    // boxes of fixed total labels
    std::vector<DetailFreeLabel> free_totals;      // total labels moved by hand (and area, clustered)
    std::vector<DetailFreeLabel> segment_labels;   // bar segment data labels
    std::vector<WaterfallColumn> waterfall_columns;  // stacking mode 3 only
    // The title blocks' and the legend's rectangles around this plot
    // (layout_titles_and_legend), laid out once for every step that reads
    // them: the legend's items, the room labels keep off.
    BlockRects blocks;

    DetailsBuild(const ChartLayout& layout, const text::TextMetrics& metrics);

    const ChartModel& model() const { return context.model; }
    // The value scale is usable: its end lies above its start.
    bool scale_usable() const { return layout.value_scale.max > layout.value_scale.min; }
    // A value's pixel across the plot: y on vertical charts, x on horizontal ones.
    double value_px(double value) const;
    // The bars' rectangles over the plot (layout_bar_rects), worked out on
    // first use for every step that reads them.
    const BarRectMap& bar_rects();
    // The band total labels stay in, fixed or placed: on horizontal charts
    // other than clustered ones the plot's rows across the canvas, otherwise
    // the plot's columns down the canvas, so a total never reaches over the
    // value axis labels beside the plot.
    LabelBox total_label_bounds() const;

private:
    std::optional<BarRectMap> bar_rects_;
};

// Measures shared by the label steps.
double detail_font_px(double points);               // points x 1.333
double ratio_line_height(double px, std::string_view family);  // floor(r1 px + .5) + floor(r2 px + .5)
double default_text_height(double px);              // round(1.07 x px)
// The height recorded for a text at a pixel size in this build, if any.
std::optional<double> recorded_text_height(const DetailsBuild& build, const std::string& text, double px);
double text_width(const DetailsBuild& build, std::string_view text, double px, std::string_view family);

// Pixels to points.
// Sets an element's box from a pixel rectangle.
void set_box_px(DrawElement& element, double x, double y, double width, double height);

}  // namespace kg::chart
