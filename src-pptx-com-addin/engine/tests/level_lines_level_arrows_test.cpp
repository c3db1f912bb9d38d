// Level arrows drawn on a hand-made layout: plot 800 x 500 at (100, 50) on a
// 1000 x 600 canvas, value axis 0..100 (value v at y = 550 - 5 v), four
// stacked categories whose bars are 140 px wide starting at 130 + 200 i.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/level_arrow_layout.h"
#include "src-pptx-com-addin/engine/tests/fixed_plot_layout.h"

namespace kg::chart {
namespace {


using LevelArrowChart = test::FixedPlotChart;

// The chart lives on the heap because its metrics keep a pointer to `layout.context` inside the
// same object. Handing over the pointer leaves that address unchanged; moving the chart itself
// would leave the metrics pointing at the old place.
std::unique_ptr<LevelArrowChart> level_arrow_chart(std::vector<Json> rows, Json arrows, Json extra = Json::object()) {
    Json doc = test::category_doc("stackedBar", test::numbered_labels(4), rows, std::move(extra));
    doc["canvas"] = {{"width", 1000}, {"height", 600}};
    // The arrows are added after `extra` has gone into the document, so `extra` may bring its own
    // `annotations`, such as level lines for arrows to hold on to, and both stay.
    doc["annotations"]["levelArrows"] = std::move(arrows);
    auto chart = std::make_unique<LevelArrowChart>(LevelArrowChart{ChartLayout{test::context_of(doc)}, {}});
    ChartLayout& layout = chart->layout;
    test::fix_plot_layout(layout, 0, 100, 20);
    test::stack_totals_from_model(layout);
    // Set only now, when the layout has its final address.
    chart->metrics = text::TextMetrics{&layout.context, nullptr, nullptr};
    return chart;
}

std::vector<annotations::AnnotationShape> level_arrows_of(const LevelArrowChart& chart) {
    const auto context = build_annotation_context(chart.layout, chart.metrics);
    EXPECT_TRUE(context);
    // A missing context is recorded as a failure and answered with no shapes, since EXPECT_TRUE
    // does not leave the function and the dereference would otherwise still run.
    return context ? layout_level_arrow_shapes(*context) : std::vector<annotations::AnnotationShape>{};
}

// An anchor without a series index means the top of the whole stack in category `c`: with the rows
// below, `column(1)` is the level 60.
Json column(std::size_t c) { return {{"columnIndex", c}}; }

// The caller gives just the last part of the id; the rest comes from the shape's key. Null means
// the part was not drawn, which several tests check for.
const DrawElement* element_named(const annotations::AnnotationShape& shape, const std::string& name) {
    for (const DrawElement& e : shape.elements) {
        if (e.id == "annotation-" + shape.key + "-" + name) return &e;
    }
    return nullptr;
}

// The chart's vertical line positions are 109, 200, 300, ..., 900: the
// plot's start, then bar centres and the gaps between bars, then its end.
const std::vector<Json> kLevelArrowRows = {Json::array({"A", 20, 60, 40, 80})};

// `extra` lands beside `anchorPoints` at the top of the entry, which is where the position, line
// style and line width are read.
Json level_arrow(Json first, Json second, Json extra = Json::object()) {
    Json entry = {{"anchorPoints", Json::array({std::move(first), std::move(second)})}};
    entry.merge_patch(extra);
    return entry;
}

// Works on a copy, so the element keeps its points while the test compares pixels. The element
// must have a path, as it is dereferenced unchecked.
std::vector<PathCommand> points_of(const DrawElement& e) {
    std::vector<PathCommand> out = *e.path;
    for (PathCommand& c : out) {
        c.a /= 0.75;
        c.b /= 0.75;
        c.c /= 0.75;
        c.d /= 0.75;
    }
    return out;
}

TEST(LevelArrowLayout, ArrowBetweenTwoColumnTopsAtTheLastPosition) {
    // The position index 999.7 is neither whole nor in range. It ends up at the last position,
    // index 8 at x 900, as the spine handle confirms below.
    const auto chart = level_arrow_chart(kLevelArrowRows, {{"a", level_arrow(column(0), column(1), {{"verticalLinePositionIndex", 999.7}})}});
    const auto shapes = level_arrows_of(*chart);
    ASSERT_EQ(shapes.size(), 1u);
    const auto& shape = shapes[0];
    // Column 0 stands at x 200 with its top at y 450, column 1 at 400 / 250.
    const DrawElement* level1 = element_named(shape, "level1");
    ASSERT_TRUE(level1);
    // The segment starts at the bar's edge, 200 + 70 = 270, and runs to the spine at 900. The
    // spare path beside it starts at the bar's centre and is kept in pixels, so it is compared
    // without conversion.
    EXPECT_EQ(points_of(*level1), (std::vector{PathCommand::move_to(270, 450), PathCommand::line_to(900, 450)}));
    EXPECT_EQ(level1->spare_path, (std::vector{PathCommand::move_to(200, 450), PathCommand::line_to(900, 450)}));
    // Level segments are drawn at 0.7 of the arrow's line width. Dashes count in stroke widths, so
    // 4 and 3 are divided by 0.7 to keep their length on the thinner line: 4 / 0.7 = 40 / 7.
    EXPECT_EQ(level1->dash, (std::vector<double>{40.0 / 7, 30.0 / 7}));
    EXPECT_DOUBLE_EQ(*level1->stroke_width, 1.5 * 0.7 * 0.75);
    EXPECT_EQ(points_of(*element_named(shape, "level2"))[0], PathCommand::move_to(470, 250));
    // lw 1.5: head 6.55, inset 5.3454, half width 3.53410.
    const auto line = points_of(*element_named(shape, "line"));
    EXPECT_EQ(line[0], PathCommand::move_to(900, 450));
    EXPECT_DOUBLE_EQ(line[1].a, 900);
    // The shaft ends 5.3454 px before the level at 250, inside the head, while the head's tip lies
    // on the level itself.
    EXPECT_NEAR(line[1].b, 255.3454, 1e-9);
    const auto head = points_of(*element_named(shape, "head"));
    EXPECT_EQ(head[0], PathCommand::move_to(900, 250));
    EXPECT_NEAR(head[1].a, 900 - 3.53410, 1e-9);
    EXPECT_NEAR(head[2].a, 900 + 3.53410, 1e-9);
    EXPECT_TRUE(element_named(shape, "pill"));
    // The levels are 200 px apart, leaving room for the label on the spine, so nothing has to join
    // the two.
    EXPECT_FALSE(element_named(shape, "connector"));

    ASSERT_EQ(shape.handles.size(), 3u);
    EXPECT_EQ(shape.handles[0].kind, (annotations::AnnotationHandleKind{annotations::LevelArrowAnchorHandle{{false, "", {}, 0, {}}, true}}));
    // Handles come as first anchor, second anchor, spine. An anchor's handle sits on the anchored
    // point, the top of column 1 at (400, 250), and not at 470 where the drawn segment begins.
    EXPECT_EQ((std::pair{shape.handles[1].x, shape.handles[1].y}), (std::pair{400.0, 250.0}));
    const auto* spine = std::get_if<annotations::LevelArrowSpineHandle>(&shape.handles[2].kind);
    ASSERT_TRUE(spine);
    EXPECT_EQ(spine->position_index, 8u);
    EXPECT_EQ(spine->positions.size(), 9u);
    EXPECT_EQ((std::pair{shape.handles[2].x, shape.handles[2].y}), (std::pair{900.0, 238.0}));  // 12 px above the upper level
}

TEST(LevelArrowLayout, FanOutSpreadsOverlappingArrowsAtOnePosition) {
    // `spines` are the arrows' places along the category axis, `spans` their extents along the
    // value axis, and `offsets` the sideways moves expected, in entry order.
    struct Case {
        std::vector<double> spines;
        std::vector<std::pair<double, double>> spans;
        std::vector<double> offsets;
    } cases[] = {
        {{300.2, 299.6, 300.4}, {{0, 20}, {20, 40}, {10, 30}}, {-55, 55, 0}},
        {{300, 300}, {{0, 20}, {50, 90}}, {-27.5, 27.5}},
        {{300, 300}, {{0, 20}, {81, 90}}, {0, 0}},   // more than 60 px apart
        {{300, 301}, {{0, 20}, {0, 20}}, {0, 0}},    // different places
        {{300, 300, 300}, {{0, 10}, {100, 110}, {5, 15}}, {-27.5, 0, 27.5}},
    };
    // Arrows share a place when their spines round to the same pixel. Neighbours are 55 px apart
    // and centred on the spine, ordered by where their spans start: in the first case the starts
    // 0, 20 and 10 give -55, 55 and 0. In the last case the span from 100 is too far off and stays
    // at 0, while the other two form a pair.
    for (const Case& c : cases) EXPECT_EQ(level_arrow_fan_out(c.spines, c.spans), c.offsets);
    // Two entries at the last position, one of them by default; "b" (levels
    // 350 and 150) sorts before "a" (450 and 250).
    const auto chart = level_arrow_chart(kLevelArrowRows, {{"a", level_arrow(column(0), column(1))},
                                                           {"b", level_arrow(column(2), column(3), {{"verticalLinePositionIndex", 8}})}});
    const auto shapes = level_arrows_of(*chart);
    ASSERT_EQ(shapes.size(), 2u);
    // The shapes keep the entry order, so "a" is first although it stands on the right: 900 +
    // 27.5, against 900 - 27.5 for "b".
    EXPECT_DOUBLE_EQ(points_of(*element_named(shapes[0], "line"))[0].a, 927.5);
    EXPECT_DOUBLE_EQ(points_of(*element_named(shapes[1], "line"))[0].a, 872.5);
}

TEST(LevelArrowLayout, CrowdedLabelsMoveTheSpineAndGetAConnector) {
    // Tops at 40 and 44: 20 px apart, closer than the label box + 6.
    const auto chart = level_arrow_chart({Json::array({"A", 40, 44, 40, 80})},
                                         {{"a", level_arrow(column(0), column(1), {{"verticalLinePositionIndex", 4}})}});
    const auto shapes = level_arrows_of(*chart);
    ASSERT_EQ(shapes.size(), 1u);
    // Position 4 (500) is not past the canvas middle: room 450..550, the spine moves a quarter to 525.
    const auto line = points_of(*element_named(shapes[0], "line"));
    EXPECT_DOUBLE_EQ(line[0].a, 525);
    const DrawElement* connector = element_named(shapes[0], "connector");
    ASSERT_TRUE(connector);
    const auto connection = points_of(*connector);
    // The connector leaves the spine halfway between the levels: values 40 and 44 are at y 350 and
    // 330, so it starts at 340 and runs left to the box.
    EXPECT_EQ(connection[0], PathCommand::move_to(525, 340));
    const DrawElement* pill = element_named(shapes[0], "pill");
    // `points_of` has turned the path into pixels while the box is still in points, hence the
    // factor of 0.75.
    EXPECT_NEAR(connection[1].a * 0.75, pill->x + pill->width, 1e-9);  // the box stands before the spine
    EXPECT_LT(connection[1].a, 525);
    EXPECT_EQ(connector->dash, (std::vector<double>{30.0 / 7, 20.0 / 7}));
}

TEST(LevelArrowLayout, SegmentsStartAtBarEdgesOrAtLevelLines) {
    const Json lines = {{"annotations", {{"levelLines", {{"goal", {{"value", 50}}}}}}}};
    // Holds on to the level line "goal" at position 0, which is the plot's start at x 109. Its
    // value 50 gives y 300.
    const Json line_anchor = {{"kind", "levelLine"}, {"lineId", "goal"}, {"positionIndex", 0}};
    const auto chart = level_arrow_chart(kLevelArrowRows,
                                         {{"a", level_arrow(line_anchor, column(3), {{"lineStyle", "dotted"}})},
                                          {"b", level_arrow(column(3), column(0), {{"verticalLinePositionIndex", 7}})}},
                                         lines);
    const auto shapes = level_arrows_of(*chart);
    ASSERT_EQ(shapes.size(), 2u);
    // An anchor on a level line has no bar to clear, so its segment starts at the position itself.
    // The other end is on column 3 and starts at that bar's edge, 800 + 70 = 870.
    EXPECT_EQ(points_of(*element_named(shapes[0], "level1"))[0], PathCommand::move_to(109, 300));
    EXPECT_EQ(points_of(*element_named(shapes[0], "level2"))[0], PathCommand::move_to(870, 150));
    const DrawElement* spine = element_named(shapes[0], "line");
    // A dotted line is drawn 1.3 times as thick, and its dots of 1 and gaps of 3 are divided by
    // the same 1.3 so that their length does not grow with the stroke.
    EXPECT_EQ(spine->dash, (std::vector<double>{1 / 1.3, 3 / 1.3}));
    EXPECT_DOUBLE_EQ(*spine->stroke_width, 1.5 * 1.3 * 0.75);
    EXPECT_EQ(shapes[0].handles[0].kind,
              (annotations::AnnotationHandleKind{annotations::LevelArrowAnchorHandle{{true, "goal", 0, 0, {}}, true}}));
    // Column 3 stands on position 7 (x 800): no segment for it.
    EXPECT_FALSE(element_named(shapes[1], "level1"));
    EXPECT_TRUE(element_named(shapes[1], "level2"));
}

TEST(LevelArrowLayout, HorizontalChartsRunTheSpineAcross) {
    const auto chart = level_arrow_chart(kLevelArrowRows, {{"a", level_arrow(column(0), column(1))}}, {{"orientation", "horizontal"}});
    const auto shapes = level_arrows_of(*chart);
    ASSERT_EQ(shapes.size(), 1u);
    const auto line = points_of(*element_named(shapes[0], "line"));
    EXPECT_DOUBLE_EQ(line[0].b, line[1].b);  // along x, at one y
    // The 800 px plot over 0..100 gives 8 px per unit, so value 20 lies at 100 + 160 = 260.
    EXPECT_DOUBLE_EQ(line[0].a, 100 + 8 * 20);  // from the first level, value 20
}

TEST(LevelArrowLayout, UnusableEntriesAreSkippedWithoutNonFiniteGeometry) {
    // The first four entries have no usable pair of anchors: one point, three points, a column
    // that does not exist, and a text instead of a list. "huge" and "ok" have valid anchors and
    // must come through with extreme numbers.
    const Json arrows = {{"one", {{"anchorPoints", Json::array({column(0)})}}},
                         {"three", {{"anchorPoints", Json::array({column(0), column(1), column(2)})}}},
                         {"far", level_arrow(column(0), column(99))},
                         {"text", {{"anchorPoints", "x"}}},
                         {"huge", level_arrow(column(0), column(2))},
                         {"ok", level_arrow(column(0), column(1), {{"verticalLinePositionIndex", -3}, {"lineWidth", 1e300}})}};
    // 1e308 fits a double, but the sum of the two series in column 2 does not and becomes
    // infinite.
    const auto chart = level_arrow_chart({Json::array({"A", 20, 60, 1e308, 80}), Json::array({"B", 1, 1, 1e308, 1})}, arrows);
    const auto shapes = level_arrows_of(*chart);
    std::vector<std::string> keys;
    for (const auto& shape : shapes) {
        keys.push_back(shape.key);
        for (const DrawElement& e : shape.elements) {
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.width) && std::isfinite(e.height)) << e.id;
        }
    }
    // Column 2's total overflows; its level is kept on the axis.
    EXPECT_EQ(keys, (std::vector<std::string>{"huge", "ok"}));
    // Asserted again because the comparison of keys does not stop the test, and the next line
    // indexes the second shape. Its position of -3 is raised to 0.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(std::get<annotations::LevelArrowSpineHandle>(shapes[1].handles[2].kind).position_index, 0u);
}

}  // namespace
}  // namespace kg::chart

