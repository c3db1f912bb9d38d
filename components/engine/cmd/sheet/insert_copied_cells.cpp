// home.insertCopiedCells: makes room for the engine clipboard's block at a
// target cell and pastes it there. Whole rows or columns insert whole lines,
// other blocks shift cells down or right; a cut of whole lines from the same
// document is moved (inserted, pasted, then deleted at its old place). The
// steps run through execute_command as the parts of this one command (its
// catalog row folds them): one undo entry and one log line, its own.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/engine/cmd/sheet/line_commands.h"
#include "components/engine/cmd/sheet/sheet_commands.h"
#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kCommandId = "home.insertCopiedCells";
constexpr std::string_view kCutShapeText =
    "Insert Cut Cells works on whole rows or columns; cut whole rows or columns, or use Paste.";
constexpr std::string_view kInsideItselfText = "The cut rows or columns can't be inserted inside themselves.";
constexpr std::string_view kWholeSheetText = "The copy area is the whole sheet; there is no room to insert it.";
constexpr std::string_view kNoFitText = "The copied cells don't fit on the sheet at this position.";

// `block` is where the inserted cells end up, after a move has deleted its source, and becomes the
// selection. `paste_result` is what the whole command returns.
struct InsertedBlock {
    RangeRef block;
    kg::Json paste_result;
};

// Turns zero-based rows into the text the row commands read: 2 and 4 give "3:5". The sums are
// 64-bit so that adding 1 can't wrap.
std::string one_based_rows(std::uint32_t first, std::uint32_t last) {
    return std::to_string(std::uint64_t{first} + 1) + ":" + std::to_string(std::uint64_t{last} + 1);
}

kg::Json sheet_args(std::uint32_t sheet) {
    kg::Json args = kg::Json::object();
    args["sheet"] = sheet;
    return args;
}

// Moves a source block down (rows) or right (columns) by n lines, each
// coordinate held on the sheet.
RangeRef pushed(RangeRef r, bool rows, std::uint32_t n) {
    // The sum is taken in 64 bits and then held at the last line, so a large `n` can neither wrap
    // nor leave the sheet.
    const auto add = [n](std::uint32_t v, std::uint32_t last) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{v} + n, last));
    };
    if (rows) {
        r.start.row = add(r.start.row, kLastRow);
        r.end.row = add(r.end.row, kLastRow);
    } else {
        r.start.col = add(r.start.col, kLastCol);
        r.end.col = add(r.end.col, kLastCol);
    }
    return r;
}

