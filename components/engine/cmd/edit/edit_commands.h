// The edit module's routines: entering cells and value blocks, undo and
// redo, the selection, clearing, find and replace, flash fill, copy and
// paste, the format painter.
// Each takes the engine and the arguments (an object); the module's catalog
// binds them to their ids. Nothing outside the module includes this header:
// other code runs a command through execute_command.
#pragma once

#include "base/json.h"
#include <vector>

#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class Engine;

// The ranges a cut or copy takes: whole columns and whole rows cut at the
// bottom and right to the sheet's used range (never above or left of their
// first cell; their first cell alone on an empty sheet), others as given.
std::vector<RangeRef> clamp_whole_lines_to_used(std::vector<RangeRef> ranges, const Sheet& sheet);
// The same for one range.
RangeRef clip_line_range_to_used(const Sheet& sheet, const RangeRef& range);
// A style of another workbook interned in `target`, as a paste brings it:
// the named style it is based on joins the target's list with the source's
// definition when the target has no style of that name (names ignoring
// ASCII case); where it has one, that definition stands and the link takes
// its spelling. The style's own look is kept either way.
std::uint32_t copy_style_to_book(const Workbook& source, std::uint32_t style_id, Workbook& target);
// The conditional formats of `source`'s `picked` block as the format
// painter carries them: repeated over `painted` from its first cell and cut
// at its end, landed as a paste of formats lands them (the target's formats
// there replaced; joined with their like, with any of the sheet's own when
// `same_sheet`, else ahead of them).
void paint_cond_formats(const Sheet& source, const RangeRef& picked, Sheet& target, const RangeRef& painted,
                        bool same_sheet);

CmdResult cmd_cell_set(Engine& engine, kg::Json args);
CmdResult cmd_range_set_values(Engine& engine, kg::Json args);
CmdResult cmd_edit_undo(Engine& engine, kg::Json args);
CmdResult cmd_edit_redo(Engine& engine, kg::Json args);
CmdResult cmd_range_fill(Engine& engine, kg::Json args);
CmdResult cmd_edit_begin_edit(Engine& engine, kg::Json args);
CmdResult cmd_edit_clear_all(Engine& engine, kg::Json args);
CmdResult cmd_edit_clear_contents(Engine& engine, kg::Json args);
CmdResult cmd_edit_clear_comments(Engine& engine, kg::Json args);
CmdResult cmd_edit_clear_hyperlinks(Engine& engine, kg::Json args);
CmdResult cmd_edit_clear_formats(Engine& engine, kg::Json args);
CmdResult cmd_edit_find(Engine& engine, kg::Json args);
CmdResult cmd_edit_replace(Engine& engine, kg::Json args);
CmdResult cmd_edit_flash_fill(Engine& engine, kg::Json args);
CmdResult cmd_edit_fill_down(Engine& engine, kg::Json args);
CmdResult cmd_edit_fill_right(Engine& engine, kg::Json args);
CmdResult cmd_edit_fill_up(Engine& engine, kg::Json args);
CmdResult cmd_edit_fill_left(Engine& engine, kg::Json args);
CmdResult cmd_edit_auto_fill(Engine& engine, kg::Json args);
CmdResult cmd_edit_fill_series(Engine& engine, kg::Json args);
CmdResult cmd_edit_copy(Engine& engine, kg::Json args);
CmdResult cmd_edit_cut(Engine& engine, kg::Json args);
CmdResult cmd_edit_clear_clipboard(Engine& engine, kg::Json args);
CmdResult cmd_edit_paste(Engine& engine, kg::Json args);
CmdResult cmd_edit_paste_special(Engine& engine, kg::Json args);
CmdResult cmd_edit_format_painter(Engine& engine, kg::Json args);
CmdResult cmd_selection_set(Engine& engine, kg::Json args);
CmdResult cmd_selection_move(Engine& engine, kg::Json args);
CmdResult cmd_selection_next(Engine& engine, kg::Json args);
CmdResult cmd_selection_row(Engine& engine, kg::Json args);
CmdResult cmd_selection_column(Engine& engine, kg::Json args);
CmdResult cmd_selection_current_region(Engine& engine, kg::Json args);
CmdResult cmd_edit_select_all(Engine& engine, kg::Json args);
CmdResult cmd_edit_go_to(Engine& engine, kg::Json args);
CmdResult cmd_edit_go_to_special(Engine& engine, kg::Json args);

}  // namespace kg::sheet
