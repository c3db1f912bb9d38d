// data.solver and data.solverReport.
#include "components/engine/cmd/solver/solver_commands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "base/unicode_text.h"
#include "components/engine/cmd/solver/solver_edits.h"
#include "components/engine/cmd/solver/solver_saved.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

// Solves the model given in the arguments or saved with the sheet, writes the solution back, and
// builds reports for a solution found now or earlier. A solve has three steps that share one
// SolverRun: prepare_run reads everything from the workbook, solve_solver_run computes, and
// complete_run edits the document and forms the answer. cmd_data_solver takes them in a row.
// Alternatively a caller prepares a run, solves it on another thread and parks it, and the next
// data.solver with the same arguments finishes it. data.solverReport solves nothing and takes the
// values it is given.
constexpr std::string_view kReportCommand = "data.solverReport";

// A missing, non-finite or below-one number gives 20000; others are truncated and capped, so
// 1500.9 gives 1500 and 1e9 gives 200000. The cap comes before the cast because converting a
// double too large for the integer type is undefined.
std::uint64_t max_evaluations_of(const kg::Json& args) {
    const auto v = arg_f64(args, "maxEvaluations");
    if (!v || !std::isfinite(*v) || *v < 1.0) return 20000;
    return static_cast<std::uint64_t>(std::min(std::trunc(*v), 200000.0));
}

// Turns a trial value into a cell value: infinity and NaN become a Num error, and negative zero,
// which compares equal to 0.0, becomes plain zero.
Value solution_value(double v) {
    if (!std::isfinite(v)) return Value::error(CellError::Num);
    return Value::number(v == 0.0 ? 0.0 : v);
}


// Pairs cells and values by index and stops at the shorter list, so surplus entries on either side
// are left out.
kg::Json cell_map(const std::vector<CellRef>& cells, const std::vector<double>& values) {
    kg::Json out = kg::Json::object();
    for (std::size_t i = 0; i < cells.size() && i < values.size(); ++i) out[cell_ref_to_a1(cells[i])] = io::json_from_f64(values[i]);
    return out;
}

// Holds bare pointers and owns nothing, so both members must point at text that outlives it, such
// as string literals.
struct StatusText {
    const char* status;
    const char* message;
};

// Maps an outcome to the status word and message of the answer, from the most specific case to the
// most general. A stop by the user is not known here; complete_run replaces the status for that.
StatusText status_of(const SolveOutcome& out, SolverMethod method) {
    using Kind = SolveOutcome::Kind;
    // Must come before the switch: a refused model keeps the default kind Infeasible and would
    // otherwise be reported as having no solution.
    if (out.not_linear) {
        return {"notLinear", "The model isn't linear in the variable cells, so Simplex LP can't solve it. Try GRG Nonlinear."};
    }
    switch (out.kind) {
    case Kind::Infeasible: return {"infeasible", "Solver could not find a solution that satisfies all constraints."};
    case Kind::Unbounded: return {"unbounded", "The objective can grow without limit: the problem is unbounded."};
    case Kind::LimitReached:
        return {"iterationLimit", "Solver stopped at its evaluation limit without finding a feasible solution."};
    case Kind::Solved: break;
    }
    // The outcome has values but the search was cut short, so no method may claim an optimal or
    // converged result.
    if (!out.complete) {
        return {"iterationLimit", "Solver stopped at its evaluation limit; the best solution found satisfies the constraints."};
    }
    switch (method) {
    case SolverMethod::Simplex: return {"optimal", "Solver found an optimal solution. All constraints are satisfied."};
    case SolverMethod::Grg:
        return {"converged", "Solver converged to a locally optimal solution. All constraints are satisfied."};
    case SolverMethod::Evolutionary: break;
    }
    // Only the evolutionary method gets this far, the other two having returned from the switch,
    // so the stop reason is meaningful here.
    if (out.stop_reason == kStopNoImprovement) {
        return {"cannotImprove", "Solver stopped when the best solution stopped improving. All constraints are satisfied."};
    }
    return {"converged", "The population converged. The best solution found satisfies all constraints."};
}

