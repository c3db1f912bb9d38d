// The extra module's automation-script routines: scripts are named lists of
// engine commands kept in the `_zr_scripts` store, written by hand or
// recorded from the command log, and replayed through the command
// dispatcher. A script reaches nothing but the workbook: steps that would
// read or write files, open links or reach the network are refused.
#pragma once

#include <string_view>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_automate_new_script(Engine& engine, kg::Json args);
CmdResult cmd_automate_run_script(Engine& engine, kg::Json args);
CmdResult cmd_automate_delete_script(Engine& engine, kg::Json args);
CmdResult cmd_automate_record_actions(Engine& engine, kg::Json args);
CmdResult cmd_list_scripts(Engine& engine, kg::Json args);

// Commands a script step may not run: they reach files, links, the network
// or other programs (file commands, imports from files or the web, pictures
// and backgrounds read from a path, opening links).
bool is_script_refused_command(std::string_view id);

}  // namespace kg::sheet
