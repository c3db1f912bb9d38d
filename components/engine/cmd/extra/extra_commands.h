// The routines of the extra module's commands (named in extra_catalog.cpp).
#pragma once

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

// Chart elements and design.
CmdResult cmd_chart_add_element(Engine& engine, kg::Json args);
CmdResult cmd_chart_quick_layout(Engine& engine, kg::Json args);
CmdResult cmd_chart_change_colors(Engine& engine, kg::Json args);
CmdResult cmd_chart_select_data(Engine& engine, kg::Json args);
CmdResult cmd_chart_change_type(Engine& engine, kg::Json args);
CmdResult cmd_chart_move(Engine& engine, kg::Json args);
CmdResult cmd_chart_format_selection(Engine& engine, kg::Json args);
CmdResult cmd_chart_shape_fill(Engine& engine, kg::Json args);
CmdResult cmd_chart_shape_outline(Engine& engine, kg::Json args);

// Tables.
CmdResult cmd_table_resize(Engine& engine, kg::Json args);
CmdResult cmd_table_remove_duplicates(Engine& engine, kg::Json args);

// Data import into tables.
CmdResult cmd_data_import_table(Engine& engine, kg::Json args);
CmdResult cmd_data_from_table_range(Engine& engine, kg::Json args);
CmdResult cmd_data_queries_connections(Engine& engine, kg::Json args);

}  // namespace kg::sheet
