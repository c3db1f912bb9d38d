/*
 * Writes finished solver results into the workbook held by an edit context and solves nothing
 * itself. One edit puts a solution into the variable cells as constants and can then save the
 * model. The other builds sheets from lists of report cells and shifts the sheet indexes that
 * their insertion moves. The first lists its changed cells, the second asks for a full
 * recalculation.
 */
#include "components/engine/cmd/solver/solver_edits.h"

#include <cmath>
#include <memory>

#include "components/engine/cmd/solver/solver_saved.h"
#include "components/engine/lib/args.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

CmdResult edit_txn_solver(EditContext& ctx, const SolverWriteBack& write) {
    if (write.keep && write.solution) {
        auto sheet = sheet_by_index_or_err(ctx.workbook, write.sheet);
        if (!sheet) return std::move(sheet).error();
        // Solution and cells are paired by position, so the shorter length keeps both reads in
        // range.
        const std::size_t n = std::min(write.variable_cells.size(), write.solution->size());
        for (std::size_t i = 0; i < n; ++i) {
            const double v = (*write.solution)[i];
            const CellRef c = write.variable_cells[i];
            set_value_keep_style(**sheet, c.row, c.col,
                                 std::isfinite(v) ? Value::number(v == 0.0 ? 0.0 : v) : Value::error(CellError::Num));
        }
        for (const CellRef& c : write.variable_cells) ctx.changed_cells.push_back(ChangedCell{write.sheet, c.row, c.col});
    }
    if (write.save_model && write.model != nullptr) save_solver_model_names(ctx.workbook, *write.model);
    return kg::Json(nullptr);
}

CmdResult edit_txn_solver_report(EditContext& ctx, const std::vector<SolverReportSheet>& sheets,
                                 std::uint32_t insertion) {
    Workbook& w = ctx.workbook;
    const std::uint32_t bold = derive_style_report(w.styles, 0);
    static constexpr float kWidths[] = {14, 110, 140, 120, 120, 120, 120, 120};
    const auto count = static_cast<std::uint32_t>(sheets.size());
    // An index past the end is cut to the sheet count: 9 in a workbook of 3 sheets gives 3, which
    // appends.
    const std::uint32_t at = std::min<std::uint32_t>(insertion, static_cast<std::uint32_t>(w.sheet_count()));
    for (std::uint32_t k = 0; k < count; ++k) {
        Sheet s = new_sheet(sheets[k].name);
        for (const SolverReportCell& c : sheets[k].cells) {
            Cell cell;
            cell.value = c.value;
            cell.style = c.bold ? bold : 0;
            set_cell_at(s, c.row, c.column, std::move(cell));
        }
        for (std::uint32_t col = 0; col < 8; ++col) s.cols[col].size = kWidths[col];
        w.sheets.insert(w.sheets.begin() + at + k, std::make_shared<const Sheet>(std::move(s)));
    }
    // With `at` 1 and two reports, a name scoped to sheet 1 moves to 3 and one scoped to sheet 0
    // stays.
    for (DefinedName& n : w.names.edit()) {
        if (n.scope && *n.scope >= at) *n.scope += count;
    }
    if (w.active_sheet >= at) w.active_sheet += count;
    ctx.full_recalc = true;
    return kg::Json(nullptr);
}

}  // namespace kg::sheet
