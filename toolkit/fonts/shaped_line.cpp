#include "toolkit/fonts/shaped_line.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/utf8.h"
#include "platform/text/script_fallback.h"

namespace kg::toolkit {

namespace {

// Bytes of context taken on each side of a part: the five characters the
// shaper reads on each side, past up to 32 marks between them and the part
// (which platform::text::shape_text leaves out of what it reads: a letter
// under many marks joins across the cut), each of at most four bytes; so
// each call's work stays that of its part.
constexpr std::size_t kContextBytes = (5 + 32) * 4;

bool continues_character(char c) { return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80; }

// The stretch of the context's text the part's runs are shaped in: the part
// and up to kContextBytes on each side, from and to a character's start;
// where the part starts in it. The part alone when the context does not
// hold it.
std::pair<std::string_view, std::size_t> shaping_stretch(std::string_view utf8, const LineContext& context) {
    if (context.text.empty() || context.at > context.text.size() ||
        context.text.size() - context.at < utf8.size() || context.text.substr(context.at, utf8.size()) != utf8)
        return {utf8, 0};
    std::size_t begin = context.at - std::min(context.at, kContextBytes);
    while (begin < context.at && continues_character(context.text[begin])) ++begin;
    const std::size_t line_end = context.at + utf8.size();
    std::size_t end = line_end + std::min(context.text.size() - line_end, kContextBytes);
    while (end > line_end && end < context.text.size() && continues_character(context.text[end])) --end;
    return {context.text.substr(begin, end - begin), context.at - begin};
}

}  // namespace

ShapedLine shape_line(FontSet& fonts, std::size_t family, int weight, bool italic, std::string_view utf8,
                      bool kerning, LineContext context) {
    ShapedLine line;
    if (utf8.empty()) return line;
    const auto [stretch, shift] = shaping_stretch(utf8, context);
    line.right_to_left = platform::text::paragraph_is_right_to_left(utf8);
    // The face of every character, and the byte offset where each starts.
    std::u32string chars;
    std::vector<std::size_t> offsets;
    chars.reserve(utf8.size());
    offsets.reserve(utf8.size() + 1);
    for (std::size_t pos = 0; pos < utf8.size();) {
        offsets.push_back(pos);
        chars.push_back(next_scalar(utf8, pos));
    }
    offsets.push_back(utf8.size());
    const std::vector<GlyphRef> picked = fonts.glyphs(chars, family, weight, italic);
    const std::uint32_t asked = fonts.match_face(family, weight, italic);

    for (const platform::text::DirectionRun& dir : platform::text::visual_runs(utf8)) {
        // Characters of this direction run, cut where the face changes.
        const auto char_index = static_cast<std::size_t>(
            std::lower_bound(offsets.begin(), offsets.end() - 1, dir.begin) - offsets.begin());
        std::vector<ShapedRun> pieces;
        for (std::size_t i = char_index; i < chars.size() && offsets[i] < dir.end; ++i) {
            // A character no face has keeps the asked face (its missing glyph);
            // marks and joiners stay with the face before them.
            std::uint32_t face = picked[i].glyph != 0 ? picked[i].face : asked;
            if (!pieces.empty() && (picked[i].glyph == 0 || platform::text::script_of(chars[i]) ==
                                                                 platform::text::Script::Common)) {
                const ShapedRun& prev = pieces.back();
                if (fonts.face(prev.face).glyph_index(chars[i]) != 0 || picked[i].glyph == 0) face = prev.face;
            }
            if (pieces.empty() || pieces.back().face != face) {
                pieces.push_back({face, dir.right_to_left, offsets[i], offsets[i + 1], {}});
            } else {
                pieces.back().end = offsets[i + 1];
            }
        }
        if (dir.right_to_left) std::reverse(pieces.begin(), pieces.end());
        for (ShapedRun& piece : pieces) {
            piece.glyphs = platform::text::shape_text(fonts.face(piece.face), stretch, piece.begin + shift,
                                                      piece.end + shift, {dir.right_to_left, kerning});
            // Clusters are byte offsets of the line's own text.
            for (platform::text::ShapedGlyph& g : piece.glyphs) g.cluster -= static_cast<std::uint32_t>(shift);
            line.runs.push_back(std::move(piece));
        }
    }
    return line;
}

double shaped_width(FontSet& fonts, const ShapedLine& line, double size) {
    double width = 0;
    for (const ShapedRun& run : line.runs) {
        const double scale = size / fonts.face(run.face).units_per_em();
        std::int64_t units = 0;
        for (const platform::text::ShapedGlyph& g : run.glyphs) units += g.advance;
        width += static_cast<double>(units) * scale;
    }
    return width;
}

}  // namespace kg::toolkit
