#include "src-pptx-com-addin/src/server/future_services.h"

namespace kg::addin {

namespace {

Error not_available(std::string what) { return Error{"not_available", what + " is not available in this version."}; }

}  // namespace

Result<void> open_connect_ai_window() { return not_available("Connecting an AI assistant"); }

ExcelLinkSelection selected_chart_excel_link() { return {}; }
Result<void> excel_ribbon_action(platform::com::IDispatch*, std::string_view) {
    return not_available("The Excel link");
}
Result<void> show_linked_ranges_in_workbook(platform::com::IDispatch*) {
    return not_available("Showing linked ranges");
}

}  // namespace kg::addin
