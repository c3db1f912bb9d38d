#include "platform/desktop_theme/desktop_theme.h"

#include <string>

#include "base/ascii_text.h"

namespace kg::platform {

DesktopTheme theme_of_color_scheme(std::string_view setting) {
    setting = trim_ascii_space(setting);
    if (setting == "'prefer-dark'") return DesktopTheme::Dark;
    if (setting == "'prefer-light'" || setting == "'default'") return DesktopTheme::Light;
    return DesktopTheme::Unknown;
}

DesktopTheme theme_of_gtk_theme(std::string_view value) {
    value = trim_ascii_space(value);
    if (value.empty()) return DesktopTheme::Unknown;
    const std::size_t colon = value.rfind(':');
    return colon != std::string_view::npos && value.substr(colon + 1) == "dark" ? DesktopTheme::Dark : DesktopTheme::Light;
}

}  // namespace kg::platform
