// The overlay's per-thread record (`OverlayState`) and the small per-thread
// values beside it. The record lives in an exclusively held cell: a step
// takes it, works, and gives it back; a step that finds it taken (a message
// arriving re-entrantly) skips its work instead of waiting.
//
// Private messages of the overlay window (WM_APP + n):
//   +1 application event   +2 input: sync "input"   +3 right click
//   +4 pending delete      +5 replay a press        +6 chart key
//   +7 Tab                 +8 data-sheet change     +9 open the data sheet
//   +10 modifiers changed  +11/+12 text edit begin/end
//   +13 gap press (select_at_gap_press) +14 Excel watch          +15 text caret
//   +17 module-toolbar press (its prepared edit written outside the press)
//   +18 adopt the chart copies a sync found (written outside the sync)
//   +40 text toolbar command
// Timers of the window: 1 frame (16 ms), 2 watch (200 ms), 3 reveal (360 ms),
// 4 keyboard drag end (600 ms after its last step), 5 a postponed resize
// relayout (12 or 90 ms), 6 text edit tick (100 ms).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/ui/kit/frame_cache.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/overlay/application_events.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/slide_view.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/toolbar/same_scale.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "toolkit/paint/paint_list.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::toolkit {
class Renderer;
}

namespace kg::addin {

inline constexpr std::uint32_t kOverlayEvent = platform::window::WM_APP + 1;
inline constexpr std::uint32_t kOverlayInput = platform::window::WM_APP + 2;
inline constexpr std::uint32_t kOverlayRightClick = platform::window::WM_APP + 3;
inline constexpr std::uint32_t kOverlayReplayPress = platform::window::WM_APP + 5;
inline constexpr std::uint32_t kOverlayChartKey = platform::window::WM_APP + 6;
inline constexpr std::uint32_t kOverlayTab = platform::window::WM_APP + 7;
inline constexpr std::uint32_t kOverlaySheetChange = platform::window::WM_APP + 8;
inline constexpr std::uint32_t kOverlayOpenSheet = platform::window::WM_APP + 9;
inline constexpr std::uint32_t kOverlayModifiers = platform::window::WM_APP + 10;
inline constexpr std::uint32_t kOverlayTextEditEnd = platform::window::WM_APP + 12;
inline constexpr std::uint32_t kOverlayGapPress = platform::window::WM_APP + 13;
inline constexpr std::uint32_t kOverlayExcelWatch = platform::window::WM_APP + 14;
// Posted by a sync whose chart map found copies of a chart (adopt_copied_charts).
inline constexpr std::uint32_t kOverlayAdoptCopies = platform::window::WM_APP + 18;
inline constexpr std::uintptr_t kFrameTimer = 1, kWatchTimer = 2, kRevealTimer = 3;
inline constexpr std::uintptr_t kKeyboardDragTimer = 4, kResizeRelayoutTimer = 5;
// Set when the frame timer sleeps with a notice on the chart: it fires at the
// notice's deadline, so that the pill goes with no input to wake the overlay.
inline constexpr std::uintptr_t kNoticeTimer = 7;
inline constexpr char kOverlayClass[] = "KorvagraphOverlay";

// A chart's frame drawn beside the shown one while several are selected.
struct OtherChart {
    std::string chart_id;  // "pptcom:<id>"
    ChartKey key;
    RectPt frame;
    toolbar::SameScaleEntry same_scale;  // from its stored document
};

// What the view looked like at the last sync: zoom compared at 1/10000.
struct ViewSignature {
    platform::window::Rect frame_rect, pane_rect;
    std::int64_t zoom = 0;
    std::int32_t dpi = 0;
    friend bool operator==(const ViewSignature&, const ViewSignature&) = default;
};

// The selected elements of the shown chart: `element` is the one clicked
// last (the toolbar follows it); `elements` every selected one in selection
// order when the selection names more than one, else empty (the selection
// is `element` alone). `spec` is the selection a click made (none: `element`
// alone, picked by other code), `anchor` where a Shift-click range starts.
struct OverlaySelection {
    std::string chart_ref;
    std::string element;
    std::vector<std::string> elements = {};
    std::optional<overlay::ElementSelection> spec = std::nullopt;
    std::optional<overlay::ElementSelection> anchor = std::nullopt;

