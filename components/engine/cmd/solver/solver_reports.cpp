// The Answer and Limits reports, written as new sheets in one edit.
#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "components/engine/cmd/solver/solver_commands.h"
#include "components/engine/cmd/solver/solver_edits.h"
#include "components/engine/cmd/support/names/default_names.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

using Report = SolverReportSheet;

// Non-finite input becomes a #VALUE! cell, which is how the callers' NAN marks for a missing
// figure reach the sheet. The comparison with 0.0 also matches -0.0, so negative zero is written
// as plain 0.
Value report_number(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Value);
    return Value::number(x == 0.0 ? 0.0 : x);
}

// Rows and columns count from 0 here, so (0, 0) is A1 and column 1 is B.
void put(Report& r, std::uint32_t row, std::uint32_t col, Value v, bool bold = false) {
    r.cells.push_back(SolverReportCell{std::move(v), row, col, bold});
}

// Takes the first two rows of column A. Both reports start their own content at row index 3, which
// leaves one blank row under the title.
void append_report_title(Report& r, ReportKind kind, std::string_view sheet_name) {
    put(r, 0, 0, Value::text(std::string("Spreadsheet editor ") + (kind == ReportKind::Answer ? "Answer" : "Limits") + " Report"),
        true);
    put(r, 1, 0, Value::text("Worksheet: " + std::string(sheet_name)));
}

// Headers in `start` from column B, bold; each row below, stopping at its
// first absent value. The next section's row.
std::uint32_t append_report_table(Report& r, std::uint32_t start, const std::vector<std::string>& headers,
                                  const std::vector<std::vector<std::optional<Value>>>& rows) {
    for (std::size_t i = 0; i < headers.size(); ++i) put(r, start, static_cast<std::uint32_t>(i + 1), Value::text(headers[i]), true);
    std::uint32_t row = start;
    for (const auto& values : rows) {
        ++row;
        // An absent value and an empty one differ: nullopt ends the row, while an empty Value
        // writes nothing but still uses up its column. limits_report relies on this to keep later
        // figures under their headers.
        for (std::size_t i = 0; i < values.size() && values[i]; ++i) {
            if (!values[i]->is_empty()) put(r, row, static_cast<std::uint32_t>(i + 1), *values[i]);
        }
    }
    // `row` is now the last row written, so adding 2 leaves one blank row. With start 7 and a
    // single data row, the data lands on row 8 and the next section begins at 10.
    return row + 2;
}

std::string_view engine_name(SolverMethod m) {
    switch (m) {
    case SolverMethod::Simplex: return "Simplex LP";
    case SolverMethod::Grg: return "GRG Nonlinear";
    case SolverMethod::Evolutionary: return "Evolutionary";
    }
    // Reached only if the enum holds a value outside its named cases; it gives the same text as
    // Grg, the model's default method.
    return "GRG Nonlinear";
}

// Pairs each variable cell with its value for a what-if evaluation, stopping at the shorter of the
// two lists. Variable cells carry no sheet of their own, so they are all placed on the objective's
// sheet. A non-finite value goes in as #NUM!, not as the #VALUE! that report_number shows.
std::vector<WhatIfInput> variable_inputs(const SolverModel& model, const std::vector<double>& values) {
    std::vector<WhatIfInput> in;
    for (std::size_t i = 0; i < model.variables.size() && i < values.size(); ++i) {
        const double v = values[i];
        in.push_back({model.objective_sheet, model.variables[i].row, model.variables[i].col,
                      std::isfinite(v) ? Value::number(v == 0.0 ? 0.0 : v) : Value::error(CellError::Num)});
    }
    return in;
}

