#include "src-pptx-com-addin/src/overlay/controller_link.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/overlay/chart_loading.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/overlay_messages.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/pointer_effects.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_hover.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {

namespace pw = platform::window;
namespace ov = overlay;

namespace {

// The model names a chart by its id, the overlay by "pptcom:<id>".
std::string link_chart_id_of_ref(std::string_view ref) {
    if (ref.starts_with(kChartRefPrefix)) ref.remove_prefix(kChartRefPrefix.size());
    return std::string(ref);
}

ov::ChartIdentity link_identity_of(const ChartKey& key) {
    return ov::ChartIdentity{std::uint64_t(key.slide_id), std::uint64_t(key.shape_id)};
}

std::optional<ChartKey> link_key_of_identity(const ov::ChartIdentity& id) {
    for (const ChartMapEntry& e : chart_map().entries)
        if (e.key && link_identity_of(*e.key) == id) return e.key;
    return std::nullopt;
}

chart::Rect link_rect_of(const RectPt& r) { return chart::Rect{r.left, r.top, r.width, r.height}; }

std::vector<std::string> link_refs_of_ids(const std::vector<std::string>& ids) {
    std::vector<std::string> refs;
    for (const std::string& id : ids) refs.push_back(link_chart_ref_of_id(id));
    return refs;
}

// A chart's box for the controller: its frame item, as the shown chart's
// is (the group reaches beyond it where a legend lies outside); the group's
// rectangle where the frame could not be read.
chart::Rect link_chart_box(const ChartMapEntry& e) { return link_rect_of(e.frame.value_or(e.rect)); }

ov::ChartTarget link_target_of(const ChartKey& key) {
    for (const ChartMapEntry& e : chart_map().entries)
        if (e.key && *e.key == key)
            return {e.chart_ref ? link_chart_id_of_ref(*e.chart_ref) : std::string(), link_identity_of(key),
                    link_chart_box(e)};
    return {{}, link_identity_of(key), {}};
}

// An operation of the slide host that writes to the presentation, behind the
// overlay's guard: a failure inside becomes an error value.
template <class T, class Body>
Result<T> link_guarded(std::string_view entry, Body&& body) {
    auto outcome = run_guarded(GuardArea::overlay, entry, std::forward<Body>(body));
    if (!outcome) return Error{"failed", std::string(entry) + " stopped"};
    if (!outcome->ok()) return Error{outcome->error().code, outcome->error().message};
    return std::move(outcome->value());
}

// The slide as the chart map last read it: the chart under a screen point
// (a point over the overlay window is looked up in the slide pane beneath
// it), shapes covering a chart, the charts the overlay has selected.
class LinkSlideHost final : public ov::SlideHost {
public:
    std::optional<ov::ChartTarget> chart_at_point(std::int32_t x, std::int32_t y, std::uintptr_t window) override {
        pw::Hwnd hwnd = pw::Hwnd(window);
        if (!hwnd || hwnd == overlay_hwnd()) hwnd = chart_map().pane_window;
        if (!hwnd) return std::nullopt;
        const std::optional<ChartAtPoint> hit = chart_at_screen_point(hwnd, pw::Point{x, y});
        if (!hit) return std::nullopt;
        ov::ChartTarget target = link_target_of(hit->key);
        target.key = link_chart_id_of_ref(hit->chart_ref);
        return target;
    }
    bool chart_covered_at(std::int32_t x, std::int32_t y, const ov::ChartIdentity& chart) override {
        const std::optional<ChartKey> key = link_key_of_identity(chart);
        return key && chart_covered_at_screen_point(pw::Point{x, y}, *key);
    }
    std::optional<chart::Rect> text_edit_box() override { return std::nullopt; }
    bool is_chart_selected(const ov::ChartIdentity& chart) override {
        const std::vector<ChartKey> keys = selected_chart_keys();
        return std::any_of(keys.begin(), keys.end(), [&](const ChartKey& k) { return link_identity_of(k) == chart; });
    }
    std::vector<ov::ChartTarget> selected_charts() override {
        std::vector<ov::ChartTarget> out;
        for (const ChartKey& k : selected_chart_keys()) out.push_back(link_target_of(k));
        return out;
    }
    void clear_chart_selection() override { clear_selected_charts(); }
    void select_chart(const ov::ChartTarget& chart) override {
        if (const std::optional<ChartKey> key = link_key_of_identity(chart.identity)) ::kg::addin::select_chart(*key);
    }
    void select_charts(const std::vector<ov::ChartTarget>& charts) override {
        std::vector<ChartKey> keys;
        for (const ov::ChartTarget& t : charts)
            if (const std::optional<ChartKey> key = link_key_of_identity(t.identity)) keys.push_back(*key);
        ::kg::addin::select_charts(std::move(keys));
    }
    ov::GestureSnapTargets snap_targets(const std::vector<std::string>& leave_out) override {
        const SnapTargets read = read_snap_targets(application, link_refs_of_ids(leave_out));
        ov::GestureSnapTargets out;
        out.settings.area_width = read.slide_width;
        out.settings.area_height = read.slide_height;
        out.settings.grid_enabled = read.snap;
        out.settings.grid_size = read.grid_distance;
        for (const RectPt& r : read.shapes) out.others.push_back(link_rect_of(r));
        return out;
    }
    std::optional<ov::ChartPreview> load_chart_preview(const std::string& chart_key) override {
        const std::string ref = link_chart_ref_of_id(chart_key);
        auto loaded = load_chart_for_overlay(application, ref);
        if (!loaded) {
            write_log("INFO", "overlay: " + ref + " has no preview: " + loaded.error().message + " (" +
                                  loaded.error().code + ")");
            return std::nullopt;
        }
        if (!loaded->drawing) return std::nullopt;
        return ov::ChartPreview{chart_key, std::move(loaded->document), {}, loaded->drawing, loaded->drawing_width,
                                loaded->drawing_height};
    }
    Result<Json> move_charts(const std::vector<std::string>& chart_keys, double dx, double dy) override {
        IDispatch* app = application;
        if (!app) return ov::unsupported_platform_error();
        Result<Json> moved = link_guarded<Json>("chart move", [&] { return move_native_charts(app, link_refs_of_ids(chart_keys), dx, dy); });
        // The add-in's own move is not one the geometry watch should refit.
        if (moved) renew_geometry_baseline(app);
        return moved;
    }
    Result<Json> refit_charts(const std::vector<ov::RefitRequest>& entries) override {
        IDispatch* app = application;
        if (!app) return ov::unsupported_platform_error();
        std::vector<RefitEntry> refits;
        for (const ov::RefitRequest& e : entries)
            refits.push_back({link_chart_ref_of_id(e.chart_key), FrameRect{e.to.x, e.to.y, e.to.width, e.to.height}});
        Result<Json> done = link_guarded<Json>("corner resize", [&] { return refit_resized_native_charts(app, refits, true); });
        // The add-in's own resize is not one the geometry watch should refit again.
        if (done) renew_geometry_baseline(app);
        return done;
    }
    Result<ov::ChartCopyOutcome> copy_charts(const std::vector<std::string>& chart_keys, double dx, double dy) override {
        IDispatch* app = application;
        if (!app) return ov::unsupported_platform_error();
        Result<Json> copied =
            link_guarded<Json>("chart copy", [&] { return duplicate_native_chart(app, link_refs_of_ids(chart_keys), dx, dy); });
        if (!copied) return copied.error();
        renew_geometry_baseline(app);
        invalidate_chart_map();
        ov::ChartCopyOutcome out{{}, std::move(*copied)};
        const Json& copies = out.report.is_object() && out.report.contains("copies") ? out.report["copies"] : Json();
        if (copies.is_array())
            for (const Json& copy : copies) {
                if (!copy.is_object() || !copy.contains("chart_ref") || !copy["chart_ref"].is_string()) continue;
                const std::string ref = copy["chart_ref"].get<std::string>();
                ov::ChartTarget target{link_chart_id_of_ref(ref), {}, {}};
                if (auto chart = find_native_chart(app, ref))
                    if (auto key = shape_chart_key(chart->group.get())) target.identity = link_identity_of(*key);
                out.new_shapes.push_back(std::move(target));
            }
        return out;
    }

