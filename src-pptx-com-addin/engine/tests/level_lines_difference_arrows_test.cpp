// Difference arrows drawn on a hand-made layout: plot 800 x 500 at (100, 50)
// on a 1000 x 600 canvas, value axis min..min + 200 (2.5 px per unit), four
// stacked categories centred at 200 + 200 i.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/difference_arrow_layout.h"
#include "src-pptx-com-addin/engine/tests/fixed_plot_layout.h"

namespace kg::chart {
namespace {

using DifferenceChart = test::FixedPlotChart;

// Lays out one stacked series on an axis of 200 units from min, so y = 550 - 2.5 (v - min). Totals
// must be numbers, as they are read without a type check. The chart lives on the heap because its
// metrics point into its own layout.
std::unique_ptr<DifferenceChart> difference_chart(Json totals, Json arrows, double min = 0) {
    Json row = Json::array({"A"});
    for (const Json& v : totals) row.push_back(v);
    Json doc = test::category_doc("stackedBar", test::numbered_labels(totals.size()), {row});
    doc["canvas"] = {{"width", 1000}, {"height", 600}};
    doc["annotations"]["differenceArrows"] = std::move(arrows);
    auto chart = std::make_unique<DifferenceChart>(DifferenceChart{ChartLayout{test::context_of(doc)}, {}});
    ChartLayout& layout = chart->layout;
    test::fix_plot_layout(layout, min, min + 200, 50, false);
    // Each column is entered on both sides, with 0 on the one it does not use: -50 gives 0 and
    // -50.
    for (const Json& v : totals) {
        layout.paddings.stack_totals.positive.push_back(std::fmax(v.get<double>(), 0));
        layout.paddings.stack_totals.negative.push_back(std::fmin(v.get<double>(), 0));
    }
    layout.paddings.value_scale = layout.value_scale;
    chart->metrics = text::TextMetrics{&layout.context, nullptr, nullptr};
    return chart;
}

std::vector<annotations::AnnotationShape> differences_of(const DifferenceChart& chart) {
    const auto context = build_annotation_context(chart.layout, chart.metrics);
    EXPECT_TRUE(context);
    return context ? layout_difference_arrows(*context) : std::vector<annotations::AnnotationShape>{};
}

// Returns a converted copy, so the path stays usable after a temporary shape list is gone. All
// four numbers are scaled from points to pixels, since the bracket's rounded corners are curves
// that use c and d as well.
std::vector<PathCommand> difference_path(const annotations::AnnotationShape& shape, const std::string& name) {
    for (const DrawElement& e : shape.elements) {
        if (e.id != "annotation-" + shape.key + "-" + name) continue;
        std::vector<PathCommand> out = *e.path;
        for (PathCommand& c : out) {
            c.a /= 0.75;
            c.b /= 0.75;
            c.c /= 0.75;
            c.d /= 0.75;
        }
        return out;
    }
    ADD_FAILURE() << "no element " << name;
    return {};
}

// Keys in extra are merged last and add to or replace the two columns; a null value removes a key.
Json difference_entry(double start, double end, Json extra = Json::object()) {
    Json entry = {{"start", start}, {"end", end}};
    entry.merge_patch(extra);
    return entry;
}

// Each corner takes 3 px: the rise from 300 stops at 229.5 + 3 = 232.5 and the curve leaves at 200
// + 3 = 203. The last stroke ends at 247.5 - 5.3454 = 242.1546, while the head's tip reaches the
// column at 247.5.
TEST(DifferenceArrowLayout, BracketRisesFromBothEndsToAConnectorAboveTheTaller) {
    const auto chart = difference_chart({100, 50, 121, 10}, {{"d", difference_entry(0, 2)}, {"same", difference_entry(1, 1)}});
    const auto shapes = differences_of(*chart);
    ASSERT_EQ(shapes.size(), 1u);  // one column without two series is no arrow
    // Ends at y 300 and 247.5; the connector 18 px above the taller, at 229.5.
    const auto line = difference_path(shapes[0], "line");
    const std::vector<PathCommand> expected = {
        PathCommand::move_to(200, 300),          PathCommand::line_to(200, 232.5),
        PathCommand::quad_to(200, 229.5, 203, 229.5), PathCommand::line_to(597, 229.5),
        PathCommand::quad_to(600, 229.5, 600, 232.5), PathCommand::line_to(600, 247.5 - 5.3454)};
    ASSERT_EQ(line.size(), expected.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_NEAR(line[i].a, expected[i].a, 1e-9) << i;
        EXPECT_NEAR(line[i].b, expected[i].b, 1e-9) << i;
        EXPECT_NEAR(line[i].c, expected[i].c, 1e-9) << i;
        EXPECT_NEAR(line[i].d, expected[i].d, 1e-9) << i;
    }
    EXPECT_EQ(difference_path(shapes[0], "head")[0], PathCommand::move_to(600, 247.5));
    const auto& handles = shapes[0].handles;
    ASSERT_EQ(handles.size(), 4u);
    // The connector handle records the connector's y, the y of both ends, an offset of 0 and that
    // the bracket is not on the negative side. It sits 13 px before the start, at 200 - 13 = 187.
    EXPECT_EQ(handles[2].kind, (annotations::AnnotationHandleKind{annotations::DifferenceConnectorHandle{229.5, 300, 247.5, 0, false}}));
    EXPECT_EQ((std::pair{handles[2].x, handles[2].y}), (std::pair{187.0, 229.5}));
    // The label's range is the straight part of the connector, between the corners at 203 and 597.
    EXPECT_EQ(handles[3].kind, (annotations::AnnotationHandleKind{annotations::DifferenceLabelHandle{false, 0, 203, 597}}));
}

TEST(DifferenceArrowLayout, LabelPositionsAlongTheConnector) {
    // Seven positions, 0 to 6, divide the 394 px from 203 to 597. An index of 2.9 is cut to 2: 203
    // + 394 x 2 / 6 = 334.33. A negative index gives the first position, while one above 6 or a
    // text gives the middle, 400.
    const std::pair<Json, double> cases[] = {{0, 203}, {6, 597}, {9, 400}, {-2, 203}, {"x", 400}, {2.9, 334.3333333333333}};
    for (const auto& [index, centre] : cases) {
        const auto chart = difference_chart({100, 50, 121, 10}, {{"d", difference_entry(0, 2, {{"labelPositionIndex", index}})}});
        const auto shapes = differences_of(*chart);
        ASSERT_EQ(shapes.size(), 1u);
        for (const DrawElement& e : shapes[0].elements) {
            if (e.id == "annotation-d-pill") {
                EXPECT_NEAR((e.x + e.width / 2) / 0.75, centre, 1e-9) << index;
            }
        }
    }
}

TEST(DifferenceArrowLayout, ConnectorsStayInsideTheCanvas) {
    // Pulled far up: it stops at the label's half height, 11.93 px from the top.
    const auto up = difference_chart({100, 50, 121, 10}, {{"d", difference_entry(0, 2, {{"horizontalYOffset", -1000}})}});
    // Command 3 is the straight run of the connector, so its b is the connector's y.
    EXPECT_NEAR(difference_path(differences_of(*up)[0], "line")[3].b, 11.93160, 1e-9);
    // Both values negative: the bracket opens downward and stays 10 px above the bottom.
    const auto down = difference_chart({-50, -20, -80, 10}, {{"d", difference_entry(0, 2, {{"horizontalYOffset", 1000}})}}, -100);
    const auto shapes = differences_of(*down);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(difference_path(shapes[0], "line")[3].b, 590);
    EXPECT_TRUE(std::get<annotations::DifferenceConnectorHandle>(shapes[0].handles[2].kind).negative);
    // A taller column between pushes the connector 8 px beyond it (180 at y 100).
    const auto over = difference_chart({100, 180, 121, 10}, {{"d", difference_entry(0, 2)}});
    // Without the tall column the connector would stand at 229.5, as in the bracket test.
    EXPECT_EQ(difference_path(differences_of(*over)[0], "line")[3].b, 92);
}

// Beside horizontal bars the label stands across the connector: pushed to
// either side edge, the whole label box stays on the canvas.
TEST(DifferenceArrowLayout, HorizontalLabelsStayOnTheCanvas) {
    // A positive push goes with positive values on an axis 0..200, a negative one with negative
    // values on -200..0, so each time the offset points away from the bars.
    for (const double push : {1000.0, -1000.0}) {
        const bool right = push > 0;
        Json doc = test::category_doc("stackedBar", test::numbered_labels(3),
                                      {right ? Json::array({"A", 100, 50, 121}) : Json::array({"A", -100, -50, -121})},
                                      {{"orientation", "horizontal"}});
        doc["canvas"] = {{"width", 1000}, {"height", 600}};
        doc["annotations"]["differenceArrows"] = {{"d", difference_entry(0, 2, {{"horizontalYOffset", push}})}};
        DifferenceChart chart{ChartLayout{test::context_of(doc)}, {}};
        test::fix_plot_layout(chart.layout, right ? 0 : -200, right ? 200 : 0, 50, false);
        test::stack_totals_from_model(chart.layout);
        chart.metrics = text::TextMetrics{&chart.layout.context, nullptr, nullptr};
        const auto shapes = differences_of(chart);
        ASSERT_EQ(shapes.size(), 1u);
        // Records that the loop met a pill; without one, the bounds inside it would never be
        // checked.
        bool pill = false;
        for (const DrawElement& e : shapes[0].elements) {
            if (e.id != "annotation-d-pill") continue;
            pill = true;
            EXPECT_GE(e.x / 0.75, 0) << push;
            EXPECT_LE((e.x + e.width) / 0.75, 1000) << push;
            // With more than 10 px of label on each side of the connector, holding just the
            // connector 10 px from the edge would not keep the box inside.
            EXPECT_GT(e.width / 0.75, 20) << push;  // wider than the 10 px edge distance
        }
        EXPECT_TRUE(pill) << push;
    }
}

// far points past the last column and may give no shape. back runs from right to left with a huge
// line width, and big has an offset and a font size near the largest double; if they are drawn,
// their geometry has to be finite.
TEST(DifferenceArrowLayout, HostileEntriesGiveNoNonFiniteGeometry) {
    const Json arrows = {{"far", difference_entry(0, 99)}, {"back", difference_entry(3, 0, {{"lineWidth", 1e300}})},
                         {"big", difference_entry(0, 1, {{"horizontalYOffset", 1e308}, {"fontSize", 1e308}})}};
    const auto chart = difference_chart({1e308, 1e308, 5, 5}, arrows);
    for (const auto& shape : differences_of(*chart)) {
        EXPECT_NE(shape.key, "far");
        for (const DrawElement& e : shape.elements) {
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.width) && std::isfinite(e.height)) << e.id;
        }
    }
}

}  // namespace
}  // namespace kg::chart

