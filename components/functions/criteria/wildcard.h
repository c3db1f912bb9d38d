// Wildcard patterns of text criteria, exact lookups and SEARCH: "*" any run
// of characters, "?" any one character, "~" makes the next character literal.
// Matching ignores case: both sides are lower-cased.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kg::sheet {

// A compiled pattern: the full lower-case mappings of its literal characters
// (one character may give several, as in the text matched) and the two markers,
// which lie above the last code point so they never equal a character.
using WildcardPattern = std::u32string;
inline constexpr char32_t kWildcardAnyOne = 0x110000;
inline constexpr char32_t kWildcardAnyRun = 0x110001;

WildcardPattern compile_wildcard_pattern(std::string_view text);

struct WildcardMatch {
    bool matched = false;
    std::size_t end = 0;  // text position reached
};

// Greedy scan with one back-tracking point over lower-cased text. Anchored:
// the whole text must be consumed; otherwise a match of a prefix is enough.
WildcardMatch match_wildcard_pattern(const WildcardPattern& pattern, std::u32string_view text,
                                     bool anchored);

// Does the whole text match the pattern (both given as written)?
bool wildcard_full_match(std::string_view pattern, std::string_view text);

struct WildcardFind {
    bool found = false;
    std::size_t position = 0;  // 0-based, in characters of the lower-cased text
};

// The first position at or after `start` where the pattern matches a part of
// the text (SEARCH).
WildcardFind wildcard_search(std::string_view pattern, std::string_view text, std::size_t start);

// True when the text is a pattern: it holds "*" or "?" outside an escape, or
// any "~".
bool text_has_wildcards(std::string_view text);

}  // namespace kg::sheet
