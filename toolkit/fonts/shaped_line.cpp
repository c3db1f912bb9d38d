#include "toolkit/fonts/shaped_line.h"

#include <algorithm>

#include "base/utf8.h"
#include "platform/text/script_fallback.h"

namespace kg::toolkit {

ShapedLine shape_line(FontSet& fonts, std::size_t family, int weight, bool italic, std::string_view utf8,
                      bool kerning) {
    ShapedLine line;
    if (utf8.empty()) return line;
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
            piece.glyphs = platform::text::shape_text(fonts.face(piece.face), utf8, piece.begin, piece.end,
                                                      {dir.right_to_left, kerning});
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
