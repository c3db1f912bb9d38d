// The input of one frame: the raw events a window (or a script, or the
// control channel's synthetic input) hands in, and what the frame makes of
// them: the pointer with its press origin, clicks (a press and a release in
// one frame count, so a double click can arrive as four button events in
// one frame), smooth wheel and zoom deltas, keys with their logical and
// physical codes and repeats, typed text and the modifiers.
//
// Positions are in the window's logical points; times in seconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "toolkit/core/touch.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/image/image.h"

namespace kg::toolkit {

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool mac_cmd = false;  // the Mac command key itself; never set off a Mac
    bool command = false;  // the platform's command key: ctrl here
    bool any() const { return alt || ctrl || shift || mac_cmd || command; }
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// Logical keys (what the key means in the keyboard layout). Physical keys use
// the same names for the key at that place of a US layout.
enum class Key : std::uint16_t {
    ArrowDown, ArrowLeft, ArrowRight, ArrowUp,
    Escape, Tab, Backspace, Enter, Space, Insert, Delete, Home, End, PageUp, PageDown,
    Copy, Cut, Paste,
    Minus, Plus, Equals, Comma, Period, Semicolon, Slash, Backslash, Quote, Backtick, OpenBracket, CloseBracket,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // The modifier keys themselves (their presses and releases arrive as
    // key events too; the modifiers of other events say which are held).
    ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, AltRight, SuperLeft, SuperRight,
};
inline constexpr int kKeyCount = static_cast<int>(Key::SuperRight) + 1;
inline constexpr bool is_modifier_key(Key key) { return key >= Key::ShiftLeft; }

// The key's name ("Enter", "A", "F2", "ArrowLeft"), and the key of a name
// (exact names, then letters and digits in either case).
const char* key_name(Key key);
std::optional<Key> key_from_name(std::string_view name);

enum class PointerButton : std::uint8_t { Primary, Secondary, Middle, Extra1, Extra2 };
inline constexpr int kPointerButtons = 5;

struct PointerMoved {
    Point pos;
};
// The pointer left the window.
struct PointerGone {};
struct PointerButtonEvent {
    Point pos;
    PointerButton button = PointerButton::Primary;
    bool pressed = false;
    Modifiers modifiers;
};
// A smooth scroll delta in points (a wheel notch is scaled by the line-scroll
// distance before it arrives here); positive y scrolls content down, positive
// x to the right. With Shift held, the frame takes a vertical delta as a
// horizontal one (a mouse with one wheel scrolls sideways so).
struct WheelEvent {
    Point delta;
    Modifiers modifiers;
};
// A pinch or zoom gesture's factor for this event (1: no change).
struct ZoomEvent {
    double factor = 1;
};
struct KeyEvent {
    Key key = Key::Escape;
    std::optional<Key> physical_key;
    bool pressed = false;
    bool repeat = false;
    Modifiers modifiers;
};
struct TextEvent {
    std::string text;
};
// A screenshot asked for with a viewport command, delivered with a later
// frame's input.
struct ScreenshotEvent {
    std::uint64_t user_data = 0;
    std::shared_ptr<const Image> image;
};
struct FocusEvent {
    bool focused = true;
};
// Text being composed by an input method (East Asian text), not yet typed:
// shown at the cursor until a TextEvent commits it (or an empty one cancels
// it). `cursor` is the input method's caret, in characters into the text.
struct CompositionEvent {
    std::string text;
    std::size_t cursor = 0;
};

using Event = std::variant<PointerMoved, PointerGone, PointerButtonEvent, WheelEvent, ZoomEvent, KeyEvent, TextEvent,
                           ScreenshotEvent, FocusEvent, CompositionEvent, TouchEvent>;

// What the window hands to a frame.
struct RawInput {
    Rect screen_rect;                     // the window's content in points
    double native_pixels_per_point = 1;  // the display's scale
    double time = 0;                      // seconds on the frame clock
    bool focused = true;
    std::vector<Event> events;
};

// Bounds on one frame's input (it may come from the control channel): events
// beyond the first kMaxEventsPerFrame are dropped, texts are cut at
// kMaxTextEventBytes (at a character boundary).
inline constexpr std::size_t kMaxEventsPerFrame = 4096;
inline constexpr std::size_t kMaxTextEventBytes = 4096;

// One click of a button: a press and its release without a drag in between.
// `count` is 2 for the second click of a double click.
struct Click {
    Point origin;
    PointerButton button = PointerButton::Primary;
    int count = 1;
    Modifiers modifiers;
};

// How the toolkit tells clicks from drags and counts double clicks.
struct InputOptions {
    double drag_threshold = 6;       // points of movement that make a press a drag
    double double_click_time = 0.3;  // seconds between two presses of a double click
    double double_click_distance = 6;
    double line_scroll_points = 40;  // one wheel notch
    double wheel_zoom_speed = 1.0 / 200.0;
};

class InputState {
public:
    // The pointer: current position (none outside the window), where the
    // primary (or any held) button went down while one is held, whether a
    // button is down.
    std::optional<Point> hover_pos() const { return hover_pos_; }
    std::optional<Point> press_origin() const { return press_origin_; }
    bool button_down(PointerButton b) const { return down_[static_cast<int>(b)]; }
    bool any_down() const;
    bool any_pressed() const { return !presses_.empty(); }
    // Whether the pointer moved further than the drag threshold since the press.
    bool is_decidedly_dragging() const { return press_origin_ && moved_beyond_threshold_; }
    Point delta() const { return delta_; }
    // Clicks completed this frame, in order.
    const std::vector<Click>& clicks() const { return clicks_; }
    // Presses of this frame: their positions and buttons.
    const std::vector<PointerButtonEvent>& presses() const { return presses_; }
    bool secondary_clicked() const;

