// Vertical difference arrows shifted sideways clear of bars and labels, the
// connector stretches cut around labels, and the band walk.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/vertical_difference_arrows.h"

namespace kg::chart {
namespace {

ArrowAnchor vertical_bar(std::uint64_t c, double x0, double x1, double top, double bottom) {
    ArrowAnchor a;
    a.category = c;
    a.x0 = x0;
    a.x1 = x1;
    a.centre = (x0 + x1) / 2;
    a.top = top;
    a.bottom = bottom;
    a.value = 1;
    return a;
}

VerticalDifferenceArrow vertical_arrow(std::string id, double x, double from, double to, VerticalShiftMode mode) {
    VerticalDifferenceArrow a;
    a.id = std::move(id);
    a.x = x;
    a.start_level = from;
    a.end_level = to;
    a.label_width = 20;
    a.label_height = 10;
    a.label_gap = 5;
    a.width = 6;
    a.label_side = VerticalLabelSide::Right;
    a.shift_mode = mode;
    return a;
}

TEST(VerticalDifferenceArrows, ShiftsTowardsTheModeSides) {
    EXPECT_EQ(vertical_arrow_shifts(VerticalShiftMode::Both).size(), 161u);
    EXPECT_EQ(vertical_arrow_shifts(VerticalShiftMode::Smaller).size(), 81u);
    const std::vector<double> both = vertical_arrow_shifts(VerticalShiftMode::Both);
    EXPECT_EQ((std::vector<double>(both.begin(), both.begin() + 5)), (std::vector<double>{0, 2, -2, 4, -4}));
    EXPECT_EQ(vertical_arrow_shifts(VerticalShiftMode::Larger).back(), 160);
}

TEST(VerticalDifferenceArrows, FirstFreeShiftAndSameSideCount) {
    // A bar right of the arrow blocks the label at shifts 0 and +2; -2 is free.
    ArrowAnchorMap map;
    map.anchors = {vertical_bar(0, 128, 160, 40, 60)};
    const VerticalDifferenceArrow a = vertical_arrow("a", 100, 20, 80, VerticalShiftMode::Both);
    const auto shifts = vertical_arrow_shifts(VerticalShiftMode::Both);
    SpineObstacles around;
    around.site_labels = site_label_boxes(map.anchors);
    around.site_bars = site_bar_boxes(map.anchors);
    EXPECT_EQ(first_free_spine_offset(a, shifts, around), std::optional<double>(-2));
    // Larger only: the spine (3 px half width) has to pass the bar.
    const auto larger = vertical_arrow_shifts(VerticalShiftMode::Larger);
    EXPECT_EQ(first_free_spine_offset(a, larger, around), std::optional<double>(64));

    // A second, longer arrow at the same place moves past the first one's
    // label and line, to the same side: its same-side count is 2.
    const std::vector<PlacedVerticalArrow> placed = place_vertical_difference_arrows(
        map, {vertical_arrow("b", 100, 10, 90, VerticalShiftMode::Smaller), a}, {});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].id, "a");  // the shorter first
    EXPECT_EQ(placed[0].shift, -2);
    EXPECT_EQ(placed[0].same_side_count, 1u);
    EXPECT_EQ(placed[1].shift, -32);
    EXPECT_EQ(placed[1].same_side_count, 2u);
    EXPECT_EQ(placed[1].line, (ArrowSegment{100 + placed[1].shift, 10, 100 + placed[1].shift, 90}));
    EXPECT_EQ(placed[1].label.x, 100 + placed[1].shift + 5);
    EXPECT_EQ(placed[1].label.y, 45);
}

// Shortest spine first whichever way it runs, then id bytes, a prefix first.
TEST(VerticalDifferenceArrows, OrderShortestSpineThenId) {
    const auto arrow = [](const char* id, double from, double to) {
        return vertical_arrow(id, 0, from, to, VerticalShiftMode::Both);
    };
    EXPECT_TRUE(order_level_arrows(arrow("a", 0, 10), arrow("a1", 0, 10)));
    EXPECT_TRUE(order_level_arrows(arrow("a1", 10, 0), arrow("a2", 0, 10)));
    EXPECT_FALSE(order_level_arrows(arrow("a2", 0, 10), arrow("a1", 0, 10)));
    EXPECT_TRUE(order_level_arrows(arrow("z", 0, 5), arrow("a", 0, 10)));
}

