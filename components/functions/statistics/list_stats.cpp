#include "components/functions/statistics/list_stats.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "components/functions/util/args.h"

namespace kg::sheet {

ValueOr<NumberRuns> strict_number_runs(std::span<const EvalArg> args) {
    NumberRuns runs;
    for (const EvalArg& arg : args) {
        const Value& value = arg.value;
        switch (value.kind()) {
            case ValueKind::Number: runs.numbers.push_back(value.as_number()); break;
            case ValueKind::Text:
            case ValueKind::Bool: break;
            case ValueKind::Empty: return CellError::Value;
            case ValueKind::Error: return value.as_error();
            case ValueKind::Array:
                if (const auto error = add_array_numbers(value.as_array(), runs)) return *error;
                break;
        }
    }
    return runs;
}

namespace {

bool before_in_total_order(double a, double b) { return std::strong_order(a, b) < 0; }

}  // namespace

bool SortedNumbers::same_number(double a, double b) { return std::strong_order(a, b) == 0; }

SortedNumbers::SortedNumbers(const NumberRuns& x) {
    // The single numbers sorted as they are, the few runs sorted apart, then
    // both merged into runs of equal numbers. (A merge sort compares less
    // here than std::sort's, and total order's comparison is not cheap.)
    std::vector<double> numbers(x.numbers);
    std::stable_sort(numbers.begin(), numbers.end(), [](double a, double b) { return before_in_total_order(a, b); });
    if (x.repeats.empty()) {
        // No runs: the sorted list is read as it stands.
        values_ = std::move(numbers);
        plain_ = true;
        return;
    }
    std::vector<RepeatedNumber> repeats(x.repeats);
    std::sort(repeats.begin(), repeats.end(),
              [](const RepeatedNumber& a, const RepeatedNumber& b) { return before_in_total_order(a.value, b.value); });
    values_.reserve(numbers.size() + repeats.size());
    ends_.reserve(numbers.size() + repeats.size());
    std::uint64_t end = 0;
    const auto add = [&](double v, std::uint64_t count) {
        if (count == 0) return;
        end += count;
        if (!values_.empty() && std::strong_order(values_.back(), v) == 0) {
            ends_.back() = end;
        } else {
            values_.push_back(v);
            ends_.push_back(end);
        }
    };
    std::size_t i = 0, j = 0;
    while (i < numbers.size() || j < repeats.size()) {
        if (j == repeats.size() || (i < numbers.size() && !before_in_total_order(repeats[j].value, numbers[i])))
            add(numbers[i++], 1);
        else
            add(repeats[j].value, repeats[j].count), ++j;
    }
}

double SortedNumbers::at(std::uint64_t i) const {
    if (plain_) return values_[static_cast<std::size_t>(i)];
    const auto run = std::upper_bound(ends_.begin(), ends_.end(), i);
    return values_[static_cast<std::size_t>(run - ends_.begin())];
}

std::uint64_t SortedNumbers::count_below(double v) const {
    const auto first = std::lower_bound(values_.begin(), values_.end(), v);
    const auto below = static_cast<std::size_t>(first - values_.begin());
    if (plain_) return below;
    return below == 0 ? 0 : ends_[below - 1];
}

bool SortedNumbers::contains(double v) const { return std::binary_search(values_.begin(), values_.end(), v); }

double SortedNumbers::next_above(double v) const { return *std::upper_bound(values_.begin(), values_.end(), v); }

double SortedNumbers::next_below(double v) const { return *(std::lower_bound(values_.begin(), values_.end(), v) - 1); }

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

// A plain list read as the runs' walk reads a list: each number once.
template <class F>
void for_each_number(std::span<const double> x, F f) {
    for (double v : x) f(v, 1.0);
}

template <class List>
double mean_over(const List& x) {
    double sum = 0, n = 0;
    for_each_number(x, [&](double v, double count) {
        sum += v * count;
        n += count;
    });
    return sum / n;
}

// Two passes over the numbers, every sum compensated: the mean, then the
// squared deviations from it, a run's counted once with its count. The mean
// itself is rounded, and on numbers far from zero with a small spread that
// error weighs: it is taken away again by the square of the deviations' own
// sum (zero for an exact mean) over n, so the result keeps its digits where
// a plain sum loses them.
template <class List>
double squared_deviations_over(const List& x) {
    CompensatedSum total;
    double n = 0;
    for_each_number(x, [&](double v, double count) {
        total.add(v * count);
        n += count;
    });
    if (n == 0) return std::nan("");
    const double mean = total.value() / n;
    CompensatedSum squares, deviations;
    for_each_number(x, [&](double v, double count) {
        const double d = v - mean;
        squares.add(d * d * count);
        deviations.add(d * count);
    });
    // Squares past the largest double (or a mean that is not a number) sum
    // to infinity or NaN: the sum is infinite, which the functions answer
    // as #NUM!, never a deviation of 0 (fmax would take NaN for 0).
    if (!std::isfinite(squares.value())) return HUGE_VAL;
    const double drift = deviations.value();
    return std::fmax(0.0, squares.value() - drift * drift / n);
}

}  // namespace

