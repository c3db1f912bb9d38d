/*
 * Carries desktop theme readings from a detached thread to the window through one shared
 * ThemeChannel, whose mutex guards everything in it. The thread stores its listening there before
 * it reads the theme, so dropping the window's end can stop a wait in progress. From then on sends
 * fail, and the first failed send also ends the thread.
 */
#include "components/ui-desktop/theme/theme_watcher.h"

#include "platform/thread/thread.h"

namespace kg::sheet::ui {

ThemeWatcher& ThemeWatcher::operator=(ThemeWatcher&& other) noexcept {
    if (this != &other) {
        end();
        channel_ = std::move(other.channel_);
    }
    return *this;
}

void ThemeWatcher::end() noexcept {
    // Moving out leaves channel_ null, so a second end() does nothing; the local pointer keeps the
    // mutex alive until it is unlocked.
    const std::shared_ptr<ThemeChannel> channel = std::move(channel_);
    if (!channel) return;
    std::shared_ptr<platform::DesktopThemeChanges> changes;
    {
        std::lock_guard lock(channel->mutex);
        channel->receiver_alive = false;
        channel->reports.clear();
        changes = std::move(channel->changes);
    }
    // Stopped outside the lock. Null when the thread has not stored its listening yet; it then
    // finds receiver_alive false and returns.
    if (changes) changes->stop();
}

DesktopTheme ThemeWatcher::latest() {
    if (!channel_) return DesktopTheme::Unknown;
    std::lock_guard lock(channel_->mutex);
    if (channel_->reports.empty()) return DesktopTheme::Unknown;
    // With Light and then Dark waiting, Dark is returned and both are dropped.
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

void run_theme_watcher(ThemeChannel& channel, platform::DesktopThemeSource& source) {
    // Listening first: a change while the first reading is made is heard.
    const std::shared_ptr<platform::DesktopThemeChanges> changes = source.listen();
    {
        std::lock_guard lock(channel.mutex);
        // Checked under the lock end() takes, so either end() finds the listening to stop or this
        // sees the flag.
        if (!channel.receiver_alive) return;
        channel.changes = changes;
    }
    DesktopTheme last = source.read();
    if (!send_theme_report(channel, last)) return;
    while (changes->wait()) {
        const DesktopTheme now = source.read();
        if (now == last) continue;
        last = now;
        if (!send_theme_report(channel, now)) return;
    }
}

std::optional<ThemeWatcher> spawn_theme_watcher_thread(platform::DesktopThemeSource& source) {
    auto channel = std::make_shared<ThemeChannel>();
    // The thread shares ownership of the channel but only refers to source, which must outlive it.
    auto started = platform::start_detached_thread("cellforge-desktop-theme", [channel, &source] {
        run_theme_watcher(*channel, source);
    });
    if (!started) return std::nullopt;
    return ThemeWatcher(std::move(channel));
}

DesktopTheme latest_desktop_theme(std::optional<ThemeWatcher>& watcher) {
    return watcher ? watcher->latest() : DesktopTheme::Unknown;
}

}  // namespace kg::sheet::ui
