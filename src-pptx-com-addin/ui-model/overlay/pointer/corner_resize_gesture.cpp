/*
 * Runs the resize of a chart, or of its inner plot area, from the pressed grip to the write on the
 * slide. Starting fills `corner_resize` with the boxes at the press and `blueprint` with chart
 * previews; both sit on the controller and are shared by the later steps. A pointer move derives
 * new boxes and asks for previews of that size, and a timer can bring a forced layout later. In a
 * plot resize the laid-out preview also corrects the frame, since a chart of another size may have
 * other margins. Finishing or cancelling takes the state away, after which the step functions do
 * nothing.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/corner_resize_gesture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_budget.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/chart_move.h"
#include "src-pptx-com-addin/ui-model/overlay/model/chart_frames.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_targets.h"

namespace kg::addin::overlay {

namespace {

// The grip codes as used here: 0 top left, 1 top right, 2 bottom left, 3 bottom right, then 4 to 7
// for the top, bottom, left and right edges. The side named moves; the opposite one stays put
// unless the resize is centred.
bool resize_left_side(std::uint8_t g) { return g == 0 || g == 2 || g == 6; }
bool resize_top_side(std::uint8_t g) { return g == 0 || g == 1 || g == 4; }

std::vector<std::string> resized_chart_keys(const CornerResizeState& r) {
    return chart_id_list(r.chart_key, r.others, [](const ResizeCompanion& o) { return o.chart_key; });
}

// A companion's box after the pressed chart's size changed by (dw, dh).
chart::Rect resized_companion_box(const chart::Rect& start, double dw, double dh, std::uint8_t g, bool centred) {
    // Edge grips change one dimension: 4 and 5 keep the width, 6 and 7 the height. The position is
    // worked out from the size after the minimum is applied, so the fixed side does not shift.
    // With x 100, width 200 and dw 50, a right grip keeps x at 100, a left grip gives 50 and a
    // centred resize 75, each 250 wide.
    const double w = (g == 4 || g == 5) ? start.width : std::max(start.width + dw, kMinSnappedSize);
    const double h = (g == 6 || g == 7) ? start.height : std::max(start.height + dh, kMinSnappedSize);
    if (centred) return {start.x + (start.width - w) / 2, start.y + (start.height - h) / 2, w, h};
    return {resize_left_side(g) ? start.right() - w : start.x, resize_top_side(g) ? start.bottom() - h : start.y, w, h};
}

}  // namespace

bool start_corner_resize(OverlayController& c, std::int32_t x, std::int32_t y) {
    const std::optional<ResizeGrip> grip = resize_grip_at(c, x, y);
    return grip && start_corner_resize_at_grip(c, *grip, x, y);
}

bool start_corner_resize_at_grip(OverlayController& c, const ResizeGrip& grip, std::int32_t x, std::int32_t y) {
    if (!c.model) return false;
    const bool plot = grip.which == ResizeGrip::Box::InnerPlot;
    // Does nothing when the view is already engaged, so the host is not asked to select the chart
    // again.
    const auto select_chart = [&] {
        if (c.placement.view.engaged) return;
        if (c.slide_host) c.slide_host->select_chart(ChartTarget{c.model->chart_id, c.placement.identity, grip.box});
        c.placement.view.engaged = true;
    };
    // Brings the selection in line with what is about to be resized: the plot area, or the chart
    // as a whole. The hovered and clicked ids go with the earlier selection and are cleared along
    // with it.
    if (plot) {
        if (!plot_area_selected(c)) {
            select_chart();
            c.selection = ControllerSelection{c.model->chart_id, ElementSelection::element(plot_area_id())};
            c.hovered_element_id.reset();
            c.clicked_element_id.reset();
        }
    } else if (selected_chart_frames(c).empty()) {
        select_chart();
        c.selection.reset();
        c.hovered_element_id.reset();
        c.clicked_element_id.reset();
    }
    const double t0 = hooks_now_ms(c.hooks);
    const OverlayModel& m = *c.model;
    // The plot box is derived from the insets, so a plot resize cannot start without them.
    if (plot && !m.has_plot_insets) return false;
    CornerResizeState r;
    r.chart_key = m.chart_id;
    r.tracks_plot = plot;
    r.corner = grip.corner;
    const std::optional<chart::Rect> frame = selected_chart_frame(m);
    r.from = frame ? *frame : grip.box;
    r.to = r.frame_box = r.from;
    // Kept in the order left, top, right, bottom, which `move_corner_resize` relies on when it
    // rebuilds the margins.
    r.frame_margins = {m.plot_inset_origin[0], m.plot_inset_origin[1], m.plot_inset_far[0], m.plot_inset_far[1]};
    // A frame at (100, 50) of 400 by 300 with margins 40, 20, 10 and 30 gives a plot box at (140,
    // 70) of 350 by 250.
    r.plot_from = r.plot_to = {r.from.x + m.plot_inset_origin[0], r.from.y + m.plot_inset_origin[1],
                               r.from.width - m.plot_inset_origin[0] - m.plot_inset_far[0],
                               r.from.height - m.plot_inset_origin[1] - m.plot_inset_far[1]};
    // The box goes in twice: one copy stays as the starting box, the other follows the drag.
    for (const SelectedChart& other : c.companions) r.others.push_back({other.chart_id, other.box, other.box});

    BlueprintStats stats;
    // A chart whose preview cannot be loaded is left out, and the resize goes on without it.
    if (c.slide_host)
        for (const std::string& key : resized_chart_keys(r))
            if (std::optional<ChartPreview> p = c.slide_host->load_chart_preview(key)) stats.previews.push_back(std::move(*p));
    const double t1 = hooks_now_ms(c.hooks);
    r.snap_targets = c.slide_host ? c.slide_host->snap_targets(resized_chart_keys(r)) : GestureSnapTargets{};
    const std::uint32_t mods = hooks_modifiers_at(c.hooks, x, y);
    r.modifiers = {(mods & kCtrl) != 0, (mods & kShift) != 0, (mods & kAlt) != 0};
    r.grab = c.placement.view.to_pt({double(x), double(y)});
    r.last_px[0] = x;
    r.last_px[1] = y;
    // `r` is moved from here and must not be read afterwards.
    c.corner_resize = std::move(r);
    c.blueprint.reset();
    // Without previews `blueprint` stays empty, and `refresh_blueprint` and
    // `track_plot_during_resize` return at once. The time spent loading all previews together is
    // recorded as the first layout time.
    if (!stats.previews.empty()) {
        stats.last_layout_ms = stats.max_layout_ms = stats.total_layout_ms = t1 - t0;
        stats.layout_at_ms = hooks_now_ms(c.hooks);
        stats.layouts = std::uint32_t(stats.previews.size());
        c.blueprint = std::move(stats);
    }
    c.capture_request = 1;
    c.needs_repaint = true;
    c.result_pending = true;
    return true;
}

void move_corner_resize(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers) {
    if (!c.model || !c.corner_resize) return;
    CornerResizeState& r = *c.corner_resize;
    const ChartModifiers mods{(modifiers & kCtrl) != 0, (modifiers & kShift) != 0, (modifiers & kAlt) != 0};
    SnapSettings settings = r.snap_targets.settings;
    // The threshold follows the view's present scale and replaces the one in the settings fetched
    // at the press.
    settings.threshold = snap_threshold_pt(c.placement.view.per_point_x);
    const OverlayPoint at = c.placement.view.to_pt({double(x), double(y)});
    // Both branches compute from the boxes and grab point stored at the press, not from the
    // previous step, so snapping does not add up over a drag. The margins are the exception:
    // `track_plot_during_resize` may have replaced them since.
    if (r.tracks_plot) {
        const FrameMargins margins{r.frame_margins[0], r.frame_margins[1], r.frame_margins[2], r.frame_margins[3]};
        const PlotResizeStep step =
            plot_resize_step(r.from, r.plot_from, margins, r.grab, at, r.corner, mods, settings, r.snap_targets.others);
        r.plot_to = step.plot_to;
        r.frame_box = step.frame_box;
        r.to = step.to;
        r.snap_lines = step.snap_lines;
    } else {
        const FrameResizeStep step = frame_resize_step(r.from, r.grab, at, r.corner, mods, settings, r.snap_targets.others);
        r.frame_box = step.frame_box;
        r.to = step.to;
        r.snap_lines = step.snap_lines;
        // Companions follow the snapped size change, not the raw pointer offset: a pressed chart
        // going from 400 to 430 wide passes on 30. With Ctrl they grow about their centres. In a
        // plot resize their boxes stay as they started.
        const double dw = step.to.width - r.from.width, dh = step.to.height - r.from.height;
        for (ResizeCompanion& o : r.others) o.now = resized_companion_box(o.start, dw, dh, r.corner, mods.ctrl);
    }
    r.modifiers = {mods.ctrl, mods.shift, mods.alt};
    r.last_px[0] = x;
    r.last_px[1] = y;
    // Refresh comes before tracking, because tracking measures the preview and accepts it only
    // when laid out at the frame just set.
    refresh_blueprint(c, false);
    if (c.corner_resize && c.corner_resize->tracks_plot) (void)track_plot_during_resize(c);
    c.needs_repaint = true;
}

bool track_plot_during_resize(OverlayController& c) {
    if (!c.corner_resize || !c.corner_resize->tracks_plot || !c.blueprint || !c.corner_resize->to) return false;
    CornerResizeState& r = *c.corner_resize;
    const ChartPreview* preview = nullptr;
    for (const ChartPreview& p : c.blueprint->previews)
        if (p.chart_key == r.chart_key) preview = &p;
    if (!preview || !preview->drawing) return false;
    const chart::Rect& to = *r.to;
    // Sizes less than 0.05 pt apart count as the same frame: a preview 400.03 wide serves a frame
    // of 400, one of 400.1 does not.
    if (std::fabs(preview->width_pt - to.width) >= 0.05 || std::fabs(preview->height_pt - to.height) >= 0.05)
        return false;  // not laid out for this frame yet
    const chart::ChartDrawing& drawing = *preview->drawing;
    // Written as `!(x > 0)` so that NaN is refused along with zero and negative sizes; both values
    // are divisors below.
    if (!(drawing.width > 0) || !(drawing.height > 0)) return false;
    const auto plot = std::find_if(drawing.elements.begin(), drawing.elements.end(),
                                   [](const chart::DrawElement& e) { return e.kind == chart::ElementKind::PlotArea; });
    if (plot == drawing.elements.end() || !(plot->width > 0) || !(plot->height > 0)) return false;
    // The drawing's units into the frame's points.
    const double sx = to.width / drawing.width, sy = to.height / drawing.height;
    // For a drawing 800 units wide in a 400 pt frame `sx` is 0.5, so a plot at x 80 and 680 wide
    // leaves 40 pt on the left and 20 pt on the right.
    const FrameMargins margins{plot->x * sx, plot->y * sy, (drawing.width - plot->x - plot->width) * sx,
                               (drawing.height - plot->y - plot->height) * sy};
    // The dragged plot box is what the user set, so the frame is fitted around it with the
    // measured margins.
    const handles::FrameResize frame = handles::resize_frame_by_handle(r.from, r.corner, r.plot_to, to, frame_insets_of(margins));
    r.frame_margins = {margins.left, margins.top, margins.right, margins.bottom};
    // `to` refers to `*r.to` and changes with this assignment, so the old frame has to be used
    // before it. A true result tells the caller that the preview no longer matches the frame.
    r.to = frame.frame;
    return frame.changed;
}

void refresh_blueprint(OverlayController& c, bool force) {
    if (!c.corner_resize || !c.blueprint) return;
    const CornerResizeState& r = *c.corner_resize;
    // The pressed chart at the size of its frame now, then each companion at its own.
    const chart::Rect& to = r.to ? *r.to : r.from;
    const std::vector<BlueprintWantedSize> wanted =
        chart_id_pair_list(ChartIdPair{r.chart_key, to.width, to.height}, r.others, [](const ResizeCompanion& o) {
            return ChartIdPair{o.chart_key, o.now.width, o.now.height};
        });
    const PreviewRelayout relayout = [](const ChartPreview& p, double width, double height) {
        ChartBlueprint b{p.document, p.drawing, p.width_pt, p.height_pt};
        return resize_blueprint(b, width, height);
    };
    const BlueprintRefresh out = overlay::refresh_blueprint(
        *c.blueprint, wanted, force, [&c] { return hooks_now_ms(c.hooks); }, relayout,
        [&c](const std::string& line) { hooks_log(c.hooks, line); });
    // A delay handed back by the refresh becomes a timer request, so that `run_resize_relayout`
    // can force the layout later.
    if (out.timer_ms) c.timer_requests.push_back({kResizeRelayoutTimerId, 1, *out.timer_ms});
}

void run_resize_relayout(OverlayController& c) {
    // A timer may fire after the gesture has ended; with no state left it is ignored.
    if (!c.corner_resize) return;
    refresh_blueprint(c, true);
    // A changed frame leaves the preview just laid out at the wrong size, so it is refreshed
    // again, unforced, which may request another timer.
    if (track_plot_during_resize(c)) refresh_blueprint(c, false);
    c.needs_repaint = true;
}

void cancel_corner_resize(OverlayController& c) {
    // Takes the state out in one step, so a second cancel finds nothing and keeps the last result.
    // The slide host is not called; the boxes reached so far are dropped.
    std::optional<CornerResizeState> r = std::exchange(c.corner_resize, std::nullopt);
    if (!r) return;
    c.blueprint.reset();
    c.last_resize_result =
        Json{{"cancelled", true}, {"corner", std::string(resize_corner_name(r->corner))}, {"moves", r->moves}};
    c.needs_repaint = true;
    c.result_pending = true;
}

void finish_corner_resize(OverlayController& c) {
    if (!c.corner_resize) return;
    // A plot resize settles: the chart laid out at the new frame has other
    // margins, so the frame is fitted to the plot box again, a few passes at most.
    if (c.corner_resize->tracks_plot && !(c.corner_resize->plot_to == c.corner_resize->plot_from))
        for (int pass = 0; pass < 4; ++pass) {
            // Each pass lays the chart out at the present frame and measures it. A pass that
            // leaves the frame unchanged ends the loop and is not counted in `settles`.
            refresh_blueprint(c, true);
            if (!track_plot_during_resize(c)) break;
            if (c.corner_resize && c.corner_resize->tracks_plot) c.corner_resize->settles += 1;
        }
    // The settling above needs both the state and the blueprint in place, so they are taken out
    // only now.
    const CornerResizeState r = *std::exchange(c.corner_resize, std::nullopt);
    Json report = Json::object();
    report["blueprint"] = nullptr;
    if (std::optional<BlueprintStats> stats = std::exchange(c.blueprint, std::nullopt))
        report["blueprint"] = blueprint_stats_json(*stats);
    // Capture and timer are dealt with before the unchanged check, so both ways out cover them.
    c.capture_request = 0;
    c.timer_requests.push_back({kResizeRelayoutTimerId, 0, 0});
    const chart::Rect to = r.to ? *r.to : r.from;
    report["corner"] = std::string(resize_corner_name(r.corner));
    report["cancelled"] = false;
    report["moves"] = r.moves;
    report["from_pt"] = rect_json(r.from);
    report["to_pt"] = rect_json(to);
    if (r.tracks_plot)
        report["inner_plot"] = Json{{"plot_from_pt", rect_json(r.plot_from)},
                                    {"plot_to_pt", rect_json(r.plot_to)},
                                    {"settles", r.settles}};
    // An unchanged frame is not written to the slide, and no selection is queued.
    if (resize_unchanged(r.from, to)) {
        report["result"] = "unchanged";
        c.last_resize_result = std::move(report);
        c.needs_repaint = true;
        c.result_pending = true;
        return;
    }
    // The pressed chart goes first, then its companions with the boxes they reached.
    std::vector<RefitRequest> entries{{r.chart_key, to}};
    for (const ResizeCompanion& o : r.others) entries.push_back({o.chart_key, o.now});
    std::vector<SelectedChart> resized;
    for (const RefitRequest& e : entries) resized.push_back({e.chart_key, e.to});
    report["charts"] = resized_charts_to_json(resized);
    const double t0 = hooks_now_ms(c.hooks);
    // Without a slide host the write becomes an error and takes the path of a failed one: logged
    // and put in the report.
    Result<Json> outcome = c.slide_host ? c.slide_host->refit_charts(entries) : Result<Json>(unsupported_platform_error());
    if (outcome.ok()) {
        const Json& out = *outcome;
        const Json* list = out.is_object() && out.contains("charts") ? &out["charts"] : nullptr;
        // The first host entry is reported as `result`, the full list as `results`; a missing or
        // empty list gives a null `result`.
        report["result"] = list && list->is_array() && !list->empty() ? list->front() : Json(nullptr);
        report["results"] = list ? *list : Json(nullptr);
    } else {
        hooks_log(c.hooks, "corner resize failed: " + outcome.error().message + " (" + outcome.error().code + ")");
        report["error"] = Json{{"code", outcome.error().code}, {"message", outcome.error().message}};
    }
    report["write_ms"] = hooks_now_ms(c.hooks) - t0;
    c.last_resize_result = std::move(report);
    // Set after a failed write as well, so the pressed chart is queued for selection either way.
    c.pending_select = PendingSelect{r.chart_key, "corner_resize"};
}

}  // namespace kg::addin::overlay