double mean_of(std::span<const double> x) { return mean_over(x); }
double mean_of(const NumberRuns& x) { return mean_over(x); }
double squared_deviations(std::span<const double> x) { return squared_deviations_over(x); }
double squared_deviations(const NumberRuns& x) { return squared_deviations_over(x); }

ValueOr<double> median_of(const SortedNumbers& sorted) {
    if (sorted.empty()) return CellError::Num;
    const std::uint64_t m = sorted.size() / 2;
    if (sorted.size() % 2 == 1) return sorted.at(m);
    const double a = sorted.at(m - 1);
    const double b = sorted.at(m);
    constexpr double kHalfMax = 8.988465674311579e307;
    if (std::fabs(a) > kHalfMax || std::fabs(b) > kHalfMax) return a / 2 + b / 2;
    return (a + b) / 2;
}

namespace {

// Linear interpolation at position h (0-based) of an ascending list.
double interpolate(const SortedNumbers& sorted, double h) {
    const auto i = static_cast<std::uint64_t>(std::floor(h));
    const double f = h - static_cast<double>(i);
    const double at = sorted.at(i);
    if (f > 0 && i + 1 < sorted.size()) return at + f * (sorted.at(i + 1) - at);
    return at;
}

}  // namespace

ValueOr<double> percentile_inc(const SortedNumbers& sorted, double k) {
    if (sorted.empty() || !(k >= 0 && k <= 1)) return CellError::Num;
    return interpolate(sorted, k * static_cast<double>(sorted.size() - 1));
}

ValueOr<double> percentile_exc(const SortedNumbers& sorted, double k) {
    const double n = static_cast<double>(sorted.size());
    if (sorted.empty() || !(k > 0 && k < 1)) return CellError::Num;
    const double h = k * (n + 1);
    if (h < 1 || h > n) return CellError::Num;
    return interpolate(sorted, h - 1);
}

ValueOr<double> quartile_inc(const SortedNumbers& sorted, double quart) {
    const double q = std::trunc(quart);
    if (!(q >= 0 && q <= 4)) return CellError::Num;
    return percentile_inc(sorted, q / 4);
}

ValueOr<double> quartile_exc(const SortedNumbers& sorted, double quart) {
    const double q = std::trunc(quart);
    if (!(q >= 1 && q <= 3)) return CellError::Num;
    return percentile_exc(sorted, q / 4);
}

ValueOr<double> kth_value(const SortedNumbers& sorted, double k, bool largest) {
    const double rank = std::ceil(k);
    if (!(rank >= 1) || rank > static_cast<double>(sorted.size())) return CellError::Num;
    const auto i = static_cast<std::uint64_t>(rank);
    return largest ? sorted.at(sorted.size() - i) : sorted.at(i - 1);
}

ValueOr<std::vector<double>> mode_values(const NumberRuns& x) {
    // Distinct values in order of first appearance, found through a hash of
    // the value (-0 counted as 0), so that a long list of distinct values
    // stays linear; a run adds its count at once.
    std::vector<std::pair<double, std::uint64_t>> counts;
    std::unordered_map<double, std::size_t> where;
    const auto add = [&](double v, std::uint64_t count) {
        const double key = v == 0 ? 0.0 : v;
        const auto [it, inserted] = where.try_emplace(key, counts.size());
        if (inserted) counts.emplace_back(v, count);
        else counts[it->second].second += count;
    };
    for_each_number_in_order(x, [&](double v, double count) { add(v, static_cast<std::uint64_t>(count)); });
    std::uint64_t best = 0;
    for (const auto& p : counts) best = std::max(best, p.second);
    if (best <= 1) return CellError::NA;
    std::vector<double> modes;
    for (const auto& p : counts)
        if (p.second == best) modes.push_back(p.first);
    return modes;
}

ValueOr<double> mode_of(const NumberRuns& x) {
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
