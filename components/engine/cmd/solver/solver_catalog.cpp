// The solver module's commands, in menu order.
#include "components/engine/cmd/solver/solver_catalog.h"

#include "components/engine/cmd/solver/solver_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Registers the ids data.solver and data.solverReport by tying each one's menu text and parameter
// help to its handler, cmd_data_solver or cmd_data_solver_report. The rows are constant data, and
// solver_command_catalog hands the whole array over to be turned into command specs. The parameter
// help is plain prose that nothing here checks against the handlers. Defaults it quotes, such as
// 20000 for maxEvaluations or true for keep and saveModel, are set in solver_commands.cpp, so a
// change there has to be repeated in this text.
constexpr CatalogRow kSolverCatalogRows[] = {
    {"data.solver", "Solver…", nullptr, "Data|Analysis", "{objective: \"B10\" (formula cell), goal?: max|min|value (default max), value?: number (for goal value), variables: \"B2:B4,D1\" (≤200 constant cells, same sheet), constraints?: [\"B5 <= 10\", \"B2:B4 >= C2:C4\", \"B2 int\", \"B3 bin\", {lhs: \"B6\", op: \"=\", rhs: 3 | \"C6\"}], nonNegative?: bool (default true: variables without a lower bound get 0), method?: grg|simplex|evolutionary (default grg), populationSize?: 100, mutationRate?: 0.075, randomSeed?: 0 (a fixed seed, so runs repeat), convergence?: 0.0001, generationsWithoutImprovement?: 50, requireBounds?: bool (default true: every variable needs both bounds; false searches within ±100 of the start) (Evolutionary options), keep?: bool (default true; false restores the original values), saveModel?: bool (default true: hidden solver_* names), maxEvaluations?: 20000, integerOptimality?: percent (default 0), saved?: bool (solve the sheet's saved model; other params override), reports?: [answer|limits] (written on new sheets when a solution is found)} → {status: optimal|converged|cannotImprove|iterationLimit|infeasible|unbounded|notLinear, message, objective, values: {cell: value}, original: {cell: value}, model: the model as params, evaluations, changed, reports?: [sheet names]}. No `objective` → {model: the saved model} (the menu opens the dialog).", Enabled::OpenWorkbook, true, true, cmd_data_solver},
    {"data.solverReport", "Solver Reports", nullptr, "", "{reports: [answer|limits], values?: {cell: number} (the solution; default the variable cells' current values), original?: {cell: number} (the values before solving; default `values`), message?: text (the result line), model?: data.solver params (default the sheet's saved model, with any data.solver params given here over it)} → {sheets: [names]}. Writes Answer and Limits reports on new sheets before the model's sheet; Limits needs Simplex LP or GRG Nonlinear and no integer constraints. data.solver's result can be passed as is.", Enabled::OpenWorkbook, true, true, cmd_data_solver_report},
};

}  // namespace

// The whole array is passed, so a further command needs only a row above and a handler declared in
// solver_commands.h, with no count to keep in step.
std::vector<CommandSpec> solver_command_catalog() { return specs_from_rows(kSolverCatalogRows); }

}  // namespace kg::sheet
