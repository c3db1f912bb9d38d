#include "components/engine/lib/edit_transaction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/stop_request.h"
#include "components/calc/recalc/dependency_graph.h"
#include "components/calc/recalc/recalc.h"
#include "components/core/profile_switch.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/post_edit_checks.h"

namespace kg::sheet {
namespace {

using TxnClock = std::chrono::steady_clock;

std::optional<CmdError> txn_probe(Engine& engine, EditStep step) {
    if (!engine.edit_fault_probe) return std::nullopt;
    return engine.edit_fault_probe(step);
}

// The small part of the calculation state a pass changes besides the graph.
struct CalcBookkeeping {
    std::vector<CellKey> circular_cells;
    std::uint64_t random_state = 0;
    std::uint64_t last_formula_count = 0;
    std::uint64_t formulas_over_budget = 0;
};

CalcBookkeeping keep_bookkeeping(const CalcEngine& calc) {
    return CalcBookkeeping{calc.circular_cells, calc.random_state, calc.last_formula_count, calc.formulas_over_budget};
}

// After a pass against a working copy that is then dropped: the graph is
// rebuilt from the document's workbook and the bookkeeping put back.
void restore_calc(CalcEngine& calc, CalcBookkeeping kept, const Workbook& workbook) {
    calc.circular_cells = std::move(kept.circular_cells);
    calc.random_state = kept.random_state;
    calc.last_formula_count = kept.last_formula_count;
    calc.formulas_over_budget = kept.formulas_over_budget;
    rebuild_dependency_graph(calc.graph, workbook);
}

void profile_line(const char* what, TxnClock::time_point start, const std::string& tail = {}) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(TxnClock::now() - start).count();
    const std::string line = std::string("commit: ") + what + format_elapsed(static_cast<std::uint64_t>(ns)) + tail + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

Workbook clone_workbook(const Workbook& workbook) { return workbook; }

std::shared_ptr<Sheet> clone_sheet_cmd(const Sheet& sheet) { return clone_sheet(sheet); }

std::string format_elapsed(std::uint64_t ns) {
    struct Unit {
        std::uint64_t size;
        const char* name;
        int digits;
    };
    static constexpr Unit kUnits[] = {{1'000'000'000, "s", 9}, {1'000'000, "ms", 6}, {1'000, "\xC2\xB5s", 3}};
    for (const Unit& u : kUnits) {
        if (ns < u.size) continue;
        std::string out = std::to_string(ns / u.size);
        if (const std::uint64_t rest = ns % u.size; rest != 0) {
            std::string frac = std::to_string(rest);
            frac.insert(0, static_cast<std::size_t>(u.digits) - frac.size(), '0');
            while (frac.back() == '0') frac.pop_back();
            out += "." + frac;
        }
        return out + u.name;
    }
    return std::to_string(ns) + "ns";
}

CmdResult edit_active_sheet(Engine& engine, const ActiveSheetBody& body) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, ctx.workbook.active_sheet);
        if (!sheet.ok()) return std::move(sheet).error();
        return body(ctx, **sheet);
    });
}

CmdError edit_stopped() { return CmdError::msg(std::string(kEditStoppedText)); }

