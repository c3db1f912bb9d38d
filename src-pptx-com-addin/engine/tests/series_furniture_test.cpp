// Chart furniture: axis lines, tick marks, axis titles and waterfall
// connectors as drawn elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/axis_lines.h"
#include "src-pptx-com-addin/engine/series/axis_titles.h"
#include "src-pptx-com-addin/engine/series/connector_elements.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

// Values -10 ... 10 (step 5) over the plot (50, 20, 400, 200).
ChartLayout furniture_layout(const std::string& type, const Json& extra,
                             std::vector<Json> rows = {{"A", -5, 10, 3}}) {
    // Stands in for the layout pass: the document gives the data, while the scale and the plot
    // rectangle are set by hand. The paddings are in px and the built elements in points, so every
    // expected number below is a px value times 0.75: plot left 50 px becomes 37.5, plot height
    // 200 px becomes 150.
    ChartLayout layout;
    layout.edit_context() = test::context_of(test::category_doc(type, test::numbered_labels(3), rows, extra));
    AxisScale scale;
    scale.min = -10;
    scale.max = 10;
    scale.step = 5;
    layout.paddings.value_scale = scale;
    layout.paddings.plot_left = 50;
    layout.paddings.plot_top = 20;
    layout.paddings.plot_width = 400;
    layout.paddings.plot_height = 200;
    // Has to run after the paddings are filled, because the axis builders work from the layout's
    // own value_scale and not from paddings.value_scale. A test that wants another range
    // afterwards must change layout.value_scale itself.
    settle_value_scales(layout);
    return layout;
}

// Passes both side options through as given and switches nothing on. An empty object for one side
// therefore leaves that side undrawn, which lets a test look at the other side alone.
Json shown_axes(Json left, Json bottom) {
    return {{"axes", {{"left", std::move(left)}, {"bottom", std::move(bottom)}}}};
}

// Shared by most axis tests, so a variation is made on a copy. The flag inside tickMarks is
// separate from the axis's own: both are needed to get ticks.
const Json kShownWithTicks = {{"visible", true}, {"tickMarks", {{"visible", true}}}};

// Exact comparison works here because px values such as 50 or 220 times 0.75 have exact binary
// forms. Positions that come from thirds of the plot are compared with EXPECT_NEAR instead.
std::vector<double> furniture_bounds(const DrawElement& e) { return {e.x, e.y, e.width, e.height}; }

std::vector<std::string> furniture_ids(const std::vector<DrawElement>& elements) {
    std::vector<std::string> ids;
    for (const DrawElement& e : elements) ids.push_back(e.id);
    return ids;
}

TEST(SeriesFurnitureAxes, VerticalLinesFollowTheZeroLine) {
    const auto out = build_axis_lines(furniture_layout("stackedBar", shown_axes(kShownWithTicks, kShownWithTicks)));
    // For vertical bars both axis lines come before any tick, and the bottom ticks before the left
    // ones; later checks index into this order. Three categories have two inner boundaries, hence
    // two bottom ticks, and -10 ... 10 in steps of 5 gives five left ticks.
    EXPECT_EQ(furniture_ids(out),
              (std::vector<std::string>{"axisLine-left", "axisLine-bottom", "tickMark-bottom-0", "tickMark-bottom-1",
                                        "tickMark-left-0", "tickMark-left-1", "tickMark-left-2", "tickMark-left-3",
                                        "tickMark-left-4"}));
    const DrawElement& left = out[0];
    // A line is stored as a box with one side of length 0: here 150 points tall and no width.
    EXPECT_EQ(furniture_bounds(left), (std::vector<double>{37.5, 15, 0, 150}));
    EXPECT_EQ(left.key, "axisLine");
    EXPECT_EQ(left.side, Side::Left);
    EXPECT_EQ(left.kind, ElementKind::Other);
    EXPECT_EQ(left.stroke->color, "#666666");
    // The default axis width of 1 px.
    EXPECT_EQ(left.stroke_width, 0.75);
    // The value 0 sits halfway up: y 120 px.
    EXPECT_EQ(furniture_bounds(out[1]), (std::vector<double>{37.5, 90, 300, 0}));
    // Bottom ticks hang 6 px from the zero line at the category boundaries.
    EXPECT_NEAR(out[2].x, 137.5, 1e-9);
    // The second of three category boundaries: (50 + 400 x 2 / 3) x 0.75 = 237.5, with a rounding
    // error in the thirds.
    EXPECT_NEAR(out[3].x, 237.5, 1e-9);
    EXPECT_EQ(out[2].y, 90.0);
    EXPECT_EQ(out[2].height, 4.5);
    EXPECT_EQ(out[2].width, 0.0);
    // The key carries only the index, while the id also names the side, so ticks of two sides can
    // share a key but not an id.
    EXPECT_EQ(out[2].key, "tickMark 0");
    // Left ticks at the value ticks, bottom (-10) first, 6 px left of the axis.
    EXPECT_EQ(furniture_bounds(out[4]), (std::vector<double>{33, 165, 4.5, 0}));
    // The last tick is the value 10 at the plot top, 20 px = 15 points. It starts at 33 and is 4.5
    // wide, so its right end meets the axis at 37.5.
    EXPECT_EQ(furniture_bounds(out[8]), (std::vector<double>{33, 15, 4.5, 0}));
    EXPECT_EQ(out[8].key, "tickMark 4");
}

