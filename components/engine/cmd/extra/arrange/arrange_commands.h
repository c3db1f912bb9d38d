// The extra module's routines that arrange the drawing objects of the active
// sheet: stacking order, the selection pane, alignment and grouping, and the
// quarter turn of a shape. The module's catalog binds them to their ids;
// nothing outside the module includes this header.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_arrange_bring_forward(Engine& engine, kg::Json args);
CmdResult cmd_arrange_send_backward(Engine& engine, kg::Json args);
CmdResult cmd_arrange_selection_pane(Engine& engine, kg::Json args);
CmdResult cmd_arrange_align(Engine& engine, kg::Json args);
CmdResult cmd_arrange_group(Engine& engine, kg::Json args);
CmdResult cmd_arrange_rotate(Engine& engine, kg::Json args);

}  // namespace kg::sheet
