// range.fill (one input into every selected cell, formulas adjusted per
// cell) and edit.beginEdit (asks the window to open the in-cell editor).
#include <map>

#include "components/engine/cmd/support/cells/cell_content.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Inclusive limit applied to each selected range on its own, not to their sum: 1,000 rows by 2,000
// columns is exactly 2,000,000 cells and still passes.
constexpr std::uint64_t kMaxFillCells = 2'000'000;

}  // namespace

// Arguments are resolved before the transaction starts, so a bad sheet or range argument returns
// its error without opening an edit. A missing input is treated as an empty string.
CmdResult cmd_range_fill(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    const std::string input(arg_str(args, "input").value_or(""));
    const CellRef active = engine.active_document()->selection.active_cell;
    const std::uint32_t s = *sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // The input converted once per distinct effective style.
        std::map<std::uint32_t, Cell> by_style;
        for (const RangeRef& range : *ranges) {
            if (range.row_count() * range.col_count() > kMaxFillCells)
                return CmdError::invalid_params("range.fill", "range too large");
            for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) {
                for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
                    // Style 0 stands in when the index is past the last sheet, which keeps
                    // workbook.sheet(s) from being called out of range.
                    const std::uint32_t style =
                        s < ctx.workbook.sheet_count() ? effective_style_id(ctx.workbook.sheet(s), row, col) : 0;
                    auto known = by_style.find(style);
                    if (known == by_style.end()) {
                        auto content = cell_content_from_input(input, s, row, col, ctx);
                        if (!content.ok()) return std::move(content).error();
                        // Input that converts to no content becomes a default Cell, which is still
                        // written to each target.
                        known = by_style.emplace(style, content->value_or(Cell{})).first;
                    }
                    // Work on a copy: the cached cell must keep its unshifted formula, because
                    // each offset is measured from the active cell and not from the previously
                    // filled one.
                    Cell cell = known->second;
                    if (cell.formula && cell.formula->ast) {
                        // Written for the active cell; relative parts follow each cell.
                        const std::int64_t dr = std::int64_t{row} - active.row;
                        // Signed 64-bit differences allow targets above or left of the active
                        // cell. With the active cell at row 1, column 1, a target at row 4, column
                        // 0 gives dr = 3 and dc = -1.
                        const std::int64_t dc = std::int64_t{col} - active.col;
                        if (dr != 0 || dc != 0) {
                            cell.formula = make_formula(
                                formula_from_expr(offset_relative_refs(Expr(*cell.formula->ast), dr, dc)));
                        }
                    }
                    auto writable = sheet_by_index_or_err(ctx.workbook, s);
                    if (!writable.ok()) return std::move(writable).error();
                    set_cell_at(**writable, row, col, std::move(cell));
                    ctx.changed_cells.push_back(ChangedCell{s, row, col});
                }
            }
        }
        return kg::Json(nullptr);
    });
}

// Changes no cell and opens no transaction; it only queues a request on the engine.
CmdResult cmd_edit_begin_edit(Engine& engine, kg::Json) {
    UiRequest request;
    request.kind = UiRequest::Kind::BeginEdit;
    engine.ui_requests.push_back(std::move(request));
    return kg::Json(nullptr);
}

}  // namespace kg::sheet
