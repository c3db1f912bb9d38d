// Correlation and covariance of paired data and the one-predictor
// least-squares line: CORREL, RSQ, SLOPE, INTERCEPT, STEYX, FORECAST and the
// covariances.
#include <cmath>

#include "components/functions/regression/paired.h"
#include "components/functions/regression/regression_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

using Pairs = ValueOr<PairedNumbers>;
using PairStatistic = ValueOr<double> (*)(const PairedNumbers& pairs);

// Pairs of arguments 0 and 1 (known_ys first) through the statistic.
Value over_pairs(FunctionArgs args, std::size_t first, PairStatistic statistic) {
    // Both arguments must exist before they are indexed; `first` is the position of the known ys,
    // with the known xs right after.
    if (args.size() < first + 2) return finish_result(CellError::Value);
    const Pairs pairs = paired_numbers(args[first].value, args[first + 1].value);
    if (!pairs.ok()) return finish_result(pairs.error());
    return finish_result(statistic(pairs.value()));
}

// The square of CORREL's value, so whatever error the correlation gives is passed on unchanged.
ValueOr<double> rsq(const PairedNumbers& pairs) {
    const auto r = correlation_of(pairs);
    if (!r.ok()) return r;
    return r.value() * r.value();
}

ValueOr<double> slope(const PairedNumbers& pairs) {
    const auto m = paired_moments(pairs);
    if (!m.ok()) return m.error();
    // A zero sxx means the xs do not vary, so no slope can be computed.
    if (m.value().sxx == 0) return CellError::Div0;
    return m.value().sxy / m.value().sxx;
}

ValueOr<double> steyx(const PairedNumbers& pairs) {
    const auto m = paired_moments(pairs);
    if (!m.ok()) return m.error();
    const PairedMoments& s = m.value();
    // Two pairs would make the divisor n - 2 zero, so at least three are needed.
    if (s.n < 3 || s.sxx == 0) return CellError::Div0;
    // Rounding can leave the residual sum slightly below zero when the points lie on a line, and
    // the square root would then be NaN. With syy = 8, sxy = 4 and sxx = 2 it is 8 - 16 / 2 = 0.
    return std::sqrt(std::fmax(0.0, (s.syy - s.sxy * s.sxy / s.sxx) / (s.n - 2)));
}

ValueOr<double> covariance_p(const PairedNumbers& pairs) {
    const auto m = paired_moments(pairs);
    if (!m.ok()) return m.error();
    // The population form divides by n, covariance_s by n - 1: with sxy = 4 over 3 pairs they give
    // 4/3 and 2.
    return m.value().sxy / m.value().n;
}

ValueOr<double> covariance_s(const PairedNumbers& pairs) {
    // A single pair would divide by zero below.
    if (pairs.size() < 2) return CellError::Div0;
    const auto m = paired_moments(pairs);
    if (!m.ok()) return m.error();
    return m.value().sxy / (m.value().n - 1);
}

}  // namespace

Value fn_correl(FunctionArgs args, FunctionContext&) { return over_pairs(args, 0, correlation_of); }
Value fn_rsq(FunctionArgs args, FunctionContext&) { return over_pairs(args, 0, rsq); }
Value fn_slope(FunctionArgs args, FunctionContext&) { return over_pairs(args, 0, slope); }
Value fn_intercept(FunctionArgs args, FunctionContext&) {
    return over_pairs(args, 0, [](const PairedNumbers& pairs) {
        // Empty data is answered here, before intercept_of is called. The lambda captures nothing,
        // which lets it convert to the plain function pointer over_pairs takes.
        return pairs.empty() ? ValueOr<double>(CellError::Div0) : intercept_of(pairs);
    });
}
Value fn_steyx(FunctionArgs args, FunctionContext&) { return over_pairs(args, 0, steyx); }
Value fn_covariance_p(FunctionArgs args, FunctionContext&) { return over_pairs(args, 0, covariance_p); }
Value fn_covariance_s(FunctionArgs args, FunctionContext&) { return over_pairs(args, 0, covariance_s); }

// Does its own pairing instead of using over_pairs, whose statistic is a plain function pointer
// and could not carry x. The error of x comes before any complaint about the data.
Value fn_forecast_linear(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return finish_result(x.error());
    if (args.size() < 3) return finish_result(CellError::Value);
    const Pairs pairs = paired_numbers(args[1].value, args[2].value);
    if (!pairs.ok()) return finish_result(pairs.error());
    const auto m = paired_moments(pairs.value());
    if (!m.ok()) return finish_result(m.error());
    const PairedMoments& s = m.value();
    if (s.sxx == 0) return finish_result(CellError::Div0);
    const double slope_value = s.sxy / s.sxx;
    // The line passes through the two means, so the intercept is mean_y - slope * mean_x. With
    // means x = 2 and y = 4 and a slope of 2, x = 5 gives 4 - 4 + 10 = 10.
    return finish_result(Value::number(s.mean_y - slope_value * s.mean_x + x.value() * slope_value));
}

}  // namespace kg::sheet
