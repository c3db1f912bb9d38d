// SUMIFS, COUNTIFS, AVERAGEIFS, MAXIFS and MINIFS: criteria ranges of one
// shape narrow a mask; the aggregated range is read where the mask holds.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "components/functions/criteria/criterion.h"
#include "components/functions/function_call.h"
#include "components/functions/math/math_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

constexpr std::uint64_t kMaxRangeCells = 16'000'000;

struct Mask {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    std::vector<std::uint8_t> set;
    // The cells past the blocks of whole columns lined up (see
    // ifs_in_closed_form), and whether every criterion takes their fills.
    std::uint64_t past = 0;
    bool past_set = false;
};

// Whether the walk counts the cells of whole columns (arrays with a tail,
// see ArrayTail) past their blocks without writing them out: no range has a
// tail, or every range (argument 0 and the criteria ranges from
// `first_pair`) stands for the same area with the same block, which the
// call path lines up. A fill error of argument 0 is left to the written-out
// walk where cells past the block come between block rows.
bool ifs_in_closed_form(FunctionArgs args, std::size_t first_pair) {
    const auto tail = [&](std::size_t i) { return args[i].value.is_array() && array_has_tail(args[i].value.as_array()); };
    bool any = tail(0), all = tail(0);
    for (std::size_t i = first_pair; i < args.size(); i += 2) {
        any = any || tail(i);
        all = all && tail(i);
    }
    if (!any) return true;
    if (!all) return false;
    const Array& first = args[0].value.as_array();
    for (std::size_t i = first_pair; i < args.size(); i += 2) {
        const Array& a = args[i].value.as_array();
        if (array_grid_shape(a) != array_grid_shape(first) || a.rows != first.rows || a.cols != first.cols) return false;
    }
    return !first.tail.fill.is_error() || first.tail.cols == first.cols;
}

// Builds the mask of the (range, criterion) pairs that start at `first_pair`;
// the first argument fixes its shape.
ValueOr<Mask> build_mask(FunctionArgs args, std::size_t first_pair) {
    if (args.empty()) return CellError::Value;
    const SharedArray shape = array_arg(args[0].value);
    if (args.size() <= first_pair || (args.size() - first_pair) % 2 != 0) return CellError::Value;

    // Ranges never arrive with more cells than the evaluator reads from a
    // sheet; a larger claimed shape is refused instead of allocated.
    if (shape->rows != 0 && shape->cols > kMaxRangeCells / shape->rows) return CellError::Num;
    Mask mask;
    mask.rows = shape->rows;
    mask.cols = shape->cols;
    mask.set.assign(static_cast<std::size_t>(mask.rows * mask.cols), 1);
    const bool one_pair = args.size() - first_pair == 2;
    if (array_has_tail(*shape)) {
        mask.past = array_tail_cells(*shape);
        mask.past_set = true;
    }
    for (std::size_t i = first_pair; i < args.size(); i += 2) {
        const SharedArray range = array_arg(args[i].value);
        if (range->rows != mask.rows || range->cols != mask.cols) return CellError::Value;
        const Value criterion_value = value_to_scalar(args[i + 1].value);
        Criterion criterion;
        if (one_pair) {
            auto strict = criterion_from_value_strict(criterion_value);
            if (!strict.ok()) return strict.error();
            criterion = std::move(strict.value());
        } else {
            criterion = criterion_from_value_cut(criterion_value);
        }
        const std::size_t n = std::min(range->data.size(), mask.set.size());
        for (std::size_t p = 0; p < n; ++p)
            if (mask.set[p] && !criterion_matches(criterion, range->data[p])) mask.set[p] = 0;
        if (mask.past_set) mask.past_set = array_has_tail(*range) && criterion_matches(criterion, range->tail.fill);
    }
    return mask;
}

// The numbers where the mask holds: those of the blocks, and the one number
// the cells past the blocks all give, with their count.
struct MaskedNumbers {
    std::vector<double> numbers;
    double past = 0;
    std::uint64_t past_count = 0;
    bool empty() const { return numbers.empty() && past_count == 0; }
};