namespace kg::chart {
namespace {

// A vertical line chart of two series (values 0..200 over 500 px): the
// bracket stands on each column's highest point, the label counts the sums.
TEST(DifferenceArrowLayout, LineChartEndsStandOnTheHighestPoint) {
    Json doc = test::category_doc("line", test::numbered_labels(3),
                                  {Json::array({"A", 40, 100, 60}), Json::array({"B", 80, 20, 20})});
    doc["canvas"] = {{"width", 1000}, {"height", 600}};
    doc["annotations"]["differenceArrows"] = {{"d", difference_entry(0, 1)}};
    DifferenceChart chart{ChartLayout{test::context_of(doc)}, {}};
    test::fix_plot_layout(chart.layout, 0, 200, 50, false);
    chart.metrics = text::TextMetrics{&chart.layout.context, nullptr, nullptr};
    const auto shapes = differences_of(chart);
    ASSERT_EQ(shapes.size(), 1u);
    const auto line = difference_path(shapes[0], "line");
    EXPECT_DOUBLE_EQ(line[0].b, 550 - 80 * 2.5);   // column 0: the higher point is B's 80
    EXPECT_DOUBLE_EQ(difference_path(shapes[0], "head")[0].b, 550 - 100 * 2.5);  // column 1: A's 100
    // Stays empty when there is no such element, so the comparison below fails.
    std::string percentage;
    for (const DrawElement& e : shapes[0].elements)
        if (e.id == "annotation-d-text-percentage") percentage = e.text->text;
    EXPECT_EQ(percentage, "+0%");  // sums 120 and 120
}

}  // namespace
}  // namespace kg::chart
