/*
 * Turns presses on chart handles into running drags. A press goes one of two ways:
 * press_handle_drag starts the drag at once, while press_handle_target holds the press until
 * step_handle_press sees the pointer leave the threshold. Both end in begin_handle_drag, which
 * builds the drag state and stores it in the controller's `handle_drag`; while that is set, no
 * other drag can begin. A press on a docked gap first goes through press_spacing_double, which may
 * queue reset writes instead of a drag. A held press stays in `handle_press` until it is released,
 * cancelled or fails to start.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"

namespace kg::addin::overlay {

// The case numbers must stay in step with target_kind: std::get in case 3 throws when a target of
// that kind holds something other than a LegendTarget.
bool press_starts_drag(const HandleTarget& target, std::uint32_t modifiers, bool ignore_handles) {
    switch (target_kind(target)) {
        case 4: case 10: case 11: case 13: case 15: return true;
        case 3: {
            const std::string& id = std::get<LegendTarget>(target).element_id;
            return id == "sizeKey" || (id == "legend" && !ignore_handles);
        }
        case 16: return (modifiers & (kCtrl | kShift)) == 0;
        default: return false;
    }
}

bool on_selected_axis_break(const OverlayController& c, const HandleTarget& target) {
    const std::size_t kind = target_kind(target);
    return (kind == 14 || kind == 15) && selected_axis_break_layout(c) != nullptr;
}

bool press_selects_element(const OverlayController& c, const HandleTarget& target) {
    return is_object_target(target) && !on_selected_axis_break(c, target);
}

std::optional<PaintRect> handle_drag_clip(const OverlayView& view, const chart::Rect& area_pt, const PixelHitBox& box) {
    const OverlayPoint a = view.to_px({area_pt.x, area_pt.y});
    const OverlayPoint b = view.to_px({area_pt.x + area_pt.width, area_pt.y + area_pt.height});
    // Pixel edges as signed 32-bit pixels (saturated, NaN as 0).
    const auto px = [](float v) -> std::int64_t { return saturating_cast<std::int32_t>(v); };
    // Left and top round down, right and bottom round up: an area from 100.4 to 300.2 becomes 100
    // to 301. The 64-bit type leaves room to add the margin to a saturated 32-bit edge without
    // overflow.
    std::int64_t left = px(std::floor(float(a.x))), top = px(std::floor(float(a.y)));
    std::int64_t right = px(std::ceil(float(b.x))), bottom = px(std::ceil(float(b.y)));
    // Tested before growing, since the margin would otherwise turn an empty area into one that
    // passes the second test.
    if (left >= right || top >= bottom) return std::nullopt;
    const double scale = view.dpi / 96.0;
    // At 144 DPI the scale is 1.5 and the margin 129 pixels, so edges 100 and 301 become -29 and
    // 430 before the cut to the box. A scale that is zero, negative or not finite falls back to
    // 86.
    const std::int64_t m = std::isfinite(scale) && scale > 0 ? std::int64_t(std::ceil(86 * scale)) : 86;
    left = std::max<std::int64_t>(left - m, box.left);
    top = std::max<std::int64_t>(top - m, box.top);
    right = std::min<std::int64_t>(right + m, box.right);
    bottom = std::min<std::int64_t>(bottom + m, box.bottom);
    if (left >= right || top >= bottom) return std::nullopt;
    return PaintRect{float(left), float(top), float(right), float(bottom)};
}

bool begin_handle_drag(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y,
                       bool keyboard) {
    // Every step that can fail comes before the first write to the controller, so a false return
    // from here leaves it as it was.
    if (c.handle_drag || !c.model) return false;
    const OverlayPoint pt = c.placement.view.to_pt({static_cast<double>(x), static_cast<double>(y)});
    const OverlayPoint px = slide_pt_to_chart_px(*c.model, pt);
    // The drag needs the chart's frame, and room for its readout around it
    // on the overlay; a legend drag's area (the slide) is set by the add-in
    // once it knows the slide's size.
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    if (!frame) return false;
    const std::optional<PaintRect> clip = handle_drag_clip(c.placement.view, *frame, c.placement.box);
    if (!clip) return false;
    const auto* region = std::get_if<ShadedRegionTarget>(&target);
    std::optional<LinearGapModel> gap_model =
        std::holds_alternative<BarGapTarget>(target) ? bar_gap_model(*c.model) : std::nullopt;
    // A shaded region has its own way of making the drag. Other targets go through begin_drag,
    // which gets a gap model only for a bar gap target and null otherwise.
    std::optional<HandleDrag> drag = region ? shaded_region_drag_handle(*c.model, *region, px.x, px.y)
                                            : begin_drag(*c.model, target, px.x, px.y, gap_model ? &*gap_model : nullptr);
    if (!drag) return false;
    HandleDragState state;
    state.target = target;
    state.gap_model = std::move(gap_model);
    const std::shared_ptr<const BreakTrialLayout> trial =
        std::holds_alternative<AxisBreakDrag>(drag->state) ? selected_axis_break_layout(c) : nullptr;
    // Without a trial layout, also for an axis break drag, the preview falls back to the model's
    // own elements.
    state.preview_elements = trial ? trial->elements : c.model->elements;
    state.drag = std::make_shared<HandleDrag>(std::move(*drag));
    // These are overlay pixels as passed in, unlike the chart pixels the drag itself was begun
    // with.
    state.last_px[0] = x;
    state.last_px[1] = y;
    state.keyboard = keyboard;
    state.clip_px = clip;
    c.hovered_element_id.reset();
    c.handle_drag = std::move(state);
    // Takes nothing but the controller, so the state has to be stored there first.
    note_handle_drag_position(c);
    if (!keyboard) c.capture_request = 1;
    c.needs_repaint = true;
    return true;
}

bool press_spacing_double(OverlayController& c, const HandleTarget& target) {
    const auto* spacing = std::get_if<SpacingTarget>(&target);
    if (!spacing) return false;
    c.spacing_hint_due = true;
    c.pressed_spacing = std::pair{spacing->element_id, spacing->side};
    const double now = hooks_now_ms(c.hooks);
    // The remembered press is taken away whether or not it matches; only the branch for a first
    // press stores a new one. With a limit of 500 ms, presses at 1000, 1400 and 1700 count as
    // first, double and first again.
    const std::optional<SpacingPress> last = std::exchange(c.last_spacing_press, std::nullopt);
    // The negated comparison makes a NaN time difference count as a first press. A press on the
    // other side of the same element is a first press too.
    if (!last || last->element_id != spacing->element_id || last->side != spacing->side ||
        !(now - last->at_ms <= hooks_double_click_ms(c.hooks))) {
        c.last_spacing_press = SpacingPress{spacing->element_id, spacing->side, now};
        return false;
    }
    std::vector<DocumentWrite> writes = c.model ? docked_spacing_reset_writes(*c.model, *spacing)
                                                : std::vector<DocumentWrite>{};
    // Without a model there are no writes either, so that case also ends in a repaint, and the
    // press still counts as double.
    if (writes.empty()) c.needs_repaint = true;
    else c.pending_writes = PendingWrites{std::move(writes), "docked_spacing_reset", std::nan(""), std::nan("")};
    return true;
}

bool begin_handle_drag_from_target(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y) {
    // The running drag is tested first so that a press during it does not touch the remembered gap
    // press.
    if (c.handle_drag || press_spacing_double(c, target)) return false;
    return begin_handle_drag(c, target, x, y, false);
}

std::optional<HandleTarget> pressed_handle_target(const OverlayController& c, std::int32_t x, std::int32_t y,
                                                  std::uint32_t modifiers) {
    // A handle under the point wins whatever the modifiers are; they only rule out the legend
    // below.
    if (std::optional<HandleTarget> hit = handle_target_at(c, x, y)) return hit;
    if ((modifiers & (kCtrl | kShift)) || c.ignore_handles || c.mode_text) return std::nullopt;
    return legend_drag_target_at(c, x, y);
}

bool press_handle_target(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y) {
    // An older held press is dropped even when this one is then refused.
    c.handle_press.reset();
    if (c.handle_drag || !c.model) return false;
    const bool reset = press_spacing_double(c, target);
    // The model is kept with the press so that a later move can tell whether the chart has
    // changed. The reset flag marks a press that must not become a drag.
    c.handle_press = HandlePress{target, x, y, c.model, reset};
    return true;
}

HandlePressStep step_handle_press(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.handle_press) return HandlePressStep::None;
    if (c.handle_drag) return HandlePressStep::Running;
    const HandlePress& press = *c.handle_press;
    // Comes before the threshold test: a double press stays held however far the pointer moves.
    if (press.spacing_reset) return HandlePressStep::Held;
    if (inside_drag_threshold(c.hooks, x, y, press.x, press.y)) return HandlePressStep::Held;
    // The drag starts where the handle was pressed, on the chart pressed.
    if (c.model != press.model || !begin_handle_drag(c, press.target, press.x, press.y, false)) {
        // `press` refers into this optional and must not be read after the reset.
        c.handle_press.reset();
        return HandlePressStep::None;
    }
    // The press stays held after its drag begins, so later moves report Running until the drag
    // ends or the press is taken.
    return HandlePressStep::Began;
}

std::optional<HandlePress> take_handle_press(OverlayController& c) { return std::exchange(c.handle_press, std::nullopt); }

void cancel_handle_press(OverlayController& c) {
    if (const std::optional<HandlePress> press = take_handle_press(c); press && press->spacing_reset)
        c.pending_writes.reset();
}

std::optional<std::pair<std::string, RegionPart>> selected_region_part_at(const OverlayModel& model,
                                                                          const std::vector<std::string>& selected_ids,
                                                                          OverlayPoint at) {
    namespace regions = chart::shaded_regions;
    // Only the first selected id counts; a region further down the list is not looked at.
    if (selected_ids.empty() || !model.layout) return std::nullopt;
    const std::optional<std::string> region_id = regions::parse_shaded_region_element_id(selected_ids.front());
    if (!region_id) return std::nullopt;
    const auto context = regions::shaded_region_context(*model.layout);
    if (!context) return std::nullopt;
    for (const auto& [id, region] : regions::shaded_regions_list(model.document)) {
        if (id != *region_id) continue;
        // Bands include their borders, and where two bands overlap the first in the handles' order
        // wins. The cast relies on RegionPart numbering its edges as EdgeHandle does.
        for (const EdgeHandle& h : shaded_region_edge_handles(*context, region))
            if (at.x >= h.band.left && at.x <= h.band.right && at.y >= h.band.top && at.y <= h.band.bottom)
                return std::pair{id, static_cast<RegionPart>(h.edge)};
        // Edge bands are in chart pixels but elements are in slide points, so the point is
        // converted before the body test.
        const OverlayPoint pt = chart_px_to_slide_pt(model, at.x, at.y);
        const OverlayElement* e = element_at_point(model.elements, pt.x, pt.y);
        // The body counts only when the element found at the point belongs to this region; another
        // element found there gives no part.
        if (e && regions::parse_shaded_region_element_id(e->id) == id) return std::pair{id, RegionPart::body};
    }
    return std::nullopt;
}

bool press_handle_drag(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers) {
    if (c.handle_drag) return false;
    if (const std::optional<HandleTarget> hit = handle_target_at(c, x, y)) {
        if (press_starts_drag(*hit, modifiers, c.ignore_handles) && begin_handle_drag_from_target(c, *hit, x, y)) {
            const auto* legend = std::get_if<LegendTarget>(&*hit);
            // A drag from any other handle clears the flag, so an earlier legend press does not
            // leave it set.
            c.press_on_handle = legend && legend->element_id == "legend";
            c.press_on_handle_at = std::pair{x, y};
            return true;
        }
        // Also reached when the drag could not begin or the press was a gap's double press; the
        // legend is not tried then.
        return false;  // another handle lies here: the press selects
    }
    if ((modifiers & (kCtrl | kShift)) || c.ignore_handles || c.mode_text) return false;
    const std::optional<HandleTarget> legend = legend_drag_target_at(c, x, y);
    if (!legend || !begin_handle_drag_from_target(c, *legend, x, y)) return false;
    c.press_on_handle = true;
    c.press_on_handle_at = std::pair{x, y};
    return true;
}

}  // namespace kg::addin::overlay
