/*
 * Turns a running corner resize or chart move into paint items and grows the dirty rectangle by
 * what they cover. Both gesture painters read the controller's gesture state, append nothing when
 * their gesture is not running, and send chart boxes through paint_preview_box and guides through
 * paint_snap_guides. Boxes arrive in slide points and go through the target's view to overlay
 * pixels, while line widths and badge offsets are multiplied by its scale. Append order differs: a
 * resize adds its guides after the boxes, a move before them.
 */
#include "src-pptx-com-addin/ui-model/overlay/paint_list/gesture_preview_paint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_paint.h"

namespace kg::addin::overlay {

namespace {

constexpr std::uint32_t kPreviewBlue = 0x0063FF;
constexpr std::uint32_t kGuideRed = 0xE5245B;

PaintRect px_rect(const OverlayView& view, const chart::Rect& r) {
    const OverlayPoint a = view.to_px({r.x, r.y});
    const OverlayPoint b = view.to_px({r.x + r.width, r.y + r.height});
    return PaintRect{float(a.x), float(a.y), float(b.x), float(b.y)};
}

}  // namespace

void paint_preview_box(OverlayController& c, OverlayPaintHost& host, GesturePaintTarget out,
                       const std::string& chart_key, const chart::Rect& box) {
    std::vector<PaintItem> blueprint;
    // The blueprint goes into a list of its own because the frame's fill depends on whether it was
    // painted, yet the frame has to stand before it in the items.
    const bool painted =
        paint_blueprint([&host] { return host.now_ms(); }, c.blueprint ? &*c.blueprint : nullptr, chart_key,
                        {box.x, box.y, box.width, box.height}, out.view, out.scale, blueprint);
    RectItem frame;
    frame.fill = true;
    frame.fill_colour = painted ? paint_colour(0xFFFFFF, 0.6f) : paint_colour(kPreviewBlue, 0.18f);
    frame.stroke_colour = paint_colour(kPreviewBlue);
    frame.stroke_width = float(2 * out.scale);
    frame.rect = px_rect(out.view, box);
    out.items.emplace_back(frame);
    // The margin is the full line width, so the outline falls inside the repainted area however it
    // sits on the box's edge.
    grow_dirty_rect(out.dirty, frame.rect.left, frame.rect.top, frame.rect.right, frame.rect.bottom, 2 * out.scale);
    for (PaintItem& item : blueprint) out.items.push_back(std::move(item));
}

void paint_snap_guides(const std::vector<SnapGuide>& guides, GesturePaintTarget out) {
    RectSetItem set;
    set.fill = true;
    set.fill_colour = paint_colour(kGuideRed);
    const PointMapping map = [&](OverlayPoint pt) { return out.view.to_px(pt); };
    for (const SnapGuide& g : guides)
        for (const std::array<float, 4>& dash : dashed_guide_rects(g, map, out.scale))
            set.rects.push_back(PaintRect{dash[0], dash[1], dash[2], dash[3]});
    // Without a dash there is no first rectangle to start the union from, and nothing to repaint.
    if (set.rects.empty()) return;
    PaintRect all = set.rects.front();
    for (const PaintRect& r : set.rects) {
        all.left = std::min(all.left, r.left), all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right), all.bottom = std::max(all.bottom, r.bottom);
    }
    grow_dirty_rect(out.dirty, all.left, all.top, all.right, all.bottom, 2 * out.scale);
    out.items.emplace_back(std::move(set));
}

void paint_corner_resize_preview(OverlayController& c, OverlayPaintHost& host, GesturePaintTarget out) {
    if (!c.corner_resize) return;
    const CornerResizeState& r = *c.corner_resize;
    // Until the gesture has set a target box, the chart is previewed at the box it started from.
    paint_preview_box(c, host, out, r.chart_key, r.to ? *r.to : r.from);
    for (const ResizeCompanion& other : r.others) paint_preview_box(c, host, out, other.chart_key, other.now);
    paint_snap_guides(r.snap_lines, out);
}

bool paint_chart_move_preview(OverlayController& c, OverlayPaintHost& host, GesturePaintTarget out) {
    // A move that is pressed but not yet moving returns false, so the caller goes on to paint its
    // other layers.
    if (c.chart_move != ChartMoveState::Moving || !c.running_move) return false;
    const ChartMove& m = *c.running_move;
    paint_snap_guides(m.snap_lines, out);
    // Shifts a box without resizing it: a start box at (100, 50) with an offset of (20, -10) is
    // previewed at (120, 40).
    const auto moved = [&](const chart::Rect& r) {
        return chart::Rect{r.x + m.offset_pt.x, r.y + m.offset_pt.y, r.width, r.height};
    };
    paint_preview_box(c, host, out, m.chart_key, moved(m.start_box));
    for (const SelectedChart& other : m.moved) paint_preview_box(c, host, out, other.chart_id, moved(other.box));
    // The "+" of a copy, where the platform's move-key rules show it.
    if (m.copy && c.hooks.move_key_rules && c.hooks.move_key_rules()[7]) {
        // The gap to the last pointer position grows with the scale: at 1.5 it is 21 pixels on
        // both axes.
        const double x = m.last_px[0] + 14 * out.scale, y = m.last_px[1] + 14 * out.scale;
        out.items.emplace_back(PillLabelItem{"+", paint_colour(kPreviewBlue), PaintPoint{float(x), float(y)},
                                             float(out.scale)});
        // This size serves only the repaint area; it stays at 20 by 20 when the host gives no
        // measurement or a non-finite one.
        std::pair<double, double> size{20, 20};
        if (const auto measured = host.measure_text("+", out.scale);
            measured && std::isfinite(measured->first) && std::isfinite(measured->second))
            size = *measured;
        grow_dirty_rect(out.dirty, x, y, x + size.first, y + size.second, 1);
    }
    return true;
}

}  // namespace kg::addin::overlay
