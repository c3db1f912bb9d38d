/*
 * Turns a chart document into the ChartModel that layout works from, or into nothing when the
 * chart cannot be drawn. The build first checks the size, then takes a clamped copy with the chart
 * type resolved, and reads the options from that copy. A scatter chart ends there with its points;
 * any other type goes on to the category names and the series table. Rows that are not drawn as
 * bars, namely line series and the bar-Mekko widths, are lifted out of that table and blanked in
 * place, so series numbers never shift. The style objects are taken out of the copy last, because
 * that step changes it.
 */
#include "src-pptx-com-addin/engine/model/chart_model.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "src-pptx-com-addin/engine/document/chart_kind.h"
#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/document/number_bounds.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"
#include "src-pptx-com-addin/engine/model/date_axis_options.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/model/series_rows.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {

namespace {

// The type is compared as exact text, so a name that stands for another chart type has to be
// resolved before the lookup.
struct ChartTypeRow {
    std::string_view type;
    StackingMode mode;
};

// Stacking mode of every modelled chart type ("combo" is decided apart).
constexpr std::array<ChartTypeRow, 11> kChartTypes{{
    {"pie", StackingMode::HundredPercent},
    {"line", StackingMode::Clustered},
    {"mekko", StackingMode::HundredPercent},
    {"scatter", StackingMode::Clustered},
    {"barMekko", StackingMode::Stacked},
    {"waterfall", StackingMode::Waterfall},
    {"stackedBar", StackingMode::Stacked},
    {"stackedArea", StackingMode::Stacked},
    {"clusteredBar", StackingMode::Clustered},
    {"stackedBar100", StackingMode::HundredPercent},
    {"stackedArea100", StackingMode::HundredPercent},
}};

// Chart types whose stacks can be drawn in reverse order.
constexpr std::array<std::string_view, 6> kReversibleStacks{
    "stackedBar", "stackedBar100", "clusteredBar", "stackedArea", "stackedArea100", "mekko"};

// An empty result also serves as the test for a chart type without a model, which both callers
// rely on. Adding a row to the table therefore makes that type buildable as well.
std::optional<StackingMode> stacking_mode_for(const Json& document, std::string_view type) {
    if (type == "combo") {
        // A missing or non-text barLayout is an empty optional, which compares unequal to the
        // text, so the combo falls to Stacked.
        const bool clustered = json_text(json_path(document, {"combo", "barLayout"})) == "clustered";
        return clustered ? StackingMode::Clustered : StackingMode::Stacked;
    }
    for (const ChartTypeRow& row : kChartTypes)
        if (row.type == type) return row.mode;
    return std::nullopt;
}

MekkoSort read_mekko_sort(const Json& document) {
    const std::optional<std::string_view> text = json_text(json_path(document, {"barMekko", "sort"}));
    if (!text) return MekkoSort::HeightDesc;
    if (*text == "widthAsc") return MekkoSort::WidthAsc;
    if (*text == "widthDesc") return MekkoSort::WidthDesc;
    if (*text == "asc" || *text == "heightAsc") return MekkoSort::HeightAsc;
    if (*text == "dataOrder") return MekkoSort::DataOrder;
    return MekkoSort::HeightDesc;
}

double number_or(const Json& value, double fallback) { return json_number(value).value_or(fallback); }

ChartPositionFractions read_chart_position(const Json& document) {
    const Json& fractions = json_member(document, "chartPositionPercentages");
    // The four values fill the struct by position, so their order must follow its declaration:
    // left, right, top, bottom.
    return {json_number(json_member(fractions, "left")), json_number(json_member(fractions, "right")),
            json_number(json_member(fractions, "top")), json_number(json_member(fractions, "bottom"))};
}

// Both vectors are replaced whatever their length was: a row of five cells with a count of 3 ends
// with three zeros and three missing flags. They must stay the same length, since a 0 is told from
// an absent value only by its flag.
void blank_series(std::vector<double>& values, std::vector<bool>& missing, std::size_t count) {
    values.assign(count, 0.0);
    missing.assign(count, true);
}

}  // namespace

double ChartModel::value_at(std::size_t series, std::size_t category) const {
    // The category is checked against this row's own length, because a row keeps as many cells as
    // it was read with and may be shorter than the header.
    if (series >= series_values.size() || category >= series_values[series].size()) return 0;
    return series_values[series][category];
}

