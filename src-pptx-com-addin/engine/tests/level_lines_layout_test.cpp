// Level lines drawn on a laid-out chart: the line and label shapes, where the
// labels stand and how overlapping labels are spread.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_labels.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_label_spread.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_layout.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_placement.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using annotations::AnnotationShape;
using testing::layout_context;
using testing::metrics_of;

// Two stacked series over three categories: the bar totals are 15, 25 and 35. With three bars the
// chart has 2 * 3 + 1 = 7 line positions, the count the interior slot test relies on.
const Json kLevelRows = Json::parse(R"([["S", 10, 20, 30], ["T", 5, 5, 5]])");

// A chart of `type` laid out by the padding passes, as the layout driver
// hands it to the annotations.
ChartLayout level_layout(std::string_view type, Json options) {
    // The paddings and the metrics both read `context`, so they are worked out before it is moved
    // into the layout. Value scales are settled last, on a layout that already holds its paddings;
    // expected pixels are therefore asked of `level_value_pixel` and not written as numbers.
    ChartContext context = layout_context(type, kLevelRows, std::move(options));
    ChartPaddings paddings = compute_chart_paddings(context, metrics_of(context));
    ChartLayout layout{std::move(context)};
    layout.paddings = std::move(paddings);
    settle_value_scales(layout);
    return layout;
}

// `extra` is applied as a JSON merge patch: objects merge key by key, so further options join
// `annotations.levelLines` instead of replacing it, while a null in `extra` would remove the key
// it names.
Json with_level_lines(Json lines, Json extra = Json::object()) {
    Json options = {{"annotations", {{"levelLines", std::move(lines)}}}};
    options.merge_patch(extra);
    return options;
}

std::vector<AnnotationShape> draw(const ChartLayout& layout) {
    return layout_level_lines(layout, metrics_of(layout.context));
}

// The result points into `shape.elements`, so the shapes have to be held in a local for as long as
// the element is used. An unknown id gives null, which the tests either assert on first or rule
// out by checking the shape count.
const DrawElement* element(const AnnotationShape& shape, std::string_view id) {
    for (const DrawElement& e : shape.elements)
        if (e.id == id) return &e;
    return nullptr;
}

// Centre of an element in canvas pixels.
std::pair<double, double> centre_px(const DrawElement& e) {
    // Elements are in points and the layout is in pixels, at 0.75 pt to the pixel. Dividing the
    // centre by 0.75 makes it comparable with paddings and level pixels: an element at x 75 pt, 30
    // pt wide, has its centre at 120 px.
    return {(e.x + e.width / 2) / 0.75, (e.y + e.height / 2) / 0.75};
}

