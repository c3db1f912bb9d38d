/*
 * Turns pointer positions into new ends for a value-axis break and, at the release, into document
 * writes. The builder stores the axis geometry and the press state in the drag; each move maps the
 * pointer through that stored geometry, so the scale does not shift under the pointer while the
 * break changes. Snap values limit the result, and for a dragged edge the other breaks do too. The
 * writes compare the last state with the press. Snap values must be in ascending order, since the
 * bracket lookup and the edge scans both depend on it.
 */
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_break_drag.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

namespace kg::addin::overlay {
namespace {

// A vertical axis is measured from its bottom end, as chart y grows downwards: with origin 20 and
// length 200, y 70 lies 150 along.
double axis_break_drag_along(const AxisBreakGeometry& g, double q) {
    return g.horizontal ? q - g.along_origin : g.along_origin + g.along_length - q;
}

double axis_break_drag_value_at(const AxisBreakGeometry& g, double q) {
    return break_pixel_to_value(g.domain_start, g.domain_end, g.scale_breaks, axis_break_drag_along(g, q),
                                g.along_length);
}

}  // namespace

std::pair<double, double> axis_break_bracket(const std::vector<double>& snap_values, double value) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Counting strictly smaller values puts a value that equals a snap value into the interval
    // below it: with {0, 10, 40}, 10 gives (0, 10) and 25 gives (10, 40).
    const auto below = std::count_if(snap_values.begin(), snap_values.end(), [&](double v) { return v < value; });
    const auto j = static_cast<std::size_t>(below);
    return {j == 0 ? -inf : snap_values[j - 1], j == snap_values.size() ? inf : snap_values[j]};
}

std::optional<AxisBreakDrag> build_axis_break_drag(const AxisBreakGeometry& geometry, std::uint8_t mode,
                                                   std::size_t array_index, double press_x, double press_y) {
    const AxisBreakItem* item = axis_break_item(geometry, array_index);
    if (!item) return std::nullopt;
    AxisBreakDrag d;
    d.geometry = geometry;
    d.array_index = array_index;
    d.mode = mode > 2 ? 2 : mode;
    const double press = geometry.horizontal ? press_x : press_y;
    // Keeps a grabbed edge from jumping to the pointer when the press lands a few pixels beside
    // it. A whole break leaves this at 0 and uses grab_offset, which is in axis values.
    if (d.mode == 0) d.pointer_offset = break_value_to_pixel(geometry, item->domain_start) - press;
    if (d.mode == 1) d.pointer_offset = break_value_to_pixel(geometry, item->domain_end) - press;
    const double mid = (item->domain_start + item->domain_end) / 2;
    d.grab_offset = axis_break_drag_value_at(geometry, press) - mid;
    std::tie(d.bracket_low, d.bracket_high) = axis_break_bracket(geometry.snap_values, mid);
    d.press_start = d.start = item->domain_start;
    d.press_end = d.end = item->domain_end;
    return d;
}

std::pair<bool, double> axis_break_drag_move(AxisBreakDrag& d, double x, double y) {
    const AxisBreakGeometry& g = d.geometry;
    const double h = axis_break_drag_value_at(g, (g.horizontal ? x : y) + d.pointer_offset);
    const double before_start = d.start, before_end = d.end;
    if (d.mode == 2) {
        const auto [m, o] = axis_break_bracket(g.snap_values, h);
        if (!std::isfinite(m) || !std::isfinite(o)) return {false, h};
        const double u = (o - m) * 0.05;
        // Entering another interval gives up the old width: between 10 and 40, u is 1.5 and the
        // break becomes 11.5 to 38.5. The grab offset is taken anew so the next move continues
        // from this middle.
        if (m != d.bracket_low || o != d.bracket_high) {
            d.bracket_low = m, d.bracket_high = o;
            d.start = m + u, d.end = o - u;
            d.grab_offset = h - (d.start + d.end) / 2;
        } else {
            const double half = (d.end - d.start) / 2;
            double mid = h - d.grab_offset;
            mid = std::fmax(mid, m + half + u);
            // Applied last, so the upper limit wins when the break is too wide to meet both.
            mid = std::fmin(mid, o - half - u);
            d.start = mid - half, d.end = mid + half;
        }
    } else {
        const double s = d.start, e = d.end;
        const auto [t, v] = axis_break_bracket(g.snap_values, (s + e) / 2);
        // Without a gap on both sides an edge has no room to keep to.
        if (!std::isfinite(t) || !std::isfinite(v)) return {false, h};
        const double margin = (v - t) * 0.05;
        if (d.mode == 1) {
            double upper = v - margin;
            for (const double snap : g.snap_values)
                if (snap > s) {
                    // The nearest snap value above the start. It lowers the limit when the break
                    // already spans a snap value, so that its start lies below t.
                    upper = std::fmin(upper, snap);
                    break;
                }
            for (const AxisBreakItem& other : g.items)
                if (other.array_index != d.array_index && other.domain_start >= e)
                    upper = std::fmin(upper, other.domain_start);
            // The order ranks the rules: minimum width first, then the upper limit, then never
            // below the start. With snap values 10 and 40 around a break starting at 20, the
            // margin is 1.5, so a pointer at 21 gives 23 and one at 50 gives 38.5.
            d.end = std::fmax(std::fmin(std::fmax(h, s + 2 * margin), upper), s);
        } else {
            double lower = t + margin;
            for (auto it = g.snap_values.rbegin(); it != g.snap_values.rend(); ++it)
                if (*it < e) {
                    lower = std::fmax(lower, *it);
                    break;
                }
            for (const AxisBreakItem& other : g.items)
                if (other.array_index != d.array_index && other.domain_end <= s)
                    lower = std::fmax(lower, other.domain_end);
            // The mirror of the end edge: the lower limit beats the minimum width, and the start
            // never passes the end.
            d.start = std::fmin(std::fmax(std::fmin(h, e - 2 * margin), lower), e);
        }
    }
    return {d.start != before_start || d.end != before_end, h};
}

std::vector<DocumentWrite> axis_break_drag_writes(const AxisBreakDrag& d) {
    const std::string base = "axes." + d.geometry.side + ".breaks." + std::to_string(d.array_index);
    // The floor of 1 keeps the tolerance at 1e-9 or more on very small domains; a domain from 0 to
    // 200 gives 2e-7.
    const double tolerance = std::fmax(std::fabs(d.geometry.domain_end - d.geometry.domain_start), 1) * 1e-9;
    std::vector<DocumentWrite> out;
    if (std::fabs(d.start - d.press_start) > tolerance) out.push_back({base + ".domainStart", Json(d.start)});
    if (std::fabs(d.end - d.press_end) > tolerance) out.push_back({base + ".domainEnd", Json(d.end)});
    return out;
}

}  // namespace kg::addin::overlay
