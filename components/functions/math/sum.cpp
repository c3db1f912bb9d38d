// SUM, SUMSQ, PRODUCT and PERCENTOF: totals over collect_numbers.
#include "components/functions/math/math_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Sums from -0 so that an empty collection stays 0 after finish_result and a
// sum of negative zeros is not turned positive early.
ValueOr<double> sum_of(FunctionArgs args, bool squares) {
    const auto numbers = collect_numbers(args);
    if (!numbers.ok()) return numbers.error();
    double sum = -0.0;
    for (double x : numbers.value()) sum += squares ? x * x : x;
    return sum;
}

}  // namespace

Value fn_sum(FunctionArgs args, FunctionContext&) { return finish_result(sum_of(args, false)); }

Value fn_sumsq(FunctionArgs args, FunctionContext&) { return finish_result(sum_of(args, true)); }

Value fn_product(FunctionArgs args, FunctionContext&) {
    const auto numbers = collect_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    if (numbers.value().empty()) return Value::number(0.0);
    double product = 1.0;
    for (double x : numbers.value()) product *= x;
    return finish_result(Value::number(product));
}

Value fn_percentof(FunctionArgs args, FunctionContext&) {
    if (args.size() < 2) return finish_result(CellError::Value);
    const auto subset = sum_of(args.subspan(0, 1), false);
    if (!subset.ok()) return finish_result(subset.error());
    const auto all = sum_of(args.subspan(1, 1), false);
    if (!all.ok()) return finish_result(all.error());
    if (all.value() == 0) return finish_result(CellError::Div0);
    return finish_result(Value::number(subset.value() / all.value()));
}

}  // namespace kg::sheet
