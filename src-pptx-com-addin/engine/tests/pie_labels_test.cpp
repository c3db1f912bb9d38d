#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "src-pptx-com-addin/engine/pie/pie_label_placement.h"
#include "src-pptx-com-addin/engine/pie_stacking/pie_label_stacking.h"
#include "src-pptx-com-addin/engine/tests/pie_test_support.h"

namespace kg::chart {
namespace {

constexpr double kLabelsPi = std::numbers::pi;

PieLabelSeed seed_at(std::uint32_t slice, double angle, double width = 50, double height = 10) {
    PieLabelSeed s;
    s.slice = slice;
    s.angle = angle;
    s.start = angle - 0.1;
    s.end = angle + 0.1;
    s.width = width;
    s.height = height;
    return s;
}

TEST(PieStacking, QuartersAndTheirOrder) {
    EXPECT_TRUE(stack_pie_labels({}, 200, 200, 100, {}).empty());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PieLabelSeed> seeds{seed_at(0, kLabelsPi / 2), seed_at(1, kLabelsPi), seed_at(2, 3 * kLabelsPi / 2),
                                          seed_at(3, -0.1),     seed_at(4, nan), seed_at(5, 0.3),
                                          seed_at(6, 0.2),      seed_at(7, 2)};
    const std::vector<StackedPieLabel> stacked = stack_pie_labels(seeds, 200, 200, 100, {});
    std::vector<std::uint32_t> order;
    std::vector<bool> right;
    for (const StackedPieLabel& s : stacked) {
        order.push_back(s.slice);
        right.push_back(s.right);
    }
    // Top right descending, bottom right ascending, bottom left descending, top left ascending (NaN last).
    EXPECT_EQ(order, (std::vector<std::uint32_t>{5, 6, 0, 7, 1, 3, 2, 4}));
    EXPECT_EQ(right, (std::vector<bool>{true, true, true, true, false, false, false, false}));
}

TEST(PieStacking, FirstLabelOfAQuarterSitsOnTheRay) {
    const std::vector<StackedPieLabel> one = stack_pie_labels({seed_at(0, kLabelsPi / 2)}, 200, 200, 100, {});
    ASSERT_EQ(one.size(), 1u);
    const StackedPieLabel& s = one[0];
    EXPECT_EQ(s.elbow_length, 20);
    EXPECT_NEAR(s.anchor.x, 300, 1e-9);
    EXPECT_NEAR(s.elbow.x, 315, 1e-9);
    EXPECT_NEAR(s.elbow.y, 200, 1e-9);
    EXPECT_NEAR(s.leader_end.x, 335, 1e-9);
    EXPECT_NEAR(s.label_box.x, 337, 1e-9);  // the gap is 0.2 x the height
    EXPECT_NEAR(s.label_box.y, 195, 1e-9);
    EXPECT_NEAR(s.extent.x, 300, 1e-9);
    EXPECT_NEAR(s.extent.width, 87, 1e-9);

    // The side limit shortens the run, down to 5 px; without the flag nothing changes.
    const struct {
        PieSideLimit limit;
        double run;
    } limits[] = {{{true, 0, 380}, 13}, {{true, 0, 340}, 5}, {{false, 0, 340}, 20}};
    for (const auto& c : limits)
        EXPECT_NEAR(stack_pie_labels({seed_at(0, kLabelsPi / 2)}, 200, 200, 100, c.limit)[0].elbow_length, c.run, 1e-9);
}

TEST(PieStacking, CloseLabelsJumpTwiceThenPush) {
    // Four labels a hundredth of a radian apart below 3 o'clock.
    std::vector<PieLabelSeed> seeds;
    for (std::uint32_t i = 0; i < 4; ++i) seeds.push_back(seed_at(i, kLabelsPi / 2 + 0.01 * i));
    const std::vector<StackedPieLabel> s = stack_pie_labels(seeds, 200, 200, 100, {});
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].elbow_length, 20);
    // The second would move more than half its height: it jumps to the bottom
    // of the first one's extent, and as its span still overlaps that extent
    // its run passes it (87 + 20 + 10).
    EXPECT_NEAR(s[1].elbow.y, 205, 1e-9);
    EXPECT_NEAR(s[1].elbow_length, 117, 1e-9);
    EXPECT_GT(s[2].elbow_length, 30);
    // After two jumps in a row the fourth is pushed below the third's extent.
    EXPECT_EQ(s[3].elbow_length, 20);
    EXPECT_NEAR(s[3].elbow.y, s[2].extent.y + s[2].extent.height + 2, 1e-9);
}

