/*
 * Builds the automation object by filling an AutomationHost with callbacks into the rest of the
 * add-in. Sign-in calls go to the process-wide state, chart and data sheet commands go to the kept
 * Application, and connection facts come from what OnConnection recorded. Values are read when a
 * callback runs, not when the object is made, so scripts see the current state.
 */
#include "src-pptx-com-addin/src/server/automation_host.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/sheet-link/sheet_session.h"
#include "src-pptx-com-addin/src/automation/automation_object.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"
#include "src-pptx-com-addin/src/server/account_host.h"

namespace kg::addin {

namespace {

// "YYYY-MM-DDTHH:MM:SS.mmmZ"
std::string utc_text(std::uint64_t unix_ms) {
    // Whole seconds and the rest are formatted apart: 1500 gives second 1 and 500 ms, so
    // "1970-01-01T00:00:01.500Z".
    const std::time_t seconds = std::time_t(unix_ms / 1000);
    std::tm tm{};
    ::gmtime_r(&seconds, &tm);
    char out[96];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, int(unix_ms % 1000));
    return out;
}

Json connection_facts() {
    const ConnectionTimes times = connection_times();
    Json facts{{"pid", std::int64_t(::getpid())}};
    // The "not known" value becomes JSON null, so that it is not shown as a giant duration.
    // Otherwise nanoseconds become milliseconds: 2500000 gives 2.5.
    facts["onconnection_ms"] = times.last_connect_ns == UINT64_MAX ? Json(nullptr) : Json(double(times.last_connect_ns) / 1e6);
    facts["connected_at"] = times.connected_unix_ms == 0 ? Json(nullptr) : Json(utc_text(times.connected_unix_ms));
    return facts;
}

}  // namespace

platform::com::ComPtr<platform::com::IDispatch> make_addin_automation_object(
    platform::com::ComPtr<platform::com::IDispatch> application) {
    AutomationHost host;
    // Must come before the callbacks below, which copy host.application as they are created and
    // would otherwise hold a null pointer.
    host.application = std::move(application);
    // Read on demand, because OnConnection stores the thread id only after its body has run.
    host.ui_thread_id = [] { return connection_times().ui_thread_id; };
    host.signed_in = [] { return is_signed_in(); };
    host.sign_in = [](bool force_login) {
        // The reply is the state just after the start, which need not be the finished sign-in.
        account::process_sign_in_state().start_sign_in(force_login);
        return account::process_sign_in_state().auth_state_json();
    };
    host.sign_out = [] {
        account::process_sign_in_state().sign_out();
        return account::process_sign_in_state().auth_state_json();
    };
    host.cancel_sign_in = [] {
        account::process_sign_in_state().cancel_sign_in();
        return account::process_sign_in_state().auth_state_json();
    };
    host.auth_state = [] { return account::process_sign_in_state().auth_state_json(); };
    host.connection_facts = connection_facts;
    // The Excel link's commands; an error text is the command's error.
    host.excel_link = [app = host.application](std::string_view chart_ref, const Json& args) -> OpResult<Json> {
        auto r = excel::update_chart_from_excel(app.get(), chart_ref, args);
        if (!r) return op_error_new("excel_link", r.error().text);
        return *r;
    };
    host.show_linked_chart = [app = host.application](std::string_view link_id) -> OpResult<Json> {
        auto r = excel::go_to_linked_chart(app.get(), link_id);
        // Whatever the reason, a failure here carries the code "not_found"; the text tells the
        // cases apart.
        if (!r) return op_error_new("not_found", r.error().text);
        return *r;
    };
    host.open_data_sheet = [app = host.application](std::string_view chart_ref) {
        return sheet::open_or_switch_data_sheet(app.get(), chart_ref, false);
    };
    host.toggle_data_sheet = [app = host.application](std::string_view chart_ref) {
        return sheet::open_data_sheet_for_chart(app.get(), chart_ref);
    };
    host.close_data_sheet = [] { return sheet::close_data_sheet(); };
    host.data_sheet_state = [] { return sheet::data_sheet_state_json(); };
    host.after_operation = [app = host.application] { sheet::tell_data_sheet_if_chart_gone(app.get()); };
    return make_automation_object(std::move(host));
}

}  // namespace kg::addin
