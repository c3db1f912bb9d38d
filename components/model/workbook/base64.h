// The model's Base64 (in-cell picture data, password hashes and salts in
// saved workbooks) in the byte vectors the model keeps, over the program's
// one codec.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/base64.h"

namespace kg::sheet {

inline std::string base64_encode_bytes(std::span<const std::uint8_t> bytes) { return kg::base64_encode(bytes); }
// Tab, line feed, form feed, carriage return, blank and "=" are skipped
// wherever they stand, so padding is optional and line breaks are tolerated;
// any other character outside the alphabet makes the text invalid (none).
// Leftover bits at the end are dropped.
inline std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
    auto bytes = kg::base64_decode_lenient(text);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace kg::sheet
