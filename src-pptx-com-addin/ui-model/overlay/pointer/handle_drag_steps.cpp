#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"

#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/drags/axis_break_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_press.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"
#include "src-pptx-com-addin/ui-model/overlay/model/snapshot_records.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/overlay_targets.h"

namespace kg::addin::overlay {

namespace {

// The chart with the drag's writes becomes the preview: its elements are
// outlined, a legend drag keeps the plot box it lays out (the pointer at
// `pointer` chart pixels), an axis-bounds drag its limit, a dragged gap its
// band. An axis break's preview
// is the chart laid out without it, kept from the press; a bar gap with a
// gap model interpolates its two lists. A document that
// cannot be laid out keeps the last preview.
void refresh_preview(OverlayController& c, HandleDragState& d, const OverlayPoint* pointer) {
    HandleDrag& drag = *d.drag;
    if (std::holds_alternative<AxisBreakDrag>(drag.state)) return;
    if (d.gap_model) {
        const LinearGapModel& g = *d.gap_model;
        const double t = (drag_handle_current_value(drag) - g.padding_zero) / (g.padding_far - g.padding_zero);
        d.preview_elements = interpolate_elements(g.at_zero, g.at_far, t);
        if (g.drawing_zero && g.drawing_far)
            if (std::optional<chart::ChartDrawing> blended = interpolate_drawings(*g.drawing_zero, *g.drawing_far, t))
                d.preview_drawing = std::make_shared<const chart::ChartDrawing>(std::move(*blended));
        return;
    }
    const OverlayModel& m = *c.model;
    const Json changed = apply_drag_writes_to_document(drag, m.document);
    Result<OverlayModel> built = new_overlay_model(m.chart_id, changed.dump(), m.left_pt, m.top_pt);
    if (!built.ok()) return;
    built->series_label_records = m.series_label_records;
    d.preview_model = std::make_shared<const OverlayModel>(std::move(*built));
    d.preview_elements = d.preview_model->elements;
    d.preview_drawing = d.preview_model->drawing;
    if (pointer && d.preview_model->layout)
        refresh_legend_drag_box(drag, pointer->x, pointer->y, legend_drag_frame(*d.preview_model->layout));
    // An axis-bounds drag learns where the relaid axis ends and where its
    // line now stands.
    refresh_axis_bound_limits(drag, *d.preview_model);
    if (std::holds_alternative<AxisBoundTarget>(d.target) && d.preview_model->layout)
        refresh_axis_geometry(drag, *d.preview_model->layout);
    if (auto* spacing = std::get_if<SpacingTarget>(&d.target))
        if (const std::optional<HandleTarget> now = find_docked_spacing_target(
                spacing_handles_for_selection(*d.preview_model, {spacing->element_id}, controller_dpi_scale(c)),
                spacing->element_id, spacing->side))
            spacing->band = std::get<SpacingTarget>(*now).band;
}

// A break drag works on the value axis and the break list of the chart it
// was pressed on, and writes to the entry at its place in `breaks`. When
// the shown chart's are no longer those (the document changed under the
// drag), the drag has nothing true to show and its writes would land on
// the wrong entry, or on none.
bool axis_break_drag_outdated(const OverlayController& c, const HandleDragState& d) {
    const auto* dragged = d.drag ? std::get_if<AxisBreakDrag>(&d.drag->state) : nullptr;
    if (!dragged) return false;
    const auto* edge = std::get_if<AxisBreakEdgeTarget>(&d.target);
    const auto* move = std::get_if<AxisBreakMoveTarget>(&d.target);
    if (!c.model || (!edge && !move)) return true;
    const auto trial = trial_layout_without_break(*c.model, edge ? edge->break_id : move->break_id);
    return !trial || trial->key != dragged->array_index ||
           !axis_break_geometries_equal(trial->geometry, dragged->geometry);
}

}  // namespace

void note_handle_drag_position(OverlayController& c) {
    if (!c.model || !c.handle_drag || !c.handle_drag->drag) return;
    HandleDragState& d = *c.handle_drag;
    const HandleDrag& drag = *d.drag;
    const OverlayPoint anchor = handle_drag_anchor(drag);
    const OverlayPoint at = chart_px_to_slide_pt(*c.model, anchor.x, anchor.y);
    const std::size_t kind = target_kind(d.target);
    if (kind == 1 || kind == 2) d.handle_at = at;
    if (const auto* dragged = std::get_if<AxisBreakDrag>(&drag.state)) d.break_span = BreakSpan{dragged->start, dragged->end};
    // The readout follows the pointer once it moved the drag; before, and
    // for the keys, it stands by the handle.
    d.pointer_px = d.keyboard || d.moves == 0 ? c.placement.view.to_px(at)
                                              : OverlayPoint{double(d.last_px[0]), double(d.last_px[1])};
}

HandleDragMove move_handle_drag(OverlayController& c, std::int32_t x, std::int32_t y, bool alt) {
    if (!c.model || !c.handle_drag || !c.handle_drag->drag || c.handle_drag->keyboard) return {};
    HandleDragState& d = *c.handle_drag;
    if (axis_break_drag_outdated(c, d)) {
        cancel_handle_drag(c);
        c.capture_request = 0;
        c.needs_repaint = true;
        return {};
    }
    if (d.last_px[0] == x && d.last_px[1] == y) return {};
    d.last_px[0] = x;
    d.last_px[1] = y;
    d.moves += 1;
    HandleDrag& drag = *d.drag;
    hand_alt_to_drag(drag, alt);
    if (region_drag_of(drag))
        hand_copy_to_drag(drag, press_copy_flag(hooks_move_key_rules(c.hooks), hooks_modifiers_at(c.hooks, x, y)));
    const OverlayPoint at = slide_pt_to_chart_px(*c.model, c.placement.view.to_pt({double(x), double(y)}));
    if (drag_handle_move(drag, at.x, at.y)) refresh_preview(c, d, &at);
    note_handle_drag_position(c);
    return {true, drag_handle_current_value(drag)};
}

bool handle_drag_pointer_move(OverlayController& c, std::int32_t x, std::int32_t y, bool alt) {
    const double now = hooks_now_ms(c.hooks);
    const HandleDragMove step = move_handle_drag(c, x, y, alt);
    if (!step.taken) return false;
    c.needs_repaint = true;
    c.drag_sample = DragSample{true, x, y, step.value, now};
    return true;
}

void append_drag_sample(OverlayController& c, const DragSample& sample, double painted_ms) {
    if (!c.handle_drag || c.handle_drag->trail.size() >= kDragTrailLimit) return;
    c.handle_drag->trail.push_back({sample.x, sample.y, sample.value, sample.time_ms, painted_ms});
}

bool step_keyboard_handle_drag(OverlayController& c, std::int32_t steps) {
    if (!c.model || !c.handle_drag || !c.handle_drag->keyboard || !c.handle_drag->drag) return false;
    HandleDragState& d = *c.handle_drag;
    if (nudge_handle_drag(*d.drag, steps)) {
        refresh_preview(c, d, nullptr);
        note_handle_drag_position(c);
        c.needs_repaint = true;
    }
    c.timer_requests.push_back({kKeyboardDragTimerId, 1, kKeyboardDragEndMs});
    return true;
}

std::optional<HandleDragState> take_handle_drag(OverlayController& c, bool cancelled) {
    if (!c.handle_drag) return std::nullopt;
    std::optional<HandleDragState> d = std::exchange(c.handle_drag, std::nullopt);
    if (d->drag) {
        const HandleDrag& drag = *d->drag;
        LastDragReport report;
        report.kind = std::string(drag_handle_kind_name(drag));
        report.start = drag_handle_start_value(drag);
        report.end = drag_handle_current_value(drag);
        report.cancelled = cancelled;
        if (cancelled) report.error = "cancelled";
        report.trail = d->trail;
        report.side = handle_side(d->target);
        report.column = handle_column(d->target);
        report.preview = drag_handle_readout(drag).value_or(std::string());
        report.mode = d->gap_model ? "linear" : "layout";
        c.last_drag = std::move(report);
    }
    return d;
}

void end_handle_drag(OverlayController& c) {
    if (c.handle_drag && axis_break_drag_outdated(c, *c.handle_drag)) {
        cancel_handle_drag(c);
        c.capture_request = 0;
        return;
    }
    const std::optional<HandleDragState> d = take_handle_drag(c, false);
    if (!d) return;
    c.capture_request = 0;
    if (d->keyboard) c.timer_requests.push_back({kKeyboardDragTimerId, 0, 0});
    if (const ShadedRegionDrag* region = d->drag ? region_drag_of(*d->drag) : nullptr) {
        end_shaded_region_drag(c, *region);
        return;
    }
    const bool replay = std::exchange(c.press_on_handle, false);
    const auto press_at = std::exchange(c.press_on_handle_at, std::nullopt);
    std::vector<DocumentWrite> writes = d->drag ? drag_handle_writes(*d->drag) : std::vector<DocumentWrite>{};
    if (!writes.empty()) {
        const HandleDrag& drag = *d->drag;
        c.pending_writes = PendingWrites{std::move(writes), std::string(drag_handle_kind_name(drag)),
                                         drag_handle_start_value(drag), drag_handle_current_value(drag)};
        return;
    }
    c.result_pending = true;
    if (replay && press_at) {
        // The press never moved the handle: it was a click on the element.
        const auto [x, y] = *press_at;
        c.ignore_handles = true;
        (void)select_at_pointer(c, x, y, hooks_modifiers_at(c.hooks, x, y));
        c.ignore_handles = false;
    }
    c.pending_event = "drag_end";
}

void end_shaded_region_drag(OverlayController& c, const ShadedRegionDrag& region) {
    if (!c.model) return;
    RegionDragResult result = shaded_region_command_for_ui(region, c.model->document);
    if (result.element_id)
        c.selection = ControllerSelection{c.model->chart_id, ElementSelection::element(*result.element_id)};
    else if (result.command)
        c.selection.reset();
    if (result.command) {
        c.pending_command = std::move(result.command);
        return;
    }
    c.result_pending = true;
    c.pending_event = "drag_end";
}

void cancel_handle_drag(OverlayController& c) {
    c.press_on_handle = false;
    if (!take_handle_drag(c, true)) return;
    c.result_pending = true;
    c.pending_event = "drag_cancel";
}

}  // namespace kg::addin::overlay
