// data.solver and data.solverReport.
#include "components/engine/cmd/solver/solver_commands.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "components/engine/cmd/solver/solver_edits.h"
#include "components/engine/cmd/solver/solver_saved.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/workbook/sheet_access.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kReportCommand = "data.solverReport";

std::uint64_t max_evaluations_of(const kg::Json& args) {
    const auto v = arg_f64(args, "maxEvaluations");
    if (!v || !std::isfinite(*v) || *v < 1.0) return 20000;
    return static_cast<std::uint64_t>(std::min(std::trunc(*v), 200000.0));
}

Value solution_value(double v) {
    if (!std::isfinite(v)) return Value::error(CellError::Num);
    return Value::number(v == 0.0 ? 0.0 : v);
}

kg::Json json_number_or_null(double v) { return std::isfinite(v) ? kg::Json(v) : kg::Json(nullptr); }

kg::Json cell_map(const std::vector<CellRef>& cells, const std::vector<double>& values) {
    kg::Json out = kg::Json::object();
    for (std::size_t i = 0; i < cells.size() && i < values.size(); ++i) out[cell_ref_to_a1(cells[i])] = json_number_or_null(values[i]);
    return out;
}

struct StatusText {
    const char* status;
    const char* message;
};

StatusText status_of(const SolveOutcome& out, SolverMethod method) {
    using Kind = SolveOutcome::Kind;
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
    if (!out.complete) {
        return {"iterationLimit", "Solver stopped at its evaluation limit; the best solution found satisfies the constraints."};
    }
    switch (method) {
    case SolverMethod::Simplex: return {"optimal", "Solver found an optimal solution. All constraints are satisfied."};
    case SolverMethod::Grg:
        return {"converged", "Solver converged to a locally optimal solution. All constraints are satisfied."};
    case SolverMethod::Evolutionary: break;
    }
    if (out.stop_reason == kStopNoImprovement) {
        return {"cannotImprove", "Solver stopped when the best solution stopped improving. All constraints are satisfied."};
    }
    return {"converged", "The population converged. The best solution found satisfies all constraints."};
}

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
    if (!args.is_object() || !args.contains(name)) return false;
    const kg::Json& map = args.at(name);
    if (!map.is_object()) return CmdError::invalid_params_owned(kReportCommand, "`" + name + "` must map cells to numbers");
    for (const auto& [key, v] : map.items()) {
        std::string bare;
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
        values[static_cast<std::size_t>(it - model.variables.begin())] = v.get<double>();
    }
    return true;
}

}  // namespace

SolverEvalContext solver_eval_context(WhatIfFrame& frame, const SolverModel& model,
                                      const SolverProblem& problem, std::uint64_t evaluation_limit) {
    SolverEvalContext ctx;
    ctx.variable_count = model.variables.size();
    ctx.constraints = problem.rows;
    ctx.evaluation_limit = evaluation_limit;
    const std::uint32_t sheet = model.objective_sheet;
    std::vector<SheetCellRef> outputs{{sheet, model.objective_row, model.objective_col}};
    for (const EngineConstraint& c : problem.rows) {
        outputs.push_back({sheet, c.lhs_row, c.lhs_col});
        if (c.rhs_is_cell) outputs.push_back({sheet, c.rhs_row, c.rhs_col});
    }
    ctx.evaluate_cells = [&frame, sheet, variables = model.variables, outputs](std::span<const double> values) {
        std::vector<WhatIfInput> inputs;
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
        if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) kinds.push_back(*kind);
    }
    return std::optional<std::vector<ReportKind>>(std::move(kinds));
}

