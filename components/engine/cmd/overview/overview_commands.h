// The overview (inspect) module's routines: the command list, the workbook's picture, the undo history, one cell.
// Each takes the engine and the arguments (an object); the module's catalog
// binds them to their ids. Nothing outside the module includes this header:
// other code runs a command through execute_command.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/engine/lib/registry.h"

namespace kg::sheet {

class Engine;

// The commands, in their order, whose id or else label, ASCII-lower-cased,
// holds the search text (given already lower-cased; absent or empty lets
// every command pass), each as its JSON object.
kg::Json filter_command_list(std::vector<CommandInfo> commands, const std::optional<std::string>& search);

CmdResult cmd_app_commands(Engine& engine, kg::Json args);
CmdResult cmd_document_inspect(Engine& engine, kg::Json args);
CmdResult cmd_history_list(Engine& engine, kg::Json args);
CmdResult cmd_cell_get(Engine& engine, kg::Json args);
// The values of a range (the used range by default; whole rows and columns
// cut to it), at most 1,000,000 cells.
CmdResult cmd_sheet_read(Engine& engine, kg::Json args);
// Count, numbers, sum, min, max and average of the active sheet's selection.
CmdResult cmd_selection_stats(Engine& engine, kg::Json args);

}  // namespace kg::sheet
