// The entries the ribbon calls in the conversion of the other add-in's
// charts and the Excel link, under the names and shapes of those
// subsystems.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "platform/com/unknown.h"

namespace kg::addin {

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