namespace kg::chart {
namespace {

// With the arrow geometry on, a level segment is drawn only where it clears
// the placed labels: walked from its start, pieces "level1", "level1-1".
TEST(LevelArrowLayout, SegmentsAreCutAroundPlacedLabels) {
    // The chart has no arrows of its own; it just supplies the context for a builder on which the
    // segment is drawn directly.
    const auto chart = level_arrow_chart(kLevelArrowRows, Json::object());
    annotations::AnnotationBuilder builder =
        annotations::new_annotation_builder(chart->layout.context, "k", AnnotationStyle{});
    ArrowAnchorMap map;
    ArrowAnchor label;
    label.category = kObstacleCategory;
    label.obstacle_only = 1;
    label.has_label = true;
    // The box covers x 200 to 240 and y 90 to 110, so the level at y 100 passes through it. A
    // margin of 2 px on both sides widens the gap to 198..242.
    label.label = {200, 90, 40, 20};  // blocks 198 to 242 at the level 100
    map.anchors.push_back(label);
    // Runs from x 400 leftward to 100, so the piece right of the label comes first and takes the
    // plain name: 400 to 242, then 198 to 100.
    draw_level_segment(builder, "level1", 400, 100, 100, 1.5, false, &map);
    ASSERT_EQ(builder.elements.size(), 2u);
    EXPECT_EQ(builder.elements[0].id, "annotation-k-level1");
    EXPECT_EQ(builder.elements[1].id, "annotation-k-level1-1");
    const std::vector<PathCommand> first = points_of(builder.elements[0]);
    const std::vector<PathCommand> second = points_of(builder.elements[1]);
    EXPECT_DOUBLE_EQ(first[0].a, 400);
    EXPECT_DOUBLE_EQ(first[1].a, 242);
    EXPECT_DOUBLE_EQ(second[0].a, 198);
    EXPECT_DOUBLE_EQ(second[1].a, 100);
}

}  // namespace
}  // namespace kg::chart

