// The pivot module's commands, in menu order.
#include "components/engine/cmd/pivot/pivot_catalog.h"

#include "components/engine/cmd/pivot/pivot_commands.h"

#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Each row is filled by position: command id, title, shortcut or null, menu place as "tab|group"
// (empty for none), help text, enabling condition, two flags and the handler. In the help text "?"
// marks an optional argument and "→" introduces the result. Both flags are false for pivot.fields,
// pivot.fieldList and pivot.list, which only report, and true for the other rows. Some handlers
// serve several ids: cmd_pivot_layout runs pivot.layout, pivot.reportLayout and pivot.style, and
// cmd_pivot_fields runs pivot.fields and pivot.fieldList, so a change to one of them affects all
// its rows.
constexpr CatalogRow kPivotCatalogRows[] = {
    {"insert.pivotTable", "PivotTable", nullptr, "Insert|Tables", "{source?: \"Sheet1!$A$1:$E$200\" | table name (default: the table or current region of the selection), destination?: \"new\" (default: new sheet before the current one, report at A3) | \"Sheet1!H3\", name?, rows?: [field | {field, group?: years|quarters|months|days}], columns?: [..], values?: [field | {field, func?, name?}], filters?: [field], replace?: bool} → {id, name, sheet, anchor, fields}", Enabled::OpenWorkbook, true, true, cmd_insert_pivot_table},
    {"insert.recommendedPivotTables", "Recommended PivotTables", nullptr, "Insert|Tables", "{source?, apply?: index, destination?} → suggestions [{index, title, rows, columns, values}]; with apply, creates that one", Enabled::OpenWorkbook, true, true, cmd_insert_recommended_pivot_tables},
    {"table.summarizePivot", "Summarize with PivotTable", nullptr, "Table Design|Tools", "{table?, destination?} creates a PivotTable from the table", Enabled::OpenWorkbook, true, true, cmd_table_summarize_pivot},
    {"pivot.calculatedField", "Calculated Field", nullptr, "PivotTable Analyze|Calculations", "{pivot?, name, formula?: \"=Sales*0.1\" (fields bare or 'quoted'; evaluated on each cell's sums), delete?: bool, values?: bool (add a new field to Values, default true)} adds, changes or deletes a calculated field; without `name` opens the dialog → {name, formula, calculatedFields}", Enabled::OpenWorkbook, true, true, cmd_pivot_calculated_field},
    {"insert.pivotChart", "PivotChart", nullptr, "Insert|Charts", "{pivot?: name | id | a cell of the report (\"Sheet2!B5\"; default: the PivotTable at the active cell), type?: column|bar|line|pie|area|… (default column), subtype?, title?, at?: \"H2\", width?, height?} adds a chart bound to the PivotTable's report: categories are the innermost row items, series the column items × value fields; it follows refreshes and layout changes → {chart, pivot, series}", Enabled::OpenWorkbook, true, true, cmd_insert_pivot_chart},
    {"pivot.fields", "PivotTable Fields", nullptr, "", "{pivot?} → source fields (name, numeric, date, samples, areas) and the current layout", Enabled::OpenWorkbook, false, false, cmd_pivot_fields},
    {"pivot.fieldList", "Field List", nullptr, "PivotTable Analyze|Show", "{pivot?} (same as pivot.fields)", Enabled::OpenWorkbook, false, false, cmd_pivot_fields},
    {"pivot.list", "PivotTables", nullptr, "", "{} → every PivotTable in the workbook", Enabled::OpenWorkbook, false, false, cmd_pivot_list},
    {"pivot.addField", "Add Field", nullptr, "", "{pivot?, field, area: rows|columns|values|filters, func?: sum|count|average|max|min|product|countNumbers|stdDev|stdDevP|var|varP, name?, position?: index, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_add_field},
    {"pivot.removeField", "Remove Field", nullptr, "", "{pivot?, field (or value caption), area?: rows|columns|values|filters, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_remove_field},
    {"pivot.moveField", "Move Field", nullptr, "", "{pivot?, field (\"Σ Values\" moves the value fields between rows and columns; in columns it stays after the last field), from: rows|columns|values|filters, to: rows|columns|values|filters, position?: index, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_move_field},
    {"pivot.valueSettings", "Value Field Settings", nullptr, "PivotTable Analyze|Active Field", "{pivot?, field: caption or source field | index: n, func?, name?, showAs?: normal|percentOfGrandTotal|percentOfColumnTotal|percentOfRowTotal|runningTotal|rank, numberFormat?: \"#,##0\" | null, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_value_settings},
    {"pivot.filter", "Filter Items", nullptr, "", "{pivot?, field, selected: [\"East\", ..] | null (all), replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_filter},
    {"pivot.sort", "Sort Field", nullptr, "", "{pivot?, field, order: asc|desc|none, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_sort},
    {"pivot.group", "Group Field", nullptr, "PivotTable Analyze|Group", "{pivot?, field, by: years|quarters|months|days|none, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_group},
    {"pivot.collapse", "Expand/Collapse Field", nullptr, "PivotTable Analyze|Active Field", "{pivot?, field, items?: [labels] (default: all), collapse?: true, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_collapse},
    {"pivot.layout", "PivotTable Layout", nullptr, "PivotTable Design|Layout", "{pivot?, layout?: compact|outline|tabular, grandTotalsRows?: bool, grandTotalsCols?: bool, subtotals?: bool|top|bottom|none, style?: \"PivotStyleLight16\", showHeaders?: bool, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_layout},
    {"pivot.grandTotals", "Grand Totals", nullptr, "PivotTable Design|Layout", "{pivot?, mode?: off|on|rows|columns, rows?: bool, cols?: bool}", Enabled::OpenWorkbook, true, true, cmd_pivot_grand_totals},
    {"pivot.subtotals", "Subtotals", nullptr, "PivotTable Design|Layout", "{pivot?, mode: none|top|bottom}", Enabled::OpenWorkbook, true, true, cmd_pivot_subtotals},
    {"pivot.reportLayout", "Report Layout", nullptr, "PivotTable Design|Layout", "{pivot?, layout: compact|outline|tabular}", Enabled::OpenWorkbook, true, true, cmd_pivot_layout},
    {"pivot.style", "PivotTable Styles", nullptr, "PivotTable Design|PivotTable Styles", "{pivot?, style: \"PivotStyleMedium9\"}", Enabled::OpenWorkbook, true, true, cmd_pivot_layout},
    {"pivot.refresh", "Refresh", "Alt+F5", "PivotTable Analyze|Data", "{pivot?, replace?}", Enabled::OpenWorkbook, true, true, cmd_pivot_refresh},
    {"data.refreshAll", "Refresh All", "Cmd+Alt+F5", "Data|Queries & Connections", "{replace?} refreshes every PivotTable → {refreshed, errors}", Enabled::OpenWorkbook, true, true, cmd_data_refresh_all},
    {"pivot.changeSource", "Change Data Source", nullptr, "PivotTable Analyze|Data", "{pivot?, source: \"Sheet1!$A$1:$E$300\" | table name, replace?} (fields missing from the new source are removed)", Enabled::OpenWorkbook, true, true, cmd_pivot_change_source},
    {"pivot.delete", "Delete PivotTable", nullptr, "PivotTable Analyze|Actions", "{pivot?} clears the report and removes the PivotTable", Enabled::OpenWorkbook, true, true, cmd_pivot_delete},
};

}  // namespace

// Converts the whole table on each call and gives the caller a vector of its own. The table is a
// constexpr array at namespace scope, so the strings and handlers its rows point to stay valid for
// the whole run. A new pivot command needs a row in the table, placed where it belongs in the
// order, and a handler declared in an included header; nothing in this function changes.
std::vector<CommandSpec> pivot_command_catalog() { return specs_from_rows(kPivotCatalogRows); }

}  // namespace kg::sheet
