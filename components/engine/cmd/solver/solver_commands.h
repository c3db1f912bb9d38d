// The solver's two commands, the report kinds they read, the evaluation of a
// model on a private copy of the workbook, and the Answer and Limits reports.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/engine/cmd/support/whatif/what_if_eval.h"
#include "components/engine/cmd/solver/solver_model.h"
#include "components/engine/cmd/solver/solver_values.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_data_solver(Engine& engine, kg::Json args);
CmdResult cmd_data_solver_report(Engine& engine, kg::Json args);

// A long solve away from the interface's thread: prepared there (the model
// read and checked, the workbook copied), solved on another thread with a
// stop that ends it with the best found so far, then parked and written back
// by the next data.solver with the same arguments, which so is logged and
// undone like any other run. A parked run is dropped when the workbook
// changed in the meantime (the model is then solved afresh).
struct SolverRun;
kg::Result<std::shared_ptr<SolverRun>, CmdError> prepare_solver_run(const Engine& engine, const kg::Json& args);
// Any thread; touches nothing but the run.
void solve_solver_run(SolverRun& run);
void stop_solver_run(SolverRun& run);
bool solver_run_done(const SolverRun& run);
// The trial solutions evaluated so far.
std::uint64_t solver_run_progress(const SolverRun& run);
void park_solver_run(std::shared_ptr<SolverRun> run);

enum class ReportKind : std::uint8_t { Answer = 0, Limits = 1 };

// `reports` of the arguments: none when absent; errors name `command`.
kg::Result<std::optional<std::vector<ReportKind>>, CmdError> parse_report_kinds(std::string_view command,
                                                                               const kg::Json& args);


// An evaluation context whose cells are read from `frame` (which must
// outlive it): the model's variable cells set, its objective and constraint
// cells read back.
SolverEvalContext solver_eval_context(WhatIfFrame& frame, const SolverModel& model,
                                      const SolverProblem& problem, std::uint64_t evaluation_limit);

// What the reports read of one solve.
struct SolverReportRun {
    const SolverModel* model = nullptr;
    const SolverProblem* problem = nullptr;
    std::vector<double> original;
    std::vector<double> final_values;
    std::string message;
    std::uint64_t evaluation_limit = 20000;
};

// Writes the reports as new sheets before the model's sheet; their names.
kg::Result<std::vector<std::string>, CmdError> build_solver_reports(Engine& engine, const std::vector<ReportKind>& kinds,
                                                                    const SolverReportRun& run);

// The cell's shown value as a label: its text, untouched, when it is a text
// that is not blank after trimming Unicode white space; none otherwise (a
// formula cell counts by its result).
std::optional<std::string> cell_text_label(const Sheet& sheet, std::uint32_t row, std::uint32_t col);
// "Price Q1": the nearest text to the left and the nearest text above.
std::string cell_label(const Sheet& sheet, std::uint32_t row, std::uint32_t col);

}  // namespace kg::sheet
