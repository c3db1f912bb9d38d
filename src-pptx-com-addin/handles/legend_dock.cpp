/*
 * Turns pointer moves into a legend placement: fractions of the inner area plus a dock or the free
 * state. A drag starts at the press, takes its moves through legend_dock_move and ends in
 * legend_dock_writes; the drag struct carries all state between these calls. Each move that counts
 * updates the fractions first and then tests the zones against the current dock, so the fractions
 * go on following the pointer while docked. Pointer, zones and insets must share one pixel space
 * with the frame's corner at 0, 0.
 */
#include "src-pptx-com-addin/handles/legend_dock.h"

#include <algorithm>
#include <cmath>

namespace kg::addin::handles {

namespace {

// Moves before this count after the press never move the legend.
constexpr std::uint32_t kDeadMoves = 5;
constexpr double kStripPx = 20;
constexpr double kStickyMarginPx = 12;

bool inside(const ZoneRect& r, double px, double py, double grow = 0) {
    return r.x - grow <= px && px <= r.x + r.width + grow && r.y - grow <= py && py <= r.y + r.height + grow;
}

// Upper limit first, then the lower; a NaN limit leaves the value alone.
double limit(double v, double lo, double hi) {
    // With crossed limits the lower one wins, because it is applied last.
    if (!std::isnan(hi) && v > hi) v = hi;
    if (!std::isnan(lo) && v < lo) v = lo;
    return v;
}

}  // namespace

std::uint8_t parse_legend_anchor(std::string_view name) {
    for (std::size_t i = 0; i < kLegendAnchorNames.size(); ++i)
        if (kLegendAnchorNames[i] == name) return static_cast<std::uint8_t>(i);
    return kFreeAnchor;
}

std::uint8_t legend_anchor_index(std::string_view name) { return parse_legend_anchor(name); }

std::string_view legend_anchor_name(std::uint8_t anchor) {
    return anchor < kLegendAnchorNames.size() ? kLegendAnchorNames[anchor] : std::string_view("free");
}

std::vector<DockZone> legend_dock_zones(double width, double height, double top, double legend_width,
                                        double legend_height) {
    // A 340 by 280 frame gives thirds of 100 and 80 between the 20 px corners. The height is held
    // at 0, so in a frame under 40 px high the side zones shrink to no height instead of a
    // negative one.
    const double tw = (width - 2 * kStripPx) / 3;
    const double th = std::max(height - 2 * kStripPx, 0.0) / 3;
    const double p = legend_width, q = legend_height;
    std::vector<DockZone> zones;
    zones.reserve(12);
    for (int k = 0; k < 3; ++k) {
        const double x = kStripPx + k * tw;
        // The sticky rect reaches inwards by the legend's height here and by its width at the
        // sides, so a docked legend lets go only after a longer pull.
        zones.push_back({{x, height - kStripPx, tw, kStripPx}, {x, height - kStripPx - q, tw, q + kStripPx},
                         static_cast<std::uint8_t>(k)});
    }
    for (int k = 0; k < 3; ++k) {
        const double x = kStripPx + k * tw;
        zones.push_back({{x, top, tw, kStripPx}, {x, top, tw, q + kStripPx}, static_cast<std::uint8_t>(3 + k)});
    }
    for (int k = 0; k < 3; ++k) {
        const double y = kStripPx + k * th;
        zones.push_back({{0, y, kStripPx, th}, {0, y, p + kStripPx, th}, static_cast<std::uint8_t>(6 + k)});
    }
    for (int k = 0; k < 3; ++k) {
        const double y = kStripPx + k * th;
        zones.push_back({{width - kStripPx, y, kStripPx, th}, {width - kStripPx - p, y, p + kStripPx, th},
                         static_cast<std::uint8_t>(9 + k)});
    }
    return zones;
}

std::uint8_t legend_anchor_hit(const std::vector<DockZone>& zones, std::uint8_t current, double x, double y) {
    std::uint8_t hit = kFreeAnchor;
    // Edges are inclusive, so neighbours share a border: at width 340, x = 120 in the bottom strip
    // lies in zones 0 and 1, and 1 is returned. A later zone's entry rect likewise beats the
    // current dock's sticky rect.
    for (const DockZone& z : zones)
        if (inside(z.anchor == current ? z.sticky : z.entry, x, y)) hit = z.anchor;  // the last hit wins
    if (hit != kFreeAnchor || current == kFreeAnchor) return hit;
    // No zone was hit, so the current dock gets a last chance with its sticky rect grown by 12 px
    // on each side.
    for (const DockZone& z : zones)
        if (z.anchor == current) return inside(z.sticky, x, y, kStickyMarginPx) ? current : kFreeAnchor;
    return kFreeAnchor;
}

std::uint8_t legend_anchor_at(const std::vector<DockZone>& zones, std::uint8_t current, double x, double y,
                              double frame_width, double frame_height) {
    const std::uint8_t hit = legend_anchor_hit(zones, current, x, y);
    if (hit != kFreeAnchor) return hit;
    if (zones.empty() || (0 <= x && x <= frame_width && 0 <= y && y <= frame_height)) return kFreeAnchor;
    std::uint8_t best = kFreeAnchor;
    double best_distance = 0;
    for (const DockZone& z : zones) {
        const double d = std::hypot(x - (z.entry.x + z.entry.width / 2), y - (z.entry.y + z.entry.height / 2));
        // The strict comparison keeps the lower index when two zone centres are equally far.
        if (best == kFreeAnchor || d < best_distance) {
            best = z.anchor;
            best_distance = d;
        }
    }
    return best;
}

LegendDockDrag new_legend_dock_drag(std::string path, const LegendPlacement& start, double origin_x,
                                    double origin_y, double pointer_x, double pointer_y, const FrameInsets& insets) {
    LegendDockDrag d;
    d.grab_dx = pointer_x - origin_x;
    d.grab_dy = pointer_y - origin_y;
    const double iw = insets.inner_width(), ih = insets.inner_height();
    // An inner area without size gives fraction 0 instead of a division by zero.
    d.start_fx = iw > 0 ? (origin_x - insets.left) / iw : 0;
    d.start_fy = ih > 0 ? (origin_y - insets.top) / ih : 0;
    d.path = std::move(path);
    d.start = d.current = start;
    return d;
}

void legend_dock_follow(LegendDockDrag& drag, double x, double y, const FrameInsets& insets) {
    const double iw = insets.inner_width(), ih = insets.inner_height();
    if (!drag.moved || !(iw > 0) || !(ih > 0)) return;
    const double fx = (x - drag.grab_dx - insets.left) / iw;
    const double fy = (y - drag.grab_dy - insets.top) / ih;
    // The limits hold the origin, not the whole legend, within the frame: with left 40, right 20
    // and inner width 200 the fraction runs from -0.2 to 1.1, which is pixel 0 to 260.
    drag.current.x = limit(fx, -insets.left / iw, 1 + insets.right / iw);
    drag.current.y = limit(fy, -insets.top / ih, 1 + insets.bottom / ih);
}

DockMove legend_dock_move(LegendDockDrag& drag, double x, double y, const FrameInsets& insets,
                          const std::vector<DockZone>& zones, bool strict_zones) {
    drag.move_count += 1;
    // Four calls are only counted; the fifth is the first to act.
    if (drag.move_count < kDeadMoves) return DockMove::Ignored;
    drag.moved = true;
    // Runs once per drag. Freeing the legend before the hit test means its starting dock must be
    // caught again by the smaller entry rect, not held by the sticky one.
    if (!drag.undocked && drag.start.anchor != kFreeAnchor) {
        drag.current.x = drag.start_fx;
        drag.current.y = drag.start_fy;
        drag.current.anchor = kFreeAnchor;
        drag.undocked = true;
    }
    if (!(insets.inner_width() > 0) || !(insets.inner_height() > 0)) return DockMove::NoInnerArea;
    legend_dock_follow(drag, x, y, insets);
    const std::uint8_t a = strict_zones ? legend_anchor_hit(zones, drag.current.anchor, x, y)
                                        : legend_anchor_at(zones, drag.current.anchor, x, y, insets.width, insets.height);
    const std::uint8_t old = drag.current.anchor;
    // Docking or letting go. A freed legend keeps the layout of its last dock, as only a dock sets
    // it.
    if ((a == kFreeAnchor) != (old == kFreeAnchor)) {
        drag.current.anchor = a;
        if (a != kFreeAnchor) drag.current.horizontal = a < 6;
        return DockMove::DockChanged;
    }
    if (a == kFreeAnchor) return DockMove::Moved;
    drag.current.horizontal = a < 6;
    drag.current.anchor = a;
    return a != old ? DockMove::DockChanged : DockMove::Moved;
}

LegendOrigin legend_dock_position(const LegendDockDrag& drag, const FrameInsets& insets) {
    // Inverse of the fractions in legend_dock_follow: left 40, inner width 200 and x 0.5 give 140.
    // The dock is not considered.
    return {insets.left + drag.current.x * insets.inner_width(), insets.top + drag.current.y * insets.inner_height()};
}

HandleWrites legend_dock_writes(const LegendDockDrag& drag) {
    if (!drag.moved) return {};
    // Compares position, dock and layout exactly; one difference writes all four keys.
    if (drag.current == drag.start) return {};
    return {{drag.path + ".x", drag.current.x},
            {drag.path + ".y", drag.current.y},
            {drag.path + ".position", std::string(legend_anchor_name(drag.current.anchor))},
            {drag.path + ".orientation", std::string(drag.current.horizontal ? "horizontal" : "vertical")}};
}

}  // namespace kg::addin::handles
