// The desktop's light or dark preference, as the window system's settings
// hold it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kg::platform {

enum class DesktopTheme : std::uint8_t { Light = 0, Dark = 1, Unknown = 2 };

class DesktopThemeSource {
public:
    virtual ~DesktopThemeSource() = default;
    // The preference now; may run a short external query, so callers ask
    // from a worker thread.
    virtual DesktopTheme read() = 0;
};

// The machine's source. Linux: GTK_THEME naming a ":dark" variant, else, in
// a desktop session, the desktop portal's colour scheme
// (`portal_color_scheme` on the session bus), else GNOME's (`gsettings get
// org.gnome.desktop.interface color-scheme`: 'prefer-dark' is dark), else
// light.
DesktopThemeSource& machine_desktop_theme();

// The XDG desktop portal's colour scheme: `org.freedesktop.appearance`
// `color-scheme` read through `org.freedesktop.portal.Settings` on the bus
// at `bus_address`, each call answered within `timeout_ms`. 1 (prefer
// dark) is dark, 2 (prefer light) light; 0 (no preference), another value,
// no bus, no portal or no such setting: unknown.
DesktopTheme portal_color_scheme(const std::string& bus_address, int timeout_ms = 5000);

// What a colour-scheme setting's text says ("'prefer-dark'" → dark,
// "'prefer-light'" and "'default'" → light, anything else unknown).
DesktopTheme theme_of_color_scheme(std::string_view setting);
// What a GTK_THEME value says ("Adwaita:dark" → dark; a name → light;
// empty → unknown).
DesktopTheme theme_of_gtk_theme(std::string_view value);

}  // namespace kg::platform
