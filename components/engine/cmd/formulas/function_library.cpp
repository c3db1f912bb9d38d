// The function library: the catalogue with its filters, starting a function
// in the cell editor, and AutoSum.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "components/engine/cmd/formulas/formulas_commands.h"
#include "components/engine/cmd/support/cells/cell_content.h"
#include "components/engine/cmd/support/functions/function_catalog.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Leaves the workbook alone: the text only goes into the engine's request queue as a BeginEdit, so
// until something acts on that request no cell holds it.
void queue_begin_edit(Engine& engine, std::string text) {
    UiRequest request;
    request.kind = UiRequest::Kind::BeginEdit;
    request.edit_text = std::move(text);
    engine.ui_requests.push_back(std::move(request));
}

// Goes by the kind of the value, so text made of digits doesn't count and ends a run just as a
// word would.
bool is_number_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    return cell_value_at(sheet, row, col).kind() == ValueKind::Number;
}

bool is_empty_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    return cell_value_at(sheet, row, col).is_empty();
}

// The numbers AutoSum totals for one cell: upwards first (one blank between
// numbers bridged, never an empty first row), else the run to the left.
std::optional<RangeRef> autosum_source(const Sheet& sheet, CellRef at) {
    const std::uint32_t r = at.row, c = at.col;
    // The cell directly above must itself hold a number. The r > 0 test comes first because r - 1
    // on row 0 would wrap to a huge unsigned row.
    if (r > 0 && is_number_at(sheet, r - 1, c)) {
        std::uint32_t top = r - 1;
        // With numbers in row indexes 2, 4 and 5 and a blank at 3, a total at row 6 starts with
        // top = 5, steps to 4, then jumps the blank to 2. Two blanks in a row, or any text, end
        // the run.
        while (top > 0) {
            if (is_number_at(sheet, top - 1, c)) {
                --top;
            } else if (top - 1 > 0 && is_empty_at(sheet, top - 1, c) && is_number_at(sheet, top - 2, c)) {
                // The jump needs top - 1 > 0, tested just above, or top - 2 would wrap below row
                // 0. The blank stays inside the returned range.
                top -= 2;
            } else {
                break;
            }
        }
        return RangeRef{{top, c}, {r - 1, c}};
    }
    // Reached only when there is no number directly above. This run bridges no blanks: with
    // numbers in B and D and C empty, a total in E takes D alone.
    if (c > 0 && is_number_at(sheet, r, c - 1)) {
        std::uint32_t left = c - 1;
        while (left > 0 && is_number_at(sheet, r, left - 1)) --left;
        return RangeRef{{r, left}, {r, c - 1}};
    }
    return std::nullopt;
}

// With nothing to total, the editor opens on an empty call such as =SUM() and the result is null.
// Otherwise the formula is reported, whether it was stored or only offered in the editor.
CmdResult autosum_one_cell(Engine& engine, const kg::Json& args, const Sheet& sheet, CellRef at,
                           const std::string& function) {
    const auto source = autosum_source(sheet, at);
    if (!source) {
        queue_begin_edit(engine, "=" + function + "()");
        return kg::Json(nullptr);
    }
    const std::string formula = "=" + function + "(" + range_ref_to_a1(*source) + ")";
    if (arg_bool(args, "enter") == false) {
        queue_begin_edit(engine, formula);
    } else {
        // The nested command may replace the document's workbook. The caller holds the old
        // version, and nothing after this point reads the sheet.
        auto done = execute_command(engine, "cell.set", kg::Json{{"cell", cell_ref_to_a1(at)}, {"input", formula}});
        if (!done.ok()) return std::move(done).error();
    }
    return kg::Json{{"formula", formula}};
}

// Totals under each column of the selection up to the sheet's last used
// column: in its last row when that row is empty there, else below it.
CmdResult autosum_block(Engine& engine, const Sheet& sheet, const RangeRef& range, const std::string& function) {
    const auto used = sheet.cells.used_range();
    if (!used) return kg::Json(nullptr);
    const std::uint32_t r1 = range.start.row, r2 = range.end.row, c1 = range.start.col;
    // Clipping to the used columns keeps a whole-row selection from writing a total into every
    // column of the sheet. A selection that starts beyond them gives last_col < c1, and then no
    // formulas are made.
    const std::uint32_t last_col = std::min(range.end.col, used->end.col);
    bool last_row_empty = true;
    for (std::uint32_t c = c1; c <= last_col && last_row_empty; ++c) last_row_empty = is_empty_at(sheet, r2, c);
    // For A1:B4 with row 4 empty in both columns, the totals go in row 4 and read A1:A3 and B1:B3.
    // If either cell of row 4 is filled, they go in row 5 and read rows 1 to 4.
    std::uint32_t total_row = r2;
    std::uint32_t covered = r2 == 0 ? 0 : r2 - 1;
    if (!last_row_empty) {
        if (r2 >= kLastRow) return CmdError::msg("There's no room below the selection for the totals.");
        total_row = r2 + 1;
        covered = r2;
    }
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    const std::vector<AutoSumFormula> totals = autosum_column_formulas(function, c1, last_col, r1, covered, total_row);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        for (const auto& [row, c, formula] : totals) {
            auto content = cell_content_from_input(formula, sheet_index, row, c, ctx);
            if (!content.ok()) return std::move(content).error();
            // Fetched after cell_content_from_input, which works on the same context, so no sheet
            // pointer is held across that call.
            auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
            if (!writable.ok()) return std::move(writable).error();
            // When the input gives no content no cell is written, yet the position still counts as
            // changed and its row is still queued for fitting.
            if (*content) set_cell_at(**writable, row, c, std::move(**content));
            ctx.changed_cells.push_back(ChangedCell{sheet_index, row, c});
            ctx.rows_to_fit.push_back(RowToFit{sheet_index, row});
        }
        return kg::Json(nullptr);
    });
}

}  // namespace