    // Touch: a finger is down, two or more are; the point of a long touch
    // completed this frame; seconds until a finger held still would make
    // one. The fingers' events reach the frame as the pointer's (`touch.h`).
    bool touch_active() const { return touch_.touch_active(); }
    bool multi_touch() const { return touch_.multi_touch(); }
    std::optional<Point> long_touch() const { return touch_.long_touch(); }
    std::optional<double> long_touch_due() const { return touch_.long_touch_due(time_); }

    Point smooth_scroll_delta() const { return scroll_delta_; }
    // The frame's zoom factors (1: none): of wheel notches with the command
    // key held, and of pinches, apart, since a wheel zooms by notches and a
    // pinch by the factor of the fingers' spread.
    double wheel_zoom() const { return wheel_zoom_; }
    double pinch_zoom() const { return pinch_zoom_; }
    Modifiers modifiers() const { return modifiers_; }

    bool key_pressed(Key key) const;  // pressed this frame (repeats included)
    // Removes the key's presses from this frame's events; true when there was one.
    bool consume_key(Modifiers modifiers, Key key);
    // Typed text of this frame.
    std::string text() const;

    const std::vector<Event>& events() const { return events_; }
    std::vector<Event>& events_mut() { return events_; }
    double time() const { return time_; }
    double stable_dt() const { return dt_; }
    Rect screen_rect() const { return screen_rect_; }
    bool focused() const { return focused_; }
    const InputOptions& options() const { return options_; }

    // Takes one frame's raw input (in points, already divided by the zoom).
    void begin_frame(RawInput raw, const InputOptions& options);

private:
    std::optional<Point> hover_pos_;
    std::optional<Point> press_origin_;
    bool moved_beyond_threshold_ = false;
    bool down_[kPointerButtons] = {};
    Point delta_;
    std::vector<Click> clicks_;
    std::vector<PointerButtonEvent> presses_;
    Point scroll_delta_;
    double wheel_zoom_ = 1, pinch_zoom_ = 1;
    Modifiers modifiers_;
    std::vector<Event> events_;
    double time_ = 0;
    double dt_ = 1.0 / 60.0;
    bool first_frame_ = true;
    Rect screen_rect_;
    bool focused_ = true;
    InputOptions options_;
    // The last click, for double clicks: where and when its press was.
    std::optional<Click> last_click_;
    double last_click_time_ = -1e9;
    Point press_pos_[kPointerButtons];
    bool press_is_click_[kPointerButtons] = {};
    TouchGestures touch_;
};

}  // namespace kg::toolkit
