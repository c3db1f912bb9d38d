// The array-building functions over whole columns and rows (arrays with a
// tail, see ArrayTail): with counts, positions and flags given as plain
// values they answer as over the cells written out, and over a million rows
// their results keep the cells past the block as a tail instead of holding
// them.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// A result's cells over the rectangle it stands for.
Value grid_of(const Value& v) {
    if (v.is_array() && array_has_tail(v.as_array())) return written_out(v);
    return v;
}

// An argument read from a whole column: the empty cells past its block
// counted as the sheet's reader counts them.
EvalArg cut_ref(const Value& v) {
    const Array& a = v.as_array();
    return EvalArg{v, true, a.tail.fill.is_empty() ? array_tail_cells(a) : 0};
}

// A call whose argument "@" is the array under test, "~" an omitted
// argument; other arrays with a tail are passed cut, and written out in the
// call that is the oracle.
struct Row {
    const char* function;
    std::vector<Value> args;
};

Value call_with(const Row& row, const Value& array, bool write_out) {
    std::vector<EvalArg> args;
    for (const Value& v : row.args) {
        const Value& a = v.is_text() && v.as_text() == "@" ? array : v;
        if (a.is_text() && a.as_text() == "~") {
            args.push_back(omitted());
        } else if (a.is_array() && array_has_tail(a.as_array())) {
            args.push_back(write_out ? ref(written_out(a)) : cut_ref(a));
        } else {
            args.push_back(typed(a));
        }
    }
    return call(row.function, args);
}

