/*
 * Supplies the geometry of a frame's eight grips and of the orientation arrow, without keeping any
 * state. Grip codes are shared throughout: 0 to 3 are the top-left, top-right, bottom-left and
 * bottom-right corners, 4 to 7 the top, bottom, left and right sides. Hit testing measures against
 * the same polylines that frame_handle_polyline returns, so the two cannot drift apart, and
 * resize_frame_by_handle uses the code to decide which edges move.
 */
#include "src-pptx-com-addin/handles/frame_handles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace kg::addin::handles {

namespace {

// The smallest of the values, a NaN never winning.
double min_of(std::initializer_list<double> values) {
    // fmin returns the other operand when one is NaN, so this seed gives way to the first real
    // number. If all are NaN the result is NaN, which the callers' fmax turns into 0.
    double best = std::numeric_limits<double>::quiet_NaN();
    for (double v : values) best = std::fmin(best, v);
    return best;
}

double grip_segment_distance(double x, double y, PixelPoint p, PixelPoint q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    // Clamping t keeps the nearest point between p and q. A segment of zero length leaves t at 0
    // and gives the distance to p.
    if (len2 > 0) t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(x - (p.x + t * dx), y - (p.y + t * dy));
}

}  // namespace

std::vector<PixelPoint> frame_handle_polyline(const PixelBox& f, std::uint8_t kind, double arm, double bar) {
    const double w = f.right - f.left, h = f.bottom - f.top;
    if (kind <= 3) {
        // An arm takes at most a quarter of the shorter side, so neighbouring corners stay apart:
        // in a 200 by 80 frame an arm of 30 becomes 20. An inverted frame gives 0 rather than a
        // negative length.
        const double a = std::fmax(min_of({arm, w / 4, h / 4, w / 2, h / 2}), 0.0);
        const bool right = kind == 1 || kind == 3, bottom = kind >= 2;
        const PixelPoint corner{right ? f.right : f.left, bottom ? f.bottom : f.top};
        return {{corner.x, corner.y + (bottom ? -a : a)}, corner, {corner.x + (right ? -a : a), corner.y}};
    }
    if (kind == 4 || kind == 5) {
        // Half the bar, capped at a sixth of the side, so the bar covers at most a third of it: a
        // bar of 40 on a 60 px side is drawn 20 px long.
        const double b = std::fmax(min_of({bar / 2, w / 6}), 0.0);
        const double cx = (f.left + f.right) / 2, y = kind == 4 ? f.top : f.bottom;
        return {{cx - b, y}, {cx + b, y}};
    }
    const double b = std::fmax(min_of({bar / 2, h / 6}), 0.0);
    const double cy = (f.top + f.bottom) / 2, x = kind == 6 ? f.left : f.right;
    return {{x, cy - b}, {x, cy + b}};
}

std::uint8_t hit_frame_handle(const PixelBox& frame, std::span<const std::uint8_t> kinds, double x, double y,
                              double arm, double bar, double tolerance) {
    // The first grip within tolerance wins, not the nearest, so the order of kinds sets the
    // priority where grips overlap.
    for (std::uint8_t kind : kinds) {
        const std::vector<PixelPoint> line = frame_handle_polyline(frame, kind, arm, bar);
        for (std::size_t i = 1; i < line.size(); ++i)
            if (grip_segment_distance(x, y, line[i - 1], line[i]) <= tolerance) return kind;
    }
    return kNoFrameHandle;
}

// A side grip stays only if its edge lies more than the tolerance away from the same edge of the
// reference, in either direction. Corner codes are kept whatever the gap, and without a reference
// nothing is filtered.
std::vector<std::uint8_t> kept_frame_handles(const std::vector<std::uint8_t>& codes, const PixelBox& frame,
                                             const std::optional<PixelBox>& reference, double tolerance) {
    if (!reference) return codes;
    std::vector<std::uint8_t> kept;
    kept.reserve(codes.size());
    for (const std::uint8_t code : codes) {
        double gap = 0;
        switch (code) {
            case 4: gap = std::fabs(reference->top - frame.top); break;
            case 5: gap = std::fabs(frame.bottom - reference->bottom); break;
            case 6: gap = std::fabs(reference->left - frame.left); break;
            case 7: gap = std::fabs(frame.right - reference->right); break;
            default: kept.push_back(code); continue;
        }
        // A gap that is not a number drops the grip.
        if (gap > tolerance) kept.push_back(code);
    }
    return kept;
}

std::vector<std::uint8_t> filter_side_grips(const PixelBox& grip_box, const PixelBox& other, double threshold) {
    return kept_frame_handles({0, 1, 2, 3, 4, 5, 6, 7}, grip_box, other, threshold);
}

}  // namespace kg::addin::handles

