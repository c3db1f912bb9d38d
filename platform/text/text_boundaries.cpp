#include "platform/text/text_boundaries.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>

#include "base/utf8.h"
#include "platform/text/break_iterator.h"

namespace kg::platform::text {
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

bool is_line_break(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::vector<std::size_t> grapheme_boundaries(std::u32string_view text) {
    std::vector<std::size_t> out{0};
    if (text.empty()) return out;
    const Utf16 u(text);
    const BreakIterator breaks(UBRK_CHARACTER, u.units);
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
    const BreakIterator breaks(UBRK_WORD, u.units);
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

std::size_t word_piece_at(const std::vector<WordPiece>& pieces, std::size_t index) {
    auto it = std::upper_bound(pieces.begin(), pieces.end(), index,
                               [](std::size_t i, const WordPiece& p) { return i < p.end; });
    return static_cast<std::size_t>(it - pieces.begin());
}

namespace {

// What a word step makes of a piece: a stop of its own (a word, a line
// break), a stop that runs on into the next piece of its kind (punctuation
// and symbols: "..." or "?!" is one stop), or spaces, which belong to the
// stop before them.
enum class StopKind { word, line_break, punctuation, space };

StopKind stop_kind(std::u32string_view text, const WordPiece& piece) {
    if (piece.word) return StopKind::word;
    if (is_line_break(text[piece.begin])) return StopKind::line_break;
    for (std::size_t i = piece.begin; i < piece.end; ++i)
        if (!u_isUWhiteSpace(static_cast<UChar32>(text[i]))) return StopKind::punctuation;
    return StopKind::space;
}

// The stops of a text: each word, each line break and each run of
// punctuation, with the spaces after it (so a stop's end is the next
// stop's start, or the text's end). Leading spaces come as a piece of
// their own, which starts at 0 as the text does.
struct Stop {
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::vector<Stop> word_stops(std::u32string_view text) {
    std::vector<Stop> out;
    StopKind last = StopKind::space;
    for (const WordPiece& piece : word_pieces(text)) {
        const StopKind kind = stop_kind(text, piece);
        const bool joins = !out.empty() && (kind == StopKind::space ||
                                            (kind == StopKind::punctuation && last == StopKind::punctuation));
        if (joins) out.back().end = piece.end;
        else out.push_back({piece.begin, piece.end});
        last = kind;
    }
    return out;
}

}  // namespace

std::size_t word_jump(std::u32string_view text, std::size_t index, bool right) {
    const std::size_t i = std::min(index, text.size());
    const std::vector<Stop> stops = word_stops(text);
    if (right) {
        // To the start of the next stop: past the rest of this word (or
        // punctuation run, or line break) and the spaces after it.
        for (const Stop& s : stops)
            if (s.end > i) return s.end;
        return text.size();
    }
    // To the start of the stop before: back over spaces, then to the start
    // of the word or punctuation run before them.
    for (auto s = stops.rbegin(); s != stops.rend(); ++s)
        if (s->begin < i) return s->begin;
    return 0;
}

std::size_t step_in(const std::vector<std::size_t>& bounds, std::size_t index, bool right) {
    if (right) {
        auto it = std::upper_bound(bounds.begin(), bounds.end(), index);
        return it == bounds.end() ? bounds.back() : *it;
    }
    auto it = std::lower_bound(bounds.begin(), bounds.end(), index);
    return it == bounds.begin() ? 0 : *(it - 1);
}

std::size_t cluster_start_in(const std::vector<std::size_t>& bounds, std::size_t index) {
    auto it = std::upper_bound(bounds.begin(), bounds.end(), index);
    return it == bounds.begin() ? 0 : *(it - 1);
}

std::size_t cluster_start(std::u32string_view text, std::size_t index) {
    return cluster_start_in(grapheme_boundaries(text), std::min(index, text.size()));
}

std::size_t cluster_step(std::u32string_view text, std::size_t index, bool right) {
    return step_in(grapheme_boundaries(text), std::min(index, text.size()), right);
}

std::size_t backspace_in(std::u32string_view text, const std::vector<std::size_t>& bounds, std::size_t index) {
    index = std::min(index, text.size());
    if (index == 0) return 0;
    return backspace_start(text, step_in(bounds, index, false), index);
}

std::size_t backspace_from(std::u32string_view text, std::size_t index) {
    return backspace_in(text, grapheme_boundaries(text), index);
}

}  // namespace kg::platform::text
