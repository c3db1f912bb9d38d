#include "toolkit/fonts/text_boundaries.h"

#include <unicode/uchar.h>

#include <string>

#include "base/utf8.h"
#include "platform/text/break_iterator.h"

namespace kg::toolkit {
namespace {

// The text in UTF-16 for ICU, with the code-point index of each unit (and
// one past the end). Values that are no scalar value become U+FFFD.
struct Utf16 {
    std::u16string units;
    std::vector<std::size_t> index_of;
    explicit Utf16(std::u32string_view text) {
        units.reserve(text.size());
        index_of.reserve(text.size() + 1);
        for (std::size_t i = 0; i < text.size(); ++i) {
            append_utf16(units, text[i]);
            index_of.resize(units.size(), i);
        }
        index_of.push_back(text.size());
    }
};


bool has_property(char32_t c, UProperty p) { return u_hasBinaryProperty(static_cast<UChar32>(c), p) != 0; }

UGraphemeClusterBreak cluster_kind(char32_t c) {
    return static_cast<UGraphemeClusterBreak>(
        u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK));
}

}  // namespace

std::vector<std::size_t> grapheme_boundaries(std::u32string_view text) {
    std::vector<std::size_t> out{0};
    if (text.empty()) return out;
    const Utf16 u(text);
    const platform::text::BreakIterator breaks(UBRK_CHARACTER, u.units);
    if (!breaks.get()) {
        for (std::size_t i = 1; i <= text.size(); ++i) out.push_back(i);
        return out;
    }
    for (int32_t b = ubrk_next(breaks.get()); b != UBRK_DONE; b = ubrk_next(breaks.get())) {
        const std::size_t at = u.index_of[static_cast<std::size_t>(b)];
        if (at > out.back()) out.push_back(at);
    }
    if (out.back() != text.size()) out.push_back(text.size());
    return out;
}

std::vector<WordPiece> word_pieces(std::u32string_view text) {
    std::vector<WordPiece> out;
    if (text.empty()) return out;
    const Utf16 u(text);
    const platform::text::BreakIterator breaks(UBRK_WORD, u.units);
    if (!breaks.get()) {
        out.push_back({0, text.size(), true});
        return out;
    }
    std::size_t from = 0;
    for (int32_t b = ubrk_next(breaks.get()); b != UBRK_DONE; b = ubrk_next(breaks.get())) {
        const std::size_t at = u.index_of[static_cast<std::size_t>(b)];
        if (at <= from) continue;
        // Rule status below UBRK_WORD_NONE_LIMIT: spaces, punctuation, symbols.
        const bool word = ubrk_getRuleStatus(breaks.get()) >= UBRK_WORD_NONE_LIMIT;
        out.push_back({from, at, word});
        from = at;
    }
    if (from < text.size()) out.push_back({from, text.size(), false});
    return out;
}

std::size_t backspace_start(std::u32string_view text, std::size_t begin, std::size_t end) {
    if (end > text.size() || begin >= end) return begin;
    if (end - begin == 1) return begin;
    // A cluster that holds an emoji or a flag goes whole: its later parts
    // (a skin tone, a joiner, a variation selector, a tag) are no marks the
    // user typed on their own.
    // So does one with a variation selector, a skin tone, the keycap's
    // enclosing mark or a tag: they name a form of the whole ("1" with
    // U+FE0F and U+20E3 is the keycap emoji).
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = text[i];
        if (has_property(c, UCHAR_EXTENDED_PICTOGRAPHIC) || has_property(c, UCHAR_REGIONAL_INDICATOR) ||
            has_property(c, UCHAR_VARIATION_SELECTOR) || has_property(c, UCHAR_EMOJI_MODIFIER) || c == 0x20E3 ||
            (c >= 0xE0020 && c <= 0xE007F))
            return begin;
    }
    switch (cluster_kind(text[end - 1])) {
        case U_GCB_EXTEND:
        case U_GCB_SPACING_MARK:
        case U_GCB_V:
        case U_GCB_T:
            return end - 1;
        default:
            return begin;
    }
}

}  // namespace kg::toolkit
