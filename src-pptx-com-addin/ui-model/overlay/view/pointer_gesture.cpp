/*
 * Turns raw presses, moves and releases into clicks, double presses and drags through a small
 * state machine held in the caller's PointerGesture. A press enters Pressed, leaving the threshold
 * box enters Dragging, and a release or cancel returns to Idle. The place and time of the last
 * click outlive the return to Idle, since the next press is compared with them.
 */
#include "src-pptx-com-addin/ui-model/overlay/view/pointer_gesture.h"

#include <cmath>

namespace kg::addin::overlay {

namespace {

// Strict on both axes: with a threshold of 4, a move of exactly 4 is already outside.
bool inside_box(double dx, double dy, const GestureRules& rules) {
    return std::fabs(dx) < rules.threshold_x && std::fabs(dy) < rules.threshold_y;
}

}  // namespace

GestureEvent gesture_press(PointerGesture& g, double x, double y, double now_ms, PointerModifiers modifiers,
                           const GestureRules& rules) {
    // The time counts from the previous release, and a clock that ran backwards rules a double
    // press out. click_x and click_y are read only once click_ms is known to be set; the release
    // sets all three together.
    const bool twice = g.state == PointerGesture::State::Idle && g.click_ms && now_ms >= *g.click_ms &&
                       now_ms - *g.click_ms <= rules.double_press_ms && inside_box(x - *g.click_x, y - *g.click_y, rules);
    g.state = PointerGesture::State::Pressed;
    g.press_x = x;
    g.press_y = y;
    g.modifiers = modifiers;
    g.second_press = twice;
    if (twice) {
        // A third press starts over: the double press used the click up.
        g.click_ms.reset();
        return GestureEvent::DoublePress;
    }
    return GestureEvent::Press;
}

GestureEvent gesture_move(PointerGesture& g, double x, double y, const GestureRules& rules) {
    switch (g.state) {
        case PointerGesture::State::Idle: return GestureEvent::None;
        case PointerGesture::State::Pressed:
            if (inside_box(x - g.press_x, y - g.press_y, rules)) return GestureEvent::None;
            g.state = PointerGesture::State::Dragging;
            // A press right after a drag must not pair with a click made before it.
            g.click_ms.reset();
            return GestureEvent::DragStart;
        case PointerGesture::State::Dragging: return GestureEvent::DragMove;
    }
    return GestureEvent::None;
}

GestureEvent gesture_release(PointerGesture& g, double x, double y, double now_ms) {
    const PointerGesture::State was = g.state;
    g.state = PointerGesture::State::Idle;
    if (was == PointerGesture::State::Dragging) return GestureEvent::DragEnd;
    if (was == PointerGesture::State::Idle) return GestureEvent::None;
    if (g.second_press) {
        // This release still reports a click but records none.
        g.second_press = false;
        return GestureEvent::Click;
    }
    g.click_x = x;
    g.click_y = y;
    g.click_ms = now_ms;
    return GestureEvent::Click;
}

bool gesture_cancel(PointerGesture& g) {
    const bool dragging = g.state == PointerGesture::State::Dragging;
    g.state = PointerGesture::State::Idle;
    return dragging;
}

}  // namespace kg::addin::overlay
