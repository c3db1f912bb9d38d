// What one recalculation pass may spend over all its formulas: steps (each
// formula's own budget bounds one cell, not a sheet of them), the memory its
// results hold, and the cycles it lists. Budgets are lowered here so that a
// small book reaches them; the pass treats them as it treats its defaults.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/stop_request.h"
#include "components/calc/tests/recalc_support.h"

namespace kg::sheet {
namespace {

using test::Book;

std::string budget_cell(char column, int row) { return std::string(1, column) + std::to_string(row); }

// A1:B500 hold numbers; each of C1:C(n) sums both columns (a walk over the
// stored cells, 1,000 cells each).
Book summing_book(int n) {
    Book b;
    for (int r = 1; r <= 500; ++r) {
        b.type(budget_cell('A', r), "1");
        b.type(budget_cell('B', r), "1");
    }
    for (int r = 1; r <= n; ++r) b.type(budget_cell('C', r), "=SUM($A$1:$B$500)");
    return b;
}

TEST(RecalcBudget, APassPastItsStepsEndsInCalcAndSaysSo) {
    Book plenty = summing_book(40);
    plenty.full();
    EXPECT_EQ(plenty.shows({"C1", "C40"}), "1000 1000");
    EXPECT_EQ(plenty.engine.formulas_over_budget, 0u);
    EXPECT_EQ(calculation_budget_status(plenty.engine), "");

    // Room for about ten of the forty sums.
    Book b = summing_book(40);
    b.engine.pass_step_budget = 20'000;
    b.full();
    EXPECT_EQ(b.show("C1"), "1000");
    EXPECT_EQ(b.show("C40"), "#CALC!");
    int summed = 0;
    for (int r = 1; r <= 40; ++r) summed += b.show(budget_cell('C', r)) == "1000";
    EXPECT_GE(summed, 5);
    EXPECT_LE(summed, 11);
    EXPECT_EQ(b.engine.formulas_over_budget, static_cast<std::uint64_t>(40 - summed));
    EXPECT_EQ(calculation_budget_status(b.engine),
              "Calculation stopped: the formulas need more work than one calculation may do (" +
                  std::to_string(40 - summed) + " cells show #CALC!)");

    // A later recalculation within the budget clears the notice.
    b.engine.pass_step_budget = kMaxPassSteps;
    b.full();
    EXPECT_EQ(b.show("C40"), "1000");
    EXPECT_EQ(calculation_budget_status(b.engine), "");
}

// A recalculation nobody wants any more (its document closed) is stopped:
// the formulas left end in #CALC! at once; without the flag set it runs whole.
TEST(RecalcBudget, AStoppedRecalculationSpendsNoMoreSteps) {
    Book b = summing_book(40);
    const auto stop = std::make_shared<std::atomic<bool>>(true);
    b.engine.stop = stop;
    b.full();
    EXPECT_EQ(b.shows({"C1", "C40"}), "#CALC! #CALC!");
    stop->store(false);
    b.full();
    EXPECT_EQ(b.shows({"C1", "C40"}), "1000 1000");
}

// The stop of a recalculation reaches inside one long formula: asked at
// any budget point of its evaluation (here each in turn, the flag set by
// the point's hook as the window would set it then), the formula ends at
// that very point, an array's builder and a walk over its cells included,
// in #CALC! counted as cut short. Cleared, the next calculation gives the
// value in full.
std::atomic<int> g_points{0};
std::atomic<int> g_stop_at_point{0};
std::atomic<std::atomic<bool>*> g_stop_flag{nullptr};
void stop_calculation_at_point(BudgetPoint where) noexcept {
    if (where != BudgetPoint::Formula) return;
    if (g_points.fetch_add(1) + 1 == g_stop_at_point.load()) g_stop_flag.load()->store(true);
}

TEST(RecalcBudget, AStopEndsALongFormulaAtTheBudgetPointWhereItIsAsked) {
    const struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"=SUM(SEQUENCE(350,400))", "9800070000"},  // a builder, then a sum's walk
        {"=MAX(SEQUENCE(350,400)*2)", "280000"},    // arithmetic over the array
        {"=SUM(SEQUENCE(350,400)+SEQUENCE(350,400))", "19600140000"},
    };
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    g_stop_flag = stop.get();
    set_budget_point_hook(stop_calculation_at_point);
    struct HookOff {
        ~HookOff() { set_budget_point_hook(nullptr); }
    } hook_off;
    for (const auto& c : cases) {
        Book b;
        b.type("A1", c.formula);
        b.engine.stop = stop;
        g_points = 0;
        g_stop_at_point = 0;
        b.full();
        ASSERT_EQ(b.show("A1"), c.value) << c.formula;
        const int points = g_points.load();
        // Points inside the builders and walks, not only those of the steps.
        ASSERT_GE(points, 3) << c.formula;
        for (int k = 1; k <= points; ++k) {
            g_points = 0;
            g_stop_at_point = k;
            b.full();
            EXPECT_EQ(b.show("A1"), "#CALC!") << c.formula << " stopped at point " << k;
            EXPECT_EQ(g_points.load(), k) << c.formula << " ran on past point " << k;
            EXPECT_EQ(b.engine.formulas_over_budget, 1u) << c.formula;
            stop->store(false);
        }
        g_stop_at_point = 0;
        b.full();
        EXPECT_EQ(b.show("A1"), c.value) << c.formula;
    }
}

