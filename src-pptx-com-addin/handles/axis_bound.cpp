/*
 * Turns pointer moves on one end of a value axis into a custom bound. new_axis_bound_drag works
 * out once which steps to snap to. For each move, check_axis_bound maps the pointer through the
 * scale frozen at the start, lets snap_axis_bound pick a value and runs the refusal tests;
 * axis_bound_writes then compares the outcome with the starting bound. All state sits in the
 * AxisBoundDrag passed in, and a refused move alters only its reason, so the last accepted bound
 * survives for the anchor and the write.
 */
#include "src-pptx-com-addin/handles/axis_bound.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <string>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/axis/tick_steps.h"

namespace kg::addin::handles {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The smallest value, NaN passed over (NaN when all are).
double min_ignoring_nan(const std::vector<double>& values) {
    double out = kNaN;
    for (double v : values)
        if (!std::isnan(v) && (std::isnan(out) || v < out)) out = v;
    return out;
}

// An infinite logarithm saturates at a 32-bit limit, and the wider return type leaves room for
// k_hi - 3 without overflow.
std::int64_t clamped_exponent(double k) { return saturating_cast<std::int32_t>(k); }

// A value to try as the bound, with the largest snap step that yields it, which settles ties in
// distance.
struct Candidate {
    double value;
    double step;
};

}  // namespace

std::string_view axis_side_name(std::uint8_t side) {
    switch (side) {
        case 0: return "left";
        case 1: return "right";
        case 2: return "top";
        default: return "bottom";
    }
}

// Differs from range_axis_draggable only in line and scatter, which can be dragged but do not keep
// zero.
bool range_axis_keeps_zero(std::string_view chart_type, std::string_view axis_id) {
    if (axis_id != "primaryRange" && axis_id != "secondaryRange") return false;
    constexpr std::array<std::string_view, 8> kTypes = {"bar", "area", "combo", "barMekko", "waterfall",
                                                        "stackedBar", "stackedArea", "clusteredBar"};
    return std::find(kTypes.begin(), kTypes.end(), chart_type) != kTypes.end();
}

bool range_axis_draggable(std::string_view chart_type, std::string_view axis_id) {
    if (axis_id != "primaryRange" && axis_id != "secondaryRange") return false;
    constexpr std::array<std::string_view, 10> kTypes = {"bar",        "area",       "line",        "combo",
                                                         "barMekko",   "waterfall",  "stackedBar",  "stackedArea",
                                                         "clusteredBar", "scatter"};
    return std::find(kTypes.begin(), kTypes.end(), chart_type) != kTypes.end();
}

// A NaN step fails the comparison and is dropped. With steps 20 and 50 and a span of 10 nothing
// fits, so the result is 20 alone.
std::vector<double> steps_within_span(const std::vector<double>& steps, double a, double b) {
    const double span = std::fabs(b - a);
    std::vector<double> out;
    for (double s : steps)
        if (s <= span) out.push_back(s);
    if (out.empty() && !steps.empty()) out.push_back(min_ignoring_nan(steps));
    return out;
}

double round_via_decimal_text(double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    // Fixed notation of a finite double: at most 309 integer digits, a sign,
    // a point and 11 decimals.
    std::array<char, 352> text{};
    const auto printed = std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed, 11);
    if (printed.ec != std::errc()) return v;
    double back = 0;
    const auto parsed = std::from_chars(text.data(), printed.ptr, back);
    if (parsed.ec != std::errc() || parsed.ptr != printed.ptr) return v;
    return back;
}

