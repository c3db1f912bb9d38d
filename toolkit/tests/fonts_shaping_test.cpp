// Text of scripts whose letters join or that read right to left, laid out as
// it is drawn: shaped glyphs in display order, widths from them, carets at
// the leading edge of each character.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/text/shaping.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/fonts/shaped_line.h"
#include "toolkit/fonts/text_layout.h"

namespace kg::toolkit {
namespace {

std::shared_ptr<FontSet> shaping_set() {
    static const std::shared_ptr<FontSet> set = [] {
        auto s = FontSet::from_system({"Liberation Sans"});
        EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error().message);
        return s.ok() ? *s : nullptr;
    }();
    return set;
}

constexpr double kShapingSize = 20;
// "salaam" in Arabic: five letters, the first four of them joining.
const std::string kArabicSalaam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
// "shalom" in Hebrew: shin, lamed, vav, final mem.
const std::string kHebrewShalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";

TEST(FontsShaping, ArabicJoinsAndMeasuresItsShapedGlyphs) {
    FontSet& set = *shaping_set();
    const FontRequest font{"Liberation Sans", kShapingSize};
    auto layout = layout_text(set, font, kArabicSalaam);
    ASSERT_TRUE(layout);
    const ShapedLine shaped = shape_line(set, *set.find_family("Liberation Sans"), 400, false, kArabicSalaam);
    ASSERT_EQ(shaped.runs.size(), 1u);
    ASSERT_EQ(layout->glyphs().size(), shaped.runs[0].glyphs.size());
    // The glyphs are the shaped ones, not each letter's own.
    const std::u32string letters = U"\u0633\u0644\u0627\u0645";
    const std::vector<GlyphRef> nominal = set.glyphs(letters, *set.find_family("Liberation Sans"), 400, false);
    bool joined = false;
    for (std::size_t i = 0; i < layout->glyphs().size(); ++i) {
        EXPECT_EQ(layout->glyphs()[i].glyph.glyph, shaped.runs[0].glyphs[i].glyph);
        for (const GlyphRef& n : nominal) joined = joined || layout->glyphs()[i].glyph.glyph != n.glyph;
    }
    EXPECT_TRUE(joined);
    double sum = 0;
    const double scale = kShapingSize / set.face(shaped.runs[0].face).units_per_em();
    for (const auto& g : shaped.runs[0].glyphs) sum += round_to_eighths(g.advance * scale);
    EXPECT_DOUBLE_EQ(layout->size().width, sum);
    auto width = text_width(set, font, kArabicSalaam);
    ASSERT_TRUE(width);
    EXPECT_DOUBLE_EQ(*width, sum);
}

// A text cut into two lines shaped apart, each with the text around it as
// its context, gives the glyphs of the whole text shaped at once wherever
// it is cut between two letters: Arabic letters joined across the cut keep
// their joined forms however many marks the letter before it carries (more
// than the shaper's five characters of context, more than 32 bytes), and
// Thai and Latin letters keep their marks.
TEST(FontsShaping, APartShapedInItsContextTakesTheWholeTextsGlyphs) {
    FontSet& set = *shaping_set();
    const std::size_t family = *set.find_family("Liberation Sans");
    const std::string beh = "\xD8\xA8", fatha = "\xD9\x8E", shadda = "\xD9\x91", kasra = "\xD9\x90";
    const auto marks = [&](int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += (i % 3 == 0 ? fatha : i % 3 == 1 ? shadda : kasra);
        return out;
    };
    std::string acutes;
    for (int i = 0; i < 7; ++i) acutes += "\xCC\x81";
    const struct {
        const char* name;
        std::string unit;  // a letter and its marks
    } cases[] = {
        {"an Arabic letter with a mark", beh + fatha},
        {"an Arabic letter with six marks", beh + marks(6)},
        {"an Arabic letter with twenty marks", beh + marks(20)},
        {"a Thai letter with two marks", "\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88"},
        {"a Latin letter with seven marks", "a" + acutes},
    };
    // (cluster, glyph, advance, offsets) of a line's glyphs, by cluster: the
    // order the text reads in, whichever way the line is drawn.
    using Glyph = std::tuple<std::uint32_t, std::uint32_t, std::int32_t, std::int32_t, std::int32_t>;
    const auto glyphs_of = [](const ShapedLine& line, std::size_t at) {
        std::vector<Glyph> out;
        for (const ShapedRun& run : line.runs)
            for (const auto& g : run.glyphs)
                out.emplace_back(g.cluster + static_cast<std::uint32_t>(at), g.glyph, g.advance, g.x_offset, g.y_offset);
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const auto& c : cases) {
        const std::string& unit = c.unit;
        std::string text;
        for (int i = 0; i < 6; ++i) text += unit;
        const std::vector<Glyph> whole = glyphs_of(shape_line(set, family, 400, false, text), 0);
        for (std::size_t cut = unit.size(); cut < text.size(); cut += unit.size()) {
            const std::string_view all(text);
            std::vector<Glyph> parts = glyphs_of(shape_line(set, family, 400, false, all.substr(0, cut), true, {all, 0}), 0);
            const std::vector<Glyph> rest =
                glyphs_of(shape_line(set, family, 400, false, all.substr(cut), true, {all, cut}), cut);
            parts.insert(parts.end(), rest.begin(), rest.end());
            std::sort(parts.begin(), parts.end());
            EXPECT_TRUE(parts == whole) << c.name << ", cut at " << cut;
        }
    }
}

TEST(FontsShaping, RightToLeftTextReadsFromTheRight) {
    FontSet& set = *shaping_set();
    auto layout = layout_text(set, FontRequest{"Liberation Sans", kShapingSize}, kHebrewShalom);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->glyphs().size(), 4u);
    // The first glyph from the left is the last letter (final mem), the
    // rightmost the first (shin).
    const std::uint32_t face = layout->glyphs()[0].glyph.face;
    EXPECT_EQ(layout->glyphs()[0].glyph.glyph, set.face(face).glyph_index(0x05DD));
    EXPECT_EQ(layout->glyphs()[3].glyph.glyph, set.face(face).glyph_index(0x05E9));
    for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(layout->glyphs()[i].x, layout->glyphs()[i - 1].x);
    // The caret before the first letter sits at the right edge, after the
    // last at the left; a click near the right edge lands before the first.
    const double w = layout->size().width;
    EXPECT_DOUBLE_EQ(layout->point_of(0).x, w);
    EXPECT_DOUBLE_EQ(layout->point_of(kHebrewShalom.size()).x, 0);
    EXPECT_EQ(layout->index_at({w - 1, 5}), 0u);

