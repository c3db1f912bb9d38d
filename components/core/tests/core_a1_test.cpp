/*
 * Checks the conversion between A1 texts and zero-based rows and columns, both ways. Column
 * letters come first, then single cells, ranges, printing and set operations on ranges. The tests
 * share no state, but some later ones build their ranges with parse_range_ref, so a break in
 * parsing also shows up there. Each list of bad texts expects an empty result.
 */
#include <gtest/gtest.h>

#include "components/core/cell_ref.h"

namespace kg::sheet {
namespace {

TEST(ColumnLetters, RoundTrip) {
    struct Case { std::uint32_t col; const char* letters; };
    // The pairs sit where the letters grow or carry: 26 one-letter and 676 two-letter names make
    // 702, so index 701 is ZZ and 702 is AAA.
    const Case cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"},
                          {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(column_letters(c.col), c.letters);
        EXPECT_EQ(parse_column_letters(c.letters), c.col);
        std::string lower = c.letters;
        for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
        EXPECT_EQ(parse_column_letters(lower), c.col);
    }
    for (const char* bad : {"XFE", "AAAA", "", "A1", "$A"}) EXPECT_EQ(parse_column_letters(bad), std::nullopt) << bad;
}

TEST(CellParse, MarksAndRest) {
    auto p = parse_cell_ref_a1("$B$7");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->col, 1u);
    EXPECT_EQ(p->row, 6u);
    EXPECT_TRUE(p->col_absolute);
    EXPECT_TRUE(p->row_absolute);
    // Trailing text is no failure for parse_cell_ref_a1: it is handed back in rest. parse_cell_ref
    // below refuses the same kind of tail.
    p = parse_cell_ref_a1("b7x");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->col, 1u);
    EXPECT_EQ(p->row, 6u);
    EXPECT_FALSE(p->col_absolute);
    EXPECT_EQ(p->rest, "x");
    p = parse_cell_ref_a1("A$1");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->col_absolute);
    EXPECT_TRUE(p->row_absolute);
    for (const char* bad : {"A0", "A1048577", "ABCD1", "A", "1", "$$A1", "A$$1", "A01234567"})
        EXPECT_FALSE(parse_cell_ref_a1(bad)) << bad;
    // CellRef takes the row first: A1048576 is row 1048575, column 0.
    EXPECT_EQ(parse_cell_ref("A1048576"), (CellRef{1048575, 0}));
    EXPECT_EQ(parse_cell_ref("XFD1"), (CellRef{0, 16383}));
    EXPECT_EQ(parse_cell_ref("XFE1"), std::nullopt);
    EXPECT_EQ(parse_cell_ref("  a1 "), std::nullopt);
    EXPECT_EQ(parse_cell_ref("A1x"), std::nullopt);
}

TEST(RangeParse, Forms) {
    const RangeRef a1b2{{0, 0}, {1, 1}};
    // Surrounding spaces are accepted here, though parse_cell_ref refuses the same text.
    EXPECT_EQ(parse_range_ref("  a1 "), RangeRef::cell({0, 0}));
    EXPECT_EQ(parse_range_ref("$A$1:$B$2"), a1b2);
    EXPECT_EQ(parse_range_ref("A1:B2"), a1b2);
    EXPECT_EQ(parse_range_ref("B2:A1"), a1b2);
    // Neither corner is the top left one, so rows and columns must be ordered separately to give
    // A1:B2.
    EXPECT_EQ(parse_range_ref("A2:B1"), a1b2);
    EXPECT_EQ(parse_range_ref("$A:$C"), RangeRef::whole_columns(0, 2));
    EXPECT_EQ(parse_range_ref("C:A"), RangeRef::whole_columns(0, 2));
    EXPECT_EQ(parse_range_ref("5:3"), RangeRef::whole_rows(2, 4));
    EXPECT_EQ(parse_range_ref("$1:$1048576"), RangeRef::whole_rows(0, 1048575));
    for (const char* bad : {"A1:B", "A:3", "A1:B2:C3", "A", "3", "", "0:1", "1:1048577", ":", "A1:"})
        EXPECT_EQ(parse_range_ref(bad), std::nullopt) << bad;
}

