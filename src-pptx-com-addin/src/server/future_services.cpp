#include "src-pptx-com-addin/src/server/future_services.h"

#include <mutex>

namespace kg::addin {

namespace {

std::mutex g_sign_in_mutex;
SignInAccount g_sign_in;  // under g_sign_in_mutex

Error not_available(std::string what) { return Error{"not_available", what + " is not available in this version."}; }

}  // namespace

SignInAccount signed_in_account() {
    std::lock_guard lock(g_sign_in_mutex);
    return g_sign_in;
}

bool is_signed_in() { return signed_in_account().state == SignInAccount::State::signed_in; }

void publish_sign_in_state(SignInAccount account) {
    std::lock_guard lock(g_sign_in_mutex);
    g_sign_in = std::move(account);
}

Result<void> start_sign_in(bool) {
    const SignInAccount account = signed_in_account();
    if (account.state == SignInAccount::State::signed_in) return {};
    return not_available("Signing in");
}

Result<void> open_settings_window(bool) { return not_available("The settings window"); }
Result<void> open_connect_ai_window() { return not_available("Connecting an AI assistant"); }

ExcelLinkSelection selected_chart_excel_link() { return {}; }
Result<void> excel_ribbon_action(platform::com::IDispatch*, std::string_view) {
    return not_available("The Excel link");
}
Result<void> show_linked_ranges_in_workbook(platform::com::IDispatch*) {
    return not_available("Showing linked ranges");
}

}  // namespace kg::addin
