// SUMIFS, COUNTIFS, AVERAGEIFS, MAXIFS and MINIFS: criteria ranges of one
// shape narrow a mask; the aggregated range is read where the mask holds.
#include <algorithm>
#include <cmath>
#include <vector>

#include "components/functions/criteria/criterion.h"
#include "components/functions/math/math_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

constexpr std::uint64_t kMaxRangeCells = 16'000'000;

struct Mask {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    std::vector<std::uint8_t> set;
};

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
    }
    return mask;
}

// The numbers of the aggregated range (argument 0) where the mask holds; an
// error there ends the walk.
ValueOr<std::vector<double>> masked_numbers(FunctionArgs args) {
    auto mask = build_mask(args, 1);
    if (!mask.ok()) return mask.error();
    const SharedArray values = array_arg(args[0].value);
    const std::size_t n = std::min(values->data.size(), mask.value().set.size());
    std::vector<double> numbers;
    for (std::size_t p = 0; p < n; ++p) {
        if (!mask.value().set[p]) continue;
        const Value& v = values->data[p];
        if (v.is_number()) numbers.push_back(v.as_number());
        else if (v.is_error()) return v.as_error();
    }
    return numbers;
}

}  // namespace

Value fn_countifs(FunctionArgs args, FunctionContext&) {
    const auto mask = build_mask(args, 0);
    if (!mask.ok()) return finish_result(mask.error());
    const auto& set = mask.value().set;
    auto count = static_cast<std::uint64_t>(std::count(set.begin(), set.end(), std::uint8_t{1}));
    // The cells of whole columns or rows past the used extent are empty: they
    // count when every range lost the same cells and every criterion takes
    // an empty cell.
    const std::uint64_t cut = args[0].cut_blanks;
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
    for (double x : numbers.value()) sum += x;
    return finish_result(Value::number(sum));
}

Value fn_averageifs(FunctionArgs args, FunctionContext&) {
    const auto numbers = masked_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    if (numbers.value().empty()) return finish_result(CellError::Div0);
    double sum = 0.0;
    for (double x : numbers.value()) sum += x;
    return finish_result(Value::number(sum / static_cast<double>(numbers.value().size())));
}

Value fn_maxifs(FunctionArgs args, FunctionContext&) {
    const auto numbers = masked_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    if (numbers.value().empty()) return Value::number(0.0);
    return finish_result(Value::number(*std::max_element(numbers.value().begin(), numbers.value().end())));
}

Value fn_minifs(FunctionArgs args, FunctionContext&) {
    const auto numbers = masked_numbers(args);
    if (!numbers.ok()) return finish_result(numbers.error());
    if (numbers.value().empty()) return Value::number(0.0);
    return finish_result(Value::number(*std::min_element(numbers.value().begin(), numbers.value().end())));
}

}  // namespace kg::sheet
