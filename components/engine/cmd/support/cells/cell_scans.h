// Questions many commands ask of a sheet's stored cells. Scans visit stored
// cells only, in row-major order (bands of 64 rows ascending, then row and
// column); a rectangle scan opens only the bands that overlap its rows.
// "Any" and "first" scans stop at the first hit. The scans of the post-edit
// checks (locked cells, cells that need a fitted row) are in
// lib/post_edit_checks.h, the walk over formula cells (`next_formula_cell`)
// in lib/table_header_scan.h.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "components/core/cell_ref.h"
#include "components/engine/lib/table_header_scan.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// A spilled array of more than one cell overlaps the rectangle.
bool any_spill_overlaps(const Sheet& sheet, const RangeRef& rect);
std::optional<CellRef> first_other_cell(const Sheet& sheet, const RangeRef& rect, CellRef anchor);
// The first formula cell of the rectangle whose value is #SPILL!.
std::optional<CellRef> first_spill_error_cell(const Sheet& sheet, const RangeRef& rect);
// The cell's effective style (its own, else its row's, else its column's)
// has the number format "checkbox"; false for a sheet index out of range.
bool is_checkbox_cell(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col);
// TRUE under the number format "checkbox".
bool any_ticked_checkbox(const Sheet& sheet, const StyleTable& styles, const RangeRef& rect);
// A formula, or a value other than Empty.
bool any_content(const Sheet& sheet, const RangeRef& rect);
std::uint64_t count_formula_cells(const Sheet& sheet);
std::uint64_t count_value_cells(const Sheet& sheet);

}  // namespace kg::sheet
