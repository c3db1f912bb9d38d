// Small tests over cells, values and positions that command scans of
// several modules run (check boxes, array formulas in the way, fill-series
// texts, covered cells, go-to targets, filtered rows). The scans that call
// them stay with their callers.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// TRUE in a cell whose effective style has the number format "checkbox"
// (exact bytes).
bool is_checked_checkbox_cell(const Sheet& sheet, const StyleTable& styles, std::uint32_t row, std::uint32_t col,
                              const Value& value);

// The cell's formula is an array formula over more than one cell whose
// range meets the rectangle (bounds included).
bool array_formula_overlaps(const Cell& cell, const RangeRef& rect);

// The cell at (row, col) holds a Text value (a spilled text counts).
bool is_text_cell(const Sheet& sheet, std::uint32_t row, std::uint32_t col);

// A Text value's text; none for every other kind.
std::optional<std::string> text_of_value(const Value& value);

// "x,y" split at the first comma, each part a whole 32-bit float (an
// optional sign, no blanks; inf and nan accepted); none otherwise.
std::optional<std::pair<float, float>> parse_float_pair(std::string_view text);

// No range of the list contains the cell (true for an empty list).
bool cell_outside_ranges(CellRef cell, std::span<const RangeRef> ranges);

// The first position, in the set's row-then-column order, inside the
// rectangle.
std::optional<CellRef> first_cell_in_rect(const std::set<CellRef>& positions, const RangeRef& rect);

// The first row, in the order given (the rows with a line record,
// ascending), that the AutoFilter or a table filter hides.
std::optional<std::uint32_t> first_filtered_out_row(const Sheet& sheet, std::span<const std::uint32_t> rows);

}  // namespace kg::sheet
