/*
 * Decides what the pointer can act on: a whole chart, a handle or value target, or a resize grip,
 * without changing the controller. The body and handle queries first ask the slide host whether
 * the chart is covered at the point, and if so offer only value targets. A press asks the host for
 * a chart before it falls back on the shown chart's body.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_targets.h"

#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"

namespace kg::addin::overlay {

namespace {

bool covered(const OverlayController& c, std::int32_t x, std::int32_t y) {
    // Without a slide host nothing counts as covered.
    return c.slide_host && c.slide_host->chart_covered_at(x, y, c.placement.identity);
}

}  // namespace

std::optional<ChartTarget> chart_body_target_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.model || !c.enabled || c.mode_text || !c.companions.empty() || !c.placement.box.contains(x, y))
        return std::nullopt;
    if (covered(c, x, y)) {
        if (!value_target_at(c, x, y)) return std::nullopt;
    } else if (!handle_target_at(c, x, y)) {
        // With an axis break selected (its trial layout shown) the body is
        // taken only through a handle.
        if (selected_axis_break_layout(c)) return std::nullopt;
        const OverlayPoint pt = c.placement.view.to_pt({double(x), double(y)});
        // Being inside the chart's box is not enough: a spot with neither handle nor element gives
        // no target.
        if (!element_at_point(c.model->elements, pt.x, pt.y)) return std::nullopt;
    }
    return ChartTarget{c.model->chart_id, c.placement.identity, {}};
}

std::optional<HandleTarget> overlay_target_at_unless_covered(const OverlayController& c, std::int32_t x,
                                                             std::int32_t y) {
    if (!c.model || !covered(c, x, y)) return handle_target_at(c, x, y);
    return value_target_at(c, x, y);
}

std::optional<ChartTarget> press_target_at(const OverlayController& c, std::int32_t x, std::int32_t y,
                                           std::uintptr_t window) {
    // The host's answer wins and may name a chart other than the shown one.
    if (c.slide_host)
        if (std::optional<ChartTarget> hit = c.slide_host->chart_at_point(x, y, window)) return hit;
    return chart_body_target_at(c, x, y);
}

std::optional<ResizeGrip> resize_grip_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    if (c.handle_drag || !c.model) return std::nullopt;
    if (c.mode_text == "editing" && c.slide_host)
        if (const std::optional<chart::Rect> box = c.slide_host->text_edit_box()) {
            const OverlayPoint a = c.placement.view.to_px({box->x, box->y});
            const OverlayPoint b = c.placement.view.to_px({box->right(), box->bottom()});
            // Grips under the box of the text being edited are not offered, edges included.
            if (a.x <= x && x <= b.x && a.y <= y && y <= b.y) return std::nullopt;
        }
    // Plot and frame grips can overlap, so the order decides: a selected plot area puts its own
    // grips first, otherwise the frame's win.
    if (plot_area_selected(c)) {
        if (std::optional<ResizeGrip> g = inner_grip_at(c, x, y)) return g;
        return frame_grip_at(c, x, y);
    }
    if (std::optional<ResizeGrip> g = frame_grip_at(c, x, y)) return g;
    return inner_grip_at(c, x, y);
}

}  // namespace kg::addin::overlay