TEST(SeriesFurnitureAxes, SideOptions) {
    struct Case {
        const char* name;
        Json axis;
        std::vector<std::string> ids;
    };
    // Tick options alone do not show an axis: "visible" has to be there. An "enabled" of false
    // wins over a "visible" of true.
    const Case cases[] = {
        {"visible missing", {{"tickMarks", {{"visible", true}}}}, {}},
        {"enabled false", {{"visible", true}, {"enabled", false}}, {}},
        {"line only", {{"visible", true}}, {"axisLine-bottom"}},
        {"ticks", kShownWithTicks, {"axisLine-bottom", "tickMark-bottom-0", "tickMark-bottom-1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(furniture_ids(build_axis_lines(furniture_layout("stackedBar", shown_axes(Json::object(), c.axis)))),
                  c.ids)
            << c.name;

    // The expected paint of one option patch; a color of nullopt stands for a line without any
    // stroke, not for the default colour.
    struct Paint {
        Json axis;
        std::optional<std::string> color;
        double width_pt;
        double tick_pt;
    };
    // Values that cannot be used fall back to the defaults: a tick length of 0 or -3 gives 6 px
    // (4.5 points), a numeric colour gives "#666666", a width given as text gives 1 px. The empty
    // colour text is different, as it removes the stroke. Usable values are scaled, so a length of
    // 10 px becomes 7.5, and colours come out in upper case.
    const Paint paints[] = {
        {{{"tickMarks", {{"length", 0}}}}, "#666666", 0.75, 4.5},
        {{{"tickMarks", {{"length", -3}}}, {"axisWidth", 2}}, "#666666", 1.5, 4.5},
        {{{"tickMarks", {{"length", 10}}}, {"axisColor", "#1e90ff"}}, "#1E90FF", 0.75, 7.5},
        {{{"axisColor", ""}}, std::nullopt, 0.75, 4.5},
        {{{"axisColor", 5}, {"axisWidth", "2"}}, "#666666", 0.75, 4.5},
    };
    for (const Paint& p : paints) {
        Json axis = kShownWithTicks;
        // The patch merges nested objects, so adding tickMarks.length keeps tickMarks.visible. A
        // plain assignment of the key would drop that flag and with it the ticks.
        axis.merge_patch(p.axis);
        const auto out = build_axis_lines(furniture_layout("stackedBar", shown_axes(Json::object(), axis)));
        // One line and two category ticks; the check stops the test before the indexing below
        // could run past the end.
        ASSERT_EQ(out.size(), 3u) << p.axis;
        EXPECT_EQ(out[0].stroke ? std::optional(out[0].stroke->color) : std::nullopt, p.color) << p.axis;
        EXPECT_EQ(out[0].stroke_width, p.width_pt) << p.axis;
        // Element 1 is the first bottom tick, whose height is the tick length.
        EXPECT_EQ(out[1].height, p.tick_pt) << p.axis;
    }
}

TEST(SeriesFurnitureAxes, LineChartsAndContinuousAxes) {
    // Line charts put bottom ticks at the category positions (0, 0.5, 1).
    const auto line = build_axis_lines(furniture_layout("line", shown_axes(Json::object(), kShownWithTicks)));
    // The axis line and one tick for each of the three categories, where bars have ticks only
    // between neighbours.
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(line[1].x, 37.5);
    // The middle category: (50 + 0.5 x 400) x 0.75 = 187.5.
    EXPECT_EQ(line[2].x, 187.5);
    EXPECT_EQ(line[3].x, 337.5);

    // With a continuous x scale the ticks hang from the plot bottom (220 px).
    ChartLayout layout = furniture_layout("stackedBar", shown_axes(Json::object(), kShownWithTicks));
    // Set after furniture_layout has returned, this puts a scale of 0 ... 4 in steps of 1 on the
    // bottom axis of a bar chart. It takes the place of the category boundaries, giving five ticks
    // instead of two.
    layout.paddings.scatter_scale = AxisScale{{}, 0, 4, 1};
    const auto continuous = build_axis_lines(layout);
    ASSERT_EQ(continuous.size(), 6u);
    EXPECT_EQ(furniture_bounds(continuous[1]), (std::vector<double>{37.5, 165, 0, 4.5}));
    // The last tick, value 4, lies on the right plot edge: 450 px x 0.75.
    EXPECT_EQ(continuous[5].x, 337.5);
}

TEST(SeriesFurnitureAxes, HorizontalAndTopAxes) {
    Json extra = shown_axes(kShownWithTicks, kShownWithTicks);
    // Turning the chart swaps the roles of the sides: left now carries the categories with two
    // ticks, bottom the values with five. The order changes too, as each line is followed directly
    // by its own ticks.
    extra["orientation"] = "horizontal";
    const auto out = build_axis_lines(furniture_layout("clusteredBar", extra));
    EXPECT_EQ(furniture_ids(out),
              (std::vector<std::string>{"axisLine-left", "tickMark-left-0", "tickMark-left-1", "axisLine-bottom",
                                        "tickMark-bottom-0", "tickMark-bottom-1", "tickMark-bottom-2",
                                        "tickMark-bottom-3", "tickMark-bottom-4"}));
    // The left line runs along the value 0 (x 250 px), its ticks end on it.
    EXPECT_EQ(furniture_bounds(out[0]), (std::vector<double>{187.5, 15, 0, 150}));
    // 183 + 4.5 = 187.5, the x of the left line.
    EXPECT_EQ(out[1].x, 183.0);
    EXPECT_EQ(out[1].width, 4.5);
    // As the value axis, the bottom line stays on the plot's lower edge at 220 px and does not
    // move to the zero line.
    EXPECT_EQ(furniture_bounds(out[3]), (std::vector<double>{37.5, 165, 300, 0}));
    // Tick 2 is the value -10 + 2 x 5 = 0, so it shares its x with the left line.
    EXPECT_EQ(furniture_bounds(out[6]), (std::vector<double>{187.5, 165, 0, 4.5}));

    // Left and bottom have ids but no "visible" and so draw nothing. What remains is the top side,
    // which gets the value axis: one line and five ticks.
    Json top{{"orientation", "horizontal"},
             {"axes",
              {{"left", {{"id", "domain"}}},
               {"bottom", {{"id", "other"}}},
               {"top", {{"id", "primaryRange"}, {"visible", true}, {"tickMarks", {{"visible", true}}}}}}}};
    const auto top_out = build_axis_lines(furniture_layout("clusteredBar", top));
    ASSERT_EQ(top_out.size(), 6u);
    EXPECT_EQ(top_out[0].id, "axisLine-top");
    EXPECT_EQ(furniture_bounds(top_out[0]), (std::vector<double>{37.5, 15, 300, 0}));
    EXPECT_EQ(top_out[1].id, "tickMark-top-0");
    // Top ticks stand above the plot: 10.5 + 4.5 = 15, the y of the line.
    EXPECT_EQ(furniture_bounds(top_out[1]), (std::vector<double>{37.5, 10.5, 0, 4.5}));
}

TEST(SeriesFurnitureAxes, RightAxisAndInvertedPlot) {
    Json extra{{"axes", {{"right", {{"id", "primaryRange"}, {"visible", true}, {"tickMarks", {{"visible", true}}}}}}}};
    // The right axis has a builder of its own, so its elements come in a separate list. Without a
    // right entry in the options that list is empty, as the last check on it shows.
    const auto right = build_right_axis_line(furniture_layout("stackedBar", extra));
    ASSERT_EQ(right.size(), 6u);
    EXPECT_EQ(furniture_bounds(right[0]), (std::vector<double>{337.5, 15, 0, 150}));
    EXPECT_EQ(right[1].id, "tickMark-right-0");
    // The tick for -10 starts on the axis and runs outward to the right, the mirror image of a
    // left tick.
    EXPECT_EQ(furniture_bounds(right[1]), (std::vector<double>{337.5, 165, 4.5, 0}));
    EXPECT_TRUE(build_right_axis_line(furniture_layout("stackedBar", shown_axes(kShownWithTicks, kShownWithTicks)))
                    .empty());

    // Paddings larger than the canvas (plot from y 20 to -20 px) and a scale
    // of 5 ... 15: the zero line is clamped onto the nearer edge.
    ChartLayout inverted = furniture_layout("stackedBar", shown_axes(kShownWithTicks, kShownWithTicks));
    // The plot now runs from y 20 up to -20 px, so its bottom edge has the smaller y. A clamp that
    // took top and bottom as already ordered would not hold here.
    inverted.paddings.plot_height = -40;
    // With 5 ... 15 the value 0 would fall at 20 - 40 x 15 / 10 = -40 px. The nearer edge is -20
    // px, which gives the -15 points expected below.
    inverted.value_scale.min = 5;
    inverted.value_scale.max = 15;
    const auto lines = build_axis_lines(inverted);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].id, "axisLine-bottom");
    EXPECT_EQ(lines[1].y, -15.0);
}

