/*
 * This is the shared ground of the analysis tools: it turns JSON arguments and sheet ranges into
 * named lists of numbers, and numbers into report cells. Input usually runs from read_tool_range
 * through read_range_groups to collect_tool_numbers, each step returning the first error it meets.
 * read_tool_range checks that a workbook is open; the readers after it use the active document
 * without asking again, so it must come first. Failed statistics travel as NaN and become error
 * cells only when they are put into a report.
 */
#include "components/engine/cmd/analysis/tool_report.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/numbers.h"
#include "base/unicode_text.h"
#include "components/engine/cmd/analysis/tool_cores.h"
#include "components/model/display/cell_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"
#include "components/functions/function_call.h"
#include "components/functions/function_context.h"

namespace kg::sheet {

namespace {

// Both limits are also written out as digits in the error messages below, so a new value must be
// changed there too.
constexpr std::uint64_t kMaxInputCells = 1'000'000;
constexpr std::size_t kMaxVariables = 256;

CmdError invalid(std::string_view message) { return CmdError::invalid_params(kAnalysisCommand, message); }

}  // namespace

// The extent is the highest used row plus one, so a lone cell in row 4 gives 5. `at_least` is
// returned for an empty map.
std::uint32_t output_extent_rows(const std::map<ToolReport::Pos, Value>& cells, std::uint32_t at_least) {
    std::uint32_t h = at_least;
    for (const auto& [pos, value] : cells) h = std::max(h, pos.first + 1);
    return h;
}

std::uint32_t output_extent_columns(const std::map<ToolReport::Pos, Value>& cells, std::uint32_t at_least) {
    std::uint32_t w = at_least;
    for (const auto& [pos, value] : cells) w = std::max(w, pos.second + 1);
    return w;
}

std::uint32_t ToolReport::height() const { return output_extent_rows(cells, 1); }

std::uint32_t ToolReport::width() const { return output_extent_columns(cells, 1); }

// Positions never written read as empty. report_put stores no empty values, so the two cases need
// not be told apart.
Value ToolReport::at(std::uint32_t row, std::uint32_t col) const {
    const auto it = cells.find({row, col});
    return it == cells.end() ? Value() : it->second;
}

std::optional<CmdError> report_size_error(std::uint64_t rows, std::uint64_t cols) {
    // The product is taken in doubles because a 64-bit one could wrap: 2^33 rows by 2^33 columns
    // would come out as 0 and pass.
    if (static_cast<double>(rows) * static_cast<double>(cols) <= static_cast<double>(kMaxReportCells))
        return std::nullopt;
    return invalid("the report is too large");
}

void report_put(ToolReport& report, std::uint32_t row, std::uint32_t col, Value value) {
    // An empty value is not stored, and it does not clear a cell written earlier.
    if (value.is_empty()) return;
    // -0.0 equals 0 too, so this replaces a negative zero, which could otherwise show a sign. Any
    // other later put to the same cell replaces the earlier one.
    if (value.is_number() && value.as_number() == 0) value = Value::number(0.0);
    report.cells.insert_or_assign({row, col}, std::move(value));
}

// NaN and both infinities become the given error, so callers can compute first and let the result
// decide. For example 0.0 / 0.0 with Div0 gives #DIV/0!, and -0.0 gives a plain 0.
Value number_or(double x, CellError otherwise) {
    return std::isfinite(x) ? Value::number(x == 0 ? 0.0 : x) : Value::error(otherwise);
}

void report_put_number(ToolReport& report, std::uint32_t row, std::uint32_t col, double x) {
    report_put(report, row, col, number_or(x, CellError::Num));
}

void report_put_number_or(ToolReport& report, std::uint32_t row, std::uint32_t col, double x, CellError otherwise) {
    report_put(report, row, col, number_or(x, otherwise));
}

void report_put_text(ToolReport& report, std::uint32_t row, std::uint32_t col, std::string text) {
    report_put(report, row, col, Value::text(std::move(text)));
}

void report_put_texts(ToolReport& report, std::uint32_t row, std::uint32_t col,
                      std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) {
        // An empty text leaves its cell untouched but still takes up a column: three texts with an
        // empty middle one fill the first and third cells.
        if (!t.empty()) report_put_text(report, row, col, std::string(t));
        ++col;
    }
}

void report_put_test_header(ToolReport& report, std::string_view title, std::string_view name1,
                            std::string_view name2) {
    report_put_text(report, 0, 0, std::string(title));
    report_put_text(report, 2, 1, std::string(name1));
    report_put_text(report, 2, 2, std::string(name2));
}

