// The per-build context of a cartesian chart: the chart model with the text
// regions around the plot, read through small accessors over the model's
// option records (the fall-backs and the order in which alternative axes are
// tried are settled when the model reads them). Created per build, read-only
// afterwards, except the layout's own state that the padding passes settle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"

namespace kg::chart {

// What the layout settles while it runs and its later steps read, kept beside
// the model so that the model stays as it was built.
struct LayoutState {
    // Horizontal charts with a secondary value axis: the secondary tick step
    // refitted to the plot length while the plot edges settle.
    std::optional<double> secondary_tick_step;
    // Room reserved beside the plot for direct series labels; empty until the
    // label room had to settle.
    std::optional<double> direct_label_space;
};

struct ChartContext {
    ChartContext() = default;
    // A context of a model and its text boxes; the layout state starts empty.
    explicit ChartContext(ChartModel chart_model, ChartTextBoxes boxes = {})
        : model(std::move(chart_model)), text_boxes(std::move(boxes)) {}

    ChartModel model;
    ChartTextBoxes text_boxes;
    LayoutState layout_state;

    // Whether the total label of a category is on (never for pie charts, nor
    // for an area chart that draws no area, `area_without_span`).
    bool total_label_enabled(std::size_t category) const;
    // Whether the total label of one row of a category is shown.
    bool total_label_shown(std::size_t category, std::size_t row) const;
};

// `legend.position` when the legend is shown (`legend.visible` true and not
// replaced by direct labels), else "".
std::string legend_visible(const ChartContext& context);
// `axes.<side>` as written (`StyleObjects`), for the steps that read styles from it.
const Json& axis_options_by_side(const ChartContext& context, Side side);
// `annotations.totals` as written, for the text style readers; null when absent.
const Json& totals_options(const ChartContext& context);
// `axes.<side>.labels` as written, for the text style readers.
const Json& axis_label_style(const ChartContext& context, Side side);
// `annotations.dataLabels` as written, for the text style readers.
const Json& data_label_style(const ChartContext& context);
// `legend.text` as written, for the text style readers.
const Json& legend_text_style(const ChartContext& context);
// `area` as written, for the fill style reader (`fillType` and its gradient).
const Json& area_fill_options(const ChartContext& context);
// `seriesLabels` as written, for the text style readers.
const Json& series_label_style(const ChartContext& context);
// The options of the category axis: the first of `axes.bottom`, `left`,
// `top`, `right` whose `id` is "domain", else `axes.bottom`
// (`ChartAxes::category`).
const AxisOptions& category_axis_options(const ChartModel& model);
// Which value scale the axis id of a side names for the labels beside a
// vertical plot, by `axes.<side>.id`:
//
//   left   "secondaryRange" + secondary axis   Secondary
//          "domain"                            None (the category axis)
//          anything else, or missing           Primary
//   right  "secondaryRange" + secondary axis   Secondary
//          "primaryRange"                      Primary
//          anything else, or missing           None
//
// (`axes.right.id` "secondaryRange" makes the right side the secondary axis
// whenever the chart has one.) The value label sets and every rule below
// read the ids through these two.
enum class ValueAxisScale : std::uint8_t { None, Primary, Secondary };
ValueAxisScale left_value_axis_scale(const ChartModel& model);
ValueAxisScale right_value_axis_scale(const ChartModel& model);
// Whether the labels left of the plot are the category names: on every
// horizontal chart (its axes may still carry the upright ids, "domain" on
// the bottom, until they are moved), and where the left axis names no value
// scale ("domain").
bool left_axis_shows_categories(const ChartModel& model);
// Which labels a chart with a category axis (not a scatter chart) draws
// beside its plot on one side.
enum class AxisLabelsDrawn : std::uint8_t { None, Categories, Values };
// Under the plot: a horizontal chart draws its category names on the left,
// so here it shows the value labels, and nothing when the bottom axis still
// carries the category id "domain"; a vertical chart shows its category
// names here only when the bottom axis is "domain".
AxisLabelsDrawn bottom_axis_labels(const ChartModel& model);
// Left of the plot: the category names of a horizontal chart; on a vertical
// chart the value labels of the scale the left axis names, nothing when it
// names none.
AxisLabelsDrawn left_axis_labels(const ChartModel& model);
// Whether a horizontal chart draws its category names left of the plot:
// when the left axis shows its labels. A bar-Mekko keeps its upright value
// axis, the left one, hidden by default; on its side that axis holds the
// names, which it still draws unless the axis is disabled or its labels are
// switched off.
bool left_category_names_shown(const ChartModel& model);
// Whether a value axis is drawn beside the plot on the right: only on a
// vertical chart whose right axis names a value scale. (A secondary scale
// too narrow to label draws no labels there: `right_value_axis_labelled` of
// axis/axis_label_margins.)
bool right_value_axis_drawn(const ChartModel& model);
// Whether the secondary value axis is drawn over the plot: only on a
// horizontal chart whose secondary axis is `axes.top`, shown.
bool top_secondary_axis_drawn(const ChartModel& model);
// Visible bar series (not hidden, not lines), in stacking order.
std::vector<std::size_t> bar_series_order(const ChartContext& context);

}  // namespace kg::chart