// Evaluates the sheet twice through one what-if frame: at the original values for the objective
// alone, then at the final values for the objective and all constraint cells in a single batch.
// The three sections are then written downwards, each starting at the row the previous table
// returned.
Report answer_report(const OpenWorkbook& doc, const SolverReportRun& run) {
    const SolverModel& m = *run.model;
    const Sheet& sheet = doc.workbook->sheet(m.objective_sheet);
    WhatIfFrame frame = what_if_frame_new(doc);
    const SheetCellRef objective{m.objective_sheet, m.objective_row, m.objective_col};
    const double original_objective =
        solver_value_to_number(what_if_eval(frame, variable_inputs(m, run.original), {objective})[0]);
    // The order of this list is a contract with the constraint loop further down, which reads
    // results back by position: the objective first, then for each constraint its left cells
    // followed by its right cells. Changing the order here without changing it there would attach
    // values to the wrong cells.
    std::vector<SheetCellRef> outputs{objective};
    for (const SolverConstraint& c : m.constraints) {
        for (const CellRef& cell : c.lhs) outputs.push_back({m.objective_sheet, cell.row, cell.col});
        for (const CellRef& cell : c.rhs.cells) outputs.push_back({m.objective_sheet, cell.row, cell.col});
    }
    const std::vector<Value> read = what_if_eval(frame, variable_inputs(m, run.final_values), outputs);
    // Index 0 is the objective, so constraint values start at 1. If the first constraint has two
    // left cells and one right cell, it consumes indexes 1 to 3 and the second constraint starts
    // at 4.
    std::size_t next = 1;

    Report r;
    append_report_title(r, ReportKind::Answer, sheet.name);
    put(r, 3, 0, Value::text("Result: " + run.message));
    put(r, 4, 0, Value::text("Engine: " + std::string(engine_name(m.method))));
    std::string goal = m.goal == SolverGoal::Max ? "Max" : m.goal == SolverGoal::Min ? "Min" : "Value Of " + plain_decimal(m.goal_value);
    put(r, 6, 0, Value::text("Objective Cell (" + goal + ")"), true);
    const CellRef obj_cell{m.objective_row, m.objective_col};
    std::uint32_t row = append_report_table(
        r, 7, {"Cell", "Name", "Original Value", "Final Value"},
        {{Value::text(cell_to_absolute_a1(obj_cell.row, obj_cell.col)), Value::text(cell_label(sheet, obj_cell.row, obj_cell.col)),
          report_number(original_objective), report_number(solver_value_to_number(read[0]))}});
    put(r, row, 0, Value::text("Variable Cells"), true);
    std::vector<std::string> labels;
    for (const CellRef& v : m.variables) labels.push_back(cell_label(sheet, v.row, v.col));
    std::vector<std::vector<std::optional<Value>>> var_rows;
    for (std::vector<Value>& cells : answer_report_variable_rows(m.variables, labels, run.original, run.final_values,
                                                                 run.problem->kinds, m.constraints)) {
        // Each plain Value is wrapped as a present optional, so no variable row is cut short by
        // the table writer.
        var_rows.emplace_back(std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    }
    row = append_report_table(r, row + 1, {"Cell", "Name", "Original Value", "Final Value", "Integer"}, var_rows);
    put(r, row, 0, Value::text("Constraints"), true);
    std::vector<std::vector<std::optional<Value>>> con_rows;
    for (const SolverConstraint& c : m.constraints) {
        std::vector<double> lhs_values;
        // Consumes results even for integer and binary constraints, since their left cells were
        // queued too. If the results run out, NAN stands in and shows as #VALUE!.
        for (std::size_t k = 0; k < c.lhs.size(); ++k) lhs_values.push_back(next < read.size() ? solver_value_to_number(read[next++]) : NAN);
        std::vector<double> rhs_values;
        for (std::size_t k = 0; k < c.rhs.cells.size(); ++k) rhs_values.push_back(next < read.size() ? solver_value_to_number(read[next++]) : NAN);
        for (std::size_t k = 0; k < c.lhs.size(); ++k) {
            const std::string ref = cell_to_absolute_a1(c.lhs[k].row, c.lhs[k].col);
            std::string formula;
            // Integer, binary and equality constraints keep these starting values; only <= and >=
            // can change them.
            std::string status = "Binding";
            double slack = 0.0;
            if (c.relation == ConstraintRelation::Int) {
                formula = ref + "=Integer";
            } else if (c.relation == ConstraintRelation::Bin) {
                formula = ref + "=Binary";
            } else {
                double o = c.rhs.number;
                std::string right = value_display_text(Value::number(c.rhs.number));
                if (c.rhs.kind == ConstraintRhs::Kind::Cells && !c.rhs.cells.empty()) {
                    // Left and right cells pair up by position; a left cell with no partner uses
                    // the first right cell. For B2:B4 <= D1, all three rows are compared with D1.
                    const std::size_t j = k < c.rhs.cells.size() ? k : 0;
                    o = rhs_values[j];
                    right = cell_to_absolute_a1(c.rhs.cells[j].row, c.rhs.cells[j].col);
                }
                formula = ref + std::string(relation_operator(c.relation)) + right;
                if (c.relation != ConstraintRelation::Eq) {
                    // The distance is taken without sign, so <= and >= share one formula. The
                    // tolerance grows with the limit: at a limit of 100 it is 101 * 1e-6 =
                    // 0.000101, so 99.99995 counts as binding, while 99.5 is not binding and has a
                    // slack of 0.5.
                    const double d = std::fabs(lhs_values[k] - o);
                    // Written as a negated <= on purpose of NaN handling: any comparison with NaN
                    // is false, so an unreadable side gives "Not Binding" and a #VALUE! slack. A
                    // plain > would report it as binding with slack 0.
                    if (!(d <= (std::fabs(o) + 1.0) * 1e-6)) {
                        status = "Not Binding";
                        slack = d;
                    }
                }
            }
            con_rows.push_back({Value::text(ref), Value::text(cell_label(sheet, c.lhs[k].row, c.lhs[k].col)),
                                report_number(lhs_values[k]), Value::text(formula), Value::text(status),
                                report_number(slack)});
        }
    }
    append_report_table(r, row + 1, {"Cell", "Name", "Cell Value", "Formula", "Status", "Slack"}, con_rows);
    return r;
}

// For each variable in turn, holds the others at their final values and solves twice, for the
// smallest and then the largest value that variable can take. Each limit is followed by the
// objective's value at that point. build_solver_reports calls this only for models without integer
// or binary variables and not for the Evolutionary method.
Report limits_report(const OpenWorkbook& doc, const SolverReportRun& run) {
    const SolverModel& m = *run.model;
    const SolverProblem& p = *run.problem;
    const Sheet& sheet = doc.workbook->sheet(m.objective_sheet);
    const std::size_t n = m.variables.size();
    // Splits the evaluation limit evenly over the two solves per variable, but gives each at least
    // n + 3. A limit of 20000 with 5 variables gives 2000 per solve; a limit of 100 with 20
    // variables gives 2, raised to 23, so the total can then exceed the limit. The inner max
    // avoids dividing by zero when there are no variables.
    const std::uint64_t budget = std::max<std::uint64_t>(run.evaluation_limit / (2 * std::max<std::uint64_t>(n, 1)), n + 3);
    WhatIfFrame frame = what_if_frame_new(doc);
    SolverEvalContext ctx = solver_eval_context(frame, m, p, 1);
    const auto at_final = evaluate_model(ctx, run.final_values);
    const double objective_value = at_final ? at_final->objective : NAN;

    std::vector<std::vector<std::optional<Value>>> rows;
    for (std::size_t v = 0; v < n; ++v) {
        std::vector<std::optional<Value>> row{Value::text(cell_to_absolute_a1(m.variables[v].row, m.variables[v].col)),
                                              Value::text(cell_label(sheet, m.variables[v].row, m.variables[v].col)),
                                              report_number(v < run.final_values.size() ? run.final_values[v] : NAN)};
        for (const SolverGoal goal : {SolverGoal::Min, SolverGoal::Max}) {
            SolveRequest req;
            req.method = m.method;
            req.evolutionary = m.evolutionary;
            req.goal = goal;
            req.x0 = run.final_values;
            // Pads a short list of final values with zeros, so that the bounds copied from it can
            // be indexed by every v below n.
            req.x0.resize(n, 0.0);
            // Equal lower and upper bounds pin every variable at its final value. The two lines
            // that follow then reopen only variable v, to its own bounds or to infinity where none
            // is recorded.
            req.lower = req.x0;
            req.upper = req.x0;
            req.lower[v] = v < p.lower.size() ? p.lower[v] : -kSolverInf;
            req.upper[v] = v < p.upper.size() ? p.upper[v] : kSolverInf;
            req.kinds = p.kinds;
            // Makes variable v itself the quantity to minimise or maximise, in place of the
            // objective cell.
            ctx.objective_var_index = v;
            // The context is shared by all the solves, so the count restarts here; otherwise
            // earlier solves would use up this one's budget.
            ctx.evaluation_count = 0;
            ctx.evaluation_limit = budget;
            const SolveOutcome out = solve_model(ctx, req);
            // Must be cleared before evaluate_objective_at below, which is to report the model's
            // objective and not the variable. It also leaves the context clean for the next solve.
            ctx.objective_var_index.reset();
            if (out.kind == SolveOutcome::Kind::Solved) {
                row.push_back(report_number(v < out.values.size() ? out.values[v] : NAN));
                const auto result = evaluate_objective_at(ctx, out.values);
                row.push_back(report_number(result.value_or(NAN)));
            } else if (out.kind == SolveOutcome::Kind::Unbounded) {
                row.push_back(Value::text("Unbounded"));
                // Holds the objective column's place. If the minimum is unbounded, E shows
                // "Unbounded", F stays blank and the upper limit still lands in G.
                row.push_back(Value());
            } else {
                // Any outcome other than solved or unbounded, whatever its reason, shows as #N/A
                // with a blank objective.
                row.push_back(Value::error(CellError::NA));
                row.push_back(Value());
            }
        }
        rows.push_back(std::move(row));
    }
    Report r;
    append_report_title(r, ReportKind::Limits, sheet.name);
    const CellRef obj_cell{m.objective_row, m.objective_col};
    const std::uint32_t next = append_report_table(
        r, 3, {"Objective Cell", "Name", "Value"},
        {{Value::text(cell_to_absolute_a1(obj_cell.row, obj_cell.col)), Value::text(cell_label(sheet, obj_cell.row, obj_cell.col)),
          report_number(objective_value)}});
    append_report_table(r, next,
                        {"Variable Cell", "Name", "Value", "Lower Limit", "Objective Result", "Upper Limit",
                         "Objective Result"},
                        rows);
    return r;
}

}  // namespace