bool ChartModel::missing_at(std::size_t series, std::size_t category) const {
    // Out of range counts as missing, the counterpart of the 0 that value_at gives there, so a
    // caller can tell an absent cell from a real zero.
    if (series >= series_missing.size() || category >= series_missing[series].size()) return true;
    return series_missing[series][category];
}

std::vector<WaterfallColumnFlags> read_waterfall_column_flags(const Json& document, std::size_t count) {
    const Json& columns = json_path(document, {"waterfall", "columns"});
    std::vector<WaterfallColumnFlags> flags(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Json& column = json_member(columns, index_key(i));
        // The first column is a total whatever its entry says. With a count of 3 and isTotal true
        // only under index 2, the flags come out true, false, true.
        flags[i].is_total = i == 0 || json_is_true(json_member(column, "isTotal"));
        flags[i].start_bar = json_is_true(json_member(column, "startBar"));
        flags[i].show_segments = json_is_true(json_member(column, "showSegments"));
    }
    return flags;
}

ChartTypeFlags chart_type_flags(const Json& document) {
    ChartTypeFlags flags;
    if (const std::optional<std::string_view> type = json_text(json_member(document, "chartType"))) {
        // The type is resolved here too, since this function can be called with a document that
        // build_chart_model has not rewritten. Without a chartType text both flags stay false.
        flags.scatter_like = resolved_chart_type(*type) == "scatter";
        flags.hundred_percent_scaled = *type == "mekko" || *type == "stackedBar100" || *type == "stackedArea100";
    }
    return flags;
}

namespace {

// The widths of a width row: cell k + 1 of the row for category k when it
// is a finite number (or numeric text) above 0, else 0; no row gives zeros.
std::vector<double> mekko_width_row_values(const Json* width_row, std::size_t category_count) {
    std::vector<double> widths(category_count, 0.0);
    for (std::size_t k = 0; k < category_count; ++k) {
        // The row's first cell is skipped, just as the header's first cell is for the category
        // names, which keeps widths and categories in step.
        const std::optional<double> w =
            width_row ? series_cell_value(json_element(*width_row, k + 1)) : std::nullopt;
        // A row holding 30, -5 and an empty cell after its first cell gives the widths 30, 0, 0.
        widths[k] = w && *w > 0 ? *w : 0.0;
    }
    return widths;
}

}  // namespace

std::vector<double> bar_mekko_widths(std::size_t category_count,
                                     std::vector<std::vector<double>>& series_values,
                                     const Json& series_data,
                                     std::vector<std::vector<bool>>& series_missing) {
    // A lone series is left unblanked so that there is still something to draw, and its columns
    // all get equal width.
    if (series_values.size() < 2) return std::vector<double>(category_count, 1.0);
    // The width row is series 0: the first array row after the header.
    const Json* width_row = nullptr;
    // The widths come from the JSON row and not from series_values, where a series hidden by an
    // override has already lost its numbers. Hiding series 0 thus does not change the column
    // widths.
    if (series_data.is_array())
        for (std::size_t r = 1; r < series_data.size() && !width_row; ++r)
            if (series_data[r].is_array()) width_row = &series_data[r];
    std::vector<double> widths = mekko_width_row_values(width_row, category_count);
    const bool any_positive = std::any_of(widths.begin(), widths.end(), [](double w) { return w > 0; });
    // Row 0 is blanked even when it holds no usable width, so its numbers never turn into bars.
    // Both tables need a row 0 here.
    blank_series(series_values[0], series_missing[0], category_count);
    // Equal widths replace the row only when all of them are 0. Widths of 40, 0, 20 stay as they
    // are, and the middle column keeps no width.
    if (!any_positive) widths.assign(category_count, 1.0);
    return widths;
}

bool chart_type_is_modelled(const Json& document) {
    const std::optional<std::string_view> type = json_text(json_member(document, "chartType"));
    return type && stacking_mode_for(document, resolved_chart_type(*type)).has_value();
}

