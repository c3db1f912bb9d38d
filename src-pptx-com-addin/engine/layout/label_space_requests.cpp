#include "src-pptx-com-addin/engine/layout/label_space_requests.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/shown_names.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

namespace {

double round_half_up_claim(double x) { return std::max(std::floor(x + 0.5), 0.0); }

// Whether a side's value axis shows its top tick label.
bool value_axis_shows_top_label(const AxisOptions& axis) { return axis.is_value_axis() && axis.labels_shown(); }

}  // namespace

double category_label_half_height(std::optional<double> f) {
    if (!f) return 11;
    return std::ceil(std::floor(*f * 1.333 * 1.1 + 0.5) * 0.5) + 2;
}

void horizontal_category_labels_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = *input.metrics.context;
    const ChartModel& model = context.model;
    // The names stand left of the plot, drawn with the left axis' labels
    // whichever axis carries the category id (the upright ids keep it on the
    // bottom until they are moved): their size and switch are the ones read.
    const AxisLabelOptions& labels = model.axes.sides[Side::Left].labels;
    const std::size_t n = model.category_count();
    if (labels.visible == false || n == 0) return;
    double e = category_label_half_height(labels.font_size);

    double g = 0;
    double l = 0;
    if (model.is_mekko || model.mekko_widths) {
        const std::vector<double> positions = category_positions(model);
        if (!positions.empty()) {
            g = *std::min_element(positions.begin(), positions.end());
            l = 1 - *std::max_element(positions.begin(), positions.end());
        }
    } else {
        const double p = model.bar_padding;
        g = l = ((1 - p) * 0.5 + p * 0.5) / std::max(p + (static_cast<double>(n) - p), 0.000001);
    }
    const double o = padding_entry(input.state.bands.top, "topChartPadding").start;
    const double t = padding_entry(input.state.bands.bottom, "bottomChartPadding").start;
    const double v = model.canvas_height - o - t;
    // A name wrapped onto more lines stands centred on its category too, so
    // the first and the last reach half their extra lines further out.
    // An end name left unshown reaches nowhere.
    const CategoryNames names = category_names_shown(input.metrics, v);
    double extra = 0;
    for (const std::size_t end : {std::size_t{0}, n - 1}) {
        if (!names.shown[end]) continue;
        const std::size_t lines = left_category_name_lines(input.metrics, names.left, end).size();
        extra = std::max(extra, left_category_name_extra(names.left, lines));
    }
    e += extra / 2;

    double top = 0;
    double bottom = 0;
    if (model.line_or_area) {
        top = round_half_up_claim(e - o);
        bottom = round_half_up_claim(e - t);
    } else if (1 - g - l > 0.000001) {
        const double f = (v - e - e) / (1 - g - l);
        const double above = e - g * f;
        const double below = e - f * l;
        if (above >= 0 && below >= 0) {
            top = round_half_up_claim(above);
            bottom = round_half_up_claim(below);
        } else if (above < 0) {
            bottom = round_half_up_claim((e - v * l) / (1 - l));
        } else {
            top = round_half_up_claim((e - g * v) / (1 - g));
        }
    }
    push_space_claim(claims, Side::Top, top, "h-category-top");
    push_space_claim(claims, Side::Bottom, bottom, "h-category-bottom");
}

void above_axis_labels_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartContext& context = *input.metrics.context;
    const ChartModel& model = context.model;
    const AxisLabelOptions& labels = model.axes.sides[Side::Bottom].labels;
    if (labels.visible == false) return;
    if (labels.position == "top" && input.scale.max > 0) return;

    const PlotEdgeState& state = input.state;
    const double w = model.canvas_width - state.bands.left.total - state.bands.right.total;
    double h = 0;
    if (w > 0 && model.canvas_width > w) {
        const std::size_t n = model.category_count();
        const double per_category = n > 0 ? w / static_cast<double>(n) : w;
        const CategoryNames names = category_names_shown(input.metrics, w, state.category_name_lines);
        h = category_label_height_at_angle(input.metrics, per_category, state.label_fit, std::nullopt, names.shown,
                                           names.budgets, names.line_limit);
    }
    if (!(h > 0)) {
        const std::optional<double> size = labels.font_size;
        h = size ? std::ceil(*size * 1.4) : 17;
    }
    push_space_claim(claims, Side::Top, std::ceil(axis_label_offset(labels, nullptr) + h), "above-axis-labels-top");
}

double value_axis_top_label_reach(const AxisOptions& axis) {
    if (!value_axis_shows_top_label(axis)) return 0;
    const std::optional<double> size = axis.labels.font_size;
    return size ? std::ceil(*size * 1.333 * 0.5) : 8.0;
}

void value_axis_top_label_request(const SpaceRequestInput& input, ClaimsMap& claims) {
    const ChartAxes& axes = input.metrics.context->model.axes;
    // Labels the previous pass's band keeps no room for, as the drawing
    // leaves them out (their part not present), reach nowhere over the plot.
    const PerSide<bool> out = value_labels_out(input.state.bands.left, input.state.bands.right);
    const auto reach = [&](Side side) { return out[side] ? 0.0 : value_axis_top_label_reach(axes.sides[side]); };
    const double amount = std::max(reach(Side::Left), reach(Side::Right));
    push_space_claim(claims, Side::Top, amount, "value-axis-top-label");
}

}  // namespace kg::chart
