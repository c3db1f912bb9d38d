// The data module's commands, in menu order.
#include "components/engine/cmd/data/data_catalog.h"

#include "components/engine/cmd/data/data_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Binds each data command's id to its label, shortcut, menu path, argument hint and routine in one
// constant table, which data_command_catalog() turns into the specs it hands out. Row order is
// meaningful because it gives the menu order, so a new command goes where it should appear. The
// fields are matched by position: the two flags sit side by side and the routines share one
// signature, so swapped flags or the wrong routine would still compile. A null shortcut means none
// is given, and data.filterBy, data.validate and data.showLevels carry an empty menu path. Only
// data.subtotal and data.flashFill name an InnerSteps value; the other rows leave that last field
// at its default.
constexpr CatalogRow kDataCatalogRows[] = {
    {"data.sortAscending", "Sort A to Z", nullptr, "Data|Sort & Filter", "{range?, column?: \"B\"}", Enabled::OpenWorkbook, true, true, cmd_data_sort_ascending},
    {"data.sortDescending", "Sort Z to A", nullptr, "Data|Sort & Filter", "{range?, column?}", Enabled::OpenWorkbook, true, true, cmd_data_sort_descending},
    {"data.sort", "Sort…", nullptr, "Data|Sort & Filter", "{range?, header?: bool, keys: [{column: \"B\", order: asc|desc, by?: values|cellColor|fontColor, customList?: [..]}], orientation?: rows|columns, matchCase?}", Enabled::OpenWorkbook, true, true, cmd_data_sort},
    {"data.filter", "Filter", "Ctrl+Shift+L", "Data|Sort & Filter", "{range?} toggles AutoFilter on the current region", Enabled::OpenWorkbook, true, true, cmd_data_filter},
    {"data.filterBy", "Filter Column", nullptr, "", "{column: \"B\" (or 0-based offset), values?: [..], blanks?: bool, dates?: [{year, month?, day?, hour?, minute?, second?}], dynamic?: \"today\" | \"thisMonth\" | \"Q1\" | .., fillColor?: \"#FFFF00\" | \"none\" | {theme, tint}, fontColor?: .. | \"auto\", icon?: {set: \"3Arrows\", id?}, custom?: {op: \">\", value: \"10\", op2?, value2?, and?}, top?: {count, bottom?, percent?}, aboveAverage?: bool, clear?: bool}", Enabled::OpenWorkbook, true, true, cmd_data_filter_by},
    {"data.clearFilter", "Clear", nullptr, "Data|Sort & Filter", "{}", Enabled::OpenWorkbook, true, true, cmd_data_clear_filter},
    {"data.reapply", "Reapply", nullptr, "Data|Sort & Filter", "{}", Enabled::OpenWorkbook, true, true, cmd_data_reapply},
    {"data.removeDuplicates", "Remove Duplicates", nullptr, "Data|Data Tools", "{range?, columns?: [\"A\",\"C\"], header?: bool}", Enabled::OpenWorkbook, true, true, cmd_data_remove_duplicates},
    {"data.textToColumns", "Text to Columns", nullptr, "Data|Data Tools", "{range?, delimiters?: [\",\", \"\\t\", \" \", \";\"], other?: \"|\", fixedWidths?: [5, 10], treatConsecutive?: bool, textQualifier?: \"\\\"\", destination?: \"B1\"}", Enabled::OpenWorkbook, true, true, cmd_data_text_to_columns},
    {"data.validation", "Data Validation…", nullptr, "Data|Data Tools", "{range?, type: any|whole|decimal|list|date|time|textLength|custom, operator?: between|notBetween|equal|notEqual|greater|less|greaterOrEqual|lessOrEqual, formula1, formula2?, ignoreBlank?, dropdown?, inputTitle?, inputMessage?, errorStyle?: stop|warning|information, errorTitle?, errorMessage?, clear?: bool}", Enabled::OpenWorkbook, true, true, cmd_data_validation},
    {"data.validate", "Check Value Against Validation", nullptr, "", "{cell?, input} → {ok, message?}", Enabled::OpenWorkbook, false, false, cmd_data_validate},
    {"data.circleInvalid", "Circle Invalid Data", nullptr, "Data|Data Tools|Data Validation", "{} → invalid cells", Enabled::OpenWorkbook, true, false, cmd_data_circle_invalid},
    {"data.group", "Group", "Alt+Shift+Right", "Data|Outline", "{rows?: \"2:5\" | cols?: \"B:C\" | by?: rows|cols (the selection's rows or columns; a block of cells groups rows by default)}", Enabled::OpenWorkbook, true, true, cmd_data_group},
    {"data.ungroup", "Ungroup", "Alt+Shift+Left", "Data|Outline", "{rows? | cols? | by?: rows|cols}", Enabled::OpenWorkbook, true, true, cmd_data_ungroup},
    {"data.hideDetail", "Hide Detail", nullptr, "Data|Outline", "{rows? | cols? | by?, level?: 1-7} (the innermost group, or the one at `level`, holding the lines or summarised by them)", Enabled::OpenWorkbook, true, true, cmd_data_hide_detail},
    {"data.showDetail", "Show Detail", nullptr, "Data|Outline", "{rows? | cols? | by?, level?: 1-7}", Enabled::OpenWorkbook, true, true, cmd_data_show_detail},
    {"data.showLevels", "Show Outline Levels", nullptr, "", "{rows?: 1-8, cols?: 1-8} (1 shows only the top-level summaries, as the outline's level buttons)", Enabled::OpenWorkbook, true, true, cmd_data_show_levels},
    {"data.subtotal", "Subtotal", nullptr, "Data|Outline", "{range?, groupBy: \"A\", function?: sum|count|average|max|min|product, columns: [\"C\"], header?: true}", Enabled::OpenWorkbook, true, true, cmd_data_subtotal, InnerSteps::Folded},
    {"data.flashFill", "Flash Fill", nullptr, "Data|Data Tools", "{range?}", Enabled::OpenWorkbook, true, true, cmd_data_flash_fill, InnerSteps::Folded},
};

}  // namespace

// The table has internal linkage, so this call is the way its rows reach other code. It returns a
// vector by value, built from the rows at each call, so a caller may change or move its copy
// without touching the table. The array states no size and is passed whole, so adding or removing
// a row needs no count to be updated here. The argument hints are plain text as far as this table
// goes: each routine reads its own JSON arguments, so changing what a routine accepts means
// editing its hint by hand as well.
std::vector<CommandSpec> data_command_catalog() { return specs_from_rows(kDataCatalogRows); }

}  // namespace kg::sheet
