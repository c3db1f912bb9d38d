/*
 * Turns worksheet arguments into plain numbers and fits a linear model to them through the normal
 * equations. A caller first asks regression_reads_areas whether whole columns can be taken as they
 * are or must be written out. regression_inputs then yields the responses, one row of predictors
 * for each, and at most one counted observation for the cells past the blocks. least_squares gives
 * that observation its count as weight in every sum, so the result equals a fit over all the
 * cells. The same inverse matrix serves the coefficients and their standard errors.
 */
#include "components/functions/regression/least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

constexpr double kMaxSystemCells = 10'000'000;  // entries of the normal equations
constexpr double kMaxSystemWork = 2e9;          // n x k x k products while building them

// The first cell that is not a number decides, in row-major order over the
// area a whole column stands for: its own error, else #VALUE!.
std::optional<CellError> require_numbers(const Array& array) {
    // The callback returns false once an error is set, so that the first bad cell decides. The
    // fill is tested once, however many cells it stands for.
    std::optional<CellError> error;
    const auto number = [&](const Value& v) {
        if (!v.is_number()) error = v.is_error() ? v.as_error() : CellError::Value;
        return !error;
    };
    walk_array_runs(array, number, [&](const Value& fill, std::uint64_t) { return number(fill); });
    return error;
}

bool is_cut(const Array& array) { return array_tail_cells(array) != 0; }

// Judged by the area, not the block; a single cell is a vector too.
bool is_vector(const Array& array) {
    const auto [rows, cols] = array_grid_shape(array);
    return rows == 1 || cols == 1;
}

}  // namespace

bool regression_reads_areas(const Value& known_ys, const Value* known_xs) {
    const SharedArray ys = array_arg(known_ys);
    const bool xs_cut = known_xs != nullptr && is_cut(*array_arg(*known_xs));
    if (!is_cut(*ys) && !xs_cut) return true;
    // regression_inputs checks known_ys first and fails on this fill, so writing the column out
    // would gain nothing.
    if (is_cut(*ys) && !ys->tail.fill.is_number()) return true;
    // Something is cut here. Two whole columns as known_ys, for example, give false and have to be
    // written out.
    return is_vector(*ys);
}

