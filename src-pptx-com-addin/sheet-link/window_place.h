// Where the data-sheet window opens: the user's last place, kept in
// `pptx/data-sheet-window.json` under the add-in's home folder as
// {"place":[left,top,width,height]}, or a first place centred over
// PowerPoint's main window. The file is outside input: read bounded, and
// anything but four 32-bit integers of a usable size on a monitor is no
// place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "components/sheet-link/link_protocol.h"
#include "platform/window/windows.h"

namespace kg::addin::sheet {

std::optional<std::filesystem::path> data_sheet_window_path();
// Writes the window's place; a minimized or parked window is never kept.
void remember_data_sheet_window_place(platform::window::Hwnd hwnd);
// The place stored in a file's text, checked as the reader checks it
// (size, then a monitor showing it).
std::optional<kg::sheet::link::WindowPlace> window_place_from_text(std::string_view text);
std::optional<kg::sheet::link::WindowPlace> read_remembered_window_place();
// Centred over PowerPoint's main window (`frame`, 0: none) inside its
// monitor's work area.
kg::sheet::link::WindowPlace first_data_sheet_window_place(platform::window::Hwnd frame);

}  // namespace kg::addin::sheet
