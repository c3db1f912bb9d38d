// The model's Base64 codec (standard alphabet, "=" padding), used for in-cell
// picture data and for password hashes and salts in saved workbooks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg::sheet {

std::string base64_encode_bytes(std::span<const std::uint8_t> bytes);
// Tab, line feed, form feed, carriage return, blank and "=" are skipped
// wherever they stand, so padding is optional and line breaks are tolerated;
// any other character outside the alphabet makes the text invalid (none).
// Leftover bits at the end are dropped.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace kg::sheet