TEST(CutAreas, ArrayBuildersAnswerAsOverTheCellsWrittenOut) {
    const Value arrays[] = {
        tail_column({num(3), num(1), num(4), num(1)}, 9, empty()),
        tail_column({num(2), txt("a"), num(5)}, 9, num(0)),
        tail_array(4, 2, {num(1), num(8), num(2), txt("x"), num(3), num(6), err(CellError::Div0), num(4)}, 9, 2,
                   empty()),
        tail_array(1, 3, {num(5), txt("b"), num(7)}, 1, 8, empty()),
        tail_array(2, 2, {num(4), num(9), num(2), num(3)}, 2, 6, num(1)),
        tail_array(2, 2, {num(4), num(9), num(2), num(3)}, 5, 4, empty()),
        tail_column({num(7)}, 12, err(CellError::NA)),
    };
    const Value at = txt("@"), none = txt("~");
    // Keys and flags over the areas above: the fill sorting last, in the
    // middle, kept and not kept.
    const Value last9 = tail_column({num(5), num(2)}, 9, num(9));
    const Value middle9 = tail_column({num(5), num(2), num(8)}, 9, num(4));
    const Value keep9 = tail_column({num(1), num(0), boolean(true)}, 9, boolean(true));
    const Value drop9 = tail_column({num(1), num(0), num(1), num(0), num(1)}, 9, boolean(false));
    const Value bad9 = tail_column({num(1), num(0)}, 9, txt("no"));
    const Value keep8 = tail_array(1, 3, {num(0), num(1), num(1)}, 1, 8, boolean(true));
    const Value drop8 = tail_array(1, 2, {num(0), num(1)}, 1, 8, empty());
    const Value last8 = tail_array(1, 2, {num(3), num(1)}, 1, 8, num(5));
    const Value keep6 = tail_array(1, 2, {num(1), num(0)}, 1, 6, num(2));
    const Value pair = row({num(1), num(2)});
    // Groups: keys, values with empty cells past the block (or zeros) and a
    // filter over one area.
    const Value keys9 = tail_column({txt("a"), txt("b"), txt("a")}, 9, empty());
    const Value across9 = tail_column({txt("x"), txt("y")}, 9, empty());
    const Value values9 = tail_column({num(1), num(2), num(3), num(4)}, 9, empty());
    const Value zeros9 = tail_column({num(1), num(2)}, 9, num(0));
    const Row rows[] = {
        {"TRANSPOSE", {at}},
        {"TAKE", {at, num(2)}},
        {"TAKE", {at, num(-2)}},
        {"TAKE", {at, num(6)}},
        {"TAKE", {at, none, num(1)}},
        {"TAKE", {at, num(3), num(-1)}},
        {"TAKE", {at, num(0)}},
        {"DROP", {at, num(2)}},
        {"DROP", {at, num(-3)}},
        {"DROP", {at, num(7)}},
        {"DROP", {at, none, num(1)}},
        {"DROP", {at, num(1), num(1)}},
        {"DROP", {at, num(20)}},
        {"CHOOSEROWS", {at, num(2), num(-1), num(9)}},
        {"CHOOSEROWS", {at, column({num(1), num(5)})}},
        {"CHOOSEROWS", {at, num(13)}},
        {"CHOOSECOLS", {at, num(1)}},
        {"CHOOSECOLS", {at, num(-1), num(1)}},
        {"CHOOSECOLS", {at, num(7)}},
        {"EXPAND", {at, num(12)}},
        {"EXPAND", {at, num(12), num(9)}},
        {"EXPAND", {at, num(12), num(9), empty()}},
        {"EXPAND", {at, num(12), num(9), num(0)}},
        {"EXPAND", {at, num(12), num(9), err(CellError::NA)}},
        {"EXPAND", {at, num(2)}},
        {"TOCOL", {at}},
        {"TOCOL", {at, num(1)}},
        {"TOCOL", {at, num(2)}},
        {"TOCOL", {at, num(3), boolean(true)}},
        {"TOCOL", {at, num(0), boolean(true)}},
        {"TOROW", {at}},
        {"TOROW", {at, num(1), boolean(true)}},
        {"TOROW", {at, num(0), boolean(true)}},
        {"WRAPROWS", {at, num(3)}},
        {"WRAPROWS", {at, num(4)}},
        {"WRAPROWS", {at, num(4), num(0)}},
        {"WRAPROWS", {at, num(5), empty()}},
        {"WRAPCOLS", {at, num(3)}},
        {"WRAPCOLS", {at, num(2), txt("x")}},
        {"VSTACK", {at}},
        {"VSTACK", {pair, at}},
        {"VSTACK", {num(5), at}},
        {"VSTACK", {at, pair}},
        {"VSTACK", {at, at}},
        {"HSTACK", {at}},
        {"HSTACK", {at, at}},
        {"HSTACK", {column({num(1), num(2)}), at}},
        {"HSTACK", {at, num(5)}},
        {"SORTBY", {at, last9}},
        {"SORTBY", {at, last9, num(-1)}},
        {"SORTBY", {at, middle9}},
        {"SORTBY", {at, last9, num(1), keep9, num(-1)}},
        {"SORTBY", {at, last8}},
        {"SORTBY", {at, last8, num(-1)}},
        {"SORTBY", {at, at}},
        {"SORTBY", {at, last9, num(2)}},
        {"SORT", {at, num(1), num(1), boolean(true)}},
        {"SORT", {at, num(2), num(-1), boolean(true)}},
        {"SORT", {at, num(1), num(-1), boolean(true)}},
        {"SORT", {at, num(6), num(1), boolean(true)}},
        {"SORT", {at, num(2)}},
        {"SORT", {at, num(7), num(-1)}},
        {"SORT", {at, row({num(2), num(1)}), row({num(-1), num(1)})}},
        {"SORT", {at, num(13), num(1), boolean(true)}},
        {"FILTER", {at, keep9}},
        {"FILTER", {at, keep9, txt("none")}},
        {"FILTER", {at, drop9}},
        {"FILTER", {at, bad9}},
        {"FILTER", {at, keep8}},
        {"FILTER", {at, drop8, pair}},
        {"FILTER", {at, keep6}},
        {"GROUPBY", {at, values9, txt("SUM")}},
        {"GROUPBY", {keys9, at, txt("SUM")}},
        {"GROUPBY", {keys9, values9, txt("COUNTA")}},
        {"GROUPBY", {keys9, zeros9, txt("COUNT")}},
        {"GROUPBY", {keys9, values9, txt("AVERAGE"), num(0), num(2)}},
        {"GROUPBY", {keys9, values9, txt("SUM"), num(0), num(1), num(-1), keep9}},
        {"GROUPBY", {keys9, values9, txt("MIN"), num(0), num(1), num(1), drop9}},
        {"PIVOTBY", {at, across9, values9, txt("SUM")}},
        {"PIVOTBY", {keys9, across9, at, txt("COUNT")}},
    };
    for (const Row& r : rows) {
        for (const Value& a : arrays) {
            const Value got = grid_of(call_with(r, a, false));
            const Value want = grid_of(call_with(r, a, true));
            EXPECT_TRUE(same_result(got, want)) << r.function << " over " << testing::show(written_out(a)) << " with "
                                                << r.args.size() << " arguments";
        }
    }
}

