// The spreadsheet window's frame, the room above every panel: the entry
// points the program calls each frame (the update before layout: fonts,
// theme, interface zoom, the control channel's requests; the layout of the
// whole window: key tips, the message box, the File view or the workbook
// view with its ribbon, bars, panes, grid and editors, the dialog host, the
// toast, AutoSave and the window title), synthetic input one batch a frame,
// the fonts' installation, the desktop-theme watcher and the close that
// asks about changed workbooks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/window/ui_requests.h"
#include "toolkit/core/context.h"
#include "toolkit/core/input.h"
#include "toolkit/fonts/font_set.h"

namespace kg::sheet::ui {

void update_spreadsheet_ui(SpreadsheetUi& ui, toolkit::Context& ctx);
void show_spreadsheet_ui(SpreadsheetUi& ui, toolkit::Context& ctx);
// Appends the front batch of synthetic input to the frame's events (called
// once before each frame: it also sets `input_in_frame`).
void pop_event_batch_into(SpreadsheetUi& ui, std::vector<toolkit::Event>& events);
// The window's fonts for its interface language: the families found on the
// machine and the set made of them (null, logged, when it cannot be made).
struct UiFonts {
    std::vector<toolkit::FontFamilySpec> families;
    std::shared_ptr<toolkit::FontSet> fonts;
};
UiFonts build_ui_fonts(const SpreadsheetUi& ui);
// Installs them in the window (built now unless given) and hands their
// families to the engine's cell text measurer.
void install_ui_fonts(SpreadsheetUi& ui, toolkit::Context& ctx, const UiFonts* built = nullptr);
void start_desktop_theme_watcher(SpreadsheetUi& ui, platform::DesktopThemeSource& source);

// The window title: the active document's title, with " — Edited" when it
// has unsaved changes (never in data-sheet mode) and " — Opening…" while
// its file is still being read, both in the window's language.
std::optional<std::string> wanted_window_title(const SpreadsheetUi& ui);
// The zoom factor of an interface scale: clamp(scale, 75, 200) / 100.
float interface_zoom(std::uint16_t scale);

// Asked every frame while the window is closing: true when it may go now.
// Otherwise the first changed workbook is made active and the save-changes
// prompt asks about it (its answers close the workbook, or Cancel ends the
// close).
bool window_may_close(SpreadsheetUi& ui);

}  // namespace kg::sheet::ui
