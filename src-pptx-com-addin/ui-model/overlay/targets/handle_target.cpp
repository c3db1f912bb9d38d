/*
 * Answers geometric questions about one handle target: its box or point, its drawn size, whether a
 * pixel hits it, and how far a list of handles extends a rectangle. Targets with a box are hit by
 * that box, while value handles get an area around their point from glyph size, factor and DPI
 * scale. Hit testing and the extent share the same half-size helper, so the grabbed area follows
 * the drawn one. Target positions are converted to pixels through the view before they are
 * compared.
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"

#include <cmath>
#include <type_traits>

namespace kg::addin::overlay {

namespace {

// Tells object targets from value handles by the presence of a member called `box`, so naming a
// field that way changes how a type is anchored and hit.
template <class T>
concept HasTargetBox = requires(const T& t) { t.box; };

}  // namespace

// This list must name the same kinds as those with a `box` member, since `target_box` decides by
// the member and not by the index.
bool is_object_target(const HandleTarget& t) {
    switch (t.index()) {
        case 3: case 4: case 10: case 11: case 13: case 15: case 16: return true;
        default: return false;
    }
}

std::optional<chart::Rect> target_box(const HandleTarget& t) {
    return std::visit(
        [](const auto& v) -> std::optional<chart::Rect> {
            if constexpr (HasTargetBox<std::decay_t<decltype(v)>>) return v.box;
            else return std::nullopt;
        },
        t);
}

// A type with neither `box` nor `at` fails to compile here.
OverlayPoint target_anchor_point(const HandleTarget& t) {
    return std::visit(
        [](const auto& v) -> OverlayPoint {
            if constexpr (HasTargetBox<std::decay_t<decltype(v)>>)
                return {v.box.x + v.box.width * 0.5, v.box.y + v.box.height * 0.5};
            else return v.at;
        },
        t);
}

bool handle_targets_equal(const HandleTarget& a, const HandleTarget& b) { return a == b; }

// Sizes are chosen by variant index, so reordering the alternatives makes `std::get` throw or
// picks another kind's size. None is also the answer for object targets.
std::optional<chart::Size> target_glyph_size(const HandleTarget& t) {
    switch (t.index()) {
        case 1: return std::get<1>(t).across ? chart::Size{14, 8} : chart::Size{8, 14};
        case 2: return std::get<2>(t).across ? chart::Size{14, 8} : chart::Size{8, 14};
        case 5: return std::get<5>(t).across ? chart::Size{20, 12} : chart::Size{12, 20};
        case 8:
            if (std::get<8>(t).shape == 2) return chart::Size{16, 16};
            return std::nullopt;
        case 12: return chart::Size{std::get<12>(t).width, std::get<12>(t).height};
        case 14: return chart::Size{15, 15};
        default: return std::nullopt;
    }
}

double target_glyph_factor(const HandleTarget& t) { return t.index() == 1 || t.index() == 2 ? 1.25 : 1.5; }

double target_hit_scale(const OverlayView& view, const HandleTarget& t) {
    const double s = overlay_dpi_scale(view);
    return t.index() == 7 ? s : 1.5 * s;
}

// At scale 1 a 14 × 8 axis glyph gives 14 × 1.25 / 2 = 8.75 by 5.
chart::Size target_half_extent(const OverlayView& view, const HandleTarget& t, double width, double height) {
    const double k = overlay_dpi_scale(view) * target_glyph_factor(t) * 0.5;
    return {width * k, height * k};
}

namespace {

bool target_in_box(double x, double y, double left, double top, double right, double bottom) {
    return left <= x && x <= right && top <= y && y <= bottom;
}

// Half the drawn size of a value handle in pixels: its glyph's, or a
// circle's radius of 4 times the hit scale (a square of that half-size
// where a box is asked for).
chart::Size value_handle_half_extent(const OverlayView& view, const HandleTarget& t) {
    if (const std::optional<chart::Size> size = target_glyph_size(t))
        return target_half_extent(view, t, size->width, size->height);
    // At scale 1 the radius is 6, or 4 for an annotation handle.
    const double r = 4 * target_hit_scale(view, t);
    return {r, r};
}

}  // namespace

bool target_hit(const HandleTarget& t, const OverlayView& view, double tolerance, double x, double y) {
    if (const std::optional<chart::Rect> box = target_box(t)) {
        const OverlayPoint a = view.to_px({box->x, box->y});
        const OverlayPoint b = view.to_px({box->right(), box->bottom()});
        // The corners are sorted after conversion, so a box with negative width or height still
        // has a proper range.
        return target_in_box(x, y, std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y));
    }
    // The tolerance is added in pixels after scaling, so it does not grow with the DPI.
    const OverlayPoint c = view.to_px(target_anchor_point(t));
    const chart::Size half = value_handle_half_extent(view, t);
    if (target_glyph_size(t)) return std::fabs(x - c.x) <= half.width + tolerance && std::fabs(y - c.y) <= half.height + tolerance;
    return std::hypot(x - c.x, y - c.y) <= half.width + tolerance;
}

// `s` sets only the width of the search zone; handle sizes use the view's own scale.
chart::Rect handle_targets_extent(const std::vector<HandleTarget>& targets, const OverlayView& view, double s,
                                  chart::Rect rect) {
    const double grow = 12 * s;
    // The zone comes from the original rectangle and stays fixed, so the result does not depend on
    // target order and one handle cannot pull in the next.
    const double zone_l = rect.x - grow, zone_t = rect.y - grow;
    const double zone_r = rect.right() + grow, zone_b = rect.bottom() + grow;
    double l = rect.x, t = rect.y, r = rect.right(), b = rect.bottom();
    for (const HandleTarget& target : targets) {
        if (is_object_target(target)) continue;
        const OverlayPoint c = view.to_px(target_anchor_point(target));
        const chart::Size half = value_handle_half_extent(view, target);
        // With a rectangle ending at x = 100 and s = 1, the zone ends at 112. A circle of radius 6
        // centred at 110 spans 104 to 116 and moves the right edge to 116; centred at 118 it only
        // touches the zone and is skipped.
        const double bl = c.x - half.width, bt = c.y - half.height, br = c.x + half.width, bb = c.y + half.height;
        // Comparisons with NaN fail, so a NaN box neither overlaps nor grows.
        if (!(bl < zone_r && zone_l < br && bt < zone_b && zone_t < bb)) continue;
        l = std::fmin(l, bl);
        t = std::fmin(t, bt);
        r = std::fmax(r, br);
        b = std::fmax(b, bb);
    }
    return {l, t, r - l, b - t};
}

}  // namespace kg::addin::overlay
