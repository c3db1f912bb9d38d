// Whether a cell formula must be saved in the single-cell array form (an
// array formula over the cell itself, marked as a dynamic array): a static
// walk over the parsed formula, never an evaluation, that answers yes when
// the formula may produce an array or relies on an array being carried
// through a function or operator that works on single values. Undecided
// cases (too deep, too many nodes) answer yes.
#pragma once

#include <cstdint>

#include "components/engine/workbook/workbook.h"

namespace kg::sheet::io {

// False when the formula has no parsed form.
bool formula_needs_array_form(const Workbook& workbook, std::size_t sheet_index, std::uint32_t row, std::uint32_t col,
                              const Formula& formula);

}  // namespace kg::sheet::io
