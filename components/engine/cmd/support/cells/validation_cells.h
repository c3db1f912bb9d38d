// Data validations cell by cell: cutting cells out of a sheet's validations
// and moving a validation formula with the cell it is copied to.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/workbook/validations_cond_formats.h"

namespace kg::sheet {

// Subtracts the ranges from every validation's ranges; a validation left
// without ranges is dropped.
void remove_validation_cells(std::vector<Validation>& validations, std::span<const RangeRef> ranges);

// The formula with its relative references moved from (from_row, from_col)
// to (to_row, to_col); a leading "=" stays. Text that does not parse, and a
// zero shift, come back unchanged.
std::string shift_validation_formula(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                                     std::uint32_t to_row, std::uint32_t to_col);

}  // namespace kg::sheet
