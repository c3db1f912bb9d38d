// Recalculation at volume, each answer checked:
//
// - the workload of `kg-sheet recalc` (A = i, B = A*2+1, C = SUM(B$1:Bi),
//   D = IF(C>1000,C-1000,C), E = VLOOKUP(MOD(i*7,R)+1,A$1:B$R,2,FALSE)) for
//   R = 1,000, 10,000 and 100,000: built and fully calculated, then A1
//   edited on a copy (as an edit transaction does) and recalculated;
// - one edit with a small closure in a workbook of a million cells;
// - 100,000 independent formulas, and a chain of 100,000 formulas;
// - whole columns of a small sheet in a book whose cells reach row 1,000,000,
//   read by SUMPRODUCT and the criteria functions and by the aggregates of
//   expressions over them;
// - a column of SUMIFS over whole columns of a list of 200,000 rows;
// - 20,000 formulas in a book of 500 names, each calling three functions and
//   reading three names (every call asks whether a LAMBDA name stands for
//   the function), fully calculated.
//
// Instructions of the evaluation of the R = 10,000 edit (callgrind, kg-sheet
// recalc): 229 M, 197 M once finished roots return at once and function names
// are looked up without making a key; measured again 202 M, and 191 M once
// whole remainders skip their rounding (the whole edit, both threads: 254 M
// to 242 M). The benchmark's own thread is only part of an edit: the
// evaluation thread did 191 M of the edit's 241 M (callgrind, Release, from
// recalc_cells on), 173 M of 223 M once one-area references, short operator
// chains and moved reference arguments need no heap block; the calling
// thread's 50.0 M became 42.4 M once a sheet's results are written in one
// ordered walk. Then 173.4 M to 146.2 M evaluating and 44.0 M to 39.7 M on
// the calling thread once walks take stored values from the cells in hand,
// a range walk finds its first row by binary search, the lookup index sorts
// a nearly ordered column by insertion and the pass's cells sort by bytes.
// The edit reaches only A1's dependants, but they are 30,001 of the 40,000
// formulas (every C, D and E reads A1 or B1). A repeated edit (both threads,
// RelWithDebInfo): 176.4 M to 128.7 M once a found lookup row answers the
// cell itself, the closure is kept for the same seeds and graph version,
// one-cell references are read at once, running totals read ahead over final
// cells, the pass reads its formula cells in order and a call's registry
// form is found once per name. With numbers, value operators, IF, ROW() and
// MOD taken in direct steps, 95.1 M (Release); 78.8 M once the pass skips
// copies, look-ups and walks it did not need; 72.9 M once a number, truth
// value or error is copied and dropped without a variant's visit, 65.6 M once
// a pass over a filled block finds its cells by row, a few more calls of
// every formula are taken inline and the ordered reader steps to the next row;
// 64.5 M once the write-back finds each cell at the index the pass read it at;
// 59.1 M once an exact VLOOKUP into a reference and the SUM of one reference
// are taken without the node dispatch, the call table and the argument list;
// 58.7 M once the lookup index starts its search where an evenly spread
// column would hold the number (Release, pinned: 20.5-22.2 ms to 17.7-18.2 ms
// at load 10-11). A formula node of 64 bytes instead of 144 (structured
// references and sheet names held out of line): 61.9 M to 61.4 M per edit
// (callgrind, both threads, with the workbook copy), 19.8-21.9 ms to
// 16.7-19.1 ms (Release, pinned, alternated, load 5-13). Tried and left
// out: 48 bytes, with a call's name held in 16 bytes in place of a
// std::string: 61.4 M to 61.5 M per edit, simulated first-level misses
// 1.20 M to 1.15 M, and no time gained (six alternated pairs, load 3-8:
// 14.7-18.6 ms against 15.0-19.4 ms).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "components/calc/recalc/recalc.h"
#include "components/calc/recalc/workload.h"
#include "components/model/formula/parser.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace {

using namespace kg::sheet;

struct Calculated {
    Workbook wb = new_workbook();
    CalcEngine engine;
};

