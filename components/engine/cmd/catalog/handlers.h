// The command routines built so far, bound to their ids by
// find_command_handler. Each takes the engine and the arguments (an object).
#pragma once

#include "components/engine/lib/registry.h"

namespace kg::sheet {

// edit/
CmdResult cmd_cell_set(Engine& engine, kg::Json args);
CmdResult cmd_range_set_values(Engine& engine, kg::Json args);
CmdResult cmd_edit_undo(Engine& engine, kg::Json args);
CmdResult cmd_edit_redo(Engine& engine, kg::Json args);
// file/
CmdResult cmd_file_new(Engine& engine, kg::Json args);
CmdResult cmd_window_activate(Engine& engine, kg::Json args);
// sheet/
CmdResult cmd_home_insert_rows(Engine& engine, kg::Json args);
CmdResult cmd_home_insert_columns(Engine& engine, kg::Json args);
CmdResult cmd_home_delete_rows(Engine& engine, kg::Json args);
CmdResult cmd_home_delete_columns(Engine& engine, kg::Json args);
CmdResult cmd_sheet_next(Engine& engine, kg::Json args);
CmdResult cmd_sheet_previous(Engine& engine, kg::Json args);
// overview/
CmdResult cmd_app_commands(Engine& engine, kg::Json args);
CmdResult cmd_document_inspect(Engine& engine, kg::Json args);
CmdResult cmd_history_list(Engine& engine, kg::Json args);
CmdResult cmd_cell_get(Engine& engine, kg::Json args);

}  // namespace kg::sheet