TEST(RecalcBudget, NestedCellsShareThePassBudget) {
    // D1 reads D2, which reads D3, ... each also summing 1,000 cells: the
    // whole chain is one nested evaluation, and the cells waiting on the
    // nested ones count what they spent, so the chain cannot spend a
    // budget per level.
    Book b = summing_book(0);
    const int n = 60;
    for (int r = 1; r < n; ++r) b.type(budget_cell('D', r), "=SUM($A$1:$B$500)+" + budget_cell('D', r + 1));
    b.type(budget_cell('D', n), "=SUM($A$1:$B$500)");
    b.engine.pass_step_budget = 20'000;
    b.full();
    int summed = 0;
    for (int r = 1; r <= n; ++r) summed += b.show(budget_cell('D', r)) != "#CALC!";
    EXPECT_LE(summed, 11);
    EXPECT_EQ(b.show("D1"), "#CALC!");
    EXPECT_GT(b.engine.formulas_over_budget, 0u);
}

// Three whole columns of 20,000 rows (A: 100 texts, B: 7 numbers, C: ones)
// and 200 calls of =SUMIFS($C:$C,$A:$A,`op`Ar,$B:$B,`op`Br) in D down the
// first rows, with a pass budget of 2,000,000 steps: a sixth of the
// 12,000,000 the calls' reads of the columns add up to.
Book three_column_book(const std::string& op) {
    Book b;
    Sheet& sheet = *b.wb.sheet_mut(0);
    const auto put_value = [&](std::uint32_t r, std::uint32_t c, Value v) {
        Cell cell;
        cell.value = std::move(v);
        set_cell_at(sheet, r, c, std::move(cell));
    };
    for (std::uint32_t r = 0; r < 20'000; ++r) {
        put_value(r, 0, Value::text("k" + std::to_string(r % 100)));
        put_value(r, 1, Value::number(r % 7));
        put_value(r, 2, Value::number(1));
    }
    for (int r = 1; r <= 200; ++r)
        b.type(budget_cell('D', r), "=SUMIFS($C:$C,$A:$A," + op + budget_cell('A', r) + ",$B:$B," + op +
                                        budget_cell('B', r) + ")");
    b.engine.pass_step_budget = 2'000'000;
    return b;
}

TEST(RecalcBudget, SharedAreasChargeTheWorkOfTheirLookupsNotTheirCellsAgain) {
    // Each call reads the three kept columns and looks its two criteria up
    // in their indexes: the work is the rows listed, so every call answers.
    // Rows r and s hold the same two keys when r = s mod 700: row r < 400
    // has 29 such rows below 20,000.
    Book shared = three_column_book("");
    shared.full();
    EXPECT_EQ(shared.engine.formulas_over_budget, 0u);
    for (int r = 1; r <= 200; ++r) ASSERT_EQ(shared.show(budget_cell('D', r)), "29") << "D" << r;

    // Ordering criteria no index answers walk every cell of the columns on
    // every call: that work is charged, and the calls past the budget stop.
    Book walking = three_column_book("\">=\"&");
    walking.full();
    EXPECT_EQ(walking.show("D1"), "20000");  // k0 and 0 are the least keys
    EXPECT_EQ(walking.show("D200"), "#CALC!");
    EXPECT_GT(walking.engine.formulas_over_budget, 100u);
}

// A1:A20000 hold 100 keys in turn; D1:D40 each count one key of the column
// (=COUNTIFS($A:$A,"k7")), or with `walking` every key from one on
// (">=k7", which no index answers).
Book counting_book(bool walking) {
    Book b;
    Sheet& sheet = *b.wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 20'000; ++r) {
        Cell cell;
        cell.value = Value::text("k" + std::to_string(r % 100));
        set_cell_at(sheet, r, 0, std::move(cell));
    }
    for (int r = 1; r <= 40; ++r)
        b.type(budget_cell('D', r), "=COUNTIFS($A:$A,\"" + std::string(walking ? ">=" : "") + "k" + std::to_string(r) + "\")");
    return b;
}

