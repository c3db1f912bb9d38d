// Which value axes carry labels and where, and the geometry of label blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/tests/blocks_test_support.h"
#include "src-pptx-com-addin/engine/gridlines/axis_label_geometry.h"
#include "src-pptx-com-addin/engine/gridlines/value_axis_label_sets.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"

namespace kg::chart {
namespace {

using testing::blocks_context;

// Bottom edge at 420 and right edge at 750; the pixel expectations below follow from these
// numbers.
const Rect kLabelPlot{50, 20, 700, 400};

// Sets only the range and the step; a test that needs breaks adds them to the result.
AxisScale scale(double min, double max, double step) {
    AxisScale s;
    s.min = min, s.max = max, s.step = step;
    return s;
}

std::vector<double> values(const ValueAxisLabelSet& set) {
    std::vector<double> out;
    for (const TickPixel& t : set.ticks) out.push_back(t.value);
    return out;
}

// The expectations use the numeric side codes: 2 stands for left and 3 for right.
std::vector<std::uint8_t> sides(const std::vector<ValueAxisLabelSet>& sets) {
    std::vector<std::uint8_t> out;
    for (const auto& s : sets) out.push_back(drawing_side_code(s.side));
    return out;
}

// A combo chart whose line (series 1) is bound to the secondary axis named
// by `secondary_side`.
Json combo_options(std::string_view secondary_side, Json extra = Json::object()) {
    // Series are numbered from zero without the header row, so boundSeries 1 means "L". Its values
    // reach 47 while the bars stay within 3, which gives the two axes clearly different ranges.
    Json options = {{"seriesData", Json::parse(R"([["", "A", "B", "C"], ["Bars", 1, 2, 3], ["L", 3, 20, 47]])")},
                    {"combo", {{"seriesTypes", {{"0", "bar"}, {"1", "line"}}}}},
                    {"axes", {{secondary_side, {{"id", "secondaryRange"}, {"boundSeries", {1}}}}}}};
    // A merge patch combines nested objects, so an extra flag under the same axis joins id and
    // boundSeries instead of replacing them. A null in extra would delete its key.
    options.merge_patch(extra);
    return options;
}

// A primary id on the right adds a second set beside the left one, while a domain id on the left
// leaves no value labels at all. An id for the secondary range has no effect here, because no
// series is bound to it.
TEST(ValueAxesLayout, AxisIdsChooseTheSets) {
    struct Case { Json axes; std::vector<std::uint8_t> sides; };
    const Case cases[] = {
        {Json::object(), {2}},                                               // left primary, right none
        {{{"right", {{"id", "primaryRange"}}}}, {2, 3}},
        {{{"left", {{"id", "domain"}}}}, {}},
        {{{"left", {{"id", "secondaryRange"}}}}, {2}},  // no secondary series: primary labels
        {{{"right", {{"id", "secondaryRange"}}}}, {2}},
    };
    for (const Case& c : cases) {
        const ChartContext context = blocks_context({{"axes", c.axes}});
        EXPECT_EQ(sides(value_axes_layout({&context, scale(0, 10, 5), kLabelPlot})), c.sides) << c.axes.dump();
    }
}

TEST(ValueAxesLayout, SecondarySetOnTheRight) {
    const ChartContext context = blocks_context(combo_options("right"), "combo");
    const std::optional<AxisScale> secondary = secondary_axis_scale(context);
    ASSERT_TRUE(secondary);
    // The secondary scale is passed as a pointer into the optional, so the optional has to outlive
    // the call.
    const std::vector<ValueAxisLabelSet> sets = value_axes_layout({&context, scale(0, 4, 1), kLabelPlot, &*secondary});
    ASSERT_EQ(sides(sets), (std::vector<std::uint8_t>{2, 3}));
    // Without a secondary axis given, no secondary set: nothing chooses one here.
    EXPECT_EQ(sides(value_axes_layout({&context, scale(0, 4, 1), kLabelPlot})), (std::vector<std::uint8_t>{2}));
    ASSERT_FALSE(sets[1].ticks.empty());
    EXPECT_EQ(sets[1].ticks.front().value, 0);
    // Pixels grow downwards, so the smallest value sits at the bottom edge of the plot and the
    // last tick at its top.
    EXPECT_EQ(sets[1].ticks.front().pixel, kLabelPlot.y + kLabelPlot.height);
    EXPECT_EQ(sets[1].ticks.back().pixel, kLabelPlot.y);
}

// The format asks for 0 decimals, but a step of 0.25 would then print repeated or wrong labels, so
// the set carries the format raised to 2. Five ticks over 400 px lie 100 px apart, from 420 up to
// 20.
TEST(PrimaryAxisLabelSet, TicksPixelsAndFormat) {
    const ChartContext context = blocks_context(
        {{"axes", {{"right", {{"labels", {{"numberFormat", {{"mode", "custom"}, {"customFormat", {{"decimalPlaces", 0}}}}}}}}}}}});
    const ValueAxisLabelSet set = primary_axis_label_set({&context, scale(0, 1, 0.25), kLabelPlot}, Side::Right);
    EXPECT_EQ(set.side, Side::Right);
    EXPECT_EQ(values(set), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_EQ(set.ticks.front().pixel, 420);  // the domain start at the plot bottom
    EXPECT_EQ(set.ticks.back().pixel, 20);
    EXPECT_EQ(set.number_format["customFormat"]["decimalPlaces"], 2);

    // (0.3 - 0) / 0.1 is just below 3 in binary: the guard still gives 4 ticks.
    EXPECT_EQ(primary_axis_label_set({&context, scale(0, 0.3, 0.1), kLabelPlot}, Side::Left).ticks.size(), 4u);
    // A zero step or an empty range: no ticks, still a set.
    const ValueAxisLabelSet none = primary_axis_label_set({&context, scale(0, 10, 0), kLabelPlot}, Side::Left);
    EXPECT_TRUE(none.ticks.empty());
    EXPECT_EQ(none.side, Side::Left);
    EXPECT_TRUE(primary_axis_label_set({&context, scale(5, 5, 1), kLabelPlot}, Side::Left).ticks.empty());
}

TEST(PrimaryAxisLabelSet, TicksInBreaksAreLeftOut) {
    const ChartContext context = blocks_context({});
    AxisScale broken = scale(0, 100, 20);
    // The break runs from 30 to 60. The tick at 40 lies inside it and the one at 60 on its end,
    // and both are dropped, so the end belongs to the break.
    broken.breaks.push_back({30, 60, 4});
    EXPECT_EQ(values(primary_axis_label_set({&context, broken, kLabelPlot}, Side::Left)), (std::vector<double>{0, 20, 80, 100}));
}

// Vertical charts count up from the bottom: 5 of 10 is 420 - 200 = 220. Horizontal ones count
// right from the left edge: 10 of 10 is 50 + 700 = 750.
TEST(ValueToPixel, HorizontalChartsRunFromThePlotLeft) {
    const ChartContext vertical = blocks_context({});
    const ChartContext horizontal = blocks_context({{"orientation", "horizontal"}});
    EXPECT_EQ(ValueScale::on_plot(scale(0, 10, 5), kLabelPlot, vertical.model.horizontal).to_pixel(0), 420);
    EXPECT_EQ(ValueScale::on_plot(scale(0, 10, 5), kLabelPlot, vertical.model.horizontal).to_pixel(5), 220);
    EXPECT_EQ(ValueScale::on_plot(scale(0, 10, 5), kLabelPlot, horizontal.model.horizontal).to_pixel(0), 50);
    EXPECT_EQ(ValueScale::on_plot(scale(0, 10, 5), kLabelPlot, horizontal.model.horizontal).to_pixel(10), 750);
}

TEST(TopSecondaryAxisLabelSet, OnlyTheVisibleTopAxisOfHorizontalCharts) {
    // Merged into the combo options, so visible ends up in the same top axis object as the id and
    // the bound series.
    const Json visible = {{"axes", {{"top", {{"visible", true}}}}}, {"orientation", "horizontal"}};
    const ChartContext horizontal = blocks_context(combo_options("top", visible), "combo");
    const std::optional<AxisScale> secondary = secondary_axis_scale(horizontal);
    ASSERT_TRUE(secondary);
    const auto set = top_secondary_axis_label_set({&horizontal, scale(0, 4, 1), kLabelPlot, &*secondary});
    ASSERT_TRUE(set);
    EXPECT_EQ(set->side, Side::Top);
    EXPECT_EQ(set->ticks.front().pixel, kLabelPlot.x);

    const ChartContext disabled = blocks_context(
        combo_options("top", {{"axes", {{"top", {{"visible", true}, {"enabled", false}}}}}, {"orientation", "horizontal"}}),
        "combo");
    EXPECT_FALSE(top_secondary_axis_label_set({&disabled, scale(0, 4, 1), kLabelPlot}));
    const ChartContext vertical = blocks_context(combo_options("top", {{"axes", {{"top", {{"visible", true}}}}}}), "combo");
    EXPECT_FALSE(top_secondary_axis_label_set({&vertical, scale(0, 4, 1), kLabelPlot}));
}

TEST(BottomLabelsOnTop, ExactPositionsOfVerticalCharts) {
    // Builds a chart with only the bottom label position set, and the orientation key only when
    // horizontal is asked for.
    const auto on_top = [](Json position, bool horizontal = false) {
        Json options = {{"axes", {{"bottom", {{"labels", {{"position", position}}}}}}}};
        if (horizontal) options["orientation"] = "horizontal";
        return bottom_labels_on_top(blocks_context(options));
    };
    EXPECT_TRUE(on_top("chart-top"));
    EXPECT_TRUE(on_top("top"));
    EXPECT_FALSE(on_top("Chart-Top"));
    EXPECT_FALSE(on_top("bottom"));
    EXPECT_FALSE(on_top("chart-top", true));
    EXPECT_EQ(pick_by_label_position(read_axis_label_options({{"position", "chart-top"}}), 1, 2), 1);
    // Here "top" takes the second choice, although bottom_labels_on_top accepts it just like
    // "chart-top"; the two functions do not share one rule.
    EXPECT_EQ(pick_by_label_position(read_axis_label_options({{"position", "top"}}), 1, 2), 2);
}

// The baseline is found upwards from 100: offset, the height of the lines after the first, the
// extra room given as the fourth argument, the ascent and 0.15 of the font size are taken off. One
// line gives 100 - 8 - 9.05 - 1.5 = 81.45. Zero lines count as one, and a lineHeight of 0 falls
// back to 1.2, which makes the 12 in the last check. The font name is matched without regard to
// case.
TEST(LabelBlockBaseline, LinesOffsetAndAscent) {
    // offset 8, ascent 0.905 x 10, 0.15 x 10.
    const LabelBaseline one = label_block_baseline(AxisLabelOptions{}, 100, 1, 0, 10, "Arial");
    EXPECT_DOUBLE_EQ(one.y, 100 - 8 - 9.05 - 1.5);
    EXPECT_DOUBLE_EQ(one.ascent, 9.05);
    EXPECT_EQ(label_block_baseline(AxisLabelOptions{}, 100, 0, 0, 10, "Arial").y, one.y);
    const LabelBaseline three =
        label_block_baseline(read_axis_label_options({{"lineHeight", 1.5}}), 100, 3, 4, 10, "INTER");
    EXPECT_DOUBLE_EQ(three.ascent, 9.69);
    EXPECT_DOUBLE_EQ(three.y, 100 - 8 - 2 * 1.5 * 10 - 4 - 9.69 - 1.5);
    EXPECT_DOUBLE_EQ(label_block_baseline(read_axis_label_options({{"lineHeight", 0}}), 100, 2, 0, 10, "Arial").y,
                     100 - 8 - 12 - 9.05 - 1.5);
}

TEST(RotatedBottomAxisLabel, BoxOfTheRotatedText) {
    const text::TextMetrics metrics;  // the built-in estimate
    const double g = text::estimate_text_width("Label", 10, "Arial");
    const double l = 11;  // round(1.07 x 10)
    // Distance from the anchor down to the top of the text box: 5 - 1.95 = 3.05 px.
    const double t = 5 + 10 * (0.71 - 0.905);
    const DrawElement flat = rotated_bottom_axis_label(metrics, Json::object(), 3, "Label", {200, 100}, 5, 0, 10, "Arial");
    EXPECT_EQ(flat.id, "axisLabel-bottom-3");
    EXPECT_EQ(flat.kind, ElementKind::AxisLabel);
    EXPECT_EQ(flat.side, Side::Bottom);
    // Unrotated text ends at the anchor, so its left edge is the anchor's x minus the text width.
    EXPECT_DOUBLE_EQ(flat.x, (200 - g) * 0.75);
    EXPECT_DOUBLE_EQ(flat.y, (100 + t) * 0.75);
    EXPECT_DOUBLE_EQ(flat.width, g * 0.75);
    EXPECT_DOUBLE_EQ(flat.height, l * 0.75);
    ASSERT_TRUE(flat.text);
    EXPECT_EQ(flat.text->align, "right");
    EXPECT_EQ(flat.text->rotation, 0);
    EXPECT_EQ(flat.text->box_size, (std::pair{g * 0.75, l * 0.75}));

    const DrawElement upright = rotated_bottom_axis_label(metrics, Json::object(), 0, "Label", {200, 100}, 5, 90, 10, "Arial");
    // At 90 degrees the box turns clockwise about the anchor: width and height swap, the text runs
    // upwards from y 100, and the box lies left of x 200 by t. The sine and cosine of a right
    // angle are not exact in floating point, hence the tolerance.
    EXPECT_NEAR(upright.width, l * 0.75, 1e-9);
    EXPECT_NEAR(upright.height, g * 0.75, 1e-9);
    EXPECT_NEAR(upright.x, (200 - t - l) * 0.75, 1e-9);
    EXPECT_NEAR(upright.y, (100 - g) * 0.75, 1e-9);
}

}  // namespace
}  // namespace kg::chart
