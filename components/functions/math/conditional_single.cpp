// SUMIF, COUNTIF and AVERAGEIF: one range, one criterion and an optional
// range to aggregate at the matching positions (found through the caller's
// index of the range where it keeps one, see CriteriaIndex).
#include <optional>
#include <vector>

#include "components/functions/criteria/criterion.h"
#include "components/functions/function_call.h"
#include "components/functions/math/math_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

struct Selection {
    double sum = 0.0;
    std::uint64_t count = 0;
};

// Whole columns (arrays with a tail, see ArrayTail) the walk below counts
// without writing them out: the range standing for a larger area and the
// aggregated range, if any, for the same area with the same block (the call
// path lines such arrays up). Every cell past the block then pairs the two
// fills. A fill error is left to the written-out walk where cells past the
// block come between block rows, as its place among errors decides.
bool tail_in_closed_form(const Array& range, const Array* aggregated) {
    if (!array_has_tail(range)) return aggregated == nullptr || !array_has_tail(*aggregated);
    if (aggregated != nullptr &&
        (!array_has_tail(*aggregated) || array_grid_shape(*aggregated) != array_grid_shape(range) ||
         aggregated->rows != range.rows || aggregated->cols != range.cols))
        return false;
    if (array_has_bands(range) || (aggregated != nullptr && array_has_bands(*aggregated))) return true;
    const Value& picked = aggregated != nullptr ? aggregated->tail.fill : range.tail.fill;
    return !picked.is_error() || range.tail.cols == range.cols;
}

// Walks the range; at each matching cell takes the cell at the same row and
// column of the aggregated range (or the cell itself). Numbers are taken, an
// error ends the walk, everything else is ignored.
ValueOr<Selection> select_single(FunctionArgs args, FunctionContext& context) {
    if (args.size() < 2) return CellError::Value;
    const SharedArray range = array_arg(args[0].value);
    const auto criterion = criterion_from_value_strict(value_to_scalar(args[1].value));
    if (!criterion.ok()) return criterion.error();

    SharedArray aggregated;
    if (args.size() == 3 && arg_given(args, 2)) aggregated = array_arg(args[2].value);
    if (!tail_in_closed_form(*range, aggregated.get())) {
        std::optional<std::vector<EvalArg>> plain;
        if (const std::optional<CellError> error = written_out_bands(nullptr, args, plain)) return *error;
        if (plain) return select_single(*plain, context);
        if (const std::optional<std::vector<EvalArg>> full = written_out_args(args)) return select_single(*full, context);
    }

    // Tails with bands: a stretch of cells past the blocks where both read
    // one fill at a time (see past_stretches). An error there decides only
    // below the blocks, where the stretches come in the grid's order; where
    // its cells come between block rows, or bands run both ways, the
    // arrays are written out.
    std::optional<std::vector<PastStretch>> stretches;
    if (array_has_bands(*range) || (aggregated && array_has_bands(*aggregated))) {
        std::vector<const Array*> arrays{range.get()};
        if (aggregated) arrays.push_back(aggregated.get());
        stretches = past_stretches(arrays);
        bool written = !stretches;
        for (std::size_t k = 0; !written && k < stretches->size(); ++k) {
            const PastStretch& stretch = (*stretches)[k];
            written = stretch.cells != 0 && range->tail.cols != range->cols &&
                      criterion_matches(criterion.value(), stretch_fill(*range, stretch)) &&
                      stretch_fill(aggregated ? *aggregated : *range, stretch).is_error();
        }
        if (written) {
            std::optional<std::vector<EvalArg>> plain;
            if (const std::optional<CellError> error = written_out_bands(nullptr, args, plain)) return *error;
            if (plain) return select_single(*plain, context);
        }
    }

    Selection selection;
    const auto& data = range->data;
    // Takes the matching cell at position i (row r, column c); false when
    // an error ends the walk.
    std::optional<CellError> error;
    const auto take = [&](std::uint64_t i, std::uint64_t r, std::uint64_t c) {
        const Value* picked = &data[i];
        if (aggregated) {
            const std::uint64_t j = r * aggregated->cols + c;
            if (r >= aggregated->rows || c >= aggregated->cols || j >= aggregated->data.size()) return true;
            picked = &aggregated->data[j];
        }
        if (picked->is_number()) {
            selection.sum += picked->as_number();
            ++selection.count;
        } else if (picked->is_error()) {
            error = picked->as_error();
        }
        return !error;
    };
    std::vector<std::uint32_t> scratch;
    if (const auto listed = indexed_criterion_cells(*range, criterion.value(), context, scratch)) {
        // The index lists the block's matching cells in the walk's order;
        // only those of the aggregated range are read.
        if (aggregated) context.charge_partial_walk(*aggregated, listed->size() + 1);
        for (const std::uint32_t i : *listed)
            if (!take(i, i / range->cols, i % range->cols)) return *error;
    } else {
        // Rows past the end of the data hold no cells to match.
        for (std::uint64_t r = 0; r < range->rows && r * range->cols < data.size(); ++r) {
            for (std::uint64_t c = 0; c < range->cols; ++c) {
                const std::uint64_t i = r * range->cols + c;
                if (i >= data.size()) break;  // the rest of the row lies past the data too
                if (criterion_matches(criterion.value(), data[i]) && !take(i, r, c)) return *error;
            }
        }
    }
    if (stretches) {
        for (const PastStretch& stretch : *stretches) {
            if (stretch.cells == 0 || !criterion_matches(criterion.value(), stretch_fill(*range, stretch))) continue;
            const Value& picked = stretch_fill(aggregated ? *aggregated : *range, stretch);
            if (picked.is_number()) {
                selection.sum += picked.as_number() * static_cast<double>(stretch.cells);
                selection.count += stretch.cells;
            } else if (picked.is_error()) {
                return picked.as_error();
            }
        }
    } else if (array_has_tail(*range) && criterion_matches(criterion.value(), range->tail.fill)) {
        const Value& picked = aggregated ? aggregated->tail.fill : range->tail.fill;
        const std::uint64_t past = array_tail_cells(*range);
        if (picked.is_number()) {
            selection.sum += picked.as_number() * static_cast<double>(past);
            selection.count += past;
        } else if (picked.is_error()) {
            return picked.as_error();
        }
    }
    return selection;
}

}  // namespace

