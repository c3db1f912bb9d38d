#include "platform/text/shaping.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <hb-ft.h>
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include "base/utf8.h"
#include "platform/text/break_iterator.h"

namespace kg::platform::text {

namespace {

bool is_right_to_left_class(UCharDirection d) {
    return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC || d == U_RIGHT_TO_LEFT_EMBEDDING ||
           d == U_RIGHT_TO_LEFT_OVERRIDE || d == U_RIGHT_TO_LEFT_ISOLATE;
}

// A text in UTF-16 for ICU, with the byte offset of every unit (both of a
// surrogate pair: its character's) and the text's length after them.
struct Utf16Text {
    std::u16string units;
    std::vector<std::size_t> byte_of;
};

Utf16Text utf16_with_offsets(std::string_view utf8) {
    std::u16string units;
    std::vector<std::size_t> byte_of;
    units.reserve(utf8.size());
    byte_of.reserve(utf8.size() + 1);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t at = pos;
        append_utf16(units, next_scalar(utf8, pos));
        byte_of.resize(units.size(), at);
    }
    byte_of.push_back(utf8.size());
    return Utf16Text{std::move(units), std::move(byte_of)};
}

// The character before byte `pos` (a character's start) and where it starts.
char32_t scalar_before(std::string_view utf8, std::size_t& pos) {
    std::size_t at = pos - 1;
    while (at > 0 && pos - at < 4 && (static_cast<std::uint8_t>(utf8[at]) & 0xC0) == 0x80) --at;
    std::size_t read = at;
    const char32_t c = next_scalar(utf8, read);
    // A broken sequence reads as one byte: the character is the last byte.
    if (read != pos) {
        at = pos - 1;
        read = at;
        pos = at;
        return next_scalar(utf8, read);
    }
    pos = at;
    return c;
}

UJoiningType joining_type(char32_t c) {
    return static_cast<UJoiningType>(u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_JOINING_TYPE));
}

// How many characters of no joining of their own (marks, format
// characters) the joining of their neighbours is looked for past: marks
// between two letters do not part them; past a longer run of them the two
// sides are taken to join.
constexpr int kMostTransparent = 32;

// Whether the characters on the two sides of byte `at` (a character's
// start, past 0 and below the text's end) may join each other: the nearest
// one before that joins towards the next (dual, left-joining or
// join-causing), the nearest one after that joins towards the one before
// (dual, right-joining or join-causing), transparent characters between.
// Where the text read ends first, they may.
bool joins_across(std::string_view utf8, std::size_t at) {
    UJoiningType before = U_JT_TRANSPARENT;
    std::size_t pos = at;
    for (int i = 0; i < kMostTransparent && pos > 0 && before == U_JT_TRANSPARENT; ++i)
        before = joining_type(scalar_before(utf8, pos));
    if (before == U_JT_TRANSPARENT) return true;
    if (before != U_JT_DUAL_JOINING && before != U_JT_LEFT_JOINING && before != U_JT_JOIN_CAUSING) return false;
    UJoiningType after = U_JT_TRANSPARENT;
    pos = at;
    for (int i = 0; i < kMostTransparent && pos < utf8.size() && after == U_JT_TRANSPARENT; ++i)
        after = joining_type(next_scalar(utf8, pos));
    if (after == U_JT_TRANSPARENT) return true;
    return after == U_JT_DUAL_JOINING || after == U_JT_RIGHT_JOINING || after == U_JT_JOIN_CAUSING;
}

// Whether a character binds the next to it across a cluster boundary:
// a virama (the next consonant takes its conjunct form) or a zero-width
// joiner.
bool binds_next(char32_t c) {
    return c == 0x200D || u_getCombiningClass(static_cast<UChar32>(c)) == 9;
}

// Whether a grapheme cluster starts with the character at `at` (a
// character's start, below the text's end) after a space or a line feed:
// unless it extends the cluster before it.
bool starts_cluster_after_space(std::string_view utf8, std::size_t at) {
    std::size_t pos = at;
    const auto kind = static_cast<UGraphemeClusterBreak>(
        u_getIntPropertyValue(static_cast<UChar32>(next_scalar(utf8, pos)), UCHAR_GRAPHEME_CLUSTER_BREAK));
    return kind != U_GCB_EXTEND && kind != U_GCB_ZWJ && kind != U_GCB_SPACING_MARK;
}