// Merges top-level keys only: a key in the arguments replaces the base's whole value. A base with
// two constraints under arguments with one ends up with that one. A base that isn't an object
// counts as empty.
kg::Json merged_over(kg::Json base, const kg::Json& args) {
    if (!base.is_object()) base = kg::Json::object();
    if (args.is_object()) {
        for (const auto& [k, v] : args.items()) base[k] = v;
    }
    return base;
}

// `values` or `original` of data.solverReport put over `values`.
kg::Result<bool, CmdError> put_cell_numbers(const kg::Json& args, const std::string& name, const SolverModel& model,
                                            std::vector<double>& values) {
    // False means the key was absent and `values` is untouched; true means the map was applied.
    // `values` must already hold one entry per model variable, since entries are replaced by
    // index.
    if (!args.is_object() || !args.contains(name)) return false;
    const kg::Json& map = args.at(name);
    if (!map.is_object()) return CmdError::invalid_params_owned(kReportCommand, "`" + name + "` must map cells to numbers");
    // Entries are applied as they are read, so an error can leave `values` partly changed; the
    // callers return on error and discard it.
    for (const auto& [key, v] : map.items()) {
        std::string bare;
        // Dollar signs are dropped before parsing, so $B$2 and B2 name the same cell.
        for (char c : key) {
            if (c != '$') bare += c;
        }
        const auto cell = parse_cell_ref(bare);
        if (!cell) return CmdError::invalid_params_owned(kReportCommand, "not a cell: `" + key + "`");
        const auto it = std::find(model.variables.begin(), model.variables.end(), *cell);
        if (it == model.variables.end()) {
            return CmdError::invalid_params_owned(kReportCommand, "`" + key + "` is not a variable cell");
        }
        if (!v.is_number()) return CmdError::invalid_params_owned(kReportCommand, "`" + name + "." + key + "` must be a number");
        // The cell's position among the variables is also its position in `values`.
        values[static_cast<std::size_t>(it - model.variables.begin())] = v.get<double>();
    }
    return true;
}

}  // namespace

// Binds the engine's callback to the what-if frame. The frame is captured by reference and must
// outlive the context, while the variable cells and output list are copied into the callback.
SolverEvalContext solver_eval_context(WhatIfFrame& frame, const SolverModel& model,
                                      const SolverProblem& problem, std::uint64_t evaluation_limit) {
    SolverEvalContext ctx;
    ctx.variable_count = model.variables.size();
    ctx.constraints = problem.rows;
    ctx.evaluation_limit = evaluation_limit;
    const std::uint32_t sheet = model.objective_sheet;
    // The order is a contract with the engine, which reads results by position: the objective,
    // then each constraint's left cell and, if it has one, its right cell. For B5 <= 10 and B2 >=
    // C2 that is objective, B5, B2, C2.
    std::vector<SheetCellRef> outputs{{sheet, model.objective_row, model.objective_col}};
    for (const EngineConstraint& c : problem.rows) {
        outputs.push_back({sheet, c.lhs_row, c.lhs_col});
        if (c.rhs_is_cell) outputs.push_back({sheet, c.rhs_row, c.rhs_col});
    }
    ctx.evaluate_cells = [&frame, sheet, variables = model.variables, outputs](std::span<const double> values) {
        std::vector<WhatIfInput> inputs;
        // Variables beyond the end of a shorter value list get no input.
        for (std::size_t i = 0; i < variables.size() && i < values.size(); ++i) {
            inputs.push_back({sheet, variables[i].row, variables[i].col, solution_value(values[i])});
        }
        const std::vector<Value> read = what_if_eval(frame, inputs, outputs);
        std::vector<double> out;
        out.reserve(read.size());
        for (const Value& v : read) out.push_back(solver_value_to_number(v));
        return out;
    };
    return ctx;
}

