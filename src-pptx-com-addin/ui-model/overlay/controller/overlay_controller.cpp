/*
 * Answers questions about one overlay controller: which handles its chart offers, which of them
 * lies under a pixel, how the chart looks, and what the platform hooks say or fall back to. The
 * core is collect_handle_targets, which builds a fresh list from the model, the selection, the
 * view and any running drag. The pointer lookups go through handle_target_at, which searches that
 * list, and then filter its single hit. Since list order is hit priority, moving an append changes
 * which handle a press takes. All state lives in the controller record, and of these functions
 * only run_once changes it.
 */
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"
#include "src-pptx-com-addin/ui-model/overlay/model/handle_builders.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/model/target_builders.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/overlay_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"

namespace kg::addin::overlay {

// Codes 0 to 7 index the table, so 3 gives bottom_right. Any higher code, kNoGrip (255) among
// them, gives an empty view. The names are literals, so the view stays valid after the call.
std::string_view resize_corner_name(std::uint8_t corner) {
    static constexpr std::string_view kNames[] = {"top_left", "top_right", "bottom_left", "bottom_right",
                                                  "top",      "bottom",    "left",        "right"};
    return corner < 8 ? kNames[corner] : std::string_view();
}

double hooks_now_ms(const PlatformHooks& hooks) {
    if (hooks.now_ms) return hooks.now_ms();
    // The start is taken once per process and shared by all hooks records, so the fallback counts
    // up from about 0 at its first use. Only differences between two readings of the same clock
    // mean anything.
    static const auto start = std::chrono::steady_clock::now();
    const auto since = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::milli>(since).count();
}

std::uint32_t hooks_modifiers_at(const PlatformHooks& hooks, std::int32_t x, std::int32_t y) {
    return hooks.modifiers_at ? hooks.modifiers_at(x, y) : 0;
}

std::array<bool, 9> hooks_move_key_rules(const PlatformHooks& hooks) {
    if (hooks.move_key_rules) return hooks.move_key_rules();
    return MoveKeyRules{}.flags;
}

std::pair<std::int32_t, std::int32_t> hooks_drag_threshold(const PlatformHooks& hooks, std::int32_t x, std::int32_t y) {
    return hooks.drag_threshold ? hooks.drag_threshold(x, y) : std::pair<std::int32_t, std::int32_t>{4, 4};
}

bool inside_drag_threshold(const PlatformHooks& hooks, std::int32_t x, std::int32_t y, std::int32_t press_x,
                           std::int32_t press_y) {
    // The threshold is asked for at the current pointer position, not at the press. With the
    // fallback of 4, a press at x 100 is still inside at 103 and outside at 104; leaving on one
    // axis is enough.
    const auto [tx, ty] = hooks_drag_threshold(hooks, x, y);
    return std::abs(x - press_x) < tx && std::abs(y - press_y) < ty;
}

double hooks_double_click_ms(const PlatformHooks& hooks) { return hooks.double_click_ms ? hooks.double_click_ms() : 500; }

void hooks_log(const PlatformHooks& hooks, std::string_view line) {
    if (hooks.log) return hooks.log(line);
    // A string view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

double controller_dpi_scale(const OverlayController& c) { return overlay_dpi_scale(c.placement.view); }

bool chart_move_idle_or_pressed(const OverlayController& c) { return c.chart_move != ChartMoveState::Moving; }

// A selection keeps the chart id it was made with, so one left over from an earlier model stays
// stored but no longer counts.
bool selection_is_of_chart(const OverlayController& c) {
    return c.model && c.selection && c.selection->chart_key == c.model->chart_id;
}

// Without a running drag the model is dereferenced unchecked, so callers test c.model first. The
// result refers into the controller's drag or model and must not be kept past a change of either.
const std::vector<OverlayElement>& live_elements(const OverlayController& c) {
    if (c.handle_drag) return c.handle_drag->preview_elements;
    return c.model->elements;
}

namespace {

// A document that is no object, or a chartType that is missing or no string, gives an empty string
// rather than an error.
std::string controller_chart_type(const OverlayModel& model) {
    const Json* v = model.document.is_object() ? &model.document : nullptr;
    if (!v) return {};
    auto it = v->find("chartType");
    return it != v->end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Bars alone are selected: series, or "segment-" ids that are no totals.
bool controller_segments_selected(const ElementSelection& spec) {
    switch (spec.form) {
        case ElementSelection::Form::Series: return true;
        case ElementSelection::Form::Element: return spec.text.starts_with("segment-") && !spec.text.ends_with("-total");
        case ElementSelection::Form::List:
            // An empty list selects no bars. Each entry must qualify by itself, and a list inside
            // a list is refused, so the recursion goes one level deep.
            if (spec.entries.empty()) return false;
            for (const ElementSelection& e : spec.entries)
                if (e.form == ElementSelection::Form::List || !controller_segments_selected(e)) return false;
            return true;
        default: return false;
    }
}

void controller_append(std::vector<HandleTarget>& out, std::vector<HandleTarget> more) {
    for (HandleTarget& t : more) out.push_back(std::move(t));
}

}  // namespace

std::vector<HandleTarget> collect_handle_targets(const OverlayController& c) {
    std::vector<HandleTarget> out;
    if (!c.model || !c.placement.view.engaged) return out;
    // One element that can be drawn or hit is enough, so the scan stops at the first. A chart with
    // none returns early, before the registered target sources run as well.
    bool drawn = false;
    for (const OverlayElement& e : c.model->elements)
        if (e.kind == 1 || e.kind == 15 || e.hit_line || e.hit_polygon || e.leader_line) {
            drawn = true;
            break;
        }
    if (!drawn) return out;
    const OverlayModel& model = *c.model;
    // Ids are resolved against the live elements, so during a drag they come from the preview and
    // not from the model.
    const std::vector<std::string> ids =
        c.selection ? selected_overlay_elements(c.selection->spec, live_elements(c)) : std::vector<std::string>{};
    const std::optional<std::size_t> dragging = c.handle_drag ? std::optional(target_kind(c.handle_drag->target)) : std::nullopt;

    // The gaps of one selected docked element come first, unless a drag runs.
    if (!dragging && c.selection && c.selection->spec.form == ElementSelection::Form::Element)
        controller_append(out, spacing_handles_for_selection(model, ids, controller_dpi_scale(c)));
    const std::string type = controller_chart_type(model);
    // An empty chart type passes these three comparisons, so a chart without a type still offers
    // bar handles. During a drag they remain only when the dragged target is of kind 6.
    if (c.selection && type != "waterfall" && type != "mekko" && type != "barMekko" &&
        controller_segments_selected(c.selection->spec) && (!dragging || *dragging == 6)) {
        controller_append(out, bar_corner_radius_handles(model, ids));
        controller_append(out, bar_gap_handles(model, ids));
    }
    controller_append(out, label_targets(model, ids));
    controller_append(out, tick_interval_targets(model, ids));
    controller_append(out, axis_bound_targets(model));
    // The legend's own target while it is selected; a press on an
    // unselected legend finds it through the legend under the pointer.
    for (const std::string& id : ids)
        if (id == "legend" || id.starts_with("legendText-") || id.starts_with("legendIcon-")) {
            // The break adds the legend's targets once, even when the legend and several of its
            // texts and icons are selected together.
            controller_append(out, legend_dock_targets(model));
            break;
        }
    // A selection on the secondary axis also offers that axis' two ends.
    if (const AxisHandleInfo* info = axis_handles_for_selection(c); info && model.secondary_axis_handles &&
                                                                  info == &*model.secondary_axis_handles &&
                                                                  info->draggable) {
        // The condition compares addresses, not values: info must point at the model's own
        // secondary axis record, and an equal copy would not pass.
        const handles::AxisGeometry& g = info->geometry;
        const bool across = !handles::axis_side_is_vertical(g.side);
        std::vector<AxisBoundEntry> ends;
        // The maximum goes first and so wins where both ends are within reach. An end without a
        // finite pixel position is left out, and the other is still offered.
        for (const bool is_max : {true, false}) {
            const double along = is_max ? g.pixel_end : g.pixel_start;
            if (!std::isfinite(along)) continue;
            ends.push_back({across ? OverlayPoint{along + g.offset, g.axis_y} : OverlayPoint{g.axis_x, along},
                            std::uint8_t(is_max ? 1 : 0)});
        }
        axis_bound_targets(ends, {model.left_pt, model.top_pt}, across, out);
    }
    if (!dragging) {
        if (model.pie_geometry) controller_append(out, pie_slice_targets(model, *model.pie_geometry, ids));
        controller_append(out, scatter_point_handles(model, ids));
        controller_append(out, series_label_targets(model, ids));
    }
    // The prefix "textBox-" has 8 characters, so a longer id is sure to have a box id after it for
    // substr(8).
    if (model.has_layout && selection_is_of_chart(c) && ids.size() == 1 && ids.front().size() > 8 &&
        ids.front().starts_with("textBox-"))
        for (HandleTarget& t : text_box_handles(model, ids)) {
            // A target that is no body is read through edge without a check, so text_box_handles
            // must yield only these two kinds. For the selected id "textBox-7", only targets whose
            // box id is "7" are kept.
            const auto* body = std::get_if<TextBoxMoveTarget>(&t);
            const auto* edge = std::get_if<TextBoxWidthTarget>(&t);
            const std::string_view box = body ? std::string_view(body->box_id) : std::string_view(edge->box_id);
            if (ids.front().substr(8) == box) out.push_back(std::move(t));
        }
    controller_append(out, level_line_targets(model));
    controller_append(out, annotation_targets(model, ids));
    controller_append(out, shaded_region_targets(model));
    // A layout comes back only while a single break element of this chart is selected, which is
    // why the selection is read here without another test.
    if (const auto trial = selected_axis_break_layout(c))
        controller_append(out, axis_break_targets(model, *trial, c.selection->spec.text,
                                                  c.handle_drag ? c.handle_drag->break_span : std::nullopt));
    // Registered sources come after the built-in targets and so rank below them. Each gets the
    // list itself and can see what was added before.
    for (const TargetSource& source : c.target_sources) source(c, out);
    // Grips sized for the view: 1.5 overlay pixels times the DPI scale, in chart pixels.
    const double grip = controller_dpi_scale(c) * 1.5 / std::max(0.75 * c.placement.view.per_point_x, 1e-9);
    adjust_targets(out, grip, {model.left_pt, model.top_pt}, std::nullopt, text_box_entries(out));

    // The dragged tick interval or axis end is drawn where the drag has it.
    if (c.handle_drag && c.handle_drag->handle_at) {
        // This comes after adjust_targets so that the drag's position is the last one written.
        const OverlayPoint at = *c.handle_drag->handle_at;
        const HandleTarget& held = c.handle_drag->target;
        for (HandleTarget& t : out) {
            if (auto* tick = std::get_if<TickIntervalTarget>(&t); tick && held.index() == 1) tick->at = at;
            // Only an end with the same is_max follows the drag: pulling the maximum leaves the
            // minimum where the axis has it.
            if (auto* bound = std::get_if<AxisBoundTarget>(&t))
                if (const auto* held_bound = std::get_if<AxisBoundTarget>(&held); held_bound && held_bound->is_max == bound->is_max)
                    bound->at = at;
        }
    }
    return out;
}

// The cheap tests come first because each call past them builds the whole target list again.
std::optional<HandleTarget> handle_target_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.model || !c.enabled || !c.placement.box.contains(x, y)) return std::nullopt;
    return target_at_point(collect_handle_targets(c), x, y, c.placement.view, c.model->elements,
                           2 * controller_dpi_scale(c));
}

// The filter applies to the frontmost hit only. An object target lying over a value target gives
// none, not the value target beneath; the two lookups below work the same way.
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
    if (t && target_kind(*t) == 11) return std::nullopt;
    return t;
}

