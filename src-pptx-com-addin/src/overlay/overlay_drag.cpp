#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/pointer_effects.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "base/file_replace.h"
#include "base/numbers.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/keyboard.h"
#include "src-pptx-com-addin/src/overlay/overlay_messages.h"
#include "src-pptx-com-addin/src/overlay/slide_actions_com.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/commit_report.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/arrow_key_edits.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/target_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/shaded_region_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/model/snapshot_records.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/spacing_hint.h"
#include "src-pptx-com-addin/ui-model/keys/key_commands.h"

namespace kg::addin {

namespace pw = platform::window;
namespace ov = overlay;

// The window's timer for a keyboard drag's end is the controller's.
static_assert(kKeyboardDragTimer == ov::kKeyboardDragTimerId);

namespace {

// A pressed handle (a shaded region's edge or body among them) is the
// overlay controller's (`handle_press`, then its `handle_drag`); the window
// keeps the reference of the chart pressed, which the release commits to.
struct DragSession {
    std::string chart_ref;
};

DragSession& session() {
    thread_local DragSession s;
    return s;
}

// A legend drag snaps to the slide around the chart: its edges and centre,
// the chart and its plot box, the other shapes, and may be dropped on it.
// Its readout stays inside the slide grown by the drag margin.
void attach_slide_guides(OverlayState& s, ov::HandleDrag& drag) {
    if (!std::holds_alternative<ov::LegendDrag>(drag.state) || !s.model) return;
    const SnapTargets targets = read_snap_targets(s.application.get(), {s.model->chart_ref});
    if (!(targets.slide_width > 0) || !(targets.slide_height > 0)) return;
    ov::SnapSettings settings;
    settings.threshold = ov::snap_threshold_pt(s.model->mapping.scale_x);
    settings.area_width = targets.slide_width;
    settings.area_height = targets.slide_height;
    settings.grid_enabled = targets.snap;
    settings.grid_size = targets.grid_distance;
    std::vector<chart::Rect> others;
    for (const RectPt& r : targets.shapes) others.push_back({r.left, r.top, r.width, r.height});
    const RectPt& f = s.model->frame;
    ov::attach_drag_legend_guides(drag, {f.left, f.top}, {f.left, f.top, f.width, f.height}, others, settings);
    // The legend may be dragged off the chart: its readout may go anywhere
    // on the slide (and the margin around it) the overlay covers.
    if (s.controller.handle_drag && s.controller.handle_drag->drag.get() == &drag)
        s.controller.handle_drag->clip_px = ov::handle_drag_clip(
            s.controller.placement.view, chart::Rect{0, 0, targets.slide_width, targets.slide_height},
            s.controller.placement.box);
}

// The spacing hint of this thread's overlay; `once_done` is read from the
// marker file in the add-in's home folder when the overlay starts.
std::optional<ov::SpacingHintState>& spacing_hint_cell() {
    thread_local std::optional<ov::SpacingHintState> hint;
    return hint;
}

ov::SpacingHintState& spacing_hint() { return overlay_spacing_hint(); }

// The gap handle the spacing hint stood under at the last paint.
thread_local std::optional<ov::SpacingTarget> hint_painted;

}  // namespace

ov::SpacingHintState& overlay_spacing_hint() {
    std::optional<ov::SpacingHintState>& hint = spacing_hint_cell();
    if (!hint) {
        hint = ov::SpacingHintState{};
        std::error_code ec;
        const auto marker = spacing_hint_marker_path();
        hint->once_done = marker && std::filesystem::exists(*marker, ec);
    }
    return *hint;
}

// The hint was seen: the marker file ("1") keeps it from showing again;
// a folder or file that cannot be written only costs the hint once more.
void mark_spacing_hint_seen() {
    const auto marker = spacing_hint_marker_path();
    if (!marker) return;
    std::error_code ec;
    std::filesystem::create_directories(marker->parent_path(), ec);
    (void)replace_file(marker->string(), "1");
}

void note_spacing_hint_painted(std::optional<ov::SpacingTarget> target) { hint_painted = std::move(target); }

namespace {

ov::OverlayView view_of(const ShownChart& shown) {
    ov::OverlayView v;
    v.origin_x = shown.mapping.origin_x;
    v.origin_y = shown.mapping.origin_y;
    v.per_point_x = shown.mapping.scale_x;
    v.per_point_y = shown.mapping.scale_y;
    v.dpi = shown.dpi;
    v.engaged = true;
    return v;
}

// The chart pixel under a screen point of the shown chart.
ov::OverlayPoint chart_px(const ShownChart& shown, const ov::OverlayModel& model, pw::Point p) {
    const ov::OverlayPoint pt = view_of(shown).to_pt({double(p.x), double(p.y)});
    return ov::slide_pt_to_chart_px(model, pt);
}

void clear_session() { session() = DragSession{}; }

// The ids the overlay's selection names on the shown chart.
std::vector<std::string> selected_ids(const OverlayState& s) {
    if (!s.model || !s.selection || s.selection->chart_ref != s.model->chart_ref || s.selection->element.empty())
        return {};
    return s.selection->ids();
}

// A press on the selected shaded region (an edge's band, else its body):
// the controller holds it as a press on the region's handle.
bool region_press(OverlayState& s, pw::Point p) {
    const ShownChart& shown = *s.model;
    const std::optional<std::pair<std::string, ov::RegionPart>> part =
        ov::selected_region_part_at(*shown.model, selected_ids(s), chart_px(shown, *shown.model, p));
    if (!part) return false;
    place_overlay_controller(s);
    ov::ShadedRegionTarget target;
    target.region_id = part->first;
    target.part = std::string(ov::region_part_name(part->second));
    ov::OverlayController& c = s.controller;
    if (c.model != shown.model || !ov::press_handle_target(c, target, p.x, p.y)) return false;
    session().chart_ref = shown.chart_ref;
    s.press_held = true;
    pw::SetCapture(s.hwnd);
    return true;
}

}  // namespace

bool overlay_drag_press(OverlayState& s, pw::Point p) {
    (void)end_keyboard_overlay_drag(s);  // its steps are written before the press acts
    clear_session();
    ov::cancel_handle_press(s.controller);
    if (!s.model || !s.model->selected || !s.model->model) return false;
    const ShownChart& shown = *s.model;
    place_overlay_controller(s);
    ov::OverlayController& c = s.controller;
    if (c.model != shown.model) return false;
    // The handle under the press is the controller's, in its hit order; a
    // shaded region's part is found by the window's own hit test.
    const std::optional<ov::HandleTarget> hit =
        ov::pressed_handle_target(c, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y));
    c.pressed_spacing.reset();
    if (!hit || std::holds_alternative<ov::ShadedRegionTarget>(*hit)) return region_press(s, p);
    // The controller holds the press (a gap's double press puts the gap
    // back to automatic at the release) until the pointer leaves the drag
    // threshold.
    if (!ov::press_handle_target(c, *hit, p.x, p.y)) return false;
    if (std::exchange(c.spacing_hint_due, false) && ov::spacing_hint_pressed(spacing_hint())) mark_spacing_hint_seen();
    session().chart_ref = shown.chart_ref;
    if (ov::press_selects_element(c, *hit)) {
        // A dragged element (the legend, a text box) is also an element: a
        // press selects the element under it as any press on the chart does,
        // whether or not a drag follows (the selected break's band keeps
        // the break).
        select_element_at_press(s, p);
        request_sync(s, shown.chart_ref, "press");
    }
    s.press_held = true;
    pw::SetCapture(s.hwnd);
    return true;
}

