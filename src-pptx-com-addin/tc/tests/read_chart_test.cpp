/*
 * Runs the path from the bytes of a deck to a TcChart with read_tc_chart, and checks which TcChart
 * values map_tc_chart turns down. The reading tests take fixture decks, a slide number and a shape
 * name; the mapping tests build a TcChart by hand, so they need no deck. Both functions report
 * failure as a TcError, whose code and message are pinned here.
 */
#include "src-pptx-com-addin/tc/read_chart.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src-pptx-com-addin/tc/map_chart.h"
#include "src-pptx-com-addin/tc/tests/tc_fixture.h"

namespace kg::tc {
namespace {

using testing::fixture_bytes;

// Takes its argument by value, so the chart's own list stays as it was; sorting frees the
// comparison from the order in which shapes are gathered.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(ReadTcChart, ReadsTheElementOfAShapeWithItsAttachedLegendAndTheSlidesSurroundings) {
    // A fixture that can't be opened comes back as an empty string, not as an error.
    const std::string deck = fixture_bytes("tc_pie.pptx");
    // The legend's own shape leads to the chart it is attached to.
    for (const char* shape : {"tc_pie_frame", "tc_pie_label_south", "tc_pie_legend"}) {
        SCOPED_TRACE(shape);
        auto chart = read_tc_chart(deck, 1, shape);
        // The assertion has to end the test here, because the lines below dereference the result.
        ASSERT_TRUE(chart) << chart.error().message;
        EXPECT_EQ(chart->class_name, "CPieChartSE");
        EXPECT_EQ(sorted(chart->shape_names), (std::vector<std::string>{"tc_pie_frame", "tc_pie_label_north",
                                                                         "tc_pie_label_south", "tc_pie_legend"}));
        EXPECT_EQ(chart->attached_classes, std::vector<std::string>{"CPieChartLegendSE"});
        EXPECT_EQ(chart->chart_shape_name, "tc_pie_frame");
        EXPECT_EQ(chart->version, 5u);
        EXPECT_EQ(chart->minor_font, "Calibri");
        EXPECT_EQ(chart->theme.at("accent1"), "#4472C4");
        EXPECT_EQ(chart->theme.at("tx1"), "#000000");  // the master's colour map: tx1 is dk1
        EXPECT_EQ(chart->shape_texts.at("tc_pie_label_north"), "45 (12%)");
        // The lines of a shape's text are joined with line feeds.
        EXPECT_EQ(chart->shape_texts.at("tc_pie_legend"), "North\nSouth\nEast");
        ASSERT_TRUE(chart->pie);
        EXPECT_EQ(chart->pie->slices.size(), 3u);
    }
}

TEST(ReadTcChart, RefusesWithTheCodeOfTheStepThatFailed) {
    const std::string pie = fixture_bytes("tc_pie.pptx");
    // An empty message in a case means that only the code is compared. Slides count from 1 and
    // this deck has one, so both 0 and 2 are refused.
    struct Case {
        std::string deck;
        std::uint64_t slide;
        std::string shape;
        TcError error;
    } cases[] = {
        {"PK not a deck", 1, "x", {"unreadable_deck", ""}},
        {pie, 0, "tc_pie_frame", {"unreadable_deck", "the deck has no slide 0"}},
        {pie, 2, "tc_pie_frame", {"unreadable_deck", "the deck has no slide 2"}},
        {pie, 1, "somebody_else", {"not_in_slide_data", "this shape is not part of a chart in the slide's add-in data"}},
        {fixture_bytes("tc_damaged.pptx"), 1, "tc_any_frame", {"damaged_slide_data", "a sector chain loops"}},
    };
    for (const Case& c : cases) {
        auto chart = read_tc_chart(c.deck, c.slide, c.shape);
        ASSERT_FALSE(chart) << c.shape;
        EXPECT_EQ(chart.error().code, c.error.code);
        if (!c.error.message.empty()) {
            EXPECT_EQ(chart.error().message, c.error.message);
        }
    }
}

// The class name alone decides these refusals: the rest of the chart stays at its defaults, and
// the message varies by group while several groups share the code unsupported_chart.
TEST(MapTcChart, RefusesKindsThatAreNotConverted) {
    struct Case {
        const char* class_name;
        TcError error;
    } cases[] = {
        {"CGanttChartSE", {"gantt", "Gantt charts can't be converted yet; the chart is left as it is"}},
        {"CTimeLineSE", {"gantt", "Gantt charts can't be converted yet; the chart is left as it is"}},
        {"CBubbleSizeLegendSE", {"unsupported_chart", "scatter and bubble charts are not converted yet; it is left as it is"}},
        {"CWaterfallChartSE", {"unsupported_chart", "this kind of chart is not converted yet; it is left as it is"}},
        {"CSequenceChartSE", {"unsupported_chart", "this kind of chart is not converted yet; it is left as it is"}},
        {"CTextBoxSE", {"unsupported_chart", "this element is not a chart; it is left as it is"}},
        {"Chart", {"unsupported_chart", "this element is not a chart; it is left as it is"}},
    };
    for (const Case& c : cases) {
        TcChart chart;
        chart.class_name = c.class_name;
        auto mapped = map_tc_chart(chart, 100, 100);
        ASSERT_FALSE(mapped) << c.class_name;
        EXPECT_EQ(mapped.error(), c.error) << c.class_name;
    }
    // A mapper's failure is passed on with the same code.
    TcChart empty_pie;
    // The class is one that is converted, so the call gets past the check of the kind and fails in
    // the pie mapper. A pie without slices gets the same message as one whose values are all 0.
    empty_pie.class_name = "CPieChartSE";
    empty_pie.pie = PieChartModel{};
    EXPECT_EQ(map_tc_chart(empty_pie, 1, 1).error(),
              (TcError{"unsupported_chart", "every value of the chart is 0, so there is nothing to draw; it is left as it is"}));
}

}  // namespace
}  // namespace kg::tc
