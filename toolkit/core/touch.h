// Touch input: fingers on the screen, and the rule that turns them into the
// pointer's presses, drags and clicks plus the gestures a touch screen adds,
// the long touch (a finger held still), the touch pan (a finger dragged while
// a touch is active) and the pinch (two fingers moving apart or together). Pure: the frame's time is handed in (the
// window's clock, a test's own), so a long touch is decided by that clock
// and never by a wait.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/geometry/geometry.h"

namespace kg::toolkit {

enum class TouchPhase : std::uint8_t { Down, Move, Up };

// One finger's event, at a point of the window (SDL's finger events are
// scaled from their 0..1 range to the window's points).
struct TouchEvent {
    std::uint64_t finger = 0;
    TouchPhase phase = TouchPhase::Down;
    Point pos;
};

struct TouchOptions {
    double long_touch_seconds = 0.5;  // a finger held this long without moving is a long touch
    double slop = 10;                 // points a finger may wander and still be held still
};

// The pointer event a touch stands for. The first finger's touches drive
// the pointer: a tap is a primary press and release; a finger that moves
// past the slop presses where it went down and then moves (a drag); a long
// touch presses nothing, and its release is dropped too. With two fingers
// down, either of them moving is a pinch: the pointer moves to the point
// between them, and a zoom by the ratio of their new distance to the last
// (`factor`) follows. The other fingers drive nothing.
struct PointerAsTouch {
    enum class Kind : std::uint8_t { Move, Press, Release, Zoom } kind = Kind::Move;
    Point pos;
    double factor = 1;  // Zoom
    friend bool operator==(const PointerAsTouch&, const PointerAsTouch&) = default;
};

class TouchGestures {
public:
    explicit TouchGestures(TouchOptions options = {}) : options_(options) {}

    // Takes one finger event at `now` (seconds) and returns the pointer
    // events it stands for.
    std::vector<PointerAsTouch> take(const TouchEvent& event, double now);
    // Called once a frame after its events, at the frame's time: a finger
    // held still for the long-touch time completes a long touch now.
    void end_events(double now);

    // The point of the long touch completed in the frame just taken (once
    // per touch), none otherwise; cleared by the next frame's `begin_frame`.
    std::optional<Point> long_touch() const { return long_touch_; }
    void begin_frame() { long_touch_.reset(); }
    // A finger is on the screen; two or more are.
    bool touch_active() const { return !fingers_.empty(); }
    bool multi_touch() const { return fingers_.size() >= 2; }
    // Seconds from `now` until a finger held still would become a long touch
    // (none when no finger waits): the window asks for a frame then.
    std::optional<double> long_touch_due(double now) const;

private:
    struct Finger {
        std::uint64_t id = 0;
        Point origin;
        double since = 0;
        Point pos;  // where it is now
    };
    enum class Primary : std::uint8_t { None, Waiting, Dragging, LongTouched, Ignored };

    TouchOptions options_;
    std::vector<Finger> fingers_;
    std::uint64_t primary_id_ = 0;
    Primary primary_ = Primary::None;
    std::optional<Point> long_touch_;
};

}  // namespace kg::toolkit
