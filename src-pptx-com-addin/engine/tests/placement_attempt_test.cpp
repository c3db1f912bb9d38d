/*
 * Checks one placement attempt from its label order to its score. build_placement_context gathers
 * labels, obstacles, bounds and a profile; the attempt number sets the order,
 * initial_label_placement makes a LabelPlacement, resolve_label_overlaps changes it in place and
 * score_label_placement prices it. The steps must run in this order, and placement_attempt must
 * give the same result as running them by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src-pptx-com-addin/engine/placement/placement_attempt.h"
#include "src-pptx-com-addin/engine/tests/placement_test_support.h"

namespace kg::chart {
namespace {

using namespace placement_test;

// Five labels of one priority with areas 5, 4, 3, 2, 1 (index order is the
// sorted order) and two kind-1 labels, which place first (priority 100).
std::vector<FreeLabelState> ordered_labels() {
    std::vector<FreeLabelState> states;
    // Boxes stand 1000 apart and are at most 5 wide, so none touches another and area ranks them
    // within a priority.
    for (int i = 0; i < 5; ++i) states.push_back(label_at(1000.0 * i, 0, 5.0 - i, 1));
    for (int i = 0; i < 2; ++i) {
        states.push_back(label_at(1000.0 * (5 + i), 0, 2.0 - i, 1));
        states.back().kind = 1;
    }
    return states;
}

// In these rows an even attempt turns each priority group left by the attempt number modulo the
// group's size: attempt 2 moves the five labels on by two but leaves the pair 5, 6 alone, since 2
// mod 2 is 0. An odd attempt reverses each group, so 1 and 3 agree.
TEST(PlacementAttempt, LabelOrderPerAttempt) {
    const PlacementProfile profile = base_placement_profile(false);
    const std::vector<FreeLabelState> states = ordered_labels();
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 8000, 100}, profile);
    const struct {
        std::uint64_t attempt;
        std::vector<std::size_t> order;
    } rows[] = {
        {0, {5, 6, 0, 1, 2, 3, 4}},
        {1, {6, 5, 4, 3, 2, 1, 0}},
        {2, {5, 6, 2, 3, 4, 0, 1}},
        {3, {6, 5, 4, 3, 2, 1, 0}},
        {4, {5, 6, 4, 0, 1, 2, 3}},
    };
    for (const auto& row : rows) EXPECT_EQ(free_label_order(context, row.attempt), row.order) << row.attempt;
}

TEST(PlacementAttempt, CrowdingWithinOneHundredthFallsBackToArea) {
    const PlacementProfile profile = base_placement_profile(false);
    const std::vector<FreeLabelState> states{label_at(0, 0, 1, 1), label_at(100, 0, 4, 4), label_at(200, 0, 2, 2)};
    PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 100}, profile);
    // Replaces the measured crowding by hand. 0.505 and 0.5 differ by 0.005, so area decides and
    // label 1 (16) goes before label 0 (1); label 2 stays last at 0.2 although its area of 4 beats
    // label 0.
    context.neighbourhoods[0].crowding = 0.505;
    context.neighbourhoods[1].crowding = 0.5;
    context.neighbourhoods[2].crowding = 0.2;
    EXPECT_EQ(free_label_order(context, 0), (std::vector<std::size_t>{1, 0, 2}));
    // The gap is now 0.02, so the more crowded label 0 leads in spite of its small area.
    context.neighbourhoods[0].crowding = 0.52;
    EXPECT_EQ(free_label_order(context, 0), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(PlacementAttempt, ResolutionPassesAndFixedStages) {
    PlacementProfile profile = free_label_profile();
    const std::vector<FreeLabelState> states = crowded_labels(30, 300);
    {
        profile.stages[0].resolve_passes = 0;
        profile.stages[1].resolve_passes = 0;
        const PlacementContext context = build_placement_context(states, {}, {0, 0, 300, 300}, profile);
        LabelPlacement placement = initial_label_placement(context, 1);
        const std::vector<LabelCandidate> before = placement.candidates;
        resolve_label_overlaps(context, placement, 1);
        EXPECT_EQ(placement.candidates, before);
    }
    {
        profile.stages[0].resolve_passes = 2;
        profile.stages[0].fixed = true;
        const PlacementContext context = build_placement_context(states, {}, {0, 0, 300, 300}, profile);
        LabelPlacement placement = initial_label_placement(context, 0);
        const std::vector<LabelCandidate> before = placement.candidates;
        resolve_label_overlaps(context, placement, 0);
        EXPECT_EQ(placement.candidates, before);
        // The context is not rebuilt, so the test relies on it seeing this change; the profile
        // must outlive the context. With the same two passes the labels now move, so it was the
        // fixed flag that held them.
        profile.stages[0].fixed = false;
        resolve_label_overlaps(context, placement, 0);
        EXPECT_NE(placement.candidates, before);
    }
}

// An attempt reads its labels' overlaps and costs as their choices priced
// them; measured afresh, step by step, the placement and score are the same:
// crowded labels over bars (in order, area-only and colliding), two
// resolution passes, attempts of both parities.
TEST(PlacementAttempt, KnownMeasuresGiveTheScoreOfMeasuringAfresh) {
    PlacementProfile profile = base_placement_profile(false);
    profile.stages[0].resolve_passes = 2;
    profile.stages[0].obstacle_area_weight_inside = 0.5;
    std::vector<FreeLabelState> states = crowded_labels(60, 400);
    // Each fourth label becomes kind 1, so both stages of the profile take part.
    for (std::size_t i = 0; i < states.size(); i += 4) states[i].kind = 1;
    std::vector<LabelObstacle> bars;
    for (int i = 0; i < 80; ++i)
        bars.push_back(obstacle(10 + i * 5.0, 40 + (i * 29) % 90, 14 + i * 5.0, 260, i % 3 == 0 ? 0 : 255));
    const PlacementContext context = build_placement_context(states, bars, {0, 0, 420, 300}, profile);
    for (const std::uint64_t attempt : {0u, 1u, 2u}) {
        const Result<AttemptResult> result = placement_attempt(context, attempt);
        ASSERT_TRUE(result.ok());
        LabelPlacement placement = initial_label_placement(context, attempt);
        resolve_label_overlaps(context, placement, attempt);
        EXPECT_EQ(result->placement.candidates, placement.candidates) << attempt;
        // Compared exactly, with no tolerance: known and fresh measures must lead to the same
        // double, not just a close one.
        EXPECT_EQ(result->score, score_label_placement(free_label_order(context, attempt), placement, context))
            << attempt;
    }
}

TEST(PlacementAttempt, ScoreSkipsUnplacedLabels) {
    const PlacementProfile profile = base_placement_profile(false);
    const std::vector<FreeLabelState> states{label_at(200, 150)};
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    LabelPlacement placement = new_label_placement(1, context.bounds);
    const std::vector<std::size_t> order{0};
    EXPECT_EQ(score_label_placement(order, placement, context), 0);
    // Zero offsets commit the label at its home position. The order listed it before too, so the
    // commit alone changes the score; lower is better.
    commit_label_candidate(context, placement, 0, clamp_free_label(context, 0, true, 0, 0));
    EXPECT_EQ(score_label_placement(order, placement, context), -11880);
}

}  // namespace
}  // namespace kg::chart
