/*
 * Writes content into cells, either one cell with cell.set or a block with range.setValues. Text
 * goes through cell_content_from_input, whose empty result means that the cell is removed rather
 * than stored. Both commands read their arguments first and do their writing in one edit
 * transaction, adding the cells they touch to ctx.changed_cells. With `array` set, cell.set hands
 * over to set_array_formula, which may spread the formula over the selection.
 */
#include "components/engine/cmd/support/cells/cell_content.h"

#include <cmath>

#include "components/core/cell_input.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/model/formula/parser.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/model/workbook/cell_text_limit.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Bounds the rows of `values` before the edit begins; a row's width has no such bound, its cells
// past the last column are merely skipped.
constexpr std::uint64_t kMaxValueRows = 1'048'576;
// Stored cells of an array range visited to empty them, at most.
constexpr std::size_t kMaxArrayClearCells = 1'000'000;

// An array formula over the selection's primary range when the target lies
// in it on the active sheet, else over the target alone: the anchor holds the
// formula with its range; other cells of the range with content are emptied
// (keeping their style) for the recalculation to fill.
CmdResult set_array_formula(EditContext& ctx, std::uint32_t sheet, CellRef target, const std::string& input) {
    // With B2:B5 selected and B3 as the target, the array covers B2:B5 and its formula goes to B2;
    // with D9 as the target it covers D9 alone.
    RangeRef range = RangeRef::cell(target);
    const RangeRef primary =
        ctx.selection.ranges.empty() ? RangeRef::cell(ctx.selection.active_cell) : ctx.selection.ranges.back();
    if (sheet == ctx.workbook.active_sheet && primary.contains(target)) range = primary;
    const bool multi = range.start != range.end;
    // Only ranges of several cells are refused in a table; a single-cell array formula may stand
    // there.
    if (multi && sheet < ctx.workbook.sheet_count()) {
        for (const Table& t : ctx.workbook.sheet(sheet).tables) {
            if (range_intersection(t.range, range)) return CmdError::msg("Multi-cell array formulas aren't allowed in tables.");
        }
    }
    const CellRef anchor = range.start;
    // Read as if typed in the anchor, which need not be the target. An error returns here, before
    // a cell is touched.
    auto content = cell_content_from_input(input, sheet, anchor.row, anchor.col, ctx);
    if (!content.ok()) return std::move(content).error();
    Cell cell = content->value_or(Cell{});
    if (cell.formula) {
        // The formula is copied, given its range and wrapped anew, so the one behind the old
        // pointer is left unchanged. Input that is no formula has no range to carry and skips
        // this.
        Formula with_range = *cell.formula;
        with_range.array = range;
        cell.formula = make_formula(std::move(with_range));
    }
    auto writable = sheet_by_index_or_err(ctx.workbook, sheet);
    if (!writable.ok()) return std::move(writable).error();
    Sheet& s = **writable;
    // Positions are gathered first and emptied afterwards, so that the cells are not altered while
    // they are being walked.
    std::vector<CellRef> to_clear;
    std::size_t visited = 0;
    s.cells.for_each_in_range(range, [&](std::uint32_t row, std::uint32_t col, const Cell& c) {
        if (++visited > kMaxArrayClearCells) return false;
        // The anchor is left out because it is overwritten below; cells that hold only a style
        // have nothing to empty.
        if (CellRef{row, col} != anchor && (!c.value.is_empty() || c.formula)) to_clear.push_back(CellRef{row, col});
        return true;
    });
    for (const CellRef& p : to_clear) {
        // The scan has just found this cell stored, so get has something to return.
        const std::uint32_t style = s.cells.get(p.row, p.col)->style;
        s.cells.set(p.row, p.col, Cell{Value(), nullptr, style});
    }
    set_cell_at(s, anchor.row, anchor.col, std::move(cell));
    ctx.changed_cells.push_back(ChangedCell{sheet, anchor.row, anchor.col});
    return kg::Json(nullptr);
}

}  // namespace