CmdResult run_edit_transaction(Engine& engine, const EditBody& body) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const bool profiling = sheet_profiling();
    const TxnClock::time_point start = TxnClock::now();
    // The document may not move while the body runs (bodies do not open or
    // close documents), but the pointer is looked up again to be safe.
    const std::uint64_t doc_id = doc->doc_id;
    const SharedWorkbook old = doc->workbook;

    EditContext ctx{clone_workbook(*old), {}, {}, doc->selection, false, false, {}, {}, false, {}};
    // The edit starts from where the window shows the panes (the first edit
    // of the command that commits takes them; later ones start from its record).
    const bool shows_panes = engine.shown_panes && engine.shown_panes->doc == doc_id && !engine.shown_panes->taken;
    if (shows_panes) write_view_positions(ctx.workbook, engine.shown_panes->positions);
    if (auto fault = txn_probe(engine, EditStep::Copied)) return std::move(*fault);

    CmdResult result = body(ctx);
    if (!result.ok()) return result;
    if (program_stop_requested()) return edit_stopped();
    if (auto fault = txn_probe(engine, EditStep::Body)) return std::move(*fault);

    doc = nullptr;
    for (OpenWorkbook& d : engine.workbooks) {
        if (d.doc_id == doc_id) doc = &d;
    }
    if (doc == nullptr || doc->workbook != old) return CmdError::msg("the document changed while the command ran");

    sync_table_headers(*old, ctx);
    if (auto fault = txn_probe(engine, EditStep::HeaderSync)) return std::move(*fault);
    if (!ctx.allow_locked_edits) {
        if (auto refused = check_locked_cell_edits(*old, ctx.workbook, doc->unlocked_ranges); !refused.ok())
            return refused.error();
    }
    if (auto fault = txn_probe(engine, EditStep::LockedCheck)) return std::move(*fault);
    if (!ctx.full_recalc) {
        if (auto refused = check_array_part_edits(*old, ctx.workbook); !refused.ok()) return refused.error();
    }
    if (auto fault = txn_probe(engine, EditStep::ArrayCheck)) return std::move(*fault);

    if (!ctx.changed_cells_keep_row_heights && ctx.changed_cells.size() <= kMaxAutoFitCells) {
        for (const ChangedCell& c : ctx.changed_cells) ctx.rows_to_fit.push_back(RowToFit{c.sheet, c.row});
    }
    fit_rows_of_resized_columns(*old, ctx);
    const std::vector<ShownFormulaText> moved_formulas = shown_texts_of_moved_formulas(ctx);
    if (profiling) profile_line("edit ", start, ", " + std::to_string(ctx.changed_cells.size()) + " changed");

    // From here the document's calculation state is changed in place; a
    // failure puts it back before the error or the exception leaves.
    CalcBookkeeping kept = keep_bookkeeping(doc->calc);
    // The cells whose calculation this edit leaves to the window's worker.
    std::vector<CellKey> left_to_worker;
    try {
        std::vector<CellKey> changed;
        changed.reserve(ctx.changed_cells.size());
        for (const ChangedCell& c : ctx.changed_cells) changed.push_back(CellKey{c.sheet, c.row, c.col});
        // Not read again: its room (a fill at its bound lists 5,000,000
        // cells) goes before the recalculation makes its own lists.
        std::vector<ChangedCell>().swap(ctx.changed_cells);
        if (ctx.full_recalc) {
            const bool followed = ctx.line_moves.empty()
                                      ? ctx.only_rows_shown && recalc_after_rows_shown(doc->calc, ctx.workbook, changed)
                                      : !ctx.only_rows_shown &&
                                            recalc_after_line_moves(doc->calc, ctx.workbook, ctx.line_moves, changed);
            // A document whose open calculation gave way to this command
            // is calculated in full on its worker once the command is done:
            // here only the graph follows, so that the command does not
            // wait for what the worker would have taken minutes over.
            if (!followed && doc->recalc_due) rebuild_dependency_graph(doc->calc.graph, ctx.workbook);
            else if (!followed) recalc_full(doc->calc, ctx.workbook);
        } else if (!changed.empty() && engine.recalc_opens_on_worker) {
            // A heavy closure (a cell thousands of large sums read) would
            // hold the window for seconds: the graph follows the edit here
            // and the worker calculates the rest, the window showing the
            // values as they stand meanwhile.
            left_to_worker = recalc_cells_within(doc->calc, ctx.workbook, changed, kEditWorkOnWindow);
        } else if (!changed.empty()) {
            recalc_cells(doc->calc, ctx.workbook, changed);
        }
        if (profiling) profile_line("+ recalc ", start);
        if (auto fault = txn_probe(engine, EditStep::Recalc)) {
            restore_calc(doc->calc, std::move(kept), *old);
            return std::move(*fault);
        }
        // The stop cuts a recalculation short (its formulas left in
        // #CALC!): such values are never committed.
        if (program_stop_requested()) {
            restore_calc(doc->calc, std::move(kept), *old);
            return edit_stopped();
        }

        fit_rows_of_changed_shown_texts(moved_formulas, ctx);
        std::sort(ctx.rows_to_fit.begin(), ctx.rows_to_fit.end());
        ctx.rows_to_fit.erase(std::unique(ctx.rows_to_fit.begin(), ctx.rows_to_fit.end()), ctx.rows_to_fit.end());
        // One walk over each sheet's merged ranges for all its rows.
        std::optional<MergedLineWalk> merged;
        for (std::size_t i = 0; i < ctx.rows_to_fit.size(); ++i) {
            const RowToFit& r = ctx.rows_to_fit[i];
            if (r.sheet >= ctx.workbook.sheet_count()) continue;
            if (i == 0 || ctx.rows_to_fit[i - 1].sheet != r.sheet) merged.emplace(ctx.workbook.sheet(r.sheet).merges);
            autofit_row_height(ctx.workbook, r.sheet, r.row, &*merged);
        }
        if (profiling) profile_line("+ rows ", start);
        if (auto fault = txn_probe(engine, EditStep::RowFit)) {
            restore_calc(doc->calc, std::move(kept), *old);
            return std::move(*fault);
        }
    } catch (...) {
        restore_calc(doc->calc, std::move(kept), *old);
        throw;
    }

    doc->workbook = std::make_shared<const Workbook>(std::move(ctx.workbook));
    doc->selection = std::move(ctx.selection);
    // Started once the command is done (Engine::settle_open_recalcs).
    add_cells_due(*doc, std::move(left_to_worker));
    if (shows_panes) engine.shown_panes->taken = true;
    return result;
}

}  // namespace kg::sheet