    // Mixed: a Hebrew word inside English keeps the English order around it.
    const std::string mixed = "ab " + kHebrewShalom + " cd";
    auto m = layout_text(set, FontRequest{"Liberation Sans", kShapingSize}, mixed);
    ASSERT_TRUE(m);
    const auto& g = m->glyphs();
    ASSERT_EQ(g.size(), 10u);
    EXPECT_EQ(g[0].glyph.glyph, set.face(g[0].glyph.face).glyph_index(U'a'));
    EXPECT_EQ(g[3].glyph.glyph, set.face(g[3].glyph.face).glyph_index(0x05DD));
    EXPECT_EQ(g[6].glyph.glyph, set.face(g[6].glyph.face).glyph_index(0x05E9));
    EXPECT_EQ(g[9].glyph.glyph, set.face(g[9].glyph.face).glyph_index(U'd'));
}

// In "salaam" lam and alef are one glyph: the alef's caret stands with the
// lam's trailing edge, not at the line's start, so Left walks the word in
// stored order, never to the right.
TEST(FontsShaping, CaretsOfALigatureWalkInReadingOrder) {
    FontSet& set = *shaping_set();
    auto layout = layout_text(set, FontRequest{"Liberation Sans", kShapingSize}, kArabicSalaam);
    ASSERT_TRUE(layout);
    ASSERT_LT(layout->glyphs().size(), 4u);  // the ligature
    std::vector<std::size_t> walked = {0};
    for (int i = 0; i < 6; ++i) {
        const CaretStep step = layout->caret_step(walked.back(), false);
        if (!step.to) break;
        EXPECT_LE(layout->point_of(*step.to).x, layout->point_of(walked.back()).x);
        walked.push_back(*step.to);
    }
    EXPECT_EQ(walked, (std::vector<std::size_t>{0, 2, 4, 6, 8}));
    // At the left edge, the word's end: on in stored order (the next line).
    EXPECT_EQ(layout->caret_step(8, false).stored, 1);
    EXPECT_EQ(layout->caret_step(0, true).stored, -1);
}

