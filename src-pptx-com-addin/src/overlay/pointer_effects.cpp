#include "src-pptx-com-addin/src/overlay/pointer_effects.h"

#include <utility>

#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/handle_drag_steps.h"

namespace kg::addin {

namespace pw = platform::window;

void apply_pointer_effects(OverlayState& s) {
    overlay::OverlayController& c = s.controller;
    // 1 takes the mouse, 0 lets it go (only when the overlay holds it).
    if (const std::uint8_t capture = std::exchange(c.capture_request, std::uint8_t(2)); capture == 1 && s.hwnd)
        pw::SetCapture(s.hwnd);
    else if (capture == 0 && s.hwnd && pw::GetCapture() == s.hwnd)
        pw::ReleaseCapture();
    if (const std::uint8_t cursor = std::exchange(c.cursor_request, std::uint8_t(2)); cursor != 2)
        pw::SetCursor((cursor & 1) ? pw::IDC_SIZEALL : pw::IDC_ARROW);
    // Failing timer calls are dropped: a lost timer only delays the step.
    for (const overlay::TimerRequest& t : std::exchange(c.timer_requests, {})) {
        if (!s.hwnd) continue;
        if (t.set) (void)pw::SetWindowTimer(s.hwnd, std::uintptr_t(t.id), t.interval_ms);
        else (void)pw::KillWindowTimer(s.hwnd, std::uintptr_t(t.id));
    }
    // A press that changed the charts the host should hold asks for the
    // sync with the host's selection (+5, which also replays a kept press).
    if (std::exchange(c.post_sync, false) && s.hwnd) pw::PostMessage(s.hwnd, kOverlayReplayPress, 0, 0);
    if (std::exchange(c.drag_sample.pending, false)) overlay::append_drag_sample(c, c.drag_sample, pw::message_clock_now_ms());
}

}  // namespace kg::addin
