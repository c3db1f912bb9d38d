// The file module's routines: new workbooks (samples too), Save As,
// document properties, the options report and window switching.
// Each takes the engine and the arguments (an object); the module's catalog
// binds them to their ids. Nothing outside the module includes this header:
// other code runs a command through execute_command.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_file_new(Engine& engine, kg::Json args);
CmdResult cmd_window_activate(Engine& engine, kg::Json args);
// With a text `path`, exactly `file.save` with the same arguments (run through
// execute_command, so its own checks and undo rules hold); without one, the
// "saveAs" dialog is asked for and the result is null.
CmdResult cmd_file_save_as(Engine& engine, kg::Json args);
// Sets each document property given as text; answers all six.
CmdResult cmd_file_properties(Engine& engine, kg::Json args);
// Asks the window for its Options dialog and answers the active workbook's
// calculation settings (null without a workbook).
CmdResult cmd_file_options(Engine& engine, kg::Json args);

}  // namespace kg::sheet
