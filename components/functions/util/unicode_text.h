// The case mapping the worksheet functions share: texts are sequences of
// Unicode scalar values (decoded with base/utf8.h, included here for the
// callers), compared through their lower-case mappings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/unicode_text.h"

namespace kg::sheet::unicode {

// Appends the full lower-case mapping of one character (one character may
// map to several, as U+0130 does).
void append_lower(std::u32string& out, char32_t cp);

// The first character of the lower-case mapping.
char32_t lower_first(char32_t cp);

// The flat list of the lower-case mappings of every character of a text.
std::u32string lower_code_points(std::string_view text);

}  // namespace kg::sheet::unicode
