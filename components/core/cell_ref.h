// A1 references: zero-based cell and range addresses of one sheet, and their
// A1 text ("B7", "A1:C5", "A:C", "3:5"). The model keeps no "$" marks; the
// cell parser reports them to callers that need them (the formula language).
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg::sheet {

inline constexpr std::uint32_t kSheetRows = 1048576;  // rows 0..1048575
inline constexpr std::uint32_t kSheetCols = 16384;    // columns 0..16383 ("A".."XFD")
inline constexpr std::uint32_t kLastRow = kSheetRows - 1;
inline constexpr std::uint32_t kLastCol = kSheetCols - 1;

// Ordered by row, then column.
struct CellRef {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend auto operator<=>(const CellRef&, const CellRef&) = default;
};

struct RangeRef {
    CellRef start;
    CellRef end;
    friend auto operator<=>(const RangeRef&, const RangeRef&) = default;

    static RangeRef cell(CellRef c) { return RangeRef{c, c}; }
    // Rows 0..1048575 over columns c1..c2; columns 0..16383 over rows r1..r2.
    static RangeRef whole_columns(std::uint32_t c1, std::uint32_t c2) {
        return RangeRef{{0, c1}, {kLastRow, c2}};
    }
    static RangeRef whole_rows(std::uint32_t r1, std::uint32_t r2) {
        return RangeRef{{r1, 0}, {r2, kLastCol}};
    }

    bool is_whole_columns() const { return start.row == 0 && end.row == kLastRow; }
    bool is_whole_rows() const { return start.col == 0 && end.col == kLastCol; }
    bool contains(CellRef c) const {
        return c.row >= start.row && c.row <= end.row && c.col >= start.col && c.col <= end.col;
    }
    // Both corners of inner inside outer, bounds included.
    static bool contains_range(const RangeRef& outer, const RangeRef& inner) {
        return outer.contains(inner.start) && outer.contains(inner.end);
    }
    std::uint64_t row_count() const { return std::uint64_t{end.row} - start.row + 1; }
    std::uint64_t col_count() const { return std::uint64_t{end.col} - start.col + 1; }
};

// One cell reference read from the start of a text, with its "$" marks and
// the text after it (never looked at).
struct A1CellParse {
    std::uint32_t col = 0;
    std::uint32_t row = 0;
    bool col_absolute = false;
    bool row_absolute = false;
    std::string_view rest;
};

// 0 -> "A", 25 -> "Z", 26 -> "AA", 16383 -> "XFD".
std::string column_letters(std::uint32_t col);
// 1 to 3 ASCII letters in any case naming columns A..XFD; zero-based.
std::optional<std::uint32_t> parse_column_letters(std::string_view text);
// "$B$7x" -> col 1, row 6, both absolute, rest "x". Rows 1..1048576 with at
// most 7 digits, columns 1 to 3 letters.
std::optional<A1CellParse> parse_cell_ref_a1(std::string_view text);
// The whole text must be one cell reference; no trimming.
std::optional<CellRef> parse_cell_ref(std::string_view text);
// Trimmed; "B7", "C5:A1" (normalised), "$A:$C", "5:3". Mixed forms refused.
std::optional<RangeRef> parse_range_ref(std::string_view text);
std::string cell_ref_to_a1(CellRef cell);
// cell_ref_to_a1 appended to `out` (no string of its own).
void append_cell_ref_a1(std::string& out, CellRef cell);
// "$B$7" for row 6, column 1: both parts absolute, the row one-based.
std::string cell_to_absolute_a1(std::uint32_t row, std::uint32_t col);
// "3:5" for whole rows, "A:C" for whole columns, A1:XFD1048576 for the sheet,
// "B7" for one cell, else "A1:C5". Printed as stored.
std::string range_ref_to_a1(const RangeRef& range);
std::optional<RangeRef> range_intersection(const RangeRef& a, const RangeRef& b);

}  // namespace kg::sheet
