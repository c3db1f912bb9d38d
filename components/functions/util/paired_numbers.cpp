#include "components/functions/util/paired_numbers.h"

#include <algorithm>
#include <optional>

#include "components/functions/util/args.h"

namespace kg::sheet {

ValueOr<PairedNumbers> paired_numbers(const Value& first, const Value& second) {
    SharedArray a = array_arg(first);
    SharedArray b = array_arg(second);
    // The cells an array stands for count, not the block it holds: areas of
    // different sizes do not pair even where their sheets' cells end alike.
    const auto cells = [](const Array& x) {
        const auto [rows, cols] = array_grid_shape(x);
        return rows * cols;
    };
    if ((array_has_tail(*a) || array_has_tail(*b)) && cells(*a) != cells(*b)) return CellError::NA;
    const bool tails = array_has_tail(*a) && array_has_tail(*b) && a->tail.rows == b->tail.rows &&
                       a->tail.cols == b->tail.cols;
    if (tails && (a->rows != b->rows || a->cols != b->cols)) {
        const std::uint64_t rows = std::max(a->rows, b->rows), cols = std::max(a->cols, b->cols);
        a = make_shared_array(array_grown(*a, rows, cols));
        b = make_shared_array(array_grown(*b, rows, cols));
    }
    if (a->data.size() != b->data.size()) return CellError::NA;
    PairedNumbers out;
    const auto take = [&](const Value& u, const Value& v, std::uint64_t count) -> std::optional<CellError> {
        if (u.is_error()) return u.as_error();
        if (v.is_error()) return v.as_error();
        if (!u.is_number() || !v.is_number()) return std::nullopt;
        if (count == 1) {
            out.pairs.push_back({u.as_number(), v.as_number()});
        } else {
            out.repeat = {u.as_number(), v.as_number()};
            out.repeat_count += count;
        }
        return std::nullopt;
    };
    if (!tails) {
        for (std::size_t i = 0; i < a->data.size(); ++i)
            if (const auto error = take(a->data[i], b->data[i], 1)) return *error;
        return out;
    }
    // The cells past the blocks where the grid's order meets them: after
    // each block row when the tail adds columns, then the rows below.
    const std::uint64_t right = a->tail.cols - a->cols;
    const std::uint64_t below = (a->tail.rows - a->rows) * a->tail.cols;
    std::size_t i = 0;
    for (std::uint64_t r = 0; r < a->rows; ++r) {
        for (std::uint64_t c = 0; c < a->cols; ++c, ++i)
            if (const auto error = take(a->data[i], b->data[i], 1)) return *error;
        const std::uint64_t past = r + 1 == a->rows ? right + below : right;
        if (past != 0)
            if (const auto error = take(a->tail.fill, b->tail.fill, past)) return *error;
    }
    return out;
}

}  // namespace kg::sheet
