// The cartesian layout driver: its steps, the direct-label fixed point and
// the mapping of values onto the settled plot.
#include <gtest/gtest.h>

#include <vector>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/fake_text_measurer.h"

namespace kg::chart {
namespace {

// Runs whole chart documents through the layout driver and checks what it returns: the settled
// paddings, the plot frame, the value scale, the text boxes and the number of padding runs. A
// document that cannot be laid out gives an empty result. The loop that re-runs the paddings until
// the room for direct labels fits is also tested alone, with scripted callbacks in place of a real
// layout, so that each path through it can be forced.
TEST(CartesianLayout, ADefaultStackedBarLaysOut) {
    const std::optional<ChartDocument> doc = default_document_for_type("stackedBar");
    ASSERT_TRUE(doc);
    const std::optional<ChartLayout> layout = layout_cartesian_chart(*doc);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->padding_runs, 1u);
    EXPECT_TRUE(layout->paddings.settled);
    EXPECT_GT(layout->plot_frame().width, 0);
    EXPECT_GT(layout->plot_frame().height, 0);
    // The layout carries a value scale of its own beside the one in the paddings. The two must
    // agree, or values would be drawn on another scale than the one the bands were settled for.
    EXPECT_EQ(layout->value_scale.step, layout->paddings.value_scale.step);
    EXPECT_EQ(layout->value_scale.max, layout->paddings.value_scale.max);
    EXPECT_FALSE(layout->context.layout_state.direct_label_space);
}

TEST(CartesianLayout, ATypeWithoutAModelHasNoLayout) {
    // The rows are well formed, so the chart type alone is what makes the layout come back empty.
    for (const char* type : {"radar", ""}) {
        const Json doc = {{"chartType", type}, {"seriesData", Json::array({Json::array({"", "a"}), Json::array({"S", 1})})}};
        EXPECT_FALSE(layout_cartesian_chart(doc)) << type;
    }
    EXPECT_FALSE(layout_cartesian_chart(Json("not a document")));
}

TEST(CartesianLayout, ValuesMapOntoTheSettledPlot) {
    const Json rows = Json::array({Json::array({"", "a", "b"}), Json::array({"S", 10, 20})});
    for (const bool horizontal : {false, true}) {
        Json doc = {{"chartType", "stackedBar"}, {"canvas", {{"width", 600}, {"height", 400}}}, {"seriesData", rows}};
        if (horizontal) doc["orientation"] = "horizontal";
        const std::optional<ChartLayout> layout = layout_with_estimates(doc);
        ASSERT_TRUE(layout);
        const Rect plot = layout->plot_frame();
        const AxisScale& scale = layout->value_scale;
        if (horizontal) {
            EXPECT_DOUBLE_EQ(layout->value_scale.to_pixel(scale.min), plot.x);
            EXPECT_DOUBLE_EQ(layout->value_scale.to_pixel(scale.max), plot.x + plot.width);
        } else {
            // Canvas y grows downwards, so in a vertical chart the scale's minimum sits at the
            // bottom edge of the plot and its maximum at the top.
            EXPECT_DOUBLE_EQ(layout->value_scale.to_pixel(scale.min), plot.y + plot.height);
            EXPECT_DOUBLE_EQ(layout->value_scale.to_pixel(scale.max), plot.y);
        }
    }
}

TEST(CartesianLayout, PaddingRunsWithAndWithoutDirectLabels) {
    const Json rows = Json::array({Json::array({"", "a", "b", "c"}), Json::array({"S1", 1, 2, 3}),
                                   Json::array({"S2", 3, 2, 1})});
    struct Case {
        const char* type;
        Json direct_labels;
        Json axes;
        std::uint32_t runs;
    };
    const Case cases[] = {
        // Off, or beside a value axis: the solver runs once.
        {"stackedBar", Json::object(), Json::object(), 1},
        {"stackedBar", {{"visible", true}}, {{"right", {{"visible", true}}}}, 1},
        // A line ends at the plot's right edge: the room reserved is the room needed.
        {"line", {{"visible", true}}, Json::object(), 1},
        // Bars end before the edge: the labels need less room, settled in one re-run.
        {"stackedBar", {{"visible", true}}, Json::object(), 2},
    };
    for (const Case& c : cases) {
        // The keys for direct labels and axes are written even when a case has nothing to say, so
        // "off" is tested here as an empty object rather than as a missing key.
        const Json doc = {{"chartType", c.type},     {"canvas", {{"width", 800}, {"height", 450}}},
                          {"seriesData", rows},     {"directLabels", c.direct_labels},
                          {"axes", c.axes}};
        const std::optional<ChartLayout> layout = layout_with_estimates(doc);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->padding_runs, c.runs) << c.type << " " << c.direct_labels.dump() << " " << c.axes.dump();
    }
}