// Numbers, errors and text made only of spaces do not count as labels. The spaces are trimmed just
// for the test; the text is returned as it stands.
std::optional<std::string> cell_text_label(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Value v = cell_value_at(sheet, row, col);
    if (!v.is_text() || trim_unicode_space(v.as_text()).empty()) return std::nullopt;
    return v.as_text();
}

// Builds a name for a cell from the text to its left in the row and the text above it in the
// column. With "Widgets" in A5 and "Units" in C1, cell C5 is called "Widgets Units". If only one
// is found it stands alone, and if neither is, the result is empty.
std::string cell_label(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    std::string left;
    // Column 0 has nothing to its left, and col - 1 would wrap round to the largest unsigned
    // value. The row check below guards the same way.
    if (col > 0) {
        sheet.cells.for_each_in_row(row, 0, col - 1, [&](std::uint32_t c, const Cell&) {
            // Each hit overwrites the one before, so the last text visited wins: the nearest one,
            // given that cells are visited in ascending order. The scan upwards depends on the
            // same order.
            if (auto text = cell_text_label(sheet, row, c)) left = std::move(*text);
        });
    }
    std::string above;
    if (row > 0) {
        sheet.cells.for_each_in_range(RangeRef{{0, col}, {row - 1, col}}, [&](std::uint32_t r, std::uint32_t c, const Cell&) {
            if (auto text = cell_text_label(sheet, r, c)) above = std::move(*text);
        });
    }
    if (left.empty()) return above;
    if (above.empty()) return left;
    return left + " " + above;
}

