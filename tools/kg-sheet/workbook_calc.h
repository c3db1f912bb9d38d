// Recalculation of every formula cell of a workbook, for the tool, through
// the dependency graph as an opened workbook is calculated: a cell on a cycle
// gets #CIRC!, and an array result spills into empty cells (#SPILL! when
// blocked).
#pragma once

#include <vector>

#include "components/model/workbook/workbook.h"

namespace kg::cli {

struct SheetCell {
    std::uint32_t sheet = 0;
    kg::sheet::CellRef cell;
};

// Recalculates in place. The tool keeps no graph for later edits: it is
// built only where arrays need it.
void recalculate_workbook(kg::sheet::Workbook& workbook);

// Recalculates in place; returns the formula cells whose value changed, in
// sheet, row and column order (their values before are kept for it, which a
// caller that does not ask spares).
std::vector<SheetCell> recalculate_workbook_changed(kg::sheet::Workbook& workbook);

}  // namespace kg::cli
