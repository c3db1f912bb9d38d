// The extra module's commands, in menu order.
#include "components/engine/cmd/extra/extra_catalog.h"
#include "components/engine/cmd/extra/cell_controls_commands.h"
#include "components/engine/cmd/extra/formulas_extra_commands.h"
#include "components/engine/cmd/extra/script_commands.h"
#include "components/engine/cmd/extra/view_commands.h"

#include "components/engine/cmd/extra/arrange/arrange_commands.h"
#include "components/engine/cmd/extra/extra_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Ties each command id to its label, shortcut, menu place, parameter help, availability and
// handler; extra_command_catalog turns the rows into specs. Fields are matched by position, so a
// value left out or swapped shifts the meaning of those after it, and an absent shortcut must be
// written as nullptr. A handler may serve several rows: the two text imports share one, as do the
// two script lists, and cmd_noop stands behind view.arrangeAll and pageLayout.themeEffects. An
// empty menu place is allowed, as for automate.runScript. InnerSteps::Folded marks rows such as
// chart.changeType and the data imports, whose handlers run further commands.
constexpr CatalogRow kExtraCatalogRows[] = {
    {"chart.addElement", "Add Chart Element", nullptr, "Chart Design|Chart Layouts", "{chart?, element: title|legend|dataLabels|gridlines|axisTitles|smooth|trendline, on?: bool, position?: bottom|top|left|right; trendline: series?: index (default all), type?: linear|exponential|linearForecast|movingAverage|logarithmic|power|polynomial, order?: 2..6, period?: 2..255, forward?, backward?, displayEquation?, displayRSquared?}", Enabled::OpenWorkbook, true, true, cmd_chart_add_element},
    {"chart.quickLayout", "Quick Layout", nullptr, "Chart Design|Chart Layouts", "{chart?, layout: 1..6}", Enabled::OpenWorkbook, true, true, cmd_chart_quick_layout},
    {"chart.changeColors", "Change Colors", nullptr, "Chart Design|Chart Styles", "{chart?, palette: colorful|monochrome|accent1..accent6 | colors: [hex…]}", Enabled::OpenWorkbook, true, true, cmd_chart_change_colors},
    {"chart.selectData", "Select Data…", nullptr, "Chart Design|Data", "{chart?, range?: \"Sheet1!A1:D7\", byRows?: bool, categories?: \"Sheet1!A2:A7\" (Horizontal (Category) Axis Labels for every series; \"\" clears), removeSeries?: [index…]}", Enabled::OpenWorkbook, true, true, cmd_chart_select_data},
    {"chart.changeType", "Change Chart Type…", nullptr, "Chart Design|Type", "{chart?, type, subtype?}", Enabled::OpenWorkbook, true, true, cmd_chart_change_type, InnerSteps::Folded},
    {"chart.move", "Move Chart…", nullptr, "Chart Design|Location", "{chart?, sheet?: name (moves to that sheet), at?: \"B2\"}", Enabled::OpenWorkbook, true, true, cmd_chart_move},
    {"chart.formatSelection", "Format Selection", nullptr, "Format|Current Selection", "{chart?, series?: index, color?: hex}", Enabled::OpenWorkbook, true, true, cmd_chart_format_selection},
    {"chart.shapeFill", "Shape Fill", nullptr, "Format|Shape Styles", "{chart? | kind: shape, id?, series?, color: hex}", Enabled::OpenWorkbook, true, true, cmd_chart_shape_fill},
    {"chart.shapeOutline", "Shape Outline", nullptr, "Format|Shape Styles", "{kind: shape, id?, color: hex}", Enabled::OpenWorkbook, true, true, cmd_chart_shape_outline},
    {"arrange.bringForward", "Bring Forward", nullptr, "Page Layout|Arrange", "{kind: chart|image|shape, id, toFront?: bool}", Enabled::OpenWorkbook, true, true, cmd_arrange_bring_forward},
    {"arrange.sendBackward", "Send Backward", nullptr, "Page Layout|Arrange", "{kind: chart|image|shape, id, toBack?: bool}", Enabled::OpenWorkbook, true, true, cmd_arrange_send_backward},
    {"arrange.selectionPane", "Selection Pane", nullptr, "Page Layout|Arrange", "{} → objects on the sheet in stacking order", Enabled::OpenWorkbook, false, false, cmd_arrange_selection_pane},
    {"arrange.align", "Align", nullptr, "Page Layout|Arrange", "{kind: chart|image|shape, ids: [..], align: left|center|right|top|middle|bottom}", Enabled::OpenWorkbook, true, true, cmd_arrange_align},
    {"arrange.group", "Group", nullptr, "Page Layout|Arrange", "{kind, ids} (moves objects together: aligns their anchors to the first)", Enabled::OpenWorkbook, true, true, cmd_arrange_group},
    {"arrange.rotate", "Rotate", nullptr, "Page Layout|Arrange", "{kind: shape, id, flip?: horizontal|vertical} (swaps width/height for 90° turns)", Enabled::OpenWorkbook, true, true, cmd_arrange_rotate},
    {"view.normal", "Normal", nullptr, "View|Workbook Views", "{sheet?} → {view} (per sheet, saved with the file)", Enabled::OpenWorkbook, true, false, cmd_view_normal},
    {"view.pageLayout", "Page Layout", nullptr, "View|Workbook Views", "{sheet?} → {view}: pages on paper with rulers; headers and footers are edited in place (per sheet, saved with the file)", Enabled::OpenWorkbook, true, false, cmd_view_page_layout},
    {"view.pageBreakPreview", "Page Break Preview", nullptr, "View|Workbook Views", "{sheet?} → {view} (per sheet, saved with the file)", Enabled::OpenWorkbook, true, false, cmd_view_page_break_preview},
    {"view.customViews", "Custom Views…", nullptr, "View|Workbook Views", "{save?: name, show?: name, delete?: name} → list", Enabled::OpenWorkbook, true, false, cmd_view_custom_views, InnerSteps::Folded},
    {"view.split", "Split", nullptr, "View|Window", "{} (toggles a split at the active cell; shown as frozen panes in this version)", Enabled::OpenWorkbook, true, false, cmd_view_split, InnerSteps::Folded},
    {"view.newWindow", "New Window", nullptr, "View|Window", "{} opens a second window on the same workbook (a linked copy)", Enabled::OpenWorkbook, true, false, cmd_view_new_window},
    {"view.arrangeAll", "Arrange All", nullptr, "View|Window", "{}", Enabled::OpenWorkbook, true, false, cmd_noop},
    {"view.hideWindow", "Hide", nullptr, "View|Window", "{}", Enabled::OpenWorkbook, true, false, cmd_view_hide_window},
    {"view.unhideWindow", "Unhide…", nullptr, "View|Window", "{index?}", Enabled::OpenWorkbook, true, false, cmd_view_unhide_window},
    {"view.switchWindows", "Switch Windows", nullptr, "View|Window", "{} → open windows", Enabled::Always, false, false, cmd_view_switch_windows},
    {"view.ruler", "Ruler", nullptr, "View|Show", "{on?} → {on}: rulers in Page Layout view (an application option)", Enabled::OpenWorkbook, true, false, cmd_view_ruler},
    {"view.macros", "Macros", nullptr, "View|Macros", "{} → scripts", Enabled::OpenWorkbook, false, false, cmd_list_scripts},
    {"table.resize", "Resize Table", nullptr, "Table Design|Properties", "{table?, range: \"A1:F20\"}", Enabled::OpenWorkbook, true, true, cmd_table_resize},
    {"table.removeDuplicates", "Remove Duplicates", nullptr, "Table Design|Tools", "{table?, columns?}", Enabled::OpenWorkbook, true, true, cmd_table_remove_duplicates, InnerSteps::Folded},
    {"data.fromTextCsv", "From Text/CSV", nullptr, "Data|Get & Transform Data", "{path | text, delimiter?: \",\", sheet?: new sheet name} → imports into a new sheet as a table", Enabled::OpenWorkbook, true, true, cmd_data_import_table, InnerSteps::Folded},
    {"data.getData", "Get Data", nullptr, "Data|Get & Transform Data", "{path | text} (CSV/TSV/JSON array of objects) → new sheet table", Enabled::OpenWorkbook, true, true, cmd_data_import_table, InnerSteps::Folded},
    {"data.fromTableRange", "From Table/Range", nullptr, "Data|Get & Transform Data", "{range?} → copies the table/range to a new sheet as a table", Enabled::OpenWorkbook, true, true, cmd_data_from_table_range, InnerSteps::Folded},
    {"data.queriesConnections", "Queries & Connections", nullptr, "Data|Queries & Connections", "{} → imported tables", Enabled::OpenWorkbook, false, false, cmd_data_queries_connections},
    {"automate.recordActions", "Record Actions", nullptr, "Automate|Scripting Tools", "{stop?: bool, name?: script name when stopping}", Enabled::OpenWorkbook, true, false, cmd_automate_record_actions},
    {"automate.newScript", "New Script", nullptr, "Automate|Scripting Tools", "{name, commands: [{command, params}] }", Enabled::OpenWorkbook, true, true, cmd_automate_new_script},
    {"automate.allScripts", "All Scripts", nullptr, "Automate|Scripting Tools", "{} → saved scripts", Enabled::OpenWorkbook, false, false, cmd_list_scripts},
    {"automate.runScript", "Run Script", nullptr, "", "{name}", Enabled::OpenWorkbook, true, true, cmd_automate_run_script},
    {"automate.deleteScript", "Delete Script", nullptr, "", "{name}", Enabled::OpenWorkbook, true, true, cmd_automate_delete_script},
    {"insert.checkbox", "Checkbox", nullptr, "Insert|Cell Controls", "{range?} (TRUE/FALSE and empty cells draw as checkboxes, empty ones become FALSE, other values show as they are; click or Space toggles; Delete unchecks, then removes; Clear Formats removes and keeps the values)", Enabled::OpenWorkbook, true, true, cmd_insert_checkbox},
    {"cell.toggleCheckbox", "Toggle Checkbox", "Space", "", "{cell?}", Enabled::OpenWorkbook, true, true, cmd_cell_toggle_checkbox},
    {"pageLayout.themeColors", "Colors", nullptr, "Page Layout|Themes", "{name: theme name | colors: [12 hex]}", Enabled::OpenWorkbook, true, true, cmd_page_layout_theme_colors, InnerSteps::Folded},
    {"pageLayout.themeFonts", "Fonts", nullptr, "Page Layout|Themes", "{major, minor}", Enabled::OpenWorkbook, true, true, cmd_page_layout_theme_fonts, InnerSteps::Folded},
    {"pageLayout.themeEffects", "Effects", nullptr, "Page Layout|Themes", "{name} (chart effects preset; stored with the theme name)", Enabled::OpenWorkbook, true, true, cmd_noop},
    {"pageLayout.background", "Background", nullptr, "Page Layout|Page Setup", "{path? | clear?: bool} (sheet background picture)", Enabled::OpenWorkbook, true, true, cmd_page_layout_background, InnerSteps::Folded},
    {"home.drawBorder", "Draw Border", nullptr, "Home|Font", "{range, edge: top|bottom|left|right|grid, style?, color?}", Enabled::OpenWorkbook, true, true, cmd_home_draw_border, InnerSteps::Folded},
    {"home.newCellStyle", "New Cell Style…", nullptr, "Home|Styles", "{name, fromCell?: \"A1\" (default: active cell)}", Enabled::OpenWorkbook, true, true, cmd_home_new_cell_style},
    {"home.addIns", "Add-ins", nullptr, "Home|Add-ins", "{} → Spreadsheet editor extends through MCP and scripts instead of add-ins", Enabled::Always, false, false, cmd_home_add_ins},
    {"formulas.recentlyUsed", "Recently Used", nullptr, "Formulas|Function Library", "{} → recently used functions in this workbook", Enabled::OpenWorkbook, false, false, cmd_formulas_recently_used},
    {"formulas.financial", "Financial", nullptr, "Formulas|Function Library", "{}", Enabled::Always, false, false, cmd_formulas_financial},
    {"formulas.logical", "Logical", nullptr, "Formulas|Function Library", "{}", Enabled::Always, false, false, cmd_formulas_logical},
    {"formulas.text", "Text", nullptr, "Formulas|Function Library", "{}", Enabled::Always, false, false, cmd_formulas_text},
    {"formulas.dateTime", "Date & Time", nullptr, "Formulas|Function Library", "{}", Enabled::Always, false, false, cmd_formulas_date_time},
    {"formulas.lookupReference", "Lookup & Reference", nullptr, "Formulas|Function Library", "{}", Enabled::Always, false, false, cmd_formulas_lookup_reference},
    {"formulas.mathTrig", "Math & Trig", nullptr, "Formulas|Function Library", "{}", Enabled::Always, false, false, cmd_formulas_math_trig},
    {"formulas.moreFunctions", "More Functions", nullptr, "Formulas|Function Library", "{category?: Statistical|Engineering|Information|Database|Compatibility|Web|Cube}", Enabled::Always, false, false, cmd_formulas_more_functions},
    {"formulas.useInFormula", "Use in Formula", nullptr, "Formulas|Defined Names", "{name} (inserts the name into the cell being edited)", Enabled::OpenWorkbook, true, true, cmd_formulas_use_in_formula},
    {"formulas.watchWindow", "Watch Window", nullptr, "Formulas|Formula Auditing", "{add?: \"Sheet1!B5\", remove?: \"…\"} → watched cells with current values", Enabled::OpenWorkbook, false, false, cmd_formulas_watch_window},
};

}  // namespace

// Builds a new vector from the whole table on each call. The array is passed as it is, with no
// count beside it, so adding a command means adding one row above and a handler with the same
// signature as the others. The parameter help in a row is plain text that nothing here checks
// against the handler, so a change to a handler's arguments, such as a new trendline type or a
// seventh quick layout, has to be made in both places.
std::vector<CommandSpec> extra_command_catalog() { return specs_from_rows(kExtraCatalogRows); }

}  // namespace kg::sheet
