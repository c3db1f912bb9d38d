// The PivotTable Fields pane at the window's right edge, shown while the
// active cell lies in a PivotTable: the source fields with check boxes
// (ticking adds a field, unticking removes it), the four areas with a
// button per placed field, and Refresh, Calculated Field… and the report
// layout. A field button's menu moves the field to another area, sorts or
// groups it, sets how a value field is summarised or shown, or removes it;
// dragging a button onto another area's box moves it there. Every change is
// one engine command (one undo step); the pane keeps no state of its own and
// asks `pivot.fields` again each frame.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/state/spreadsheet_ui_fwd.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

// The pseudo-field that stands for the value fields on an axis.
inline constexpr std::string_view kValuesPseudoField = "\xCE\xA3 Values";  // "Σ Values"

// The name of the first PivotTable of the active sheet (in sheet order)
// whose report range holds the cell, or whose anchor is the cell.
std::optional<std::string> find_pivot_at_active_cell(const Workbook* book, CellRef active);

// The field names of one area box as `pivot.fields` answered: the area's
// array (under the answer's "pivot" object when it has one, else the
// answer's own), each element a name or an object's "name", "field" or
// "sourceCol"; in the box of the values axis ("rows" or "columns") the
// "Σ Values" pseudo-field when two value fields or more are placed, at
// `values_position` when it is within the list, else last.
std::vector<std::string> pivot_area_fields(const Json& answer, std::string_view area, std::string_view values_axis,
                                           std::optional<std::size_t> values_position);

// One entry of a field button's menu: an English label (translated when
// shown) and the command with its arguments; an empty label is a separator.
struct PivotMenuEntry {
    std::string label;
    std::string command;
    Json args;
};
// The menu of a field placed in `area`: the moves to the other areas (rows,
// columns, filters, values; only rows and columns for "Σ Values", which has
// nothing else), then sort and group (or, for a value field, summary and
// show-as), then "Remove Field".
std::vector<PivotMenuEntry> pivot_field_menu(std::string_view pivot, std::string_view field, std::string_view area,
                                             bool values_pseudo);

// The command a field button dropped on another area's box runs (the move
// its menu offers for that area); none for its own area or an area its menu
// does not offer.
std::optional<PivotMenuEntry> pivot_drop_move(std::string_view pivot, std::string_view field, std::string_view from,
                                              std::string_view to);

// What ticking (or unticking) a field's box runs: `pivot.addField` to the
// values for a numeric field, else to the rows; `pivot.removeField`.
PivotMenuEntry pivot_check_command(std::string_view pivot, std::string_view field, bool numeric, bool ticked);

// Shows the pane for one frame when the active cell is in a PivotTable and
// `pivot.fields` answers; before the task pane and the central panel.
void show_pivot_fields_pane(SpreadsheetUi& ui, toolkit::Context& ctx);

}  // namespace kg::sheet::ui
