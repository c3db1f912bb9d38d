// The statistics behind SUBTOTAL and AGGREGATE, chosen by function number,
// over the values the evaluator has already chosen (hidden, filtered and
// nested-subtotal cells removed):
//
//   1 mean       2 count      3 count of non-empty   4 max       5 min
//   6 product    7 stdev.s    8 stdev.p              9 sum      10 var.s
//  11 var.p     12 median    13 mode                14 large k  15 small k
//  16 percentile.inc  17 quartile.inc  18 percentile.exc  19 quartile.exc
#include <cmath>
#include <optional>


#include "components/functions/statistics/list_stats.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Collects the numbers and counts the non-empty values; the first error
// ends the walk. Elements of an array follow the same rules one by one, and
// the cells past the block of a whole column's array count by their fill.
struct Collected {
    NumberRuns numbers;
    double non_empty = 0;
};

std::optional<CellError> collect_value(const Value& v, Collected& out, bool inside_array, std::uint64_t cells = 1) {
    switch (v.kind()) {
        case ValueKind::Error: return v.as_error();
        case ValueKind::Empty: return std::nullopt;
        case ValueKind::Number:
            if (cells == 1) out.numbers.numbers.push_back(v.as_number());
            else out.numbers.repeats.push_back(RepeatedNumber{v.as_number(), cells, out.numbers.numbers.size()});
            break;
        case ValueKind::Array: {
            if (inside_array) return std::nullopt;  // arrays nest one level only
            std::optional<CellError> error;
            const auto read = [&](const Value& element, std::uint64_t count) {
                error = collect_value(element, out, true, count);
                return !error;
            };
            walk_array_runs(v.as_array(), [&](const Value& element) { return read(element, 1); }, read);
            return error;
        }
        default: break;
    }
    out.non_empty += static_cast<double>(cells);
    return std::nullopt;
}

ValueOr<double> by_number(std::uint32_t code, std::span<const Value> values, const Value* k) {
    if (code >= 101 && code <= 111) code -= 100;
    if (code < 1 || code > 19) return CellError::Value;
    Collected c;
    for (const Value& v : values)
        if (auto error = collect_value(v, c, false)) return *error;
    double kv = 0;
    if (code >= 14) {
        if (k == nullptr) return CellError::Value;
        const ValueOr<double> read = value_to_number(value_to_scalar(*k), DateSystem::D1900);
        if (!read.ok()) return read.error();
        kv = read.value();
    }
    const NumberRuns& x = c.numbers;
    const double n = x.size();
    switch (code) {
        case 1: return x.empty() ? ValueOr<double>(CellError::Div0) : ValueOr<double>(mean_of(x));
        case 2: return n;
        case 3: return c.non_empty;
        case 4:
        case 5: {
            std::optional<double> best;
            for_each_number(x, [&](double v, double) {
                best = !best ? v : code == 4 ? std::fmax(*best, v) : std::fmin(*best, v);
            });
            return best.value_or(0.0);
        }
        case 6: {
            if (x.empty()) return 0.0;
            double product = 1;
            for (double v : x.numbers) product *= v;
            // A product that reached 0 stays 0 whatever the runs' powers.
            for (const RepeatedNumber& r : x.repeats) {
                if (product == 0) break;
                product *= std::pow(r.value, static_cast<double>(r.count));
            }
            return product;
        }
        case 7: return n < 2 ? ValueOr<double>(CellError::Div0) : std::sqrt(squared_deviations(x) / (n - 1));
        case 8: return x.empty() ? ValueOr<double>(CellError::Div0) : std::sqrt(squared_deviations(x) / n);
        case 9: {
            double sum = 0;
            for_each_number(x, [&](double v, double count) { sum += v * count; });
            return sum;
        }
        case 10: return n < 2 ? ValueOr<double>(CellError::Div0) : squared_deviations(x) / (n - 1);
        case 11: return x.empty() ? ValueOr<double>(CellError::Div0) : squared_deviations(x) / n;
        case 13: return mode_of(x);
        default: break;
    }
    const SortedNumbers sorted(x);
    switch (code) {
        case 12: return median_of(sorted);
        case 14: return kth_value(sorted, kv, true);
        case 15: return kth_value(sorted, kv, false);
        case 16: return percentile_inc(sorted, kv);
        case 17: return quartile_inc(sorted, kv);
        case 18: return percentile_exc(sorted, kv);
        default: return quartile_exc(sorted, kv);
    }
}

}  // namespace

Value subtotal_values(std::uint32_t code, std::span<const Value> values) {
    return finish_result(by_number(code, values, nullptr));
}

Value aggregate_values(std::uint32_t code, std::span<const Value> values, const Value* k) {
    return finish_result(by_number(code, values, k));
}

}  // namespace kg::sheet