AxisBoundDrag new_axis_bound_drag(AxisBoundInput input) {
    AxisBoundDrag drag;
    const double lo = input.scale.lo, hi = input.scale.hi;
    const std::vector<double> fitting = steps_within_span(input.tick_steps, lo, hi);
    std::vector<double> steps = fitting;
    const double span = std::fabs(hi - lo);
    const double diff = hi - lo;
    if (diff != 0 && !std::isnan(diff)) {
        // The decades from a 40th of the span to the span: at most four.
        // A span so small that a 40th of it is 0 would start them at the
        // lowest exponent (billions of decades), so they start no lower
        // than three below the top.
        const std::int64_t k_hi = clamped_exponent(std::ceil(std::log10(span)));
        const std::int64_t k_lo = std::max(clamped_exponent(std::floor(std::log10(span / 40))), k_hi - 3);
        for (std::int64_t k = k_lo; k <= k_hi; ++k)
            for (double m : {1.0, 2.0, 2.5, 4.0, 5.0, 8.0}) {
                double s = kg::chart::nice_step(m, static_cast<int>(k));
                if (std::isfinite(s) && s != 0) s = round_via_decimal_text(s);
                steps.push_back(s);
            }
    }
    for (double s : steps) {
        if (std::find(drag.snap_steps.begin(), drag.snap_steps.end(), s) != drag.snap_steps.end()) continue;
        drag.snap_steps.push_back(s);
    }
    // Keeps the steps that cut the span into 1 to 40 parts: for a span of 100 these run from 2.5
    // to 100, while 2 (50 parts) goes. The negated test also drops NaN. A zero span leaves
    // nothing, and snapping then relies on fallback_step.
    std::erase_if(drag.snap_steps, [&](double s) { return !(s > 0 && span >= s && span / s <= 40); });

    // The intervals count only when the axis offered no steps, and a 0 is passed over like an
    // unset one. snap_axis_bound uses the fallback only if snap_steps is empty.
    if (!fitting.empty()) drag.fallback_step = min_ignoring_nan(fitting);
    else if (input.preferred_tick_interval && *input.preferred_tick_interval != 0)
        drag.fallback_step = *input.preferred_tick_interval;
    else if (input.custom_tick_interval && *input.custom_tick_interval != 0)
        drag.fallback_step = *input.custom_tick_interval;
    else drag.fallback_step = 1;

    drag.working_custom_min = input.start_custom_min;
    drag.working_custom_max = input.start_custom_max;
    // Moved last, because the lines above still read from input.
    drag.input = std::move(input);
    return drag;
}

double snap_axis_bound(const AxisBoundDrag& drag, double x, const TickStepProbe& probe) {
    std::vector<double> steps = drag.snap_steps;
    if (steps.empty() && drag.fallback_step > 0) steps.push_back(drag.fallback_step);
    if (steps.empty()) return x;

    std::vector<Candidate> candidates;
    for (double s : steps) {
        // Nearest multiple of s; its two neighbours join it so there is a choice when the tick
        // test turns it down. For x = 47 and s = 10, n is 5 and the values are 40, 50 and 60.
        const double n = std::floor(x / s + 0.5);
        for (double value : {(n - 1) * s, n * s, (n + 1) * s}) {
            value = round_via_decimal_text(value);
            // Several steps can give one value, and the largest is remembered. At x = 45 with
            // steps 10 and 25, 40 and 50 are equally far, but 50 carries step 25 and is tried
            // first.
            auto same = std::find_if(candidates.begin(), candidates.end(),
                                     [&](const Candidate& c) { return c.value == value; });
            if (same == candidates.end()) candidates.push_back({value, s});
            else same->step = std::max(same->step, s);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        const double da = std::fabs(a.value - x), db = std::fabs(b.value - x);
        if (da != db) return da < db;
        return std::strong_order(b.step, a.step) < 0;  // larger step first
    });

    const double lo_v = nan_min(drag.input.scale.lo, drag.input.scale.hi);
    const double hi_v = nan_max(drag.input.scale.lo, drag.input.scale.hi);
    for (const Candidate& c : candidates) {
        const double g = c.value;
        // The end that is not dragged stays at its frozen value; a candidate on or past it would
        // leave no range and is skipped.
        const double a = drag.input.is_max ? lo_v : g;
        const double b = drag.input.is_max ? g : hi_v;
        if (!(a < b)) continue;
        const std::optional<std::vector<double>> ticks = probe ? probe(a, b) : std::nullopt;
        // Without a probe, or when it has no answer, the nearest candidate that leaves a range is
        // taken untested.
        if (!ticks) return g;
        if (!std::isfinite(g)) continue;
        for (double t : *ticks) {
            if (!(t > 0)) continue;
            // The bound must fall on a tick: 50 passes with ticks of 25 (q = 2) but not with ticks
            // of 20 (q = 2.5). The tolerance absorbs division error.
            const double q = g / t;
            if (std::fabs(q - std::round(q)) <= 1e-6) return g;
        }
    }
    // Nothing passed, so the nearest value goes back even if it lies past the other end;
    // check_axis_bound still runs its own tests on it.
    return candidates.front().value;
}