bool overlay_drag_move(OverlayState& s, pw::Point p) {
    ov::OverlayController& c = s.controller;
    if (!c.handle_press || !s.model) return false;
    if (!c.handle_drag) place_overlay_controller(s);  // the drag begins on the chart as shown now
    switch (ov::step_handle_press(c, p.x, p.y)) {
        case ov::HandlePressStep::None:
            clear_session();
            return false;
        case ov::HandlePressStep::Held: return true;  // still inside the threshold box
        case ov::HandlePressStep::Began:
            attach_slide_guides(s, *c.handle_drag->drag);
            s.dragging = true;
            break;
        case ov::HandlePressStep::Running: break;
    }
    if (!c.handle_drag || c.handle_drag->keyboard) return true;
    (void)ov::handle_drag_pointer_move(c, p.x, p.y, pw::GetKeyState(pw::VK_MENU));
    c.needs_repaint = c.result_pending = false;
    apply_pointer_effects(s);
    // Present, then place the module toolbar: it hides while a drag runs.
    present_overlay(s);
    place_module_toolbar(s);
    return true;
}

namespace {

// After the sync that shows the committed chart again: how long that took
// since the commit ran (none when the commit failed), and the commit's
// record in the drag's report and as the overlay's last commit.
void keep_commit_record(OverlayState& s, ov::LastDragReport& report, std::optional<CommitReport>& commit) {
    if (!commit) return;
    // On the clock the commit was timed by (the platform's).
    commit->reshown_ms = commit->error ? std::nan("") : ov::platform_now_ms() - commit->at_ms;
    report.commit = commit_report_json(*commit);
    s.last_commit = report.commit;
}

}  // namespace

