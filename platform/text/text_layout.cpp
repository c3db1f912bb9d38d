/*
 * Turns UTF-8 text into glyph runs tagged with their line number, then replays them into a sink.
 * At each line start `layout_text` first offers the whole line to the shaper; a line that doesn't
 * need it goes through the loop one character at a time. Both paths append through `add_glyph`,
 * which keeps the runs in ascending line order and the pen position current. `draw` relies on that
 * order to add up line heights in a single pass.
 */
#include "platform/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "platform/text/shaping.h"
#include "platform/text/text_boundaries.h"

namespace kg::platform::text {

namespace {

// Tab is left out because it moves the pen. LF, CR and NEL fall in these ranges too, so the main
// loop must test for line breaks before it asks this.
bool draws_nothing(char32_t c) {
    return (c < 0x20 && c != 0x09) || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

}  // namespace

void TextLayout::draw(GlyphRunSink& sink, float origin_y) const {
    float top = origin_y;
    std::size_t line = 0;
    for (const auto& [run_line, run] : runs_) {
        while (line < run_line) top += lines_[line++].height;
        sink.draw_glyph_run(top + lines_[run_line].baseline, run);
    }
}

Result<TextLayout> layout_text(FontCollection& fonts, const TextRequest& request, std::string_view utf8) {
    const FontMatch primary_match = fonts.first_matching_font(request.family, request.weight, request.style);
    auto primary = fonts.open_face(primary_match.face);
    if (!primary) return primary.error();
    FontFace* face = *primary;

    // Font units to the request's unit: at 2048 units per em and size 16, an advance of 1024
    // becomes 8.
    const double scale = request.size / face->units_per_em();
    LineMetrics metrics;
    metrics.baseline = static_cast<float>(face->ascent() * scale);
    metrics.height = static_cast<float>((face->ascent() + face->descent() + face->line_gap()) * scale);

    TextLayout layout;
    // Even an empty text has one line, and each break adds another, so "a\n" has two. All share
    // the asked face's metrics, also where a fallback face draws.
    layout.lines_.push_back(metrics);
    std::size_t line = 0;
    double x = 0;  // pen position on the line, for tabs
    const double tab_stop = 4 * request.size;

    // Extends the last run only while line, face and shaped flag all stay the same. Runs hold
    // plain face pointers, so the faces must outlive the layout.
    auto add_glyph = [&](FontFace* f, std::uint32_t glyph, float advance, bool shaped = false) {
        if (layout.runs_.empty() || layout.runs_.back().first != line || layout.runs_.back().second.face != f ||
            layout.runs_.back().second.shaped != shaped) {
            GlyphRun run;
            run.face = f;
            run.em_size = request.size;
            run.shaped = shaped;
            layout.runs_.emplace_back(line, std::move(run));
        }
        GlyphRun& run = layout.runs_.back().second;
        run.glyphs.push_back(glyph);
        run.advances.push_back(advance);
        x += advance;
    };

    // A line of a script whose glyphs depend on their neighbours, or that
    // reads right to left, is shaped: its faces chosen per character as
    // below, cut into runs of one face within runs of one direction, in
    // display order.
    const auto shape_line_at = [&](std::size_t begin, std::size_t end) -> Result<bool> {
        // From here on, offsets count bytes from the line's start, not from the start of `utf8`.
        const std::string_view text = utf8.substr(begin, end - begin);
        if (!needs_shaping(text)) return false;
        for (const DirectionRun& dir : visual_runs(text)) {
            std::vector<std::pair<FontFace*, std::pair<std::size_t, std::size_t>>> pieces;
            for (std::size_t pos = dir.begin; pos < dir.end;) {
                const std::size_t at = pos;
                const char32_t c = next_scalar(text, pos);
                FontFace* f = face;
                // Characters that draw nothing never look for a fallback face, so a direction mark
                // the face lacks doesn't bring in another font.
                if (!draws_nothing(c) && face->glyph_index(c) == 0) {
                    if (const auto other = fonts.fallback_face(c, request.weight, request.style)) {
                        auto opened = fonts.open_face(*other);
                        if (!opened) return opened.error();
                        f = *opened;
                    }
                }
                // Marks and joiners stay with the face before them.
                if (!pieces.empty() && pieces.back().first != f && pieces.back().first->glyph_index(c) != 0 &&
                    (c == 0x200C || c == 0x200D || (c >= 0x064B && c <= 0x065F) || (c >= 0x0591 && c <= 0x05C7)))
                    f = pieces.back().first;
                if (pieces.empty() || pieces.back().first != f) pieces.push_back({f, {at, pos}});
                else pieces.back().second.second = pos;
            }
            // Pieces were gathered in reading order. The glyphs inside each already come in
            // display order from `shape_text`, so only the pieces are turned round.
            if (dir.right_to_left) std::reverse(pieces.begin(), pieces.end());
            for (const auto& [f, range] : pieces) {
                // Taken per face, as a fallback face may have a different number of units per em.
                const double scale = request.size / f->units_per_em();
                for (const ShapedGlyph& g : shape_text(*f, text, range.first, range.second, {dir.right_to_left, true}))
                    add_glyph(f, g.glyph, static_cast<float>(g.advance * scale), true);
            }
        }
        return true;
    };
    bool line_start = true;

    for (std::size_t pos = 0; pos < utf8.size();) {
        if (line_start) {
            line_start = false;
            std::size_t end = pos;
            for (std::size_t p = pos; p < utf8.size();) {
                if (is_line_break(next_scalar(utf8, p))) break;
                // Moves only past characters that are no break, so for "ab\ncd" it stops at 2, on
                // the line feed.
                end = p;
            }
            auto shaped = shape_line_at(pos, end);
            if (!shaped) return shaped.error();
            // Leaves the break itself to the code below, which starts the next line. A shaped last
            // line has none, hence the end check before the next read.
            if (*shaped) pos = end;
            if (pos >= utf8.size()) break;
        }
        const char32_t c = next_scalar(utf8, pos);
        if (is_line_break(c)) {
            line_start = true;
            // CR LF is one break; without this the LF would add an empty line.
            if (c == 0x0D && pos < utf8.size() && utf8[pos] == '\n') ++pos;
            layout.lines_.push_back(metrics);
            ++line;
            x = 0;
            continue;
        }
        if (c == 0x09) {
            // The floor plus one always goes to a later stop: at size 10 stops are 40 apart, so x
            // = 25 gets an advance of 15 and x = 40 a full 40.
            const double next = (std::floor(x / tab_stop) + 1) * tab_stop;
            add_glyph(face, face->glyph_index(U' '), static_cast<float>(next - x));
            continue;
        }
        if (draws_nothing(c)) continue;
        FontFace* f = face;
        std::uint32_t glyph = face->glyph_index(c);
        // If no fallback is found, glyph 0 of the asked face is kept and drawn.
        if (glyph == 0) {
            if (const auto other = fonts.fallback_face(c, request.weight, request.style)) {
                auto opened = fonts.open_face(*other);
                if (!opened) return opened.error();
                f = *opened;
                glyph = f->glyph_index(c);
            }
        }
        const double advance = static_cast<double>(f->advance(glyph)) * request.size / f->units_per_em();
        add_glyph(f, glyph, static_cast<float>(advance));
    }
    return layout;
}

}  // namespace kg::platform::text