    std::vector<std::string> ids() const { return elements.empty() ? std::vector<std::string>{element} : elements; }
};

// The controller's element selection after a press on the chart
// `chart_ref` (`select_element_at_pointer`) as the overlay's record, none
// when the press left nothing selected: the toolbar follows what the click
// picked (`range_anchor` after a plain click), else the element clicked
// (`clicked_element_id`) while selected, else the last selected element.
std::optional<OverlaySelection> overlay_selection_of_press(const overlay::OverlayController& c,
                                                           const std::string& chart_ref, bool plain_click);
// The model's selection of a record: its spec, or one entry per id (one id
// is that element).
overlay::ElementSelection overlay_selection_model_spec(const OverlaySelection& selection);
// `current` (its chart, anchor and the element the toolbar follows, when
// still selected) holding `spec` instead.
OverlaySelection overlay_selection_of_spec(const OverlaySelection& current, overlay::ElementSelection spec,
                                           const std::vector<overlay::OverlayElement>& elements);
// Ctrl+A: the controller's selection of the chart made bigger by one step
// of its kind (marks, their series, every series; labels, those of their
// series, every label of the kind), as `current` holding it; none when the
// controller takes no step or the ids stay as they were.
std::optional<OverlaySelection> expand_overlay_selection(overlay::OverlayController& c, const OverlaySelection& current);

// What the module toolbar was asked to do at the last presentation.
struct ModuleToolbarRequest {
    bool show = false;
    std::string reason;                 // hide
    std::string chart_ref;              // show
    std::optional<std::string> element; // none: the whole chart
    std::vector<std::string> elements;  // the selection the toolbar was built for (with `element`)
    // The element's box (the chart's for the whole chart) and the chart's:
    // its frame with the parts it draws beyond it.
    platform::window::Rect anchor_px, frame_px;
    // The toolbar built for the selected element, or for the chart when no
    // element is selected or the element stands for the chart; empty: the
    // stand-in chart-level toolbar (several charts, a chart without a model).
    std::vector<toolbar::ToolbarControlGroup> groups;
    bool element_level = false;  // the groups are the element's own
    // Several selected charts: the "Same scale" button's hint, and the
    // charts' records it was made from.
    std::optional<std::string> same_scale_status;
    std::vector<toolbar::SameScaleEntry> same_scale_entries;
};

// A right-click on the shown chart waiting for +3: the screen point and
// the element under it (none: the chart's background).
struct RightPress {
    platform::window::Point at;
    std::optional<std::string> element;
};

// A press kept to be replayed later: its screen point and the modifier
// keys held at it (the controller's word: Ctrl, Shift, Alt), which the
// replay presses with whatever is held by then. A right press replays as
// the pick of the element its context menu is for.
struct StoredPress {
    platform::window::Point at;
    std::uint32_t modifiers = 0;
    bool right = false;
};

// The element edit a key prepared (the Delete key's delete, an arrow key's
// move of shaded regions); written when +4 arrives.
struct PendingDelete {
    std::string chart_ref;
    EditCommand command;
    std::vector<std::string> keys;
    double at_ms = 0;
    std::string action = "delete";  // else recorded as the last key
};

// The Convert suggestion beside a selected chart of the other add-in (the
// badge): a circle that converts the chart, with a small dismiss badge on its
// rim. Pixels; side 0 right, 1 left, 2 below, 3 above, 4 inside, 255 none.
struct ExcelMarker {
    platform::window::Rect rect;
    std::string chart_ref;
    std::string text;  // the label the Excel watch keeps for the chart
};

enum class BadgePart : std::uint8_t { convert = 0, dismiss = 1, none = 2 };
struct ConvertBadge {
    double cx = 0, cy = 0, scale = 1;
    platform::window::Rect pane_px, chart_px;
    std::uint8_t side = 255;
    BadgePart hover = BadgePart::none;
    BadgePart pressed = BadgePart::none;  // a press on the badge waiting for its release
    friend bool operator==(const ConvertBadge&, const ConvertBadge&) = default;
};
// The badge's tooltip: its window (made on first use; 0 before, or when it
// could not be made), the part its text was last set for (none: hidden) and
// where it was placed (screen pixels).
struct ConvertTooltip {
    platform::window::Hwnd window = 0;
    BadgePart shown_for = BadgePart::none;
    platform::window::Point at;
};

// What a tick's presentation depends on, as the tick read it: the
// overlay's own changes, the follower's selection, the chart map, the
// shown chart's document and view, why the overlay hides, whether the
// host is in front, the notice on the chart and the Convert badge as the
// tick placed it. A tick that reads the same as the last presenting one
// has nothing new to present.
struct SyncInputs {
    std::uint64_t changes = 0;
    std::vector<ChartKey> selected;
    std::string follower_signature;
    std::optional<std::string> follower_caption;
    bool map_built = false;
    ScreenMapping map_mapping;
    platform::window::Hwnd map_document_window = 0, map_pane_window = 0;
    platform::window::Rect map_pane_px;
    std::optional<std::string> map_caption;
    std::string map_presentation;
    std::int64_t map_slide_id = 0;
    std::int32_t map_shape_count = 0;
    std::vector<ChartMapEntry> map_entries;
    // The shown overlay model (kept while its document and frame are);
    // held, so that a later model never takes its place unseen.
    std::shared_ptr<const overlay::OverlayModel> model;
    std::string chart_ref;
    std::optional<ChartKey> chart;
    bool chart_selected = false;
    RectPt frame;
    platform::window::Hwnd pane = 0, frame_window = 0;
    platform::window::Rect frame_rect, pane_rect;
    ScreenMapping mapping;
    std::optional<double> split_horizontal, split_vertical;
    std::int32_t dpi = 0;
    std::optional<ChartKey> hover_chart, primary_chart;
    std::string hidden_reason;
    double anim_until_ms = 0;
    bool in_front = false, press_held = false;
    std::optional<std::string> notice;
    ConvertBadge badge;
    friend bool operator==(const SyncInputs&, const SyncInputs&) = default;
};

struct OverlayState {
    // Platform.
    ComPtr<IDispatch> application;
    platform::window::Hwnd hwnd = 0;
    std::shared_ptr<toolkit::Renderer> painter;  // none: the overlay draws nothing
    LayeredFrameCache frames;                     // the window's last picture
    // Hooks.
    std::vector<platform::window::HookHandle> hooks, win_event_hooks;
    std::optional<ApplicationEventsConnection> events_connection;  // the host's application events
    // Visibility.
    bool visible = false;
    std::string hidden_reason = "starting";
    platform::window::Rect surface_px;
    bool watching = false;
    // Counters and times.
    std::uint64_t syncs = 0, paints = 0, events = 0, win_events = 0;
    std::string last_sync_reason;
    // Bumped by every step that takes the state, except the frame timer's
    // tick, which reads it to know the overlay itself changed nothing.
    std::uint64_t changes = 0;
    // The inputs of the last tick that presented, and how many did.
    std::optional<SyncInputs> presented_inputs;
    std::uint64_t presenting_syncs = 0;
    // Bumped by every presentation of the state (present_overlay), so that a
    // step can tell whether its own presented what it changed.
    std::uint64_t presents = 0;
    std::optional<double> outline_since_ms, click_ms, selection_painted_ms;
    std::optional<double> click_painted_ms, hover_painted_ms;  // the first paint after the click, the hover
    // The shown chart.
    std::optional<ShownChart> model;
    std::optional<ChartKey> hover_chart, primary_chart;
    std::vector<OtherChart> other_charts;
    std::optional<ViewSignature> view_signature;
    double anim_until_ms = 0;
    bool press_held = false;
    bool dragging = false;  // a handle drag in progress: no sync runs
    // Interaction.
    std::optional<OverlaySelection> selection;
    std::optional<std::string> clicked_element;
    // The overlay model's controller (controller_link): the shown chart's
    // model and placement, the model's chart list, hover (the hovered
    // element is its `hovered_element_id`, since `hover_since`) and the
    // axis eye's press.
    overlay::OverlayController controller;
    // The window the pointer hovered over last (the overlay's own or one
    // under it): +2's hover step hovers it again.
    platform::window::Hwnd hover_source = 0;
    std::optional<RightPress> right_press;  // consumed by +3
    // A press on the edited chart outside the edited text: kept while the
    // edit ends (the chart may be drawn anew) and replayed by +5 after it.
    std::optional<StoredPress> text_edit_press, replay_press;
    // Presentation.
    std::optional<std::pair<toolkit::PaintList, platform::window::Rect>> painted_items;
    ModuleToolbarRequest toolbar;
    // Keys: the element delete waiting for +4, and the records of the last
    // delete and the last Ctrl+D or Ctrl+V (null: none yet).
    std::optional<PendingDelete> pending_delete;
    Json last_delete, last_key;
    // The record of the last committed overlay edit (a handle or region
    // drag's commit: kind, values, writes, times, error, what was drawn);
    // null before the first.
    Json last_commit;
    ConvertBadge tc_button;
    ConvertTooltip convert_tooltip;
    // The Excel marker as last presented (its label's screen rectangle and
    // chart) and a press on it waiting for its release.
    std::optional<ExcelMarker> excel_marker;
    bool excel_marker_pressed = false;
};

// Process-wide: the overlay window; 0 without an overlay.
platform::window::Hwnd overlay_hwnd();
void set_overlay_hwnd(platform::window::Hwnd hwnd);

// Runs `body` with this thread's state taken; false (body not run) when
// there is no state or it is already taken. The state counts as changed
// (its `changes` bumped before and after the body).
bool with_overlay_state(const std::function<void(OverlayState&)>& body);
// The same for a write step whose body answers whether its last act
// presented the state (a sync that presented it, `run_sync`): what the body
// changed is then on the window, and it leaves no change for the next tick
// to present; a body that answers false counts as `with_overlay_state`.
bool with_overlay_state_presenting(const std::function<bool(OverlayState&)>& body);
// The same for the frame timer's tick, whose sync tells itself whether
// anything changed: `changes` is left as it is.
bool with_overlay_state_for_frame_tick(const std::function<void(OverlayState&)>& body);
// The same for a step that changes only the state's counters (a host
// window event counted), which the picture does not show: no change counted.
bool with_overlay_state_counters(const std::function<void(OverlayState&)>& body);
// The same for a step that only reads the state.
bool read_overlay_state(const std::function<void(const OverlayState&)>& body);

// What the pointer's hover leaves on the state for the picture: the
// element and chart the controller hovers, the chart shown as hovered and
// the Convert badge's hovered part.
struct OverlayHover {
    std::optional<std::string> element;
    std::optional<overlay::ChartIdentity> chart;
    std::optional<ChartKey> hover_chart;
    BadgePart badge = BadgePart::none;
    friend bool operator==(const OverlayHover&, const OverlayHover&) = default;
};
OverlayHover overlay_hover_of(const OverlayState& state);
// The same for a step that follows the pointer with no button held on the
// overlay (its hit test, its cursor, a hover): the step places the
// controller and reads, or moves the hover; it counts as a change only
// when the hover moved and the step did not present it after the move
// (a hover it presented is recorded as presented, `note_overlay_presented`).
bool with_overlay_state_for_pointer(const std::function<void(OverlayState&)>& body);
bool overlay_state_present();
// Puts a state in place (installation) or takes it out (teardown).
void put_overlay_state(std::optional<OverlayState> state);
std::optional<OverlayState> take_overlay_state();

// The frame timer's wake deadline and whether it runs.
struct OverlayWake {
    double deadline_ms = 0;
    bool frame_timer_running = false;
};
OverlayWake& overlay_wake();

}  // namespace kg::addin
