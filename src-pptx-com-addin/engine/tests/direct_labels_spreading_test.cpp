// Spreading labels apart by pooling adjacent violators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src-pptx-com-addin/engine/direct_labels/label_spreading.h"

namespace kg::chart {
namespace {

// Checks spread_label_positions, which moves label centres as little as needed to keep them a gap
// apart and inside a range. Each item is a wanted centre, a size and a pinned flag; the results
// are centres too. The tests go from a plain overlap through pinning and input order to ranges
// that are too small and input that is no number.
TEST(DirectLabelSpreading, TwoLabelsAtOnePlaceSplitEvenly) {
    const SpreadItem items[] = {{100, 20, false}, {100, 20, false}};
    const std::vector<double> at = spread_label_positions(items, 0, 1000, 2);
    // Centres must be 20 / 2 + 2 + 20 / 2 = 22 apart, so each label moves 11 from 100.
    EXPECT_DOUBLE_EQ(at[0], 89);
    EXPECT_DOUBLE_EQ(at[1], 111);
}

TEST(DirectLabelSpreading, APinnedLabelStaysAndTheOtherMovesTheFullDistance) {
    const SpreadItem items[] = {{100, 20, false}, {100, 20, true}};
    const std::vector<double> at = spread_label_positions(items, 0, 1000, 2);
    // Ties keep the input order: the unpinned label is the upper one.
    EXPECT_NEAR(at[1], 100, 1e-6);
    EXPECT_NEAR(at[1] - at[0], 22, 1e-9);
}

TEST(DirectLabelSpreading, ResultsKeepTheInputOrder) {
    const SpreadItem items[] = {{50, 10, false}, {10, 10, false}, {30, 10, false}};
    const std::vector<double> at = spread_label_positions(items, 0, 100, 2);
    // Sorted, the centres are 20 apart and need just 12, so none moves.
    EXPECT_EQ(at, (std::vector<double>{50, 10, 30}));
}

TEST(DirectLabelSpreading, LabelsStayInsideTheRange) {
    const SpreadItem items[] = {{-50, 10, false}, {500, 10, false}};
    const std::vector<double> at = spread_label_positions(items, 0, 100, 2);
    // Half a label, 5, is kept inside each end of the range.
    EXPECT_DOUBLE_EQ(at[0], 5);
    EXPECT_DOUBLE_EQ(at[1], 95);
}

TEST(DirectLabelSpreading, AStackTooTallIsCentredAndOverflowsBothEnds) {
    const SpreadItem items[] = {{0, 20, false}, {0, 20, false}, {0, 20, false}};
    const std::vector<double> at = spread_label_positions(items, 0, 30, 2);
    // The stack needs 3 x 20 + 2 x 2 = 64 in a range of 30. Centred on 15 it runs from -17 to 47.
    EXPECT_EQ(at, (std::vector<double>{-7, 15, 37}));
    EXPECT_DOUBLE_EQ(0 - (at[0] - 10), (at[2] + 10) - 30);  // 17 px over each end
}

TEST(DirectLabelSpreading, NothingInNothingOutAndNaNSitsLow) {
    EXPECT_TRUE(spread_label_positions({}, 0, 100, 2).empty());
    const SpreadItem items[] = {{std::numeric_limits<double>::quiet_NaN(), 10, false}};
    EXPECT_EQ(spread_label_positions(items, 0, 100, 2), (std::vector<double>{5}));
}

}  // namespace
}  // namespace kg::chart
