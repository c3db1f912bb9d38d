/*
 * Runs the functions that filter, sort, generate, stack and cut arrays through tables of calls,
 * and compares the text of each result with an expected string. In that text a comma parts the
 * cells of a row and a semicolon parts rows, so the shape is checked along with the values. Small
 * shared builders supply inputs whose values show where each cell came from. The last test leaves
 * the tables and calls the row key and the sort key comparison directly, with spans of cells.
 */
#include <gtest/gtest.h>

#include "components/functions/dynamic/dynamic_support.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Used as an input cell. The #N/A that pads short rows in expected results comes from the
// functions themselves.
const Value kNA = err(CellError::NA);

// Each value equals its one-based row, so an expected string reads as the positions taken: TAKE of
// -2 from ten rows gives {9;10}.
Value numbers_column(int n) {
    std::vector<Value> cells;
    for (int i = 1; i <= n; ++i) cells.push_back(num(i));
    return column(std::move(cells));
}

// 1 "a" / 2 "b" / 3 "c"
Value letters() { return arr(3, 2, {num(1), txt("a"), num(2), txt("b"), num(3), txt("c")}); }

// The shape of the flags picks the axis: three in a column match the rows of letters(), two in a
// row match its columns. Nonzero numbers keep, zero and empty drop, so {TRUE;FALSE;1} leaves rows
// 1 and 3. Among error flags the first in order wins, here #DIV/0! before #N/A, and an error in
// the array argument wins over a bad flag.
TEST(DynamicArrays, Filter) {
    // omitted() and ref(empty()) are not interchangeable: without if_empty an empty result is
    // #CALC!, while a reference to an empty cell counts as a given value and is returned.
    check({
        {"FILTER", {ref(letters()), typed(column({boolean(true), boolean(false), num(1)}))}, "{1,\"a\";3,\"c\"}"},
        {"FILTER", {ref(letters()), typed(row({boolean(false), boolean(true)}))}, "{\"a\";\"b\";\"c\"}",
         "a row of flags filters columns"},
        {"FILTER", {ref(letters()), typed(column({boolean(true), boolean(false)}))}, "#VALUE!", "wrong length"},
        {"FILTER", {ref(letters()), typed(column({num(0), empty(), boolean(false)}))}, "#CALC!", "nothing passes"},
        {"FILTER", {ref(letters()), typed(column({num(0), num(0), num(0)})), ref(empty())}, "(empty)",
         "if_empty refers to an empty cell"},
        {"FILTER", {ref(letters()), typed(column({num(0), num(0), num(0)})), omitted()}, "#CALC!"},
        {"FILTER", {ref(letters()), typed(column({num(0), num(0), num(0)})), typed(txt("none"))}, "\"none\""},
        {"FILTER", {ref(letters()), typed(column({num(1), txt("yes"), num(1)}))}, "#VALUE!", "text flag"},
        {"FILTER", {ref(letters()), typed(column({num(1), err(CellError::Div0), kNA}))}, "#DIV/0!",
         "the first error flag"},
        {"FILTER", {typed(err(CellError::Ref)), typed(txt("x"))}, "#REF!"},
    });
}

// Ascending order runs numbers, text, TRUE, errors. An order of -1 reverses that sequence but must
// leave empty cells at the end.
TEST(DynamicArrays, SortOrdersKindsAndKeepsEmptyLast) {
    // The empty cell sits fifth of seven, so its last place in both results comes from the sort
    // and not from the input.
    const Value mixed = column({num(3), txt("b"), boolean(true), kNA, empty(), num(1), txt("A")});
    // Both columns repeat their values, so ties occur. Sorting by column 1 alone keeps 1,"b"
    // before 1,"a" as in the input; a sort that compared whole rows would swap them.
    const Value pairs = arr(4, 2, {num(1), txt("b"), num(2), txt("a"), num(1), txt("a"), num(2), txt("b")});
    // Key positions are one-based, so 0 and 3 both fail on two columns, and an order other than 1
    // or -1 fails too. A single order spreads over all keys; otherwise there must be one per key.
    // Sorting by column moves whole columns: 3,1,2 becomes 1,2,3 and each letter travels with the
    // number above it.
    check({
        {"SORT", {ref(mixed)}, "{1;3;\"A\";\"b\";TRUE;#N/A;(empty)}"},
        {"SORT", {ref(mixed), omitted(), typed(num(-1))}, "{#N/A;TRUE;\"b\";\"A\";3;1;(empty)}"},
        {"SORT", {ref(pairs), typed(row({num(1), num(2)})), typed(num(-1))}, "{2,\"b\";2,\"a\";1,\"b\";1,\"a\"}",
         "one order applies to both keys"},
        {"SORT", {ref(pairs), typed(row({num(1), num(2)})), typed(row({num(1), num(-1)}))},
         "{1,\"b\";1,\"a\";2,\"b\";2,\"a\"}"},
        {"SORT", {ref(pairs)}, "{1,\"b\";1,\"a\";2,\"a\";2,\"b\"}", "stable: equal keys keep their order"},
        {"SORT", {ref(arr(2, 3, {num(3), num(1), num(2), txt("c"), txt("a"), txt("b")})), typed(num(1)), typed(num(1)),
                  typed(boolean(true))},
         "{1,2,3;\"a\",\"b\",\"c\"}", "by column"},
        {"SORT", {ref(pairs), typed(num(0))}, "#VALUE!"},
        {"SORT", {ref(pairs), typed(num(3))}, "#VALUE!", "one past the last column"},
        {"SORT", {ref(pairs), typed(num(1)), typed(num(2))}, "#VALUE!"},
        {"SORT", {ref(pairs), typed(row({num(1), num(2)})), typed(row({num(1), num(1), num(1)}))}, "#VALUE!",
         "three orders for two keys"},
    });
}

