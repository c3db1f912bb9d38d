// The sheet module's routines: inserting and deleting rows, columns and cells, and the commands on whole sheets.
// Each takes the engine and the arguments (an object); the module's catalog
// binds them to their ids. Nothing outside the module includes this header:
// other code runs a command through execute_command.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_home_insert_rows(Engine& engine, kg::Json args);
CmdResult cmd_home_insert_columns(Engine& engine, kg::Json args);
CmdResult cmd_home_delete_rows(Engine& engine, kg::Json args);
CmdResult cmd_home_delete_columns(Engine& engine, kg::Json args);
CmdResult cmd_sheet_move_columns(Engine& engine, kg::Json args);
CmdResult cmd_home_insert_cells(Engine& engine, kg::Json args);
CmdResult cmd_home_delete_cells(Engine& engine, kg::Json args);
CmdResult cmd_home_insert_copied_cells(Engine& engine, kg::Json args);
CmdResult cmd_home_insert_sheet(Engine& engine, kg::Json args);
CmdResult cmd_home_delete_sheet(Engine& engine, kg::Json args);
CmdResult cmd_sheet_rename(Engine& engine, kg::Json args);
CmdResult cmd_sheet_move(Engine& engine, kg::Json args);
CmdResult cmd_sheet_tab_color(Engine& engine, kg::Json args);
CmdResult cmd_sheet_hide(Engine& engine, kg::Json args);
CmdResult cmd_sheet_unhide(Engine& engine, kg::Json args);
CmdResult cmd_sheet_activate(Engine& engine, kg::Json args);
CmdResult cmd_sheet_next(Engine& engine, kg::Json args);
CmdResult cmd_sheet_previous(Engine& engine, kg::Json args);

}  // namespace kg::sheet
