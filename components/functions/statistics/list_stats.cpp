#include "components/functions/statistics/list_stats.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "components/functions/util/args.h"

namespace kg::sheet {

ValueOr<std::vector<double>> strict_numbers(std::span<const EvalArg> args) {
    std::vector<double> numbers;
    for (const EvalArg& arg : args) {
        const Value& value = arg.value;
        switch (value.kind()) {
            case ValueKind::Number: numbers.push_back(value.as_number()); break;
            case ValueKind::Text:
            case ValueKind::Bool: break;
            case ValueKind::Empty: return CellError::Value;
            case ValueKind::Error: return value.as_error();
            case ValueKind::Array:
                for (const Value& element : value.as_array().data) {
                    if (element.is_number()) numbers.push_back(element.as_number());
                    else if (element.is_error()) return element.as_error();
                }
                break;
        }
    }
    return numbers;
}

std::vector<double> sorted_numbers(std::span<const double> x) {
    std::vector<double> sorted(x.begin(), x.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](double a, double b) { return std::strong_order(a, b) < 0; });
    return sorted;
}

double mean_of(std::span<const double> x) {
    double sum = 0;
    for (double v : x) sum += v;
    return sum / static_cast<double>(x.size());
}

namespace {

// Neumaier's compensated sum: the running sum and what its additions lost
// to rounding, added back at the end.
struct CompensatedSum {
    double sum = 0;
    double lost = 0;
    void add(double v) {
        const double t = sum + v;
        lost += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    }
    double value() const { return sum + lost; }
};

}  // namespace

// Two passes over the numbers, every sum compensated: the mean, then the
// squared deviations from it. The mean itself is rounded, and on numbers
// far from zero with a small spread that error weighs: it is taken away
// again by the square of the deviations' own sum (zero for an exact mean)
// over n, so the result keeps its digits where a plain sum loses them.
double squared_deviations(std::span<const double> x) {
    if (x.empty()) return std::nan("");
    CompensatedSum total;
    for (double v : x) total.add(v);
    const double n = static_cast<double>(x.size());
    const double mean = total.value() / n;
    CompensatedSum squares, deviations;
    for (double v : x) {
        const double d = v - mean;
        squares.add(d * d);
        deviations.add(d);
    }
    const double drift = deviations.value();
    return std::fmax(0.0, squares.value() - drift * drift / n);
}

ValueOr<double> median_of(std::span<const double> x) {
    if (x.empty()) return CellError::Num;
    const std::vector<double> sorted = sorted_numbers(x);
    const std::size_t m = sorted.size() / 2;
    if (sorted.size() % 2 == 1) return sorted[m];
    const double a = sorted[m - 1];
    const double b = sorted[m];
    constexpr double kHalfMax = 8.988465674311579e307;
    if (std::fabs(a) > kHalfMax || std::fabs(b) > kHalfMax) return a / 2 + b / 2;
    return (a + b) / 2;
}

namespace {

// Linear interpolation at position h (0-based) of an ascending list.
double interpolate(std::span<const double> sorted, double h) {
    const auto i = static_cast<std::size_t>(std::floor(h));
    const double f = h - static_cast<double>(i);
    if (f > 0 && i + 1 < sorted.size()) return sorted[i] + f * (sorted[i + 1] - sorted[i]);
    return sorted[i];
}

}  // namespace

ValueOr<double> percentile_inc(std::span<const double> sorted, double k) {
    if (sorted.empty() || !(k >= 0 && k <= 1)) return CellError::Num;
    return interpolate(sorted, k * static_cast<double>(sorted.size() - 1));
}

ValueOr<double> percentile_exc(std::span<const double> sorted, double k) {
    const double n = static_cast<double>(sorted.size());
    if (sorted.empty() || !(k > 0 && k < 1)) return CellError::Num;
    const double h = k * (n + 1);
    if (h < 1 || h > n) return CellError::Num;
    return interpolate(sorted, h - 1);
}

ValueOr<double> quartile_inc(std::span<const double> sorted, double quart) {
    const double q = std::trunc(quart);
    if (!(q >= 0 && q <= 4)) return CellError::Num;
    return percentile_inc(sorted, q / 4);
}

ValueOr<double> quartile_exc(std::span<const double> sorted, double quart) {
    const double q = std::trunc(quart);
    if (!(q >= 1 && q <= 3)) return CellError::Num;
    return percentile_exc(sorted, q / 4);
}

ValueOr<double> kth_value(std::span<const double> sorted, double k, bool largest) {
    const double rank = std::ceil(k);
    if (!(rank >= 1) || rank > static_cast<double>(sorted.size())) return CellError::Num;
    const auto i = static_cast<std::size_t>(rank);
    return largest ? sorted[sorted.size() - i] : sorted[i - 1];
}

ValueOr<std::vector<double>> mode_values(std::span<const double> x) {
    // Distinct values in order of first appearance, found through a hash of
    // the value (-0 counted as 0), so that a long list of distinct values
    // stays linear.
    std::vector<std::pair<double, std::uint64_t>> counts;
    std::unordered_map<double, std::size_t> where;
    for (double v : x) {
        const double key = v == 0 ? 0.0 : v;
        const auto [it, inserted] = where.try_emplace(key, counts.size());
        if (inserted) counts.emplace_back(v, 1);
        else ++counts[it->second].second;
    }
    std::uint64_t best = 0;
    for (const auto& p : counts) best = std::max(best, p.second);
    if (best <= 1) return CellError::NA;
    std::vector<double> modes;
    for (const auto& p : counts)
        if (p.second == best) modes.push_back(p.first);
    return modes;
}

ValueOr<double> mode_of(std::span<const double> x) {
    const auto modes = mode_values(x);
    if (!modes.ok()) return modes.error();
    return modes.value().front();
}

Value vertical_array_of(std::span<const double> x) {
    std::vector<Value> cells;
    cells.reserve(x.size());
    for (double v : x) cells.push_back(Value::number(v));
    return array_result(x.size(), 1, std::move(cells));
}

}  // namespace kg::sheet