CmdResult cmd_cell_set(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto target = arg_cell_ref(engine, args, "cell", *sheet);
    if (!target.ok()) return std::move(target).error();
    const OpenWorkbook* doc = engine.active_document();
    // Without `cell`, the active cell is written.
    const CellRef at = target->value_or(doc->selection.active_cell);
    const kg::Json* input_json = nullptr;
    if (args.is_object()) {
        // `input` wins when both names are given.
        if (auto it = args.find("input"); it != args.end()) input_json = &*it;
        else if (auto v = args.find("value"); v != args.end()) input_json = &*v;
    }
    if (input_json == nullptr) return CmdError::invalid_params("cell.set", "missing `input` (or `value`)");
    const bool as_array = arg_bool(args, "array").value_or(false);
    // A string of its own, since the cut below shortens it in place; the transaction must be given
    // the shortened text.
    std::string input = json_to_cell_input(*input_json);
    // A text longer than a cell holds is cut, and said so (a formula has
    // its own, shorter bound).
    const bool cut = !input.starts_with('=') && cut_cell_text(input);

    const Workbook& current = *doc->workbook;
    if (*sheet < current.sheet_count()) {
        const Sheet& s = current.sheet(*sheet);
        // Tested before the transaction, so a refused edit never starts one. A locked style on a
        // protected sheet is not yet a refusal: protected_cell_message also gets the document's
        // unlocked ranges, and when it returns nothing the edit goes on.
        if (s.protection && current.styles.get(effective_style_id(s, at.row, at.col)).protection.locked) {
            if (auto refusal = protected_cell_message(s, at.row, at.col, doc->unlocked_ranges))
                return CmdError::msg(std::move(*refusal));
        }
    }

    const std::uint32_t sheet_index = *sheet;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        if (as_array) return set_array_formula(ctx, sheet_index, at, input);
        auto content = cell_content_from_input(input, sheet_index, at.row, at.col, ctx);
        if (!content.ok()) return std::move(content).error();
        auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!writable.ok()) return std::move(writable).error();
        // Content that comes back empty removes the cell and its picture; the cell is listed as
        // changed in both cases.
        if (*content) set_cell_at(**writable, at.row, at.col, std::move(**content));
        else remove_cell_and_picture(**writable, at.row, at.col);
        ctx.changed_cells.push_back(ChangedCell{sheet_index, at.row, at.col});
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    // Taken from the engine again after the edit, so that the value answered is the one now in the
    // cell, such as a formula's result and not its text.
    const Workbook& now = *engine.active_document()->workbook;
    kg::Json answer{{"cell", cell_ref_to_a1(at)},
                    {"value", value_display_text(cell_value_at(now.sheet(sheet_index), at.row, at.col))}};
    if (cut) {
        // Reached only if the edit succeeded, so no one is told of a cut in a text that was not
        // stored. The caller learns of it from `cutCells`, the user from the message.
        answer["cutCells"] = 1;
        UiRequest request;
        request.kind = UiRequest::Kind::Message;
        request.text = "The text of " + cell_ref_to_a1(at) + " was longer than the 32,767 characters a cell holds; it was cut.";
        engine.ui_requests.push_back(std::move(request));
    }
    return answer;
}

// Only the start of the range matters: the values spread right and down from it, however large the
// range itself is.
CmdResult cmd_range_set_values(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto range = arg_single_range(engine, args);
    if (!range.ok()) return std::move(range).error();
    // Points into `args`, which lives until the command returns and so outlasts the transaction.
    const kg::Json* values = nullptr;
    if (auto it = args.find("values"); it != args.end() && it->is_array()) values = &*it;
    if (values == nullptr) return CmdError::invalid_params("range.setValues", "missing `values` (array of rows)");
    if (values->size() > kMaxValueRows) return CmdError::invalid_params("range.setValues", "too many rows");
    const CellRef anchor = range->start;
    const std::uint32_t sheet_index = *sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        std::uint64_t written = 0;
        for (std::size_t i = 0; i < values->size(); ++i) {
            const kg::Json& row_json = (*values)[i];
            // A row that is no array counts as one cell: from A1, [1, 2] fills A1 and A2, while
            // [[1, 2]] fills A1 and B1. An empty row writes nothing but still takes up its line.
            const std::size_t width = row_json.is_array() ? row_json.size() : 1;
            for (std::size_t j = 0; j < width; ++j) {
                // Added in 64 bits, so that a large index cannot wrap round to a valid row or
                // column before the test.
                const std::uint64_t r = std::uint64_t{anchor.row} + i;
                const std::uint64_t c = std::uint64_t{anchor.col} + j;
                // Values beyond the sheet's edge are dropped without an error and not counted.
                if (r > kLastRow || c > kLastCol) continue;
                const kg::Json& element = row_json.is_array() ? row_json[j] : row_json;
                const auto row = static_cast<std::uint32_t>(r);
                const auto col = static_cast<std::uint32_t>(c);
                std::optional<Cell> content;
                // Numbers and booleans are stored as they are, without a detour through text, and
                // take the style in effect at their position. Other elements are read like typed
                // input.
                if (element.is_number() || element.is_boolean()) {
                    Cell cell;
                    cell.style = sheet_index < ctx.workbook.sheet_count()
                                     ? effective_style_id(ctx.workbook.sheet(sheet_index), row, col)
                                     : 0;
                    if (element.is_boolean()) {
                        cell.value = Value::boolean(element.get<bool>());
                    } else {
                        const double x = element.get<double>();
                        // Turns negative zero into plain zero; a number that is not finite is
                        // stored as the Num error.
                        cell.value = std::isfinite(x) ? Value::number(x == 0.0 ? 0.0 : x) : Value::error(CellError::Num);
                    }
                    content = std::move(cell);
                } else {
                    auto made = cell_content_from_input(json_to_cell_input(element), sheet_index, row, col, ctx);
                    if (!made.ok()) return std::move(made).error();
                    content = std::move(*made);
                }
                // Fetched for each cell once its content is made, because making it is handed the
                // same context; no sheet pointer is held across that call.
                auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
                if (!writable.ok()) return std::move(writable).error();
                if (content) set_cell_at(**writable, row, col, std::move(*content));
                else remove_cell_and_picture(**writable, row, col);
                ctx.changed_cells.push_back(ChangedCell{sheet_index, row, col});
                // Removed cells count as well, so the answer gives the positions handled, not the
                // cells that now hold something.
                ++written;
            }
        }
        return kg::Json{{"cells", written}};
    });
}

}  // namespace kg::sheet
