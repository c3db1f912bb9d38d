/*
 * Compiles wildcard text into lower-cased code points and marker values, then matches that form
 * against text lower-cased the same way. Full matching and searching share one matcher and differ
 * in whether the whole text must be consumed.
 */
#include "components/functions/criteria/wildcard.h"

#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using namespace unicode;

// "a~*?" gives "a", a literal "*" and the any-one marker.
WildcardPattern compile_wildcard_pattern(std::string_view text) {
    WildcardPattern pattern;
    pattern.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = next_scalar(text, pos);
        if (cp == U'*') {
            pattern.push_back(kWildcardAnyRun);
        } else if (cp == U'?') {
            pattern.push_back(kWildcardAnyOne);
        } else {
            // "~" escapes whatever follows; a trailing "~" stands for itself.
            if (cp == U'~' && pos < text.size()) cp = next_scalar(text, pos);
            // A literal takes its whole lower-case mapping, as the text it
            // meets does: "İ" is "i" and a combining dot on both sides.
            append_lower(pattern, cp);
        }
    }
    return pattern;
}

WildcardMatch match_wildcard_pattern(const WildcardPattern& pattern, std::u32string_view text,
                                     bool anchored) {
    // With no pattern, an anchored match needs an empty text.
    if (pattern.empty()) return {text.empty() || !anchored, 0};
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t p = 0, t = 0;
    std::size_t star_p = kNone, star_t = 0;
    for (;;) {
        bool mismatch = false;
        while (p < pattern.size()) {
            const char32_t pc = pattern[p];
            if (pc == kWildcardAnyRun) {
                // Only the latest "*" is remembered: what stands before it has already matched as
                // early as possible, so retrying an older one could gain nothing.
                star_p = p++;
                star_t = t;
            } else if (t < text.size() && (pc == kWildcardAnyOne || pc == text[t])) {
                ++p, ++t;
            } else {
                mismatch = true;
                break;
            }
        }
        // Pattern used up but text left over counts as a failure when anchored, which is how a
        // final "*" goes on to eat the rest.
        if (!mismatch && (t == text.size() || !anchored)) return {true, t};
        // Let the last "*" absorb one more character and try again.
        if (star_p == kNone || star_t >= text.size()) return {false, t};
        // For "*ab" on "aab", the first try fails at the second "a"; the star then takes one
        // character and "ab" matches. `star_t` grows on each retry, so the loop ends.
        t = ++star_t;
        p = star_p + 1;
    }
}

bool wildcard_full_match(std::string_view pattern, std::string_view text) {
    return match_wildcard_pattern(compile_wildcard_pattern(pattern), lower_code_points(text), true)
        .matched;
}

WildcardFind wildcard_search(std::string_view pattern, std::string_view text, std::size_t start) {
    const WildcardPattern compiled = compile_wildcard_pattern(pattern);
    const std::u32string lowered = lower_code_points(text);
    // An empty pattern is found at `start` itself, even just past the last character.
    if (compiled.empty()) return {start <= lowered.size(), start};
    const std::u32string_view view(lowered);
    for (std::size_t i = start; i < lowered.size(); ++i) {
        if (match_wildcard_pattern(compiled, view.substr(i), false).matched) return {true, i};
    }
    return {};
}

bool text_has_wildcards(std::string_view text) {
    // Any "~" needs compiling, since "a~*" has to match the text "a*", not its own spelling.
    if (text.find('~') != std::string_view::npos) return true;
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace kg::sheet
