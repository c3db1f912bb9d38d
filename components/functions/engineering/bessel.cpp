// The Bessel functions: J by numerical integration of Bessel's integral, Y
// by Miller's backward recurrence with Neumann series, I by its power series,
// K by the trapezoid rule on its integral, and Hankel's expansion for large
// arguments.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "components/functions/distributions/distribution_kernels.h"
#include "components/functions/engineering/engineering_functions.h"
#include "components/functions/util/args.h"

namespace kg::sheet {

namespace {

constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kFourOverPi = 1.2732395447351628;
constexpr double kEuler = 0.5772156649015329;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kMaxDouble = std::numeric_limits<double>::max();

// n is a whole number held as a double, so it enters the recurrences and fmod without casts.
struct BesselArgs {
    double x;
    double n;
};

// An error in x is reported before one in n. The order is truncated toward zero before the range
// test, so 2.9 becomes 2 and -0.5 is accepted as zero, while -1 or 100001 gives Num.
ValueOr<BesselArgs> read_bessel_args(FunctionArgs args) {
    const ValueOr<double> x = number_arg(args, 0);
    if (!x.ok()) return x.error();
    const ValueOr<double> n = number_arg(args, 1);
    if (!n.ok()) return n.error();
    const double order = std::trunc(n.value());
    if (!(order >= 0 && order <= 100'000)) return CellError::Num;
    return BesselArgs{x.value(), order};
}

// Both values come from the same two sums and differ only in how these are combined with the
// phase, so they are computed together.
struct JY {
    double j;
    double y;
};

// Needs x > 0; callers handle the sign. Each coefficient c is built from the one before: for n = 0
// and x = 100 they run 1, -0.00125, about 7.03e-6. Even ones go to p and odd ones to q. An empty
// result means that a value was not finite, as with an infinite x.
std::optional<JY> bessel_asymptotic_jy(double n, double x) {
    const double mu = 4 * n * n;
    double p = 0, q = 0, c = 1, previous = INFINITY;
    for (int k = 0; k < 200; ++k) {
        if (k > 0) c = c * (mu - (2.0 * (k - 1) + 1) * (2.0 * (k - 1) + 1)) / (8.0 * k * x);
        // The series is asymptotic: its terms shrink and later grow without bound, so adding
        // beyond the smallest one would make the sum worse. Starting previous at infinity lets the
        // first term through.
        if (std::fabs(c) > previous) break;
        // The signs run plus, plus, minus, minus, which makes them alternate within p and within
        // q.
        const double signed_term = (k % 4 == 0 || k % 4 == 1) ? c : -c;
        if (k % 2 == 0) p += signed_term;
        else q += signed_term;
        if (std::fabs(c) < 1e-17) break;
        previous = std::fabs(c);
    }
    const double chi = x - (n / 2 + 0.25) * kPi;
    const double s = std::sqrt(2 / (x * kPi));
    const JY r{(p * std::cos(chi) - q * std::sin(chi)) * s, (p * std::sin(chi) + q * std::cos(chi)) * s};
    if (!std::isfinite(r.j) || !std::isfinite(r.y)) return std::nullopt;
    return r;
}

Value result(double x) { return finish_result(Value::number(x)); }

// K_v(x) by the trapezoid rule with step 0.02.
double bessel_k_integral(double v, double x) {
    constexpr double h = 0.02;
    // The trapezoid rule gives the end point t = 0 half weight; cosh(v * 0) is 1, so v plays no
    // part here.
    double sum = std::exp(-x) / 2;
    bool small = false;
    for (int i = 1;; ++i) {
        const double t = i * h;
        // The cap ends the loop when the sum itself underflows to 0 for a large x: no term is then
        // below 1e-18 * sum, and small stays false.
        if (t >= 800) break;
        if (small && x * std::cosh(t) > 50) break;
        const double vt = std::fabs(v * t);
        // This is cosh(vt) * exp(-x cosh t) taken as one exponent. With cosh(vt) = exp(vt) * (1 +
        // exp(-2vt)) / 2, the growing factor is offset before exp is applied and cannot overflow
        // by itself.
        const double term = std::exp(std::log1p(std::exp(-2 * vt)) + vt - kLn2 - x * std::cosh(t));
        sum += term;
        if (term < 1e-18 * sum) small = true;
    }
    return sum * h;
}

}  // namespace

Value fn_besselj(FunctionArgs args, FunctionContext&) {
    const auto read = read_bessel_args(args);
    if (!read.ok()) return finish_result(read.error());
    const double x = read.value().x, n = read.value().n;
    // The integrand turns faster as |x| and n grow, so the sample count follows both: x = 1 and n
    // = 0 take 66 points. Equal steps over a full period converge very fast for a periodic
    // integrand.
    const double points = std::ceil((std::fabs(x) + n) * 2 + 64);
    if (points <= 4'000'000) {
        const auto count = static_cast<int>(points);
        double sum = 0;
        for (int k = 0; k < count; ++k) {
            const double t = k * (kTwoPi / points);
            sum += std::cos(n * t - x * std::sin(t));
        }
        return result(sum / points);
    }
    // With n at most 100000, a number that needs over 4000000 points has |x| well above this
    // bound, so what stops here is a NaN.
    if (!(std::fabs(x) > 1'000'000)) return finish_result(CellError::Num);
    const auto jy = bessel_asymptotic_jy(n, std::fabs(x));
    if (!jy) return finish_result(CellError::Num);
    // J_n(-x) is -J_n(x) for an odd n and J_n(x) for an even one; the expansion was given |x|.
    const bool odd = std::fmod(n, 2) == 1;
    return result(x < 0 && odd ? -jy->j : jy->j);
}

Value fn_bessely(FunctionArgs args, FunctionContext&) {
    const auto read = read_bessel_args(args);
    if (!read.ok()) return finish_result(read.error());
    const double x = read.value().x, n = read.value().n;
    if (!(x > 0)) return finish_result(CellError::Num);
    double y0 = 0, y1 = 0;
    if (x > 25) {
        const auto a = bessel_asymptotic_jy(0, x);
        const auto b = bessel_asymptotic_jy(1, x);
        if (!a || !b) return finish_result(CellError::Num);
        y0 = a->y;
        y1 = b->y;
    } else {
        // The starting index lies well above x, where J is negligible. For x = 1 it is 1 + 6 = 7,
        // made even as 8, so p has 40 entries and the recurrence starts at p[38].
        auto m = static_cast<std::size_t>(std::ceil(x) + std::floor(std::sqrt(40 * std::fmax(x, 1.0))));
        if (m % 2 == 1) ++m;
        std::vector<double> p(m + 32, 0.0);
        // Any tiny nonzero seed will do, because only the ratios between entries matter until norm
        // fixes the scale.
        p[m + 30] = 1e-30;
        // The recurrence runs downward because J_k is its dominant solution in that direction;
        // upward, rounding errors would swamp it. k is unsigned and must stop at 1, as the body
        // writes p[k - 1].
        for (std::size_t k = m + 30; k >= 1; --k) {
            const double factor = 2.0 * static_cast<double>(k) / x;
            // At a tiny x one step grows the values by more than the
            // rescaling below takes off, and the product would overflow:
            // bring the value to 1 first (the older, far smaller ones go to
            // 0, where they no longer count).
            if (std::fabs(p[k]) > kMaxDouble / (4 * factor)) {
                const double scale = 1 / std::fabs(p[k]);
                for (double& value : p) value *= scale;
            }
            double t = factor * p[k] - p[k + 1];
            if (std::fabs(t) > 1e250) {
                // The whole vector is scaled, which keeps the ratios intact. t is not stored yet
                // and has to be scaled separately.
                for (double& value : p) value *= 1e-250;
                t *= 1e-250;
            }
            p[k - 1] = t;
        }
        // J_0 + 2 J_2 + 2 J_4 + ... equals 1 for every x, so dividing by this sum turns p[k] into
        // J_k(x).
        double norm = p[0];
        for (std::size_t k = 2; k < p.size(); k += 2) norm += 2 * p[k];
        if (norm != 0)
            for (double& value : p) value /= norm;
        // Keeps 2u + 1 inside p: with 40 entries u ends at 19 and the highest index read is 39.
        const std::size_t upper = p.size() / 2 - 1;
        const double g = std::log(x / 2) + kEuler;
        double even = 0, odd = 0;
        for (std::size_t u = 1; u <= upper; ++u) {
            const double sign = u % 2 == 1 ? -1.0 : 1.0;
            even += sign * p[2 * u] / static_cast<double>(u);
            const double next = 2 * u + 1 < p.size() ? p[2 * u + 1] : 0.0;
            odd += sign * (p[2 * u - 1] - next) / static_cast<double>(u);
        }
        y0 = kTwoOverPi * g * p[0] - kFourOverPi * even;
        // This is minus the derivative of the y0 series, with each J_2u' replaced by (J_(2u-1) -
        // J_(2u+1)) / 2. That half is why odd is scaled by 2/pi and even by 4/pi.
        y1 = kTwoOverPi * (g * p[1] - p[0] / x) + kTwoOverPi * odd;
        if (!std::isfinite(y0) || !std::isfinite(y1)) return finish_result(CellError::Num);
    }
    if (n == 0) return result(y0);
    double previous = y0, current = y1;
    // Climbing is stable for Y, which grows with the order. The pass for k yields order k + 1, so
    // n = 1 skips the loop and returns y1.
    for (double k = 1; k < n; ++k) {
        const double next = (2 * k / x) * current - previous;
        if (!(std::fabs(next) <= kMaxDouble)) return finish_result(CellError::Num);
        previous = current;
        current = next;
    }
    return result(current);
}

Value fn_besseli(FunctionArgs args, FunctionContext&) {
    const auto read = read_bessel_args(args);
    if (!read.ok()) return finish_result(read.error());
    const double x = read.value().x, n = read.value().n;
    // The closing formula takes log(|x| / 2), so zero must be answered before it.
    if (x == 0) return Value::number(n == 0 ? 1 : 0);
    // The common factor (x/2)^n / n! is left out of the series. For x = 2 and n = 0 the terms are
    // 1, 1, 0.25, 0.0278 and the sum nears 2.2796.
    double sum = 1, term = 1;
    for (int k = 1; k <= 1'000'000; ++k) {
        // The ratio first: the term times x^2 / 4 alone would overflow for an
        // x near 710 while the term and the sum stay finite.
        term *= (x * x / 4) / ((k + n) * k);
        sum += term;
        if (!(sum <= kMaxDouble)) return finish_result(CellError::Num);
        if (term < sum * 1e-17) break;
    }
    // The factor is put back through logarithms, since the power and the factorial can each
    // overflow at a high order while the result stays finite.
    const double value = std::exp(std::log(sum) + n * std::log(std::fabs(x) / 2) - ln_gamma(n + 1));
    const bool odd = std::fmod(n, 2) == 1;
    return result(x < 0 && odd ? -value : value);
}

Value fn_besselk(FunctionArgs args, FunctionContext&) {
    const auto read = read_bessel_args(args);
    if (!read.ok()) return finish_result(read.error());
    const double x = read.value().x, n = read.value().n;
    if (!(x > 0)) return finish_result(CellError::Num);
    const double k0 = bessel_k_integral(0, x);
    if (n == 0) return result(k0);
    double previous = k0, current = bessel_k_integral(1, x);
    for (double k = 1; k < n; ++k) {
        // Both parts are positive, so nothing cancels on the way up; the values grow until they
        // leave the double range, which gives Num.
        const double next = previous + (2 * k / x) * current;
        if (!(next <= kMaxDouble)) return finish_result(CellError::Num);
        previous = current;
        current = next;
    }
    return result(current);
}

}  // namespace kg::sheet