std::optional<chart::Rect> inner_plot_box(const OverlayController& c) {
    if (!c.model || !c.model->has_plot_insets) return std::nullopt;
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    if (!frame) return std::nullopt;
    const OverlayModel& m = *c.model;
    // A frame at (100, 50) sized 400 × 300 with near insets 30 and 20 and far insets 10 and 40
    // gives a box at (130, 70) sized 360 × 240.
    return chart::Rect{frame->x + m.plot_inset_origin[0], frame->y + m.plot_inset_origin[1],
                       frame->width - m.plot_inset_origin[0] - m.plot_inset_far[0],
                       frame->height - m.plot_inset_origin[1] - m.plot_inset_far[1]};
}

std::optional<std::string_view> chart_look(const OverlayController& c) {
    // Text modes, handle drags and a pressed or moving chart suppress both looks.
    if (!c.model || !c.enabled || c.mode_text || c.handle_drag || c.chart_move != ChartMoveState::None)
        return std::nullopt;
    // An engaged chart with something selected inside it is not "selected", but can still be
    // "hovered".
    if (c.placement.view.engaged && !c.selection) return "selected";
    if (c.pointer_over_chart) return "hovered";
    return std::nullopt;
}

void run_once(OverlayController& c, const std::function<void()>& action) {
    if (c.once_done) return;
    // The flag is set before the action runs, so a nested call from inside the action does
    // nothing. An empty action uses up the one run too.
    c.once_done = true;
    if (action) action();
}

std::shared_ptr<const BreakTrialLayout> selected_axis_break_layout(const OverlayController& c) {
    if (!c.model || !c.placement.view.engaged || !selection_is_of_chart(c)) return nullptr;
    const ElementSelection& spec = c.selection->spec;
    if (spec.form != ElementSelection::Form::Element || !axis_break_number_of_id(spec.text)) return nullptr;
    return trial_layout_without_break(*c.model, spec.text);
}

std::optional<BreakSpan> selected_axis_break_span(const OverlayController& c, const BreakTrialLayout& trial) {
    // A running drag's span takes precedence over the document's, so the result follows the
    // pointer before anything is written.
    if (c.handle_drag && c.handle_drag->break_span) return c.handle_drag->break_span;
    const AxisBreakItem* own = axis_break_item(trial.geometry, trial.key);
    if (!own) return std::nullopt;
    return BreakSpan{own->domain_start, own->domain_end};
}

}  // namespace kg::addin::overlay