    // The overlay state's application, which outlives every call made
    // through the controller (a reference here would keep it alive).
    IDispatch* application = nullptr;
};

LinkSlideHost& link_slide_host() {
    thread_local LinkSlideHost host;
    return host;
}

// The pointer's hover over the overlay's own chart, dropped (the hovered
// chart of a slide with none selected stays: the sync shows it).
void forget_chart_hover(ov::OverlayController& c) {
    c.hovered_element_id.reset();
    c.hover_since.reset();
    c.hover_shown.reset();
    c.hover_grip.reset();
    c.hover_inner_grip = ov::kNoGrip;
    c.hovered_target.reset();
    c.hover_outline.reset();
    c.pointer_over_chart = c.over_frame_area = c.outside_frame_hover = false;
    c.orientation_hover = c.axis_eye_hover = c.series_label_knob_hover = false;
}

}  // namespace

std::string link_chart_ref_of_id(std::string_view id) {
    return id.starts_with(kChartRefPrefix) ? std::string(id) : chart_ref_of_id(id);
}

void place_overlay_controller(OverlayState& state) {
    ov::OverlayController& c = state.controller;
    c.slide_host = &link_slide_host();
    link_slide_host().application = state.application.get();
    if (!c.hooks.now_ms) c.hooks.now_ms = [] { return pw::message_clock_now_ms(); };
    if (!c.hooks.modifiers_at)
        c.hooks.modifiers_at = [](std::int32_t, std::int32_t) {
            const ov::ModifierKeys keys = ov::platform_modifier_keys();
            return (keys.ctrl ? ov::kCtrl : 0u) | (keys.shift ? ov::kShift : 0u) | (keys.alt ? ov::kAlt : 0u);
        };
    // The host's gesture rules: its double-click time and drag threshold.
    if (!c.hooks.double_click_ms) c.hooks.double_click_ms = [] { return ov::platform_gesture_rules().double_press_ms; };
    if (!c.hooks.move_key_rules) c.hooks.move_key_rules = [] { return ov::platform_pointer_modifiers(); };
    if (!c.hooks.drag_threshold)
        c.hooks.drag_threshold = [](std::int32_t, std::int32_t) {
            const ov::GestureRules rules = ov::platform_gesture_rules();
            return std::pair{saturating_cast<std::int32_t>(rules.threshold_x), saturating_cast<std::int32_t>(rules.threshold_y)};
        };
    if (!c.hooks.log) c.hooks.log = [](std::string_view line) { write_log("WARN", line); };
    // What the pointer rested on belongs to the chart it was hovered on:
    // another chart shown (a slide change, a group the host replaced)
    // starts with nothing hovered, so no press on it takes a grip or an
    // element that only the old chart's hover offered.
    const bool same_chart = c.model && state.model && state.model->model &&
                            c.placement.identity == link_identity_of(state.model->chart) &&
                            c.model->chart_id == state.model->model->chart_id;
    if (!same_chart)
        forget_chart_hover(c);
    if (!state.model || !state.model->model) {
        c.model.reset();
        c.placement = ov::OverlayPlacement{};
        c.selection.reset();
        c.companions.clear();
        c.enabled = false;
        return;
    }
    const ShownChart& shown = *state.model;
    c.model = shown.model;
    ov::OverlayPlacement& p = c.placement;
    // The chart's own box, a legend dragged onto the slide included: a press
    // there hits the legend as one inside the frame does.
    const pw::Rect box = rect_pt_to_px(shown.mapping, shown_chart_box(shown));
    p.box = ov::PixelHitBox{box.left, box.top, box.right, box.bottom};
    p.identity = link_identity_of(shown.chart);
    p.view.origin_x = shown.mapping.origin_x;
    p.view.origin_y = shown.mapping.origin_y;
    p.view.per_point_x = shown.mapping.scale_x;
    p.view.per_point_y = shown.mapping.scale_y;
    p.view.dpi = shown.dpi;
    p.view.engaged = shown.selected;
    // The model's chart list: the shown chart first, then the others of the
    // selection with the frames the sync read.
    std::vector<ov::SelectedChart> charts;
    c.companions.clear();
    if (shown.selected) charts.push_back({shown.model->chart_id, link_rect_of(shown.frame)});
    for (const OtherChart& other : state.other_charts) {
        if (other.key == shown.chart) continue;
        ov::SelectedChart entry{link_chart_id_of_ref(other.chart_id), link_rect_of(other.frame)};
        charts.push_back(entry);
        c.companions.push_back(std::move(entry));
    }
    ov::set_selected_charts(p.view, charts);
    if (state.selection && state.selection->chart_ref == shown.chart_ref)
        c.selection = ov::ControllerSelection{shown.model->chart_id, overlay_selection_model_spec(*state.selection)};
    else
        c.selection.reset();
    c.enabled = state.hidden_reason.empty();
    if (state.hidden_reason == "editing" || overlay_text_edit_running())
        c.mode_text = "editing";
    else
        c.mode_text.reset();
}

