// Goal seek and data tables: the search's stopping rules, the argument
// errors, the written snapshot and what the document keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/engine/cmd/whatif/whatif_commands.h"
#include "components/engine/cmd/whatif/tests/whatif_fixture.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using namespace whatiftest;

// Drives data.goalSeek and data.dataTable through their JSON arguments, and calls goal_seek_solve
// directly where the trial points or the number of evaluations matter. The set_calc helper swaps
// in a copy of the workbook with other iteration settings, since the goal seek command takes its
// limits from there; it must run before the command it is meant to affect. Stopping rules each get
// a fresh book, because a search writes its answer into the changing cell and would move the next
// start. The table tests compare written values, the reported mode and the cell count.
void set_calc(Engine& engine, std::uint32_t max_iterations, double max_change) {
    auto wb = std::make_shared<Workbook>(*engine.active_document()->workbook);
    wb->calc.max_iterations = max_iterations;
    wb->calc.max_change = max_change;
    engine.active_document()->workbook = wb;
}

TEST(GoalSeek, FindsTheSquareRootAndWritesIt) {
    Engine engine = book({{"B1", "2"}, {"B2", "=B1*B1"}});
    const CmdResult r = run(engine, "data.goalSeek", R"({"set":"B2","to":9,"changing":"B1"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_TRUE((*r)["converged"].get<bool>());
    // The search stops on the formula's result, not on x. Near 3 the square changes about six
    // times as fast as x, so a result within 0.001 of 9 puts x within about 0.0002 of 3.
    EXPECT_NEAR((*r)["value"].get<double>(), 3.0, 1e-3);
    EXPECT_NEAR((*r)["result"].get<double>(), 9.0, 1e-3);
    EXPECT_NEAR(at(engine, "B1").as_number(), 3.0, 1e-3);
    // One undo step takes it back.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(at(engine, "B1").as_number(), 2.0);
}

TEST(GoalSeek, StoppingRules) {
    {  // already at the target: no iteration, the value written back as it was
        Engine engine = book({{"B1", "3"}, {"B2", "=B1*B1"}});
        // The target is given as the text "9" here and is accepted like a number.
        const CmdResult r = run(engine, "data.goalSeek", R"({"set":"B2","to":"9","changing":"B1"})");
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ((*r)["iterations"], 0);
        EXPECT_TRUE((*r)["converged"].get<bool>());
        EXPECT_EQ(at(engine, "B1").as_number(), 3.0);
    }
    {  // one iteration allowed: two evaluations, 1 iteration
        Engine engine = book({{"B1", "2"}, {"B2", "=B1*B1"}});
        set_calc(engine, 1, 0.001);
        const CmdResult r = run(engine, "data.goalSeek", R"({"set":"B2","to":9,"changing":"B1"})");
        ASSERT_TRUE(r.ok());
        EXPECT_EQ((*r)["iterations"], 1);
        EXPECT_FALSE((*r)["converged"].get<bool>());
        // The second trial lies 1 % above the start: 2 * 1.01 = 2.02. Its square, 4.0804, is
        // nearer to 9 than 4 is, so 2.02 is kept although the search didn't converge.
        EXPECT_EQ((*r)["value"].get<double>(), 2.02);  // the better of 2 and 2.02
    }
    {  // unreachable target: no bracket, bounded, best point written
        Engine engine = book({{"B1", "2"}, {"B2", "=B1*B1"}});
        // A square can't go below 0, so the distance to -1 is at least 1 and the search has to end
        // by some other rule than reaching the target.
        set_calc(engine, 300, 0);
        const CmdResult r = run(engine, "data.goalSeek", R"({"set":"B2","to":-1,"changing":"B1"})");
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE((*r)["converged"].get<bool>());
        EXPECT_LE((*r)["iterations"].get<std::uint32_t>(), 300u);
        // A tolerance of 0 asks for equality: the value reported is the very one written to the
        // cell.
        EXPECT_NEAR(at(engine, "B1").as_number(), (*r)["value"].get<double>(), 0);
    }
    {  // an error at every trial: the start value is written back
        Engine engine = book({{"B1", "5"}, {"B2", "=1/0+B1"}});
        const CmdResult r = run(engine, "data.goalSeek", R"({"set":"B2","to":1,"changing":"B1"})");
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE((*r)["converged"].get<bool>());
        // Errors don't end the search early; it uses up the 100 iterations a new book allows, then
        // reports the error text in place of a number.
        EXPECT_EQ((*r)["iterations"], 100);
        EXPECT_EQ((*r)["result"], "#DIV/0!");
        EXPECT_EQ(at(engine, "B1").as_number(), 5.0);
    }
}

// The solver works on the difference from the target, so the function below is zero where 3x + 7 =
// 22, at x = 5. One percent of a zero start would be no step at all, so the second trial is 0.01.
TEST(GoalSeek, StartsAtZeroForEmptyOrTextCells) {
    std::vector<double> tried;
    const auto f = [&](double x) {
        tried.push_back(x);
        return 3 * x + 7 - 22;
    };
    const GoalSeekOutcome out = goal_seek_solve(0, f, 100, 0.001);
    ASSERT_GE(tried.size(), 2u);
    EXPECT_EQ(tried[0], 0.0);
    EXPECT_EQ(tried[1], 0.01);
    EXPECT_TRUE(out.converged);
    EXPECT_NEAR(out.x, 5.0, 1e-3);
    // B1 starts as text, which the command treats as a start of 0. The formula guards against text
    // itself, and 4 * 2 = 8 gives the expected root.
    Engine engine = book({{"B1", "abc"}, {"B2", "=IF(ISNUMBER(B1),B1,0)*2"}});
    const CmdResult r = run(engine, "data.goalSeek", R"({"set":"B2","to":8,"changing":"B1"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_NEAR(at(engine, "B1").as_number(), 4.0, 1e-3);
}

TEST(GoalSeek, SolverLimitsAndNonFiniteCandidates) {
    std::size_t calls = 0;
    const auto never = [&](double) {
        ++calls;
        return std::numeric_limits<double>::quiet_NaN();
    };
    // A NaN start is replaced by 0, and the 50,000 iterations asked for are cut to 10,000. The
    // function is called once more than that, for the start point.
    const GoalSeekOutcome nan = goal_seek_solve(std::nan(""), never, 50'000, -1);
    EXPECT_EQ(nan.x, 0.0);
    EXPECT_FALSE(nan.converged);
    EXPECT_EQ(nan.iterations, 10'000u);
    EXPECT_EQ(calls, 10'001u);
    // A root behind a bracket found by the secant steps: bisection closes in.
    const auto step = [](double x) { return x < 1.5 ? -1.0 : 1.0; };
    const GoalSeekOutcome jump = goal_seek_solve(0, step, 10'000, 0.001);
    // The function jumps from -1 to 1 at 1.5 and is never within 0.001 of zero, so no point can
    // converge. The search must notice that the bracket can't usefully shrink further and stop
    // before its limit.
    EXPECT_FALSE(jump.converged);
    EXPECT_LT(jump.iterations, 10'000u);
}

TEST(GoalSeek, ArgumentErrors) {
    Engine engine = book({{"B1", "2"}, {"B2", "=B1*B1"}, {"B3", "7"}});
    // The first six cases fail on the arguments alone and name the command. The last two depend on
    // the cells: B3 holds the constant 7, so it can't be the set cell, and B2 holds a formula, so
    // it can't be the changing one.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"to":9,"changing":"B1"})", "invalid parameters for `data.goalSeek`: missing `set`"},
        {R"({"set":"B2","to":9})", "invalid parameters for `data.goalSeek`: missing `changing`"},
        {R"({"set":"B5:B6","to":9,"changing":"B1"})", "invalid parameters for `data.goalSeek`: `set` is not a cell: `B5:B6`"},
        {R"({"set":"Nope!B2","to":9,"changing":"B1"})", "invalid parameters for `data.goalSeek`: no sheet named `Nope`"},
        {R"({"set":"B2","to":"nine","changing":"B1"})", "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {R"({"set":"B2","changing":"B1"})", "invalid parameters for `data.goalSeek`: `to` must be a number"},
        {R"({"set":"B3","to":9,"changing":"B1"})", "Cell must contain a formula."},
        {R"({"set":"B2","to":9,"changing":"B2"})", "Cell must contain a value."},
    };
    const SharedWorkbook before = engine.active_document()->workbook;
    for (const auto& [args, text] : cases) {
        const CmdResult r = run(engine, "data.goalSeek", args);
        EXPECT_EQ(error_text(r), text) << args;
    }
    EXPECT_EQ(engine.active_document()->workbook, before);
    // References may carry a sheet name in any case and dollar signs. The refusals above left B1
    // at 2, so this is an ordinary search for 3.5, whose square is 12.25.
    const CmdResult sheet_qualified = run(engine, "data.goalSeek", R"({"set":"Sheet1!$B$2","to":12.25,"changing":"sheet1!B1"})");
    ASSERT_TRUE(sheet_qualified.ok()) << error_text(sheet_qualified);
    EXPECT_NEAR(at(engine, "B1").as_number(), 3.5, 1e-3);
}

TEST(DataTable, OneVariableColumnTableIsASnapshot) {
    Engine engine = book({{"B1", "1"}, {"D1", "=B1*10"}, {"C2", "1"}, {"C3", "2"}, {"C4", "3"}, {"D3", "=5*5"}});
    // Each of C2:C4 is put into B1 in turn and the value of D1 is written beside it. The empty
    // rowInput counts as not given, which makes this a column table.
    const CmdResult r = run(engine, "data.dataTable", R"({"range":"C1:D4","columnInput":"B1","rowInput":""})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, (kg::Json{{"cells", 3}, {"mode", "column"}, {"range", "D2:D4"}, {"static", true}}));
    EXPECT_EQ(at(engine, "D2").as_number(), 10.0);
    // D3 held =5*5 before; it now has 2 * 10 = 20 as a plain value, its formula gone.
    EXPECT_EQ(at(engine, "D3").as_number(), 20.0);
    EXPECT_EQ(at(engine, "D4").as_number(), 30.0);
    EXPECT_EQ(at(engine, "B1").as_number(), 1.0);
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).cells.get(2, 3)->formula, nullptr);
    // With B1 at 7 the formula in D1 would give 70, yet D2 keeps 10: the table body isn't
    // recalculated when the input cell changes later.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":"7"})").ok());
    EXPECT_EQ(at(engine, "D2").as_number(), 10.0);
}

TEST(DataTable, TwoVariableAndRowTables) {
    Engine engine = book({{"B1", "0"}, {"B2", "0"}, {"D1", "=B1+B2"}, {"E1", "1"}, {"F1", "2"}, {"D2", "10"}, {"D3", "20"}});
    // The top edge E1:F1 goes into B1 and the left edge D2:D3 into B2, with the formula in the
    // corner D1. So F2 is 2+10 = 12 and E3 is 1+20 = 21.
    const CmdResult two = run(engine, "data.dataTable", R"({"range":"D1:F3","rowInput":"B1","columnInput":"B2"})");
    ASSERT_TRUE(two.ok()) << error_text(two);
    EXPECT_EQ((*two)["mode"], "twoVariable");
    EXPECT_EQ(at(engine, "E2").as_number(), 11.0);
    EXPECT_EQ(at(engine, "F2").as_number(), 12.0);
    EXPECT_EQ(at(engine, "E3").as_number(), 21.0);
    EXPECT_EQ(at(engine, "F3").as_number(), 22.0);
    // A text edge value goes into the input cell; the formula's error is written.
    Engine text = book({{"A1", "1"}, {"B2", "x"}, {"C2", "4"}, {"A3", "=A1*2"}});
    // In a row table the inputs run along the top, B2:C2, and the formula stands at the left in
    // A3. The text "x" times 2 gives #VALUE!, and 4 times 2 gives 8.
    const CmdResult row = run(text, "data.dataTable", R"({"range":"A2:C3","rowInput":"A1"})");
    ASSERT_TRUE(row.ok()) << error_text(row);
    EXPECT_EQ((*row)["mode"], "row");
    EXPECT_EQ(at(text, "B3").as_error(), CellError::Value);
    EXPECT_EQ(at(text, "C3").as_number(), 8.0);
}

TEST(DataTable, ArgumentErrorsAndLimits) {
    Engine engine = book({{"B1", "1"}, {"D1", "=B1*10"}});
    // The first row and column are edges, so A1:B100002 has a body of 100,001 cells, one too many.
    // An input cell inside the table's own range is refused, even when the other input cell lies
    // outside it.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"columnInput":"B1"})", "invalid parameters for `data.dataTable`: missing `range`"},
        {R"({"range":"C1:D4"})", "invalid parameters for `data.dataTable`: give `rowInput`, `columnInput` or both"},
        {R"({"range":"C1:D4","rowInput":"B1:B2"})", "invalid parameters for `data.dataTable`: `rowInput` is not a cell: `B1:B2`"},
        {R"({"range":"C1:F1","rowInput":"B1"})", "invalid parameters for `data.dataTable`: the table needs at least two rows and two columns"},
        {R"({"range":"A1:B100002","rowInput":"D1"})", "invalid parameters for `data.dataTable`: the table body is too large (100000 cells max)"},
        {R"({"range":"B1:D4","rowInput":"C1"})", "Input cell reference is not valid."},
        {R"({"range":"C1:D4","rowInput":"Z1","columnInput":"D4"})", "Input cell reference is not valid."},
    };
    for (const auto& [args, text] : cases) EXPECT_EQ(error_text(run(engine, "data.dataTable", args)), text) << args;
}

TEST(DataTable, TwoByTwoAndTheLargestBody) {
    Engine engine = book({{"B1", "1"}, {"D1", "=B1+1"}, {"C2", "5"}});
    const CmdResult small = run(engine, "data.dataTable", R"({"range":"C1:D2","columnInput":"B1"})");
    ASSERT_TRUE(small.ok()) << error_text(small);
    // Two by two is the smallest table allowed: its body is the single cell D2, where 5 put into
    // B1 gives 6.
    EXPECT_EQ((*small)["cells"], 1);
    EXPECT_EQ(at(engine, "D2").as_number(), 6.0);
    // 100,000 body cells: 8 rows by 12,500 columns, one evaluation a row.
    const CmdResult big = run(engine, "data.dataTable", R"({"range":"F1:RLZ9","columnInput":"B1"})");
    ASSERT_TRUE(big.ok()) << error_text(big);
    // This sits exactly on the limit. The edges of this range are empty, and the body cells are
    // counted all the same.
    EXPECT_EQ((*big)["cells"], 100000);
}

}  // namespace
}  // namespace kg::sheet
