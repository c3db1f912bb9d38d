// The recalculation workload that `kg-sheet recalc` and the recalculation
// benchmark measure: R rows of
//
//   A = i   B = A*2+1   C = SUM(B$1:Bi)   D = IF(C>1000,C-1000,C)
//   E = VLOOKUP(MOD(i*7,R)+1, A$1:B$R, 2, FALSE)
//
// (when MOD is not a registered function, E looks up the number MOD gives),
// with a plain computation of every value to check the spreadsheet against.
#pragma once

#include <cstdint>
#include <string>

#include "components/core/value.h"

namespace kg::sheet {

struct Workbook;

// Fills sheet 0 with the R rows (formulas as a fill-down makes them: one
// parse per column, moved to each row).
void fill_recalc_workload(Workbook& workbook, std::uint32_t rows);

// What cell (row, col) of the workload holds after a full calculation when
// A1 holds `a1` (1 as built); columns 0..4 are A..E.
Value recalc_workload_expected(std::uint32_t rows, std::uint32_t row, std::uint32_t col, double a1);

// The first cell whose value differs from the expected one ("C17: 289 vs
// 290"), or "" when every cell of the five columns is right.
std::string check_recalc_workload(const Workbook& workbook, std::uint32_t rows, double a1);

}  // namespace kg::sheet