void BM_WorkloadBuildAndCalculate(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        Calculated c;
        fill_recalc_workload(c.wb, rows);
        recalc_full(c.engine, c.wb);
        state.PauseTiming();
        if (const std::string wrong = check_recalc_workload(c.wb, rows, 1); !wrong.empty()) state.SkipWithError(wrong.c_str());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows * 4);
}
BENCHMARK(BM_WorkloadBuildAndCalculate)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A1 edited on a copy of the calculated workload and recalculated, each
// iteration; with `first_edit` the kept closure is forgotten before each
// edit, so every edit walks the graph as the first edit after opening does.
void workload_edit_a1(benchmark::State& state, bool first_edit) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    Calculated base;
    fill_recalc_workload(base.wb, rows);
    recalc_full(base.engine, base.wb);
    std::unique_ptr<Workbook> last;
    for (auto _ : state) {
        if (first_edit) {
            state.PauseTiming();
            base.engine.closure_memo = ClosureMemo{};
            state.ResumeTiming();
        }
        auto edit = std::make_unique<Workbook>(base.wb);
        set_value_keep_style(*edit->sheet_mut(0), 0, 0, Value::number(5));
        recalc_cells(base.engine, *edit, {CellKey{0, 0, 0}});
        state.PauseTiming();
        last = std::move(edit);  // dropped outside the timing
        state.ResumeTiming();
    }
    if (const std::string wrong = check_recalc_workload(*last, rows, 5); !wrong.empty()) state.SkipWithError(wrong.c_str());
    state.SetItemsProcessed(state.iterations() * (rows * 3 + 1));
}