// A label box that only touches a site's data label, edge to edge, is free;
// one pixel further in it is not.
TEST(VerticalDifferenceArrows, TouchingASiteLabelIsFree) {
    const VerticalDifferenceArrow a = vertical_arrow("a", 100, 20, 80, VerticalShiftMode::Both);
    // The label spans 105..125 across and 45..55 along, 4 px more padded.
    const std::vector<double> zero{0};
    struct Case {
        double left;
        std::optional<double> found;
    };
    for (const Case c : {Case{129, 0}, Case{128, std::nullopt}}) {
        SpineObstacles around;
        around.site_labels = {{c.left, 40, 20, 20}};
        EXPECT_EQ(first_free_spine_offset(a, zero, around), c.found) << c.left;
    }
}

TEST(VerticalDifferenceArrows, NoFreeShiftStaysAtZero) {
    ArrowAnchorMap map;
    map.anchors = {vertical_bar(0, -1000, 1000, 0, 100)};
    const VerticalArrowRun run =
        place_vertical_difference_arrows_in_order(map, {vertical_arrow("a", 0, 20, 80, VerticalShiftMode::Both)}, {});
    ASSERT_EQ(run.arrows.size(), 1u);
    EXPECT_EQ(run.arrows[0].shift, 0);
    EXPECT_EQ(run.arrows[0].same_side_count, 0u);
    EXPECT_EQ(run.without_free_shift, 1u);
}

TEST(FreeLineSegments, CutAroundLabelsAndBlockers) {
    ArrowAnchorMap map;
    ArrowAnchor labelled = vertical_bar(0, 0, 10, 200, 300);
    labelled.has_label = true;
    labelled.label = {40, 90, 20, 20};
    ArrowAnchor blocker = vertical_bar(kObstacleCategory, 63, 70, 95, 105);
    blocker.obstacle_only = blocker.line_blocker = 1;
    map.anchors = {labelled, blocker};
    // The label blocks 38..62; the blocker 61..72 (the gap of -1 px is gone).
    using Stretches = std::vector<std::pair<double, double>>;
    EXPECT_EQ(free_line_segments(map, 100, 0, 100), (Stretches{{0, 38}, {72, 100}}));
    // Level outside the boxes widened by 2 px: nothing blocks.
    EXPECT_EQ(free_line_segments(map, 0, 100, 112), (Stretches{{0, 100}}));
    // A stretch shorter than 3 px disappears.
    EXPECT_EQ(free_line_segments(map, 36, 100, 100), (Stretches{{72, 100}}));

    // Gaps between blocked intervals: 2.9 px is dropped, 3 px kept.
    for (const double gap : {2.9, 3.0}) {
        ArrowAnchorMap pair;
        ArrowAnchor left = vertical_bar(0, 0, 10, 200, 300), right = vertical_bar(1, 50, 60, 200, 300);
        left.has_label = right.has_label = true;
        left.label = {20, 90, 10, 20};                // blocks 18..32
        right.label = {32 + gap + 2, 90, 10, 20};    // blocks from 32 + gap
        pair.anchors = {left, right};
        const Stretches free = free_line_segments(pair, 0, 100, 100);
        EXPECT_EQ(free.size(), gap == 3.0 ? 3u : 2u) << gap;
    }
}

TEST(NextBandObstacle, WalksBothListsOnce) {
    const std::vector<Rect> anchors = {{0, 0, 10, 10}, {100, 0, 10, 10}};
    const std::vector<Rect> labels = {{95, 5, 4, 4}, {104, 20, 4, 4}};
    BandObstacleCursor cursor;
    cursor.first = &anchors;
    cursor.second = &labels;
    const BandQuery q{100, 3, 0, 15};  // cross 95..105, values 0..15
    ASSERT_TRUE(next_band_obstacle(cursor, q));
    EXPECT_EQ(cursor.found, anchors[1]);
    ASSERT_TRUE(next_band_obstacle(cursor, q));
    EXPECT_EQ(cursor.found, labels[0]);
    EXPECT_FALSE(next_band_obstacle(cursor, q));  // labels[1] lies below the band
}

}  // namespace
}  // namespace kg::chart