// The numbers of the aggregated range (argument 0) where the mask holds; an
// error there ends the walk.
ValueOr<MaskedNumbers> masked_numbers(FunctionArgs args) {
    if (!args.empty() && !ifs_in_closed_form(args, 1))
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return masked_numbers(*full);
    auto mask = build_mask(args, 1);
    if (!mask.ok()) return mask.error();
    const SharedArray values = array_arg(args[0].value);
    const std::size_t n = std::min(values->data.size(), mask.value().set.size());
    MaskedNumbers out;
    for (std::size_t p = 0; p < n; ++p) {
        if (!mask.value().set[p]) continue;
        const Value& v = values->data[p];
        if (v.is_number()) out.numbers.push_back(v.as_number());
        else if (v.is_error()) return v.as_error();
    }
    if (mask.value().past_set) {
        const Value& v = values->tail.fill;
        if (v.is_error()) return v.as_error();
        if (v.is_number()) {
            out.past = v.as_number();
            out.past_count = mask.value().past;
        }
    }
    return out;
}

}  // namespace

Value fn_countifs(FunctionArgs args, FunctionContext& context) {
    if (!args.empty() && !ifs_in_closed_form(args, 0))
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return fn_countifs(*full, context);
    const auto mask = build_mask(args, 0);
    if (!mask.ok()) return finish_result(mask.error());
    const auto& set = mask.value().set;
    auto count = static_cast<std::uint64_t>(std::count(set.begin(), set.end(), std::uint8_t{1}));
    // The cells of whole columns or rows past the used extent are empty: they
    // count when every range lost the same cells and every criterion takes
    // an empty cell.
    if (mask.value().past_set) count += mask.value().past;
    const std::uint64_t cut = mask.value().past_set || array_has_tail(*array_arg(args[0].value)) ? 0 : args[0].cut_blanks;
    bool blanks_count = cut > 0;
    for (std::size_t i = 0; blanks_count && i + 1 < args.size(); i += 2) {
        blanks_count = args[i].cut_blanks == cut &&
                       criterion_matches(criterion_from_value_cut(value_to_scalar(args[i + 1].value)), Value());
    }
    if (blanks_count) count += cut;
    return finish_result(Value::number(static_cast<double>(count)));
}

Value fn_sumifs(FunctionArgs args, FunctionContext&) {
    const auto numbers = masked_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    double sum = 0.0;
    for (double x : numbers.value().numbers) sum += x;
    sum += numbers.value().past * static_cast<double>(numbers.value().past_count);
    return finish_result(Value::number(sum));
}

Value fn_averageifs(FunctionArgs args, FunctionContext&) {
    const auto numbers = masked_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    const MaskedNumbers& m = numbers.value();
    if (m.empty()) return finish_result(CellError::Div0);
    double sum = 0.0;
    for (double x : m.numbers) sum += x;
    sum += m.past * static_cast<double>(m.past_count);
    return finish_result(Value::number(sum / (static_cast<double>(m.numbers.size()) + static_cast<double>(m.past_count))));
}

Value fn_maxifs(FunctionArgs args, FunctionContext&) {
    const auto numbers = masked_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    const MaskedNumbers& m = numbers.value();
    if (m.empty()) return Value::number(0.0);
    double best = m.past_count != 0 ? m.past : m.numbers.front();
    for (double x : m.numbers) best = std::max(best, x);
    return finish_result(Value::number(best));
}

Value fn_minifs(FunctionArgs args, FunctionContext&) {
    const auto numbers = masked_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    const MaskedNumbers& m = numbers.value();
    if (m.empty()) return Value::number(0.0);
    double best = m.past_count != 0 ? m.past : m.numbers.front();
    for (double x : m.numbers) best = std::min(best, x);
    return finish_result(Value::number(best));
}

}  // namespace kg::sheet
