// Standard Base64 (RFC 4648 alphabet, "=" padding): screenshots and other
// binary payloads carried inside JSON texts.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace kg {

std::string base64_encode(std::string_view bytes);

// Errors: "invalid_base64" for a character outside the alphabet, a length
// that is not a multiple of four, misplaced padding or non-zero padding bits.
// ASCII white space is not allowed either.
Result<std::string> base64_decode(std::string_view text);

}  // namespace kg
