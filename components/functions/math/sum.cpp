// SUM, SUMSQ, PRODUCT and PERCENTOF: totals over collect_numbers.
#include <cmath>

#include "components/functions/math/math_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

// Sums from -0 so that an empty collection stays 0 after finish_result and a
// sum of negative zeros is not turned positive early. The cells past the
// blocks of whole columns add their fill once per cell.
ValueOr<double> sum_of(FunctionArgs args, bool squares) {
    const auto runs = collect_numbers(args);
    if (!runs.ok()) return runs.error();
    double sum = -0.0;
    for (double x : runs.value().numbers) sum += squares ? x * x : x;
    for (const RepeatedNumber& r : runs.value().repeats)
        sum += (squares ? r.value * r.value : r.value) * static_cast<double>(r.count);
    return sum;
}

}  // namespace

Value fn_sum(FunctionArgs args, FunctionContext&) { return finish_result(sum_of(args, false)); }

Value fn_sumsq(FunctionArgs args, FunctionContext&) { return finish_result(sum_of(args, true)); }

Value fn_product(FunctionArgs args, FunctionContext&) {
    const auto runs = collect_numbers(args);
    if (!runs.ok()) return finish_result(runs.error());
    if (runs.value().empty()) return Value::number(0.0);
    double product = 1.0;
    for (double x : runs.value().numbers) product *= x;
    for (const RepeatedNumber& r : runs.value().repeats) {
        // A product that reached 0 stays 0, as multiplying cell by cell
        // keeps it, even where the fill's power alone overflows; past that
        // the power is the cells' product (exact for 0, 1 and -1, an
        // overflow giving #NUM! below).
        if (product == 0) break;
        product *= std::pow(r.value, static_cast<double>(r.count));
    }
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