// The keys steer the order but are not part of the result: keys 3,1,2 for a,b,c give b,c,a. With
// first keys 1,1,2 and second keys 9,8,7, b passes a because 8 is below 9, yet c stays last
// although its 7 is smallest. A later key must have the shape of the first, not just its cell
// count.
TEST(DynamicArrays, SortBy) {
    const Value names = column({txt("a"), txt("b"), txt("c")});
    check({
        {"SORTBY", {ref(names), ref(column({num(3), num(1), num(2)}))}, "{\"b\";\"c\";\"a\"}"},
        {"SORTBY", {ref(names), ref(column({num(3), num(1), num(2)})), typed(num(-1))}, "{\"a\";\"c\";\"b\"}"},
        {"SORTBY", {ref(names), ref(column({num(1), num(1), num(2)})), typed(num(1)),
                    ref(column({num(9), num(8), num(7)}))},
         "{\"b\";\"a\";\"c\"}", "the second key breaks ties"},
        {"SORTBY", {ref(row({txt("a"), txt("b"), txt("c")})), ref(row({num(2), num(3), num(1)}))}, "{\"c\",\"a\",\"b\"}",
         "a row of keys sorts columns"},
        {"SORTBY", {ref(names), ref(column({num(1), num(2)}))}, "#VALUE!", "wrong size"},
        {"SORTBY", {ref(names), ref(column({num(3), num(1), num(2)})), typed(num(0))}, "#VALUE!"},
        {"SORTBY", {ref(names), ref(column({num(3), num(1), num(2)})), typed(num(1)), ref(row({num(1), num(2), num(3)}))},
         "#VALUE!", "a later key of another shape"},
    });
}

// The first spelling met is the one returned. The third argument keeps values that occur exactly
// once: 1,2,1 leaves 2, while the three spellings of apple are one value seen three times, so
// nothing remains and the result is #CALC!. Rows are duplicates when all their cells match: 1,"x"
// joins 1,"X" but not 1,"y".
TEST(DynamicArrays, Unique) {
    check({
        {"UNIQUE", {ref(column({txt("Apple"), txt("apple"), txt("APPLE")}))}, "{\"Apple\"}", "case is ignored"},
        {"UNIQUE", {ref(column({txt("Apple"), txt("apple"), txt("APPLE")})), omitted(), typed(boolean(true))}, "#CALC!"},
        {"UNIQUE", {ref(column({num(1), txt("1"), boolean(true), num(1)}))}, "{1;\"1\";TRUE}",
         "a number, its text and TRUE differ"},
        {"UNIQUE", {ref(column({num(1), num(2), num(1)})), typed(boolean(false)), typed(boolean(true))}, "{2}"},
        {"UNIQUE", {ref(arr(3, 2, {num(1), txt("x"), num(1), txt("X"), num(1), txt("y")}))}, "{1,\"x\";1,\"y\"}",
         "whole rows"},
        {"UNIQUE", {ref(row({num(1), num(2), num(1)})), typed(boolean(true))}, "{1,2}", "by column"},
    });
}

