/*
 * Carries results from worker threads to the UI thread by posting messages to one hidden window.
 * The posting functions read the window handle from an atomic and hand over at most a heap block;
 * the window procedure takes the message on the thread that made the window and calls the matching
 * handler under a guard. The window must therefore be created before a worker has something to
 * report, or that report is dropped.
 */
#include "src-pptx-com-addin/src/account/notify_window.h"

#include <atomic>
#include <memory>

#include "src-pptx-com-addin/host/guard.h"

namespace kg::addin::account {

namespace window = platform::window;

namespace {

using NotifyResultBlock = std::optional<std::string>;

// Written by the thread that makes or destroys the window and read by posting workers, hence
// atomic; 0 means no window.
std::atomic<window::Hwnd> g_notify_hwnd{0};

window::LResult notify_window_proc(const NotifyHandlers& handlers, window::Hwnd hwnd, std::uint32_t message,
                                   window::WParam wparam, window::LParam lparam) {
    switch (message) {
        case WM_SIGN_IN_CHANGED:
            run_guarded(GuardArea::ribbon, "sign-in changed", [&] {
                if (handlers.sign_in_changed) handlers.sign_in_changed();
            });
            return 0;
        case WM_UPDATE_CHECK_DONE: {
            // Takes over the block that post_update_check_result released. The text is moved to a
            // local and the block freed before the handler runs; a zero lparam reads as no failure
            // text.
            std::unique_ptr<NotifyResultBlock> block(reinterpret_cast<NotifyResultBlock*>(lparam));
            const NotifyResultBlock result = block ? std::move(*block) : NotifyResultBlock{};
            block.reset();
            run_guarded(GuardArea::ribbon, "update check done", [&] {
                if (handlers.update_check_done) handlers.update_check_done(result);
            });
            return 0;
        }
        case window::WM_TIMER:
            if (wparam == kUpdateReadyTimerId) {
                run_guarded(GuardArea::ribbon, "update ready check", [&] {
                    if (handlers.update_ready_check) handlers.update_ready_check();
                });
                return 0;
            }
            if (wparam == kRevokeTimerId) {
                // Runs outside the ribbon area, unlike the three handlers above; the guard's
                // result is ignored because the message is answered with 0 either way.
                run_guarded_or("revoke timer", false, [&] {
                    if (handlers.revoke_timer) handlers.revoke_timer();
                    return true;
                });
                return 0;
            }
            break;
        default: break;
    }
    (void)hwnd;
    return 0;  // the default answer of every other message
}

}  // namespace

Result<void> create_notify_window(NotifyHandlers handlers) {
    // A second call succeeds but drops its handlers: the living window keeps those it was made
    // with.
    if (const window::Hwnd existing = g_notify_hwnd.load(); existing != 0 && window::IsWindow(existing)) return {};
    window::WindowDesc desc;
    desc.class_name = kNotifyWindowClass;
    desc.parent = window::HWND_MESSAGE;
    desc.proc = [handlers = std::move(handlers)](window::Hwnd hwnd, std::uint32_t message, window::WParam wparam,
                                                 window::LParam lparam) {
        return notify_window_proc(handlers, hwnd, message, wparam, lparam);
    };
    const window::Hwnd hwnd = window::CreateWindow(desc);
    if (hwnd == 0) return Error{"no_window", "CreateWindow failed"};
    window::SetWindowTimer(hwnd, kUpdateReadyTimerId, kUpdateReadyTimerMs);
    window::SetWindowTimer(hwnd, kRevokeTimerId, kRevokeTimerMs);
    g_notify_hwnd = hwnd;
    return {};
}

window::Hwnd notify_window_for_tests() { return g_notify_hwnd.load(); }

void post_sign_in_changed() {
    const window::Hwnd hwnd = g_notify_hwnd.load();
    if (hwnd != 0) (void)window::PostMessage(hwnd, WM_SIGN_IN_CHANGED, 0, 0);
}

bool post_update_check_result(std::optional<std::string> result) {
    const window::Hwnd hwnd = g_notify_hwnd.load();
    if (hwnd == 0) return false;
    auto block = std::make_unique<NotifyResultBlock>(std::move(result));
    // The block stays with the unique_ptr until the post has succeeded, so a refused post frees it
    // on return.
    if (!window::PostMessage(hwnd, WM_UPDATE_CHECK_DONE, 0, reinterpret_cast<window::LParam>(block.get())))
        return false;
    (void)block.release();  // the window owns it now
    return true;
}

void destroy_notify_window_for_tests() {
    // The handle is cleared first, so posts that start from here on find no window while the queue
    // is drained.
    const window::Hwnd hwnd = g_notify_hwnd.exchange(0);
    if (hwnd == 0) return;
    // Results still queued are freed with their blocks.
    while (auto msg = window::PeekMessage(hwnd, WM_UPDATE_CHECK_DONE, WM_UPDATE_CHECK_DONE, true))
        delete reinterpret_cast<NotifyResultBlock*>(msg->lparam);
    window::DestroyWindow(hwnd);
}

}  // namespace kg::addin::account