TEST(LevelLineLayout, StackedBarDrawsLineAndLabel) {
    const ChartLayout layout = level_layout("stackedBar", with_level_lines({{"0", {{"value", 20}}}}));
    const std::vector<AnnotationShape> shapes = draw(layout);
    // A line with a visible label gives two shapes, the line first and its label after it. The
    // count is asserted because the indexing below would run past the end on a shorter result.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].key, "hll-line-0");
    EXPECT_EQ(shapes[1].key, "hll-label-0");

    const DrawElement* line = element(shapes[0], "annotation-hll-line-0-line");
    ASSERT_NE(line, nullptr);
    const double y = level_value_pixel(layout, 20);
    ASSERT_TRUE(line->path && line->path->size() == 2u);
    EXPECT_DOUBLE_EQ((*line->path)[0].b, y * 0.75);
    EXPECT_DOUBLE_EQ((*line->path)[0].a, layout.paddings.bands.left.total * 0.75);
    // No width is given in the entry, so this is the default of 1.5 px, which is 1.125 pt.
    EXPECT_EQ(line->stroke_width, 1.5 * 0.75);
    EXPECT_FALSE(line->dash);

    const DrawElement* pill = element(shapes[1], "annotation-hll-label-0-pill");
    const DrawElement* text = element(shapes[1], "annotation-hll-label-0-text");
    ASSERT_NE(pill, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(shapes[1].elements.front().id, pill->id);  // the box lies under the text
    ASSERT_TRUE(text->text);
    EXPECT_EQ(text->text->text, "20");
    EXPECT_EQ(text->text->font_size, 10);
    EXPECT_EQ(text->text->font_color, "#000000");
    // The box is the text box grown by 3 px each side and 1.5 px up and down,
    // outlined 1 px with 3 px corners.
    EXPECT_NEAR(pill->width - text->width, 6 * 0.75, 1e-9);
    EXPECT_NEAR(pill->height - text->height, 3 * 0.75, 1e-9);
    EXPECT_EQ(pill->stroke_width, 0.75);
    EXPECT_EQ(pill->corner_radius, 2.25);
    // The label stands on the line, in the middle of the room kept for it at
    // the right edge, and the line reaches its centre.
    const BandSpan* room = band_span(layout.paddings.bands.right, "levelLineRightEdge");
    // Band spans are measured inward from the canvas edge they belong to. The middle of a
    // right-hand room is therefore the canvas width minus the mean of its start and end.
    ASSERT_NE(room, nullptr);
    const auto [cx, cy] = centre_px(*text);
    EXPECT_NEAR(cy, y, 1e-9);
    EXPECT_NEAR(cx, layout.context.model.canvas_width - (room->start + room->end) / 2, 1e-9);
    EXPECT_NEAR((*line->path)[1].a, cx * 0.75, 1e-9);
}

TEST(LevelLineLayout, EntryOptionsShapeTheOutput) {
    // One entry of options against the ids of all elements it should produce. The ids are compared
    // as a whole list, so a surplus element or a wrong drawing order fails as well as a missing
    // one.
    struct Case {
        const char* what;
        Json entry;
        std::vector<std::string> ids;  // element ids over all shapes, in order
    };
    // The entry is stored under the key "7" though it is the sole line, which shows that the ids
    // are built from the entry's key and not from its place in the list.
    const Case cases[] = {
        {"defaults", {{"value", 10}}, {"annotation-hll-line-7-line", "annotation-hll-label-7-pill", "annotation-hll-label-7-text"}},
        {"no width, no line element", {{"value", 10}, {"width", 0}}, {"annotation-hll-label-7-pill", "annotation-hll-label-7-text"}},
        {"hidden label", {{"value", 10}, {"labelVisible", false}}, {"annotation-hll-line-7-line"}},
        {"label without box", {{"value", 10}, {"labelBackground", false}}, {"annotation-hll-line-7-line", "annotation-hll-label-7-text"}},
        {"a text value is no line", {{"value", "10"}}, {}},
    };
    for (const Case& c : cases) {
        const ChartLayout layout = level_layout("stackedBar", with_level_lines({{"7", c.entry}}));
        std::vector<std::string> ids;
        for (const AnnotationShape& s : draw(layout))
            for (const DrawElement& e : s.elements) ids.push_back(e.id);
        EXPECT_EQ(ids, c.ids) << c.what;
    }
    // `width` 0 still gives the line shape, with the line's bounds.
    const ChartLayout layout = level_layout("stackedBar", with_level_lines({{"7", {{"value", 10}, {"width", 0}}}}));
    const auto shapes = draw(layout);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].key, "hll-line-7");
    // The shape's top bound is a whole pixel, rounded half up: a level at 123.5 gives 124. The
    // bound is there even though a width of 0 leaves the shape without an element.
    EXPECT_EQ(shapes[0].y0, std::floor(level_value_pixel(layout, 10) + 0.5));
}

TEST(LevelLineLayout, OutOfRangeLevelStandsAtTheEdgeAndShowsTheBound) {
    const ChartLayout layout = level_layout(
        "stackedBar", with_level_lines({{"0", {{"value", 1e6}, {"labelFontColor", "#f00"}, {"labelFontFamily", "Georgia"}}}}));
    const auto shapes = draw(layout);
    ASSERT_EQ(shapes.size(), 2u);
    const DrawElement* text = element(shapes[1], "annotation-hll-label-0-text");
    ASSERT_TRUE(text && text->text);
    // The label shows the end of the scale in place of the 1e6 that was asked for. The cast drops
    // decimals, so this comparison holds as long as the scale's maximum is a whole number.
    EXPECT_EQ(text->text->text, std::to_string(static_cast<int>(layout.value_scale.max)));
    // The three-digit colour "#f00" is widened to six upper-case digits by doubling each digit.
    EXPECT_EQ(text->text->font_color, "#FF0000");
    EXPECT_EQ(text->text->font_family, "Georgia");
    // The top of the plot is where the scale's maximum lies, so the clamped level and its label
    // stand exactly there.
    EXPECT_NEAR(centre_px(*text).second, layout.paddings.plot_top, 1e-9);
}