// Tells three cases apart: no `reports` key gives an empty optional, an empty array gives an empty
// list, and anything unknown gives an error. cmd_data_solver_report words its messages by the
// first two.
kg::Result<std::optional<std::vector<ReportKind>>, CmdError> parse_report_kinds(std::string_view command,
                                                                               const kg::Json& args) {
    if (!args.is_object() || !args.contains("reports")) return std::optional<std::vector<ReportKind>>{};
    const kg::Json& list = args.at("reports");
    if (!list.is_array()) return CmdError::invalid_params(command, "`reports` must be an array of answer and limits");
    std::vector<ReportKind> kinds;
    for (const kg::Json& e : list) {
        std::optional<ReportKind> kind;
        if (e.is_string()) {
            const std::string lowered = ascii_lower(e.get_ref<const std::string&>());
            if (lowered == "answer") kind = ReportKind::Answer;
            if (lowered == "limits") kind = ReportKind::Limits;
        }
        if (!kind) return CmdError::invalid_params_owned(command, "unknown report " + dump_compact(e) + " (answer or limits)");
        // Repeats are dropped and the first mention sets the order, so limits, Answer, limits
        // gives Limits then Answer.
        if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) kinds.push_back(*kind);
    }
    return std::optional<std::vector<ReportKind>>(std::move(kinds));
}

// Everything one solve needs, read from the arguments against the workbook
// as it stood: the model, its engine form, a private copy of the workbook to
// try values in and the evaluation context bound to it (which holds the
// copy's address, so a run never moves).
struct SolverRun {
    std::uint64_t doc_id = 0;
    // Compared by pointer when a parked run is taken. Holding it shared keeps the old workbook
    // alive, so its address can't be reused by a newer one and match by chance.
    std::shared_ptr<const Workbook> workbook;  // the document's when the run was prepared
    std::string args_text;                     // the arguments the run was prepared for
    SolverModel model;
    SolverProblem problem;
    // Serves both as the search's starting point and as the `original` values in the answer and
    // reports.
    std::vector<double> start;
    std::uint64_t max_evaluations = 20000;
    bool keep = true;
    bool save_model = true;
    std::optional<std::vector<ReportKind>> reports;
    // Referred to by the evaluator inside `ctx`, so it must be filled before the context is made
    // and live as long as the context is used.
    WhatIfFrame frame;
    SolverEvalContext ctx;
    SolveRequest req;
    // Set by the thread that wants the solve to end and read through `ctx.stop`; atomic because
    // the solve may be on another thread.
    std::atomic<bool> stop_requested{false};
    std::atomic<std::uint64_t> progress{0};
    // Publishes the two members below: another thread may read them only after it has seen this as
    // true.
    std::atomic<bool> done{false};
    // Written by the solving thread before `done`: the outcome, and whether a
    // stop came before the run ended (a stop after it changes nothing).
    std::optional<SolveOutcome> outcome;
    bool stopped = false;
};

