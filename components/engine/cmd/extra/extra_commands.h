// The routines of the extra module's commands (named in extra_catalog.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/charts.h"

namespace kg::sheet {

class Engine;

// The series indices, in their order, that can take a trendline: all of a
// chart whose kind is a 2-D column, bar, line, area, scatter or bubble
// kind, none of another single-kind chart; on a combo chart those whose
// series has no kind of its own, the combo kind or one of those kinds (an
// index without a series passes).
std::vector<std::uint32_t> trendline_capable_series(const Chart& chart, std::vector<std::uint32_t> indices);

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
