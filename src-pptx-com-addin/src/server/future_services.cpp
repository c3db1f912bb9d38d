#include "src-pptx-com-addin/src/server/future_services.h"

#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/excel-link/excel_side.h"
#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"

namespace kg::addin {

namespace {

Error not_available(std::string what) { return Error{"not_available", what + " is not available in this version."}; }

}  // namespace

Result<void> open_connect_ai_window() { return not_available("Connecting an AI assistant"); }

ExcelLinkSelection selected_chart_excel_link() {
    const excel::SelectedChartLink& s = excel::selected_chart_link();
    return {s.chart_ref.has_value(), s.linked};
}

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
}

}  // namespace kg::addin
