// The formulas module's command routines, named in its catalog rows.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

// Defined names (names.cpp).
CmdResult cmd_formulas_define_name(Engine& engine, kg::Json args);
CmdResult cmd_formulas_delete_name(Engine& engine, kg::Json args);
CmdResult cmd_formulas_name_manager(Engine& engine, kg::Json args);
CmdResult cmd_formulas_create_from_selection(Engine& engine, kg::Json args);

// Function library (function_library.cpp).
CmdResult cmd_formulas_functions(Engine& engine, kg::Json args);
CmdResult cmd_formulas_insert_function(Engine& engine, kg::Json args);
CmdResult cmd_formulas_auto_sum(Engine& engine, kg::Json args);

// Formula auditing (auditing.cpp).
CmdResult cmd_formulas_trace_precedents(Engine& engine, kg::Json args);
CmdResult cmd_formulas_trace_dependents(Engine& engine, kg::Json args);
CmdResult cmd_formulas_remove_arrows(Engine& engine, kg::Json args);
CmdResult cmd_formulas_show_formulas(Engine& engine, kg::Json args);
CmdResult cmd_formulas_error_checking(Engine& engine, kg::Json args);
CmdResult cmd_formulas_evaluate_formula(Engine& engine, kg::Json args);
CmdResult cmd_formulas_evaluate(Engine& engine, kg::Json args);

// Calculation (calculation.cpp).
CmdResult cmd_formulas_calculate_now(Engine& engine, kg::Json args);
CmdResult cmd_formulas_calculation_options(Engine& engine, kg::Json args);

}  // namespace kg::sheet
