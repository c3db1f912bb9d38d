// The quick test of a range list's cells answers as asking every range
// does: over lists of tall, wide, overlapping and touching ranges, whole
// lines and the sheet's last cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "components/model/workbook/range_cover.h"

namespace kg::sheet {
namespace {

bool any_range_holds(const std::vector<RangeRef>& ranges, std::uint32_t row, std::uint32_t col) {
    return std::any_of(ranges.begin(), ranges.end(), [&](const RangeRef& r) { return r.contains({row, col}); });
}

TEST(RangeCover, AnswersAsEveryRangeAsked) {
    std::mt19937 random(7);
    const auto below = [&](std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random); };
    for (int list = 0; list < 40; ++list) {
        std::vector<RangeRef> ranges;
        const std::uint32_t count = 1 + below(60);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t r = below(40), c = below(40);
            // Mostly small pieces, some tall or wide ones crossing many.
            const std::uint32_t h = below(8) == 0 ? below(40) : below(3);
            const std::uint32_t w = below(8) == 0 ? below(40) : below(3);
            ranges.push_back(RangeRef{{r, c}, {r + h, c + w}});
        }
        const RangeCover cover(ranges);
        for (std::uint32_t row = 0; row < 82; ++row)
            for (std::uint32_t col = 0; col < 82; ++col)
                ASSERT_EQ(cover.contains(row, col), any_range_holds(ranges, row, col))
                    << "list " << list << " at " << row << "," << col;
    }
}

TEST(RangeCover, WholeLinesAndTheSheetsEdges) {
    const std::vector<RangeRef> ranges = {RangeRef::whole_rows(5, 6), RangeRef::whole_columns(3, 3),
                                          RangeRef::cell({kLastRow, kLastCol}), RangeRef{{10, 10}, {10, 10}}};
    const RangeCover cover(ranges);
    const struct {
        std::uint32_t row, col;
        bool held;
    } cases[] = {
        {5, kLastCol, true}, {6, 0, true}, {7, 0, false}, {kLastRow, 3, true}, {0, 3, true}, {0, 4, false},
        {kLastRow, kLastCol, true}, {kLastRow - 1, kLastCol, false}, {10, 10, true}, {10, 11, false}, {9, 10, false},
    };
    for (const auto& c : cases) EXPECT_EQ(cover.contains(c.row, c.col), c.held) << c.row << "," << c.col;
    EXPECT_FALSE(RangeCover().contains(0, 0));
    EXPECT_FALSE(RangeCover(std::vector<RangeRef>{}).contains(0, 0));
}

}  // namespace
}  // namespace kg::sheet