namespace {

// The text is the key that matches a parked run to a later command. Both sides must dump the
// arguments as they were given, before a saved model is merged in.
std::string canonical_args_text(const kg::Json& args) {
    try {
        return args.dump();
    } catch (const kg::Json::exception&) {
        return {};
    }
}

// One finished run waiting for the data.solver that writes it back.
std::mutex parked_mutex;
// A single slot guarded by the mutex above; parking another run replaces the one waiting.
std::shared_ptr<SolverRun> parked_run;

// Takes the parked run if it belongs to this document, workbook and argument text, and returns
// null otherwise.
std::shared_ptr<SolverRun> take_parked_run(const OpenWorkbook& doc, const kg::Json& args) {
    std::lock_guard lock(parked_mutex);
    // The slot is emptied before the checks, so a run that doesn't match is dropped and can't be
    // picked up by a later command.
    std::shared_ptr<SolverRun> run = std::move(parked_run);
    parked_run.reset();
    // `done` is tested before `outcome` because the solving thread may still be writing the
    // outcome until then.
    if (!run || !run->done.load() || !run->outcome || run->doc_id != doc.doc_id || run->workbook != doc.workbook ||
        run->args_text != canonical_args_text(args))
        return nullptr;
    return run;
}

// Accepts three spellings of the key; text of nothing but spaces counts as no objective.
bool has_objective_text(const kg::Json& args) {
    static constexpr std::string_view kObjectiveKeys[] = {"objective", "setObjective", "set"};
    return std::any_of(std::begin(kObjectiveKeys), std::end(kObjectiveKeys), [&](std::string_view key) {
        const auto t = arg_str(args, key);
        return t && !trim_unicode_space(*t).empty();
    });
}

// The saved model under the arguments when they ask for it.
kg::Result<kg::Json, CmdError> with_saved_model(const Workbook& wb, kg::Json args) {
    // Only a JSON true asks for the saved model. The arguments are then laid over it, so a single
    // setting can be changed for one solve.
    if (args.is_object() && args.contains("saved") && args.at("saved") == true) {
        auto saved = read_saved_solver_model(wb, wb.active_sheet);
        if (!saved) return CmdError::msg("This sheet has no saved Solver model.");
        args = merged_over(std::move(*saved), args);
    }
    return args;
}

// `given` is the caller's untouched input, kept only as the matching key; `args` has any saved
// model merged in and is what gets parsed. Nothing is written to the document in this step.
kg::Result<std::shared_ptr<SolverRun>, CmdError> prepare_run(const OpenWorkbook& doc, const Engine& engine,
                                                             const kg::Json& given, kg::Json args) {
    const Workbook& wb = *doc.workbook;
    auto parsed = parse_solver_model(engine, args);
    if (!parsed) return std::move(parsed).error();
    auto run = std::make_shared<SolverRun>();
    run->doc_id = doc.doc_id;
    run->workbook = doc.workbook;
    run->args_text = canonical_args_text(given);
    run->model = std::move(parsed).value();
    const SolverModel& model = run->model;
    run->max_evaluations = max_evaluations_of(args);
    double integer_optimality = 0.0;
    // A percentage becomes a fraction after clamping to 0 to 100: 5 gives 0.05 and 150 gives 1.
    if (const auto v = arg_f64(args, "integerOptimality"); v && std::isfinite(*v)) integer_optimality = std::clamp(*v, 0.0, 100.0) / 100.0;
    run->keep = arg_bool(args, "keep").value_or(true);
    run->save_model = arg_bool(args, "saveModel").value_or(true);
    auto reports = parse_report_kinds(kSolverCommand, args);
    if (!reports) return std::move(reports).error();
    run->reports = std::move(*reports);
    run->problem = build_solver_problem(model);
    const SolverProblem& problem = run->problem;
    run->start = solver_start_values(wb.sheet(model.objective_sheet), model.variables);
    // The methods need finite starting numbers, so a cell that yields none starts from 0.
    for (double& x : run->start) {
        if (!std::isfinite(x)) x = 0.0;
    }
    // Bounds are known only once the problem is built, and an absent one shows up as a non-finite
    // limit. Testing here refuses the model before a workbook copy is made.
    if (model.method == SolverMethod::Evolutionary && model.evolutionary.require_bounds &&
        io::any_non_finite(problem.lower, problem.upper)) {
        return CmdError::msg(
            "The Evolutionary method needs a lower and an upper bound on every variable cell (constraints such "
            "as \"A1:A3 <= 10\"), or requireBounds: false.");
    }
    run->frame = what_if_frame_new(doc);
    // The context takes a reference to the frame in its final place inside the run. Building it on
    // a local frame and moving that in afterwards would leave the reference dangling.
    run->ctx = solver_eval_context(run->frame, model, problem, run->max_evaluations);
    run->ctx.stop = &run->stop_requested;
    run->ctx.progress = &run->progress;
    SolveRequest& req = run->req;
    req.method = model.method;
    req.evolutionary = model.evolutionary;
    req.goal = model.goal;
    req.target = model.goal_value;
    req.x0 = run->start;
    req.lower = problem.lower;
    req.upper = problem.upper;
    req.kinds = problem.kinds;
    req.integer_optimality = integer_optimality;
    return run;
}

// The run's outcome written back: the solution (when kept) and the saved
// model in one edit, the reports asked for, and the command's answer.
CmdResult complete_run(Engine& engine, SolverRun& run) {
    const SolverModel& model = run.model;
    const SolveOutcome& outcome = *run.outcome;
    const bool stopped = run.stopped;
    // With the flag still set, that evaluation would be refused and the objective would come back
    // as null.
    run.ctx.stop = nullptr;  // the objective at the solution is measured once more
    StatusText status = status_of(outcome, model.method);
    // After a stop, a solved outcome is still offered as the best found. An unbounded one keeps
    // its own status, since the stop doesn't alter that finding.
    if (stopped && outcome.kind == SolveOutcome::Kind::Solved)
        status = {"stopped", "Solver stopped at your request; the best solution found satisfies the constraints."};
    else if (stopped && outcome.kind != SolveOutcome::Kind::Unbounded)
        status = {"stopped", "Solver stopped at your request before it found a solution that satisfies the constraints."};
    // Read before the extra measurement below, so the reported number covers the solve alone.
    const std::uint64_t evaluations = run.ctx.evaluation_count;
    const bool solved = outcome.kind == SolveOutcome::Kind::Solved;
    std::optional<double> objective;
    std::vector<double> solution;
    if (solved) {
        solution = outcome.values;
        // Guarantees one value per variable for the write-back and reports, filling any gap with
        // 0.
        solution.resize(model.variables.size(), 0.0);
        objective = evaluate_objective_at(run.ctx, solution);
    }

    const bool changed = run.keep && solved;
    // The model can be saved even when no solution is written, for example with keep false or
    // after an infeasible result. With neither to write, no edit takes place.
    if (changed || run.save_model) {
        const SolverWriteBack write{changed, solved ? std::optional<std::vector<double>>(solution) : std::nullopt,
                                    model.objective_sheet, model.variables, run.save_model, &model};
        CmdResult done = run_edit_transaction(engine, [&](EditContext& edit) { return edit_txn_solver(edit, write); });
        if (!done.ok()) return done;
    }

    kg::Json result = kg::Json::object();
    result["status"] = status.status;
    result["message"] = status.message;
    result["objective"] = objective ? io::json_from_f64(*objective) : kg::Json(nullptr);
    result["values"] = solved ? cell_map(model.variables, solution) : kg::Json::object();
    result["original"] = cell_map(model.variables, run.start);
    // The active document is fetched again because the edit above may have given it a new
    // workbook.
    result["model"] = solver_model_to_params(*engine.active_document()->workbook, model);
    result["evaluations"] = evaluations;
    result["changed"] = changed;
    if (run.reports && solved) {
        // The report data points at the run's model and problem, so the run must live until the
        // reports are built.
        SolverReportRun report{&model, &run.problem, run.start, solution, status.message, run.max_evaluations};
        auto names = build_solver_reports(engine, *run.reports, report);
        if (!names) return std::move(names).error();
        result["reports"] = *names;
    }
    return result;
}

}  // namespace

