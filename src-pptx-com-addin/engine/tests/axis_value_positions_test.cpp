/*
 * Checks the way from a value to a pixel on the axis, then the places built on it: the outer end
 * of a value's label and the points of a line chart. The axis is given by its start and end pixel,
 * and the start may be the larger one, as in a vertical chart where values grow upwards. Scales
 * are filled in by hand rather than laid out from a document, so each expected pixel follows from
 * a few round numbers.
 */
#include "src-pptx-com-addin/engine/axis/category_value_point.h"
#include "src-pptx-com-addin/engine/axis/value_positions.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/tests/axis_test_documents.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

// The step is a fixed 10; the tests here vary the ends and the breaks.
AxisScale positions_scale_of(double min, double max, std::vector<AxisBreak> breaks = {}) {
    AxisScale s;
    s.min = min;
    s.max = max;
    s.step = 10;
    s.breaks = std::move(breaks);
    return s;
}

struct Case {
    double v;
    double p;
};

TEST(ValuePosition, HorizontalChartsFollowBreaks) {
    // The break takes 20 units out of 100 and puts 10 px in their place, leaving 400 px for 80
    // units, or 5 px a unit. So 40 lies at 200, 60 at 210 after the gap, and 100 at 210 + 40 x 5 =
    // 410.
    AxisScale scale = positions_scale_of(0, 100, {{40, 60, 10}});
    ValuePositionInput in{&scale, true, false, 0, 410};
    auto P = value_pixel_on_axis(in);
    for (Case c : {Case{40, 200}, {60, 210}, {100, 410}, {50, 250}}) EXPECT_DOUBLE_EQ(P(c.v), c.p) << c.v;
}

TEST(ValuePosition, VerticalChartsIgnoreBreaks) {
    AxisScale scale = positions_scale_of(0, 100, {{40, 60, 10}});
    // The axis runs from 500 up to 90, 4.1 px a unit with the break left out of account: 40 lies
    // at 500 - 164 = 336.
    ValuePositionInput in{&scale, false, false, 500, 90};
    for (Case c : {Case{0, 500}, {40, 336}, {50, 295}, {100, 90}}) {
        EXPECT_DOUBLE_EQ(value_position(in, c.v), c.p) << c.v;
    }
}

TEST(ValuePosition, StraightProportionWithoutBreaksAndExtrapolation) {
    AxisScale scale = positions_scale_of(0, 100);
    ValuePositionInput in{&scale, true, false, 0, 410};
    EXPECT_DOUBLE_EQ(value_position(in, 40), 164);
    // Values outside the scale are not clamped: 150 x 4.1 is 615, past the end of the axis at 410.
    EXPECT_DOUBLE_EQ(value_position(in, 150), 615);
    EXPECT_DOUBLE_EQ(value_position(in, -50), -205);
}

TEST(ValuePosition, ZeroLengthAxisMapsToItsStart) {
    AxisScale scale = positions_scale_of(0, 100, {{40, 60, 10}});
    ValuePositionInput in{&scale, true, false, 75, 75};
    for (double v : {0.0, 50.0, 100.0, 1e6}) EXPECT_EQ(value_position(in, v), 75) << v;
}

TEST(ValuePosition, DegenerateScaleGivesTheAxisStartNotNaN) {
    // min == max would divide by zero; the space claims get finite numbers.
    AxisScale scale = positions_scale_of(0, 0);
    for (bool horizontal : {true, false}) {
        ValuePositionInput in{&scale, horizontal, false, 500, 90};
        for (double v : {0.0, 5.0, -5.0}) EXPECT_EQ(value_position(in, v), 500) << v;
        ValuePositionInput flat{&scale, horizontal, false, 0, 0};
        EXPECT_EQ(value_position(flat, 0), 0);
    }
    // When the axis start is itself NaN it cannot serve as the fallback, and the position is 0.
    ValuePositionInput nan_axis{&scale, false, false, NAN, NAN};
    EXPECT_EQ(value_position(nan_axis, 1), 0);
}

// Fixed label sizes, a different number for each method and side, so that a result tells which of
// them was used. One is negative to show that the sign of an extent does not turn the label round.
class FixedExtents : public LabelExtentSource {
public:
    double total_label_extent(std::size_t, int side) const override { return side == 0 ? 7 : 9; }
    double value_label_extent(std::size_t, std::size_t, int side) const override {
        return side == 0 ? -11 : 13;
    }
};

TEST(ValueLabelEnd, LabelSideFollowsTheSignExceptInWaterfalls) {
    AxisScale scale = positions_scale_of(-50, 50);
    FixedExtents extents;
    ValuePositionInput stacked{&scale, true, false, 0, 400};
    ValuePositionInput waterfall{&scale, true, true, 0, 400};
    // -20 lies at 120 on the axis, 180 on the canvas.
    EXPECT_DOUBLE_EQ(value_label_end(stacked, extents, 60, -20, 0, false, 0), 180 - 9);
    // In a waterfall the label of a negative value stays on the side of the positive ones: the
    // extent of side 0 is added, not that of side 1 subtracted.
    EXPECT_DOUBLE_EQ(value_label_end(waterfall, extents, 60, -20, 0, false, 0), 180 + 7);
    EXPECT_DOUBLE_EQ(value_label_end(stacked, extents, 60, 30, 0, false, 0), 380 + 7);
    EXPECT_DOUBLE_EQ(value_label_end(stacked, extents, 60, 0, 0, false, 0), 260 + 7);
    // Negative zero counts as zero, so its label does not change sides.
    EXPECT_DOUBLE_EQ(value_label_end(stacked, extents, 60, -0.0, 0, false, 0), 260 + 7);
    // Per value: the signed extent's magnitude, on both sides.
    EXPECT_DOUBLE_EQ(value_label_end(stacked, extents, 60, 30, 0, true, 1), 380 + 11);
    EXPECT_DOUBLE_EQ(value_label_end(stacked, extents, 60, -20, 0, true, 1), 180 - 13);
}

TEST(CategoryValuePoint, LinePointsOnBothOrientations) {
    AxisScale scale = positions_scale_of(0, 100);
    CategoryValuePoint vertical(scale, Rect{10, 20, 300, 200}, false, {50, 150});
    // 25 of 100 is 50 px up from the foot of the plot at 20 + 200, so y is 170; x is the
    // coordinate given for category 1.
    EXPECT_EQ(vertical(1, 25.0), (LinePoint{1, 150, 170, 25}));
    EXPECT_FALSE(vertical(0, std::nullopt));
    EXPECT_FALSE(vertical(2, 25.0));  // no coordinate for category 2
    CategoryValuePoint horizontal(scale, Rect{10, 20, 300, 200}, true, {50, 150});
    // Turned round, the value runs along x, 10 + 150 = 160, and the category coordinate becomes y.
    EXPECT_EQ(horizontal(0, 50.0), (LinePoint{0, 160, 50, 50}));
}

TEST(AppliesWhenHorizontal, OnlyHorizontalCharts) {
    Json rows = Json::array({Json::array({"A", 1})});
    ChartContext vertical{test::model_of(test::chart_doc("stackedBar", rows)), {}};
    ChartContext horizontal{test::model_of(test::chart_doc("stackedBar", rows, {{"orientation", "horizontal"}})), {}};
    EXPECT_FALSE(applies_when_horizontal(vertical));
    EXPECT_TRUE(applies_when_horizontal(horizontal));
}

}  // namespace
}  // namespace kg::chart
