// Fonts by family name from the machine, with faces picked per run of one
// script from each script's fallback families.
#include <gtest/gtest.h>

#include "toolkit/fonts/font_set.h"
#include "toolkit/fonts/text_layout.h"

namespace kg::toolkit {
namespace {

std::shared_ptr<FontSet> system_set() {
    static const std::shared_ptr<FontSet> set = [] {
        auto s = FontSet::from_system({"Liberation Sans", "Carlito"});
        EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error().message);
        return s.ok() ? *s : nullptr;
    }();
    return set;
}

std::string file_of(FontSet& set, std::uint32_t face) {
    const std::string& path = set.face_path(face);
    return path.substr(path.rfind('/') + 1);
}

TEST(FontsByScript, EachRunTakesTheFirstFaceWithAllItsLetters) {
    FontSet& set = *system_set();
    ASSERT_TRUE(set.picks_by_script());
    const auto face_of = [&](const char* family) { return set.match_face(*set.find_family(family), 400, false); };
    const struct {
        const char* asked;
        std::u32string text;
        const char* family;  // of every glyph
    } cases[] = {
        {"Liberation Sans", U"Sales Привет αβγ", "Liberation Sans"},
        {"Liberation Sans", U"中文", "Noto Sans CJK SC"},
        // Han in Japanese text comes from the Japanese face, as its kana do.
        {"Liberation Sans", U"日本語のテキスト", "Noto Sans CJK JP"},
        {"Liberation Sans", U"한국어 漢字", "Noto Sans CJK KR"},
        {"Liberation Sans", U"ภาษาไทย", "Loma"},
        // Carlito has no Hebrew: the script's first family, spaces and all.
        {"Carlito", U"שלום עולם", "Miriam CLM"},
    };
    for (const auto& c : cases) {
        const std::vector<GlyphRef> glyphs = set.glyphs(c.text, *set.find_family(c.asked), 400, false);
        ASSERT_EQ(glyphs.size(), c.text.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i].face, face_of(c.family)) << c.family << " at " << i << ": " << file_of(set, glyphs[i].face);
            EXPECT_NE(glyphs[i].glyph, 0u);
        }
    }
    // A character no face has shows the asked face's box.
    const std::vector<GlyphRef> none = set.glyphs(U"a\uE000", *set.find_family("Carlito"), 400, false);
    EXPECT_EQ(none[1], (GlyphRef{face_of("Carlito"), 0}));
    // Bold text takes the fallback family's bold face.
    const GlyphRef bold = set.glyphs(U"中", 0, 700, false)[0];
    EXPECT_EQ(bold.face, set.match_face(*set.find_family("Noto Sans CJK SC"), 700, false));
    EXPECT_EQ(file_of(set, bold.face), "NotoSansCJK-Bold.ttc");
}

TEST(FontsByScript, LaysOutMixedScriptsAndFindsFamiliesByName) {
    FontSet& set = *system_set();
    // The newest Liberation of the two installed, at normal width.
    EXPECT_NE(set.face_path(set.match_face(0, 400, false)).find("/liberation2/"), std::string::npos);
    auto laid = layout_text(set, {"Liberation Sans", 16}, "a\r\n中b", {});
    ASSERT_TRUE(laid.ok());
    ASSERT_EQ(laid->lines().size(), 2u);
    ASSERT_EQ(laid->glyphs().size(), 3u);
    // After a CR LF break the glyphs still belong to their characters.
    EXPECT_EQ(laid->glyphs()[1].glyph.face, set.match_face(*set.find_family("Noto Sans CJK SC"), 400, false));
    EXPECT_EQ(laid->glyphs()[2].glyph.face, set.match_face(0, 400, false));
    auto missing = FontSet::from_system({"No Such Family"});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, "font_not_found");
    // A set from explicit files keeps choosing character by character.
    auto files = FontSet::create(installed_font_families());
    ASSERT_TRUE(files.ok());
    EXPECT_FALSE((*files)->picks_by_script());
}

}  // namespace
}  // namespace kg::toolkit