// The columns match report_put_test_header: label in 0, first series in 1, second in 2. An empty
// Value leaves its side blank, as for statistics that have one value only.
void report_put_stat_row(ToolReport& report, std::uint32_t row, std::string_view label, Value left, Value right) {
    report_put_text(report, row, 0, std::string(label));
    report_put(report, row, 1, std::move(left));
    report_put(report, row, 2, std::move(right));
}

// ---- options

bool tool_arg_flag(const kg::Json& args, std::string_view key) {
    const auto it = args.find(key);
    if (it == args.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    // Any number but 0 counts as set. Texts are compared without regard to case but untrimmed, so
    // "TRUE" is set, while "yes" and " true" are not.
    if (it->is_number()) return it->get<double>() != 0;
    if (it->is_string()) {
        const std::string text = kg::ascii_lower(it->get<std::string>());
        return text == "1" || text == "true";
    }
    return false;
}

// Takes a finite number or a text holding one. Trailing percent signs are dropped without dividing
// by 100, so "95%" and 95 both give 95. A missing, unreadable or infinite value gives nullopt, and
// the caller can't tell these apart.
std::optional<double> tool_arg_number(const kg::Json& args, std::string_view key) {
    const auto it = args.find(key);
    if (it == args.end()) return std::nullopt;
    if (it->is_number()) {
        const double x = it->get<double>();
        return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
    }
    if (!it->is_string()) return std::nullopt;
    const std::string& raw = it->get_ref<const std::string&>();
    std::string_view text = trim_unicode_space(raw);
    while (!text.empty() && text.back() == '%') text.remove_suffix(1);
    // The second trim removes the space left in front of the sign, as in "95 %".
    text = trim_unicode_space(text);
    const std::optional<double> x = kg::parse_double(text);
    return x && std::isfinite(*x) ? x : std::nullopt;
}

std::optional<std::string> tool_arg_text(const kg::Json& args, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const auto it = args.find(key);
        // A key that is absent or holds something other than text passes the search on to the next
        // key.
        if (it == args.end() || !it->is_string()) continue;
        const std::string_view text = trim_unicode_space(it->get_ref<const std::string&>());
        // A blank text ends the search: later keys are not tried, and the argument counts as
        // missing.
        if (text.empty()) return std::nullopt;
        return std::string(text);
    }
    return std::nullopt;
}

kg::Result<double, CmdError> read_alpha(const kg::Json& args) {
    // An alpha that can't be read as a number also falls back to 0.05; only a readable one outside
    // the open interval fails.
    const double alpha = tool_arg_number(args, "alpha").value_or(0.05);
    if (!(alpha > 0 && alpha < 1)) return invalid("alpha must be between 0 and 1");
    return alpha;
}

// A missing level is a success that holds an empty optional, so callers check twice: for an error,
// then for a value.
kg::Result<std::optional<double>, CmdError> read_confidence_level(const kg::Json& args) {
    std::optional<double> c = tool_arg_number(args, "confidence");
    if (!c) return std::optional<double>();
    // Levels below 1 are taken as fractions, so 0.95 becomes 95. A level of exactly 1 is not
    // scaled and means one percent.
    if (*c > 0 && *c < 1) *c *= 100;
    if (!(*c > 0 && *c < 100)) return invalid("the confidence level must be between 0 and 100");
    return c;
}

bool read_grouped_by(const kg::Json& args) {
    const auto it = args.find("groupedBy");
    if (it == args.end() || !it->is_string()) return false;
    // A prefix is enough, so "row", "Rows" and the like all select rows. Anything else, including
    // a missing argument, means columns.
    return kg::ascii_lower(it->get<std::string>()).starts_with("row");
}

std::optional<std::uint64_t> tool_arg_count(const kg::Json& args, std::string_view key) {
    const std::optional<double> x = tool_arg_number(args, key);
    if (!x) return std::nullopt;
    // Negative numbers become 0 before the cast to an unsigned type. A missing argument stays
    // nullopt, distinct from a given 0.
    return *x < 0 ? 0 : kg::saturating_cast<std::uint64_t>(*x);
}

// ---- inputs

std::string default_group_name(DefaultName rule, std::size_t index) {
    // Indexes start at 0 and names at 1, so index 0 gives "Column 1". Y and None ignore the index.
    const std::string n = std::to_string(index + 1);
    switch (rule) {
        case DefaultName::ColumnNoSpace: return "Column" + n;
        case DefaultName::ColumnSpaced: return "Column " + n;
        case DefaultName::Y: return "Y";
        case DefaultName::XVariable: return "X Variable " + n;
        case DefaultName::None: return {};
    }
    return {};
}

