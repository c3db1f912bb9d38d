// Sizes of rows and columns: positions, the item under a position and the
// items over a span, with custom and hidden sizes, against a plain sum.
#include <gtest/gtest.h>

#include <random>

#include "toolkit/core/size_table.h"

namespace kg::toolkit {
namespace {

TEST(CoreSizeTable, UniformTableAnswersByArithmetic) {
    const SizeTable rows(1'048'576, 20);
    EXPECT_EQ(rows.total(), 1'048'576.0 * 20);
    EXPECT_EQ(rows.position(1'048'575), 1'048'575.0 * 20);
    EXPECT_EQ(rows.size(5), 20);
    EXPECT_EQ(rows.size(1'048'576), 0);  // past the end
    struct Case {
        double pos;
        std::uint64_t index;
    };
    for (const Case c : {Case{-5, 0}, {0, 0}, {19.999, 0}, {20, 1}, {20'971'499.5, 1'048'574}, {20'971'500, 1'048'575},
                         {20'971'520, 1'048'575}, {1e300, 1'048'575}})
        EXPECT_EQ(rows.index_at(c.pos), c.index) << c.pos;
    EXPECT_EQ(rows.range(30, 70), (SizeTable::Range{1, 4}));
    EXPECT_EQ(rows.range(40, 60), (SizeTable::Range{2, 3}));  // ends exactly on item 3's start
    EXPECT_EQ(rows.range(20'971'000, 20'972'000), (SizeTable::Range{1'048'550, 1'048'576}));
    EXPECT_TRUE(rows.range(50, 50).empty());
    EXPECT_TRUE(rows.range(30'000'000, 30'000'100).empty());
    EXPECT_EQ(SizeTable().index_at(10), 0u);
    EXPECT_TRUE(SizeTable().range(0, 100).empty());
}

TEST(CoreSizeTable, CustomAndHiddenSizesAgreeWithAPlainSum) {
    const std::uint64_t n = 1000;
    SizeTable t(n, 20);
    std::vector<double> plain(n, 20);
    std::mt19937 random(7);
    for (int k = 0; k < 300; ++k) {
        const std::uint64_t i = random() % n;
        const double size = k % 5 == 0 ? 0 : static_cast<double>(random() % 80) / 4;  // quarter points, some hidden
        t.set_size(i, size);
        plain[i] = size;
    }
    t.set_size(n, 99);  // past the end: ignored
    t.set_size(3, -4);  // negative: hidden
    plain[3] = 0;
    double start = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        ASSERT_EQ(t.position(i), start) << i;
        ASSERT_EQ(t.size(i), plain[i]) << i;
        if (plain[i] > 0) {
            ASSERT_EQ(t.index_at(start), i) << "start of " << i;
            ASSERT_EQ(t.index_at(start + plain[i] - 0.125), i) << "end of " << i;
        }
        start += plain[i];
    }
    EXPECT_EQ(t.total(), start);
    // A span's items are the shown ones it touches and the hidden ones between them.
    const SizeTable::Range r = t.range(1000, 1300);
    ASSERT_FALSE(r.empty());
    EXPECT_LE(t.position(r.first), 1000);
    EXPECT_GT(t.position(r.first) + t.size(r.first), 1000);
    EXPECT_LT(t.position(r.last - 1), 1300);
    EXPECT_GE(t.position(r.last), 1300);
    // Back to the default: no difference is left.
    for (std::uint64_t i = 0; i < n; ++i) t.set_size(i, t.default_size());
    EXPECT_EQ(t.total(), 20.0 * n);
    EXPECT_EQ(t.index_at(20 * 500 + 1), 500u);
}

TEST(CoreSizeTable, SheetOfAMillionRowsWithAFewCustomSizes) {
    SizeTable rows(1'048'576, 20);
    rows.set_size(0, 40);
    rows.set_size(500'000, 0);
    rows.set_size(1'048'575, 60);
    EXPECT_EQ(rows.total(), 1'048'576.0 * 20 + (40 - 20) + (0 - 20) + (60 - 20));
    EXPECT_EQ(rows.position(500'001), 500'001.0 * 20 + (40 - 20) + (0 - 20));
    EXPECT_EQ(rows.index_at(500'000.0 * 20 + (40 - 20)), 500'001u);  // the hidden row holds nothing
    EXPECT_EQ(rows.index_at(rows.total() - 1), 1'048'575u);
}

}  // namespace
}  // namespace kg::toolkit
