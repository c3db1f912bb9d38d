/*
 * Inserts and deletes whole rows or columns of one sheet, with one code path for both axes that
 * EditAxis steers. A request is read from its arguments or the selection, as one start and count
 * for an insertion and as a list of separate blocks for a deletion. Protection, and then room on
 * the sheet or tables in the way, are checked before the transaction opens, so a refusal there
 * changes nothing. Inside it the cells shift, then the rest of the sheet follows, then references
 * across the workbook are rewritten, while the EditContext collects what moved. A clipboard filled
 * from the same workbook is dropped once the edit succeeds.
 */
#include "components/engine/cmd/sheet/line_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "components/engine/cmd/sheet/sheet_commands.h"
#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/engine/cmd/support/cells/line_spans.h"
#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kProtectedSheetText = "The cell or chart you're trying to change is on a protected sheet.";
constexpr std::string_view kShiftOffSheetText =
    "To prevent possible loss of data, Excel cannot shift nonblank cells off of the worksheet.";

// Each separate block of a deletion rewrites the whole workbook once; a
// request for more blocks than this is refused rather than left to run for
// hours.
constexpr std::size_t kMaxDeleteBlocks = 1024;

// A number of lines, so one more than the last valid zero-based index: start + count may equal it
// but not pass it.
std::uint32_t line_edit_limit(EditAxis axis) { return axis == EditAxis::Rows ? kSheetRows : kSheetCols; }

// The whole rows or columns from `first` to the sheet's end.
RangeRef lines_from(EditAxis axis, std::uint32_t first) {
    return axis == EditAxis::Rows ? RangeRef::whole_rows(first, kLastRow) : RangeRef::whole_columns(first, kLastCol);
}

std::string_view line_param(EditAxis axis) { return axis == EditAxis::Rows ? "rows" : "cols"; }

// The address part of a text that may name a sheet ("Data!3:5").
std::string_view line_address_of(std::string_view text) { return split_sheet_qualified_ref(text).second; }

CmdError line_not_a_range(EditAxis axis, std::string_view text) {
    return CmdError::invalid_params_owned(line_param(axis), "not a range: " + std::string(text));
}

// Empty when neither argument is given, which sends the callers to the selection.
std::optional<std::string_view> line_text_arg(const kg::Json& args, EditAxis axis) {
    if (auto t = arg_str(args, line_param(axis))) return t;
    return arg_str(args, "range");
}

bool line_style_locked(const StyleTable& styles, std::uint32_t id) { return styles.get(id).protection.locked; }

// A line style of the block, or a line of it without a record, is locked.
bool any_locked_line(const LineMap& lines, const StyleTable& styles, std::uint32_t start, std::uint32_t count) {
    // Summed in 64 bits so that a large start and count cannot wrap round.
    const std::uint64_t end = std::uint64_t{start} + count;
    std::uint64_t with_record = 0;
    for (auto it = lines.lower_bound(start); it != lines.end() && it->first < end; ++it) {
        ++with_record;
        // A record without a style of its own is judged by style 0, as a line without a record is.
        if (line_style_locked(styles, it->second.style.value_or(0))) return true;
    }
    return with_record < count && line_style_locked(styles, 0);
}

// Covers the lines start to start + count - 1, zero-based.
struct DeleteBlock {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
};

// Sorted spans, overlapping and adjacent ones merged, as blocks from the
// last to the first.
std::vector<DeleteBlock> merged_blocks_last_first(std::vector<std::pair<std::uint32_t, std::uint32_t>> spans) {
    // The merge test and the length second - first + 1 both rely on each span having its lower
    // bound first.
    spans = order_span_bounds(std::move(spans));
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kept;
    for (const auto& span : spans) {
        // Spans 2-4, 5-6 and 9-9: 5 <= 4 + 1, so the first two become 2-6, while 9 > 7 starts a
        // new one. The blocks returned are {9, 1} and {2, 5}. The 64-bit sum keeps second + 1 from
        // wrapping to 0 at the largest value.
        if (!kept.empty() && std::uint64_t{span.first} <= std::uint64_t{kept.back().second} + 1) {
            // The maximum matters when a span lies inside the one before it: 3-4 after 2-9 must
            // not shorten it to 2-4.
            kept.back().second = std::max(kept.back().second, span.second);
        } else {
            kept.push_back(span);
        }
    }
    std::vector<DeleteBlock> blocks;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) blocks.push_back(DeleteBlock{it->first, it->second - it->first + 1});
    return blocks;
}

