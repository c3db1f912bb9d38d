// What the program is asked to do, read from its command line and its
// environment before anything else happens: print the version, hand over to
// the PowerPoint-host mode, or start the editor with a sample, a control
// channel, an interface language and files to open.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/env_lookup.h"
#include "base/product_version.h"

namespace kg::data {

inline constexpr const char* kVersionLine = "korvagraph-data 0.10.0";
static_assert(std::string_view(kVersionLine).ends_with(kDataProgramVersion), "one version of the program");
// What --help prints (the program opens nothing then).
inline constexpr const char* kUsageText =
    "usage: korvagraph-data [BOOK...] [--sample [NAME]] [--lang CODE] [--control PORT] [--data-sheet]\n"
    "       korvagraph-data --help | --version\n"
    "\n"
    "The data sheet: opens each BOOK (.xlsx, .json, .csv, ...) in a window of its own, or an\n"
    "empty workbook; --sample opens a sample book (NAME, \"sales\" by default); --control PORT\n"
    "serves the control channel on that port (also CELLFORGE_CONTROL_PORT); --lang CODE sets the\n"
    "interface language (de, fr, ...); --data-sheet shows the window as a chart's data sheet\n"
    "shows it (the compact ribbon, editing commands only).\n"
    "example:\n"
    "  korvagraph-data book.xlsx\n";
inline constexpr const char* kWindowTitle = "korvagraph-data";
inline constexpr const char* kApplicationId = "ai.quillory.cellforge";
inline constexpr const char* kLogTarget = "korvagraph_data";
inline constexpr const char* kPrefsFolderName = "CellForge";

struct StartOptions {
    enum class Mode : std::uint8_t { Editor, Version, Help, PptxHost };
    Mode mode = Mode::Editor;
    std::optional<std::uint16_t> control_port;  // the control channel is wanted on this port
    std::optional<std::string> sample;
    std::optional<std::string> language;  // --lang: a language code, applied over the stored settings
    bool data_sheet = false;  // --data-sheet: the window of a chart's data sheet, without a chart
    std::vector<std::string> files;  // in command-line order
};

// A port as the command line and CELLFORGE_CONTROL_PORT give it: digits with
// an optional leading "+", 0 to 65535.
std::optional<std::uint16_t> parse_control_port(std::string_view text);

// The arguments without the program path.
StartOptions parse_start_options(const std::vector<std::string>& args, const EnvLookup& env);

// Preferences are on unless CELLFORGE_NO_PREFS exists (any value).
bool prefs_enabled(const EnvLookup& env);
// The settings folder: %APPDATA%\CellForge where APPDATA is set (as on
// Windows), else $XDG_CONFIG_HOME/CellForge or ~/.config/CellForge; none
// without any of them.
std::optional<std::string> prefs_dir(const EnvLookup& env);
// The log folder: <APPDATA>/CellForge/logs where APPDATA is set, else
// $XDG_STATE_HOME/CellForge/logs or ~/.local/state/CellForge/logs.
std::optional<std::string> logs_dir(const EnvLookup& env);

}  // namespace kg::data