TEST(FontsShaping, LatinTextKeepsItsNominalLayout) {
    EXPECT_FALSE(platform::text::needs_shaping("AVA Zw\xC3\xB6lf"));
    FontSet& set = *shaping_set();
    auto layout = layout_text(set, FontRequest{"Liberation Sans", kShapingSize}, "AVA");
    ASSERT_TRUE(layout);
    const GlyphRef a = set.glyph(U'A', 0, 400, false);
    const GlyphRef v = set.glyph(U'V', 0, 400, false);
    // Advances and kerning pairs as ever, each on the 1/8 grid.
    EXPECT_DOUBLE_EQ(layout->size().width, 2 * set.advance(a, kShapingSize) + set.advance(v, kShapingSize) +
                                               set.kerning(a, v, kShapingSize) + set.kerning(v, a, kShapingSize));
}

// A Hangul syllable written as its conjoining jamo (hieut, a, nieun) is
// drawn as the syllable: one glyph, as wide as the precomposed one.
TEST(FontsShaping, HangulJamoComposeIntoTheirSyllable) {
    FontSet& set = *shaping_set();
    const FontRequest font{"Liberation Sans", kShapingSize};
    auto jamo = layout_text(set, font, "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB");
    auto syllable = layout_text(set, font, "\xED\x95\x9C");
    ASSERT_TRUE(jamo);
    ASSERT_TRUE(syllable);
    ASSERT_EQ(syllable->glyphs().size(), 1u);
    EXPECT_EQ(jamo->glyphs().size(), 1u);
    EXPECT_DOUBLE_EQ(jamo->size().width, syllable->size().width);
}

// Carlito (Calibri's substitute) has no combining marks: they are drawn
// from another face, which has no anchor for Carlito's letters. They ride
// on their letter without advance, centred over its advance; the first one
// above (below) clears the letter's ink unless its design already does, and
// each further one sits a gap (1/20 em of its face) above (below) the one
// before. Positions are checked against the faces' own metrics; the
// marks' places are listed in the order they are drawn.
TEST(FontsShaping, MarksFromAnotherFaceStackOverTheirLetter) {
    auto made = FontSet::from_system({"Carlito"});
    ASSERT_TRUE(made.ok()) << made.error().message;
    FontSet& set = **made;
    const std::size_t family = *set.find_family("Carlito");
    using platform::text::MarkPlace;
    const struct {
        const char* name;
        std::string text;  // one letter and its marks
        std::vector<MarkPlace> places;
    } cases[] = {
        {"diaeresis and macron above", "o\xCC\x88\xCC\x84", {MarkPlace::Above, MarkPlace::Above}},
        {"macron over a capital's dots", "\xC3\x96\xCC\x84", {MarkPlace::Above}},
        {"two dots below", "x\xCC\xA3\xCC\xA3", {MarkPlace::Below, MarkPlace::Below}},
        // The shaper draws marks below before those above (their canonical order).
        {"above, below, above", "e\xCC\x84\xCC\xA3\xCC\x81", {MarkPlace::Below, MarkPlace::Above, MarkPlace::Above}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShapedLine line = shape_line(set, family, 400, false, c.text);
        ASSERT_EQ(line.runs.size(), 2u);
        const ShapedRun& base_run = line.runs[0];
        const ShapedRun& marks = line.runs[1];
        ASSERT_NE(base_run.face, marks.face);
        ASSERT_EQ(base_run.glyphs.size(), 1u);
        ASSERT_EQ(marks.glyphs.size(), c.places.size());
        platform::text::FontFace& base_face = set.face(base_run.face);
        platform::text::FontFace& mark_face = set.face(marks.face);
        const double k = static_cast<double>(mark_face.units_per_em()) / base_face.units_per_em();
        const platform::text::ShapedGlyph& base = base_run.glyphs[0];
        const platform::text::GlyphInk base_ink = base_face.ink(base.glyph);
        const double gap = 0.05 * mark_face.units_per_em();
        const double centre = -0.5 * base.advance * k;  // from the marks' run start, the letter's end
        double top = base_ink.y_max * k, bottom = base_ink.y_min * k;
        bool first_above = true, first_below = true;
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            const platform::text::ShapedGlyph& g = marks.glyphs[i];
            const platform::text::GlyphInk ink = mark_face.ink(g.glyph);
            ASSERT_FALSE(ink.empty());
            EXPECT_EQ(g.advance, 0) << i;
            EXPECT_NEAR(g.x_offset + 0.5 * (ink.x_min + ink.x_max), centre, 1.0) << i;
            if (c.places[i] == MarkPlace::Above) {
                const double low = g.y_offset + ink.y_min;
                if (!first_above || g.y_offset > 0) {
                    EXPECT_NEAR(low, top + gap, 1.0) << i;  // on the mark before, or raised just enough
                } else {
                    EXPECT_GE(low, top + gap - 1) << i;  // its design clears the letter
                }
                first_above = false;
                top = g.y_offset + ink.y_max;
            } else {
                const double high = g.y_offset + ink.y_max;
                if (!first_below || g.y_offset < 0) {
                    EXPECT_NEAR(high, bottom - gap, 1.0) << i;
                } else {
                    EXPECT_LE(high, bottom - gap + 1) << i;
                }
                first_below = false;
                bottom = g.y_offset + ink.y_min;
            }
        }
        // The window's layout draws the glyphs where the shaper put them and
        // the marks add no width.
        const FontRequest font{"Carlito", kShapingSize};
        auto layout = layout_text(set, font, c.text);
        ASSERT_TRUE(layout);
        ASSERT_EQ(layout->glyphs().size(), 1 + c.places.size());
        const double scale = kShapingSize / mark_face.units_per_em();
        const PlacedGlyph& letter = layout->glyphs()[0];
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            const PlacedGlyph& placed = layout->glyphs()[1 + i];
            EXPECT_NEAR(placed.x - letter.x, round_to_eighths(base.advance * kShapingSize / base_face.units_per_em()) +
                                                 marks.glyphs[i].x_offset * scale, 1e-9) << i;
            EXPECT_NEAR(placed.y - letter.y, -marks.glyphs[i].y_offset * scale, 1e-9) << i;
        }
        EXPECT_DOUBLE_EQ(layout->size().width, round_to_eighths(base.advance * kShapingSize / base_face.units_per_em()));
    }
    // Marks of the letter's own face keep the shaper's anchors.
    auto dejavu = FontSet::from_system({"DejaVu Sans"});
    ASSERT_TRUE(dejavu.ok());
    const std::size_t dv = *(*dejavu)->find_family("DejaVu Sans");
    const std::string text = "o\xCC\x88\xCC\x84";
    const ShapedLine own = shape_line(**dejavu, dv, 400, false, text);
    ASSERT_EQ(own.runs.size(), 1u);
    const auto shaped = platform::text::shape_text((*dejavu)->face(own.runs[0].face), text, 0, text.size(), {});
    ASSERT_EQ(shaped.size(), own.runs[0].glyphs.size());
    for (std::size_t i = 0; i < shaped.size(); ++i) {
        EXPECT_EQ(own.runs[0].glyphs[i].x_offset, shaped[i].x_offset) << i;
        EXPECT_EQ(own.runs[0].glyphs[i].y_offset, shaped[i].y_offset) << i;
    }
}

