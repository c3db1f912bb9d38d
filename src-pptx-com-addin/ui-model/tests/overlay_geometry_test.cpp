// Sub-path starts, category bands, the axis-break wave, placed glyph points
// and candidate boxes in overlay units.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/ui-model/overlay/view/overlay_geometry.h"

namespace kg::addin::overlay {
namespace {

using chart::PathCommand;

TEST(OverlayGeometry, SubpathStartsCountFlattenedPoints) {
    const PathCommand m = PathCommand::move_to(0, 0), l = PathCommand::line_to(1, 1),
                      q = PathCommand::quad_to(1, 0, 2, 2), z = PathCommand::close();
    const struct {
        std::vector<PathCommand> path;
        std::vector<std::size_t> starts;
    } cases[] = {
        {{m, l, l, m, l}, {3}},
        {{m, q, z, m, l}, {9}},  // a curve is eight points, a close none
        {{m}, {}},
        {{m, m, l, m}, {1, 3}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(subpath_start_indices(c.path), c.starts);
}

TEST(OverlayGeometry, CategoryBandsAreCentredOnTheirStep) {
    const auto bands = category_bands(0, 3, {10, 5, 999, 50}, 20, 8);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0], (BandRect{16, 5, 24, 50}));  // centre 0.5 × 20 + 10
    EXPECT_EQ(bands[2], (BandRect{56, 5, 64, 50}));
    EXPECT_EQ(category_bands(2, 3, {0, 0, 0, 1}, 10, 2), (std::vector<BandRect>{{24, 0, 26, 1}}));
    EXPECT_TRUE(category_bands(3, 3, {}, 1, 1).empty());
    EXPECT_TRUE(category_bands(4, 2, {}, 1, 1).empty());
}

TEST(OverlayGeometry, BreakWaveStartsAtTheCentreAndSwingsNegativeFirst) {
    // n = 20 over 7 units: i = 10 is t = 3.5, a quarter period.
    const auto wave = break_wave_points(20, 100, 7, 40, 2);
    ASSERT_EQ(wave.size(), 21u);
    EXPECT_EQ(wave[0], (OverlayPoint{100, 40}));
    EXPECT_DOUBLE_EQ(wave[10].x, 103.5);
    EXPECT_DOUBLE_EQ(wave[10].y, 38);
    EXPECT_DOUBLE_EQ(wave[20].x, 107);
    EXPECT_NEAR(wave[20].y, 40, 1e-12);  // half a period: back on the centre
    EXPECT_EQ(break_wave_points(0, 5, 3, 1, 2), (std::vector<OverlayPoint>{{5, 1}}));
}

TEST(OverlayGeometry, GlyphPointsGrowAndTurn) {
    const std::vector<GlyphPoint> pts{{10, 0}, {0, 20}};
    EXPECT_EQ(place_glyph_points(pts, true, 2, {1, 1}), (std::vector<GlyphPoint>{{27, 1}, {1, 53}}));
    EXPECT_EQ(place_glyph_points(pts, false, 2, {1, 1}), (std::vector<GlyphPoint>{{1, 27}, {-51, 1}}));
    EXPECT_TRUE(place_glyph_points({}, true, 1, {}).empty());
}

TEST(OverlayGeometry, CandidateBoxesInOverlayUnits) {
    const std::vector<CandidateBox> boxes{{{40, 80, 20, 8}, 3}, {{0, 0, 4, 4}, 255}};
    const auto marked = candidate_boxes_to_overlay(boxes, {100, 200}, 3);
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0].first, (chart::Rect{130, 260, 15, 6}));
    EXPECT_TRUE(marked[0].second);
    EXPECT_FALSE(marked[1].second);
    // 255 is "no current candidate", even for a candidate coded 255.
    for (const auto& [box, mark] : candidate_boxes_to_overlay(boxes, {}, kNoCurrentCandidate)) EXPECT_FALSE(mark);
}

}  // namespace
}  // namespace kg::addin::overlay
