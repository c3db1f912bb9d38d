// The entries the ribbon calls in subsystems that this version does not have
// yet: the settings and connect-AI windows, the
// conversion of the other add-in's charts and the Excel link. Each entry has the name
// and the shape its subsystem will have; until it comes, an action answers
// the error "not_available" with a text for the user, and a question
// answers what holds while the feature is missing (nothing selected, nothing
// found, no update waiting).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "platform/com/unknown.h"

namespace kg::addin {

// The windows.
Result<void> open_connect_ai_window();

// The Excel link of the chart selected in the overlay.
struct ExcelLinkSelection {
    bool chart_selected = false;
    bool linked = false;
};
ExcelLinkSelection selected_chart_excel_link();
Result<void> excel_ribbon_action(platform::com::IDispatch* application, std::string_view action);
// Excel: lists the ranges of the active workbook that feed charts.
Result<void> show_linked_ranges_in_workbook(platform::com::IDispatch* excel);
// The Excel link's hooks into the ribbon and the overlay of this thread.
void install_excel_link_hooks();
// The Excel watch's rounds, once the overlay is there to show their marks.
void start_excel_link_watch();

}  // namespace kg::addin
