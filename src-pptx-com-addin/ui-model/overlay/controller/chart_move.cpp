/*
 * Turns the pointer's position into the offset of moved charts or the box of a resized one. Each
 * step starts again from the box and the press point it is given, not from the previous step's
 * result, so snapping and clamping do not build up over a gesture. The unsnapped box is built
 * first and then handed to the snapping code, with guides and grid switched off when the keys say
 * so. Nothing is stored between calls.
 */
#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"

#include <algorithm>
#include <cmath>

namespace kg::addin::overlay {

namespace {

constexpr double kMinBox = 36;

// These grips move the left edge and hold the right one; without centring, the other grips leave
// the left edge where it is.
bool left_side(std::uint8_t g) { return g == 0 || g == 2 || g == 6; }
bool top_side(std::uint8_t g) { return g == 0 || g == 1 || g == 4; }

SnapSettings switched(SnapSettings s, bool on) {
    if (!on) s.guides_enabled = s.grid_enabled = false;
    return s;
}

}  // namespace

bool chart_move_copy_mode(bool copy, ChartModifiers m, const MoveKeyRules& r, bool pointer_moved) {
    // With rule 9 on, a key change alone leaves the mode as it was: pressing Ctrl over a resting
    // pointer starts a copy only at the next move.
    if (!r[4] || (!pointer_moved && r[9])) return copy;
    if ((m.ctrl && r[1]) || (m.shift && r[2])) return true;
    return m.alt && r[3];
}

ChartMoveStep chart_move_step(OverlayPoint pointer_pt, OverlayPoint press_pt, const chart::Rect& moved_box,
                              ChartModifiers m, const MoveKeyRules& r, const SnapSettings& settings,
                              const std::vector<chart::Rect>& others) {
    ChartMoveStep step;
    step.raw_offset = {pointer_pt.x - press_pt.x, pointer_pt.y - press_pt.y};
    OverlayPoint offset = step.raw_offset;
    bool snap_x = true, snap_y = true, on = true;
    if (m.shift) {
        // The longer travel wins, and a tie goes to x: (30, -12) becomes (30, 0).
        if (std::fabs(offset.x) >= std::fabs(offset.y)) offset.y = 0;
        else offset.x = 0;
        // The locked axis must not snap, or a guide would pull the box off its line. With no
        // travel at all both axes may snap.
        snap_x = offset.x != 0 || offset.y == 0;
        snap_y = offset.y != 0 || offset.x == 0;
        // This comes down to rule 6, or rule 5 with Ctrl held. Neither applies under the default
        // rules, which leaves Alt to stop snapping.
        if ((r[5] && (m.ctrl || r[6])) || (!r[5] && r[6])) on = false;
        else on = !(m.alt && r[7]);
    } else {
        on = !((m.ctrl && r[5]) || (m.alt && r[7]));
    }
    const chart::Rect shifted{moved_box.x + offset.x, moved_box.y + offset.y, moved_box.width, moved_box.height};
    MoveSnap snap = snap_move(shifted, switched(settings, on), others, snap_x, snap_y);
    step.offset = {offset.x + snap.dx, offset.y + snap.dy};
    step.snap_lines = std::move(snap.guides);
    step.snap_off = !on;
    return step;
}

FrameResizeStep frame_resize_step(const chart::Rect& from, OverlayPoint grab, OverlayPoint p, std::uint8_t g,
                                  ChartModifiers m, const SnapSettings& settings,
                                  const std::vector<chart::Rect>& others) {
    // The pointer where the grip was pressed: the frame as it was. Snapped
    // there, an edge near a guide moved to it and a press and release on a
    // grip, without a move, resized the chart.
    if (p == grab) {
        FrameResizeStep still;
        still.frame_box = still.to = from;
        return still;
    }
    // Doubling keeps the dragged edge under the pointer while the box grows about its centre: 10
    // points of travel add 20 to the width, 10 on each side.
    const double k = m.ctrl ? 2 : 1;
    const double sx = left_side(g) ? -1 : 1, sy = top_side(g) ? -1 : 1;
    double w = from.width, h = from.height;
    // The side's sign makes outward travel positive: a left grip dragged from x 100 to 80 adds 20
    // to the width. The minimum stops the box from turning inside out when the pointer crosses the
    // opposite edge.
    if (g != 4 && g != 5) w = std::max(k * sx * (p.x - grab.x) + from.width, kMinBox);
    if (g != 6 && g != 7) h = std::max(k * sy * (p.y - grab.y) + from.height, kMinBox);
    if (m.shift && g <= 3 && from.width > 0 && from.height > 0) {
        const double rw = w / from.width, rh = h / from.height;
        double s = std::isnan(rw) ? rh : std::isnan(rh) ? rw : std::max(rw, rh);
        // The clamps above act on each side alone, so the shared scale needs its own floor. A 200
        // by 100 box cannot go below 0.36, which is 72 by 36.
        s = std::max(s, kMinBox / std::min(from.width, from.height));
        w = s * from.width;
        h = s * from.height;
    }
    double x = from.x, y = from.y;
    if (m.ctrl) {
        x = from.x + (from.width - w) * 0.5;
        y = from.y + (from.height - h) * 0.5;
    } else {
        // The position comes last, from the final size, so the opposite edge stays put even when
        // the minimum or the aspect lock has changed the size.
        if (left_side(g)) x = from.x + from.width - w;
        if (top_side(g)) y = from.y + from.height - h;
    }
    FrameResizeStep step;
    step.frame_box = {x, y, w, h};
    ResizeSnap snap = snap_resize(from, g, m.shift, m.ctrl, step.frame_box, switched(settings, !m.alt), others);
    step.to = snap.rect;
    step.snap_lines = std::move(snap.guides);
    return step;
}

PlotResizeStep plot_resize_step(const chart::Rect& from, const chart::Rect& pf, const FrameMargins& margins,
                                OverlayPoint grab, OverlayPoint p, std::uint8_t g, ChartModifiers m,
                                const SnapSettings& settings, const std::vector<chart::Rect>& others) {
    // The pointer where the grip was pressed: the plot box and the frame as
    // they were, as for a frame grip (a plot edge near a guide snapped to it
    // there, and so did the frame around it, without a move).
    if (p == grab) {
        PlotResizeStep still;
        still.plot_to = pf;
        still.frame_box = still.to = from;
        return still;
    }
    const double sx = left_side(g) ? -1 : 1, sy = top_side(g) ? -1 : 1;
    double w = pf.width, h = pf.height;
    if (g != 4 && g != 5) w = std::max(sx * (p.x - grab.x) + pf.width, kMinBox);
    if (g != 6 && g != 7) h = std::max(sy * (p.y - grab.y) + pf.height, kMinBox);
    const chart::Rect raw{left_side(g) ? pf.x + pf.width - w : pf.x, top_side(g) ? pf.y + pf.height - h : pf.y, w, h};
    // Only the plot box is snapped. The frame is derived from it afterwards, so the frame's own
    // edges are not matched to guides.
    ResizeSnap snap = snap_resize(pf, g, false, false, raw, switched(settings, !m.alt), others);
    PlotResizeStep step;
    step.plot_to = snap.rect;
    step.snap_lines = std::move(snap.guides);
    step.frame_box = handles::resize_frame_by_handle(from, g, raw, from, frame_insets_of(margins)).frame;
    step.to = handles::resize_frame_by_handle(from, g, step.plot_to, from, frame_insets_of(margins)).frame;
    return step;
}

// The floor on the scale caps the distance at 700 points for a zero or tiny scale; at 2 pixels per
// point it is 3.5.
double snap_threshold_pt(double pixels_per_point) { return 7 / std::max(pixels_per_point, 0.01); }

bool move_unchanged(OverlayPoint o) { return std::fabs(o.x) < 0.25 && std::fabs(o.y) < 0.25; }

bool resize_unchanged(const chart::Rect& a, const chart::Rect& b) {
    return std::fabs(a.x - b.x) < 0.25 && std::fabs(a.y - b.y) < 0.25 && std::fabs(a.width - b.width) < 0.25 &&
           std::fabs(a.height - b.height) < 0.25;
}

chart::Rect united_box(const chart::Rect& a, const chart::Rect& b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.right(), b.right()) - x, std::max(a.bottom(), b.bottom()) - y};
}

}  // namespace kg::addin::overlay
