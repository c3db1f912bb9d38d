/*
 * Turns an arrow key into an edit by trying handlers in turn until one takes the key. Region and
 * series-label nudges build a command, while a pressed gap and a pie label go through the handle
 * drag, begun with its keyboard flag set. The gap's drag stays open between keys, so repeated
 * presses step the same drag; the pie label's begins and ends inside one call. The handlers after
 * the gap's refuse while a handle drag runs.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/arrow_key_edits.h"

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "base/numbers.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lookups.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing_bands.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/overlay_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/shaded_region_edits.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin::overlay {

namespace {

// An unknown code counts as vertical here and as down in `key_direction`, so the two agree on it.
bool vertical_key(std::uint32_t key) { return key != kKeyLeft && key != kKeyRight; }
// -1 toward the top or left, +1 toward the bottom or right (any other code is down).
int key_direction(std::uint32_t key) { return key == kKeyUp || key == kKeyLeft ? -1 : 1; }

// The ids of the selection's element entries (all of a list's, or the one).
std::vector<std::string> selected_element_entry_ids(const OverlayController& c) {
    return c.selection ? selection_element_texts(c.selection->spec) : std::vector<std::string>{};
}

// Halves round away from zero (10.5 gives 11, -10.5 gives -11), and a value beyond 32 bits sticks
// at the limit instead of overflowing.
std::int32_t rounded_px(double v) { return saturating_cast<std::int32_t>(std::round(v)); }

}  // namespace

ArrowKeyEdit nudge_pressed_spacing(OverlayController& c, std::uint32_t key, bool large) {
    if (!c.pressed_spacing) return ArrowKeyEdit::not_consumed;
    if (!c.model || !c.enabled) {
        c.pressed_spacing.reset();
        return ArrowKeyEdit::not_consumed;
    }
    // Copied rather than referenced, so the id and band stay valid if `pressed_spacing` is reset
    // later.
    const auto [id, pressed_band] = *c.pressed_spacing;
    // The element's gaps, edge then inner, as the model has them.
    const std::optional<std::string> name = spacing_target_for_element(id);
    const std::vector<DockedSpacingTarget> records =
        name ? spacing_records(model_spacing_targets(*c.model), {{*name, "edge"}, {*name, "inner"}})
             : std::vector<DockedSpacingTarget>{};
    if (records.empty()) {
        c.pressed_spacing.reset();
        return ArrowKeyEdit::not_consumed;
    }
    // A pointer drag keeps its handle: the key is swallowed, so it neither steps the gap nor
    // reaches PowerPoint.
    if (c.handle_drag && !c.handle_drag->keyboard) return ArrowKeyEdit::consumed;
    // The first gap's dock side decides: an up or down key steps only a top
    // or bottom gap, a left or right key only a side one.
    const bool across = records.front().side == "top" || records.front().side == "bottom";
    // For a gap docked at the top `across` is true; Left is not a vertical key, so it is taken
    // without effect.
    if (across != vertical_key(key)) return ArrowKeyEdit::consumed;
    // The first key opens the drag at the handle's anchor; later keys find it running and go
    // straight to the step.
    if (!c.handle_drag) {
        const std::optional<HandleTarget> target = find_docked_spacing_target(collect_handle_targets(c), id, pressed_band);
        if (!target) return ArrowKeyEdit::consumed;
        const OverlayPoint at = c.placement.view.to_px(target_anchor_point(*target));
        if (!begin_handle_drag(c, *target, rounded_px(at.x), rounded_px(at.y), true)) return ArrowKeyEdit::consumed;
    }
    // The sign of the gap's dock side: a step toward the plot narrows it.
    const auto* state = c.handle_drag->drag ? std::get_if<DockedSpacingHandleDrag>(&c.handle_drag->drag->state) : nullptr;
    // A drag of another kind has no gap to step. Otherwise the signs multiply: direction -1 with
    // Up and `large` gives -1 × -1 × 4 = 4 steps.
    if (!state) return ArrowKeyEdit::consumed;
    (void)step_keyboard_handle_drag(c, state->spacing.direction * key_direction(key) * (large ? 4 : 1));
    c.needs_repaint = true;
    return ArrowKeyEdit::docked_spacing;
}

bool nudge_shaded_regions(OverlayController& c, std::uint32_t key, bool large) {
    if (c.handle_drag || !c.enabled) return false;
    const std::vector<std::string> regions = distinct_shaded_region_ids(selected_element_entry_ids(c));
    if (!c.model || regions.empty() || !c.model->anchor_choices || !c.model->layout) return false;
    RegionNudge nudge = nudge_shaded_regions_command(c.model->document, *c.model->layout, regions, key, large);
    // Only `NotHandled` passes the key on to the next handler; a result that is neither that nor a
    // command still takes the key.
    if (std::holds_alternative<NotHandled>(nudge)) return false;
    if (EditCommand* command = std::get_if<EditCommand>(&nudge)) c.pending_command = std::move(*command);
    return true;
}

bool nudge_selected_target(OverlayController& c, std::uint32_t key, bool large) {
    if (c.handle_drag || !c.enabled || !c.model) return false;
    std::optional<HandleTarget> target;
    for (HandleTarget& t : collect_handle_targets(c))
        if (std::holds_alternative<PieLabelTarget>(t)) {
            target = std::move(t);
            break;
        }
    if (!target) return false;
    // The label's centre on a whole pixel, and back in points from there.
    const chart::Rect& box = std::get<PieLabelTarget>(*target).box;
    const OverlayView& view = c.placement.view;
    const std::int32_t x = rounded_px((box.x + box.width / 2) * view.per_point_x + view.origin_x);
    const std::int32_t y = rounded_px((box.y + box.height / 2) * view.per_point_y + view.origin_y);
    // The step starts from the rounded press point: a centre at 100.4 px is pressed at 100, and
    // stepping from 100.4 would put 0.4 px too much between press and target.
    const OverlayPoint centre = slide_pt_to_chart_px(*c.model, view.to_pt({double(x), double(y)}));
    const double s = large ? 10 : 1;
    const double dx = key == kKeyLeft ? -s : key == kKeyRight ? s : 0;
    // One of `dx` and `dy` is always zero: Up with `large` gives (0, -10), Right without it (1,
    // 0).
    const double dy = key == kKeyUp ? -s : (key == kKeyLeft || key == kKeyRight) ? 0 : s;
    if (!begin_handle_drag(c, *target, x, y, true) || !c.handle_drag || !c.handle_drag->drag) return false;
    (void)drag_handle_move(*c.handle_drag->drag, centre.x + dx, centre.y + dy);
    end_handle_drag(c);
    return true;
}

bool nudge_series(OverlayController& c, std::uint32_t key, bool large) {
    if (c.handle_drag || !c.enabled || !c.model) return false;
    const std::vector<std::uint32_t> series = menu::direct_label_indices_of_ids(selected_element_entry_ids(c));
    if (series.empty()) return false;
    // From here on labels are selected, so the key is taken even when no layout, readable drawing
    // or command comes of it.
    if (!c.model->layout) return true;
    auto drawing = drawing_from_document_value(c.model->document);
    if (!drawing.ok()) return true;
    if (std::optional<EditCommand> command =
            menu::nudge_direct_labels_command(*c.model->layout, drawing.value(), series, key, large))
        c.pending_command = std::move(*command);
    return true;
}

ArrowKeyEdit arrow_key_edit(OverlayController& c, std::uint32_t key, bool large) {
    if (plot_area_selected(c)) return ArrowKeyEdit::not_consumed;
    // A pressed gap decides alone: even when it lets the key go, the edits below are not tried for
    // this key.
    if (c.pressed_spacing) return nudge_pressed_spacing(c, key, large);
    if (nudge_shaded_regions(c, key, large)) return ArrowKeyEdit::shaded_regions;
    if (nudge_selected_target(c, key, large)) return ArrowKeyEdit::handle_target;
    return nudge_series(c, key, large) ? ArrowKeyEdit::series : ArrowKeyEdit::not_consumed;
}

}  // namespace kg::addin::overlay
