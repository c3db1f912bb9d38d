// Random bytes from the system (getrandom) as lower-case hex text: secrets
// and unguessable file names.
#pragma once

#include <cstddef>
#include <string>

#include "base/result.h"

namespace kg {

// 2 * byte_count hex digits. Errors: "no_random" with the system's reason.
Result<std::string> random_hex(std::size_t byte_count);

}  // namespace kg
