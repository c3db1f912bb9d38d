// SUMIF, COUNTIF and AVERAGEIF: one range, one criterion and an optional
// range to aggregate at the matching positions.
#include <vector>

#include "components/functions/criteria/criterion.h"
#include "components/functions/math/math_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

struct Selection {
    double sum = 0.0;
    std::size_t count = 0;
};

// Walks the range; at each matching cell takes the cell at the same row and
// column of the aggregated range (or the cell itself). Numbers are taken, an
// error ends the walk, everything else is ignored.
ValueOr<Selection> select_single(FunctionArgs args) {
    if (args.size() < 2) return CellError::Value;
    const SharedArray range = array_arg(args[0].value);
    const auto criterion = criterion_from_value_strict(value_to_scalar(args[1].value));
    if (!criterion.ok()) return criterion.error();

    SharedArray aggregated;
    if (args.size() == 3 && arg_given(args, 2)) aggregated = array_arg(args[2].value);

    Selection selection;
    const auto& data = range->data;
    // Rows past the end of the data hold no cells to match.
    for (std::uint64_t r = 0; r < range->rows && r * range->cols < data.size(); ++r) {
        for (std::uint64_t c = 0; c < range->cols; ++c) {
            const std::uint64_t i = r * range->cols + c;
            if (i >= data.size()) break;  // the rest of the row lies past the data too
            if (!criterion_matches(criterion.value(), data[i])) continue;
            const Value* picked = &data[i];
            if (aggregated) {
                const std::uint64_t j = r * aggregated->cols + c;
                if (r >= aggregated->rows || c >= aggregated->cols || j >= aggregated->data.size()) continue;
                picked = &aggregated->data[j];
            }
            if (picked->is_number()) {
                selection.sum += picked->as_number();
                ++selection.count;
            } else if (picked->is_error()) {
                return picked->as_error();
            }
        }
    }
    return selection;
}

}  // namespace

Value fn_countif(FunctionArgs args, FunctionContext&) {
    if (args.size() < 2) return finish_result(CellError::Value);
    const SharedArray range = array_arg(args[0].value);
    const auto criterion = criterion_from_value_strict(value_to_scalar(args[1].value));
    if (!criterion.ok()) return finish_result(criterion.error());
    std::size_t count = 0;
    for (const Value& cell : range->data)
        if (criterion_matches(criterion.value(), cell)) ++count;
    // The cells of a whole column or row past the used extent are empty.
    if (args[0].cut_blanks > 0 && criterion_matches(criterion.value(), Value())) count += args[0].cut_blanks;
    return finish_result(Value::number(static_cast<double>(count)));
}

Value fn_sumif(FunctionArgs args, FunctionContext&) {
    const auto selection = select_single(args);
    if (!selection.ok()) return finish_result(selection.error());
    return finish_result(Value::number(selection.value().sum));
}

Value fn_averageif(FunctionArgs args, FunctionContext&) {
    const auto selection = select_single(args);
    if (!selection.ok()) return finish_result(selection.error());
    if (selection.value().count == 0) return finish_result(CellError::Div0);
    return finish_result(Value::number(selection.value().sum / static_cast<double>(selection.value().count)));
}

}  // namespace kg::sheet