// Whole-row parts may carry leading zeros, however many: they are stripped
// before the row number's seven-digit cap applies.
TEST(RangeParse, WholeRowsWithLeadingZeros) {
    const struct {
        const char* text;
        std::optional<RangeRef> rows;
    } cases[] = {
        {"01:03", RangeRef::whole_rows(0, 2)},
        {"$01:$003", RangeRef::whole_rows(0, 2)},
        {"00000001:00000003", RangeRef::whole_rows(0, 2)},
        {"0001048576:1", RangeRef::whole_rows(0, 1048575)},
        {"000000000000000000000005:2", RangeRef::whole_rows(1, 4)},
        {"00000000:1", std::nullopt},        // row 0 stays invalid
        {"001048577:1", std::nullopt},       // past the last row
        {"0x1:2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_range_ref(c.text), c.rows) << c.text;
}

TEST(RangePrint, Forms) {
    // The full sheet is both all columns and all rows; it prints as two corners instead of A:XFD
    // or 1:1048576.
    EXPECT_EQ(range_ref_to_a1(RangeRef{{0, 0}, {1048575, 16383}}), "A1:XFD1048576");
    EXPECT_EQ(range_ref_to_a1(RangeRef::whole_columns(2, 2)), "C:C");
    EXPECT_EQ(range_ref_to_a1(RangeRef::whole_rows(4, 4)), "5:5");
    EXPECT_EQ(range_ref_to_a1(RangeRef::cell({6, 1})), "B7");
    EXPECT_EQ(range_ref_to_a1(RangeRef{{0, 0}, {4, 2}}), "A1:C5");
    EXPECT_EQ(cell_ref_to_a1({1048575, 16383}), "XFD1048576");
    for (const char* text : {"B7", "A1:C5", "A:C", "3:5", "A1:XFD1048576"})
        EXPECT_EQ(range_ref_to_a1(*parse_range_ref(text)), text);
}

TEST(CellPrint, AbsoluteAddresses) {
    struct Case { std::uint32_t row, col; const char* text; };
    // The last case has the largest 32-bit row: adding 1 for the printed number needs a wider
    // type, or it would wrap to 0.
    const Case cases[] = {{6, 1, "$B$7"}, {0, 26, "$AA$1"}, {0, 0, "$A$1"},
                          {1048575, 16383, "$XFD$1048576"}, {0xFFFFFFFFu, 0, "$A$4294967296"}};
    for (const auto& c : cases) EXPECT_EQ(cell_to_absolute_a1(c.row, c.col), c.text);
}

TEST(RangeSets, IntersectionAndContainment) {
    // The result is dereferenced unchecked, so pass only texts that parse.
    auto r = [](const char* t) { return *parse_range_ref(t); };
    EXPECT_EQ(range_intersection(r("A1:B2"), r("C3:D4")), std::nullopt);
    EXPECT_EQ(range_intersection(r("A1:C3"), r("B2:D4")), r("B2:C3"));
    EXPECT_EQ(range_intersection(r("A1:B2"), r("B1:C2")), r("B1:B2"));  // shared edge
    // A whole column spans every row and a whole row every column, so they meet in one cell.
    EXPECT_EQ(range_intersection(r("A:A"), r("3:3")), r("A3"));
    EXPECT_TRUE(RangeRef::contains_range(r("A1:C3"), r("B2:C3")));
    EXPECT_FALSE(RangeRef::contains_range(r("A1:C3"), r("B2:D3")));
    EXPECT_TRUE(RangeRef::contains_range(r("A:A"), r("A1048576")));
}

}  // namespace
}  // namespace kg::sheet