// Runs in a fixed order: insert room at row `b` and column `k`, put a copy of the block on the
// clipboard, paste it, and for a move delete the old lines. `move` must come from `decide_move`,
// which grants it only for whole rows or whole columns; the code below relies on that when it
// treats "not rows" as columns. On an error the caller restores the clipboard.
kg::Result<InsertedBlock, CmdError> insert_clipboard_block(Engine& engine, const ClipboardContent& clip,
                                                           std::uint32_t sheet, std::uint32_t b, std::uint32_t k,
                                                           std::string_view shift, bool move) {
    // `copied_area` decides the shape and how many lines are inserted, while `range` says where
    // the pasted cells start and can begin further in.
    const RangeRef& r = clip.range;
    const RangeRef& c = clip.copied_area;
    const bool whole_rows = c.is_whole_rows();
    const bool whole_cols = !whole_rows && c.is_whole_columns();
    RangeRef block;
    CellRef paste_cell;
    std::uint32_t inserted = 0;
    kg::Json args = sheet_args(sheet);
    CmdResult made{kg::Json()};
    if (whole_rows) {
        const std::uint32_t n = c.end.row - c.start.row + 1;
        const auto last = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{b} + n - 1, kLastRow));
        args["rows"] = one_based_rows(b, static_cast<std::uint32_t>(std::uint64_t{b} + n - 1));
        made = execute_command(engine, "home.insertRows", std::move(args));
        block = RangeRef::whole_rows(b, last);
        inserted = last - b + 1;
        // Keeps the cells' distance from the top of the copied area. With rows 3:5 copied, cells
        // starting in row 4 and a target of row 10, the paste starts in row 11. The column stays
        // the same, because whole rows keep their columns.
        const std::uint32_t row = r.start.row >= c.start.row ? b + (r.start.row - c.start.row) : b;
        paste_cell = CellRef{std::min(row, kLastRow), r.start.col};
    } else if (whole_cols) {
        const std::uint32_t n = c.end.col - c.start.col + 1;
        const auto last = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{k} + n - 1, kLastCol));
        args["cols"] = range_ref_to_a1(RangeRef::whole_columns(k, last));
        made = execute_command(engine, "home.insertColumns", std::move(args));
        block = RangeRef::whole_columns(k, last);
        inserted = last - k + 1;
        const std::uint32_t col = r.start.col >= c.start.col ? k + (r.start.col - c.start.col) : k;
        paste_cell = CellRef{r.start.row, std::min(col, kLastCol)};
    } else {
        const std::uint64_t last_row = std::uint64_t{b} + r.row_count() - 1;
        const std::uint64_t last_col = std::uint64_t{k} + r.col_count() - 1;
        // A block of cells is refused before anything is inserted if its far corner would leave
        // the sheet. The corner is computed in 64 bits, so the test sees the true value.
        if (last_row > kLastRow || last_col > kLastCol) return CmdError::msg(std::string(kNoFitText));
        block = RangeRef{{b, k}, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
        args["range"] = range_ref_to_a1(block);
        args["shift"] = std::string(shift);
        made = execute_command(engine, "home.insertCells", std::move(args));
        paste_cell = CellRef{b, k};
    }
    if (!made.ok()) return std::move(made).error();

    // The structural command emptied the clipboard of this document; the
    // paste reads a copy, whose source a move follows to where it now is.
    ClipboardContent copy = clip;
    if (move) {
        const bool rows = whole_rows;
        // Room made at or before the source pushes the source away. Moving rows 6:7 to row 3
        // inserts two rows, and the source is then in rows 8:9. With a target below the source, or
        // on another sheet, the source stays where it was.
        const bool after = rows ? b <= c.start.row : k <= c.start.col;
        if (clip.sheet == sheet && after) {
            copy.range = pushed(copy.range, rows, inserted);
            copy.copied_area = pushed(copy.copied_area, rows, inserted);
        }
        // Cut columns moved inside a table take their columns' settings
        // with them, before the paste writes their header cells there.
        if (!rows && clip.sheet == sheet) {
            // Read after the push above, so `from` is the source's column as it is now, next to
            // the already inserted block.
            const std::uint32_t from = copy.copied_area.start.col;
            const std::uint32_t n = copy.copied_area.end.col - from + 1;
            if (tables_hold_column_move(engine.active_document()->workbook->sheet(sheet), from, n, block.start.col)) {
                CmdResult carried = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
                    auto target = sheet_by_index_or_err(ctx.workbook, sheet);
                    if (!target.ok()) return std::move(target).error();
                    carry_table_columns(**target, from, n, block.start.col);
                    return kg::Json();
                });
                if (!carried.ok()) return std::move(carried).error();
            }
        }
        // A move's ranges now describe the sheet after the insertion, so they must be read from
        // the current workbook. A plain copy keeps its own workbook and its unshifted ranges,
        // which belong together.
        copy.workbook = engine.active_document()->workbook;
    }
    // Taken before `copy` is moved into the engine, because the delete step needs the pushed
    // position.
    const RangeRef moved_source = copy.copied_area;
    engine.clipboard = std::move(copy);

    kg::Json paste_args = sheet_args(sheet);
    paste_args["what"] = "all";
    paste_args["at"] = cell_ref_to_a1(paste_cell);
    CmdResult pasted = execute_command(engine, "edit.pasteSpecial", std::move(paste_args));
    if (!pasted.ok()) return std::move(pasted).error();

    // The old lines go last. Deleting them before the paste would pull a target below them up, and
    // `paste_cell` would no longer point into the inserted block.
    if (move) {
        const bool rows = whole_rows;
        kg::Json del = sheet_args(clip.sheet);
        if (rows) del["rows"] = one_based_rows(moved_source.start.row, moved_source.end.row);
        else del["cols"] = range_ref_to_a1(RangeRef::whole_columns(moved_source.start.col, moved_source.end.col));
        CmdResult deleted = execute_command(engine, rows ? "home.deleteRows" : "home.deleteColumns", std::move(del));
        if (!deleted.ok()) return std::move(deleted).error();
        if (clip.sheet == sheet) {
            // Deleting a source that lies before the block pulls the block back by as many lines.
            // Rows 2:3 moved to row 6 are pasted in 6:7 and end in 4:5. The `min` keeps the
            // unsigned subtraction from wrapping. A source after the block doesn't affect it.
            if (rows && moved_source.start.row < block.start.row) {
                const std::uint32_t n = moved_source.end.row - moved_source.start.row + 1;
                block.start.row -= std::min(n, block.start.row);
                block.end.row -= std::min(n, block.end.row);
            } else if (!rows && moved_source.start.col < block.start.col) {
                const std::uint32_t n = moved_source.end.col - moved_source.start.col + 1;
                block.start.col -= std::min(n, block.start.col);
                block.end.col -= std::min(n, block.end.col);
            }
        }
    }
    return InsertedBlock{block, std::move(*pasted)};
}