TEST(SeriesFurnitureConnectors, PaintAndDashes) {
    // Overrides are keyed by the connector's number as text, the same number that ends its id.
    // Connector 1 has no entry and shows the defaults.
    Json extra{{"waterfall",
                {{"connectorOverrides",
                  {{"2", {{"connectorDasharray", "4 2"}, {"connectorWidth", 2}, {"connectorColor", "#ff4500"}}},
                   {"3", {{"connectorDasharray", "none"}}}}}}}};
    const ChartContext ctx =
        test::context_of(test::category_doc("waterfall", test::numbered_labels(4), {{"A", 10, 5, -3, 2}}, extra));
    AxisScale scale;
    scale.min = 0;
    scale.max = 20;
    scale.step = 5;
    // The builder takes scale and plot directly, so no layout is needed. Four columns have three
    // gaps, and numbering starts at 1.
    const auto out = build_waterfall_connectors(ctx, scale, Rect{0, 0, 400, 200});
    EXPECT_EQ(furniture_ids(out),
              (std::vector<std::string>{"waterfallConnector-1", "waterfallConnector-2", "waterfallConnector-3"}));
    const DrawElement& first = out[0];
    EXPECT_EQ(first.kind, ElementKind::Annotation);
    EXPECT_EQ(first.key, "waterfall-connector-1");
    EXPECT_EQ(first.stroke->color, "#777777");
    // 1.5 px x 0.75.
    EXPECT_EQ(first.stroke_width, 1.125);
    ASSERT_TRUE(first.dash);
    ASSERT_EQ(first.dash->size(), 2u);
    // Dash lengths are stored as multiples of the stroke width, not as lengths: a 2 px dash on a
    // 1.5 px line is 2 / 1.5 = 1.333. Changing the width without recomputing the dash would
    // therefore change the pattern.
    EXPECT_NEAR((*first.dash)[0], 1.3333333333333333, 1e-15);
    // The running total 10 at y 100 px: a horizontal line.
    EXPECT_EQ(first.y, 75.0);
    EXPECT_EQ(first.height, 0.0);
    // "4 2" divided by the override's own width of 2 px.
    EXPECT_EQ(out[1].dash, (std::vector<double>{2, 1}));
    EXPECT_EQ(out[1].stroke->color, "#FF4500");
    EXPECT_EQ(out[1].stroke->palette, 1u);
    // "none" takes the default dash away and leaves a solid line.
    EXPECT_FALSE(out[2].dash);

    // A chart of another type yields no connectors, even with a usable scale and plot.
    const ChartContext bars = test::context_of(test::category_doc("stackedBar", test::numbered_labels(2), {{"A", 1, 2}}));
    EXPECT_TRUE(build_waterfall_connectors(bars, scale, Rect{0, 0, 400, 200}).empty());
}