TEST(LevelLineLayout, LabelsOfOneEdgeAreSpreadAndLinesStay) {
    const ChartLayout layout =
        level_layout("stackedBar", with_level_lines({{"a", {{"value", 20}}}, {"b", {{"value", 20}}}}));
    const auto shapes = draw(layout);
    ASSERT_EQ(shapes.size(), 4u);
    // Both lines have the value 20 and so share one pixel. The shapes come as line a, label a,
    // line b, label b: label a keeps the pixel, label b goes 22 px down, and line b must still be
    // drawn at the true level.
    const double y = level_value_pixel(layout, 20);
    EXPECT_NEAR(centre_px(*element(shapes[1], "annotation-hll-label-a-text")).second, y, 1e-9);
    EXPECT_NEAR(centre_px(*element(shapes[3], "annotation-hll-label-b-text")).second, y + 22, 1e-9);
    EXPECT_DOUBLE_EQ((*element(shapes[2], "annotation-hll-line-b-line")->path)[0].b, y * 0.75);
}

TEST(LevelLineLayout, InteriorSlotAndHorizontalChart) {
    // Slot 2 of a stacked bar chart is the gap between the first two bars.
    const ChartLayout vertical =
        level_layout("stackedBar", with_level_lines({{"0", {{"value", 20}, {"labelPositionIndex", 2}}}}));
    // The seven positions are the plot's start, three bar centres with the two gaps between them,
    // and the plot's end. Index 0 is the start and 1 the first bar, which makes 2 the first gap.
    const VerticalLinePositions slots = level_line_span(vertical);
    ASSERT_EQ(slots.size(), 7u);
    const auto shapes = draw(vertical);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_NEAR(centre_px(*element(shapes[1], "annotation-hll-label-0-text")).first, slots[2], 1e-9);

    // A horizontal chart draws the line across y at the value's x; the label
    // stands in the room kept below the plot.
    const ChartLayout horizontal =
        level_layout("stackedBar", with_level_lines({{"0", {{"value", 20}}}}, {{"orientation", "horizontal"}}));
    const auto hshapes = draw(horizontal);
    ASSERT_EQ(hshapes.size(), 2u);
    const DrawElement* line = element(hshapes[0], "annotation-hll-line-0-line");
    ASSERT_TRUE(line && line->path);
    // On a horizontal chart the level's pixel is an x, so both ends of the path share it and the
    // line runs through the plot from top to bottom.
    const double x = level_value_pixel(horizontal, 20);
    EXPECT_DOUBLE_EQ((*line->path)[0].a, x * 0.75);
    EXPECT_DOUBLE_EQ((*line->path)[1].a, x * 0.75);
    const BandSpan* room = band_span(horizontal.paddings.bands.bottom, "levelLineBottomEdge");
    ASSERT_NE(room, nullptr);
    const auto [cx, cy] = centre_px(*element(hshapes[1], "annotation-hll-label-0-text"));
    EXPECT_NEAR(cx, x, 1e-9);
    // The bottom room is measured upward from the lower canvas edge, hence the subtraction from
    // the canvas height.
    EXPECT_NEAR(cy, horizontal.context.model.canvas_height - (room->start + room->end) / 2, 1e-9);
}

TEST(LevelLineLayout, LineOnTheSecondaryAxis) {
    Json options = Json::parse(R"({
        "combo": {"seriesTypes": {"0": "bar", "1": "line"}},
        "axes": {"left": {"id": "primaryRange"},
                 "right": {"id": "secondaryRange", "boundSeries": [1], "enabled": true}}})");
    // Three lines: "p" and "s" have the same value on different axes, so that only the axis can
    // set them apart, and "t" lies far beyond the secondary scale to test clamping there.
    options["annotations"]["levelLines"] = {{"p", {{"value", 5}}},
                                           {"s", {{"value", 5}, {"rangeAxis", "secondaryRange"}}},
                                           {"t", {{"value", 1e6}, {"rangeAxis", "secondaryRange"}}}};
    const ChartLayout layout = level_layout("combo", options);
    // The lines are taken from the parsed model and not from the JSON above, so the reading of
    // `rangeAxis` is tested along with the placement.
    const AnnotationOptions& lines = layout.context.model.annotations;
    ASSERT_TRUE(lines.level_line("p") && lines.level_line("s") && lines.level_line("t"));
    const ValueScale* secondary = settled_secondary_scale_for_line(layout, *lines.level_line("s"));
    ASSERT_TRUE(secondary);
    const Rect plot = layout.plot_frame();
    const auto on_primary = place_level_line(layout, *lines.level_line("p"));
    const auto on_secondary = place_level_line(layout, *lines.level_line("s"));
    const auto clamped = place_level_line(layout, *lines.level_line("t"));
    ASSERT_TRUE(on_primary && on_secondary && clamped);
    EXPECT_DOUBLE_EQ(on_primary->pixel, level_value_pixel(layout, 5));
    // `value_to_offset` counts upward from the bottom of the plot while pixels count downward, so
    // the offset is taken off the plot's lower edge.
    EXPECT_DOUBLE_EQ(on_secondary->pixel, plot.y + plot.height - secondary->value_to_offset(5, plot.height));
    // Without this check the test would also pass if both axes had settled on the same scale and
    // the line's axis were ignored.
    EXPECT_NE(on_primary->pixel, on_secondary->pixel);
    // The clamp uses the secondary scale's own maximum, and that value lies on the top edge of the
    // plot.
    EXPECT_DOUBLE_EQ(clamped->value, secondary->max);
    EXPECT_DOUBLE_EQ(clamped->pixel, plot.y);
}

