// What the text functions share: texts as lists of characters (Unicode
// scalar values), character-count arguments and the byte guard of the
// functions that append.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "components/functions/util/args.h"

namespace kg::sheet::text_support {

// 32,767 characters take at most this many bytes; a text built by appending
// that grows beyond it can only end as #VALUE!.
inline constexpr std::size_t kMaxTextBytes = 131'068;

std::u32string to_chars(std::string_view text);
std::string to_utf8(std::u32string_view chars);

// A character count: default when missing; an error passed on; below 0 or
// NaN #VALUE!; above 1,000,000,000 counts as that; truncated.
ValueOr<std::size_t> char_count_arg(FunctionArgs args, std::size_t i, double fallback);

// The text of argument i as characters.
ValueOr<std::u32string> chars_arg(FunctionArgs args, std::size_t i);

}  // namespace kg::sheet::text_support