bool check_axis_bound(AxisBoundDrag& drag, double x, double y, const TickStepProbe& probe) {
    const AxisGeometry& scale = drag.input.scale;
    const double pixels = scale.pixel_end - scale.pixel_start;
    if (pixels == 0) {
        drag.reason = kInvalidRawValue;
        return false;
    }
    auto refuse = [&](std::string_view reason) {
        drag.reason = reason;
        return false;
    };
    // The frozen pixels exclude the offset of horizontal axes, so it comes off the pointer first.
    // With values 0 to 100 at pixels 300 to 100, a pointer at y = 150 gives 100 * (-150 / -200) =
    // 75.
    const double pos = axis_side_is_vertical(scale.side) ? y : x - scale.offset;
    const double raw = scale.lo + (scale.hi - scale.lo) * (pos - scale.pixel_start) / pixels;
    if (!std::isfinite(raw)) return refuse(kInvalidRawValue);
    const double d = snap_axis_bound(drag, raw, probe);

    const double data_lo = drag.input.data_lo, data_hi = drag.input.data_hi;
    const double width = std::fabs(data_hi - data_lo);
    // Data narrower than 1 is measured by its largest absolute value, at least 1, so flat data
    // still leaves room to drag. For data 0 to 80 the cap is 8000 around a mid of 40: the maximum
    // may reach 4040, the minimum -3960.
    const double magnitude = width >= 1 ? width : std::max({std::fabs(data_hi), std::fabs(data_lo), 1.0});
    const double cap = magnitude * 100;
    const double mid = (data_lo + data_hi) / 2;
    // The first test to fail supplies the reason, so their order matters. A bound equal to the
    // edge of the data is accepted; one equal to the other custom bound is refused, as the range
    // would be empty.
    if (drag.input.is_max) {
        if (data_hi > d) return refuse(kMaxClipsData);
        if (d > mid + cap / 2) return refuse(kMaxMagnitudeCap);
        if (drag.working_custom_min && d - *drag.working_custom_min <= 0) return refuse(kCrossesOtherBound);
        if (std::fabs(d) > 1e15) return refuse(kAbsoluteMaximum);
        // Goes beyond the first test only when zero is included: for data from -80 to -20, a
        // maximum of -10 clips nothing but is refused here.
        if ((drag.input.include_zero ? std::max(data_hi, 0.0) : data_hi) > d) return refuse(kMaxBelowDataOrZero);
        drag.working_custom_max = d;
    } else {
        if (d > data_lo) return refuse(kMinClipsData);
        if (d < mid - cap / 2) return refuse(kMinMagnitudeCap);
        if (drag.working_custom_max && *drag.working_custom_max - d <= 0) return refuse(kCrossesOtherBound);
        if (std::fabs(d) > 1e15) return refuse(kAbsoluteMaximum);
        if (d > (drag.input.include_zero ? std::min(data_lo, 0.0) : data_lo)) return refuse(kMinAboveDataOrZero);
        drag.working_custom_min = d;
    }
    drag.reason.reset();
    drag.result = d;
    return true;
}

PixelPoint axis_handle_anchor(const AxisBoundDrag& drag, const AxisGeometry& geometry) {
    const bool is_max = drag.input.is_max;
    const double end = is_max ? geometry.pixel_end : geometry.pixel_start;
    const bool vertical = axis_side_is_vertical(geometry.side);
    PixelPoint p = vertical ? PixelPoint{geometry.axis_x, end} : PixelPoint{end + geometry.offset, geometry.axis_y};
    // The last accepted bound, or before that the starting custom bound, is placed on the frozen
    // scale even if the axis now shows another range. Without either, the handle stays at the
    // current end of the axis.
    std::optional<double> b = drag.result;
    if (!b) b = is_max ? drag.working_custom_max : drag.working_custom_min;
    if (b && std::isfinite(*b)) {
        const AxisGeometry& frozen = drag.input.scale;
        const double fraction = frozen.lo == frozen.hi ? 0.5 : (*b - frozen.lo) / (frozen.hi - frozen.lo);
        const double position = frozen.pixel_start + (frozen.pixel_end - frozen.pixel_start) * fraction;
        if (vertical) p.y = position;
        else p.x = geometry.offset + position;
    }
    return p;
}

HandleWrites axis_bound_writes(const AxisBoundDrag& drag) {
    const bool is_max = drag.input.is_max;
    const std::string path = "axes." + std::string(axis_side_name(drag.input.scale.side)) + ".labels." +
                             (is_max ? "customMax" : "customMin");
    const std::optional<double>& working = is_max ? drag.working_custom_max : drag.working_custom_min;
    const std::optional<double>& start = is_max ? drag.input.start_custom_max : drag.input.start_custom_min;
    if (working) {
        if (start && *start == *working) return {};
        return {HandleWrite{path, *working}};
    }
    if (start) return {HandleWrite{path, NullValue{}}};
    return {};
}

}  // namespace kg::addin::handles
