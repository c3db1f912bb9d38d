// The whatif module's routines: goal seek, data tables and scenarios. Each takes the
// engine and the arguments (an object); the module's catalog binds them to
// their ids. Nothing outside the module includes this header except its
// tests: other code runs a command through execute_command.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_data_goal_seek(Engine& engine, kg::Json args);
CmdResult cmd_data_data_table(Engine& engine, kg::Json args);
CmdResult cmd_data_scenario_manager(Engine& engine, kg::Json args);
CmdResult cmd_data_scenario_add(Engine& engine, kg::Json args);
CmdResult cmd_data_scenario_show(Engine& engine, kg::Json args);
CmdResult cmd_data_scenario_delete(Engine& engine, kg::Json args);
CmdResult cmd_data_scenario_summary(Engine& engine, kg::Json args);
CmdResult cmd_data_consolidate(Engine& engine, kg::Json args);
CmdResult cmd_data_advanced_filter(Engine& engine, kg::Json args);

// A cell argument of the what-if commands ("B5", "Sheet2!$B$5"), read against
// the active sheet: "missing `key`", "no sheet named `x`", "`key` is not a
// cell: `text`" (invalid parameters of `command`).
struct WhatIfCell {
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};
kg::Result<WhatIfCell, CmdError> read_cell_arg(const Engine& engine, const kg::Json& args, std::string_view key,
                                               std::string_view command);

// The secant search with bracketing and bisection. `limit` iterations at
// most (capped at 10,000), so at most limit + 1 evaluations; a tolerance
// that is not positive and finite means 0.001.
struct GoalSeekOutcome {
    double x = 0;
    double residual = 0;
    std::uint32_t iterations = 0;
    bool converged = false;
};
GoalSeekOutcome goal_seek_solve(double x0, const std::function<double(double)>& f, std::uint32_t limit,
                                double tolerance);

}  // namespace kg::sheet