// Builds text only and touches no workbook. "SUM", columns 0 to 1, rows 0 and 2, total row 3 gives
// =SUM(A1:A3) for A4 and =SUM(B1:B3) for B4. The two rows may come in either order, and last_col <
// first_col gives an empty list.
std::vector<AutoSumFormula> autosum_column_formulas(std::string_view function, std::uint32_t first_col,
                                                    std::uint32_t last_col, std::uint32_t row_a, std::uint32_t row_b,
                                                    std::uint32_t total_row) {
    std::vector<AutoSumFormula> out;
    for (std::uint32_t c = first_col; c <= last_col; ++c) {
        const RangeRef cells{{std::min(row_a, row_b), c}, {std::max(row_a, row_b), c}};
        out.push_back({total_row, c, "=" + std::string(function) + "(" + range_ref_to_a1(cells) + ")"});
        // Without this, a last_col of UINT32_MAX would let ++c wrap to 0 and the loop would never
        // end.
        if (c == UINT32_MAX) break;
    }
    return out;
}

// Only the entry's side is lower-cased here, so category and search must arrive in lower case
// already. Category has to match in full, while search may be any part of the name or the
// description. An entry must pass both filters when both are given, and the order is kept.
std::vector<kg::Json> filter_function_list(std::vector<kg::Json> entries, const std::optional<std::string>& category,
                                           const std::optional<std::string>& search) {
    // The member's text lower-cased; none when the entry has no such string member.
    const auto lowered = [](const kg::Json& entry, const char* key) -> std::optional<std::string> {
        if (!entry.is_object()) return std::nullopt;
        const auto it = entry.find(key);
        if (it == entry.end() || !it->is_string()) return std::nullopt;
        return kg::ascii_lower(it->get_ref<const std::string&>());
    };
    const auto holds = [&](const kg::Json& entry, const char* key) {
        // Reads *search unchecked, so it may be called only once search is known to be set, as the
        // predicate below makes sure.
        const auto text = lowered(entry, key);
        return text && text->find(*search) != std::string::npos;
    };
    std::erase_if(entries, [&](const kg::Json& entry) {
        // An entry without a category string yields no value, which never equals the wanted text,
        // so it drops out as soon as a category is asked for.
        if (category && lowered(entry, "category") != *category) return true;
        return search && !holds(entry, "name") && !holds(entry, "description");
    });
    return entries;
}

CmdResult cmd_formulas_functions(Engine&, kg::Json args) {
    const auto lower = [&](const char* key) -> std::optional<std::string> {
        const auto text = arg_str(args, key);
        return text ? std::optional<std::string>(kg::ascii_lower(*text)) : std::nullopt;
    };
    const std::optional<std::string> category = lower("category");
    const std::optional<std::string> search = lower("search");
    kg::Json out = kg::Json::array();
    // With no match the answer is an empty array, not null or an error.
    for (kg::Json& e : filter_function_list(list_function_catalog(), category, search)) out.push_back(std::move(e));
    return out;
}

CmdResult cmd_formulas_insert_function(Engine& engine, kg::Json args) {
    // A name such as "sum" opens the editor on =SUM( with the bracket left open for the arguments.
    // The name isn't checked against the catalogue here.
    if (const auto name = ascii_upper_copy(arg_str(args, "name"))) {
        queue_begin_edit(engine, "=" + *name + "(");
    } else {
        queue_dialog(engine, "insertFunction");
    }
    return kg::Json(nullptr);
}

CmdResult cmd_formulas_auto_sum(Engine& engine, kg::Json args) {
    // The fallback to SUM means there is always a text to upper-case, which is why the result is
    // dereferenced without a test.
    const std::string function = *ascii_upper_copy(arg_str(args, "function").value_or("SUM"));
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const Sheet& sheet = doc->workbook->sheet(doc->workbook->active_sheet);
    RangeRef target;
    if (arg_str(args, "range")) {
        auto range = arg_single_range(engine, args);
        if (!range.ok()) return std::move(range).error();
        target = *range;
    } else {
        // When several ranges are selected only the last one in the list is totalled.
        target = doc->selection.ranges.empty() ? RangeRef::cell(doc->selection.active_cell) : doc->selection.ranges.back();
    }
    // The sheet stays alive through the inner command: the document's
    // workbook may be replaced, so hold this version.
    const SharedWorkbook held = doc->workbook;
    // A single cell looks for numbers around itself, while a larger range is taken as the numbers
    // to total.
    if (target.start == target.end) return autosum_one_cell(engine, args, sheet, target.start, function);
    return autosum_block(engine, sheet, target, function);
}

}  // namespace kg::sheet
