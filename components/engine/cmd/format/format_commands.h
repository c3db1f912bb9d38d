// The format module's routines: the font, fill, alignment and protection
// commands, borders, number formats, cell styles and merging. Each takes
// the engine and the arguments; the module's catalog binds them to their
// ids. Nothing outside the module includes this header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {

class Engine;

CmdResult cmd_home_bold(Engine& engine, kg::Json args);
CmdResult cmd_home_italic(Engine& engine, kg::Json args);
CmdResult cmd_home_strikethrough(Engine& engine, kg::Json args);
CmdResult cmd_home_superscript(Engine& engine, kg::Json args);
CmdResult cmd_home_subscript(Engine& engine, kg::Json args);
CmdResult cmd_home_wrap_text(Engine& engine, kg::Json args);
CmdResult cmd_home_shrink_to_fit(Engine& engine, kg::Json args);
CmdResult cmd_home_lock_cell(Engine& engine, kg::Json args);
CmdResult cmd_home_underline(Engine& engine, kg::Json args);
CmdResult cmd_home_double_underline(Engine& engine, kg::Json args);
CmdResult cmd_home_font_name(Engine& engine, kg::Json args);
CmdResult cmd_home_font_size(Engine& engine, kg::Json args);
CmdResult cmd_home_increase_font_size(Engine& engine, kg::Json args);
CmdResult cmd_home_decrease_font_size(Engine& engine, kg::Json args);
CmdResult cmd_home_font_color(Engine& engine, kg::Json args);
CmdResult cmd_home_fill_color(Engine& engine, kg::Json args);
CmdResult cmd_home_align_left(Engine& engine, kg::Json args);
CmdResult cmd_home_align_center(Engine& engine, kg::Json args);
CmdResult cmd_home_align_right(Engine& engine, kg::Json args);
CmdResult cmd_home_justify(Engine& engine, kg::Json args);
CmdResult cmd_home_align_top(Engine& engine, kg::Json args);
CmdResult cmd_home_align_middle(Engine& engine, kg::Json args);
CmdResult cmd_home_align_bottom(Engine& engine, kg::Json args);
CmdResult cmd_home_increase_indent(Engine& engine, kg::Json args);
CmdResult cmd_home_decrease_indent(Engine& engine, kg::Json args);
CmdResult cmd_home_orientation(Engine& engine, kg::Json args);
CmdResult cmd_home_format_cells(Engine& engine, kg::Json args);

CmdResult cmd_home_borders(Engine& engine, kg::Json args);

CmdResult cmd_home_number_format(Engine& engine, kg::Json args);
CmdResult cmd_home_accounting(Engine& engine, kg::Json args);
CmdResult cmd_home_percent(Engine& engine, kg::Json args);
CmdResult cmd_home_comma(Engine& engine, kg::Json args);
CmdResult cmd_home_increase_decimal(Engine& engine, kg::Json args);
CmdResult cmd_home_decrease_decimal(Engine& engine, kg::Json args);
// The code of a preset name ("Currency", "Short Date", ...); any other
// name is taken as a code and given back unchanged.
std::string preset_number_format_code(std::string_view name);
// The code with one decimal place more (step +1) or fewer (step -1), each
// section rewritten; a General code counts the places of `value` as shown.
std::string adjust_decimals(std::string_view code, const Value& value, int step);
// One section of a number-format code with a decimal place more (step above
// 0) or fewer: quoted and bracketed runs are skipped and an exponent ends the
// scan; "0.00" gives "0.000" and "0.0", "#,##0" gives "#,##0.0" and stays,
// "0.0%" down gives "0%"; a section without digit placeholders is kept.
std::string adjust_format_section_decimals(std::string section, int step);

CmdResult cmd_home_cell_style(Engine& engine, kg::Json args);

CmdResult cmd_home_merge_center(Engine& engine, kg::Json args);
CmdResult cmd_home_merge_across(Engine& engine, kg::Json args);
CmdResult cmd_home_merge_cells(Engine& engine, kg::Json args);
CmdResult cmd_home_unmerge_cells(Engine& engine, kg::Json args);

}  // namespace kg::sheet
