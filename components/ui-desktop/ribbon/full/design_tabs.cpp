/*
 * Draws the two tabs that depend on what is selected: chart design for a selected object, table
 * design for the table under the active cell. Each tab looks up its subject first and draws
 * nothing when there is none. The subject is then copied, by number or by value, because commands
 * run by the buttons can change or remove it while the rest of the tab is still being drawn. Those
 * commands name their chart or table in JSON arguments.
 */
#include <string>

#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/ribbon/common/tab_menus.h"
#include "components/ui-desktop/ribbon/full/other_tabs.h"
#include "components/ui-desktop/ribbon/full/ribbon_frame.h"
#include "components/ui-desktop/ribbon/full/style_galleries.h"
#include "components/ui-desktop/ribbon/full/tab_controls.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Response;

// The chart-type words Change Chart Type asks its key tips with.
const std::string kChartTypeKeytipIds[] = {"column", "bar",     "line",      "area",   "pie",    "doughnut",
                                           "scatter", "radar", "waterfall", "funnel", "treemap"};

// Draws the button with its arrow and returns the Response; opening the menu is left to the
// caller, which passes clicked() on to ribbon_dropdown.
Response large_arrow_button(toolkit::Ui& body, int icon, const char* label, const char* tooltip) {
    return ribbon_large_button(body, static_cast<IconKind>(icon), label, tooltip, true);
}

}  // namespace

void chart_design_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    if (!ui.selected_object) return;
    // A copy, since the Delete button at the end resets selected_object; the menus and arguments
    // keep using this number.
    const std::uint32_t c = *ui.selected_object;
    // For chart 2 this is {"chart":2}. The buttons below take it as a bare c_str() pointer, so the
    // string has to stay alive and unchanged until the tab is drawn.
    const std::string chart = Json{{"chart", c}}.dump();
    const Response add = large_arrow_button(body, 61, "Add Chart\nElement", "Add Chart Element");
    static const std::string kSet[] = {"chart.set"};
    commands_key_tip(ui, body, add.rect, kSet);
    ribbon_dropdown(body, add, add.clicked(), false, [&](toolkit::Ui& m) { add_chart_element_menu(ui, m, c); });
    large_tab_button(ui, body,
                     {43, "Switch\nRow/Column", "Switch Row/Column", "chart.switchRowColumn", "chart.switchRowColumn",
                      chart.c_str()});
    large_tab_button(ui, body, {59, "Select\nData", "Select Data", "", "dialog:selectData", chart.c_str()});
    const Response type = large_arrow_button(body, 62, "Change\nChart Type", "Change Chart Type");
    commands_key_tip(ui, body, type.rect, kChartTypeKeytipIds);
    ribbon_dropdown(body, type, type.clicked(), false, [&](toolkit::Ui& m) { change_chart_type_menu(ui, m, c); });
    // No command ids are given, so the click is handled here: it just names the task pane to show.
    if (large_tab_button(ui, body, {103, "Format\nPane", "Format Chart pane"}).clicked()) ui.task_pane = "formatChart";
    large_tab_button(ui, body, {71, "Chart\nTitle", "Edit chart title", "chartTitle", "dialog:chartTitle", chart.c_str()});
    // The tab goes with the chart, whether or not the command succeeded.
    if (large_tab_button(ui, body, {35, "Delete\nChart", "Delete chart", "chart.delete", "chart.delete", chart.c_str()})
            .clicked())
        ui.selected_object.reset();
}

// The table is searched for again on each call from the active cell, so moving the cell out of the
// table empties the tab. The sheet index is checked before it is used, as the lookup dereferences
// that sheet.
void table_design_tab(SpreadsheetUi& ui, toolkit::Ui& body) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return;
    const CellRef at = doc->selection.active_cell;
    const Table* found = find_table_at(*doc->workbook->sheets[doc->workbook->active_sheet], at.row, at.col);
    if (!found) return;
    const Table t = *found;  // the commands below may change the table
    // Taken from the copy, so the commands of this pass keep addressing the table by the name it
    // had when drawing began, even after a rename.
    const Json name = t.name;
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 4};
        col.add_space(6);
        col.label("Table Name:");
        // The table's name is part of the field's id, so two tables do not share one half-typed
        // text. A value comes back when the text is committed, and an unchanged name runs no
        // command.
        if (const auto text = toolkit::committed_text_field(col, toolkit::Id::make("cellforge.table_name").with(t.name),
                                                            t.name, 120.0, "Table Name");
            text && *text != t.name)
            run_ui_command(ui, "table.rename", Json{{"table", name}, {"name", *text}});
    });
    ribbon_group_separator(body);
    const std::string table = Json{{"table", name}}.dump();
    large_tab_button(ui, body, {82, "Remove\nDuplicates", "Remove Duplicates", "data.removeDuplicates", "data.removeDuplicates"});
    large_tab_button(ui, body,
                     {59, "Convert\nto Range", "Convert to Range", "table.convertToRange", "table.convertToRange",
                      table.c_str()});
    ribbon_group_separator(body);
    large_tab_button(ui, body, {79, "Insert\nSlicer", "Insert Slicer", "", "table.insertSlicer", table.c_str()});
    ribbon_group_separator(body);
    // The checkbox flips a local copy; the table itself changes through the command alone. With
    // Total Row off, a click sends "on": true, and the next pass shows whatever the table then
    // holds.
    const auto option = [&](toolkit::Ui& col, bool shown, const char* text, const char* id) {
        bool value = shown;
        if (toolkit::checkbox(col, value, text).changed()) run_ui_command(ui, id, Json{{"table", name}, {"on", value}});
    };
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 4};
        col.add_space(2);
        // Ticked when the table has both its header row and its filter button. With a header row
        // but no filter button it shows unticked, and a click sends "on": true.
        option(col, t.header_row && t.filter_button, "Header Row", "table.headerRow");
        option(col, t.totals_row, "Total Row", "table.totalRow");
        option(col, t.banded_rows, "Banded Rows", "table.bandedRows");
    });
    body.add_space(6);
    body.vertical([&](toolkit::Ui& col) {
        col.spacing().item_spacing = {2, 4};
        col.add_space(2);
        option(col, t.first_col, "First Column", "table.firstColumn");
        option(col, t.last_col, "Last Column", "table.lastColumn");
        option(col, t.banded_cols, "Banded Columns", "table.bandedColumns");
    });
    ribbon_group_separator(body);
    const Response styles = large_arrow_button(body, 32, "Table\nStyles", "Table Styles");
    static const std::string kStyle[] = {"table.style"};
    commands_key_tip(ui, body, styles.rect, kStyle);
    // The gallery is handed the id of the command that its choice concerns, the same id the key
    // tip above uses.
    ribbon_dropdown(body, styles, styles.clicked(), false,
                    [&](toolkit::Ui& m) { table_style_gallery(ui, m, "table.style"); }, false);
}

}  // namespace kg::sheet::ui