// A re-run happens while the needed room differs from the reserved room by more than the
// tolerance: 50.5 and 51 against 50 are accepted, 30 against 50 is not. In the last case 30
// differs from 50, so the second run gets 30; then 20 differs from 30, so the third run gets 20.
// There it stops, although the script would next ask for 10. No needed room at all means no
// re-run.
TEST(CartesianLayout, TheDirectLabelRoomSettlesInAtMostTwoReruns) {
    struct Case {
        std::vector<std::optional<double>> needed;  // one answer per call
        double reserved_first;
        std::uint32_t runs;
        std::vector<double> rooms;  // what the re-runs were given
    };
    const Case cases[] = {
        {{std::nullopt}, 50, 1, {}},
        {{50.5}, 50, 1, {}},
        {{51}, 50, 1, {}},
        {{30, 30.5}, 50, 2, {30}},
        {{30, 20, 10}, 50, 3, {30, 20}},  // keeps moving: the third run stands
    };
    for (const Case& c : cases) {
        std::size_t calls = 0;
        double reserved = c.reserved_first;
        std::vector<double> rooms;
        DirectLabelRoomSteps steps;
        // Past the end of the script the last answer is repeated, so an extra call shows up as a
        // wrong run count or room list instead of an exception from at().
        steps.needed = [&] { return c.needed.at(std::min(calls++, c.needed.size() - 1)); };
        steps.reserved = [&] { return reserved; };
        steps.rerun = [&](double room) {
            rooms.push_back(room);
            // The room just given becomes the reserved room, as after a real run; without this the
            // next comparison would still be made against the first value.
            reserved = room;
        };
        // The count includes the first run, which is taken as already done and does not go through
        // the rerun callback, so it is one more than the number of rooms.
        EXPECT_EQ(settle_direct_label_room(steps), c.runs) << c.reserved_first;
        EXPECT_EQ(rooms, c.rooms);
    }
}

TEST(CartesianLayout, HorizontalBarsWithLabelsOnTheRightReserveRoomBelow) {
    const Json doc = {{"chartType", "stackedBar"},
                      {"orientation", "horizontal"},
                      {"canvas", {{"width", 600}, {"height", 400}}},
                      {"seriesData", Json::array({Json::array({"", "a", "b"}), Json::array({"S1", 1, 2})})},
                      {"directLabels", {{"visible", true}}}};
    const std::optional<ChartLayout> layout = layout_with_estimates(doc);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(band_span(layout->paddings.bands.bottom, "directLabels"));
    EXPECT_FALSE(band_span(layout->paddings.bands.right, "directLabels"));
    // One run is enough here, whereas the upright stacked bar with visible labels and no right
    // axis needs a second.
    EXPECT_EQ(layout->padding_runs, 1u);
}

TEST(CartesianLayout, TitleBoxesAreMeasuredOnlyWithAHost) {
    const Json doc = {{"chartType", "stackedBar"},
                      {"canvas", {{"width", 600}, {"height", 400}}},
                      {"seriesData", Json::array({Json::array({"", "a"}), Json::array({"S", 1})})},
                      {"title", {{"visible", true}, {"text", "Revenue"}}}};
    const Json reference = {{"regions", Json::array({{{"id", "title"}, {"box", {{"x", 1}, {"y", 2}, {"w", 3}, {"h", 4}}}}})},
                            {"plotArea", {{"x", 10}, {"y", 20}, {"width", 300}, {"height", 200}}}};
    CartesianLayoutInputs inputs;
    // The inputs hold a pointer, so the reference document has to outlive both layout calls below.
    inputs.reference_layout = &reference;
    const std::optional<ChartLayout> recorded = layout_cartesian_chart(doc, inputs);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->context.text_boxes.title, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(recorded->context.text_boxes.plot_area, (Rect{10, 20, 300, 200}));

    text::FakeTextMeasurer host;
    inputs.host = &host;
    const std::optional<ChartLayout> measured = layout_cartesian_chart(doc, inputs);
    ASSERT_TRUE(measured);
    ASSERT_TRUE(measured->context.text_boxes.title);
    // The reference layout is still set for this call, so x 0 instead of 1 and a width above 3
    // show that a measured title box takes precedence over the recorded one.
    EXPECT_EQ(measured->context.text_boxes.title->x, 0);
    EXPECT_GT(measured->context.text_boxes.title->width, 3);
    EXPECT_FALSE(host.requests.empty());
}

}  // namespace
}  // namespace kg::chart
