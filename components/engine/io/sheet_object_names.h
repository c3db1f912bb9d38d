// Spellings of the sheet objects' enumerations in the JSON workbook, in
// variant order (the index of a spelling is the model's enumerator value).
#pragma once

#include <array>
#include <string_view>

namespace kg::sheet::io {

// The size is written out in each table: an extra spelling does not compile, but a missing one
// leaves an empty entry at the end.
inline constexpr std::array<std::string_view, 10> kTotalsFunctionNames = {
    "None", "Average", "Count", "CountNums", "Max", "Min", "Sum", "StdDev", "Var", "Custom"};
// "Top10" and "AboveAverage" are 2 and 3 here but 12 and 13 in kCfRuleNames, so an index has
// meaning only with its own table.
inline constexpr std::array<std::string_view, 8> kFilterCriterionNames = {
    "Values", "Custom", "Top10", "AboveAverage", "FillColor", "FontColor", "Icon", "Dynamic"};
// These two are also the spellings of xlsx filters.
inline constexpr std::array<std::string_view, 6> kDateTimeGroupingNames = {"year", "month", "day",
                                                                           "hour", "minute", "second"};
// The first entry is the text "null", not a JSON null. Quarters start at 17 and months at 21, so
// quarter n is at 16 + n and month n at 20 + n: "Q3" is 19 and "M12" is 32.
inline constexpr std::array<std::string_view, 33> kDynamicFilterTypeNames = {
    "null", "tomorrow", "today", "yesterday", "nextWeek", "thisWeek", "lastWeek", "nextMonth", "thisMonth",
    "lastMonth", "nextQuarter", "thisQuarter", "lastQuarter", "nextYear", "thisYear", "lastYear", "yearToDate",
    "Q1", "Q2", "Q3", "Q4", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11", "M12"};

// New spellings belong at the end, together with their enumerators. One put in the middle would
// shift the later ones, and readers would then cast them to the wrong rule.
inline constexpr std::array<std::string_view, 18> kCfRuleNames = {
    "CellIs", "Expression", "ContainsText", "NotContainsText", "BeginsWith", "EndsWith",
    "Blanks", "NoBlanks", "Errors", "NoErrors", "Duplicate", "Unique",
    "Top10", "AboveAverage", "TimePeriod", "ColorScale", "DataBar", "IconSet"};
inline constexpr std::array<std::string_view, 8> kCfOperatorNames = {
    "Between", "NotBetween", "Equal", "NotEqual", "Greater", "Less", "GreaterOrEqual", "LessOrEqual"};
inline constexpr std::array<std::string_view, 6> kCfValueKindNames = {"Min",     "Max",        "Number",
                                                                      "Percent", "Percentile", "Formula"};
inline constexpr std::array<std::string_view, 8> kValidationKindNames = {"Any",  "Whole", "Decimal",    "List",
                                                                         "Date", "Time",  "TextLength", "Custom"};
inline constexpr std::array<std::string_view, 3> kValidationErrorStyleNames = {"Stop", "Warning", "Information"};

// Stacking and markers are part of the kind, not separate flags: "Line", "LineMarkers" and
// "LineStacked" are 6, 7 and 8.
inline constexpr std::array<std::string_view, 25> kChartKindNames = {
    "ColumnClustered", "ColumnStacked", "ColumnStacked100", "BarClustered", "BarStacked", "BarStacked100",
    "Line", "LineMarkers", "LineStacked", "Pie", "Doughnut", "Area", "AreaStacked", "Scatter", "ScatterLines",
    "Bubble", "Radar", "Histogram", "Waterfall", "Funnel", "Treemap", "Sunburst", "BoxWhisker", "Stock", "Combo"};
inline constexpr std::array<std::string_view, 5> kLegendPositionNames = {"None", "Bottom", "Top", "Left", "Right"};
inline constexpr std::array<std::string_view, 6> kTrendlineKindNames = {
    "Linear", "Exponential", "Logarithmic", "Polynomial", "Power", "MovingAverage"};
inline constexpr std::array<std::string_view, 11> kLineDashNames = {
    "Solid", "Dot", "Dash", "LgDash", "DashDot", "LgDashDot", "LgDashDotDot", "SysDash", "SysDot", "SysDashDot",
    "SysDashDotDot"};
// "Dash" and "Dot" also occur in kLineDashNames at other positions: 3 and 5 here, 2 and 1 there.
inline constexpr std::array<std::string_view, 11> kMarkerSymbolNames = {
    "None", "Auto", "Circle", "Dash", "Diamond", "Dot", "Plus", "Square", "Star", "Triangle", "X"};
inline constexpr std::array<std::string_view, 3> kAutoTitleNames = {"Off", "OneSeries", "Shown"};

inline constexpr std::array<std::string_view, 3> kAnchorModeNames = {"MoveAndSize", "MoveOnly", "Absolute"};
inline constexpr std::array<std::string_view, 9> kShapeKindNames = {
    "Rectangle", "RoundedRectangle", "Ellipse", "Triangle", "Line", "Arrow", "TextBox", "Icon", "Ink"};
inline constexpr std::array<std::string_view, 3> kShapeTextAlignNames = {"Left", "Center", "Right"};
inline constexpr std::array<std::string_view, 3> kShapeTextAnchorNames = {"Top", "Middle", "Bottom"};
inline constexpr std::array<std::string_view, 3> kDrawingKindNames = {"Chart", "Image", "Shape"};
// "Line" is 0 here, 4 among the shapes and 6 among the charts.
inline constexpr std::array<std::string_view, 3> kSparklineKindNames = {"Line", "Column", "WinLoss"};

inline constexpr std::array<std::string_view, 3> kPivotLayoutNames = {"Compact", "Outline", "Tabular"};
// "None" comes last here, so an enumerator of value zero is spelled "Asc". In kPivotDateGroupNames
// just below, zero is "None".
inline constexpr std::array<std::string_view, 3> kPivotSortNames = {"Asc", "Desc", "None"};
inline constexpr std::array<std::string_view, 5> kPivotDateGroupNames = {"None", "Years", "Quarters", "Months",
                                                                         "Days"};
// Not interchangeable with kTotalsFunctionNames: "Sum" is 0 here and 6 there, and the count of
// numbers is spelled "CountNumbers" here but "CountNums" there.
inline constexpr std::array<std::string_view, 11> kPivotFuncNames = {
    "Sum", "Count", "Average", "Max", "Min", "Product", "CountNumbers", "StdDev", "StdDevP", "Var", "VarP"};
inline constexpr std::array<std::string_view, 6> kPivotShowAsNames = {
    "Normal", "PercentOfGrandTotal", "PercentOfColumnTotal", "PercentOfRowTotal", "RunningTotal", "Rank"};

// The spelling of an enumerator.
// The spelling of an enumerator (the first spelling for a value outside the
// list, which no reader makes).
template <std::size_t N, class E>
std::string_view enum_name(const std::array<std::string_view, N>& names, E value) {
    // Undoes the cast made by read_enum. A negative value becomes a huge index and so also fails
    // the bound. With kAutoTitleNames, 1 gives "OneSeries" and 3 gives "Off". Nothing ties E to
    // the table, so the caller must pass the matching one.
    auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : names[0];
}

}  // namespace kg::sheet::io
