// The sizing commands of the format module: row height, column width and
// the default width, autofit of rows and columns, hiding and unhiding lines.
// Nothing outside the module includes this header.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_home_row_height(Engine& engine, kg::Json args);
CmdResult cmd_home_column_width(Engine& engine, kg::Json args);
CmdResult cmd_home_autofit_row_height(Engine& engine, kg::Json args);
CmdResult cmd_home_autofit_column_width(Engine& engine, kg::Json args);
CmdResult cmd_home_default_width(Engine& engine, kg::Json args);
CmdResult cmd_home_hide_rows(Engine& engine, kg::Json args);
CmdResult cmd_home_hide_columns(Engine& engine, kg::Json args);
CmdResult cmd_home_unhide_rows(Engine& engine, kg::Json args);
CmdResult cmd_home_unhide_columns(Engine& engine, kg::Json args);

}  // namespace kg::sheet
