#include "src-pptx-com-addin/src/overlay/chart_gesture.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/pointer_effects.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/slide_view.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_stats.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/chart_move_gesture.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/corner_resize_gesture.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_press.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/model/snapshot_records.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {

namespace pw = platform::window;
namespace ov = overlay;

namespace {

ov::ChartModifiers gesture_modifiers() {
    const ov::ModifierKeys keys = ov::platform_modifier_keys();
    return {keys.ctrl, keys.shift, keys.alt};
}

chart::Rect chart_rect_of(const RectPt& r) { return {r.left, r.top, r.width, r.height}; }

bool gesture_can_take(const OverlayState& s) { return s.model && s.model->selected && s.other_charts.size() < 2; }

// The grip under the point, as the overlay controller finds it (the plot
// box's grips while the plot area is selected or under the pointer, the
// frame's otherwise first); none unless the shown chart is selected alone.
std::optional<ov::ResizeGrip> controller_grip_at(const OverlayState& s, pw::Point p) {
    if (!gesture_can_take(s) || !s.controller.model || s.controller.model != s.model->model) return std::nullopt;
    std::optional<ov::ResizeGrip> grip = ov::resize_grip_at(s.controller, p.x, p.y);
    if (grip && grip->chart_key != s.controller.model->chart_id) return std::nullopt;
    return grip;
}

Json gesture_frame_json(const chart::Rect& r) { return ov::frame_object(r.x, r.y, r.width, r.height); }

Json gesture_box_json(const chart::Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

// The grip under the press starts the controller's resize: the pointer is
// captured, the plot area selected for a plot grip.
bool begin_controller_resize(OverlayState& s, pw::Point p) {
    ov::OverlayController& c = s.controller;
    const bool started = ov::start_corner_resize(c, p.x, p.y);
    if (ov::plot_area_selected(c) && !(s.selection && s.selection->chart_ref == s.model->chart_ref &&
                                       s.selection->element == ov::plot_area_id())) {
        s.selection = OverlaySelection{s.model->chart_ref, ov::plot_area_id()};
        s.clicked_element.reset();
    }
    if (!started) return false;
    s.press_held = true;
    s.dragging = true;
    c.needs_repaint = c.result_pending = false;
    apply_pointer_effects(s);
    return true;
}

// A pointer move (or a modifier change) of the controller's running resize.
bool controller_resize_move(OverlayState& s, pw::Point p, bool pointer_moved) {
    ov::OverlayController& c = s.controller;
    if (!c.corner_resize || !s.model) return false;
    place_overlay_controller(s);
    ov::move_corner_resize(c, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y));
    if (pointer_moved && c.corner_resize) c.corner_resize->moves += 1;
    c.needs_repaint = c.result_pending = false;
    apply_pointer_effects(s);
    // Present, then place the module toolbar: it hides while a drag runs.
    present_overlay(s);
    place_module_toolbar(s);
    return true;
}

// The release of a running resize: one last step at the release point,
// then the controller's finish refits the charts through the slide host,
// outside the state cell.
bool finish_controller_resize(pw::Point p) {
    ov::OverlayController work;
    bool resizing = false;
    with_overlay_state([&](OverlayState& s) {
        ov::OverlayController& c = s.controller;
        if (!c.corner_resize) return;
        resizing = true;
        place_overlay_controller(s);
        ov::move_corner_resize(c, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y));
        if (c.corner_resize) c.corner_resize->moves += 1;
        s.dragging = false;
        s.press_held = false;
        work.model = c.model;
        work.placement = c.placement;
        work.hooks = c.hooks;
        work.slide_host = c.slide_host;
        work.corner_resize = std::exchange(c.corner_resize, std::nullopt);
        work.blueprint = std::exchange(c.blueprint, std::nullopt);
        c.timer_requests.clear();
    });
    if (!resizing) return false;
    const std::string key = work.corner_resize ? work.corner_resize->chart_key : std::string();
    ov::finish_corner_resize(work);
    with_overlay_state_presenting([&](OverlayState& s) {
        s.controller.last_resize_result = work.last_resize_result;
        // The relayout timer goes; the capture is let go by the release.
        for (const ov::TimerRequest& t : work.timer_requests)
            if (!t.set && s.hwnd) (void)pw::KillWindowTimer(s.hwnd, std::uintptr_t(t.id));
        const bool requested = request_sync(s, link_chart_ref_of_id(key), "corner_resize");
        return run_sync(s, "corner_resize") || requested;
    });
    keep_overlay_awake();
    return true;
}