kg::Result<ToolRange, CmdError> read_tool_range(const Engine& engine, const kg::Json& args,
                                                std::initializer_list<std::string_view> keys) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::optional<std::string> text = tool_arg_text(args, keys);
    // Only the first key is named in the message, so the preferred spelling belongs at the front
    // of `keys`.
    if (!text) return CmdError::invalid_params_owned(kAnalysisCommand,
                                                     "missing `" + std::string(*keys.begin()) + "` (the input range)");
    auto parsed = parse_range_arg(*doc->workbook, doc->workbook->active_sheet, *text, kAnalysisCommand);
    if (!parsed.ok()) return std::move(parsed).error();
    const ToolRange range{parsed->sheet, parsed->range};
    // Exactly 1,000,000 cells, such as 1000 by 1000, still pass.
    if (range.rows() * range.cols() > kMaxInputCells)
        return invalid("the input range is too large (1000000 cells at most)");
    return range;
}

// The active document is used without a check, so a range from read_tool_range must be at hand and
// the workbook still open.
std::vector<Value> read_range_values(const Engine& engine, const ToolRange& range) {
    const Workbook& wb = *engine.active_document()->workbook;
    return read_sheet_area(wb.sheet(range.sheet), range.range);
}

// Splits a range into one group per row or per column. With labels the first cell of each group
// becomes its name and is left out of the values: a 5 by 2 range by columns gives two groups of
// four. A labelled group one cell long keeps its name and has no values.
std::vector<ToolGroup> read_range_groups(const Engine& engine, const ToolRange& range, bool by_rows, bool labels,
                                         DefaultName rule) {
    const Workbook& wb = *engine.active_document()->workbook;
    const std::vector<Value> cells = read_range_values(engine, range);
    const std::size_t rows = range.rows(), cols = range.cols();
    const std::size_t groups = by_rows ? rows : cols, length = by_rows ? cols : rows;
    std::vector<ToolGroup> out(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        ToolGroup& group = out[g];
        std::size_t first = 0;
        if (labels && length > 0) {
            first = 1;
            // Labels lie in the first column when grouping by rows and in the first row otherwise,
            // so g moves along only one of the two coordinates.
            const std::uint32_t r = range.range.start.row + static_cast<std::uint32_t>(by_rows ? g : 0);
            const std::uint32_t c = range.range.start.col + static_cast<std::uint32_t>(by_rows ? 0 : g);
            // The name is the cell's text as displayed, so a number or date used as a label keeps
            // its format.
            group.name = cell_formatted_text(wb, range.sheet, r, c);
        }
        // Reached without labels, and also when a label cell shows nothing.
        if (group.name.empty()) group.name = default_group_name(rule, g);
        std::vector<Value> values = tool_group_values(cells, rows, cols, g, by_rows);
        // min keeps the start inside the list when it holds fewer values than the label to skip.
        // The list is local, so its values can be moved out.
        group.values.assign(std::make_move_iterator(values.begin() + static_cast<std::ptrdiff_t>(std::min(first, values.size()))),
                            std::make_move_iterator(values.end()));
    }
    return out;
}

kg::Result<std::vector<double>, CmdError> collect_tool_numbers(std::span<const Value> values, bool allow_empty) {
    std::vector<double> out;
    out.reserve(values.size());
    for (const Value& v : values) {
        if (v.is_number()) {
            // Blank cells that are allowed are dropped, not counted as 0, so later numbers move
            // up: 1, blank, 2 gives {1, 2}. Text, booleans and error cells fail at once.
            out.push_back(v.as_number());
        } else if (!(v.is_empty() && allow_empty)) {
            return CmdError::msg(std::string(kNonNumericText));
        }
    }
    return out;
}

// One bad group fails the whole input. Names and order are kept, and a group may come back with no
// numbers when blanks are skipped.
kg::Result<std::vector<NamedSeries>, CmdError> tool_input_numbers(std::span<const ToolGroup> series, bool skip_empty) {
    std::vector<NamedSeries> out;
    out.reserve(series.size());
    for (const ToolGroup& g : series) {
        auto numbers = collect_tool_numbers(g.values, skip_empty);
        if (!numbers.ok()) return std::move(numbers).error();
        out.push_back({g.name, std::move(*numbers)});
    }
    return out;
}

kg::Result<std::vector<NamedSeries>, CmdError> read_numeric_groups(const Engine& engine, const kg::Json& args) {
    auto range = read_tool_range(engine, args, {"range", "input"});
    if (!range.ok()) return std::move(range).error();
    const bool by_rows = read_grouped_by(args);
    const std::vector<ToolGroup> groups =
        read_range_groups(engine, *range, by_rows, tool_arg_flag(args, "labels"), DefaultName::ColumnSpaced);
    // Groups are rows or columns depending on the arguments, so the same range can pass one way
    // and fail the other: 300 rows by 2 columns is 2 variables or 300.
    if (groups.size() > kMaxVariables) return invalid("too many variables (256 at most)");
    // Blank cells are errors here; dropping them would shift later observations against the other
    // variables.
    return tool_input_numbers(groups, false);
}

