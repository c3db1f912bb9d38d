/*
 * Turns one frame's raw events into the pointer, click, wheel, zoom and keyboard state that
 * widgets query. begin_frame resets the per-frame values, has finger events rewritten as pointer
 * events, then walks the list once in order, so a release is judged against the presses and moves
 * before it. Held buttons, the press origin, the modifiers and the last click carry over between
 * frames. Clicks and presses are settled by that walk, while key_pressed and text read events_ at
 * each call, so a key press consumed by one caller is gone for the next.
 */
#include "toolkit/core/input.h"

#include <algorithm>
#include <cmath>

namespace kg::toolkit {
namespace {

// Indexed by the value of Key, so the order must match the enum. A name missing here would leave a
// null pointer at the end of the table, which key_from_name would then compare with.
constexpr const char* kKeyNames[kKeyCount] = {
    "ArrowDown", "ArrowLeft", "ArrowRight", "ArrowUp", "Escape", "Tab", "Backspace", "Enter", "Space", "Insert",
    "Delete", "Home", "End", "PageUp", "PageDown", "Copy", "Cut", "Paste", "Minus", "Plus", "Equals", "Comma",
    "Period", "Semicolon", "Slash", "Backslash", "Quote", "Backtick", "OpenBracket", "CloseBracket", "0", "1", "2",
    "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "F11", "F12", "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight",
    "SuperLeft", "SuperRight",
};

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Cuts a text at `limit` bytes, backing up to a character boundary.
void cut_text(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    // text[end] is the first byte to be dropped; if it is a continuation byte, the cut would split
    // a character. With a limit of 4096 and a three-byte character at bytes 4095 to 4097, end
    // steps back to 4095 and the whole character goes.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

}  // namespace

const char* key_name(Key key) { return kKeyNames[static_cast<int>(key)]; }

std::optional<Key> key_from_name(std::string_view name) {
    for (int k = 0; k < kKeyCount; ++k)
        if (name == kKeyNames[k]) return static_cast<Key>(k);
    // A lower-case letter maps by its offset, "c" to Key::A + 2 = Key::C, which needs A to Z to
    // stay consecutive in the enum. Longer names match in their exact case only.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    return std::nullopt;
}

bool InputState::any_down() const {
    for (bool d : down_)
        if (d) return true;
    return false;
}

// Looks at completed clicks, so a secondary press that is still held or has become a drag does not
// count.
bool InputState::secondary_clicked() const {
    for (const Click& c : clicks_)
        if (c.button == PointerButton::Secondary) return true;
    return false;
}

bool InputState::key_pressed(Key key) const {
    for (const Event& e : events_)
        if (const auto* k = std::get_if<KeyEvent>(&e); k && k->pressed && k->key == key) return true;
    return false;
}

// The modifiers must be equal in all their flags: asking for ctrl alone leaves a press that has
// command set as well. Every matching press goes at once, repeats included; releases stay.
bool InputState::consume_key(Modifiers modifiers, Key key) {
    bool found = false;
    std::erase_if(events_, [&](const Event& e) {
        const auto* k = std::get_if<KeyEvent>(&e);
        if (!k || !k->pressed || k->key != key || !(k->modifiers == modifiers)) return false;
        found = true;
        return true;
    });
    return found;
}

std::string InputState::text() const {
    std::string out;
    for (const Event& e : events_)
        if (const auto* t = std::get_if<TextEvent>(&e)) out += t->text;
    return out;
}

namespace {

// The fingers' events replaced by the pointer events they stand for.
std::vector<Event> touches_as_pointer(std::vector<Event> events, TouchGestures& touch, Modifiers modifiers, double now) {
    // begin_frame and end_events also run on frames without finger events, so the gestures still
    // get the current time.
    touch.begin_frame();
    if (std::none_of(events.begin(), events.end(), [](const Event& e) { return std::holds_alternative<TouchEvent>(e); })) {
        touch.end_events(now);
        return events;
    }
    std::vector<Event> out;
    out.reserve(events.size());
    for (Event& e : events) {
        const auto* finger = std::get_if<TouchEvent>(&e);
        if (!finger) {
            out.push_back(std::move(e));
            continue;
        }
        for (const PointerAsTouch& p : touch.take(*finger, now)) {
            if (p.kind == PointerAsTouch::Kind::Move) out.push_back(PointerMoved{p.pos});
            else if (p.kind == PointerAsTouch::Kind::Zoom) out.push_back(ZoomEvent{p.factor});
            else out.push_back(PointerButtonEvent{p.pos, PointerButton::Primary, p.kind == PointerAsTouch::Kind::Press, modifiers});
        }
    }
    touch.end_events(now);
    // One finger event can become several pointer events, so the bound on the raw list has to be
    // applied again.
    if (out.size() > kMaxEventsPerFrame) out.resize(kMaxEventsPerFrame);
    return out;
}

}  // namespace

void InputState::begin_frame(RawInput raw, const InputOptions& options) {
    options_ = options;
    if (raw.events.size() > kMaxEventsPerFrame) raw.events.resize(kMaxEventsPerFrame);
    // A clock that steps back gives 0 and a pause of two seconds gives 0.1; the first frame has no
    // earlier time to subtract.
    dt_ = first_frame_ ? 1.0 / 60.0 : std::clamp(raw.time - time_, 0.0, 0.1);
    first_frame_ = false;
    time_ = raw.time;
    screen_rect_ = raw.screen_rect;
    focused_ = raw.focused;
    delta_ = {};
    scroll_delta_ = {};
    wheel_zoom_ = pinch_zoom_ = 1;
    clicks_.clear();
    presses_.clear();
    // At this point modifiers_ still holds what earlier frames left, and button events made from
    // touches carry that.
    events_ = touches_as_pointer(std::move(raw.events), touch_, modifiers_, raw.time);

    for (Event& event : events_) {
        if (auto* moved = std::get_if<PointerMoved>(&event)) {
            // Without a previous position, as after PointerGone, a move adds nothing, so
            // re-entering the window causes no jump.
            if (hover_pos_) delta_ = {delta_.x + moved->pos.x - hover_pos_->x, delta_.y + moved->pos.y - hover_pos_->y};
            hover_pos_ = moved->pos;
            // With a threshold of 6, a move by (4, 3) is 5 points and can still be a click; (5, 4)
            // is about 6.4 and makes a drag. Moving back does not undo it, and every held button
            // loses its click.
            if (press_origin_ && distance(moved->pos, *press_origin_) > options_.drag_threshold) {
                moved_beyond_threshold_ = true;
                for (int b = 0; b < kPointerButtons; ++b)
                    if (down_[b]) press_is_click_[b] = false;
            }
        } else if (std::holds_alternative<PointerGone>(event)) {
            hover_pos_.reset();
        } else if (auto* button = std::get_if<PointerButtonEvent>(&event)) {
            const int b = static_cast<int>(button->button);
            modifiers_ = button->modifiers;
            hover_pos_ = button->pos;
            if (button->pressed) {
                down_[b] = true;
                press_pos_[b] = button->pos;
                press_is_click_[b] = true;
                // A second button pressed while the first is held keeps the first one's origin; it
                // is cleared once all buttons are up.
                if (!press_origin_) {
                    press_origin_ = button->pos;
                    moved_beyond_threshold_ = false;
                }
                presses_.push_back(*button);
            } else if (down_[b]) {
                down_[b] = false;
                // The distance is checked again because a release can arrive at a new position
                // without a move before it.
                if (press_is_click_[b] && distance(button->pos, press_pos_[b]) <= options_.drag_threshold) {
                    Click click{press_pos_[b], button->button, 1, button->modifiers};
                    // Each click is compared with the one before it, so a third quick click counts
                    // 3. Times are frame times: two clicks in one frame are 0 seconds apart.
                    if (last_click_ && last_click_->button == click.button &&
                        time_ - last_click_time_ <= options_.double_click_time &&
                        distance(last_click_->origin, click.origin) <= options_.double_click_distance)
                        click.count = last_click_->count + 1;
                    last_click_ = click;
                    last_click_time_ = time_;
                    clicks_.push_back(click);
                }
                press_is_click_[b] = false;
                if (!any_down()) press_origin_.reset();
            }
        } else if (auto* wheel = std::get_if<WheelEvent>(&event)) {
            modifiers_ = wheel->modifiers;
            // The exponential makes opposite scrolls cancel: at 1/200, 40 points give a factor of
            // about 1.22, and -40 points bring the product back to 1.
            if (wheel->modifiers.command || wheel->modifiers.ctrl)
                wheel_zoom_ *= std::exp(wheel->delta.y * options_.wheel_zoom_speed);
            else if (wheel->modifiers.shift)  // Shift turns a vertical wheel sideways
                scroll_delta_ = {scroll_delta_.x + wheel->delta.x + wheel->delta.y, scroll_delta_.y};
            else
                scroll_delta_ = {scroll_delta_.x + wheel->delta.x, scroll_delta_.y + wheel->delta.y};
        } else if (auto* zoom = std::get_if<ZoomEvent>(&event)) {
            // One zero, infinite or NaN factor would spoil the product for the whole frame.
            if (std::isfinite(zoom->factor) && zoom->factor > 0) pinch_zoom_ *= zoom->factor;
        } else if (auto* key = std::get_if<KeyEvent>(&event)) {
            modifiers_ = key->modifiers;
        } else if (auto* text = std::get_if<TextEvent>(&event)) {
            cut_text(text->text, kMaxTextEventBytes);
        } else if (auto* composing = std::get_if<CompositionEvent>(&event)) {
            cut_text(composing->text, kMaxTextEventBytes);
        } else if (auto* focus = std::get_if<FocusEvent>(&event)) {
            focused_ = focus->focused;
        }
    }
}

}  // namespace kg::toolkit
