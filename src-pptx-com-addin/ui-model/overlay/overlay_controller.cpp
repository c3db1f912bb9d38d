/*
 * Reads an OverlayController's model, view, selection and drag state to answer which handle lies
 * under a pixel, which look the chart takes and where its plot box lies. The handle lookups all go
 * through handle_target_at, which gathers the targets afresh from the registered sources on each
 * call, so no target list can go stale. Most answers are an empty value when the model or another
 * needed part is absent. Only run_once changes the controller.
 */
#include "src-pptx-com-addin/ui-model/overlay/overlay_controller.h"

#include <chrono>

#include "src-pptx-com-addin/ui-model/overlay/hit_test.h"

namespace kg::addin::overlay {

std::string_view resize_corner_name(std::uint8_t corner) {
    // The position in this table is the corner number, so reordering it renames corners for
    // callers; 8 and above give an empty view.
    static constexpr std::string_view kNames[] = {"top_left", "top_right", "bottom_left", "bottom_right",
                                                  "top",      "bottom",    "left",        "right"};
    return corner < 8 ? kNames[corner] : std::string_view();
}

double hooks_now_ms(const PlatformHooks& hooks) {
    if (hooks.now_ms) return hooks.now_ms();
    // The fallback clock starts at the first call that finds no hook, so its readings begin near 0
    // and share no origin with those of a hook. Only differences between readings from the same
    // source mean anything.
    static const auto start = std::chrono::steady_clock::now();
    const auto since = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::milli>(since).count();
}

double controller_dpi_scale(const OverlayController& c) { return overlay_dpi_scale(c.placement.view); }

bool selection_is_of_chart(const OverlayController& c) {
    // A selection kept from another chart does not count, hence the key comparison.
    return c.model && c.selection && c.selection->chart_key == c.model->chart_id;
}

const std::vector<OverlayElement>& live_elements(const OverlayController& c) {
    // During a drag the preview replaces the model's elements. Without a drag the model is
    // dereferenced unchecked, so one must be set. The reference points into the controller's state
    // and lasts no longer than that list.
    if (c.handle_drag) return c.handle_drag->preview_elements;
    return c.model->elements;
}

std::vector<HandleTarget> collect_handle_targets(const OverlayController& c) {
    std::vector<HandleTarget> out;
    if (!c.model || !c.placement.view.engaged) return out;
    bool drawn = false;
    for (const OverlayElement& e : c.model->elements)
        if (e.kind == 1 || e.kind == 15 || e.hit_line || e.hit_polygon || e.leader_line) {
            drawn = true;
            break;
        }
    if (!drawn) return out;
    // FIXME: the builders of spacing, segment, axis, label, pie, scatter,
    // text-box, level-line, annotation, shaded-region and axis-break targets
    // are registered as they come; until then the list holds what the
    // registered sources give.
    for (const TargetSource& source : c.target_sources) source(c, out);
    return out;
}

std::optional<HandleTarget> handle_target_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.model || !c.enabled || !c.placement.box.contains(x, y)) return std::nullopt;
    const double s = controller_dpi_scale(c);
    const OverlayView& view = c.placement.view;
    const ShadedBodyTest body = [&](const ShadedRegionTarget& region, double px, double py) {
        // Targets are tested in window pixels but elements are stored in points, so the pixel is
        // converted back first. Both per-point scales must be non-zero.
        const OverlayPoint pt = view.to_pt({px, py});
        const OverlayElement* under = element_at_point(c.model->elements, pt.x, pt.y);
        return under && shaded_region_id_of_element(under->id) == region.region_id;
    };
    return first_target_hit(collect_handle_targets(c), view, s, 2 * s, x, y, body);
}

std::optional<HandleTarget> value_target_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    std::optional<HandleTarget> t = handle_target_at(c, x, y);
    if (t && is_object_target(*t)) return std::nullopt;
    return t;
}

std::optional<HandleTarget> object_target_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    std::optional<HandleTarget> t = handle_target_at(c, x, y);
    if (t && !is_object_target(*t)) return std::nullopt;
    return t;
}

std::optional<HandleTarget> handle_target_at_except_box(const OverlayController& c, std::int32_t x, std::int32_t y) {
    std::optional<HandleTarget> t = handle_target_at(c, x, y);
    // A hit of this kind gives none; the search is not repeated for another target beneath it.
    if (t && target_kind(*t) == 11) return std::nullopt;
    return t;
}

std::optional<chart::Rect> inner_plot_box(const OverlayController& c) {
    if (!c.model || !c.model->has_plot_insets) return std::nullopt;
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    if (!frame) return std::nullopt;
    const OverlayModel& m = *c.model;
    // With a frame at (10, 20) of 100 by 80, origin insets 5 and 6 and far insets 7 and 8, the box
    // is at (15, 26) and measures 88 by 66. Nothing is clamped, so insets larger than the frame
    // give a negative size.
    return chart::Rect{frame->x + m.plot_inset_origin[0], frame->y + m.plot_inset_origin[1],
                       frame->width - m.plot_inset_origin[0] - m.plot_inset_far[0],
                       frame->height - m.plot_inset_origin[1] - m.plot_inset_far[1]};
}

std::optional<std::string_view> chart_look(const OverlayController& c) {
    if (!c.model || !c.enabled || c.mode_text || c.handle_drag || c.chart_move != ChartMoveState::None)
        return std::nullopt;
    // Tested before the hover, so an engaged chart with nothing selected in it stays "selected"
    // under the pointer. Once something is selected, it can only look "hovered".
    if (c.placement.view.engaged && !c.selection) return "selected";
    if (c.pointer_over_chart) return "hovered";
    return std::nullopt;
}

void run_once(OverlayController& c, const std::function<void()>& action) {
    if (c.once_done) return;
    // Set before the action runs, so an action that calls back in here or throws is not run again.
    // An empty action uses up the one chance too.
    c.once_done = true;
    if (action) action();
}

std::shared_ptr<const BreakTrialLayout> selected_axis_break_layout(const OverlayController& c) {
    if (!c.model || !c.placement.view.engaged || !selection_is_of_chart(c)) return nullptr;
    const ElementSelection& spec = c.selection->spec;
    if (spec.form != ElementSelection::Form::Element || !axis_break_number_of_id(spec.text)) return nullptr;
    return trial_layout_without_break(*c.model, spec.text);
}

}  // namespace kg::addin::overlay