PlacedPieLabel placed_label(std::vector<PiePoint> leader, double left, double top, double side) {
    PlacedPieLabel label;
    label.leader = std::move(leader);
    label.box = {left, top, 40, 10};
    label.side = side;
    label.right = side > 0;
    label.gap = 2;
    return label;
}

TEST(PieCrossingRepair, CrossingLeadersTakeACommonElbow) {
    // B's elbow runs down across A's horizontal run; at B's elbow x neither crosses.
    const std::vector<PlacedPieLabel> right{
        placed_label({{130, 60}, {135, 105}, {150, 105}}, 152, 100, 1),
        placed_label({{145, 100}, {155, 125}, {200, 125}}, 202, 120, 1),
    };
    ASSERT_TRUE(pie_leaders_cross(right[0].leader, right[1].leader));
    std::vector<PlacedPieLabel> repaired = right;
    repair_pie_leader_crossings(repaired, 1, 0, 400);
    EXPECT_FALSE(pie_leaders_cross(repaired[0].leader, repaired[1].leader));
    // A's leader ended left of the column: it now ends there, its box follows.
    EXPECT_EQ(repaired[0].leader, (std::vector<PiePoint>{{130, 60}, {155, 105}, {155, 105}}));
    EXPECT_EQ(repaired[0].box.x, 157);
    EXPECT_EQ(repaired[1].leader, right[1].leader);

    // The first try would push A's box past the area: nothing changes.
    std::vector<PlacedPieLabel> boxed = right;
    repair_pie_leader_crossings(boxed, 1, 0, 195);
    EXPECT_EQ(boxed[0].leader, right[0].leader);

    // Mirrored on the left side: a leader that ends left of the column keeps its end.
    std::vector<PlacedPieLabel> left{
        placed_label({{270, 60}, {265, 105}, {250, 105}}, 208, 100, -1),
        placed_label({{255, 100}, {245, 125}, {200, 125}}, 158, 120, -1),
    };
    repair_pie_leader_crossings(left, -1, 0, 400);
    EXPECT_FALSE(pie_leaders_cross(left[0].leader, left[1].leader));
    EXPECT_EQ(left[0].leader, (std::vector<PiePoint>{{270, 60}, {245, 105}, {245, 105}}));
    EXPECT_EQ(left[0].box.x, 203);
    EXPECT_EQ(left[1].leader[2], (PiePoint{200, 125}));

    // Labels with a stored offset or other sides are left alone.
    std::vector<PlacedPieLabel> manual = right;
    manual[0].manual = true;
    repair_pie_leader_crossings(manual, 1, 0, 400);
    EXPECT_EQ(manual[0].leader, right[0].leader);
    std::vector<PlacedPieLabel> other = right;
    repair_pie_leader_crossings(other, -1, 0, 400);
    EXPECT_EQ(other[0].leader, right[0].leader);
}

