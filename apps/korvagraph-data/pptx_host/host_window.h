// The data sheet's window as the desktop's other programs see it, and the
// guarded window calls of the host mode: a null handle, or one the window
// system does not know, is never passed on. The toolkit's window is an SDL
// window; the desktop knows it by the handle of a stand-in window of the
// window system published for it (`platform/window`), which the add-in is
// told in "ready" and which takes PowerPoint's window for its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "components/sheet-link/link_protocol.h"

namespace kg::data::pptx {

// The stand-in of the data sheet's window: top-level, hidden, without a
// task-bar button (a tool window), titled as the window; published so that
// other processes find it (`published` says whether it could be: one that
// could not still answers this process's window calls). 0 when it cannot
// be made.
std::int64_t publish_host_window(const std::string& title, bool& published);
// The window's showing as the last frame left it, for the desktop.
void note_host_window_shown(std::int64_t window, bool shown);
// The window's outer rectangle, as the toolkit's window has it after a
// frame ([left, top, width, height] in screen pixels), for the desktop: the
// record is written again only when it changed.
void note_host_window_place(std::int64_t window, const sheet::link::WindowPlace& place);
// Withdraws the window from the desktop (the process ends without
// destroying it).
void withdraw_host_window(std::int64_t window);

// False for a null handle or no window; else whether it is visible.
bool window_is_visible(std::int64_t window);
// The window's owner (GetWindow with GW_OWNER); 0 for none or no window.
std::int64_t window_owner(std::int64_t window);
// False for a null handle or no window; else whether it is minimised.
bool window_is_minimized(std::int64_t window);
// Puts the window in front (the owner, PowerPoint's window, after the close
// shortcut). False for a null handle or no window, without passing it on,
// and for a window of another process, which this one may not put in front
// (the add-in's side raises its own).
bool bring_window_to_front(std::int64_t window);
// How the program's own window (the stand-in `window`) is moved: the
// toolkit's window commands for its next frame. A later call replaces the
// mover; an empty one removes it.
void set_own_window_mover(std::int64_t window, std::function<void(const sheet::link::WindowPlace&)> mover);
// Moves the window to `place` as given (a width or height of 0 included),
// without activating it or changing its place among the windows. False for
// a null handle or no window, without passing it on, and for a window this
// process has no mover for (another process's, which it may not move);
// else the place is handed to the toolkit's window, which takes it with
// its next frame, and true. The desktop's record follows the window once
// it has moved.
bool move_window(std::int64_t window, const sheet::link::WindowPlace& place);
// Makes `owner` (0: none) the window's owner. False for a null window, and
// false without any call for an owner that is not 0 and no window; else
// true only when the window's owner read back afterwards is `owner`.
bool set_window_owner(std::int64_t window, std::int64_t owner);
// The owner of the command line taken at the start: none when it is 0 or
// became the owner, else the WARN line ("pptx host: could not make window
// 0x… the owner"; the window goes on without one).
std::optional<std::string> take_start_owner(std::int64_t window, std::int64_t owner);

}  // namespace kg::data::pptx
