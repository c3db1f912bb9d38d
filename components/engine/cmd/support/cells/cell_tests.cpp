/*
 * Answers small yes/no and lookup questions about cells, values and positions without changing the
 * sheet. The functions stand alone and keep no state, so they can be called in any order. The
 * lookups return an empty optional when nothing matches.
 */
#include "components/engine/cmd/support/cells/cell_tests.h"

#include <algorithm>
#include <charconv>

#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

bool is_checked_checkbox_cell(const Sheet& sheet, const StyleTable& styles, std::uint32_t row, std::uint32_t col,
                              const Value& value) {
    // The value comes from the caller, and the style is looked up only once that value is known to
    // be TRUE.
    return value.is_bool() && value.as_bool() &&
           styles.get(effective_style_id(sheet, row, col)).number_format() == "checkbox";
}

bool array_formula_overlaps(const Cell& cell, const RangeRef& rect) {
    if (!cell.formula || !cell.formula->array) return false;
    const RangeRef& array = *cell.formula->array;
    // A one-cell array has equal start and end, so it never counts as an overlap.
    return array.start != array.end && range_intersection(array, rect).has_value();
}

bool is_text_cell(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    return cell_value_at(sheet, row, col).is_text();
}

std::optional<std::string> text_of_value(const Value& value) {
    if (!value.is_text()) return std::nullopt;
    return std::string(value.as_text());
}

namespace {

std::optional<float> cell_tests_float(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    float value = 0;
    // from_chars takes no leading "+", hence the strip above. It may also stop early, so the end
    // check rejects trailing text such as "2,3", and "1e50" fails as out of range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::pair<float, float>> parse_float_pair(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = cell_tests_float(text.substr(0, comma));
    // "1.5,-2" gives (1.5, -2). "1,2,3" gives none, because everything after the first comma must
    // be one number.
    const auto y = cell_tests_float(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

bool cell_outside_ranges(CellRef cell, std::span<const RangeRef> ranges) {
    return std::none_of(ranges.begin(), ranges.end(), [&](const RangeRef& r) { return r.contains(cell); });
}

std::optional<CellRef> first_cell_in_rect(const std::set<CellRef>& positions, const RangeRef& rect) {
    for (const CellRef& p : positions) {
        if (rect.contains(p)) return p;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> first_filtered_out_row(const Sheet& sheet, std::span<const std::uint32_t> rows) {
    for (const std::uint32_t row : rows) {
        if (row_filtered_out(sheet, row)) return row;
    }
    return std::nullopt;
}

}  // namespace kg::sheet
