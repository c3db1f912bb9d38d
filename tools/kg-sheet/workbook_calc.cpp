/*
 * Recalculates a workbook in place with an engine that lives for one call; the variant that
 * reports changes copies the formula cells' values first, runs the same recalculation and
 * compares.
 */
#include "tools/kg-sheet/workbook_calc.h"

#include "components/calc/recalc/recalc.h"
#include "components/core/value.h"
#include "components/model/workbook/cell.h"

namespace kg::cli {

using namespace kg::sheet;

void recalculate_workbook(Workbook& wb) {
    CalcEngine engine;
    recalc_full_values(engine, wb);
}

std::vector<SheetCell> recalculate_workbook_changed(Workbook& wb) {
    // The values before, to tell which formula cells changed.
    std::vector<std::pair<SheetCell, Value>> before;
    for (std::uint32_t s = 0; s < wb.sheet_count(); ++s) {
        wb.sheet(s).cells.for_each([&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            // A cell without a formula is never reported, even if the recalculation writes into
            // it.
            if (cell.formula) before.push_back({SheetCell{s, CellRef{r, c}}, cell.value});
        });
    }
    recalculate_workbook(wb);
    std::vector<SheetCell> changed;
    for (const auto& [at, old_value] : before) {
        const Cell* cell = wb.sheet(at.sheet).cells.get(at.cell.row, at.cell.col);
        // A formula cell that is gone afterwards counts as changed.
        if (cell == nullptr || !values_equal(cell->value, old_value)) changed.push_back(at);
    }
    return changed;
}

}  // namespace kg::cli
