// Model records as in-memory JSON values: sorted keys, widened floats,
// non-finite reals as null, and the text form of such values.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/json_values.h"

namespace cellforge::io {
namespace {

TEST(IoJsonValues, StyleAndPrintSettings) {
    Style s = default_style();
    s.font.size = 10.1f;
    s.font.color = Color::from_theme(10, -250);
    const kg::Json j = style_to_json(s);
    EXPECT_EQ(j["font"]["size"].get<double>(), 10.100000381469727);
    EXPECT_EQ(kg::dump_compact(j["font"]["color"]), R"({"Theme":[10,-250]})");
    EXPECT_EQ(j.begin().key(), "align");  // members in byte order of their keys
    s.font.size = NAN;
    EXPECT_TRUE(style_to_json(s)["font"]["size"].is_null());

    const kg::Json p = print_settings_to_json(default_print_settings());
    EXPECT_EQ(p["margins"][0].get<double>(), 0.699999988079071);
    EXPECT_EQ(p.begin().key(), "center_h");
    EXPECT_EQ(p["orientation"], "Portrait");
    EXPECT_TRUE(p["fit_to"].is_null());
}

TEST(IoJsonValues, TextForm) {
    const kg::Json v{{"b", 1.0}, {"a", kg::Json::array({1, -2, 1e20, "x\n"})}, {"Rgb", nullptr}};
    EXPECT_EQ(json_value_text(v),
              "{\n  \"Rgb\": null,\n  \"a\": [\n    1,\n    -2,\n    1e+20,\n    \"x\\n\"\n  ],\n  \"b\": 1.0\n}");
    EXPECT_EQ(json_value_text(range_ref_to_json(RangeRef{{1, 2}, {3, 4}})),
              "{\n  \"end\": {\n    \"col\": 4,\n    \"row\": 3\n  },\n  \"start\": {\n    \"col\": 2,\n    \"row\": 1\n  }\n}");
}

}  // namespace
}  // namespace cellforge::io
