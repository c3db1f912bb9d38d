// Snap guides for moving and resizing a box over the slide: the candidates,
// the three passes of a move, equal gaps, the grid through the slide's
// centre, resizes per axis and whole, and the dashes of a guide.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/view/snap_guides.h"

namespace kg::addin::overlay {
namespace {

SnapSettings snap_slide(double threshold = 7) {
    SnapSettings s;
    s.threshold = threshold;
    s.area_width = 960;
    s.area_height = 540;
    return s;
}

TEST(SnapGuides, AMoveSnapsTheCentreToTheSlidesCentreWithAGuide) {
    // A 100-wide box whose centre lies 3 points left of 480.
    const chart::Rect box{427, 600, 100, 50};
    const MoveSnap m = snap_move(box, snap_slide(), {}, true, false);
    EXPECT_EQ(m.dx, 3);
    EXPECT_EQ(m.dy, 0);
    ASSERT_EQ(m.guides.size(), 1u);
    EXPECT_EQ(m.guides[0], (SnapGuide{0, 480, 0, 650}));  // the slide's height merged with the box's extent
}

TEST(SnapGuides, AStartMatchBeatsACentreMatchAtTheSameDistance) {
    // Start 3 from 0 and centre 3 from 480 at once: pass 1 keeps the start.
    const MoveSnap m = snap_move({3, 0, 948, 20}, snap_slide(), {}, true, false);
    EXPECT_EQ(m.dx, -3);
    EXPECT_EQ(m.guides[0].position, 0);
}

TEST(SnapGuides, EqualGapsBetweenNeighbours) {
    const std::vector<chart::Rect> others{{100, 100, 50, 50}, {170, 120, 50, 50}};  // 20-point gap, overlapping in y
    const auto c = snap_candidates(others, 0, 0, 0, 30);
    EXPECT_NE(std::find(c.begin(), c.end(), SnapCandidate{1, 1, 240, 0}), c.end()) << "after the pair";
    EXPECT_NE(std::find(c.begin(), c.end(), SnapCandidate{1, 0, 50, 0}), c.end()) << "before the pair";
    EXPECT_NE(std::find(c.begin(), c.end(), SnapCandidate{1, 1, 160, 1}), c.end()) << "centred in the gap";
    SnapSettings s = snap_slide();
    const MoveSnap m = snap_move({244, 110, 30, 30}, s, others, true, false);
    EXPECT_EQ(m.dx, -4);
    // Touching (gap 0.5) or not overlapping across: no spacing candidates.
    EXPECT_EQ(snap_candidates({{0, 0, 10, 10}, {10.5, 0, 10, 10}}, 0, 0, 0, 5).size(), 6u);
    EXPECT_EQ(snap_candidates({{0, 0, 10, 10}, {30, 50, 10, 10}}, 0, 0, 0, 5).size(), 6u);
}

TEST(SnapGuides, TheGridRunsThroughTheSlidesCentre) {
    SnapSettings s = snap_slide();
    s.guides_enabled = false;
    s.grid_enabled = true;
    s.grid_size = 10;
    struct Case {
        double start, offset;
    } cases[] = {{123, -3}, {485, 5}, {475, -5}};
    for (const Case& c : cases) EXPECT_EQ(snap_move({c.start, 0, 10, 10}, s, {}, true, false).dx, c.offset) << c.start;
}

TEST(SnapGuides, Resizes) {
    SnapSettings s = snap_slide();
    // The top grip never changes the width.
    const ResizeSnap top = snap_resize({100, 100, 200, 100}, 4, false, false, {100, 97, 203, 103}, s, {});
    EXPECT_EQ(top.rect.width, 203);
    // Keep aspect on a corner where only y snaps: the width follows.
    const ResizeSnap corner = snap_resize({100, 100, 200, 100}, 3, true, false, {100, 100, 300, 147}, s, {{500, 300, 50, 150}});
    EXPECT_EQ(corner.rect.height, 150);
    EXPECT_DOUBLE_EQ(corner.rect.width, 300.0 * 150 / 147);
    // Never below 36 points; from the left grip the right edge stays.
    SnapSettings grid = snap_slide();
    grid.guides_enabled = false;
    grid.grid_enabled = true;
    grid.grid_size = 1;
    const ResizeSnap narrow = snap_resize({100, 100, 200, 100}, 6, false, false, {280, 100, 20, 100}, grid, {});
    EXPECT_EQ(narrow.rect.width, 36);
    EXPECT_EQ(narrow.rect.x + narrow.rect.width, 300);
    // An equal size as near as an edge guide keeps the guide.
    const AxisSnap tie = snap_resize_axis({0, 200, 103, 10}, 7, false, 0, s, {{100, 0, 100, 10}});
    EXPECT_EQ(tie.outcome, 0);
    EXPECT_EQ(tie.new_size, 100);
}

TEST(SnapGuides, DashesFourPixelsEverySeven) {
    const PointMapping map = [](OverlayPoint p) { return p; };
    EXPECT_EQ(dashed_guide_rects({1, 5, 0, 3}, map, 2), (std::vector<std::array<float, 4>>{{0, 4, 3, 6}}));
    EXPECT_EQ(dashed_guide_rects({1, 5, 0, 7}, map, 2), (std::vector<std::array<float, 4>>{{0, 4, 4, 6}}));
    EXPECT_EQ(dashed_guide_rects({0, 5, 0, 15}, map, 2).size(), 3u);
    EXPECT_TRUE(dashed_guide_rects({0, 5, 3, 3}, map, 2).empty());
}

}  // namespace
}  // namespace kg::addin::overlay
