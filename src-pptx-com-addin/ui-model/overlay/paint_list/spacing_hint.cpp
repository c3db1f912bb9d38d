/*
 * Steps a small state machine once per painted frame: `hinted_id` latches the first gap handle's
 * element, and a later frame with a different or absent id sets `once_done`.
 */
#include "src-pptx-com-addin/ui-model/overlay/paint_list/spacing_hint.h"

namespace kg::addin::overlay {

SpacingHintStep spacing_hint_step(SpacingHintState& state, const std::vector<HandleTarget>& targets, bool drag_running) {
    SpacingHintStep out;
    if (drag_running) return out;
    if (!state.once_done)
        for (const HandleTarget& t : targets)
            if (const auto* spacing = std::get_if<SpacingTarget>(&t)) {
                out.shown = *spacing;
                break;
            }
    const std::optional<std::string> current = out.shown ? std::optional(out.shown->element_id) : std::nullopt;
    // A frame without a gap handle keeps `hinted_id` empty, so the hint can still come later.
    if (!state.hinted_id) {
        state.hinted_id = current;
    } else if (current != state.hinted_id && !state.once_done) {
        state.once_done = true;
        out.mark_seen = true;
        out.shown.reset();
    }
    return out;
}

bool spacing_hint_pressed(SpacingHintState& state) {
    if (state.once_done) return false;
    state.once_done = true;
    return true;
}

}  // namespace kg::addin::overlay