ValueOr<RegressionInputs> regression_inputs(const Value& known_ys, const Value* known_xs) {
    const SharedArray ys = array_arg(known_ys);
    // Comes before known_xs is looked at, so an error in known_ys wins; the as_number calls on its
    // cells below rely on it.
    if (auto error = require_numbers(*ys)) return *error;
    RegressionInputs in;
    if (known_xs == nullptr && is_cut(*ys) && is_vector(*ys)) {
        // Predictors 1, 2, ..., n: past the block they go on counting beside
        // one response, the fill.
        const auto [y_rows, y_cols] = array_grid_shape(*ys);
        in.y_rows = y_rows;
        in.y_cols = y_cols;
        in.y_is_row = y_rows == 1 && y_cols > 1;
        for (const Value& v : ys->data) {
            in.y.push_back(v.as_number());
            // The response is pushed first, so the size is already its 1-based predictor.
            in.observations.push_back({static_cast<double>(in.y.size())});
        }
        in.repeat.y = ys->tail.fill.as_number();
        // With 3 cells in the block of a 10-row column, the run starts at predictor 4 and stands
        // for 7 observations.
        in.repeat.x = {static_cast<double>(in.y.size() + 1)};
        in.repeat.count = static_cast<double>(y_rows * y_cols - in.y.size());
        in.repeat.step = 1;
        return in;
    }
    if (known_xs == nullptr || !is_vector(*ys) || (!is_cut(*ys) && !is_cut(*array_arg(*known_xs)))) {
        // The blocks as read (the caller writes whole columns out first).
        const std::size_t n = ys->data.size();
        for (const Value& v : ys->data) in.y.push_back(v.as_number());
        in.y_rows = ys->rows;
        in.y_cols = ys->cols;
        in.y_is_row = ys->rows == 1 && ys->cols > 1;
        if (known_xs == nullptr) {
            for (std::size_t i = 0; i < n; ++i) in.observations.push_back({static_cast<double>(i + 1)});
            return in;
        }
        const SharedArray xs = array_arg(*known_xs);
        const Array& x = *xs;
        // The indexing below goes by rows and cols, so the block must hold exactly that many
        // values.
        if (x.data.size() != x.rows * x.cols) return CellError::Ref;
        // Equal shapes pair cell with cell as one predictor, and k keeps its default of 1. This is
        // the case in which known_ys may have several rows and columns beside a single predictor.
        if (x.rows == ys->rows && x.cols == ys->cols) {
            if (auto error = require_numbers(x)) return *error;
            for (const Value& v : x.data) in.observations.push_back({v.as_number()});
            return in;
        }
        if (in.y_is_row) {
            if (x.cols != n) return CellError::Ref;
            in.k = x.rows;
        } else {
            if (x.rows != n) return CellError::Ref;
            in.k = x.cols;
        }
        // Sizes are tested before cells, so a known_xs that does not fit gives #REF! even when it
        // holds an error.
        if (auto error = require_numbers(x)) return *error;
        in.observations.assign(n, std::vector<double>(in.k));
        // Observations run along known_ys: for a row, each column of x is one observation. In a 2
        // x 3 block, observation 1 takes predictor 1 (both from 0) from index 1 · 3 + 1 = 4.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < in.k; ++j)
                in.observations[i][j] =
                    in.y_is_row ? x.data[j * x.cols + i].as_number() : x.data[i * x.cols + j].as_number();
        return in;
    }
    // known_ys one row or column over its area, known_xs beside it: the
    // observations up to the longer block, then the one the cells past both
    // blocks make.
    const auto [y_rows, y_cols] = array_grid_shape(*ys);
    in.y_rows = y_rows;
    in.y_cols = y_cols;
    in.y_is_row = y_rows == 1 && y_cols > 1;
    const std::uint64_t n = y_rows * y_cols;
    const SharedArray xs = array_arg(*known_xs);
    const Array& x = *xs;
    if (x.data.size() != x.rows * x.cols) return CellError::Ref;
    const auto [x_rows, x_cols] = array_grid_shape(x);
    const bool same_shape = x_rows == y_rows && x_cols == y_cols;
    if (!same_shape) {
        if (in.y_is_row) {
            if (x_cols != n) return CellError::Ref;
            in.k = static_cast<std::size_t>(x_rows);
        } else {
            if (x_rows != n) return CellError::Ref;
            in.k = static_cast<std::size_t>(x_cols);
        }
    }
    if (auto error = require_numbers(x)) return *error;
    // Length of the block along the vector; an argument that is not cut counts as all n.
    const std::uint64_t y_block = !is_cut(*ys) ? n : in.y_is_row ? ys->cols : ys->rows;
    const std::uint64_t x_block = !is_cut(x) ? n : in.y_is_row ? x.cols : x.rows;
    // In an area of 100 rows with blocks of 10 responses and 4 predictors, 10 observations are
    // read, the last 6 predictors from the fill, and 90 are left to the repeated one.
    const std::uint64_t read = std::min(n, std::max(y_block, x_block));
    const auto y_at = [&](std::uint64_t i) {
        return in.y_is_row ? array_get_grid(*ys, 0, i) : array_get_grid(*ys, i, 0);
    };
    const auto x_at = [&](std::uint64_t i, std::uint64_t j) {
        if (same_shape) return in.y_is_row ? array_get_grid(x, 0, i) : array_get_grid(x, i, 0);
        return in.y_is_row ? array_get_grid(x, j, i) : array_get_grid(x, i, j);
    };
    in.y.reserve(static_cast<std::size_t>(read));
    in.observations.assign(static_cast<std::size_t>(read), std::vector<double>(in.k));
    for (std::uint64_t i = 0; i < read; ++i) {
        in.y.push_back(y_at(i).as_number());
        for (std::size_t j = 0; j < in.k; ++j) in.observations[i][j] = x_at(i, j).as_number();
    }
    if (read < n) {
        // Both are cut (an argument that is not holds every observation).
        in.repeat.y = ys->tail.fill.as_number();
        // Every predictor takes the same fill. step stays 0, so the run does not count on.
        in.repeat.x.assign(in.k, x.tail.fill.as_number());
        in.repeat.count = static_cast<double>(n - read);
    }
    return in;
}

