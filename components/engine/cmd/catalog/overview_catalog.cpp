// The inspect module's commands, in menu order.
#include "components/engine/cmd/catalog/catalogs.h"

namespace kg::sheet {
namespace {

// Each id must equal the one in the handler table character for character, or the spec ends up
// without a handler. The two closing flags are `logged` and `undoable`, both false here because
// these commands only read. app.commands is the one row enabled without an open workbook.
constexpr CatalogRow kInspectCatalogRows[] = {
    {"document.inspect", "Inspect Workbook", nullptr, "", "{} → sheets, selection, names, tables, charts, dirty, history", Enabled::OpenWorkbook, false, false},
    {"sheet.read", "Read Range", nullptr, "", "{range?: \"A1:D10\" (default: used range), sheet?, formulas?: bool, formatted?: bool} → rows of values", Enabled::OpenWorkbook, false, false},
    {"cell.get", "Get Cell", nullptr, "", "{cell?, sheet?} → value, formula, display text, style, comment, link", Enabled::OpenWorkbook, false, false},
    {"selection.stats", "Selection Statistics", nullptr, "", "{} → count, sum, average, min, max", Enabled::OpenWorkbook, false, false},
    {"history.list", "Undo History", nullptr, "", "{} → undo/redo labels", Enabled::OpenWorkbook, false, false},
    {"app.commands", "List Commands", nullptr, "", "{search?} → ids, labels, params", Enabled::Always, false, false},
};

}  // namespace

// Builds a new list on each call, in the order of the rows.
std::vector<CommandSpec> inspect_command_catalog() { return specs_from_rows(kInspectCatalogRows); }

}  // namespace kg::sheet
