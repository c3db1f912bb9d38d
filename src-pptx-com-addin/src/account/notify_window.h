// The hidden notification window: a message-only window of PowerPoint's UI
// thread through which worker threads reach that thread. The sign-in
// workers post "sign-in changed", the update-check worker posts its result;
// the window's procedure runs on the UI thread and hands each to its
// handler. Two timers ride on it: the update-ready check (every 10 minutes)
// and the retry of revocations left over (every 5 minutes).
//
// The window is made at most once per process and lives as long as the
// process. Every post is skipped while it does not exist, and a failed post
// is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"
#include "platform/window/windows.h"

namespace kg::addin::account {

inline constexpr std::uint32_t WM_SIGN_IN_CHANGED = platform::window::WM_APP + 0x41;
// lParam: a heap block holding the check's optional failure text; the
// window owns it once the post succeeded.
inline constexpr std::uint32_t WM_UPDATE_CHECK_DONE = platform::window::WM_APP + 0x42;
inline constexpr std::uintptr_t kUpdateReadyTimerId = 1;
inline constexpr std::uint32_t kUpdateReadyTimerMs = 600'000;
inline constexpr std::uintptr_t kRevokeTimerId = 2;
inline constexpr std::uint32_t kRevokeTimerMs = 300'000;
inline constexpr const char* kNotifyWindowClass = "KorvagraphAuthNotify";

// What each message does on the UI thread; an empty handler does nothing.
struct NotifyHandlers {
    std::function<void()> sign_in_changed;
    std::function<void(const std::optional<std::string>& failure)> update_check_done;
    std::function<void()> update_ready_check;
    std::function<void()> revoke_timer;
};

// Makes the window and its two timers on the calling thread, unless it
// exists. The first three messages run in the "ribbon" guard area: a
// failure inside is logged and switches that area off.
Result<void> create_notify_window(NotifyHandlers handlers);
// The window; 0 until it exists.
platform::window::Hwnd notify_window_for_tests();

// "sign-in changed" (from any thread).
void post_sign_in_changed();
// "update check done" with the result moved into a heap block; the block is
// freed here when there is no window or the post fails. Whether it was posted.
bool post_update_check_result(std::optional<std::string> result);

// Destroys the window (tests that start afresh); queued results are freed.
void destroy_notify_window_for_tests();

}  // namespace kg::addin::account