Value fn_countif(FunctionArgs args, FunctionContext& context) {
    if (args.size() < 2) return finish_result(CellError::Value);
    const SharedArray range = array_arg(args[0].value);
    const auto criterion = criterion_from_value_strict(value_to_scalar(args[1].value));
    if (!criterion.ok()) return finish_result(criterion.error());
    std::uint64_t count = 0;
    // The block's matching cells from the caller's index, and the cells
    // past it (one fill) as the walk counts them.
    std::vector<std::uint32_t> scratch;
    if (!array_has_bands(*range))
        if (const auto listed = indexed_criterion_cells(*range, criterion.value(), context, scratch)) {
            count = listed->size();
            if (array_has_tail(*range)) {
                if (criterion_matches(criterion.value(), range->tail.fill)) count += array_tail_cells(*range);
            } else if (args[0].cut_blanks > 0 && criterion_matches(criterion.value(), Value())) {
                count += args[0].cut_blanks;
            }
            return finish_result(Value::number(static_cast<double>(count)));
        }
    // The cells of a whole column or row past the used extent: the fill of
    // the array's tail (of each band of it) where it has one, else empty.
    if (array_has_tail(*range)) {
        walk_array_runs(
            *range,
            [&](const Value& cell) {
                if (criterion_matches(criterion.value(), cell)) ++count;
                return true;
            },
            [&](const Value& fill, std::uint64_t cells) {
                if (criterion_matches(criterion.value(), fill)) count += cells;
                return true;
            });
        return finish_result(Value::number(static_cast<double>(count)));
    }
    for (const Value& cell : range->data)
        if (criterion_matches(criterion.value(), cell)) ++count;
    if (args[0].cut_blanks > 0 && criterion_matches(criterion.value(), Value())) {
        count += args[0].cut_blanks;
    }
    return finish_result(Value::number(static_cast<double>(count)));
}

Value fn_sumif(FunctionArgs args, FunctionContext& context) {
    const auto selection = select_single(args, context);
    if (!selection.ok()) return finish_result(selection.error());
    return finish_result(Value::number(selection.value().sum));
}

Value fn_averageif(FunctionArgs args, FunctionContext& context) {
    const auto selection = select_single(args, context);
    if (!selection.ok()) return finish_result(selection.error());
    if (selection.value().count == 0) return finish_result(CellError::Div0);
    return finish_result(Value::number(selection.value().sum / static_cast<double>(selection.value().count)));
}

}  // namespace kg::sheet
