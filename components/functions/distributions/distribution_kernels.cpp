/*
 * Computes the gamma, beta, error and normal functions on plain doubles, plus a root finder for
 * inverting a distribution function. ln_gamma carries most of the work: the regularized gamma and
 * beta functions scale a series or continued fraction by it, the error functions use the
 * regularized gamma, and the normal functions use the error functions. Arguments outside a
 * function's domain give NaN instead of an error code, so callers have to check the result. The
 * code keeps no state between calls.
 */
#include "components/functions/distributions/distribution_kernels.h"

#include <cmath>
#include <limits>

namespace kg::sheet {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Stands in for a continued fraction term that comes too close to zero, so that the next division
// stays finite; kHuge is its reciprocal.
constexpr double kTiny = 1e-300;
constexpr double kHuge = 9.999999999999999e299;  // 1 / 1e-300

bool is_integral(double x) { return std::floor(x) == x; }

// 2·3·…·(x - 1) for an integral x >= 1.
double factorial_product(double x) {
    double product = 1;
    for (double i = 2; i < x; ++i) product *= i;
    return product;
}

// P(a, x) as a power series. Callers use it for x < a + 1, where each factor x / (a + n) is below
// 1 and the terms shrink from the start.
double gamma_series(double a, double x) {
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n <= 10000; ++n) {
        term = term * x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-17) break;
    }
    return sum * std::exp(a * std::log(x) - x - ln_gamma(a));
}

// Modified Lentz evaluation of the continued fraction of Q(a, x).
double gamma_fraction(double a, double x) {
    // Callers come here only with x >= a + 1, so b starts at 2 or more and 1 / b is well defined.
    double b = x + 1 - a;
    double c = kHuge;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i <= 9999; ++i) {
        const double an = -i * (i - a);
        b += 2;
        const double denominator = an * d + b;
        d = std::fabs(denominator) < kTiny ? kHuge : 1 / denominator;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        const double step = d * c;
        h *= step;
        // Doubles next to 1 are more than 1e-17 away from it, so this holds only once step rounds
        // to exactly 1; otherwise the iteration cap ends the loop.
        if (std::fabs(step - 1) < 1e-17) break;
    }
    return h * std::exp(a * std::log(x) - x - ln_gamma(a));
}

// Modified Lentz evaluation of the continued fraction of I_x(a, b).
double beta_fraction(double a, double b, double x) {
    const auto lentz = [](double coef, double& c, double& d) {
        const double denominator = 1 + coef * d;
        d = std::fabs(denominator) < kTiny ? kHuge : 1 / denominator;
        c = 1 + coef / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        return d * c;
    };
    // The first odd coefficient, for m = 0, is worked in by hand; the loop then adds an even and
    // an odd one per round.
    const double first = 1 - (a + b) * x / (a + 1);
    double d = std::fabs(first) < kTiny ? kHuge : 1 / first;
    double c = 1;
    double h = d;
    for (int m = 1; m <= 9999; ++m) {
        const double even = m * (b - m) * x / ((a - 1 + 2 * m) * (a + 2 * m));
        h *= lentz(even, c, d);
        const double odd = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 1 + 2 * m));
        const double step = lentz(odd, c, d);
        h *= step;
        if (std::fabs(step - 1) < 1e-16) break;
    }
    return h;
}

}  // namespace

