// Colour texts read as 0xRRGGBB numbers. Each reader is the rule of the
// texts it is given; a file format's own colour attributes (an ARGB
// attribute, a theme's value) keep their readers beside the format.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kg {

// A colour number as it is typed to a command or toolbar: any number of
// leading '#', one optional '+', then hex digits of either case whose value
// fits in 32 bits (the caller keeps what it needs, often the low 24 bits).
// None for anything else, surrounding blanks included.
std::optional<std::uint32_t> typed_hex_colour_number(std::string_view text);

// Exactly "#RRGGBB": one '#' and six hex digits of either case.
std::optional<std::uint32_t> hash_rrggbb_value(std::string_view text);

}  // namespace kg