TEST(SeriesFurnitureTitles, TextRotationAndCap) {
    Json extra{{"axes",
                {{"left", {{"axisTitle", {{"text", "Revenue<br>2024"}, {"fontColor", "#00ff00"}}}}},
                 {"right", {{"axisTitle", {{"text", "Share"}, {"rotation", 45}}}}},
                 {"bottom",
                  {{"axisTitle",
                    {{"text", "<span style=\"color: #ff0000\">alpha beta gamma delta epsilon zeta eta theta</span>"},
                     {"maxLines", 1}}}}}}}};
    const ChartContext ctx = test::context_of(test::category_doc("stackedBar", test::numbered_labels(2), {{"A", 1, 2}}, extra));
    // The metrics hold a pointer to ctx, so ctx has to outlive them.
    const text::TextMetrics metrics{&ctx, nullptr, nullptr};
    const Rect plot{50, 20, 120, 200};
    // Boxes are px rectangles, and the titles come out in the order of this list.
    const std::vector<AxisTitleBox> boxes{{Side::Left, {10, 20, 20, 200}}, {Side::Right, {200, 20, 20, 200}},
                                          {Side::Bottom, {50, 250, 120, 20}}};
    const auto out = build_axis_titles(ctx, plot, boxes, metrics);
    EXPECT_EQ(furniture_ids(out), (std::vector<std::string>{"axisTitle-left", "axisTitle-right", "axisTitle-bottom"}));

    const DrawElement& left = out[0];
    EXPECT_EQ(left.kind, ElementKind::AxisTitle);
    EXPECT_EQ(left.key, "axisTitle");
    EXPECT_EQ(left.side, Side::Left);
    EXPECT_EQ(furniture_bounds(left), (std::vector<double>{7.5, 15, 15, 150}));
    EXPECT_EQ(left.text->text, "Revenue\n2024");
    // Without a rotation option a left title is turned by -90 degrees; the right title below shows
    // that an option of 45 is taken as it is.
    EXPECT_EQ(left.text->rotation, -90.0);
    // A turned title wraps along the height of its box: 0.9 x 200 = 180 px, or 135 points.
    EXPECT_EQ(left.text->wrap_width, 135.0);  // 0.9 x 200 px
    EXPECT_EQ(left.text->align, "center");
    EXPECT_EQ(left.text->font_color, "#00FF00");
    EXPECT_FALSE(left.fill);
    EXPECT_FALSE(left.stroke);
    EXPECT_EQ(out[1].text->rotation, 45.0);

    const DrawElement& bottom = out[2];
    EXPECT_EQ(bottom.side, Side::Bottom);
    // Left unset rather than 0, so a bottom title has no rotation at all.
    EXPECT_FALSE(bottom.text->rotation);
    EXPECT_EQ(bottom.text->wrap_width, 75.0);  // 120 - 20 px
    EXPECT_EQ(bottom.text->font_color, "#FF0000");  // the markup's colour
    // The bytes are the UTF-8 form of the ellipsis that ends a text cut at maxLines.
    EXPECT_TRUE(bottom.text->text.ends_with("\xE2\x80\xA6")) << bottom.text->text;
    // The size counts bytes, including three for the ellipsis. The full text has 45, so a title
    // that was only wrapped, not cut, would fail.
    EXPECT_LT(bottom.text->text.size(), 30u);
}

}  // namespace
}  // namespace kg::chart
