/*
 * Strips or checks a colour text's prefix, then leaves the digits to hex_uint32, which refuses an
 * empty rest.
 */
#include "base/hex_colour.h"

#include "base/hex_digit.h"

namespace kg {

std::optional<std::uint32_t> typed_hex_colour_number(std::string_view text) {
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Taken only after the '#'s: "+#12" fails, as '#' is no digit.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return hex_uint32(text);
}

std::optional<std::uint32_t> hash_rrggbb_value(std::string_view text) {
    if (text.size() != 7 || text.front() != '#') return std::nullopt;
    return hex_uint32(text.substr(1));
}

}  // namespace kg
