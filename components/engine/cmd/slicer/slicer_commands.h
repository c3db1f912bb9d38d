// The slicer module's routines: putting a slicer on a sheet for one table
// column, toggling its values, clearing its selection and deleting it. Each
// takes the engine and the arguments (an object); the module's catalog binds
// them to their ids. Other code runs them through execute_command.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

// insert.slicer and table.insertSlicer.
CmdResult cmd_insert_slicer(Engine& engine, kg::Json args);
CmdResult cmd_slicer_toggle(Engine& engine, kg::Json args);
// slicer.selectAll and slicer.clear.
CmdResult cmd_slicer_clear(Engine& engine, kg::Json args);
CmdResult cmd_slicer_delete(Engine& engine, kg::Json args);

}  // namespace kg::sheet