ValueOr<RegressionFit> least_squares(const std::vector<double>& y,
                                     const std::vector<std::vector<double>>& observations, std::size_t k,
                                     bool with_constant, const RepeatedObservation& repeat) {
    const std::size_t n = y.size();
    const double count = static_cast<double>(n) + repeat.count;
    if (count == 0 || k == 0) return CellError::Value;
    // Workbook input bounds the cells, not the k x k system built from them.
    const double kk = static_cast<double>(k) * static_cast<double>(k);
    // Computed in doubles, so a large k cannot overflow the product. The test must precede the k x
    // k allocations below.
    if (kk > kMaxSystemCells || kk * count > kMaxSystemWork) return CellError::Num;
    const double w = repeat.count;
    // The repeated responses' mean predictors and, for a counting
    // predictor, the sum of its squared distances from their mean.
    std::vector<double> x_run = repeat.x;
    double spread = 0;
    if (w != 0 && repeat.step != 0) {
        // A run of 7 from 4 on, step 1, covers 4 to 10: its mean is 4 + 6 / 2 = 7 and its spread 7
        // · 48 / 12 = 28, as 9 + 4 + 1 + 0 + 1 + 4 + 9.
        x_run[0] += repeat.step * (w - 1) / 2;
        spread = repeat.step * repeat.step * w * (w * w - 1) / 12;
    }
    std::vector<double> x_mean(k, 0.0);
    double y_mean = 0;
    // Without a constant the means stay 0, so centring changes nothing and the fit passes through
    // the origin.
    if (with_constant) {
        for (std::size_t i = 0; i < n; ++i) {
            y_mean += y[i];
            for (std::size_t j = 0; j < k; ++j) x_mean[j] += observations[i][j];
        }
        if (w != 0) {
            y_mean += w * repeat.y;
            for (std::size_t j = 0; j < k; ++j) x_mean[j] += w * x_run[j];
        }
        y_mean /= count;
        for (double& m : x_mean) m /= count;
    }
    // Normal equations on centred values.
    std::vector<std::vector<double>> a(k, std::vector<double>(k, 0.0));
    std::vector<double> r(k, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < k; ++j) {
            const double zj = observations[i][j] - x_mean[j];
            r[j] += zj * (y[i] - y_mean);
            for (std::size_t l = 0; l < k; ++l) a[j][l] += zj * (observations[i][l] - x_mean[l]);
        }
    }
    if (w != 0) {
        for (std::size_t j = 0; j < k; ++j) {
            const double zj = x_run[j] - x_mean[j];
            r[j] += w * (zj * (repeat.y - y_mean));
            for (std::size_t l = 0; l < k; ++l) a[j][l] += w * (zj * (x_run[l] - x_mean[l]));
        }
        // The run was added at its mean, which leaves out its scatter. r needs no such term: the
        // response is constant, and distances from a mean sum to zero.
        a[0][0] += spread;
    }
    std::vector<double> diagonal(k);
    // Kept from before the elimination, as the scale against which each pivot is judged.
    for (std::size_t j = 0; j < k; ++j) diagonal[j] = std::fabs(a[j][j]);
    std::vector<std::vector<double>> inverse(k, std::vector<double>(k, 0.0));
    for (std::size_t j = 0; j < k; ++j) inverse[j][j] = 1;
    std::vector<bool> dropped(k, false);
    for (std::size_t i = 0; i < k; ++i) {
        const double pivot = a[i][i];
        // A pivot that has shrunk to almost nothing belongs to a predictor the earlier ones
        // already explain. If the second is twice the first, centred sums of 2, 4 and 8 leave 8 -
        // 4 · 2 = 0, and the second is dropped. A constant predictor beside a fitted constant goes
        // the same way.
        if (std::fabs(pivot) < 1e-300 || std::fabs(pivot) <= 1e-12 * diagonal[i]) {
            dropped[i] = true;
            // With its row cleared, later pivots find a factor of 0 and skip it, so its row of the
            // inverse stays 0.
            for (std::size_t j = 0; j < k; ++j) {
                a[j][i] = 0;
                a[i][j] = 0;
                inverse[i][j] = 0;
            }
            continue;
        }
        for (std::size_t l = 0; l < k; ++l) {
            a[i][l] /= pivot;
            inverse[i][l] /= pivot;
        }
        for (std::size_t j = 0; j < k; ++j) {
            if (j == i || a[j][i] == 0) continue;
            // Copied because the inner loop overwrites a[j][i].
            const double f = a[j][i];
            for (std::size_t l = 0; l < k; ++l) {
                a[j][l] -= f * a[i][l];
                inverse[j][l] -= f * inverse[i][l];
            }
        }
    }
    RegressionFit fit;
    fit.m.assign(k, 0.0);
    for (std::size_t j = 0; j < k; ++j) {
        if (dropped[j]) continue;
        for (std::size_t l = 0; l < k; ++l) fit.m[j] += inverse[j][l] * r[l];
    }
    if (with_constant) {
        // The fitted plane passes through the means, which turns the centred solution back into an
        // intercept.
        fit.b = y_mean;
        for (std::size_t j = 0; j < k; ++j) fit.b -= fit.m[j] * x_mean[j];
    }
    double ss_tot = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double fitted = fit.b;
        for (std::size_t j = 0; j < k; ++j) fitted += fit.m[j] * observations[i][j];
        fit.ss_resid += (y[i] - fitted) * (y[i] - fitted);
        ss_tot += with_constant ? (y[i] - y_mean) * (y[i] - y_mean) : y[i] * y[i];
    }
    if (w != 0) {
        double fitted = fit.b;
        for (std::size_t j = 0; j < k; ++j) fitted += fit.m[j] * x_run[j];
        // The residual at the run's mean counts w times; the slope adds m² · spread for the
        // distances around it, and the cross terms cancel.
        fit.ss_resid += w * ((repeat.y - fitted) * (repeat.y - fitted)) + fit.m[0] * fit.m[0] * spread;
        ss_tot += w * (with_constant ? (repeat.y - y_mean) * (repeat.y - y_mean) : repeat.y * repeat.y);
    }
    fit.ss_reg = ss_tot - fit.ss_resid;
    double kept = 0;
    for (bool d : dropped) kept += d ? 0 : 1;
    // A dropped predictor costs no degree of freedom: 10 observations, two predictors with one
    // dropped and a constant leave 8.
    fit.df = count - kept - (with_constant ? 1 : 0);
    // The NaN carries into the standard errors of kept predictors and of the constant, so they are
    // not mistaken for real values.
    const double mse = fit.df > 0 ? fit.ss_resid / fit.df : std::numeric_limits<double>::quiet_NaN();
    fit.se_y_valid = fit.df > 0;
    fit.se_y = std::sqrt(mse);
    fit.se.assign(k, 0.0);
    for (std::size_t j = 0; j < k; ++j)
        if (!dropped[j]) fit.se[j] = std::sqrt(inverse[j][j] * mse);
    if (with_constant) {
        double quadratic = 0;
        for (std::size_t j = 0; j < k; ++j)
            for (std::size_t l = 0; l < k; ++l) quadratic += x_mean[j] * inverse[j][l] * x_mean[l];
        // The intercept's variance joins that of the mean response, 1 / count, with that of the
        // slopes carried back to x = 0.
        fit.se_b = std::sqrt((1 / count + quadratic) * mse);
    }
    // Equal responses with a constant have no variation to explain. r2 and f are computed
    // regardless of their flags, so readers must test those first.
    fit.r2_valid = ss_tot != 0;
    fit.r2 = fit.ss_reg / ss_tot;
    // An exact fit has a zero mse, which would make F a division by zero.
    fit.f_valid = fit.df > 0 && kept > 0 && mse > 0;
    fit.f = fit.ss_reg / kept / mse;
    return fit;
}

}  // namespace kg::sheet
