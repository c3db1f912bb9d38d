// The sync tick: brings the overlay's state up to date with the host
// (selected charts, the slide's chart map, the slide view and the shown
// chart's model) and presents the window. Every run is the timed step
// "sync" with a reason, made of timed sub-steps "sync.follow",
// "sync.chart_map", "sync.read_view", "sync.ribbon", "sync.convert_badge"
// and "sync.present".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

// The ribbon's share of each tick, installed by the COM server (none: no
// ribbon): told whether one of our charts is shown selected, it brings the
// ribbon's think-cell flag up to date and gives the think-cell chart it
// found around the selection, which the Convert suggestion is placed by.
// It is also told which chart that is (the Excel group's buttons follow it).
using RibbonSyncStep = std::function<std::optional<TcDetection>(bool own_chart_selected,
                                                               std::optional<std::string_view> chart_ref,
                                                               IDispatch* application)>;
void set_ribbon_sync_step(RibbonSyncStep step);

// The Excel watch's message (WM_APP+14) as the overlay window receives it,
// installed by the COM server (none: the message is dropped): phase 0 asks
// for a round's work, 1 says its results wait.
using ExcelWatchStep = std::function<void(IDispatch* application, std::uintptr_t phase)>;
void set_excel_watch_step(ExcelWatchStep step);
const ExcelWatchStep& excel_watch_step();

// The data-sheet link's share, installed by the COM server (empty steps do
// nothing): each tick's switch of an open data sheet to the shown selected
// chart ("sync.gridsheet"), the edit the link announced (WM_APP+8), the
// opening of a chart's data (an error as {message, code}), and the start
// of the data-sheet program ahead of use when the overlay takes a chart,
// and the mark of a host event or of the host's Undo or Redo (the chart
// the data sheet edits may have gone with the selection as it was; the
// tick's switch then looks).
struct DataSheetSteps {
    std::function<void(IDispatch* application, std::optional<std::string_view> chart_ref, bool several)> follow;
    std::function<void(IDispatch* application)> apply_change;
    std::function<std::optional<std::pair<std::string, std::string>>(IDispatch* application, std::string_view chart_ref)>
        open_for_chart;
    std::function<void()> prewarm;
    std::function<void()> host_changed;
};
void set_data_sheet_steps(DataSheetSteps steps);
const DataSheetSteps& data_sheet_steps();
// The host's Undo or Redo ran or is about to run (its keys, its Quick
// Access Toolbar, the text edit's walk back through its entries): the
// host raises no event for it, and it may take a chart away or bring one
// back with the selection as it was, so it counts as a host event for the
// data sheet's look for its chart at the next tick.
void note_host_undo();
// The chart's data opened (a failure is logged at WARN with `what` before it).
void open_chart_data(IDispatch* application, std::string_view chart_ref, std::string_view what);

// A chart that took a new id on an edit (a selected copy of a chart whose
// id it shared): the overlay's element selection of it follows the new ref,
// at once or, while the state is held, at the next tick, so the selection
// and the toolbar built for it survive the edit; its notices follow at once.
void install_overlay_rename_follower();
void remove_overlay_rename_follower();

// The overlay presented outside a tick (a hover step's repaint): what it
// shows now is recorded as the last presenting tick's reads, so that the
// next tick presents only for a change after it.
void note_overlay_presented(OverlayState& state);
// A step that followed the pointer, its hover `before` it: a hover it moved
// is a change for the next tick, unless the step presented it after the
// move (`presented`), which is then recorded as presented.
void count_hover_step(OverlayState& state, const OverlayHover& before, bool presented);
// One tick (callers skip it while a drag is in progress); true when it
// presented the state (what it read differed from the last presenting tick).
bool sync_tick(OverlayState& state, std::string_view reason);
// A tick as the timed step "sync", skipped during a drag; true when it
// presented.
bool run_sync(OverlayState& state, std::string_view reason);
// The entry of commands: repaint, tick, and when nothing is shown and a
// chart_ref is given, select that chart and tick again. The chart_ref may
// be a view of the state's own shown chart. True when its last act
// presented the state.
bool request_sync(OverlayState& state, std::optional<std::string_view> chart_ref, std::string_view reason);

}  // namespace kg::addin