TEST(LevelLineLayout, SpreadingWithinGroups) {
    using G = LevelLabelGroup;
    const G end{G::Kind::EndEdge, 0};
    const G start{G::Kind::StartEdge, 0};
    const G slot{G::Kind::Slot, 140};
    struct Case {
        // `items` holds a label's pixel and its group; `shifts` holds how far it moves from its
        // own pixel, in the order of the entries even where the spreading goes by pixel.
        const char* what;
        std::vector<std::pair<double, G>> items;
        std::vector<double> shifts;
    };
    std::vector<std::pair<double, G>> twelve(12, {100, end});
    std::vector<double> twelve_shifts;
    // Eleven labels on one pixel need 0 to 10 moves of 22 px, giving shifts of 0, 22, up to 220.
    // The twelfth would need an eleventh move to 242, but the moves end at ten, so it stays at 220
    // on top of its predecessor.
    for (int i = 0; i < 11; ++i) twelve_shifts.push_back(22.0 * i);
    twelve_shifts.push_back(220);  // ten moves, then taken on the eleventh label
    // A label that is too close goes to 22 px below the one it meets, and the check is repeated
    // from there. For 100, 110 and 122: the second goes to 122, a shift of 12; that now meets the
    // third, which goes to 144, a shift of 22.
    const Case cases[] = {
        {"5 px apart: the lower label moves 22 - 5", {{100, end}, {105, end}}, {0, 17}},
        {"the order is by pixel, not entry", {{105, end}, {100, end}}, {17, 0}},
        {"25 px apart stay", {{100, end}, {125, end}}, {0, 0}},
        {"other groups do not count", {{100, end}, {100, start}, {100, slot}}, {0, 0, 0}},
        {"a move may land on a later label", {{100, end}, {110, end}, {122, end}}, {0, 12, 22}},
        {"twelve on one pixel", twelve, twelve_shifts},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spread_level_line_labels(c.items, 22, 20), c.shifts) << c.what;
}

TEST(LevelLineLayout, Dashes) {
    struct Case {
        std::optional<std::string_view> dash;  // none: not a text
        double width;
        std::optional<std::vector<double>> expected;
    };
    // Numbers may be parted by commas or spaces, and a piece that is no number is passed over: " 6
    // x,3 " reads as 6 and 3. They are then divided by the line width, here 3, giving 2 and 1.
    // Dashes that are all zero, or a width of 0 to divide by, give no dash pattern.
    const Case cases[] = {
        {"4, 2", 2, std::vector<double>{2, 1}},
        {"4,2", 1, std::vector<double>{4, 2}},
        {" 6  x,3 ", 3, std::vector<double>{2, 1}},
        {"0 0", 2, std::nullopt},
        {"", 2, std::nullopt},
        {std::nullopt, 2, std::nullopt},
        {"4 2", 0, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(level_line_dashes(c.dash, c.width), c.expected) << c.dash.value_or("(none)");

    const ChartLayout layout =
        level_layout("stackedBar", with_level_lines({{"0", {{"value", 20}, {"width", 2}, {"dashArray", "4, 2"}}}}));
    const auto shapes = draw(layout);
    const DrawElement* line = element(shapes[0], "annotation-hll-line-0-line");
    ASSERT_TRUE(line && line->dash);
    // Dashes are multiples of the line width, so they are not turned into points like the stroke
    // is: 4 and 2 over a width of 2 stay 2 and 1, while the stroke becomes 1.5 pt.
    EXPECT_EQ(*line->dash, (std::vector<double>{2, 1}));
    EXPECT_EQ(line->stroke_width, 1.5);
}

}  // namespace
}  // namespace kg::chart
