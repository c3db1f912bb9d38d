// A text laid out on one line per hard line break (no wrapping), as glyph
// runs: the stand-in for the system's text layout that the text measurer
// draws through its glyph-run sink.
//
// Lines break at LF, CR, CR LF, VT, FF, NEL, U+2028 and U+2029. A tab
// advances to the next multiple of 4 em from the line start. Other control
// characters and zero-width format characters draw nothing. A character the
// asked face lacks takes its glyph from a fallback family (font_collection.h)
// and otherwise the asked face's missing glyph. Glyphs keep their nominal
// advances (no ligatures, no kerning), except on a line that needs shaping
// (`needs_shaping` of shaping.h: Hebrew, Arabic, the Indic scripts, Thai,
// direction marks...): it is shaped run by run of one face and direction
// (HarfBuzz, the font's own kerning included) and its runs come in display
// order, so its advances are those of the drawn glyphs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/text/font_collection.h"

namespace kg::platform::text {

struct GlyphRun {
    FontFace* face = nullptr;
    double em_size = 0;
    std::vector<std::uint32_t> glyphs;
    std::vector<float> advances;  // one per glyph, in the unit of em_size
    bool shaped = false;          // advances from shaping (the font's kerning in them)
};

struct LineMetrics {
    float height = 0;    // the line's advance to the next line
    float baseline = 0;  // from the line's top
};

class GlyphRunSink {
public:
    virtual ~GlyphRunSink() = default;
    virtual void draw_glyph_run(float baseline_origin_y, const GlyphRun& run) = 0;
};

struct TextRequest {
    std::size_t family = 0;  // from FontCollection::find_family
    int weight = 400;
    FontStyle style = FontStyle::Normal;
    double size = 0;  // em size; every length is in its unit
};

class TextLayout {
public:
    const std::vector<LineMetrics>& line_metrics() const { return lines_; }
    // Sends every run, line by line, with its baseline relative to origin_y.
    void draw(GlyphRunSink& sink, float origin_y) const;

private:
    friend Result<TextLayout> layout_text(FontCollection&, const TextRequest&, std::string_view);
    std::vector<LineMetrics> lines_;
    std::vector<std::pair<std::size_t, GlyphRun>> runs_;  // (line, run)
};

// Errors: "font_error" when a face cannot be opened.
Result<TextLayout> layout_text(FontCollection& fonts, const TextRequest& request, std::string_view utf8);

}  // namespace kg::platform::text