bool finish_overlay_drag(pw::Point) {
    bool handle_pressed = false;
    with_overlay_state([&](OverlayState& s) { handle_pressed = s.controller.handle_press.has_value(); });
    if (!handle_pressed) return false;
    const std::string chart_ref = session().chart_ref;
    clear_session();
    ComPtr<IDispatch> application;
    std::optional<ov::PendingWrites> writes;
    std::optional<EditCommand> region_command;
    bool region = false;
    std::optional<ov::LastDragReport> report;
    with_overlay_state([&](OverlayState& s) {
        s.dragging = false;
        s.press_held = false;
        application = s.application;
        ov::OverlayController& c = s.controller;
        region = c.handle_drag && c.handle_drag->drag && ov::region_drag_of(*c.handle_drag->drag);
        const std::optional<ov::HandlePress> press = ov::take_handle_press(c);
        if (c.handle_drag && !c.handle_drag->keyboard) {
            ov::end_handle_drag(c);
            report = c.last_drag;
        } else if (press && press->spacing_reset && c.pending_writes) {
            report = ov::LastDragReport{"docked_spacing_reset", std::nan(""), std::nan(""), false, {}};
        }
        writes = std::exchange(c.pending_writes, std::nullopt);
        region_command = std::exchange(c.pending_command, std::nullopt);
        // A region's drag selects the region as it left it (a copy: the
        // copy; none once deleted).
        if (region && s.model) s.selection = overlay_selection_of_press(c, s.model->chart_ref, true);
        // The release lets the capture go, and its "drag_end" sync follows.
        c.capture_request = 2;
        c.pending_event.reset();
        c.result_pending = false;
    });
    if (!report) return true;  // a click on a handle: nothing to write
    std::optional<CommitReport> commit;
    if (region_command && application) {
        // The region as dragged: one command that adds, moves or deletes it.
        ComSlideActions host(application.get());
        std::optional<std::string> reshow;
        commit = run_guarded(GuardArea::overlay, "shaded region drag",
                             [&] { return commit_shaded_region_drag(host, chart_ref, reshow, *region_command); });
    } else if (writes && application) {
        ComSlideActions host(application.get());
        std::optional<std::string> reshow;
        commit = run_guarded(GuardArea::overlay, "handle drag", [&] {
            return commit_drag_writes(host, chart_ref, reshow, writes->kind, std::move(writes->writes), writes->start,
                                      writes->end);
        });
    }
    if (commit) {
        if (!commit->error) {
            report->committed = true;
            with_overlay_state([&](OverlayState& s) { request_sync(s, commit->chart_ref, "drag_end"); });
        } else {
            report->error = *commit->error;
            show_refused_change(chart_ref, commit->refusal);
        }
    }
    with_overlay_state([&](OverlayState& s) {
        run_sync(s, "drag_end");
        keep_commit_record(s, *report, commit);
        s.controller.last_drag = std::move(report);
    });
    keep_overlay_awake();
    return true;
}

