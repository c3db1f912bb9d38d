#include "src-pptx-com-addin/src/overlay/chart_gesture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "src-pptx-com-addin/handles/frame_handles.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/com/dispatch_call.h"
#include "src-pptx-com-addin/src/host/guard.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/paint_item_shapes.h"
#include "src-pptx-com-addin/src/overlay/slide_view.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/src/overlay/pointer_effects.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint_budget.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/chart_blueprint.h"
#include "src-pptx-com-addin/ui-model/overlay/chart_move.h"
#include "src-pptx-com-addin/ui-model/overlay/chart_move_gesture.h"
#include "src-pptx-com-addin/ui-model/overlay/grip_paint.h"
#include "src-pptx-com-addin/ui-model/overlay/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/snapshot_records.h"

namespace kg::addin {

namespace pw = platform::window;
namespace tk = toolkit;
namespace ov = overlay;

namespace {

const tk::Color kGestureFrame = tk::Color::rgb(0x0063FF);
const tk::Color kGestureTint = tk::Color::rgb(0x0063FF, 0.18f);  // a preview box without its blueprint
const tk::Color kGestureVeil = tk::Color::rgb(0xFFFFFF, 0.6f);   // under the blueprint
const tk::Color kGestureGuide = tk::Color::rgb(0xE5245B);
enum class GesturePhase : std::uint8_t { None, Resizing };

struct GestureSession {
    GesturePhase phase = GesturePhase::None;
    std::string chart_ref;
    pw::Point press{};
    ov::OverlayPoint press_pt;
    chart::Rect from, to;
    std::uint8_t grip = 0;
    std::vector<ov::SnapGuide> guides;
    // The frame the pointer alone asked for at the last step (before snapping).
    chart::Rect raw;
    std::vector<chart::Rect> others;
    ov::SnapSettings snap;
    std::uint32_t moves = 0;
    // The chart's blueprint painted into the resized box: drawn
    // once when the gesture starts, laid out again at each new size.
    std::shared_ptr<ov::ChartBlueprint> blueprint;
    std::vector<ov::BlueprintMovedGroup> blueprint_parts;
    // A grip of the inner plot box: the plot box at the press and as the
    // pointer asks for it now, the frame's margins around it (taken anew
    // from the blueprint laid out at the new size) and the passes at the
    // release that moved the frame.
    bool tracks_plot = false;
    chart::Rect plot_from, plot_to;
    ov::FrameMargins margins;
    std::uint32_t settles = 0;
    std::optional<std::pair<double, double>> blueprint_size;  // the size (points) the blueprint is laid out for
    ov::BlueprintStats relayouts;  // the resize preview's relayout budget
};

GestureSession& gesture_session() {
    thread_local GestureSession s;
    return s;
}


double gesture_ui_scale(const ShownChart& shown) { return std::max(shown.dpi, 96) / 96.0; }

ov::OverlayPoint screen_to_pt(const ScreenMapping& m, pw::Point p) {
    return {(p.x - m.origin_x) / (m.scale_x != 0 ? m.scale_x : 1), (p.y - m.origin_y) / (m.scale_y != 0 ? m.scale_y : 1)};
}

ov::OverlayPoint pt_to_screen(const ScreenMapping& m, ov::OverlayPoint p) {
    return {p.x * m.scale_x + m.origin_x, p.y * m.scale_y + m.origin_y};
}

chart::Rect chart_rect_of(const RectPt& r) { return {r.left, r.top, r.width, r.height}; }
RectPt rect_pt_of(const chart::Rect& r) { return {r.x, r.y, r.width, r.height}; }

ov::ChartModifiers gesture_modifiers() {
    const ov::ModifierKeys keys = ov::platform_modifier_keys();
    return {keys.ctrl, keys.shift, keys.alt};
}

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

// The blueprint of the shown chart, drawn from its document; none when it
// does not draw (the gesture then shows its frame only).
void prepare_gesture_blueprint(const OverlayState& s, GestureSession& d) {
    d.blueprint.reset();
    if (!s.model || !s.model->model) return;
    auto loaded = ov::load_chart_document(s.model->model->document);
    if (!loaded.ok()) return;
    d.blueprint = std::make_shared<ov::ChartBlueprint>(std::move(*loaded));
    d.blueprint_parts = ov::blueprint_parts_on_slide(d.blueprint->document);
    d.blueprint_size = std::pair{d.blueprint->drawing_width, d.blueprint->drawing_height};
}

// The shown chart's blueprint laid out again at the box's size when it is
// stale (0.05 points or more away), within the resize preview's relayout
// budget unless forced (a postponed relayout asks for timer 5, whose forced
// run lays it out); an error keeps the last drawing.
ov::BlueprintRefresh refresh_gesture_blueprint(GestureSession& d, bool force) {
    ov::BlueprintStats& b = d.relayouts;
    if (!d.blueprint || !d.blueprint_size) {
        b.previews.clear();
        b.pending = false;
        return {};
    }
    // The record's one preview: the blueprint as it was laid out last.
    b.previews.assign(1, ov::ChartPreview{d.chart_ref, {}, {}, d.blueprint->drawing,
                                          d.blueprint_size->first, d.blueprint_size->second});
    const ov::PreviewRelayout relayout = [&d](const ov::ChartPreview&, double width, double height) {
        return ov::resize_blueprint(*d.blueprint, width, height);
    };
    const ov::BlueprintRefresh r = ov::refresh_blueprint(
        b, {{d.chart_ref, d.to.width, d.to.height}}, force, [] { return pw::message_clock_now_ms(); }, relayout,
        [](const std::string& message) { write_log("WARN", message); });
    if (r.laid_out) {
        d.blueprint->drawing = b.previews.front().drawing;
        d.blueprint_size = std::pair{b.previews.front().width_pt, b.previews.front().height_pt};
    }
    return r;
}

void resize_gesture_blueprint(OverlayState& s, GestureSession& d, bool force) {
    if (const ov::BlueprintRefresh r = refresh_gesture_blueprint(d, force); r.timer_ms)
        s.controller.timer_requests.push_back({kResizeRelayoutTimer, 1, std::uint32_t(*r.timer_ms)});
}

// An inner-plot resize: the frame's margins read from the blueprint laid
// out at the frame's present size (a chart's margins change with its
// size), and the frame moved so that the plot box lands where the pointer
// asks. True when the frame changed.
bool track_gesture_plot(GestureSession& d) {
    if (!d.tracks_plot || !d.blueprint || !d.blueprint->drawing || !d.blueprint_size) return false;
    if (std::fabs(d.blueprint_size->first - d.to.width) >= 0.05 ||
        std::fabs(d.blueprint_size->second - d.to.height) >= 0.05)
        return false;  // not laid out for this frame yet
    const chart::ChartDrawing& drawing = *d.blueprint->drawing;
    if (!(drawing.width > 0) || !(drawing.height > 0)) return false;
    const auto plot = std::find_if(drawing.elements.begin(), drawing.elements.end(),
                                   [](const chart::DrawElement& e) { return e.kind == chart::ElementKind::PlotArea; });
    if (plot == drawing.elements.end() || !(plot->width > 0) || !(plot->height > 0)) return false;
    // The drawing's units into the frame's points.
    const double sx = d.to.width / drawing.width, sy = d.to.height / drawing.height;
    const ov::FrameMargins margins{plot->x * sx, plot->y * sy, (drawing.width - plot->x - plot->width) * sx,
                                   (drawing.height - plot->y - plot->height) * sy};
    const ov::PlotFrame frame = ov::frame_for_plot_box(d.from, d.grip, d.plot_to, d.to, margins);
    d.margins = margins;
    d.to = frame.frame;
    return frame.changed;
}

// What the box may snap to, read once per gesture: the slide, its grid
// when snapping to it is on, and the other shown shapes of the slide.
void prepare_gesture_snap(const OverlayState& s, GestureSession& d) {
    d.snap = ov::SnapSettings{};
    d.snap.threshold = ov::snap_threshold_pt(s.model->mapping.scale_x);
    const SnapTargets targets = read_snap_targets(s.application.get(), {s.model->chart_ref});
    d.snap.area_width = targets.slide_width;
    d.snap.area_height = targets.slide_height;
    d.snap.grid_enabled = targets.snap;
    d.snap.grid_size = targets.grid_distance;
    d.others.clear();
    for (const RectPt& r : targets.shapes) d.others.push_back(chart_rect_of(r));
}

// One step of the running gesture at the pointer; `pointer_moved` is false
// when only a modifier key changed: a move's copy mode then stays as it was
// and the step is not counted.
void gesture_step(OverlayState& s, GestureSession& d, pw::Point p, bool pointer_moved) {
    const ShownChart& shown = *s.model;
    const ov::OverlayPoint at = screen_to_pt(shown.mapping, p);
    const ov::ChartModifiers mods = gesture_modifiers();
    if (d.tracks_plot) {
        const ov::PlotResizeStep r =
            ov::plot_resize_step(d.from, d.plot_from, d.margins, d.press_pt, at, d.grip, mods, d.snap, d.others);
        d.plot_to = r.plot_to;
        d.to = r.to;
        d.raw = r.frame_box;
        d.guides = r.snap_lines;
        // The frame follows the margins of the size the chart is laid out
        // at, so the plot box's preview is laid out at once.
        refresh_gesture_blueprint(d, true);
        if (track_gesture_plot(d)) refresh_gesture_blueprint(d, true);
    } else {
        const ov::FrameResizeStep r = ov::frame_resize_step(d.from, d.press_pt, at, d.grip, mods, d.snap, d.others);
        d.to = r.to;
        d.raw = r.frame_box;
        d.guides = r.snap_lines;
        resize_gesture_blueprint(s, d, false);
    }
    if (pointer_moved) d.moves += 1;
}

Json gesture_box_json(const chart::Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

Json gesture_guides_json(const std::vector<ov::SnapGuide>& guides) {
    Json out = Json::array();
    for (const ov::SnapGuide& g : guides)
        out.push_back(Json{{"vertical", g.axis == 0},
                           {"at", ov::snapshot_number(g.position)},
                           {"from", ov::snapshot_number(g.from)},
                           {"to", ov::snapshot_number(g.to)}});
    return out;
}

Json gesture_frame_json(const chart::Rect& r) { return ov::frame_object(r.x, r.y, r.width, r.height); }

// A resize by `grip` starts: what it may snap to and the chart's
// blueprint are read once, and the pointer is captured.
void begin_gesture_resize(OverlayState& s, GestureSession& d, std::uint8_t grip) {
    d.phase = GesturePhase::Resizing;
    d.grip = grip;
    prepare_gesture_snap(s, d);
    prepare_gesture_blueprint(s, d);
    s.press_held = true;
    s.dragging = true;
    pw::SetCapture(s.hwnd);
}

// A pointer move (or, `pointer_moved` false, a modifier change) while the
// controller's chart press is armed or its move runs: the controller's
// move takes it. A handle under the press is the window's own drag (it
// took the press before), so a handle drag the controller would begin here
// is dropped.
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
    if (pointer_moved) {
        taken = ov::drag_pressed_chart(c, p.x, p.y);
    } else if (c.chart_move == ov::ChartMoveState::Moving) {
        ov::move_chart(c, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y), false);
        taken = true;
    }
    if (c.handle_drag) {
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
        std::string ref = work.pending_select->chart_key;
        if (!ref.starts_with("pptcom:")) ref = "pptcom:" + ref;
        if (auto chart = find_native_chart(application, ref))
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
            c.chart_move = ov::ChartMoveState::None;
            c.chart_press.reset();
            return;
        }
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
    with_overlay_state([&](OverlayState& s) {
        s.controller.last_move_result = work.last_move_result;
        std::string reason = "chart_move", key = pressed;
        if (work.pending_select) {
            reason = work.pending_select->reason;
            key = work.pending_select->chart_key;
        } else if (work.pending_event) {
            reason = *work.pending_event;
        }
        request_sync(s, key.starts_with("pptcom:") ? key : "pptcom:" + key, reason);
        run_sync(s, reason);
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
    gesture_session() = GestureSession{};
    if (!gesture_can_take(s)) return false;
    place_overlay_controller(s);
    std::optional<ov::ResizeGrip> found = under;
    if (found && found->which != ov::ResizeGrip::Box::Frame) found.reset();
    const std::optional<std::uint8_t> grip = found ? std::optional(found->corner) : std::nullopt;
    const pw::Rect frame = rect_pt_to_px(s.model->mapping, s.model->frame);
    if (!grip) {
        // The chart's body: the controller's chart press, which a travel
        // past the drag threshold turns into a move.
        if (frame.left <= p.x && p.x < frame.right && frame.top <= p.y && p.y < frame.bottom) {
            ov::OverlayController& c = s.controller;
            const ov::ChartTarget chart{c.model->chart_id, c.placement.identity, chart_rect_of(s.model->frame)};
            ov::arm_chart_press(c, chart, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y));
            c.post_sync = false;  // the press syncs on its own
        }
        return false;
    }
    GestureSession& d = gesture_session();
    d.chart_ref = s.model->chart_ref;
    d.press = p;
    d.press_pt = screen_to_pt(s.model->mapping, p);
    d.from = d.to = chart_rect_of(s.model->frame);
    begin_gesture_resize(s, d, *grip);
    return true;
}

bool chart_gesture_plot_press(OverlayState& s, pw::Point p, const std::optional<ov::ResizeGrip>& found) {
    if (!gesture_can_take(s)) return false;
    place_overlay_controller(s);
    if (!found || found->which != ov::ResizeGrip::Box::InnerPlot) return false;
    const std::uint8_t grip = found->corner;
    const chart::Rect plot = found->box;
    const bool selected = ov::plot_area_selected(s.controller);
    gesture_session() = GestureSession{};
    GestureSession& d = gesture_session();
    // The plot area is what the grip resizes: it becomes the selection.
    if (!selected) {
        s.selection = OverlaySelection{s.model->chart_ref, "plotArea"};
        s.clicked_element.reset();
    }
    d.chart_ref = s.model->chart_ref;
    d.press = p;
    d.press_pt = screen_to_pt(s.model->mapping, p);
    d.from = d.to = d.raw = chart_rect_of(s.model->frame);
    d.tracks_plot = true;
    d.plot_from = d.plot_to = plot;
    d.margins = {plot.x - d.from.x, plot.y - d.from.y, d.from.right() - plot.right(), d.from.bottom() - plot.bottom()};
    begin_gesture_resize(s, d, grip);
    return true;
}

bool chart_gesture_move(OverlayState& s, pw::Point p, bool pointer_moved) {
    GestureSession& d = gesture_session();
    if (d.phase == GesturePhase::None) return controller_chart_move(s, p, pointer_moved);
    if (!s.model || s.model->chart_ref != d.chart_ref) return false;
    gesture_step(s, d, p, pointer_moved);
    apply_pointer_effects(s);
    // Present, then place the module toolbar: it hides while a drag runs.
    present_overlay(s);
    place_module_toolbar(s);
    return true;
}

void run_delayed_model_step(OverlayState& s) {
    (void)pw::KillWindowTimer(s.hwnd, kResizeRelayoutTimer);
    GestureSession& d = gesture_session();
    if (d.phase != GesturePhase::Resizing || !s.model || s.model->chart_ref != d.chart_ref) return;
    resize_gesture_blueprint(s, d, true);
    apply_pointer_effects(s);
    present_overlay(s);
    place_module_toolbar(s);
}

Json chart_gesture_relayouts_json() {
    const GestureSession& d = gesture_session();
    if (d.phase != GesturePhase::Resizing) return nullptr;
    return Json{{"layouts", d.relayouts.layouts},
                {"last_layout_ms", ov::snapshot_number(d.relayouts.last_layout_ms)},
                {"max_layout_ms", ov::snapshot_number(d.relayouts.max_layout_ms)},
                {"pending", d.relayouts.pending}};
}

bool finish_chart_gesture(pw::Point p) {
    GestureSession d = gesture_session();
    gesture_session() = GestureSession{};
    if (d.phase != GesturePhase::Resizing) return finish_controller_move(p);
    ComPtr<IDispatch> application;
    with_overlay_state([&](OverlayState& s) {
        if (s.model && s.model->chart_ref == d.chart_ref) gesture_step(s, d, p, true);
        s.dragging = false;
        s.press_held = false;
        application = s.application;
    });
    // An inner-plot resize settles: the chart laid out at the new frame
    // has other margins, so the frame is fitted to the plot box again, a
    // few passes at most.
    if (d.tracks_plot && !(d.plot_to == d.plot_from))
        for (int pass = 0; pass < 4; ++pass) {
            refresh_gesture_blueprint(d, true);
            if (!track_gesture_plot(d)) break;
            d.settles += 1;
        }
    Json report = Json::object();
    report["kind"] = "corner_resize";
    report["from_pt"] = gesture_box_json(d.from);
    report["to_pt"] = gesture_box_json(d.to);
    report["moves"] = d.moves;
    report["grip"] = std::string(ov::resize_corner_name(d.grip));
    // The preview's relayouts, for a frame grip as for a plot grip.
    report["blueprint"] = d.blueprint ? ov::blueprint_stats_json(d.relayouts) : Json(nullptr);
    if (d.tracks_plot)
        report["inner_plot"] = Json{{"plot_from_pt", gesture_box_json(d.plot_from)},
                                    {"plot_to_pt", gesture_box_json(d.plot_to)},
                                    {"settles", d.settles}};
    const bool unchanged = ov::resize_unchanged(d.from, d.to);
    if (unchanged || !application) {
        report["result"] = "unchanged";
    } else {
        const RectPt to = rect_pt_of(d.to);
        auto outcome = run_guarded(GuardArea::overlay, "corner resize", [&] {
            return refit_resized_native_charts(application.get(),
                                               {RefitEntry{d.chart_ref, FrameRect{to.left, to.top, to.width, to.height}}},
                                               true);
        });
        if (outcome && *outcome) {
            report["result"] = "written";
            // The add-in's own resize is not one the geometry watch should refit again.
            renew_geometry_baseline(application.get());
        } else if (outcome) {
            report["result"] = "failed";
            report["error"] = Json{{"code", (*outcome).error().code}, {"message", (*outcome).error().message}};
            write_log("WARN", "corner resize failed: " + (*outcome).error().message + " (" + (*outcome).error().code + ")");
        }
    }
    with_overlay_state([&](OverlayState& s) {
        s.controller.last_resize_result = report;
        request_sync(s, d.chart_ref, "corner_resize");
        run_sync(s, "corner_resize");
    });
    keep_overlay_awake();
    return true;
}

void cancel_chart_gesture() {
    const bool resizing = gesture_session().phase == GesturePhase::Resizing;
    gesture_session() = GestureSession{};
    with_overlay_state([&](OverlayState& s) {
        ov::OverlayController& c = s.controller;
        const bool moving = c.chart_move == ov::ChartMoveState::Moving;
        ov::cancel_chart_move(c);
        c.chart_press.reset();
        if (resizing || moving) s.dragging = false;
        if (moving) {
            c.needs_repaint = c.result_pending = false;
            present_overlay(s);
        }
    });
}

std::optional<std::uint32_t> chart_gesture_cursor(const OverlayState& s, pw::Point p) {
    const GestureSession& d = gesture_session();
    std::optional<std::uint8_t> grip;
    if (d.phase == GesturePhase::Resizing) grip = d.grip;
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

void add_chart_gesture_paint(const OverlayState& s, OverlayPaint& out) {
    const GestureSession& d = gesture_session();
    if (!s.model) return;
    // The grips and the plot box's tint are the paint list's.
    // A moving chart's previews are the paint list's.
    if (d.phase != GesturePhase::Resizing) return;
    const std::vector<ov::SnapGuide>& guides = d.guides;
    const chart::Rect& to = d.to;
    const ScreenMapping& m = s.model->mapping;
    const double scale = gesture_ui_scale(*s.model);
    // The snap guides, over the preview.
    const auto add_guides = [&] {
        const ov::PointMapping map = [&](ov::OverlayPoint pt) { return pt_to_screen(m, pt); };
        for (const ov::SnapGuide& g : guides)
            for (const auto& dash : ov::dashed_guide_rects(g, map, scale)) {
                out.list.add(tk::RectShape{.rect = tk::Rect{dash[0], dash[1], dash[2] - dash[0], dash[3] - dash[1]},
                                           .radii = {},
                                           .fill = kGestureGuide,
                                           .stroke = std::nullopt});
                grow_paint_bounds(out.bounds, pw::Rect{std::int32_t(std::floor(dash[0] - 2 * scale)),
                                                       std::int32_t(std::floor(dash[1] - 2 * scale)),
                                                       std::int32_t(std::ceil(dash[2] + 2 * scale)),
                                                       std::int32_t(std::ceil(dash[3] + 2 * scale))});
            }
    };
    // The chart as it will stand: a tinted box (paler under a blueprint),
    // its outline, and the blueprint in it.
    std::vector<ov::PaintItem> blueprint;
    std::shared_ptr<const chart::ChartDrawing> drawing = d.blueprint ? d.blueprint->drawing : nullptr;
    const std::vector<ov::BlueprintMovedGroup>& parts = d.blueprint_parts;
    if (drawing) {
        ov::OverlayView view;
        view.origin_x = m.origin_x;
        view.origin_y = m.origin_y;
        view.per_point_x = m.scale_x;
        view.per_point_y = m.scale_y;
        view.dpi = s.model->dpi;
        view.engaged = true;
        blueprint = ov::paint_blueprint_drawing(*drawing, {to.x, to.y, to.width, to.height}, view, scale, parts);
    }
    const pw::Rect r = rect_pt_to_px(m, rect_pt_of(to));
    tk::Stroke stroke;
    stroke.color = kGestureFrame;
    stroke.width = 2 * scale;
    out.list.add(tk::RectShape{.rect = tk::Rect{double(r.left), double(r.top), double(r.right - r.left),
                                                double(r.bottom - r.top)},
                               .radii = {},
                               .fill = blueprint.empty() ? kGestureTint : kGestureVeil,
                               .stroke = stroke});
    const auto pad = std::int32_t(std::ceil(2 * scale));
    grow_paint_bounds(out.bounds, pw::Rect{r.left - pad, r.top - pad, r.right + pad, r.bottom + pad});
    if (!blueprint.empty()) add_paint_items(blueprint, out);
    add_guides();
}

Json running_chart_gesture_json(const OverlayState& s, bool resize) {
    const GestureSession& d = gesture_session();
    const ov::ChartModifiers mods = gesture_modifiers();
    if (!s.model) return nullptr;
    const ScreenMapping& m = s.model->mapping;
    const ov::PixelMapping px{m.origin_x, m.origin_y, m.scale_x, m.scale_y};
    if (resize) {
        if (d.phase != GesturePhase::Resizing || s.model->chart_ref != d.chart_ref) return nullptr;
        return Json{{"corner", std::string(ov::resize_corner_name(d.grip))},
                    {"moves", d.moves},
                    {"keys", Json{{"ctrl", mods.ctrl}, {"shift", mods.shift}, {"alt", mods.alt}}},
                    {"guides", gesture_guides_json(d.guides)},
                    {"raw_pt", gesture_frame_json(d.raw)},
                    {"preview_pt", gesture_frame_json(d.to)},
                    {"preview_px", ov::rectangle_object(px, d.to.x, d.to.y, d.to.width, d.to.height)},
                    {"others", Json::array()}};
    }
    const ov::OverlayController& c = s.controller;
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
                {"guides", gesture_guides_json(move.snap_lines)},
                {"raw_offset_pt", Json::array({ov::snapshot_number(move.raw_offset.x), ov::snapshot_number(move.raw_offset.y)})},
                {"offset_pt", Json::array({ov::snapshot_number(move.offset_pt.x), ov::snapshot_number(move.offset_pt.y)})},
                {"preview_px", ov::rectangle_object(px, to.x, to.y, to.width, to.height)}};
}

std::optional<RunningChartGesture> running_chart_gesture() {
    const GestureSession& d = gesture_session();
    if (d.phase != GesturePhase::Resizing) return std::nullopt;
    return RunningChartGesture{d.chart_ref, d.grip, d.tracks_plot, d.plot_to, d.to};
}

void reset_chart_gesture() {
    gesture_session() = GestureSession{};
}

}  // namespace kg::addin
