// Row and column lists typed as text.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/cells/line_spans.h"

namespace kg::sheet {
namespace {

// Parses typed row or column lists into pairs counted from zero, where "A2:A4" gives rows 1 to 3
// and "F2" gives column 5 alone; the first unreadable piece stops it with an error.
TEST(LineSpans, RowsColumnsAndTheFirstBadPiece) {
    auto rows = parse_line_spans("A2:A4,B7", "rows", false);
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(*rows, (std::vector<LineSpanPair>{{1, 3}, {6, 6}}));
    auto cols = parse_line_spans("B:D,F2", "cols", true);
    ASSERT_TRUE(cols.ok());
    EXPECT_EQ(*cols, (std::vector<LineSpanPair>{{1, 3}, {5, 5}}));
    auto bad = parse_line_spans("A2,x,y", "rows", false);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text(), "invalid parameters for `rows`: not a range: x");
}

TEST(LineSpans, BoundsOrdered) {
    // Only the two ends within a pair are swapped; the pairs themselves keep their order.
    EXPECT_EQ(order_span_bounds({{5, 2}, {1, 1}, {3, 9}}), (std::vector<LineSpanPair>{{2, 5}, {1, 1}, {3, 9}}));
}

}  // namespace
}  // namespace kg::sheet
