/*
 * Tests the search primitives directly, below the level of worksheet functions. An ItemList views
 * an array, or one row or column of it, and the searches run over that view and return a position
 * counted from 0. Not found is an empty optional, since 0 is a valid position. The sorted searches
 * take a last flag for descending data and rely on the caller for the order.
 */
#include <gtest/gtest.h>

#include "components/functions/lookup/search.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// The width is read from the data after it is filled, so shape and contents agree for a list of
// any length.
Array search_numbers(std::initializer_list<double> xs) {
    Array a;
    a.rows = 1;
    for (double x : xs) a.data.push_back(num(x));
    a.cols = a.data.size();
    return a;
}

// The lower bound counts the items before the needle and the upper bound also counts those equal
// to it. For 5 in 1, 3, 5, 5, 7 that is 2 and 4, and the difference is the length of the run.
TEST(SortedBounds, BisectOverEqualRuns) {
    const Array list = search_numbers({1, 3, 5, 5, 7});
    const ItemList items = ItemList::all(list);
    EXPECT_EQ(sorted_lower_bound(items, num(5), false), 2u);
    EXPECT_EQ(sorted_upper_bound(items, num(5), false), 4u);
    EXPECT_EQ(sorted_lower_bound(items, num(0), false), 0u);
    EXPECT_EQ(sorted_upper_bound(items, num(9), false), 5u);
    // An empty list has to give 0 without reading an item.
    EXPECT_EQ(sorted_lower_bound(ItemList(), num(1), false), 0u);
    const Array descending = search_numbers({7, 5, 5, 3});
    EXPECT_EQ(sorted_lower_bound(ItemList::all(descending), num(5), true), 1u);
    EXPECT_EQ(sorted_upper_bound(ItemList::all(descending), num(5), true), 3u);
}

// An empty item counts as neither before the needle nor equal to it, so it stops the lower bound
// at its own position and does not match 0.
TEST(SortedBounds, EmptyItemsNeverLieBeforeTheNeedle) {
    Array list;
    list.rows = 1;
    list.data = {num(1), empty(), num(3)};
    list.cols = 3;
    EXPECT_EQ(sorted_lower_bound(ItemList::all(list), num(2), false), 1u);
    EXPECT_FALSE(find_sorted_exact(num(0), ItemList::all(list), false));
    EXPECT_EQ(find_sorted_exact(num(1), ItemList::all(list), false), 0u);
    // The bisection stops at the blank: binary searches trust the data.
    EXPECT_FALSE(find_sorted_exact(num(3), ItemList::all(list), false));
}

// The result is the last item of a run, so 5 gives position 3, not 2. A needle below the first
// item, or an error, finds nothing.
TEST(FindSortedApprox, FindsTheLastNotAfterTheNeedleOfItsOwnType) {
    const Array list = search_numbers({1, 3, 5, 5, 7});
    const ItemList items = ItemList::all(list);
    EXPECT_EQ(find_sorted_approx(num(5), items, false), 3u);
    EXPECT_EQ(find_sorted_approx(num(4), items, false), 1u);
    EXPECT_EQ(find_sorted_approx(num(100), items, false), 4u);
    EXPECT_FALSE(find_sorted_approx(num(0), items, false));
    EXPECT_FALSE(find_sorted_approx(err(CellError::NA), items, false));
    EXPECT_FALSE(find_sorted_approx(txt("5"), items, false));  // texts never probe numbers

    // Numbers and texts are each in order but interleaved, so a search must step over items of the
    // other type: 3.5 lands on the 3 at position 4, and "y" on position 3.
    Array mixed;
    mixed.rows = 1;
    mixed.data = {num(1), txt("x"), num(2), txt("y"), num(3), txt("z"), num(4)};
    mixed.cols = mixed.data.size();
    EXPECT_EQ(find_sorted_approx(num(3.5), ItemList::all(mixed), false), 4u);
    EXPECT_EQ(find_sorted_approx(txt("y"), ItemList::all(mixed), false), 3u);

    // In descending data an item not after the needle is one not below it, so 6 settles on 7 at
    // position 0.
    const Array down = search_numbers({7, 5, 3, 1});
    EXPECT_EQ(find_sorted_approx(num(6), ItemList::all(down), true), 0u);
    EXPECT_EQ(find_sorted_approx(num(3), ItemList::all(down), true), 2u);
}

// The first flag turns on wildcards and the second scans from the end, so a* finds "Apple" at 1 or
// "apricot" at 2. Without wildcards the star is an ordinary character.
TEST(FindEqual, IgnoresCaseAndUsesWildcardsOnlyWhenAsked) {
    Array list;
    list.rows = 3;
    list.cols = 1;
    list.data = {num(1), txt("Apple"), txt("apricot")};
    const ItemList items = ItemList::all(list);
    EXPECT_EQ(find_equal(txt("apple"), items, false, false), 1u);
    EXPECT_FALSE(find_equal(txt("a*"), items, false, false));
    EXPECT_EQ(find_equal(txt("a*"), items, true, false), 1u);
    EXPECT_EQ(find_equal(txt("a*"), items, true, true), 2u);
    EXPECT_FALSE(find_equal(num(0), items, false, false));
}

// The 3 by 2 shape has values for the first row and half of the second. Column 1 therefore ends
// after the 2, and row 2 would start at offset 4, past the data, so it is empty.
TEST(ItemList, EndsWithTheData) {
    Array list;
    list.rows = 3;
    list.cols = 2;
    list.data = {num(1), num(2), num(3)};
    const ItemList second = ItemList::column(list, 1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(show(second[0]), "2");
    EXPECT_EQ(ItemList::column(list, 0).size(), 2u);
    EXPECT_TRUE(ItemList::row(list, 2).empty());

    // A shape claiming billions of cells over three values searches three.
    Array huge = list;
    // The two sides multiply to 2^62 cells, so a loop driven by the shape would not finish.
    huge.rows = 1u << 31;
    huge.cols = 1u << 31;
    EXPECT_EQ(ItemList::all(huge).size(), 3u);
    EXPECT_FALSE(find_equal(num(9), ItemList::all(huge), false, false));

    // An empty cell that was found becomes 0, while not found stays not found, so callers can
    // still turn it into #N/A.
    EXPECT_EQ(show(*empty_to_zero(empty())), "0");
    EXPECT_FALSE(empty_to_zero(std::nullopt));
}

}  // namespace
}  // namespace kg::sheet
