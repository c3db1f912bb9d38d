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

using Numbers = ValueOr<std::vector<double>>;
using SortedStatistic = ValueOr<double> (*)(std::span<const double> sorted, double k);

// The data of argument 0 read by value_numbers and sorted, then k (argument 1).
Value sorted_with_k(FunctionArgs args, SortedStatistic statistic) {
    const Numbers data = args.empty() ? Numbers(CellError::Value) : value_numbers(args[0].value);
    if (!data.ok()) return finish_result(data.error());
    const auto k = number_arg(args, 1);
    if (!k.ok()) return finish_result(k.error());
    return finish_result(statistic(sorted_numbers(data.value()), k.value()));
}

ValueOr<double> largest(std::span<const double> sorted, double k) { return kth_value(sorted, k, true); }
ValueOr<double> smallest(std::span<const double> sorted, double k) { return kth_value(sorted, k, false); }

ValueOr<double> trimmed_mean(std::span<const double> sorted, double percent) {
    if (!(percent >= 0 && percent < 1) || sorted.empty()) return CellError::Num;
    const double n = static_cast<double>(sorted.size());
    const auto drop = static_cast<std::size_t>(std::floor(percent * n / 2));
    const std::span<const double> kept = sorted.subspan(drop, sorted.size() - 2 * drop);
    return mean_of(kept);
}

Value rank(FunctionArgs args, bool average) {
    const auto number = number_arg(args, 0);
    if (!number.ok()) return finish_result(number.error());
    const Numbers list = args.size() < 2 ? Numbers(CellError::Value) : value_numbers(args[1].value);
    if (!list.ok()) return finish_result(list.error());
    const auto order = number_arg_or(args, 2, 0);
    if (!order.ok()) return finish_result(order.error());
    const double x = number.value();
    double above = 0, below = 0, equal = 0;
    for (double v : list.value()) {
        if (v > x) ++above;
        else if (v < x) ++below;
        else if (v == x) ++equal;
    }
    if (equal == 0) return finish_result(CellError::NA);
    double result = 1 + (order.value() == 0 ? above : below);
    if (average) result += (equal - 1) / 2;
    return finish_result(Value::number(result));
}

Value percent_rank(FunctionArgs args, bool exclusive) {
    const Numbers data = args.empty() ? Numbers(CellError::Value) : value_numbers(args[0].value);
    if (!data.ok()) return finish_result(data.error());
    const auto xs = number_arg(args, 1);
    if (!xs.ok()) return finish_result(xs.error());
    const auto significance = number_arg_or(args, 2, 3);
    if (!significance.ok()) return finish_result(significance.error());
    const double s = std::trunc(significance.value());
    if (!(s >= 1) || data.value().empty()) return finish_result(CellError::Num);
    const std::vector<double> sorted = sorted_numbers(data.value());
    const double x = xs.value();
    if (x < sorted.front() || x > sorted.back()) return finish_result(CellError::NA);
    const double n = static_cast<double>(sorted.size());
    const auto rank_of = [&](double v) {
        const double below = static_cast<double>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
        if (exclusive) return (below + 1) / (n + 1);
        return n <= 1 ? 1.0 : below / (n - 1);
    };
    double g = 0;
    if (std::binary_search(sorted.begin(), sorted.end(), x)) {
        g = rank_of(x);
    } else {
        const auto upper = std::upper_bound(sorted.begin(), sorted.end(), x);
        const double hi = *upper;
        const double lo = *(upper - 1);
        g = rank_of(lo) + (rank_of(hi) - rank_of(lo)) * (x - lo) / (hi - lo);
    }
    constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();
    const double power = std::pow(10.0, std::min(s, kIntMax));
    return finish_result(Value::number(std::floor(g * power + 1e-9) / power));
}

}  // namespace

Value fn_median(FunctionArgs args, FunctionContext&) {
    const Numbers x = collect_numbers(args);
    if (!x.ok()) return finish_result(x.error());
    return finish_result(median_of(x.value()));
}

Value fn_mode_sngl(FunctionArgs args, FunctionContext&) {
    const Numbers x = strict_numbers(args);
    if (!x.ok()) return finish_result(x.error());
    return finish_result(mode_of(x.value()));
}

Value fn_mode_mult(FunctionArgs args, FunctionContext&) {
    const Numbers x = strict_numbers(args);
    if (!x.ok()) return finish_result(x.error());
    const Numbers modes = mode_values(x.value());
    if (!modes.ok()) return finish_result(modes.error());
    return vertical_array_of(modes.value());
}

Value fn_large(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, largest); }
Value fn_small(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, smallest); }
Value fn_percentile_inc(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, percentile_inc); }
Value fn_percentile_exc(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, percentile_exc); }
Value fn_quartile_inc(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, quartile_inc); }
Value fn_quartile_exc(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, quartile_exc); }
Value fn_trimmean(FunctionArgs args, FunctionContext&) { return sorted_with_k(args, trimmed_mean); }
Value fn_rank_eq(FunctionArgs args, FunctionContext&) { return rank(args, false); }
Value fn_rank_avg(FunctionArgs args, FunctionContext&) { return rank(args, true); }
Value fn_percentrank_inc(FunctionArgs args, FunctionContext&) { return percent_rank(args, false); }
Value fn_percentrank_exc(FunctionArgs args, FunctionContext&) { return percent_rank(args, true); }

}  // namespace kg::sheet
