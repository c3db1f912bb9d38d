/*
 * Checks how a label's candidate positions are made and chosen. Angle and distance lists lose
 * their duplicates, generate_label_candidates turns them into positions by the rules of the
 * label's stage, and choose_label_candidate picks one against the obstacles in the context and the
 * labels already committed to the placement. A label's kind selects its stage, and the attempt
 * number and an optional hint change the list. Angles are in degrees, with 0 to the right and 90
 * up the screen, where y grows downwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "src-pptx-com-addin/engine/placement/label_candidates.h"
#include "src-pptx-com-addin/engine/placement/overlap_measures.h"
#include "src-pptx-com-addin/engine/tests/placement_test_support.h"

namespace kg::chart {
namespace {

using namespace placement_test;

TEST(PlacementCandidates, UniqueAnglesKeepTheFirstOfEachTenthOfADegree) {
    EXPECT_EQ(unique_label_angles(std::vector<double>{-90, 270, 630.04}), (std::vector<double>{270}));
    // Normalising adds 360, so an angle may move by its last bit.
    const std::vector<double> near = unique_label_angles(std::vector<double>{359.96, 0, 360.04, 15.04, 15.06});
    const std::vector<double> expected{359.96, 0, 15.04, 15.06};
    ASSERT_EQ(near.size(), expected.size());
    for (std::size_t i = 0; i < near.size(); ++i) EXPECT_NEAR(near[i], expected[i], 1e-12) << i;
    // A long list: every angle of 0, 10, ..., 190 met twice.
    std::vector<double> many, every;
    for (int k = 0; k < 20; ++k) every.push_back(10.0 * k);
    for (int round = 0; round < 2; ++round) many.insert(many.end(), every.begin(), every.end());
    EXPECT_EQ(unique_label_angles(many), every);
    // The negative, the infinite and the repeated distance go; zero is a usable distance and the
    // order is kept.
    EXPECT_EQ(unique_distances(std::vector<double>{0, 4, -1, 4, 1.0 / 0.0, 8}), (std::vector<double>{0, 4, 8}));
}

TEST(PlacementCandidates, DirectionAngles) {
    const LabelBox bounds{0, 0, 400, 300};
    const struct {
        LabelPoint anchor, push;
        std::vector<double> first_two;
    } rows[] = {
        {{150, 100}, {0, 0}, {225, 0}},    // from the bounds' centre; e = d
        {{50, 150}, {0, 0}, {180, 0}},     // near the left edge: 0 comes second
        {{200, 30}, {0, 0}, {270, 0}},     // near the top: 270, and e repeats it
        {{200, 150}, {-1, -1}, {135, 0}},  // pushed up and left
    };
    // With no push, the first angle comes from the anchor's offset from the bounds' centre: (150,
    // 100) against (200, 150) gives (-50, -50), hence 225. In the last row the anchor is the
    // centre itself, so the push has to decide.
    for (const auto& row : rows) {
        const std::vector<double> angles = label_direction_angles(bounds, row.anchor, row.push);
        ASSERT_GE(angles.size(), 8u);
        EXPECT_EQ((std::vector<double>{angles[0], angles[1]}), row.first_two) << row.anchor.x << "," << row.anchor.y;
    }
}

TEST(PlacementCandidates, HorizontalOnlyKeepsCandidatesLevelWithTheAnchor) {
    PlacementProfile profile = base_placement_profile(false);
    PlacementStage& s = profile.stages[0];
    s.horizontal_only = true;
    // None of the angles set here is level, so using them as they stand would move candidates off
    // y = 150.
    s.radial_angles = {90, 270, 80};
    s.extended_angles = {90};
    const std::vector<FreeLabelState> states{label_at(200, 150)};
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    const std::vector<LabelCandidate> all = generate_label_candidates(context, 0, 0, std::nullopt);
    ASSERT_GT(all.size(), 3u);
    bool left = false, right = false;
    for (const LabelCandidate& c : all) {
        EXPECT_EQ(c.position.y, 150);
        left = left || c.position.x < 200;
        right = right || c.position.x > 200;
    }
    // Without this, a list that never left the anchor would pass the check on y.
    EXPECT_TRUE(left && right);
}

TEST(PlacementCandidates, AttemptNumberTurnsTheAngles) {
    PlacementProfile profile = free_label_profile();  // strategy 0
    profile.stages[0].radial_distances = {100};
    profile.stages[0].radial_angles = {0};
    // The reach is well above the distance of 100, so it does not shorten the offsets measured
    // below.
    profile.stages[0].max_offset = 1000;
    const std::vector<FreeLabelState> states{label_at(200, 150)};
    PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    // Replaces the measured angles with a single one. The label's own angles come before the
    // profile's in the list, so index 0 below is this 90 and index 1 the profile's 0, each after
    // its turn.
    context.neighbourhoods[0].angles = {90};
    const auto polar = [&](std::uint64_t attempt) {
        std::vector<LabelPoint> out;
        // Default candidates and the free one on the anchor do not depend on an angle, so they are
        // left out.
        for (const LabelCandidate& c : generate_label_candidates(context, 0, attempt, std::nullopt))
            if (c.slot == CandidateSlot::Free && c.position != states[0].anchor) out.push_back(c.position);
        return out;
    };
    // Attempt 0: 90 and 0 degrees; attempt 1: 97.5 and 10; attempt 3: 90 and 10.
    ASSERT_EQ(polar(0).size(), 2u);
    EXPECT_EQ(polar(0)[0].y, 50);
    EXPECT_EQ(polar(0)[1], (LabelPoint{300, 150}));
    ASSERT_EQ(polar(1).size(), 2u);
    // 97.5 degrees gives x = 200 + 100 cos 97.5, about 186.9. The 10 degrees behind the next two
    // checks give about (298.5, 132.6).
    EXPECT_LT(polar(1)[0].x, 200);
    EXPECT_GT(polar(1)[1].x, 298);
    EXPECT_LT(polar(1)[1].y, 150);
    ASSERT_EQ(polar(3).size(), 2u);
    EXPECT_EQ(polar(3)[0].y, 50);
    EXPECT_EQ(polar(3)[1].y, polar(1)[1].y);
}

TEST(PlacementCandidates, ContainerSmallerThanTheLabelGivesItsOwnRange) {
    PlacementProfile profile = detail_label_profile();  // stage 0 uses strategy 2
    std::vector<FreeLabelState> states{label_at(10, 5, 40, 16)};
    // The label is 40 by 16 and the container 20 by 10, so the range for its centre is inverted:
    // 20 to 0 across and 8 to 2 down. The first eight candidates must still be the container's
    // centre, which is also the anchor.
    states[0].container = LabelBox{0, 0, 20, 10};
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    const std::vector<LabelCandidate> all = generate_label_candidates(context, 0, 0, std::nullopt);
    ASSERT_GE(all.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(all[i].position, (LabelPoint{10, 5})) << i;
}

TEST(PlacementCandidates, ChoiceAvoidsACountedObstacle) {
    const PlacementProfile profile = free_label_profile();
    const std::vector<FreeLabelState> states{label_at(200, 150, 40, 16)};
    // At home the label covers 180 to 220 by 142 to 158, wholly inside this obstacle, so a choice
    // with no counted overlap must have moved.
    const std::vector<LabelObstacle> obstacles{obstacle(170, 140, 230, 160, 0)};
    const PlacementContext context = build_placement_context(states, obstacles, {0, 0, 400, 300}, profile);
    const LabelPlacement placement = new_label_placement(1, context.bounds);
    const LabelCandidate chosen = choose_label_candidate(context, 0, placement, 0, std::nullopt).candidate;
    EXPECT_EQ(free_label_obstacle_overlap(context, 0, chosen).counted_count, 0);
    EXPECT_EQ(chosen.slot, CandidateSlot::Free);
}

TEST(PlacementCandidates, StackedLabelsStayAboveTheirAnchor) {
    const PlacementProfile profile = detail_label_profile();  // stage 1: strategy 3
    std::vector<FreeLabelState> states{label_at(200, 150, 40, 16), label_at(200, 150, 40, 16)};
    states[0].kind = 1;
    states[1].kind = 1;
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    LabelPlacement placement = new_label_placement(2, context.bounds);
    // Committed before the choice, because choose_label_candidate sees other labels only through
    // the placement. Label 1 now holds 142 to 158, the home box of label 0 too. A step of 10 up
    // still leaves 6 of the 16 px shared by the full boxes, so the result depends on the trimming.
    commit_label_candidate(context, placement, 1, clamp_free_label(context, 1, true, 0, 0));
    const LabelCandidate chosen = choose_label_candidate(context, 0, placement, 0, std::nullopt).candidate;
    // The nearest step up whose trimmed box clears the other label.
    EXPECT_EQ(chosen.position, (LabelPoint{200, 140}));
}

// Stacked candidates step up by each distance unique_distances keeps (a
// negative, infinite, NaN or repeated one, -0 beside 0 too, makes none),
// and around a hint by each such hint distance, up and down.
TEST(PlacementCandidates, StackedStepsUseEachUsableDistanceOnce) {
    PlacementProfile profile = detail_label_profile();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    profile.stages[1].radial_distances = {0, 6, -1, 6, nan, -0.0, 1.0 / 0.0, 12};
    profile.stages[1].hint_distances = {2, 2, -3, 5};
    std::vector<FreeLabelState> states{label_at(200, 150, 40, 16)};
    states[0].kind = 1;
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    const auto ys = [](const std::vector<LabelCandidate>& candidates) {
        std::vector<double> out;
        for (const LabelCandidate& c : candidates) out.push_back(c.position.y);
        return out;
    };
    // Home, anchor (default and free), then 0, 6 and 12 up.
    EXPECT_EQ(ys(generate_label_candidates(context, 0, 0, std::nullopt)), (std::vector<double>{150, 150, 150, 150, 144, 138}));
    // The hint lies at y = 140. Distances 2 and 5 then give 138, 142, 135 and 145, each pair up
    // first; 145 is still above the anchor at 150, so it stays. Positions are not made unique: 138
    // occurs twice.
    const LabelCandidate hint = clamp_free_label(context, 0, true, 0, -10);
    // Then the hint, and 2 and 5 above its top and below it (not below the anchor).
    EXPECT_EQ(ys(generate_label_candidates(context, 0, 0, hint)),
              (std::vector<double>{150, 150, 150, 150, 144, 138, 140, 138, 142, 135, 145}));
}


// Stacked labels drop the Free candidates more than 0.5 px below the anchor
// (and Empty ones); Default ones stay; with nothing left the list stays.
TEST(PlacementCandidates, DropCandidatesBelowTheAnchor) {
    const auto at = [](double y, CandidateSlot slot) { return LabelCandidate{{10, y}, {}, slot}; };
    // The limit is inclusive: 100.5 is exactly 0.5 below the anchor and stays, 100.6 goes. The
    // Empty entry goes although it lies above the anchor.
    std::vector<LabelCandidate> list{at(100.5, CandidateSlot::Free), at(100.6, CandidateSlot::Free),
                                     at(110, CandidateSlot::Default), at(90, CandidateSlot::Free),
                                     at(90, CandidateSlot::Empty)};
    drop_candidates_below_anchor(list, 100);
    EXPECT_EQ(list, (std::vector<LabelCandidate>{at(100.5, CandidateSlot::Free), at(110, CandidateSlot::Default),
                                                 at(90, CandidateSlot::Free)}));
    // Filtering would empty this list, so it must come back unchanged and leave its caller
    // something to choose from.
    std::vector<LabelCandidate> all_below{at(101, CandidateSlot::Free), at(120, CandidateSlot::Free)};
    const std::vector<LabelCandidate> before = all_below;
    drop_candidates_below_anchor(all_below, 100);
    EXPECT_EQ(all_below, before);
}

}  // namespace
}  // namespace kg::chart
