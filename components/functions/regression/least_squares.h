// Multiple linear least squares for LINEST, LOGEST, TREND and GROWTH: the
// shared input reader and the normal-equation solver, which drops predictors
// collinear with earlier ones.
#pragma once

#include <cstdint>
#include <vector>

#include "components/core/value.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

struct RegressionInputs {
    std::vector<double> y;                          // n responses, row-major order of known_ys
    std::vector<std::vector<double>> observations;  // n rows of k predictor values
    std::size_t k = 1;
    std::uint64_t y_rows = 0;
    std::uint64_t y_cols = 0;
    bool y_is_row = false;  // one row and more than one column
};

// known_ys and the optional known_xs (nullptr: predictors 1, 2, ..., n).
// A non-number cell gives its own error, or #VALUE!; sizes that fit no
// orientation #REF!.
ValueOr<RegressionInputs> regression_inputs(const Value& known_ys, const Value* known_xs);

struct RegressionFit {
    std::vector<double> m;   // m_1 .. m_k (0 for a dropped predictor)
    double b = 0;
    std::vector<double> se;  // se_1 .. se_k
    double se_b = 0;         // with a constant only
    double r2 = 0;
    bool r2_valid = false;
    double se_y = 0;
    bool se_y_valid = false;
    double f = 0;
    bool f_valid = false;
    double df = 0;
    double ss_reg = 0;
    double ss_resid = 0;
};

// Gauss-Jordan elimination of the centred normal equations without row
// exchanges; n = 0 #VALUE!; more than 10,000,000 entries in the system, or
// more than 2e9 products to build it, #NUM!.
ValueOr<RegressionFit> least_squares(const std::vector<double>& y,
                                     const std::vector<std::vector<double>>& observations, std::size_t k,
                                     bool with_constant);

}  // namespace kg::sheet
