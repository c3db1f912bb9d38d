/*
 * Keeps one window and painter ready between popups, presents frames into them and brackets each
 * popup's modal loop. A popup first calls ready_kit_popup_window, then paints, then holds a
 * KitPopupLoop for as long as its loop runs. The constructor's changes are undone by the
 * destructor, so leaving the scope by any return gives the keys back.
 */
#include "src-pptx-com-addin/src/server/kit_popup_window.h"

#include <string>

#include "platform/window/message_loop.h"
#include "platform/window/monitors.h"
#include "platform/window/uia.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/overlay/keyboard.h"
#include "src-pptx-com-addin/src/server/window_paint.h"

namespace kg::addin {

namespace pw = platform::window;

bool ready_kit_popup_window(KitPopupWindow& popup, std::string_view class_name, pw::WindowProc proc,
                            std::string_view what, AccessibilitySource accessibility) {
    if (!popup.window) {
        pw::WindowDesc desc;
        desc.class_name = std::string(class_name);
        desc.style = pw::WS_POPUP;
        desc.ex_style = pw::WS_EX_NOACTIVATE | pw::WS_EX_LAYERED | pw::WS_EX_TOOLWINDOW | pw::WS_EX_TOPMOST;
        const bool accessible = bool(accessibility);
        // The root-object request is answered before the caller's procedure, which therefore
        // doesn't see it. The cast to 32 bits matters because the object id is negative and may
        // arrive without sign extension.
        desc.proc = [proc = std::move(proc), accessible](pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w, pw::LParam l) {
            if (accessible && msg == pw::WM_GETOBJECT && std::int32_t(l) == pw::UiaRootObjectId)
                return pw::UiaReturnRawElementProvider(hwnd, w, l, make_kit_root_provider(hwnd));
            return proc ? proc(hwnd, msg, w, l) : pw::LResult(0);
        };
        popup.window = pw::CreateWindow(desc);
        if (!popup.window) return false;
        if (accessible) register_accessibility_source(popup.window, std::move(accessibility));
    }
    // Tested apart from the window: after a painter failure the window stays, and the next call
    // retries the painter alone.
    if (!popup.painter) {
        auto painter = kit::KitPainter::create();
        if (!painter) {
            write_log("WARN", std::string(what) + ": Direct2D is not available (" + painter.error().message + ")");
            return false;
        }
        popup.painter = std::move(*painter);
    }
    return true;
}

bool paint_kit_popup(KitPopupWindow& popup, const kit::DrawList& list, const pw::Rect& rect, std::string_view what) {
    // The painter is dereferenced unchecked, so ready_kit_popup_window must have returned true for
    // this popup.
    return present_layered_frame(what, popup.painter->renderer(), popup.frames, popup.window, rect,
                                 popup.painter->paint_list(list), true);
}

kg::Box kit_popup_work_area(const pw::Rect& anchor) {
    if (auto info = pw::GetMonitorInfo(pw::MonitorFromRect(anchor, true)))
        return {double(info->work.left), double(info->work.top), double(info->work.right), double(info->work.bottom)};
    return {double(anchor.left) - 2000, double(anchor.top) - 2000, double(anchor.right) + 2000, double(anchor.bottom) + 2000};
}

namespace {
constexpr std::uint32_t kKitPopupForegroundMs = 100;
}

KitPopupLoop::KitPopupLoop(pw::Hwnd window, pw::Hwnd owner, std::uintptr_t timer)
    : window_(window), owner_(owner), owner_root_(pw::GetAncestorRoot(owner)), timer_(timer) {
    (void)pw::BringWindowToTop(window_);  // over its owner, without taking the activation
    (void)pw::SetWindowTimer(window_, timer_, kKitPopupForegroundMs);
    // The hook record also holds the window that had the keys before, so nested popups must end in
    // reverse order of opening.
    hook_ = excel::install_kit_keyboard_hook(window_);
    // An Undo or Redo left by a popup whose opener did not carry it out is
    // not this one's.
    popup_closed_for_host_key_tls() = HostUndoKey::none;
}

KitPopupLoop::~KitPopupLoop() {
    if (hook_.installed) (void)pw::UnhookWindowsHook(hook_.hook);
    excel::kit_popup_hwnd_slot() = hook_.previous_key_window;
    (void)pw::KillWindowTimer(window_, timer_);
    pw::ShowWindow(window_, false);  // the next popup starts with a whole frame
    if (owner_) (void)pw::PostMessage(owner_, 0, 0, 0);  // WM_NULL: the owner's loop wakes
}

HostUndoKey KitPopupLoop::closes_for_host_key(const pw::Msg& m) const {
    if (m.message != excel::kKitPopupKeyMessage || m.hwnd != window_) return HostUndoKey::none;
    // Modifiers come packed in lparam: 1 is Shift, 2 Alt, 4 Ctrl. With 4 and the Z key only ctrl
    // is true, which gives Undo.
    const bool shift = (m.lparam & 1) != 0, alt = (m.lparam & 2) != 0, ctrl = (m.lparam & 4) != 0;
    const HostUndoKey key = host_undo_key(std::uint32_t(m.wparam), ctrl, shift, alt);
    // Written only on a match, so a later ordinary key doesn't erase the command meant for the
    // opener.
    if (key != HostUndoKey::none) popup_closed_for_host_key_tls() = key;
    return key;
}

bool KitPopupLoop::foreground_lost() {
    front_ = pw::GetForegroundWindow();
    // Roots are compared, so a child window of the owner's root counts as still in front. No
    // foreground window at all counts as a miss.
    if (front_ && pw::GetAncestorRoot(front_) == owner_root_) {
        misses_ = 0;
        return false;
    }
    // Miss, miss, hit, miss leaves the count at 1; only an unbroken run reaches 3.
    return ++misses_ >= 3;
}

}  // namespace kg::addin
