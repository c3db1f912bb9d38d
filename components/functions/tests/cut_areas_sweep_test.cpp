// Every worksheet function that takes arrays or ranges, called once on
// arrays cut where their sheets' cells end (a block and a tail standing for
// the cells past it) and once on the same arrays written out in full: the
// answers agree, numbers within 1e-12 relative and errors of one kind.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace cut_sweep {

using kg::sheet::testing::show;

namespace {

using namespace kg::sheet::testing;

// A result's cells over the rectangle it stands for.
Value grid_of(const Value& v) {
    if (v.is_array() && array_has_tail(v.as_array())) return written_out(v);
    return v;
}

bool same_cell(const Value& got, const Value& want) {
    if (got.is_number() && want.is_number()) {
        const double a = got.as_number(), b = want.as_number();
        return a == b || std::fabs(a - b) <= 1e-12 * std::fmax(1, std::fabs(b));
    }
    return show(got) == show(want);
}

bool agree(const Value& cut, const Value& full) {
    const Value a = grid_of(cut), b = grid_of(full);
    if (a.is_array() != b.is_array()) return false;
    if (!a.is_array()) return same_cell(a, b);
    const Array& x = a.as_array();
    const Array& y = b.as_array();
    if (x.rows != y.rows || x.cols != y.cols || x.data.size() != y.data.size()) return false;
    for (std::size_t i = 0; i < x.data.size(); ++i)
        if (!same_cell(x.data[i], y.data[i])) return false;
    return true;
}

// An array whose cells past the block read a fill per band of rows (or
// columns): areas of different heights paired, #N/A past the shorter one.
Value banded(std::uint64_t rows, std::uint64_t cols, std::vector<Value> block, std::uint64_t tail_rows,
             std::uint64_t tail_cols, std::vector<TailBand> bands, bool by_row) {
    Array a{rows, cols, std::move(block)};
    a.tail = ArrayTail{tail_rows, tail_cols, bands.front().fill};
    a.tail.bands = std::move(bands);
    a.tail.bands_by_row = by_row;
    return Value::array(std::move(a));
}

// The arrays: whole columns as read (an empty fill) and as an operator
// leaves them (a number, text, truth value or error past the block), a
// whole row's block of two rows, and areas of different sizes paired.
std::vector<Value> cut_arrays() {
    return {
        banded(1, 2, {num(1), txt("a")}, 4, 3, {{2, num(0)}, {4, err(CellError::NA)}}, true),
        banded(2, 1, {num(2), num(5)}, 5, 3, {{1, empty()}, {3, err(CellError::NA)}}, false),
        banded(1, 1, {num(3)}, 6, 2, {{2, num(1)}, {5, empty()}, {6, num(-2)}}, true),
        banded(2, 2, {num(1), txt("q"), num(4), boolean(false)}, 5, 4,
               {{1, num(2)}, {3, txt("t")}, {4, boolean(true)}}, false),
        // Columns and rows of two lengths paired, as the lookups search them.
        banded(2, 1, {num(3), txt("ab")}, 7, 1, {{3, num(5)}, {5, txt("b")}, {7, err(CellError::NA)}}, true),
        banded(1, 1, {num(1)}, 8, 1, {{4, num(2)}, {6, num(3)}, {8, empty()}}, true),
        banded(1, 2, {num(1), num(4)}, 1, 6, {{3, num(4)}, {6, err(CellError::NA)}}, false),
        banded(2, 2, {num(1), txt("a"), num(2), txt("b")}, 6, 3, {{2, num(2)}, {3, err(CellError::NA)}}, false),
        tail_column({num(3), num(1), num(4)}, 7, empty()),
        tail_column({num(2), txt("a"), num(5), boolean(true)}, 6, num(0)),
        tail_column({num(2.5), num(-1)}, 5, num(2)),
        tail_column({txt("b"), txt("a"), num(1)}, 5, txt("")),
        tail_column({num(1), num(0)}, 4, boolean(true)),
        tail_column({num(4), num(2)}, 4, err(CellError::Div0)),
        tail_array(2, 1, {num(5), num(7)}, 2, 4, num(3)),
        tail_array(1, 2, {num(1), num(6)}, 3, 3, empty()),
    };
}

// A referenced argument: a whole column read from the sheet keeps the count
// of empty cells it left out; written out they are in the array itself.
EvalArg cut_ref(const Value& v) {
    const Array& a = v.as_array();
    return EvalArg{v, true, a.tail.fill.is_empty() && a.tail.bands.empty() ? array_tail_cells(a) : 0};
}

// A call on the arrays as they are and on the same arrays written out.
std::pair<Value, Value> cut_and_written_out(const char* function, const std::vector<Value>& args) {
    std::vector<EvalArg> cut, whole;
    for (const Value& v : args) {
        const bool has_tail = v.is_array() && array_has_tail(v.as_array());
        cut.push_back(typed(v));
        whole.push_back(typed(has_tail ? written_out(v) : v));
    }
    return {call(function, cut), call(function, whole)};
}

struct Mismatch {
    std::string function;
    std::string detail;
};

TEST(CutAreas, EveryFunctionAnswersAsOverTheCellsWrittenOut) {
    const FunctionRegistry& registry = function_registry();
    const Value scalars[] = {num(2), num(1), num(0)};
    const Value plain = column({num(2), num(1), num(3)});
    std::map<std::string, std::vector<Mismatch>> by_family;
    for (const FunctionDescriptor& d : registry.descriptors) {
        if (d.is_volatile) continue;
        bool takes_arrays = false;
        for (ArgKind k : d.arg_kinds) takes_arrays = takes_arrays || k == ArgKind::Whole;
        if (!takes_arrays) continue;
        const std::size_t low = std::max<std::size_t>(d.min_args, 1);
        const std::size_t high = std::min<std::size_t>(d.max_args, low + 2);
        for (std::size_t n = low; n <= high; ++n) {
            for (const Value& a : cut_arrays()) {
                const Value full = written_out(a);
                for (const Value& s : scalars) {
                    // Every array argument the cut array; then only the
                    // first, the others an array written by hand.
                    std::size_t arrays = 0;
                    for (std::size_t i = 0; i < n; ++i) arrays += d.arg_kind(i) == ArgKind::Whole;
                    for (int variant = 0; variant < (arrays > 1 ? 2 : 1); ++variant) {
                        std::vector<EvalArg> cut, whole;
                        bool first = true;
                        for (std::size_t i = 0; i < n; ++i) {
                            if (d.arg_kind(i) != ArgKind::Whole) {
                                cut.push_back(typed(s));
                                whole.push_back(typed(s));
                            } else if (first || variant == 0) {
                                cut.push_back(cut_ref(a));
                                whole.push_back(ref(full));
                                first = false;
                            } else {
                                cut.push_back(typed(plain));
                                whole.push_back(typed(plain));
                            }
                        }
                        FixedFunctionContext context;
                        const Value got = call_worksheet_function(d, cut, context);
                        const Value want = call_worksheet_function(d, whole, context);
                        if (agree(got, want)) continue;
                        by_family[std::string(function_category_name(d.category))].push_back(
                            {std::string(d.name), "args " + std::to_string(n) + " variant " + std::to_string(variant) +
                                                      " scalar " + show(s) + " on " + show(full) + ": " +
                                                      show(grid_of(got)) + " where " + show(grid_of(want))});
                    }
                }
            }
        }
    }
    for (const auto& [family, outcomes] : by_family)
        for (const Mismatch& o : outcomes) ADD_FAILURE() << family << " " << o.function << " " << o.detail;
}

// Whole columns of a million rows: the closed forms answer over the cells
// past the block without writing them out, and a function that reads blocks
// only sees the column written out.
TEST(CutAreas, AMillionRowsPastTheBlock) {
    constexpr std::uint64_t kColumn = 1'048'576;
    const auto zeros = [&] { return typed(tail_column({num(3), num(1), num(4)}, kColumn, num(0))); };
    const auto blanks = [&] { return cut_ref(tail_column({num(3), num(1), num(4)}, kColumn, empty())); };
    const auto holidays = [&] { return cut_ref(tail_column({num(45001)}, kColumn, empty())); };
    const auto records = [&] { return cut_ref(tail_column({txt("k"), num(2), txt("a"), num(5)}, kColumn, empty())); };
    check({
        {"COUNTIF", {zeros(), typed(num(0))}, "1048573"},
        {"SUMIFS", {zeros(), zeros(), typed(txt("<2"))}, "1"},
        {"AVERAGEIF", {zeros(), typed(txt("<4"))}, "0.00000381470090360728", "3 + 1 over 1048575 cells"},
        {"XMATCH", {typed(num(0)), zeros()}, "4", "the first cell past the block"},
        {"XMATCH", {typed(num(0)), zeros(), typed(num(0)), typed(num(-1))}, "1048576"},
        {"XLOOKUP", {typed(num(-1)), zeros(), zeros(), typed(txt("none")), typed(num(1))}, "0",
         "next larger: the first zero"},
        {"MATCH", {typed(num(9)), blanks()}, "3", "approximate over a million blanks"},
        {"VLOOKUP", {typed(num(0)), zeros(), typed(num(1)), typed(boolean(false))}, "0"},
        {"INDEX", {zeros(), typed(num(1048576))}, "0"},
        {"FILTER", {blanks(), blanks()}, "{3;1;4}"},
        {"ROWS", {typed(call("VSTACK", {blanks()}))}, "1048576", "the column itself: a tail"},
        {"ROWS", {typed(call("SORT", {blanks()}))}, "1048576", "the blanks sort last: a tail"},
        {"INDEX", {typed(call("SORT", {blanks()})), typed(num(1048576))}, "(empty)"},
        {"INDEX", {typed(call("SORT", {blanks()})), typed(num(3))}, "4"},
        {"ROWS", {typed(call("UNIQUE", {blanks()}))}, "4", "the blanks are one more value"},
        {"UNIQUE", {blanks(), typed(boolean(false)), typed(boolean(true))}, "{3;1;4}", "blanks seen many times"},
        {"NETWORKDAYS", {typed(num(45000)), typed(num(45010)), holidays()}, "7", "one holiday, a million blanks"},
        {"NETWORKDAYS", {typed(num(45000)), typed(num(45010)), typed(tail_column({num(45001)}, kColumn, txt("x")))},
         "#VALUE!", "the fill is no date"},
        {"DCOUNTA", {records(), typed(empty()), typed(column({txt("k"), empty()}))}, "1048575",
         "a blank criterion matches every record, blank ones too"},
        {"DCOUNTA", {records(), typed(num(1)), typed(column({txt("k"), empty()}))}, "3"},
        {"DCOUNT", {records(), typed(empty()), typed(column({txt("k"), txt(">1")}))}, "2"},
        {"DSUM", {records(), typed(num(1)), typed(column({txt("k"), empty()}))}, "7"},
        {"DGET", {records(), typed(num(1)), typed(column({txt("k"), txt("a")}))}, "\"a\""},
    });
}

// Lookups over whole columns and rows paired with shorter ones: the cells
// past the shorter area's end read #N/A, and every search finds the cell the
// same call over the cells written out finds, without writing them out (a
// table of sixteen whole columns holds more cells than a written-out
// argument may).
TEST(CutAreas, LookupsOverAreasOfTwoSizes) {
    constexpr std::uint64_t kColumn = 1'048'576;
    const Value na = err(CellError::NA);
    // Rows 4 to 600 read 7 in both areas; below, the shorter one has ended.
    const auto keys = [&] { return typed(banded(3, 1, {num(1), num(3), num(5)}, kColumn, 1, {{600, num(7)}, {kColumn, na}}, true)); };
    const auto values = [&] {
        return typed(banded(3, 1, {txt("a"), txt("b"), txt("c")}, kColumn, 1, {{600, txt("x")}, {kColumn, na}}, true));
    };
    const auto descending = [&] {
        return typed(banded(3, 1, {num(9), num(7), num(5)}, kColumn, 1, {{600, num(3)}, {kColumn, na}}, true));
    };
    const auto fruit = [&] {
        return typed(banded(2, 1, {txt("apple"), txt("kiwi")}, kColumn, 1, {{500, txt("pear")}, {kColumn, na}}, true));
    };
    const auto across = [&] { return typed(banded(1, 3, {num(1), num(3), num(5)}, 1, 16384, {{600, num(7)}, {16384, na}}, false)); };
    const auto table = [&] {
        return typed(banded(3, 2, {num(1), txt("a"), num(3), txt("b"), num(5), txt("c")}, kColumn, 2,
                            {{600, num(7)}, {kColumn, na}}, true));
    };
    // Sixteen columns beside fifteen: the last column reads #N/A.
    const auto wide = [&] {
        return typed(banded(3, 2, {num(1), txt("a"), num(3), txt("b"), num(5), txt("c")}, kColumn, 16,
                            {{15, empty()}, {16, na}}, false));
    };
    check({
        {"MATCH", {typed(num(7)), keys(), typed(num(0))}, "4", "exact: the first row past the block"},
        {"MATCH", {typed(num(6)), keys()}, "3", "approximate: 5 is the last not after 6"},
        {"MATCH", {typed(num(8)), keys()}, "600", "approximate: the last 7, before the rows of #N/A"},
        {"MATCH", {typed(num(7)), keys(), typed(num(1))}, "600", "equal items: the last of the run"},
        {"MATCH", {typed(num(0)), keys()}, "#N/A"},
        {"MATCH", {typed(num(4)), descending(), typed(num(-1))}, "3", "descending: 5 is the last not below 4"},
        {"MATCH", {typed(num(3)), descending(), typed(num(-1))}, "600", "descending: the last 3"},
        {"XMATCH", {typed(num(4)), descending(), typed(num(1)), typed(num(-2))}, "1048576",
         "an error sorts after numbers: descending, the rows of #N/A are out of order and the bisection lands there,"
         " as over the cells written out"},
        {"MATCH", {typed(txt("p*")), fruit(), typed(num(0))}, "3", "wildcard"},
        {"MATCH", {typed(txt("k?wi")), fruit(), typed(num(0))}, "2"},
        {"MATCH", {typed(txt("z*")), fruit(), typed(num(0))}, "#N/A"},
        {"MATCH", {typed(num(7)), across(), typed(num(0))}, "4", "a whole row"},
        {"XMATCH", {typed(num(7)), keys(), typed(num(0)), typed(num(-1))}, "600", "last to first"},
        {"XMATCH", {typed(num(6)), keys(), typed(num(1))}, "4", "next larger"},
        {"XMATCH", {typed(num(6)), keys(), typed(num(-1))}, "3", "next smaller"},
        {"XMATCH", {typed(num(7)), keys(), typed(num(0)), typed(num(2))}, "4", "binary, ascending"},
        {"XMATCH", {typed(num(8)), keys(), typed(num(-1)), typed(num(2))}, "600", "binary, next smaller"},
        {"XMATCH", {typed(num(6)), keys(), typed(num(1)), typed(num(2))}, "4", "binary, next larger"},
        {"XMATCH", {typed(txt("pe*")), fruit(), typed(num(2)), typed(num(-1))}, "500", "wildcard, last to first"},
        {"XMATCH", {typed(num(9)), keys()}, "#N/A"},
        {"XLOOKUP", {typed(num(7)), keys(), values()}, "\"x\""},
        {"XLOOKUP", {typed(num(5)), keys(), values()}, "\"c\""},
        {"XLOOKUP", {typed(num(9)), keys(), values(), typed(txt("none"))}, "\"none\""},
        {"XLOOKUP", {typed(num(8)), keys(), values(), typed(txt("none")), typed(num(-1))}, "\"x\""},
        {"XLOOKUP", {typed(num(8)), keys(), values(), typed(txt("none")), typed(num(-1)), typed(num(-1))}, "\"x\"",
         "the last 7 met first: row 600 reads x too"},
        {"VLOOKUP", {typed(num(7)), table(), typed(num(2)), typed(boolean(false))}, "7"},
        {"VLOOKUP", {typed(num(3)), table(), typed(num(2)), typed(boolean(false))}, "\"b\""},
        {"VLOOKUP", {typed(num(6)), table(), typed(num(2))}, "\"c\""},
        {"VLOOKUP", {typed(num(3)), wide(), typed(num(2)), typed(boolean(false))}, "\"b\"", "sixteen whole columns"},
        {"VLOOKUP", {typed(num(3)), wide(), typed(num(16)), typed(boolean(false))}, "#N/A", "past the narrower area"},
        {"VLOOKUP", {typed(num(3)), wide(), typed(num(3)), typed(boolean(false))}, "0", "an empty cell gives 0"},
        {"HLOOKUP", {typed(num(7)), across(), typed(num(1)), typed(boolean(false))}, "7"},
        {"HLOOKUP", {typed(num(4)), across(), typed(num(1))}, "3"},
        {"LOOKUP", {typed(num(8)), keys()}, "7"},
        {"LOOKUP", {typed(num(8)), keys(), values()}, "\"x\""},
        {"LOOKUP", {typed(num(4)), keys(), values()}, "\"b\""},
        {"LOOKUP", {typed(num(8)), across()}, "7", "the array form over a whole row"},
    });
}

// Every search mode over short lists of bands, against the same lists
// written out: each needle finds the same position (or none) whichever way
// the bands fall, sorted or not.
TEST(CutAreas, LookupsFindTheCellTheWrittenOutListGives) {
    const Value na = err(CellError::NA);
    const Value lists[] = {
        banded(2, 1, {num(1), num(3)}, 12, 1, {{5, num(4)}, {8, num(6)}, {10, empty()}, {12, na}}, true),
        banded(2, 1, {num(9), num(7)}, 12, 1, {{4, num(5)}, {9, num(2)}, {12, na}}, true),
        banded(1, 3, {txt("a"), txt("bc"), num(2)}, 1, 10, {{5, txt("b")}, {7, num(2)}, {10, txt("bd")}}, false),
        banded(1, 1, {num(5)}, 9, 1, {{3, num(5)}, {6, txt("x")}, {9, num(5)}}, true),
    };
    const Value needles[] = {num(0), num(1), num(2), num(3), num(4), num(5), num(6), num(8),  num(10),
                             txt("b"), txt("b*"), txt("?d"), txt("x"), boolean(true)};
    std::vector<std::string> misses;
    const auto expect_agree = [&](const char* function, const std::vector<Value>& args) {
        const auto [got, want] = cut_and_written_out(function, args);
        if (!agree(got, want))
            misses.push_back(std::string(function) + "(" + show(args[0]) + ", " + show(grid_of(args[1])) + ", ...): " +
                             show(grid_of(got)) + " where " + show(grid_of(want)));
    };
    for (const Value& list : lists) {
        const Value returned = call("SEQUENCE", {typed(num(double(array_grid_shape(list.as_array()).first))),
                                                 typed(num(double(array_grid_shape(list.as_array()).second)))});
        for (const Value& needle : needles) {
            for (double type : {1.0, 0.0, -1.0}) expect_agree("MATCH", {needle, list, num(type)});
            for (double match : {0.0, -1.0, 1.0, 2.0})
                for (double search : {1.0, -1.0, 2.0, -2.0}) {
                    expect_agree("XMATCH", {needle, list, num(match), num(search)});
                    expect_agree("XLOOKUP", {needle, list, returned, txt("none"), num(match), num(search)});
                }
            expect_agree("LOOKUP", {needle, list});
            expect_agree("LOOKUP", {needle, list, returned});
            for (bool approximate : {true, false}) {
                expect_agree("VLOOKUP", {needle, list, num(1), boolean(approximate)});
                expect_agree("HLOOKUP", {needle, list, num(1), boolean(approximate)});
            }
        }
    }
    for (const std::string& miss : misses) ADD_FAILURE() << miss;
}

// A criteria range of another shape than the first range answers #VALUE!
// from the shapes alone, and the pairwise sums and paired statistics of
// different cell counts #N/A: 700 whole rows are more cells than a
// written-out argument may hold, so an answer other than #NUM! shows
// nothing was written out. Of one shape, the pairwise sums, the paired
// statistics and the joins read the cells past the blocks by their bands.
TEST(CutAreas, ShapesDecideBeforeAnythingIsWrittenOut) {
    constexpr std::uint64_t kColumn = 1'048'576;
    const Value na = err(CellError::NA);
    // Rows 1:3 beside 2:3, and columns A:B beside A:C.
    const auto three_rows = [&] { return typed(banded(1, 2, {txt("a"), txt("b")}, 3, 16384, {{2, txt("")}, {3, na}}, true)); };
    const auto three_columns = [&] {
        return typed(banded(2, 2, {txt("a"), txt("b"), txt("c"), txt("d")}, kColumn, 3, {{2, txt("")}, {3, na}}, false));
    };
    // Whole rows whose last row reads another fill than those above it.
    const auto rows = [&](std::uint64_t n, Value first, Value fill, Value last) {
        return typed(banded(1, 1, {std::move(first)}, n, 16384, {{n - 1, std::move(fill)}, {n, std::move(last)}}, true));
    };
    const auto x = [&] { return rows(700, num(3), num(0), num(1)); };
    const auto y = [&] { return rows(700, num(4), num(0), num(2)); };
    const auto shorter = [&] { return rows(699, num(4), num(0), num(2)); };
    check({
        {"COUNTIFS", {three_rows(), typed(txt("")), three_columns(), typed(txt(""))}, "#VALUE!"},
        {"COUNTIFS", {x(), typed(txt("")), shorter(), typed(txt(""))}, "#VALUE!"},
        {"COUNTIFS", {x(), typed(num(0)), x(), typed(num(0)), three_rows(), typed(txt(""))}, "#VALUE!",
         "the third pair's range"},
        {"SUMIFS", {x(), shorter(), typed(num(0))}, "#VALUE!"},
        {"AVERAGEIFS", {shorter(), x(), typed(num(0))}, "#VALUE!"},
        {"MAXIFS", {x(), x(), typed(num(0)), shorter(), typed(num(0))}, "#VALUE!"},
        {"MINIFS", {three_columns(), x(), typed(num(0))}, "#VALUE!"},
        {"SUMX2MY2", {x(), shorter()}, "#N/A"},
        {"SUMX2PY2", {x(), y()}, "81945", "9 + 16, and 1 + 4 on each cell of the last row"},
        {"SUMX2MY2", {x(), y()}, "-49159"},
        {"SUMXMY2", {x(), y()}, "16385"},
        {"CORREL", {x(), shorter()}, "#N/A"},
        {"PROB", {x(), shorter(), typed(num(0))}, "#N/A"},
        {"SLOPE", {rows(700, num(6), num(0), num(2)), x()}, "2", "every point on y = 2x"},
        {"INTERCEPT", {rows(700, num(6), num(0), num(2)), x()}, "0"},
        {"CONCAT", {rows(700, txt("a"), empty(), txt(""))}, "\"a\""},
        {"CONCAT", {rows(700, txt("a"), empty(), na)}, "#N/A"},
        {"TEXTJOIN", {typed(txt(",")), typed(boolean(true)), rows(700, txt("a"), txt(""), txt("")), typed(txt("b"))},
         "\"a,b\""},
    });
}

// Functions of one value (or a small result) over whole columns of a
// million rows: the cells past the block are read by their fill, so a blank
// where a number must stand decides at once, and number fills add in closed
// form.
TEST(CutAreas, OneValueFunctionsOverAMillionRows) {
    constexpr std::uint64_t kColumn = 1'048'576;
    const auto blanks = [&](std::vector<Value> block) { return cut_ref(tail_column(std::move(block), kColumn, empty())); };
    const auto filled = [&](std::vector<Value> block, Value fill) {
        return typed(tail_column(std::move(block), kColumn, std::move(fill)));
    };
    const auto row_of = [&](std::vector<Value> block, Value fill) {
        const std::uint64_t held = block.size();
        return typed(tail_array(1, held, std::move(block), 1, kColumn, std::move(fill)));
    };
    const auto two_columns = [&] {
        return typed(tail_array(3, 2, {num(1), num(5), num(2), num(7), num(3), num(2)}, kColumn, 2, num(0)));
    };
    const auto trend_two = [&] {
        return typed(call("TREND", {filled({num(3), num(5), num(7)}, num(0)), two_columns(),
                                    typed(tail_array(2, 2, {num(1), num(5), num(4), num(1)}, kColumn, 2, num(0)))}));
    };
    const auto counted = [&] { return filled({num(5), num(7), num(9)}, num(0)); };
    const auto ys = [&] { return filled({num(2), num(4), num(6)}, num(0)); };
    const auto xs = [&] { return filled({num(1), num(2), num(3)}, num(0)); };
    check({
        {"XNPV", {typed(num(0.1)), blanks({num(-100), num(110)}), blanks({num(45000), num(45365)})}, "#VALUE!",
         "blank values past the block"},
        {"XNPV", {typed(num(1)), filled({num(-100), num(121)}, num(0)), filled({num(45000), num(45730)}, num(45730))},
         "-69.75", "a million zero flows on the last date"},
        {"XNPV", {typed(num(1)), filled({num(-100), num(121)}, num(0)), filled({num(45000), num(45730)}, num(44000))},
         "#NUM!", "the dates past the block fall before the first"},
        {"XNPV", {typed(num(1)), filled({num(-100), num(121)}, num(0)), typed(column({num(45000), num(45730)}))},
         "#NUM!", "a million values, two dates"},
        {"ROUND",
         {typed(call("XIRR", {filled({num(-100), num(110)}, num(0)), filled({num(45000), num(45365)}, num(45365))})),
          typed(num(12))},
         "0.1", "a million zero flows a year on"},
        {"SERIESSUM", {typed(num(2)), typed(num(0)), typed(num(1)), blanks({num(1), num(2)})}, "#VALUE!"},
        {"SERIESSUM", {typed(num(0.5)), typed(num(0)), typed(num(1)), filled({num(1)}, num(1))}, "2"},
        {"SERIESSUM", {typed(num(1)), typed(num(0)), typed(num(1)), filled({num(3)}, num(1))}, "1048578"},
        {"SERIESSUM", {typed(num(2)), typed(num(0)), typed(num(1)), filled({num(1)}, num(0))}, "#NUM!",
         "2^1048575 overflows, a zero coefficient or not"},
        {"SERIESSUM", {typed(num(-1)), typed(num(0)), typed(num(1)), filled({num(5)}, num(1))}, "4",
         "terms -1, 1, -1, ... past the block: an odd count adds -1"},
        {"SERIESSUM", {typed(num(0)), typed(num(2)), typed(num(-1)), filled({num(1)}, num(1))}, "#NUM!",
         "the exponent reaches 0 past the block"},
        {"SERIESSUM", {typed(num(0)), typed(num(2.5)), typed(num(-1)), filled({num(1)}, num(1))}, "#DIV/0!",
         "the exponent passes 0 past the block"},
        {"MMULT", {row_of({num(1), num(2), num(3)}, num(1)), filled({num(4), num(5), num(6)}, num(2))}, "{2097178}",
         "32 over the blocks and 1048573 products of the fills"},
        {"MMULT", {row_of({num(1)}, num(1)), blanks({num(4)})}, "#VALUE!"},
        {"ROWS", {typed(call("MMULT", {filled({num(1), num(2)}, num(0)), typed(row({num(3), num(4)}))}))}, "1048576"},
        {"INDEX", {typed(call("MMULT", {filled({num(1), num(2)}, num(0)), typed(row({num(3), num(4)}))})),
                   typed(num(2)), typed(num(2))},
         "8"},
        {"INDEX", {typed(call("MMULT", {filled({num(1), num(2)}, num(0)), typed(row({num(3), num(4)}))})),
                   typed(num(1048576)), typed(num(2))},
         "0", "the rows past the block: a tail of zeros"},
        {"MDETERM", {blanks({num(1)})}, "#VALUE!"},
        {"MDETERM", {filled({num(1)}, num(0))}, "#VALUE!", "not square"},
        {"MINVERSE", {filled({num(1)}, num(0))}, "#VALUE!", "not square"},
        {"LINEST", {blanks({num(2), num(4)}), blanks({num(1), num(2)})}, "#VALUE!"},
        {"INDEX", {typed(call("LINEST", {ys(), xs()})), typed(num(1))}, "2", "every point on y = 2x"},
        {"INDEX", {typed(call("LOGEST", {filled({num(2), num(4), num(8)}, num(1)), xs()})), typed(num(2))}, "1",
         "ln y fits 0 at x = 0"},
        {"ROUND", {typed(call("PRODUCT", {typed(call("INDEX", {typed(call("LINEST", {counted()})), typed(num(2))})),
                                          typed(num(1e5))})),
                   typed(num(9))},
         "8.010850615", "no known_xs: the predictors 4, 5, ... past the block beside zeros (exact fractions)"},
        {"ROUND", {typed(call("PRODUCT", {typed(call("INDEX", {typed(call("LINEST", {counted()})), typed(num(1))})),
                                          typed(num(1e10))})),
                   typed(num(9))},
         "-1.145959629"},
        {"ROWS", {typed(call("TREND", {ys(), xs()}))}, "1048576"},
        {"INDEX", {typed(call("TREND", {ys(), xs()})), typed(num(3))}, "6"},
        {"INDEX", {typed(call("TREND", {ys(), xs(), filled({num(10)}, num(1))})), typed(num(1048576))}, "2",
         "new_xs past its block"},
        {"TREND", {ys(), typed(call("SEQUENCE", {typed(num(4))}))}, "#REF!", "four xs for a million ys"},
        {"ROUND",
         {typed(call("INDEX", {typed(call("LINEST", {filled({num(3), num(5), num(7)}, num(0)), two_columns()})),
                               typed(num(1))})),
          typed(num(9))},
         "0.098501061", "three million cells, the rows past the blocks counted (this and TREND's values below"
                        " worked in exact fractions)"},
        {"ROUND", {typed(call("INDEX", {trend_two(), typed(num(2))})), typed(num(9))}, "9.109207698",
         "new_xs of two predictors: (4, 1) in its block"},
        {"ROUND", {typed(call("PRODUCT", {typed(call("INDEX", {trend_two(), typed(num(1048576))})), typed(num(1e7))})),
                   typed(num(6))},
         "1.000646", "past its block (0, 0): the intercept, 1.0006460497638843e-07"},
        {"ROWS",
         {typed(call("MMULT", {typed(tail_array(1, 3, {num(1), num(2), num(3)}, kColumn, 3, num(0))),
                               typed(column({num(1), num(1), num(1)}))}))},
         "1048576", "more than two columns' cells"},
        {"FORECAST.ETS", {typed(num(9)), filled({num(1), num(2)}, num(2)), filled({num(1), num(2)}, num(2))}, "#NUM!",
         "a million points past the block are more than the history holds"},
        {"ARRAYTOTEXT", {blanks({num(1)})}, "#VALUE!", "a million separators are too long a text"},
        {"TEXTBEFORE", {typed(txt("a-b")), blanks({txt("-")})}, "\"a\"", "a blank delimiter matches nothing"},
        {"TEXTAFTER", {typed(txt("a-b")), filled({txt("+")}, txt("-"))}, "\"b\""},
        {"TEXTSPLIT", {typed(txt("a-b+c")), filled({txt("+")}, txt("-"))}, "{\"a\",\"b\",\"c\"}"},
    });
}

// Shapes whose cells past the block the sweep's small areas do not reach:
// fills that are numbers on both sides of a product or a fit, and a result
// past its block that is no one value.
TEST(CutAreas, NumberFillsAnswerAsWrittenOut) {
    const Value col = tail_column({num(1), num(2), num(4)}, 9, num(2));
    const Value other = tail_column({num(3), num(-1), num(5), num(2)}, 9, num(0.5));
    const Value wide = tail_array(1, 2, {num(1), num(3)}, 1, 9, num(2));
    const Value square = tail_array(2, 2, {num(1), num(2), num(3), num(5)}, 3, 3, num(1));
    struct Shape {
        const char* function;
        std::vector<Value> args;
    };
    const Shape shapes[] = {
        {"MMULT", {wide, col}},
        {"MMULT", {col, row({num(3), num(4)})}},
        {"MMULT", {col, wide}},
        {"MMULT", {tail_array(2, 2, {num(1), num(2), num(3), num(4)}, 4, 2, num(0)), column({num(1), num(1)})}},
        {"MDETERM", {square}},
        {"MINVERSE", {square}},
        {"LINEST", {other, col, boolean(true), boolean(true)}},
        {"LINEST", {other, col, boolean(false), boolean(true)}},
        {"LOGEST", {col, other, boolean(true), boolean(true)}},
        {"LINEST", {col}},
        {"LINEST", {other, Value(), boolean(false), boolean(true)}},
        {"LOGEST", {col, Value(), boolean(true), boolean(true)}},
        {"TREND", {other}},
        {"GROWTH", {col, Value(), other}},
        {"LINEST", {tail_array(1, 2, {num(3), num(1)}, 1, 9, num(2)), Value(), boolean(true), boolean(true)}},
        {"LINEST", {other, tail_array(3, 2, {num(1), num(0), num(2), num(1), num(4), num(3)}, 9, 2, num(1)),
                    boolean(true), boolean(true)}},
        {"TREND", {other, col}},
        {"GROWTH", {col, other, other}},
        {"TREND", {other, tail_array(3, 2, {num(1), num(0), num(2), num(1), num(4), num(3)}, 9, 2, num(1)),
                   tail_array(1, 2, {num(1), num(1)}, 3, 2, num(2))}},
        {"SERIESSUM", {num(0.5), num(1), num(2), col}},
        {"SERIESSUM", {num(1.5), num(0.5), num(0.25), other}},
        {"XNPV", {num(0.05), other, tail_column({num(45000), num(45100), num(45200), num(45300)}, 9, num(45400))}},
        {"XIRR", {tail_column({num(-10), num(2), num(3)}, 9, num(1)), tail_column({num(45000), num(45100), num(45200)}, 9, num(45400))}},
        {"ARRAYTOTEXT", {square, num(1)}},
        {"ARRAYTOTEXT", {wide}},
    };
    for (const Shape& shape : shapes) {
        const auto [got, want] = cut_and_written_out(shape.function, shape.args);
        EXPECT_TRUE(agree(got, want)) << shape.function << ": " << show(grid_of(got)) << " where " << show(grid_of(want));
        EXPECT_FALSE(want.is_error()) << shape.function << " " << show(want);
    }
}

// The hypothesis tests and the cash flows read cells past the blocks by
// their bands: over small banded areas they answer as over the cells
// written out, and the t-tests, the chi-squared test and the dated flows
// over areas of sixteen million cells (more than an array may hold written
// out) answer without writing them out.
TEST(CutAreas, TestsAndDatedFlowsReadTheBands) {
    // Rows of numbers of two lengths, the bands of rows and of columns.
    const Value xs = banded(2, 1, {num(1), num(4)}, 9, 1, {{4, num(2)}, {7, num(5)}, {9, num(-1)}}, true);
    const Value ys = banded(2, 1, {num(3), num(1)}, 9, 1, {{3, num(2)}, {6, num(0.5)}, {9, num(6)}}, true);
    const Value across = banded(1, 2, {num(2), num(7)}, 3, 4, {{3, num(1)}, {4, num(3)}}, false);
    const Value expected = banded(1, 2, {num(3), num(6)}, 3, 4, {{2, num(2)}, {4, num(2.5)}}, false);
    const Value flows = banded(2, 1, {num(-100), num(30)}, 8, 1, {{5, num(20)}, {8, num(15)}}, true);
    const Value dates = banded(1, 1, {num(45000)}, 8, 1, {{4, num(45200)}, {6, num(45500)}, {8, num(45900)}}, true);
    struct Shape {
        const char* function;
        std::vector<Value> args;
    };
    std::vector<Shape> shapes;
    for (const double tails : {1.0, 2.0})
        for (const double type : {1.0, 2.0, 3.0}) {
            shapes.push_back({"T.TEST", {xs, ys, num(tails), num(type)}});
            shapes.push_back({"TTEST", {across, expected, num(tails), num(type)}});
        }
    shapes.push_back({"CHISQ.TEST", {across, expected}});
    shapes.push_back({"CHITEST", {xs, tail_column({num(2), num(3)}, 9, num(2))}});
    shapes.push_back({"XNPV", {num(0.08), flows, dates}});
    shapes.push_back({"XIRR", {flows, dates}});
    shapes.push_back({"XIRR", {flows, dates, num(-0.5)}});
    // The one-sample and variance tests and the periodic flows read their
    // numbers as runs in the grid's order.
    shapes.push_back({"F.TEST", {xs, ys}});
    shapes.push_back({"FTEST", {across, expected}});
    shapes.push_back({"Z.TEST", {xs, num(2)}});
    shapes.push_back({"ZTEST", {across, num(3), num(1.5)}});
    shapes.push_back({"NPV", {num(0.1), flows, across}});
    shapes.push_back({"IRR", {flows}});
    shapes.push_back({"MIRR", {flows, num(0.1), num(0.05)}});
    for (const Shape& shape : shapes) {
        const auto [got, want] = cut_and_written_out(shape.function, shape.args);
        EXPECT_TRUE(agree(got, want)) << shape.function << ": " << show(grid_of(got)) << " where " << show(grid_of(want));
        EXPECT_TRUE(want.is_number()) << shape.function << " " << show(want);
    }

    // 1,048,576 rows of sixteen columns: three cells of the first row held,
    // the rest of it, the second row and the rows below read by three bands.
    // Each answer follows from the cells: the samples are one list in two
    // orders (t = 0), the chi-squared terms past the block are 0 (over
    // fifteen million degrees of freedom), 16 times 7.5625 two years on at
    // 100% is 30.25, and 16 times 6.875 a year on repays 100 at 10%.
    constexpr std::uint64_t kRows = 1'048'576;
    const auto rows = [&](std::vector<Value> first, Value rest_of_first, Value second, Value rest) {
        return typed(banded(1, 3, std::move(first), kRows, 16,
                            {{1, std::move(rest_of_first)}, {2, std::move(second)}, {kRows, std::move(rest)}}, true));
    };
    const auto sample = [&](double a, double c) { return rows({num(a), num(2), num(c)}, num(4), num(5), num(0)); };
    const auto on_dates = [&] { return rows({num(45000), num(45000), num(45000)}, num(45000), num(45365), num(46000)); };
    const auto two_years_on = [&] { return rows({num(45000), num(45000), num(45000)}, num(45000), num(45730), num(46000)); };
    check({
        {"T.TEST", {sample(1, 3), sample(3, 1), typed(num(2)), typed(num(1))}, "1"},
        {"T.TEST", {sample(1, 3), sample(3, 1), typed(num(1)), typed(num(2))}, "0.5"},
        {"TTEST", {sample(1, 3), sample(3, 1), typed(num(2)), typed(num(3))}, "1"},
        {"CHISQ.TEST", {rows({num(10), num(20), num(30)}, num(5), num(6), num(1)),
                        rows({num(20), num(20), num(20)}, num(5), num(6), num(1))},
         "1"},
        {"XNPV", {typed(num(1)), rows({num(-100), num(0), num(0)}, num(0), num(7.5625), num(0)), two_years_on()},
         "-69.75"},
        {"ROUND", {typed(call("XIRR", {rows({num(-100), num(0), num(0)}, num(0), num(6.875), num(0)), on_dates()})),
                   typed(num(12))},
         "0.1"},
    });
}

// TEXTJOIN's delimiters are every cell its delimiter area holds, in
// row-major order, the empty ones past the cells too, however many there
// are: the areas here are more cells than an argument may be written out.
TEST(CutAreas, TextJoinTakesEveryCellOfTheDelimiterArea) {
    constexpr std::uint64_t kRows = 1'048'576;
    const auto items = [](int n) {
        std::vector<Value> cells;
        for (int i = 0; i < n; ++i) cells.push_back(txt(std::string(1, static_cast<char>('a' + i))));
        return typed(row(std::move(cells)));
    };
    // A, B and C of a million rows holding "," and ";" in A1:B1.
    const auto three_columns = [&] { return ref(tail_array(1, 2, {txt(","), txt(";")}, kRows, 3, empty())); };
    // Sixteen columns: "-" in A1, "+" in the rest of row 1, the rows below empty.
    const auto banded_rows = [&] {
        return typed(banded(1, 1, {txt("-")}, kRows, 16, {{1, txt("+")}, {kRows, txt("")}}, true));
    };
    const auto blanks = [&] { return ref(tail_column({empty()}, kRows, empty())); };
    check({
        {"TEXTJOIN", {three_columns(), typed(boolean(false)), items(4)}, "\"a,b;cd\"", "C1 is the third delimiter"},
        {"TEXTJOIN", {three_columns(), typed(boolean(true)), items(3), blanks()}, "\"a,b;c\""},
        {"TEXTJOIN", {banded_rows(), typed(boolean(false)), items(19)}, "\"a-b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+qrs\""},
        {"TEXTJOIN", {ref(tail_array(1, 1, {txt(",")}, kRows, 16, empty())), typed(boolean(false)), blanks(),
                      typed(txt("z"))},
         "\",z\"", "a million empty items: one comma, then sixteen million empty delimiters"},
        {"TEXTJOIN", {typed(tail_array(1, 1, {txt(",")}, kRows, 16, err(CellError::NA))), typed(boolean(false)),
                      items(2)},
         "#N/A", "an error past the block ends the join"},
        {"TEXTJOIN", {typed(tail_array(1, 1, {txt(",")}, kRows, 16, txt(";"))), typed(boolean(false)), blanks()},
         "#VALUE!", "a million delimiters are too long a text"},
    });
}

// Functions run cell by cell over areas of different heights (or widths)
// pair them as their cells written out, past the shorter one's end #N/A,
// and keep the result a block and a tail with a fill per band.
TEST(CutAreas, CellByCellCallsOverAreasOfDifferentSizes) {
    const Value three = tail_array(2, 2, {num(4), txt("ab"), num(-1), empty()}, 3, 16, empty());
    const Value two = tail_array(1, 3, {num(2), num(3), txt("x")}, 2, 16, num(5));
    const Value wide = tail_array(2, 1, {num(1), num(2)}, 20, 3, empty());
    const Value narrow = tail_array(1, 2, {num(3), num(4)}, 20, 2, num(1));
    const Value joined = banded(1, 2, {num(7), txt("a")}, 4, 16, {{2, num(0)}, {4, err(CellError::NA)}}, true);
    const Value one_row = tail_array(1, 2, {num(5), num(6)}, 1, 16, empty());
    struct Shape {
        const char* function;
        std::vector<Value> args;
        bool stays_cut;
    };
    const Shape shapes[] = {
        {"MOD", {three, two}, true},
        {"MOD", {two, three}, true},
        {"POWER", {wide, narrow}, true},
        {"LEN", {joined}, true},
        {"ISNA", {joined}, true},
        {"MOD", {joined, three}, true},
        {"MOD", {joined, num(2)}, true},
        {"IF", {three, two, joined}, true},
        {"IFS", {joined, three, boolean(true), two}, true},
        {"IFERROR", {joined, txt("none")}, true},
        {"IFNA", {two, joined}, true},
        {"MOD", {joined, wide}, false},
        {"MOD", {one_row, three}, true},
        {"IF", {three, one_row, num(0)}, true},
        {"IF", {one_row, three, two}, false},
        // Areas differing both ways: three rows 16 wide beside 20 rows 3 wide.
        {"MOD", {three, wide}, true},
        {"POWER", {narrow, two}, true},
        {"IF", {three, wide, num(0)}, true},
        {"IF", {wide, three, two}, true},
        {"IFS", {three, wide, boolean(true), two}, true},
        {"IFERROR", {wide, three}, true},
        {"IFNA", {three, narrow}, true},
    };
    for (const Shape& shape : shapes) {
        const auto [got, want] = cut_and_written_out(shape.function, shape.args);
        EXPECT_TRUE(agree(got, want)) << shape.function << ": " << show(grid_of(got)) << " where " << show(grid_of(want));
        if (shape.stays_cut) {
            EXPECT_TRUE(got.is_array() && array_has_tail(got.as_array())) << shape.function << " " << show(got);
        }
    }
}

// A formula criterion reads the cells beside each record: past a whole
// column's block they may differ from record to record, so the count over
// the records past the block is no multiple of one record's.
TEST(CutAreas, FormulaCriteriaCountEachRecordPastTheBlock) {
    struct OneRecordHolds final : FixedFunctionContext {
        std::uint8_t criterion_formula_matches(std::size_t row, std::size_t, const Array&, std::size_t record) override {
            return row == 1 && record == 2500 ? 1 : 0;
        }
    };
    const Value records = tail_column({txt("k"), num(2)}, 3000, empty());
    const Value criteria = column({txt("f"), boolean(true)});
    for (const char* name : {"DCOUNTA", "DCOUNT"}) {
        OneRecordHolds context;
        const std::vector<EvalArg> args{cut_ref(records), typed(empty()), typed(criteria)};
        const Value got = call_worksheet_function(*find_function_descriptor(name), args, context);
        EXPECT_EQ(show(got), "1") << name;
    }
}

}  // namespace
}  // namespace cut_sweep
}  // namespace kg::sheet
