/*
 * Answers what a chart shows around its plot, from the model alone. One group of functions hands
 * out style objects, several as references into the model, which must outlive them. The other
 * derives from the axis ids and the chart's orientation which scale or labels each side carries,
 * with the left and right scale functions as the base for the side-specific answers.
 */
#include "src-pptx-com-addin/engine/model/chart_context.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {

bool ChartContext::total_label_enabled(std::size_t category) const {
    if (model.area_without_span()) return false;
    return !model.pie_like && model.totals.category_enabled(category);
}

bool ChartContext::total_label_shown(std::size_t category, std::size_t row) const {
    // A row's own setting is taken first and wins in both directions, even on pie-like charts,
    // where total_label_enabled is false.
    if (const std::optional<bool> own = model.totals.row_override(category, row)) return *own;
    return total_label_enabled(category);
}

std::string legend_visible(const ChartContext& context) { return context.model.legend.shown_position(); }

const Json& axis_options_by_side(const ChartContext& context, Side side) {
    return json_member(context.model.styles.axes, side_name(side));
}

const Json& totals_options(const ChartContext& context) { return context.model.styles.totals; }

const Json& axis_label_style(const ChartContext& context, Side side) {
    return json_member(axis_options_by_side(context, side), "labels");
}

const Json& data_label_style(const ChartContext& context) { return context.model.styles.data_labels; }

const Json& legend_text_style(const ChartContext& context) { return context.model.styles.legend_text; }

const Json& area_fill_options(const ChartContext& context) { return context.model.styles.area; }

const Json& series_label_style(const ChartContext& context) { return context.model.styles.series_labels; }

const AxisOptions& category_axis_options(const ChartModel& model) { return model.axes.sides[model.axes.category]; }

ValueAxisScale left_value_axis_scale(const ChartModel& model) {
    const std::string& id = model.axes.sides[Side::Left].id;
    // Without a secondary axis in the model, a left axis with this id falls through to Primary, as
    // does any other id except "domain".
    if (id == "secondaryRange" && model.axes.secondary) return ValueAxisScale::Secondary;
    return id == "domain" ? ValueAxisScale::None : ValueAxisScale::Primary;
}

ValueAxisScale right_value_axis_scale(const ChartModel& model) {
    const std::string& id = model.axes.sides[Side::Right].id;
    // Unlike the left side, the right one has no fallback: an empty or unknown id gives None.
    if (id == "secondaryRange")
        return model.axes.is_secondary(Side::Right) ? ValueAxisScale::Secondary : ValueAxisScale::None;
    return id == "primaryRange" ? ValueAxisScale::Primary : ValueAxisScale::None;
}

bool left_axis_shows_categories(const ChartModel& model) {
    return model.horizontal || left_value_axis_scale(model) == ValueAxisScale::None;
}

AxisLabelsDrawn bottom_axis_labels(const ChartModel& model) {
    const bool domain = model.axes.sides[Side::Bottom].id == "domain";
    // On horizontal charts any id other than "domain" gives values, an empty one included; on
    // vertical charts the same id gives nothing.
    if (model.horizontal) return domain ? AxisLabelsDrawn::None : AxisLabelsDrawn::Values;
    return domain ? AxisLabelsDrawn::Categories : AxisLabelsDrawn::None;
}

AxisLabelsDrawn left_axis_labels(const ChartModel& model) {
    if (model.horizontal) return AxisLabelsDrawn::Categories;
    // A vertical chart with "domain" on the left gets None here, although
    // left_axis_shows_categories is true for it.
    return left_value_axis_scale(model) == ValueAxisScale::None ? AxisLabelsDrawn::None : AxisLabelsDrawn::Values;
}

bool left_category_names_shown(const ChartModel& model) {
    if (!model.horizontal) return false;
    const AxisOptions& left = model.axes.sides[Side::Left];
    if (left.labels_shown()) return true;
    // labels_shown() needs `visible` to be exactly true. With Mekko widths `visible` is not asked,
    // and only an explicit false in `enabled` or `labels.visible` hides the names.
    return model.mekko_widths && left.enabled != false && left.labels.visible != false;
}

bool right_value_axis_drawn(const ChartModel& model) {
    return !model.horizontal && right_value_axis_scale(model) != ValueAxisScale::None;
}

bool top_secondary_axis_drawn(const ChartModel& model) {
    // Also requires the axis to be shown, which right_value_axis_drawn does not check.
    return model.horizontal && model.axes.is_secondary(Side::Top) && model.axes.sides[Side::Top].shown();
}

std::vector<std::size_t> bar_series_order(const ChartContext& context) {
    const ChartModel& model = context.model;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < model.series_count(); ++i) {
        if (model.series_visibility.hidden_by_override(i)) continue;
        // A series beyond the end of is_line counts as a bar.
        if (model.line_series && i < model.line_series->is_line.size() && model.line_series->is_line[i]) continue;
        order.push_back(i);
    }
    // Reversed after filtering, and the entries stay series indexes: of four series with 1 hidden
    // and 2 a line, the order is 0, 3, or 3, 0 when reversed.
    if (model.reverse_stack_order) std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace kg::chart
