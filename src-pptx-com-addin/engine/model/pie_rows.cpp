/*
 * Reads the rows of `seriesData` after the header in two ways: with blank rows dropped, for the
 * slices and their values, and with only the leading blanks dropped, for the labels. Both hand out
 * pointers into the caller's document, so it must outlive them unchanged. The cell readers differ
 * in how they treat blank, unreadable and huge input, so they are not interchangeable.
 */
#include "src-pptx-com-addin/engine/model/pie_rows.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/document/number_bounds.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"

namespace kg::chart {

namespace {

// A row before the first row with data: no name (absent, null, false, "",
// 0, an array or an object) and no value (absent, null or "").
bool leading_blank_row(const Json& row) {
    const Json& first = json_element(row, 0);
    const Json& second = json_element(row, 1);
    const bool no_name = first.is_null() || json_is_false(first) || first == "" ||
                         (first.is_number() && first.get<double>() == 0) || first.is_array() || first.is_object();
    return no_name && (second.is_null() || second == "");
}

// The first cell can only keep a row; when it does not, the second decides. ["", 0] is kept
// because 0 is neither null nor empty text, while ["", null] and [0] are dropped. Names are not
// trimmed, so [" ", null] is kept.
bool pie_nonblank_row(const Json& row) {
    if (!row.is_array()) return false;
    if (!row.empty()) {
        const Json& first = row[0];
        if (json_is_true(first)) return true;
        if (const std::optional<std::string_view> text = json_text(first); text && !text->empty()) return true;
        // NaN counts as other than 0.
        if (const std::optional<double> number = json_number(first); number && !(*number == 0)) return true;
    }
    if (row.size() >= 2) {
        const Json& second = row[1];
        if (second.is_null()) return false;
        if (const std::optional<std::string_view> text = json_text(second); text && text->empty()) return false;
        return true;
    }
    return false;
}

// The value of a row's second cell, when it gives one.
std::optional<double> pie_cell_value(const Json& cell) {
    // Tested before the text and number paths, so true counts as a slice of 1 and false as a slice
    // of 0, not as a missing value.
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

// Unlike pie_cell_value, this keeps "blank" and "unreadable" apart and does not clamp: " " gives 0
// here but no value there.
double json_number_value(const Json& value) {
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (const std::optional<double> number = json_number(value)) return *number;
    if (const std::optional<std::string_view> text = json_text(value)) {
        const std::string_view trimmed = trim_unicode_space(*text);
        if (trimmed.empty()) return 0;
        return parse_double(trimmed).value_or(std::numeric_limits<double>::quiet_NaN());
    }
    return std::numeric_limits<double>::quiet_NaN();
}

std::string pie_cell_text(const Json& value) {
    if (const std::optional<std::string_view> text = json_text(value)) return std::string(*text);
    if (value.is_number()) return value.dump();
    // A row kept because its first cell is true gets an empty name here.
    return {};
}

std::vector<const Json*> nonblank_series_rows(const Json& document) {
    std::vector<const Json*> rows;
    const Json& data = json_member(document, "seriesData");
    if (!data.is_array()) return rows;
    for (std::size_t i = 1; i < data.size(); ++i)
        if (pie_nonblank_row(data[i])) rows.push_back(&data[i]);
    return rows;
}

std::vector<PieDataRow> read_pie_rows(const Json& document) {
    std::vector<PieDataRow> rows;
    for (const Json* row : nonblank_series_rows(document)) {
        PieDataRow own;
        // A row of one cell, such as ["A"], still gets an entry, with an empty name, no value and
        // number 0, so that positions match nonblank_series_rows.
        if (row->size() >= 2) {
            own.name = pie_cell_text((*row)[0]);
            own.value = pie_cell_value((*row)[1]);
            own.number = json_number_value((*row)[1]);
        }
        rows.push_back(std::move(own));
    }
    return rows;
}

// The result runs parallel to `rows`: a row without a usable cell holds its place with NaN. The
// array test matters for rows from pie_label_rows, which may be of any type.
std::vector<double> pie_row_values(std::span<const Json* const> rows) {
    std::vector<double> values;
    values.reserve(rows.size());
    for (const Json* row : rows) {
        values.push_back(row->is_array() && row->size() >= 2 ? parse_number_cell((*row)[1])
                                                            : std::numeric_limits<double>::quiet_NaN());
    }
    return values;
}

std::vector<const Json*> pie_label_rows(const Json& document) {
    std::vector<const Json*> rows;
    const Json& data = json_member(document, "seriesData");
    if (!data.is_array()) return rows;
    std::size_t i = 1;
    while (i < data.size() && leading_blank_row(data[i])) ++i;
    // Blank rows from here on are kept, so indexes can differ from those of read_pie_rows. After
    // the header, ["", null], ["A", 1], ["", null], ["B", 2] puts B at 2 here but at 1 there.
    for (; i < data.size(); ++i) rows.push_back(&data[i]);
    return rows;
}

}  // namespace kg::chart
