// edit.find and edit.replace: one matching rule (wildcards "*", "?" and the
// escape "~", case folding) over the stored cells of the active sheet or of
// every sheet.
#include <algorithm>

#include "components/engine/cmd/support/cells/cell_content.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/support/find/find_match.h"
#include "components/engine/cmd/support/records/command_records.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

struct SheetMatch {
    std::uint32_t sheet = 0;
    FindMatch match;
};

// The non-empty `what`, or the command's "missing `what`".
kg::Result<std::string, CmdError> read_what(const kg::Json& args, std::string_view command) {
    const std::optional<std::string_view> what = arg_str(args, "what");
    if (!what || what->empty()) return CmdError::invalid_params(std::string(command), "missing `what`");
    return std::string(*what);
}

bool searches_workbook(const kg::Json& args) { return arg_str(args, "within") == std::optional<std::string_view>("workbook"); }

std::vector<std::uint32_t> sheets_in_scope(const Workbook& workbook, bool whole_workbook) {
    std::vector<std::uint32_t> sheets;
    if (!whole_workbook) {
        sheets.push_back(workbook.active_sheet);
        return sheets;
    }
    for (std::uint32_t i = 0; i < workbook.sheet_count(); ++i) sheets.push_back(i);
    return sheets;
}

// Does (row, col) come after the active cell in the search order?
bool comes_after(CellRef at, CellRef active, bool by_columns) {
    if (by_columns) return at.col > active.col || (at.col == active.col && at.row > active.row);
    return at.row > active.row || (at.row == active.row && at.col > active.col);
}

}  // namespace

CmdResult cmd_edit_find(Engine& engine, kg::Json args) {
    auto what = read_what(args, "edit.find");
    if (!what.ok()) return std::move(what).error();
    engine.last_find = args;
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    FindOptions options;
    options.what = *what;
    options.match_case = arg_bool(args, "matchCase").value_or(false);
    options.whole_cell = arg_bool(args, "wholeCell").value_or(false);
    options.look_in_values = arg_str(args, "lookIn") == std::optional<std::string_view>("values");
    const bool by_columns = arg_bool(args, "byColumns").value_or(false);
    const bool list_all = arg_bool(args, "all").value_or(false);

    const Workbook& workbook = *doc->workbook;
    std::vector<SheetMatch> found;
    for (const std::uint32_t s : sheets_in_scope(workbook, searches_workbook(args))) {
        std::vector<FindMatch> matches = find_all_matches(workbook, s, options);
        if (by_columns) {
            std::stable_sort(matches.begin(), matches.end(), [](const FindMatch& a, const FindMatch& b) {
                return std::pair(a.at.col, a.at.row) < std::pair(b.at.col, b.at.row);
            });
        }
        for (FindMatch& m : matches) found.push_back(SheetMatch{s, std::move(m)});
    }
    if (found.empty()) return CmdError::msg("We couldn't find what you were looking for: " + *what);

    if (list_all) {
        std::vector<FoundCell> cells;
        cells.reserve(found.size());
        for (const SheetMatch& m : found) cells.push_back(FoundCell{m.sheet, m.match.at, m.match.text});
        return kg::Json{{"count", found.size()}, {"results", find_results_json(workbook, cells)}};
    }
    const std::uint32_t active_sheet = workbook.active_sheet;
    const CellRef active = doc->selection.active_cell;
    auto next = std::find_if(found.begin(), found.end(), [&](const SheetMatch& m) {
        return m.sheet > active_sheet || (m.sheet == active_sheet && comes_after(m.match.at, active, by_columns));
    });
    if (next == found.end()) next = found.begin();
    const SheetMatch chosen = *next;
    doc->set_active_sheet(chosen.sheet);
    doc->selection = Selection::one_cell(chosen.match.at);
    return kg::Json{{"cell", cell_ref_to_a1(chosen.match.at)},
                    {"sheet", chosen.sheet},
                    {"value", chosen.match.text},
                    {"count", found.size()}};
}

CmdResult cmd_edit_replace(Engine& engine, kg::Json args) {
    auto what_read = read_what(args, "edit.replace");
    if (!what_read.ok()) return std::move(what_read).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::string what = std::move(*what_read);
    const std::string with(arg_str(args, "with").value_or(""));
    const bool match_case = arg_bool(args, "matchCase").value_or(false);
    const bool whole_cell = arg_bool(args, "wholeCell").value_or(false);
    const bool every_cell = arg_bool(args, "all").value_or(true);
    const bool whole_workbook = searches_workbook(args);
    const CellRef active = doc->selection.active_cell;
    // A pattern matched inside a cell names no text to replace: such a cell
    // is left as it is and not counted as replaced.
    const bool pattern_inside = !whole_cell && what.find_first_of("*?") != std::string::npos;

    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        const FindMatcher matcher(what, match_case, whole_cell);
        std::uint64_t replaced = 0;
        for (const std::uint32_t s : sheets_in_scope(ctx.workbook, whole_workbook)) {
            struct Hit {
                std::uint32_t row;
                std::uint32_t col;
                std::string text;
            };
            std::vector<Hit> hits;
            const Sheet& sheet = ctx.workbook.sheet(s);
            if (every_cell) {
                sheet.cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell&) {
                    std::string text = cell_input_text_at(sheet, row, col);
                    if (matcher.matches(text)) hits.push_back(Hit{row, col, std::move(text)});
                    return true;
                });
            } else if (s == ctx.workbook.active_sheet && sheet.cells.get(active.row, active.col) != nullptr) {
                // Only the active cell, when it holds something.
                std::string text = cell_input_text_at(sheet, active.row, active.col);
                if (find_text_match(text, what, match_case, whole_cell)) hits.push_back(Hit{active.row, active.col, std::move(text)});
            }
            for (const Hit& hit : hits) {
                std::string new_text = whole_cell   ? with
                                       : match_case ? replace_all_exact(hit.text, what, with)
                                                    : replace_case_insensitive(hit.text, what, with);
                if (pattern_inside && new_text == hit.text) continue;
                // Not completed as typing is: "=(1" stays a text, never "=(1)".
                auto content = cell_content_from_input(new_text, s, hit.row, hit.col, ctx, false);
                std::optional<Cell> cell;
                if (content.ok()) {
                    cell = std::move(*content);
                } else {
                    // A replacement that breaks a formula keeps the text as typed.
                    cell = Cell{};
                    cell->value = Value::text(std::move(new_text));
                }
                auto writable = sheet_by_index_or_err(ctx.workbook, s);
                if (!writable.ok()) return std::move(writable).error();
                if (cell) set_cell_at(**writable, hit.row, hit.col, std::move(*cell));
                else remove_cell_and_picture(**writable, hit.row, hit.col);
                ctx.changed_cells.push_back(ChangedCell{s, hit.row, hit.col});
                ++replaced;
            }
        }
        return kg::Json{{"replaced", replaced}};
    });
}

}  // namespace kg::sheet
