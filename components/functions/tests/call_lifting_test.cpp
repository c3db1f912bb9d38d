/*
 * Checks how a worksheet call is spread over array arguments. Small test functions are wrapped in
 * descriptors and called through the same entry point as real ones, which checks the argument
 * count, works out the result shape, charges its cells and then runs the function once for each
 * cell or block tail. One test function computes a number that shows which elements met; the other
 * counts its runs in a shared counter, which proves when a call was refused early or made only
 * once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "components/functions/function_call.h"
#include "components/functions/function_registry.h"
#include "components/functions/util/args.h"
#include "components/functions/tests/test_support.h"

namespace kg::sheet {
namespace {

using namespace kg::sheet::testing;

// A two-parameter scalar function that passes errors on: x + 10 * y.
Value add_scaled(std::span<const EvalArg> args, FunctionContext&) {
    // Errors are passed on one at a time, x before y, so an error element spoils only its own
    // result cell.
    const auto x = number_arg(args, 0);
    if (!x.ok()) return Value::error(x.error());
    const auto y = number_arg(args, 1);
    if (!y.ok()) return Value::error(y.error());
    return Value::number(x.value() + 10 * y.value());
}

// Shared by the tests because a plain function pointer cannot carry state. Tests that read it set
// it to 0 first, and the counts add up until the next reset.
int g_runs = 0;
// Ignores its arguments, so the output depends only on how often and in what setting it was
// called.
Value count_runs(std::span<const EvalArg>, FunctionContext&) {
    ++g_runs;
    return arr(1, 2, {num(7), num(8)});  // an array result keeps its top-left cell
}

constexpr ArgKind kScalar[] = {ArgKind::Scalar};
// The first argument is passed whole and later ones are lifted, since the last kind repeats.
constexpr ArgKind kWholeThenScalar[] = {ArgKind::Whole, ArgKind::Scalar};
// The factor 10 on y keeps the arguments apart: 21 can only mean x = 1 and y = 2.
const FunctionDescriptor kAdd{"ADD", kScalar, "ADD(x, y)", "Test.", 2, 2, add_scaled, FunctionCategory::MathTrig, 0};
const FunctionDescriptor kRuns{"RUNS", kScalar, "RUNS(x)", "Test.", 1, kUnlimitedArgs, count_runs, FunctionCategory::MathTrig, 0};
const FunctionDescriptor kRunsWhole{"RUNSW", kWholeThenScalar, "RUNSW(x)", "Test.", 1, kUnlimitedArgs, count_runs, FunctionCategory::MathTrig, 0};

// Every call gets a fresh context, so no state of one call reaches the next.
Value run(const FunctionDescriptor& d, std::vector<EvalArg> args) {
    FixedFunctionContext context;
    return call_worksheet_function(d, args, context);
}

// The result takes the greater row count and the greater column count, and a single row or column
// is repeated to fill it. In row {1,2,3} against column {1,2}, the last cell is 3 + 10 * 2 = 23.
TEST(LiftScalarArgs, BroadcastsRowsAndColumnsToTheLargestShape) {
    struct Case {
        const char* name;
        Value x, y;
        const char* expected;
    };
    const Case cases[] = {
        {"scalars", num(1), num(2), "21"},
        {"one-cell arrays give a plain value", arr(1, 1, {num(1)}), num(2), "21"},
        {"column against scalar", column({num(1), num(2), num(3)}), num(0), "{1;2;3}"},
        {"row against column", row({num(1), num(2), num(3)}), column({num(1), num(2)}), "{11,12,13;21,22,23}"},
        {"2x3 against 3x1: row 3 of the smaller array is #N/A",
         arr(2, 3, {num(1), num(2), num(3), num(4), num(5), num(6)}), column({num(0), num(0), num(0)}),
         "{1,2,3;4,5,6;#N/A,#N/A,#N/A}"},
        {"an error element gives one error cell", row({num(1), err(CellError::Div0)}), num(0), "{1,#DIV/0!}"},
        {"nested arrays give their top-left element", row({arr(1, 2, {num(5), num(6)}), num(1)}), num(0), "{5,1}"},
        {"an empty array gives #CALC!", arr(0, 0, {}), num(1), "#CALC!"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(run(kAdd, {typed(c.x), typed(c.y)})), c.expected) << c.name;
}

TEST(LiftScalarArgs, RefusesOversizedShapesWithoutRunning) {
    g_runs = 0;
    // A column of 100,000 against a row of 101 would broadcast to 10,100,000 cells, although each
    // array alone is small.
    Array tall;
    tall.rows = 100'000;
    tall.cols = 1;  // data deliberately short: only the shape matters
    Array wide;
    wide.rows = 1;
    wide.cols = 101;
    EXPECT_EQ(show(run(kRuns, {typed(Value::array(tall)), typed(Value::array(wide))})), "#NUM!");
    // The counter shows that the refusal came from the shape and not from a failed run.
    EXPECT_EQ(g_runs, 0);
}

TEST(LiftScalarArgs, KeepsWholeParametersAndTopLeftOfArrayResults) {
    g_runs = 0;
    EXPECT_EQ(show(run(kRunsWhole, {typed(row({num(1), num(2)}))})), "{7,8}");
    EXPECT_EQ(g_runs, 1);  // passed whole, not lifted
    // Two elements at the scalar parameter mean two runs, each reduced to its top-left 7. Together
    // with the earlier run the counter reaches 3.
    EXPECT_EQ(show(run(kRunsWhole, {typed(num(0)), typed(row({num(1), num(2)}))})), "{7,7}");
    EXPECT_EQ(g_runs, 3);
}

// Whole columns at scalar parameters: the call runs over the blocks and once
// for the cells past them, and the result, tail included, is what the call
// gives over the arrays written out.
TEST(LiftScalarArgs, CarriesTheCellsPastACutBlock) {
    struct Case {
        const char* name;
        Value x, y;
    };
    const Case cases[] = {
        {"column against scalar", tail_column({num(1), num(2)}, 6, empty()), num(3)},
        {"two columns, blocks of different lengths", tail_column({num(1), num(2), num(3)}, 7, num(4)),
         tail_column({num(5)}, 7, empty())},
        {"column against a one-cell array", tail_column({num(1)}, 5, num(2)), arr(1, 1, {num(9)})},
        {"an error fill", tail_column({num(1)}, 4, err(CellError::Div0)), num(0)},
        {"a block of rows whose tail adds columns", tail_array(2, 1, {num(1), num(2)}, 2, 3, num(5)), num(1)},
    };
    for (const auto& c : cases) {
        const Value got = run(kAdd, {typed(c.x), typed(c.y)});
        // An assertion that stops the test, because the next line reads the value as an array.
        ASSERT_TRUE(got.is_array()) << c.name;
        EXPECT_TRUE(array_has_tail(got.as_array())) << c.name;
        // Only an array with a tail needs writing out; scalars and ordinary arrays serve both
        // calls as they are.
        const Value full_y = c.y.is_array() && array_has_tail(c.y.as_array()) ? written_out(c.y) : c.y;
        // Compares the short form, once expanded, with a plain call over expanded inputs, so the
        // expected values need not be listed.
        EXPECT_EQ(show(written_out(got)), show(run(kAdd, {typed(written_out(c.x)), typed(full_y)}))) << c.name;
    }
    // The cells past the block cost one call, not one each.
    g_runs = 0;
    // Two cells in the block and one for the tail make three runs for a column of 1,048,576 rows.
    run(kRuns, {typed(tail_column({num(1), num(2)}, 1'048'576, num(0)))});
    EXPECT_EQ(g_runs, 3);
}

// A caller whose step budget holds `left` steps.
class StepBudgetContext : public FixedFunctionContext {
public:
    explicit StepBudgetContext(std::uint64_t left) : left_(left) {}
    bool charge_steps(std::uint64_t n) override {
        // A refused charge takes nothing from the budget, and testing first keeps the unsigned
        // subtraction from wrapping.
        if (n > left_) return false;
        left_ -= n;
        return true;
    }

private:
    std::uint64_t left_;
};

// The cells of a lifted result are charged before any of them is built: a
// budget one step short refuses the whole call before the function runs.
TEST(LiftScalarArgs, ChargesTheCellsBeforeRunning) {
    const Value four = row({boolean(true), boolean(true), boolean(false), boolean(true)});
    // The real IF is used because its first argument drives the lifting in its own way. The
    // assertion is needed since the table below dereferences the pointer.
    const FunctionDescriptor* if_fn = find_function_descriptor("IF");
    ASSERT_NE(if_fn, nullptr);
    struct Case {
        const char* name;
        const FunctionDescriptor& function;
        std::vector<EvalArg> args;
        const char* result;
    };
    const Case cases[] = {
        {"a scalar parameter", kRuns, {typed(four)}, "{7,7,7,7}"},
        {"a driving argument", *if_fn, {typed(four), typed(num(1)), typed(num(2))}, "{1,1,2,1}"},
    };
    for (const Case& c : cases) {
        g_runs = 0;
        // The row has four cells, so a budget of 3 is one short and 4 is exactly enough. The
        // second context is new, so the refused attempt cannot affect it.
        StepBudgetContext short_one(3);
        EXPECT_EQ(show(call_worksheet_function(c.function, c.args, short_one)), "#CALC!") << c.name;
        EXPECT_EQ(g_runs, 0) << c.name;
        StepBudgetContext enough(4);
        EXPECT_EQ(show(call_worksheet_function(c.function, c.args, enough)), c.result) << c.name;
    }
}

// Both too few and too many arguments give #VALUE!, and the function is never entered.
TEST(CallWorksheetFunction, ChecksArgumentCountsFirst) {
    EXPECT_EQ(show(run(kAdd, {typed(num(1))})), "#VALUE!");
    EXPECT_EQ(show(run(kAdd, {typed(num(1)), typed(num(1)), typed(num(1))})), "#VALUE!");
    std::vector<EvalArg> many(256, typed(num(1)));
    g_runs = 0;
    EXPECT_EQ(show(run(kRuns, many)), "#VALUE!");  // no maximum, but 255 is the limit
    EXPECT_EQ(g_runs, 0);
    // Removing one argument leaves 255, the greatest accepted count. The first argument is a
    // single number, so nothing is lifted and the array result stays whole.
    many.pop_back();
    EXPECT_EQ(show(run(kRuns, many)), "{7,8}");
}

// Lower case finds the function as well. An infinite input is turned into #NUM! rather than being
// added up.
TEST(CallFunctionByName, RefusesUnknownNamesAndNonFiniteNumbers) {
    FixedFunctionContext context;
    const std::vector<Value> ok = {num(1), num(2)};
    EXPECT_EQ(show(call_function_by_name("sum", ok, context)), "3");
    EXPECT_EQ(show(call_function_by_name("NOSUCH", ok, context)), "#NAME?");
    const std::vector<Value> bad = {num(1), num(INFINITY)};
    EXPECT_EQ(show(call_function_by_name("SUM", bad, context)), "#NUM!");
}

// Fixed answers for the clock and the random source make results repeatable, so tests built on
// this context can compare exact values.
TEST(FixedFunctionContext, AnswersLikeTheSolver) {
    FixedFunctionContext context;
    EXPECT_FALSE(context.uses_1904_dates());
    EXPECT_EQ(context.now(), 0.0);
    EXPECT_EQ(context.random(), 0.5);
    EXPECT_EQ(context.criterion_formula_matches(0, 0, Array{}, 1), 2);
}

}  // namespace
}  // namespace kg::sheet
