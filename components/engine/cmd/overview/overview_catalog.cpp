// The overview (inspect) module's commands, in menu order.
#include "components/engine/cmd/overview/overview_catalog.h"

#include "components/engine/cmd/overview/overview_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Only app.commands is enabled with no workbook open, because it lists the engine's commands and
// reads no document. The other five rows need an open workbook. A question mark in the parameter
// text marks an argument the caller may leave out, and the part after the arrow sums up the
// answer. That text has to be kept in step with the routine named at the end of the row.
constexpr CatalogRow kOverviewCatalogRows[] = {
    {"document.inspect", "Inspect Workbook", nullptr, "", "{} → sheets, selection, names, tables, charts, dirty, history", Enabled::OpenWorkbook, false, false, cmd_document_inspect},
    {"sheet.read", "Read Range", nullptr, "", "{range?: \"A1:D10\" (default: used range), sheet?, formulas?: bool, formatted?: bool} → rows of values", Enabled::OpenWorkbook, false, false, cmd_sheet_read},
    {"cell.get", "Get Cell", nullptr, "", "{cell?, sheet?} → value, formula, display text, style, comment, link", Enabled::OpenWorkbook, false, false, cmd_cell_get},
    {"selection.stats", "Selection Statistics", nullptr, "", "{} → count, sum, average, min, max", Enabled::OpenWorkbook, false, false, cmd_selection_stats},
    {"history.list", "Undo History", nullptr, "", "{} → undo/redo labels", Enabled::OpenWorkbook, false, false, cmd_history_list},
    {"app.commands", "List Commands", nullptr, "", "{search?} → ids, labels, params", Enabled::Always, false, false, cmd_app_commands},
};

}  // namespace

std::vector<CommandSpec> overview_command_catalog() { return specs_from_rows(kOverviewCatalogRows); }

}  // namespace kg::sheet
