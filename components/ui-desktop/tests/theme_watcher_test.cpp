#include <gtest/gtest.h>

#include <vector>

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

}  // namespace kg::sheet::ui
