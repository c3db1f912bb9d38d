/*
 * Checks the style table and the colour helpers beneath it. Interning looks a style up by value
 * and returns its index, adding an entry only when no equal one exists. Copies of a table share
 * storage until one of them has to grow, and reading an index past the end falls back to entry 0.
 * The colour tests turn RGB and theme colours into hex text or channels, and parse hex text back
 * into a number.
 */
#include <gtest/gtest.h>

#include "components/model/workbook/style.h"

namespace kg::sheet {
namespace {

Style bold_style() {
    Style s;
    s.font.bold = true;
    return s;
}

TEST(StyleTable, InterningTheDefaultStyleKeepsOneEntry) {
    StyleTable t = default_style_table();
    EXPECT_EQ(t.intern(default_style()), 0u);
    EXPECT_EQ(t.size(), 1u);
}

TEST(StyleTable, AStyleDifferingOnlyInBoldIsAddedOnce) {
    StyleTable t = default_style_table();
    EXPECT_EQ(t.intern(bold_style()), 1u);
    EXPECT_EQ(t.intern(bold_style()), 1u);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_TRUE(t.get(1).font.bold);
}

TEST(StyleTable, EqualStylesReadFromAFileInternToTheLastIndex) {
    // Duplicates from a loaded list keep their positions, because cells refer to styles by index.
    // Lookup returns the last equal entry: the default sits at 0 and 3 and gives 3, bold sits at 1
    // and 2 and gives 2.
    StyleTable t = StyleTable::from_styles({default_style(), bold_style(), bold_style(), default_style()});
    EXPECT_EQ(t.intern(default_style()), 3u);
    EXPECT_EQ(t.intern(bold_style()), 2u);
    // Rebuilding the lookup must choose the same winners, or later interning would hand out
    // different ids for the same style.
    t.rebuild_index();
    EXPECT_EQ(t.intern(default_style()), 3u);
    EXPECT_EQ(t.size(), 4u);
}

TEST(StyleTable, StylesEqualPositionByPosition) {
    Style fmt;
    fmt.num_fmt = make_format_code("0.00");
    Style same_fmt;
    same_fmt.num_fmt = make_format_code("0.00");  // another allocation, equal bytes
    Style other_fmt;
    other_fmt.num_fmt = make_format_code("0.000");
    Style bigger;
    bigger.font.size = 11.5f;
    const Style plain;
    using List = std::vector<Style>;
    struct Case { List a, b; bool equal; };
    // Order and length both count, and codes compare by text, so two separately allocated "0.00"
    // codes are equal.
    const Case cases[] = {
        {{plain, fmt}, {plain, same_fmt}, true}, {{fmt}, {other_fmt}, false},   {{plain}, {bigger}, false},
        {{plain, fmt}, {fmt, plain}, false},     {{}, {}, true},                 {{plain}, {plain, plain}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(styles_equal(c.a, c.b), c.equal);
}

TEST(StyleTable, UnknownIndexFallsBackToStyleZero) {
    // Entry 0 is bold here, so the fallback can be told apart from the built-in default, which
    // only an empty table returns.
    StyleTable t = StyleTable::with_default_style(bold_style());
    t.intern(default_style());
    EXPECT_TRUE(t.get(1000).font.bold);
    StyleTable empty;
    EXPECT_EQ(empty.get(0), default_style());
    EXPECT_EQ(empty.get(7), default_style());
}

TEST(StyleTable, FormatCodeComparesByTextNotByPointer) {
    StyleTable t = default_style_table();
    Style a;
    a.num_fmt = make_format_code("0.00");
    Style b;
    b.num_fmt = make_format_code("0.00");
    // Makes sure the two codes really are distinct objects; otherwise the checks below would prove
    // nothing about comparing text.
    ASSERT_NE(a.num_fmt, b.num_fmt);
    EXPECT_EQ(t.intern(a), 1u);
    EXPECT_EQ(t.intern(b), 1u);
    // Equal styles must hash alike, or a lookup by hash could miss the stored entry and add a
    // duplicate.
    EXPECT_EQ(hash_style(a), hash_style(b));
}

TEST(StyleTable, ManyStylesKeepTheirIndexesAcrossCopies) {
    StyleTable t = default_style_table();
    for (int i = 1; i <= 1000; ++i) {
        Style s;
        // Sizes from 1.5 to 1000.5 are all different and exact in a float, so style i lands at
        // index i and can be compared with == later.
        s.font.size = static_cast<float>(i) + 0.5f;
        ASSERT_EQ(t.intern(s), static_cast<std::uint32_t>(i));
    }
    StyleTable copy = t;
    EXPECT_TRUE(copy.shares_storage_with(t));
    Style extra;
    extra.font.italic = true;
    // Adding a new style makes the copy take its own storage, so the original keeps its 1001
    // entries.
    EXPECT_EQ(copy.intern(extra), 1001u);
    EXPECT_FALSE(copy.shares_storage_with(t));
    EXPECT_EQ(t.size(), 1001u);     // the original did not grow
    EXPECT_EQ(copy.size(), 1002u);
    for (int i = 1; i <= 1000; ++i) {
        Style s;
        s.font.size = static_cast<float>(i) + 0.5f;
        // Finding each old style again at its index shows that the lookup survived the split along
        // with the entries.
        ASSERT_EQ(copy.intern(s), static_cast<std::uint32_t>(i));
        ASSERT_EQ(t.get(static_cast<std::uint32_t>(i)).font.size, static_cast<float>(i) + 0.5f);
    }
    EXPECT_TRUE(copy.get(1001).font.italic);
    EXPECT_EQ(t.get(1001), t.get(0));  // past the end of the original
    EXPECT_EQ(copy.styles().size(), 1002u);
}

TEST(StyleTable, InterningAnExistingStyleDoesNotUnshare) {
    StyleTable t = default_style_table();
    t.intern(bold_style());
    StyleTable copy = t;
    // The style is already present, so the lookup succeeds without a write and the storage stays
    // shared.
    EXPECT_EQ(copy.intern(bold_style()), 1u);
    EXPECT_TRUE(copy.shares_storage_with(t));
}

struct HexCase {
    Color color;
    // Empty when the colour is automatic and so has no fixed value to print.
    std::optional<std::string> hex;
};

TEST(Colors, HexTextUnderTheDefaultTheme) {
    const Theme theme = default_theme();
    const HexCase cases[] = {
        {Color::from_rgb(0x4EA72E), "#4EA72E"},
        {Color::from_theme(1, 0), "#000000"},
        {Color::from_theme(12, 0), "#000000"},      // past the twelve: black base
        {Color::from_theme(0, -500), "#808080"},    // white, L' = 0.5, round(127.5) = 128
        {Color::from_theme(1, 400), "#666666"},     // black, L' = 0.4, 102
        {Color::from_theme(4, 0), "#156082"},
        {Color::from_theme(0, -1000), "#000000"},
        {Color::from_theme(1, 1000), "#FFFFFF"},
        {Color::automatic(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(color_to_hex(c.color, theme), c.hex);
}

TEST(Colors, TintOfAColouredThemeEntryKeepsItsHue) {
    // Accent 2 (E97132) lightened by 40 %: hue kept, lightness raised.
    const auto rgb = resolve_color(Color::from_theme(5, 400), default_theme());
    ASSERT_TRUE(rgb);
    // The base channels fall in the order E9, 71, 32. Keeping that order shows the hue held, and a
    // blue above 0x32 shows the colour got lighter.
    EXPECT_GT(rgb->r, rgb->g);
    EXPECT_GT(rgb->g, rgb->b);
    EXPECT_GT(rgb->b, 0x32);
}

TEST(Colors, ParseHexColor) {
    // Outer blanks and leading "#" signs are dropped, and then six or eight characters must
    // remain. With eight, the first two are discarded, so "80FF0000" gives FF0000. A plus sign
    // counts as one of the six, so "+12345" gives 0x12345.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"  #1e90ff \t", 0x1E90FF},
        {"##1E90FF", 0x1E90FF},
        {"#80FF0000", 0xFF0000},
        {"00ff00", 0x00FF00},
        {"+12345", 0x12345},
        {"#abc", std::nullopt},
        {"#12345g", std::nullopt},
        {"#1234567", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parse_hex_color(text), want) << text;
}

TEST(Colors, ThemeColourEqualityIgnoresUnusedFields) {
    Color a = Color::from_rgb(0x123456);
    Color b = a;
    // An RGB colour has no use for a tint, so changing it must not make two equal colours differ;
    // for theme colours the tint does count.
    b.tint = 300;
    EXPECT_EQ(a, b);
    EXPECT_NE(Color::from_theme(3, 0), Color::from_theme(3, 1));
}

}  // namespace
}  // namespace kg::sheet
