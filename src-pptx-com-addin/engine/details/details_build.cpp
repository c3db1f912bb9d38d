/*
 * Sets up the state that the detail steps share, along with their small pixel measures. The
 * constructor takes plot, orientation and stacking mode from the layout and lays out the title and
 * legend blocks straight away, while the bar rectangles wait until a step asks for them. The build
 * only refers to the layout and its context, so both must outlive it.
 */
#include "src-pptx-com-addin/engine/details/details_build.h"

#include <cmath>

#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/bands/band_state.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/layout/block_placement.h"
#include "src-pptx-com-addin/engine/model/category_label_options.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"

namespace kg::chart {
namespace {

BlockRects titles_and_legend(const ChartLayout& layout, const text::TextMetrics& metrics, const Rect& plot) {
    BandState state;
    state.context = &layout.context;
    state.metrics = metrics;
    state.options = layout.params;
    state.value_min = layout.value_scale.min;
    state.value_max = layout.value_scale.max;
    state.secondary_scale = layout.paddings.secondary_scale;
    const PlotEdges edges{layout.paddings.bands, plot};
    return layout_titles_and_legend(state, edges);
}

}  // namespace

DetailsBuild::DetailsBuild(const ChartLayout& layout_in, const text::TextMetrics& metrics_in)
    : layout(layout_in),
      metrics(metrics_in),
      context(layout_in.context),
      plot(layout_in.plot_frame()),
      horizontal(layout_in.context.model.horizontal),
      mode(layout_in.context.model.stacking_mode) {
    // Has to precede the block layout, which copies these metrics into its BandState and would
    // otherwise carry the caller's context. Only the build's own copy is changed.
    metrics.context = &layout_in.context;
    blocks = titles_and_legend(layout, metrics, plot);
}

const BarRectMap& DetailsBuild::bar_rects() {
    // An empty optional, not an empty map, marks the work as undone, so a chart without bars is
    // not laid out again on every call.
    if (!bar_rects_) bar_rects_ = layout_bar_rects(context, layout.value_scale, plot);
    return *bar_rects_;
}

LabelBox DetailsBuild::total_label_bounds() const {
    const ChartModel& m = model();
    if (horizontal && mode != StackingMode::Clustered) return {0, plot.y, m.canvas_width, plot.bottom()};
    return {plot.x, 0, plot.right(), m.canvas_height};
}

double DetailsBuild::value_px(double value) const {
    return ValueScale::on_plot(layout.value_scale, plot, horizontal).to_pixel(value);
}

double detail_font_px(double points) { return points * kLabelPxPerPoint; }

double ratio_line_height(double px, std::string_view family) { return text::text_line_height(px, family); }

// Adding a half before floor rounds to the nearest pixel: 14 px gives 14.98, then 15.48, so 15.
double default_text_height(double px) { return std::floor(1.07 * px + 0.5); }

std::optional<double> recorded_text_height(const DetailsBuild& build, const std::string& text, double px) {
    return recorded_label_height(build.context.text_boxes, text, px);
}

double text_width(const DetailsBuild& build, std::string_view text, double px, std::string_view family) {
    return build.metrics.measure_width(text, px, family);
}

// All four values are scaled, position as well as size: 200 px becomes 150 points.
void set_box_px(DrawElement& element, double x, double y, double width, double height) {
    element.x = x * kPointsPerPixel;
    element.y = y * kPointsPerPixel;
    element.width = width * kPointsPerPixel;
    element.height = height * kPointsPerPixel;
}

}  // namespace kg::chart
