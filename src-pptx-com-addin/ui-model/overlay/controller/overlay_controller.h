// The state behind one overlay window: the model of the chart it shows with
// the chart's placement on the window, what is selected and hovered, the
// one gesture that may be running, and the output signals the add-in reads
// and resets after every event it passes in (repaint, mouse capture,
// cursor). The add-in owns the record and calls it on the UI thread only.
//
// Coordinates: overlay pixels (the window's client area, 32-bit), slide
// points (placement.view maps them to pixels) and chart pixels (96 per
// inch: (point − chart left or top) / 0.75).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "base/result.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_stats.h"
#include "src-pptx-com-addin/ui-model/overlay/model/chart_frames.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/gesture_records.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"
#include "src-pptx-com-addin/ui-model/overlay/model/target_builders.h"

namespace kg::addin::overlay {

// How the slide host names one chart shape (its slide and its shape).
struct ChartIdentity {
    std::uint64_t slide = 0, shape = 0;
    friend bool operator==(const ChartIdentity&, const ChartIdentity&) = default;
};

// A chart a press may take: its key, its identity and (when the host fills
// it) its box in slide points.
struct ChartTarget {
    std::string key;
    ChartIdentity identity;
    chart::Rect box;
    friend bool operator==(const ChartTarget&, const ChartTarget&) = default;
};

// One chart refitted to a new frame box (slide points).
struct RefitRequest {
    std::string chart_key;
    chart::Rect to;
    friend bool operator==(const RefitRequest&, const RefitRequest&) = default;
};

// What copying charts made: the new chart shapes and the host's report
// ({copies: [{chart_ref, left, top, from}, ...], by_pt}).
struct ChartCopyOutcome {
    std::vector<ChartTarget> new_shapes;
    Json report;
};

// Resize grip codes: 0 top_left, 1 top_right, 2 bottom_left, 3 bottom_right,
// 4 top, 5 bottom, 6 left, 7 right.
std::string_view resize_corner_name(std::uint8_t corner);
inline constexpr std::uint8_t kNoGrip = 255;

// A grip under the pointer: the chart, its frame (or plot) box in points, the
// grip's anchor in pixels, the box it belongs to and the grip code.
struct ResizeGrip {
    enum class Box : std::uint8_t { Frame = 0, InnerPlot = 1 };
    std::string chart_key;
    chart::Rect box;
    OverlayPoint anchor;
    Box which = Box::Frame;
    std::uint8_t corner = 0;
    friend bool operator==(const ResizeGrip&, const ResizeGrip&) = default;
};

// What the overlay asks of the slide it lies over. The add-in implements it
// from its chart map and selection follower; tests use a fake.
class SlideHost {
public:
    virtual ~SlideHost() = default;
    // The chart of the visible slide under the point, when the event came
    // from the slide pane (or a child of it).
    virtual std::optional<ChartTarget> chart_at_point(std::int32_t x, std::int32_t y, std::uintptr_t window) = 0;
    // A shape drawn after the chart covers the point.
    virtual bool chart_covered_at(std::int32_t x, std::int32_t y, const ChartIdentity& chart) = 0;
    // The slide-point box of the chart text being edited in place.
    virtual std::optional<chart::Rect> text_edit_box() = 0;
    // PowerPoint has this chart selected (as a shape).
    virtual bool is_chart_selected(const ChartIdentity&) { return false; }
    // The slide point under a pixel of `window` (none off the slide pane).
    virtual std::optional<OverlayPoint> slide_point_at(std::int32_t, std::int32_t, std::uintptr_t) {
        return std::nullopt;
    }
    // A press landed on the slide at this point (for the host's own uses).
    virtual void note_slide_press(OverlayPoint) {}
    // The point lies in the slide pane.
    virtual bool point_in_pane(std::int32_t, std::int32_t, std::uintptr_t) { return false; }
    // Some chart of the slide lies under the point (covered or not).
    virtual bool chart_under_point(std::int32_t, std::int32_t, std::uintptr_t) { return false; }
    // The charts PowerPoint has selected, in its order.
    virtual std::vector<ChartTarget> selected_charts() { return {}; }
    // Ends PowerPoint's chart selection; selects one chart; selects a list.
    virtual void clear_chart_selection() {}
    virtual void select_chart(const ChartTarget&) {}
    virtual void select_charts(const std::vector<ChartTarget>&) {}
    // What a moved or resized box may snap to, the charts of `leave_out`
    // (keys) not among the others.
    virtual GestureSnapTargets snap_targets(const std::vector<std::string>& /*leave_out*/) { return {}; }
    // The chart's document and drawing for a live preview; none when the
    // chart cannot be read.
    virtual std::optional<ChartPreview> load_chart_preview(const std::string& /*chart_key*/) { return std::nullopt; }
    // Moves the charts by the offset (slide points) as one undo entry: the
    // report {charts: [...], by_pt}.
    virtual Result<Json> move_charts(const std::vector<std::string>& /*chart_keys*/, double /*dx*/, double /*dy*/) {
        return Error{"not_supported", "the host moves no charts"};
    }
    // Refits each chart to its new frame (the chart laid out again at its
    // size) as one undo entry: the report {charts: [...]}.
    virtual Result<Json> refit_charts(const std::vector<RefitRequest>& /*entries*/) {
        return Error{"not_supported", "the host refits no charts"};
    }
    // Copies the charts, moved by the offset, as one undo entry.
    virtual Result<ChartCopyOutcome> copy_charts(const std::vector<std::string>& /*chart_keys*/, double /*dx*/,
                                                 double /*dy*/) {
        return Error{"not_supported", "the host copies no charts"};
    }
};

// The platform as the controller reads it: the clock (without one,
// milliseconds since the first call in this process), the modifier word
// held at a pixel point (bit 0 Ctrl, bit 8 Shift, bit 16 Alt; without one
// none), the nine move-key rules of a chart move (without them: Ctrl
// copies, the defaults of `MoveKeyRules`), the drag threshold in pixels
// per axis at a point (without one 4 and 4), the double-click time in
// milliseconds (without one 500) and a log line (without one standard
// error).
struct PlatformHooks {
    std::function<double()> now_ms;
    std::function<double()> double_click_ms;
    std::function<std::uint32_t(std::int32_t, std::int32_t)> modifiers_at;
    std::function<std::array<bool, 9>()> move_key_rules;
    std::function<std::pair<std::int32_t, std::int32_t>(std::int32_t, std::int32_t)> drag_threshold;
    std::function<void(std::string_view)> log;
};
double hooks_now_ms(const PlatformHooks& hooks);
std::uint32_t hooks_modifiers_at(const PlatformHooks& hooks, std::int32_t x, std::int32_t y);
std::array<bool, 9> hooks_move_key_rules(const PlatformHooks& hooks);
std::pair<std::int32_t, std::int32_t> hooks_drag_threshold(const PlatformHooks& hooks, std::int32_t x, std::int32_t y);
// Whether a pointer at (x, y) is still inside the drag threshold box around
// the press: a move of exactly the threshold in x or in y leaves it.
bool inside_drag_threshold(const PlatformHooks& hooks, std::int32_t x, std::int32_t y, std::int32_t press_x,
                           std::int32_t press_y);
double hooks_double_click_ms(const PlatformHooks& hooks);
void hooks_log(const PlatformHooks& hooks, std::string_view line);

// The chart's box on the window: a point is inside when left <= x < right
// and top <= y < bottom.
struct PixelHitBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool contains(std::int32_t x, std::int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
};

// Kept current by the add-in after the model is built.
struct OverlayPlacement {
    PixelHitBox box;
    OverlayView view;  // also carries the DPI and `engaged`
    ChartIdentity identity;
};

struct ControllerSelection {
    std::string chart_key;  // the model's chart id when it was made
    ElementSelection spec;
};

enum class ChartMoveState : std::uint8_t { None, Pressed, Moving };

// The last press on a chart: which chart, where (pixels) and whether it
// arms a copy (the move-key rules' copy modifier was held).
struct ChartPress {
    ChartTarget chart = {};
    std::int32_t x = 0, y = 0;
    bool copy = false;
    friend bool operator==(const ChartPress&, const ChartPress&) = default;
};

// What a left press armed, for the release to read: a press on a chart
// PowerPoint has selected with others (`with_modifier`: Ctrl or Shift was
// held), the orientation knob, the axis eye, or a press on a chart that
// offered no target, which belongs to the slide (`x`, `y`, `window`).
struct ArmedPress {
    enum class Kind : std::uint8_t { MultiChart, OrientationKnob, AxisEye, SlidePress };
    Kind kind = Kind::SlidePress;
    bool with_modifier = false;
    std::optional<ChartTarget> chart = std::nullopt;
    std::int32_t x = 0, y = 0;
    std::uintptr_t window = 0;
    friend bool operator==(const ArmedPress&, const ArmedPress&) = default;
};

// A right press that belongs to the slide: where it was pressed and where
// the pointer is now.
struct SlideRightPress {
    std::int32_t press_x = 0, press_y = 0, x = 0, y = 0;
    std::uintptr_t window = 0;
    friend bool operator==(const SlideRightPress&, const SlideRightPress&) = default;
};

// A press on a chart that is not the overlay's: its point, the button
// (0 left, 1 right) and the keys held.
struct OtherChartPress {
    std::int32_t x = 0, y = 0;
    std::uint8_t button = 0;
    bool ctrl = false, shift = false, alt = false;
    friend bool operator==(const OtherChartPress&, const OtherChartPress&) = default;
};

// A timer the add-in sets (`set` 1, with the interval) or kills (0) on the
// overlay window.
struct TimerRequest {
    std::uint64_t id = 0;
    std::uint32_t set = 1;
    std::uint32_t interval_ms = 0;
    friend bool operator==(const TimerRequest&, const TimerRequest&) = default;
};

// One point of a running handle drag's path, waiting for the add-in to
// append it to the drag's trail: the pointer (pixels), the handle's value
// after the move and when the move arrived (ms).
struct DragSample {
    bool pending = false;
    std::int32_t x = 0, y = 0;
    double value = 0;
    double time_ms = 0;
};

// Another selected chart resized along: its box at the press and now.
struct ResizeCompanion {
    std::string chart_key;
    chart::Rect start, now;
    friend bool operator==(const ResizeCompanion&, const ResizeCompanion&) = default;
};

// A running corner resize (slide points, but `last_px`).
struct CornerResizeState {
    std::string chart_key;
    bool tracks_plot = false;  // an inner plot-box grip
    chart::Rect plot_to;       // the plot box now, in points
    std::uint8_t corner = kNoGrip;  // the grip being dragged
    std::optional<chart::Rect> to;  // the frame box now, in points
    GestureSnapTargets snap_targets = {};
    chart::Rect plot_from = {};  // the plot box at the press
    // The plot box's distances from the frame's left, top, right and bottom.
    std::array<double, 4> frame_margins{};
    std::uint64_t settles = 0;  // settle passes at the release that moved the frame
    std::vector<ResizeCompanion> others = {};
    std::vector<SnapGuide> snap_lines = {};
    chart::Rect from = {};       // the frame at the press
    OverlayPoint grab = {};      // the press point
    chart::Rect frame_box = {};  // the frame the pointer asks for, before snapping
    std::int32_t last_px[2] = {0, 0};
    std::uint32_t moves = 0;  // pointer moves, counted by the add-in
    std::array<bool, 3> modifiers{};  // Ctrl, Shift, Alt at the last move
};

inline constexpr std::size_t kDragTrailLimit = 512;

// One point of a handle drag's path: the pointer (pixels), the
// handle's value there, when the move came and when it was painted (ms).
struct DragTrailPoint {
    std::int32_t x = 0, y = 0;
    double value = 0;
    double input_ms = 0, painted_ms = 0;
};

// A running handle drag: the pressed target, the chart's elements as the
// drag leaves them (outlined in place of the model's), the drag itself and
// the samples of its path.
struct HandleDragState {
    HandleTarget target;
    std::vector<OverlayElement> preview_elements;
    // Where a tick-interval or axis-bound drag's handle stands now (slide
    // points): the targets of its kind are drawn there while it runs.
    std::optional<OverlayPoint> handle_at;
    // A running axis-break drag's start and end values.
    std::optional<BreakSpan> break_span;
    // The drag's own state, when the overlay model's drags run it, and the
    // chart laid out as the drag leaves it (none before a move changed it).
    std::shared_ptr<HandleDrag> drag;
    std::shared_ptr<const OverlayModel> preview_model;
    // A bar gap's elements at two paddings, when its bars are linear in the
    // padding: the preview interpolates them instead of laying out again.
    std::optional<LinearGapModel> gap_model;
    // The chart as the drag leaves it, for its full-colour preview: the
    // preview model's drawing, or the gap model's two drawings blended.
    std::shared_ptr<const chart::ChartDrawing> preview_drawing;
    // The path the add-in appended (`drag_sample` after each event, at most
    // `kDragTrailLimit`), the last pointer pixel given to the drag and the
    // pointer moves it took.
    std::vector<DragTrailPoint> trail;
    std::int32_t last_px[2] = {0, 0};
    std::uint32_t moves = 0;
    // The last pointer position and the rectangle a readout stays inside
    // (window pixels), when known.
    std::optional<OverlayPoint> pointer_px;
    std::optional<PaintRect> clip_px;
    // Stepped by the arrow keys: no drag feedback is drawn.
    bool keyboard = false;
};

// What the last finished (or cancelled) handle drag did: its kind name
// ("axis_bounds", "level_line", ...), its start and end values, whether
// its writes were committed, the edit road's message when the commit
// failed ("cancelled" for a cancel, which `cancelled` says), the commit
// report (null when nothing was written) and its path.
struct LastDragReport {
    std::string kind;
    double start = 0, end = 0;
    bool committed = false;
    std::string error;
    Json commit = nullptr;
    std::vector<DragTrailPoint> trail = {};
    // The handle's side and column (`handle_side`, `handle_column`) and the
    // readout the drag showed last.
    std::string side = {};
    std::optional<std::uint32_t> column = std::nullopt;
    std::string preview = {};
    // "linear" when the preview interpolated a gap model, else "layout".
    std::string mode = {};
    // The drag was cancelled (cancel_handle_drag) rather than released.
    bool cancelled = false;
};

// The writes a finished handle drag (or a double press on a docked
// spacing, kind "docked_spacing_reset") leaves for the add-in to apply as
// one edit, with the drag's kind name and the handle's value at its start
// and end (NaN where it has none).
struct PendingWrites {
    std::vector<DocumentWrite> writes;
    std::string kind;
    double start = 0, end = 0;
};

// A press on a handle target held until the pointer leaves the drag
// threshold (pixels): the chart it was pressed on and whether it was a
// docked gap's double press, which starts no drag (its reset writes wait
// in `pending_writes`).
struct HandlePress {
    HandleTarget target;
    std::int32_t x = 0, y = 0;
    std::shared_ptr<const OverlayModel> model;
    bool spacing_reset = false;
};

// The last press on a docked gap's handle (element id, side, when), for
// the double press that puts the gap back to automatic.
struct SpacingPress {
    std::string element_id, side;
    double at_ms = 0;
};

struct GripHover {
    std::string chart_key;
    std::uint8_t grip = 0;
    friend bool operator==(const GripHover&, const GripHover&) = default;
};

// A builder of handle targets; the controller appends their lists in the
// order they are registered, which is the hit priority.
struct OverlayController;
using TargetSource = std::function<void(const OverlayController&, std::vector<HandleTarget>&)>;

struct OverlayController {
    std::optional<double> click_time, selection_time;
    std::shared_ptr<const OverlayModel> model;
    OverlayPlacement placement;
    std::optional<CornerResizeState> corner_resize;
    ChartMoveState chart_move = ChartMoveState::None;
    // The running chart move (while `chart_move` is moving) and the live
    // previews of the charts a move or resize changes.
    std::optional<ChartMove> running_move;
    std::optional<BlueprintStats> blueprint;
    std::optional<HandleDragState> handle_drag;
    std::optional<ControllerSelection> selection;
    std::optional<std::string> hovered_element_id;
    std::optional<GripHover> hover_grip;
    std::optional<std::string> clicked_element_id;
    // The last right press: its point and what it hit. `context_cleared`
    // says a press cleared the target; none and cleared differ for the add-in.
    std::optional<OverlayPoint> context_press;
    std::optional<std::string> context_target;
    bool context_cleared = false;
    std::optional<ElementSelection> range_anchor;  // start of a Shift range
    std::optional<std::string> mode_text;          // e.g. "editing": the pointer belongs elsewhere
    SlideHost* slide_host = nullptr;
    std::optional<std::pair<std::string, std::string>> pressed_spacing;  // element id, side
    std::optional<SpacingPress> last_spacing_press;
    // The overlay window's press on a handle, before its drag begins.
    std::optional<HandlePress> handle_press;
    std::vector<SelectedChart> companions;  // other charts selected together with the overlay's
    PlatformHooks hooks;
    std::vector<TargetSource> target_sources;
    // The running handle drag began with a press that may still turn into
    // a plain click (a legend press), at this pixel point.
    bool press_on_handle = false;
    std::optional<std::pair<std::int32_t, std::int32_t>> press_on_handle_at;

