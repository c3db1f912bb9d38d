/*
 * Turns an arrow annotation and the chart's series cells into the label parts an arrow shows and
 * the two numbers it can print. arrow_label_values strips the series rows once and then splits by
 * kind: level arrows take each end from anchor_point_value, while difference and CAGR arrows take
 * both ends from arrow_end_values. Below them sit small readers that turn missing members, short
 * rows and unreadable text into 0 or no value instead of failing. Column numbers therefore count
 * from the first category and row numbers from the first series, after the header row and name
 * column are gone.
 */
#include "src-pptx-com-addin/ui-model/menu/arrow_label_model.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {

namespace {

// Accepts null and non-objects, so lookups can be nested: a missing link at any depth ends as
// null. The result points into `object` and is valid only as long as that value lives unchanged.
const Json* arrow_model_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// Takes whole numbers in either storage form. A negative number, a fraction or a text gives no
// value, which callers treat as "not set" rather than as 0.
std::optional<std::uint64_t> arrow_model_unsigned(const Json* value) {
    if (value == nullptr) return std::nullopt;
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    if (value->is_number_integer() && value->get<std::int64_t>() >= 0) return std::uint64_t(value->get<std::int64_t>());
    return std::nullopt;
}

std::optional<std::int64_t> arrow_model_signed(const Json* value) {
    if (value == nullptr || !value->is_number_integer()) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        // A value above INT64_MAX has no signed counterpart and would come out negative after the
        // cast, so it counts as not set.
        if (u > std::uint64_t(INT64_MAX)) return std::nullopt;
        return std::int64_t(u);
    }
    return value->get<std::int64_t>();
}

// A text trimmed and read as a number (0 when it is none).
double arrow_model_text_number(const std::string& text) {
    const double v = parse_number_text(trim_whitespace_and_bom(text));
    return std::isnan(v) ? 0.0 : v;
}

// A number cell's value, a text cell read as a number, else 0.
double arrow_model_cell(const Json& cell) {
    if (cell.is_number()) {
        const double v = cell.get<double>();
        // NaN becomes 0 here so that one bad cell can't turn a whole column sum into NaN. An
        // infinity is passed on.
        return std::isnan(v) ? 0.0 : v;
    }
    if (cell.is_string()) return arrow_model_text_number(cell.get_ref<const std::string&>());
    return 0.0;
}

// Rows may differ in length, so a column past the end of a short row reads as 0, like an empty
// cell.
double arrow_model_cell_at(const std::vector<std::vector<Json>>& rows, std::size_t row, std::uint64_t column) {
    if (row >= rows.size() || column >= rows[row].size()) return 0.0;
    return arrow_model_cell(rows[row][column]);
}

double arrow_model_column_sum(const std::vector<std::vector<Json>>& rows, std::uint64_t column) {
    double sum = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) sum += arrow_model_cell_at(rows, r, column);
    return sum;
}

std::string_view arrow_model_chart_type(const Json& document) {
    const Json* type = arrow_model_member(&document, "chartType");
    return type != nullptr && type->is_string() ? std::string_view(type->get_ref<const std::string&>()) : "";
}

// Decides whether an arrow may join two single bars instead of two whole columns. A combo chart
// counts only if its bar layout is "clustered"; that setting is ignored for other chart types.
bool arrow_model_clustered(const Json& document) {
    const std::string_view type = arrow_model_chart_type(document);
    if (type == "clusteredBar") return true;
    const Json* layout = arrow_model_member(arrow_model_member(&document, "combo"), "barLayout");
    return type == "combo" && layout != nullptr && layout->is_string() && *layout == "clustered";
}

// The waterfall's running levels, one per column.
std::vector<double> arrow_model_waterfall_levels(const MenuBuildContext& context,
                                                 const std::vector<std::vector<Json>>& rows) {
    // The widest of the state's column count and the rows decides the number of levels: a count of
    // 4 with rows of 3 and 6 cells gives 6. The cap of 100000 limits the work for an oversized
    // count, and arrow_end_values reads columns beyond the levels as 0.
    std::uint64_t columns = context.state.column_count;
    for (const auto& row : rows) columns = std::max<std::uint64_t>(columns, row.size());
    columns = std::min<std::uint64_t>(columns, 100000);
    const Json* settings = arrow_model_member(arrow_model_member(&context.document, "waterfall"), "columns");
    return waterfall_column_levels(settings != nullptr ? *settings : Json(nullptr), rows, std::size_t(columns));
}

}  // namespace

std::string arrow_label_text(const Json& arrow) {
    return chart::annotations::annotation_label_text(chart::read_annotation_style(arrow.is_object() ? arrow : Json::object()));
}

std::vector<std::string> arrow_label_parts(const Json& arrow, std::string_view kind) {
    return chart::annotations::label_parts(chart::read_annotation_style(arrow.is_object() ? arrow : Json::object()), kind);
}

