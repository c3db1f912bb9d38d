#include "components/functions/financial/rate_solver.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace kg::sheet {

namespace {

// The shortest decimal form of a root, of at most 15 digits, that the
// function finds at least as close to zero as the root itself: near a root
// the function's value moves in steps of its rounding, so rates a few units
// in the last place apart are one to it, and a rate of exactly 0.1 should
// answer 0.1, not 0.0999999999999999.
double shortest_equal_root(const std::function<RateValue(double)>& f, double root, double residual) {
    for (int digits = 1; digits <= 15; ++digits) {
        char text[40];
        const auto written = std::to_chars(text, text + sizeof text, root, std::chars_format::scientific, digits - 1);
        if (written.ec != std::errc{}) return root;
        double candidate = root;
        // A decimal that does not read back whole is no candidate: the
        // root stands.
        const auto read = std::from_chars(text, written.ptr, candidate);
        if (read.ec != std::errc{} || read.ptr != written.ptr) return root;
        if (candidate == root) return root;
        if (!(std::fabs(candidate - root) <= 1e-14 * std::fabs(root)) || !(candidate > -1)) continue;
        const double at = f(candidate).value;
        if (std::isfinite(at) && std::fabs(at) <= std::fabs(residual)) return candidate;
    }
    return root;
}

// Newton steps from x; the accepted root or none.
std::optional<double> newton_from(const std::function<double(double)>& f, double x, double tolerance) {
    for (int step = 0; step < 200; ++step) {
        const double y = f(x);
        if (!std::isfinite(y)) return std::nullopt;
        const double h = std::fmax(std::fabs(x), 0.001) * 1e-6;
        const double derivative = (f(x + h) - f(x - h)) / (2 * h);
        if (derivative == 0 || !std::isfinite(derivative)) return std::nullopt;
        double next = x - y / derivative;
        if (next <= -1) {
            next = (x - 1) / 2;
            if (next <= -1) next = -0.999999999;
        }
        if (std::fabs(next - x) < std::fmax(std::fabs(next), 1.0) * 1e-12) {
            const double at = f(next);
            if (next > -1 && std::isfinite(at) && std::fabs(at) < tolerance) return next;
            return std::nullopt;
        }
        x = next;
    }
    return std::nullopt;
}

}  // namespace

ValueOr<double> solve_rate(const std::function<double(double)>& f, double guess) {
    // The residual a root may keep scales with the function at the caller's
    // guess. Where the function is not finite there (a power that overflows)
    // it gives no scale, and must not let a point near -1, where the
    // function merely flattens out, pass as a root.
    const double at_guess = f(guess);
    const double tolerance = ((std::isfinite(at_guess) ? std::fmin(std::fabs(at_guess), 1e12) : 0) + 1) * 1e-7;
    const double starts[] = {guess, 0.1, 0.01, 0.5, -0.5, 1, 0.001, 5, -0.9, 10};
    for (double start : starts)
        if (const auto root = newton_from(f, start, tolerance)) return *root;

    static constexpr double kGrid[] = {-0.999999, -0.99, -0.9, -0.5, -0.2, 0,   0.05, 0.1,
                                       0.2,       0.5,   1,    2,    5,    10,  100,  1000};
    for (std::size_t i = 0; i + 1 < std::size(kGrid); ++i) {
        double lo = kGrid[i], hi = kGrid[i + 1];
        const double f_lo = f(lo), f_hi = f(hi);
        if (!std::isfinite(f_lo) || !std::isfinite(f_hi) || f_lo * f_hi > 0) continue;
        const bool lo_negative = f_lo < 0;
        for (int step = 0; step < 200; ++step) {
            const double mid = (lo + hi) / 2;
            if ((f(mid) < 0) == lo_negative) lo = mid;
            else hi = mid;
        }
        return (lo + hi) / 2;
    }
    return CellError::Num;
}

double refine_root(const std::function<RateValue(double)>& f, double root) {
    const RateValue at = f(root);
    if (!std::isfinite(at.value)) return root;
    if (at.value == 0 || at.slope == 0 || !std::isfinite(at.slope)) return shortest_equal_root(f, root, at.value);
    const double next = root - at.value / at.slope;
    const double at_next = next > -1 && std::isfinite(next) ? f(next).value : NAN;
    if (!std::isfinite(at_next) || std::fabs(at_next) > std::fabs(at.value)) return shortest_equal_root(f, root, at.value);
    return shortest_equal_root(f, next, at_next);
}

}  // namespace kg::sheet
