#include <gtest/gtest.h>

#include <filesystem>

#include "src-pptx-com-addin/engine/markup/break_segments.h"
#include "src-pptx-com-addin/text/direct_write_measurer.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/fonts/text_layout.h"

namespace kg::toolkit {
namespace {

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto set = FontSet::create(installed_font_families());
        ASSERT_TRUE(set.ok()) << set.error().message;
        fonts_ = new std::shared_ptr<FontSet>(*set);
    }
    static void TearDownTestSuite() {
        delete fonts_;
        fonts_ = nullptr;
    }
    FontSet& fonts() { return **fonts_; }
    const std::string& face_file(GlyphRef g) { return fonts().face_path(g.face); }

    static std::shared_ptr<FontSet>* fonts_;
};
std::shared_ptr<FontSet>* Fonts::fonts_ = nullptr;

TEST_F(Fonts, EachCharacterFallsBackThroughTheFamiliesInOrder) {
    const std::size_t sans = *fonts().find_family("liberation sans");
    struct Case {
        char32_t c;
        const char* file;  // a part of the face's file name
    };
    const Case cases[] = {
        {U'A', "LiberationSans-Regular"},  {U'Ж', "LiberationSans-Regular"}, {U'λ', "LiberationSans-Regular"},
        {U'ა', "DejaVuSans.ttf"},          // Georgian: not in Liberation or Carlito
        {U'\U0001F600', "DejaVuSans.ttf"},  // above U+FFFF
        {U'\U00010300', "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        const GlyphRef g = fonts().glyph(c.c, sans, 400, false);
        EXPECT_NE(g.glyph, 0u) << std::hex << static_cast<std::uint32_t>(c.c);
        EXPECT_NE(face_file(g).find(c.file), std::string::npos) << face_file(g);
    }
    // Bold asks keep their weight in the fallback family.
    EXPECT_NE(face_file(fonts().glyph(U'ა', sans, 700, false)).find("DejaVuSans-Bold"), std::string::npos);
    // Nothing has it: the asked face's missing glyph.
    const GlyphRef none = fonts().glyph(U'\U0001F9E0', sans, 400, false);
    EXPECT_EQ(none.glyph, 0u);
    EXPECT_EQ(none.face, fonts().match_face(sans, 400, false));
}

TEST_F(Fonts, FacesMatchWeightAndStyle) {
    const std::size_t carlito = *fonts().find_family("Carlito");
    EXPECT_NE(fonts().face_path(fonts().match_face(carlito, 700, true)).find("Carlito-BoldItalic"), std::string::npos);
    EXPECT_NE(fonts().face_path(fonts().match_face(carlito, 600, false)).find("Carlito-Bold."), std::string::npos);
    EXPECT_NE(fonts().face_path(fonts().match_face(carlito, 300, false)).find("Carlito-Regular"), std::string::npos);
    EXPECT_FALSE(fonts().find_family("Segoe UI"));
    EXPECT_EQ(*fonts().find_family(""), 0u);
}

TEST_F(Fonts, AFamilyWithoutReadableFilesIsAnError) {
    auto set = FontSet::create({{"nothing", {{"/nonexistent/font.ttf", 0}}}});
    ASSERT_FALSE(set.ok());
    EXPECT_EQ(set.error().code, "font_not_found");
    EXPECT_FALSE(FontSet::create({}).ok());
}

// A set opened again (for another thread) picks the same face and glyph for
// every character and measures alike; it opens each face when first used,
// so a face whose file is gone by then is a FaceOpenError, and the set it
// was opened from goes on as before.
TEST_F(Fonts, ASetOpenedAgainPicksAlikeAndOpensItsFacesWhenUsed) {
    auto again = fonts().opened_again();
    ASSERT_TRUE(again.ok()) << again.error().message;
    for (std::size_t family = 0; family < fonts().family_count(); ++family)
        for (const char32_t c : {U'A', U'\u0416', U'\u10D0', U'\U0001F600', U'\U0001F9E0', U'\u00E9'})
            for (const int weight : {400, 700})
                for (const bool italic : {false, true}) {
                    const GlyphRef g = fonts().glyph(c, family, weight, italic);
                    EXPECT_EQ((*again)->glyph(c, family, weight, italic), g) << family << ' ' << std::hex << +c;
                    EXPECT_EQ((*again)->nominal_advance(g, 13.5), fonts().nominal_advance(g, 13.5));
                }

    const std::string& carlito = fonts().face_path(fonts().match_face(*fonts().find_family("Carlito"), 400, false));
    const std::string copy = ::testing::TempDir() + "opened-again-face.ttf";
    std::filesystem::copy_file(carlito, copy, std::filesystem::copy_options::overwrite_existing);
    auto set = FontSet::create({{"copy", {{copy, 0}}}});
    ASSERT_TRUE(set.ok()) << set.error().message;
    auto later = (*set)->opened_again();
    ASSERT_TRUE(later.ok());
    std::filesystem::remove(copy);
    EXPECT_THROW((*later)->face(0), FaceOpenError);
    EXPECT_NE((*set)->face(0).glyph_index(U'A'), 0u);
}

// The same font, size and text measure the same as the add-in's measurer
// adds up (its widths before the rendering scale).
TEST_F(Fonts, WidthsAgreeWithTheAddinMeasurer) {
    addin::text::MeasurerEnvironment env;
    env.system_fonts = [] { return platform::text::system_font_faces(); };
    auto measurer = addin::text::DirectWriteMeasurer::create(std::move(env));
    ASSERT_TRUE(measurer.ok());
    const char* texts[] = {"Revenue 2024", "AVATAR Wave To", "1,234.56 %", "Ελληνικά Привет", "ff fi  tab\there",
                           "ქართული mixed"};
    for (const char* family : {"Liberation Sans", "Carlito", "DejaVu Sans"}) {
        for (double size : {8.0, 12.0, 14.67, 21.5, 40.0}) {
            for (const char* text : texts) {
                SCOPED_TRACE(std::string(family) + " " + std::to_string(size) + " " + text);
                auto measured = (*measurer)->measure_text_core(text, addin::text::TextStyle{family, size, 0, 0});
                ASSERT_TRUE(measured.ok());
                // The measurer kerns from 12 px up.
                LayoutOptions options;
                options.kerning = size >= 12;
                auto laid = layout_text(fonts(), {family, size, 400, false}, text, options);
                ASSERT_TRUE(laid.ok());
                EXPECT_NEAR(laid->size().width, measured->width / chart::kTextBlockScale, 0.01);
            }
        }
    }
}

TEST_F(Fonts, KerningAndContinuousSizes) {
    const FontRequest font{"Liberation Sans", 40, 400, false};
    LayoutOptions plain;
    plain.kerning = false;
    const double kerned = text_width(fonts(), font, "AV").value();
    const double nominal = layout_text(fonts(), font, "AV", plain)->size().width;
    EXPECT_LT(kerned, nominal);
    // Sizes are continuous: widths grow with the size, steps of 1/8 px.
    double last = 0;
    for (double size = 10; size <= 11; size += 0.125) {
        const double w = text_width(fonts(), {"Liberation Sans", size, 400, false}, "Continuous sizes").value();
        EXPECT_GT(w, last);
        EXPECT_EQ(w * 8, std::round(w * 8));
        last = w;
    }
}

TEST_F(Fonts, WrapsAtSpacesAndCutsWithAnEllipsis) {
    const FontRequest font{"Liberation Sans", 16, 400, false};
    const std::string text = "one two three four five six seven";
    LayoutOptions wrap{.max_width = 90, .wrap = true};
    auto laid = layout_text(fonts(), font, text, wrap);
    ASSERT_TRUE(laid.ok());
    ASSERT_GT(laid->lines().size(), 2u);
    std::size_t next = 0;
    for (const TextLine& line : laid->lines()) {
        EXPECT_LE(line.width, 90);
        EXPECT_EQ(line.begin, next);  // every character on some line, in order
        EXPECT_NE(text[line.begin], ' ');
        next = line.end;
    }
    EXPECT_EQ(next, text.size());
    EXPECT_FALSE(laid->truncated());

    wrap.max_lines = 2;
    wrap.ellipsis = true;
    auto cut = layout_text(fonts(), font, text, wrap);
    ASSERT_EQ(cut->lines().size(), 2u);
    EXPECT_TRUE(cut->truncated());
    EXPECT_LE(cut->lines()[1].width, 90);
    const GlyphRef dots = fonts().glyph(U'…', 0, 400, false);
    EXPECT_EQ(cut->glyphs().back().glyph, dots);

    // A word longer than the line breaks inside; one line never wraps to nothing.
    auto word = layout_text(fonts(), font, "Supercalifragilistic", {.max_width = 40, .wrap = true});
    EXPECT_GT(word->lines().size(), 2u);
    for (const TextLine& line : word->lines()) EXPECT_GT(line.end, line.begin);

    // Without wrapping, an over-wide line is cut with the ellipsis.
    auto single = layout_text(fonts(), font, text, {.max_width = 60, .ellipsis = true});
    ASSERT_EQ(single->lines().size(), 1u);
    EXPECT_LE(single->size().width, 60);
    EXPECT_TRUE(single->truncated());
}

TEST_F(Fonts, AlignmentAndHardBreaks) {
    const FontRequest font{"Carlito", 14, 400, false};
    auto left = layout_text(fonts(), font, "ab\ncdef\r\n\nx", {.max_width = 200});
    ASSERT_EQ(left->lines().size(), 4u);
    EXPECT_EQ(left->lines()[2].begin, left->lines()[2].end);  // the empty line
    EXPECT_DOUBLE_EQ(left->lines()[1].top, left->lines()[0].height);
    for (TextAlign align : {TextAlign::Center, TextAlign::Right}) {
        auto laid = layout_text(fonts(), font, "ab\ncdef", {.max_width = 200, .align = align});
        for (const TextLine& line : laid->lines()) {
            const double room = 200 - line.width;
            EXPECT_DOUBLE_EQ(line.x, align == TextAlign::Center ? room / 2 : room);
        }
    }
}

// Runs of several fonts on one line: each starts where the one before ends,
// all stand on one baseline, and the line is as tall as its tallest run
// reaches above and below it.
TEST_F(Fonts, RunsLineUpOnOneBaseline) {
    auto big = layout_text(fonts(), {"Carlito", 30, 700, false}, "Big ");
    auto small = layout_text(fonts(), {"Liberation Serif", 12, 400, true}, "small");
    auto mid = layout_text(fonts(), {"Carlito", 16, 400, false}, "end");
    ASSERT_TRUE(big.ok() && small.ok() && mid.ok());
    const TextLayout* runs[] = {&*small, nullptr, &*big, &*mid};
    const RunLine line = line_up_runs(runs);
    ASSERT_EQ(line.places.size(), 4u);
    EXPECT_DOUBLE_EQ(line.places[0].x, 0);
    EXPECT_DOUBLE_EQ(line.places[1].x, small->size().width);  // a null layout takes no room
    EXPECT_DOUBLE_EQ(line.places[2].x, small->size().width);
    EXPECT_DOUBLE_EQ(line.places[3].x, small->size().width + big->size().width);  // the big run's space counts
    EXPECT_DOUBLE_EQ(line.width, small->size().width + big->size().width + mid->size().width);
    EXPECT_DOUBLE_EQ(line.baseline, big->lines()[0].baseline);
    for (std::size_t i : {0u, 2u, 3u})
        EXPECT_DOUBLE_EQ(line.places[i].top + runs[i]->lines()[0].baseline, line.baseline) << i;
    EXPECT_DOUBLE_EQ(line.places[2].top, 0);
    EXPECT_GT(line.places[0].top, 0);
    EXPECT_GE(line.height, big->size().height);
    // One run: the line is that run's.
    const TextLayout* one[] = {&*mid};
    const RunLine alone = line_up_runs(one);
    EXPECT_DOUBLE_EQ(alone.height, mid->size().height);
    EXPECT_DOUBLE_EQ(alone.width, mid->size().width);
}

// A raised run stands its own baseline above the line's, a lowered one
// below; the line grows only by what stands out past the other runs.
TEST_F(Fonts, RaisedAndLoweredRunsStandOffTheBaseline) {
    auto text = layout_text(fonts(), {"Carlito", 30, 400, false}, "x");
    auto script = layout_text(fonts(), {"Carlito", 20, 400, false}, "2");
    ASSERT_TRUE(text.ok() && script.ok());
    const TextLayout* runs[] = {&*text, &*script};
    const RunLine flat = line_up_runs(runs);
    const double base = text->lines()[0].baseline;
    // Raised by a third of the big run's ascent: no taller than the big run.
    const double up[] = {0, base / 3};
    const RunLine raised = line_up_runs(runs, up);
    EXPECT_DOUBLE_EQ(raised.baseline, flat.baseline);
    EXPECT_DOUBLE_EQ(raised.height, flat.height);
    EXPECT_DOUBLE_EQ(raised.places[1].top + script->lines()[0].baseline, raised.baseline - base / 3);
    EXPECT_DOUBLE_EQ(raised.places[0].top, flat.places[0].top);
    // Lowered past the big run's descent: the line grows below only.
    const double down[] = {0, -base};
    const RunLine lowered = line_up_runs(runs, down);
    EXPECT_DOUBLE_EQ(lowered.baseline, flat.baseline);
    EXPECT_GT(lowered.height, flat.height);
    EXPECT_DOUBLE_EQ(lowered.places[1].top + script->lines()[0].baseline, lowered.baseline + base);
    EXPECT_NEAR(lowered.height, lowered.places[1].top + script->size().height, 1e-9);
    // Raised past everything: the line's baseline moves down to make room.
    const double high[] = {0, 2 * base};
    const RunLine tall = line_up_runs(runs, high);
    EXPECT_DOUBLE_EQ(tall.places[1].top, 0);
    EXPECT_GT(tall.baseline, flat.baseline);
}

// Runs broken into lines measure each run in its own font: a big run's
// words take more of the width than the same words in the small font.
TEST_F(Fonts, RunsWrapMeasuredInTheirOwnFonts) {
    const FontRequest big{"Carlito", 40, 700, false}, small{"Carlito", 10, 400, false};
    const double word = text_width(fonts(), small, "word ").value();
    const FontRun runs[] = {{"word word ", big}, {"word word\nend", small}};
    // Four small words fit the width; the two big ones take a line each.
    const std::vector<LineRange> lines = wrap_runs(fonts(), runs, 4.5 * word, 10);
    const std::vector<LineRange> expected = {{0, 4}, {5, 9}, {10, 19}, {20, 23}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(wrap_runs(fonts(), runs, 4.5 * word, 2).size(), 2u);  // the line limit
}

TEST_F(Fonts, CaretsAndHitTestingAgree) {
    const FontRequest font{"Liberation Sans", 18, 400, false};
    const std::string text = "Wrap é\U0001F600 here and there";
    auto laid = layout_text(fonts(), font, text, {.max_width = 80, .wrap = true, .align = TextAlign::Center});
    ASSERT_TRUE(laid.ok());
    ASSERT_GT(laid->lines().size(), 1u);
    for (const TextLine& line : laid->lines()) {
        for (std::size_t i = 0; i < line.stops.size(); ++i) {
            const std::size_t index = line.stops[i];
            if (i + 1 == line.stops.size() && &line != &laid->lines().back()) continue;  // shared with the next line
            const Point p = laid->point_of(index);
            EXPECT_DOUBLE_EQ(p.x, line.stop_x[i]);
            EXPECT_DOUBLE_EQ(p.y, line.top);
            EXPECT_EQ(laid->index_at({p.x + 0.2, p.y + line.height / 2}), index) << index;
        }
    }
    // Outside the text: clamped to the nearest line and boundary.
    EXPECT_EQ(laid->index_at({-50, -50}), 0u);
    EXPECT_EQ(laid->index_at({500, 1000}), text.size());
    // The emoji is one character of four bytes: no boundary inside it.
    const std::size_t emoji = text.find("\xF0\x9F\x98\x80");
    const Point before = laid->point_of(emoji);
    EXPECT_EQ(laid->point_of(emoji + 2), before);
}

TEST_F(Fonts, BadRequestsAreErrors) {
    EXPECT_EQ(layout_text(fonts(), {"Liberation Sans", 0, 400, false}, "x").error().code, "bad_text");
    EXPECT_EQ(layout_text(fonts(), {"Liberation Sans", NAN, 400, false}, "x").error().code, "bad_text");
    EXPECT_EQ(layout_text(fonts(), {"Nope", 10, 400, false}, "x").error().code, "font_not_found");
    // Invalid UTF-8 lays out (replacement characters), never fails.
    EXPECT_TRUE(layout_text(fonts(), {"", 10, 400, false}, "\xC3\x28\xFF").ok());
}

}  // namespace
}  // namespace kg::toolkit
