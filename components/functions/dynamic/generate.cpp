// SEQUENCE and RANDARRAY: arrays built from a size and a rule per cell.
#include <cmath>

#include "components/functions/dynamic/dynamic_functions.h"
#include "components/functions/dynamic/dynamic_support.h"
#include "base/stop_request.h"

namespace kg::sheet {

using namespace dynamic;

namespace {

// A number argument that defaults when missing or omitted (a referenced
// empty cell is given and reads as 0).
ValueOr<double> number_or(FunctionArgs args, std::size_t i, double fallback) {
    // Only absence brings the fallback; a given argument that fails to convert returns its error.
    return arg_given(args, i) ? number_arg(args, i) : ValueOr<double>(fallback);
}

Value number_cell(double x) {
    // Spoils this one cell and leaves the rest of the array intact. The next line turns negative
    // zero into plain zero.
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

}  // namespace

// Cells fill row by row. With 2 rows, 3 columns, start 10 and step 5, k = 4 is the second row's
// middle cell and holds 4 * 5 + 10 = 30.
Value fn_sequence(FunctionArgs args, FunctionContext&) {
    const auto dims = size_args(args);
    if (!dims.ok()) return Value::error(dims.error());
    const auto start = number_or(args, 2, 1);
    if (!start.ok()) return Value::error(start.error());
    const auto step = number_or(args, 3, 1);
    if (!step.ok()) return Value::error(step.error());
    const std::uint64_t n = dims.value().rows * dims.value().cols;
    std::vector<Value> cells;
    cells.reserve(n);
    // Each element from its own position, so no rounding error accumulates.
    for (std::uint64_t k = 0; k < n; ++k) {
        // A requested stop discards the cells built so far and makes the whole result #CALC!.
        if (formula_stop_at_cell(k)) return Value::error(CellError::Calc);
        cells.push_back(number_cell(static_cast<double>(k) * step.value() + start.value()));
    }
    return array_result(dims.value().rows, dims.value().cols, std::move(cells));
}

Value fn_randarray(FunctionArgs args, FunctionContext& context) {
    const auto dims = size_args(args);
    if (!dims.ok()) return Value::error(dims.error());
    const auto lo_arg = number_or(args, 2, 0);
    if (!lo_arg.ok()) return Value::error(lo_arg.error());
    const auto hi_arg = number_or(args, 3, 1);
    if (!hi_arg.ok()) return Value::error(hi_arg.error());
    bool whole = false;
    if (arg_given(args, 4)) {
        const auto flag = bool_arg_or(args, 4, false);
        if (!flag.ok()) return Value::error(flag.error());
        whole = flag.value();
    }
    const double min = lo_arg.value();
    const double max = hi_arg.value();
    // Defaults take part too: a min of 5 with max omitted compares 5 with 1 and gives #VALUE!.
    if (min > max) return Value::error(CellError::Value);
    const double lo = std::ceil(min);
    const double hi = std::floor(max);
    // The range may hold no whole number: 1.2 to 1.8 rounds inward to lo = 2 and hi = 1.
    if (whole && lo > hi) return Value::error(CellError::Value);

    const std::uint64_t n = dims.value().rows * dims.value().cols;
    std::vector<Value> cells;
    cells.reserve(n);
    for (std::uint64_t k = 0; k < n; ++k) {
        if (formula_stop_at_cell(k)) return Value::error(CellError::Calc);
        // One draw per cell in either mode, taken in row-major order.
        const double r = context.random();
        double x = r * (max - min) + min;
        // Gives each whole number an equal share of r: with lo = 1 and hi = 6, r = 0.5 gives
        // floor(3) + 1 = 4. fmin holds the result at hi should the product round up to hi - lo +
        // 1.
        if (whole) x = std::fmin(std::floor(r * (hi - lo + 1)) + lo, hi);
        cells.push_back(number_cell(x));
    }
    return array_result(dims.value().rows, dims.value().cols, std::move(cells));
}

}  // namespace kg::sheet
