/*
 * Checks GROUPBY and PIVOTBY by comparing the text of whole result tables, including header rows,
 * totals and the order of groups. The grouping tests share one unsorted set of keys and amounts
 * and vary the arguments after it; other tests bring data of their own for errors, headers and
 * cross tables. Arguments go by position, so an omitted one holds the place of each default that
 * comes before a tested option.
 */
#include <gtest/gtest.h>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// Keys are out of order and repeat three, two and one times, so grouping, sorting and averaging
// each leave a visible mark.
Value keys() { return column({txt("b"), txt("a"), txt("b"), txt("c"), txt("a"), txt("b")}); }
// Paired with keys() by row: b gets 1+3+6 = 10, a gets 2+5 = 7 and c gets 4, in total 21.
Value amounts() { return column({num(1), num(2), num(3), num(4), num(5), num(6)}); }

// Puts the shared keys, amounts and the function first; entries of more follow as the fourth
// argument onwards: headers, totals, sort order.
std::vector<EvalArg> groupby(Value function, std::vector<EvalArg> more = {}) {
    std::vector<EvalArg> args{ref(keys()), ref(amounts()), typed(std::move(function))};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Totals of -1 go on top, 0 leaves them out, and the default puts them last. The sort order names
// a result column and its sign the direction: -1 sorts keys downwards, 2 sorts by the sums 4, 7,
// 10. The total row takes no part in sorting. Function names may carry spaces, lower case or the
// _xlfn. prefix, and 1 and 101 both average.
TEST(GroupBy, GroupsSortsAndTotals) {
    check({
        {"GROUPBY", groupby(txt("SUM")), "{\"a\",7;\"b\",10;\"c\",4;\"Total\",21}"},
        {"GROUPBY", groupby(txt("SUM"), {omitted(), typed(num(-1))}), "{\"Total\",21;\"a\",7;\"b\",10;\"c\",4}"},
        {"GROUPBY", groupby(txt("SUM"), {omitted(), typed(num(0))}), "{\"a\",7;\"b\",10;\"c\",4}"},
        {"GROUPBY", groupby(txt("SUM"), {omitted(), omitted(), typed(num(-1))}), "{\"c\",4;\"b\",10;\"a\",7;\"Total\",21}"},
        {"GROUPBY", groupby(txt("SUM"), {omitted(), typed(num(0)), typed(num(2))}), "{\"c\",4;\"a\",7;\"b\",10}",
         "sorted by the sums"},
        {"GROUPBY", groupby(txt(" average "), {omitted(), typed(num(0))}), "{\"a\",3.5;\"b\",3.33333333333333;\"c\",4}"},
        {"GROUPBY", groupby(num(101), {omitted(), typed(num(0))}), "{\"a\",3.5;\"b\",3.33333333333333;\"c\",4}"},
        {"GROUPBY", groupby(num(1), {omitted(), typed(num(0))}), "{\"a\",3.5;\"b\",3.33333333333333;\"c\",4}"},
        {"GROUPBY", groupby(txt("_xlfn.MEDIAN"), {omitted(), typed(num(0))}), "{\"a\",3.5;\"b\",3;\"c\",4}"},
        {"GROUPBY", groupby(num(13)), "#VALUE!"},
        {"GROUPBY", groupby(txt("MODE")), "#VALUE!"},
        {"GROUPBY", groupby(boolean(true)), "#VALUE!"},
        {"GROUPBY", {ref(column({txt("a")})), ref(amounts()), typed(txt("SUM"))}, "#VALUE!", "row counts differ"},
        {"GROUPBY", groupby(txt("SUM"), {typed(num(4))}), "#VALUE!", "field_headers 4"},
    });
}

TEST(GroupBy, AggregatesSkipTextAndCarryErrors) {
    const Value k = column({txt("x"), txt("x"), txt("y"), txt("y")});
    // x has only text and y a number and an error. With no numbers MAX and PRODUCT give 0 while
    // AVERAGE gives #DIV/0!; COUNTA counts text and errors alike.
    const Value v = column({txt("t"), txt("u"), num(2), err(CellError::Div0)});
    // Totals are switched off so the expected text holds just the two groups.
    const auto by = [&](const char* f) { return std::vector<EvalArg>{ref(k), ref(v), typed(txt(f)), omitted(), typed(num(0))}; };
    check({
        {"GROUPBY", by("MAX"), "{\"x\",0;\"y\",#DIV/0!}"},
        {"GROUPBY", by("AVERAGE"), "{\"x\",#DIV/0!;\"y\",#DIV/0!}"},
        {"GROUPBY", by("COUNT"), "{\"x\",0;\"y\",1}", "COUNT ignores errors"},
        {"GROUPBY", by("COUNTA"), "{\"x\",2;\"y\",2}"},
        {"GROUPBY", by("PRODUCT"), "{\"x\",0;\"y\",#DIV/0!}"},
        {"GROUPBY", by("STDEV.S"), "{\"x\",#DIV/0!;\"y\",#DIV/0!}"},
    });
}

TEST(GroupBy, HeadersAndFilters) {
    // The keys pear and Pear form one group with 1+3 = 4, shown in the spelling met first.
    const Value k = column({txt("Fruit"), txt("pear"), txt("apple"), txt("Pear")});
    const Value v = column({txt("Qty"), num(1), num(2), num(3)});
    // One flag per row, the header's included. Even so the header row stays in the result, and the
    // total over no rows is 0.
    const Value all_false = column({boolean(false), boolean(false), boolean(false), boolean(false)});
    check({
        {"GROUPBY", {ref(k), ref(v), typed(txt("SUM"))}, "{\"Fruit\",\"Qty\";\"apple\",2;\"pear\",4;\"Total\",6}",
         "a text header row is found and shown; letter case joins groups"},
        {"GROUPBY", {ref(amounts()), ref(amounts()), typed(txt("COUNT")), typed(num(2)), typed(num(0))},
         "{\"Field 1\",\"Value 1\";1,1;2,1;3,1;4,1;5,1;6,1}"},
        {"GROUPBY", {ref(k), ref(v), typed(txt("SUM")), omitted(), omitted(), omitted(), ref(all_false)},
         "{\"Fruit\",\"Qty\";\"Total\",0}"},
        {"GROUPBY", {ref(k), ref(v), typed(txt("SUM")), omitted(), omitted(), omitted(),
                     ref(column({num(1), txt("x"), num(1), num(1)}))},
         "#VALUE!", "a text flag"},
    });
}

// Row keys run down, column keys across, with an empty corner. Row and column totals are set
// separately: in the second case rows have none and the column total comes before c1.
TEST(PivotBy, CrossTabulates) {
    const Value rows = column({txt("r1"), txt("r1"), txt("r2")});
    const Value cols = column({txt("c1"), txt("c2"), txt("c1")});
    const Value v = column({num(1), num(2), num(4)});
    // The second column is ten times the first, so a swapped value column would show. Each column
    // key spans two result columns, and the missing r2/c2 pair leaves both empty.
    const Value two = arr(3, 2, {num(1), num(10), num(2), num(20), num(4), num(40)});
    check({
        {"PIVOTBY", {ref(rows), ref(cols), ref(v), typed(txt("SUM"))},
         "{(empty),\"c1\",\"c2\",\"Total\";\"r1\",1,2,3;\"r2\",4,(empty),4;\"Total\",5,2,7}",
         "no data for r2/c2 leaves the cell empty"},
        {"PIVOTBY", {ref(rows), ref(cols), ref(v), typed(txt("SUM")), omitted(), typed(num(0)), omitted(), typed(num(-1))},
         "{(empty),\"Total\",\"c1\",\"c2\";\"r1\",3,1,2;\"r2\",4,4,(empty)}"},
        {"PIVOTBY", {ref(rows), ref(cols), ref(two), typed(txt("SUM")), omitted(), typed(num(0)), omitted(), typed(num(0))},
         "{(empty),\"c1\",\"c1\",\"c2\",\"c2\";(empty),\"Value 1\",\"Value 2\",\"Value 1\",\"Value 2\";"
         "\"r1\",1,10,2,20;\"r2\",4,40,(empty),(empty)}",
         "two value columns: a label row under every column key"},
        {"PIVOTBY", {ref(rows), ref(column({txt("c1")})), ref(v), typed(txt("SUM"))}, "#VALUE!"},
    });
}

}  // namespace
}  // namespace kg::sheet
