// Automatic axis ranges, ticks and value texts.
#include "components/chart/axis_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/ascii_text.h"
#include "base/utf8.h"
#include "components/core/value.h"
#include "components/numfmt/format_render.h"

namespace kg::sheet::chart {
namespace {

// Turns data extents into an axis range, its tick values, positions along it and number texts. The
// range functions choose min, max and step; axis_ticks and axis_fraction then read that one range,
// and chart_value_text can take its step to set decimals, so labels and drawn shapes agree on the
// scale. Ranges without a positive finite span get fixed fallback results.
constexpr double kHuge = 1e300;

// The clamp also keeps later arithmetic finite: ends at -1e300 and 1e300 differ by 2e300, still
// within a double.
double finite_or_zero(double x) { return std::isfinite(x) ? std::clamp(x, -kHuge, kHuge) : 0.0; }

AxisRange unit_range() { return AxisRange{0, 1, 0.2}; }

}  // namespace

AxisRange auto_axis_range(double a, double b, bool include_zero, int max_intervals) {
    a = finite_or_zero(a);
    b = finite_or_zero(b);
    double lo = std::min(a, b), hi = std::max(a, b);
    if (include_zero) {
        lo = std::min(lo, 0.0);
        hi = std::max(hi, 0.0);
    } else {
        // Data on one side of zero keep their near end only when it is at
        // least five sixths of the far end; one repeated value shows against 0.
        if (lo > 0 && (a == b || lo < 5 * hi / 6)) lo = 0;
        // Mirror of the case above: -100 to -90 keeps its near end, as -90 is below 5 * -100 / 6
        // (about -83.3), while -100 to -50 is stretched to 0.
        if (hi < 0 && (hi > 5 * lo / 6 || hi == lo)) hi = 0;
    }
    // Equal ends can only both be 0 by now, since one repeated nonzero value was given 0 as its
    // other end.
    if (lo == hi) return unit_range();
    const double pad = 0.05 * (hi - lo);
    const double top = hi > 0 ? hi + pad : hi;
    const double bottom = lo < 0 ? lo - pad : lo;
    const double span = top - bottom;
    if (!(std::isfinite(span) && span > 0)) return unit_range();

    // A range across zero takes an interval on each side.
    const double most = std::max(std::clamp(max_intervals, 1, 8), bottom < 0 && top > 0 ? 2 : 1);
    // The search starts a decade below the ideal step and climbs, so the first hit is the least
    // step that fits. For 0 to 100 the padded top is 105 and 105 / 8 gives r = 1; 10 needs 11
    // intervals, 20 needs 6, so the axis runs 0 to 120.
    const double r = std::floor(std::log10(span / most));
    double s = 0, up = 0, down = 0;
    bool found = false;
    for (int de = -1; de <= 2 && !found; ++de) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            const double candidate = mantissa * std::pow(10.0, r + de);
            if (!(std::isfinite(candidate) && candidate > 0)) continue;
            // The 1e-9 slack stops a rounding error at an exact multiple from adding an interval.
            const double cu = std::ceil(top / candidate - 1e-9);
            const double cd = std::floor(bottom / candidate + 1e-9);
            if (cu - cd <= most) {
                s = candidate, up = cu, down = cd;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        s = span;
        down = std::floor(bottom / span + 1e-9);
        up = std::ceil(top / span - 1e-9);
    }
    double min = down * s, max = up * s;
    if (std::fabs(min) < 1e-9 * s) min = 0;
    // A top of 0 comes out of the ceil as -0; this makes it a plain 0.
    if (std::fabs(max) < 1e-9 * s) max = 0;
    if (!std::isfinite(min) || !std::isfinite(max) || min >= max) return AxisRange{bottom, top, span};
    return AxisRange{min, max, s};
}

AxisRange percent_axis_range(double min, double max, int max_intervals) {
    if (!(std::isfinite(min) && std::isfinite(max) && min < max)) return unit_range();
    // With 8 intervals allowed, -1 to 1 needs 20 at 0.1 and 10 at 0.2, so it takes 0.25.
    const double most = std::max(std::clamp(max_intervals, 1, 10), min < 0 && max > 0 ? 2 : 1);
    for (const double step : {0.1, 0.2, 0.25, 0.5})
        if ((max - min) / step <= most + 1e-9) return AxisRange{min, max, step};
    return AxisRange{min, max, 1};
}

std::vector<double> axis_ticks(const AxisRange& range) {
    const double span = range.max - range.min;
    if (!(std::isfinite(span) && span > 0 && std::isfinite(range.step) && range.step > 0)) return {range.min};
    // At most 51 ticks come out, so a very small step ends the ticks short of max.
    const double n = std::clamp(std::round(span / range.step), 1.0, 50.0);
    std::vector<double> ticks;
    ticks.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= static_cast<int>(n); ++i) {
        double t = std::round((range.min + i * range.step) / range.step) * range.step;
        if (std::fabs(t) < 1e-9 * range.step) t = 0;
        ticks.push_back(t);
    }
    return ticks;
}

double axis_fraction(double value, const AxisRange& range) {
    const double span = range.max - range.min;
    if (!std::isfinite(value) || !(std::isfinite(span) && span > 0)) return 0;
    // Values off the axis may overshoot by half its length, which keeps coordinates bounded.
    return std::clamp((value - range.min) / span, -0.5, 1.5);
}

ChartNumberFormat chart_number_format(std::string_view code) {
    code = trim_ascii_space(code);
    const bool general = ascii_iequals(code, "general");
    if (code.empty() || general) return ChartNumberFormat{compile_number_format_thread_cached("General"), true};
    return ChartNumberFormat{compile_number_format_thread_cached(code), false};
}

std::string chart_value_text(const ChartNumberFormat& format, double x, std::optional<double> step) {
    x = finite_or_zero(x);
    const bool zero_at_step = step && *step > 0 && std::fabs(x / *step) < 1e-9;
    if (format.is_general || !format.format) {
        if (zero_at_step || x == 0) return "0";
        if (!step || !(std::isfinite(*step) && *step > 0) || std::fabs(x) >= 1e11 || std::fabs(x) < 1e-9)
            return format_number_general(x);
        // A step of 0.05 gives 2 decimals, a step of 20 none.
        const int decimals = static_cast<int>(std::clamp(-std::floor(std::log10(*step)), 0.0, 10.0));
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
        std::string text(buf, res.ptr);
        const std::size_t first = text.find_first_not_of('-');
        // A value rounded away, such as -0.04 shown as "-0", reads "0".
        if (text.find_first_not_of("0.", first) == std::string::npos) return "0";
        return text;
    }
    const double shown = zero_at_step ? 0.0 : x;
    std::string text = format_value(Value::number(shown), *format.format, DateSystem::D1900).text;
    if (text.size() > 40) text = std::string(kg::utf8_prefix(text, 40));  // 40 characters, not bytes
    return text;
}

}  // namespace kg::sheet::chart
