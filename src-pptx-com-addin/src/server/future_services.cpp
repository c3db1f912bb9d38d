/*
 * Joins the ribbon, the overlay and the Excel link, mostly by forwarding calls. Ribbon requests go
 * through the first functions into `excel::`. The installed hooks carry calls both ways: the Excel
 * link refreshes ribbon controls and the overlay, while the overlay gets its marks and watch steps
 * from the Excel link.
 */
#include "src-pptx-com-addin/src/server/future_services.h"

#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/excel-link/excel_side.h"
#include "src-pptx-com-addin/src/overlay/excel_marker.h"
#include "src-pptx-com-addin/src/overlay/group_repair.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"

namespace kg::addin {

ExcelLinkSelection selected_chart_excel_link() {
    const excel::SelectedChartLink& s = excel::selected_chart_link();
    return {s.chart_ref.has_value(), s.linked};
}

// The chart's id is copied before the action starts, so a selection that changes while it runs
// does not change its target. With no chart selected the action still runs and receives an empty
// optional. Success says only that the call returned.
Result<void> excel_ribbon_action(platform::com::IDispatch* application, std::string_view action) {
    const std::optional<std::string> chart_ref = excel::selected_chart_link().chart_ref;
    excel::run_excel_action(application, action, chart_ref);
    return {};
}

Result<void> show_linked_ranges_in_workbook(platform::com::IDispatch* excel) {
    excel::show_linked_ranges_in_workbook(excel);
    return {};
}

void install_excel_link_hooks() {
    excel::ExcelLinkHooks& hooks = excel::excel_link_hooks();
    hooks.invalidate_controls = [](const std::vector<std::string>& ids) { invalidate_ribbon_controls(ids); };
    hooks.resync_overlay_marker = [] { with_overlay_state_presenting([](OverlayState& s) { return run_sync(s, "excel marker"); }); };
    // The chart shown becomes the one the overlay follows, as a chart the
    // caller selects does, whatever was selected on its slide before; the
    // overlay wakes to show it (it sleeps while no input comes).
    hooks.chart_shown = [](platform::com::IDispatch* powerpoint, platform::com::IDispatch* shape) {
        drop_powerpoint_selection(shape);
        (void)repair_chart_groups(powerpoint);
        // The repair's result is discarded, so the overlay is woken whatever the repair reports.
        wake_overlay();
    };
    set_excel_marks_snapshot([] { return excel::excel_watch_state_json(); });
    set_excel_watch_step([](platform::com::IDispatch* app, std::uintptr_t phase) { excel::sync_excel_links(app, phase); });
    set_excel_marker_hooks([](const std::string& chart_ref) { return excel::excel_marks().excel_watch_lookup(chart_ref); },
                           [](platform::com::IDispatch* app, const std::string& chart_ref) { excel::act_on_excel_mark(app, chart_ref); });
}

// The callback asks for the handle at each call instead of capturing it once, so an overlay window
// created or replaced after the watch starts is still found.
void start_excel_link_watch() {
    // Read by the watch thread: the overlay's handle is process-wide.
    excel::start_excel_watch([] { return std::uintptr_t(overlay_hwnd()); });
}

}  // namespace kg::addin
