#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "components/ui-desktop/tests/full_ribbon_desk.h"
#include "components/ui-desktop/theme/theme_watcher.h"

namespace kg::sheet::ui {

namespace {

// A desktop whose word of a change the test gives; it counts the watcher's
// reads and keeps how many waits the watcher has begun, so the test sees
// when the reports before a wait have all been sent.
struct ScriptedTheme : platform::DesktopThemeSource, platform::DesktopThemeChanges,
                       std::enable_shared_from_this<ScriptedTheme> {
    std::vector<DesktopTheme> readings;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t reads = 0, waits = 0, words = 0;
    bool stopped = false;

    DesktopTheme read() override {
        std::lock_guard lock(mutex);
        return readings[std::min(reads++, readings.size() - 1)];
    }
    std::shared_ptr<platform::DesktopThemeChanges> listen() override { return shared_from_this(); }
    bool wait() override {
        std::unique_lock lock(mutex);
        const std::size_t word = ++waits;
        changed.notify_all();
        changed.wait(lock, [&] { return stopped || words >= word; });
        return !stopped;
    }
    void stop() override {
        std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    }
    void tell() {
        std::lock_guard lock(mutex);
        ++words;
        changed.notify_all();
    }
    void until_waiting(std::size_t n) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return waits >= n; });
    }
};

}  // namespace

// The watcher reads the desktop once, then only when the desktop tells of a
// change, reports only a changed reading, and its thread ends when the
// window lets go of the channel while it listens.
TEST(ThemeWatcher, ReadsOnTheDesktopsWordAndEndsWhenTheWindowLetsGo) {
    auto channel = std::make_shared<ThemeChannel>();
    std::optional<ThemeWatcher> watcher(ThemeWatcher{channel});
    auto source = std::make_shared<ScriptedTheme>();
    source->readings = {DesktopTheme::Light, DesktopTheme::Light, DesktopTheme::Dark};
    std::thread thread([&] { run_theme_watcher(*channel, *source); });
    source->until_waiting(1);
    EXPECT_EQ(latest_desktop_theme(watcher), DesktopTheme::Light);  // the first reading
    source->tell();
    source->until_waiting(2);
    EXPECT_EQ(latest_desktop_theme(watcher), DesktopTheme::Unknown);  // unchanged: nothing sent
    source->tell();
    source->until_waiting(3);
    EXPECT_EQ(latest_desktop_theme(watcher), DesktopTheme::Dark);
    watcher.reset();  // stops the listening: the thread ends
    thread.join();
    EXPECT_EQ(source->reads, 3u) << "read once and at each word, never in between";

    // A window gone before the first reading: nothing is read.
    auto gone = std::make_shared<ThemeChannel>();
    gone->receiver_alive = false;
    auto unread = std::make_shared<ScriptedTheme>();
    unread->readings = {DesktopTheme::Dark};
    run_theme_watcher(*gone, *unread);
    EXPECT_EQ(unread->reads, 0u);
}

// A watcher assigned over ends as its going would: its thread hears the
// receiver is gone and its listening stops, while the watcher taking its
// place, and one it was moved from, keep theirs.
TEST(ThemeWatcher, AWatcherAssignedOverEndsItsThread) {
    auto old_channel = std::make_shared<ThemeChannel>();
    auto source = std::make_shared<ScriptedTheme>();
    source->readings = {DesktopTheme::Light};
    std::thread thread([&] { run_theme_watcher(*old_channel, *source); });
    source->until_waiting(1);  // listening, the first reading sent

    std::optional<ThemeWatcher> watcher(ThemeWatcher{old_channel});
    auto new_channel = std::make_shared<ThemeChannel>();
    *watcher = ThemeWatcher(new_channel);
    const bool stopped = [&] {
        std::lock_guard lock(source->mutex);
        return source->stopped;
    }();
    EXPECT_TRUE(stopped) << "the old thread's listening stopped";
    {
        std::lock_guard lock(old_channel->mutex);
        EXPECT_FALSE(old_channel->receiver_alive);
        EXPECT_EQ(old_channel->changes, nullptr);
    }
    if (!stopped) source->stop();  // lets the thread end on a failure too
    thread.join();

    // The new channel is the watcher's, and a move leaves its end with the
    // watcher moved to.
    ASSERT_TRUE(send_theme_report(*new_channel, DesktopTheme::Dark));
    std::optional<ThemeWatcher> moved(std::move(*watcher));
    watcher.reset();  // the watcher moved from goes
    EXPECT_TRUE(send_theme_report(*new_channel, DesktopTheme::Light)) << "still received";
    EXPECT_EQ(latest_desktop_theme(moved), DesktopTheme::Light);
    moved.reset();
    EXPECT_FALSE(send_theme_report(*new_channel, DesktopTheme::Dark)) << "the last holder's going ends it";
}

// The desktop's theme as the watcher reports it is the window's system
// theme: the toolkit keeps it while no report comes, the system-theme
// preference follows it, and turning that preference off applies `dark`.
TEST(ThemeWatcher, TheDesktopsThemeIsTheWindowsSystemTheme) {
    Desk d;
    auto channel = std::make_shared<ThemeChannel>();
    d.ui.theme_watcher.emplace(channel);
    d.ui.ui_state.systemTheme = true;
    d.ui.ui_state.dark = false;
    ASSERT_TRUE(send_theme_report(*channel, DesktopTheme::Dark));
    d.frame();
    EXPECT_EQ(d.window.ctx().system_theme(), toolkit::Theme::Dark);
    EXPECT_TRUE(d.ui.dark_effective);
    d.frame();  // no report: still dark
    EXPECT_TRUE(d.ui.dark_effective);
    d.ui.ui_state.systemTheme = false;
    d.frame();
    EXPECT_FALSE(d.ui.dark_effective);
    d.ui.ui_state.systemTheme = true;
    d.frame();
    EXPECT_TRUE(d.ui.dark_effective);
    // A report wakes the window, which sleeps while nothing happens.
    const toolkit::RepaintHandle window = d.window.ctx().repaint_handle();
    (void)window.take();
    ASSERT_TRUE(send_theme_report(*channel, DesktopTheme::Light));
    EXPECT_TRUE(window.take().has_value());
    d.frame();
    EXPECT_EQ(d.window.ctx().system_theme(), toolkit::Theme::Light);
    EXPECT_FALSE(d.ui.dark_effective);
}

}  // namespace kg::sheet::ui
