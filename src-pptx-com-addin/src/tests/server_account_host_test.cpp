// The account and update side as the connected add-in runs it: the
// notification window made at the deferred start-up brings the update
// worker's result to the UI thread, and the restart into a pending version
// asks, starts the relaunch and asks the kept Application to quit; the
// sign-in gates the overlay, the ribbon's chart controls and the
// automation object's chart operations.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "platform/registry/registry.h"
#include "sim/ppt/addin_machine.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/account/notify_window.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/server/account_host.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/tests/test_user_session.h"

namespace kg::addin {
namespace {

namespace com = platform::com;
namespace window = platform::window;

class AccountHost : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        window::set_message_clock(&clock_);
        window::kill_thread_timers();
        (void)window::take_message_boxes();
        addin = com::ComPtr<com::IDTExtensibility2>::adopt(make_addin_object(AddinClass::powerpoint));
    }
    void TearDown() override {
        if (!account::process_sign_in_state().is_signed_in()) testing::sign_in_test_user();
        (void)user.delete_value(update::add_in_key_path(), "Current");
        use_ui_update_checker_for_tests(nullptr);
        addin = nullptr;
        account::destroy_notify_window_for_tests();
        window::kill_thread_timers();
        window::set_message_clock(nullptr);
        NativeDeck::TearDown();
    }
    // A checker whose relaunch is only noted, for a stand-in PowerPoint file.
    void use_recording_checker() {
        update::UpdateServices services = machine_update_services();
        services.launcher = &launcher;
        services.executable_path = [] { return std::optional<std::string>("/opt/office/POWERPNT.EXE"); };
        use_ui_update_checker_for_tests(std::make_unique<update::UpdateChecker>(std::move(services)));
    }

    com::ComPtr<com::IDTExtensibility2> addin;
    update::RegistryStore user = platform::user_store(platform::machine_registry());
    platform::RecordingLauncher launcher;
};

TEST_F(AccountHost, TheWindowRelaysTheCheckAndTheRestartQuitsPowerPoint) {
    ASSERT_EQ(addin->OnConnection(app_obj.get(), com::ext_cm_Startup, nullptr, nullptr), com::S_OK);
    EXPECT_EQ(account::notify_window_for_tests(), 0u);  // made by the deferred start-up
    window::run_due_timers();
    const window::Hwnd hwnd = account::notify_window_for_tests();
    ASSERT_NE(hwnd, 0u);
    EXPECT_TRUE(window::HasWindowTimer(hwnd, account::kUpdateReadyTimerId));
    EXPECT_TRUE(window::HasWindowTimer(hwnd, account::kRevokeTimerId));

    use_recording_checker();
    EXPECT_EQ(update_ready_pending(), std::nullopt);
    std::thread([] { EXPECT_TRUE(account::post_update_check_result(std::string("  "))); }).join();
    window::PumpMessages();
    EXPECT_EQ(ui_update_checker().cell().message, "The check failed:   ");

    ASSERT_TRUE(user.write_string(update::add_in_key_path(), "Current", "1.9.17").ok());
    EXPECT_EQ(update_ready_pending(), "1.9.17");
    window::queue_message_box_answer(window::IDYES);
    ui_update_checker().restart_powerpoint_for_update();
    EXPECT_EQ(app->quit_requests, 1);
    ASSERT_EQ(launcher.launched().size(), 1u);
    EXPECT_EQ(launcher.launched()[0].args.back(), "/opt/office/POWERPNT.EXE");
    const auto boxes = window::take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Korvagraph for PowerPoint");
    EXPECT_NE(log_lines().back().find("INFO restart for 1.9.17: PowerPoint asked to quit"), std::string::npos);

    // After the disconnection no Application is kept: the Quit fails.
    ASSERT_EQ(addin->OnDisconnection(com::ext_dm_HostShutdown, nullptr), com::S_OK);
    window::queue_message_box_answer(window::IDYES);
    ui_update_checker().restart_powerpoint_for_update();
    EXPECT_EQ(app->quit_requests, 1);
    EXPECT_NE(log_lines().back().find("WARN restart: PowerPoint's Quit failed"), std::string::npos);
    EXPECT_EQ(account::notify_window_for_tests(), hwnd);  // the window lasts as long as the process
}

// Calls one operation through the automation object's Call and answers the
// reply.
Json call_automation(com::IDispatch* automation, const std::string& op, const std::string& args = "{}") {
    com::Variant name(com::make_bstr(op)), request(com::make_bstr(args));
    auto reply = dispatch_invoke(automation, "Call", kCallFlags, {*name, *request});
    if (!reply || (*reply)->vt != com::VT_BSTR) return Json();
    return Json::parse(com::utf16_to_utf8(com::bstr_view((*reply)->bstrVal)));
}

