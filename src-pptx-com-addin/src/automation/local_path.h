// Paths outside callers give (pictures to insert, presentations to open or
// save): only local files. Refused: empty paths, NUL bytes, network and
// UNC paths ("//host/…", "\\host\…"), URLs ("scheme://…"), the system's
// device and process folders (/dev, /proc, /sys) and the Windows device
// names (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// "not_allowed" with the reason, naming the key the path came in.
OpResult<void> check_local_path(std::string_view key, std::string_view path);

// The folder of this user's renders under the temporary folder `temp`:
// "<temp>/kg-pptx-mcp-<uid>", made with mode 0700; an existing one is used
// only when it is a real folder of this user with no rights for others
// ("not_allowed" otherwise, "io" "could not create <folder>: …" when it
// cannot be made). The program passes the system's temporary folder; tests
// their own, rather than changing TMPDIR under threads that may read the
// environment.
OpResult<std::string> render_folder_in(const std::filesystem::path& temp);

// "<render folder>/<prefix><nanoseconds since 1970>.png". Each call first
// bounds the folder (remove_old_renders with room for the new render).
OpResult<std::string> temporary_picture_path(std::string_view prefix);
// The same under render_folder_in(temp).
OpResult<std::string> temporary_picture_path_in(const std::filesystem::path& temp, std::string_view prefix);

// Renders kept in the folder, and the age past which one is removed.
inline constexpr std::size_t kKeptRenders = 64;
inline constexpr std::int64_t kRenderMaxAgeSeconds = 24 * 60 * 60;

// A name temporary_picture_path gives: "slide-<id>-<n>.png", "chart-<n>.png".
bool is_render_name(std::string_view name);

// Removes renders of the folder older than kRenderMaxAgeSeconds at
// now_seconds (since 1970), and all but the newest keep of the rest. Only
// regular files of this user under a render name are touched: links,
// folders, other names and other users' files stay.
void remove_old_renders(const std::string& folder, std::size_t keep, std::int64_t now_seconds);

}  // namespace kg::addin
