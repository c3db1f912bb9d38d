// What a run of the simulated application sets up around the add-in it
// loads, in place of the user's machine: an account service address that
// answers nothing, so that no request of the add-in leaves this machine.
// The credential store in memory and what it holds are the caller's (the
// add-in's stored session is the add-in's own format).
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace kg::sim::ppt {

// A port of 127.0.0.1 that this process keeps bound, without listening,
// until it ends: a connection to it is refused at once. Made on first use;
// 0 when no socket could be bound.
int closed_local_port();

// Names "https://127.0.0.1:<closed_local_port()>" as "backend" in the
// add-in's settings file `pptx-com-addin.json` in `home`, unless the file
// already names one (the caller's choice stands); the file's other keys
// are kept. Errors: "no_home" (the file is not a JSON object, cannot be
// written, or no port).
Result<void> point_addin_backend_at_closed_port(const std::filesystem::path& home);

// Names the simulated data-sheet program (a full path) as "dataSheetProgram"
// in the same file, unless it names one: the add-in starts it in place of
// korvagraph-data under the test mode.
Result<void> name_simulated_data_sheet(const std::filesystem::path& home, const std::string& program);

}  // namespace kg::sim::ppt