    // What the pointer rests on while no button is held (kept by
    // `overlay_pointer_hover`): another chart's outline to draw, a chart
    // under the pointer while the overlay's own is not selected, when the
    // hovered element changed (ms), the hovered handle target's index in
    // `collect_handle_targets`, and the frame area flags.
    std::optional<chart::Rect> hover_outline;
    std::optional<ChartIdentity> hovered_chart;
    std::optional<double> hover_since, hover_shown;
    std::optional<std::size_t> hovered_target;
    bool series_label_knob_hover = false;
    bool outside_frame_hover = false;
    bool over_frame_area = false;
    // The button is held on the bare slide: the pointer belongs to the host.
    bool slide_press_armed = false;
    // Set for the add-in to wake the overlay's frame timer.
    bool post_wake = false;

    // What the last press recorded (`overlay_pointer_press`): the chart it
    // landed on, what a left press armed for its release, a right press
    // that belongs to the slide, a press on another chart, the chart
    // PowerPoint should select, and whether the add-in should sync with
    // PowerPoint's selection (it posts itself WM_APP + 5).
    std::optional<ChartPress> chart_press;
    std::optional<ArmedPress> armed_press;
    std::optional<SlideRightPress> right_press;
    std::optional<OtherChartPress> other_chart_press;
    std::optional<ChartTarget> shape_select_request;
    bool post_sync = false;
    // A pressed chart's drag began (a chart move or a handle drag).
    bool drag_began = false;

