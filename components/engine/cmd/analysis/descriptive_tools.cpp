// Descriptive statistics and the histogram.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <unordered_map>

#include "base/number_text.h"
#include "components/engine/cmd/analysis/analysis_tools.h"
#include "components/engine/cmd/analysis/tool_cores.h"

namespace kg::sheet {

namespace {

// Summarises number series as a column of descriptive statistics per group, or counts values into
// bins. The two entry points at the end read ranges and options and report the first error, then
// call a report builder that works on plain vectors. The histogram path first settles the bin
// edges, either sorted from the given range or derived from the data, and then counts; the
// counting relies on ascending edges. One table writer serves both the bin-order and the
// by-frequency listing, driven by a list of row indexes.
constexpr std::size_t kMaxBins = 100'000;

// The first value in input order that reaches the highest count, when that
// count is above 1; values compare by their bits.
Value mode_of(const std::vector<double>& x) {
    std::unordered_map<std::uint64_t, std::size_t> counts;
    std::size_t best = 0;
    // The count is raised before it is compared, so best is final after one pass. For {3, 5, 5, 3}
    // both values reach 2, and the second loop returns 3 because it walks the input and not the
    // map.
    for (double v : x) best = std::max(best, ++counts[std::bit_cast<std::uint64_t>(v)]);
    if (best < 2) return Value::error(CellError::NA);
    for (double v : x)
        if (counts[std::bit_cast<std::uint64_t>(v)] == best) return Value::number(v);
    return Value::error(CellError::NA);
}

// Σ z^power with z = (x − mean) / s.
double standardized_power_sum(const std::vector<double>& x, double mean, double s, int power) {
    double sum = -0.0;
    for (double v : x) {
        // Needs a non-zero s; both callers run only when the variance is above zero.
        const double z = (v - mean) / s;
        // Any power other than 3 is treated as 4.
        sum += power == 3 ? z * z * z : z * z * z * z;
    }
    return sum;
}

// Bin, count and cumulative rows from column `col`; `order` lists the rows
// (indexes into bins, bins.size() for "More").
void write_frequency_table(ToolReport& report, std::uint32_t col, const std::vector<double>& bins,
                           const std::vector<std::uint64_t>& counts, const std::vector<std::size_t>& order,
                           bool cumulative, double n) {
    report_put_texts(report, 0, col, {"Bin", "Frequency", cumulative ? "Cumulative %" : ""});
    // Accumulates in the sequence of `order`, so in a table sorted by frequency the percentages
    // follow the sorted rows and not the bin edges.
    std::uint64_t running = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto r = static_cast<std::uint32_t>(i + 1);
        const std::size_t b = order[i];
        if (b < bins.size()) {
            report_put_number(report, r, col, bins[b]);
        } else {
            report_put_text(report, r, col, "More");
        }
        report_put_number(report, r, col + 1, static_cast<double>(counts[b]));
        if (!cumulative) continue;
        running += counts[b];
        // No data at all is possible when the bins were supplied, and the share would then be 0 /
        // 0.
        if (n == 0) {
            report_put(report, r, col + 2, Value::error(CellError::Div0));
        } else {
            report_put_number(report, r, col + 2, static_cast<double>(running) / n);
        }
        // The cell holds a fraction such as 0.25, and its position is recorded for percent
        // display. Error cells are recorded too.
        report.percent_cells.push_back({r, col + 2});
    }
}

}  // namespace