CmdResult cmd_data_solver(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    // Copied before the merge, because a parked run is matched on the arguments as the caller sent
    // them.
    const kg::Json given = args;
    auto merged = with_saved_model(wb, std::move(args));
    if (!merged) return std::move(merged).error();
    args = std::move(*merged);
    // Without an objective nothing is solved: the dialog is queued and the saved model, or null,
    // is returned to fill it. The test follows the merge, so an objective from the saved model
    // counts.
    if (!has_objective_text(args)) {
        auto saved = read_saved_solver_model(wb, wb.active_sheet);
        queue_dialog(engine, "solver");
        kg::Json result = kg::Json::object();
        result["model"] = saved ? std::move(*saved) : kg::Json(nullptr);
        return result;
    }
    // A run already solved on another thread for these very arguments on
    // this unchanged workbook is written back as it ended; otherwise the
    // model is solved here.
    if (std::shared_ptr<SolverRun> parked = take_parked_run(*doc, given)) return complete_run(engine, *parked);
    auto run = prepare_run(*doc, engine, given, std::move(args));
    if (!run) return std::move(run).error();
    solve_solver_run(**run);
    return complete_run(engine, **run);
}

// Does the preparation half of cmd_data_solver for a caller that solves elsewhere. A missing
// objective is an error here instead of opening the dialog.
kg::Result<std::shared_ptr<SolverRun>, CmdError> prepare_solver_run(const Engine& engine, const kg::Json& args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    auto merged = with_saved_model(*doc->workbook, args);
    if (!merged) return std::move(merged).error();
    if (!has_objective_text(*merged)) return CmdError::invalid_params(kSolverCommand, "missing `objective`");
    return prepare_run(*doc, engine, args, std::move(*merged));
}

