// The desktop theme watcher: a thread ("cellforge-desktop-theme") that reads
// the desktop's light or dark preference at start and every 4 seconds, and
// reports each change through a channel the window drains once per frame
// without blocking; a report wakes the window (an idle one sleeps until
// input) to take it. It ends when the window drops its end of the channel.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/desktop_theme/desktop_theme.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

using platform::DesktopTheme;

struct ThemeChannel {
    std::mutex mutex;
    std::deque<DesktopTheme> reports;
    bool receiver_alive = true;
    // The window a report wakes, once it has one.
    std::optional<toolkit::RepaintHandle> wake;
};

// The window's end of the channel; dropping it ends the watcher.
class ThemeWatcher {
public:
    explicit ThemeWatcher(std::shared_ptr<ThemeChannel> channel) : channel_(std::move(channel)) {}
    ThemeWatcher(ThemeWatcher&&) = default;
    ThemeWatcher& operator=(ThemeWatcher&&) = default;
    ~ThemeWatcher();
    // Takes every waiting report; the last, or Unknown when none waited.
    DesktopTheme latest();
    // The window the reports from now on wake (the first handle given stays).
    void wake_with(const toolkit::RepaintHandle& window);

private:
    std::shared_ptr<ThemeChannel> channel_;
};

// Sends a report and wakes the window; false when the receiver is gone.
bool send_theme_report(ThemeChannel& channel, DesktopTheme theme);
// The watcher's body: sends the first reading, then every `period_ms` a
// changed reading, until a send finds the receiver gone. `sleep_ms` waits.
void run_theme_watcher(ThemeChannel& channel, platform::DesktopThemeSource& source, double period_ms,
                       const std::function<void(double)>& sleep_ms);
// Starts the watcher thread; none when the thread cannot start.
std::optional<ThemeWatcher> spawn_theme_watcher_thread(platform::DesktopThemeSource& source);
DesktopTheme latest_desktop_theme(std::optional<ThemeWatcher>& watcher);

}  // namespace kg::sheet::ui
