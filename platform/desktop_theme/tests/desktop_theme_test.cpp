#include <gtest/gtest.h>

#include "platform/desktop_theme/desktop_theme.h"

namespace kg::platform {

TEST(DesktopTheme, SettingTextsGiveTheirTheme) {
    struct Case {
        const char* text;
        DesktopTheme scheme;
        DesktopTheme gtk;
    };
    const Case cases[] = {
        {"'prefer-dark'\n", DesktopTheme::Dark, DesktopTheme::Light},
        {"'prefer-light'", DesktopTheme::Light, DesktopTheme::Light},
        {"'default'", DesktopTheme::Light, DesktopTheme::Light},
        {"Adwaita:dark", DesktopTheme::Unknown, DesktopTheme::Dark},
        {"", DesktopTheme::Unknown, DesktopTheme::Unknown},
        {"No such key", DesktopTheme::Unknown, DesktopTheme::Light},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(theme_of_color_scheme(c.text), c.scheme) << c.text;
        EXPECT_EQ(theme_of_gtk_theme(c.text), c.gtk) << c.text;
    }
}

}  // namespace kg::platform