// The grapheme cluster boundaries of a text's start, up to byte `at` and a
// few characters past it (the next character decides whether a cluster
// ends at `at`), by ICU over the text in UTF-16. No iterator where ICU
// makes none.
class ClusterBreaks {
public:
    ClusterBreaks(std::string_view utf8, std::size_t at) : text_(text_to(utf8, at)), breaks_(UBRK_CHARACTER, text_.units) {}
    UBreakIterator* iterator() const { return breaks_.get(); }
    // The byte offset of a unit (a boundary the iterator gave).
    std::size_t byte_of(int32_t unit) const { return text_.byte_of[static_cast<std::size_t>(unit)]; }
    // The first unit at or past byte `at`.
    int32_t unit_at(std::size_t at) const {
        return static_cast<int32_t>(std::lower_bound(text_.byte_of.begin(), text_.byte_of.end(), at) -
                                    text_.byte_of.begin());
    }

private:
    static Utf16Text text_to(std::string_view utf8, std::size_t at) {
        std::size_t end = at;
        for (int i = 0; i < 4 && end < utf8.size(); ++i) next_scalar(utf8, end);
        return utf16_with_offsets(utf8.substr(0, end));
    }
    Utf16Text text_;
    BreakIterator breaks_;
};

}  // namespace

std::size_t shaping_cut(std::string_view utf8, std::size_t floor, std::size_t limit) {
    // A cut is at a lead byte (not inside a character, nor between the
    // bytes of a broken one) before the text's end.
    const auto inside = [&utf8](std::size_t at) { return (static_cast<std::uint8_t>(utf8[at]) & 0xC0) == 0x80; };
    limit = std::min(limit, utf8.size() - std::min<std::size_t>(utf8.size(), 1));
    while (limit > floor && inside(limit)) --limit;
    if (floor >= limit) return 0;
    // After the last line feed, else the last space, whose next character
    // starts a cluster (a space, a line feed: no cluster goes on past them
    // but by a mark).
    for (const char wanted : {'\n', ' '}) {
        std::size_t at = limit;
        while (at > floor) {
            const std::size_t found = utf8.substr(0, at).rfind(wanted);
            if (found == std::string_view::npos || found < floor) break;
            const std::size_t cut = found + 1;
            if (cut <= limit && !inside(cut) && (wanted == '\n' || starts_cluster_after_space(utf8, cut)))
                return cut;
            at = found;
        }
    }
    // The clusters of the part up to the limit, from its start (a cluster's).
    const ClusterBreaks clusters(utf8, limit);
    if (!clusters.iterator()) return 0;
    std::size_t unjoined = 0, any = 0, bound = 0;
    for (int32_t unit = ubrk_following(clusters.iterator(), std::max(clusters.unit_at(floor), 1) - 1);
         unit != UBRK_DONE; unit = ubrk_next(clusters.iterator())) {
        const std::size_t at = clusters.byte_of(unit);
        if (at > limit) break;
        if (at <= floor || inside(at)) continue;
        bound = at;
        std::size_t before = at;
        if (binds_next(scalar_before(utf8, before))) continue;
        any = at;
        if (!joins_across(utf8, at)) unjoined = at;
    }
    return unjoined != 0 ? unjoined : any != 0 ? any : bound;
}

std::size_t cluster_start(std::string_view utf8, std::size_t at) {
    const auto inside = [&utf8](std::size_t pos) { return (static_cast<std::uint8_t>(utf8[pos]) & 0xC0) == 0x80; };
    if (at >= utf8.size()) return utf8.size();
    while (at > 0 && inside(at)) --at;
    if (at == 0) return 0;
    const ClusterBreaks clusters(utf8, at);
    if (!clusters.iterator()) return 0;
    const int32_t found = ubrk_preceding(clusters.iterator(), clusters.unit_at(at) + 1);
    // At a lead byte, as shaping_cut's cuts: a broken sequence's bytes stay together.
    std::size_t start = found == UBRK_DONE ? 0 : clusters.byte_of(found);
    while (start > 0 && inside(start)) --start;
    return start;
}