CmdResult cmd_data_solver(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (args.is_object() && args.contains("saved") && args.at("saved") == true) {
        auto saved = read_saved_solver_model(wb, wb.active_sheet);
        if (!saved) return CmdError::msg("This sheet has no saved Solver model.");
        args = merged_over(std::move(*saved), args);
    }
    static constexpr std::string_view kObjectiveKeys[] = {"objective", "setObjective", "set"};
    const bool has_objective = std::any_of(std::begin(kObjectiveKeys), std::end(kObjectiveKeys), [&](std::string_view key) {
        const auto t = arg_str(args, key);
        return t && !trim_unicode_space(*t).empty();
    });
    if (!has_objective) {
        auto saved = read_saved_solver_model(wb, wb.active_sheet);
        queue_dialog(engine, "solver");
        kg::Json result = kg::Json::object();
        result["model"] = saved ? std::move(*saved) : kg::Json(nullptr);
        return result;
    }
    auto parsed = parse_solver_model(engine, args);
    if (!parsed) return std::move(parsed).error();
    const SolverModel model = std::move(parsed).value();
    const std::uint64_t max_evaluations = max_evaluations_of(args);
    double integer_optimality = 0.0;
    if (const auto v = arg_f64(args, "integerOptimality"); v && std::isfinite(*v)) integer_optimality = std::clamp(*v, 0.0, 100.0) / 100.0;
    const bool keep = arg_bool(args, "keep").value_or(true);
    const bool save_model = arg_bool(args, "saveModel").value_or(true);
    auto reports = parse_report_kinds(kSolverCommand, args);
    if (!reports) return std::move(reports).error();
    const SolverProblem problem = build_solver_problem(model);

    std::vector<double> start = solver_start_values(wb.sheet(model.objective_sheet), model.variables);
    for (double& x : start) {
        if (!std::isfinite(x)) x = 0.0;
    }
    WhatIfFrame frame = what_if_frame_new(*doc);
    SolverEvalContext ctx = solver_eval_context(frame, model, problem, max_evaluations);
    if (model.method == SolverMethod::Evolutionary && model.evolutionary.require_bounds) {
        for (std::size_t i = 0; i < problem.lower.size(); ++i) {
            if (!std::isfinite(problem.lower[i]) || !std::isfinite(problem.upper[i])) {
                return CmdError::msg(
                    "The Evolutionary method needs a lower and an upper bound on every variable cell (constraints such "
                    "as \"A1:A3 <= 10\"), or requireBounds: false.");
            }
        }
    }
    SolveRequest req;
    req.method = model.method;
    req.evolutionary = model.evolutionary;
    req.goal = model.goal;
    req.target = model.goal_value;
    req.x0 = start;
    req.lower = problem.lower;
    req.upper = problem.upper;
    req.kinds = problem.kinds;
    req.integer_optimality = integer_optimality;
    const SolveOutcome outcome = solve_model(ctx, req);
    const StatusText status = status_of(outcome, model.method);
    const std::uint64_t evaluations = ctx.evaluation_count;
    const bool solved = outcome.kind == SolveOutcome::Kind::Solved;
    std::optional<double> objective;
    std::vector<double> solution;
    if (solved) {
        solution = outcome.values;
        solution.resize(model.variables.size(), 0.0);
        objective = evaluate_objective_at(ctx, solution);
    }

    const bool changed = keep && solved;
    if (changed || save_model) {
        const SolverWriteBack write{changed, solved ? std::optional<std::vector<double>>(solution) : std::nullopt,
                                    model.objective_sheet, model.variables, save_model, &model};
        CmdResult done = run_edit_transaction(engine, [&](EditContext& edit) { return edit_txn_solver(edit, write); });
        if (!done.ok()) return done;
    }

    kg::Json result = kg::Json::object();
    result["status"] = status.status;
    result["message"] = status.message;
    result["objective"] = objective && std::isfinite(*objective) ? kg::Json(*objective) : kg::Json(nullptr);
    result["values"] = solved ? cell_map(model.variables, solution) : kg::Json::object();
    result["original"] = cell_map(model.variables, start);
    result["model"] = solver_model_to_params(*engine.active_document()->workbook, model);
    result["evaluations"] = evaluations;
    result["changed"] = changed;
    if (*reports && solved) {
        SolverReportRun run{&model, &problem, start, solution, status.message, max_evaluations};
        auto names = build_solver_reports(engine, **reports, run);
        if (!names) return std::move(names).error();
        result["reports"] = *names;
    }
    return result;
}

CmdResult cmd_data_solver_report(Engine& engine, kg::Json args) {
    auto kinds = parse_report_kinds(kReportCommand, args);
    if (!kinds) return std::move(kinds).error();
    if (!*kinds) return CmdError::invalid_params(kReportCommand, "missing `reports` (answer, limits)");
    if ((*kinds)->empty()) return CmdError::invalid_params(kReportCommand, "`reports` is empty (answer, limits)");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    kg::Json params;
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
        original = current;
        if (auto r = put_cell_numbers(args, "original", model, original); !r) return std::move(r).error();
    }
    std::string message;
    if (const auto m = arg_str(args, "message")) {
        std::size_t pos = 0;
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
