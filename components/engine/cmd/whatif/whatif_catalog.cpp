// The whatif module's commands, in menu order.
#include "components/engine/cmd/whatif/whatif_catalog.h"

#include "components/engine/cmd/whatif/whatif_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// The fields are filled by position, so a row has to follow the member order of `CatalogRow`. The
// first field is the id that callers pass to `execute_command`, and the last is the handler that
// runs. The scenario manager, which lists and changes nothing, is the one row with both flags
// false. Adding, showing, deleting and summarizing scenarios have an empty menu path. The help
// texts repeat limits that the handlers enforce, such as the 32 changing cells that
// `data.scenarioAdd` names in its error, so a changed limit has to be changed here too.
constexpr CatalogRow kWhatifCatalogRows[] = {
    {"data.goalSeek", "Goal Seek…", nullptr, "Data|Forecast|What-If Analysis", "{set: \"B5\" (formula cell), to: number, changing: \"B2\" (constant cell)} → {value, result, iterations, converged}. Secant search with bisection once the answer is bracketed; stops within Maximum Change (0.001) or after Maximum Iterations (100) from File › Options › Formulas. Writes the found value into `changing`.", Enabled::OpenWorkbook, true, true, cmd_data_goal_seek},
    {"data.dataTable", "Data Table…", nullptr, "Data|Forecast|What-If Analysis", "{range: \"D2:E10\", rowInput?: \"B1\", columnInput?: \"B2\"} one-variable (values down the first column with columnInput, or across the top row with rowInput; formulas in the other edge) or two-variable (formula in the top-left corner). Computes every result by substitution and writes static values (a snapshot, not a live {=TABLE()}); ≤100,000 cells.", Enabled::OpenWorkbook, true, true, cmd_data_data_table},
    {"data.scenarioManager", "Scenario Manager…", nullptr, "Data|Forecast|What-If Analysis", "{sheet?} → {scenarios: [{name, sheet, changing, values, comment}]} (scenarios of the active sheet; `sheet: \"*\"` lists all)", Enabled::OpenWorkbook, false, false, cmd_data_scenario_manager},
    {"data.scenarioAdd", "Add Scenario", nullptr, "", "{name, changing: \"B2:B4\" or \"B2,B4\" (≤32 cells, active sheet), values?: [..] (default: the cells' current values), comment?, replace?: bool}", Enabled::OpenWorkbook, true, true, cmd_data_scenario_add},
    {"data.scenarioShow", "Show Scenario", nullptr, "", "{name} writes the scenario's values into its changing cells", Enabled::OpenWorkbook, true, true, cmd_data_scenario_show},
    {"data.scenarioDelete", "Delete Scenario", nullptr, "", "{name}", Enabled::OpenWorkbook, true, true, cmd_data_scenario_delete},
    {"data.scenarioSummary", "Scenario Summary", nullptr, "", "{resultCells?: \"B10\" or \"B10:B12,D4\"} inserts a \"Scenario Summary\" sheet: changing cells and result cells for the current values and each scenario", Enabled::OpenWorkbook, true, true, cmd_data_scenario_summary},
    {"data.advancedFilter", "Advanced…", nullptr, "Data|Sort & Filter", "{range? (list with headers; default current region), criteria: \"H1:I3\" (header row of field names; rows OR'ed, columns AND'ed; \">100\", \"=abc\", \"a*\", \"<>\"; blank-headed formula cells are computed criteria for the first data row), copyTo?: \"K1\" (else filter in place by hiding rows), unique?: bool}", Enabled::OpenWorkbook, true, true, cmd_data_advanced_filter},
    {"data.consolidate", "Consolidate…", nullptr, "Data|Data Tools", "{sources: [\"Sheet2!A1:C10\", ..], destination?: \"A1\" (default active cell), function?: sum|count|countNums|average|max|min|product, topRow?: bool, leftColumn?: bool (consolidate by labels; else by position)}", Enabled::OpenWorkbook, true, true, cmd_data_consolidate},
};

}  // namespace

// The table is private to this file, and callers reach its rows through this function, which
// builds a new list on each call. The array takes its length from its rows, so a command is added
// with one more row and this line stays as it is. The rows' order carries over to the menu, so a
// new row belongs beside its neighbours there.
std::vector<CommandSpec> whatif_command_catalog() { return specs_from_rows(kWhatifCatalogRows); }

}  // namespace kg::sheet