bool overlay_hover_at(OverlayState& state, pw::Point p, pw::Hwnd window) {
    state.hover_source = window;
    place_overlay_controller(state);
    ov::OverlayController& c = state.controller;
    const std::optional<std::string> before = c.hovered_element_id;
    const std::optional<ov::ChartIdentity> chart_before = c.hovered_chart;
    ov::overlay_pointer_hover(c, p.x, p.y, std::uintptr_t(window));
    if (c.hovered_element_id != before) state.hover_painted_ms.reset();
    // With no chart of the overlay's selected, the chart under the pointer
    // is shown as hovered (the sync shows it).
    if (!c.placement.view.engaged && c.hovered_chart != chart_before) {
        state.hover_chart = c.hovered_chart ? link_key_of_identity(*c.hovered_chart) : std::nullopt;
        c.post_wake = false;
        run_sync(state, "hover");
        return false;
    }
    if (std::exchange(c.post_wake, false)) keep_overlay_awake();
    c.result_pending = false;
    return true;
}

bool select_all_key() {
    bool taken = false;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.model->model || !s.visible || !s.selection || s.dragging) return;
        if (s.selection->chart_ref != s.model->chart_ref) return;
        place_overlay_controller(s);
        std::optional<OverlaySelection> widened = expand_overlay_selection(s.controller, *s.selection);
        if (!widened) return;
        s.selection = std::move(*widened);
        s.painted_items.reset();
        taken = true;
        request_sync(s, s.model->chart_ref, "select_all");
    });
    return taken;
}

