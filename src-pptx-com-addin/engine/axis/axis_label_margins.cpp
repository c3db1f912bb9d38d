#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// Nearest half, halves up: floor(2x + 0.5) / 2.
double round_to_half(double x) { return std::floor(2 * x + 0.5) / 2; }

bool secondary_labelled(const ChartContext& context) {
    const std::optional<AxisScale> scale = secondary_axis_scale(context);
    return secondary_scale_labelled(scale ? &*scale : nullptr);
}

}  // namespace

bool right_value_axis_labelled(const ChartContext& context) {
    const ChartModel& model = context.model;
    if (!right_value_axis_drawn(model)) return false;
    return right_value_axis_scale(model) != ValueAxisScale::Secondary || secondary_labelled(context);
}

bool top_secondary_axis_labelled(const ChartContext& context) {
    return top_secondary_axis_drawn(context.model) && secondary_labelled(context);
}

double largest_axis_label_font_size(const ChartContext& context) {
    // Only axes that draw labels size the margins: right of the plot the
    // value axis of an upright chart whose id names a scale it has and that
    // scale labels something (a chart on its side draws nothing there, nor
    // does an unbound secondary axis or one whose values are all 0), over
    // the plot the secondary axis of a chart on its side alone.
    PerSide<bool> asked;
    asked[Side::Left] = true;
    asked[Side::Bottom] = true;
    asked[Side::Right] = right_value_axis_labelled(context);
    asked[Side::Top] = top_secondary_axis_labelled(context);
    return context.model.axes.largest_label_font_size(asked);
}

double axis_label_edge_margin(const ChartContext& context) {
    const double f = largest_axis_label_font_size(context);
    if (!(f > 0)) return 4;
    return std::max(round_to_half(f * 4 / 12), 1.0);
}

double title_block_width(const ChartContext& context) {
    const double m = axis_label_edge_margin(context);
    double e = 0;
    const std::optional<std::pair<double, double>>& legend = context.text_boxes.legend_size;
    if (legend && legend_visible(context).starts_with("right")) {
        const std::optional<double> size = context.model.legend.font_size;
        const double gap = size && *size > 0 ? std::max(round_to_half(*size * 8 / 11), 1.0) : 8.0;
        e = legend->first + gap;
    }
    const double beside = context.model.canvas_width - m - (e + m);
    // A legend at the right as wide as the canvas leaves the blocks no room
    // beside it: they take the canvas width, so that a line too wide for it
    // is still cut to the canvas rather than drawn past its edge.
    if (e > 0 && !(beside > 0)) return context.model.canvas_width - 2 * m;
    return beside;
}

}  // namespace kg::chart
