#include "toolkit/fonts/shaped_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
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

char32_t code_point_at(std::string_view utf8, std::size_t at) {
    if (at >= utf8.size()) return 0;
    return next_scalar(utf8, at);
}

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

// The gap between a base's ink and a mark stacked on it, and between two
// stacked marks, as a fraction of the mark face's em.
constexpr double kMarkGap = 0.05;

// A run that starts with nonspacing marks whose base letter is the last
// cluster of the run before it in another face (the base's face lacks the
// marks): the marks' face has no anchor for that letter, so its shaper
// placed them for no base, each where its design puts it, and two marks
// above one letter fell on each other. They are placed as a shaper without
// anchors does: no advance of their own, each centred over the base's
// advance, the first above (below) the base's ink unless its design already
// clears it, each further one on the one before it with a small gap. A mark
// of another class is centred only. `pieces` are one direction run's in
// logical order, clusters bytes of `utf8`.
void stack_marks_from_other_face(FontSet& fonts, std::string_view utf8, std::vector<ShapedRun>& pieces) {
    for (std::size_t r = 1; r < pieces.size(); ++r) {
        ShapedRun& run = pieces[r];
        const ShapedRun& before = pieces[r - 1];
        if (run.face == before.face || before.glyphs.empty() || run.glyphs.empty()) continue;
        if (platform::text::nonspacing_mark_place(code_point_at(utf8, run.begin)) == platform::text::MarkPlace::None)
            continue;
        // The base: the glyphs of the run's last cluster before it.
        std::uint32_t base_cluster = 0;
        for (const platform::text::ShapedGlyph& g : before.glyphs) base_cluster = std::max(base_cluster, g.cluster);
        platform::text::FontFace& base_face = fonts.face(before.face);
        platform::text::FontFace& mark_face = fonts.face(run.face);
        const double k = static_cast<double>(mark_face.units_per_em()) / std::max(1, base_face.units_per_em());
        double base_advance = 0, base_top = 0, base_bottom = 0;
        bool inked = false;
        for (const platform::text::ShapedGlyph& g : before.glyphs) {
            if (g.cluster != base_cluster) continue;
            base_advance += g.advance;
            const platform::text::GlyphInk ink = base_face.ink(g.glyph);
            if (ink.empty()) continue;
            base_top = inked ? std::max(base_top, double(ink.y_max + g.y_offset)) : ink.y_max + g.y_offset;
            base_bottom = inked ? std::min(base_bottom, double(ink.y_min + g.y_offset)) : ink.y_min + g.y_offset;
            inked = true;
        }
        base_advance *= k;
        double top = base_top * k, bottom = base_bottom * k;
        const double gap = kMarkGap * mark_face.units_per_em();
        bool above_first = true, below_first = true;
        // The run's leading marks, and the glyphs that show them in logical
        // order (a right-to-left run holds them last). The shaper puts marks
        // in their canonical order (those below before those above) and may
        // give them one cluster: each glyph's place is its own character's.
        std::vector<char32_t> leading;
        std::size_t marks_end = run.begin;
        for (std::size_t pos = run.begin; pos < run.end;) {
            const char32_t c = next_scalar(utf8, pos);
            if (platform::text::nonspacing_mark_place(c) == platform::text::MarkPlace::None) break;
            leading.push_back(c);
            marks_end = pos;
        }
        std::vector<std::size_t> marks;
        for (std::size_t n = 0; n < run.glyphs.size(); ++n) {
            const std::size_t i = run.right_to_left ? run.glyphs.size() - 1 - n : n;
            if (run.glyphs[i].cluster < marks_end) marks.push_back(i);
        }
        std::unordered_map<std::uint32_t, platform::text::MarkPlace> places;  // by each mark's own glyph
        for (const char32_t c : leading) places.emplace(mark_face.glyph_index(c), platform::text::nonspacing_mark_place(c));
        const auto place_of = [&](const platform::text::ShapedGlyph& g) {
            if (const auto it = places.find(g.glyph); it != places.end()) return it->second;
            return platform::text::nonspacing_mark_place(code_point_at(utf8, g.cluster));
        };
        for (const std::size_t i : marks) run.glyphs[i].advance = 0;
        // The run's start is the base's end (left to right) or its start
        // (right to left): the base spans [-advance, 0] or [width, width +
        // advance] from the run's start, width the run's own advance; pens
        // are where each glyph starts.
        std::vector<std::int64_t> pens(run.glyphs.size() + 1, 0);
        for (std::size_t j = 0; j < run.glyphs.size(); ++j) pens[j + 1] = pens[j] + run.glyphs[j].advance;
        const double width = static_cast<double>(pens.back());
        const double base_centre = run.right_to_left ? width + base_advance / 2 : -base_advance / 2;
        for (const std::size_t i : marks) {
            platform::text::ShapedGlyph& g = run.glyphs[i];
            const platform::text::GlyphInk ink = mark_face.ink(g.glyph);
            if (ink.empty()) continue;
            const auto pen = pens[i];
            g.x_offset = static_cast<std::int32_t>(
                std::lround(base_centre - static_cast<double>(pen) - (ink.x_min + ink.x_max) / 2.0));
            switch (place_of(g)) {
                case platform::text::MarkPlace::Above: {
                    double y = top + gap - ink.y_min;
                    if (above_first) y = std::max(0.0, y);
                    above_first = false;
                    g.y_offset = static_cast<std::int32_t>(std::lround(y));
                    top = g.y_offset + ink.y_max;
                    break;
                }
                case platform::text::MarkPlace::Below: {
                    double y = bottom - gap - ink.y_max;
                    if (below_first) y = std::min(0.0, y);
                    below_first = false;
                    g.y_offset = static_cast<std::int32_t>(std::lround(y));
                    bottom = g.y_offset + ink.y_min;
                    break;
                }
                default:
                    g.y_offset = 0;
                    break;
            }
        }
    }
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
        // The face of the last character that is no nonspacing mark.
        std::optional<std::uint32_t> base_face;
        for (std::size_t i = char_index; i < chars.size() && offsets[i] < dir.end; ++i) {
            // A character no face has keeps the asked face (its missing glyph);
            // marks stay with the face before them, and joiners, spaces and
            // the rest of no script with the face of the character before
            // them that is no mark: not with the face of marks drawn from
            // another face over a letter (a space after "e" and three acutes
            // the letter's face lacks took the marks' face and its width).
            const bool mark = platform::text::nonspacing_mark_place(chars[i]) != platform::text::MarkPlace::None;
            std::uint32_t face = picked[i].glyph != 0 ? picked[i].face : asked;
            if (!pieces.empty() && (picked[i].glyph == 0 || platform::text::script_of(chars[i]) ==
                                                                 platform::text::Script::Common)) {
                const std::uint32_t before = mark || !base_face ? pieces.back().face : *base_face;
                if (fonts.face(before).glyph_index(chars[i]) != 0 || picked[i].glyph == 0) face = before;
            }
            if (!mark) base_face = face;
            if (pieces.empty() || pieces.back().face != face) {
                pieces.push_back({face, dir.right_to_left, offsets[i], offsets[i + 1], {}});
            } else {
                pieces.back().end = offsets[i + 1];
            }
        }
        for (ShapedRun& piece : pieces) {
            piece.glyphs = platform::text::shape_text(fonts.face(piece.face), stretch, piece.begin + shift,
                                                      piece.end + shift, {dir.right_to_left, kerning});
            // Clusters are byte offsets of the line's own text.
            for (platform::text::ShapedGlyph& g : piece.glyphs) g.cluster -= static_cast<std::uint32_t>(shift);
        }
        stack_marks_from_other_face(fonts, utf8, pieces);
        if (dir.right_to_left) std::reverse(pieces.begin(), pieces.end());
        for (ShapedRun& piece : pieces) line.runs.push_back(std::move(piece));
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
