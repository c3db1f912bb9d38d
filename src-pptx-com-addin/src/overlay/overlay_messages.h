// The body of the overlay's window procedure: the mouse over its own
// window, its timers and its private messages. Private messages
// (WM_APP + n) are taken only from this process; those that only the
// overlay's own thread posts (everything but the data-sheet change and the
// Excel watch, which come from the add-in's worker threads) only from this
// thread: a message posted by another program could otherwise drive the
// overlay.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {

// Handled with a result, or none (the default procedure answers).
std::optional<platform::window::LResult> handle_overlay_message(platform::window::Hwnd hwnd, std::uint32_t msg,
                                                                platform::window::WParam w, platform::window::LParam l);

// Ctrl+A that the overlay's own handling left: with the focus in the slide
// pane and charts held by the overlay the key is swallowed (true); with
// none the host selects all, and a selection of only native charts that
// follows within a second is dropped from the host's selection; while the
// host edits a text outside the charts, or the focus is elsewhere, the key
// goes to the host and leaves no mark.
bool ctrl_a_in_slide_pane();

// Forgets the last press on the overlay (the overlay is going away): a
// press on a later overlay is never the second of a double-click.
void reset_overlay_press_mark();

// A left press that the mouse hook sees on a host window, for the
// double-click detection it shares with the overlay's own presses: a
// double-click message always is one, a press the second of a double-click
// by the system's time and rectangle; none for a press the add-in re-posted
// itself (it passes on untouched).
std::optional<bool> hooked_press_is_double_click(std::uint32_t msg, platform::window::Point p);
// A left press that the mouse hook found on the shown, selected chart off
// the overlay's window (`left_press_shown_chart`): the overlay's own press
// there, as on the chart under the overlay (a handle's drag, else the
// element under it selected, the overlay holding the pointer until the
// release).
void press_shown_chart_off_overlay(OverlayState& s, platform::window::Point p);
// A double-click that the hook sees on the slide pane (or a window of it)
// begins the edit of the shown chart's text under it (as a double-click on
// the overlay does); false when no edit begins there.
bool begin_text_edit_on_host_press(platform::window::Hwnd window, platform::window::Point p, bool double_click_message);

// Whether a private message from that sender is taken.
bool overlay_message_sender_allowed(std::uint32_t msg, platform::window::Sender sender);

}  // namespace kg::addin
