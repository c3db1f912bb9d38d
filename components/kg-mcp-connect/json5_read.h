// JSON5 text (comments, trailing commas, single-quoted strings, unquoted
// keys, hexadecimal and signed numbers) read into a JSON value, as the AI
// clients' configuration files are written by hand.
#pragma once

#include <string_view>

#include "base/json.h"

namespace kg::mcp {

// Configuration files larger than this are not read.
inline constexpr std::size_t max_config_bytes = 16u << 20;
inline constexpr int max_config_depth = 64;

// The value, or an error whose message says what is wrong and where
// ("invalid_json5", or the bounded JSON parser's codes). Infinity and NaN
// have no place in a JSON value and are refused.
Result<Json> parse_json5(std::string_view text);

}  // namespace kg::mcp
