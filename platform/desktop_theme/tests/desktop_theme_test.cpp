#include <gtest/gtest.h>

#include <optional>

#include "platform/desktop_theme/desktop_theme.h"
#include "sim/desktop_portal/stand_in_portal.h"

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

// The portal's colour scheme as a stand-in portal on a private bus answers
// it; a desktop changing it while the program runs is read anew.
TEST(DesktopTheme, ThePortalsColourSchemeGivesTheTheme) {
    auto bus = sim::desktop_portal::PrivateBus::start();
    ASSERT_TRUE(bus) << bus.error().message;
    // No portal on the bus, then one without the setting.
    EXPECT_EQ(portal_color_scheme((*bus)->address()), DesktopTheme::Unknown);
    auto portal = sim::desktop_portal::StandInPortal::start((*bus)->address());
    ASSERT_TRUE(portal) << portal.error().message;
    EXPECT_EQ(portal_color_scheme((*bus)->address()), DesktopTheme::Unknown);
    const struct {
        std::uint32_t scheme;
        DesktopTheme want;
    } cases[] = {{1, DesktopTheme::Dark}, {2, DesktopTheme::Light}, {0, DesktopTheme::Unknown}, {7, DesktopTheme::Unknown},
                 {1, DesktopTheme::Dark}};
    for (const auto& c : cases) {
        (*portal)->set_color_scheme(c.scheme);
        EXPECT_EQ(portal_color_scheme((*bus)->address()), c.want) << c.scheme;
    }
    EXPECT_EQ(portal_color_scheme(""), DesktopTheme::Unknown);
    EXPECT_EQ(portal_color_scheme("unix:path=/nonexistent/bus"), DesktopTheme::Unknown);
}

}  // namespace kg::platform
