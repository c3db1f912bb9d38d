// sheet.moveColumns: a block of whole columns moves before another column of
// the same sheet with everything in it. Room is inserted at the destination,
// the block's contents move there (references lying wholly in it follow),
// and the emptied source columns are deleted.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/engine/cmd/sheet/line_commands.h"
#include "components/engine/cmd/sheet/sheet_commands.h"
#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kMoveParam = "sheet.moveColumns";

// Takes a zero-based column and a count of at least 1: first 1 and count 2 name columns B to C.
std::string whole_columns_text(std::uint32_t first, std::uint32_t count) {
    return range_ref_to_a1(RangeRef::whole_columns(first, first + count - 1));
}

// Moves objects whose anchor cell lies in the block h to h + c - 1, keeping their offset in it:
// with h = 2, c = 2 and d = 6, column 3 becomes 7. Absolute anchors do not follow cells and are
// skipped. The destination must already be open.
template <class Object>
void move_block_anchors(std::vector<Object>& objects, std::uint32_t h, std::uint32_t c, std::uint32_t d) {
    for (Object& o : objects) {
        if (o.anchor.mode == AnchorMode::Absolute) continue;
        const std::uint32_t col = o.anchor.cell.col;
        if (col >= h && std::uint64_t{col} < std::uint64_t{h} + c) o.anchor.cell.col = d + (col - h);
    }
}

}  // namespace

