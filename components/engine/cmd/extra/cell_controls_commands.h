// The extra module's cell-formatting routines: check-box cells, the theme,
// border and background front ends, named cell styles and the add-ins
// answer.
#pragma once

#include <span>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

// The cells cell.toggleCheckbox visits: each range row by row, left to
// right, at most its first 100,000 cells.
std::vector<CellRef> checkbox_cells(std::span<const RangeRef> ranges);

CmdResult cmd_insert_checkbox(Engine& engine, kg::Json args);
CmdResult cmd_cell_toggle_checkbox(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_theme_colors(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_theme_fonts(Engine& engine, kg::Json args);
CmdResult cmd_page_layout_background(Engine& engine, kg::Json args);
CmdResult cmd_home_draw_border(Engine& engine, kg::Json args);
CmdResult cmd_home_new_cell_style(Engine& engine, kg::Json args);
CmdResult cmd_home_add_ins(Engine& engine, kg::Json args);

}  // namespace kg::sheet
