// The system's rules for what a left press becomes: the modifier keys held
// and the box a press must leave before it is a drag, and the time within
// which a second press is a double press. The controller's presses read
// them through its platform hooks.
#pragma once

namespace kg::addin::overlay {

struct PointerModifiers {
    bool ctrl = false, shift = false, alt = false;
    friend bool operator==(const PointerModifiers&, const PointerModifiers&) = default;
};

// The system's drag threshold (4 × 4 pixels) and double-click time (500 ms).
struct GestureRules {
    double threshold_x = 4, threshold_y = 4;
    double double_press_ms = 500;
};

}  // namespace kg::addin::overlay
