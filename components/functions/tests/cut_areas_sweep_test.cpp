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

// The arrays: whole columns as read (an empty fill) and as an operator
// leaves them (a number, text, truth value or error past the block), and a
// whole row's block of two rows.
std::vector<Value> cut_arrays() {
    return {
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
    return EvalArg{v, true, a.tail.fill.is_empty() ? array_tail_cells(a) : 0};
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
