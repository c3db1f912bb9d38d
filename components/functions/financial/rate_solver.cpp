#include "components/functions/financial/rate_solver.h"

#include <cmath>
#include <optional>

namespace kg::sheet {

namespace {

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
    const double tolerance = (std::fmin(std::fabs(f(guess)), 1e12) + 1) * 1e-7;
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

}  // namespace kg::sheet
