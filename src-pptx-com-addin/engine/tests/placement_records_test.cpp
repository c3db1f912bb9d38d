/*
 * Checks the records that free-label placement works on: clamped and home candidates, the kind
 * pair table, the spatial grid and the stored offset of a moved label. The candidate tests build
 * label states, turn them into a context together with a plot box and a profile, and then ask for
 * one label's candidate by its index. The boxes are small enough to work out the expected corners
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "src-pptx-com-addin/engine/axis_labels/label_offsets.h"
#include "src-pptx-com-addin/engine/placement/spatial_grid.h"
#include "src-pptx-com-addin/engine/tests/placement_test_support.h"

namespace kg::chart {
namespace {

using namespace placement_test;

TEST(PlacementRecords, ClampFreeLabelKeepsTheStageReach) {
    PlacementProfile profile = base_placement_profile(false);
    profile.stages[0].max_offset = 40;
    const std::vector<FreeLabelState> states{label_at(100, 100, 20, 10)};
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);

    // Each component is cut to the reach of 40 on its own: 1000 becomes 40 and -1000 becomes -40,
    // which gives (140, 60). The 20 x 10 box is centred there, so it runs from 130 to 150 and from
    // 55 to 65.
    const LabelCandidate far = clamp_free_label(context, 0, true, 1000, -1000);
    EXPECT_EQ(far.position, (LabelPoint{140, 60}));
    EXPECT_EQ(far.rect, (LabelBox{130, 55, 150, 65}));
    EXPECT_EQ(far.slot, CandidateSlot::Free);

    // Without the apply flag the anchor itself, whatever the offset.
    const LabelCandidate home = clamp_free_label(context, 0, false, 1000, -1000);
    EXPECT_EQ(home.position, (LabelPoint{100, 100}));
    EXPECT_EQ(home.slot, CandidateSlot::Default);

    // A separate vertical reach.
    profile.stages[0].max_offset_y = 5;
    // The context was built before max_offset_y changed and still sees the new value, so it reads
    // the caller's profile, which must outlive it. x moves by the full 30, within 40, while y is
    // cut from 30 to 5.
    EXPECT_EQ(clamp_free_label(context, 0, true, 30, 30).position, (LabelPoint{130, 105}));
}

TEST(PlacementRecords, HomeCandidateFollowsThePreferredOffsetAndBoxOffset) {
    const PlacementProfile profile = base_placement_profile(false);
    std::vector<FreeLabelState> states{label_at(50, 50, 20, 10), label_at(50, 50, 20, 10)};
    // The flag decides whether the preferred offset applies: label 0 moves to (60, 45), label 1
    // stays at its anchor.
    states[0].preferred = PreferredOffset{10, -5, true};
    states[1].preferred = PreferredOffset{10, -5, false};
    states[1].box_offset = {0, -8};
    const PlacementContext context = build_placement_context(states, {}, {0, 0, 400, 300}, profile);
    EXPECT_EQ(home_candidate(context, 0).position, (LabelPoint{60, 45}));
    EXPECT_EQ(home_candidate(context, 0).slot, CandidateSlot::Free);
    EXPECT_EQ(home_candidate(context, 1).position, (LabelPoint{50, 50}));
    // The box offset shifts the box but not the position: its centre is at (50, 42), so y runs
    // from 37 to 47.
    EXPECT_EQ(home_candidate(context, 1).rect, (LabelBox{40, 37, 60, 47}));
}

TEST(PlacementRecords, KindPairTable) {
    PlacementProfile profile = base_placement_profile(false);
    // The weights start at 10 so that they cannot be mistaken for 1, the answer for pairs without
    // an entry.
    for (std::size_t i = 0; i < 5; ++i) profile.kind_pairs[i].weight = 10.0 + static_cast<double>(i);
    // Kinds 0 and 1 share one entry in either order, but (2, 0) does not find the entry of (0, 2):
    // the order of the arguments matters.
    const struct {
        std::uint8_t a, b;
        double weight;
    } rows[] = {{0, 1, 10}, {1, 0, 10}, {1, 1, 11}, {0, 2, 12}, {0, 3, 13}, {0, 0, 14},
                {2, 0, 1},  {1, 2, 1},  {0, 4, 1},  {4, 4, 1},  {0, 255, 1}};
    for (const auto& row : rows)
        EXPECT_EQ(profile.kind_pair(row.a, row.b).weight, row.weight) << int(row.a) << "," << int(row.b);
}

TEST(PlacementRecords, SpatialGridFindsLocalAndOversizedItems) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    SpatialGrid grid(64);
    grid.insert({10, 10, 20, 20});        // 0: one cell
    grid.insert({500, 500, 520, 520});    // 1: far away
    grid.insert({0, 0, 4096, 10});        // 2: 65 cells wide
    grid.insert({nan, 0, 1, 1});          // 3: not finite
    grid.insert({60, 60, 70, 70});        // 4: four cells
    grid.insert({-1e12, 0, 0, 1});        // 5: too large a coordinate
    // Item 4 is returned although its box starts at 60, because it reaches into the same 64 px
    // cell. The grid answers by cell, so a caller still has to test for real overlap. Items 2, 3
    // and 5 turn up in every query.
    EXPECT_EQ(grid.query({0, 0, 30, 30}), (std::vector<std::size_t>{0, 2, 3, 4, 5}));
    EXPECT_EQ(grid.query({3000, 3000, 3001, 3001}), (std::vector<std::size_t>{2, 3, 5}));
    EXPECT_EQ(grid.query({65, 65, 66, 66}), (std::vector<std::size_t>{2, 3, 4, 5}));
    // A query the grid cannot map returns everything.
    EXPECT_EQ(grid.query({0, 0, nan, 1}), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
    // 64 * 64 is 4096, so the query spans 65 columns, as item 2 does, and gets everything, even
    // the far item 1.
    EXPECT_EQ(grid.query({0, 0, 64 * 64, 1}).size(), 6u);
}

TEST(PlacementRecords, ManualPlacementRatiosGiveTheStoredOffset) {
    // A 40 x 20 label moved by half its width.
    EXPECT_EQ(apply_label_offset_ratios(read_manual_placement({{"dxRatio", 0.5}}), 40, 20), (LabelOffset{{20, 0}}));
    // An absolute dx without a ratio yields no offset, which differs from an offset of zero.
    EXPECT_EQ(apply_label_offset_ratios(read_manual_placement({{"dx", 3}}), 40, 20), std::nullopt);
}

}  // namespace
}  // namespace kg::chart
