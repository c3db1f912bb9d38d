// Model records as in-memory JSON values: sorted keys, widened floats,
// non-finite reals as null, and the text form of such values.
#include <gtest/gtest.h>

#include <cmath>

#include "components/engine/io/json_values.h"
#include "components/engine/io/style_from_json.h"

namespace kg::sheet::io {
namespace {

TEST(IoJsonValues, StyleAndPrintSettings) {
    Style s = default_style();
    s.font.size = 10.1f;
    s.font.color = Color::from_theme(10, -250);
    const kg::Json j = style_to_json(s);
    // In-memory values hold doubles, so 10.1f appears as its exact widened value,
    // 10.100000381469727, not as the 10.1 the float text writer prints.
    EXPECT_EQ(j["font"]["size"].get<double>(), 10.100000381469727);
    EXPECT_EQ(kg::dump_compact(j["font"]["color"]), R"({"Theme":[10,-250]})");
    EXPECT_EQ(j.begin().key(), "align");  // members in byte order of their keys
    // A NaN size becomes null in the value itself, before any text is made from it.
    s.font.size = NAN;
    EXPECT_TRUE(style_to_json(s)["font"]["size"].is_null());

    const kg::Json p = print_settings_to_json(default_print_settings());
    // The same widening applies to the margins: the default 0.7f shows as 0.699999988079071.
    EXPECT_EQ(p["margins"][0].get<double>(), 0.699999988079071);
    EXPECT_EQ(p.begin().key(), "center_h");
    EXPECT_EQ(p["orientation"], "Portrait");
    EXPECT_TRUE(p["fit_to"].is_null());
}

TEST(IoJsonValues, TextForm) {
    // Integers and reals stay distinct: 1 prints as 1 and 1.0 as 1.0. Rgb comes first in the
    // output because keys sort by byte and R (0x52) precedes a (0x61).
    const kg::Json v{{"b", 1.0}, {"a", kg::Json::array({1, -2, 1e20, "x\n"})}, {"Rgb", nullptr}};
    EXPECT_EQ(json_value_text(v),
              "{\n  \"Rgb\": null,\n  \"a\": [\n    1,\n    -2,\n    1e+20,\n    \"x\\n\"\n  ],\n  \"b\": 1.0\n}");
    // Sorting also puts end before start and col before row, unlike the order of the struct
    // initialiser.
    EXPECT_EQ(json_value_text(range_ref_to_json(RangeRef{{1, 2}, {3, 4}})),
              "{\n  \"end\": {\n    \"col\": 4,\n    \"row\": 3\n  },\n  \"start\": {\n    \"col\": 2,\n    \"row\": 1\n  }\n}");
}

}  // namespace
}  // namespace kg::sheet::io

namespace kg::sheet::io {
namespace {

// Reduces the result to one string so that accepted and refused values fit the same table. These
// messages carry no line or column, because the input is a value and not text.
std::string style_error(const kg::Json& v) {
    auto s = style_from_json_value(v);
    return s.ok() ? "ok" : s.error().message;
}

TEST(IoStyleFromJson, RoundTripAndFaults) {
    // The changes touch the font, fill, borders, alignment and style name, and include a negative
    // theme-free number in the rotation, so the whole-struct comparison covers nested records as
    // well as plain members.
    Style s = default_style();
    s.font.size = 10.5f;
    s.fill.fg = Color::from_theme(3, 400);
    s.borders.top.style = BorderStyle::Thick;
    s.align.rotation = -90;
    s.named_style = "Heading 1";
    auto back = style_from_json_value(style_to_json(s));
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_TRUE(*back == s);

    kg::Json base = style_to_json(default_style());
    // Copies the valid base and replaces the one member named by the JSON pointer. Base stays
    // untouched, so each case starts from a complete style.
    auto with = [&](const char* path, kg::Json v) {
        kg::Json j = base;
        j[kg::Json::json_pointer(path)] = std::move(v);
        return j;
    };
    kg::Json no_vert = base;
    no_vert["font"].erase("vert");
    kg::Json extra = base;
    extra["id"] = 5;
    // The unknown key numFmt is ignored, just as id is in extra, so the error reported is the
    // missing num_fmt.
    kg::Json renamed = base;
    renamed.erase("num_fmt");
    renamed["numFmt"] = "0";
    // The positional form of a font needs all eight elements; the two-element case in the table is
    // refused. The integer 11 is accepted for the real-valued size.
    kg::Json font_array = with("/font", kg::Json::array({"Arial", 11, false, false, "None", false, "Auto", "Baseline"}));
    struct Case { kg::Json v; const char* want; };
    // When two members are wrong, the first in key order is reported: with size "11" and bold 3,
    // the error is about bold because it sorts before size. Array lengths have three outcomes for
    // Theme: an empty array is reported as null, one element as too short, three as too long. Null
    // is refused as a colour but is the required content of the Auto key.
    const Case cases[] = {
        {extra, "ok"},
        {font_array, "ok"},
        {with("/font/color", {{"Auto", nullptr}}), "ok"},
        {no_vert, "missing field `vert`"},
        {renamed, "missing field `num_fmt`"},
        {with("/named_style", 5), "invalid type: integer `5`, expected a string"},
        {with("/font", kg::Json::array({"Arial", 11})), "invalid length 2, expected struct Font with 8 elements"},
        {with("/protection", kg::Json::array({true, false, true})), "invalid length 3, expected fewer elements in array"},
        {[&] { kg::Json j = with("/font/size", "11"); j["font"]["bold"] = 3; return j; }(),
         "invalid type: integer `3`, expected a boolean"},
        {with("/font/color", kg::Json::object()), "invalid value: map, expected map with a single key"},
        {with("/font/color", {{"Auto", nullptr}, {"Rgb", 1}}), "invalid value: map, expected map with a single key"},
        {with("/font/color", 5), "invalid type: integer `5`, expected string or map"},
        {with("/font/color", nullptr), "invalid type: null, expected string or map"},
        {with("/font/color", "auto"), "unknown variant `auto`, expected one of `Auto`, `Rgb`, `Theme`"},
        {with("/font/color", "Theme"), "invalid type: unit variant, expected tuple variant"},
        {with("/font/color", {{"Theme", kg::Json::array()}}), "invalid type: null, expected tuple variant Color::Theme"},
        {with("/font/color", {{"Theme", kg::Json::array({4})}}),
         "invalid length 1, expected tuple variant Color::Theme with 2 elements"},
        {with("/font/color", {{"Theme", kg::Json::array({4, 1, 0})}}), "invalid length 3, expected fewer elements in array"},
        {with("/font/color", {{"Theme", 4}}), "invalid type: integer `4`, expected tuple variant"},
        {with("/font/underline", {{"Single", true}}), "invalid type: boolean `true`, expected unit"},
        {with("/align/indent", 256), "invalid value: integer `256`, expected u8"},
        {with("/align/rotation", 1.5), "invalid type: floating point `1.5`, expected i16"},
        {with("/fill", 7), "invalid type: integer `7`, expected struct Fill"},
        {kg::Json("x"), "invalid type: string \"x\", expected struct Style"},
    };
    for (const Case& c : cases) EXPECT_EQ(style_error(c.v), c.want) << c.v.dump();
}

}  // namespace
}  // namespace kg::sheet::io