// A pointer move (or, `pointer_moved` false, a modifier change) while the
// controller's chart press is armed or its move runs: the controller's
// move takes it. A handle under the press is the window's own drag road's
// (overlay_drag took the press before), so a handle drag the controller
// would begin here is dropped.
bool controller_chart_move(OverlayState& s, pw::Point p, bool pointer_moved) {
    ov::OverlayController& c = s.controller;
    if (c.chart_move == ov::ChartMoveState::None || !s.model) return false;
    if (c.chart_move == ov::ChartMoveState::Pressed && !s.press_held) {
        c.chart_move = ov::ChartMoveState::None;
        c.chart_press.reset();
        return false;
    }
    place_overlay_controller(s);
    bool taken = false;
    const bool drag_before = c.handle_drag.has_value();
    if (pointer_moved) {
        taken = ov::drag_pressed_chart(c, p.x, p.y);
    } else if (c.chart_move == ov::ChartMoveState::Moving) {
        ov::move_chart(c, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y), false);
        taken = true;
    }
    if (c.handle_drag && !drag_before) {
        c.handle_drag.reset();
        c.capture_request = 2;
        taken = false;
    }
    if (std::exchange(c.drag_began, false) && c.chart_move == ov::ChartMoveState::Moving) {
        s.dragging = true;
        c.hover_since.reset();
    }
    if (!taken) return false;
    c.result_pending = false;
    apply_pointer_effects(s);
    c.needs_repaint = false;
    // Present, then place the module toolbar: it hides while a drag runs.
    present_overlay(s);
    place_module_toolbar(s);
    return true;
}

// The chart PowerPoint selects after a move or copy: by its key, or by the
// shape the controller names.
void select_after_move(IDispatch* application, const ov::OverlayController& work) {
    if (!application) return;
    if (work.pending_select) {
        if (auto chart = find_native_chart(application, link_chart_ref_of_id(work.pending_select->chart_key)))
            if (auto key = shape_chart_key(chart->group.get())) {
                const std::vector<ChartKey> selected = selected_chart_keys();
                if (!(selected.size() == 1 && selected.front() == *key)) select_chart(*key);
            }
        return;
    }
    if (work.shape_select_request && work.slide_host) work.slide_host->select_chart(*work.shape_select_request);
}

// The release of a running chart move: one last step at the release point,
// then the controller's finish writes the move (or copy) through the slide
// host, outside the state cell (the object model's events come back into
// the overlay). False when no move ran (a press that never travelled).
bool finish_controller_move(pw::Point p) {
    ov::OverlayController work;
    ComPtr<IDispatch> application;
    bool moving = false;
    with_overlay_state([&](OverlayState& s) {
        ov::OverlayController& c = s.controller;
        if (c.chart_move != ov::ChartMoveState::Moving) {
            // A press of several charts that never travelled is a click:
            // the chart pressed is then the one selected, or with Ctrl or
            // Shift held it leaves the selection (the others stay held).
            if (ov::release_unmoved_chart_press(c)) s.painted_items.reset();
            c.needs_repaint = false;  // the release's sync paints
            return;
        }
        c.shape_select_request.reset();
        moving = true;
        place_overlay_controller(s);
        ov::move_chart(c, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y), true);
        s.dragging = false;
        s.press_held = false;
        application = s.application;
        work.model = c.model;
        work.placement = c.placement;
        work.hooks = c.hooks;
        work.slide_host = c.slide_host;
        work.chart_move = std::exchange(c.chart_move, ov::ChartMoveState::None);
        work.running_move = std::exchange(c.running_move, std::nullopt);
        work.blueprint = std::exchange(c.blueprint, std::nullopt);
        c.chart_press.reset();
    });
    if (!moving) return false;
    const std::string pressed = work.running_move ? work.running_move->chart_key : std::string();
    ov::finish_chart_move(work);
    select_after_move(application.get(), work);
    // A copy or move the host refused (a chart that cannot be edited, a
    // presentation that may not change) is told on the pressed chart, as
    // the same refusal by a key is: the charts stay where they were.
    const Json& moved = work.last_move_result;
    if (moved.is_object() && moved.contains("error") && moved["error"].is_object() && !pressed.empty())
        show_refused_change(link_chart_ref_of_id(pressed), moved["error"].value("message", std::string()));
    with_overlay_state_presenting([&](OverlayState& s) {
        s.controller.last_move_result = work.last_move_result;
        std::string reason = "chart_move", key = pressed;
        if (work.pending_select) {
            reason = work.pending_select->reason;
            key = work.pending_select->chart_key;
        } else if (work.pending_event) {
            reason = *work.pending_event;
        }
        const bool requested = request_sync(s, link_chart_ref_of_id(key), reason);
        return run_sync(s, reason) || requested;
    });
    keep_overlay_awake();
    return true;
}

}  // namespace

