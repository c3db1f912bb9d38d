// What a left press becomes: a click, a double press, or a drag once the
// pointer has left the drag threshold box around the press. The overlay
// window feeds presses, moves and releases with the time and the modifier
// keys; the recogniser says what each one means.
//
//   idle --press--> pressed --move past threshold--> dragging --release--> drag end
//                      \--release--> click
//
// A move of exactly the threshold (in x or in y) starts the drag; one pixel
// less in both stays a click. A press within the double-press time of the
// last click and inside the threshold box around it is a double press.
#pragma once

#include <cstdint>
#include <optional>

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

enum class GestureEvent : std::uint8_t {
    None,         // nothing to do (a move inside the box, a stray release)
    Press,        // a first press
    DoublePress,  // a second press soon after a click, close to it
    DragStart,    // the pointer left the threshold box: a drag from the press point begins
    DragMove,     // a further move of a running drag
    Click,        // released without leaving the box
    DragEnd,      // released after a drag
};

struct PointerGesture {
    enum class State : std::uint8_t { Idle, Pressed, Dragging };
    State state = State::Idle;
    double press_x = 0, press_y = 0;
    PointerModifiers modifiers;  // held at the press
    // The last click: where and when it was released.
    std::optional<double> click_x, click_y, click_ms;
    bool second_press = false;  // the running press is a double press: its release records no click
};

GestureEvent gesture_press(PointerGesture& g, double x, double y, double now_ms, PointerModifiers modifiers,
                           const GestureRules& rules = {});
GestureEvent gesture_move(PointerGesture& g, double x, double y, const GestureRules& rules = {});
GestureEvent gesture_release(PointerGesture& g, double x, double y, double now_ms);
// A lost capture or Escape: back to idle; true when a drag was running.
bool gesture_cancel(PointerGesture& g);

}  // namespace kg::addin::overlay