// Logarithm of the absolute value of gamma, so the sign is lost for negative x. Zero and the
// negative integers are poles and give NaN.
double ln_gamma(double x) {
    if (!std::isfinite(x) || (x <= 0 && is_integral(x))) return kNaN;
    // Reflection: 1 - x is above 0.5, so the function calls itself only once.
    if (x < 0.5) return std::log(kPi / std::fabs(std::sin(kPi * x))) - ln_gamma(1 - x);
    // Small integers go through the exact factorial: ln_gamma(5) is log(24).
    if (is_integral(x) && x < 15) return x <= 2 ? 0.0 : std::log(factorial_product(x));
    static constexpr double kLanczos[] = {0.99999999999980993,  676.5203681218851,     -1259.1392167224028,
                                          771.32342877765313,   -176.61502916214059,   12.507343278686905,
                                          -0.13857109526572012, 9.9843695780195716e-6, 1.5056327351493116e-7};
    const double y = x - 1;
    double sum = kLanczos[0];
    for (int i = 1; i <= 8; ++i) sum += kLanczos[i] / (y + i);
    const double t = y + 7.5;
    return std::log(sum) + (y + 0.5) * std::log(t) - t + 0.9189385332046727;
}

double gamma_value(double x) {
    if (!std::isfinite(x) || (x <= 0 && is_integral(x))) return kNaN;
    if (is_integral(x) && x <= 171) return factorial_product(x);
    // Reflection keeps the sign that exp(ln_gamma(x)) would lose. For x = -0.5 it is pi / (0.8862
    // * -1) = -3.5449. It has to come before the exp line for that reason.
    if (x < 0.5) return kPi / (gamma_value(1 - x) * std::sin(kPi * x));
    if (x > 171.7) return std::numeric_limits<double>::infinity();
    return std::exp(ln_gamma(x));
}

double ln_beta(double a, double b) { return ln_gamma(a) + ln_gamma(b) - ln_gamma(a + b); }

double gamma_lower_regularized(double a, double x) {
    if (!(a > 0) || std::isinf(a) || !(x >= 0)) return kNaN;
    if (x == 0) return 0;
    if (std::isinf(x)) return 1;
    if (x < a + 1) return gamma_series(a, x);
    return 1 - gamma_fraction(a, x);
}

// Computed directly for large x and not as 1 - P, because a tiny tail would vanish in that
// subtraction.
double gamma_upper_regularized(double a, double x) {
    if (!(a > 0) || std::isinf(a) || !(x >= 0)) return kNaN;
    if (x == 0) return 1;
    if (std::isinf(x)) return 0;
    if (x < a + 1) return 1 - gamma_series(a, x);
    return gamma_fraction(a, x);
}

double beta_regularized(double x, double a, double b) {
    if (!(a > 0) || !(b > 0) || !(x >= 0 && x <= 1)) return kNaN;
    if (x == 0) return 0;
    if (x == 1) return 1;
    // I_x(a, b) = 1 - I_(1-x)(b, a): at the centre of a symmetric case the
    // value is one half exactly, which the continued fraction misses in its
    // last digit.
    if (x == 0.5 && a == b) return 0.5;
    const double front = std::exp(a * std::log(x) + b * std::log(1 - x) - ln_beta(a, b));
    // The fraction converges quickly below this point; above it the symmetry swaps a with b and x
    // with 1 - x, which leaves front unchanged. For a = 2 and b = 3 the switch is at 3 / 7, so x =
    // 0.6 is evaluated as beta_fraction(3, 2, 0.4).
    if (x < (a + 1) / (a + b + 2)) return front * beta_fraction(a, b, x) / a;
    return 1 - front * beta_fraction(b, a, 1 - x) / b;
}

double erf_value(double x) {
    if (std::isnan(x)) return kNaN;
    if (x == 0) return 0;
    if (std::fabs(x) >= 0.5) {
        // erf(|x|) equals P(1/2, x * x); squaring drops the sign, which the next line restores.
        const double p = gamma_lower_regularized(0.5, x * x);
        return x < 0 ? -p : p;
    }
    double sum = x;
    double t = x;
    for (int n = 1; n <= 59; ++n) {
        // t holds (-1)^n * x^(2n+1) / n!, and the division by 2n + 1 is kept out of it so the next
        // round can build on it.
        t = -t * x * x / n;
        const double term = t / (2 * n + 1);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-18) break;
    }
    return 2 * sum / kSqrtPi;
}