// Builds all the requested reports in memory first and only then adds them in one transaction, so
// a refusal for any of them leaves the workbook unchanged. Returns the names given to the new
// sheets.
kg::Result<std::vector<std::string>, CmdError> build_solver_reports(Engine& engine, const std::vector<ReportKind>& kinds,
                                                                    const SolverReportRun& run) {
    // Asking for no reports succeeds even when no workbook is open, because this comes before that
    // check.
    if (kinds.empty()) return std::vector<std::string>{};
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (wb.protected_structure) return CmdError::msg("The workbook is protected and cannot be changed.");
    const SolverModel& m = *run.model;
    if (m.objective_sheet >= wb.sheet_count()) return CmdError::no_workbook();

    std::vector<Report> reports;
    for (const ReportKind kind : kinds) {
        if (kind == ReportKind::Limits) {
            // A nonzero kind marks a variable restricted to integer or binary values.
            if (std::any_of(run.problem->kinds.begin(), run.problem->kinds.end(), [](std::uint8_t k) { return k != 0; })) {
                return CmdError::msg("The Limits report doesn't apply to models with integer or binary constraints.");
            }
            if (m.method == SolverMethod::Evolutionary) {
                return CmdError::msg("The Limits report is available for Simplex LP and GRG Nonlinear.");
            }
        }
        Report r = kind == ReportKind::Answer ? answer_report(*doc, run) : limits_report(*doc, run);
        // Reports built earlier in this call are not in the workbook yet, so their names are
        // passed along to keep two new sheets from getting the same one.
        const std::vector<std::string> chosen = solver_variable_names(std::span<const Report>(reports));
        const auto name = first_free_report_name(wb, kind == ReportKind::Answer ? "Answer" : "Limits", chosen);
        if (!name) return CmdError::msg("Too many report sheets.");
        r.name = *name;
        reports.push_back(std::move(r));
    }

    const std::uint32_t at = m.objective_sheet;
    const auto count = static_cast<std::uint32_t>(reports.size());
    CmdResult done = run_edit_transaction(
        engine, [&](EditContext& ctx) -> CmdResult { return edit_txn_solver_report(ctx, reports, at); });
    if (!done.ok()) return std::move(done).error();
    OpenWorkbook* open = engine.active_document();
    std::vector<Selection>& saved = open->sheet_selections;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Saved selections are matched to sheets by position, so each new sheet needs an entry at
        // its own index. With two reports at index 2, entries go in at 2 and 3 and the old entry 2
        // moves to 4. The min appends when the list is shorter than that index, which keeps the
        // iterator in range.
        saved.insert(saved.begin() + std::min<std::size_t>(at + i, saved.size()), Selection::one_cell({0, 0}));
    }
    return solver_variable_names(std::span<const Report>(reports));
}

}  // namespace kg::sheet