// The order matters: the outcome and the stop flag's state are stored first and `done` last, so a
// thread that sees `done` finds both complete.
void solve_solver_run(SolverRun& run) {
    run.outcome = solve_model(run.ctx, run.req);
    run.stopped = run.stop_requested.load();
    run.done.store(true);
}

void stop_solver_run(SolverRun& run) { run.stop_requested.store(true); }
bool solver_run_done(const SolverRun& run) { return run.done.load(); }
// Relaxed order is enough because the count is only displayed and no other data is read on the
// strength of it.
std::uint64_t solver_run_progress(const SolverRun& run) { return run.progress.load(std::memory_order_relaxed); }

// Takes a share in the run and releases the one parked before; a null pointer just empties the
// slot.
void park_solver_run(std::shared_ptr<SolverRun> run) {
    std::lock_guard lock(parked_mutex);
    parked_run = std::move(run);
}

// Builds reports from a model and numbers the caller supplies, falling back to the sheet's saved
// model and the cells' current values.
CmdResult cmd_data_solver_report(Engine& engine, kg::Json args) {
    auto kinds = parse_report_kinds(kReportCommand, args);
    if (!kinds) return std::move(kinds).error();
    if (!*kinds) return CmdError::invalid_params(kReportCommand, "missing `reports` (answer, limits)");
    if ((*kinds)->empty()) return CmdError::invalid_params(kReportCommand, "`reports` is empty (answer, limits)");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    kg::Json params;
    // A null `model` is treated like an absent one, so the saved model is used with the arguments
    // over it. An explicit model is taken alone.
    if (args.is_object() && args.contains("model") && !args.at("model").is_null()) {
        if (!args.at("model").is_object()) return CmdError::invalid_params(kReportCommand, "`model` must be data.solver params");
        params = args.at("model");
    } else {
        params = merged_over(read_saved_solver_model(wb, wb.active_sheet).value_or(kg::Json::object()), args);
    }
    auto parsed = parse_solver_model(engine, params);
    if (!parsed) return std::move(parsed).error();
    const SolverModel model = std::move(parsed).value();
    const SolverProblem problem = build_solver_problem(model);
    const std::vector<double> current = solver_report_values(wb.sheet(model.objective_sheet), model.variables);
    std::vector<double> values = current;
    if (auto r = put_cell_numbers(args, "values", model, values); !r) return std::move(r).error();
    std::vector<double> original = values;
    if (args.is_object() && args.contains("original")) {
        // A given `original` starts again from the current cells, not from the solution. With B2 =
        // 1 and B3 = 2, values {B2: 5} and original {B3: 9} give a solution of 5, 2 and originals
        // of 1, 9.
        original = current;
        if (auto r = put_cell_numbers(args, "original", model, original); !r) return std::move(r).error();
    }
    std::string message;
    if (const auto m = arg_str(args, "message")) {
        std::size_t pos = 0;
        // Advances by whole characters, so the cut after at most 500 never splits a multi-byte
        // one.
        for (std::size_t count = 0; pos < m->size() && count < 500; ++count) next_scalar(*m, pos);
        message = std::string(m->substr(0, pos));
    }
    SolverReportRun run{&model, &problem, original, values, message, max_evaluations_of(params)};
    auto names = build_solver_reports(engine, **kinds, run);
    if (!names) return std::move(names).error();
    kg::Json result = kg::Json::object();
    result["sheets"] = *names;
    return result;
}

}  // namespace kg::sheet