// With "count" the result is a single block. Without it, the text may list several spans, or every
// range of the selection counts, and these come back merged from the last to the first.
kg::Result<std::vector<DeleteBlock>, CmdError> read_delete_blocks(const Engine& engine, const kg::Json& args,
                                                                 EditAxis axis) {
    const std::uint32_t limit = line_edit_limit(axis);
    if (arg_u32(args, "count")) {
        auto target = read_line_target(engine, args, axis);
        if (!target.ok()) return std::move(target).error();
        // A deletion reaching past the sheet's end is cut to fit, where an insertion would be
        // refused: starting two lines before the limit with a count of 5 deletes 2.
        const std::uint32_t count = std::min(target->count, limit - target->start);
        return std::vector<DeleteBlock>{DeleteBlock{target->start, count}};
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    if (auto text = line_text_arg(args, axis)) {
        auto parsed = parse_line_spans(line_address_of(*text), line_param(axis), axis == EditAxis::Cols);
        if (!parsed.ok()) return std::move(parsed).error();
        spans = std::move(*parsed);
    } else {
        const OpenWorkbook* doc = engine.active_document();
        if (doc == nullptr) return CmdError::no_workbook();
        for (const RangeRef& r : doc->selection.ranges) spans.push_back(range_line_span(r, axis));
        // A selection that lists no ranges still yields one span, from its primary range.
        if (spans.empty()) spans.push_back(range_line_span(primary_range(doc->selection), axis));
    }
    std::vector<DeleteBlock> blocks = merged_blocks_last_first(std::move(spans));
    // Counted after merging, so 2000 neighbouring rows listed one by one are a single block and
    // pass.
    if (blocks.size() > kMaxDeleteBlocks) {
        return CmdError::invalid_params(line_param(axis), "too many separate ranges to delete at once (at most 1024)");
    }
    return blocks;
}

// Inserted lines take the size and style of the line before them.
void copy_line_record_into(LineMap& lines, std::uint32_t start, std::uint32_t count) {
    // Nothing precedes the first line, and start - 1 would wrap to the largest index.
    if (start == 0) return;
    auto before = lines.find(start - 1);
    if (before == lines.end()) return;
    LineInfo copy;
    copy.size = before->second.size;
    copy.style = before->second.style;
    copy.custom = before->second.custom;
    // A line with nothing of its own to pass on (only its hidden or outline
    // state, which inserted lines do not take) gives records equal to no
    // record at all: store none, however many lines come in.
    if (copy == LineInfo{}) return;
    for (std::uint64_t line = start; line < std::uint64_t{start} + count; ++line) {
        lines.insert_or_assign(static_cast<std::uint32_t>(line), copy);
    }
}

}  // namespace

kg::Result<LineTarget, CmdError> read_line_target(const Engine& engine, const kg::Json& args, EditAxis axis) {
    RangeRef range;
    if (auto text = line_text_arg(args, axis)) {
        // Any sheet name in the text is dropped here; the callers get the sheet from
        // arg_sheet_index.
        const std::optional<RangeRef> parsed = parse_range_ref(line_address_of(*text));
        if (!parsed) return line_not_a_range(axis, *text);
        range = *parsed;
    } else {
        const OpenWorkbook* doc = engine.active_document();
        if (doc == nullptr) return CmdError::no_workbook();
        range = primary_range(doc->selection);
    }
    const auto [first, last] = range_line_span(range, axis);
    LineTarget target{first, last - first + 1};
    // The count replaces the length but never the start: rows "3:5" with a count of 10 give start
    // 2, count 10. No upper bound is applied here, so each caller compares the result with the
    // sheet's size itself.
    if (auto count = arg_u32(args, "count")) target.count = *count;
    if (target.count == 0) target.count = 1;
    return target;
}

