#include "components/ui-desktop/theme/theme_watcher.h"

#include <chrono>
#include <functional>
#include <thread>

#include "platform/thread/thread.h"

namespace kg::sheet::ui {

ThemeWatcher::~ThemeWatcher() {
    if (!channel_) return;
    std::lock_guard lock(channel_->mutex);
    channel_->receiver_alive = false;
    channel_->reports.clear();
}

DesktopTheme ThemeWatcher::latest() {
    if (!channel_) return DesktopTheme::Unknown;
    std::lock_guard lock(channel_->mutex);
    if (channel_->reports.empty()) return DesktopTheme::Unknown;
    const DesktopTheme last = channel_->reports.back();
    channel_->reports.clear();
    return last;
}

void ThemeWatcher::wake_with(const toolkit::RepaintHandle& window) {
    if (!channel_) return;
    std::lock_guard lock(channel_->mutex);
    if (!channel_->wake) channel_->wake = window;
}

bool send_theme_report(ThemeChannel& channel, DesktopTheme theme) {
    std::lock_guard lock(channel.mutex);
    if (!channel.receiver_alive) return false;
    channel.reports.push_back(theme);
    if (channel.wake) channel.wake->request_repaint();
    return true;
}

void run_theme_watcher(ThemeChannel& channel, platform::DesktopThemeSource& source, double period_ms,
                       const std::function<void(double)>& sleep_ms) {
    DesktopTheme last = source.read();
    if (!send_theme_report(channel, last)) return;
    for (;;) {
        sleep_ms(period_ms);
        {
            std::lock_guard lock(channel.mutex);
            if (!channel.receiver_alive) return;
        }
        const DesktopTheme now = source.read();
        if (now == last) continue;
        last = now;
        if (!send_theme_report(channel, now)) return;
    }
}

std::optional<ThemeWatcher> spawn_theme_watcher_thread(platform::DesktopThemeSource& source) {
    auto channel = std::make_shared<ThemeChannel>();
    auto started = platform::start_detached_thread("cellforge-desktop-theme", [channel, &source] {
        run_theme_watcher(*channel, source, 4000, [](double ms) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
        });
    });
    if (!started) return std::nullopt;
    return ThemeWatcher(std::move(channel));
}

DesktopTheme latest_desktop_theme(std::optional<ThemeWatcher>& watcher) {
    return watcher ? watcher->latest() : DesktopTheme::Unknown;
}

}  // namespace kg::sheet::ui