// Group j takes columns 2j for labels and 2j + 1 for values. All groups share the same options, so
// a given statistic lands on the same row in every pair of columns.
ToolReport descriptive_report(const std::vector<NamedSeries>& groups, const DescriptiveOptions& options) {
    ToolReport report;
    for (std::size_t j = 0; j < groups.size(); ++j) {
        const std::vector<double>& x = groups[j].values;
        const auto lc = static_cast<std::uint32_t>(2 * j), vc = lc + 1;
        report_put_text(report, 0, lc, groups[j].name);
        // The sorted copy serves the median, the extremes and the k-th values; mode_of still gets
        // x, because its tie rule depends on input order.
        const std::vector<double> sorted = sorted_total_order(x);
        const std::size_t count = x.size();
        const double n = static_cast<double>(count);
        const double mean = series_mean(x);
        const double variance = sample_variance(x);
        const double s = std::sqrt(variance);
        std::uint32_t r = 2;
        // Each call moves r down by one, so the order of the calls is the order of the rows and a
        // statistic that isn't requested leaves no gap.
        const auto row = [&](std::string_view label, Value value) {
            report_put_text(report, r, lc, std::string(label));
            report_put(report, r, vc, std::move(value));
            ++r;
        };
        if (options.summary) {
            double kurtosis = std::nan(""), skewness = std::nan("");
            Value kurtosis_cell = Value::error(CellError::Div0), skewness_cell = Value::error(CellError::Div0);
            // The formula divides by n - 3, hence at least four values. The variance test keeps s
            // from being zero and also fails for NaN.
            if (count >= 4 && variance > 0) {
                // For {1, 2, 3, 4} the variance is 5/3 and the power sum is 3.69, so 20 / 6 * 3.69
                // - 27 / 2 = -1.2. The subtracted term makes this excess kurtosis, which is near 0
                // for normal data.
                kurtosis = n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * standardized_power_sum(x, mean, s, 4) -
                           3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
                kurtosis_cell = number_or(kurtosis, CellError::Num);
            }
            // Three values are enough here because the smallest factor is n - 2. For {1, 1, 4} the
            // result is 1.5 * 1.155 ≈ 1.73.
            if (count >= 3 && variance > 0) {
                skewness = n / ((n - 1) * (n - 2)) * standardized_power_sum(x, mean, s, 3);
                skewness_cell = number_or(skewness, CellError::Num);
            }
            // front() and back() must not be called on an empty vector. An empty group therefore
            // shows 0 for minimum, maximum, range and sum, while its median stays a Num error.
            const double smallest = count == 0 ? 0.0 : sorted.front();
            const double largest = count == 0 ? 0.0 : sorted.back();
            Value median = Value::error(CellError::Num);
            // With an odd count the middle element is taken; with an even count the two middle
            // ones are averaged, so {1, 3, 5, 9} gives (3 + 5) / 2 = 4.
            if (count > 0)
                median = number_or(count % 2 == 1 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) / 2,
                                   CellError::Num);
            row("Mean", number_or(mean, CellError::Div0));
            row("Standard Error", count < 2 ? Value::error(CellError::Div0) : number_or(s / std::sqrt(n), CellError::Div0));
            row("Median", median);
            row("Mode", mode_of(x));
            row("Standard Deviation", count < 2 ? Value::error(CellError::Div0) : number_or(s, CellError::Num));
            row("Sample Variance", count < 2 ? Value::error(CellError::Div0) : number_or(variance, CellError::Num));
            row("Kurtosis", kurtosis_cell);
            row("Skewness", skewness_cell);
            row("Range", number_or(largest - smallest, CellError::Num));
            row("Minimum", number_or(smallest, CellError::Num));
            row("Maximum", number_or(largest, CellError::Num));
            row("Sum", number_or(count == 0 ? 0.0 : series_sum(x), CellError::Num));
            row("Count", Value::number(n));
        }
        // Zero means not requested. The check k > count comes before the subtraction, since both
        // are unsigned and count - k would wrap; k = 1 picks the last sorted element.
        if (options.kth_largest >= 1) {
            const std::uint64_t k = options.kth_largest;
            row("Largest(" + std::to_string(k) + ")",
                k > count ? Value::error(CellError::Num) : number_or(sorted[count - k], CellError::Num));
        }
        if (options.kth_smallest >= 1) {
            const std::uint64_t k = options.kth_smallest;
            row("Smallest(" + std::to_string(k) + ")",
                k > count ? Value::error(CellError::Num) : number_or(sorted[k - 1], CellError::Num));
        }
        // The row holds the half-width of the interval around the mean, not its ends. A level of
        // 95 asks T.INV.2T for probability 0.05 with n - 1 degrees of freedom.
        if (options.confidence) {
            const double c = *options.confidence;
            const double t = tool_function_number("T.INV.2T", {1 - c / 100, n - 1});
            row("Confidence Level(" + kg::fixed_decimals(c, 1) + "%)",
                count < 2 ? Value::error(CellError::Div0) : number_or(s * t / std::sqrt(n), CellError::Div0));
        }
    }
    return report;
}

// Returns upper edges in ascending order, as histogram_report needs for its binary search. Empty
// data is an error only when the bins must be derived from it.
kg::Result<std::vector<double>, CmdError> histogram_bins(const std::vector<double>& data,
                                                         const std::optional<std::vector<double>>& given) {
    std::vector<double> bins;
    if (given) {
        if (given->empty()) return CmdError::msg("The bin range holds no numbers.");
        bins = sorted_total_order(*given);
    } else {
        if (data.empty()) return CmdError::msg("The input range holds no numbers.");
        const auto [lo_it, hi_it] = std::minmax_element(data.begin(), data.end());
        const double lo = *lo_it, hi = *hi_it;
        // The square root is cut to a whole number and kept within 1 to 1000: 50 values give 7,
        // and anything beyond a million values still gives 1000.
        const auto k = std::clamp<std::size_t>(static_cast<std::size_t>(std::sqrt(static_cast<double>(data.size()))),
                                               1, 1000);
        // Equal extremes leave no width to divide, so that value becomes the only edge and every
        // data point falls into its bin.
        if (lo == hi) {
            bins.push_back(lo);
        } else {
            bins = histogram_bin_edges(lo, hi, k, 0, k);
        }
    }
    if (bins.size() > kMaxBins) return CmdError::invalid_params(kAnalysisCommand, "too many bins (100000 at most)");
    return bins;
}

