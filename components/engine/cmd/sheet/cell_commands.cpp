// home.insertCells and home.deleteCells: a block of cells shifts down or
// right (insert) and up or left (delete) within its rows or columns; the
// "row" and "column" variants run the whole-line commands instead.
#include <cstdint>
#include <string>
#include <string_view>

#include "components/engine/cmd/sheet/line_commands.h"
#include "components/engine/cmd/sheet/sheet_commands.h"
#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kCellShiftOffSheetText =
    "To prevent possible loss of data, Excel cannot shift nonblank cells off of the worksheet.";

enum class CellShift : std::uint8_t { Vertical, Horizontal, WholeRows, WholeColumns };

CellShift read_cell_shift(const kg::Json& args, bool insert) {
    const std::string_view shift = arg_str(args, "shift").value_or(insert ? "down" : "up");
    if (shift == "row" || shift == "entireRow") return CellShift::WholeRows;
    if (shift == "column" || shift == "entireColumn") return CellShift::WholeColumns;
    if (shift == (insert ? "right" : "left")) return CellShift::Horizontal;
    return CellShift::Vertical;
}

// The arguments of the whole-line command that a "row" or "column" shift runs.
kg::Json whole_line_args(const RangeRef& range, bool rows, std::uint32_t sheet) {
    kg::Json args = kg::Json::object();
    if (rows) {
        args["rows"] = std::to_string(range.start.row + 1) + ":" + std::to_string(range.end.row + 1);
    } else {
        args["cols"] = range_ref_to_a1(RangeRef::whole_columns(range.start.col, range.end.col));
    }
    args["sheet"] = sheet;
    return args;
}

// Cells that an insertion would push past the last row or column: refused,
// as the whole-line insertion refuses, rather than silently dropped.
bool insertion_drops_cells(const Sheet& sheet, const RangeRef& r, bool horizontal) {
    bool found = false;
    if (horizontal) {
        const std::uint32_t width = r.end.col - r.start.col + 1;
        const RangeRef edge{{r.start.row, kSheetCols - width}, {r.end.row, kLastCol}};
        sheet.cells.for_each_in_range(edge, [&](std::uint32_t, std::uint32_t, const Cell&) { found = true; return false; });
    } else {
        const std::uint32_t height = r.end.row - r.start.row + 1;
        const RangeRef edge{{kSheetRows - height, r.start.col}, {kLastRow, r.end.col}};
        sheet.cells.for_each_in_range(edge, [&](std::uint32_t, std::uint32_t, const Cell&) { found = true; return false; });
    }
    return found;
}

CmdResult shift_cells(Engine& engine, const kg::Json& args, bool insert) {
    const CellShift shift = read_cell_shift(args, insert);
    auto range = arg_single_range(engine, args);
    if (!range.ok()) return std::move(range).error();
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const RangeRef r = *range;
    if (shift == CellShift::WholeRows || shift == CellShift::WholeColumns) {
        const EditAxis axis = shift == CellShift::WholeRows ? EditAxis::Rows : EditAxis::Cols;
        const kg::Json line_args = whole_line_args(r, axis == EditAxis::Rows, *sheet);
        return insert ? insert_rows_or_columns(engine, line_args, axis) : delete_lines_or_cells(engine, line_args, axis);
    }
    const bool horizontal = shift == CellShift::Horizontal;
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    if (*sheet >= doc->workbook->sheet_count()) return CmdError::no_such_sheet();
    const Sheet& current = doc->workbook->sheet(*sheet);
    for (const Table& table : current.tables) {
        if (table_blocks_shift(table, r, horizontal, insert)) return CmdError::msg(std::string(kTableShiftText));
    }
    if (insert && insertion_drops_cells(current, r, horizontal)) return CmdError::msg(std::string(kCellShiftOffSheetText));

    const EditAxis axis = horizontal ? EditAxis::Cols : EditAxis::Rows;
    const StructuralEdit edit = insert ? StructuralEdit{InsertCells{r, axis}} : StructuralEdit{DeleteCells{r, axis}};
    const std::uint32_t sheet_index = *sheet;
    const std::int64_t width = std::int64_t{r.end.col} - r.start.col + 1;
    const std::int64_t height = std::int64_t{r.end.row} - r.start.row + 1;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        ctx.full_recalc = true;
        // A merged range the shift cuts to one cell goes, and one the moved
        // cells leave or enter part of loses or gains cells: a text comes
        // into or goes out of its row's fit.
        const RangeRef reshaped = horizontal ? RangeRef{r.start, {r.end.row, kLastCol}}
                                             : RangeRef{r.start, {kLastRow, r.end.col}};
        const std::vector<MergedRowFit> merged_rows = fits_of_merged_rows(ctx.workbook, sheet_index, reshaped);
        auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!writable.ok()) return std::move(writable).error();
        Sheet& s = **writable;
        if (insert) {
            if (horizontal) s.cells.shift_cols_in_rows(r.start.row, r.end.row, r.start.col, width);
            else s.cells.shift_rows_in_columns(r.start.col, r.end.col, r.start.row, height);
        } else {
            if (horizontal) fit_rows_losing_cells(s, sheet_index, r, ctx);
            take_range_with_pictures(s, r);
            if (horizontal && r.end.col < kLastCol) s.cells.shift_cols_in_rows(r.start.row, r.end.row, r.end.col + 1, -width);
            if (!horizontal && r.end.row < kLastRow) s.cells.shift_rows_in_columns(r.start.col, r.end.col, r.end.row + 1, -height);
        }
        shift_sheet_for_cells(s, edit);
        // The moved cells' rows fit them where they are now: sideways in
        // columns of other widths, up or down in other rows; the merged
        // ranges have moved with them, so a merged range's text stays out
        // of the fit on both sides.
        if (!horizontal) {
            fit_rows_of_cells_moved_vertically(current, s, sheet_index, r.start.col, r.end.col, r.start.row, ctx);
        } else if (const std::int64_t first = insert ? r.start.col + width : r.start.col; first <= kLastCol) {
            const RangeRef moved{{r.start.row, static_cast<std::uint32_t>(first)}, {r.end.row, kLastCol}};
            fit_rows_of_cells_moved_sideways(s, sheet_index, moved, insert ? width : -width, ctx);
            ctx.moved_cell_areas.push_back(Area::of(sheet_index, moved));
        }
        fit_rows_of_reshaped_merges(merged_rows, ctx);
        const std::string name = s.name;
        rewrite_workbook_references(ctx.workbook, name, edit);
        return kg::Json(nullptr);
    });
    if (done.ok()) forget_clipboard_of_active_workbook(engine);
    return done;
}

}  // namespace

CmdResult cmd_home_insert_cells(Engine& engine, kg::Json args) { return shift_cells(engine, args, true); }
CmdResult cmd_home_delete_cells(Engine& engine, kg::Json args) { return shift_cells(engine, args, false); }

}  // namespace kg::sheet
