/*
 * Maps the text of theme settings to light, dark or unknown, and supplies a change source whose
 * waits end only by being stopped.
 */
#include "platform/desktop_theme/desktop_theme.h"

#include <condition_variable>
#include <mutex>
#include <string>

#include "base/ascii_text.h"

namespace kg::platform {

namespace {

class NoChanges final : public DesktopThemeChanges {
public:
    bool wait() override {
        std::unique_lock lock(mutex_);
        // The predicate ignores spurious wake-ups and lets a wait begun after stop() return at
        // once, as the flag is never reset.
        stopped_cv_.wait(lock, [&] { return stopped_; });
        return false;
    }
    void stop() override {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        stopped_cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable stopped_cv_;
    bool stopped_ = false;
};

}  // namespace

std::shared_ptr<DesktopThemeChanges> no_desktop_theme_changes() { return std::make_shared<NoChanges>(); }

DesktopTheme theme_of_color_scheme(std::string_view setting) {
    setting = trim_ascii_space(setting);
    // The single quotes are part of the match: a bare prefer-dark is unknown.
    if (setting == "'prefer-dark'") return DesktopTheme::Dark;
    if (setting == "'prefer-light'" || setting == "'default'") return DesktopTheme::Light;
    return DesktopTheme::Unknown;
}

DesktopTheme theme_of_gtk_theme(std::string_view value) {
    value = trim_ascii_space(value);
    if (value.empty()) return DesktopTheme::Unknown;
    // Only the part after the last colon counts: "Adwaita:dark" is dark, "Adwaita-dark" is light.
    const std::size_t colon = value.rfind(':');
    return colon != std::string_view::npos && value.substr(colon + 1) == "dark" ? DesktopTheme::Dark : DesktopTheme::Light;
}

}  // namespace kg::platform
