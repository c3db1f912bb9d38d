/*
 * Describes the data analysis tools as data, so that one generic form can serve them all. A tool's
 * id leads to an ordered list of input keys, and each key to a field with its caption and kind;
 * analysis_tool_fields joins the two steps. The same keys name the entries of
 * analysis_tool_defaults, which gives the form its starting values. A key therefore has to be
 * spelled alike in the key list, the field lookup and the defaults.
 */
#include "components/ui-desktop/dialogs/kinds/analysis_tools.h"

#include <array>

namespace kg::sheet::ui {

namespace {

// The size is part of the type: a new tool needs it raised, and a size larger than the list would
// leave blank entries at the end. Each id here also needs its branch in input_keys, or its form
// has no input rows.
constexpr std::array<AnalysisTool, 13> kTools = {{
    {"anovaSingle", "Anova: Single Factor"},
    {"correlation", "Correlation"},
    {"covariance", "Covariance"},
    {"descriptive", "Descriptive Statistics"},
    {"exponentialSmoothing", "Exponential Smoothing"},
    {"fTest", "F-Test Two-Sample for Variances"},
    {"histogram", "Histogram"},
    {"movingAverage", "Moving Average"},
    {"rankPercentile", "Rank and Percentile"},
    {"regression", "Regression"},
    {"tTestPaired", "t-Test: Paired Two Sample for Means"},
    {"tTestEqual", "t-Test: Two-Sample Assuming Equal Variances"},
    {"tTestUnequal", "t-Test: Two-Sample Assuming Unequal Variances"},
}};

// One input row by key; `tool` picks the confidence caption.
FieldSpec input_row(std::string_view key, std::string_view tool) {
    const std::string k(key);
    if (key == "range") return FieldSpec::text(k, "Input Range:");
    if (key == "range1") return FieldSpec::text(k, "Variable 1 Range:");
    if (key == "range2") return FieldSpec::text(k, "Variable 2 Range:");
    if (key == "inputY") return FieldSpec::text(k, "Input Y Range:");
    if (key == "inputX") return FieldSpec::text(k, "Input X Range:");
    if (key == "groupedBy") return FieldSpec::choice(k, "Grouped By:", {{"columns", "Columns"}, {"rows", "Rows"}});
    if (key == "labels") return FieldSpec::check(k, "Labels in first row");
    if (key == "alpha") return FieldSpec::text(k, "Alpha:");
    if (key == "hypothesizedDifference") return FieldSpec::text(k, "Hypothesized Mean Difference:");
    if (key == "bins") return FieldSpec::text(k, "Bin Range (blank for automatic bins):");
    if (key == "pareto") return FieldSpec::check(k, "Pareto (sorted histogram)");
    if (key == "cumulative") return FieldSpec::check(k, "Cumulative Percentage");
    if (key == "summary") return FieldSpec::check(k, "Summary statistics");
    // The one caption that depends on the tool: regression defaults to a level of 95, while the
    // other use may be left blank.
    if (key == "confidence")
        return FieldSpec::text(k, tool == "regression" ? "Confidence Level (%):" : "Confidence Level for Mean (%), blank for none:");
    if (key == "kthLargest") return FieldSpec::text(k, "Kth Largest (blank for none):");
    if (key == "kthSmallest") return FieldSpec::text(k, "Kth Smallest (blank for none):");
    if (key == "interval") return FieldSpec::text(k, "Interval:");
    if (key == "damping") return FieldSpec::text(k, "Damping factor:");
    if (key == "standardErrors") return FieldSpec::check(k, "Standard Errors");
    if (key == "constantZero") return FieldSpec::check(k, "Constant is Zero");
    if (key == "residuals") return FieldSpec::check(k, "Residuals");
    if (key == "standardizedResiduals") return FieldSpec::check(k, "Standardized Residuals");
    // The last key, normalProbability, is reached by falling through, so a misspelled or new key
    // without a line above would also show up as this checkbox.
    return FieldSpec::check(k, "Normal Probability");
}

// The order of the keys is the order of the rows in the form. The views point at string literals,
// so they stay valid after the return.
std::vector<std::string_view> input_keys(std::string_view id) {
    if (id == "anovaSingle") return {"range", "groupedBy", "labels", "alpha"};
    if (id == "correlation" || id == "covariance" || id == "rankPercentile") return {"range", "groupedBy", "labels"};
    if (id == "descriptive") return {"range", "groupedBy", "labels", "summary", "confidence", "kthLargest", "kthSmallest"};
    if (id == "exponentialSmoothing") return {"range", "labels", "damping", "standardErrors"};
    if (id == "movingAverage") return {"range", "labels", "interval", "standardErrors"};
    if (id == "fTest") return {"range1", "range2", "labels", "alpha"};
    if (id == "histogram") return {"range", "bins", "labels", "pareto", "cumulative"};
    if (id == "regression")
        return {"inputY", "inputX", "labels", "constantZero", "confidence", "residuals", "standardizedResiduals", "normalProbability"};
    if (id == "tTestPaired" || id == "tTestEqual" || id == "tTestUnequal") return {"range1", "range2", "hypothesizedDifference", "labels", "alpha"};
    // An unknown id gives no rows, and analysis_tool_fields then returns an empty list rather than
    // an error.
    return {};
}

}  // namespace

// A view of the constant table, valid for the whole run of the program.
std::span<const AnalysisTool> analysis_tools() { return kTools; }

std::optional<std::string_view> analysis_tool_caption(std::string_view id) {
    for (const AnalysisTool& t : kTools)
        if (t.id == id) return t.caption;
    return std::nullopt;
}

std::vector<FieldSpec> analysis_tool_fields(std::string_view id) {
    std::vector<FieldSpec> rows;
    for (std::string_view key : input_keys(id)) rows.push_back(input_row(key, id));
    return rows;
}

// Returns the same set of keys for each tool, including those its form doesn't show. Only "tool",
// "confidence" and "inputY" depend on the id: for regression with A1:B9 selected, inputY is A1:B9
// and confidence is 95, and for other tools both are blank. Numbers are given as text because
// their fields are text boxes.
Json analysis_tool_defaults(const std::string& selection, std::string_view id) {
    const bool regression = id == "regression";
    return Json{{"alpha", "0.05"},
                {"bins", ""},
                {"confidence", regression ? "95" : ""},
                {"damping", "0.3"},
                {"groupedBy", "columns"},
                {"hypothesizedDifference", "0"},
                {"inputX", ""},
                {"inputY", regression ? selection : std::string()},
                {"interval", "3"},
                {"kthLargest", ""},
                {"kthSmallest", ""},
                {"labels", false},
                {"newSheet", ""},
                {"output", ""},
                {"outputTo", "newSheet"},
                {"range", selection},
                {"range1", selection},
                {"range2", ""},
                {"summary", true},
                {"tool", std::string(id)}};
}

}  // namespace kg::sheet::ui
