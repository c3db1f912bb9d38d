#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/series_stroke_styles.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;
using Keys = std::vector<std::string>;

// The top-level keys the command replaces, with their new values.
Json segment_writes(const std::optional<EditCommand>& command) {
    EXPECT_TRUE(command);
    if (!command) return nullptr;
    EXPECT_EQ(command->kind, CommandKind::Composite);
    Json out = Json::object();
    for (const EditCommand& child : command->children) {
        EXPECT_EQ(child.kind, CommandKind::ChangeProperty);
        out[child.writes.at(0).path] = child.writes.at(0).value;
    }
    return out;
}

// Series 0 draws all three columns; series 1 only column 2 (an empty cell and
// a word do not draw); series 2 columns 0 and 2.
const Json kBar = J(R"({"chartType": "stackedBar", "seriesData": [["", "A", "B", "C"], ["s0", 1, "2.5", 3],
                                                                   ["s1", null, "n/a", 6], ["s2", 4, null, 5]]})");

TEST(SegmentStyles, PointValueAndPromotionToTheSeries) {
    // One point of a series that draws three: a per-point colour only.
    EXPECT_EQ(segment_writes(series_stroke_style_command(kBar, {"0-1"}, 3, "color", "#ff0000")),
              J(R"({"bar": {"series": [{"overrides": {"1": {"color": "#ff0000"}}}]}})"));
    // The one point series 1 draws: the colour moves to the legend, the
    // emptied overrides object stays.
    EXPECT_EQ(segment_writes(series_stroke_style_command(kBar, {"1-2"}, 3, "color", "#ff0000")),
              J(R"({"bar": {"series": [null, {"overrides": {}}]}, "legend": {"colors": [null, "#ff0000"]}})"));
    // Every drawn point of series 0 and one of series 1, given as "+" index.
    EXPECT_EQ(segment_writes(series_stroke_style_command(kBar, {"0-0", "0-2", "0-1", "+2-0", "x-1"}, 3, "stroke", "#00f")),
              J(R"({"bar": {"seriesStrokes": ["#00f"], "series": [null, null, {"overrides": {"0": {"stroke": "#00f"}}}]}})"));
    // Points already equal to the new value elsewhere become uniform too.
    Json two = kBar;
    two["bar"] = J(R"({"series": [{"overrides": {"0": {"color": "red"}, "1": {"color": "red", "stroke": "x"}}}]})");
    EXPECT_EQ(segment_writes(series_stroke_style_command(two, {"0-2"}, 3, "color", "red")),
              J(R"({"bar": {"series": [{"overrides": {"1": {"stroke": "x"}}}]}, "legend": {"colors": ["red"]}})"));
}

TEST(SegmentStyles, StrokeStyleTexts) {
    const struct {
        const char* value;
        const char* dash;  // nullptr: no command
    } cases[] = {{"2|4,2", "4,2"}, {"2|", ""}, {"+2|5", "5"}, {"abc|4", nullptr}, {"2", nullptr}, {" 2|4", nullptr}};
    for (const auto& c : cases) {
        const auto command = series_stroke_style_command(kBar, {"0-1"}, 3, "strokeStyle", c.value);
        ASSERT_EQ(command.has_value(), c.dash != nullptr) << c.value;
        if (!command) continue;
        const Json point = segment_writes(command)["bar"]["series"][0]["overrides"]["1"];
        EXPECT_TRUE(strict_equal(point.at("strokeWidth"), Json(2.0))) << c.value;
        EXPECT_EQ(point.at("strokeDashArray"), c.dash);
    }
    EXPECT_FALSE(series_stroke_style_command(kBar, {"0-1"}, 3, "strokeStyle", 2));
    EXPECT_FALSE(series_stroke_style_command(kBar, {"0-1"}, 3, "glow", "red"));
    // An empty dash text is no override; a width is.
    const Json dashless = J(R"({"chartType": "stackedBar", "bar": {"series": [{"overrides": {"1": {"strokeDashArray": ""}}}]}})");
    EXPECT_FALSE(segment_style_overridden(dashless, {"0-1"}, 1));
    const Json widened = J(R"({"chartType": "stackedBar", "bar": {"series": [{"overrides": {"1": {"strokeWidth": 0}}}]}})");
    EXPECT_TRUE(segment_style_overridden(widened, {"bad", "0-1"}, 1));
    EXPECT_FALSE(segment_style_overridden(widened, {"0-1"}, 0));
}

TEST(SegmentStyles, WaterfallTotalsAndResets) {
    // Columns 0 (always) and 2 are totals; column 1 of series 0 is a zero.
    const Json doc = J(R"({"chartType": "waterfall", "waterfall": {"columns": {"2": {"isTotal": true}}},
                           "seriesData": [["", "A", "B", "C", "D"], ["s0", 5, 0, 9, 4]]})");
    EXPECT_EQ(series_point_indices(doc, *segment_style_target(doc), "total", 4), (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(series_point_indices(doc, *segment_style_target(doc), "0", 4), (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(segment_writes(series_stroke_style_command(doc, {"total-0", "total-2"}, 4, "color", "#111")).at("waterfall").at("totalBarColor"),
              "#111");
    // Strokes of the total column have no series home: they stay per point.
    EXPECT_EQ(segment_writes(series_stroke_style_command(doc, {"total-0", "total-2"}, 4, "stroke", "#222")).at("waterfall").at("overrides"),
              J(R"({"0": {"total": {"stroke": "#222"}}, "2": {"total": {"stroke": "#222"}}})"));

    Json styled = doc;
    styled["waterfall"]["overrides"] = J(R"({"1": {"0": {"stroke": "red", "strokeWidth": 2}},
                                              "3": {"0": {"stroke": "red", "color": "blue"}}})");
    EXPECT_EQ(segment_writes(series_stroke_style_command(styled, {"0-1", "0-3"}, 4, "resetStroke", nullptr)).at("waterfall").at("overrides"),
              J(R"({"3": {"0": {"color": "blue"}}})"));
    // Series-level values stay on a reset; nothing per point: no command.
    Json series_level = doc;
    series_level["legend"] = J(R"({"colors": ["red"]})");
    EXPECT_FALSE(series_stroke_style_command(series_level, {"0-3"}, 4, "resetColor", nullptr));
}

TEST(SegmentStyles, MekkoStorageAndTargets) {
    const Json doc = J(R"({"chartType": "mekko", "seriesData": [["", "A", "B"], ["s0", 1, 2], ["s1", 1, 2], ["s2", 3, null]]})");
    // The emptied column object of a Mekko chart stays.
    EXPECT_EQ(segment_writes(series_stroke_style_command(doc, {"2-0"}, 2, "stroke", "#333")),
              J(R"({"bar": {"seriesStrokes": [null, null, "#333"]}, "mekko": {"overrides": {"0": {}}}})"));
    EXPECT_EQ(segment_writes(series_stroke_style_command(doc, {"1-1"}, 2, "stroke", "#333")),
              J(R"({"mekko": {"overrides": {"1": {"1": {"stroke": "#333"}}}}})"));
    for (const char* type : {"line", "pie", "scatter"}) {
        const Json other = Json{{"chartType", type}, {"bar", J(R"({"series": [{"overrides": {"0": {"color": "red"}}}]})")}};
        EXPECT_FALSE(series_stroke_style_command(other, {"0-0"}, 1, "color", "red")) << type;
        EXPECT_FALSE(segment_style_overridden(other, {"0-0"}, 0)) << type;
    }
}

TEST(SegmentStyles, SegmentKeys) {
    const struct {
        const char* key;
        const char* series;  // nullptr: skipped
        std::uint64_t point;
    } cases[] = {{"1-2", "1", 2},      {"total-3", "total", 3}, {"+1-+2", "+1", 2}, {"x-1", nullptr, 0},
                 {"1-", nullptr, 0},   {"-1", nullptr, 0},      {"+-1", nullptr, 0}, {"10-4-2", nullptr, 0},
                 {"12", nullptr, 0},   {"1-99999999999999999999", nullptr, 0}};
    for (const auto& c : cases) {
        const auto key = parse_segment_key(c.key);
        ASSERT_EQ(key.has_value(), c.series != nullptr) << c.key;
        if (!key) continue;
        EXPECT_EQ(key->series, c.series);
        EXPECT_EQ(key->point, c.point);
    }
}

}  // namespace
}  // namespace kg::addin