std::optional<ov::ResizeGrip> chart_gesture_grip_at(OverlayState& s, pw::Point p) {
    if (!gesture_can_take(s)) return std::nullopt;
    place_overlay_controller(s);
    return controller_grip_at(s, p);
}

bool chart_gesture_press(OverlayState& s, pw::Point p, const std::optional<ov::ResizeGrip>& under) {
    if (!s.model || !s.model->selected) return false;
    place_overlay_controller(s);
    if (gesture_can_take(s) && under && under->which == ov::ResizeGrip::Box::Frame)
        return begin_controller_resize(s, p);
    // The chart's body: the controller's chart press, which a travel past
    // the drag threshold turns into a move (a chart held with others is
    // pressed through chart_gesture_press_several).
    const pw::Rect frame = rect_pt_to_px(s.model->mapping, s.model->frame);
    if (s.controller.companions.empty() && frame.left <= p.x && p.x < frame.right && frame.top <= p.y && p.y < frame.bottom) {
        ov::OverlayController& c = s.controller;
        const ov::ChartTarget chart{c.model->chart_id, c.placement.identity, chart_rect_of(s.model->frame)};
        ov::arm_chart_press(c, chart, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y));
        c.post_sync = false;  // the press syncs on its own
    }
    return false;
}

bool chart_gesture_press_several(OverlayState& s, pw::Point p, pw::Hwnd window) {
    if (!s.model || !s.model->selected || selected_chart_keys().size() < 2) return false;
    place_overlay_controller(s);
    ov::OverlayController& c = s.controller;
    if (!c.model || !c.slide_host || c.handle_drag || c.corner_resize) return false;
    const std::optional<ov::ChartTarget> target = c.slide_host->chart_at_point(p.x, p.y, std::uintptr_t(window));
    if (!target || !c.slide_host->is_chart_selected(target->identity)) return false;
    if (target->identity != c.placement.identity) {
        // Another of the held charts: it becomes the chart shown (the others
        // its companions), so that the move runs from the chart pressed.
        const pw::Hwnd pane = !window || window == s.hwnd ? chart_map().pane_window : window;
        const std::optional<ChartAtPoint> hit = pane ? chart_at_screen_point(pane, p) : std::nullopt;
        if (!hit) return false;
        s.primary_chart = hit->key;
        run_sync(s, "press");
        if (!s.model || !s.model->selected) return false;
        place_overlay_controller(s);
        if (!c.model || c.placement.identity != target->identity) return false;
    }
    if (!ov::overlay_pointer_press(c, p.x, p.y, std::uintptr_t(window), false)) return false;
    c.post_sync = false;  // the press syncs on its own
    c.needs_repaint = false;
    apply_pointer_effects(s);
    s.press_held = true;
    pw::SetCapture(s.hwnd);
    request_sync(s, s.model->chart_ref, "press");
    return true;
}

bool chart_gesture_plot_press(OverlayState& s, pw::Point p, const std::optional<ov::ResizeGrip>& found) {
    if (!gesture_can_take(s) || !found || found->which != ov::ResizeGrip::Box::InnerPlot) return false;
    place_overlay_controller(s);
    return begin_controller_resize(s, p);
}

bool chart_gesture_move(OverlayState& s, pw::Point p, bool pointer_moved) {
    if (s.controller.corner_resize) return controller_resize_move(s, p, pointer_moved);
    return controller_chart_move(s, p, pointer_moved);
}

void run_delayed_model_step(OverlayState& s) {
    (void)pw::KillWindowTimer(s.hwnd, kResizeRelayoutTimer);
    ov::OverlayController& c = s.controller;
    if (!c.corner_resize || !s.model) return;
    place_overlay_controller(s);
    ov::run_resize_relayout(c);
    c.needs_repaint = c.result_pending = false;
    apply_pointer_effects(s);
    present_overlay(s);
    place_module_toolbar(s);
}