std::vector<std::size_t> cluster_starts(std::string_view utf8) {
    std::vector<std::size_t> starts;
    if (utf8.empty()) return starts;
    starts.push_back(0);
    const ClusterBreaks clusters(utf8, utf8.size());
    if (!clusters.iterator()) return starts;
    // The last walk back to a lead byte: from where, and where it ended.
    std::size_t walked_from = 0, walked_to = 0;
    for (int32_t unit = ubrk_following(clusters.iterator(), 0); unit != UBRK_DONE;
         unit = ubrk_next(clusters.iterator())) {
        // At a lead byte, as cluster_start: a broken sequence's bytes stay together.
        // A walk that reaches where the last one began ends where it did: a
        // run of stray continuation bytes (each a character of its own) is
        // walked once, not once for each of its bytes.
        std::size_t at = clusters.byte_of(unit);
        const std::size_t from = at;
        while (at > 0 && at < utf8.size() && (static_cast<std::uint8_t>(utf8[at]) & 0xC0) == 0x80) {
            if (at == walked_from) {
                at = walked_to;
                break;
            }
            --at;
        }
        walked_from = from;
        walked_to = at;
        if (at < utf8.size() && at > starts.back()) starts.push_back(at);
    }
    return starts;
}

namespace {

// The characters of context HarfBuzz reads on each side of the range it
// shapes (the joining of letters across the range's edges).
constexpr int kShaperContext = 5;

bool is_transparent(char32_t c) { return joining_type(c) == U_JT_TRANSPARENT; }

// A control character (C0 but the tab, delete, C1): it shows nothing, as on
// the grid, where a layout draws no glyph for it.
bool shows_nothing_of_its_own(char32_t c) { return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F); }

// The context on one side of text[begin, end) as the shaper is to read it:
// the nearest kShaperContext characters of a joining of their own (marks
// and the like left out: a letter's joining passes over them, so a letter
// under many marks still joins one across the edge, as in the whole text),
// looked for past at most kMostTransparent others, in the text's order.
// Nothing where the nearest kShaperContext characters have none to leave
// out: the shaper reads the text itself.
std::optional<std::string> context_without_marks(std::string_view utf8, std::size_t at, bool before) {
    std::array<std::pair<std::size_t, std::size_t>, kShaperContext> kept;  // byte ranges, nearest first
    std::size_t count = 0;
    bool left_out = false;
    int passed = 0;
    for (std::size_t pos = at; count < kept.size();) {
        if (before ? pos == 0 : pos >= utf8.size()) break;
        std::size_t from = pos, to = pos;
        char32_t c = 0;
        if (before) {
            c = scalar_before(utf8, from);
            pos = from;
        } else {
            c = next_scalar(utf8, to);
            pos = to;
        }
        if (is_transparent(c)) {
            // Within the shaper's own reach, a left-out character changes what it reads.
            if (static_cast<int>(count) + passed < kShaperContext) left_out = true;
            if (++passed > kMostTransparent) break;
            continue;
        }
        kept[count++] = {from, to};
    }
    if (!left_out) return std::nullopt;
    if (before) std::reverse(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count));
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out.append(utf8.substr(kept[i].first, kept[i].second - kept[i].first));
    return out;
}

}  // namespace

std::vector<ShapedGlyph> shape_text(FontFace& face, std::string_view utf8, std::size_t begin, std::size_t end,
                                    const ShapeOptions& options) {
    std::vector<ShapedGlyph> out;
    end = std::min(end, utf8.size());
    if (begin >= end) return out;
    auto* font = static_cast<hb_font_t*>(face.harfbuzz_font());
    if (!font) return out;
    // Where the context holds marks next to the range, the shaper is given
    // the range between its context without them, and its clusters are
    // moved back to the text's offsets.
    const std::optional<std::string> before = context_without_marks(utf8, begin, true);
    const std::optional<std::string> after = context_without_marks(utf8, end, false);
    std::string joined;
    std::string_view given = utf8;
    std::size_t given_begin = begin;
    if (before || after) {
        const std::string_view pre = before ? std::string_view(*before) : utf8.substr(0, begin);
        const std::string_view post = after ? std::string_view(*after) : utf8.substr(end);
        // The text's own context on a side with no marks to leave out: so
        // many characters as the shaper reads (a few bytes).
        std::size_t pre_from = before ? 0 : pre.size();
        for (int i = 0; !before && i < kShaperContext && pre_from > 0; ++i) (void)scalar_before(pre, pre_from);
        std::size_t post_to = after ? post.size() : 0;
        for (int i = 0; !after && i < kShaperContext && post_to < post.size(); ++i) (void)next_scalar(post, post_to);
        joined.reserve(pre.size() - pre_from + (end - begin) + post_to);
        joined.append(pre.substr(pre_from));
        joined.append(utf8.substr(begin, end - begin));
        joined.append(post.substr(0, post_to));
        given_begin = pre.size() - pre_from;
        given = joined;
    }
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, given.data(), static_cast<int>(given.size()), static_cast<unsigned>(given_begin),
                       static_cast<int>(end - begin));
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, options.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_feature_t no_kern{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(font, buffer, options.kerning ? nullptr : &no_kern, options.kerning ? 0 : 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    const auto moved = static_cast<std::uint32_t>(begin - given_begin);
    std::optional<std::uint32_t> space;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint32_t cluster = info[i].cluster + moved;
        std::size_t at = cluster;
        if (cluster < utf8.size() && shows_nothing_of_its_own(next_scalar(utf8, at))) {
            // A control character draws as the shaper draws the invisible
            // ones: the face's space glyph without advance, never its
            // missing glyph (a box the text does not show).
            if (!space) space = face.glyph_index(U' ');
            out.push_back({*space, 0, 0, 0, cluster});
            continue;
        }
        out.push_back({info[i].codepoint, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset, cluster});
    }
    hb_buffer_destroy(buffer);
    return out;
}