// For example [["", "A", "B"], ["S1", 3, 5]] becomes [[3, 5]], so cell [0][0] is series S1 in
// category A.
std::vector<std::vector<Json>> arrow_series_rows(const Json& document) {
    std::vector<std::vector<Json>> rows;
    const Json* data = arrow_model_member(&document, "seriesData");
    if (data == nullptr || !data->is_array()) return rows;
    for (std::size_t r = 1; r < data->size(); ++r) {
        std::vector<Json> row;
        const Json& source = (*data)[r];
        // A series entry that is not an array still adds an empty row; skipping it would shift the
        // index of each later series.
        if (source.is_array())
            for (std::size_t c = 1; c < source.size(); ++c) row.push_back(source[c]);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Translates a series number into its position among the bars. Combo charts use the order of
// combo_bar_series, clustered charts that of series_indices or, when it is empty, plain row order.
// Other chart types get the number back unchecked, so callers must still test its range.
std::int64_t series_row_index(const MenuBuildContext& context, std::size_t row_count, std::int64_t series) {
    const std::string_view type = arrow_model_chart_type(context.document);
    std::vector<std::int64_t> list;
    if (type == "combo") {
        for (std::uint32_t s : context.state.combo_bar_series) list.push_back(s);
    } else if (type == "clusteredBar") {
        if (!context.state.series_indices.empty())
            for (std::uint32_t s : context.state.series_indices) list.push_back(s);
        else
            for (std::size_t r = 0; r < row_count; ++r) list.push_back(std::int64_t(r));
    } else {
        return series;
    }
    const auto it = std::find(list.begin(), list.end(), series);
    if (it != list.end()) return std::int64_t(it - list.begin());
    // An unlisted number is taken as a position if it fits, else the result is -1. With the list
    // {2, 0}, series 2 gives 0, series 0 gives 1, the unlisted series 1 gives 1, and series 5
    // gives -1.
    return series >= 0 && std::uint64_t(series) < list.size() ? series : -1;
}

// `row` is a position as series_row_index returns it, so for a combo chart `rows` has to be the
// bar-only list that arrow_label_values builds, not all series. An unknown series, a short row or
// a non-finite cell reads as 0.
double series_value_or_zero(const MenuBuildContext& context, const std::vector<std::vector<Json>>& rows,
                            std::int64_t series, std::uint64_t column) {
    const std::int64_t row = series_row_index(context, rows.size(), series);
    if (row < 0 || std::uint64_t(row) >= rows.size() || column >= rows[std::size_t(row)].size()) return 0.0;
    const double v = arrow_model_cell(rows[std::size_t(row)][column]);
    return std::isfinite(v) ? v : 0.0;
}

// Waterfalls measure between running levels, clustered bars between two single cells, and
// everything else between column totals. With rows [[3, 5], [2, 4]] from column 0 to 1, the totals
// are {5, 9}; clustered with startSeries 0 and endSeries 1 gives {3, 4}.
std::pair<double, double> arrow_end_values(const MenuBuildContext& context, const std::vector<std::vector<Json>>& rows,
                                           std::uint64_t start, std::uint64_t end, const Json& arrow, bool waterfall,
                                           bool clustered) {
    if (waterfall) {
        const std::vector<double> levels = arrow_model_waterfall_levels(context, rows);
        const auto at = [&](std::uint64_t i) { return i < levels.size() ? levels[i] : 0.0; };
        return {at(start), at(end)};
    }
    const auto start_series = arrow_model_signed(arrow_model_member(&arrow, "startSeries"));
    const auto end_series = arrow_model_signed(arrow_model_member(&arrow, "endSeries"));
    // Both series must be set; with only one of them the arrow falls back to column totals.
    if (clustered && start_series && end_series)
        return {series_value_or_zero(context, rows, *start_series, start),
                series_value_or_zero(context, rows, *end_series, end)};
    return {arrow_model_column_sum(rows, start), arrow_model_column_sum(rows, end)};
}

// An anchor is either a level line, found by its id, or a place in a column. A line that is gone,
// or an anchor without a usable columnIndex, counts as 0.
double anchor_point_value(const Json* anchor, const MenuBuildContext& context, const std::vector<std::vector<Json>>& rows) {
    if (anchor == nullptr) return 0.0;
    const Json* kind = arrow_model_member(anchor, "kind");
    if (kind != nullptr && kind->is_string() && *kind == "levelLine") {
        const Json* id = arrow_model_member(anchor, "lineId");
        const std::string key = id != nullptr && id->is_string() ? id->get<std::string>() : std::string();
        const Json* lines = arrow_model_member(arrow_model_member(&context.document, "annotations"), "levelLines");
        const Json* value = arrow_model_member(arrow_model_member(lines, key), "value");
        if (value != nullptr && value->is_number()) return value->get<double>();
        if (value != nullptr && value->is_string()) return arrow_model_text_number(value->get_ref<const std::string&>());
        return 0.0;
    }
    const auto column = arrow_model_unsigned(arrow_model_member(anchor, "columnIndex"));
    if (!column) return 0.0;
    const auto series = arrow_model_unsigned(arrow_model_member(anchor, "seriesIndex"));
    // Without a series the anchor stands for the whole column: the sum of its positive cells, or
    // the negative sum when there is nothing positive. Cells 4, -1, 3 give 7; cells -2, -3 give
    // -5.
    if (!series) {
        double positive = 0, negative = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const double v = arrow_model_cell_at(rows, r, *column);
            (v >= 0 ? positive : negative) += v;
        }
        return positive != 0 ? positive : negative;
    }
    const double v = *series < rows.size() ? arrow_model_cell_at(rows, std::size_t(*series), *column) : 0.0;
    if (arrow_model_chart_type(context.document) == "clusteredBar") return v;
    // In a stack the segment ends at its own value plus the earlier series of the same sign, since
    // positive and negative cells pile up apart. For cells 4, -1, 3, series 2 gives 3 + 4 = 7,
    // leaving out the -1. Zero counts as positive.
    double edge = v;
    for (std::size_t r = 0; r < rows.size() && r < *series; ++r) {
        const double below = arrow_model_cell_at(rows, r, *column);
        if ((below >= 0) == (v >= 0)) edge += below;
    }
    return edge;
}

ArrowLabelValues arrow_label_values(const MenuBuildContext& context, const Json& arrow, std::string_view kind) {
    const Json& document = context.document;
    const std::vector<std::vector<Json>> all_rows = arrow_series_rows(document);
    const std::string_view type = arrow_model_chart_type(document);
    ArrowLabelValues out;
    const std::optional<chart::ArrowKind> named = chart::arrow_kind_of_word(kind);
    // An unrecognised kind leaves `named` empty, which differs from both constants, so it is
    // handled as a level arrow too.
    if (named != chart::ArrowKind::Difference && named != chart::ArrowKind::Cagr) {
        const Json* anchors = arrow_model_member(&arrow, "anchorPoints");
        const Json* first = anchors != nullptr && anchors->is_array() && anchors->size() > 0 ? &(*anchors)[0] : nullptr;
        const Json* second = anchors != nullptr && anchors->is_array() && anchors->size() > 1 ? &(*anchors)[1] : nullptr;
        const double u = anchor_point_value(first, context, all_rows);
        const double v = anchor_point_value(second, context, all_rows);
        out.absolute = v - u;
        // On a 100% chart the plain difference serves as the percentage: ends of 20 and 50 give
        // 30, where other charts show the relative change of 150. Dividing by the absolute start
        // keeps the sign tied to the direction, so -50 to -25 is +50. A start of 0 gives 0 instead
        // of a division by zero.
        if (type == "stackedBar100") out.percentage = v - u;
        else out.percentage = u != 0 ? (v - u) / std::abs(u) * 100 : 0.0;
        return out;
    }
    std::vector<std::vector<Json>> rows;
    // Only the bar series of a combo chart count for these arrows, in combo_bar_series order so
    // that positions from series_row_index match. Numbers beyond the data are dropped before
    // indexing.
    if (type == "combo") {
        for (std::uint32_t s : context.state.combo_bar_series)
            if (s < all_rows.size()) rows.push_back(all_rows[s]);
    } else {
        rows = all_rows;
    }
    // A missing or negative column reads as the first category.
    const std::uint64_t start = arrow_model_unsigned(arrow_model_member(&arrow, "start")).value_or(0);
    const std::uint64_t end = arrow_model_unsigned(arrow_model_member(&arrow, "end")).value_or(0);
    const auto [s, e] = arrow_end_values(context, rows, start, end, arrow, type == "waterfall", arrow_model_clustered(document));
    // From 80 to 100 the label values are 20 and 25 percent.
    if (named == chart::ArrowKind::Difference) {
        out.absolute = e - s;
        out.percentage = s != 0 ? (e - s) / std::abs(s) * 100 : 0.0;
        return out;
    }
    const auto start_series = arrow_model_signed(arrow_model_member(&arrow, "startSeries"));
    const auto end_series = arrow_model_signed(arrow_model_member(&arrow, "endSeries"));
    // An arrow between two series within one column counts the steps between their bar positions;
    // any other arrow counts the columns it spans. The absolute value makes the direction
    // irrelevant to the count.
    double periods = 0;
    if (start_series && end_series && start == end)
        periods = std::abs(double(series_row_index(context, rows.size(), *end_series)) -
                           double(series_row_index(context, rows.size(), *start_series)));
    else
        periods = std::abs(double(end) - double(start));
    // The rate needs at least one period and a positive start; an end of 0 is allowed and gives
    // -100. From 100 to 121 over 2 periods it is sqrt(1.21) - 1, so 10 percent. Otherwise
    // `percentage` stays empty, meaning no rate rather than a rate of 0, and a CAGR arrow leaves
    // `absolute` empty in either case.
    if (periods > 0 && std::isfinite(s) && std::isfinite(e) && s > 0 && e >= 0) {
        const double growth = std::pow(e / s, 1.0 / periods) - 1.0;
        if (std::isfinite(growth)) out.percentage = growth * 100;
    }
    return out;
}

}  // namespace kg::addin::menu