namespace kg::chart {
namespace {

// A line chart has points, not bars: a level segment starts at the point
// itself; a stacked bar's starts at the bar's edge (half of 140 px).
TEST(LevelArrowLayout, LineChartSegmentsStartAtThePoint) {
    const auto bars = level_arrow_chart(kLevelArrowRows, Json::object());
    const auto bar_context = build_annotation_context(bars->layout, bars->metrics);
    ASSERT_TRUE(bar_context);
    EXPECT_DOUBLE_EQ(level_anchor_half_width(*bar_context, read_annotation_anchor(column(0))), 70);

    // Built by hand because `level_arrow_chart` makes stacked bars. The chart is a local that is
    // never moved, so the pointer its metrics take to its context stays good.
    Json doc = test::category_doc("line", test::numbered_labels(4), kLevelArrowRows);
    doc["canvas"] = {{"width", 1000}, {"height", 600}};
    test::FixedPlotChart line{ChartLayout{test::context_of(doc)}, {}};
    test::fix_plot_layout(line.layout, 0, 100, 20);
    line.metrics = text::TextMetrics{&line.layout.context, nullptr, nullptr};
    const auto line_context = build_annotation_context(line.layout, line.metrics);
    ASSERT_TRUE(line_context);
    // Tried both with a series index, which names one point, and without one, which names the
    // column; neither has a bar whose half width would have to be skipped.
    EXPECT_EQ(level_anchor_half_width(*line_context, read_annotation_anchor({{"columnIndex", 1}, {"seriesIndex", 0}})), 0);
    EXPECT_EQ(level_anchor_half_width(*line_context, read_annotation_anchor(column(1))), 0);
}

}  // namespace
}  // namespace kg::chart
