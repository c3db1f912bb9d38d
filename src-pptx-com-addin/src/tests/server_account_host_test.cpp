// The update side as the connected add-in runs it: the notification window
// made at the deferred start-up brings the update worker's result to the UI
// thread, and the restart into a pending version asks, starts the relaunch
// and asks the kept Application to quit.
#include <gtest/gtest.h>

#include <thread>

#include "platform/registry/registry.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/account/notify_window.h"
#include "src-pptx-com-addin/src/server/account_host.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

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
        (void)user.delete_value(update::add_in_key_path(), "Current");
        use_ui_update_checker(nullptr);
        addin = nullptr;
        account::destroy_notify_window();
        window::kill_thread_timers();
        window::set_message_clock(nullptr);
        NativeDeck::TearDown();
    }
    // A checker whose relaunch is only noted, for a stand-in PowerPoint file.
    void use_recording_checker() {
        update::UpdateServices services = machine_update_services();
        services.launcher = &launcher;
        services.executable_path = [] { return std::optional<std::string>("/opt/office/POWERPNT.EXE"); };
        use_ui_update_checker(std::make_unique<update::UpdateChecker>(std::move(services)));
    }

    com::ComPtr<com::IDTExtensibility2> addin;
    update::RegistryStore user = platform::user_store(platform::machine_registry());
    platform::RecordingLauncher launcher;
};

TEST_F(AccountHost, TheWindowRelaysTheCheckAndTheRestartQuitsPowerPoint) {
    ASSERT_EQ(addin->OnConnection(app_obj.get(), com::ext_cm_Startup, nullptr, nullptr), com::S_OK);
    EXPECT_EQ(account::notify_window(), 0u);  // made by the deferred start-up
    window::run_due_timers();
    const window::Hwnd hwnd = account::notify_window();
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
    EXPECT_EQ(account::notify_window(), hwnd);  // the window lasts as long as the process
}

}  // namespace
}  // namespace kg::addin