void cancel_overlay_drag() {
    with_overlay_state([&](OverlayState& s) {
        s.dragging = false;
        s.press_held = false;
        ov::OverlayController& c = s.controller;
        ov::cancel_handle_press(c);
        ov::cancel_handle_drag(c);
        // The window's callers run the sync that follows a cancel.
        c.pending_event.reset();
        c.result_pending = false;
    });
    clear_session();
}

std::optional<std::uint32_t> overlay_drag_cursor(const OverlayState& s, pw::Point p) {
    const ov::OverlayController& c = s.controller;
    std::optional<ov::HandleTarget> target;
    if (c.handle_press) target = c.handle_press->target;
    // The controller as the last pointer event placed it, on the chart shown.
    else if (s.model && s.model->selected && s.model->model && c.model == s.model->model)
        target = ov::pressed_handle_target(c, p.x, p.y, ov::hooks_modifiers_at(c.hooks, p.x, p.y));
    if (target && std::holds_alternative<ov::ShadedRegionTarget>(*target)) target.reset();
    if (!target) return std::nullopt;
    const std::string_view name = ov::cursor_for_target(*target);
    if (name == "ns") return pw::IDC_SIZENS;
    if (name == "ew") return pw::IDC_SIZEWE;
    if (name == "nwse") return pw::IDC_SIZENWSE;
    if (name == "nesw") return pw::IDC_SIZENESW;
    if (name == "move") return pw::IDC_SIZEALL;
    return std::nullopt;
}

namespace {

// Writes a key's edit leaves are applied as one change when +4 arrives,
// outside the hook; `keys` name what the key edited.
void post_key_edit(OverlayState& s, EditCommand command, std::vector<std::string> keys, std::string action) {
    s.pending_delete =
        PendingDelete{s.model->chart_ref, std::move(command), std::move(keys), pw::message_clock_now_ms(), std::move(action)};
    pw::PostMessage(s.hwnd, kOverlayPendingDelete, 0, 0);
}

}  // namespace

std::optional<bool> overlay_arrow_key_edit(OverlayState& s, std::uint32_t key, bool large_step) {
    ov::OverlayController& c = s.controller;
    const bool keyboard_open = c.handle_drag && c.handle_drag->keyboard;
    if (!s.model || !s.model->model || !s.model->selected || !s.visible) {
        c.pressed_spacing.reset();
        return std::nullopt;
    }
    // The pressed gap's element must still be selected (Escape drops it).
    if (c.pressed_spacing && !keyboard_open &&
        !(s.selection && s.selection->chart_ref == s.model->chart_ref &&
          s.selection->element == c.pressed_spacing->first))
        c.pressed_spacing.reset();
    // While a pointer drag runs the arrow keys edit nothing (the pressed gap's
    // keyboard drag aside).
    if (!c.pressed_spacing && s.dragging) return std::nullopt;
    place_overlay_controller(s);
    const std::vector<std::string> selected = s.selection ? s.selection->ids() : std::vector<std::string>{};
    const ov::ArrowKeyEdit edit = ov::arrow_key_edit(c, key, large_step);
    if (edit == ov::ArrowKeyEdit::not_consumed) return std::nullopt;
    if (!keyboard_open && c.handle_drag && c.handle_drag->keyboard) {
        (void)ov::take_handle_press(c);
        clear_session();
    }
    if (std::optional<EditCommand> command = std::exchange(c.pending_command, std::nullopt)) {
        if (edit == ov::ArrowKeyEdit::shaded_regions) {
            post_key_edit(s, std::move(*command), ov::distinct_shaded_region_ids(selected), "shaded_region_nudge");
        } else {
            post_key_edit(s, std::move(*command), selected, "direct_label_nudge");
        }
    }
    if (edit == ov::ArrowKeyEdit::handle_target) {
        // The label's handle was moved and let go at once; the keys never
        // took the mouse.
        c.capture_request = 2;
        if (std::optional<ov::PendingWrites> writes = std::exchange(c.pending_writes, std::nullopt))
            post_key_edit(s, make_writes_command(writes->writes), selected, "pie_label_nudge");
        c.pending_event.reset();
    }
    c.needs_repaint = c.result_pending = false;
    apply_pointer_effects(s);
    present_overlay(s);
    place_module_toolbar(s);
    return true;
}

