/*
 * Turns the pie's data rows into slices with angles and shares, and answers questions about single
 * slices: explode offset, colour and whether the data label remains. Rows are filtered first, then
 * summed, so that angles and shares cover the drawn rows only. Slice indexes are assigned after
 * the filtering and are the key for options, colours and element ids. The document overloads read
 * the options and pass them to the versions that work on records.
 */
#include "src-pptx-com-addin/engine/pie/pie_slices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/pie/pie_label_options.h"
#include "src-pptx-com-addin/engine/pie/pie_value_texts.h"
#include "src-pptx-com-addin/engine/util/js_trig.h"

namespace kg::chart {

std::optional<PieRowValue> pie_row_value(const PieDataRow& row, bool hidden) {
    // A missing, zero, negative or NaN value gives no slice, and neither does a hidden row.
    if (hidden || !row.value || !(*row.value > 0)) return std::nullopt;
    return PieRowValue{row.name, *row.value};
}

std::vector<PieSlice> pie_slice_records(const std::vector<PieRowValue>& rows,
                                        const std::vector<std::pair<double, double>>& angles, double total) {
    std::vector<PieSlice> slices;
    const std::size_t n = std::min(rows.size(), angles.size());
    slices.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        PieSlice slice;
        slice.name = rows[k].name;
        // The position among the rows that passed the filter, not the row number in the data.
        slice.index = static_cast<std::uint32_t>(k);
        slice.value = rows[k].value;
        // With a total of 120, a value of 30 has a share of 25.
        slice.share = total > 0 ? rows[k].value / total * 100 : 0;
        slice.start = angles[k].first;
        slice.end = angles[k].second;
        slices.push_back(std::move(slice));
    }
    return slices;
}

std::vector<PieSlice> pie_slices(const Json& document) {
    return pie_slices(read_pie_rows(document), read_pie_options(document));
}

std::vector<PieSlice> pie_slices(std::span<const PieDataRow> kept, const PieOptions& pie) {
    std::vector<PieRowValue> rows;
    // `number` counts all rows, since row_hidden goes by row, while slices count only the accepted
    // ones: values 5, 0, 7 make slices 0 and 1 from rows 0 and 2. Rows beyond kMaxPieSlices
    // accepted ones do not enter the total either.
    for (std::size_t number = 0; number < kept.size() && rows.size() < kMaxPieSlices; ++number)
        if (std::optional<PieRowValue> row = pie_row_value(kept[number], pie.row_hidden(number)))
            rows.push_back(std::move(*row));

    double total = 0;
    for (const PieRowValue& row : rows) total += row.value;
    // Radians per unit of value. Values 1 and 3 give pi/2, hence slices from 0 to pi/2 and from
    // pi/2 to 2 pi.
    const double scale = total > 0 ? 2 * std::numbers::pi / total : 0;
    std::vector<std::pair<double, double>> angles;
    angles.reserve(rows.size());
    double start = 0;
    for (const PieRowValue& row : rows) {
        const double end = start + scale * row.value;
        angles.emplace_back(start, end);
        // Each slice starts at exactly the end of the previous one, so rounding leaves no gap
        // between neighbours.
        start = end;
    }
    return pie_slice_records(rows, angles, total);
}

std::pair<double, double> pie_explode_offset(const PieOptions& pie, std::uint32_t index, double start, double end) {
    const std::optional<double> explode = PieOptions::entry(pie.explode, index);
    if (!explode) return {0, 0};
    // An explode of 0.5 moves the slice 10 px.
    const double e = *explode * 20;
    if (e == 0 || !std::isfinite(e)) return {0, 0};
    // The quarter turn converts the middle angle from clockwise-from-12 to the canvas's x axis, as
    // cos and sin are used for x and y here. A slice from 0 to pi has m = 0 and moves straight to
    // the right.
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
        // A side without chart padding takes no room.
        return span ? span->end : 0.0;
    };
    const double left = named(paddings.bands.left, "leftChartPadding");
    const double right = named(paddings.bands.right, "rightChartPadding");
    const double top = named(paddings.bands.top, "topChartPadding");
    const double bottom = named(paddings.bands.bottom, "bottomChartPadding");
    return {left, top, width - right - left, height - bottom - top};
}

bool pie_data_label_kept(const PieOptions& pie, const DataLabelOptions& data_labels, const PieNumberFormats& formats,
                         std::span<const std::string> ids, const PieSlice& slice) {
    // A slice whose label has no text counts as not kept, whatever the ids say.
    if (!pie_data_label_text(pie, data_labels, formats, slice)) return false;
    // Must be spelled exactly like the id layout_pie gives the inside label, or the lookup in
    // `ids` never matches.
    const std::string id = "dataLabel-0-" + index_key(slice.index);
    return std::find(ids.begin(), ids.end(), id) == ids.end();
}

std::vector<std::uint32_t> kept_pie_label_slices(std::span<const PieSlice> slices, const PieOptions& pie,
                                                 const DataLabelOptions& data_labels,
                                                 const PieNumberFormats& formats, std::span<const std::string> ids) {
    std::vector<std::uint32_t> kept;
    for (const PieSlice& slice : slices)
        if (pie_data_label_kept(pie, data_labels, formats, ids, slice)) kept.push_back(slice.index);
    return kept;
}

std::vector<std::uint32_t> remaining_pie_data_labels(const Json& document, std::span<const std::string> ids) {
    const PieOptions pie = read_pie_options(document);
    const DataLabelOptions data_labels = read_data_label_options(document);
    const PieNumberFormats formats = pie_number_formats(document, pie);
    // The slices are rebuilt with the same filter as the layout's, so the returned indexes refer
    // to drawn slices rather than to data rows.
    return kept_pie_label_slices(pie_slices(read_pie_rows(document), pie), pie, data_labels, formats, ids);
}

}  // namespace kg::chart
