// The extra module's View-tab routines: sheet view modes, custom views, the
// split button, windows and the rulers switch.
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_view_normal(Engine& engine, kg::Json args);
CmdResult cmd_view_page_layout(Engine& engine, kg::Json args);
CmdResult cmd_view_page_break_preview(Engine& engine, kg::Json args);
CmdResult cmd_view_custom_views(Engine& engine, kg::Json args);
CmdResult cmd_view_split(Engine& engine, kg::Json args);
CmdResult cmd_view_new_window(Engine& engine, kg::Json args);
CmdResult cmd_view_hide_window(Engine& engine, kg::Json args);
CmdResult cmd_view_unhide_window(Engine& engine, kg::Json args);
CmdResult cmd_view_switch_windows(Engine& engine, kg::Json args);
CmdResult cmd_view_ruler(Engine& engine, kg::Json args);
// Changes nothing and answers null (Arrange All, theme effects).
CmdResult cmd_noop(Engine& engine, kg::Json args);

}  // namespace kg::sheet
