#include "platform/desktop_theme/desktop_theme.h"

#include <string>

namespace kg::platform {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

DesktopTheme theme_of_color_scheme(std::string_view setting) {
    setting = trimmed(setting);
    if (setting == "'prefer-dark'") return DesktopTheme::Dark;
    if (setting == "'prefer-light'" || setting == "'default'") return DesktopTheme::Light;
    return DesktopTheme::Unknown;
}

DesktopTheme theme_of_gtk_theme(std::string_view value) {
    value = trimmed(value);
    if (value.empty()) return DesktopTheme::Unknown;
    const std::size_t colon = value.rfind(':');
    return colon != std::string_view::npos && value.substr(colon + 1) == "dark" ? DesktopTheme::Dark : DesktopTheme::Light;
}

}  // namespace kg::platform