// Success always carries true and every refusal is an error, so callers need to test only ok(). An
// insertion is decided by its flag alone, as no existing line or cell is removed.
kg::Result<bool, CmdError> check_line_edit_protection(const Engine& engine, std::uint32_t sheet, EditAxis axis,
                                                     std::uint32_t start, std::uint32_t count, bool insert) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (sheet >= wb.sheet_count()) return CmdError::no_such_sheet();
    const Sheet& s = wb.sheet(sheet);
    if (!s.protection) return true;
    const SheetProtection& p = *s.protection;
    const bool rows = axis == EditAxis::Rows;
    if (insert) {
        if (rows ? p.insert_rows : p.insert_columns) return true;
        return CmdError::msg(std::string(kProtectedSheetText));
    }
    bool allowed = rows ? p.delete_rows : p.delete_columns;
    // The tests run from narrow to wide: the flag, then the line styles, then the stored cells,
    // each only if the one before it passed.
    if (allowed && any_locked_line(rows ? s.rows : s.cols, wb.styles, start, count)) allowed = false;
    if (allowed) {
        // Needs a count of at least 1, otherwise the block's last line would come before its
        // first.
        const std::uint32_t last = static_cast<std::uint32_t>(std::uint64_t{start} + count - 1);
        const RangeRef block = rows ? RangeRef::whole_rows(start, last) : RangeRef::whole_columns(start, last);
        allowed = !any_locked_cell(s, wb.styles, block);
    }
    if (allowed) return true;
    return CmdError::msg(std::string(kProtectedSheetText));
}

bool table_blocks_shift(const Table& table, const RangeRef& r, bool horizontal, bool insert) {
    const RangeRef& t = table.range;
    if (horizontal) {
        // Sideways, a table in the way may move only whole. With the table on rows 2-6 and `r` on
        // rows 3-4, the rows meet but are not all inside, so two rows would slide away from the
        // others and the shift is blocked. A table ending left of `r` stays put.
        const bool rows_meet = t.end.row >= r.start.row && r.end.row >= t.start.row;
        const bool rows_inside = t.start.row >= r.start.row && t.end.row <= r.end.row;
        return rows_meet && t.end.col >= r.start.col && !rows_inside;
    }
    // A table wholly left of, right of or above `r` is not touched. One below it is not excluded,
    // since it would move.
    if (t.end.col < r.start.col || t.end.row < r.start.row || r.end.col < t.start.col) return false;
    // For a header on row 4 of a table on rows 4-9, deleting whole rows 4-5 is blocked, deleting
    // 4-9 takes the entire table and passes, and deleting 6-7 misses the header and goes on to the
    // column test.
    const bool header_hit = !insert && table.header_row && r.start.row <= t.start.row && t.start.row <= r.end.row;
    if (header_hit) {
        const bool covers = r.end.row >= t.end.row && r.start.col <= t.start.col && t.end.col <= r.end.col;
        return !covers;
    }
    // Up or down, `r` must span all of the table's columns. With the table on columns 1-4 and `r`
    // on 2-4, column 1 would stay while the others moved. Whole rows always pass this test.
    return t.start.col < r.start.col || r.end.col < t.end.col;
}

void forget_clipboard_of_active_workbook(Engine& engine) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc != nullptr && engine.clipboard && engine.clipboard->source_doc == doc->doc_id) engine.clipboard.reset();
}