// Over a million rows the result keeps the cells past the block as a tail:
// its area is what the cells written out would give, its block a few cells;
// a result small enough to spill as it stands is written out.
TEST(CutAreas, ArrayBuildersKeepAMillionRowsAsATail) {
    constexpr std::uint64_t kColumn = 1'048'576;
    const Value h = tail_column({num(3), num(1), num(4)}, kColumn, empty());
    const Value i = tail_column({num(2), num(9), num(5)}, kColumn, empty());
    const Value flags = tail_column({boolean(false), boolean(true)}, kColumn, boolean(true));
    const Value whole_row = tail_array(1, 2, {num(2), num(1)}, 1, 16'384, empty());
    const Value h_i = tail_array(3, 2, {num(2), num(3), num(9), num(1), num(5), num(4)}, kColumn, 2, empty());
    struct Shape {
        const char* function;
        std::vector<EvalArg> args;
        std::uint64_t rows, cols;
        const char* first_cells;  // the result's block, as far as it is shown
        const char* why = "";
    };
    const Shape shapes[] = {
        {"TRANSPOSE", {cut_ref(h)}, 1, kColumn, "{3,1,4}"},
        {"TAKE", {cut_ref(h), typed(num(5))}, 5, 1, "{3;1;4;(empty);(empty)}", "a small result written out"},
        {"TAKE", {cut_ref(h), typed(num(-2))}, 2, 1, "{(empty);(empty)}"},
        {"DROP", {cut_ref(h), typed(num(2))}, kColumn - 2, 1, "{4}"},
        {"CHOOSEROWS", {cut_ref(h), typed(num(3)), typed(num(-1))}, 2, 1, "{4;(empty)}"},
        {"CHOOSECOLS", {cut_ref(whole_row), typed(num(-1)), typed(num(2))}, 1, 2, "{(empty),1}"},
        {"TAKE", {cut_ref(h), typed(num(70'000))}, 70'000, 1, "{3;1;4}", "a large result keeps its tail"},
        {"EXPAND", {cut_ref(h), typed(num(kColumn)), typed(num(3)), ref(empty())}, kColumn, 3,
          "{3;1;4}"},
        {"TOCOL", {cut_ref(h)}, kColumn, 1, "{3;1;4}"},
        {"TOCOL", {cut_ref(h), typed(num(1))}, 3, 1, "{3;1;4}"},
        {"TOROW", {cut_ref(h)}, 1, kColumn, "{3,1,4}"},
        {"WRAPROWS", {cut_ref(h), typed(num(2))}, kColumn / 2, 2, "{3,1;4,(empty)}"},
        {"VSTACK", {typed(num(7)), cut_ref(h)}, kColumn + 1, 1, "{7;3;1;4}"},
        {"HSTACK", {cut_ref(h), cut_ref(i)}, kColumn, 2, "{3,2;1,9;4,5}"},
        {"SORTBY", {cut_ref(h), cut_ref(i)}, kColumn, 1, "{3;4;1;(empty)}"},
        {"SORTBY", {cut_ref(h), cut_ref(i), typed(num(-1))}, kColumn, 1, "{1;4;3;(empty)}"},
        {"SORT", {cut_ref(whole_row), typed(num(1)), typed(num(1)), typed(boolean(true))}, 1, 16'384,
         "{1,2,(empty)}"},
        {"SORT", {cut_ref(h_i), typed(num(2)), typed(num(1)), typed(boolean(true))}, kColumn, 2, "{3,2;1,9;4,5}"},
        {"FILTER", {cut_ref(h), typed(flags)}, kColumn - 1, 1, "{1;4;(empty)}"},
    };
    for (const Shape& s : shapes) {
        const Value got = call(s.function, s.args);
        ASSERT_TRUE(got.is_array()) << s.function << ": " << show(got);
        const Array& a = got.as_array();
        EXPECT_EQ(array_grid_shape(a), std::make_pair(s.rows, s.cols)) << s.function;
        if (a.data.size() > 16) {
            ADD_FAILURE() << s.function << " holds " << a.data.size() << " cells";
            continue;
        }
        EXPECT_EQ(testing::show(got), s.first_cells) << s.function << ": " << s.why;
    }
    // A stack whose column past the block comes first has the small array
    // after a million rows: the tail cannot say so, the column is written out.
    const Value under = call("VSTACK", {cut_ref(h), typed(num(7))});
    ASSERT_TRUE(under.is_array());
    EXPECT_EQ(under.as_array().rows, kColumn + 1);
    EXPECT_EQ(testing::show(array_get_grid(under.as_array(), kColumn, 0)), "7");
}

}  // namespace
}  // namespace kg::sheet
