// Small readers and writers of the texts the menu model puts into element
// descriptions and selection targets: index texts, number texts and side
// names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg::addin::menu {

// An optional "+" then decimal digits only, within the width; anything else
// (empty, a lone "+", a "-", another character, an overflow) gives none.
std::optional<std::uint32_t> parse_index_u32(std::string_view text);
std::optional<std::uint64_t> parse_index_u64(std::string_view text);

// A whole value below 10^15 in magnitude as an integer, any other value in
// the shortest plain decimal that reads back ("NaN", "inf", "-inf" for the
// values that are no numbers).
std::string number_text(double value);

// The text with every line feed removed.
std::string without_line_feeds(std::string_view text);

// `text` with every leading copy of `prefix` removed.
std::string_view strip_repeated_prefix(std::string_view text, std::string_view prefix);

}  // namespace kg::addin::menu
