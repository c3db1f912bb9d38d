/*
 * Checks how recorded layout boxes are read into ChartTextBoxes and how a free text box gets its
 * rectangle. read_plot_regions turns layout JSON into optional rectangles, while
 * free_text_box_geometry combines a chart context, a plot frame and an item given as JSON. The
 * context supplies the canvas size and any measured heights, which are looked up by the item's id
 * and take precedence over the height computed from the lines. An item without a usable id or
 * anchor gives no box.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"

namespace kg::chart {
namespace {

// Ids that name no text box, like the segment, and ids that are not texts are skipped. Within a
// box a missing or wrongly typed number becomes 0, so the left axis keeps its width 6 with x, y
// and height 0. Region boxes spell their size w and h, the plot area width and height.
TEST(ChartTextBoxes, RecordedRegionsAndPlotArea) {
    const Json layout = Json::parse(R"({
        "regions": [
            {"id": "legend", "box": {"x": 1, "y": 2, "w": 3, "h": 4}},
            {"id": "seg:0:1", "box": {"x": 9, "y": 9, "w": 9, "h": 9}},
            {"id": 7, "box": {"x": 9}},
            {"id": "axis:left", "box": {"x": "5", "w": 6}},
            {"id": "legend", "box": {"x": 10, "y": 20, "w": 30, "h": 40}}
        ],
        "plotArea": {"x": 50, "y": 60, "width": 700, "height": null}})");
    const ChartTextBoxes regions = read_plot_regions(layout);
    EXPECT_EQ(regions.legend, (Rect{10, 20, 30, 40}));  // the later box wins
    EXPECT_EQ(regions.axis_left, (Rect{0, 0, 6, 0}));
    EXPECT_FALSE(regions.title);
    EXPECT_EQ(regions.plot_area, (Rect{50, 60, 700, 0}));

    // A plot area that is not an object is absent, unlike an object with bad fields, which still
    // gives a rectangle.
    EXPECT_FALSE(read_plot_regions(Json{{"plotArea", Json::array()}}).plot_area);
    EXPECT_FALSE(read_plot_regions(Json()).legend);
}

// Only the canvas size matters to these tests, so the data is a header row without series. The
// text boxes start empty, which means no height has been measured yet.
ChartContext canvas(double width, double height) {
    Json d = {{"chartType", "stackedBar"},
              {"seriesData", Json::parse(R"([["", "A"]])")},
              {"canvas", {{"width", width}, {"height", height}}}};
    return ChartContext{*build_chart_model(d), {}};
}

// With fullChart the fractions apply to the 800 x 450 canvas: 0.5 gives 400 and 0.25 gives 112.5,
// not rounded. The frame's offset plays no part.
TEST(FreeTextBox, AnchoredOnTheCanvasOrThePlotFrame) {
    const ChartContext context = canvas(800, 450);
    const Rect frame{100, 50, 600, 300};
    const Json full = {{"id", "t1"}, {"leftXPercentage", 0.5}, {"topYPercentage", 0.25},
                       {"positionRelativeTo", "fullChart"}, {"text", "Hello"}};
    const std::optional<FreeTextBox> a = free_text_box_geometry(context, frame, full);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->box.x, 400);
    EXPECT_EQ(a->box.y, 112.5);
    EXPECT_EQ(a->box.width, 720);
    EXPECT_EQ(a->lines, (std::vector<std::string>{"Hello"}));
    EXPECT_EQ(a->box.height, 20);  // round(44/3 x 1.3636...) for the default size 11

    Json plot = full;
    // The same fractions now apply to the frame, offset included: 400 and 125. The item's own
    // width replaces the 720 used when it has none.
    plot["positionRelativeTo"] = "drawableChartArea";
    plot["width"] = 200;
    const FreeTextBox b = *free_text_box_geometry(context, frame, plot);
    EXPECT_EQ(b.box.x, 100 + 600 * 0.5);
    EXPECT_EQ(b.box.y, 50 + 300 * 0.25);
    EXPECT_EQ(b.box.width, 200);
}

// Height is the number of lines times the rounded line height, unless a measured height exists for
// the id.
TEST(FreeTextBox, HeightFromTheLinesOrTheMeasuredHeight) {
    ChartContext context = canvas(800, 450);
    const Json item = {{"id", "t"}, {"leftXPercentage", 0}, {"topYPercentage", 0}, {"fontSize", 11},
                       {"text", "<div>North</div><div><br></div><div>A &amp; B</div>"}};
    const FreeTextBox two = *free_text_box_geometry(context, {}, item);
    // The div holding only a break adds no line, and the entity is decoded, so two lines remain.
    EXPECT_EQ(two.lines, (std::vector<std::string>{"North", "A & B"}));
    EXPECT_EQ(two.box.height, 2 * 20);

    Json empty = item;
    empty["text"] = "";
    EXPECT_EQ(free_text_box_geometry(context, {}, empty)->box.height, 20);  // counts as one line

    Json big = item;
    big["fontSize"] = 24;  // 32 px x 1.3636... = 43.6 -> 44
    big["text"] = "a<br>b<BR/>c";
    // Both spellings of the break split the text, whatever their case, giving three lines. Each
    // line is rounded before multiplying: 3 x 44 = 132, where rounding the total would give 131.
    EXPECT_EQ(free_text_box_geometry(context, {}, big)->box.height, 3 * 44);

    // The measured 33 wins over the computed 40 for the same item.
    context.text_boxes.text_box_heights["t"] = 33;
    EXPECT_EQ(free_text_box_geometry(context, {}, item)->box.height, 33);
}

// The id must be a text and the fractions numbers. A missing id, the id 1 and the fraction "0.5"
// each rule out the box on their own, although the other fields are valid.
TEST(FreeTextBox, ItemsWithoutIdOrFractionsHaveNoBox) {
    const ChartContext context = canvas(800, 450);
    EXPECT_FALSE(free_text_box_geometry(context, {}, Json{{"leftXPercentage", 0}, {"topYPercentage", 0}}));
    EXPECT_FALSE(free_text_box_geometry(context, {}, Json{{"id", 1}, {"leftXPercentage", 0}, {"topYPercentage", 0}}));
    EXPECT_FALSE(free_text_box_geometry(context, {}, Json{{"id", "t"}, {"leftXPercentage", "0.5"}, {"topYPercentage", 0}}));
}

}  // namespace
}  // namespace kg::chart