// Whether the clipboard is a move of whole lines, or the error that refuses it.
kg::Result<bool, CmdError> decide_move(const ClipboardContent& clip, std::uint64_t doc_id, std::uint32_t sheet,
                                       CellRef t) {
    const RangeRef& c = clip.copied_area;
    // A cut from another document is treated as a copy, so its source is left alone.
    const bool cut_here = clip.cut && clip.source_doc == doc_id;
    if (c.is_whole_rows()) {
        // Refused for a copy as well as a cut, so later code never sees an area that is both whole
        // rows and whole columns.
        if (c.is_whole_columns()) return CmdError::msg(std::string(kWholeSheetText));
        if (!cut_here) return false;
        // The first source row is allowed as a target, since inserting there only pushes the
        // source down. For rows 3:5, targets 4 and 5 are refused, while 3 and 6 pass.
        if (clip.sheet == sheet && c.start.row < t.row && t.row <= c.end.row)
            return CmdError::msg(std::string(kInsideItselfText));
        return true;
    }
    if (!cut_here) return false;
    // Reached only for a cut in this document; a copied block of any shape has already returned
    // false above.
    if (!c.is_whole_columns()) return CmdError::msg(std::string(kCutShapeText));
    if (clip.sheet == sheet && c.start.col < t.col && t.col <= c.end.col)
        return CmdError::msg(std::string(kInsideItselfText));
    return true;
}

}  // namespace

CmdResult cmd_home_insert_copied_cells(Engine& engine, kg::Json args) {
    if (!engine.clipboard) return CmdError::msg("Nothing to paste.");
    // A full copy, because the insert step empties the engine's clipboard. It serves both as the
    // source of the paste and as what is put back after a failure.
    const ClipboardContent clip = *engine.clipboard;
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto at = arg_cell_ref(engine, args, "at", *sheet);
    if (!at.ok()) return std::move(at).error();
    // Checked for whole rows and columns too, although only a block of cells uses it.
    const std::string shift(arg_str(args, "shift").value_or("down"));
    if (shift != "down" && shift != "right")
        return CmdError::invalid_params_owned(kCommandId, "unknown `shift`: " + shift + " (down or right)");
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // Without `at`, the target is the top left cell of the last selected range, or the active cell
    // when no range is selected.
    const RangeRef primary =
        doc->selection.ranges.empty() ? RangeRef::cell(doc->selection.active_cell) : doc->selection.ranges.back();
    const CellRef target = at->value_or(primary.start);
    auto move = decide_move(clip, doc->doc_id, *sheet, target);
    if (!move.ok()) return std::move(move).error();

    // execute_command puts the document back when a step fails; the
    // clipboard, which the steps change, comes back here.
    const std::uint64_t doc_id = doc->doc_id;
    auto done = insert_clipboard_block(engine, clip, *sheet, target.row, target.col, shift, *move);
    if (!done.ok()) {
        engine.clipboard = clip;
        return std::move(done).error();
    }
    // None of the steps changes which document is active.
    doc = engine.active_document();
    // The pointer is fetched again after the steps, and the id confirms that the selection is set
    // on the document the command began with.
    if (doc == nullptr || doc->doc_id != doc_id) return CmdError::internal(kCommandId, "the active document changed");
    const RangeRef block = done->block;
    doc->selection = Selection{{block}, block.start, block.start};
    forget_clipboard_of_active_workbook(engine);
    return std::move(done->paste_result);
}

}  // namespace kg::sheet