CmdResult cmd_sheet_move_columns(Engine& engine, kg::Json args) {
    auto target = read_line_target(engine, args, EditAxis::Cols);
    if (!target.ok()) return std::move(target).error();
    const std::uint32_t b = target->start;
    const std::uint32_t c = target->count;
    const std::optional<std::uint32_t> before = arg_u32(args, "before");
    if (!before) return CmdError::invalid_params(kMoveParam, "missing `before`");
    const std::uint32_t d = *before;
    if (std::uint64_t{b} + c > kSheetCols) return CmdError::invalid_params(kMoveParam, "source columns are outside the worksheet");
    if (d > kLastCol || std::uint64_t{d} + c > kSheetCols)
        return CmdError::invalid_params(kMoveParam, "destination columns are outside the worksheet");
    // A destination inside the block or at either edge leaves the order as it is: for columns 2-3,
    // `before` 2, 3 or 4. The call succeeds at once with the unchanged columns, without opening a
    // transaction.
    if (b <= d && std::uint64_t{d} <= std::uint64_t{b} + c) {
        return kg::Json{{"cols", whole_columns_text(b, c)}};
    }
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const Sheet& current = engine.active_document()->workbook->sheet(*sheet);
    if (const std::optional<RangeRef> used = sheet_used_range(current)) {
        // Opening room at d pushes the last used column right by c, and it must still land on the
        // sheet, even though the later deletion pulls it back.
        if (used->end.col >= d && std::uint64_t{used->end.col} + c > kLastCol)
            return CmdError::msg("To prevent possible loss of data, columns cannot be shifted off of the worksheet.");
    }
    // The move is an insertion at d plus a deletion at b, so a protected sheet must allow both.
    for (const bool insert : {true, false}) {
        auto allowed = check_line_edit_protection(engine, *sheet, EditAxis::Cols, insert ? d : b, c, insert);
        if (!allowed.ok()) return std::move(allowed).error();
    }
    const bool right = d > b;
    // h is where the block stands once room is open at d, and f where it ends up. Moving 2-3
    // before 6: the block stays at h = 2, is placed at 6-7, and deleting 2-3 brings it to f = 4.
    // Moving 5-6 before 1: the room pushes it to h = 7, and it stays at f = 1.
    const std::uint32_t h = right ? b : b + c;
    const std::uint32_t f = right ? d - c : d;
    // Matters for a move to the left, where the pushed block takes up b + c to b + 2c - 1 for a
    // while.
    if (std::uint64_t{h} + c > kSheetCols) return CmdError::invalid_params(kMoveParam, "the move is too close to the worksheet boundary");

    const std::uint32_t sheet_index = *sheet;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        ctx.full_recalc = true;
        ctx.allow_locked_edits = true;
        ctx.moved_column_sheets.push_back(sheet_index);
        ctx.changed_cells_keep_row_heights = true;
        // Every cell from the first column that changes place to the last.
        const RangeRef changed = RangeRef::whole_columns(std::min(b, d), std::max(b + c, d) - 1);
        // Moving 2-3 before 6 changes columns 2 to 5; moving 5-6 before 1 changes columns 1 to 6.
        // Columns outside keep their place, as the insertion and the deletion cancel out there.
        ctx.moved_cell_areas.push_back(Area::of(sheet_index, changed));
        // A merged range the block leaves or enters part of loses or gains
        // cells: a text may come into or go out of its row's fit.
        const std::vector<MergedRowFit> merged_rows = fits_of_merged_rows(ctx.workbook, sheet_index, changed);
        auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!writable.ok()) return std::move(writable).error();
        Sheet* s = *writable;
        const std::string name = s->name;
        s->cells.shift_columns_from(d, c);
        shift_sheet_for_lines(*s, EditAxis::Cols, d, c, true);
        rewrite_workbook_references(ctx.workbook, name, InsertLines{d, c, EditAxis::Cols});
        // Fetched again after the workbook-wide rewrite instead of relying on the earlier pointer.
        s = ctx.workbook.sheet_mut(sheet_index);

        const RangeRef block = RangeRef::whole_columns(h, h + c - 1);
        // Collected before the block is taken out; the shared pointers keep the pictures alive
        // until they are placed again below.
        std::vector<std::pair<CellRef, std::shared_ptr<const CellPicture>>> pictures;
        for (const auto& [at, picture] : s->cell_pictures)
            if (block.contains(at)) pictures.emplace_back(at, picture);
        std::vector<PlacedCell> cells = take_range_with_pictures(*s, block);
        std::map<std::uint32_t, LineInfo> records;
        // Records are keyed by their offset in the block, so that d + i gives their new column.
        for (std::uint32_t i = 0; i < c; ++i) {
            if (auto taken = take_moved_column_record(i, h, s->cols)) records.insert(std::move(*taken));
        }
        const MoveRange move{block, CellRef{0, d}};
        shift_sheet_for_cells(*s, move);
        move_block_anchors(s->charts, h, c, d);
        move_block_anchors(s->images, h, c, d);
        move_block_anchors(s->shapes, h, c, d);
        move_kept_objects_with_columns(*s, h, c, d);
        for (PlacedCell& placed : cells) {
            const std::uint32_t i = placed.col - h;
            // Both places are changed cells, listed as they stand once the
            // emptied columns are deleted: the column the cell left, b + i,
            // and the one it comes to, f + i. The rows keep their heights.
            ctx.changed_cells.push_back(ChangedCell{sheet_index, placed.row, b + i});
            ctx.changed_cells.push_back(ChangedCell{sheet_index, placed.row, f + i});
            // Cells are stored at d + i, their column while the source still exists; f + i above
            // is the same column after the deletion.
            s->cells.set(placed.row, d + i, std::move(placed.cell));
        }
        for (auto& [at, picture] : pictures) s->cell_pictures[CellRef{at.row, d + (at.col - h)}] = std::move(picture);
        for (auto& [i, record] : records) s->cols.insert_or_assign(d + i, std::move(record));
        // Comes after the cells are back in the sheet, so the rewrite finds them at their new
        // place.
        rewrite_workbook_references(ctx.workbook, name, move);

        s = ctx.workbook.sheet_mut(sheet_index);
        // Must precede the deletion, while h and d both still name the columns they did during the
        // move.
        carry_table_columns(*s, h, c, d);
        // Deletes at h, not b, because a move to the left has pushed the emptied columns to b + c.
        // If they end the sheet, there is nothing behind them to shift.
        if (std::uint64_t{h} + c < kSheetCols) s->cells.shift_columns_from(h + c, -std::int64_t{c});
        shift_sheet_for_lines(*s, EditAxis::Cols, h, c, false);
        rewrite_workbook_references(ctx.workbook, name, DeleteLines{h, c, EditAxis::Cols});

        fit_rows_of_reshaped_merges(merged_rows, ctx);

        // The moved block becomes the selection at its final columns, and the active cell keeps
        // its row.
        const std::uint32_t active_row = ctx.selection.active_cell.row;
        ctx.selection = Selection{{RangeRef::whole_columns(f, f + c - 1)}, CellRef{active_row, f}, CellRef{active_row, f}};
        return kg::Json{{"cols", whole_columns_text(f, c)}};
    });
    if (done.ok()) forget_clipboard_of_active_workbook(engine);
    return done;
}

}  // namespace kg::sheet
