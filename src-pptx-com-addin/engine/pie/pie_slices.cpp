#include "engine/pie/pie_slices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "engine/document/number_bounds.h"
#include "engine/json/json_read.h"
#include "engine/pie/pie_label_options.h"
#include "engine/pie/pie_value_texts.h"
#include "engine/util/js_trig.h"

namespace kg::engine {

namespace {

// The value of a row's second cell, when it gives one.
std::optional<double> pie_cell_value(const Json& cell) {
    if (cell.is_boolean()) return cell.get<bool>() ? 1.0 : 0.0;
    std::optional<double> value = json_number(cell);
    if (!value) {
        const std::optional<std::string_view> text = json_text(cell);
        if (!text) return std::nullopt;
        const std::string_view trimmed = trim_unicode_space(*text);
        if (trimmed.empty()) return std::nullopt;
        value = parse_double(trimmed);
    }
    // A text such as "1e400" reads as no value; other numbers keep the
    // document's finite range so that the sum of the slices stays finite.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return clamp_document_number(*value);
}

}  // namespace

std::optional<PieRowValue> pie_row_value(const Json& row, std::size_t row_number, const Json& overrides) {
    if (json_is_false(json_member(overrides, index_key(row_number)))) return std::nullopt;
    if (!row.is_array() || row.size() < 2) return std::nullopt;
    const std::optional<double> value = pie_cell_value(row[1]);
    if (!value || !(*value > 0)) return std::nullopt;
    return PieRowValue{pie_cell_text(row[0]), *value};
}

std::vector<PieSlice> pie_slice_records(const std::vector<PieRowValue>& rows,
                                        const std::vector<std::pair<double, double>>& angles, double total) {
    std::vector<PieSlice> slices;
    const std::size_t n = std::min(rows.size(), angles.size());
    slices.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        PieSlice slice;
        slice.name = rows[k].name;
        slice.index = static_cast<std::uint32_t>(k);
        slice.value = rows[k].value;
        slice.share = total > 0 ? rows[k].value / total * 100 : 0;
        slice.start = angles[k].first;
        slice.end = angles[k].second;
        slices.push_back(std::move(slice));
    }
    return slices;
}

std::vector<PieSlice> pie_slices(const Json& document) {
    const Json& overrides = json_path(document, {"seriesVisibility", "overrides"});
    std::vector<PieRowValue> rows;
    const std::vector<const Json*> kept = nonblank_series_rows(document);
    for (std::size_t number = 0; number < kept.size() && rows.size() < kMaxPieSlices; ++number)
        if (std::optional<PieRowValue> row = pie_row_value(*kept[number], number, overrides)) rows.push_back(std::move(*row));

    double total = 0;
    for (const PieRowValue& row : rows) total += row.value;
    const double scale = total > 0 ? 2 * std::numbers::pi / total : 0;
    std::vector<std::pair<double, double>> angles;
    angles.reserve(rows.size());
    double start = 0;
    for (const PieRowValue& row : rows) {
        const double end = start + scale * row.value;
        angles.emplace_back(start, end);
        start = end;
    }
    return pie_slice_records(rows, angles, total);
}

std::pair<double, double> pie_explode_offset(const PieOptions& pie, std::uint32_t index, double start, double end) {
    const std::optional<double> explode = PieOptions::entry(pie.explode, index);
    if (!explode) return {0, 0};
    const double e = *explode * 20;
    if (e == 0 || !std::isfinite(e)) return {0, 0};
    const double m = (start + end) / 2 - std::numbers::pi / 2;
    return {e * js_cos(m), e * js_sin(m)};
}

std::string pie_slice_color(const LegendOptions& legend, std::uint32_t index) {
    return legend.color(index).value_or("#333333");
}

Rect named_padding_box(double width, double height, const ChartPaddings& paddings) {
    // The chart padding is the innermost part of its side, so the distance
    // to its inner edge is the room the whole side takes (titles, legend,
    // claims): the box is the plot box the bands leave.
    const auto named = [](const EdgeBand& band, std::string_view name) {
        const BandSpan* span = band_span(band, name);
        return span ? span->end : 0.0;
    };
    const double left = named(paddings.left, "leftChartPadding");
    const double right = named(paddings.right, "rightChartPadding");
    const double top = named(paddings.top, "topChartPadding");
    const double bottom = named(paddings.bottom, "bottomChartPadding");
    return {left, top, width - right - left, height - bottom - top};
}

bool pie_data_label_kept(const PieOptions& pie, const DataLabelOptions& data_labels, const PieNumberFormats& formats,
                         std::span<const std::string> ids, const PieSlice& slice) {
    if (!pie_data_label_text(pie, data_labels, formats, slice)) return false;
    const std::string id = "dataLabel-0-" + index_key(slice.index);
    return std::find(ids.begin(), ids.end(), id) == ids.end();
}

std::vector<std::uint32_t> remaining_pie_data_labels(const Json& document, std::span<const std::string> ids) {
    const PieOptions pie = read_pie_options(document);
    const DataLabelOptions data_labels = read_data_label_options(document);
    const PieNumberFormats formats = pie_number_formats(document);
    std::vector<std::uint32_t> kept;
    for (const PieSlice& slice : pie_slices(document))
        if (pie_data_label_kept(pie, data_labels, formats, ids, slice)) kept.push_back(slice.index);
    return kept;
}

}  // namespace kg::engine
