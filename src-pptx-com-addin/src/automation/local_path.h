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

// The folder of this user's renders: "<temporary folder>/kg-pptx-mcp-<uid>",
// made with mode 0700; an existing one is used only when it is a real folder
// of this user with no rights for others ("not_allowed" otherwise, "io"
// "could not create <folder>: …" when it cannot be made).
OpResult<std::string> render_folder();

// "<render folder>/<prefix><nanoseconds since 1970>.png".
OpResult<std::string> temporary_picture_path(std::string_view prefix);

}  // namespace kg::addin
