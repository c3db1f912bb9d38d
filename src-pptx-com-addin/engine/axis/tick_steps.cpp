#include "src-pptx-com-addin/engine/axis/tick_steps.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/numbers.h"

namespace kg::chart {
namespace {

// The smallest k x m x 10^power (k = 1..10) that reaches `extent`, or none
// when the first one that does is already twice the extent, or none does.
std::optional<double> rounded_end(double extent, double m, int power) {
    for (int k = 1; k <= 10; ++k) {
        double t = nice_step(k * m, power);
        if (t >= 2 * extent) return std::nullopt;
        if (t >= extent) return t;
    }
    return std::nullopt;
}

// The exponent of the power of ten just below a magnitude, as the candidate
// rule takes it; none when x - 1e-9 is not positive (no power lies below).
std::optional<int> magnitude_below(double x) {
    const double e = std::floor(std::log10(x - 1e-9));
    if (!std::isfinite(e)) return std::nullopt;
    return static_cast<int>(e);
}

// 10^0 .. 10^22, each exactly a double.
constexpr std::array<double, 23> kExactPowers = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool is_whole_within(double x, double tolerance) {
    return std::isfinite(x) && std::fabs(x - std::round(x)) <= tolerance;
}

bool contains_exactly(const std::vector<double>& list, double v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The step whose interval count floor(span / c) lies nearest the target; the
// larger step wins ties (the list is ascending).
double nearest_to_target_count(const std::vector<double>& steps, double span, int target) {
    double best = steps.front();
    double best_distance = INFINITY;
    for (double c : steps) {
        double d = std::fabs(std::floor(span / c) - target);
        if (d <= best_distance) {
            best = c;
            best_distance = d;
        }
    }
    return best;
}

// A custom interval is honoured only when it is one of the steps and gives a
// tick count within one of the target.
bool custom_interval_fits(OptionalInterval custom, double span, int target,
                          const std::vector<double>& steps) {
    if (!custom.given || !std::isfinite(custom.value) || !(custom.value > 0)) return false;
    if (!std::isfinite(span)) return false;
    if (!(std::fabs(std::floor(span / custom.value) - target) <= 1)) return false;
    return contains_exactly(steps, custom.value);
}

}  // namespace

double nice_step(double multiplier, int power) {
    // multiplier x 10 is a whole number n, so the step is n x 10^(power - 1):
    // one multiplication or division of two exact doubles while the power of
    // ten is exact, which rounds once to the nearest double; beyond that the
    // decimal text "ne(power - 1)" read back.
    const double n = std::round(multiplier * 10);
    if (!(n > 0) || !(n < 9007199254740992.0)) return multiplier * std::pow(10.0, power);
    const long long e = static_cast<long long>(power) - 1;
    if (e >= 0 && e < static_cast<long long>(kExactPowers.size())) return n * kExactPowers[e];
    if (e < 0 && -e < static_cast<long long>(kExactPowers.size())) return n / kExactPowers[-e];
    char text[48];
    const int length = std::snprintf(text, sizeof text, "%.0fe%lld", n, e);
    double value = 0;
    const auto read = std::from_chars(text, text + length, value);
    if (read.ec == std::errc::result_out_of_range) return e > 0 ? INFINITY : 0.0;
    return value;
}

std::uint64_t max_ticks_for(double axis_length, double label_height) {
    double n = std::floor(axis_length / std::fmax(label_height, 1.0));
    if (!(n > 0)) return 0;
    return saturating_cast<std::uint64_t>(n);
}

int target_interval_count(std::uint64_t max_ticks) {
    if (max_ticks <= 5) return 2;
    if (max_ticks <= 13) return 3;
    if (max_ticks <= 20) return 4;
    return 5;
}

std::vector<double> nice_tick_steps(double lo, double hi, std::uint64_t max_ticks) {
    double neg = lo < 0 ? lo : 0;
    if (lo < 0 && hi <= 0) hi = 0;
    // A magnitude that is absent where its part is present (hi of at most
    // 1e-9) makes every multiplier fail.
    std::optional<int> pos_mag;
    if (hi > 0) pos_mag = magnitude_below(hi);
    double neg_abs = std::fabs(neg);
    std::optional<int> neg_mag;
    if (neg_abs > 1e-9) neg_mag = magnitude_below(neg_abs);
    else if (neg_abs > 0) neg_mag = -9;

    std::vector<double> taken;
    for (double m : kNiceMultipliers) {
        double top = 0;
        if (hi > 0) {
            if (!pos_mag) continue;
            auto t = rounded_end(hi, m, *pos_mag);
            if (!t) continue;
            top = *t;
        }
        double bottom = 0;
        if (neg != 0) {
            if (!neg_mag) continue;
            auto t = rounded_end(neg_abs, m, *neg_mag);
            if (!t) continue;
            bottom = -*t;
        }
        double span = top - bottom;
        if (!(span > 1e-9) || !std::isfinite(span)) continue;

        // Bounded loops: about six powers around the span's, clamped to
        // -10..300 so that every finite span above 1e-9 has candidates (no
        // fallback step that would leave hundreds of ticks).
        double p_lo = std::fmax(std::floor(std::log10(span / 20)) - 2, -10);
        double p_hi = std::fmin(std::ceil(std::log10(span)) + 1, 300);
        for (int p = static_cast<int>(p_lo); p <= static_cast<int>(p_hi); ++p) {
            for (double b : kNiceMultipliers) {
                double w = nice_step(b, p);
                if (!(w <= span) || !(w > 1e-9) || !(w >= span / 20)) continue;
                double intervals = std::floor(span / w);
                if (!(intervals <= static_cast<double>(max_ticks))) continue;
                bool duplicate = std::any_of(taken.begin(), taken.end(), [w](double c) {
                    return std::fabs(c - w) <= 1e-12;
                });
                if (!duplicate) taken.push_back(w);
            }
        }
    }
    std::sort(taken.begin(), taken.end());
    return taken;
}

std::vector<double> candidate_tick_steps(double lo, double hi, std::uint64_t max_ticks,
                                         bool zero_free, bool percent) {
    if (zero_free && (lo > 0 || hi < 0)) {
        double width = std::fabs(hi - lo);
        lo = 0;
        hi = width;
    }
    std::vector<double> steps = nice_tick_steps(lo, hi, std::max<std::uint64_t>(max_ticks, 1));
    return percent ? steps_dividing_hundred(std::move(steps)) : steps;
}

std::vector<double> steps_dividing_hundred(std::vector<double> steps) {
    std::vector<double> dividing;
    for (double s : steps) {
        const double r = std::fmod(100.0, s);
        if (r < 1e-4 || std::fabs(r - s) < 1e-4) dividing.push_back(s);
    }
    return dividing.empty() ? steps : dividing;
}

std::vector<double> tick_step_choices(double lo, double hi, double axis_length,
                                      double label_height, bool zero_free, bool percent) {
    return candidate_tick_steps(lo, hi, max_ticks_for(axis_length, label_height), zero_free,
                                percent);
}

double choose_tick_step_from_data(double lo, double hi, double axis_length, double label_height,
                                  OptionalInterval preferred, OptionalInterval custom,
                                  bool zero_free, bool percent) {
    std::uint64_t max_ticks = max_ticks_for(axis_length, label_height);
    int target = target_interval_count(max_ticks);
    std::vector<double> cands = candidate_tick_steps(lo, hi, max_ticks, zero_free, percent);
    if (preferred.given && contains_exactly(cands, preferred.value)) return preferred.value;
    double span = std::fabs(hi - lo);
    if (custom_interval_fits(custom, span, target, cands)) return custom.value;
    if (cands.empty()) return 10;
    return nearest_to_target_count(cands, span, target);
}

double choose_tick_step(double lo, double hi, double axis_length, double label_height,
                        bool min_set, bool max_set, OptionalInterval preferred,
                        OptionalInterval custom, bool zero_free, bool percent) {
    std::uint64_t max_ticks = max_ticks_for(axis_length, label_height);
    int target = target_interval_count(max_ticks);
    std::vector<double> cands = candidate_tick_steps(lo, hi, max_ticks, zero_free, percent);

    std::vector<double> fitting;
    for (double s : cands) {
        if (!(s > 0)) continue;
        if (min_set && !is_whole_within(lo / s, 1e-6)) continue;
        if (max_set && !is_whole_within(hi / s, 1e-6)) continue;
        fitting.push_back(s);
    }

    if (fitting.empty() && !cands.empty()) {
        BoundFit fit{lo, hi, min_set, max_set,
                     preferred.given ? preferred.value : custom.given ? custom.value : 0};
        double best = cands.front();
        for (double c : cands) {
            if (compare_bound_fit(fit, best, c) == FitOrder::greater) best = c;
        }
        return best;
    }

    double span = std::fabs(hi - lo);
    if (preferred.given && contains_exactly(fitting, preferred.value)) return preferred.value;
    if (custom_interval_fits(custom, span, target, fitting)) return custom.value;
    if (preferred.given && !fitting.empty()) {
        double best = fitting.front();
        for (double s : fitting) {
            if (std::fabs(s - preferred.value) < std::fabs(best - preferred.value)) best = s;
        }
        return best;
    }
    if (fitting.empty()) return 10;
    return nearest_to_target_count(fitting, span, target);
}

FitOrder compare_bound_fit(const BoundFit& fit, double a, double b) {
    auto cost = [&fit](double s) {
        double c = 0;
        if (fit.min_set) c += std::fabs(fit.lo - snap_down_to_step(fit.lo, s));
        if (fit.max_set) c += std::fabs(snap_up_to_step(fit.hi, s) - fit.hi);
        return c;
    };
    double ca = cost(a);
    double cb = cost(b);
    if (ca < cb) return FitOrder::less;
    if (ca > cb) return FitOrder::greater;
    double ga = std::fabs(a - fit.guide);
    double gb = std::fabs(b - fit.guide);
    if (ga < gb) return FitOrder::less;
    if (ga > gb) return FitOrder::greater;
    return FitOrder::equal;
}

double step_multiple_above(double v, double step) {
    if (!(step > 0)) return v;
    const double q = v / step;
    const double whole = std::round(q);
    // A value just above 0 still reaches out to the first step.
    const bool on_multiple = std::isfinite(q) && whole != 0 && std::fabs(q - whole) <= 1e-9 * std::fabs(whole);
    if (!on_multiple) return std::ceil(q) * step;
    // The multiple may land a hair below the value it stands for: the end
    // is then the value itself, so that the axis still holds it.
    const double end = whole * step;
    return end < v ? v : end;
}

double step_multiple_below(double v, double step) { return -step_multiple_above(-v, step); }

double round_to_10_decimals(double x) {
    double scaled = x * 1e10;
    if (!std::isfinite(scaled)) return x;
    return std::round(scaled) / 1e10;
}

double snap_down_to_step(double v, double s) {
    if (s <= 0) return v;
    if (is_whole_within(v / s, 1e-6)) return v;
    return round_to_10_decimals(std::floor(v / s) * s);
}

double snap_up_to_step(double v, double s) {
    if (s <= 0) return v;
    if (is_whole_within(v / s, 1e-6)) return v;
    return round_to_10_decimals(std::ceil(v / s) * s);
}

}  // namespace kg::chart