TEST(RecalcBudget, APassAsLargeAsItsWorkAnswersEveryCall) {
    // The column is kept after its first read: each later call's read of it
    // is charged what the call walks (the key's 200 cells listed by the
    // index), after the call, so a bound as large as the pass's work answers
    // every call, the last one too, though its read stands for 20,000
    // cells. A pass that walks the column on every call stops at the bound
    // like any other work.
    for (const bool walking : {false, true}) {
        Book plenty = counting_book(walking);
        plenty.full();
        const std::uint64_t work = plenty.engine.steps_spent;
        ASSERT_EQ(plenty.engine.formulas_over_budget, 0u);
        ASSERT_GT(work, 0u);
        ASSERT_EQ(plenty.show("D40"), walking ? "13000" : "200");  // 65 keys from k40 on: k40 to k49, k5, k50 to k59, ..., k99
        const struct {
            std::uint64_t budget;
            std::uint64_t over;  // formulas cut short; ~0 for "some, not all"
        } cases[] = {
            {work + 1, 0},
            {work, 0},
            {work - 1, 1},  // the last charge of the pass goes past the bound
            {work / 2, ~std::uint64_t{0}},
        };
        for (const auto& c : cases) {
            Book b = counting_book(walking);
            b.engine.pass_step_budget = c.budget;
            b.full();
            const std::string where = (walking ? "walking, budget " : "indexed, budget ") + std::to_string(c.budget) +
                                      " of " + std::to_string(work);
            if (c.over == ~std::uint64_t{0}) {
                EXPECT_GT(b.engine.formulas_over_budget, 0u) << where;
                EXPECT_LT(b.engine.formulas_over_budget, 40u) << where;
            } else {
                EXPECT_EQ(b.engine.formulas_over_budget, c.over) << where;
            }
            // Every call answers as without the bound, or shows #CALC!.
            int answered = 0;
            for (int r = 1; r <= 40; ++r) {
                const std::string cell = budget_cell('D', r), shown = b.show(cell);
                if (shown == "#CALC!") continue;
                ++answered;
                EXPECT_EQ(shown, plenty.show(cell)) << where << " at " << cell;
            }
            EXPECT_EQ(static_cast<std::uint64_t>(answered) + b.engine.formulas_over_budget, 40u) << where;
        }
    }
}

