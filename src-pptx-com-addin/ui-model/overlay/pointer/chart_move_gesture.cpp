/*
 * Carries a whole-chart drag from the armed press to the write on the slide. `drag_pressed_chart`
 * waits until the pointer leaves the click threshold, then hands over to a handle drag or fills a
 * `ChartMove` and enters `Moving`. `move_chart` works out the offset anew at each step, and
 * `finish_chart_move` writes it through the slide host while `cancel_chart_move` drops it.
 * `chart_move` and `running_move` belong together: a step needs both, and both endings clear them
 * before anything else.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/chart_move_gesture.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"

namespace kg::addin::overlay {

namespace {

ChartModifiers modifiers_of(std::uint32_t word) {
    return {(word & kCtrl) != 0, (word & kShift) != 0, (word & kAlt) != 0};
}

// Charts that move are left out, as they would otherwise offer their own old edges to snap to.
GestureSnapTargets ask_snap_targets(OverlayController& c, const std::vector<std::string>& leave_out) {
    return c.slide_host ? c.slide_host->snap_targets(leave_out) : GestureSnapTargets{};
}

// The pressed chart and the companions as one box, at the press.
chart::Rect moved_box_at_press(const ChartMove& m) {
    chart::Rect box = m.start_box;
    for (const SelectedChart& other : m.moved) box = united_box(box, other.box);
    return box;
}

// The pressed chart's preview from the model's own document; the
// companions' from the slide host.
std::optional<BlueprintStats> move_previews(OverlayController& c, const ChartMove& m) {
    // Previews are optional: a chart whose document does not load or has no drawing is skipped,
    // and the move runs without it.
    BlueprintStats stats;
    if (auto loaded = load_chart_document(c.model->document); loaded.ok() && loaded->drawing)
        stats.previews.push_back(ChartPreview{m.chart_key, std::move(loaded->document), {}, loaded->drawing,
                                              loaded->drawing_width, loaded->drawing_height});
    if (c.slide_host)
        for (const SelectedChart& other : m.moved)
            if (std::optional<ChartPreview> p = c.slide_host->load_chart_preview(other.chart_id))
                stats.previews.push_back(std::move(*p));
    if (stats.previews.empty()) return std::nullopt;
    stats.layouts = std::uint32_t(stats.previews.size());
    return stats;
}

Json pair_json(double a, double b) { return Json::array({a, b}); }

}  // namespace

std::vector<std::string> moved_chart_keys(const ChartMove& move) {
    return chart_id_list(move.chart_key, move.moved, [](const SelectedChart& other) { return other.chart_id; });
}

bool drag_pressed_chart(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (c.chart_move == ChartMoveState::None) return false;
    if (c.chart_move == ChartMoveState::Moving) {
        move_chart(c, x, y, hooks_modifiers_at(c.hooks, x, y), true);
        return true;
    }
    if (c.handle_drag || c.corner_resize || !c.chart_press) return false;
    // A copy, so the press stays readable while the code below changes the controller.
    const ChartPress press = *c.chart_press;
    if (inside_drag_threshold(c.hooks, x, y, press.x, press.y)) return false;  // still a click
    // The press must belong to the chart shown now; otherwise a chart that replaced it under the
    // pointer would be dragged in its place.
    if (!c.model || !c.placement.view.engaged || press.chart.identity != c.placement.identity) return false;

    // A press armed as a copy always copies the chart; with companions the
    // charts move together. Otherwise a handle under the press drags.
    const std::array<bool, 9> rules = hooks_move_key_rules(c.hooks);
    // Both conditions must hold for a handle to be tried. With no companions, a copy press skips
    // the handles only while `rules[0]` is set.
    if (!(press.copy && rules[0]) && c.companions.empty())
        if (const std::optional<HandleTarget> target = handle_target_at_except_box(c, press.x, press.y)) {
            // Disarmed before the handle drag is tried, so a refused drag does not leave the chart
            // move armed for the next pointer move.
            c.chart_move = ChartMoveState::None;
            c.armed_press.reset();
            c.drag_began = true;
            // The press itself was a press, not a gap's double press: the
            // drag begins at once.
            if (!begin_handle_drag(c, *target, press.x, press.y, false)) return false;
            // The move that left the threshold is the drag's first.
            c.press_on_handle = false;
            (void)handle_drag_pointer_move(c, x, y, (hooks_modifiers_at(c.hooks, x, y) & kAlt) != 0);
            return true;
        }

    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    if (!frame) return false;
    ChartMove m;
    m.chart_key = c.model->chart_id;
    m.moved = c.companions;
    // `moved_chart_keys` reads `chart_key` and `moved`, so both have to be filled before this
    // line.
    m.snap_targets = ask_snap_targets(c, press.copy ? std::vector<std::string>{} : moved_chart_keys(m));
    m.last_px[0] = x;
    m.last_px[1] = y;
    m.start_box = *frame;
    // Measured from the press, not from the point that left the threshold: a press at 100 px and a
    // first move to 106 count as 6 px, so the chart does not lag behind the pointer.
    m.press_pt = c.placement.view.to_pt({double(press.x), double(press.y)});
    m.copy = press.copy;
    c.armed_press.reset();
    // Has to come before the next line, which moves `m` away.
    c.blueprint = move_previews(c, m);
    c.running_move = std::move(m);
    c.chart_move = ChartMoveState::Moving;
    c.drag_began = true;
    c.hovered_element_id.reset();
    c.capture_request = 1;
    // Called only after `running_move` and `Moving` are set, since `move_chart` returns at once
    // without them; it gives the first frame its offset.
    move_chart(c, x, y, hooks_modifiers_at(c.hooks, x, y), true);
    return true;
}

void move_chart(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers, bool pointer_moved) {
    if (!c.model || c.chart_move != ChartMoveState::Moving || !c.running_move) return;
    ChartMove& m = *c.running_move;
    const MoveKeyRules rules{hooks_move_key_rules(c.hooks)};
    const ChartModifiers mods = modifiers_of(modifiers);
    const bool copy_before = m.copy;
    const bool copy = chart_move_copy_mode(m.copy, mods, rules, pointer_moved);
    // The slide host is asked again only when the mode flips, not at each pointer move.
    if (copy != m.copy) {
        m.copy = copy;
        // A copy may snap to its originals; a move leaves the moved charts out.
        m.snap_targets = ask_snap_targets(c, copy ? std::vector<std::string>{} : moved_chart_keys(m));
    }
    // A copy of the settings: the threshold follows the view's current scale while the stored
    // targets keep their own.
    SnapSettings settings = m.snap_targets.settings;
    settings.threshold = snap_threshold_pt(c.placement.view.per_point_x);
    const OverlayPoint at = c.placement.view.to_pt({double(x), double(y)});
    // Offset and snapping come from the press point and the box as it was at the press, not from
    // the previous step, so skipped pointer moves or rounding cannot add up.
    const ChartMoveStep step =
        chart_move_step(at, m.press_pt, moved_box_at_press(m), mods, rules, settings, m.snap_targets.others);
    m.raw_offset = step.raw_offset;
    m.offset_pt = step.offset;
    m.snap_lines = step.snap_lines;
    m.snap_off = step.snap_off;
    m.shift = mods.shift;
    m.last_px[0] = x;
    m.last_px[1] = y;
    // A call with `pointer_moved` false recomputes the step without being counted.
    if (pointer_moved) m.moves += 1;
    const bool cursor_copy = rules[9] ? copy_before : m.copy;
    c.cursor_request = cursor_copy ? 0 : 1;
    c.needs_repaint = true;
    c.result_pending = true;
}

void cancel_chart_move(OverlayController& c) {
    // Both are cleared whatever the state, so a press that is only armed is disarmed here and
    // leaves no result.
    const ChartMoveState state = std::exchange(c.chart_move, ChartMoveState::None);
    std::optional<ChartMove> m = std::exchange(c.running_move, std::nullopt);
    if (state != ChartMoveState::Moving || !m) return;
    c.blueprint.reset();
    c.last_move_result = Json{{"cancelled", true}, {"moves", m->moves}};
    c.needs_repaint = true;
    c.result_pending = true;
}

void finish_chart_move(OverlayController& c) {
    // Taking the move out first means a `move_chart` or second finish arriving during the host
    // calls below finds nothing to work on.
    const ChartMoveState state = std::exchange(c.chart_move, ChartMoveState::None);
    std::optional<ChartMove> taken = std::exchange(c.running_move, std::nullopt);
    if (state != ChartMoveState::Moving || !taken) return;
    const ChartMove& m = *taken;
    c.capture_request = 0;
    const std::vector<std::string> keys = moved_chart_keys(m);
    Json report = Json::object();
    report["blueprint"] = nullptr;
    if (std::optional<BlueprintStats> stats = std::exchange(c.blueprint, std::nullopt))
        report["blueprint"] = blueprint_stats_json(*stats);
    const double dx = m.offset_pt.x, dy = m.offset_pt.y;
    report["cancelled"] = false;
    report["copy"] = m.copy;
    report["shift"] = m.shift;
    report["moves"] = m.moves;
    report["offset_pt"] = pair_json(dx, dy);
    report["charts"] = keys.size();
    report["press_pt"] = pair_json(m.press_pt.x, m.press_pt.y);
    report["release_px"] = Json::array({m.last_px[0], m.last_px[1]});
    // Writes into `report` by reference, so it may be used only before `report` is moved out at
    // the end.
    const auto host_error = [&](const Error& e, std::string_view what) {
        hooks_log(c.hooks, std::string(what) + " failed: " + e.message + " (" + e.code + ")");
        report["error"] = Json{{"code", e.code}, {"message", e.message}};
    };

    if (m.copy) {
        // A copy is tested first: a copy at no offset still copies.
        const double t0 = hooks_now_ms(c.hooks);
        // Without a slide host the copy fails with an ordinary error and takes the same path as a
        // failed write.
        Result<ChartCopyOutcome> outcome = c.slide_host ? c.slide_host->copy_charts(keys, dx, dy)
                                                        : Result<ChartCopyOutcome>(unsupported_platform_error());
        report["write_ms"] = hooks_now_ms(c.hooks) - t0;
        if (!outcome.ok()) {
            host_error(outcome.error(), "chart copy");
            c.needs_repaint = true;
            c.result_pending = true;
        } else {
            const Json& r = outcome->report;
            report["result"] = copy_report_result(r, "copies");
            std::string new_ref;
            // Each level's type is checked before it is read, so a report of another shape is
            // passed over instead of throwing.
            if (r.is_object())
                if (const auto it = r.find("copies"); it != r.end() && it->is_array() && !it->empty() &&
                                                      it->front().is_object())
                    if (const auto ref = it->front().find("chart_ref"); ref != it->front().end() && ref->is_string())
                        new_ref = ref->get<std::string>();
            const std::vector<ChartTarget>& shapes = outcome->new_shapes;
            // One new shape is selected through its reference; of several, the first is requested
            // as a shape. With none the request is cleared, yet the event is still raised.
            if (shapes.size() == 1) {
                c.pending_select = PendingSelect{new_ref, "chart_copy"};
            } else {
                c.shape_select_request = shapes.empty() ? std::nullopt : std::optional(shapes.front());
                c.pending_event = "chart_copy";
            }
        }
    } else if (move_unchanged(m.offset_pt)) {
        report["result"] = "unchanged";
        c.needs_repaint = true;
        c.result_pending = true;
    } else {
        const double t0 = hooks_now_ms(c.hooks);
        Result<Json> outcome = c.slide_host ? c.slide_host->move_charts(keys, dx, dy)
                                            : Result<Json>(unsupported_platform_error());
        if (outcome.ok()) report["result"] = copy_report_result(*outcome, "charts");
        else host_error(outcome.error(), "chart move");
        report["write_ms"] = hooks_now_ms(c.hooks) - t0;
        // Set after a failed move as well, unlike a failed copy, which requests no selection.
        c.pending_select = PendingSelect{m.chart_key, "chart_move"};
    }
    c.last_move_result = std::move(report);
}

}  // namespace kg::addin::overlay
