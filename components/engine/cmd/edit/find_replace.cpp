// edit.find and edit.replace: one matching rule (wildcards "*", "?" and the
// escape "~", case folding) over the stored cells of the active sheet or of
// every sheet.
#include <algorithm>

#include "base/stop_request.h"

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

// Is `a` before `b` in the search order of one sheet?
bool comes_before(CellRef a, CellRef b, bool by_columns) { return comes_after(b, a, by_columns); }

// The first match of the sheet in the search order among the cells of
// `within` after `after` in storage order. By columns the leftmost column's
// topmost match: each match found narrows the walk to the columns left of
// it, so the walk ends at the first match of the first column that has one.
std::optional<FindMatch> first_match_within(const Workbook& workbook, std::uint32_t sheet, const FindOptions& options,
                                            FindSearch& search, bool by_columns, RangeRef within,
                                            std::optional<CellRef> after = std::nullopt) {
    if (!by_columns) return next_find_match(workbook, sheet, options, after, &search, within);
    std::optional<FindMatch> best;
    while (auto m = next_find_match(workbook, sheet, options, after, &search, within)) {
        after = m->at;
        best = std::move(m);
        if (best->at.col == within.start.col) break;
        within.end.col = best->at.col - 1;
    }
    return best;
}

// The sheet's first match after the active cell in the search order
// (from its first cell without one).
std::optional<FindMatch> first_match_after(const Workbook& workbook, std::uint32_t sheet, const FindOptions& options,
                                           FindSearch& search, bool by_columns, std::optional<CellRef> active) {
    const RangeRef whole{{0, 0}, {kLastRow, kLastCol}};
    if (!active) return first_match_within(workbook, sheet, options, search, by_columns, whole);
    if (!by_columns) return next_find_match(workbook, sheet, options, active, &search);
    // Below the active cell in its column, then the columns to its right.
    if (active->row < kLastRow) {
        const RangeRef below{{active->row + 1, active->col}, {kLastRow, active->col}};
        if (auto m = next_find_match(workbook, sheet, options, std::nullopt, &search, below)) return m;
    }
    if (active->col >= kLastCol) return std::nullopt;
    return first_match_within(workbook, sheet, options, search, by_columns, RangeRef{{0, active->col + 1}, whole.end});
}

// The match Find Next goes to: the first after the active cell on the
// active sheet, else the first on a later sheet in scope, else (wrapping)
// the first of the whole scope.
struct NextMatchPick {
    std::uint32_t active_sheet = 0;
    CellRef active;
    bool by_columns = false;
    std::optional<SheetMatch> after_active, later_sheet, first;

    // Offered every match of the scope, in any order.
    void offer(std::uint32_t sheet, const FindMatch& m) {
        const auto earlier = [&](const std::optional<SheetMatch>& kept) {
            return !kept || sheet < kept->sheet || (sheet == kept->sheet && comes_before(m.at, kept->match.at, by_columns));
        };
        if (sheet == active_sheet && comes_after(m.at, active, by_columns)) {
            if (earlier(after_active)) after_active = SheetMatch{sheet, m};
        } else if (sheet > active_sheet && earlier(later_sheet)) {
            later_sheet = SheetMatch{sheet, m};
        }
        if (earlier(first)) first = SheetMatch{sheet, m};
    }
    const std::optional<SheetMatch>& chosen() const { return after_active ? after_active : later_sheet ? later_sheet : first; }
};

