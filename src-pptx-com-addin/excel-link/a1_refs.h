// The add-in's small A1 grammar: one cell, the refers-to text of a defined
// name as one rectangular range on a named sheet, quoted sheet names, column
// letters and the three written forms of a range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg::addin::excel {

// Zero-based, first <= last in both directions.
struct SheetRange {
    std::string sheet;
    std::uint32_t first_row = 0, first_column = 0, last_row = 0, last_column = 0;
    friend bool operator==(const SheetRange&, const SheetRange&) = default;
};

struct A1Cell {
    std::uint32_t row = 0, column = 0;
    friend bool operator==(const A1Cell&, const A1Cell&) = default;
};

struct RefersToError {
    enum class Kind { Deleted, Invalid };
    Kind kind = Kind::Invalid;
    std::string text;  // Invalid: the whole input, untrimmed
};

std::optional<A1Cell> parse_a1_cell(std::string_view text);
Result<SheetRange, RefersToError> parse_refers_to(std::string_view text);
std::string quote_link_sheet_name(std::string_view sheet);
std::string a1_column_letters(std::uint32_t column);
// $B$2:$E$9, or $C$4 for one cell.
std::string absolute_a1_range(const SheetRange& range);
// Q1 Sales!B2:E9
std::string range_display_text(const SheetRange& range);
// ='Q1 Sales'!$B$2:$E$9
std::string range_refers_to(const SheetRange& range);

}  // namespace kg::addin::excel
