// Key-tip mode from the keyboard: tapping Alt (or F10) shows the ribbon's
// key tips, and typing a sequence such as H, A, R runs the control bound to
// it. `process_key_tip_input` reads the frame's input before any widget,
// keeps the state, takes out the events key tips consume, and returns what
// the finished sequences ask for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/input.h"

namespace kg::toolkit {
class Context;
}

namespace kg::sheet::ui {

struct KeyTipInput {
    std::vector<toolkit::Key> held_keys;  // consumed presses whose releases are consumed too
    std::optional<std::string> typed;     // none: key-tip mode off
    bool alt_armed = false;               // the left Alt went down alone, nothing since
    bool alt_down = false;
};

struct KeyTipAction {
    // 0 selects the ribbon tab named by `text`; 1 to 4 are the table's
    // kinds (command, dialog, command if known, open a control's list).
    int kind = 0;
    std::string text;
    friend bool operator==(const KeyTipAction&, const KeyTipAction&) = default;
};

// `enabled` is false while a modal view is open or a widget has the
// keyboard focus.
std::vector<KeyTipAction> process_key_tip_input(KeyTipInput& state, toolkit::Context& ctx, bool enabled);
void toggle_key_tip_mode(KeyTipInput& state);

// The same over a list of events (the tests' road): the events left for the
// rest of the frame stay in `events`. `mac` is the macOS behaviour.
std::vector<KeyTipAction> process_key_tip_events(KeyTipInput& state, std::vector<toolkit::Event>& events,
                                                 bool window_focused, bool enabled, bool mac = false);

}  // namespace kg::sheet::ui