// Columns, start and step default to 1, and cells fill row by row. Zero rows is #CALC!, a negative
// count #VALUE!, and one past the sheet's 1,048,576 rows or 16,384 columns #NUM!. An element that
// overflows, as 1e308 + 1e308 does, turns into #NUM! alone. With a draw of 0.5, the range 10 to 20
// gives 10 + 0.5 * 10 = 15, and whole numbers from 1 to 10 give 1 + floor(0.5 * 10) = 6.
TEST(DynamicArrays, SequenceAndRandarray) {
    // The fixed test context draws 0.5 every time.
    check({
        {"SEQUENCE", {typed(num(2)), typed(num(3))}, "{1,2,3;4,5,6}"},
        {"SEQUENCE", {typed(num(3)), omitted(), typed(num(10)), typed(num(-5))}, "{10;5;0}"},
        {"SEQUENCE", {typed(num(2)), omitted(), ref(empty())}, "{0;1}", "a referenced empty start is 0"},
        {"SEQUENCE", {typed(num(0))}, "#CALC!"},
        {"SEQUENCE", {typed(num(-1))}, "#VALUE!"},
        {"SEQUENCE", {typed(num(1048577))}, "#NUM!"},
        {"SEQUENCE", {typed(num(1)), typed(num(16385))}, "#NUM!"},
        {"SEQUENCE", {typed(num(2)), typed(num(1)), typed(num(1e308)), typed(num(1e308))}, "{1E+308;#NUM!}",
         "an overflowing element"},
        {"SEQUENCE", {typed(txt("x"))}, "#VALUE!"},
        {"RANDARRAY", {}, "{0.5}"},
        {"RANDARRAY", {typed(num(1)), typed(num(2)), typed(num(10)), typed(num(20))}, "{15,15}"},
        {"RANDARRAY", {typed(num(1)), typed(num(1)), typed(num(1)), typed(num(10)), typed(boolean(true))}, "{6}"},
        {"RANDARRAY", {typed(num(2)), typed(num(2)), typed(num(5)), typed(num(1))}, "#VALUE!"},
        {"RANDARRAY", {typed(num(1)), typed(num(1)), typed(num(1.2)), typed(num(1.8)), typed(boolean(true))}, "#VALUE!",
         "no whole number between"},
    });
}

// Stacks pad the shorter arrays with #N/A. An error passed as a whole argument fails the stack,
// whereas an error cell inside an array is carried along as data by TOCOL.
TEST(DynamicArrays, StackFlattenAndWrap) {
    // Six cells in rows of four leave two places to pad, with #N/A or the given value. A width of
    // 10 exceeds the count and yields one row of six without padding.
    const Value six = numbers_column(6);
    // Holds a number, an empty cell, an error and an empty text, to tell the ignore modes apart: 1
    // drops empty cells, 2 drops errors, 3 drops both. Empty text is not an empty cell and
    // survives each mode.
    const Value holes = arr(2, 2, {num(1), empty(), kNA, txt("")});
    // WRAPCOLS fills downwards: 1 to 5 with two per column makes columns 1,2 then 3,4 then 5,#N/A,
    // which the row-wise text shows as {1,3,5;2,4,#N/A}.
    check({
        {"VSTACK", {ref(row({num(1), num(2)})), ref(row({num(3), num(4), num(5)}))}, "{1,2,#N/A;3,4,5}"},
        {"VSTACK", {typed(txt("a")), ref(row({num(1), num(2)}))}, "{\"a\",#N/A;1,2}"},
        {"VSTACK", {ref(row({num(1)})), typed(err(CellError::Div0))}, "#DIV/0!"},
        {"HSTACK", {ref(column({num(1), num(2)})), typed(num(9))}, "{1,9;2,#N/A}"},
        {"TOCOL", {ref(holes)}, "{1;(empty);#N/A;\"\"}"},
        {"TOCOL", {ref(holes), typed(num(3))}, "{1;\"\"}", "empty text is kept"},
        {"TOCOL", {ref(holes), typed(num(1)), typed(boolean(true))}, "{1;#N/A;\"\"}", "column by column"},
        {"TOROW", {ref(holes), typed(num(2))}, "{1,(empty),\"\"}"},
        {"TOROW", {ref(holes), typed(num(4))}, "#VALUE!"},
        {"TOCOL", {ref(column({empty(), empty()})), typed(num(1))}, "#CALC!"},
        {"WRAPROWS", {ref(six), typed(num(4))}, "{1,2,3,4;5,6,#N/A,#N/A}"},
        {"WRAPROWS", {ref(six), typed(num(10))}, "{1,2,3,4,5,6}"},
        {"WRAPROWS", {ref(six), typed(num(4)), typed(num(0))}, "{1,2,3,4;5,6,0,0}"},
        {"WRAPROWS", {ref(six), typed(num(0.5))}, "#NUM!"},
        {"WRAPROWS", {ref(holes), typed(num(2))}, "#VALUE!", "not a vector"},
        {"WRAPCOLS", {ref(numbers_column(5)), typed(num(2))}, "{1,3,5;2,4,#N/A}"},
    });
}