bool needs_shaping(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (static_cast<unsigned char>(utf8[pos]) < 0xD6) {
            ++pos;
            continue;
        }
        const char32_t c = next_scalar(utf8, pos);
        if ((c >= 0x0590 && c <= 0x0FFF) || (c >= 0x1000 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF) ||
            (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) || c == 0x200E || c == 0x200F ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
            // Conjoining Hangul jamo: a leading consonant, a vowel and a
            // final consonant make one syllable only as the font composes them.
            (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF))
            return true;
    }
    return false;
}

bool has_right_to_left(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Every right-to-left character and mark lies at or above U+0590.
        if (static_cast<unsigned char>(utf8[pos]) < 0xD6) {
            ++pos;
            continue;
        }
        if (is_right_to_left_class(u_charDirection(static_cast<UChar32>(next_scalar(utf8, pos))))) return true;
    }
    return false;
}

bool paragraph_is_right_to_left(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const UCharDirection d = u_charDirection(static_cast<UChar32>(next_scalar(utf8, pos)));
        if (d == U_LEFT_TO_RIGHT) return false;
        if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return true;
    }
    return false;
}

std::vector<DirectionRun> visual_runs(std::string_view utf8) {
    if (utf8.empty()) return {};
    if (!has_right_to_left(utf8)) return {{0, utf8.size(), false}};
    const auto [units, byte_of] = utf16_with_offsets(utf8);
    UErrorCode error = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(units.size()), 0, &error);
    std::vector<DirectionRun> runs;
    if (U_SUCCESS(error))
        ubidi_setPara(bidi, reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()),
                      UBIDI_DEFAULT_LTR, nullptr, &error);
    const int32_t count = U_SUCCESS(error) ? ubidi_countRuns(bidi, &error) : 0;
    for (int32_t i = 0; U_SUCCESS(error) && i < count; ++i) {
        int32_t start = 0, length = 0;
        const UBiDiDirection d = ubidi_getVisualRun(bidi, i, &start, &length);
        runs.push_back({byte_of[static_cast<std::size_t>(start)], byte_of[static_cast<std::size_t>(start + length)],
                        d == UBIDI_RTL});
    }
    if (bidi) ubidi_close(bidi);
    if (U_FAILURE(error) || runs.empty()) return {{0, utf8.size(), false}};
    return runs;
}

MarkPlace nonspacing_mark_place(char32_t c) {
    const auto code = static_cast<UChar32>(c);
    if (u_charType(code) != U_NON_SPACING_MARK) return MarkPlace::None;
    switch (u_getCombiningClass(code)) {
        case 214:  // attached above
        case 216:  // attached above right
        case 228:  // above left
        case 230:  // above
        case 232:  // above right
        case 234:  // double above
            return MarkPlace::Above;
        case 202:  // attached below
        case 218:  // below left
        case 220:  // below
        case 222:  // below right
        case 233:  // double below
            return MarkPlace::Below;
        default:
            return MarkPlace::Other;
    }
}

}  // namespace kg::platform::text
