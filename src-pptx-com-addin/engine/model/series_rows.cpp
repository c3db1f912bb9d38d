/*
 * Reads the series table and works out which series are lines and which belong to the secondary
 * axis. The row order found by series_rows defines the series numbers that the other steps use as
 * vector positions and override keys. The line flags and the bound indices are computed separately
 * and then joined by secondary_line_series.
 */
#include "src-pptx-com-addin/engine/model/series_rows.h"

#include <cmath>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/document/number_bounds.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

std::vector<const Json*> series_rows(const Json& document) {
    std::vector<const Json*> rows;
    const Json& data = json_member(document, "seriesData");
    if (!data.is_array()) return rows;
    // Starts after the header row. With rows [header, A, null, B], A is series 0 and B series 1.
    // The pointers hold only as long as the document lives and its array is not changed.
    for (std::size_t i = 1; i < data.size(); ++i)
        if (data[i].is_array()) rows.push_back(&data[i]);
    return rows;
}

std::optional<double> series_cell_value(const Json& cell) {
    std::optional<double> value = json_number(cell);
    if (!value) {
        if (const std::optional<std::string_view> text = json_text(cell))
            value = parse_double(trim_unicode_space(*text));
    }
    // Tested before the clamp, so a value that is not finite becomes a gap and not a number at the
    // edge of the range.
    if (value && !std::isfinite(*value)) return std::nullopt;
    if (value) return clamp_document_number(*value);
    return value;
}

std::vector<std::optional<double>> series_row_values(const Json& row) {
    std::vector<std::optional<double>> values;
    // The size is unsigned: without the test for an empty row, size() - 1 below would wrap to a
    // huge number.
    if (!row.is_array() || row.empty()) return values;
    values.reserve(row.size() - 1);
    for (std::size_t k = 1; k < row.size(); ++k) values.push_back(series_cell_value(row[k]));
    return values;
}

std::vector<bool> combo_line_series(const Json& document, std::size_t series_count) {
    const std::optional<std::string_view> chart_type = json_text(json_member(document, "chartType"));
    std::vector<bool> lines(series_count, false);
    if (chart_type == "line") {
        lines.assign(series_count, true);
        return lines;
    }
    const Json& combo = json_member(document, "combo");
    const Json& types = json_member(combo, "seriesTypes");
    const std::optional<std::string_view> base = json_text(json_member(combo, "baseChartType"));
    // The series' own type decides first, then the base type, and without either just series 0 is
    // a line. With base "line" and type "bar" for series 1, three series give true, false, true.
    // Chart types other than "line" all take this path, so callers must ask for "combo" or "line"
    // only.
    for (std::size_t i = 0; i < series_count; ++i) {
        if (const std::optional<std::string_view> t = json_text(json_member(types, index_key(i))))
            lines[i] = *t == "line";
        else if (base)
            lines[i] = *base == "line";
        else
            lines[i] = i == 0;
    }
    return lines;
}

std::vector<std::size_t> bound_series_indices(const Json& bound_series) {
    std::vector<std::size_t> indices;
    if (!bound_series.is_array()) return indices;
    for (const Json& entry : bound_series) {
        if (const auto index = json_whole(entry)) indices.push_back(static_cast<std::size_t>(*index));
    }
    return indices;
}

std::vector<std::size_t> secondary_bound_series(const Json& document) {
    const Json& axes = json_member(document, "axes");
    const Json& right = json_member(json_member(axes, "right"), "boundSeries");
    // An empty array on the right axis also counts and ends the search with no bound series.
    if (right.is_array()) return bound_series_indices(right);
    for (Side side : {Side::Left, Side::Top, Side::Bottom}) {
        const Json& axis = json_member(axes, side_name(side));
        // The first axis with this id settles the result, even when its own list is missing; later
        // sides are not tried.
        if (json_text(json_member(axis, "id")) == "secondaryRange")
            return bound_series_indices(json_member(axis, "boundSeries"));
    }
    return {};
}

std::vector<bool> secondary_line_series(const std::vector<std::size_t>& bound,
                                        const std::vector<bool>& is_line) {
    std::vector<bool> secondary(is_line.size(), false);
    // Bound indices come from the document and may exceed the series count or repeat. Bound {0, 2,
    // 7} with lines {false, true, true} gives {false, false, true}.
    for (std::size_t i : bound)
        if (i < is_line.size() && is_line[i]) secondary[i] = true;
    return secondary;
}

}  // namespace kg::chart
