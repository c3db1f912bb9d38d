#include <gtest/gtest.h>

#include <vector>

#include "components/ui-desktop/tests/full_ribbon_desk.h"
#include "components/ui-desktop/theme/theme_watcher.h"

namespace kg::sheet::ui {

namespace {

struct ScriptedTheme : platform::DesktopThemeSource {
    std::vector<DesktopTheme> readings;
    std::size_t next = 0;
    DesktopTheme read() override { return readings[std::min(next++, readings.size() - 1)]; }
};

}  // namespace

TEST(ThemeWatcher, ReportsChangesAndEndsWhenTheWindowLetsGo) {
    auto channel = std::make_shared<ThemeChannel>();
    std::optional<ThemeWatcher> watcher(ThemeWatcher{channel});
    ScriptedTheme source;
    source.readings = {DesktopTheme::Light, DesktopTheme::Light, DesktopTheme::Dark, DesktopTheme::Dark};
    int sleeps = 0;
    run_theme_watcher(*channel, source, 4000, [&](double ms) {
        EXPECT_EQ(ms, 4000);
        ++sleeps;
        if (sleeps == 1) {
            EXPECT_EQ(latest_desktop_theme(watcher), DesktopTheme::Light);  // the first reading
        }
        if (sleeps == 2) {
            EXPECT_EQ(latest_desktop_theme(watcher), DesktopTheme::Unknown);  // unchanged: nothing sent
        }
        if (sleeps == 3) {
            EXPECT_EQ(latest_desktop_theme(watcher), DesktopTheme::Dark);
            watcher.reset();
        }
    });
    EXPECT_EQ(sleeps, 3);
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
