/*
 * Pins the results of the worksheet lookup functions by running tables of cases through check. A
 * case names a function, its arguments, the expected result as text and sometimes a note on the
 * rule behind it. Arguments are wrapped by typed, ref or omitted, because a value, a referenced
 * cell and a skipped argument can be read differently. Expected text shows strings in quotes,
 * columns split by commas, rows by semicolons, and a cell that stayed empty as (empty), so shape
 * and emptiness are tested along with the value.
 */
#include <gtest/gtest.h>

#include <string>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// key | name | blank: a three-column table with an empty key and an empty cell.
Value table() {
    // Cells run row by row. The empty key stands before the 0 key, so a search for 0 that took
    // empty as 0 would answer "blank" instead of "zero". Likewise "Apple" stands before "apricot",
    // so AP* shows that the first wildcard hit wins: "fruit", not "fruit2".
    return arr(5, 3, {
        num(1),    txt("one"),   num(10),
        empty(),   txt("blank"), num(20),
        txt("Apple"), txt("fruit"), empty(),
        num(0),    txt("zero"),  num(40),
        txt("apricot"), txt("fruit2"), num(50),
    });
}

// Leaving out the fourth argument gives the sorted, approximate search, while passing it empty
// gives the exact one. The same search for 2 therefore ends at "d" in the first case and at "b" in
// the second.
TEST(VLookup, ExactAndApproximate) {
    // A single column is enough for the exact miss: 9 is above every key, where an approximate
    // search would have settled on the last row.
    const Value keys = column({num(1), num(2), num(2), num(2), num(3)});
    // The three rows with key 2 carry different texts, so the answer tells which row of the run
    // was hit.
    const Value pairs = arr(5, 2, {num(1), txt("a"), num(2), txt("b"), num(2), txt("c"), num(2), txt("d"), num(3), txt("e")});
    // A column index past the table, 3 of 2, is #REF!, while one that truncates to 0, such as 0.9,
    // is #VALUE!. In approximate mode 2.5 falls back to the last 2, and 0.5 lies before the first
    // key and has nothing to fall back to. An error passed as the lookup value or as the table
    // comes out unchanged.
    check({
        {"VLOOKUP", {typed(num(0)), ref(table()), typed(num(2)), typed(boolean(false))}, "\"zero\"",
         "0 never matches the empty key"},
        {"VLOOKUP", {ref(empty()), ref(table()), typed(num(2)), typed(boolean(false))}, "\"zero\"",
         "an empty lookup value searches for 0"},
        {"VLOOKUP", {typed(txt("AP*")), ref(table()), typed(num(2)), typed(boolean(false))}, "\"fruit\"", "wildcards"},
        {"VLOOKUP", {typed(txt("Apple")), ref(table()), typed(num(3)), typed(boolean(false))}, "0", "an empty cell gives 0"},
        {"VLOOKUP", {typed(num(2)), ref(pairs), typed(num(2))}, "\"d\"", "the last of a run of equal keys"},
        {"VLOOKUP", {typed(num(2.5)), ref(pairs), typed(num(2)), typed(boolean(true))}, "\"d\""},
        {"VLOOKUP", {typed(num(0.5)), ref(pairs), typed(num(2))}, "#N/A"},
        {"VLOOKUP", {typed(num(2)), ref(pairs), typed(num(2)), omitted()}, "\"b\"", "an empty fourth argument is FALSE"},
        {"VLOOKUP", {typed(num(2)), ref(pairs), typed(num(2)), ref(empty())}, "\"b\"", "so is a referenced empty cell"},
        {"VLOOKUP", {typed(num(2)), ref(pairs), typed(num(3))}, "#REF!"},
        {"VLOOKUP", {typed(num(2)), ref(pairs), typed(num(0.9))}, "#VALUE!"},
        {"VLOOKUP", {typed(num(2)), ref(pairs), typed(num(2.9)), typed(boolean(false))}, "\"b\"", "the index is truncated"},
        {"VLOOKUP", {typed(err(CellError::Ref)), ref(pairs), typed(num(2))}, "#REF!"},
        {"VLOOKUP", {typed(num(2)), typed(err(CellError::Div0)), typed(num(2))}, "#DIV/0!"},
        {"VLOOKUP", {typed(num(9)), ref(keys), typed(num(1)), typed(boolean(false))}, "#N/A"},
        {"VLOOKUP", {typed(column({num(1), num(3)})), ref(pairs), typed(num(2))}, "{\"a\";\"e\"}", "lifted lookup value"},
        {"HLOOKUP", {typed(num(2)), ref(arr(2, 3, {num(1), num(2), num(3), txt("x"), txt("y"), txt("z")})), typed(num(2))},
         "\"y\""},
        {"HLOOKUP", {typed(num(2)), ref(arr(2, 3, {num(1), num(2), num(3), txt("x"), txt("y"), txt("z")})), typed(num(3))},
         "#REF!"},
    });
}

