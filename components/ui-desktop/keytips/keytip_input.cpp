/*
 * Filters a frame's events through a small state machine kept in `KeyTipInput` between frames. A
 * first pass pairs text events with the key presses that typed them; a second walks the events in
 * order, changes the state and marks what is consumed. The unmarked events are then written back
 * in their old order. `typed` is both the mode switch and the sequence so far: an empty string
 * means the mode is on with nothing typed yet. Sequences are looked up in the key-tip table, where
 * a longer row beginning with the sequence keeps it open.
 */
#include "components/ui-desktop/keytips/keytip_input.h"

#include <algorithm>
#include <variant>

#include "components/ui-desktop/keytips/keytip_table.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Key;
using toolkit::KeyEvent;

void reset_key_tips(KeyTipInput& s) {
    s.typed.reset();
    s.alt_armed = false;
    s.alt_down = false;
    s.held_keys.clear();
}

// A letter key is one whose name is one character (A to Z, 0 to 9).
bool is_key_tip_letter(Key key) { return std::string_view(toolkit::key_name(key)).size() == 1; }

bool key_tip_command_held(const toolkit::Modifiers& m, bool mac) { return m.ctrl || m.command || (mac && m.mac_cmd); }

// The reset also empties `held_keys`; the event loop then adds the finishing key again, so its
// release is still consumed.
void finish_key_tip(KeyTipInput& s, const KeyTipRow& row, std::vector<KeyTipAction>& actions) {
    reset_key_tips(s);
    actions.push_back({static_cast<int>(row.kind), std::string(row.target)});
}

// With the mode off the sequence counts as empty, so Alt+H is claimed through the row H, while
// Alt+X is not, as no row begins with X.
bool key_tip_claims(const KeyTipInput& s, Key key) {
    const std::string seq = s.typed.value_or("") + toolkit::key_name(key);
    return keytip_row_by_keys(seq).has_value() || keytip_is_prefix(seq);
}

// A fresh press in key-tip mode (or F10): true when it was handled.
bool key_tip_fresh_press(KeyTipInput& s, const KeyEvent& k, std::vector<KeyTipAction>& actions) {
    if (k.key == Key::F10 && !k.modifiers.any()) {
        toggle_key_tip_mode(s);
        return true;
    }
    if (k.key == Key::ShiftLeft || k.key == Key::ShiftRight || !s.typed) return false;
    if (k.key == Key::Escape) {
        // Escape goes back one key, from HFD to HF, and leaves the mode only when nothing is
        // typed.
        if (s.typed->empty()) reset_key_tips(s);
        else s.typed->pop_back();
        return true;
    }
    if (!is_key_tip_letter(k.key)) return true;  // other keys are swallowed and ignored
    const std::string seq = *s.typed + toolkit::key_name(k.key);
    const auto row = keytip_row_by_keys(seq);
    if (!row) {
        // A key that leads nowhere is swallowed and the sequence stays: after H, a Z leaves H
        // typed.
        if (keytip_is_prefix(seq)) s.typed = seq;
    } else if (row->kind == KeyTipKind::Tab) {
        actions.push_back({0, std::string(row->target)});
        // H begins longer rows, so it stays typed after its tab is chosen; JI begins none, so
        // choosing Draw ends the mode.
        if (keytip_is_prefix(seq)) s.typed = seq;
        else reset_key_tips(s);
    } else if (row->kind == KeyTipKind::Step) {
        s.typed = seq;
    } else {
        finish_key_tip(s, *row, actions);
    }
    return true;
}

}  // namespace

void toggle_key_tip_mode(KeyTipInput& s) {
    if (s.typed) s.typed.reset();
    else s.typed = std::string();
    s.alt_armed = false;
    s.alt_down = false;
}

