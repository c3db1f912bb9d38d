// What the thirteen tools of the analysis tool pack share: the report grid a
// tool fills and its writers, the option readers, the input range and series
// readers with their label and default-name rules, the numbers-only rule and
// the calling of worksheet functions by name.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

class Engine;

inline constexpr std::string_view kAnalysisCommand = "data.analysisToolPak";
inline constexpr std::string_view kNonNumericText = "Input range contains non-numeric data.";

// A tool's output: values by (row, column) relative to the top-left cell, and
// the cells shown as "0.00%" in the order they were added.
struct ToolReport {
    using Pos = std::pair<std::uint32_t, std::uint32_t>;
    std::map<Pos, Value> cells;
    std::vector<Pos> percent_cells;

    // Largest stored row (column) plus one; 1 for an empty report.
    std::uint32_t height() const;
    std::uint32_t width() const;
    // The stored value, or Empty.
    Value at(std::uint32_t row, std::uint32_t col) const;
};

// The rows and columns an output map covers: its largest row (column) index
// plus one, never less than `at_least`.
std::uint32_t output_extent_rows(const std::map<ToolReport::Pos, Value>& cells, std::uint32_t at_least);
std::uint32_t output_extent_columns(const std::map<ToolReport::Pos, Value>& cells, std::uint32_t at_least);

// The largest report (height times width) the command writes.
inline constexpr std::uint64_t kMaxReportCells = 4'000'000;
// "the report is too large" when a report of that extent would pass the
// limit: tools whose report grows with their input ask before building it.
std::optional<CmdError> report_size_error(std::uint64_t rows, std::uint64_t cols);

// An Empty value stores nothing; a zero number is stored as positive zero.
void report_put(ToolReport& report, std::uint32_t row, std::uint32_t col, Value value);
// A finite number, else #NUM!.
void report_put_number(ToolReport& report, std::uint32_t row, std::uint32_t col, double x);
// A finite number, else the error `otherwise`.
void report_put_number_or(ToolReport& report, std::uint32_t row, std::uint32_t col, double x, CellError otherwise);
void report_put_text(ToolReport& report, std::uint32_t row, std::uint32_t col, std::string text);
// Texts rightwards from (row, col); an empty text leaves its cell unset.
void report_put_texts(ToolReport& report, std::uint32_t row, std::uint32_t col,
                      std::initializer_list<std::string_view> texts);
void report_put_test_header(ToolReport& report, std::string_view title, std::string_view name1,
                            std::string_view name2);
void report_put_stat_row(ToolReport& report, std::uint32_t row, std::string_view label, Value left, Value right);

// A finite number as a Number, else the error.
Value number_or(double x, CellError otherwise);

// One named input series: the cells of one row or column, Empty included.
struct ToolGroup {
    std::string name;
    std::vector<Value> values;
};

// A series of numbers with its name, what the numeric cores work on.
struct NamedSeries {
    std::string name;
    std::vector<double> values;
};

// ---- option readers (an absent key or another JSON kind counts as not given)
bool tool_arg_flag(const kg::Json& args, std::string_view key);
std::optional<double> tool_arg_number(const kg::Json& args, std::string_view key);
std::optional<std::string> tool_arg_text(const kg::Json& args, std::initializer_list<std::string_view> keys);
kg::Result<double, CmdError> read_alpha(const kg::Json& args);
kg::Result<std::optional<double>, CmdError> read_confidence_level(const kg::Json& args);
// True for rows.
bool read_grouped_by(const kg::Json& args);
// A number option made a whole count: fraction dropped, negative 0, saturated.
std::optional<std::uint64_t> tool_arg_count(const kg::Json& args, std::string_view key);

// ---- input readers
struct ToolRange {
    std::uint32_t sheet = 0;
    RangeRef range;
    std::uint64_t rows() const { return std::uint64_t{range.end.row} - range.start.row + 1; }
    std::uint64_t cols() const { return std::uint64_t{range.end.col} - range.start.col + 1; }
};
// Names of series without a label: "Column1", "Column 1", "Y", "X Variable 1", none.
enum class DefaultName : std::uint8_t { ColumnNoSpace, ColumnSpaced, Y, XVariable, None };
std::string default_group_name(DefaultName rule, std::size_t index);

kg::Result<ToolRange, CmdError> read_tool_range(const Engine& engine, const kg::Json& args,
                                                std::initializer_list<std::string_view> keys);
std::vector<ToolGroup> read_range_groups(const Engine& engine, const ToolRange& range, bool by_rows, bool labels,
                                         DefaultName rule);
// All cells of the range row by row.
std::vector<Value> read_range_values(const Engine& engine, const ToolRange& range);
kg::Result<std::vector<double>, CmdError> collect_tool_numbers(std::span<const Value> values, bool allow_empty);
// Each series' numbers under its label (collect_tool_numbers, empty cells
// skipped with `skip_empty`, refused otherwise); the first series that
// fails gives "Input range contains non-numeric data." and no partial list.
kg::Result<std::vector<NamedSeries>, CmdError> tool_input_numbers(std::span<const ToolGroup> series, bool skip_empty);
kg::Result<std::vector<NamedSeries>, CmdError> read_numeric_groups(const Engine& engine, const kg::Json& args);
kg::Result<NamedSeries, CmdError> read_single_series(const Engine& engine, const kg::Json& args);
kg::Result<std::pair<NamedSeries, NamedSeries>, CmdError> read_two_samples(const Engine& engine,
                                                                           const kg::Json& args, bool allow_empty);

// ---- worksheet functions
// The function by name on Number arguments (the last one a boolean when
// `last_bool` is given), in a context that reads no workbook; a value that is
// not finite gives #NUM! without a call, an unknown name #NAME?.
Value call_tool_function(std::string_view name, std::initializer_list<double> numbers,
                         std::optional<bool> last_bool = std::nullopt);
// The call's result when it is a Number, else NaN.
double tool_function_number(std::string_view name, std::initializer_list<double> numbers,
                            std::optional<bool> last_bool = std::nullopt);

// ---- shared numeric conventions
// Sums in input order from negative zero.
double series_sum(std::span<const double> x);
// NaN for an empty list.
double series_mean(std::span<const double> x);
// Sum of squared deviations from the mean divided by n - 1; NaN below two values.
double sample_variance(std::span<const double> x);
// Ascending in the total order of doubles, stable.
std::vector<double> sorted_total_order(std::vector<double> x);

}  // namespace kg::sheet
