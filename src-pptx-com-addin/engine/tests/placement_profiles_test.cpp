/*
 * Pins the numbers of the ready-made placement profiles, so that a change to a weight, a reach or
 * the order of the angles shows up as a failed test. Each profile function returns a value with
 * its stages and a table of kind pairs, and the tests read the fields directly without placing a
 * label. The last two tests cover helpers instead: a row of the pair table has to answer like
 * single lookups, and a copy of a stage's candidates has to leave the weights behind. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src-pptx-com-addin/engine/placement/placement_profiles.h"

namespace kg::chart {
namespace {

// Lets a test check how a long angle list begins without spelling out the rest. n must not exceed
// v.size(), because the end iterator is v.begin() + n.
std::vector<double> first(const std::vector<double>& v, std::size_t n) { return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n)}; }

TEST(PlacementProfiles, BaseProfileByOrientation) {
    const PlacementProfile v = base_placement_profile(false);
    const PlacementProfile h = base_placement_profile(true);
    EXPECT_EQ(v.stages[0].radial_angles.size(), 15u);
    // The order of the angles is checked as well as their number: the vertical list goes from 0
    // straight to the opposite side, the horizontal one to the two neighbours of 0, 15 degrees
    // either way.
    EXPECT_EQ(first(v.stages[0].radial_angles, 3), (std::vector<double>{0, 180, 15}));
    EXPECT_EQ(h.stages[0].radial_angles.size(), 12u);
    EXPECT_EQ(first(h.stages[0].radial_angles, 3), (std::vector<double>{0, 15, 345}));
    EXPECT_EQ(v.stages[0].hint_angles.size(), 13u);
    EXPECT_EQ(h.stages[0].hint_angles, h.stages[0].radial_angles);
    EXPECT_EQ(v.stages[0].inside_align_x_weight, 2000);
    EXPECT_EQ(h.stages[0].inside_align_x_weight, 4000);
    EXPECT_EQ(v.stages[1].outside_align_x_weight, 700);
    EXPECT_EQ(h.stages[1].outside_align_y_weight, 700);

    // Stage 1 has one distance, 0, and one angle, which depends on the orientation: 90 for
    // vertical and 0 for horizontal.
    const PlacementStage& s1 = v.stages[1];
    EXPECT_TRUE(s1.fixed);
    EXPECT_EQ(s1.default_position_cost, -100000);
    EXPECT_EQ(s1.radial_distances, (std::vector<double>{0}));
    EXPECT_EQ(s1.radial_angles, (std::vector<double>{90}));
    EXPECT_EQ(h.stages[1].radial_angles, (std::vector<double>{0}));
    EXPECT_EQ(v.kind_pair(1, 0).weight, 1.25);
    EXPECT_EQ(v.kind_pair(1, 1).weight, 1.5);
}

TEST(PlacementProfiles, DerivedProfiles) {
    const PlacementProfile detail = detail_label_profile();
    EXPECT_EQ(detail.stages[0].strategy, 2);
    EXPECT_EQ(detail.stages[0].max_finalists, 120u);
    EXPECT_EQ(detail.stages[0].radial_angles, (std::vector<double>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}));
    EXPECT_EQ(detail.stages[0].anchor_pull_weight, 1000);  // kept from the base
    EXPECT_EQ(detail.stages[1].strategy, 3);
    EXPECT_EQ(detail.stages[1].occupancy_trim_y, 3);
    // The base profile has this stage fixed, so the detail profile has to clear the flag
    // explicitly.
    EXPECT_FALSE(detail.stages[1].fixed);
    EXPECT_EQ(detail.stages[1].priority, 100);

    const PlacementProfile pie = pie_label_profile();
    EXPECT_EQ(pie.stages[0].max_offset, 4000);
    EXPECT_EQ(pie.stages[0].strategy, 4);
    EXPECT_EQ(pie.stages[0].radial_angles.size(), 18u);
    EXPECT_EQ(pie.stages[0].hint_angles, (std::vector<double>{0, 45, 90, 135, 180, 225, 270, 315}));
    EXPECT_TRUE(pie.stages[1].fixed);

    for (bool horizontal : {false, true}) {
        // Orientation swaps the two reaches: 64 by 8 when vertical, 8 by 64 when horizontal. Both
        // stages must agree on the reaches and distances, so a change to one has to be made to the
        // other.
        const PlacementProfile o = detail_label_profile_oriented(horizontal);
        EXPECT_EQ(o.stages[0].max_offset, horizontal ? 8 : 64);
        EXPECT_EQ(o.stages[0].max_offset_y, horizontal ? 64 : 8);
        EXPECT_EQ(o.stages[1].max_offset, o.stages[0].max_offset);
        EXPECT_EQ(o.stages[1].max_offset_y, o.stages[0].max_offset_y);
        EXPECT_EQ(o.stages[0].horizontal_only, !horizontal);
        EXPECT_EQ(o.stages[1].radial_distances, o.stages[0].radial_distances);
        EXPECT_EQ(o.stages[1].overhang_weight, 14000);
        EXPECT_EQ(o.stages[1].max_finalists, horizontal ? 40u : 8u);
        EXPECT_EQ(o.stages[1].default_position_cost, horizontal ? 40 : -100000);
        EXPECT_TRUE(o.stages[1].fixed);
        EXPECT_EQ(o.kind_pair(0, 0).weight, 1.2);
    }
    EXPECT_EQ(detail_label_profile_oriented(true).stages[0].radial_angles,
              (std::vector<double>{90, 270, 75, 105, 60, 120, 0, 180, 45, 135}));

    const PlacementProfile free = free_label_profile();
    EXPECT_EQ(free.stages[0].strategy, 0);
    EXPECT_EQ(free.stages[0].attempts, 3u);
    EXPECT_EQ(free.stages[0].distance_square_weight, 2.4);
    // ignore and counted are separate flags beside the weight, so a pair is described by three
    // values and a test of the weight alone would miss a change.
    EXPECT_TRUE(free.kind_pair(0, 2).ignore);
    EXPECT_FALSE(free.kind_pair(0, 2).counted);
    EXPECT_EQ(free.kind_pair(0, 3).weight, 0.18);

    const PlacementProfile scatter = scatter_label_profile();
    EXPECT_EQ(scatter.stages[0].attempts, 4u);
    EXPECT_EQ(scatter.stages[0].outside_distance_weight, 2.2);
    EXPECT_EQ(scatter.stages[0].occupancy_margin, 4);
    EXPECT_EQ(first(scatter.stages[0].radial_angles, 3), (std::vector<double>{90, 70, 110}));
    EXPECT_EQ(scatter.kind_pair(0, 2).weight, 2);
    EXPECT_TRUE(scatter.kind_pair(0, 2).counted);
    EXPECT_EQ(scatter.kind_pair(0, 0).weight, 1.5);
    EXPECT_FALSE(scatter.kind_pair(0, 3).counted);
}

TEST(PlacementProfiles, KindPairRowsAnswerAsTheTable) {
    PlacementProfile profile = free_label_profile();
    // Gives neighbouring entries different contents, so that a row reading the wrong entry is
    // noticed. Entry 3 becomes {3.5, false, false} and entry 4 becomes {4.5, true, true}.
    for (std::size_t k = 0; k < profile.kind_pairs.size(); ++k)
        profile.kind_pairs[k] = {0.5 + static_cast<double>(k), k % 2 == 0, k % 3 != 0};
    // Takes the low kinds, one past them and the top of the 8-bit range, each against all 256
    // other kinds, so kinds without an entry in the table are compared too.
    for (const int label_kind : {0, 1, 2, 3, 4, 254, 255}) {
        const auto row = profile.kind_pair_row(static_cast<std::uint8_t>(label_kind));
        for (int other = 0; other < 256; ++other) {
            const KindPairWeight want = profile.kind_pair(static_cast<std::uint8_t>(label_kind), static_cast<std::uint8_t>(other));
            const KindPairWeight got = row[static_cast<std::uint8_t>(other)];
            ASSERT_EQ(got.weight, want.weight) << label_kind << " " << other;
            ASSERT_EQ(got.ignore, want.ignore) << label_kind << " " << other;
            ASSERT_EQ(got.counted, want.counted) << label_kind << " " << other;
        }
    }
}

TEST(PlacementProfiles, CopyStageCandidatesLeavesTheWeights) {
    const PlacementStage from = scatter_label_profile().stages[0];
    // The candidate fields (angles, reach, attempts) come across, while overlap_weight and
    // priority stay at 0.
    const PlacementStage copy = copy_stage_candidates(from);
    EXPECT_EQ(copy.radial_angles, from.radial_angles);
    EXPECT_EQ(copy.max_offset, 180);
    EXPECT_EQ(copy.attempts, 4u);
    EXPECT_EQ(copy.overlap_weight, 0);
    EXPECT_EQ(copy.priority, 0);
}

}  // namespace
}  // namespace kg::chart
