// The PowerPoint side of the Excel link as users and automation reach it:
// linking the selected chart to the cells selected in the running
// spreadsheet application (asking which way the series run), refreshing it
// from an open workbook or its file, unlinking, showing its range in the
// application, the Excel group's actions, the "ExcelLink" command and the
// search from a range's link id to its chart. UI thread only; failures are
// texts for the user ("cancelled": a question the user declined).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/excel-link/excel_automation.h"
#include "src-pptx-com-addin/excel-link/excel_link_ops.h"
#include "src-pptx-com-addin/excel-link/excel_watch.h"
#include "src-pptx-com-addin/excel-link/excel_watch_thread.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"

namespace kg::addin::excel {

// The chart the sync tick last saw selected and whether it is linked.
struct SelectedChartLink {
    std::optional<std::string> chart_ref;
    bool linked = false;
};
SelectedChartLink& selected_chart_link();  // this thread's
// This thread's Excel marks (and declined copies): the watch fills them.
ExcelWatch& excel_marks();

// What the layers above lend the link: the ribbon's control invalidation,
// the overlay's re-sync for the Excel marker, the data sheet's refresh.
// Empty hooks do nothing.
struct ExcelLinkHooks {
    std::function<void(const std::vector<std::string>& control_ids)> invalidate_controls;
    std::function<void()> resync_overlay_marker;
    std::function<void(std::string_view chart_ref)> refresh_data_sheet;
    // A chart brought to view by its range, given its shape: PowerPoint's
    // own selection dropped for the chart, the chart groups repaired, the
    // overlay woken.
    std::function<void(IDispatch* powerpoint, IDispatch* shape)> chart_shown;
};
ExcelLinkHooks& excel_link_hooks();  // this thread's

// WARN "excel link: <text>" and an error box.
void report_excel_link_error(const std::string& text);
std::optional<std::string> presentation_folder(IDispatch* powerpoint);
std::string utc_now_text();
// With `alone_at`, where a walk of the active deck just found the chart
// alone: the chart is looked for there first (LookupContext::alone_at).
ExcelResult<Json> read_chart_document(IDispatch* powerpoint, std::string_view chart_ref,
                                      const std::optional<ChartKey>& alone_at = std::nullopt);
// Stores the document and keeps the ribbon, the data sheet and the marks in step.
ExcelResult<void> write_linked_chart_document(IDispatch* powerpoint, std::string_view chart_ref, Json document);

ExcelResult<void> link_chart_to_excel(IDispatch* powerpoint, std::string_view chart_ref, OrientationRequest request);
// Whether the chart was rewritten. Update-all passes `alone_at`, where its
// walk of the deck found the chart alone: its reads and its write look
// there first instead of searching the deck each.
ExcelResult<bool> refresh_chart_from_excel(IDispatch* powerpoint, std::string_view chart_ref,
                                           const std::optional<ChartKey>& alone_at = std::nullopt);
void unlink_chart_from_excel(IDispatch* powerpoint, std::string_view chart_ref);
ExcelResult<void> resolve_chart_excel_link(IDispatch* powerpoint, std::string_view chart_ref);

// The Excel group: "link", "update", "updateAll", "open", "unlink".
void run_excel_action(IDispatch* powerpoint, std::string_view action, const std::optional<std::string>& chart_ref);
void sync_selected_chart_link_state(IDispatch* powerpoint, const std::optional<std::string>& selected);
// The "ExcelLink" command: {"command": "link"|"update"|"unlink"|"open", "orientation"}.
ExcelResult<Json> update_chart_from_excel(IDispatch* powerpoint, std::string_view chart_ref, const Json& args);
// The chart linked to a range: {"chart_ref", "charts"}, the first one shown.
ExcelResult<Json> go_to_linked_chart(IDispatch* powerpoint, std::string_view link_id);

// The UI thread's side of the watch (the overlay's handler of WM_APP+14):
// wParam 0 lists the active presentation's linked charts and sends them to
// the watch thread (nothing when there are none; marks of charts no longer
// listed go; the documents of unchanged texts are not parsed again);
// wParam 1 merges the thread's latest results into the marks
// and re-syncs the overlay's marker when they changed.
void sync_excel_links(IDispatch* powerpoint, std::uintptr_t phase);
// The active presentation's linked charts for a round (what wParam 0
// sends), in slide and shape order. A chart whose stored text is the one
// the last round found keeps that round's document: the very one, shared,
// neither parsed nor copied again.
std::vector<WatchItem> watched_linked_charts(IDispatch* powerpoint);
// Lets go of the chart documents the watch kept from its last round (the
// add-in disconnects).
void forget_watched_charts();
// {"marks": {chart_ref: label}, "rounds", "started"}.
Json excel_watch_state_json();
// The user clicked the chart's Excel marker: relink, update, or take the
// open copy of the source (asked first).
void act_on_excel_mark(IDispatch* powerpoint, const std::string& chart_ref);

}  // namespace kg::addin::excel