// What follows marks drawn from another face over a letter is set in the
// letter's face again: the space after "e" and three acutes (Carlito has
// none) took the marks' face and its wider space, and the next word moved
// right. A space after a letter of another face (Han) stays with it.
TEST(FontsShaping, TextAfterMarksFromAnotherFaceTakesTheLettersFace) {
    auto made = FontSet::from_system({"Carlito"});
    ASSERT_TRUE(made.ok()) << made.error().message;
    FontSet& set = **made;
    const std::size_t family = *set.find_family("Carlito");
    const ShapedLine marked = shape_line(set, family, 400, false, "e\xCC\x81\xCC\x81\xCC\x81 end");
    ASSERT_EQ(marked.runs.size(), 3u);
    EXPECT_NE(marked.runs[1].face, marked.runs[0].face);
    // The marks' run ends with them: " end" is the letter's face's.
    EXPECT_EQ(marked.runs[1].end, 7u);
    EXPECT_EQ(marked.runs[2].face, marked.runs[0].face);
    const ShapedLine plain = shape_line(set, family, 400, false, "e end");
    EXPECT_DOUBLE_EQ(shaped_width(set, marked, kShapingSize), shaped_width(set, plain, kShapingSize));
    const ShapedLine han = shape_line(set, family, 400, false, "\xE4\xB8\xAD \xE4\xB8\xAD");
    ASSERT_EQ(han.runs.size(), 1u);
    EXPECT_NE(han.runs[0].face, set.match_face(family, 400, false));
}

}  // namespace
}  // namespace kg::toolkit
