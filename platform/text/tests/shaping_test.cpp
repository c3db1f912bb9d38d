// Direction runs by the bidirectional algorithm, shaping in a real face
// (DejaVu Sans, installed by scripts/install-deps.sh) and font subsets.
#include <gtest/gtest.h>

#include <set>

#include "platform/text/font_catalog.h"
#include "platform/text/font_subset.h"
#include "platform/text/script_fallback.h"
#include "platform/text/shaping.h"

namespace kg::platform::text {
namespace {

// Hebrew "shalom" (two letters of 2 bytes each: "\xD7\xA9\xD7\x9C").
constexpr std::string_view kShin = "\xD7\xA9";
constexpr std::string_view kLamed = "\xD7\x9C";

TEST(Shaping, DirectionRunsInDisplayOrder) {
    const std::string he = std::string(kShin) + std::string(kLamed);
    struct Case {
        std::string text;
        std::vector<DirectionRun> runs;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"plain", {{0, 5, false}}},
        // A right-to-left word in a left-to-right paragraph.
        {"ab " + he + " cd", {{0, 3, false}, {3, 7, true}, {7, 10, false}}},
        // A right-to-left paragraph: its words from the right, the number
        // between them left to right.
        {he + " 12 " + he, {{7, 12, true}, {5, 7, false}, {0, 5, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(visual_runs(c.text), c.runs);
        EXPECT_EQ(paragraph_is_right_to_left(c.text), c.text.rfind(kShin, 0) == 0);
    }
    EXPECT_TRUE(needs_shaping("x " + he));
    EXPECT_TRUE(needs_shaping("\xD8\xB3"));        // Arabic
    EXPECT_TRUE(needs_shaping("\xE2\x80\x8F"));    // right-to-left mark
    EXPECT_TRUE(needs_shaping("\xE1\x84\x92\xE1\x85\xA1"));  // conjoining Hangul jamo
    EXPECT_FALSE(needs_shaping("Zw\xC3\xB6lf \xD0\x96 \xE6\x97\xA5"));  // Latin, Cyrillic, Han
}

// Where a long text is cut into parts shaped apart: the place nearest the
// limit whose two sides shape as the whole text does.
TEST(Shaping, LongTextsAreCutWhereShapingDoesNotChange) {
    // Arabic seen, lam, alef and meem (two bytes each): seen, lam and meem
    // join on both sides, alef only to the letter before it.
    const std::string seen = "\xD8\xB3", lam = "\xD9\x84", alef = "\xD8\xA7", meem = "\xD9\x85";
    const std::string fatha = "\xD9\x8E";  // a mark on the letter before
    const std::string salam = seen + lam + alef + meem;
    const std::string acute = "\xCC\x81";
    const std::string ka = "\xE0\xA4\x95", ssa = "\xE0\xA4\xB7", virama = "\xE0\xA5\x8D";
    const std::string man = "\xF0\x9F\x91\xA8", woman = "\xF0\x9F\x91\xA9", zwj = "\xE2\x80\x8D";
    const struct {
        const char* name;
        std::string text;
        std::size_t floor, limit, cut;
    } cases[] = {
        {"after the last space", "abcd efgh ijkl", 0, 12, 10},
        {"a line feed before a later space", "ab\ncd ef gh", 0, 10, 3},
        {"a space above the floor only", "a b cdef", 4, 7, 7},
        // The old cut at 12 parted lam from alef; after alef (6) nothing joins.
        {"Arabic after a letter joining nothing after it", salam + salam, 0, 13, 6},
        {"Arabic: after alef and its mark", seen + lam + alef + fatha + meem + seen, 0, 11, 8},
        {"no Arabic letter joins across: any cluster", seen + lam + meem, 0, 5, 4},
        {"a space whose next character is a mark", "ab " + acute + "cd", 0, 6, 6},
        {"a letter and its mark stay together", "e" + acute + "e" + acute, 0, 4, 3},
        {"not after a virama (a conjunct)", ka + ka + virama + ssa + ka, 0, 11, 3},
        {"after a zero-width joiner where no other place is", "a" + zwj + "b" + zwj + "c", 0, 8, 8},
        {"a joined emoji is one cluster", man + zwj + woman, 0, 7, 0},
        {"broken bytes: cuts at lead bytes only", "ab\x80\x80" "cd", 0, 3, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(shaping_cut(c.text, c.floor, c.limit), c.cut) << c.name;
    // Where a cluster runs past the range: the start of the cluster a byte lies in.
    const struct {
        const char* name;
        std::string text;
        std::size_t at, start;
    } starts[] = {
        {"a letter under marks", "ab" + acute + acute + acute + "c", 5, 1},
        {"inside a mark's bytes", "ab" + acute + acute, 3, 1},
        {"where a cluster starts", "ab" + acute + "c", 4, 4},
        {"a joined emoji from the text's start", man + zwj + woman, 7, 0},
        {"a conjunct after a word", "a " + ka + virama + ssa, 5, 2},
        {"past the text's end", "ab", 9, 2},
        {"a mark on broken bytes: at their lead byte", "a\xC3\x80\x80" + acute, 4, 1},
    };
    for (const auto& c : starts) EXPECT_EQ(cluster_start(c.text, c.at), c.start) << c.name;
    // Every cluster's start at once: a letter under two marks is one, a
    // control character one of its own, broken bytes stay with their lead.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::size_t> want;
    } all[] = {
        {"empty", "", {}},
        {"marks", "a" + acute + acute + " x", {0, 5, 6}},
        {"a control", "a\x01" "b", {0, 1, 2}},
        {"a joined emoji", man + zwj + woman + "!", {0, 11}},
        {"broken bytes", "a\xC3\x80\x80" + acute, {0, 1}},
        {"stray bytes after a letter and a broken sequence", "ab\x80\x80\xC3\x80\x80\x80" "c", {0, 1, 4, 8}},
    };
    for (const auto& c : all) EXPECT_EQ(cluster_starts(c.text), c.want) << c.name;
}

class ShapingInAFace : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& f : faces_of_family(system_font_faces(), "DejaVu Sans"))
            if (f.weight == 400 && f.style == FontStyle::Normal && f.stretch == 5) info = f;
        ASSERT_FALSE(info.path.empty()) << "DejaVu Sans is installed by scripts/install-deps.sh";
        auto lib = FontLibrary::create();
        ASSERT_TRUE(lib);
        auto opened = FontFace::open(*lib, info.path, info.index);
        ASSERT_TRUE(opened);
        face = std::move(*opened);
    }
    FontFaceInfo info;
    std::unique_ptr<FontFace> face;
};

TEST_F(ShapingInAFace, ArabicLettersJoinAndRightToLeftRunsComeReversed) {
    // "seen" three times: initial, medial and final forms, none the
    // character's own glyph; drawn left to right, so the last letter first.
    const std::string text = "\xD8\xB3\xD8\xB3\xD8\xB3";
    const auto glyphs = shape_text(*face, text, 0, text.size(), {true, true});
    ASSERT_EQ(glyphs.size(), 3u);
    const std::uint32_t isolated = face->glyph_index(0x0633);
    std::set<std::uint32_t> forms;
    for (const auto& g : glyphs) {
        EXPECT_NE(g.glyph, isolated);
        forms.insert(g.glyph);
    }
    EXPECT_EQ(forms.size(), 3u);
    EXPECT_EQ(glyphs[0].cluster, 4u);
    EXPECT_EQ(glyphs[2].cluster, 0u);
    // Left to right, a Latin text keeps its nominal glyphs in order.
    const auto latin = shape_text(*face, "Ab", 0, 2, {false, false});
    ASSERT_EQ(latin.size(), 2u);
    EXPECT_EQ(latin[0].glyph, face->glyph_index(U'A'));
    EXPECT_EQ(latin[0].advance, face->advance(face->glyph_index(U'A')));
    EXPECT_EQ(latin[1].cluster, 1u);
}

// A control character shows nothing: the space glyph without advance, in
// its own cluster, the letters around it as they are; a tab stays the
// shaper's.
TEST_F(ShapingInAFace, ControlCharactersAreSpaceGlyphsWithoutAdvance) {
    const std::uint32_t space = face->glyph_index(U' ');
    for (const std::string_view control : {"\x01", "\x1F", "\r", "\x7F", "\xC2\x85"}) {
        const std::string text = "a" + std::string(control) + "b";
        const auto glyphs = shape_text(*face, text, 0, text.size(), {false, true});
        ASSERT_EQ(glyphs.size(), 3u) << text;
        EXPECT_EQ(glyphs[0].glyph, face->glyph_index(U'a'));
        EXPECT_EQ(glyphs[1].glyph, space) << text;
        EXPECT_EQ(glyphs[1].advance, 0) << text;
        EXPECT_EQ(glyphs[1].cluster, 1u);
        EXPECT_EQ(glyphs[2].glyph, face->glyph_index(U'b'));
        EXPECT_EQ(glyphs[2].cluster, 1 + control.size());
    }
    const auto tab = shape_text(*face, "a\tb", 0, 3, {false, true});
    ASSERT_EQ(tab.size(), 3u);
    EXPECT_FALSE(tab[1].glyph == space && tab[1].advance == 0);
}

TEST_F(ShapingInAFace, SubsetsKeepTheAskedGlyphsNumberedAnew) {
    const std::uint32_t a = face->glyph_index(U'A');
    const std::uint32_t z = face->glyph_index(U'z');
    auto cut = subset_font_file(info.path, info.index, {z, a});
    ASSERT_TRUE(cut) << cut.error().message;
    EXPECT_FALSE(cut->cff);
    ASSERT_EQ(cut->glyph_map.size(), 2u);
    EXPECT_EQ(cut->glyph_map[0].first, std::min(a, z));
    EXPECT_EQ(cut->glyph_map[1].first, std::max(a, z));
    // Glyph 0 stays first; the two follow in their order.
    EXPECT_EQ(cut->glyph_map[0].second, 1u);
    EXPECT_EQ(cut->glyph_map[1].second, 2u);
    EXPECT_LT(cut->bytes.size(), 20'000u);
    EXPECT_EQ(cut->bytes.compare(0, 4, std::string("\0\1\0\0", 4)), 0);
    EXPECT_FALSE(subset_font_file("/no/such/font.ttf", 0, {1}));
}

}  // namespace
}  // namespace kg::platform::text
