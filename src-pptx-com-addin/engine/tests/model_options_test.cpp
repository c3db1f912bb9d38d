// The option records the chart model reads once: a value of the wrong type
// counts as absent, and every chart type (scatter too) carries them.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// Builds a model from the given options plus a minimal data table. Chart type and data are written
// after the options, so a test cannot override them through extra.
ChartModel options_model_of(Json extra, std::string_view type = "stackedBar") {
    Json d = std::move(extra);
    d["chartType"] = type;
    // Scatter gets a table with x and y columns and one point; the other types get one series with
    // two categories.
    if (type == "scatter") d["seriesData"] = Json::parse(R"([["", "x", "y"], ["P", 1, 2]])");
    else d["seriesData"] = Json::parse(R"([["", "A", "B"], ["S1", 1, 2]])");
    std::optional<ChartModel> model = build_chart_model(d);
    // A fatal gtest assertion returns without a value and so cannot stand in a function that
    // returns a model. The check is therefore non-fatal, and an empty model is returned on failure
    // to let the caller go on.
    EXPECT_TRUE(model);
    return model ? std::move(*model) : ChartModel{};
}

// The same option paths are read twice, first with correct types to show that they reach the
// records, then with wrong ones. Without the first half, a misspelled path would also look absent
// and the second half would prove nothing.
TEST(ModelOptions, WrongTypedValuesCountAsAbsent) {
    const ChartModel typed = options_model_of(Json::parse(R"({
        "axes": {"left": {"tickMarks": {"visible": true, "length": 9},
                          "labels": {"distanceFromAxis": 3, "position": "chart-top"},
                          "axisTitle": {"visible": true, "text": "Sales", "fontSize": 14,
                                        "spacing": {"edge": 1, "inner": 0.5}}}},
        "legend": {"markerGap": 0.5, "dockOrder": 2, "text": {"fontFamily": "Inter"}},
        "annotations": {"totals": {"fontSize": 9, "fontFamily": "Inter"},
                        "dataLabels": {"fontSize": 8, "fontFamily": "Inter"}},
        "title": {"visible": true, "text": "T", "fontSize": 20}})"));
    const AxisOptions& left = typed.axes.sides[Side::Left];
    EXPECT_TRUE(left.tick_marks.visible);
    EXPECT_EQ(left.tick_marks.length, 9);
    EXPECT_EQ(left.labels.distance_from_axis, 3);
    EXPECT_EQ(left.labels.position, "chart-top");
    EXPECT_TRUE(left.title.shown());
    EXPECT_EQ(left.title.font_size, 14);
    EXPECT_EQ(left.title.spacing_edge, 1);
    EXPECT_EQ(left.title.spacing_inner, 0.5);
    EXPECT_EQ(typed.legend.marker_gap, 0.5);
    EXPECT_EQ(typed.legend.dock_order, 2);
    EXPECT_EQ(typed.legend.font_family, "Inter");
    EXPECT_EQ(typed.totals.font_size, 9);
    EXPECT_EQ(typed.data_labels.font_family, "Inter");
    EXPECT_TRUE(typed.title.shown());
    EXPECT_EQ(typed.title.font_size, 20);

    // Nothing is converted: "9" is not a length, 1 and "yes" are not true, and null, lists and
    // objects are not numbers.
    const ChartModel wrong = options_model_of(Json::parse(R"({
        "axes": {"left": {"tickMarks": {"visible": "true", "length": "9"},
                          "labels": {"distanceFromAxis": "3", "position": 1},
                          "axisTitle": {"visible": 1, "text": 5, "fontSize": "14",
                                        "spacing": {"edge": "1", "inner": null}}}},
        "legend": {"markerGap": "0.5", "dockOrder": [2], "text": {"fontFamily": 3}},
        "annotations": {"totals": {"fontSize": "9", "fontFamily": false},
                        "dataLabels": {"fontSize": {}, "fontFamily": 1}},
        "title": {"visible": "yes", "text": ["T"], "fontSize": "20"}})"));
    const AxisOptions& bad = wrong.axes.sides[Side::Left];
    EXPECT_FALSE(bad.tick_marks.visible);
    EXPECT_FALSE(bad.tick_marks.length);
    EXPECT_FALSE(bad.labels.distance_from_axis);
    EXPECT_FALSE(bad.labels.position);
    // The flag and the text are checked separately from shown(), so a title that is hidden for one
    // reason cannot mask the misreading of the other field.
    EXPECT_FALSE(bad.title.visible);
    EXPECT_FALSE(bad.title.text);
    EXPECT_FALSE(bad.title.font_size);
    EXPECT_FALSE(bad.title.spacing_edge);
    EXPECT_FALSE(bad.title.spacing_inner);
    EXPECT_FALSE(wrong.legend.marker_gap);
    EXPECT_FALSE(wrong.legend.dock_order);
    EXPECT_FALSE(wrong.legend.font_family);
    EXPECT_FALSE(wrong.totals.font_size);
    EXPECT_FALSE(wrong.totals.font_family);
    EXPECT_FALSE(wrong.data_labels.font_size);
    EXPECT_FALSE(wrong.data_labels.font_family);
    EXPECT_FALSE(wrong.title.shown());
    EXPECT_FALSE(wrong.title.font_size);
}

