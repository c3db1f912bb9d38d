// Scripts of user actions on the simulated application with an add-in
// loaded: JSON lines, one action each, {"action": NAME, ...fields}. The
// actions (one table, in user_script.cpp, which also holds each action's
// help; user_script_reference() prints them), among them:
//   {"action": "press", "control": ID}              a click on a ribbon control
//   {"action": "choose", "menu": ID, "item": ID}   a menu's item
//   {"action": "ask", "control": ID, "get": ATTR}  what the ribbon shows: a get… callback's answer
//   {"action": "slide", "index": N}                shows slide N (from 1)
//   {"action": "wait", "ms": MS}                    time passes; due timers run
//   {"action": "save"}                              saves the presentation (the add-in hears
//                                                   PresentationBeforeSave first and may
//                                                   refuse it: "saved": false)
//   {"action": "foreground", "program": "other" | "host"}
//                                                   another program comes to the front, or
//                                                   the host again
//   {"action": "undo"}                              the user's Undo: back to the last undo entry
//                                                   (in an edited text: its last run of typing)
//   {"action": "redo"}                              the user's Redo (Ctrl+Y): forward to the state
//                                                   the last Undo left
//   {"action": "deck"}                              the host's whole model (slides, shapes, tags)
//   {"action": "other_addin", "prog_id": ID[, "tag": T, "puts_back": [V, ..]]}
//                                                   another add-in loaded in the host, putting
//                                                   shapes of its chart back on the slide in view
//   {"action": "select", "shapes": [NAME, ...]}    the user's selection on the viewed slide
//   {"action": "ungroup", "shapes": [NAME, ...]}   the user ungroups those groups; their members
//                                                   are then selected, as in the host
//   {"action": "pointer", "x": PT, "y": PT}        the pointer moves to a slide point; the
//                                                   reply names the cursor shown there
//   {"action": "mouse_down" | "mouse_up" | "click" | "double_click", "x": PT, "y": PT}
//                                                   the left button at a slide point
//   {"action": "right_click", "x": PT, "y": PT}   the right button pressed and released
//                                                   there (a popup it opens takes the next
//                                                   lines as its input)
//   {"action": "window_click", "window": CLASS, "x": PX, "y": PX}
//                                                   a click in a shown window of that class
//                                                   (a popup of the add-in), in its own pixels
//   {"action": "zoom", "percent": P}               the slide view's zoom
//   {"action": "scroll", "x": PX, "y": PX}         the slide view's scroll offsets
//   {"action": "window_event", "event": E, "window": W[, "object": ID]}
//                                                   the host raises window event E for
//                                                   its window W ("pane", "main", ...)
//   {"action": "pane", "left": PX, "top": PX, "right": PX, "bottom": PX}
//                                                   the slide pane moves or sizes there
//   {"action": "snapshot"[, "file": PATH][, "colours_at": [[PT, PT], ..]]}
//                                                   where the overlay lies and its ink; with a
//                                                   file, the runner's picture of the screen;
//                                                   the screen's colour at slide points
//   {"action": "drag", "x": PT, "y": PT, "to_x": PT, "to_y": PT[, "steps": N][, "modifiers": [..]]}
//                                                   press, N moves (8) and release; "ctrl",
//                                                   "shift", "alt" held throughout
//   {"action": "key", "key": NAME[, "ctrl"|"shift"|"alt": true]}
//                                                   a key pressed and released: "Tab", "Enter",
//                                                   "Escape", "Delete", "Backspace", "Left", "Up",
//                                                   "Right", "Down", "Home", "End", "F2", "Space",
//                                                   or a letter or digit
//   {"action": "type", "text": TEXT}               characters typed
//   {"action": "copy" | "cut" | "paste"}           Ctrl+C, Ctrl+X, Ctrl+V
//   {"action": "state"}                             the add-in's overlay state (GetOverlayState)
//   {"action": "call", "method": OP[, "request": JSON]}
//                                                   an operation of the add-in's automation object
//                                                   (its Call), answered as "reply"
//   {"action": "menu", "x": PT, "y": PT[, "choose": LABEL]}
//                                                   a right-click at a slide point: the context menu
//                                                   the overlay opened (rows, menu id, kind, failure);
//                                                   with "choose", its row with that label is picked
//                                                   with Down and Enter
//   {"action": "toolbar", "control": ID[, "choose": LABEL | "type": TEXT]}
//                                                   a press on a module-toolbar control; with
//                                                   "choose" its option is picked from the list,
//                                                   with "type" the text replaces the text field's
//                                                   and Enter writes it; "written" says whether
//                                                   the chart changed
//   {"action": "answer", "button": "yes" | "no" | "cancel" | "ok"}
//                                                   the button the user presses in the next
//                                                   message box the add-in shows
//   {"action": "excel", "do": WHAT, ...}           the user in the spreadsheet application
//                                                   (the runner's, see kg-ppt's README)
//   {"action": "colour_dialog", "colour": C}       the colour the user mixes in the next
//                                                   colour dialog ("cancel": cancelled)
//   {"action": "format_bar", "button": NAME}       a press on the text format bar's button
//                                                   ("Bold", "Colour(<n>)", "Align(<n>)", ...)
//                                                   while a text is edited in place
// Any line with "state": true also answers the overlay state after it.
// A script is outside input: its size, line count, line length and each
// line's JSON are bounded, and every line is checked against the table
// before anything runs.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "platform/clock/clock.h"
#include "sim/ppt/addin_host.h"
#include "sim/ppt/model.h"

