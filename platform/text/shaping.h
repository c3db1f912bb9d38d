// Glyphs of a text as the font's own rules place them (HarfBuzz: Arabic
// joining, marks, ligatures, kerning), and the order of its runs by the
// Unicode bidirectional algorithm (ICU), so right-to-left text reads right
// to left and a mixed text in the order the algorithm gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/font_face.h"

namespace kg::platform::text {

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::int32_t advance = 0;   // design units of the face
    std::int32_t x_offset = 0;  // from the pen, design units
    std::int32_t y_offset = 0;  // upwards, design units
    std::uint32_t cluster = 0;  // byte offset in the text of the first character it shows
};

struct ShapeOptions {
    bool right_to_left = false;
    bool kerning = true;  // the font's kerning (its GPOS kern feature or kern table)
};

// The glyphs of text[begin, end) in `face`, left to right as they are drawn
// (a right-to-left run comes back reversed: its last character's glyph
// first). The characters around the range are the shaping context: the
// shaper reads five on each side, and marks next to the range are passed
// over to the characters of a joining of their own (up to 32 of them), so
// a range cut after a letter under many marks joins it as the whole text
// does. A control character (C0 but the tab, delete, C1) is the face's
// space glyph without advance, as the invisible characters are: it shows
// nothing.
std::vector<ShapedGlyph> shape_text(FontFace& face, std::string_view utf8, std::size_t begin, std::size_t end,
                                    const ShapeOptions& options);

// Whether the text holds a character whose glyph depends on its neighbours
// or that reads right to left: the scripts from Hebrew to Myanmar and
// Khmer (Hebrew, Arabic, Syriac, Thaana, N'Ko, the Indic scripts, Thai,
// Lao, Tibetan), the Hebrew and Arabic presentation forms, the explicit
// direction marks and the conjoining Hangul jamo (a syllable written as its
// jamo is drawn as one). Other text keeps its nominal glyphs in the layouts.
bool needs_shaping(std::string_view utf8);

struct DirectionRun {
    std::size_t begin = 0;  // byte range of the text
    std::size_t end = 0;
    bool right_to_left = false;
    friend bool operator==(const DirectionRun&, const DirectionRun&) = default;
};

// Whether the text holds a character of a right-to-left script or an
// explicit direction mark (the test before reordering: most text has none).
bool has_right_to_left(std::string_view utf8);

// The text's runs of one direction in display order, left to right on the
// line. The paragraph direction is that of its first strong character (left
// to right when it has none); a text without right-to-left characters is
// one left-to-right run.
std::vector<DirectionRun> visual_runs(std::string_view utf8);

// The paragraph direction visual_runs uses: true when the first strong
// character is right to left.
bool paragraph_is_right_to_left(std::string_view utf8);

// Where a text too long for one call of the shaper is best cut into two
// parts shaped apart, at a byte offset in (floor, limit]: `utf8` starts at
// the part being cut (at a cut itself), and only the few characters past
// `limit` are read beyond it. The last place after a line feed, else after
// a space, else between two characters that do not join (cursive joining:
// after an Arabic alef, dal, reh or waw, or a character of no joining
// script, or before one that joins nothing before it), else between any two
// grapheme clusters not after a virama or a zero-width joiner (a conjunct, a
// joined emoji), else after one; never inside a grapheme cluster. 0 when
// there is no such place (a cluster longer than the range). The work is
// linear in `limit`.
std::size_t shaping_cut(std::string_view utf8, std::size_t floor, std::size_t limit);

// The start of the grapheme cluster holding the character at byte `at`
// (`at` where a cluster starts there): `utf8` starts at a cluster's start,
// and only the few characters past `at` are read beyond it. Where a part cut
// for the shaper ends inside a cluster longer than the range shaping_cut
// looks in, the part is cut before the cluster instead. The work is linear
// in `at`.
std::size_t cluster_start(std::string_view utf8, std::size_t at);

// The byte offsets where the text's grapheme clusters start, ascending (0
// the first of a text that is not empty; a letter and the marks on it are
// one cluster). Linear in the text.
std::vector<std::size_t> cluster_starts(std::string_view utf8);

// Where a nonspacing combining mark sits on its base, by its combining
// class: above (the acute, the diaeresis, the macron), below (the dot
// below, the cedilla's kin), elsewhere (an overlay, a mark of a class that
// names no side); None for a character that is no nonspacing mark.
enum class MarkPlace { None, Above, Below, Other };
MarkPlace nonspacing_mark_place(char32_t c);

}  // namespace kg::platform::text
