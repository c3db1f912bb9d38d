// MMULT, MDETERM, MINVERSE and MUNIT.
#include <algorithm>
#include <cmath>
#include <vector>

#include "components/functions/math/math_trig_functions.h"
#include "components/functions/util/args.h"
#include "components/functions/util/rounding.h"

namespace kg::sheet {

namespace {

struct Matrix {
    std::size_t rows = 0;
    std::size_t cols = 0;
    std::vector<double> a;  // row-major
    double& at(std::size_t r, std::size_t c) { return a[r * cols + c]; }
};

// Every element must be a number: an error element is the result, any other
// kind #VALUE!. Square matrices (MDETERM, MINVERSE) are limited to 2,000 rows.
ValueOr<Matrix> read_matrix(const Value& value, bool square) {
    const SharedArray array = array_arg(value);
    Matrix m;
    m.rows = static_cast<std::size_t>(array->rows);
    m.cols = static_cast<std::size_t>(array->cols);
    if (array->data.size() != m.rows * m.cols) return CellError::Value;
    m.a.reserve(array->data.size());
    for (const Value& v : array->data) {
        if (v.is_error()) return v.as_error();
        if (!v.is_number()) return CellError::Value;
        m.a.push_back(v.as_number());
    }
    if (square) {
        if (m.rows != m.cols) return CellError::Value;
        if (m.rows > 2000) return CellError::Num;
    }
    return m;
}

// The elements as an array result; an element that overflowed is #NUM!
// (finish_result does not look inside arrays), -0 is 0.
Value matrix_value(Matrix& m) {
    std::vector<Value> values;
    values.reserve(m.a.size());
    for (double x : m.a)
        values.push_back(std::isfinite(x) ? Value::number(x == 0 ? 0.0 : x) : Value::error(CellError::Num));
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
    const ValueOr<Matrix> left = read_matrix(args[0].value, false);
    if (!left.ok()) return finish_result(left.error());
    const ValueOr<Matrix> right = read_matrix(args[1].value, false);
    if (!right.ok()) return finish_result(right.error());
    const Matrix& a = left.value();
    const Matrix& b = right.value();
    if (a.cols != b.rows) return finish_result(CellError::Value);
    const double cells = static_cast<double>(a.rows) * static_cast<double>(b.cols);
    if (cells > 10'000'000 || cells * static_cast<double>(a.cols) > 2'000'000'000)
        return finish_result(CellError::Num);
    Matrix r{a.rows, b.cols, std::vector<double>(a.rows * b.cols, 0.0)};
    for (std::size_t i = 0; i < a.rows; ++i)
        for (std::size_t j = 0; j < a.cols; ++j) {
            const double f = a.a[i * a.cols + j];
            if (f == 0) continue;  // zero elements are skipped
            for (std::size_t l = 0; l < b.cols; ++l) r.at(i, l) += f * b.a[j * b.cols + l];
        }
    return matrix_value(r);
}

Value fn_mdeterm(FunctionArgs args, FunctionContext&) {
    if (args.empty()) return finish_result(CellError::Value);
    ValueOr<Matrix> read = read_matrix(args[0].value, true);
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
    ValueOr<Matrix> read = read_matrix(args[0].value, true);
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