std::vector<KeyTipAction> process_key_tip_events(KeyTipInput& s, std::vector<toolkit::Event>& events,
                                                 bool window_focused, bool enabled, bool mac) {
    std::vector<KeyTipAction> actions;
    // The events are left untouched here, but a half-typed sequence and the held keys are
    // forgotten.
    if (!enabled || !window_focused) {
        reset_key_tips(s);
        return actions;
    }
    // Text events go with the key press that typed them: the nearest key
    // event on either side that is a letter key or carries Alt, Ctrl or
    // Command, each key event paired once.
    const std::size_t n = events.size();
    std::vector<std::ptrdiff_t> pair_of(n, -1);
    const auto pairable = [&](std::size_t i) {
        const auto* k = std::get_if<KeyEvent>(&events[i]);
        return k && k->pressed && pair_of[i] < 0 &&
               (is_key_tip_letter(k->key) || k->modifiers.alt || k->modifiers.ctrl || k->modifiers.command);
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::holds_alternative<toolkit::TextEvent>(events[i])) continue;
        if (i > 0 && pairable(i - 1)) {
            pair_of[i] = static_cast<std::ptrdiff_t>(i - 1);
            pair_of[i - 1] = static_cast<std::ptrdiff_t>(i);
        } else if (i + 1 < n && pairable(i + 1)) {
            pair_of[i] = static_cast<std::ptrdiff_t>(i + 1);
            pair_of[i + 1] = static_cast<std::ptrdiff_t>(i);
        }
    }
    // Flags rather than erasing in place, because `pair_of` holds indices into the unchanged list.
    std::vector<bool> removed(n, false);
    const auto remove = [&](std::size_t i) {
        removed[i] = true;
        if (pair_of[i] >= 0) removed[static_cast<std::size_t>(pair_of[i])] = true;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const toolkit::Event& e = events[i];
        if (std::holds_alternative<toolkit::PointerButtonEvent>(e)) {
            if (std::get<toolkit::PointerButtonEvent>(e).pressed) reset_key_tips(s);
            continue;
        }
        if (std::holds_alternative<toolkit::WheelEvent>(e) || std::holds_alternative<toolkit::CompositionEvent>(e)) {
            reset_key_tips(s);
            continue;
        }
        if (const auto* f = std::get_if<toolkit::FocusEvent>(&e)) {
            if (!f->focused) reset_key_tips(s);
            continue;
        }
        if (std::holds_alternative<toolkit::TextEvent>(e)) {
            s.alt_armed = false;
            // Text without a key press of its own is dropped while the mode is on; paired text is
            // removed only along with its key.
            if (s.typed && pair_of[i] < 0) removed[i] = true;
            continue;
        }
        const auto* k = std::get_if<KeyEvent>(&e);
        if (!k) continue;
        const toolkit::Modifiers& m = k->modifiers;
        if (k->key == Key::Copy || k->key == Key::Cut || k->key == Key::Paste) {
            reset_key_tips(s);
            continue;
        }
        if (k->key == Key::AltLeft && !m.ctrl && !m.shift && !key_tip_command_held(m, mac) && !mac) {
            s.alt_down = k->pressed;
            if (k->pressed) {
                remove(i);
                // Key repeat neither arms nor disarms the tap, so a long press still counts, while
                // another key event before the release disarms it.
                if (!k->repeat) s.alt_armed = true;
            } else if (s.alt_armed) {
                toggle_key_tip_mode(s);
                remove(i);
            }
            continue;
        }
        s.alt_armed = false;
        bool is_claimed = false;
        if (s.alt_down && m.alt && !m.shift && !key_tip_command_held(m, mac) && is_key_tip_letter(k->key)) {
            is_claimed = key_tip_claims(s, k->key);
            // Alt held with a claimed letter opens the mode by itself: Alt+H starts from an empty
            // sequence and is then handled below as a plain H.
            if (is_claimed && k->pressed && !s.typed) s.typed = std::string();
        }
        const bool held = std::ranges::find(s.held_keys, k->key) != s.held_keys.end();
        // A modifier key of its own other than Shift (Ctrl, Alt, the
        // command key) ends the mode as a chord with it does.
        const bool other_modifier = toolkit::is_modifier_key(k->key) && k->key != Key::ShiftLeft && k->key != Key::ShiftRight;
        // The release of a consumed key gets past the Alt test even with Alt still down, so that
        // it is removed below instead of ending the mode.
        if (key_tip_command_held(m, mac) || (m.alt && !is_claimed && !(!k->pressed && held)) || other_modifier) {
            reset_key_tips(s);
            continue;
        }
        if (!k->pressed) {
            if (held) {
                std::erase(s.held_keys, k->key);
                remove(i);
            }
            continue;
        }
        bool handled = false;
        // Repeats are swallowed without acting, so holding H types it once.
        if (k->repeat && (s.typed || held)) handled = true;
        else handled = key_tip_fresh_press(s, *k, actions);
        if (handled) {
            if (!held) s.held_keys.push_back(k->key);
            remove(i);
        }
    }
    std::vector<toolkit::Event> kept;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (!removed[i]) kept.push_back(std::move(events[i]));
    events = std::move(kept);
    return actions;
}

std::vector<KeyTipAction> process_key_tip_input(KeyTipInput& state, toolkit::Context& ctx, bool enabled) {
    return process_key_tip_events(state, ctx.input_mut().events_mut(), ctx.input().focused(), enabled);
}

}  // namespace kg::sheet::ui
