// Loading and saving native JSON workbook files.
//
// Saving never loses the previous file: the text goes to "<path>.zrtmp" in
// the same folder, is flushed to the disk, and only then renamed over the
// target; on any failure the temporary file is removed and the old file is
// left as it was.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet::io {

// Files larger than this are refused before reading.
inline constexpr std::uint64_t kMaxWorkbookFileBytes = std::uint64_t{2} << 30;  // 2 GiB

// Errors: "not_found" / "io_error" for the file system, "file_too_large",
// "invalid_workbook_json" with the reader's text ("... at line L column C").
kg::Result<Workbook> load_workbook_json_file(const std::string& path);
// Errors: the writer's or "io_error".
kg::Result<void> save_workbook_json_file(const Workbook& workbook, const std::string& path);
// The same for bytes already made (the writer's output).
kg::Result<void> replace_file_contents(const std::string& path, std::string_view bytes);

}  // namespace kg::sheet::io
