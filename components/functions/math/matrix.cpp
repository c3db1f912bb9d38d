// MMULT, MDETERM, MINVERSE and MUNIT.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/util/args.h"
#include "components/core/rounding.h"

namespace kg::sheet {

namespace {

struct Matrix {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<double> a;  // row-major
    double& at(std::size_t r, std::size_t c) { return a[r * cols + c]; }
};

// An argument's elements: the block it holds and, for a whole column or row
// cut where its sheet's cells end, the number every cell past the block
// holds over the `grid_rows` x `grid_cols` area it stands for.
struct CutMatrix {
    Matrix block;
    std::size_t grid_rows = 0;
    std::size_t grid_cols = 0;
    double fill = 0;
    bool cut = false;
    double at(std::size_t r, std::size_t c) const {
        return r < block.rows && c < block.cols ? block.a[r * block.cols + c] : fill;
    }
};

// Every element must be a number: the first element in row-major order over
// the area that is not decides, its own error or else #VALUE!; the cells past
// a block are read once by their fill.
ValueOr<CutMatrix> read_cut_matrix(const Value& value) {
    const SharedArray array = array_arg(value);
    CutMatrix m;
    m.block.rows = static_cast<std::size_t>(array->rows);
    m.block.cols = static_cast<std::size_t>(array->cols);
    if (array->data.size() != m.block.rows * m.block.cols) return CellError::Value;
    m.cut = array_tail_cells(*array) != 0;
    const auto shape = array_grid_shape(*array);
    m.grid_rows = m.cut ? static_cast<std::size_t>(shape.first) : m.block.rows;
    m.grid_cols = m.cut ? static_cast<std::size_t>(shape.second) : m.block.cols;
    m.block.a.reserve(array->data.size());
    std::optional<CellError> error;
    const auto number = [&](const Value& v) {
        if (v.is_error()) error = v.as_error();
        else if (!v.is_number()) error = CellError::Value;
        return !error;
    };
    const bool read = walk_array_runs(
        *array,
        [&](const Value& v) {
            if (!number(v)) return false;
            m.block.a.push_back(v.as_number());
            return true;
        },
        [&](const Value& fill, std::uint64_t) {
            if (!number(fill)) return false;
            m.fill = fill.as_number();
            return true;
        });
    if (!read) return *error;
    return m;
}

// Square matrices (MDETERM, MINVERSE), limited to 2,000 rows: a cut area is
// written out here, within that bound.
ValueOr<Matrix> read_square_matrix(const Value& value) {
    ValueOr<CutMatrix> read = read_cut_matrix(value);
    if (!read.ok()) return read.error();
    CutMatrix& cut = read.value();
    if (cut.grid_rows != cut.grid_cols) return CellError::Value;
    if (cut.grid_rows > 2000) return CellError::Num;
    if (!cut.cut) return std::move(cut.block);
    const std::size_t n = cut.grid_rows;
    Matrix m{n, n, std::vector<double>(n * n)};
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c) m.at(r, c) = cut.at(r, c);
    return m;
}

// An element of a result: an element that overflowed is #NUM! (finish_result
// does not look inside arrays), -0 is 0.
Value matrix_cell(double x) {
    return std::isfinite(x) ? Value::number(x == 0 ? 0.0 : x) : Value::error(CellError::Num);
}

// The elements as an array result.
Value matrix_value(Matrix& m) {
    std::vector<Value> values;
    values.reserve(m.a.size());
    for (double x : m.a) values.push_back(matrix_cell(x));
    return array_result(m.rows, m.cols, std::move(values));
}

// The row at or below `from` with the largest magnitude in column `col`
// (the first on ties).
std::size_t pivot_row(Matrix& m, std::size_t from, std::size_t col) {
    std::size_t best = from;
    for (std::size_t r = from + 1; r < m.rows; ++r)
        if (std::fabs(m.at(r, col)) > std::fabs(m.at(best, col))) best = r;
    return best;
}

void swap_rows(Matrix& m, std::size_t r1, std::size_t r2) {
    for (std::size_t c = 0; c < m.cols; ++c) std::swap(m.at(r1, c), m.at(r2, c));
}

}  // namespace

