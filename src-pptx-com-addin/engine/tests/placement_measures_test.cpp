#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "src-pptx-com-addin/engine/placement/overlap_measures.h"
#include "src-pptx-com-addin/engine/tests/placement_test_support.h"

namespace kg::chart {
namespace {

using namespace placement_test;

TEST(PlacementMeasures, AnchorPullRewardsCandidatesNearTheAnchor) {
    const PlacementProfile profile = base_placement_profile(false);
    const std::vector<FreeLabelState> states{label_at(200, 150, 40, 16)};
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    // At the anchor: 120 (free inside) - 12 x 1000 (pull); 12 px away: 120 + 12 x 5.
    EXPECT_EQ(free_label_candidate_cost(context, 0, clamp_free_label(context, 0, true, 0, 0), 0, 0), -11880);
    EXPECT_EQ(free_label_candidate_cost(context, 0, clamp_free_label(context, 0, true, 12, 0), 0, 0), 180);
    EXPECT_EQ(free_label_candidate_cost(context, 0, clamp_free_label(context, 0, true, 0, -20), 0, 0), 220);
    // The default position costs its fixed price minus the same pull.
    EXPECT_EQ(free_label_candidate_cost(context, 0, clamp_free_label(context, 0, false, 0, 0), 0, 0), -12000);
}

TEST(PlacementMeasures, OverhangBeyondTheBounds) {
    EXPECT_EQ(bounds_overhang({-10, 50, 30, 305}, {0, 0, 400, 300}), 15);
    EXPECT_EQ(bounds_overhang({10, 10, 20, 20}, {0, 0, 400, 300}), 0);

    // In the cost: H x 160 + H^2 x 4 for the base stage.
    const PlacementProfile profile = base_placement_profile(false);
    const std::vector<FreeLabelState> states{label_at(10, 297, 40, 16)};
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    const LabelCandidate c = clamp_free_label(context, 0, false, 0, 0);  // box -10..30 x 289..305
    EXPECT_EQ(free_label_candidate_cost(context, 0, c, 0, 0), -12000 + 15 * 160 + 225 * 4);
}

TEST(PlacementMeasures, ContainerFit) {
    const LabelBox container{0, 0, 100, 100};
    const struct {
        LabelBox box;
        bool round;
        double radius;
        ContainerFit fit;
    } rows[] = {
        {{10, 10, 20, 20}, false, 0, ContainerFit::Inside},
        {{-10, 0, 10, 10}, false, 0, ContainerFit::Partly},    // half outside, share 0.5
        {{-9.8, 0, 10.2, 10}, false, 0, ContainerFit::Inside},  // 49 % outside
        {{100, 0, 110, 10}, false, 0, ContainerFit::Outside},  // touches the edge only
        {{45, 45, 55, 55}, true, 20, ContainerFit::Inside},
        {{60, 45, 75, 55}, true, 20, ContainerFit::Partly},
        {{80, 80, 90, 90}, true, 20, ContainerFit::Outside},
        {{-10, 0, 10, 10}, true, 0, ContainerFit::Partly},  // radius 0: a box container
    };
    for (const auto& row : rows)
        EXPECT_EQ(container_fit(row.box, container, row.round, row.radius, 0.5), row.fit)
            << row.box.x0 << "," << row.box.y0 << " r" << row.radius;
}

TEST(PlacementMeasures, ObstacleOverlapCountsWeightsAndEdges) {
    PlacementProfile profile = base_placement_profile(false);
    profile.kind_pairs[3] = {2, true, true};  // (0, 3): ignored but counted
    const std::vector<FreeLabelState> states{label_at(100, 100, 20, 10)};
    const std::vector<LabelObstacle> obstacles{
        obstacle(95, 95, 105, 105, 0),   // 10 x 10 inside the label box
        obstacle(110, 95, 130, 105, 0),  // touches the right edge: nothing
        obstacle(85, 100, 95, 110, 3),   // 5 x 5, ignored pair
        obstacle(100, 90, 110, 96, 255), // area only
    };
    const PlacementContext context = build_placement_context(states, obstacles, {0, 0, 400, 300}, profile);
    const LabelCandidate c = clamp_free_label(context, 0, false, 0, 0);  // box 90..110 x 95..105
    const OverlapSummary o = free_label_obstacle_overlap(context, 0, c);
    EXPECT_EQ(o.count, 2);
    EXPECT_EQ(o.area, 125);
    EXPECT_EQ(o.counted_count, 2);
    EXPECT_EQ(o.counted_area, 125);
    EXPECT_EQ(o.weighted_area, 100 * 5000);

    // The raw area covers every nearby obstacle, the area-only one too, but
    // only when the stage weighs it.
    EXPECT_EQ(free_label_overlap_area(context, 0, c), 0);
    EXPECT_EQ(free_label_obstacle_measures(context, 0, c).area, 0);
    profile.stages[0].obstacle_area_weight_inside = 1;
    EXPECT_EQ(free_label_overlap_area(context, 0, c), 100 + 25 + 10);
    // Both measures at once: the area-only obstacle still counts in the area.
    const ObstacleMeasures both = free_label_obstacle_measures(context, 0, c);
    EXPECT_EQ(both.area, 100 + 25 + 10);
    EXPECT_EQ(both.overlaps.area, 125);
}

TEST(PlacementMeasures, LabelOverlapsUseKindPairs) {
    PlacementProfile profile = base_placement_profile(false);
    profile.kind_pairs[4] = {1, true, false};  // (0, 0) ignored, not counted
    std::vector<FreeLabelState> states{label_at(100, 100, 20, 10), label_at(105, 100, 20, 10), label_at(95, 100, 20, 10)};
    states[2].kind = 1;
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    LabelPlacement placement = new_label_placement(3, context.bounds);
    commit_label_candidate(context, placement, 1, clamp_free_label(context, 1, false, 0, 0));
    commit_label_candidate(context, placement, 2, clamp_free_label(context, 2, false, 0, 0));
    const OverlapSummary l = label_overlaps_at(context, 0, clamp_free_label(context, 0, false, 0, 0), placement);
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(l.area, 150 + 150);
    EXPECT_EQ(l.counted_count, 1);
    EXPECT_EQ(l.counted_area, 150);
    EXPECT_EQ(l.weighted_area, 1.25 * 5000 * 150);  // (0, 1) only
}

// Measured through an obstacle run gathered once over many candidates, a
// candidate gets the sums the walk over every obstacle gives: bars in order
// along x of every kind (colliding, area-only, a pair both ignored and
// uncounted, the label's own bar, one without a top), candidates on a grid
// around the anchor, and one outside the run's reach (measured as always).
void expect_obstacle_run_sums(const std::vector<std::uint8_t>& kinds) {
    PlacementProfile profile = base_placement_profile(false);
    profile.stages[0].obstacle_area_weight_inside = 1.5;
    profile.kind_pairs[2] = {1, true, false};  // (0, 2): ignored, not counted
    std::vector<FreeLabelState> states{label_at(200.25, 120.5, 30.5, 12.25)};
    states[0].own_obstacle = 20;
    std::vector<LabelObstacle> obstacles;
    for (int i = 0; i < 40; ++i) {
        const double x = 100 + i * 5.125, top = 90 + (i * 37) % 50 + 0.375;
        obstacles.push_back(obstacle(x, top, x + 4.5, 200, kinds[static_cast<std::size_t>(i) % kinds.size()]));
    }
    obstacles[11].rect.y0 = std::numeric_limits<double>::quiet_NaN();
    const PlacementContext context = build_placement_context(states, obstacles, {0, 0, 400, 300}, profile);
    ASSERT_TRUE(context.neighbourhoods[0].indexed);

    std::vector<LabelCandidate> candidates;
    for (int dx = -40; dx <= 40; dx += 7)
        for (int dy = -30; dy <= 30; dy += 6) candidates.push_back(clamp_free_label(context, 0, true, dx * 1.1, dy * 0.9));
    constexpr double inf = std::numeric_limits<double>::infinity();
    LabelBox reach{inf, inf, -inf, -inf};
    for (const LabelCandidate& c : candidates)
        reach = {std::min(reach.x0, c.rect.x0), std::min(reach.y0, c.rect.y0), std::max(reach.x1, c.rect.x1),
                 std::max(reach.y1, c.rect.y1)};
    ObstacleRun run;
    gather_obstacle_run(context, 0, reach, run);
    ASSERT_TRUE(run.usable);
    EXPECT_LT(run.obstacles.size(), obstacles.size());
    candidates.push_back(clamp_free_label(context, 0, true, 90, -60));  // beyond the reach
    double met = 0;
    for (const LabelCandidate& c : candidates) {
        const ObstacleMeasures plain = free_label_obstacle_measures(context, 0, c);
        const ObstacleMeasures through = free_label_obstacle_measures(context, 0, c, run);
        EXPECT_EQ(through.area, plain.area);
        EXPECT_EQ(through.overlaps.count, plain.overlaps.count);
        EXPECT_EQ(through.overlaps.area, plain.overlaps.area);
        EXPECT_EQ(through.overlaps.counted_count, plain.overlaps.counted_count);
        EXPECT_EQ(through.overlaps.counted_area, plain.overlaps.counted_area);
        EXPECT_EQ(through.overlaps.weighted_area, plain.overlaps.weighted_area);
        met += plain.area;
    }
    EXPECT_GT(met, 0);
}

TEST(PlacementMeasures, ObstacleRunGivesTheSumsOfTheFullWalk) {
    expect_obstacle_run_sums({0, 255, 255, 2, 1, 255, 0});
    // Only area-only bars: their areas alone, through the run's short walk.
    expect_obstacle_run_sums({255});
}

// Measured through the placed labels gathered once over several candidates,
// a candidate's label overlaps are those the grid gives it: labels of both
// kinds placed around, candidates on a grid around one label's anchor, and
// one beyond the gathered box.
TEST(PlacementMeasures, PlacedRunGivesTheOverlapsOfTheGrid) {
    PlacementProfile profile = base_placement_profile(false);
    profile.kind_pairs[0] = {1.25, true, false};  // (0, 1) and (1, 0): ignored, not counted
    std::vector<FreeLabelState> states = crowded_labels(90);
    for (std::size_t i = 0; i < states.size(); i += 3) states[i].kind = 1;
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 900, 300}, profile);
    LabelPlacement placement = new_label_placement(states.size(), context.bounds);
    for (std::size_t i = 0; i < states.size(); ++i)
        if (i != 40) commit_label_candidate(context, placement, i, clamp_free_label(context, i, true, 0.25 * (i % 4), 0));
    const std::size_t label = 40;
    std::vector<LabelCandidate> candidates;
    for (int dx = -30; dx <= 30; dx += 6)
        for (int dy = -20; dy <= 20; dy += 5) candidates.push_back(clamp_free_label(context, label, true, dx * 1.1, dy * 0.7));
    constexpr double inf = std::numeric_limits<double>::infinity();
    LabelBox reach{inf, inf, -inf, -inf};
    for (const LabelCandidate& c : candidates) {
        const LabelBox q = occupied_box_of(context.stage_of(label), c.rect);
        reach = {std::min(reach.x0, q.x0), std::min(reach.y0, q.y0), std::max(reach.x1, q.x1), std::max(reach.y1, q.y1)};
    }
    PlacedRun run;
    gather_placed_run(context, label, reach, placement, run);
    ASSERT_TRUE(run.usable);
    EXPECT_LT(run.entries.size(), states.size() - 1);
    candidates.push_back(clamp_free_label(context, label, true, 80, 60));  // beyond the gathered box
    double met = 0;
    for (const LabelCandidate& c : candidates) {
        const OverlapSummary plain = label_overlaps_at(context, label, c, placement);
        const OverlapSummary through = label_overlaps_at(context, label, c, placement, run);
        EXPECT_EQ(through.count, plain.count);
        EXPECT_EQ(through.area, plain.area);
        EXPECT_EQ(through.counted_count, plain.counted_count);
        EXPECT_EQ(through.counted_area, plain.counted_area);
        EXPECT_EQ(through.weighted_area, plain.weighted_area);
        met += plain.count;
    }
    EXPECT_GT(met, 0);
}

}  // namespace
}  // namespace kg::chart
