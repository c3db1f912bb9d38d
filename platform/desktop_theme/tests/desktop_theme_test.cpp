#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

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

namespace {

// A source of the desktop session whose bus is at `address` and whose
// search path holds no gsettings: what it reads is the portal's answer, or
// light where the portal decides nothing.
std::unique_ptr<DesktopThemeSource> portal_source(const std::string& address) {
    return desktop_theme_source([address](const std::string& name) -> std::optional<std::string> {
        if (name == "DBUS_SESSION_BUS_ADDRESS") return address;
        if (name == "PATH") return std::string();
        return std::nullopt;
    });
}

}  // namespace

// The portal's colour scheme as a stand-in portal on a private bus answers
// it; a desktop changing it while the program runs is read anew. A scheme
// that decides nothing, a bus without the portal or the setting, and no bus
// at all leave the source's last resort, light.
TEST(DesktopTheme, ThePortalsColourSchemeGivesTheTheme) {
    auto bus = sim::desktop_portal::PrivateBus::start();
    ASSERT_TRUE(bus) << bus.error().message;
    const std::unique_ptr<DesktopThemeSource> source = portal_source((*bus)->address());
    // No portal on the bus, then one without the setting.
    EXPECT_EQ(source->read(), DesktopTheme::Light);
    auto portal = sim::desktop_portal::StandInPortal::start((*bus)->address());
    ASSERT_TRUE(portal) << portal.error().message;
    EXPECT_EQ(source->read(), DesktopTheme::Light);
    const struct {
        std::uint32_t scheme;
        DesktopTheme want;
    } cases[] = {{1, DesktopTheme::Dark}, {2, DesktopTheme::Light}, {1, DesktopTheme::Dark}, {0, DesktopTheme::Light},
                 {1, DesktopTheme::Dark}, {7, DesktopTheme::Light}, {1, DesktopTheme::Dark}};
    for (const auto& c : cases) {
        (*portal)->set_color_scheme(c.scheme);
        EXPECT_EQ(source->read(), c.want) << c.scheme;
    }
    EXPECT_EQ(portal_source("")->read(), DesktopTheme::Light);
    EXPECT_EQ(portal_source("unix:path=/nonexistent/bus")->read(), DesktopTheme::Light);
}

// The machine's source reads the portal over one connection kept while it
// lives, and over a new one once the bus went and came back: the read that
// finds the old one broken still answers.
TEST(DesktopTheme, TheSourceKeepsOneConnectionToTheBus) {
    auto bus = sim::desktop_portal::PrivateBus::start();
    ASSERT_TRUE(bus) << bus.error().message;
    const std::string address = (*bus)->socket_address();
    const std::unique_ptr<DesktopThemeSource> source = portal_source(address);
    auto portal = sim::desktop_portal::StandInPortal::start(address);
    ASSERT_TRUE(portal) << portal.error().message;
    for (const auto& [scheme, want] : {std::pair{1u, DesktopTheme::Dark}, std::pair{2u, DesktopTheme::Light},
                                       std::pair{1u, DesktopTheme::Dark}}) {
        (*portal)->set_color_scheme(scheme);
        EXPECT_EQ(source->read(), want) << scheme;
    }
    const std::vector<std::string> readers = (*portal)->color_scheme_readers();
    ASSERT_EQ(readers.size(), 3u);
    EXPECT_EQ(readers[1], readers[0]) << "a connection per read";
    EXPECT_EQ(readers[2], readers[0]) << "a connection per read";

    portal->reset();
    ASSERT_TRUE((*bus)->restart()) << "the bus comes back";
    portal = sim::desktop_portal::StandInPortal::start(address);
    ASSERT_TRUE(portal) << portal.error().message;
    (*portal)->set_color_scheme(1);
    EXPECT_EQ(source->read(), DesktopTheme::Dark) << "the first read after the bus came back";
    (*portal)->set_color_scheme(2);
    EXPECT_EQ(source->read(), DesktopTheme::Light);
    const std::vector<std::string> again = (*portal)->color_scheme_readers();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1], again[0]) << "the new connection is kept in turn";
}

// Listening on the bus: a portal coming onto it, going and a scheme it
// tells of are each a word of a change, with no read in between; the
// reading after a word gives the new scheme.
TEST(DesktopTheme, ThePortalsSignalsAreWordsOfAChange) {
    auto bus = sim::desktop_portal::PrivateBus::start();
    ASSERT_TRUE(bus) << bus.error().message;
    const std::shared_ptr<DesktopThemeChanges> changes = portal_setting_changes((*bus)->address());
    const std::unique_ptr<DesktopThemeSource> source = portal_source((*bus)->address());
    auto portal = sim::desktop_portal::StandInPortal::start((*bus)->address());
    ASSERT_TRUE(portal) << portal.error().message;
    EXPECT_TRUE(changes->wait()) << "the portal came";
    for (const auto& [scheme, want] : {std::pair{1u, DesktopTheme::Dark}, std::pair{2u, DesktopTheme::Light}}) {
        (*portal)->set_color_scheme(scheme);
        EXPECT_TRUE(changes->wait()) << scheme;
        EXPECT_EQ(source->read(), want) << scheme;
    }
    portal->reset();
    EXPECT_TRUE(changes->wait()) << "the portal went";
}

// A stop ends a wait from another thread, whatever it waits on: nothing
// (no bus named), a bus that answers, one gone (tried again and again).
TEST(DesktopTheme, AStopEndsTheWaitForTheDesktopsWord) {
    auto bus = sim::desktop_portal::PrivateBus::start();
    auto ended = sim::desktop_portal::PrivateBus::start();
    ASSERT_TRUE(bus) << bus.error().message;
    ASSERT_TRUE(ended) << ended.error().message;
    const std::shared_ptr<DesktopThemeChanges> nothing = portal_setting_changes("");
    const std::shared_ptr<DesktopThemeChanges> live = portal_setting_changes((*bus)->address(), 5000, 20);
    const std::shared_ptr<DesktopThemeChanges> gone = portal_setting_changes((*ended)->address(), 5000, 20);
    ended->reset();
    for (const auto& changes : {nothing, live, gone}) {
        bool heard = true;
        std::thread waiting([&] { heard = changes->wait(); });
        changes->stop();
        waiting.join();
        EXPECT_FALSE(heard);
        EXPECT_FALSE(changes->wait()) << "stopped for good";
    }
}

}  // namespace kg::platform
