#pragma once

#include <string_view>

namespace kg {

// The release's version number, shared by the add-in (which reports it to
// automation callers and in its log) and the setup program (which names the
// installed build folder after it and compares it with the update feed's).
inline constexpr std::string_view kProductVersion = "1.9.16";

// The spreadsheet program's own version (korvagraph-data --version), which
// kg-sheet reports for the engine it shares with that program.
inline constexpr std::string_view kDataProgramVersion = "0.10.0";

}  // namespace kg
