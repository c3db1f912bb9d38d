// Chart texts in scripts whose glyphs join or that read right to left are
// measured as they are drawn: their lines shaped (HarfBuzz), not summed from
// each character's nominal glyph. The expected widths are HarfBuzz's own
// advances of the same face, summed on the measurer's grid of 1/8.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <hb.h>

#include "base/utf8.h"
#include "platform/clock/clock.h"
#include "platform/text/font_catalog.h"
#include "platform/text/script_fallback.h"
#include "src-pptx-com-addin/text/measurer_core.h"

namespace kg::addin::text {
namespace {

double eighths(double x) { return std::copysign(std::floor(std::fabs(x) * 8 + 0.5) / 8, x); }

// The text's advances in the face of that file, shaped by HarfBuzz on its
// own (direction and script from the text), rounded and summed; with
// `nominal`, each character's own glyph instead.
double harfbuzz_width(const std::string& path, int index, const std::string& text, double size, bool nominal) {
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
    hb_font_t* font = hb_font_create(face);
    const int upem = static_cast<int>(hb_face_get_upem(face));
    hb_font_set_scale(font, upem, upem);
    double width = 0;
    if (nominal) {
        for (std::size_t pos = 0; pos < text.size();) {
            hb_codepoint_t glyph = 0;
            hb_font_get_nominal_glyph(font, next_scalar(text, pos), &glyph);
            width += eighths(static_cast<float>(hb_font_get_glyph_h_advance(font, glyph) * size / upem));
        }
    } else {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) width += eighths(static_cast<float>(pos[i].x_advance * size / upem));
        hb_buffer_destroy(buffer);
    }
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return width;
}

TEST(MeasurerShaping, AnArabicLabelMeasuresItsShapedGlyphs) {
    const auto faces = platform::text::faces_of_family(platform::text::system_font_faces(), "DejaVu Sans");
    const platform::text::FontFaceInfo* regular = nullptr;
    for (const auto& f : faces)
        if (f.weight == 400 && f.style == platform::text::FontStyle::Normal && f.stretch == 5) regular = &f;
    ASSERT_NE(regular, nullptr) << "DejaVu Sans is installed by scripts/install-deps.sh";

    platform::TestClock clock;
    MeasurerEnvironment env;
    env.system_fonts = [] { return platform::text::system_font_faces(); };
    env.clock = &clock;
    auto core = build_measurer_core(env);
    ASSERT_TRUE(core);

    // "Sales by region" in Arabic: joined letters and the lam-alef ligature.
    const std::string label = "\xD8\xA7\xD9\x84\xD9\x85\xD8\xA8\xD9\x8A\xD8\xB9\xD8\xA7\xD8\xAA "
                              "\xD8\xAD\xD8\xB3\xD8\xA8 \xD8\xA7\xD9\x84\xD9\x85\xD9\x86\xD8\xB7\xD9\x82\xD8\xA9";
    for (const double size : {10.0, 18.0}) {
        SCOPED_TRACE(size);
        const auto widths = line_widths(**core, label, TextStyle{"DejaVu Sans", size, false, false}, size >= 12);
        ASSERT_TRUE(widths) << widths.error().text;
        ASSERT_EQ(widths->size(), 1u);
        const double shaped = harfbuzz_width(regular->path, regular->index, label, size, false);
        EXPECT_DOUBLE_EQ((*widths)[0], shaped);
        // The shaped width is not the nominal glyphs' one (so the test sees shaping).
        EXPECT_NE(shaped, harfbuzz_width(regular->path, regular->index, label, size, true));
    }
    // A Latin label keeps its nominal advances (and kerning pairs).
    const auto latin = line_widths(**core, "Sales", TextStyle{"DejaVu Sans", 10, false, false}, false);
    ASSERT_TRUE(latin);
    EXPECT_DOUBLE_EQ((*latin)[0], harfbuzz_width(regular->path, regular->index, "Sales", 10, true));
}

}  // namespace
}  // namespace kg::addin::text
