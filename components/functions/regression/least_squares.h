// Multiple linear least squares for LINEST, LOGEST, TREND and GROWTH: the
// shared input reader and the normal-equation solver, which drops predictors
// collinear with earlier ones.
#pragma once

#include <cstdint>
#include <vector>

#include "components/core/value.h"
#include "components/functions/function_call.h"

namespace kg::sheet {

// One response that stands `count` times: where known_ys and known_xs are
// whole columns (or rows), the cells past both blocks, counted rather than
// written out. Without known_xs the predictor of each goes on counting:
// `step` 1 from x[0] on.
struct RepeatedObservation {
    std::vector<double> x;  // k predictor values (of the first)
    double y = 0;
    double count = 0;  // 0: none
    double step = 0;   // k = 1 only: the predictor's growth from one to the next
};

struct RegressionInputs {
    std::vector<double> y;                          // responses, row-major order of known_ys
    std::vector<std::vector<double>> observations;  // a row of k predictor values per response
    RepeatedObservation repeat;                     // after the observations
    std::size_t k = 1;
    std::uint64_t y_rows = 0;  // the area known_ys stands for
    std::uint64_t y_cols = 0;
    bool y_is_row = false;  // one row and more than one column
};

// known_ys and the optional known_xs (nullptr: predictors 1, 2, ..., n),
// over the areas whole columns stand for where regression_reads_areas holds,
// else over the blocks they hold. A non-number cell gives its own error, or
// #VALUE!; sizes that fit no orientation #REF!.
ValueOr<RegressionInputs> regression_inputs(const Value& known_ys, const Value* known_xs);

// True when regression_inputs answers over the areas whole columns (or
// rows) stand for without writing them out: no argument is cut, known_ys'
// cells past its block are no numbers (its own error decides), or known_ys
// is one row or column, so that the observations past the blocks are one
// repeated response.
bool regression_reads_areas(const Value& known_ys, const Value* known_xs);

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
// exchanges, over the observations and the repeated one; n = 0 #VALUE!;
// more than 10,000,000 entries in the system, or more than 2e9 products to
// build it (n counting the repeated observation's count), #NUM!.
ValueOr<RegressionFit> least_squares(const std::vector<double>& y,
                                     const std::vector<std::vector<double>>& observations, std::size_t k,
                                     bool with_constant, const RepeatedObservation& repeat = {});

}  // namespace kg::sheet
