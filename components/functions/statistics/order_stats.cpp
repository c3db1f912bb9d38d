// Statistics of the sorted list: MEDIAN, the modes, LARGE and SMALL, ranks,
// percentiles, quartiles, percent ranks and TRIMMEAN.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "components/functions/statistics/list_stats.h"
#include "components/functions/statistics/statistics_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

using Runs = ValueOr<NumberRuns>;
using SortedStatistic = ValueOr<double> (*)(const SortedNumbers& sorted, double k);

// The data of argument 0 read by value_numbers and sorted, then k
// (argument 1).
Value sorted_with_k(FunctionArgs args, SortedStatistic statistic) {
    // The emptiness test must come before args[0] is touched. An error in the data is reported
    // ahead of an error in k.
    const Runs data = args.empty() ? Runs(CellError::Value) : value_numbers(args[0]);
    if (!data.ok()) return finish_result(data.error());
    const auto k = number_arg(args, 1);
    if (!k.ok()) return finish_result(k.error());
    // The sorted list is built only once both arguments are valid, so a bad k costs no sorting.
    return finish_result(statistic(SortedNumbers(data.value()), k.value()));
}

// Fixes the direction flag of kth_value so that it fits the SortedStatistic signature.
ValueOr<double> largest(const SortedNumbers& sorted, double k) { return kth_value(sorted, k, true); }
ValueOr<double> smallest(const SortedNumbers& sorted, double k) { return kth_value(sorted, k, false); }

// The mean of the list without floor(percent * n / 2) numbers at each end.
ValueOr<double> trimmed_mean(const SortedNumbers& sorted, double percent) {
    // Written as a negated range so that a NaN percent fails too. A percent of 1 could drop the
    // whole list and leave nothing to divide by.
    if (!(percent >= 0 && percent < 1) || sorted.empty()) return CellError::Num;
    const std::uint64_t n = sorted.size();
    // Rounds down, so both ends lose the same whole count: 10 numbers at 0.25 give 1.25, which
    // drops one at each end and keeps eight.
    const auto drop = static_cast<std::uint64_t>(std::floor(percent * static_cast<double>(n) / 2));
    const std::uint64_t first = drop, last = n - drop;  // the kept positions [first, last)
    double sum = 0;
    std::uint64_t at = 0;
    // Each run covers positions [at, at + count) and adds only its overlap with the kept range.
    // With four 5s, six 7s and drop 2, the kept range [2, 8) takes two 5s and four 7s, so the sum
    // is 38 and the mean 38 / 6.
    sorted.each_run([&](double v, std::uint64_t count) {
        const std::uint64_t from = std::max(at, first), to = std::min(at + count, last);
        // Without this test the unsigned difference would wrap for a run lying wholly in a trimmed
        // end.
        if (from < to) sum += v * static_cast<double>(to - from);
        at += count;
    });
    return sum / static_cast<double>(last - first);
}

// Needs no sorting: one pass counts the numbers on each side of x. In {7, 7, 5, 3} the number 5
// has two above it, so it ranks 3 in descending order, and one below it, so it ranks 2 in
// ascending order.
Value rank(FunctionArgs args, bool average) {
    const auto number = number_arg(args, 0);
    if (!number.ok()) return finish_result(number.error());
    const Runs list = args.size() < 2 ? Runs(CellError::Value) : value_numbers(args[1]);
    if (!list.ok()) return finish_result(list.error());
    // A missing order means 0, which ranks from the greatest down; any other value ranks from the
    // least up.
    const auto order = number_arg_or(args, 2, 0);
    if (!order.ok()) return finish_result(order.error());
    const double x = number.value();
    double above = 0, below = 0, equal = 0;
    for_each_number(list.value(), [&](double v, double count) {
        if (v > x) above += count;
        else if (v < x) below += count;
        else if (v == x) equal += count;
    });
    // A number absent from the list has no rank, even if it lies between two members.
    if (equal == 0) return finish_result(CellError::NA);
    double result = 1 + (order.value() == 0 ? above : below);
    // Ties occupy equal consecutive ranks starting at result, and this moves to their middle: two
    // 7s at the top share 1.5.
    if (average) result += (equal - 1) / 2;
    return finish_result(Value::number(result));
}