bool same_book(const std::weak_ptr<const Workbook>& kept, const SharedWorkbook& book) {
    return !kept.owner_before(book) && !book.owner_before(kept);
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
    if (arg_str(args, "lookIn") == std::optional<std::string_view>("values")) options.look_in = FindLookIn::values;
    const bool by_columns = arg_bool(args, "byColumns").value_or(false);
    const bool list_all = arg_bool(args, "all").value_or(false);
    const bool whole_workbook = searches_workbook(args);
    const std::string not_found = "We couldn't find what you were looking for: " + *what;

    const Workbook& workbook = *doc->workbook;
    if (list_all) {
        std::vector<SheetMatch> found;
        for (const std::uint32_t s : sheets_in_scope(workbook, whole_workbook)) {
            std::vector<FindMatch> matches = find_all_matches(workbook, s, options);
            if (by_columns) {
                std::stable_sort(matches.begin(), matches.end(), [](const FindMatch& a, const FindMatch& b) {
                    return std::pair(a.at.col, a.at.row) < std::pair(b.at.col, b.at.row);
                });
            }
            for (FindMatch& m : matches) found.push_back(SheetMatch{s, std::move(m)});
        }
        if (found.empty()) return CmdError::msg(not_found);
        std::vector<FoundCell> cells;
        cells.reserve(found.size());
        for (const SheetMatch& m : found) cells.push_back(FoundCell{m.sheet, m.match.at, m.match.text});
        return kg::Json{{"count", found.size()}, {"results", find_results_json(workbook, cells)}};
    }

    // Next mode answers with the number of matches in the whole scope: the
    // first search over a book counts them all on its way (keeping only the
    // matches it may go to); one after it on the same book takes that count
    // and looks only as far as the next match.
    NextMatchPick pick{workbook.active_sheet, doc->selection.active_cell, by_columns, {}, {}, {}};
    FindSearch search(workbook, options);
    const std::vector<std::uint32_t> scope = sheets_in_scope(workbook, whole_workbook);
    Engine::FindQuery query{*what, options.match_case, options.whole_cell, options.look_in == FindLookIn::values,
                            whole_workbook};
    const Engine::FindCount* counted = nullptr;
    if (engine.find_count && same_book(engine.find_count->book, doc->workbook) && engine.find_count->query == query)
        counted = &*engine.find_count;
    std::uint64_t count = 0;
    if (counted != nullptr) {
        count = counted->count;
        if (count == 0) return CmdError::msg(not_found);
        const auto take = [&](std::uint32_t s, std::optional<FindMatch> m) {
            if (m) pick.offer(s, *m);
            return m.has_value();
        };
        bool taken = false;
        for (const std::uint32_t s : scope) {
            if (s < pick.active_sheet) continue;
            const std::optional<CellRef> after = s == pick.active_sheet ? std::optional(pick.active) : std::nullopt;
            if ((taken = take(s, first_match_after(workbook, s, options, search, by_columns, after)))) break;
        }
        for (std::size_t i = 0; !taken && i < scope.size(); ++i)
            taken = take(scope[i], first_match_after(workbook, scope[i], options, search, by_columns, std::nullopt));
    } else {
        for (const std::uint32_t s : scope) {
            for (auto m = next_find_match(workbook, s, options, std::nullopt, &search); m;
                 m = next_find_match(workbook, s, options, m->at, &search)) {
                pick.offer(s, *m);
                ++count;
            }
        }
        engine.find_count = Engine::FindCount{doc->workbook, std::move(query), count};
        if (count == 0) return CmdError::msg(not_found);
    }
    const std::optional<SheetMatch>& chosen = pick.chosen();
    if (!chosen) return CmdError::msg(not_found);
    const SharedWorkbook searched = doc->workbook;
    doc->set_active_sheet(chosen->sheet);
    // Another active sheet makes another book record with the same cells:
    // the count of a search over every sheet holds for it too.
    if (whole_workbook && engine.find_count && same_book(engine.find_count->book, searched))
        engine.find_count->book = doc->workbook;
    doc->selection = Selection::one_cell(chosen->match.at);
    return kg::Json{{"cell", cell_ref_to_a1(chosen->match.at)},
                    {"sheet", chosen->sheet},
                    {"value", chosen->match.text},
                    {"count", count}};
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
        // The cells to rewrite, found by Find's matching over each cell's
        // input text before any is written (the search reads the book as
        // it stands).
        struct Hit {
            std::uint32_t sheet;
            CellRef at;
            std::string text;
        };
        std::vector<Hit> hits;
        // The walk and the rewrite look at the program's stop request at
        // their first match and then every kMatchesPerStopPoint: a program
        // asked to stop replaces nothing more, and the transaction keeps
        // none of what was rewritten.
        constexpr std::size_t kMatchesPerStopPoint = 1024;
        const auto stopped_at = [](std::size_t n) {
            return n % kMatchesPerStopPoint == 0 && stop_at_budget_point(BudgetPoint::Replace);
        };
        {
            FindSearch search(ctx.workbook, FindOptions{what, match_case, whole_cell, FindLookIn::inputs});
            if (every_cell) {
                bool stopped = false;
                for (const std::uint32_t s : sheets_in_scope(ctx.workbook, whole_workbook)) {
                    for_each_find_match(ctx.workbook, s, search, RangeRef{{0, 0}, {kLastRow, kLastCol}},
                                        [&](CellRef at, const std::string& text) {
                                            if ((stopped = stopped_at(hits.size()))) return false;
                                            hits.push_back(Hit{s, at, text});
                                            return true;
                                        });
                    if (stopped) return edit_stopped();
                }
            } else {
                // Only the active cell, when it holds something: one text,
                // matched by the plain rule (nothing to prepare for a walk).
                const std::uint32_t s = ctx.workbook.active_sheet;
                const Sheet& sheet = ctx.workbook.sheet(s);
                if (sheet.cells.get(active.row, active.col) != nullptr) {
                    std::string text = cell_input_text_at(sheet, active.row, active.col);
                    if (find_text_match(text, what, match_case, whole_cell)) hits.push_back(Hit{s, active, std::move(text)});
                }
            }
        }
        std::uint64_t replaced = 0;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (stopped_at(i)) return edit_stopped();
            const Hit& hit = hits[i];
            std::string new_text = whole_cell   ? with
                                   : match_case ? replace_all_exact(hit.text, what, with)
                                                : replace_case_insensitive(hit.text, what, with);
            if (pattern_inside && new_text == hit.text) continue;
            const std::uint32_t row = hit.at.row;
            const std::uint32_t col = hit.at.col;
            // Not completed as typing is: "=(1" stays a text, never "=(1)".
            auto content = cell_content_from_input(new_text, hit.sheet, row, col, ctx, false);
            std::optional<Cell> cell;
            if (content.ok()) {
                cell = std::move(*content);
            } else {
                // A replacement that breaks a formula keeps the text as typed.
                cell = Cell{};
                cell->value = Value::text(std::move(new_text));
            }
            auto writable = sheet_by_index_or_err(ctx.workbook, hit.sheet);
            if (!writable.ok()) return std::move(writable).error();
            if (cell) set_cell_at(**writable, row, col, std::move(*cell));
            else remove_cell_and_picture(**writable, row, col);
            ctx.changed_cells.push_back(ChangedCell{hit.sheet, row, col});
            ++replaced;
        }
        return kg::Json{{"replaced", replaced}};
    });
}

}  // namespace kg::sheet
