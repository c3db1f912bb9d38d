// The desktop theme watcher: a thread ("cellforge-desktop-theme") that
// listens for the desktop's word of a change of its light or dark
// preference, reads the preference at start and again at each such word,
// and reports each change through a channel the window drains once per
// frame without blocking; a report wakes the window (an idle one sleeps
// until input) to take it. It ends as soon as the window drops its end of
// the channel: that stops its listening.
#pragma once

#include <deque>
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
    // The watcher's listening, which the receiver's going stops.
    std::shared_ptr<platform::DesktopThemeChanges> changes;
};

// The window's end of the channel; dropping it ends the watcher.
class ThemeWatcher {
public:
    explicit ThemeWatcher(std::shared_ptr<ThemeChannel> channel) : channel_(std::move(channel)) {}
    // A watcher moved from holds no channel: its going ends nothing.
    ThemeWatcher(ThemeWatcher&&) noexcept = default;
    // The watcher assigned over ends as its going would end it.
    ThemeWatcher& operator=(ThemeWatcher&& other) noexcept;
    ~ThemeWatcher() { end(); }
    // Takes every waiting report; the last, or Unknown when none waited.
    DesktopTheme latest();
    // The window the reports from now on wake (the first handle given stays).
    void wake_with(const toolkit::RepaintHandle& window);

private:
    // Tells the thread the receiver is gone, stops its listening and lets
    // go of the channel.
    void end() noexcept;

    std::shared_ptr<ThemeChannel> channel_;
};

// Sends a report and wakes the window; false when the receiver is gone.
bool send_theme_report(ThemeChannel& channel, DesktopTheme theme);
// The watcher's body: listens, sends the first reading, then a reading
// changed at a word of the desktop's, until the listening stops or a send
// finds the receiver gone.
void run_theme_watcher(ThemeChannel& channel, platform::DesktopThemeSource& source);
// Starts the watcher thread; none when the thread cannot start.
std::optional<ThemeWatcher> spawn_theme_watcher_thread(platform::DesktopThemeSource& source);
DesktopTheme latest_desktop_theme(std::optional<ThemeWatcher>& watcher);

}  // namespace kg::sheet::ui