CmdResult insert_rows_or_columns(Engine& engine, const kg::Json& args, EditAxis axis) {
    auto target = read_line_target(engine, args, axis);
    if (!target.ok()) return std::move(target).error();
    const std::uint32_t limit = line_edit_limit(axis);
    const std::uint32_t start = target->start;
    const std::uint32_t count = target->count;
    // Ending exactly at the limit is allowed; going past it is refused, not cut short.
    if (std::uint64_t{start} + count > limit) {
        return CmdError::invalid_params(axis == EditAxis::Rows ? "home.insertRows" : "home.insertColumns",
                                        "the inserted lines would extend past the end of the worksheet");
    }
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto allowed = check_line_edit_protection(engine, *sheet, axis, start, count, true);
    if (!allowed.ok()) return std::move(allowed).error();

    // The document and the index can be used directly because the protection check has already
    // returned an error for a missing workbook or a sheet index out of range.
    const Sheet& current = engine.active_document()->workbook->sheet(*sheet);
    if (const std::optional<RangeRef> used = sheet_used_range(current)) {
        const std::uint32_t last = axis == EditAxis::Rows ? used->end.row : used->end.col;
        // Only content at or after start moves, so earlier content never blocks. If the last used
        // line is limit - 3, a count of 2 brings it to limit - 1, the last line, while 3 would
        // bring it to limit, off the sheet.
        if (last >= start && std::uint64_t{last} + count >= limit) return CmdError::msg(std::string(kShiftOffSheetText));
    }

    const std::uint32_t sheet_index = *sheet;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        ctx.full_recalc = true;
        // Protection was settled above for the whole block, so the transaction is told to let
        // edits to locked cells through.
        ctx.allow_locked_edits = true;
        auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!writable.ok()) return std::move(writable).error();
        Sheet& s = **writable;
        if (axis == EditAxis::Rows) s.cells.shift_rows_from(start, count);
        else s.cells.shift_columns_from(start, count);
        shift_sheet_for_lines(s, axis, start, count, true);
        copy_line_record_into(axis == EditAxis::Rows ? s.rows : s.cols, start, count);
        if (axis == EditAxis::Cols) ctx.moved_column_sheets.push_back(sheet_index);
        // Everything from start to the sheet's end has a new position, not just the inserted
        // lines.
        ctx.moved_cell_areas.push_back(Area::of(sheet_index, lines_from(axis, start)));
        // Copied so that the name does not refer into the workbook while that is being rewritten.
        const std::string name = s.name;
        rewrite_workbook_references(ctx.workbook, name, InsertLines{start, count, axis});
        ctx.line_moves.push_back(LineMove{sheet_index, axis == EditAxis::Rows, true, start, count});
        return kg::Json(nullptr);
    });
    if (done.ok()) forget_clipboard_of_active_workbook(engine);
    return done;
}