std::optional<AxisEyeSpot> overlay_axis_eye(OverlayState& state) {
    place_overlay_controller(state);
    const ov::OverlayController& c = state.controller;
    const std::optional<ov::OverlayPoint> at = ov::axis_eye_center(c);
    const ov::AxisHandleInfo* info = ov::axis_handles_for_selection(c);
    if (!at || !info) return std::nullopt;
    return AxisEyeSpot{at->x, at->y, info->side};
}

bool press_overlay_knobs(OverlayState& state, pw::Point p) {
    place_overlay_controller(state);
    ov::OverlayController& c = state.controller;
    // The series-label knob is not painted on this window: the direct
    // labels' own side button stands there (overlay_messages).
    if (!ov::press_orientation_knob_or_eye(c, p.x, p.y)) return false;
    apply_pointer_effects(state);
    return true;
}

ov::KnobRelease release_overlay_knob(OverlayState& state, pw::Point p) {
    place_overlay_controller(state);
    const ov::KnobRelease out = ov::release_armed_knob(state.controller, p.x, p.y);
    apply_pointer_effects(state);
    return out;
}

bool press_other_chart_with_modifier(OverlayState& state, pw::Point p, pw::Hwnd window) {
    place_overlay_controller(state);
    ov::OverlayController& c = state.controller;
    if (c.handle_drag || !(ov::hooks_modifiers_at(c.hooks, p.x, p.y) & (ov::kCtrl | ov::kShift))) return false;
    const std::optional<ov::ChartTarget> target = link_slide_host().chart_at_point(p.x, p.y, std::uintptr_t(window));
    if (!target || (c.model && target->identity == c.placement.identity)) return false;
    if (!ov::overlay_pointer_press(c, p.x, p.y, std::uintptr_t(window), false)) return false;
    // The press changed PowerPoint's chart selection itself: nothing is left
    // for the sync to select.
    c.shape_select_request.reset();
    c.post_sync = false;
    c.needs_repaint = false;
    const std::optional<ov::ChartPress> armed =
        c.chart_move == ov::ChartMoveState::Pressed ? c.chart_press : std::nullopt;
    c.chart_move = ov::ChartMoveState::None;
    c.chart_press.reset();
    apply_pointer_effects(state);
    run_sync(state, "press");
    // A chart the press added is the one shown now (the last one added), the
    // others held with it: its press stays armed, so that a travel moves
    // them all (a copy with the copy key held), as on a held chart.
    place_overlay_controller(state);
    if (armed && state.model && state.model->selected && c.model && c.placement.identity == armed->chart.identity) {
        c.chart_move = ov::ChartMoveState::Pressed;
        c.chart_press = armed;
        state.press_held = true;
        pw::SetCapture(state.hwnd);
    }
    return true;
}

bool right_press_asks_match_size(OverlayState& state, pw::Point p, pw::Hwnd window) {
    if (selected_chart_keys().size() < 2) return false;
    place_overlay_controller(state);
    ov::OverlayController& c = state.controller;
    // Only a held chart's press goes on to the controller: any other right
    // press would change its selection.
    const std::optional<ov::ChartTarget> target = link_slide_host().chart_at_point(p.x, p.y, std::uintptr_t(window));
    if (c.handle_drag || !target || !link_slide_host().is_chart_selected(target->identity)) return false;
    if (!ov::overlay_pointer_press(c, p.x, p.y, std::uintptr_t(window), true)) return false;
    return !c.context_cleared && c.context_target == "match-size";
}

