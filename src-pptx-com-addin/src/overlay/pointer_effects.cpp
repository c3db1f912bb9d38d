#include "src-pptx-com-addin/src/overlay/pointer_effects.h"

#include <utility>

#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"

namespace kg::addin {

namespace pw = platform::window;

void apply_pointer_effects(OverlayState& s) {
    // Failing timer calls are dropped: a lost timer only delays the step.
    for (const OverlayTimerRequest& t : std::exchange(s.effects.timers, {})) {
        if (!s.hwnd) continue;
        if (t.start) (void)pw::SetWindowTimer(s.hwnd, t.id, t.period_ms);
        else (void)pw::KillWindowTimer(s.hwnd, t.id);
    }
    if (auto sample = std::exchange(s.effects.drag_sample, std::nullopt))
        append_overlay_drag_sample(*sample, pw::message_clock_now_ms());
}

}  // namespace kg::addin
