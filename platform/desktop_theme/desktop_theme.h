// The desktop's light or dark preference, as the window system's settings
// hold it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/env_lookup.h"

namespace kg::platform {

enum class DesktopTheme : std::uint8_t { Light = 0, Dark = 1, Unknown = 2 };

// The desktop's word that its preference may have changed, heard on the
// thread that watches it.
class DesktopThemeChanges {
public:
    virtual ~DesktopThemeChanges() = default;
    // Blocks until the desktop tells of a change (true: the preference is to
    // be read again) or stop() is called (false). Costs nothing while it
    // waits.
    virtual bool wait() = 0;
    // From any thread: the wait under way, and every later one, returns
    // false at once.
    virtual void stop() = 0;
};

// Changes of a desktop that tells of none: each wait lasts until stop().
std::shared_ptr<DesktopThemeChanges> no_desktop_theme_changes();

class DesktopThemeSource {
public:
    virtual ~DesktopThemeSource() = default;
    // The preference now; may run a short external query, so callers ask
    // from a worker thread.
    virtual DesktopTheme read() = 0;
    // Starts listening for the desktop's changes; a change after this
    // returns is heard by its wait(). By default the desktop tells of none.
    virtual std::shared_ptr<DesktopThemeChanges> listen() { return no_desktop_theme_changes(); }
};

// The machine's source. Linux: GTK_THEME naming a ":dark" variant, else, in
// a desktop session, the XDG desktop portal's colour scheme on the session
// bus (`org.freedesktop.appearance` `color-scheme` read through
// `org.freedesktop.portal.Settings`: 1, prefer dark, is dark; 2, prefer
// light, light; 0, another value, no portal or no such setting decide
// nothing), else GNOME's (`gsettings get org.gnome.desktop.interface
// color-scheme`: 'prefer-dark' is dark, gsettings found on the
// environment's PATH), else light. It listens to the portal's SettingChanged signal where the portal
// decides (`portal_setting_changes`); a GTK_THEME that decides, or no
// desktop session, tells of no change. Its reads of the portal share one
// connection to the bus, kept while the source lives: opened at the first
// read, and opened again at a read that finds it broken (the bus went and
// came back: that read is made again on the new one) or the bus's address
// changed. Reads from several threads take turns.
DesktopThemeSource& machine_desktop_theme();
// The machine's source as the environment `env` tells of the desktop
// (`machine_desktop_theme` is the process's); a source of its own, with a
// connection of its own.
std::unique_ptr<DesktopThemeSource> desktop_theme_source(EnvLookup env);

// The portal's word of a change of `org.freedesktop.appearance`
// `color-scheme` on the bus at `bus_address`: one connection kept open,
// subscribed to org.freedesktop.portal.Settings's SettingChanged of that
// setting and to the portal's coming and going (either is a change), each
// call answered within `timeout_ms`. The subscription is made before this
// returns. While the bus cannot be reached (it went away, or was not there
// at the start) it is tried again after 1 s, then twice as long each time
// up to `max_backoff_ms`; a connection made again is a change (one may have
// been missed). An empty address tells of no change.
std::shared_ptr<DesktopThemeChanges> portal_setting_changes(const std::string& bus_address, int timeout_ms = 5000,
                                                            int max_backoff_ms = 60'000);

// What a colour-scheme setting's text says ("'prefer-dark'" → dark,
// "'prefer-light'" and "'default'" → light, anything else unknown).
DesktopTheme theme_of_color_scheme(std::string_view setting);
// What a GTK_THEME value says ("Adwaita:dark" → dark; a name → light;
// empty → unknown).
DesktopTheme theme_of_gtk_theme(std::string_view value);

}  // namespace kg::platform
