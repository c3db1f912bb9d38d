// Series recognised in the source cells of a fill and their next members:
// numbers on a least-squares line or stepping whole months between dates, a
// lone date or time, texts of the built-in and custom lists, and texts
// around a number ("Item 7", "1st", "Qtr 3").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "components/core/date_serial.h"
#include "components/core/value.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct LinearSeries {
    double last = 0;   // the value the series gives at the last source position
    double first = 0;  // ... and at the first
    double step = 0;
};
struct NumberedSeries {
    std::string prefix, suffix;
    std::int64_t last = 0, first = 0, step = 0;
    std::uint64_t width = 1;  // digits to pad to with zeros
};
struct ListSeries {
    std::vector<std::string> items;
    std::int64_t last = 0, first = 0, step = 0;
    bool upper = false;  // the first source text is all capitals
    bool lower = false;  // the first source text has no capital
};
struct MonthsSeries {
    double last = 0, first = 0;
    std::int64_t months = 0;
};
using FillSeries = std::variant<LinearSeries, NumberedSeries, ListSeries, MonthsSeries>;

struct NumberedText {
    std::string prefix, suffix;
    std::int64_t number = 0;
    std::uint64_t width = 1;
};

// One line of source cells (none: an empty position).
std::optional<FillSeries> fill_series_values(std::span<const std::optional<Cell>> cells,
                                             const std::vector<std::vector<std::string>>& custom_lists,
                                             DateSystem dates, std::string_view format_code);
// The values of the source cells (Empty for an empty position), in order.
std::vector<Value> fill_source_values(std::span<const std::optional<Cell>> cells);
// The series of each source cell alone, each under the number format of its
// own style (the default style's for an empty position).
std::vector<std::optional<FillSeries>> fill_values_per_cell(std::span<const std::optional<Cell>> cells,
                                                            const StyleTable& styles,
                                                            const std::vector<std::vector<std::string>>& custom_lists,
                                                            DateSystem dates);
// Each text's position among the names (ASCII case-insensitive), or none.
std::vector<std::optional<std::int64_t>> fill_name_positions(const std::vector<std::string>& texts,
                                                             const std::vector<std::string>& names);
// The first three bytes of each name; the whole name when shorter or when
// the cut would split a character.
std::vector<std::string> fill_name_abbreviations(const std::vector<std::string>& names);
// Each text split into its text and its last number ("Item 7"), or none.
std::vector<std::optional<NumberedText>> fill_text_number_parts(const std::vector<std::string>& texts);

// The stored cells (none: an empty position) along one line of a fill:
// positions first + offset to last + offset along rows (a vertical fill,
// column `line`) or along columns (a horizontal fill, row `line`).
struct FillLineCell {
    CellRef at;
    std::optional<Cell> cell;
};
std::vector<FillLineCell> fill_line_cells(const Sheet& sheet, bool horizontal, std::uint32_t line, std::uint32_t offset,
                                          std::uint32_t first, std::uint32_t last);

// The member n positions (from 1) past the last source cell, or before the
// first when going backward; none keeps the copied value.
std::optional<Value> series_value_at(const FillSeries& series, std::int64_t n, bool forward, DateSystem dates);
std::optional<NumberedText> split_last_number(std::string_view text);
// The same day (lowered to the month's length) `months` months on; the time
// of day is dropped.
std::optional<double> add_months_to_serial(DateSystem dates, double serial, std::int64_t months);
// A number rounded to 15 significant digits; #NUM! when not finite.
Value fill_number_value(double v);

}  // namespace kg::sheet
