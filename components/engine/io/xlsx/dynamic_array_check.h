// Whether a cell formula must be saved in the single-cell array form (an
// array formula over the cell itself, marked as a dynamic array): a static
// walk over the parsed formula, never an evaluation, that answers yes when
// the formula may produce an array or relies on an array being carried
// through a function or operator that works on single values. Undecided
// cases (too deep, too many nodes) answer yes.
#pragma once

#include <cstdint>

#include "components/model/formula/expr.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io {

// False when the formula has no parsed form. `depends_on_place`, when
// given, is set where the answer depends on the cell's place (a structured
// reference that does not name its table): otherwise it holds for the same
// formula in any cell of the sheet.
bool formula_needs_array_form(const Workbook& workbook, std::size_t sheet_index, std::uint32_t row, std::uint32_t col,
                              const Formula& formula, bool* depends_on_place = nullptr);

// A formula read from a file without the dynamic-array mark, at a cell:
// "@" put before whatever may give a range or array where the formula takes
// one value (its result included), as such formulas intersect there. The
// other way, for the file: "@" taken off those places again (elsewhere it
// stays, written as the file's call for it).
Expr with_legacy_intersections(const Workbook& workbook, std::size_t sheet_index, std::uint32_t row,
                               std::uint32_t col, Expr tree);
Expr without_legacy_intersections(Expr tree);

// Every formula of the workbook read without the dynamic-array mark, given
// those intersections where it needs them.
void add_legacy_intersections(Workbook& workbook);

}  // namespace kg::sheet::io