TEST(RecalcBudget, ResultsHoldBoundedMemory) {
    // Forty texts of 1,000 characters against a budget of 10,000 bytes: the
    // ones past it end in #CALC!, as the steps' budget ends them.
    Book b;
    for (int r = 1; r <= 40; ++r) b.type(budget_cell('A', r), "=REPT(\"x\",1000)");
    b.engine.pass_result_bytes = 10'000;
    b.full();
    EXPECT_EQ(b.show("A1").size(), 1002u);  // quoted
    EXPECT_EQ(b.show("A10").size(), 1002u);
    EXPECT_EQ(b.show("A11"), "#CALC!");
    EXPECT_EQ(b.show("A40"), "#CALC!");
    EXPECT_EQ(b.engine.formulas_over_budget, 30u);

    // A text a result shares with its cell costs nothing: forty cells each
    // showing one long text stay within the same budget.
    Book shared;
    shared.type("A1", std::string(5'000, 'y'));
    for (int r = 1; r <= 40; ++r) shared.type(budget_cell('B', r), "=$A$1");
    shared.engine.pass_result_bytes = 10'000;
    shared.full();
    EXPECT_EQ(shared.show("B40").size(), 5'002u);
    EXPECT_EQ(shared.engine.formulas_over_budget, 0u);

    // Arrays count their cells.
    Book arrays;
    for (int r = 1; r <= 10; ++r) arrays.type(budget_cell('A', r * 20), "=SEQUENCE(1,100)");
    arrays.engine.pass_result_bytes = 100 * sizeof(Value) * 3;
    arrays.full();
    EXPECT_EQ(arrays.show("A60"), "1");
    EXPECT_EQ(arrays.show("A80"), "#CALC!");
}

TEST(RecalcBudget, ASheetOfMutualReadersListsBoundedCycles) {
    // Every formula of B sums the whole of B: each read meets the others
    // running, a cycle at every one; the pass lists a bounded number and the
    // status names the first.
    Book b;
    for (int r = 1; r <= 300; ++r) b.type(budget_cell('B', r), "=SUM(B:B)+1");
    b.full();
    EXPECT_EQ(b.show("B1"), "#CIRC!");
    ASSERT_FALSE(b.engine.circular_cells.empty());
    EXPECT_LE(b.engine.circular_cells.size(), kMaxCircularCellsListed);
    EXPECT_EQ(circular_reference_status(b.engine, b.wb).rfind("Circular References: Sheet1!B", 0), 0u);
}

// Where an edit's calculation runs follows what it costs, not the cells its
// formulas name: a running total down 10,000 rows goes on from the row
// above and every share of one total reads that total (cheap, here), a
// maximum down a column reads every row above again (left to the caller's
// worker), a large area reads only the sheet's used rows, and ROW of the
// sheet's every row makes a million numbers whatever the sheet holds, and
// exact lookups into one table share its index (approximate ones each read
// the table). The cells left are the ones to run.
TEST(EditWorkBound, TheCalculationLeftToTheWorkerIsTheCostlyOne) {
    constexpr std::uint64_t kBound = 1'000'000;
    const auto column_of = [](const char* formula, int rows) {
        return [formula, rows](Book& b) {
            for (int r = 1; r <= rows; ++r) {
                b.type(budget_cell('A', r), "1");
                std::string f = formula;
                for (std::size_t at = f.find('#'); at != std::string::npos; at = f.find('#'))
                    f.replace(at, 1, std::to_string(r));
                b.type(budget_cell('B', r), f);
            }
        };
    };
    // Twenty readers of one column, a row apart (formulas of their own, no
    // run), the used rows ending at B39 or, with the far cell, past the area.
    const auto twenty_readers = [](const char* formula, bool far_cell) {
        return [formula, far_cell](Book& b) {
            for (int r = 1; r <= 39; r += 2) b.type(budget_cell('B', r), formula);
            if (far_cell) b.type("A60001", "1");
        };
    };
    // 300 lookups of A1 into C1:D5000 (C = row, D = 10 x row), each plus A#:
    // 3 million cells were the table read by each.
    const auto lookups_of_a1 = [column_of](const char* formula) {
        return [fill = column_of(formula, 300)](Book& b) {
            fill(b);
            for (int r = 1; r <= 5000; ++r) {
                b.type(budget_cell('C', r), std::to_string(r));
                b.type(budget_cell('D', r), std::to_string(10 * r));
            }
        };
    };
    const struct {
        const char* what;
        std::function<void(Book&)> fill;
        bool left;
        const char* b_last;  // what the last reader shows once calculated
        const char* last;
    } cases[] = {
        {"a running total", column_of("=SUM($A$1:A#)", 10'000), false, "10001", "B10000"},
        {"a running count", column_of("=COUNT($A$1:A#)+A#", 10'000), false, "10001", "B10000"},
        // 2,000 rows: two million cells read.
        {"a running maximum", column_of("=MAX($A$1:A#)", 2'000), true, "2", "B2000"},
        {"running totals of a product", column_of("=SUM($A$1:A#*2)", 2'000), true, "4002", "B2000"},
        {"a share of one total", column_of("=SUM($A$1:$A$10000)-A#", 10'000), false, "10000", "B10000"},
        {"maxima of a mostly empty column", twenty_readers("=MAX(A2:A60000)+A1", false), false, "2", "B39"},
        {"maxima of a column used to its end", twenty_readers("=MAX(A2:A60000)+A1", true), true, "2", "B39"},
        {"totals of a column used to its end", twenty_readers("=SUM(A2:A60000)+A1", true), false, "2", "B39"},
        {"exact lookups into one table", lookups_of_a1("=VLOOKUP($A$1,$C$1:$D$5000,2,FALSE)+A#"), false, "21", "B300"},
        {"approximate lookups into one table", lookups_of_a1("=VLOOKUP($A$1,$C$1:$D$5000,2,TRUE)+A#"), true, "21", "B300"},
        {"ROW of every row", [](Book& b) { b.type("B1", "=SUMPRODUCT(ROW($1:$1048576)*A1)/1048577"); }, true,
         "1048576", "B1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Book b;
        c.fill(b);
        b.full();
        b.type("A1", "2");
        const std::vector<CellKey> left = recalc_cells_within(b.engine, b.wb, {test::key("A1")}, kBound);
        EXPECT_EQ(!left.empty(), c.left);
        if (!left.empty()) recalc_write_back(b.engine, b.wb, left);
        EXPECT_EQ(b.show(c.last), c.b_last);
    }
}

}  // namespace
}  // namespace kg::sheet