bool end_keyboard_overlay_drag(OverlayState& s) {
    ov::OverlayController& c = s.controller;
    if (!c.handle_drag || !c.handle_drag->keyboard) return false;
    const auto* spacing = std::get_if<ov::SpacingTarget>(&c.handle_drag->target);
    const std::string element = spacing ? spacing->element_id : std::string();
    ov::end_handle_drag(c);
    const std::optional<ov::PendingWrites> writes = std::exchange(c.pending_writes, std::nullopt);
    c.capture_request = 2;  // the keys never took the mouse
    c.pending_event.reset();
    c.result_pending = false;
    apply_pointer_effects(s);
    if (!writes || !s.model) return true;  // stepped there and back
    post_key_edit(s, make_writes_command(writes->writes), {element}, "docked_spacing_nudge");
    return true;
}

// The drags keep the hint's marker; the platform's operation is theirs.
void ComOverlayPlatform::mark_spacing_hint_seen() { ::kg::addin::mark_spacing_hint_seen(); }

Json spacing_hint_json() {
    const std::optional<ov::SpacingHintState>& hint = spacing_hint_cell();
    std::error_code ec;
    const auto marker = spacing_hint_marker_path();
    const bool seen = (hint && hint->once_done) || (marker && std::filesystem::exists(*marker, ec));
    return Json{{"seen", seen}, {"shown_for", !seen && hint_painted ? Json(hint_painted->element_id) : Json(nullptr)}};
}

Json active_pill_json(const OverlayState& s) {
    const std::optional<ov::HandleDragState>& running = s.controller.handle_drag;
    if (running && running->drag)
        if (const auto* spacing = std::get_if<ov::SpacingTarget>(&running->target))
            return Json{{"element", spacing->element_id}, {"side", spacing->side}};
    if (hint_painted && !(spacing_hint_cell() && spacing_hint_cell()->once_done))
        return Json{{"element", hint_painted->element_id}, {"side", hint_painted->side}};
    return nullptr;
}

bool overlay_drag_running(const OverlayState& s) {
    return s.controller.handle_drag && s.controller.handle_drag->drag;
}

std::optional<ov::LastDragReport> last_overlay_drag_for_tests() {
    std::optional<ov::LastDragReport> out;
    with_overlay_state([&](OverlayState& s) { out = s.controller.last_drag; });
    return out;
}

RunningHandleDrag running_overlay_handle_drag(const OverlayState& s) {
    const std::optional<ov::HandleDragState>& running = s.controller.handle_drag;
    if (!running || !running->drag) return {};
    return {running->drag.get(), s.controller.model};
}

Json running_overlay_drag_json(const OverlayState& s) {
    const std::optional<ov::HandleDragState>& running = s.controller.handle_drag;
    if (!running || !running->drag) return nullptr;
    const ov::HandleDrag& drag = *running->drag;
    if (const ov::ShadedRegionDrag* region = ov::region_drag_of(drag))  // the region as dragged and its readout
        return Json{{"kind", "shaded_region"},
                    {"region", region->region_id},
                    {"copy_of", region->source_id ? Json(*region->source_id) : Json(nullptr)},
                    {"readout", region->readout}};
    const double value = ov::drag_handle_current_value(drag);
    const auto readout = ov::drag_handle_readout(drag);
    const auto refusal = ov::handle_drag_refusal(drag);
    return Json{{"kind", std::string(ov::drag_handle_kind_name(drag))},
                {"column", nullptr},
                {"start", ov::snapshot_number(ov::drag_handle_start_value(drag))},
                {"value", ov::snapshot_number(value)},
                {"padding", ov::snapshot_number(value)},
                {"frames", running->moves},
                {"readout", readout ? Json(*readout) : Json(nullptr)},
                {"refusal", refusal ? Json(std::string(*refusal)) : Json(nullptr)}};
}

void reset_overlay_drag() {
    clear_session();
    spacing_hint_cell().reset();
    hint_painted.reset();
}

std::optional<std::filesystem::path> spacing_hint_marker_path() {
    const auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / "pptx" / "spacing-hint-seen";
}

}  // namespace kg::addin
