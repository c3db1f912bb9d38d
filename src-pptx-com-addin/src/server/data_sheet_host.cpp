/*
 * Fills the callback slots through which the overlay, the chart renames and the Excel link reach
 * the sheet code, so the calls run from them into `sheet::`. Installing sets the sheet's own hooks
 * first, then the slots that can call it. Stopping empties those slots before it ends the sheet.
 */
#include "src-pptx-com-addin/src/server/data_sheet_host.h"

#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/sheet-link/sheet_pipes.h"
#include "src-pptx-com-addin/sheet-link/sheet_session.h"
#include "src-pptx-com-addin/src/native/chart_renames.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/src/server/module_path.h"

namespace kg::addin {

// The two constants are declared apart, so a change to one alone stops the build instead of
// leaving edits announced under a number the overlay does not expect.
static_assert(sheet::kSheetChangeMessage == kOverlaySheetChange, "the link announces edits with the overlay's message");

void install_data_sheet_link(platform::com::ComPtr<platform::com::IDispatch> application) {
    sheet::set_sheet_link_hooks(sheet::SheetLinkHooks{
        [] { return addin_module_path(); },
        [] { return find_main_window(); },
        [] { return overlay_hwnd(); },
    });
    DataSheetSteps steps;
    steps.follow = [](IDispatch* app, std::optional<std::string_view> chart_ref, bool several) {
        sheet::switch_data_sheet_to_selection(app, chart_ref, several);
    };
    steps.apply_change = [](IDispatch* app) { sheet::apply_data_sheet_change(app); };
    // The answer is inverted: nullopt means the sheet opened, and a pair carries the error's
    // message first, then its code.
    steps.open_for_chart = [](IDispatch* app,
                              std::string_view chart_ref) -> std::optional<std::pair<std::string, std::string>> {
        auto r = sheet::open_data_sheet_for_chart(app, chart_ref);
        if (r) return std::nullopt;
        return std::pair{r.error().message, r.error().code};
    };
    steps.prewarm = [] { sheet::prewarm_data_sheet_helper(); };
    steps.host_changed = [] { sheet::note_host_change(); };
    set_data_sheet_steps(std::move(steps));
    follow_chart_renames("data sheet", [](std::string_view old_ref, std::string_view new_ref) {
        sheet::follow_renamed_chart(old_ref, new_ref);
    });
    // The callback owns this reference to the application, which therefore lives until the slot is
    // cleared in stop_data_sheet_link.
    excel::excel_link_hooks().refresh_data_sheet = [app = std::move(application)](std::string_view chart_ref) {
        sheet::refresh_data_sheet_if_showing(app.get(), chart_ref);
    };
}

void stop_data_sheet_link() {
    set_data_sheet_steps({});
    follow_chart_renames("data sheet", {});
    excel::excel_link_hooks().refresh_data_sheet = nullptr;
    sheet::stop_data_sheet_on_disconnect();
}

}  // namespace kg::addin