Json chart_gesture_relayouts_json(const OverlayState& s) {
    const ov::OverlayController& c = s.controller;
    if (!c.corner_resize) return nullptr;
    // The preview record's own figures: from the start (the first layout of
    // every preview) on, each relayout counted.
    const Json stats = ov::blueprint_stats_json(c.blueprint ? *c.blueprint : ov::BlueprintStats{});
    Json out = Json::object();
    for (const char* key : {"layouts", "last_layout_ms", "max_layout_ms", "mean_layout_ms", "pending"})
        out[key] = stats.at(key);
    return out;
}

bool finish_chart_gesture(pw::Point p) {
    bool resizing = false;
    with_overlay_state([&](OverlayState& s) { resizing = s.controller.corner_resize.has_value(); });
    return resizing ? finish_controller_resize(p) : finish_controller_move(p);
}

void cancel_chart_gesture() {
    with_overlay_state([&](OverlayState& s) {
        ov::OverlayController& c = s.controller;
        const bool running = c.chart_move == ov::ChartMoveState::Moving || c.corner_resize;
        ov::cancel_chart_move(c);
        ov::cancel_corner_resize(c);
        c.chart_press.reset();
        if (running) {
            s.dragging = false;
            c.needs_repaint = c.result_pending = false;
            present_overlay(s);
        }
    });
}

std::optional<std::uint32_t> chart_gesture_cursor(const OverlayState& s, pw::Point p) {
    std::optional<std::uint8_t> grip;
    if (s.controller.corner_resize) grip = s.controller.corner_resize->corner;
    else if (const std::optional<ov::ResizeGrip> found = controller_grip_at(s, p)) grip = found->corner;
    if (!grip) return std::nullopt;
    switch (*grip) {
        case 0:
        case 3: return pw::IDC_SIZENWSE;
        case 1:
        case 2: return pw::IDC_SIZENESW;
        case 4:
        case 5: return pw::IDC_SIZENS;
        default: return pw::IDC_SIZEWE;
    }
}

Json running_chart_gesture_json(const OverlayState& s, bool resize) {
    const ov::ChartModifiers mods = gesture_modifiers();
    if (!s.model) return nullptr;
    const ScreenMapping& m = s.model->mapping;
    const ov::PixelMapping px{m.origin_x, m.origin_y, m.scale_x, m.scale_y};
    const ov::OverlayController& c = s.controller;
    if (resize) {
        if (!c.corner_resize || !c.model || c.corner_resize->chart_key != c.model->chart_id) return nullptr;
        const ov::CornerResizeState& r = *c.corner_resize;
        const chart::Rect to = r.to ? *r.to : r.from;
        Json others = Json::array();
        for (const ov::ResizeCompanion& o : r.others) others.push_back(gesture_frame_json(o.now));
        return Json{{"corner", std::string(ov::resize_corner_name(r.corner))},
                    {"moves", r.moves},
                    {"keys", Json{{"ctrl", mods.ctrl}, {"shift", mods.shift}, {"alt", mods.alt}}},
                    {"guides", ov::guide_lines_json(r.snap_lines)},
                    {"raw_pt", gesture_frame_json(r.frame_box)},
                    {"preview_pt", gesture_frame_json(to)},
                    {"preview_px", ov::rectangle_object(px, to.x, to.y, to.width, to.height)},
                    {"others", std::move(others)}};
    }
    if (c.chart_move != ov::ChartMoveState::Moving || !c.running_move) return nullptr;
    const ov::ChartMove& move = *c.running_move;
    Json scene = Json::array();
    for (const chart::Rect& r : move.snap_targets.others) scene.push_back(gesture_box_json(r));
    const chart::Rect to{move.start_box.x + move.offset_pt.x, move.start_box.y + move.offset_pt.y, move.start_box.width,
                         move.start_box.height};
    const ov::SnapSettings& snap = move.snap_targets.settings;
    return Json{{"moves", move.moves},
                {"copy", move.copy},
                {"shift", move.shift},
                {"alt", mods.alt},
                {"scene_others", std::move(scene)},
                {"grid", snap.grid_enabled ? ov::snapshot_number(snap.grid_size) : Json(nullptr)},
                {"guides", ov::guide_lines_json(move.snap_lines)},
                {"raw_offset_pt", Json::array({ov::snapshot_number(move.raw_offset.x), ov::snapshot_number(move.raw_offset.y)})},
                {"offset_pt", Json::array({ov::snapshot_number(move.offset_pt.x), ov::snapshot_number(move.offset_pt.y)})},
                {"preview_px", ov::rectangle_object(px, to.x, to.y, to.width, to.height)}};
}

}  // namespace kg::addin