namespace kg::addin::handles {

FrameResize resize_frame_by_handle(const FrameRect& start, std::uint8_t kind, const FrameRect& content,
                                   const FrameRect& shown, const PixelBox& insets) {
    double left = start.x, top = start.y, right = start.x + start.width, bottom = start.y + start.height;
    const auto moves = [kind](std::initializer_list<std::uint8_t> kinds) {
        for (const std::uint8_t k : kinds)
            if (k == kind) return true;
        return false;
    };
    // A moving edge goes to the content's edge plus its inset, but stops where the frame would
    // become narrower or lower than kMinFrameSidePx. No code moves two opposite edges, so the
    // limit is measured from an edge still at its start position.
    if (moves({0, 2, 6})) left = std::min(content.x - insets.left, right - kMinFrameSidePx);
    if (moves({0, 1, 4})) top = std::min(content.y - insets.top, bottom - kMinFrameSidePx);
    if (moves({1, 3, 7})) right = std::max(content.x + content.width + insets.right, left + kMinFrameSidePx);
    if (moves({2, 3, 5})) bottom = std::max(content.y + content.height + insets.bottom, top + kMinFrameSidePx);
    FrameResize out{{left, top, right - left, bottom - top}, false};
    const double diff = std::max({std::fabs(out.frame.x - shown.x), std::fabs(out.frame.y - shown.y),
                                  std::fabs(out.frame.width - shown.width), std::fabs(out.frame.height - shown.height)});
    // Compared with the frame now shown, not the start, so moves under 0.05 px do not count as a
    // change.
    out.changed = diff >= 0.05;
    return out;
}

std::vector<PixelBox> rect_minus_hole(const PixelBox& r, const std::optional<PixelBox>& hole) {
    if (!hole) return {r};
    const PixelBox h{std::max(hole->left, r.left), std::max(hole->top, r.top), std::min(hole->right, r.right),
                     std::min(hole->bottom, r.bottom)};
    std::vector<PixelBox> out;
    // The top and bottom bands take the full width and the side bands only the height of the hole,
    // so none overlap. For a 100 by 100 box at the origin and a hole from (20, 30) to (60, 50),
    // the sides are 20 and 40 wide and 20 high. Empty bands are dropped.
    for (const PixelBox& band : {PixelBox{r.left, r.top, r.right, h.top}, PixelBox{r.left, h.bottom, r.right, r.bottom},
                                 PixelBox{r.left, h.top, h.left, h.bottom}, PixelBox{h.right, h.top, r.right, h.bottom}})
        if (band.right > band.left && band.top < band.bottom) out.push_back(band);
    return out;
}

std::vector<kg::PointF> arc_points(double cx, double cy, double s, std::uint32_t n, std::uint32_t i0, std::uint32_t i1) {
    std::vector<kg::PointF> out;
    if (n == 0 || i0 > i1) return out;
    constexpr double kQuarter = std::numbers::pi / 2;
    out.reserve(std::size_t(i1 - i0) + 1);
    // The 64-bit counter lets the loop end even when i1 is the largest 32-bit value. Index 0 lies
    // straight above the centre and index n straight to its right, with y growing downwards.
    for (std::uint64_t i = i0; i <= i1; ++i) {
        const double phi = double(i) * kQuarter / n - kQuarter;
        out.push_back({float(cx + std::cos(phi) * 16 * s), float(cy + std::sin(phi) * 16 * s)});
    }
    return out;
}

OrientationArrow orientation_arrow_geometry(double x, double y, double u, bool arrow_at_start) {
    constexpr double pi = std::numbers::pi;
    const double r = 16 * u;
    OrientationArrow out;
    for (const kg::PointF& p : arc_points(x, y, u, 12, 0, 12)) out.arc.push_back({p.x, p.y});
    // The tip is the middle point: at the arc's right end the head points down, at its top end it
    // points left.
    if (!arrow_at_start) out.head = {{x + r - 4 * u, y - 5 * u}, {x + r, y}, {x + r + 4 * u, y - 5 * u}};
    else out.head = {{x + 5 * u, y - r - 4 * u}, {x + r * std::cos(pi / 2), y - r}, {x + 5 * u, y - r + 4 * u}};
    return out;
}

// Names must match exactly: plain "bar" and "area" give false although their stacked forms give
// true.
bool has_orientation_arrow(std::string_view t) {
    for (const std::string_view k : {"line", "mekko", "combo", "barMekko", "waterfall", "stackedBar", "stackedArea",
                                     "clusteredBar", "stackedBar100", "stackedArea100"})
        if (t == k) return true;
    return false;
}

}  // namespace kg::addin::handles