// Two conditions must hold for a side to return its tick marks: a range axis and visible true.
// Bottom fails the first because its id is domain, and right fails the second.
TEST(ModelOptions, TickMarksAreDrawnOnValueAxesOnly) {
    const ChartModel model = options_model_of(Json::parse(R"({"axes": {
        "left": {"id": "primaryRange", "tickMarks": {"visible": true}},
        "bottom": {"id": "domain", "tickMarks": {"visible": true}},
        "right": {"id": "secondaryRange", "tickMarks": {"visible": false}}}})"));
    EXPECT_NE(model.axes.sides[Side::Left].visible_tick_marks(), nullptr);
    EXPECT_EQ(model.axes.sides[Side::Bottom].visible_tick_marks(), nullptr);
    EXPECT_EQ(model.axes.sides[Side::Right].visible_tick_marks(), nullptr);
}

// The search order is fixed and does not follow the JSON: bottom is taken before left, and top
// before right. The id is matched with its case, so "Domain" on the left is ignored and the right
// axis wins. With no domain axis the answer is bottom.
TEST(ModelOptions, CategoryAxisIsTheFirstDomainAxis) {
    struct Case { const char* axes; Side category; };
    const Case cases[] = {
        {R"({})", Side::Bottom},
        {R"({"left": {"id": "domain"}})", Side::Left},
        {R"({"top": {"id": "domain"}, "right": {"id": "domain"}})", Side::Top},
        {R"({"left": {"id": "domain"}, "bottom": {"id": "domain"}})", Side::Bottom},
        {R"({"left": {"id": "Domain"}, "right": {"id": "domain"}})", Side::Right},
    };
    for (const Case& c : cases)
        EXPECT_EQ(options_model_of({{"axes", Json::parse(c.axes)}}).axes.category, c.category) << c.axes;
}

// The switch is either one boolean for all series or a list with one entry per series. A list
// entry counts only when it is the boolean true, and an index past its end, such as 5 in a list of
// three, is not shown.
TEST(ModelOptions, DataLabelsShownBySwitchOrPerSeries) {
    struct Case { Json visible; bool series0, series1, series5; };
    const Case cases[] = {
        {true, true, true, true},
        {false, false, false, false},
        {Json::array({true, false, "true"}), true, false, false},
        {"true", false, false, false},
        {nullptr, false, false, false},
    };
    for (const Case& c : cases) {
        // The document has a single series, yet indexes 1 and 5 are asked as well: the answer
        // comes from the option alone and does not depend on the series count.
        const DataLabelOptions labels =
            options_model_of({{"annotations", {{"dataLabels", {{"visible", c.visible}}}}}}).data_labels;
        EXPECT_EQ(labels.shown_for(0), c.series0) << c.visible.dump();
        EXPECT_EQ(labels.shown_for(1), c.series1) << c.visible.dump();
        EXPECT_EQ(labels.shown_for(5), c.series5) << c.visible.dump();
    }
}

// An entry that is not a text leaves a gap instead of moving the later ones up, so entry 3 is
// still found at index 3. An empty text is a value and differs from absent, which is the answer
// for a wrong type or an index past the end.
TEST(ModelOptions, LegendColorsAreTextsByEntry) {
    const LegendOptions legend =
        options_model_of({{"legend", {{"colors", Json::array({"#ff0000", 3, nullptr, ""})}}}}).legend;
    EXPECT_EQ(legend.color(0), "#ff0000");
    EXPECT_FALSE(legend.color(1));
    EXPECT_FALSE(legend.color(2));
    EXPECT_EQ(legend.color(3), "");
    EXPECT_FALSE(legend.color(4));
    // A single text in place of the list is not taken as the colour of the first entry.
    EXPECT_FALSE(options_model_of({{"legend", {{"colors", "#ff0000"}}}}).legend.color(0));
}

// Scatter data goes into a block of its own, so this guards against the shared option records
// being filled for the other chart types only.
TEST(ModelOptions, ScatterChartsCarryTheRecordsToo) {
    const ChartModel model = options_model_of(
        Json::parse(R"({"legend": {"visible": true, "position": "right", "text": {"fontSize": 9}},
                        "footnote": {"visible": true, "text": "Source"},
                        "axes": {"bottom": {"axisTitle": {"visible": true, "text": "x"}}}})"),
        "scatter");
    EXPECT_EQ(model.legend.shown_position(), "right");
    EXPECT_EQ(model.legend.font_size, 9);
    EXPECT_TRUE(model.footnote.shown());
    EXPECT_TRUE(model.axes.sides[Side::Bottom].title.shown());
}

}  // namespace
}  // namespace kg::chart