void BM_WorkloadEditA1(benchmark::State& state) { workload_edit_a1(state, false); }
// The evaluation runs on its own thread: the CPU time counts every thread.
BENCHMARK(BM_WorkloadEditA1)->Arg(1000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The first edit after opening, as `kg-sheet recalc` times it (goal 20 ms
// at R = 10,000): the closure is walked every time.
void BM_WorkloadFirstEditA1(benchmark::State& state) { workload_edit_a1(state, true); }
BENCHMARK(BM_WorkloadFirstEditA1)->Arg(10'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// 100,000 rows of ten columns: A..E numbers, F = A+B, G = F*C, H = SUM(Ai:Ei),
// I = G-H, J = IF(I>0,I,-I).
constexpr std::uint32_t kMillionRows = 100'000;

const Calculated& million_cells() {
    static const Calculated* c = [] {
        auto* out = new Calculated;
        Sheet& sheet = *out->wb.sheet_mut(0);
        const char* formulas[] = {"=A1+B1", "=F1*C1", "=SUM(A1:E1)", "=G1-H1", "=IF(I1>0,I1,-I1)"};
        std::vector<Expr> trees;
        for (const char* f : formulas) trees.push_back(parse_formula(f, false).value());
        for (std::uint32_t r = 0; r < kMillionRows; ++r) {
            for (std::uint32_t c = 0; c < 5; ++c) {
                Cell cell;
                cell.value = Value::number(r % 97 + c);
                sheet.cells.set(r, c, std::move(cell));
                sheet.cells.set(r, 5 + c, cell_from_formula(formula_from_expr(offset_relative_refs(trees[c], r, 0))));
            }
        }
        recalc_full(out->engine, out->wb);
        return out;
    }();
    return *c;
}

void BM_MillionCellsOneEdit(benchmark::State& state) {
    const Calculated& base = million_cells();
    CalcEngine engine = base.engine;
    std::unique_ptr<Workbook> last;
    for (auto _ : state) {
        auto edit = std::make_unique<Workbook>(base.wb);
        set_value_keep_style(*edit->sheet_mut(0), 50'000, 2, Value::number(1000));  // C50001
        recalc_cells(engine, *edit, {CellKey{0, 50'000, 2}});
        state.PauseTiming();
        last = std::move(edit);
        state.ResumeTiming();
    }
    // Row 50001: A..E = 45, 46, 1000, 48, 49 (50000 % 97 = 45).
    const Sheet& s = last->sheet(0);
    const double f = 45 + 46, g = f * 1000, h = 45 + 46 + 1000 + 48 + 49, i = g - h;
    const bool ok = cell_value_at(s, 50'000, 6).as_number() == g && cell_value_at(s, 50'000, 9).as_number() == i &&
                    engine.last_formula_count == 4;
    if (!ok) state.SkipWithError("wrong values after the edit");
}
BENCHMARK(BM_MillionCellsOneEdit)->Unit(benchmark::kMillisecond);

// B = ROUND(A*Rate+ABS(Offset),2)+MAX(Bonus,0) down 20,000 rows, the three
// names after 500 others and one of them sheet-local: each row's calls and
// names are looked up among all of them.
void BM_FormulasInABookOfNames(benchmark::State& state) {
    const std::uint32_t n = 20'000;
    Workbook base = new_workbook();
    for (int i = 0; i < 500; ++i)
        base.names.push_back(DefinedName{"Figure" + std::to_string(i), std::nullopt, "=Sheet1!$A$1", "", false});
    base.names.push_back(DefinedName{"Rate", std::nullopt, "=0.5", "", false});
    base.names.push_back(DefinedName{"Offset", 0u, "=-3", "", false});
    base.names.push_back(DefinedName{"Bonus", std::nullopt, "=2", "", false});
    const Expr tree = parse_formula("=ROUND(A1*Rate+ABS(Offset),2)+MAX(Bonus,0)", false).value();
    for (std::uint32_t r = 0; r < n; ++r) {
        Cell a;
        a.value = Value::number(r);
        base.sheet_mut(0)->cells.set(r, 0, std::move(a));
        base.sheet_mut(0)->cells.set(r, 1, cell_from_formula(formula_from_expr(offset_relative_refs(tree, r, 0))));
    }
    for (auto _ : state) {
        Calculated c{base, {}};
        recalc_full(c.engine, c.wb);
        state.PauseTiming();
        if (cell_value_at(c.wb.sheet(0), n - 1, 1).as_number() != 0.5 * (n - 1) + 5) state.SkipWithError("wrong value");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// The evaluation runs on its own threads: the CPU time counts every thread.
BENCHMARK(BM_FormulasInABookOfNames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_IndependentFormulas(benchmark::State& state) {
    const std::uint32_t n = 100'000;
    Workbook base = new_workbook();
    const Expr tree = parse_formula("=A1*2+1", false).value();
    for (std::uint32_t r = 0; r < n; ++r) {
        Cell a;
        a.value = Value::number(r);
        base.sheet_mut(0)->cells.set(r, 0, std::move(a));
        base.sheet_mut(0)->cells.set(r, 1, cell_from_formula(formula_from_expr(offset_relative_refs(tree, r, 0))));
    }
    for (auto _ : state) {
        Calculated c{base, {}};
        recalc_full(c.engine, c.wb);
        state.PauseTiming();
        if (cell_value_at(c.wb.sheet(0), n - 1, 1).as_number() != 2.0 * (n - 1) + 1) state.SkipWithError("wrong value");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_IndependentFormulas)->Unit(benchmark::kMillisecond);

// A1 = 1 and A2..A100000 each the cell above plus one; `reversed` puts the
// chain against the reading order (A1 = A2+1, ..., A100000 = 1), so that the
// first cell evaluated needs every other one.
void BM_Chain(benchmark::State& state) {
    const std::uint32_t n = 100'000;
    const bool reversed = state.range(0) != 0;
    Workbook base = new_workbook();
    const Expr down = parse_formula(reversed ? "=A2+1" : "=A1+1", false).value();
    for (std::uint32_t r = 0; r < n; ++r) {
        const bool end = reversed ? r == n - 1 : r == 0;
        Cell cell;
        if (end) cell.value = Value::number(1);
        else cell = cell_from_formula(formula_from_expr(offset_relative_refs(down, reversed ? r : r - 1, 0)));
        base.sheet_mut(0)->cells.set(r, 0, std::move(cell));
    }
    for (auto _ : state) {
        Calculated c{base, {}};
        recalc_full(c.engine, c.wb);
        state.PauseTiming();
        const Value v = cell_value_at(c.wb.sheet(0), reversed ? 0 : n - 1, 0);
        if (!v.is_number() || v.as_number() != n) state.SkipWithError("wrong chain end");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Chain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A book of a sheet Data of three rows (A: 1, 2, 1; B: 10, 20, 30) and a
// sheet Far with a cell on row 1,000,000, and kWholeColumnRows rows of each
// formula on the first sheet, a column per formula.
constexpr std::uint32_t kWholeColumnRows = 300;
Workbook small_sheet_in_large_book(std::span<const char* const> formulas) {
    Workbook base = new_workbook();
    base.push_sheet(new_sheet("Data"));
    base.push_sheet(new_sheet("Far"));
    const double a[] = {1, 2, 1}, b[] = {10, 20, 30};
    for (std::uint32_t r = 0; r < 3; ++r) {
        Cell x, y;
        x.value = Value::number(a[r]);
        y.value = Value::number(b[r]);
        base.sheet_mut(1)->cells.set(r, 0, std::move(x));
        base.sheet_mut(1)->cells.set(r, 1, std::move(y));
    }
    Cell far;
    far.value = Value::number(1);
    base.sheet_mut(2)->cells.set(999'999, 0, std::move(far));
    for (std::uint32_t c = 0; c < formulas.size(); ++c) {
        const Expr tree = parse_formula(formulas[c], false).value();
        for (std::uint32_t r = 0; r < kWholeColumnRows; ++r)
            base.sheet_mut(0)->cells.set(r, c, cell_from_formula(formula_from_expr(tree)));
    }
    return base;
}

// Calculates the book fully once per iteration and checks every row of each
// formula's column against its answer.
void calculate_whole_columns(benchmark::State& state, std::span<const char* const> formulas,
                             std::span<const double> answers) {
    const Workbook base = small_sheet_in_large_book(formulas);
    for (auto _ : state) {
        Calculated c{base, {}};
        recalc_full(c.engine, c.wb);
        state.PauseTiming();
        const Sheet& s = c.wb.sheet(0);
        bool right = true;
        for (std::uint32_t r = 0; r < kWholeColumnRows && right; ++r) {
            for (std::uint32_t col = 0; col < answers.size() && right; ++col) {
                const Value v = cell_value_at(s, r, col);
                right = v.is_number() && v.as_number() == answers[col];
            }
        }
        if (!right) {
            // The timer stays paused: a skipped run ends here.
            state.SkipWithError("wrong whole-column answer");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWholeColumnRows * formulas.size());
}

// Whole columns of a sheet of three rows in a book where another sheet has
// a cell on row 1,000,000: 300 each of SUMPRODUCT((Data!A:A=1)*Data!B:B),
// SUMIF(Data!A:A,1,Data!B:B) and COUNTIF(Data!A:A,1), fully calculated. A
// whole column is read as far as its own sheet's cells go, and areas of one
// size are lined up only within one operator or call, so the far cell costs
// nothing here (cutting at the book's last row instead made it 1,000 times
// slower).
void BM_WholeColumnsOfSmallSheetInLargeBook(benchmark::State& state) {
    const char* const formulas[] = {"=SUMPRODUCT((Data!A:A=1)*Data!B:B)", "=SUMIF(Data!A:A,1,Data!B:B)",
                                    "=COUNTIF(Data!A:A,1)"};
    const double answers[] = {40, 40, 2};
    calculate_whole_columns(state, formulas, answers);
}
BENCHMARK(BM_WholeColumnsOfSmallSheetInLargeBook)->Unit(benchmark::kMillisecond);

// The aggregates of expressions over the same whole column, 300 each of
// SUM(--(Data!A:A="")), COUNT(1/(Data!A:A="")) and MAX(Data!B:B*(Data!A:A=1)):
// the 1,048,573 blank rows past the block are counted, not read one by one
// (Release, load 20: 0.17 ms of CPU for the 900 formulas, as the three of
// the benchmark above, which read the same column).
void BM_AggregatesOfWholeColumnExpressions(benchmark::State& state) {
    const char* const formulas[] = {"=SUM(--(Data!A:A=\"\"))", "=COUNT(1/(Data!A:A=\"\"))",
                                    "=MAX(Data!B:B*(Data!A:A=1))"};
    const double answers[] = {1'048'573, 1'048'573, 30};
    calculate_whole_columns(state, formulas, answers);
}
BENCHMARK(BM_AggregatesOfWholeColumnExpressions)->Unit(benchmark::kMillisecond);

// Writes `formula` down column `column` of rows 0..calls-1 of the first
// sheet (its references moving with the row) and times full calculations
// of the book, each checked against expected(row).
template <class Expected>
void calculate_formula_column(benchmark::State& state, Workbook& base, const char* formula, std::uint32_t column,
                              std::uint32_t calls, const Expected& expected) {
    Sheet& sheet = *base.sheet_mut(0);
    const Expr tree = parse_formula(formula, false).value();
    for (std::uint32_t r = 0; r < calls; ++r)
        sheet.cells.set(r, column, cell_from_formula(formula_from_expr(offset_relative_refs(tree, r, 0))));
    for (auto _ : state) {
        Calculated c{base, {}};
        recalc_full(c.engine, c.wb);
        state.PauseTiming();
        const Sheet& s = c.wb.sheet(0);
        bool right = true;
        for (std::uint32_t r = 0; r < calls && right; ++r) right = cell_value_at(s, r, column).as_number() == expected(r);
        if (!right) {
            state.SkipWithError("wrong SUMIFS total");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * calls);
}

// A list of 200,000 rows (A = r mod 997, B = 31r mod 101) and 2,000 rows of
// =SUMIFS(A:A,B:B,Bi) beside it, fully calculated: each area is read once
// and its array shared by the calls after (each call read and copied both
// columns before: 19.98 s for the whole kg-sheet convert of such a book,
// 3.14 s once kept), and from the third call each criterion's rows come
// from the kept B:B's index instead of a walk of its 200,000 cells.
void BM_SumifsDownALongList(benchmark::State& state) {
    constexpr std::uint32_t rows = 200'000, calls = 2'000;
    Workbook base = new_workbook();
    Sheet& sheet = *base.sheet_mut(0);
    std::vector<double> totals(101, 0.0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint32_t a = (r + 1) % 997, b = ((r + 1) * 31) % 101;
        Cell x, y;
        x.value = Value::number(a);
        y.value = Value::number(b);
        sheet.cells.set(r, 0, std::move(x));
        sheet.cells.set(r, 1, std::move(y));
        totals[b] += a;
    }
    calculate_formula_column(state, base, "=SUMIFS(A:A,B:B,B1)", 2, calls,
                             [&](std::uint32_t r) { return totals[((r + 1) * 31) % 101]; });
}
BENCHMARK(BM_SumifsDownALongList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 200,000 rows of a text key in mixed case (A, 997 values written "Item"
// or "ITEM"), a number (B = 31r mod 101) and an amount (C), and 2,000 rows
// of =SUMIFS(C:C,A:A,Ai,B:B,Bi) beside them: each call intersects the rows
// of its two criteria, taken from the kept columns' indexes, and is charged
// the rows it looks at against the pass's billion steps, not the columns'
// 600,000 cells again.
void BM_SumifsOfTwoCriteriaDownALongList(benchmark::State& state) {
    constexpr std::uint32_t rows = 200'000, calls = 2'000;
    Workbook base = new_workbook();
    Sheet& sheet = *base.sheet_mut(0);
    std::map<std::pair<std::uint32_t, std::uint32_t>, double> totals;
    for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint32_t a = (r + 1) % 997, b = ((r + 1) * 31) % 101;
        Cell x, y, z;
        x.value = Value::text((r % 2 == 0 ? "Item " : "ITEM ") + std::to_string(a));
        y.value = Value::number(b);
        z.value = Value::number(r % 13);
        sheet.cells.set(r, 0, std::move(x));
        sheet.cells.set(r, 1, std::move(y));
        sheet.cells.set(r, 2, std::move(z));
        totals[{a, b}] += r % 13;
    }
    calculate_formula_column(state, base, "=SUMIFS(C:C,A:A,A1,B:B,B1)", 3, calls,
                             [&](std::uint32_t r) { return totals[{(r + 1) % 997, ((r + 1) * 31) % 101}]; });
}
BENCHMARK(BM_SumifsOfTwoCriteriaDownALongList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
