// Axis colours and widths, layered numbers, per-series entries, markup colours.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"
#include "src-pptx-com-addin/engine/style/option_readers.h"

namespace kg::chart {
namespace {

// The JSON type alone decides here: a string colour passes even when empty, and a numeric width
// passes even when 0 or negative. A value of another type, or options that are no object, give the
// defaults #666666 and 1.
TEST(StyleOptionReaders, AxisColorAndWidth) {
    EXPECT_EQ(read_axis_color(Json{{"axisColor", ""}}), "");
    EXPECT_EQ(read_axis_color(Json{{"axisColor", "red"}}), "red");  // returned unchanged
    EXPECT_EQ(read_axis_color(Json{{"axisColor", 5}}), "#666666");
    EXPECT_EQ(read_axis_color(Json()), "#666666");
    EXPECT_EQ(read_axis_width(Json{{"axisWidth", 0}}), 0);
    EXPECT_EQ(read_axis_width(Json{{"axisWidth", -2}}), -2);
    EXPECT_EQ(read_axis_width(Json{{"axisWidth", "2"}}), 1);
    EXPECT_EQ(read_axis_width(Json{{"axisWidth", 2}}), 2);
    EXPECT_EQ(read_axis_width(Json::array()), 1);
}

TEST(StyleOptionReaders, LayeredNumber) {
    const Json none = Json::object();
    // A null counts as absent, so the search goes on to the next layer and finds 4.
    EXPECT_EQ(layered_option_number(Json{{"radius", nullptr}}, Json{{"radius", 4}}, none, "radius"), 4);
    EXPECT_EQ(layered_option_number(Json{{"radius", "4.5"}}, Json{{"radius", 9}}, none, "radius"), 4.5);
    // The first layer that holds a value other than null settles the answer. "4px" and true can't
    // be read as numbers, yet the 9 below them is not used.
    EXPECT_EQ(layered_option_number(Json{{"radius", "4px"}}, Json{{"radius", 9}}, none, "radius"), std::nullopt);
    EXPECT_EQ(layered_option_number(Json{{"radius", true}}, Json{{"radius", 9}}, none, "radius"), std::nullopt);
    EXPECT_EQ(layered_option_number(Json{{"radius", " 4"}}, none, none, "radius"), std::nullopt);
    // A layer that is no object, here the number 3, is passed over and the third layer answers.
    EXPECT_EQ(layered_option_number(none, Json(3), Json{{"radius", 2}}, "radius"), 2);
    EXPECT_EQ(layered_option_number(none, none, none, "radius"), std::nullopt);
    EXPECT_TRUE(std::isinf(*layered_option_number(Json{{"r", "-Infinity"}}, none, none, "r")));
}

// The flag picks the "total" entry and the index then plays no part. Without it an array is read
// by position and an object by the index written as text, so 5 finds "5".
TEST(StyleOptionReaders, SeriesEntry) {
    const Json array = Json::array({"#111111", nullptr});
    EXPECT_EQ(series_entry_value(array, false, 0), Json("#111111"));
    EXPECT_EQ(series_entry_value(array, false, 1), Json());  // null comes back as null
    EXPECT_EQ(series_entry_value(array, false, 5), std::nullopt);
    EXPECT_EQ(series_entry_value(array, true, 0), std::nullopt);
    const Json object = {{"5", "#222222"}, {"total", 3}};
    EXPECT_EQ(series_entry_value(object, false, 5), Json("#222222"));
    EXPECT_EQ(series_entry_value(object, true, 5), Json(3));
    EXPECT_EQ(series_entry_value(object, false, 6), std::nullopt);
    EXPECT_EQ(series_entry_value(Json(), false, 0), std::nullopt);
}

TEST(StyleOptionReaders, MarkupColor) {
    struct Case { const char* text; std::optional<std::string> color; };
    const Case cases[] = {
        {"plain", std::nullopt},
        {"<span style=\"font-weight:bold; color: #FF0000 \">x</span>", "#ff0000"},
        {"<font color=\"Blue\">x</font>", "blue"},
        {"<font color=red>x</font>", "red"},
        {"<span style='background-color:#000'>x</span>", std::nullopt},
        {"<span style='background-color:#000;color:rgb(1,2,3)'>x</span>", "rgb(1,2,3)"},
    };
    // The answer is trimmed and in lower case, and a background-color declaration must not be
    // taken for the text colour.
    for (const auto& c : cases) EXPECT_EQ(html_text_color(c.text), c.color) << c.text;

    const Json plain = {{"text", "Sales"}, {"fontColor", "#123456"}};
    EXPECT_EQ(text_options_with_markup_color(plain), plain);
    const Json marked = {{"text", "<font color=\"#00FF00\">Sales</font>"}, {"fontColor", "#123456"}};
    // A colour in the markup wins over fontColor; without one, the options come back equal to the
    // input.
    EXPECT_EQ(text_options_with_markup_color(marked)["fontColor"], "#00ff00");
    EXPECT_EQ(text_options_with_markup_color(Json(7)), Json(7));
}

}  // namespace
}  // namespace kg::chart