// TAKE and DROP read a negative count from the end, cut 2.9 to 2 and limit a count to the size of
// the array. So 99 takes everything but drops everything, and an empty outcome is #CALC!.
TEST(DynamicArrays, TakeDropChooseAndExpand) {
    const Value ten = numbers_column(10);
    // Rows and columns differ in number, so a mixed-up axis shows: position 3 is valid for
    // CHOOSECOLS and #VALUE! for CHOOSEROWS. Positions, unlike counts, are not limited to the
    // size.
    const Value grid = arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)});
    // EXPAND takes final sizes, not additions: 3 by 3 adds one row and one column to this array,
    // and a target of one row, below the two present, is #VALUE!.
    const Value square = arr(2, 2, {num(1), num(2), num(3), num(4)});
    check({
        {"TAKE", {ref(ten), typed(num(0))}, "#CALC!"},
        {"TAKE", {ref(ten), typed(num(-2))}, "{9;10}"},
        {"TAKE", {ref(ten), typed(num(2.9))}, "{1;2}"},
        {"TAKE", {ref(grid), omitted(), typed(num(-1))}, "{3;6}", "all rows, the last column"},
        {"TAKE", {ref(grid), typed(num(99)), typed(num(99))}, "{1,2,3;4,5,6}"},
        {"DROP", {ref(ten), typed(num(99))}, "#CALC!"},
        {"DROP", {ref(ten), typed(num(-8))}, "{1;2}"},
        {"DROP", {ref(grid), typed(num(0)), typed(num(1))}, "{2,3;5,6}"},
        {"TAKE", {ref(ten), typed(num(1e16))}, "#NUM!"},
        {"CHOOSEROWS", {ref(grid), typed(num(-1))}, "{4,5,6}"},
        {"CHOOSEROWS", {ref(grid), typed(num(0))}, "#VALUE!"},
        {"CHOOSEROWS", {ref(grid), typed(num(3))}, "#VALUE!"},
        {"CHOOSEROWS", {ref(grid), typed(row({num(1), num(1)}))}, "{1,2,3;1,2,3}"},
        {"CHOOSECOLS", {ref(grid), typed(num(3)), typed(num(1))}, "{3,1;6,4}"},
        {"EXPAND", {ref(square), typed(num(3)), typed(num(3))}, "{1,2,#N/A;3,4,#N/A;#N/A,#N/A,#N/A}"},
        {"EXPAND", {ref(square), typed(num(1)), typed(num(3))}, "#VALUE!"},
        {"EXPAND", {ref(square), typed(num(3)), omitted(), typed(num(0))}, "{1,2;3,4;0,0}"},
        {"EXPAND", {ref(square), typed(num(2)), typed(num(16385))}, "#NUM!"},
    });
}

TEST(DynamicArrays, RowKeysAndSortKeys) {
    using dynamic::row_key;
    // The two zeros compare equal as numbers but differ in their bits, and Ä lies outside ASCII,
    // so a key made from raw bytes or with ASCII-only folding would tell these rows apart.
    const Value a[] = {num(-0.0), txt("ÄB")};
    const Value b[] = {num(0), txt("äb")};
    EXPECT_EQ(row_key(a), row_key(b)) << "negative zero and letter case do not matter";
    // The sum is 0.30000000000000004 as a double. Both values read 0.3 at 15 digits, so a key
    // built from displayed text would merge them.
    const Value c[] = {num(0.1 + 0.2)};
    const Value d[] = {num(0.3)};
    EXPECT_NE(row_key(c), row_key(d)) << "numbers must be equal exactly";
    const Value e[] = {err(CellError::Calc), empty()};
    // The literal is split because a hex escape takes in all hex digits that follow: "\x01e" would
    // be a single escape, as e is a hex digit. Each cell's part ends with the byte 1.
    EXPECT_EQ(row_key(e), std::string("x14\x01") + "e\x01");

    const int descending[] = {-1};
    const Value x[] = {num(1)};
    const Value blank[] = {empty()};
    // Greater means the first row goes after the second. The descending order must not be applied
    // to an empty cell, or it would move to the front.
    EXPECT_EQ(dynamic::compare_sort_keys(blank, x, descending), Ordering::Greater) << "Empty stays last";
    EXPECT_EQ(dynamic::compare_sort_keys(x, d, descending), Ordering::Less) << "1 before 0.3 descending";
}

}  // namespace
}  // namespace kg::sheet