std::optional<ChartModel> build_chart_model(const Json& source) {
    // The check comes before the copy, so an oversized document is turned away without being
    // duplicated.
    if (!check_chart_data_size(source)) return std::nullopt;
    // Every later step reads this copy, its numbers within the document's
    // finite range.
    Json bounded = source;
    clamp_document_numbers(bounded);
    // Every option reader sees the chart type the document resolves to.
    if (const std::optional<std::string_view> given = json_text(json_member(bounded, "chartType")))
        if (const std::string_view resolved = resolved_chart_type(*given); resolved != *given)
            bounded["chartType"] = std::string(resolved);
    // This is a second name for the copy, not another copy: whatever is later taken out of bounded
    // is gone from document too.
    const Json& document = bounded;
    // The type is read again because the assignment above may have replaced the string that the
    // earlier view pointed into.
    const std::optional<std::string_view> type = json_text(json_member(document, "chartType"));
    if (!type) return std::nullopt;
    const std::optional<StackingMode> mode = stacking_mode_for(document, *type);
    if (!mode) return std::nullopt;
    const bool horizontal = json_text(json_member(document, "orientation")) == "horizontal";

    ChartModel model;
    // A document without a canvas size (the schema does not require one) is
    // drawn at the size the default documents carry, not at 0 x 0. A side
    // below 0 (outside the schema's bound) is 0: a drawing of negative size
    // is no picture at all.
    model.canvas_width = std::max(0.0, number_or(json_path(document, {"canvas", "width"}), kDefaultCanvasWidth));
    model.canvas_height = std::max(0.0, number_or(json_path(document, {"canvas", "height"}), kDefaultCanvasHeight));
    // The model needs its own string, as the view points into the local copy of the document,
    // which ends with this function.
    model.chart_type = std::string(*type);
    model.type_flags = chart_type_flags(document);
    model.stacking_mode = *mode;
    model.title = read_text_block_options(json_member(document, "title"));
    model.subtitle = read_text_block_options(json_member(document, "subtitle"));
    model.footnote = read_text_block_options(json_member(document, "footnote"));
    model.legend = read_legend_options(document);
    // A scatter chart's points are read once, for its entries and its series.
    std::optional<ScatterData> scatter;
    if (*type == "scatter") scatter = read_scatter_series(document);
    model.series_entries = scatter ? scatter_series_entries(document, *scatter) : read_series_entries(document);
    model.series_visibility = read_series_visibility(document);
    model.totals = read_totals_options(document);
    model.data_labels = read_data_label_options(document);
    model.label_placements = read_label_placement_options(document);
    model.direct_labels = read_direct_label_options(document);
    model.size_key = read_size_key_options(document);
    model.pie = read_pie_options(document);
    model.waterfall_connectors = read_waterfall_connector_options(document);
    model.waterfall_colors = read_waterfall_color_options(document);
    model.scatter_style = read_scatter_series_style(document);
    std::size_t legend_entries = 0;
    // The highest index plus one is used, not the number of entries, because indices may have
    // gaps: entries 0 and 3 ask for 4 outlines. No entries give 0.
    for (const SeriesEntry& entry : model.series_entries) legend_entries = std::max(legend_entries, entry.index + 1);
    model.swatch_outlines = read_series_outline_options(document, *type, legend_entries);
    model.scatter_points = read_scatter_point_options(document);
    model.line_style = read_series_type_style(json_member(document, "line"));
    model.line_labels = read_line_label_options(document);
    model.area_style = read_series_type_style(json_member(document, "area"));
    model.line_markers = read_point_marker_options(document, "line");
    model.area_markers = read_point_marker_options(document, "area");
    model.shaded_regions = shaded_regions::shaded_regions_list(document);
    model.annotations = read_annotation_options(document);
    model.free_text_boxes = read_free_text_boxes(document);
    model.number_formats = label_number_formats(document);
    model.scale_link = read_scale_link_range(document);
    model.chart_position = read_chart_position(document);

    if (*type == "scatter") {
        // Scatter charts have no horizontal form, so the whole build gives nothing here.
        if (horizontal) return std::nullopt;
        // The points are moved only now, after the series entries above have been read from them.
        model.scatter_series = std::move(scatter);
        model.axes = read_chart_axes(document, false, false);
        model.styles = take_style_objects(bounded, model.chart_type);
        return model;
    }

    const Json& data = json_member(document, "seriesData");
    // The order of the tests matters: the first element may be touched only once data is known to
    // be a non-empty array.
    if (!data.is_array() || data.empty() || !data[0].is_array()) return std::nullopt;

    // Category labels: the header row's cells after the first, written as
    // dates when the category axis (left when horizontal) is a date axis.
    // They are names, not amounts: read from the document as it stands, so
    // that a header of 1e300 reads 1e+300 and not the bounded 1e+100.
    const Json& source_header = json_member(source, "seriesData")[0];
    const std::span<const Json> header{source_header.get_ref<const Json::array_t&>()};
    // An empty header is passed on as it is, since taking a subspan from 1 of an empty span is
    // undefined. The chart then has no categories.
    const std::span<const Json> categories = header.empty() ? header : header.subspan(1);
    const char* category_side = horizontal ? "left" : "bottom";
    const DateAxisFormat date_format =
        read_date_axis_format(json_path(document, {"axes", category_side, "labels", "dateFormat"}));
    model.category_labels = date_category_labels(categories, date_format);
    // A name's own line breaks would stack its lines around a box measured
    // and claimed one line high, past the plot's room and the canvas: the
    // axis sets it as words on one line. Wrapping, where asked, measures
    // its lines and starts one at each of its breaks.
    std::vector<std::string> written = model.category_labels;
    bool broken = false;
    for (std::string& label : model.category_labels) {
        std::string line = text::one_line_text(label);
        broken = broken || line != label;
        label = std::move(line);
    }
    // All names are kept once one of them has changed, not just that one, so that an index finds
    // the same category in both lists.
    if (broken) model.written_category_labels = std::move(written);
    const std::size_t n = model.category_labels.size();

    // Series rows: array rows only, numbered among themselves.
    const std::vector<const Json*> rows = series_rows(document);
    std::vector<std::vector<std::optional<double>>> values;
    values.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::optional<double>> row = series_row_values(*rows[i]);
        // A hidden series keeps its row and length with every value missing. Removing the row
        // would renumber the series after it and misdirect their options.
        if (series_hidden_by_override(document, i)) row.assign(row.size(), std::nullopt);
        values.push_back(std::move(row));
    }
    model.series_values.resize(values.size());
    model.series_missing.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A row of 4, an unreadable cell and 0 is stored as 4, 0, 0 with the flags false, true,
        // false.
        for (const std::optional<double>& v : values[i]) {
            model.series_values[i].push_back(v.value_or(0.0));
            model.series_missing[i].push_back(!v.has_value());
        }
    }

    model.is_mekko = *type == "mekko";
    model.is_area = *type == "stackedArea" || *type == "stackedArea100";
    // This reads is_area, so it has to follow the line that sets it.
    model.line_or_area = *type == "line" || model.is_area;
    model.pie_like = *type == "pie";
    if (model.pie_like) {
        model.pie_rows = read_pie_rows(document);
        model.pie_label_values = pie_row_values(pie_label_rows(document));
    }

    // This must run after the series table is filled, as it blanks row 0 there.
    if (*type == "barMekko")
        model.mekko_widths = bar_mekko_widths(n, model.series_values, data, model.series_missing);
    // Only the chosen order is recorded; the widths and series rows stay in document order.
    model.mekko_sort = read_mekko_sort(document);
    model.segment_overrides = read_segment_overrides(document, *type, n, values.size());
    model.bar_strokes = read_bar_segment_strokes(document, values.size());
    model.waterfall_strokes = read_waterfall_segment_strokes(document, values.size());

    if (*type == "combo" || *type == "line") {
        LineSeriesBlock block;
        block.is_line = combo_line_series(document, values.size());
        block.secondary_line = secondary_line_series(secondary_bound_series(document), block.is_line);
        block.line_values.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!block.is_line[i]) continue;
            // The row is moved out, so values[i] must not be read afterwards. The outer vector
            // keeps its size, and values.size() is still the series count.
            block.line_values[i] = std::move(values[i]);
            // Blanking uses the category count, so the emptied row covers every category even if
            // the line's own row was shorter.
            blank_series(model.series_values[i], model.series_missing[i], n);
        }
        model.line_series = std::move(block);
    }

    model.horizontal = horizontal;
    bool secondary_line = false;
    if (model.line_series)
        for (bool b : model.line_series->secondary_line) secondary_line = secondary_line || b;
    // The axes are read this late because they depend on whether any line is bound to the
    // secondary value axis, known only once the line block exists.
    model.axes = read_chart_axes(document, horizontal, secondary_line);
    model.bar_padding = number_or(json_path(document, {"bar", "padding"}), 0.3);
    // The switch counts only for the listed types: on a waterfall or barMekko chart it leaves the
    // flag false.
    if (json_is_true(json_path(document, {"bar", "reverseStackOrder"})))
        for (std::string_view t : kReversibleStacks) model.reverse_stack_order |= t == *type;
    model.waterfall_column_flags = read_waterfall_column_flags(document, n);
    // This stays the last read, because it takes objects out of the copy that document refers to.
    model.styles = take_style_objects(bounded, model.chart_type);
    return model;
}

}  // namespace kg::chart