namespace kg::sim::ppt {

// A runner that hands whole documents to its host on one line (a chart
// document in a call's request) sets the line's bounds from the host's own.
struct UserScriptLimits {
    std::size_t max_lines = 10000;
    std::size_t max_line_bytes = 4096;
    int max_depth = 8;  // nesting of a line's arrays and objects, the line's own object counted
};

struct UserAction {
    std::size_t line = 0;  // from 1
    std::string name;
    Json fields;  // the line's object
};

// Every action with the fields it needs, what it does and an example line:
// the text of `kg-ppt script --help` and docs/kg-ppt-script.md.
std::string user_script_reference();
// The action names, in the table's order.
std::vector<std::string> user_action_names();

// Errors: "script_too_long", "line_too_long", "bad_line" ("line N: ..."),
// "unknown_action". Blank lines are skipped.
Result<std::vector<UserAction>> read_user_script(std::string_view text, const UserScriptLimits& limits = {});

// What the actions act on.
struct UserSession {
    AddinHost& host;
    SimApp& app;
    platform::TestClock& clock;
    std::function<Result<Json>()> save;  // the "save" action
    // The "snapshot" action: where the overlay's presented frame lies, with
    // a file name (else empty) the frame written there (the runner decides
    // how), and the screen's colour at the given slide points; none: the
    // action fails.
    std::function<Result<Json>(const std::string& file, const std::vector<std::pair<double, double>>& colours_at)>
        snapshot;
    // The "toolbar" action: a press on the module toolbar's control with
    // the id (and, with an option label, that option of its list), carried
    // out the way the runner reaches the add-in's toolbar; none: the action
    // fails.
    std::function<Result<Json>(const std::string& control, const std::optional<std::string>& option)> toolbar;
    // The "excel" action: the line's fields, carried out in the runner's
    // simulated spreadsheet application; none: the action fails.
    std::function<Result<Json>(const Json& fields)> spreadsheet;
    // The "data_sheet" action: one request ({"method", "params"}) to the
    // chart's data-sheet program, the user in its window, answered with
    // that program's reply; none: the action fails.
    std::function<Result<Json>(const Json& request)> data_sheet;

    // The presentation the user acts on: the one the application reports
    // active now (an undo replaces the presentation's objects, so none is
    // kept). Actions on the deck run only while one is open.
    Presentation& presentation() const { return *app.active_presentation(); }
};

// Runs one action: {"line", "action", "ok": true, ...its answer} or
// {"line", "action", "ok": false, "error": {"code", "message"}}, with
// "host" (what the host noticed) and "message_boxes" (boxes the add-in
// showed) when there are any.
Json run_user_action(UserSession& session, const UserAction& action);

// A line that lets time pass ("wait", "settle") in slices, for a line run
// inside a modal loop of the add-in (a pop-up's own loop, which takes the
// thread's messages itself): each slice lets a little time pass (the next
// timer's time, or one look at the wall clock and the "until" call) and
// returns, so that the loop takes what that time brought (its timers, what
// another program posted) before the next slice, as PowerPoint's thread
// hands its messages to the loop while the user waits. Run whole, it is
// the line run_user_action runs.
class TimedLine {
public:
    virtual ~TimedLine() = default;
    // The next slice: none while time is still to pass, else the line's
    // reply as run_user_action gives it.
    virtual std::optional<Json> run_slice() = 0;
};
// The line's slices; none for a line that lets no time pass.
std::unique_ptr<TimedLine> start_timed_line(UserSession& session, const UserAction& action);

// A line whose input a modal loop of the add-in takes only after the line is
// done, for a line run inside such a loop: the host's Undo and Redo, by key
// ("undo", "redo") or by the Quick Access Toolbar's button ("quick_access"),
// while a pop-up of the add-in holds the input. The pop-up closes for the
// key or the press, and the command runs once its loop has ended (its
// opener carries the key's command out; the button's release waits in the
// queue). `run` runs the line; `finish` completes its reply once the loop
// has taken the input (when a loop of the add-in asks for its next input,
// or none runs any more): the messages left queued are handled first, as
// the host's thread would, then "undone" or "redone" says whether the
// command ran since the line began.
class DeferredLine {
public:
    virtual ~DeferredLine() = default;
    virtual Json run() = 0;
    virtual Json finish(Json reply) = 0;
};
// The line so run; none for any other line.
std::unique_ptr<DeferredLine> start_deferred_line(UserSession& session, const UserAction& action);

}  // namespace kg::sim::ppt
