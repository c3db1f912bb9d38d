// The built-in number formats of spreadsheet packages: ids 0..49 that a
// styles part may use without declaring them, and the first id free for
// custom codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kg::formats::xlsx {

inline constexpr std::uint32_t kFirstCustomNumberFormatId = 164;

// The code of a built-in id; none for an id that is not built in.
std::optional<std::string_view> builtin_number_format(std::uint32_t id);
// The id a writer uses for a code, when it is built in (ids 5..8 are read
// but never chosen).
std::optional<std::uint32_t> builtin_number_format_id(std::string_view code);

}  // namespace kg::formats::xlsx
