// The numeric kernels beneath the distributions: log-gamma, gamma,
// log-beta, the regularized incomplete gamma and beta functions, the error
// function and its complement, the standard normal quantile and the solver
// that inverts a distribution function. Invalid arguments give NaN, which the
// calling worksheet function turns into #NUM!.
#pragma once

namespace kg::sheet {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kSqrtTwoPi = 2.5066282746310002;  // √(2π)
inline constexpr double kSqrtTwo = 1.4142135623730951;
inline constexpr double kSqrtPi = 1.7724538509055159;

// ln |Γ(x)|; NaN for non-finite x and for x a non-positive integer.
double ln_gamma(double x);
// Γ(x): exact products for integers up to 171, +∞ above 171.7.
double gamma_value(double x);
// ln B(a, b).
double ln_beta(double a, double b);
// P(a, x) and Q(a, x) = 1 - P(a, x); NaN for a <= 0 or x < 0.
double gamma_lower_regularized(double a, double x);
double gamma_upper_regularized(double a, double x);
// I_x(a, b); NaN for a <= 0, b <= 0 or x outside [0, 1].
double beta_regularized(double x, double a, double b);
double erf_value(double x);
double erfc_value(double x);
// Φ(z) = 0.5·erfc(-z/√2) and φ(z) = exp(-z²/2)/√(2π).
double normal_cdf(double z);
double normal_density(double z);
// The x with Φ(x) = p; NaN for p outside (0, 1).
double normal_quantile(double p);

// A monotone distribution function for solve_cdf.
struct CdfFunction {
    double (*f)(const double* params, double x);
    const double* params;
    double operator()(double x) const { return f(params, x); }
};
// The x with F(x) = target, bracketed from [lo, hi] by doubling hi up to
// limit, then bisected; NaN when no sign change is found.
double solve_cdf(CdfFunction cdf, double target, double lo, double hi, double limit);

}  // namespace kg::sheet