namespace {

// One row or one column; an empty name (no label) becomes `default_name`.
kg::Result<NamedSeries, CmdError> read_series_from(const Engine& engine, const kg::Json& args,
                                                   std::initializer_list<std::string_view> keys,
                                                   std::string_view default_name, bool allow_empty) {
    auto range = read_tool_range(engine, args, keys);
    if (!range.ok()) return std::move(range).error();
    if (range->rows() > 1 && range->cols() > 1) return CmdError::msg("Input range must be a single row or column.");
    // A single column is read by columns and everything else by rows, so there is exactly one
    // group and front() is the whole series. A single cell counts as a column.
    std::vector<ToolGroup> groups =
        read_range_groups(engine, *range, range->cols() != 1, tool_arg_flag(args, "labels"), DefaultName::None);
    auto numbers = collect_tool_numbers(groups.front().values, allow_empty);
    if (!numbers.ok()) return std::move(numbers).error();
    std::string name = std::move(groups.front().name);
    // DefaultName::None leaves the name empty when no label was found, which lets each caller
    // choose its own.
    if (name.empty()) name = std::string(default_name);
    return NamedSeries{std::move(name), std::move(*numbers)};
}

}  // namespace

kg::Result<NamedSeries, CmdError> read_single_series(const Engine& engine, const kg::Json& args) {
    return read_series_from(engine, args, {"range", "input"}, "", false);
}

kg::Result<std::pair<NamedSeries, NamedSeries>, CmdError> read_two_samples(const Engine& engine,
                                                                           const kg::Json& args, bool allow_empty) {
    auto first = read_series_from(engine, args, {"range1"}, "Variable 1", allow_empty);
    if (!first.ok()) return std::move(first).error();
    auto second = read_series_from(engine, args, {"range2"}, "Variable 2", allow_empty);
    if (!second.ok()) return std::move(second).error();
    // The count is taken after labels and allowed blanks are gone, so a range of three cells with
    // a label and one blank fails.
    if (first->values.size() < 2 || second->values.size() < 2)
        return CmdError::msg("Each input range needs at least two numbers.");
    return std::pair{std::move(*first), std::move(*second)};
}

// ---- worksheet functions

Value call_tool_function(std::string_view name, std::initializer_list<double> numbers, std::optional<bool> last_bool) {
    std::vector<Value> values;
    for (double x : numbers) {
        // A NaN from an earlier step ends here as #NUM!, before the function is looked up, so
        // callers can pass computed values without checking them.
        if (!std::isfinite(x)) return Value::error(CellError::Num);
        values.push_back(Value::number(x));
    }
    // The flag always goes last, which suits functions such as F.DIST that end with a cumulative
    // switch.
    if (last_bool) values.push_back(Value::boolean(*last_bool));
    // No workbook behind the call: the 1900 date system, time 0, random 0.5.
    FixedFunctionContext context(false, 0.0, 0.5);
    return call_function_by_name(name, values, context);
}

double tool_function_number(std::string_view name, std::initializer_list<double> numbers,
                            std::optional<bool> last_bool) {
    const Value v = call_tool_function(name, numbers, last_bool);
    // Any result that isn't a number becomes NaN, which spreads through further arithmetic and
    // turns into an error cell in number_or.
    return v.is_number() ? v.as_number() : std::nan("");
}

// ---- numeric conventions

double series_sum(std::span<const double> x) {
    // -0.0 is the neutral start for a sum: added to any x it gives x, while a start at +0.0 would
    // turn a sum of negative zeros into +0.0. An empty list therefore sums to -0.0.
    double s = -0.0;
    for (double v : x) s += v;
    return s;
}

double series_mean(std::span<const double> x) {
    if (x.empty()) return std::nan("");
    return series_sum(x) / static_cast<double>(x.size());
}

// Divides by n - 1 and so needs two values; fewer give NaN. For 1, 2, 3, 4 the mean is 2.5 and the
// squares add up to 5, giving 5 / 3.
double sample_variance(std::span<const double> x) {
    if (x.size() < 2) return std::nan("");
    const double mean = series_mean(x);
    double s = -0.0;
    for (double v : x) s += (v - mean) * (v - mean);
    return s / static_cast<double>(x.size() - 1);
}

std::vector<double> sorted_total_order(std::vector<double> x) {
    // Plain < is not a valid sort order once a NaN is present; a total order places every double.
    // The list is taken by value, so the caller's stays as it was.
    std::stable_sort(x.begin(), x.end(), kg::TotalOrderLess{});
    return x;
}

}  // namespace kg::sheet
