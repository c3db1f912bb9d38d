// Reading a small file that comes from outside (a state file, a stand-in's
// store, a log read back) within a bound on its size: never more than the
// bound and one byte is read, so a file that grew past it, or a device that
// never ends, costs no more than the bound before it is refused.
#pragma once

#include <cstddef>
#include <string>

#include "base/result.h"

namespace kg {

// The file's bytes when it holds at most `max_bytes`. Errors: "not_found"
// (no such file), "too_large" ("'PATH' is larger than N bytes"), "io_error"
// (the path and the system's reason).
Result<std::string> read_file_within(const std::string& path, std::size_t max_bytes);

}  // namespace kg
