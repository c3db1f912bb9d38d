// Paths outside callers give (pictures to insert, presentations to open or
// save): only local files. Refused: empty paths, NUL bytes, network and
// UNC paths ("//host/…", "\\host\…"), URLs ("scheme://…"), the system's
// device and process folders (/dev, /proc, /sys) and the Windows device
// names (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension).
#pragma once

#include <string>
#include <string_view>

#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// "not_allowed" with the reason, naming the key the path came in.
OpResult<void> check_local_path(std::string_view key, std::string_view path);

// "<temporary folder>/kg-pptx-mcp/<prefix><nanoseconds since 1970>.png",
// the folder made with its parents ("io" "could not create <folder>: …").
OpResult<std::string> temporary_picture_path(std::string_view prefix);

}  // namespace kg::addin