// The two-argument form picks its search line from the shape of the array; the three-argument form
// pairs a key position with the same position in the result vector, even when one is a row and the
// other a column.
TEST(Lookup, ArrayAndVectorForms) {
    // More columns than rows: the keys are 1, 2, 3 across the top and the answers lie in the
    // bottom row, so 2.5 settles on 2 and gives "b".
    const Value wide = arr(2, 3, {num(1), num(2), num(3), txt("a"), txt("b"), txt("c")});
    // More rows than columns: the keys run down the first column. The last key has an empty
    // answer, which must come out as 0.
    const Value tall = arr(3, 2, {num(1), txt("a"), num(2), txt("b"), num(3), empty()});
    // The order of the checks shows in the error cases. An error given as the result vector
    // surfaces only once the key is found: 2 gives #REF!, but 0, which lies below the first key,
    // gives #N/A. With the 3 by 2 result block, 2 is found at position 2 and the first column p,
    // r, t gives "r".
    check({
        {"LOOKUP", {typed(num(2.5)), ref(wide)}, "\"b\"", "a wide array searches its first row"},
        {"LOOKUP", {typed(num(3)), ref(tall)}, "0", "a tall array answers from its last column; empty gives 0"},
        {"LOOKUP", {typed(num(0)), ref(tall)}, "#N/A"},
        {"LOOKUP", {typed(num(2)), ref(row({num(1), num(2), num(3)})), ref(column({txt("x"), txt("y"), txt("z")}))}, "\"y\""},
        {"LOOKUP", {typed(num(3)), ref(row({num(1), num(2), num(3)})), ref(column({txt("x"), txt("y")}))}, "#N/A",
         "past the end of the result vector"},
        {"LOOKUP", {typed(num(2)), ref(row({num(1), num(2)})), typed(err(CellError::Ref))}, "#REF!"},
        {"LOOKUP", {typed(num(0)), ref(row({num(1), num(2)})), typed(err(CellError::Ref))}, "#N/A", "not found comes first"},
        {"LOOKUP", {typed(num(2)), ref(tall), ref(arr(3, 2, {txt("p"), txt("q"), txt("r"), txt("s"), txt("t"), txt("u")}))},
         "\"r\"", "a two-dimensional result answers from its first column"},
        {"LOOKUP", {typed(num(2)), ref(tall), ref(arr(2, 2, {txt("p"), txt("q"), txt("r"), txt("s")}))}, "#N/A"},
    });
}

// Positions count from 1. The third argument selects exact search (0), the last item not above the
// value in ascending data (1, also the default) or the last item not below it in descending data
// (-1).
TEST(Match, ExactAndSortedModes) {
    // The gaps between the odd numbers let 4 and 6 tell an exact search from an approximate one: 6
    // settles on 5 at position 3 in sorted mode and is #N/A in exact mode.
    const Value up = row({num(1), num(3), num(5), num(7)});
    // Searching 6 with -1 stops at 7, position 1, because the next item, 5, is already below the
    // value.
    const Value down = row({num(7), num(5), num(3), num(1)});
    // A match_type of 0.5 goes by its sign and is not truncated: as 0 it would mean an exact
    // search, and 6 would be #N/A instead of 3. A two-dimensional lookup array is #N/A for MATCH
    // but #VALUE! for XMATCH.
    check({
        {"MATCH", {typed(num(5)), typed(up), typed(num(0))}, "3"},
        {"MATCH", {typed(num(6)), typed(up)}, "3"},
        {"MATCH", {typed(num(6)), typed(down), typed(num(-1))}, "1"},
        {"MATCH", {typed(num(5)), typed(up), omitted()}, "3", "an empty match_type is exact"},
        {"MATCH", {typed(num(4)), typed(up), omitted()}, "#N/A"},
        {"MATCH", {typed(num(6)), typed(up), typed(num(0.5))}, "3", "0.5 acts as 1"},
        {"MATCH", {typed(txt("b?")), typed(row({txt("a"), txt("bc")})), typed(num(0))}, "2"},
        {"MATCH", {typed(num(1)), ref(arr(2, 2, {num(1), num(2), num(3), num(4)})), typed(num(0))}, "#N/A"},
        {"XMATCH", {typed(num(1)), ref(arr(2, 2, {num(1), num(2), num(3), num(4)}))}, "#VALUE!"},
    });
}