Value percent_rank(FunctionArgs args, bool exclusive) {
    const Runs data = args.empty() ? Runs(CellError::Value) : value_numbers(args[0]);
    if (!data.ok()) return finish_result(data.error());
    const auto xs = number_arg(args, 1);
    if (!xs.ok()) return finish_result(xs.error());
    const auto significance = number_arg_or(args, 2, 3);
    if (!significance.ok()) return finish_result(significance.error());
    const double s = std::trunc(significance.value());
    // A NaN significance fails this negated test as well. The list must be known to hold something
    // before front and back are read.
    if (!(s >= 1) || data.value().empty()) return finish_result(CellError::Num);
    const SortedNumbers sorted(data.value());
    const double x = xs.value();
    // Past the ends there is no neighbour to interpolate with, so the value is #N/A.
    if (x < sorted.front() || x > sorted.back()) return finish_result(CellError::NA);
    const double n = static_cast<double>(sorted.size());
    // For 2 in {1, 2, 3, 4} the inclusive rank is 1 / 3 and the exclusive rank 2 / 5. A single
    // number would make the inclusive form 0 / 0, so it is given 1.
    const auto rank_of = [&](double v) {
        const double below = static_cast<double>(sorted.count_below(v));
        if (exclusive) return (below + 1) / (n + 1);
        return n <= 1 ? 1.0 : below / (n - 1);
    };
    double g = 0;
    if (sorted.contains(x)) {
        g = rank_of(x);
    } else {
        // Here x lies strictly between two members, so hi - lo is not zero. In {1, 2, 3, 4}, 2.5
        // lies halfway between ranks 1/3 and 2/3 and gets 0.5.
        const double hi = sorted.next_above(x);
        const double lo = sorted.next_below(x);
        g = rank_of(lo) + (rank_of(hi) - rank_of(lo)) * (x - lo) / (hi - lo);
    }
    constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();
    const double power = std::pow(10.0, std::min(s, kIntMax));
    // Cuts digits off instead of rounding: 2/3 at three digits is 0.666. The small addend keeps a
    // product that falls just short of a whole number, such as 0.29 * 100 in binary, from losing a
    // unit.
    return finish_result(Value::number(std::floor(g * power + 1e-9) / power));
}

}  // namespace

// Every argument contributes to one pooled list, unlike the functions with k, which read a single
// data argument.
Value fn_median(FunctionArgs args, FunctionContext&) {
    const Runs x = collect_numbers(args);
    if (!x.ok()) return finish_result(x.error());
    return finish_result(median_of(SortedNumbers(x.value())));
}

// Works on the runs as collected, without sorting them, and reads them with a stricter collector
// than MEDIAN uses.
Value fn_mode_sngl(FunctionArgs args, FunctionContext&) {
    const Runs x = strict_number_runs(args);
    if (!x.ok()) return finish_result(x.error());
    return finish_result(mode_of(x.value()));
}

Value fn_mode_mult(FunctionArgs args, FunctionContext&) {
    const Runs x = strict_number_runs(args);
    if (!x.ok()) return finish_result(x.error());
    const ValueOr<std::vector<double>> modes = mode_values(x.value());
    if (!modes.ok()) return finish_result(modes.error());
    // The modes go out as one column, so this success path does not pass through finish_result.
    return vertical_array_of(modes.value());
}

Value fn_large(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, largest); }
Value fn_small(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, smallest); }
Value fn_percentile_inc(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, percentile_inc); }
Value fn_percentile_exc(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, percentile_exc); }
Value fn_quartile_inc(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, quartile_inc); }
Value fn_quartile_exc(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, quartile_exc); }
// The percent argument arrives as k, so it shares the reading order and error order of LARGE and
// SMALL.
Value fn_trimmean(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, trimmed_mean); }
Value fn_rank_eq(FunctionArgs args, FunctionContext&) { return rank(args, false); }
Value fn_rank_avg(FunctionArgs args, FunctionContext&) { return rank(args, true); }
Value fn_percentrank_inc(FunctionArgs args, FunctionContext&) { return percent_rank(args, false); }
Value fn_percentrank_exc(FunctionArgs args, FunctionContext&) { return percent_rank(args, true); }

}  // namespace kg::sheet
