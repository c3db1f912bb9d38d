/*
 * Checks that calls posted from worker threads, and two window timers, reach the handlers through
 * a hidden message window. Nothing runs until the test pumps messages, and time moves only when it
 * advances its own clock. The handlers append to `seen`, whose order is what the tests compare.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/clock/clock.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/account/notify_window.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"

namespace kg::addin::account::test {
namespace {

namespace window = platform::window;

class NotifyWindow : public kg::addin::testing::LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        window::ResetWindowSystem();
        window::kill_thread_timers();
        // Installed before a test creates the window, so that its timers are measured on the
        // test's clock.
        window::set_message_clock(&message_clock);
        reset_guard_areas_for_tests();
    }
    void TearDown() override {
        // Goes first, while the window system that holds the window has not been reset yet.
        destroy_notify_window_for_tests();
        window::ResetWindowSystem();
        window::kill_thread_timers();
        // The clock is a member of this fixture, so the pointer to it must be cleared before the
        // fixture is destroyed.
        window::set_message_clock(nullptr);
        reset_guard_areas_for_tests();
        LogHome::TearDown();
    }
    NotifyHandlers recording() {
        NotifyHandlers h;
        h.sign_in_changed = [this] { seen.push_back("sign-in changed"); };
        h.update_check_done = [this](const std::optional<std::string>& failure) {
            seen.push_back("update check done: " + failure.value_or("(none)"));
        };
        h.update_ready_check = [this] { seen.push_back("update ready check"); };
        h.revoke_timer = [this] { seen.push_back("revoke"); };
        return h;
    }
    platform::TestClock message_clock;
    std::vector<std::string> seen;
};

TEST_F(NotifyWindow, WorkersReachTheUiThreadThroughTheWindow) {
    EXPECT_FALSE(post_update_check_result(std::string("dropped")));  // no window yet: freed here
    // Also leaves no trace: the list compared at the end holds only the three later calls.
    post_sign_in_changed();
    ASSERT_TRUE(create_notify_window(recording()).ok());
    const window::Hwnd hwnd = notify_window_for_tests();
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(window::GetClassName(hwnd), "KorvagraphAuthNotify");
    EXPECT_EQ(window::GetParent(hwnd), window::HWND_MESSAGE);
    EXPECT_FALSE(window::IsWindowVisible(hwnd));
    // The second call succeeds but keeps the first window and its handlers; the empty ones passed
    // here are not used, as the recorded calls below show.
    ASSERT_TRUE(create_notify_window({}).ok());  // once per process
    EXPECT_EQ(notify_window_for_tests(), hwnd);

    // Joined before pumping, so all three posts are queued in a fixed order and `seen` is touched
    // by the test's thread alone.
    std::thread([] {
        post_sign_in_changed();
        EXPECT_TRUE(post_update_check_result(std::nullopt));
        EXPECT_TRUE(post_update_check_result(std::string("no network")));
    }).join();
    window::PumpMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"sign-in changed", "update check done: (none)",
                                              "update check done: no network"}));
}

TEST_F(NotifyWindow, TimersRunTheReadyCheckAndTheRevocations) {
    ASSERT_TRUE(create_notify_window(recording()).ok());
    EXPECT_TRUE(window::HasWindowTimer(notify_window_for_tests(), kUpdateReadyTimerId));
    EXPECT_TRUE(window::HasWindowTimer(notify_window_for_tests(), kRevokeTimerId));
    // One millisecond short of 300,000 nothing fires. At 300,000 the revocation runs alone; at
    // 600,000 the ready check runs for the first time, followed by the second revocation.
    message_clock.advance_ms(299'999);
    window::PumpMessages();
    EXPECT_TRUE(seen.empty());
    message_clock.advance_ms(1);
    window::PumpMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"revoke"}));
    message_clock.advance_ms(300'000);
    window::PumpMessages();
    EXPECT_EQ(seen, (std::vector<std::string>{"revoke", "update ready check", "revoke"}));
    // Another timer id and other messages get the default answer.
    EXPECT_EQ(window::SendMessage(notify_window_for_tests(), window::WM_TIMER, 3, 0), 0);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NotifyWindow, AFailingHandlerSwitchesTheRibbonAreaOff) {
    NotifyHandlers h = recording();
    h.sign_in_changed = [] { throw std::runtime_error("broken"); };
    ASSERT_TRUE(create_notify_window(h).ok());
    post_sign_in_changed();
    // Posted before anything is pumped, so this result is already queued when the first handler
    // throws. By the time it is handled the area is off, and its handler does not run.
    ASSERT_TRUE(post_update_check_result(std::string("later")));
    window::PumpMessages();
    EXPECT_TRUE(guard_area_off(GuardArea::ribbon));
    EXPECT_TRUE(seen.empty());  // the result's block is still freed
    const auto lines = log_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("sign-in changed: caught a panic (broken)"), std::string::npos) << lines.front();
}

}  // namespace
}  // namespace kg::addin::account::test
