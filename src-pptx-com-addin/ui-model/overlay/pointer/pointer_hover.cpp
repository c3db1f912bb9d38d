#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_hover.h"

#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/series_label_button.h"

namespace kg::addin::overlay {

namespace {

bool hover_box_contains(const chart::Rect& r, OverlayPoint p) {
    return r.x <= p.x && p.x <= r.right() && r.y <= p.y && p.y <= r.bottom();
}

template <class T>
void hover_store(OverlayController& c, T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    c.needs_repaint = true;
}

// The element id the pointer hovers over the overlay's own chart: none in
// a mode, outside the chart's box, with companions or on a live axis break;
// "plotArea" in the empty plot area or on an inner-plot grip (unless it is
// the selection); else the element under the point unless it is selected.
std::optional<std::string> hovered_element_at(const OverlayController& c, bool on_own, std::int32_t x,
                                              std::int32_t y, OverlayPoint pt) {
    if (!c.model || !c.enabled || !on_own || c.mode_text || !c.placement.box.contains(x, y) || !c.companions.empty())
        return std::nullopt;
    if (selected_axis_break_layout(c)) return std::nullopt;
    if (is_plot_area_click(c, pt.x, pt.y) || (c.hover_inner_grip != kNoGrip && inner_plot_box(c))) {
        if (plot_area_selected(c)) return std::nullopt;
        return std::string("plotArea");
    }
    const OverlayElement* e = element_at_point(c.model->elements, pt.x, pt.y);
    if (!e) return std::nullopt;
    for (const OverlayElement* s : current_selection_elements(c))
        if (s->id == e->id) return std::nullopt;
    return e->id;
}

// The hovered element lies outside the chart frame: below it, beside it,
// above it, or there is no frame.
bool hover_outside_frame(const OverlayModel& model, OverlayPoint pt) {
    const std::optional<chart::Rect> frame = selected_chart_frame(model);
    if (!frame) return true;
    if (pt.x < frame->x || pt.x > frame->right() || pt.y < frame->y) return true;
    return pt.y > frame->bottom();
}

}  // namespace

void overlay_pointer_hover(OverlayController& c, std::int32_t x, std::int32_t y, std::uintptr_t window) {
    if (c.handle_drag || c.slide_press_armed) return;
    const OverlayPoint pt = c.placement.view.to_pt({double(x), double(y)});

    hover_orientation_knob(c, x, y);
    hover_axis_eye(c, x, y);
    bool knob = false;
    if (c.model)
        if (const std::optional<chart::Rect> box = series_label_knob_box(c)) knob = hover_box_contains(*box, pt);
    hover_store(c, c.series_label_knob_hover, knob);
    update_grip_hover(c, x, y);

    const std::optional<ChartTarget> target = press_target_at(c, x, y, window);
    const bool on_own = target && c.model && target->key == c.model->chart_id;
    const bool chart_selected = c.placement.view.engaged;

    bool to_element = false;
    if (!c.model) {
        hover_store(c, c.hover_outline, std::optional<chart::Rect>());
    } else if (chart_selected && target && !on_own) {
        const bool selected_in_host = c.slide_host && c.slide_host->is_chart_selected(target->identity);
        hover_store(c, c.hover_outline, selected_in_host ? std::optional<chart::Rect>() : std::optional(target->box));
        to_element = true;
    } else {
        hover_store(c, c.hover_outline, std::optional<chart::Rect>());
        to_element = chart_selected;
    }
    if (!to_element) {
        // No chart of the overlay's selected: the pointer only names the chart it rests on.
        const std::optional<ChartIdentity> now = target ? std::optional(target->identity) : std::nullopt;
        if (now != c.hovered_chart) {
            c.hovered_chart = now;
            c.hovered_element_id.reset();
            c.post_wake = true;
            return;
        }
    }

    const std::optional<std::string> id = hovered_element_at(c, on_own, x, y, pt);
    hover_store(c, c.outside_frame_hover, id && c.model && hover_outside_frame(*c.model, pt));

    const bool interactive = c.enabled && !c.mode_text && c.companions.empty();
    const bool in_frame_area = [&] {
        if (!c.model || !on_own || !interactive || !c.placement.box.contains(x, y)) return false;
        const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
        return frame && hover_box_contains(*frame, pt) && !element_at_point(c.model->elements, pt.x, pt.y) &&
               !is_plot_area_click(c, pt.x, pt.y);
    }();
    hover_store(c, c.over_frame_area, c.selection.has_value() && chart_selected && in_frame_area);

    // Over a frame grip the pointer is over the chart, and the hovered
    // element and its times stay as they were.
    bool on_grip = false;
    if (on_own && interactive && !selected_axis_break_layout(c)) {
        on_grip = c.hover_grip.has_value();
        const bool over = on_grip || (in_frame_area && c.hover_inner_grip == kNoGrip);
        if (on_grip || over != c.pointer_over_chart) {
            c.pointer_over_chart = over;
            c.needs_repaint = true;
            c.result_pending = true;
        }
    }

    if (!on_grip && id != c.hovered_element_id) {
        const double now = hooks_now_ms(c.hooks);
        c.hover_since = id ? std::optional(now) : std::nullopt;
        if (id) c.hover_shown = now;
        c.hovered_element_id = id;
        c.needs_repaint = true;
    }

    std::optional<std::size_t> hovered;
    if (c.enabled && on_own && !c.mode_text) {
        const std::vector<HandleTarget> targets = collect_handle_targets(c);
        if (const std::optional<HandleTarget> t = handle_target_at(c, x, y))
            for (std::size_t i = 0; i < targets.size(); ++i)
                if (targets[i] == *t) {
                    hovered = i;
                    break;
                }
    }
    hover_store(c, c.hovered_target, hovered);
}

}  // namespace kg::addin::overlay
