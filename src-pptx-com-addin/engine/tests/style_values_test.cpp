// Colour, fill, gradient, dash and font readers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/style/fill_style.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {
namespace {

using Opt = std::optional<std::string>;

// Hex and rgb() texts are read in any letter case and end as # with six upper-case digits. Of the
// names tried, black and white are known and red is not, so callers must expect an empty answer
// for ordinary CSS names.
TEST(StyleValues, NormalizeColorAcceptsHexNamesAndRgb) {
    struct Case { const char* in; Opt out; };
    // Three-digit hex doubles each digit, so #1aF becomes #11AAFF. Channels of rgb() are clamped
    // to 0..255 and rounded: 300 gives FF, -5 gives 00 and 12.6 gives 13, which is 0D. Infinite
    // channels clamp to the nearer end and NaN becomes 0. Hex texts with 4, 5 or 8 digits are
    // refused, as is an rgb() without its closing bracket.
    const Case cases[] = {
        {"  #abc  ", "#AABBCC"},
        {"#1e90ff", "#1E90FF"},
        {"#1aF", "#11AAFF"},
        {"Black", "#000000"},
        {"WHITE", "#FFFFFF"},
        {"\u00a0#fff\u3000", "#FFFFFF"},  // Unicode white space is trimmed
        {"RGB(255, 69, 0)", "#FF4500"},
        {"rgba(30,144,255,0.5)", "#1E90FF"},  // the alpha is ignored
        {"rgb(300,-5,12.6)", "#FF000D"},
        {"rgb(127.5,0,0)", "#800000"},  // halves round away from zero
        {"rgb(1e2,0,0)", "#640000"},
        {"rgb(1,2,3,)", "#010203"},
        {"rgb(inf,-Infinity,NaN)", "#FF0000"},
        {"red", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"#", std::nullopt},
        {"#12345", std::nullopt},
        {"#1234", std::nullopt},
        {"#12345G", std::nullopt},
        {"#80808080", std::nullopt},
        {"rgb(1,2)", std::nullopt},
        {"rgb(a,2,3)", std::nullopt},
        {"rgb()", std::nullopt},
        {"rgb(1,2,3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_color(c.in), c.out) << c.in;
}

// Each channel becomes c * opacity + 255 * (1 - opacity), rounded. At 0.5, 30 gives 142.5 and so
// 143 (8F), and 144 gives 199.5 and so 200 (C8). Opacities outside 0..1 act as the nearer end, and
// an unreadable colour gives no result.
TEST(StyleValues, ColorWithOpacityBlendsTowardWhite) {
    EXPECT_EQ(parse_color_with_opacity("#1E90FF", 0.5), "#8FC8FF");
    EXPECT_EQ(parse_color_with_opacity("#1E90FF", 1), "#1E90FF");
    EXPECT_EQ(parse_color_with_opacity("#1E90FF", 2), "#1E90FF");
    EXPECT_EQ(parse_color_with_opacity("#1E90FF", 0), "#FFFFFF");
    EXPECT_EQ(parse_color_with_opacity("#1E90FF", -1), "#FFFFFF");
    EXPECT_EQ(parse_color_with_opacity("nope", 0.5), std::nullopt);
}

// The text is brought to the normal hex form before the lookup, so short hex, rgb() and lower case
// find the same entry as the full form.
TEST(StyleValues, PaletteMatch) {
    EXPECT_EQ(match_palette_color("#ff4500"), (PaletteColor{"#FF4500", 1, 1}));
    EXPECT_EQ(match_palette_color("rgb(139,0,0)"), (PaletteColor{"#8B0000", 1, 0}));
    EXPECT_EQ(match_palette_color("#f0f"), (PaletteColor{"#FF00FF", 1, 7}));
    const auto red = match_palette_color("#FF0000");
    // The dereferences below need a value, so the test has to stop here when there is none.
    ASSERT_TRUE(red);
    EXPECT_EQ(red->color, "#FF0000");
    EXPECT_EQ(red->palette, 0u);
    // Only a text that can't be read as a colour gives no match at all. A readable colour still
    // answers, with its normal form.
    EXPECT_EQ(match_palette_color("blue"), std::nullopt);
    // Already in the normal form, beside near forms that are not.
    EXPECT_EQ(match_palette_color("#1E90FF"), (PaletteColor{"#1E90FF", 1, 4}));
    EXPECT_EQ(match_palette_color(" #1E90FF "), (PaletteColor{"#1E90FF", 1, 4}));
    EXPECT_EQ(match_palette_color("#1E90Ff"), (PaletteColor{"#1E90FF", 1, 4}));
    EXPECT_EQ(match_palette_color("#1E90FG"), std::nullopt);
}

// Matches are kept for the last few texts: texts that differ only in case or
// spaces, more texts than are kept and unusable ones answer as when first met.
TEST(StyleValues, PaletteMatchRepeated) {
    struct Case { const char* text; std::optional<PaletteColor> want; };
    const Case cases[] = {
        {"#1E90FF", PaletteColor{"#1E90FF", 1, 4}},
        {" #1E90FF ", PaletteColor{"#1E90FF", 1, 4}},
        {"#1e90fe", PaletteColor{"#1E90FE", 0, 0}},
        {"#1E90FG", std::nullopt},
        {"#f0f", PaletteColor{"#FF00FF", 1, 7}},
        {"rgb(255, 0, 0)", PaletteColor{"#FF0000", 0, 0}},
        {"", std::nullopt},
    };
    // The table mixes hits, a near miss such as #1e90fe and texts without a match, because an
    // answer kept for one text must not leak into another.
    const std::size_t n = std::size(cases);
    // Forwards, backwards and each text twice in a row.
    for (std::size_t round = 0; round < 3; ++round)
        for (std::size_t k = 0; k < 2 * n; ++k) {
            // With n = 7, round 0 walks 0 to 6 twice, round 1 walks 6 to 0 twice, and round 2 goes
            // 0, 0, 1, 1 up to 6, 6. The unsigned subtraction can't wrap, since k % n is at most n
            // - 1.
            const std::size_t i = round == 0 ? k % n : round == 1 ? n - 1 - k % n : k / 2;
            EXPECT_EQ(match_palette_color(cases[i].text), cases[i].want) << cases[i].text << " round " << round;
        }
}

// A fill that would be invisible is reported as no fill, so an alpha of 0 or below gives nothing
// even with a good colour. An alpha above 1 is cut to 1, and a missing or unreadable one counts as
// 1.
TEST(StyleValues, FillColorAndAlpha) {
    struct Case { const char* in; std::optional<std::string> color; double alpha; };
    const Case cases[] = {
        {"transparent", std::nullopt, 0},
        {"NONE", std::nullopt, 0},
        {"   ", std::nullopt, 0},
        {"rgba(1,2,3,0)", std::nullopt, 0},
        {"rgba(1,2,3,-2)", std::nullopt, 0},
        {"red", std::nullopt, 0},
        {"rgba(255,0,0,0.5)", "#FF0000", 0.5},
        {"rgba(255,0,0,7)", "#FF0000", 1},
        {"rgba(255,0,0,x)", "#FF0000", 1},
        {"rgba(255,0,0)", "#FF0000", 1},
        {"rgb(255,0,0)", "#FF0000", 1},
        {" #1E90FF ", "#1E90FF", 1},
    };
    for (const auto& c : cases) {
        const auto fill = parse_fill_color(c.in);
        // The alpha column is not compared for these rows, as there is no fill to hold one.
        if (!c.color) {
            EXPECT_FALSE(fill) << c.in;
            continue;
        }
        ASSERT_TRUE(fill) << c.in;
        EXPECT_EQ(fill->color.color, *c.color) << c.in;
        EXPECT_EQ(fill->alpha, c.alpha) << c.in;
    }
    // The fill carries the whole palette match, not just the hex text.
    EXPECT_EQ(parse_fill_color("#1e90ff")->color, (PaletteColor{"#1E90FF", 1, 4}));
}

// Only the text "gradient" as fillType asks for a gradient. Both ends are opaque colours: the
// opacities are already blended into white.
TEST(StyleValues, GradientFill) {
    EXPECT_EQ(fill_style(Json::object(), "#1E90FF"), std::nullopt);
    EXPECT_EQ(fill_style(Json{{"fillType", "solid"}}, "#1E90FF"), std::nullopt);
    EXPECT_EQ(fill_style(Json{{"fillType", 3}}, "#1E90FF"), std::nullopt);
    // round(c * 0.35 + 165.75) per channel: 30 -> 176, 144 -> 216, 255 -> 255.
    EXPECT_EQ(fill_style(Json{{"fillType", "gradient"}}, "#1E90FF"),
              (GradientFill{"#B0D8FF", "#FFFFFF"}));
    // The end colour has a default opacity of 0.05, so black gives 0 * 0.05 + 242.25, rounded to
    // 242 (F2), a very light grey.
    EXPECT_EQ(fill_style(Json{{"fillType", "gradient"}, {"gradientTarget", "black"}}, "#1E90FF")->second,
              "#F2F2F2");
    // A 5 % tint of the base colour: round(c * 0.05 + 242.25).
    EXPECT_EQ(fill_style(Json{{"fillType", "gradient"}, {"gradientTarget", "transparent"}}, "#1E90FF")
                  ->second,
              "#F4F9FF");
    // With a top opacity of 1 the start is the base colour itself. The target "#000" ends in white
    // here, unlike the name "black" above.
    EXPECT_EQ(fill_style(Json{{"fillType", "gradient"}, {"fillOpacityTop", 1}, {"fillOpacityBottom", 1},
                              {"gradientTarget", "#000"}},
                         "#1E90FF"),
              (GradientFill{"#1E90FF", "#FFFFFF"}));
    // A base colour that can't be read gives no gradient, even though the fill type asks for one.
    EXPECT_EQ(fill_style(Json{{"fillType", "gradient"}}, "bad"), std::nullopt);
}

// Lengths come back as multiples of the line width: 4,2 at width 2 becomes 2,1. Commas and spaces
// both separate, and empty pieces are dropped, so " 6 , ,3 " at width 3 is also 2,1.
TEST(StyleValues, DashArray) {
    using V = std::optional<std::vector<double>>;
    EXPECT_EQ(parse_dash_array(std::nullopt, 2), std::nullopt);
    EXPECT_EQ(parse_dash_array("", 2), std::nullopt);
    EXPECT_EQ(parse_dash_array("x", 2), std::nullopt);
    EXPECT_EQ(parse_dash_array("4,2", 0), std::nullopt);
    EXPECT_EQ(parse_dash_array("4,2", -1), std::nullopt);
    // NaN needs its own case because it compares false with everything, so a check for width <= 0
    // alone would let it through.
    EXPECT_EQ(parse_dash_array("4,2", std::nan("")), std::nullopt);
    EXPECT_EQ(parse_dash_array("4,2", 2), (V{{2, 1}}));
    EXPECT_EQ(parse_dash_array("4 2", 2), (V{{2, 1}}));
    EXPECT_EQ(parse_dash_array("4, 2", 2), (V{{2, 1}}));
    EXPECT_EQ(parse_dash_array(" 6 , ,3 ", 3), (V{{2, 1}}));
}

// Underline is found among several decorations, and the colour passes through the same trimming
// and hex expansion as normalize_color.
TEST(StyleValues, ReadFontStyle) {
    const Json options = {{"fontFamily", "Calibri"}, {"fontSize", 14}, {"fontWeight", "700"},
                          {"fontStyle", "italic"}, {"textDecoration", "underline line-through"},
                          {"fontColor", " #abc "}};
    const TextStyle s = read_font_style("Q1", options, "center");
    EXPECT_EQ(s.text, "Q1");
    EXPECT_EQ(s.font_family, "Calibri");
    EXPECT_EQ(s.font_size, 14.0);
    EXPECT_TRUE(s.bold);
    EXPECT_TRUE(s.italic);
    EXPECT_TRUE(s.underline);
    EXPECT_EQ(s.font_color, "#AABBCC");
    EXPECT_EQ(s.align, "center");
    // Rotation, box size and wrap width are not set from these options.
    EXPECT_FALSE(s.rotation);
    EXPECT_FALSE(s.box_size);
    EXPECT_FALSE(s.wrap_width);

    const TextStyle d = read_font_style("", Json::object(), "left");
    EXPECT_EQ(d.font_family, "Arial");
    EXPECT_EQ(d.font_size, 12.0);
    EXPECT_EQ(d.font_color, "#000000");
    EXPECT_FALSE(d.bold || d.italic || d.underline);

    struct Case { Json options; bool bold; std::string color; double size; };
    // Weight is matched exactly: the texts "bold" and "700" are bold, while the number 700, "600"
    // and "Bold" are not. An unreadable colour falls back to black, and a size given as text falls
    // back to 12.
    const Case cases[] = {
        {{{"fontWeight", "bold"}}, true, "#000000", 12},
        {{{"fontWeight", 700}}, false, "#000000", 12},
        {{{"fontWeight", "600"}}, false, "#000000", 12},
        {{{"fontWeight", "Bold"}}, false, "#000000", 12},
        {{{"fontColor", "grey"}}, false, "#000000", 12},
        {{{"fontSize", "14"}}, false, "#000000", 12},
    };
    for (const auto& c : cases) {
        const TextStyle t = read_font_style("x", c.options, "left");
        EXPECT_EQ(t.bold, c.bold) << c.options;
        EXPECT_EQ(t.font_color, c.color) << c.options;
        EXPECT_EQ(t.font_size, c.size) << c.options;
    }
    // An empty family is kept as given; Arial stands in only when the option is missing.
    EXPECT_EQ(read_font_style("x", Json{{"fontFamily", ""}}, "left").font_family, "");
}

// The flag chooses the table: false looks up the index in byIndex, true looks up the label text in
// byValue. The two never mix, although both hold an entry named "2" here.
TEST(StyleValues, TextStyleOverrides) {
    const Json options = {
        {"fontColor", "#000000"}, {"fontSize", 10},
        {"overrides",
         {{"byIndex", {{"2", {{"fontSize", 20}, {"fontColor", 5}, {"fontWeight", "bold"}}}}},
          {"byValue", {{"2", {{"fontColor", "#FF0000"}}}}}}}};
    const Json by_index = text_style_with_overrides(options, false, 2, "2");
    EXPECT_EQ(by_index["fontSize"], 10);           // fontSize is never overridden
    EXPECT_EQ(by_index["fontColor"], "#000000");   // a number override is ignored
    EXPECT_EQ(by_index["fontWeight"], "bold");
    const Json by_value = text_style_with_overrides(options, true, 7, "2");
    EXPECT_EQ(by_value["fontColor"], "#FF0000");   // the index plays no part
    EXPECT_FALSE(by_value.contains("fontWeight"));
    // With no entry for the label, the options come back equal to the input, the overrides block
    // included.
    EXPECT_EQ(text_style_with_overrides(options, false, 3, "x"), options);
    EXPECT_EQ(text_style_with_overrides(Json(), false, 0, ""), Json());
}

// Reading the labels of one option block through one reader gives each label
// the style the plain rule reads for it (read_font_style over its patched
// options): with and without patches, patch tables that are empty or not
// objects, and options that are no object.
TEST(StyleValues, OverriddenFontReaderAnswersAsThePlainRule) {
    // Index 1 and label C2 have patches that change the style. Index 3 has a patch whose numeric
    // colour is ignored, so its style must equal that of an unpatched label.
    const Json patched = {
        {"fontFamily", "Georgia"}, {"fontColor", "#123456"}, {"fontStyle", "italic"},
        {"overrides",
         {{"byIndex", {{"1", {{"fontWeight", "bold"}, {"fontColor", "#FF0000"}}}, {"3", {{"fontColor", 7}}}}},
          {"byValue", {{"C2", {{"textDecoration", "underline"}}}}}}}};
    const Json empty_tables = {{"fontSize", 9}, {"overrides", {{"byIndex", Json::object()}, {"byValue", Json::object()}}}};
    const Json odd_tables = {{"fontWeight", "700"}, {"overrides", {{"byIndex", 4}, {"byValue", Json::array({1})}}}};
    const Json* blocks[] = {&patched, &empty_tables, &odd_tables};
    const Json not_object = Json::array({1, 2});
    for (const Json* options : {blocks[0], blocks[1], blocks[2], &not_object})
        for (const bool by_value : {false, true}) {
            // One reader serves all five labels in a row, so a patch applied to label 1 must not
            // remain in force for label 2.
            const OverriddenFontReader reader(*options, "center");
            for (std::uint64_t i = 0; i < 5; ++i) {
                const std::string key = "C" + std::to_string(i);
                const TextStyle want = read_font_style(
                    "label " + key, text_style_with_overrides(*options, by_value, i, key), "center");
                EXPECT_EQ(reader.read("label " + key, by_value, i, key), want) << options->dump() << " " << by_value << " " << i;
            }
        }
}

}  // namespace
}  // namespace kg::chart
