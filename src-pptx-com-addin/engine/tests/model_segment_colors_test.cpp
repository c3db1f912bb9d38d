// The per-segment colours the model reads once: where each chart type keeps
// its overrides, which keys name a segment, and the spreadsheet cells.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

ChartModel segment_colors_model_of(std::string_view type, Json extra) {
    Json d = std::move(extra);
    d["chartType"] = type;
    d["seriesData"] = Json::parse(R"([["", "A", "B", "C"], ["S1", 1, 2, 3], ["S2", 4, 5, 6]])");
    std::optional<ChartModel> model = build_chart_model(d);
    EXPECT_TRUE(model);
    return model ? std::move(*model) : ChartModel{};
}

std::string override_text(const ChartModel& model, std::size_t category, std::size_t series) {
    const std::string* own = model.segment_overrides.color_at(category, series);
    return own ? *own : "-";
}

TEST(SegmentColors, OverridesByChartTypeAndKey) {
    // (category, series) -> colour; "-" none.
    const Json nested = Json::parse(R"({"0": {"1": {"color": "#111"}, "01": {"color": "#bad"}},
                                        "2": {"0": {"color": ""}, "1": {"color": 5}, "9": {"color": "#bad"}},
                                        "+1": {"0": {"color": "#bad"}}, "1": "not an object"})");
    const ChartModel mekko = segment_colors_model_of("mekko", {{"mekko", {{"overrides", nested}}}});
    const ChartModel bar_mekko = segment_colors_model_of("barMekko", {{"barMekko", {{"overrides", nested}}}});
    for (const ChartModel* model : {&mekko, &bar_mekko}) {
        EXPECT_EQ(override_text(*model, 0, 1), "#111");
        EXPECT_EQ(model->segment_overrides.color_count_for_tests(), 1u) << model->chart_type;
    }
    // Another type's overrides are not read.
    EXPECT_TRUE(segment_colors_model_of("stackedBar", {{"mekko", {{"overrides", nested}}}}).segment_overrides.color_count_for_tests() == 0);

    const ChartModel bar = segment_colors_model_of(
        "stackedBar", Json::parse(R"({"bar": {"series": [{"overrides": {"2": {"color": "#222"}, "02": {"color": "#bad"}}},
                                                        {"overrides": {"0": {"color": "#333"}, "5": {"color": "#bad"}}},
                                                        {"overrides": {"0": {"color": "#bad"}}}]}})"));
    EXPECT_EQ(override_text(bar, 2, 0), "#222");
    EXPECT_EQ(override_text(bar, 0, 1), "#333");
    EXPECT_EQ(bar.segment_overrides.color_count_for_tests(), 2u);
}

// One override object gives a fill colour and an own stroke, each read under
// its own rules: the stroke keeps any key and an object of series, the colour
// only plain keys of the chart's segments from an array of series; a
// waterfall's strokes come from its own overrides, its colours from the bars'.
TEST(SegmentColors, OneRecordForColoursAndOwnStrokes) {
    const ChartModel bar = segment_colors_model_of(
        "stackedBar", Json::parse(R"({"bar": {"series": [{"overrides": {"1": {"color": "#111", "stroke": "#s1",
                                                                               "strokeWidth": 2},
                                                                         "01": {"color": "#bad", "stroke": "#s01"},
                                                                         "2": {"stroke": null}}}]}})"));
    EXPECT_EQ(override_text(bar, 1, 0), "#111");
    EXPECT_EQ(bar.segment_overrides.stroke_at("1", "0").color, "#s1");
    EXPECT_EQ(bar.segment_overrides.stroke_at("1", "0").width, 2);
    EXPECT_EQ(bar.segment_overrides.stroke_at("01", "0").color, "#s01");
    EXPECT_FALSE(bar.segment_overrides.stroke_at("2", "0").color_given);
    EXPECT_FALSE(bar.segment_overrides.stroke_at("0", "0").color_given);
    EXPECT_EQ(bar.segment_overrides.color_count_for_tests(), 1u);

    const ChartModel keyed = segment_colors_model_of(
        "stackedBar", Json::parse(R"({"bar": {"series": {"1": {"overrides": {"0": {"color": "#bad", "stroke": "#s"}}}}}})"));
    EXPECT_EQ(keyed.segment_overrides.stroke_at("0", "1").color, "#s");
    EXPECT_EQ(keyed.segment_overrides.color_count_for_tests(), 0u);

    const ChartModel waterfall = segment_colors_model_of(
        "waterfall", Json::parse(R"({"waterfall": {"overrides": {"0": {"total": {"stroke": "#wt"}, "1": {"color": "#bad"}}}},
                                    "bar": {"series": [{"overrides": {"0": {"color": "#b0", "stroke": "#bad"}}}]}})"));
    EXPECT_EQ(waterfall.segment_overrides.stroke_at("0", "total").color, "#wt");
    EXPECT_FALSE(waterfall.segment_overrides.stroke_at("0", "0").color_given);
    EXPECT_EQ(override_text(waterfall, 0, 0), "#b0");
    EXPECT_EQ(override_text(waterfall, 0, 1), "-");
}

TEST(SegmentColors, SpreadsheetCellsAfterTheHeaderRowAndColumn) {
    const ChartModel model = segment_colors_model_of(
        "stackedBar", Json::parse(R"({"seriesDataColors": [["#bad", "#bad"], ["S1", "#a1", 7, ""], ["S2", "#b1"],
                                                          ["S3", "#bad"]]})"));
    EXPECT_EQ(*model.segment_overrides.spreadsheet_at(0, 0), "#a1");
    EXPECT_EQ(model.segment_overrides.spreadsheet_at(1, 0), nullptr);  // a number
    EXPECT_EQ(*model.segment_overrides.spreadsheet_at(2, 0), "");       // an empty text is a text
    EXPECT_EQ(*model.segment_overrides.spreadsheet_at(0, 1), "#b1");
    EXPECT_EQ(model.segment_overrides.spreadsheet.size(), 3u);
}

}  // namespace
}  // namespace kg::chart
