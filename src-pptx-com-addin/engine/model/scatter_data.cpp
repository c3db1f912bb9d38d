#include "src-pptx-com-addin/engine/json/value_text.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/document/number_bounds.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of `text` that is a decimal number: sign,
// digits with an optional point (a digit on at least one side), optional
// exponent. An exponent without digits is not part of the number.
std::size_t decimal_prefix_length(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_decimal_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < text.size() && is_decimal_digit(text[j])) ++j, ++fraction;
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t start = j;
        while (j < text.size() && is_decimal_digit(text[j])) ++j;
        if (j > start) i = j;
    }
    return i;
}

bool starts_with_word(std::string_view text, std::string_view lower_word) {
    return text.size() >= lower_word.size() && ascii_iequals(text.substr(0, lower_word.size()), lower_word);
}

// Text of a cell: a string as it is, null or missing as "", else compact JSON.
std::string cell_text(const Json& row, std::size_t index) {
    return json_value_text(json_element(row, index));
}

}  // namespace

double parse_number_cell(const Json& cell) {
    if (const std::optional<double> n = json_number(cell)) return *n;
    const std::optional<std::string_view> text = json_text(cell);
    if (!text) return kNaN;
    // Leading white space only: the number may be followed by anything.
    const std::string_view trimmed = trim_unicode_space(*text);
    const std::string_view rest = text->substr(static_cast<std::size_t>(trimmed.data() - text->data()));
    const std::size_t length = decimal_prefix_length(rest);
    if (length > 0) {
        std::string_view number = rest.substr(0, length);
        if (number.front() == '+') number.remove_prefix(1);
        return parse_double(number).value_or(kNaN);
    }
    std::string_view word = rest;
    double sign = 1;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        sign = word.front() == '-' ? -1 : 1;
        word.remove_prefix(1);
    }
    if (starts_with_word(word, "inf")) return sign * std::numeric_limits<double>::infinity();
    if (starts_with_word(word, "nan")) return kNaN;
    return kNaN;
}

ScatterData read_scatter_series(const Json& document) {
    ScatterData data;
    const Json& rows = json_member(document, "seriesData");
    const std::size_t row_count = rows.is_array() ? rows.size() : 0;
    data.size_header = json_value_text(json_element(json_element(rows, 0), 3));

    // The default category is settled before any point is read.
    bool any_category = false;
    for (std::size_t r = 1; r < row_count && !any_category; ++r)
        any_category = !trim_unicode_space(cell_text(rows[r], 4)).empty();
    std::string default_category = "Other";
    if (!any_category) {
        const std::string header_cell = row_count > 0 ? cell_text(rows[0], 4) : std::string();
        default_category = std::string(trim_unicode_space(header_cell));
        if (default_category.empty()) default_category = "Series 1";
    }

    // Category text -> position in data.categories; a map keeps large tables
    // with many distinct categories linear.
    std::unordered_map<std::string, std::size_t> category_index;
    for (std::size_t r = 1; r < row_count; ++r) {
        const Json& row = rows[r];  // a non-array row reads as missing cells
        const double x = parse_number_cell(json_element(row, 1));
        const double y = parse_number_cell(json_element(row, 2));
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        ScatterPoint point;
        point.category = cell_text(row, 4);
        if (trim_unicode_space(point.category).empty()) point.category = default_category;
        const auto [at, added] = category_index.try_emplace(point.category, data.categories.size());
        if (added) data.categories.push_back(point.category);
        point.category_index = at->second;
        point.name = cell_text(row, 0);
        // Numeric texts too stay within the document's finite range.
        point.x = clamp_document_number(x);
        point.y = clamp_document_number(y);
        point.size = clamp_document_number(parse_number_cell(json_element(row, 3)));
        point.index = data.points.size();
        data.points.push_back(std::move(point));
    }

    const std::optional<double> diameter = json_number(json_path(document, {"scatter", "diameter"}));
    if (diameter && std::isfinite(*diameter) && *diameter > 0) data.marker_radius = *diameter / 2;

    const std::vector<double> sizes = collect_finite_values(data.points);
    for (double size : sizes) {
        data.largest_size = std::fmax(data.largest_size, std::fabs(size));
        if (size != sizes.front()) data.sizes_vary = true;
    }
    data.sizes_vary = data.sizes_vary && data.largest_size > 0;
    return data;
}

std::vector<double> collect_finite_values(const std::vector<ScatterPoint>& points) {
    std::vector<double> sizes;
    for (const ScatterPoint& p : points)
        if (std::isfinite(p.size)) sizes.push_back(p.size);
    return sizes;
}

}  // namespace kg::chart
