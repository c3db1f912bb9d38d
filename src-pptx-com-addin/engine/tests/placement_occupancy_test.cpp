/*
 * Checks the grid that records which boxes placed labels occupy. Each grid test builds a placement
 * from bounds, mostly commits hand-made boxes through the fixture's context, then queries
 * neighbours or inspects the cell storage directly. The context supplies the labels and their
 * profile, while the grid follows the bounds given to the placement, so a test can pair the small
 * context with a huge canvas. The last test checks the occupied box arithmetic alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "src-pptx-com-addin/engine/placement/label_occupancy.h"
#include "src-pptx-com-addin/engine/tests/placement_test_support.h"

namespace kg::chart {
namespace {

using namespace placement_test;

// Labels found around the box, neither sorted nor deduplicated here, so a wrong order or a repeat
// from a shared cell shows in the result. Passing 9 as the label excludes nothing, since the tests
// place labels 0 to 3.
std::vector<std::size_t> neighbour_labels(const LabelPlacement& placement, const LabelBox& box, std::size_t label) {
    std::vector<PlacedNeighbour> found;
    placed_neighbours(placement, box, label, found);
    std::vector<std::size_t> out;
    for (const PlacedNeighbour& n : found) out.push_back(n.label);
    return out;
}

// Takes the box as given, without clamp_free_label, so a test can put a label anywhere, even
// outside the bounds.
LabelCandidate candidate_at(const LabelBox& box) { return {box.centre(), box, CandidateSlot::Free}; }

class PlacementOccupancy : public ::testing::Test {
protected:
    PlacementProfile profile = base_placement_profile(false);
    std::vector<FreeLabelState> states{label_at(0, 0), label_at(0, 0), label_at(0, 0), label_at(0, 0)};
    // Must stay declared after profile and states: members initialise in declaration order, and
    // this one is built from both.
    PlacementContext context = build_placement_context(states, {}, {100, 100, 500, 400}, profile);
};

TEST_F(PlacementOccupancy, GridSizeComesFromTheBoundsAndIsCapped) {
    const LabelPlacement normal = new_label_placement(3, {100, 100, 500, 400});
    // The counts fit cells of 32 px, rounded down plus one: 400 / 32 = 12.5 gives 13 columns, 300
    // / 32 = 9.4 gives 10 rows.
    EXPECT_EQ(normal.columns, 13u);
    EXPECT_EQ(normal.rows, 10u);
    // Zero or infinite width still leaves one column, so there is a cell to file labels in.
    EXPECT_EQ(new_label_placement(1, {5, 5, 5, 90}).columns, 1u);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(new_label_placement(1, {0, 0, inf, 10}).columns, 1u);
    // A huge canvas: capped at 4097 cells a side, and no cell made yet.
    const LabelPlacement huge = new_label_placement(2, {0, 0, 1e9, 1e9});
    EXPECT_EQ(huge.columns, 4097u);
    EXPECT_EQ(huge.rows, 4097u);
    EXPECT_TRUE(huge.cells.empty());
    EXPECT_TRUE(huge.dense.empty());
}

TEST_F(PlacementOccupancy, BoxesOutsideTheBoundsLandInTheFirstCells) {
    LabelPlacement placement = new_label_placement(4, context.bounds);
    commit_label_candidate(context, placement, 0, candidate_at({0, 0, 20, 20}));
    EXPECT_EQ(placement.cell_ranges[0].first_column, 0u);
    EXPECT_EQ(placement.cell_ranges[0].last_column, 0u);
    EXPECT_EQ(placement.cell_ranges[0].last_row, 0u);
    // Right of the bounds clamps to the last column, 12 of 0..12; above them clamps to row 0.
    commit_label_candidate(context, placement, 1, candidate_at({10000, 10, 10020, 20}));
    EXPECT_EQ(placement.cell_ranges[1].first_column, 12u);
    EXPECT_EQ(placement.cell_ranges[1].first_row, 0u);
}

TEST_F(PlacementOccupancy, RecommittedLabelLeavesItsOldCells) {
    LabelPlacement placement = new_label_placement(4, context.bounds);
    commit_label_candidate(context, placement, 0, candidate_at({110, 110, 150, 126}));
    commit_label_candidate(context, placement, 0, candidate_at({300, 300, 340, 316}));
    EXPECT_TRUE(neighbour_labels(placement, {100, 100, 200, 200}, 9).empty());
    EXPECT_EQ(neighbour_labels(placement, {320, 305, 321, 306}, 9), (std::vector<std::size_t>{0}));
    // From the bounds' corner the second box spans x 200..240, columns 6 and 7, and y 200..216,
    // row 6. Entries left over from the first box would raise the sum.
    std::size_t listed = 0;
    for (const auto& list : placement.dense) listed += list.size();
    EXPECT_EQ(listed, 2u);  // the two cells of the second box
}

TEST_F(PlacementOccupancy, NeighboursAreReportedOnceInLabelOrderWithoutTheLabelItself) {
    LabelPlacement placement = new_label_placement(4, context.bounds);
    commit_label_candidate(context, placement, 2, candidate_at({100, 100, 260, 200}));  // many cells
    commit_label_candidate(context, placement, 0, candidate_at({150, 150, 170, 160}));
    commit_label_candidate(context, placement, 1, candidate_at({400, 300, 420, 310}));
    commit_label_candidate(context, placement, 3, candidate_at({259, 199, 270, 210}));  // touches 2 at a corner
    EXPECT_EQ(neighbour_labels(placement, {100, 100, 300, 300}, 9), (std::vector<std::size_t>{0, 2, 3}));
    EXPECT_EQ(neighbour_labels(placement, {100, 100, 300, 300}, 2), (std::vector<std::size_t>{0, 3}));
    // Boxes that only touch an edge are no neighbours.
    EXPECT_EQ(neighbour_labels(placement, {260, 150, 262, 160}, 9), std::vector<std::size_t>{});
}

TEST_F(PlacementOccupancy, SparseGridOfAHugeCanvas) {
    // 3126 x 3126 cells: only those holding a label exist.
    LabelPlacement placement = new_label_placement(4, {0, 0, 100000, 100000});
    EXPECT_TRUE(placement.dense.empty());
    commit_label_candidate(context, placement, 0, candidate_at({50000, 50000, 50040, 50016}));
    commit_label_candidate(context, placement, 1, candidate_at({50020, 50010, 50060, 50026}));
    // Each box covers 2 x 2 cells, columns 1562..1563 and 1563..1564 over the same two rows; the
    // shared column leaves 6 distinct cells.
    EXPECT_EQ(placement.cells.size(), 6u);
    EXPECT_EQ(neighbour_labels(placement, {50030, 50000, 50031, 50020}, 9), (std::vector<std::size_t>{0, 1}));
    commit_label_candidate(context, placement, 0, candidate_at({10, 10, 20, 20}));
    // Moving label 0 drops the two cells it held alone and adds one: label 1's four plus the new
    // one.
    EXPECT_EQ(placement.cells.size(), 5u);
    EXPECT_EQ(neighbour_labels(placement, {50030, 50000, 50031, 50020}, 9), (std::vector<std::size_t>{1}));
}

TEST_F(PlacementOccupancy, WideLabelsAreFoundLikeAnyOther) {
    LabelPlacement placement = new_label_placement(4, {0, 0, 10000, 400});
    commit_label_candidate(context, placement, 1, candidate_at({0, 10, 9000, 30}));  // > 64 cells wide
    commit_label_candidate(context, placement, 0, candidate_at({5000, 20, 5010, 40}));
    EXPECT_EQ(neighbour_labels(placement, {4000, 0, 6000, 50}, 9), (std::vector<std::size_t>{0, 1}));
    // A wide label is still tested by its box: it ends at 9000, short of this query.
    EXPECT_EQ(neighbour_labels(placement, {9500, 0, 9600, 50}, 9), std::vector<std::size_t>{});
    commit_label_candidate(context, placement, 1, candidate_at({0, 100, 10, 110}));
    // Recommitted at a small size, the label must leave the wide list, yet still be found.
    EXPECT_TRUE(placement.wide.empty());
    EXPECT_EQ(neighbour_labels(placement, {0, 0, 10000, 400}, 9), (std::vector<std::size_t>{0, 1}));
}

TEST_F(PlacementOccupancy, MarginAndTrimShapeTheOccupiedBox) {
    PlacementStage stage;
    stage.occupancy_margin = 2;
    stage.occupancy_trim_y = 3;
    // The margin grows all sides, then the trim shortens top and bottom: y 10 - 2 + 3 = 11 and 20
    // + 2 - 3 = 19.
    EXPECT_EQ(occupied_box_of(stage, {10, 10, 30, 20}), (LabelBox{8, 11, 32, 19}));
    stage.occupancy_trim_y = 8;  // would invert: both at the middle
    // Here the edges would cross at 16 and 14, so both become 15 and the box has no height.
    EXPECT_EQ(occupied_box_of(stage, {10, 10, 30, 20}), (LabelBox{8, 15, 32, 15}));
}

}  // namespace
}  // namespace kg::chart
