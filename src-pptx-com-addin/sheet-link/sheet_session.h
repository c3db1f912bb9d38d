// The add-in's side of "edit this chart's data in the data sheet", on
// PowerPoint's UI thread: opening or switching the data sheet to a chart
// (starting the program when needed), following the selection, closing,
// stopping at disconnection, this thread's session (the chart the data
// sheet edits and the undo entry its writes join), the edits written back
// (one undo entry for consecutive writes), the toggle of a chart's data
// button (a chart linked to Excel opens its range in Excel instead) and the
// state reply.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/com/unknown.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/op_error.h"
#include "src-pptx-com-addin/sheet-link/sheet_process.h"

namespace kg::addin::sheet {

using platform::com::IDispatch;

// What stood when a search last missed the chart: this thread's count of
// host changes (the host's events and the changes of the selection the
// selection check saw) and the open decks at a glance.
struct ChartGoneMark {
    std::uint64_t host_changes = 0;
    std::vector<DeckOutline> decks;
};

struct DataSheetSession {
    std::string helper_ref;  // the reference the data sheet was sent and speaks of
    std::string chart_ref;   // the chart's reference now
    bool epoch_known = false;
    std::uint64_t epoch = 0;
    std::uint64_t writes = 0;
    // The data sheet was told that its chart is in no open presentation
    // (deleted, cut, or its presentation closed); cleared when the chart is
    // found again (the deletion undone).
    bool told_gone = false;
    // Where the last look found the chart: checked first, so that the look
    // after every operation and host event reads one slide while the chart
    // stays there; the presentations are searched only when it is not.
    std::optional<ChartKey> found_at{};
    // Set when a search found the chart in no open presentation and the
    // data sheet was told: what could bring it back then. Until the host
    // changes (one of its events, or another selection, which is where an
    // undo or a paste in the host shows: it raises no event of its own) or
    // the open decks do (one opened or reopened, slides back), no look
    // searches again; a look then costs a glance at the decks.
    std::optional<ChartGoneMark> gone_mark{};
};
// Why an edit cannot reach a chart that the open presentations no longer
// hold, as the data sheet shows it.
inline constexpr std::string_view kChartGoneText = "the chart was deleted or its presentation closed";
std::optional<DataSheetSession>& data_sheet_session();  // this thread's
// The session an open or switch replaced, or the one the data sheet's
// close ended: the data sheet's last edit of the chart it showed, sent as
// it takes the next one or as it closes, is still written there.
std::optional<DataSheetSession>& data_sheet_left_session();
// A chart that took a new id on an edit: the sessions holding it by the
// old ref hold it by the new one (the data sheet keeps speaking of the ref
// it was sent), so its next edit goes to that chart and the selection
// following it is no switch to another chart.
void follow_renamed_chart(std::string_view old_ref, std::string_view new_ref);
Json data_sheet_session_json();                          // null without one
Json& data_sheet_last_write();                           // this thread's; null: none

OpResult<Json> open_or_switch_data_sheet(IDispatch* app, std::string_view chart_ref, bool switch_to);
std::optional<std::string> current_data_sheet_chart();
// Ends the program and waits for the link's threads (at most
// kDataSheetThreadsBound; one that is late is logged and left).
void stop_data_sheet_on_disconnect();
// A released program's threads end within moments: its pipes are broken.
inline constexpr std::chrono::milliseconds kDataSheetThreadsBound{5000};
void switch_data_sheet_to_selection(IDispatch* app, std::optional<std::string_view> selected, bool several);
// The chart the data sheet edits may go with no change of the selection
// (a slide deleted while slides stay selected, an undo, its presentation
// closed): a host event marks it, and so does the host's Undo or Redo
// (its keys, its Quick Access Toolbar, the text edit's walk back; the host
// raises no event for them), and the next selection check looks for the
// chart although the selection is as it was.
void note_host_change();
// When this thread's session's chart is in no open presentation, the data
// sheet is told at once, once per going (a `failed` numbered 0 with
// kChartGoneText); the chart found again makes a later going told again.
// The one check behind the selection's changes, the host's events and the
// automation's operations. The chart still where the last check found it
// (or rebuilt on that slide) costs a read of that slide; moved or copied,
// the presentations are searched (and the place found is kept). Gone and
// told, it is searched for again only once the host or its open decks
// changed (the session's gone_mark): until then a look costs a glance at
// the decks, however many slides they hold.
void tell_data_sheet_if_chart_gone(IDispatch* app);
void refresh_data_sheet_if_showing(IDispatch* app, std::string_view chart_ref);
bool close_data_sheet();

bool data_sheet_usable(DataSheetProcess& process);
bool data_sheet_never_ready(DataSheetProcess& process);
platform::window::Hwnd data_sheet_window(SheetLinkState& link);

// The edit the reader announced (WM_APP+8), with the data sheet's request
// to show a chart's Excel source first.
void apply_data_sheet_change(IDispatch* app);
// The toggle: {"open": false, "opened_in_excel": true}, {"open": true,
// "front": true}, {"open": false}, or the open reply.
OpResult<Json> open_data_sheet_for_chart(IDispatch* app, std::string_view chart_ref);

// Everything the add-in knows about the data sheet now; waits up to 2 s
// (on the link's clock) for the program's answer to a query.
Json data_sheet_state_json();
inline constexpr double kStateReplyWaitMs = 2000;

}  // namespace kg::addin::sheet