TEST(PieCrossingRepair, TouchingEndsDoNotCross) {
    EXPECT_FALSE(pie_leaders_cross({{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}));
    EXPECT_FALSE(pie_leaders_cross({{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}));
    EXPECT_TRUE(pie_leaders_cross({{0, 0}, {10, 0}}, {{5, -1}, {5, 1}}));
    EXPECT_FALSE(pie_leaders_cross({{0, 0}}, {{5, -1}, {5, 1}}));
}

TEST(PieLeaderStubs, RadialStubsWhereTheyAddNoCrossing) {
    std::vector<PlacedPieLabel> labels{
        placed_label({{100, 0}, {130, 30}, {150, 30}}, 152, 25, 1),
        placed_label({{106, -1}, {106, 1}}, 110, -5, 1),  // runs radially from its centre: no stub
        placed_label({{0, 100}, {0, 130}}, 10, 125, 1),
        placed_label({{100, 200}, {100, 250}}, 110, 245, 1),  // first segment across the ray: no room
    };
    const std::vector<PiePoint> centres{{0, 0}, {106, -10}, {0, 0}, {0, 200}};
    add_pie_leader_stubs(labels, centres);
    // 8 px would cross the second leader at x = 106; 4 px does not.
    EXPECT_EQ(labels[0].leader, (std::vector<PiePoint>{{100, 0}, {104, 0}, {130, 30}, {150, 30}}));
    EXPECT_EQ(labels[1].leader, (std::vector<PiePoint>{{106, -1}, {106, 1}}));
    EXPECT_EQ(labels[2].leader, (std::vector<PiePoint>{{0, 100}, {0, 130}}));
    EXPECT_EQ(labels[3].leader, (std::vector<PiePoint>{{100, 200}, {100, 250}}));

    std::vector<PlacedPieLabel> free{placed_label({{100, 0}, {130, 30}}, 132, 25, 1)};
    add_pie_leader_stubs(free, {{0, 0}});
    EXPECT_EQ(free[0].leader, (std::vector<PiePoint>{{100, 0}, {108, 0}, {130, 30}}));
}

// One outside label of slice 0 (start to end, label angle `angle`) placed
// around a pie at (400, 225) with radius 150 on an 800 x 450 area.
PlacedPieLabel place_one_label(const Json& patch, double start, double end, double angle) {
    const ChartContext context = pie_test::pie_context(patch);
    pie_test::PieCharMeasurer measurer;  // "South" is 37.5 px wide
    const text::TextMetrics metrics = pie_test::metrics_with(context, &measurer);
    PieLabelSeed seed = seed_at(0, angle, 37.5, 18);
    seed.start = start;
    seed.end = end;
    const std::vector<PieLabelSeed> seeds{seed};
    const PiePartMap parts{{0, {{"South", true, false}}}};
    const std::vector<StackedPieLabel> stacked = stack_pie_labels(seeds, 400, 225, 150, {true, 0, 800});
    PieLabelPlacementInput input;
    input.seeds = &seeds;
    input.parts = &parts;
    input.stacked = &stacked;
    input.geometry = {400, 225, 150, 0};
    input.area = {0, 0, 800, 450};
    input.offset_width = 800;
    input.offset_height = 450;
    const Result<std::vector<PlacedPieLabel>> placed = place_pie_labels(metrics, input);
    EXPECT_TRUE(placed && placed->size() == 1u);
    return placed && !placed->empty() ? placed->front() : PlacedPieLabel{};
}

TEST(PiePlacement, LeaderRoutesOffsetsAndAngles) {
    // Below the pie, a little right of 6 o'clock: the slice's ray meets the
    // label's top edge, so the leader runs straight into it.
    const PlacedPieLabel below = place_one_label(Json::object(), kLabelsPi - 0.5, kLabelsPi + 0.1, kLabelsPi - 0.2);
    ASSERT_EQ(below.leader.size(), 2u);
    EXPECT_TRUE(below.right);
    EXPECT_NEAR(below.leader[1].y, below.box.y - 2, 1e-9);
    const double ray_x = 400 + std::sin(0.2) * (below.leader[1].y - 225) / std::cos(0.2);
    EXPECT_NEAR(below.leader[1].x, ray_x, 1e-6);
    EXPECT_GT(below.leader[1].x, below.box.x);
    EXPECT_LT(below.leader[1].x, below.box.x + below.box.width);

    // Right of the pie: an elbow leader ending 0.2 x the height before the label.
    const PlacedPieLabel beside = place_one_label(Json::object(), 0.5, 2.5, 1.5);
    ASSERT_GE(beside.leader.size(), 3u);
    EXPECT_EQ(beside.box.height, 17);  // refitted: "South" at 12 pt in Arial is 14 + 3 px high
    EXPECT_NEAR(beside.leader.back().x, beside.box.x - 0.2 * 17, 1e-9);
    EXPECT_NEAR(beside.leader.back().y, beside.box.y + 8.5, 1e-9);
    EXPECT_FALSE(beside.manual);

    // An angle override strictly inside the slice starts the leader at the label angle.
    const Json angled = {{"seriesLabels", {{"overrides", {{"0", {{"angle", 1.0}}}}}}}};
    const PlacedPieLabel at_angle = place_one_label(angled, 0.5, 2.5, 1.0);
    EXPECT_NEAR(at_angle.leader[0].x, 400 + 150 * std::sin(1.0), 1e-9);
    EXPECT_NEAR(at_angle.leader[0].y, 225 - 150 * std::cos(1.0), 1e-9);

    // A stored offset far to the left: clamped into the area, now a left label.
    const Json dragged = {{"pie", {{"labels", {{"overrides", {{"0", {{"dx", -2000}, {"dy", 0}}}}}}}}}};
    const PlacedPieLabel stored = place_one_label(dragged, 0.5, 2.5, 1.5);
    EXPECT_TRUE(stored.manual);
    EXPECT_FALSE(stored.right);
    EXPECT_EQ(stored.side, -1);
    EXPECT_EQ(stored.box.x, 0);
}

}  // namespace
}  // namespace kg::chart
