// INDEX, ROWS, COLUMNS and TRANSPOSE on evaluated arrays (the evaluator
// answers INDEX, ROWS and COLUMNS itself when they appear in a formula).
#include <cmath>

#include "components/functions/lookup/lookup_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

using namespace lookup_detail;

namespace {

// A whole row or column: one cell is that cell's value, more an array.
Value slice_result(std::vector<Value> cells, bool as_row) {
    if (cells.size() == 1) return finish_result(std::move(cells.front()));
    const std::uint64_t n = cells.size();
    return as_row ? array_result(1, n, std::move(cells)) : array_result(n, 1, std::move(cells));
}

// A row or column of an array standing for a whole column or row area (see
// ArrayTail), kept as a block and the tail past it: the cells of the block
// on that line, the fill for the rest of the area's line.
Value tail_slice(const Array& array, bool as_row, std::uint64_t at) {
    const auto [grid_rows, grid_cols] = array_grid_shape(array);
    const std::uint64_t length = as_row ? grid_cols : grid_rows;
    const bool in_block = at < (as_row ? array.rows : array.cols);
    std::vector<Value> cells;
    const std::uint64_t held = in_block ? (as_row ? array.cols : array.rows) : 1;
    for (std::uint64_t k = 0; k < held; ++k)
        cells.push_back(as_row ? cell_at(array, at, in_block ? k : grid_cols - 1)
                               : cell_at(array, in_block ? k : grid_rows - 1, at));
    if (length == 1) return finish_result(std::move(cells.front()));
    Array out{as_row ? 1 : held, as_row ? held : 1, std::move(cells)};
    if (held < length) {
        if (!array_has_bands(array)) {
            out.tail = ArrayTail{as_row ? 1 : length, as_row ? length : 1, array.tail.fill};
        } else {
            // A line across the bands reads each band's fill along it; a
            // line along them lies in one band past the block.
            const bool across = array.tail.bands_by_row != as_row;
            std::vector<TailBand> bands;
            if (across) {
                bands = array.tail.bands;
            } else {
                bands.push_back(TailBand{length, as_row ? array_fill_at(array, at, held) : array_fill_at(array, held, at)});
            }
            if (!in_block) out.data.front() = bands.front().fill;
            out.tail = array_tail_from_bands(as_row ? 1 : length, as_row ? length : 1, !as_row, std::move(bands));
        }
    }
    return finish_result(Value::array(std::move(out)));
}

}  // namespace

Value fn_index(FunctionArgs args, FunctionContext&) {
    if (args.empty()) return finish_result(CellError::Value);
    const auto table = table_arg(args[0].value);
    if (!table.ok()) return finish_result(table.error());
    const Array& array = *table.value();

    double position[2] = {0, 0};  // row, column
    for (std::size_t k = 0; k < 2; ++k) {
        if (!arg_given(args, k + 1)) continue;
        const auto number = number_arg(args, k + 1);
        if (!number.ok()) return finish_result(number.error());
        position[k] = number.value();
    }
    if (arg_given(args, 3)) {
        const auto area = number_arg(args, 3);
        if (!area.ok()) return finish_result(area.error());
        if (std::trunc(area.value()) != 1) return finish_result(CellError::Ref);
    }
    if (position[0] < 0 || position[1] < 0) return finish_result(CellError::Value);
    double row = std::trunc(position[0]);
    double col = std::trunc(position[1]);
    // Positions count over the area a whole column or row stands for.
    const auto [rows, cols] = array_grid_shape(array);
    if (args.size() == 2 && rows == 1 && cols >= 2) {
        col = row;  // INDEX of a single row by position
        row = 1;
    }
    if (row > static_cast<double>(rows) || col > static_cast<double>(cols))
        return finish_result(CellError::Ref);
    const auto r = static_cast<std::uint64_t>(row);
    const auto c = static_cast<std::uint64_t>(col);
    if (array_has_tail(array)) {
        if (r != 0 && c != 0) return finish_result(cell_at(array, r - 1, c - 1));
        if (r != 0) return tail_slice(array, true, r - 1);
        if (c != 0) return tail_slice(array, false, c - 1);
        return finish_result(args[0].value);
    }

    if (r != 0 && c != 0) {
        const std::uint64_t i = (r - 1) * array.cols + (c - 1);
        if (i >= array.data.size()) return finish_result(CellError::Ref);
        return finish_result(array.data[i]);
    }
    if ((r != 0 ? array.cols : array.rows) > kMaxArrayCells) return finish_result(CellError::Num);
    std::vector<Value> cells;
    if (r != 0) {
        for (std::uint64_t k = 0; k < array.cols; ++k) cells.push_back(cell_at(array, r - 1, k));
        return slice_result(std::move(cells), true);
    }
    if (c != 0) {
        for (std::uint64_t k = 0; k < array.rows; ++k) cells.push_back(cell_at(array, k, c - 1));
        return slice_result(std::move(cells), false);
    }
    if (array.rows * array.cols == 1 && !array.data.empty()) return finish_result(array.data.front());
    return finish_result(args[0].value.is_array() ? args[0].value : Value::array(array));
}

namespace {

Value dimension(FunctionArgs args, bool rows) {
    if (args.empty()) return finish_result(CellError::Value);
    const Value& value = args[0].value;
    if (value.is_error()) return finish_result(value.as_error());
    if (!value.is_array()) return Value::number(1.0);
    // An array that stands for a whole column or row has that area's size.
    const auto [grid_rows, grid_cols] = array_grid_shape(value.as_array());
    return finish_result(Value::number(static_cast<double>(rows ? grid_rows : grid_cols)));
}

}  // namespace

Value fn_rows(FunctionArgs args, FunctionContext&) { return dimension(args, true); }

Value fn_columns(FunctionArgs args, FunctionContext&) { return dimension(args, false); }

Value fn_transpose(FunctionArgs args, FunctionContext&) {
    if (args.empty()) return finish_result(CellError::Value);
    const Value& value = args[0].value;
    if (!value.is_array()) return finish_result(value);
    const Array& array = value.as_array();
    // A whole column's block turns into a whole row's, its tail with it.
    const auto [rows, cols] = array_grid_shape(array);
    if (rows != 0 && cols > kMaxArrayCells / rows) return finish_result(CellError::Num);
    return finish_result(Value::array(array_transpose(array)));
}

}  // namespace kg::sheet
