// The formulas module's commands, in menu order.
#include "components/engine/cmd/formulas/formulas_catalog.h"

#include "components/engine/cmd/formulas/formulas_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Binds each command id to the routine that runs it, along with its title, shortcut, menu path,
// argument help and the condition for being enabled. A null shortcut means none, and an empty menu
// path marks a command without a menu place. Only formulas.functions is enabled without an open
// workbook. Calculate Now and Calculate Sheet are separate entries with their own shortcuts but
// share one routine. The help text is plain text that nothing checks against the argument names
// the routines look up, so a renamed argument has to be changed in both places.
constexpr CatalogRow kFormulasCatalogRows[] = {
    {"formulas.autoSum", "AutoSum", "Cmd+Shift+T", "Formulas|Function Library", "{function?: SUM|AVERAGE|COUNT|MAX|MIN, range?}", Enabled::OpenWorkbook, true, true, cmd_formulas_auto_sum, InnerSteps::Folded},
    {"formulas.insertFunction", "Insert Function…", "Shift+F3", "Formulas|Function Library", "{name?: \"VLOOKUP\"} (UI opens the dialog; with a name, starts the formula in the active cell)", Enabled::OpenWorkbook, true, true, cmd_formulas_insert_function},
    {"formulas.functions", "List Functions", nullptr, "", "{category?, search?} → [{name, category, signature, description}]", Enabled::Always, false, false, cmd_formulas_functions},
    {"formulas.defineName", "Define Name…", nullptr, "Formulas|Defined Names", "{name, refersTo?: \"=Sheet1!$A$1:$A$10\" (default: the selection), scope?: \"Workbook\"|sheet name, comment?, oldName?, oldScope?} (oldName: edit that name (Name Manager › Edit); a new name also renames it in formulas)", Enabled::OpenWorkbook, true, true, cmd_formulas_define_name},
    {"formulas.deleteName", "Delete Name", nullptr, "", "{name, scope?: \"Workbook\"|sheet name (default: every scope)}", Enabled::OpenWorkbook, true, true, cmd_formulas_delete_name},
    {"formulas.nameManager", "Name Manager", "Cmd+F3", "Formulas|Defined Names", "{} → names with values", Enabled::OpenWorkbook, false, false, cmd_formulas_name_manager},
    {"formulas.createFromSelection", "Create from Selection", "Cmd+Shift+F3", "Formulas|Defined Names", "{range?, top?: true, left?: false, bottom?: false, right?: false, replace?: false (existing names are kept and listed in `skipped`)}", Enabled::OpenWorkbook, true, true, cmd_formulas_create_from_selection},
    {"formulas.tracePrecedents", "Trace Precedents", nullptr, "Formulas|Formula Auditing", "{cell?} → ranges", Enabled::OpenWorkbook, false, false, cmd_formulas_trace_precedents},
    {"formulas.traceDependents", "Trace Dependents", nullptr, "Formulas|Formula Auditing", "{cell?} → cells", Enabled::OpenWorkbook, false, false, cmd_formulas_trace_dependents},
    {"formulas.removeArrows", "Remove Arrows", nullptr, "Formulas|Formula Auditing", "{}", Enabled::OpenWorkbook, true, false, cmd_formulas_remove_arrows},
    {"formulas.showFormulas", "Show Formulas", "Ctrl+`", "Formulas|Formula Auditing", "{on?}", Enabled::OpenWorkbook, true, true, cmd_formulas_show_formulas},
    {"formulas.errorChecking", "Error Checking", nullptr, "Formulas|Formula Auditing", "{} → cells with errors", Enabled::OpenWorkbook, false, false, cmd_formulas_error_checking},
    {"formulas.evaluateFormula", "Evaluate Formula", nullptr, "Formulas|Formula Auditing", "{cell?, formula?} → steps", Enabled::OpenWorkbook, false, false, cmd_formulas_evaluate_formula},
    {"formulas.evaluate", "Evaluate", nullptr, "", "{formula: \"=SUM(A1:A3)\", cell?} → value without changing the sheet", Enabled::OpenWorkbook, false, false, cmd_formulas_evaluate},
    {"formulas.calculateNow", "Calculate Now", "F9", "Formulas|Calculation", "{}", Enabled::OpenWorkbook, true, false, cmd_formulas_calculate_now},
    {"formulas.calculateSheet", "Calculate Sheet", "Shift+F9", "Formulas|Calculation", "{}", Enabled::OpenWorkbook, true, false, cmd_formulas_calculate_now},
    {"formulas.calculationOptions", "Calculation Options", nullptr, "Formulas|Calculation", "{mode?: automatic|automaticExceptTables|manual, iterative?: bool (Enable iterative calculation), maxIterations?: 1–32767 (100), maxChange?: number (0.001)} → the settings. File › Options › Formulas › Calculation options; stored in the workbook.", Enabled::OpenWorkbook, true, true, cmd_formulas_calculation_options},
};

}  // namespace

// The rows are converted anew on each call, and the array carries its own length, so a new command
// needs only a row here and a routine declared in formulas_commands.h. Take care with the two
// flags before the routine: Show Formulas and Calculation Options, which change the workbook
// through an edit, have both set, while Calculate Now, which writes the document with no undo
// entry, has the second one off, and the trace commands, which only read, have both off.
std::vector<CommandSpec> formulas_command_catalog() { return specs_from_rows(kFormulasCatalogRows); }

}  // namespace kg::sheet
