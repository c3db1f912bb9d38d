// Whether the spreadsheet prints its timing lines (an edit's commit steps,
// each recalculation pass) to standard error. Read once: CELLFORGE_PROFILE
// set, to anything, when first asked; a program may switch it on itself
// (kg-sheet's recalc), and tests switch it for a scope, without writing the
// environment that other threads may be reading.
#pragma once

namespace kg::sheet {

bool sheet_profiling();
void set_sheet_profiling(bool on);

}  // namespace kg::sheet
