// The overlay's keys: the keys offered to the overlay's own handling
// before the chart keys (a running text edit takes them all; Delete and
// Backspace delete the selected chart elements; F2 and Enter begin editing
// a selected text), typed characters, and the steps of the private
// messages the keyboard hook posts: the chart key (+6), Tab (+7) and the
// write of a prepared element delete (+4).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/host/modal_popup.h"

namespace kg::addin {

inline constexpr std::uint32_t kOverlayPendingDelete = platform::window::WM_APP + 4;

// The host's Undo and Redo keys, with the modifiers held now: Ctrl+Z and
// Alt+Backspace undo, Ctrl+Y and F4 redo (F4 also repeats the last
// action). They are the host's own, also with charts selected in the
// overlay: Alt+Backspace deletes nothing of ours.
HostUndoKey host_undo_key(std::uint32_t vk);
// The same with the modifiers given (a key a popup of the add-in was sent
// with the modifiers held at the press).
HostUndoKey host_undo_key(std::uint32_t vk, bool ctrl, bool shift, bool alt);
// After a popup of the add-in returned (a menu, the colour picker, a
// panel): when it closed for the host's Undo or Redo key and no other
// popup of the add-in is still open, that command runs now through the
// host's command bars ("Undo" or "Redo"), as the key would have run it
// while the popup held the keys. Nothing when the host has nothing to
// undo or redo.
void run_host_key_for_closed_popup();
// The host's Quick Access Toolbar from the keyboard: a digit pressed with
// Alt alone held, or as the first key after Alt was tapped alone (the
// host's key tips), runs the toolbar's button at that place. Which place
// holds Undo or Redo is the user's own toolbar, which the add-in cannot
// read: true for every such digit, each a possible host change. Called
// with every key event of the thread's keyboard hook, pressed or released.
bool quick_access_key(std::uint32_t vk, bool pressed);
// Whether the overlay's own handling takes the key (the hook swallows it
// then); none: the hook's chart-key rules decide.
std::optional<bool> offer_key_to_overlay(std::uint32_t vk, bool pressed);
// Escape offered to the overlay: a chart move or resize is cancelled; a
// selected element of the shown chart is dropped (the chart stays
// selected). False (the key goes on) with nothing to drop, and for the plot
// area, which is dropped too.
bool escape_key();
// A typed character: whether the overlay takes it.
platform::window::LResult overlay_character_hook(int code, platform::window::WParam c, platform::window::LParam l);

// +6: a chart key on the selected charts as a whole.
void run_chart_key(std::uint32_t vk, bool ctrl, bool shift);
// +7: the selection moves to the next (or previous) object of the slide.
void tab_to_next_object(bool backwards);
// +4: the prepared element delete is written.
void apply_delete_command();

}  // namespace kg::addin
