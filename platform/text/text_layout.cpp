#include "platform/text/text_layout.h"

#include <cmath>

#include "base/utf8.h"

namespace kg::platform::text {

namespace {

bool is_line_break(char32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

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

    const double scale = request.size / face->units_per_em();
    LineMetrics metrics;
    metrics.baseline = static_cast<float>(face->ascent() * scale);
    metrics.height = static_cast<float>((face->ascent() + face->descent() + face->line_gap()) * scale);

    TextLayout layout;
    layout.lines_.push_back(metrics);
    std::size_t line = 0;
    double x = 0;  // pen position on the line, for tabs
    const double tab_stop = 4 * request.size;

    auto add_glyph = [&](FontFace* f, std::uint32_t glyph, float advance) {
        if (layout.runs_.empty() || layout.runs_.back().first != line || layout.runs_.back().second.face != f) {
            GlyphRun run;
            run.face = f;
            run.em_size = request.size;
            layout.runs_.emplace_back(line, std::move(run));
        }
        GlyphRun& run = layout.runs_.back().second;
        run.glyphs.push_back(glyph);
        run.advances.push_back(advance);
        x += advance;
    };

    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = next_scalar(utf8, pos);
        if (is_line_break(c)) {
            if (c == 0x0D && pos < utf8.size() && utf8[pos] == '\n') ++pos;
            layout.lines_.push_back(metrics);
            ++line;
            x = 0;
            continue;
        }
        if (c == 0x09) {
            const double next = (std::floor(x / tab_stop) + 1) * tab_stop;
            add_glyph(face, face->glyph_index(U' '), static_cast<float>(next - x));
            continue;
        }
        if (draws_nothing(c)) continue;
        FontFace* f = face;
        std::uint32_t glyph = face->glyph_index(c);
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
