// The extra module's routines of the Formulas tab: the function-category
// shortcuts, the recently used functions, using a name in a formula and the
// watch window.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_formulas_financial(Engine& engine, kg::Json args);
CmdResult cmd_formulas_logical(Engine& engine, kg::Json args);
CmdResult cmd_formulas_text(Engine& engine, kg::Json args);
CmdResult cmd_formulas_date_time(Engine& engine, kg::Json args);
CmdResult cmd_formulas_lookup_reference(Engine& engine, kg::Json args);
CmdResult cmd_formulas_math_trig(Engine& engine, kg::Json args);
CmdResult cmd_formulas_more_functions(Engine& engine, kg::Json args);
CmdResult cmd_formulas_recently_used(Engine& engine, kg::Json args);
CmdResult cmd_formulas_use_in_formula(Engine& engine, kg::Json args);
CmdResult cmd_formulas_watch_window(Engine& engine, kg::Json args);

}  // namespace kg::sheet
