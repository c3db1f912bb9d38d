/*
 * Starts a handle drag straight from a press. press_handle_drag looks for a handle under the
 * point, then for the legend, and hands the target to begin_handle_drag, which stores the drag in
 * the controller. A drag already running blocks both, so `handle_drag` must be cleared before the
 * next can begin.
 */
#include "src-pptx-com-addin/ui-model/overlay/press_drags.h"

#include "src-pptx-com-addin/ui-model/overlay/handle_drag_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer_selection.h"

namespace kg::addin::overlay {

bool press_starts_drag(const HandleTarget& target, std::uint32_t modifiers, bool ignore_handles) {
    switch (target_kind(target)) {
        case 4: case 10: case 11: case 13: case 15: return true;
        case 3: {
            // std::get throws if the target holds no LegendTarget, so this case number must keep
            // matching target_kind.
            const std::string& id = std::get<LegendTarget>(target).element_id;
            return id == "sizeKey" || (id == "legend" && !ignore_handles);
        }
        case 16: return (modifiers & (kCtrl | kShift)) == 0;
        default: return false;
    }
}

bool begin_handle_drag(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y,
                       bool keyboard) {
    if (c.handle_drag || !c.model) return false;
    const OverlayPoint pt = c.placement.view.to_pt({static_cast<double>(x), static_cast<double>(y)});
    const OverlayPoint px = slide_pt_to_chart_px(*c.model, pt);
    // The drag works in chart pixels, hence the two conversions above: overlay pixels to slide
    // points, then to chart pixels.
    std::optional<HandleDrag> drag = begin_drag(*c.model, target, px.x, px.y);
    // Nothing in the controller has changed up to here, so a refused drag leaves no trace.
    if (!drag) return false;
    HandleDragState state;
    state.target = target;
    const std::shared_ptr<const BreakTrialLayout> trial =
        std::holds_alternative<AxisBreakDrag>(drag->state) ? selected_axis_break_layout(c) : nullptr;
    // The trial layout is asked for only for an axis break drag; when there is none, the model's
    // elements serve.
    state.preview_elements = trial ? trial->elements : c.model->elements;
    state.drag = std::make_shared<HandleDrag>(std::move(*drag));
    state.last_px[0] = x;
    state.last_px[1] = y;
    state.keyboard = keyboard;
    c.hovered_element_id.reset();
    // Stored before the position is noted, as that call receives only the controller.
    c.handle_drag = std::move(state);
    note_handle_drag_position(c);
    if (!keyboard) c.capture_request = 1;
    c.needs_repaint = true;
    return true;
}

bool begin_handle_drag_from_target(OverlayController& c, const HandleTarget& target, std::int32_t x, std::int32_t y) {
    return begin_handle_drag(c, target, x, y, false);
}

bool press_handle_drag(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers) {
    if (c.handle_drag) return false;
    if (const std::optional<HandleTarget> hit = handle_target_at(c, x, y)) {
        if (press_starts_drag(*hit, modifiers, c.ignore_handles) && begin_handle_drag_from_target(c, *hit, x, y)) {
            const auto* legend = std::get_if<LegendTarget>(&*hit);
            c.press_on_handle = legend && legend->element_id == "legend";
            c.press_on_handle_at = std::pair{x, y};
            return true;
        }
        // This also ends a press whose drag could not begin; the legend is tried only when no
        // handle was hit.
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
