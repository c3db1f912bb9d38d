/*
 * Splits text into words, decides which are worth checking and which are known, and derives
 * corrections and related words from a word list. The functions share no state: the list and the
 * user's words are passed in on each call. Lookups use the word in ASCII lower case, and
 * suggestions get their capital back only at the end. The suggestion code does not ask whether a
 * word is checked or known, so that decision stays with the caller.
 */
#include "components/engine/cmd/spelling/spell_check.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/cmd/support/edits/object_lists.h"

namespace kg::sheet {
namespace {

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// U+00AA is the first alphabetic character beyond ASCII, so lower values need no ICU lookup.
// Digits and the curly apostrophe U+2019 end a word.
bool is_word_char(char32_t c) {
    return is_ascii_letter(c) || c == '\'' || (c >= 0xAA && u_isUAlphabetic(static_cast<UChar32>(c)));
}

bool is_capital(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && u_isUUppercase(static_cast<UChar32>(c)));
}

// The added "e" restores a letter lost before an ending: "making" without "ing" is "mak", which is
// found as "make".
bool in_list_with_stem(std::string_view stem, const WordList& list) {
    return list.contains(stem) || list.contains(std::string(stem) + "e");
}

}  // namespace

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    std::string current;
    // Inner apostrophes survive, as in "don't". A run of nothing but apostrophes yields no word,
    // but is still cleared so that it cannot leak into the next one.
    const auto flush = [&] {
        const std::size_t first = current.find_first_not_of('\'');
        if (first != std::string::npos) {
            const std::size_t last = current.find_last_not_of('\'');
            words.push_back(current.substr(first, last - first + 1));
        }
        current.clear();
    };
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = next_scalar(text, pos);
        if (pos == start) ++pos;  // never stall on a broken byte
        if (is_word_char(c)) {
            current.append(text.substr(start, pos - start));
        } else {
            flush();
        }
    }
    // A text that ends inside a word has no separator after it, so the last word is stored here.
    flush();
    return words;
}

bool is_checked_word(std::string_view word) {
    const std::u32string chars = utf8_to_utf32(word);
    if (chars.size() < 2) return false;
    // An apostrophe is not a capital, so "IT'S" is still checked.
    if (std::all_of(chars.begin(), chars.end(), is_capital)) return false;
    return std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool is_known_word(std::string_view word, const WordList& list, const std::vector<std::string>& user_words) {
    const std::string lower = kg::ascii_lower(word);
    if (list.contains(lower)) return true;
    // User words must match the whole word; the endings below apply to the word list only.
    for (const std::string& user : user_words)
        if (kg::ascii_iequals(user, word)) return true;
    static constexpr std::array<std::string_view, 8> kEndings{"s", "es", "ed", "ing", "ly", "er", "ers", "'s"};
    const std::string_view view(lower);
    for (const std::string_view ending : kEndings) {
        if (!view.ends_with(ending)) continue;
        const std::string_view stem = view.substr(0, view.size() - ending.size());
        // The minimum of three bytes keeps short words from passing by accident: "ids" leaves "id"
        // and must be in the list itself.
        if (stem.size() >= 3 && in_list_with_stem(stem, list)) return true;
    }
    // "cities" becomes "cit" plus "y", a form the stem test above cannot reach.
    if (view.ends_with("ies") && list.contains(std::string(view.substr(0, view.size() - 3)) + "y")) return true;
    return false;
}

std::vector<std::string> capitalize_first_letters(std::vector<std::string> words, bool capitalize) {
    if (!capitalize) return words;
    for (std::string& word : words) {
        if (word.empty()) continue;
        std::size_t end = 0;
        const char32_t c = next_scalar(word, end);
        icu::UnicodeString first(static_cast<UChar32>(c));
        // The root locale keeps the result independent of the system language; Turkish rules would
        // turn "i" into a dotted capital.
        first.toUpper(icu::Locale::getRoot());
        std::string upper;
        first.toUTF8String(upper);
        word = upper + word.substr(end);
    }
    return words;
}

std::vector<std::string> keep_dictionary_words(std::vector<std::string> candidates, const WordList& words) {
    std::erase_if(candidates, [&](const std::string& c) { return !words.contains(c); });
    return candidates;
}

std::vector<std::string> spelling_suggestions(std::string_view word, const WordList& list) {
    const std::string lower = kg::ascii_lower(word);
    std::vector<std::string> found;
    // A word of n bytes gives 54n + 25 candidates, 295 for five letters, each a full copy, so the
    // length is capped before any are built.
    if (utf8_to_utf32(lower).size() > kMaxSuggestedWordLength) return found;
    const std::size_t n = lower.size();
    std::vector<std::string> candidates;
    const auto keep = [&](std::string candidate) { candidates.push_back(std::move(candidate)); };
    for (std::size_t i = 0; i < n; ++i) keep(lower.substr(0, i) + lower.substr(i + 1));
    // Written as i + 1 < n because n - 1 would wrap around for an empty word.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::string swapped = lower;
        std::swap(swapped[i], swapped[i + 1]);
        keep(swapped);
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            std::string replaced = lower;
            replaced[i] = letter;
            keep(replaced);
        }
    }
    for (std::size_t i = 0; i <= n; ++i) {
        for (char letter = 'a'; letter <= 'z'; ++letter) keep(lower.substr(0, i) + letter + lower.substr(i));
    }
    found = keep_dictionary_words(std::move(candidates), list);
    // Different edits can give the same text, as dropping either "t" of "letter" does. Sorting
    // puts such duplicates side by side, which the next step relies on, and the cut to the maximum
    // must follow both.
    std::sort(found.begin(), found.end());
    dedup_adjacent_texts(found);
    if (found.size() > kMaxSuggestions) found.resize(kMaxSuggestions);
    std::size_t first = 0;
    // The capital is read from the original word, since the lowered copy has lost it: "Teh" can
    // give "The".
    return capitalize_first_letters(std::move(found), !word.empty() && is_capital(next_scalar(word, first)));
}

std::vector<std::string> related_words(std::string_view word, const WordList& list) {
    const std::string lower = kg::ascii_lower(word);
    std::vector<std::string> found;
    if (lower.size() <= 2) return found;
    const std::u32string chars = utf8_to_utf32(lower);
    // The stem drops the last two characters but keeps at least three: "running" gives "runni",
    // "cat" stays whole. Counting characters rather than bytes avoids cutting through a UTF-8
    // sequence.
    const std::size_t stem_chars = std::max<std::size_t>(3, chars.size() >= 2 ? chars.size() - 2 : 0);
    const std::string stem = utf32_to_utf8(std::u32string_view(chars).substr(0, stem_chars));
    for (const std::string& candidate : list.words) {
        if (candidate.starts_with(stem) && candidate != lower && candidate.size() <= lower.size() + 4)
            found.push_back(candidate);
    }
    // Sorting before the cut makes the words kept independent of the order of the list.
    std::sort(found.begin(), found.end());
    if (found.size() > kMaxRelatedWords) found.resize(kMaxRelatedWords);
    return found;
}

}  // namespace kg::sheet