bool right_press_other_chart(OverlayState& state, pw::Point p, pw::Hwnd window) {
    place_overlay_controller(state);
    ov::OverlayController& c = state.controller;
    if (c.handle_drag || state.dragging) return false;
    const std::optional<ov::ChartTarget> target = link_slide_host().chart_at_point(p.x, p.y, std::uintptr_t(window));
    if (!target) return false;
    if (state.model && state.model->selected && c.model && target->identity == c.placement.identity) return false;
    if (!ov::overlay_pointer_press(c, p.x, p.y, std::uintptr_t(window), true)) return false;
    // The chart is selected by the sync the press asked for (+5); the
    // press waits for it, to reach the chart as then shown.
    c.needs_repaint = false;
    c.other_chart_press.reset();
    StoredPress kept = stored_press_at(state, p);
    kept.right = true;
    state.replay_press = kept;
    state.right_press.reset();
    apply_pointer_effects(state);
    return true;
}

namespace {

// A press of either button (from the mouse hook) lies on the shown,
// selected chart's parts off the overlay's window, with no drag running.
bool press_on_shown_chart_off_overlay(OverlayState& state, pw::Point p, pw::Hwnd window) {
    if (!state.model || !state.model->selected || !state.visible || !state.hidden_reason.empty() || state.dragging)
        return false;
    place_overlay_controller(state);
    const ov::OverlayController& c = state.controller;
    if (c.handle_drag || !c.model) return false;
    // The chart map's hit: a part of the chart (a gap between its parts is
    // none), under no other shape.
    const std::optional<ov::ChartTarget> target = link_slide_host().chart_at_point(p.x, p.y, std::uintptr_t(window));
    return target && target->identity == c.placement.identity;
}

}  // namespace

bool right_press_shown_chart(OverlayState& state, pw::Point p, pw::Hwnd window) {
    if (!press_on_shown_chart_off_overlay(state, p, window)) return false;
    pick_context_target_at(state, p);
    return state.right_press.has_value();
}

bool left_press_shown_chart(OverlayState& state, pw::Point p, pw::Hwnd window) {
    if (!press_on_shown_chart_off_overlay(state, p, window)) return false;
    press_shown_chart_off_overlay(state, p);
    return true;
}

void pick_context_target_at(OverlayState& state, pw::Point p) {
    place_overlay_controller(state);
    ov::OverlayController& c = state.controller;
    if (!state.model || !state.model->selected || !c.model) return;
    (void)ov::select_for_context_menu(c, p.x, p.y);
    c.needs_repaint = c.result_pending = false;
    state.right_press = RightPress{p, c.context_cleared ? std::nullopt : c.context_target};
}

void select_element_at_press(OverlayState& state, pw::Point p) {
    place_overlay_controller(state);
    ov::OverlayController& c = state.controller;
    if (!state.model || !c.model) return;
    const std::uint32_t keys = ov::hooks_modifiers_at(c.hooks, p.x, p.y);
    (void)ov::select_element_at_pointer(c, p.x, p.y, keys);
    c.needs_repaint = false;  // the press's sync paints
    state.clicked_element = c.clicked_element_id;
    state.selection = overlay_selection_of_press(c, state.model->chart_ref, (keys & (ov::kCtrl | ov::kShift)) == 0);
}

StoredPress stored_press_at(OverlayState& state, pw::Point p) {
    ov::OverlayController& c = state.controller;
    if (!c.hooks.modifiers_at) place_overlay_controller(state);
    return StoredPress{p, ov::hooks_modifiers_at(c.hooks, p.x, p.y)};
}

void with_press_modifiers(OverlayState& state, std::uint32_t modifiers, const std::function<void()>& press) {
    ov::OverlayController& c = state.controller;
    if (!c.hooks.modifiers_at) place_overlay_controller(state);
    auto live = std::exchange(c.hooks.modifiers_at, [modifiers](std::int32_t, std::int32_t) { return modifiers; });
    press();
    c.hooks.modifiers_at = std::move(live);
}

bool overlay_knob_pressed(const OverlayState& state) {
    const std::optional<ov::ArmedPress>& armed = state.controller.armed_press;
    return armed && (armed->kind == ov::ArmedPress::Kind::OrientationKnob || armed->kind == ov::ArmedPress::Kind::AxisEye);
}

}  // namespace kg::addin
