#include "toolkit/core/touch.h"

#include <algorithm>
#include <cmath>

namespace kg::toolkit {
namespace {

// Fingers beyond this many on the screen at once are not followed (a
// scripted client could put down any number and never lift them).
constexpr std::size_t kMaxFingers = 10;

double distance_between(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Fingers closer than this give no pinch ratio (one finger over the other).
constexpr double kMinPinchSpan = 8;

}  // namespace

std::vector<PointerAsTouch> TouchGestures::take(const TouchEvent& event, double now) {
    using Kind = PointerAsTouch::Kind;
    const auto found = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == event.finger; });
    const bool primary = primary_ != Primary::None && event.finger == primary_id_;
    switch (event.phase) {
        case TouchPhase::Down: {
            // A repeated down of a finger already on the screen, or one too many.
            if (found != fingers_.end() || fingers_.size() >= kMaxFingers) return {};
            fingers_.push_back({event.finger, event.pos, now, event.pos});
            if (primary_ == Primary::None) {
                primary_id_ = event.finger;
                primary_ = Primary::Waiting;
                return {{Kind::Move, event.pos}};
            }
            // A second finger: the first one's touch is no tap and no long
            // touch any more (a pinch or a two-finger pan).
            if (primary_ == Primary::Waiting) primary_ = Primary::Ignored;
            return {};
        }
        case TouchPhase::Move: {
            if (found == fingers_.end()) return {};
            // Two fingers down: the first two pinch, whichever of them moves.
            if (fingers_.size() >= 2 && found - fingers_.begin() < 2) {
                const double span = distance_between(fingers_[0].pos, fingers_[1].pos);
                found->pos = event.pos;
                const double new_span = distance_between(fingers_[0].pos, fingers_[1].pos);
                const Point mid{(fingers_[0].pos.x + fingers_[1].pos.x) / 2, (fingers_[0].pos.y + fingers_[1].pos.y) / 2};
                // A drag the first finger began keeps its pointer where it is.
                std::vector<PointerAsTouch> out;
                if (primary_ != Primary::Dragging) out.push_back({Kind::Move, mid});
                if (span >= kMinPinchSpan && new_span >= kMinPinchSpan) out.push_back({Kind::Zoom, mid, new_span / span});
                return out;
            }
            found->pos = event.pos;
            if (!primary) return {};
            if (primary_ == Primary::Waiting && distance_between(event.pos, found->origin) > options_.slop) {
                primary_ = Primary::Dragging;
                return {{Kind::Press, found->origin}, {Kind::Move, event.pos}};
            }
            if (primary_ == Primary::Dragging) return {{Kind::Move, event.pos}};
            return {};
        }
        case TouchPhase::Up: {
            if (found == fingers_.end()) return {};
            const Point origin = found->origin;
            fingers_.erase(found);
            if (!primary) return {};
            const Primary was = primary_;
            primary_ = Primary::None;
            if (was == Primary::Waiting) return {{Kind::Press, origin}, {Kind::Release, origin}};
            if (was == Primary::Dragging) return {{Kind::Move, event.pos}, {Kind::Release, event.pos}};
            return {};
        }
    }
    return {};
}

void TouchGestures::end_events(double now) {
    if (primary_ != Primary::Waiting) return;
    const auto f = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& x) { return x.id == primary_id_; });
    if (f == fingers_.end() || now - f->since < options_.long_touch_seconds) return;
    primary_ = Primary::LongTouched;
    long_touch_ = f->origin;
}

std::optional<double> TouchGestures::long_touch_due(double now) const {
    if (primary_ != Primary::Waiting) return std::nullopt;
    for (const Finger& f : fingers_)
        if (f.id == primary_id_) return std::max(0.0, f.since + options_.long_touch_seconds - now);
    return std::nullopt;
}

}  // namespace kg::toolkit
