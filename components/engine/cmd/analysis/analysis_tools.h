// The thirteen tools of the analysis tool pack as the command runs them:
// each reads its own arguments and input cells from the active workbook
// (never changing it) and returns its report or the error that ends the
// command. The frame (analysis_tool_pak.cpp) places and writes the report.
#pragma once

#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "components/engine/cmd/analysis/tool_report.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

using ToolResult = kg::Result<ToolReport, CmdError>;
using ToolFunction = ToolResult (*)(const Engine&, const kg::Json&);

ToolResult anova_single_factor_tool(const Engine& engine, const kg::Json& args);
ToolResult correlation_tool(const Engine& engine, const kg::Json& args);
ToolResult covariance_tool(const Engine& engine, const kg::Json& args);
ToolResult descriptive_statistics_tool(const Engine& engine, const kg::Json& args);
ToolResult exponential_smoothing_tool(const Engine& engine, const kg::Json& args);
ToolResult f_test_tool(const Engine& engine, const kg::Json& args);
ToolResult histogram_tool(const Engine& engine, const kg::Json& args);
ToolResult moving_average_tool(const Engine& engine, const kg::Json& args);
ToolResult rank_percentile_tool(const Engine& engine, const kg::Json& args);
ToolResult regression_tool(const Engine& engine, const kg::Json& args);
ToolResult t_test_paired_tool(const Engine& engine, const kg::Json& args);
ToolResult t_test_equal_tool(const Engine& engine, const kg::Json& args);
ToolResult t_test_unequal_tool(const Engine& engine, const kg::Json& args);

// The tool table in list order.
struct ToolSpec {
    std::string_view id;
    std::string_view label;
    ToolFunction run;
};
inline constexpr ToolSpec kToolSpecs[] = {
    {"anovaSingle", "Anova: Single Factor", anova_single_factor_tool},
    {"correlation", "Correlation", correlation_tool},
    {"covariance", "Covariance", covariance_tool},
    {"descriptive", "Descriptive Statistics", descriptive_statistics_tool},
    {"exponentialSmoothing", "Exponential Smoothing", exponential_smoothing_tool},
    {"fTest", "F-Test Two-Sample for Variances", f_test_tool},
    {"histogram", "Histogram", histogram_tool},
    {"movingAverage", "Moving Average", moving_average_tool},
    {"rankPercentile", "Rank and Percentile", rank_percentile_tool},
    {"regression", "Regression", regression_tool},
    {"tTestPaired", "t-Test: Paired Two Sample for Means", t_test_paired_tool},
    {"tTestEqual", "t-Test: Two-Sample Assuming Equal Variances", t_test_equal_tool},
    {"tTestUnequal", "t-Test: Two-Sample Assuming Unequal Variances", t_test_unequal_tool},
};

// ASCII letters and digits only, lower-cased.
std::string normalize_tool_name(std::string_view text);
// The first row whose normalised id, then label, equals the normalised text.
const ToolSpec* find_tool_spec(std::string_view text);

}  // namespace kg::sheet