CmdResult delete_lines_or_cells(Engine& engine, const kg::Json& args, EditAxis axis) {
    auto blocks = read_delete_blocks(engine, args, axis);
    if (!blocks.ok()) return std::move(blocks).error();
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    // Every block is checked before the first is deleted, so a refusal cannot leave the request
    // half done.
    for (const DeleteBlock& b : *blocks) {
        auto allowed = check_line_edit_protection(engine, *sheet, axis, b.start, b.count, false);
        if (!allowed.ok()) return std::move(allowed).error();
    }
    // A table's header row goes only with the whole table: the blocks are
    // apart (adjacent ones merged), so one block holds all of its rows.
    if (axis == EditAxis::Rows) {
        const OpenWorkbook* doc = engine.active_document();
        if (doc != nullptr && *sheet < doc->workbook->sheet_count()) {
            for (const Table& table : doc->workbook->sheet(*sheet).tables)
                for (const DeleteBlock& b : *blocks)
                    if (table_blocks_shift(table, RangeRef::whole_rows(b.start, b.start + b.count - 1), false, false))
                        return CmdError::msg(std::string(kTableShiftText));
        }
    }
    const std::uint32_t sheet_index = *sheet;
    const std::uint32_t limit = line_edit_limit(axis);
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        ctx.full_recalc = true;
        ctx.allow_locked_edits = true;
        // A merged range losing some of its lines may be cut to one cell
        // (and go): its text comes into its row's fit. The blocks go from
        // the last to the first. Deleted rows take the rows below them up
        // with their heights: only the rows above the first block stay
        // where they were to be compared.
        std::vector<MergedRowFit> merged_rows;
        if (!blocks->empty()) {
            const std::uint32_t first_line = blocks->back().start;
            const std::uint32_t last_line = blocks->front().start + blocks->front().count - 1;
            if (axis == EditAxis::Cols) {
                merged_rows = fits_of_merged_rows(ctx.workbook, sheet_index, RangeRef::whole_columns(first_line, last_line));
            } else {
                merged_rows = fits_of_merged_rows(ctx.workbook, sheet_index, RangeRef::whole_rows(first_line, last_line));
                std::erase_if(merged_rows, [&](const MergedRowFit& fit) { return fit.row >= first_line; });
            }
        }
        for (const DeleteBlock& b : *blocks) {
            auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
            if (!writable.ok()) return std::move(writable).error();
            Sheet& s = **writable;
            const std::uint32_t last = b.start + b.count - 1;
            if (axis == EditAxis::Cols) {
                ctx.moved_column_sheets.push_back(sheet_index);
                fit_rows_losing_cells(s, sheet_index, RangeRef::whole_columns(b.start, last), ctx);
            }
            // The block's contents are taken out, and the returned cells dropped, before the lines
            // behind it shift into their place.
            take_range_with_pictures(s, axis == EditAxis::Rows ? RangeRef::whole_rows(b.start, last)
                                                               : RangeRef::whole_columns(b.start, last));
            // Widened to a signed type before the minus, since negating the unsigned count would
            // wrap to a huge forward shift.
            const std::int64_t back = -std::int64_t{b.count};
            // A block reaching the sheet's last line has nothing behind it to pull back, and
            // b.start + b.count would lie off the sheet.
            if (std::uint64_t{b.start} + b.count < limit) {
                if (axis == EditAxis::Rows) s.cells.shift_rows_from(b.start + b.count, back);
                else s.cells.shift_columns_from(b.start + b.count, back);
            }
            shift_sheet_for_lines(s, axis, b.start, b.count, false);
            const std::string name = s.name;
            // Rewritten once per block, because b.start and b.count are right only for the layout
            // at this point in the loop.
            rewrite_workbook_references(ctx.workbook, name, DeleteLines{b.start, b.count, axis});
            ctx.line_moves.push_back(LineMove{sheet_index, axis == EditAxis::Rows, false, b.start, b.count});
        }
        // The blocks go in ascending order or not: every line from the first
        // one deleted may hold a cell that moved.
        std::uint32_t first = limit;
        for (const DeleteBlock& b : *blocks) first = std::min(first, b.start);
        if (first < limit) ctx.moved_cell_areas.push_back(Area::of(sheet_index, lines_from(axis, first)));
        // Runs after all blocks are gone, with the fits recorded before the first one went.
        fit_rows_of_reshaped_merges(merged_rows, ctx);
        return kg::Json(nullptr);
    });
    // A failed edit leaves the clipboard as it was.
    if (done.ok()) forget_clipboard_of_active_workbook(engine);
    return done;
}

CmdResult cmd_home_insert_rows(Engine& engine, kg::Json args) {
    return insert_rows_or_columns(engine, args, EditAxis::Rows);
}
CmdResult cmd_home_insert_columns(Engine& engine, kg::Json args) {
    return insert_rows_or_columns(engine, args, EditAxis::Cols);
}
CmdResult cmd_home_delete_rows(Engine& engine, kg::Json args) {
    return delete_lines_or_cells(engine, args, EditAxis::Rows);
}
CmdResult cmd_home_delete_columns(Engine& engine, kg::Json args) {
    return delete_lines_or_cells(engine, args, EditAxis::Cols);
}

}  // namespace kg::sheet