TEST_F(AccountHost, ChartOperationsAndTheOverlayExistOnlyWhileSignedIn) {
    app->com_addins.push_back({"Korvagraph.PptAddin", nullptr});
    app->com_addin_connected.push_back(true);
    auto comaddins = dispatch_get_object(app_obj.get(), "COMAddIns");
    ASSERT_TRUE(comaddins);
    com::Variant key(com::make_bstr("Korvagraph.PptAddin"));
    auto comaddin = dispatch_call_object(comaddins->get(), "Item", {*key});
    ASSERT_TRUE(comaddin);
    ASSERT_EQ(addin->OnConnection(app_obj.get(), com::ext_cm_Startup, comaddin->get(), nullptr), com::S_OK);
    window::run_due_timers();  // the deferred start-up
    auto object = dispatch_get_object(comaddin->get(), "Object");
    ASSERT_TRUE(object);
    com::IDispatch* automation = object->get();

    // Signed in (the test user's stored session): the overlay is there and
    // chart operations run.
    EXPECT_NE(overlay_hwnd(), 0u);
    EXPECT_EQ(call_automation(automation, "GetAuthState").value("state", ""), "signed_in");
    EXPECT_EQ(call_automation(automation, "InsertChart")["ok"], true);

    // Signed out: the reply says so at once; the overlay goes when the
    // change reaches this thread; chart operations (and unknown names)
    // refuse, the open ones still answer.
    testing::sign_out_test_user();
    window::PumpMessages();
    EXPECT_EQ(overlay_hwnd(), 0u);
    const struct {
        const char* op;
        bool ok;
    } gated[] = {{"InsertChart", false}, {"ListCharts", false}, {"ping", false}, {"Ping", true},
                 {"GetOverlayState", true}, {"GetAuthState", true}};
    for (const auto& c : gated) {
        const Json reply = call_automation(automation, c.op);
        EXPECT_EQ(reply["ok"], c.ok) << c.op << " " << reply.dump();
        if (!c.ok) {
            EXPECT_EQ(reply["error"]["code"], "signed_out") << c.op;
            EXPECT_EQ(reply["error"]["message"], "sign in to Korvagraph in PowerPoint first (the ribbon's Sign in)");
        }
    }
    const Json state = call_automation(automation, "GetAuthState");
    EXPECT_EQ(state["state"], "signed_out");
    EXPECT_FALSE(state.contains("name"));
    EXPECT_EQ(state["error"], "");
    EXPECT_EQ(state["backend"].get<std::string>().rfind("https://127.0.0.1:", 0), 0u) << state.dump();

    // SignIn starts a browser sign-in: waiting while the service has not
    // answered (here a port that takes the connection and never answers);
    // a cancel ends it at once, and the attempt's own end is dropped.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    auto name_backend = [&](int port) {
        std::ofstream(dir_ / "pptx-com-addin.json") << R"({"backend":"https://127.0.0.1:)" << port << R"("})";
    };
    name_backend(ntohs(address.sin_port));
    const Json started = call_automation(automation, "SignIn", R"({"force_login": "yes"})");
    EXPECT_EQ(started["ok"], true);
    EXPECT_EQ(started["op"], "SignIn");
    EXPECT_EQ(started["state"], "waiting") << started.dump();
    EXPECT_EQ(call_automation(automation, "SignIn")["state"], "waiting");  // no second attempt
    const Json cancelled = call_automation(automation, "CancelSignIn");
    EXPECT_EQ(cancelled["state"], "signed_out");
    EXPECT_EQ(cancelled["error"], "");
    ::close(silent);
    testing::wait_for_account_workers();
    EXPECT_EQ(call_automation(automation, "GetAuthState")["error"], "");
    // A service that cannot be reached ends the attempt signed out with
    // the message.
    name_backend(sim::ppt::closed_local_port());
    (void)call_automation(automation, "SignIn");
    testing::wait_for_account_workers();
    const Json failed = call_automation(automation, "GetAuthState");
    EXPECT_EQ(failed["state"], "signed_out");
    EXPECT_EQ(failed["error"], std::string(account::kNoConnection));
    EXPECT_EQ(call_automation(automation, "SignOut")["state"], "signed_out");  // no session: nothing happens
    window::PumpMessages();
    EXPECT_EQ(overlay_hwnd(), 0u);

    // Signed in again: the overlay comes back and chart operations run.
    testing::sign_in_test_user();
    account::post_sign_in_changed();
    window::PumpMessages();
    EXPECT_NE(overlay_hwnd(), 0u);
    const Json again = call_automation(automation, "GetAuthState");
    EXPECT_EQ(again["state"], "signed_in");
    EXPECT_EQ(again["name"], "Test User");
    EXPECT_EQ(again["email"], "test.user@example.com");
    EXPECT_EQ(call_automation(automation, "ListCharts")["ok"], true);
    const auto lines = log_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "INFO overlay installed"), 2);
    // No token text reaches the log.
    for (const std::string& line : log_lines()) EXPECT_EQ(line.find("server-test-session"), std::string::npos) << line;
    object = com::ComPtr<com::IDispatch>{};
    ASSERT_EQ(addin->OnDisconnection(com::ext_dm_HostShutdown, nullptr), com::S_OK);
    EXPECT_EQ(overlay_hwnd(), 0u);
    *comaddin = nullptr;
    app->com_addins.clear();  // the host keeps the automation object until it ends
}

}  // namespace
}  // namespace kg::addin