ToolReport histogram_report(const std::vector<double>& data, const std::vector<double>& bins, bool pareto,
                            bool cumulative) {
    // The extra last counter takes the values above the highest edge, shown as "More".
    std::vector<std::uint64_t> counts(bins.size() + 1, 0);
    for (double x : data) {
        // Finds the first edge not below x, so each edge belongs to its own bin. With edges {10,
        // 20}, 10 goes to index 0, 10.5 to index 1 and 25 to index 2, the "More" counter. If an
        // edge is repeated, the first copy gets the counts.
        const auto it = std::lower_bound(bins.begin(), bins.end(), x);
        ++counts[static_cast<std::size_t>(it - bins.begin())];
    }
    std::vector<std::size_t> order(counts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const double n = static_cast<double>(data.size());
    ToolReport report;
    write_frequency_table(report, 0, bins, counts, order, cumulative, n);
    if (pareto) {
        // Sorting indexes leaves bins and counts untouched. The stable sort keeps ties in bin
        // order, so counts {2, 5, 2} give rows 1, 0, 2; the "More" row is sorted like the others.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
        // The second table starts right beside the first, which is three columns wide with
        // cumulative shares and two without.
        write_frequency_table(report, cumulative ? 3 : 2, bins, counts, order, cumulative, n);
    }
    return report;
}

ToolResult descriptive_statistics_tool(const Engine& engine, const kg::Json& args) {
    auto range = read_tool_range(engine, args, {"range", "input"});
    if (!range.ok()) return std::move(range).error();
    const std::vector<ToolGroup> groups = read_range_groups(engine, *range, read_grouped_by(args),
                                                            tool_arg_flag(args, "labels"), DefaultName::ColumnNoSpace);
    // Two heading rows, 13 summary rows and one row each for largest, smallest and confidence make
    // 18, with two columns per group. A new statistic needs this number raised.
    if (auto too_large = report_size_error(18, 2 * std::uint64_t{groups.size()})) return *too_large;
    DescriptiveOptions options;
    // The summary is on unless the argument is present and its flag reads as false.
    options.summary = !args.contains("summary") || tool_arg_flag(args, "summary");
    auto level = read_confidence_level(args);
    if (!level.ok()) return std::move(level).error();
    options.confidence = *level;
    options.kth_largest = tool_arg_count(args, "kthLargest").value_or(0);
    options.kth_smallest = tool_arg_count(args, "kthSmallest").value_or(0);
    // Without this check the report would hold nothing but group names.
    if (!options.summary && !options.confidence && options.kth_largest < 1 && options.kth_smallest < 1)
        return CmdError::invalid_params(kAnalysisCommand,
                                        "choose at least one of summary, confidence, kthLargest or kthSmallest");
    auto numbers = tool_input_numbers(groups, true);
    if (!numbers.ok()) return std::move(numbers).error();
    const std::vector<NamedSeries> series = std::move(*numbers);
    return descriptive_report(series, options);
}

ToolResult histogram_tool(const Engine& engine, const kg::Json& args) {
    const bool labels = tool_arg_flag(args, "labels");
    // The labels flag applies to the data and the bin range alike. The first cell is dropped
    // before the conversion, so heading text never reaches the number check.
    const auto numbers_of = [&](const ToolRange& range) {
        std::vector<Value> cells = read_range_values(engine, range);
        if (labels && !cells.empty()) cells.erase(cells.begin());
        return collect_tool_numbers(cells, true);
    };
    auto range = read_tool_range(engine, args, {"range", "input"});
    if (!range.ok()) return std::move(range).error();
    auto data = numbers_of(*range);
    if (!data.ok()) return std::move(data).error();
    std::optional<std::vector<double>> given;
    // Bins are optional, so their range is read only when one of the names is given. Once given, a
    // range that can't be read is an error and doesn't fall back to automatic bins.
    if (tool_arg_text(args, {"bins", "binRange"})) {
        auto bin_range = read_tool_range(engine, args, {"bins", "binRange"});
        if (!bin_range.ok()) return std::move(bin_range).error();
        auto bin_numbers = numbers_of(*bin_range);
        if (!bin_numbers.ok()) return std::move(bin_numbers).error();
        given = std::move(*bin_numbers);
    }
    auto bins = histogram_bins(*data, given);
    if (!bins.ok()) return std::move(bins).error();
    return histogram_report(*data, *bins, tool_arg_flag(args, "pareto"), tool_arg_flag(args, "cumulative"));
}

}  // namespace kg::sheet