// The third argument is the match mode: 0 exact, 1 exact or next larger, -1 exact or next smaller,
// 2 wildcards. The fourth is the search mode: 1 and -1 scan from the first or last item, 2 and -2
// bisect ascending or descending data.
TEST(XMatch, MatchAndSearchModes) {
    // Out of order on purpose, so that a scan must weigh all items to find the nearest one. The
    // double 7 shows the direction of the scan, and the single text shows that numbers are no
    // neighbours of a text value.
    const Value unsorted = column({num(5), num(9), num(7), num(7), txt("x"), num(2)});
    // For 4, which is missing, the neighbours are 3 at position 2 and the first 5 at position 3.
    const Value sorted = column({num(1), num(3), num(5), num(5), num(7)});
    // In descending data 4 would go between the second 5 and the 3, so next larger gives position
    // 3, the last 5 of the run, and next smaller gives position 4.
    const Value down = column({num(7), num(5), num(5), num(3), num(1)});
    // A next larger or next smaller search still fails when nothing lies on that side, as for 10
    // in the unsorted list or 8 and 0 in the sorted one. Modes outside the known sets, such as
    // match mode 3 or search mode 0, are #VALUE!, and so is a text that is not a number.
    check({
        {"XMATCH", {typed(num(7)), typed(unsorted)}, "3"},
        {"XMATCH", {typed(num(7)), typed(unsorted), typed(num(0)), typed(num(-1))}, "4", "last to first"},
        {"XMATCH", {typed(num(6)), typed(unsorted), typed(num(1))}, "3", "smallest above, first of equals"},
        {"XMATCH", {typed(num(6)), typed(unsorted), typed(num(1)), typed(num(-1))}, "4", "first of equals from the end"},
        {"XMATCH", {typed(num(6)), typed(unsorted), typed(num(-1))}, "1", "largest below"},
        {"XMATCH", {typed(txt("a")), typed(unsorted), typed(num(1))}, "5", "a text value ignores numbers"},
        {"XMATCH", {typed(num(10)), typed(unsorted), typed(num(1))}, "#N/A"},
        {"XMATCH", {typed(num(5)), typed(sorted), typed(num(0)), typed(num(2))}, "3", "binary: the lower bound"},
        {"XMATCH", {typed(num(4)), typed(sorted), typed(num(-1)), typed(num(2))}, "2"},
        {"XMATCH", {typed(num(4)), typed(sorted), typed(num(1)), typed(num(2))}, "3"},
        {"XMATCH", {typed(num(8)), typed(sorted), typed(num(1)), typed(num(2))}, "#N/A"},
        {"XMATCH", {typed(num(0)), typed(sorted), typed(num(-1)), typed(num(2))}, "#N/A"},
        {"XMATCH", {typed(num(5)), typed(down), typed(num(0)), typed(num(-2))}, "2"},
        {"XMATCH", {typed(num(4)), typed(down), typed(num(-1)), typed(num(-2))}, "4"},
        {"XMATCH", {typed(num(4)), typed(down), typed(num(1)), typed(num(-2))}, "3"},
        {"XMATCH", {typed(txt("a*")), typed(column({txt("b"), txt("ab")})), typed(num(2))}, "2"},
        {"XMATCH", {typed(txt("a*")), typed(column({txt("a*"), txt("ab")})), typed(num(2)), typed(num(2))}, "1",
         "no wildcards in binary modes"},
        {"XMATCH", {typed(num(1)), typed(sorted), typed(num(3))}, "#VALUE!"},
        {"XMATCH", {typed(num(1)), typed(sorted), typed(num(0)), typed(num(0))}, "#VALUE!"},
        {"XMATCH", {typed(num(1)), typed(sorted), typed(txt("x"))}, "#VALUE!"},
    });
}

