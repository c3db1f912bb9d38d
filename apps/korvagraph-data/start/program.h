// The program's start, run and exit: the log, the settings files, the first
// workbook, the window and its frames, and the settings saved again when the
// window closes.
#pragma once

#include <string>
#include <vector>

#include "apps/korvagraph-data/options/start_options.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::data {

// The window's size kept between runs (window.json in the settings folder).
struct WindowPlacement {
    int width = 1440;
    int height = 900;
};
inline constexpr int kMinWindowWidth = 640;
inline constexpr int kMinWindowHeight = 420;
// Set, the program prints when its first frame was presented ("first frame
// painted at N ns", the system's clock) on standard output.
inline constexpr const char* kFirstFrameTimeVariable = "KORVAGRAPH_DATA_FIRST_FRAME_TIME";
// For the window's session tests: the named FIFO the first open's worker
// reads a line from before it reads or recalculates anything, so that a
// test sees the first screen while the whole read has not begun.
inline constexpr const char* kHoldOpenVariable = "KORVAGRAPH_DATA_HOLD_OPEN";
// For the fault hook's session test: set, a thread of that name starts once
// the log is set up and fails with an exception nothing catches, which ends
// the program through the fault hook (its report in the log).
inline constexpr const char* kFaultTestVariable = "KORVAGRAPH_DATA_FAULT_TEST";
// For the close signal's session tests: the budget point (base/stop_request.h:
// "file-read", "paste", "sort", "formula", "fill" or "replace") whose first pass sends the
// process SIGTERM, on the thread there, the log saying so.
inline constexpr const char* kStopAtVariable = "KORVAGRAPH_DATA_STOP_AT";

// Reads ui.json and prefs.json into the UI state and the engine's editing
// preferences (preferences on): the interface language first becomes the
// system's (the locale variables of `env`), then ui.json's when it names a
// known one. A file that does not read is logged and its defaults stay.
void load_settings(sheet::ui::SpreadsheetUi& ui, const std::optional<std::string>& folder, const EnvLookup& env);
// Writes ui.json, then prefs.json, then window.json through the safe file
// save; failures are logged and never stop the exit.
void save_settings(const sheet::ui::SpreadsheetUi& ui, const std::string& folder, const WindowPlacement& window);
WindowPlacement load_window_placement(const std::optional<std::string>& folder);

// The whole program; the process's exit code.
int run_program(const std::vector<std::string>& args, const EnvLookup& env);

}  // namespace kg::data
