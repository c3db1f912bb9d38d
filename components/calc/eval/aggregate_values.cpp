// The statistics behind SUBTOTAL and AGGREGATE, chosen by function number,
// over the values the evaluator has already chosen (hidden, filtered and
// nested-subtotal cells removed).
//
//   1 mean       2 count      3 count of non-empty   4 max       5 min
//   6 product    7 stdev.s    8 stdev.p              9 sum      10 var.s
//  11 var.p     12 median    13 mode                14 large k  15 small k
//  16 percentile.inc  17 quartile.inc  18 percentile.exc  19 quartile.exc
//
// FIXME: the statistics family of the function library will own these
// computations; this stays the evaluator's copy until it exists.
#include <algorithm>
#include <cmath>
#include <functional>

#include "calc/eval/eval_internal.h"
#include "calc/eval/evaluator.h"

namespace cellforge {

namespace {

// Reads a zero-based fractional position h in the ascending list and interpolates linearly between
// its two neighbours. For 10, 20, 30, 40 and k 0.25, the inclusive form gets h = 0.75 and gives
// 17.5; the exclusive form gets 1.25, less 1, and gives 12.5.
Value percentile(const std::vector<double>& sorted, double k, bool exclusive) {
    const double n = static_cast<double>(sorted.size());
    if (sorted.empty()) return Value::error(CellError::Num);
    double h = 0;
    if (!exclusive) {
        if (k < 0 || k > 1) return Value::error(CellError::Num);
        h = k * (n - 1);
    } else {
        if (k <= 0 || k >= 1) return Value::error(CellError::Num);
        h = k * (n + 1);
        // The rank still counts from 1 here. Four numbers with k 0.1 give 0.5, which lies before
        // the first number, so nothing can be interpolated.
        if (h < 1 || h > n) return Value::error(CellError::Num);
        h -= 1;
    }
    const std::size_t i = static_cast<std::size_t>(std::floor(h));
    const double f = h - static_cast<double>(i);
    // At k = 1 the inclusive position is the last element, which has no right neighbour; the size
    // test keeps the read in range.
    if (f > 0 && i + 1 < sorted.size()) return numeric_result(sorted[i] + f * (sorted[i + 1] - sorted[i]));
    return numeric_result(sorted[i]);
}

// Sum of squared distances from the mean, shared by both deviations and both variances, which
// differ only in the divisor. x must not be empty, so callers test the size first.
double deviation_sum(const std::vector<double>& x) {
    double sum = 0;
    for (double v : x) sum += v;
    const double mean = sum / static_cast<double>(x.size());
    double s = 0;
    for (double v : x) s += (v - mean) * (v - mean);
    return s;
}

}  // namespace

// Flattens the values into numbers, then computes by code. An error among the values is returned
// for every valid code, counts included, and before k is looked at; k may be null below code 14.
Value aggregate_by_number(std::uint32_t code, std::span<const Value> values, const Value* k) {
    // 109 becomes 9, while 112 and above stay as they are and fail the range check.
    if (code >= 101 && code <= 111) code -= 100;
    if (code < 1 || code > 19) return Value::error(CellError::Value);
    std::vector<double> x;
    std::uint64_t non_empty = 0;
    // A std::function, so that the lambda can call itself for array elements.
    std::function<std::optional<CellError>(const Value&)> walk = [&](const Value& v) -> std::optional<CellError> {
        if (v.is_error()) return v.as_error();
        if (v.is_empty()) return std::nullopt;
        if (v.is_array()) {
            for (const Value& e : v.as_array().data) {
                // Arrays inside an array are skipped, so the recursion goes one level deep.
                if (e.is_array()) continue;
                if (std::optional<CellError> err = walk(e)) return err;
            }
            return std::nullopt;
        }
        // Text is counted here but never reaches x: 5 and "a" give 1 for code 2 and 2 for code 3.
        ++non_empty;
        if (v.is_number()) x.push_back(v.as_number());
        return std::nullopt;
    };
    for (const Value& v : values) {
        if (std::optional<CellError> err = walk(v)) return Value::error(*err);
    }
    double kv = 0;
    if (code >= 14) {
        if (k == nullptr) return Value::error(CellError::Value);
        const ValueOr<double> n = value_to_number(value_to_scalar(*k), DateSystem::D1900);
        if (!n.ok()) return Value::error(n.error());
        kv = n.value();
    }
    const double n = static_cast<double>(x.size());
    // A copy, because the mode needs x in input order.
    std::vector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    switch (code) {
    case 1: {
        if (x.empty()) return Value::error(CellError::Div0);
        double s = 0;
        for (double v : x) s += v;
        return numeric_result(s / n);
    }
    case 2: return Value::number(n);
    case 3: return Value::number(static_cast<double>(non_empty));
    case 4: return x.empty() ? Value::number(0) : numeric_result(sorted.back());
    case 5: return x.empty() ? Value::number(0) : numeric_result(sorted.front());
    case 6: {
        if (x.empty()) return Value::number(0);
        double p = 1;
        for (double v : x) p *= v;
        return numeric_result(p);
    }
    // One number would make the divisor n - 1 zero. For 2 and 4 the squared distances sum to 2,
    // giving the root of 2 here and 1 for code 8.
    case 7: return x.size() < 2 ? Value::error(CellError::Div0) : numeric_result(std::sqrt(deviation_sum(x) / (n - 1)));
    case 8: return x.empty() ? Value::error(CellError::Div0) : numeric_result(std::sqrt(deviation_sum(x) / n));
    case 9: {
        double s = 0;
        for (double v : x) s += v;
        return numeric_result(s);
    }
    case 10: return x.size() < 2 ? Value::error(CellError::Div0) : numeric_result(deviation_sum(x) / (n - 1));
    case 11: return x.empty() ? Value::error(CellError::Div0) : numeric_result(deviation_sum(x) / n);
    case 12: {
        if (x.empty()) return Value::error(CellError::Num);
        const std::size_t m = sorted.size() / 2;
        if (sorted.size() % 2 == 1) return numeric_result(sorted[m]);
        const double a = sorted[m - 1], b = sorted[m];
        // About half the largest double: two values within it add without overflow, larger ones
        // are halved before adding.
        const double half = 8.988465674311579e307;
        if (std::fabs(a) > half || std::fabs(b) > half) return numeric_result(a / 2 + b / 2);
        return numeric_result((a + b) / 2);
    }
    case 13: {
        // Kept in order of first appearance, so a tie goes to the value met first: 3, 1, 1, 3
        // gives 3.
        std::vector<std::pair<double, std::uint64_t>> counts;
        for (double v : x) {
            auto it = std::find_if(counts.begin(), counts.end(), [v](const auto& p) { return p.first == v; });
            if (it == counts.end()) counts.emplace_back(v, 1);
            else ++it->second;
        }
        std::uint64_t best = 0;
        for (const auto& p : counts) best = std::max(best, p.second);
        // Covers both an empty list and one without repeats.
        if (best <= 1) return Value::error(CellError::NA);
        for (const auto& p : counts) {
            if (p.second == best) return numeric_result(p.first);
        }
        return Value::error(CellError::NA);
    }
    case 14:
    case 15: {
        // A fractional k rounds up, so 1.2 asks for the second. The negated comparison also
        // rejects NaN, and kk > n rejects an empty list.
        const double kk = std::ceil(kv);
        if (!(kk >= 1) || kk > n) return Value::error(CellError::Num);
        const std::size_t i = static_cast<std::size_t>(kk);
        return numeric_result(code == 14 ? sorted[sorted.size() - i] : sorted[i - 1]);
    }
    case 16: return percentile(sorted, kv, false);
    case 18: return percentile(sorted, kv, true);
    case 17: {
        // The fraction is dropped: 2.9 becomes 2, the median.
        const double q = std::trunc(kv);
        if (!(q >= 0 && q <= 4)) return Value::error(CellError::Num);
        return percentile(sorted, q / 4, false);
    }
    // Only 19 arrives here, given the range check at the top. Quartiles 0 and 4 are refused since
    // the exclusive form has no ends.
    default: {
        const double q = std::trunc(kv);
        if (!(q >= 1 && q <= 3)) return Value::error(CellError::Num);
        return percentile(sorted, q / 4, true);
    }
    }
}

}  // namespace cellforge