Value fn_mmult(FunctionArgs args, FunctionContext&) {
    if (args.size() < 2) return finish_result(CellError::Value);
    const ValueOr<CutMatrix> left = read_cut_matrix(args[0].value);
    if (!left.ok()) return finish_result(left.error());
    const ValueOr<CutMatrix> right = read_cut_matrix(args[1].value);
    if (!right.ok()) return finish_result(right.error());
    const CutMatrix& a = left.value();
    const CutMatrix& b = right.value();
    const std::size_t inner = a.grid_cols;
    if (inner != b.grid_rows) return finish_result(CellError::Value);
    const double cells = static_cast<double>(a.grid_rows) * static_cast<double>(b.grid_cols);
    if (cells > 10'000'000 || cells * static_cast<double>(inner) > 2'000'000'000)
        return finish_result(CellError::Num);
    // Past both blocks along the shared dimension every product is the two
    // fills': those terms are added at once. Rows of the left area past its
    // block are all alike, and so are columns of the right area past its
    // block: the result is worked out over the blocks and one such row and
    // column.
    const std::size_t shared = std::min(inner, std::max(a.cut ? a.block.cols : inner, b.cut ? b.block.rows : inner));
    const double past_products = static_cast<double>(inner - shared);
    const std::size_t rows = a.cut ? std::min(a.block.rows, a.grid_rows) : a.grid_rows;
    const std::size_t cols = b.cut ? std::min(b.block.cols, b.grid_cols) : b.grid_cols;
    const std::size_t worked_rows = rows + (rows < a.grid_rows ? 1 : 0);
    const std::size_t worked_cols = cols + (cols < b.grid_cols ? 1 : 0);
    Matrix r{worked_rows, worked_cols, std::vector<double>(worked_rows * worked_cols, 0.0)};
    for (std::size_t i = 0; i < worked_rows; ++i) {
        for (std::size_t j = 0; j < shared; ++j) {
            const double f = a.at(i, j);
            if (f == 0) continue;  // zero elements are skipped
            for (std::size_t l = 0; l < worked_cols; ++l) r.at(i, l) += f * b.at(j, l);
        }
        if (past_products != 0 && a.fill != 0)
            for (std::size_t l = 0; l < worked_cols; ++l) r.at(i, l) += past_products * (a.fill * b.fill);
    }
    if (worked_rows == rows && worked_cols == cols) return matrix_value(r);
    // The cells past the result's block: one value, kept as its tail, or
    // else written out.
    const Value past = matrix_cell(r.at(worked_rows - 1, worked_cols - 1));
    bool alike = rows != 0 && cols != 0;
    for (std::size_t i = 0; i < worked_rows && alike; ++i)
        for (std::size_t l = i < rows ? cols : 0; l < worked_cols && alike; ++l)
            alike = values_equal(matrix_cell(r.at(i, l)), past);
    const std::size_t out_rows = alike ? rows : a.grid_rows;
    const std::size_t out_cols = alike ? cols : b.grid_cols;
    std::vector<Value> values;
    values.reserve(out_rows * out_cols);
    for (std::size_t i = 0; i < out_rows; ++i)
        for (std::size_t l = 0; l < out_cols; ++l)
            values.push_back(matrix_cell(r.at(std::min(i, worked_rows - 1), std::min(l, worked_cols - 1))));
    Value out = array_result(out_rows, out_cols, std::move(values));
    if (alike && out.is_array()) {
        Array block = out.as_array();
        block.tail = ArrayTail{a.grid_rows, b.grid_cols, past};
        return value_from_array(std::move(block));
    }
    return out;
}

Value fn_mdeterm(FunctionArgs args, FunctionContext&) {
    if (args.empty()) return finish_result(CellError::Value);
    ValueOr<Matrix> read = read_square_matrix(args[0].value);
    if (!read.ok()) return finish_result(read.error());
    Matrix& m = read.value();
    const std::size_t n = m.rows;
    double det = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t p = pivot_row(m, i, i);
        if (m.at(p, i) == 0) {
            det = 0;
            break;
        }
        if (p != i) {
            swap_rows(m, i, p);
            det = -det;
        }
        for (std::size_t k = i + 1; k < n; ++k) {
            const double f = m.at(k, i) / m.at(i, i);
            if (f == 0) continue;
            for (std::size_t c = i; c < n; ++c) m.at(k, c) -= f * m.at(i, c);
        }
        det *= m.at(i, i);
    }
    if (std::fabs(det) > 1e-300) det = round_significant(det, 15);
    return finish_result(Value::number(det));
}

Value fn_minverse(FunctionArgs args, FunctionContext&) {
    if (args.empty()) return finish_result(CellError::Value);
    ValueOr<Matrix> read = read_square_matrix(args[0].value);
    if (!read.ok()) return finish_result(read.error());
    Matrix& m = read.value();
    const std::size_t n = m.rows;
    Matrix inv{n, n, std::vector<double>(n * n, 0.0)};
    for (std::size_t i = 0; i < n; ++i) inv.at(i, i) = 1;
    double largest = 1e-300;
    for (double x : m.a) largest = std::max(largest, std::fabs(x));
    const double threshold = 1e-15 * largest;
    for (std::size_t f = 0; f < n; ++f) {
        const std::size_t g = pivot_row(m, f, f);
        if (!(std::fabs(m.at(g, f)) > threshold)) return finish_result(CellError::Num);
        if (g != f) {
            swap_rows(m, f, g);
            swap_rows(inv, f, g);
        }
        const double pivot = m.at(f, f);
        for (std::size_t c = 0; c < n; ++c) {
            m.at(f, c) /= pivot;
            inv.at(f, c) /= pivot;
        }
        for (std::size_t l = 0; l < n; ++l) {
            if (l == f) continue;
            const double u = m.at(l, f);
            if (u == 0) continue;
            for (std::size_t c = 0; c < n; ++c) {
                m.at(l, c) -= u * m.at(f, c);
                inv.at(l, c) -= u * inv.at(f, c);
            }
        }
    }
    for (double& x : inv.a)
        if (std::fabs(x) < 1e-15) x = 0;
    for (double x : inv.a)
        if (!std::isfinite(x)) return finish_result(CellError::Num);
    return matrix_value(inv);
}

Value fn_munit(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> n = number_arg(args, 0);
    if (!n.ok()) return finish_result(n.error());
    const double t = std::trunc(n.value());
    const ValueOr<ArrayDims> dims = array_dims(t, t);
    if (!dims.ok()) return finish_result(dims.error());
    const std::uint64_t size = dims.value().rows;
    std::vector<Value> values(size * size, Value::number(0.0));
    for (std::uint64_t i = 0; i < size; ++i) values[i * size + i] = Value::number(1.0);
    return array_result(size, size, std::move(values));
}

}  // namespace kg::sheet