// The found position selects a whole row or column of the return array, so the result may be an
// array. The fallback argument is used only when nothing matches.
TEST(XLookup, ReturnsRowsColumnsOrTheFallback) {
    const Value keys = column({txt("a"), txt("b"), txt("c")});
    // The second row ends in an empty cell. Returned as part of a row it stays empty, whereas a
    // result of exactly one empty cell becomes 0.
    const Value values = arr(3, 2, {num(1), num(10), num(2), empty(), num(3), num(30)});
    // The return array must be as long as the key line: three keys against two rows is #VALUE!, as
    // is a two-dimensional block of keys. A single key could be a row or a column; it is taken as
    // a row, so it pairs with the one column of {7;8} and returns that column whole. An omitted
    // fallback leaves #N/A in place, and an error used as fallback is returned as it is.
    check({
        {"XLOOKUP", {typed(txt("B")), ref(keys), ref(values)}, "{2,(empty)}", "the found row"},
        {"XLOOKUP", {typed(txt("b")), ref(keys), ref(column({num(1), empty(), num(3)}))}, "0", "one empty cell gives 0"},
        {"XLOOKUP", {typed(txt("z")), ref(keys), ref(values)}, "#N/A"},
        {"XLOOKUP", {typed(txt("z")), ref(keys), ref(values), typed(txt("none"))}, "\"none\""},
        {"XLOOKUP", {typed(txt("z")), ref(keys), ref(values), typed(err(CellError::Ref))}, "#REF!"},
        {"XLOOKUP", {typed(txt("z")), ref(keys), ref(values), omitted(), typed(num(0))}, "#N/A"},
        {"XLOOKUP", {typed(num(2)), ref(row({num(1), num(2), num(3)})), ref(arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)}))},
         "{2;5}", "a row of keys returns a column"},
        {"XLOOKUP", {typed(txt("a")), ref(keys), ref(arr(2, 2, {num(1), num(2), num(3), num(4)}))}, "#VALUE!", "lengths differ"},
        {"XLOOKUP", {typed(txt("a")), ref(arr(2, 2, {txt("a"), txt("b"), txt("c"), txt("d")})), ref(values)}, "#VALUE!"},
        {"XLOOKUP", {typed(txt("a")), ref(txt("a")), ref(column({num(7), num(8)}))}, "{7;8}",
         "one key against a column: horizontal"},
        {"XLOOKUP", {typed(txt("a")), ref(txt("a")), ref(row({num(7), num(8)}))}, "{7,8}"},
        {"XLOOKUP", {typed(txt("b*")), ref(keys), ref(values), omitted(), typed(num(2)), typed(num(2))}, "#N/A",
         "binary search with wildcard mode uses no wildcards"},
        {"XLOOKUP", {typed(txt("b")), ref(keys), ref(values), omitted(), typed(num(5))}, "#VALUE!"},
        {"XLOOKUP", {typed(err(CellError::Null)), ref(keys), ref(values)}, "#NULL!"},
        {"XLOOKUP", {typed(txt("a")), typed(err(CellError::Num)), ref(values)}, "#NUM!"},
    });
}

TEST(Index, ElementsRowsAndColumns) {
    // The empty cell sits at row 2, column 2, so it can be reached alone, within a row and within
    // a column.
    const Value grid = arr(2, 3, {num(1), num(2), num(3), num(4), empty(), num(6)});
    // An index of 0 means the whole extent, and positions are truncated, so 1.9 and 3.2 read row
    // 1, column 3. A lone index counts along a one-row array but picks a row of a larger one.
    // Negative positions are #VALUE!, while positions past the edge, or a second area that does
    // not exist, are #REF!. Unlike the lookups, INDEX hands back an empty cell as empty.
    check({
        {"INDEX", {ref(row({num(1), num(2), num(3), num(4), num(5)})), typed(num(3))}, "3", "a row by position"},
        {"INDEX", {ref(grid), typed(num(0)), typed(num(2))}, "{2;(empty)}", "a whole column"},
        {"INDEX", {ref(grid), typed(num(2))}, "{4,(empty),6}", "a whole row"},
        {"INDEX", {ref(grid), typed(num(2)), typed(num(2))}, "(empty)", "an empty cell stays empty"},
        {"INDEX", {ref(grid), typed(num(1)), typed(num(1)), typed(num(2))}, "#REF!"},
        {"INDEX", {ref(grid), typed(num(3)), typed(num(1))}, "#REF!"},
        {"INDEX", {ref(grid), typed(num(1)), typed(num(4))}, "#REF!"},
        {"INDEX", {ref(grid), typed(num(-1)), typed(num(1))}, "#VALUE!"},
        {"INDEX", {ref(grid), typed(num(1.9)), typed(num(3.2))}, "3"},
        {"INDEX", {ref(grid), typed(num(0)), typed(num(0))}, "{1,2,3;4,(empty),6}"},
        {"INDEX", {ref(grid), omitted(), typed(num(3))}, "{3;6}", "an omitted row is 0"},
        {"INDEX", {typed(num(5)), typed(num(1)), typed(num(1))}, "5"},
        {"INDEX", {typed(err(CellError::Ref)), typed(num(1))}, "#REF!"},
        {"INDEX", {ref(grid), typed(txt("x"))}, "#VALUE!"},
        {"ROWS", {ref(grid)}, "2"},
        {"COLUMNS", {ref(grid)}, "3"},
        {"ROWS", {typed(num(1))}, "1"},
        {"COLUMNS", {typed(err(CellError::NA))}, "#N/A"},
        {"TRANSPOSE", {typed(grid)}, "{1,4;2,(empty);3,6}"},
        {"TRANSPOSE", {typed(num(1))}, "1"},
        {"TRANSPOSE", {typed(err(CellError::NA))}, "#N/A"},
    });
}

