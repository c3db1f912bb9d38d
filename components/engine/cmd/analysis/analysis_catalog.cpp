// The analysis module's commands, in menu order.
#include "components/engine/cmd/analysis/analysis_catalog.h"

#include "components/engine/cmd/analysis/analysis_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// A one-row table describes the data analysis command, with its label, menu place, argument help
// and bound routine, and analysis_command_catalog turns the table into command specs.
constexpr CatalogRow kAnalysisCatalogRows[] = {
    {"data.analysisToolPak", "Data Analysis…", nullptr, "Data|Analysis", "{tool: anovaSingle|correlation|covariance|descriptive|exponentialSmoothing|fTest|histogram|movingAverage|rankPercentile|regression|tTestPaired|tTestEqual|tTestUnequal (or the tool's label), output?: \"E1\" (top-left of the report; default a new sheet), newSheet?: name, outputTo?: range|newSheet (picks between the two), overwrite?: bool (else non-empty output cells are refused), labels?: bool (first row/column holds names), groupedBy?: columns|rows, …tool params} — range tools take `range`; descriptive: summary? (default true), confidence?: 95, kthLargest?, kthSmallest?; histogram: bins?: range (default evenly spaced), pareto?, cumulative?; regression: inputY, inputX, constantZero?, confidence?: 95, residuals?, standardizedResiduals?, normalProbability?; movingAverage: interval? (3), standardErrors?; exponentialSmoothing: damping? (0.3), standardErrors?; t-tests and fTest: range1, range2, alpha? (0.05), hypothesizedDifference? (0); anovaSingle: alpha?. Writes static values. No `tool` → {tools} (the menu opens the dialog).", Enabled::OpenWorkbook, true, true, cmd_data_analysis_tool_pak},
};

}  // namespace

// A row added to the table reaches the result with no change here. The argument help in a row is
// plain text that nothing checks against the routine, so the tool ids listed there have to be kept
// in step with kToolSpecs by hand when a tool is added or renamed.
std::vector<CommandSpec> analysis_command_catalog() { return specs_from_rows(kAnalysisCatalogRows); }

}  // namespace kg::sheet