double erfc_value(double x) {
    if (std::isnan(x)) return kNaN;
    if (std::fabs(x) < 0.5) return 1 - erf_value(x);
    // The upper function keeps the digits of a small tail that 1 - erf would round away.
    if (x > 0) return gamma_upper_regularized(0.5, x * x);
    return 1 + gamma_lower_regularized(0.5, x * x);
}

double normal_cdf(double z) { return 0.5 * erfc_value(-z / kSqrtTwo); }

double normal_density(double z) { return std::exp(-z * z / 2) / kSqrtTwoPi; }

// Inverse of normal_cdf. A rational approximation gives the start, with separate formulas for the
// middle and the tails, and two correction steps refine it. Probabilities of 0 and 1 have no
// finite answer and give NaN.
double normal_quantile(double p) {
    if (!(p > 0 && p < 1)) return kNaN;
    // Acklam's rational approximation.
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                   1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                   6.680131188771972e+01, -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                   -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                   3.754408661907416e+00};
    constexpr double kLow = 0.02425;
    const auto tail = [&](double q) {
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    };
    double x = 0;
    if (p < kLow) {
        x = tail(std::sqrt(-2 * std::log(p)));
    } else if (p <= 1 - kLow) {
        const double q = p - 0.5;
        const double r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        // The upper tail mirrors the lower one, with 1 - p in place of p and the sign turned.
        x = -tail(std::sqrt(-2 * std::log(1 - p)));
    }
    // Two Halley steps against the exact distribution function.
    for (int step = 0; step < 2; ++step) {
        const double e = 0.5 * erfc_value(-x / kSqrtTwo) - p;
        const double u = e * kSqrtTwoPi * std::exp(x * x / 2);
        const double next = x - u / (1 + x * u / 2);
        // Far out in the tail exp(x * x / 2) can overflow; the last finite x is then kept.
        if (!std::isfinite(next)) break;
        x = next;
    }
    return x;
}

// Finds x with cdf(x) = target between lo and hi. If the two ends do not enclose the target, hi is
// doubled up to limit, so hi should start above zero. NaN is returned when no enclosing range is
// found or an end evaluates to NaN.
double solve_cdf(CdfFunction cdf, double target, double lo, double hi, double limit) {
    const auto g = [&](double x) { return cdf(x) - target; };
    double g_lo = g(lo);
    double g_hi = g(hi);
    for (int tries = 0; tries < 200 && hi < limit && g_lo * g_hi > 0; ++tries) {
        const double next = std::fmin(2 * hi, limit);
        const double g_next = g(next);
        if (next < limit && g_lo * g_next > 0) {
            hi = next;
            g_hi = g_next;
            continue;
        }
        // The last doubling becomes the bracket: with a root at 5, lo = 0 and hi = 1, hi grows to
        // 2 and 4, and the step to 8 leaves the range 4 to 8.
        lo = hi;
        g_lo = g_hi;
        hi = next;
        g_hi = g_next;
    }
    // An exact hit at an end must return here, since the sign test in the bisection could
    // otherwise move lo off the root.
    if (g_lo == 0) return lo;
    if (g_hi == 0) return hi;
    if (!(g_lo * g_hi <= 0)) return kNaN;
    for (int i = 0; i < 300; ++i) {
        const double mid = (lo + hi) / 2;
        if (!(lo < mid && mid < hi)) break;
        const double g_mid = g(mid);
        if (g_mid == 0) return mid;
        // Comparing signs with the lower end works for rising and falling functions alike, so
        // right-tail functions can be solved too.
        if ((g_mid < 0) == (g_lo < 0)) {
            lo = mid;
            g_lo = g_mid;
        } else {
            hi = mid;
        }
        if (std::fabs(hi - lo) <= 1e-15 * std::fmax(std::fabs(mid), 1e-300)) break;
    }
    return (lo + hi) / 2;
}

}  // namespace kg::sheet