TEST(Address, A1AndR1C1Texts) {
    // The third argument fixes row and column (1), the row (2), the column (3) or neither (4).
    // Column letters have no zero digit: 28 is 26 + 2, hence AB, and XFD is 24 x 676 + 6 x 26 + 4
    // = 16384, the last column accepted. A sheet name with a space is put in single quotes, while
    // Data is not.
    check({
        {"ADDRESS", {typed(num(2)), typed(num(3))}, "\"$C$2\""},
        {"ADDRESS", {typed(num(5)), typed(num(28)), typed(num(3))}, "\"$AB5\""},
        {"ADDRESS", {typed(num(2)), typed(num(3)), typed(num(2))}, "\"C$2\""},
        {"ADDRESS", {typed(num(2)), typed(num(3)), typed(num(4))}, "\"C2\""},
        {"ADDRESS", {typed(num(2)), typed(num(3)), typed(num(4)), typed(boolean(false))}, "\"R[2]C[3]\""},
        {"ADDRESS", {typed(num(2)), typed(num(3)), typed(num(1)), typed(boolean(false))}, "\"R2C3\""},
        {"ADDRESS", {typed(num(1)), typed(num(1)), typed(num(1)), typed(boolean(true)), typed(txt(""))}, "\"!$A$1\""},
        {"ADDRESS", {typed(num(1)), typed(num(1)), typed(num(1)), typed(boolean(true)), typed(txt("My Sheet"))},
         "\"'My Sheet'!$A$1\""},
        {"ADDRESS", {typed(num(1)), typed(num(1)), omitted(), omitted(), typed(txt("Data"))}, "\"Data!$A$1\""},
        {"ADDRESS", {typed(num(1048576)), typed(num(16384))}, "\"$XFD$1048576\""},
        {"ADDRESS", {typed(num(1)), typed(num(16385))}, "#VALUE!"},
        {"ADDRESS", {typed(num(0)), typed(num(1))}, "#VALUE!"},
        {"ADDRESS", {typed(num(1)), typed(num(1)), typed(num(5))}, "#VALUE!"},
        {"ADDRESS", {typed(num(1.9)), typed(num(2.9))}, "\"$B$1\""},
        {"ADDRESS", {typed(row({num(1), num(2)})), typed(num(1))}, "{\"$A$1\",\"$A$2\"}"},
    });
}

// The size of a result must be checked from its shape before cells are produced, or a small
// argument could ask for a huge allocation.
TEST(Index, ResultsAboveTheArrayLimitAreRefused) {
    Array wide;
    wide.rows = 2;
    wide.cols = 20'000'000;
    // One stored value under a shape of 40,000,000 cells: the array claims far more than it holds,
    // which keeps the test itself cheap.
    wide.data = {num(1)};
    const Value claimed = Value::array(wide);
    // One row of the array is 20,000,000 cells and its transpose is 40,000,000; both give #NUM!.
    // The MATCH case is a small call that must still answer.
    check({
        {"INDEX", {ref(claimed), typed(num(1))}, "#NUM!", "a row of 20,000,000 cells"},
        {"TRANSPOSE", {ref(claimed)}, "#NUM!"},
        {"MATCH", {typed(num(1)), ref(row({num(1)}))}, "1"},
    });
}

}  // namespace
}  // namespace kg::sheet
