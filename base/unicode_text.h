// Small text helpers: Unicode white space, splitting at a byte and
// replacing a text's occurrences. Nothing
// here depends on the locale. The ASCII case helpers are base/ascii_text.h's
// and the UTF-8 codec is base/utf8.h (both included here for the callers
// that walk texts with them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_text.h"
#include "base/utf8.h"

namespace kg {

// Unicode White_Space property (tab, line feed, space, NBSP, ideographic
// space, ...).
bool is_unicode_white_space(char32_t c);

// The text without leading and trailing Unicode white space.
std::string_view trim_unicode_space(std::string_view text);

// The pieces between the separator bytes, empty pieces kept: "a,,b" gives
// "a", "", "b"; the empty text gives one empty piece. The pieces view `text`.
std::vector<std::string_view> split_at(std::string_view text, char separator);

// The text with `with` in place of every occurrence of `what`, found from
// the left, each search going on after the last occurrence (so "aaa" with
// "aa" replaced has one occurrence, and a replacement holding `what` is not
// searched again). An empty `what` leaves the text as it is. Bytes compare
// exactly: a case-blind replacement is the find-and-replace command's own.
std::string replace_all(std::string_view text, std::string_view what, std::string_view with);

// The lines of a text (split at line feeds, a carriage return before one
// dropped), trimmed of Unicode white space, the empty ones left out.
std::vector<std::string> trimmed_lines(std::string_view text);

}  // namespace kg
