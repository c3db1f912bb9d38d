// The twelve database functions on top of the criteria front end.
#include "components/functions/database/database_functions.h"

#include <cmath>

#include "components/functions/criteria/database_criteria.h"
#include "components/functions/statistics/list_stats.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// The field cell of one record (Empty past a short data list).
const Value& field_cell(const DatabaseSelection& selection, std::size_t record) {
    static const Value kEmpty;
    const Array& db = *selection.database;
    const std::uint64_t i = static_cast<std::uint64_t>(record) * db.cols + *selection.field;
    return i < db.data.size() ? db.data[i] : kEmpty;
}

bool is_blank(const Value& v) { return v.is_empty() || (v.is_text() && v.as_text().empty()); }

// Counts the matched records, or those whose field cell passes `counts`.
template <class Pred>
Value count_records(FunctionArgs args, FunctionContext& context, Pred counts) {
    const auto selection = build_database_criteria(args, context);
    if (!selection.ok()) return finish_result(selection.error());
    const DatabaseSelection& s = selection.value();
    if (!s.field) return Value::number(static_cast<double>(s.records.size()));
    double n = 0;
    for (const std::size_t record : s.records)
        if (counts(field_cell(s, record))) n += 1;
    return Value::number(n);
}

// Applies `reduce` to the field numbers.
template <class Reduce>
Value with_numbers(FunctionArgs args, FunctionContext& context, Reduce reduce) {
    const auto numbers = database_field_numbers(args, context);
    if (!numbers.ok()) return finish_result(numbers.error());
    return finish_result(reduce(numbers.value()));
}

ValueOr<double> sum_of(const std::vector<double>& xs) {
    double sum = 0;
    for (const double x : xs) sum += x;
    return sum;
}

ValueOr<double> root_of(const ValueOr<double>& variance) {
    if (!variance.ok()) return variance;
    return std::sqrt(variance.value());
}

}  // namespace

ValueOr<std::vector<double>> database_field_numbers(FunctionArgs args, FunctionContext& context) {
    const auto selection = build_database_criteria(args, context);
    if (!selection.ok()) return selection.error();
    const DatabaseSelection& s = selection.value();
    if (!s.field) return CellError::Value;
    std::vector<double> numbers;
    for (const std::size_t record : s.records) {
        const Value& cell = field_cell(s, record);
        if (cell.is_number()) numbers.push_back(cell.as_number());
    }
    return numbers;
}

ValueOr<double> sample_or_population_variance(const std::vector<double>& numbers, bool sample) {
    const std::size_t n = numbers.size();
    if (n < (sample ? 2u : 1u)) return CellError::Div0;
    return squared_deviations(numbers) / static_cast<double>(sample ? n - 1 : n);
}

Value fn_dsum(FunctionArgs args, FunctionContext& context) { return with_numbers(args, context, sum_of); }

Value fn_daverage(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context, [](const std::vector<double>& xs) -> ValueOr<double> {
        if (xs.empty()) return CellError::Div0;
        return sum_of(xs).value() / static_cast<double>(xs.size());
    });
}

Value fn_dcount(FunctionArgs args, FunctionContext& context) {
    return count_records(args, context, [](const Value& v) { return v.is_number(); });
}

Value fn_dcounta(FunctionArgs args, FunctionContext& context) {
    return count_records(args, context, [](const Value& v) { return !v.is_empty(); });
}

Value fn_dget(FunctionArgs args, FunctionContext& context) {
    const auto selection = build_database_criteria(args, context);
    if (!selection.ok()) return finish_result(selection.error());
    const DatabaseSelection& s = selection.value();
    if (!s.field) return Value::error(CellError::Value);
    const Value* found = nullptr;
    for (const std::size_t record : s.records) {
        const Value& cell = field_cell(s, record);
        if (is_blank(cell)) continue;
        if (found != nullptr) return Value::error(CellError::Num);
        found = &cell;
    }
    if (found == nullptr) return Value::error(CellError::Value);
    return finish_result(*found);
}

Value fn_dmax(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context, [](const std::vector<double>& xs) -> ValueOr<double> {
        if (xs.empty()) return 0.0;
        double best = xs.front();
        for (const double x : xs) best = x > best ? x : best;
        return best;
    });
}

Value fn_dmin(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context, [](const std::vector<double>& xs) -> ValueOr<double> {
        if (xs.empty()) return 0.0;
        double best = xs.front();
        for (const double x : xs) best = x < best ? x : best;
        return best;
    });
}

Value fn_dproduct(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context, [](const std::vector<double>& xs) -> ValueOr<double> {
        if (xs.empty()) return 0.0;  // no numbers: 0, not the empty product
        double product = 1;
        for (const double x : xs) product *= x;
        return product;
    });
}

Value fn_dstdev(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context,
                        [](const std::vector<double>& xs) { return root_of(sample_or_population_variance(xs, true)); });
}

Value fn_dstdevp(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context,
                        [](const std::vector<double>& xs) { return root_of(sample_or_population_variance(xs, false)); });
}

Value fn_dvar(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context,
                        [](const std::vector<double>& xs) { return sample_or_population_variance(xs, true); });
}

Value fn_dvarp(FunctionArgs args, FunctionContext& context) {
    return with_numbers(args, context,
                        [](const std::vector<double>& xs) { return sample_or_population_variance(xs, false); });
}

}  // namespace kg::sheet
