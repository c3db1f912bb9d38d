// SUMPRODUCT and the pairwise sums SUMX2MY2, SUMX2PY2 and SUMXMY2.
#include <algorithm>
#include <optional>
#include <vector>

#include "components/functions/function_call.h"
#include "components/functions/math/math_functions.h"
#include "components/functions/util/args.h"
#include "components/functions/util/paired_numbers.h"

namespace kg::sheet {

Value fn_sumproduct(FunctionArgs args, FunctionContext& context) {
    struct Factor {
        SharedArray array;
        // A single text written in the formula is an error; text inside an
        // array, or in the cells a reference names (one cell's range,
        // D1:D1, arrives as that cell's value), counts 0.
        bool was_array;
    };
    std::vector<Factor> factors;
    factors.reserve(args.size());
    for (const EvalArg& arg : args)
        factors.push_back({array_arg(arg.value), arg.value.is_array() || arg.from_reference});
    if (factors.empty()) return finish_result(CellError::Value);

    // The factors agree in the size of what they stand for (a whole column's
    // area, not the block it holds), and then in their blocks.
    const auto grid = array_grid_shape(*factors.front().array);
    const std::uint64_t rows = factors.front().array->rows;
    const std::uint64_t cols = factors.front().array->cols;
    for (const Factor& f : factors)
        if (array_grid_shape(*f.array) != grid) return finish_result(CellError::Value);
    for (const Factor& f : factors)
        if (f.array->rows != rows || f.array->cols != cols) return finish_result(CellError::Value);

    // Tails with bands add a product per stretch of cells where every factor
    // reads one fill (see past_stretches). The first error in the grid's
    // order decides: where cells past the blocks come between block rows
    // and one of them is an error, or bands run both ways, the factors are
    // written out.
    bool banded = false;
    for (const Factor& f : factors) banded = banded || array_has_bands(*f.array);
    std::optional<std::vector<PastStretch>> stretches;
    if (banded) {
        std::vector<const Array*> arrays;
        for (const Factor& f : factors) arrays.push_back(f.array.get());
        if (std::all_of(arrays.begin(), arrays.end(), [](const Array* a) { return array_has_tail(*a); }))
            stretches = past_stretches(arrays);
        bool written = !stretches;
        const Array& first = *factors.front().array;
        if (stretches && first.tail.cols != first.cols)
            for (const PastStretch& stretch : *stretches)
                for (const Factor& f : factors)
                    written = written || (stretch.cells != 0 && stretch_fill(*f.array, stretch).is_error());
        if (written) {
            std::optional<std::vector<EvalArg>> plain;
            if (const std::optional<CellError> error = written_out_bands(nullptr, args, plain)) return finish_result(*error);
            if (plain) return fn_sumproduct(*plain, context);
        }
    }

    // Past every array's data all factors are 0: the walk can stop there.
    std::uint64_t longest = 0;
    for (const Factor& f : factors) longest = std::max<std::uint64_t>(longest, f.array->data.size());
    double sum = 0.0;
    const std::uint64_t cells = std::min(rows * cols, longest);
    for (std::uint64_t p = 0; p < cells; ++p) {
        double product = 1.0;
        for (const Factor& f : factors) {
            const auto& data = f.array->data;
            if (p >= data.size()) {
                product *= 0.0;
                continue;
            }
            const Value& v = data[p];
            if (v.is_number()) {
                product *= v.as_number();
            } else if (v.is_error()) {
                return finish_result(v.as_error());
            } else if (v.is_text() && !f.was_array) {
                return finish_result(CellError::Value);
            } else {
                product *= 0.0;  // Empty, Bool and text inside an array
            }
        }
        sum += product;
    }
    // Arrays that stand for whole columns or rows hold their blocks only:
    // when every factor does, for areas of one size, the cells past the
    // blocks add the product of the tails' values once per cell.
    bool tails = true;
    for (const Factor& f : factors) {
        tails = tails && array_has_tail(*f.array) && f.array->tail.rows == factors.front().array->tail.rows &&
                f.array->tail.cols == factors.front().array->tail.cols;
    }
    if (tails && stretches) {
        for (const PastStretch& stretch : *stretches) {
            if (stretch.cells == 0) continue;
            double product = 1.0;
            for (const Factor& f : factors) {
                const Value& v = stretch_fill(*f.array, stretch);
                if (v.is_error()) return finish_result(v.as_error());
                product *= v.is_number() ? v.as_number() : 0.0;
            }
            sum += product * static_cast<double>(stretch.cells);
        }
    } else if (tails) {
        double product = 1.0;
        for (const Factor& f : factors) {
            const Value& v = f.array->tail.fill;
            if (v.is_error()) return finish_result(v.as_error());
            product *= v.is_number() ? v.as_number() : 0.0;
        }
        sum += product * static_cast<double>(array_tail_cells(*factors.front().array));
    }
    return finish_result(Value::number(sum));
}

namespace {

// The pairs of paired_numbers, the cells past two whole columns' blocks
// adding their fills' term once per cell.
template <class Term>
Value pairwise_sum(FunctionArgs args, Term term) {
    if (args.size() < 2) return finish_result(CellError::Value);
    const ValueOr<PairedNumbers> pairs = paired_numbers(args[0].value, args[1].value);
    if (!pairs.ok()) return finish_result(pairs.error());
    if (pairs.value().empty()) return finish_result(CellError::Div0);
    double sum = 0.0;
    for_each_pair(pairs.value(), [&](const Pair& p, double count) { sum += term(p.first, p.second) * count; });
    return finish_result(Value::number(sum));
}

}  // namespace

Value fn_sumx2my2(FunctionArgs args, FunctionContext&) {
    return pairwise_sum(args, [](double x, double y) { return x * x - y * y; });
}

Value fn_sumx2py2(FunctionArgs args, FunctionContext&) {
    return pairwise_sum(args, [](double x, double y) { return x * x + y * y; });
}

Value fn_sumxmy2(FunctionArgs args, FunctionContext&) {
    return pairwise_sum(args, [](double x, double y) { return (x - y) * (x - y); });
}

}  // namespace kg::sheet