    // Requests for the add-in, taken after every event: timers to set or
    // kill in order, and the running handle drag's newest path point.
    std::vector<TimerRequest> timer_requests;
    DragSample drag_sample;
    // An edit the add-in commits as one undo entry (log reason "drag_commit").
    std::optional<EditCommand> pending_command;
    // A finished handle drag's writes, applied by the add-in as one edit
    // (log reason "drag_commit").
    std::optional<PendingWrites> pending_writes;
    // A chart PowerPoint should select after a gesture (with the reason of
    // the sync that follows), and a sync the add-in runs after this event
    // (its reason).
    std::optional<PendingSelect> pending_select;
    std::optional<std::string> pending_event;
    // The result objects of the last chart move (or copy) and the last
    // corner resize, each replaced by the next of its kind; null before one.
    Json last_move_result = nullptr, last_resize_result = nullptr;
    // The last handle drag's report; none before one.
    std::optional<LastDragReport> last_drag;

    bool enabled = true;
    bool once_done = false;
    // The docked-spacing target the spacing hint stands under (its element
    // id), kept by the paint list while the hint shows.
    std::optional<std::string> hinted_spacing_id;
    // 0 when the last paint list drew the frame outline, 2 otherwise.
    std::uint8_t frame_outline_state = 2;
    bool orientation_hover = false;
    bool axis_eye_hover = false;
    bool pointer_over_chart = false;
    bool ignore_handles = false;
    bool orientation_pressed = false;
    bool axis_eye_pressed = false;
    bool needs_repaint = false;
    bool result_pending = false;
    bool spacing_hint_due = false;
    std::uint8_t capture_request = 2;  // 0 release, 1 capture, 2 leave
    std::uint8_t cursor_request = 2;   // 2 leave; otherwise bit 0 the move cursor
    std::uint8_t hover_inner_grip = kNoGrip;
};

double controller_dpi_scale(const OverlayController& c);
// The model's chart key equals the selection's.
bool selection_is_of_chart(const OverlayController& c);
// No chart is being moved (none is, or one is only pressed).
bool chart_move_idle_or_pressed(const OverlayController& c);
// The model's elements, or the running handle drag's preview.
const std::vector<OverlayElement>& live_elements(const OverlayController& c);

// The handle targets in hit priority order; empty without a model, while
// the chart is not engaged, or when the chart has neither marks nor lines.
// In that order: the two gap handles of one selected docked element (not
// while a drag runs), the segment handles of selected bars (corner radii, bar
// gaps; not on waterfall or Mekko charts, nor with a total or anything but
// bars selected), the selected labels, the value axis' tick interval and
// ends (and the secondary axis' ends for a selection on it) and the
// selected legend, a selected pie slice's knobs, a selected scatter
// point's size, a selected pie series label, the selected text box (its
// width edges, then its body), the level lines, the shaded regions and the
// selected axis break. While a handle drag runs: the segment handles only
// for a corner-radius drag, no pie, scatter or series-label handles, and
// the dragged tick interval or axis end drawn where the drag has it.
std::vector<HandleTarget> collect_handle_targets(const OverlayController& c);
// The first target under the pixel point (2 px × DPI scale tolerance), none
// outside the chart's box or while the overlay is disabled.
std::optional<HandleTarget> handle_target_at(const OverlayController& c, std::int32_t x, std::int32_t y);
std::optional<HandleTarget> value_target_at(const OverlayController& c, std::int32_t x, std::int32_t y);
std::optional<HandleTarget> object_target_at(const OverlayController& c, std::int32_t x, std::int32_t y);
std::optional<HandleTarget> handle_target_at_except_box(const OverlayController& c, std::int32_t x, std::int32_t y);
// The frame box moved in by the plot insets, in points.
std::optional<chart::Rect> inner_plot_box(const OverlayController& c);
// "selected", "hovered" or none: the look of the chart in the state snapshot.
std::optional<std::string_view> chart_look(const OverlayController& c);
void run_once(OverlayController& c, const std::function<void()>& action);
// While one "axisBreak-{digits}" element of this engaged chart is selected:
// the chart laid out without that break.
std::shared_ptr<const BreakTrialLayout> selected_axis_break_layout(const OverlayController& c);
// The selected break's span on that layout: a running drag's values, else
// the document's own break; none when the document has no such break.
std::optional<BreakSpan> selected_axis_break_span(const OverlayController& c, const BreakTrialLayout& trial);

}  // namespace kg::addin::overlay
