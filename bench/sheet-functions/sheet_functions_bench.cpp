// Conditional aggregates and exact lookups over 100,000 rows, called through
// the registry as the evaluator calls them. Each benchmark checks its answer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "components/core/value.h"
#include "components/functions/function_call.h"
#include "components/functions/function_registry.h"

namespace {

using namespace kg::sheet;

constexpr std::size_t kRows = 100'000;
const char* const kRegions[] = {"North", "East", "South", "West"};

// Three columns of a sales sheet: region text, product code text "P<i>",
// amount number i % 100.
struct Sheet {
    Value region, product, amount;
    double expected_east_sum = 0;    // amount where region = East and amount >= 50
    double expected_east_count = 0;  // rows where region = East and amount >= 50

    Sheet() {
        Array r, p, a;
        r.rows = p.rows = a.rows = kRows;
        r.cols = p.cols = a.cols = 1;
        for (std::size_t i = 0; i < kRows; ++i) {
            const double amount = static_cast<double>(i % 100);
            r.data.push_back(Value::text(kRegions[i % 4]));
            std::string code = "P";
            code += std::to_string(i);
            p.data.push_back(Value::text(std::move(code)));
            a.data.push_back(Value::number(amount));
            if (i % 4 == 1 && amount >= 50) {
                expected_east_sum += amount;
                expected_east_count += 1;
            }
        }
        region = Value::array(std::move(r));
        product = Value::array(std::move(p));
        amount = Value::array(std::move(a));
    }
};

const Sheet& sheet() {
    static const Sheet s;
    return s;
}

Value call(const char* name, std::vector<EvalArg> args) {
    FixedFunctionContext context;
    return call_worksheet_function(*find_function_descriptor(name), args, context);
}

bool is_number(const Value& v, double expected) { return v.is_number() && v.as_number() == expected; }

void BM_Sumifs(benchmark::State& state) {
    const Sheet& s = sheet();
    for (auto _ : state) {
        Value result = call("SUMIFS", {{s.amount, true}, {s.region, true}, {Value::text("east"), false},
                                       {s.amount, true}, {Value::text(">=50"), false}});
        if (!is_number(result, s.expected_east_sum)) state.SkipWithError("SUMIFS gave a wrong total");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_Sumifs)->Unit(benchmark::kMillisecond);

void BM_Countifs(benchmark::State& state) {
    const Sheet& s = sheet();
    for (auto _ : state) {
        Value result = call("COUNTIFS", {{s.region, true}, {Value::text("E*"), false},
                                         {s.amount, true}, {Value::text(">=50"), false}});
        if (!is_number(result, s.expected_east_count)) state.SkipWithError("COUNTIFS gave a wrong count");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_Countifs)->Unit(benchmark::kMillisecond);

// An exact text match near the end of the column, the slow case of a scan.
void BM_XmatchExact(benchmark::State& state) {
    const Sheet& s = sheet();
    const Value needle = Value::text("p99990");
    for (auto _ : state) {
        Value result = call("XMATCH", {{needle, false}, {s.product, true}});
        if (!is_number(result, 99991)) state.SkipWithError("XMATCH found the wrong row");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_XmatchExact)->Unit(benchmark::kMillisecond);

void BM_VlookupExact(benchmark::State& state) {
    const Sheet& s = sheet();
    Array table;
    table.rows = kRows;
    table.cols = 2;
    for (std::size_t i = 0; i < kRows; ++i) {
        table.data.push_back(s.product.as_array().data[i]);
        table.data.push_back(s.amount.as_array().data[i]);
    }
    const Value table_value = Value::array(std::move(table));
    for (auto _ : state) {
        Value result = call("VLOOKUP", {{Value::text("P99990"), false}, {table_value, true},
                                        {Value::number(2), false}, {Value::boolean(false), false}});
        if (!is_number(result, 90)) state.SkipWithError("VLOOKUP returned the wrong amount");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
}
BENCHMARK(BM_VlookupExact)->Unit(benchmark::kMillisecond);

// The statistics of a whole column's expression, A:A*1 over a sheet whose
// column A holds 10,000 numbers (1 to 1,000, ten times each, unsorted): the
// array holds the 10,000 and stands for 1,048,576 rows, the 1,038,576 zeros
// past the block counted as one run. Argument 0 picks the statistic; with
// argument 1 = 0 the same statistic over the 10,000 numbers alone (A1:A10000)
// gives the cost of the block itself. Each whole-column answer is checked
// against the statistic over the column written out in full, worked out once.
// (Release, a loaded machine: MEDIAN, LARGE and PERCENTILE.INC 124 us over
// the whole column against 108 us over the block, MODE.SNGL 116 against 108,
// STDEV.P 35 against 28, SKEW 44 against 37.)
constexpr std::size_t kFilledRows = 10'000;
constexpr std::uint64_t kColumnRows = 1'048'576;

struct ColumnStatistic {
    const char* name;
    double k;  // the second argument, or none when negative
};
constexpr ColumnStatistic kColumnStatistics[] = {
    {"MEDIAN", -1}, {"STDEV.P", -1}, {"LARGE", 5}, {"PERCENTILE.INC", 0.999}, {"MODE.SNGL", -1}, {"SKEW", -1},
};

Value filled_column(bool whole) {
    Array a{kFilledRows, 1, {}};
    for (std::size_t i = 0; i < kFilledRows; ++i) a.data.push_back(Value::number(static_cast<double>(i * 7919 % 1000 + 1)));
    if (whole) a.tail = ArrayTail{kColumnRows, 1, Value::number(0)};
    return Value::array(std::move(a));
}

std::vector<EvalArg> statistic_args(const ColumnStatistic& statistic, Value column) {
    std::vector<EvalArg> args{{std::move(column), false}};
    if (statistic.k >= 0) args.push_back({Value::number(statistic.k), false});
    return args;
}

void BM_StatisticsOfAWholeColumnExpression(benchmark::State& state) {
    const ColumnStatistic& statistic = kColumnStatistics[state.range(0)];
    const bool whole = state.range(1) != 0;
    const Value column = filled_column(whole);
    Value expected;
    if (whole) {
        Array full{kColumnRows, 1, column.as_array().data};
        full.data.resize(kColumnRows, Value::number(0));
        expected = call(statistic.name, statistic_args(statistic, Value::array(std::move(full))));
    }
    const std::vector<EvalArg> args = statistic_args(statistic, column);
    for (auto _ : state) {
        Value result = call(statistic.name, args);
        // The written-out answer sums a million terms one by one, which
        // rounds at about a million units in the last place.
        const bool right = result.is_number() &&
                           (!whole || std::fabs(result.as_number() - expected.as_number()) <=
                                          1e-9 * std::fmax(1, std::fabs(expected.as_number())));
        if (!right) {
            state.SkipWithError("wrong statistic of the whole column");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(statistic.name);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFilledRows));
}
BENCHMARK(BM_StatisticsOfAWholeColumnExpression)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kColumnStatistics) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Whole columns whose cells past the block change nothing or little, each
// called with the column (a block standing for 1,048,576 rows, the rest
// blank as read) and, with argument 1 = 0, with the block alone: the cost
// the function had before it knew of the cells past a block. NETWORKDAYS
// over ten holidays in H:H, DSUM(H:I, "b", K1:K2) over 50 records and
// ROWS(SORT(H:H)) over 51 cells. Writing the columns out cost a million
// cells a call (debug, 2,000 NETWORKDAYS cells 2.2 s -> 72.9 s, 500 DSUM
// cells 0.48 s -> 66.8 s, 500 ROWS(SORT) cells 0.59 s -> 371 s); the column
// now costs about its block (Release: NETWORKDAYS 0.295 us against 0.281 us
// over the block, DSUM 1.54 against 1.44, ROWS(SORT) 2.98 against 2.58; the
// same formulas in kg-sheet, debug, 2.34 s, 0.51 s and 0.59 s).
// The array builders over 50 values in H and I: ROWS(SORTBY(H:H, I:I)),
// INDEX(TAKE(H:H, 5), 3), ROWS(DROP(H:H, 2)) and COUNTA(FILTER(H:H, H:H>3)).
// SORTBY, TAKE and DROP wrote both columns out; their results now keep the
// rows past the block as a tail (Release: 3.28 us against 2.68 over the
// block, 0.93 against 0.92, 1.06 against 1.04; FILTER, whose include is
// FALSE past the block, kept the block before: 2.27 against 2.02). The same
// in kg-sheet, 500 cells each, Release: SORTBY 42.1 s -> 0.023 s, TAKE
// 7.9 s -> 0.015 s, DROP 36.4 s -> 0.014 s, FILTER 0.018 s before and after;
// COLUMNS(TRANSPOSE(H:H)) 8.3 s -> 0.012 s, ROWS(TOCOL(H:H)) 17.6 s ->
// 0.014 s, ROWS(VSTACK(1, H:H)) 45.8 s -> 0.022 s.
Value blank_tail_column(std::uint64_t cols, std::vector<Value> cells, bool whole) {
    const std::uint64_t rows = cells.size() / cols;
    Array a{rows, cols, std::move(cells)};
    if (whole) a.tail = ArrayTail{kColumnRows, cols, Value{}};
    return Value::array(std::move(a));
}

EvalArg column_arg(Value column) {
    const Array& a = column.as_array();
    const std::uint64_t cut = array_tail_cells(a);
    return EvalArg{std::move(column), true, cut};
}

Value blank_tail_pattern(int pattern, bool whole) {
    if (pattern == 0) {
        std::vector<Value> holidays;
        for (int i = 0; i < 10; ++i) holidays.push_back(Value::number(45007 + 7 * i));
        return call("NETWORKDAYS", {{Value::number(45001), false},
                                    {Value::number(45101), false},
                                    column_arg(blank_tail_column(1, std::move(holidays), whole))});
    }
    if (pattern == 1) {
        std::vector<Value> records{Value::text("a"), Value::text("b")};
        for (int i = 1; i <= 50; ++i) {
            records.push_back(Value::number(3.0 * i));
            records.push_back(Value::number(i));
        }
        Array criteria{2, 1, {Value::text("a"), Value::text(">10")}};
        return call("DSUM", {column_arg(blank_tail_column(2, std::move(records), whole)),
                             {Value::text("b"), false},
                             {Value::array(std::move(criteria)), true}});
    }
    if (pattern == 2) {
        std::vector<Value> cells;
        for (int i = 0; i < 51; ++i) cells.push_back(Value::number(static_cast<double>(i * 37 % 51)));
        const Value sorted = call("SORT", {column_arg(blank_tail_column(1, std::move(cells), whole))});
        return call("ROWS", {{sorted, false}});
    }
    // The array builders over 50 values in H (and keys in I).
    std::vector<Value> h, keys, over_3;
    for (int i = 0; i < 50; ++i) {
        const double x = static_cast<double>(i * 13 % 50);
        h.push_back(Value::number(x));
        keys.push_back(Value::number(static_cast<double>(i * 7 % 50)));
        over_3.push_back(Value::boolean(x > 3));
    }
    const auto column = [&](std::vector<Value> cells) { return column_arg(blank_tail_column(1, std::move(cells), whole)); };
    if (pattern == 3) {
        const Value sorted = call("SORTBY", {column(h), column(keys)});
        return call("ROWS", {{sorted, false}});
    }
    if (pattern == 4) {
        const Value taken = call("TAKE", {column(h), {Value::number(5), false}});
        return call("INDEX", {{taken, false}, {Value::number(3), false}});
    }
    if (pattern == 5) {
        const Value dropped = call("DROP", {column(h), {Value::number(2), false}});
        return call("ROWS", {{dropped, false}});
    }
    // H:H>3 is FALSE past the block.
    Array include{50, 1, std::move(over_3)};
    if (whole) include.tail = ArrayTail{kColumnRows, 1, Value::boolean(false)};
    const Value kept = call("FILTER", {column(h), {Value::array(std::move(include)), false}});
    return call("COUNTA", {{kept, false}});
}

void BM_WholeColumnsPastWhichBlanksChangeLittle(benchmark::State& state) {
    const int pattern = static_cast<int>(state.range(0));
    const bool whole = state.range(1) != 0;
    // The block's answer is the column's but for the row counts of SORT,
    // SORTBY and DROP, which keep the column's rows.
    const Value block = blank_tail_pattern(pattern, false);
    Value expected = block;
    if (whole && (pattern == 2 || pattern == 3)) expected = Value::number(static_cast<double>(kColumnRows));
    if (whole && pattern == 5) expected = Value::number(static_cast<double>(kColumnRows - 2));
    for (auto _ : state) {
        Value result = blank_tail_pattern(pattern, whole);
        if (!result.is_number() || !expected.is_number() || result.as_number() != expected.as_number()) {
            state.SkipWithError("the whole column answers otherwise than expected");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    const char* const labels[] = {"NETWORKDAYS holidays", "DSUM",         "ROWS(SORT)",          "ROWS(SORTBY)",
                                  "INDEX(TAKE)",          "ROWS(DROP)",   "COUNTA(FILTER(H>3))"};
    state.SetLabel(labels[pattern]);
}
BENCHMARK(BM_WholeColumnsPastWhichBlanksChangeLittle)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 6, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Functions of one value or a small result over whole columns of
// expressions (A:A*1: 50 numbers, then zeros, or a fill the pattern names),
// with argument 1 = 0 over the 50-cell blocks alone: XNPV(0.1, A:A*1,
// dates 30 days apart, then a later one), SERIESSUM(0.5, 0, 1, A:A*0+1), INDEX(LINEST(B:B*1, A:A*1), 1),
// MMULT of a whole row by a whole column, TREND(B:B*1, A:A*1, 60) and
// LINEST(B:B*1), its predictors 1, 2, ... counted past the block. Each
// whole-column answer is checked against the function over the columns
// written out in full, worked out once. Writing the columns out cost a
// million cells a call; the column now costs about its block (kg-sheet,
// Release, 500 cells of each formula over 50 values: XNPV 9.6 s -> 0.034 s,
// SERIESSUM 15.9 s -> 0.046 s, INDEX(LINEST) 30.7 s -> 0.034 s,
// INDEX(LINEST(B:B*1)) 23.5 s -> 0.056 s, and the fits nearer the exact
// coefficients than the million sums one by one were; over
// blank-filled columns, which answer #VALUE! or #NUM!, XNPV 1.9 s -> 0.040 s,
// SERIESSUM 0.83 -> 0.038, LINEST 6.0 -> 0.037, FORECAST.ETS 6.3 -> 0.033,
// ARRAYTOTEXT 1.1 -> 0.099, TEXTBEFORE 23.2 -> 0.050; MMULT(TRANSPOSE(A:A),
// A:A) 10.1 s -> 3.0 s, the rest being TRANSPOSE's writing out. Here,
// Release: XNPV 1.46 us over the whole columns against 1.18 us over the
// blocks, SERIESSUM 1.18 against 1.08, LINEST 2.84 against 2.12, MMULT 1.01
// against 0.88, TREND 2.80 against 2.02, LINEST without known_xs 2.15
// against 2.05.)
constexpr std::uint64_t kBlockRows = 50;

Value expression_column(double first, double step, Value fill, bool whole, bool as_row = false) {
    std::vector<Value> cells;
    for (std::uint64_t i = 0; i < kBlockRows; ++i) cells.push_back(Value::number(first + step * static_cast<double>(i)));
    Array a = as_row ? Array{1, kBlockRows, std::move(cells)} : Array{kBlockRows, 1, std::move(cells)};
    if (whole) a.tail = as_row ? ArrayTail{1, kColumnRows, std::move(fill)} : ArrayTail{kColumnRows, 1, std::move(fill)};
    return Value::array(std::move(a));
}

// The pattern's result as one number (the first cell of an array).
double one_value_pattern(int pattern, bool whole, bool written) {
    const auto arg = [&](Value v) {
        if (written && v.is_array() && array_has_tail(v.as_array())) {
            const Array& a = v.as_array();
            Array full = array_grown(a, a.tail.rows, a.tail.cols);
            full.tail = ArrayTail{};
            v = Value::array(std::move(full));
        }
        return EvalArg{std::move(v), false};
    };
    const Value xs = expression_column(1, 1, Value::number(0), whole);
    const Value ys = expression_column(45030, 30, Value::number(0), whole);
    Value result;
    if (pattern == 0) {
        result = call("XNPV", {{Value::number(0.1), false}, arg(xs), arg(expression_column(45030, 30, Value::number(46600), whole))});
    } else if (pattern == 1) {
        result = call("SERIESSUM", {{Value::number(0.5), false}, {Value::number(0), false}, {Value::number(1), false},
                                    arg(expression_column(1, 0, Value::number(1), whole))});
    } else if (pattern == 2) {
        result = call("LINEST", {arg(ys), arg(xs)});
    } else if (pattern == 3) {
        result = call("MMULT", {arg(expression_column(1, 1, Value::number(1), whole, true)),
                                arg(expression_column(2, 0, Value::number(2), whole))});
    } else if (pattern == 4) {
        result = call("TREND", {arg(ys), arg(xs), {Value::number(60), false}});
    } else {
        result = call("LINEST", {arg(ys)});
    }
    if (result.is_array() && !result.as_array().data.empty()) result = result.as_array().data.front();
    return result.is_number() ? result.as_number() : std::nan("");
}

void BM_OneValueFunctionsOverWholeColumns(benchmark::State& state) {
    const int pattern = static_cast<int>(state.range(0));
    const bool whole = state.range(1) != 0;
    const double expected = one_value_pattern(pattern, whole, true);
    for (auto _ : state) {
        const double result = one_value_pattern(pattern, whole, false);
        // Sums of a million terms one by one round at about a million
        // units in the last place; the closed forms add them at once.
        if (!(std::fabs(result - expected) <= 1e-9 * std::fmax(1, std::fabs(expected)))) {
            state.SkipWithError("the whole column answers otherwise than written out");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    const char* const labels[] = {"XNPV", "SERIESSUM", "LINEST", "MMULT", "TREND", "LINEST without known_xs"};
    state.SetLabel(labels[pattern]);
}
BENCHMARK(BM_OneValueFunctionsOverWholeColumns)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Whole rows of two heights paired cell by cell: MOD(1:600, 2:600+7) over a
// sheet whose first three rows hold 1 to 9 in A:C (the second area's
// block two rows of 2 to 7, 7 past it), and SUM(IFNA(..., 1)) of the
// result: the shorter area's missing row is #N/A across the 16,384 columns.
// The result keeps its block and a fill per band of rows (the fills paired
// on 599 rows, #N/A on the last) instead of 9.8 million cells; the answer,
// 24 over the blocks plus 16,384 for the row of #N/A, is checked. Argument
// 0 = 0 over the blocks alone (areas of three and two rows), the cost of
// the blocks themselves. Before, the areas' sizes paired cell by cell were
// written out, 9.8 million cells a formula (kg-sheet exec, Release, one
// cell each beside a few filled cells: 1:600&2:600 0.93 s and 630 MB ->
// 0.01 s and 20 MB, ROWS(1:600&2:600) 0.92 s -> 0.01 s,
// SUM(LEN(1:600&2:600)) 1.39 s and 780 MB for #CALC! (the texts' budget)
// -> 0.01 s for #N/A, ROWS(1:1&1:600) 0.89 s -> 0.01 s,
// COUNT(1:600*2:600) 0.26 s -> 0.00 s, a run of the tool doing nothing
// 0.00 s and 17 MB); here, Release: 1.20 us over the whole rows against
// 0.59 us over the blocks.
constexpr std::uint64_t kSheetColumns = 16'384;

Value rows_of_height(std::uint64_t height, std::uint64_t block_rows, double first, Value fill, bool whole) {
    std::vector<Value> cells;
    for (std::uint64_t i = 0; i < block_rows * 3; ++i) cells.push_back(Value::number(first + static_cast<double>(i)));
    Array a{block_rows, 3, std::move(cells)};
    if (whole) a.tail = ArrayTail{height, kSheetColumns, std::move(fill)};
    return Value::array(std::move(a));
}

void BM_WholeRowsOfTwoHeightsCellByCell(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    const Value taller = rows_of_height(600, 3, 1, Value(), whole);
    const Value shorter = rows_of_height(599, 2, 2, Value::number(7), whole);
    for (auto _ : state) {
        const Value mod = call("MOD", {{taller, false}, {shorter, false}});
        const Value result = call("SUM", {{call("IFNA", {{mod, false}, {Value::number(1), false}}), false}});
        const bool kept_cut = !whole || (mod.is_array() && array_has_tail(mod.as_array()) && mod.as_array().data.size() == 9);
        // Over the blocks alone the shorter area's third row is #N/A too.
        const double expected = whole ? 24 + static_cast<double>(kSheetColumns) : 1 + 2 + 3 + 4 + 5 + 6 + 3;
        if (!kept_cut || !result.is_number() || result.as_number() != expected) {
            state.SkipWithError("the rows of two heights answer otherwise than expected");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(whole ? "whole rows" : "blocks");
}
BENCHMARK(BM_WholeRowsOfTwoHeightsCellByCell)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// INDEX and COUNTIF over whole rows of two heights joined, as 1:600&2:600
// leaves them: a block of 3 x 3 texts and a fill per band of rows past it
// ("" on 599 rows, #N/A on the last) across the 16,384 columns. The
// functions read the bands as they are: INDEX the fill of the band its
// cell lands in, COUNTIF each band as a run of one value; the answers are
// checked. Before, the area was written out first, 9.8 million cells a
// call (kg-sheet eval, Release, beside three filled cells:
// INDEX(1:600&2:600,599,7) 0.24 s and 167 MB -> 0.01 s and 14 MB,
// COUNTIF(1:600&2:600,"") 0.25 s and 167 MB -> 0.01 s and 14 MB, a run
// of the tool on =1 0.00 s and 13 MB).
Value joined_rows_of_two_heights() {
    std::vector<Value> cells;
    for (int i = 0; i < 9; ++i) cells.push_back(Value::text(i % 4 == 0 ? "x" : ""));
    Array a{3, 3, std::move(cells)};
    a.tail = ArrayTail{600, kSheetColumns, Value::text("")};
    a.tail.bands = {{599, Value::text("")}, {600, Value::error(CellError::NA)}};
    return Value::array(std::move(a));
}

void BM_IndexAndCountifOverBandedRows(benchmark::State& state) {
    const Value joined = joined_rows_of_two_heights();
    const bool index = state.range(0) == 0;
    for (auto _ : state) {
        const Value result = index ? call("INDEX", {{joined, false}, {Value::number(600), false}, {Value::number(7), false}})
                                   : call("COUNTIF", {{joined, false}, {Value::text(""), false}});
        // Three "x" in the block; the last row #N/A across the columns.
        const bool right = index ? result.is_error() && result.as_error() == CellError::NA
                                 : is_number(result, 599.0 * kSheetColumns - 3);
        if (!right) {
            state.SkipWithError("the banded rows answer otherwise than expected");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(index ? "INDEX" : "COUNTIF");
}
BENCHMARK(BM_IndexAndCountifOverBandedRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Lookups over a whole column of two heights paired, as A:A&B1:B600000
// leaves it beside 10,000 keys in A: a block of the keys "K1" to "K10000"
// and a fill per band of rows past it ("" down to row 600,000, #N/A below,
// past the shorter area's end). Argument 0 picks the lookup: XMATCH of a
// key that is not there (the block scanned, each band tried once) and
// MATCH of the last key, exact; over the keys "K00001" to "K10000" sorted,
// blank past the block down to row 600,000, XLOOKUP by binary search into
// a whole column of amounts and MATCH approximate. The answers are
// checked. Before, the column was written out first, a million cells a
// call (Release: 8.35 ms, 4.90 ms, 3.34 ms and 4.04 ms; after 109 us,
// 115 us, 0.48 us and 0.30 us).
constexpr std::size_t kKeys = 10'000;

Value keys_column_of_two_heights(bool sorted) {
    std::vector<Value> cells;
    for (std::size_t i = 1; i <= kKeys; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, sorted ? "K%05zu" : "K%zu", i);
        cells.push_back(Value::text(key));
    }
    Array a{kKeys, 1, std::move(cells)};
    const Value first = sorted ? Value() : Value::text("");
    a.tail = ArrayTail{kColumnRows, 1, first};
    a.tail.bands = {{600'000, first}, {kColumnRows, Value::error(CellError::NA)}};
    return Value::array(std::move(a));
}

void BM_LookupsOverAWholeColumnOfTwoHeights(benchmark::State& state) {
    const Value keys = keys_column_of_two_heights(false);
    const Value sorted = keys_column_of_two_heights(true);
    const Value amounts = filled_column(true);
    const auto lookup = state.range(0);
    const char* const labels[] = {"XMATCH not found", "MATCH exact", "XLOOKUP binary", "MATCH approximate"};
    for (auto _ : state) {
        Value result;
        bool right = false;
        switch (lookup) {
            case 0:
                result = call("XMATCH", {{Value::text("K0"), false}, {keys, true}});
                right = result.is_error() && result.as_error() == CellError::NA;
                break;
            case 1:
                result = call("MATCH", {{Value::text("k10000"), false}, {keys, true}, {Value::number(0), false}});
                right = is_number(result, kKeys);
                break;
            case 2:
                result = call("XLOOKUP", {{Value::text("K09999"), false}, {sorted, true}, {amounts, true},
                                          {Value::text("none"), false}, {Value::number(0), false}, {Value::number(2), false}});
                right = is_number(result, static_cast<double>(9998 * 7919 % 1000 + 1));
                break;
            default:
                result = call("MATCH", {{Value::text("K99999"), false}, {sorted, true}});
                right = is_number(result, kKeys);
                break;
        }
        if (!right) {
            state.SkipWithError("the lookup over the column of two heights answered otherwise");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(labels[lookup]);
}
BENCHMARK(BM_LookupsOverAWholeColumnOfTwoHeights)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The cells an array stands for, written out.
Value written_out(const Value& v) {
    const Array& a = v.as_array();
    const auto [rows, cols] = array_grid_shape(a);
    Array out{rows, cols, {}};
    out.data.reserve(rows * cols);
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < cols; ++c) out.data.push_back(array_get_grid(a, r, c));
    return Value::array(std::move(out));
}

// A grid_rows x grid_cols area cut where its sheet's cells end: a block of
// numbers from `first`, blank past it.
Value cut_area(std::uint64_t rows, std::uint64_t cols, std::uint64_t grid_rows, std::uint64_t grid_cols, double first) {
    std::vector<Value> cells;
    for (std::uint64_t i = 0; i < rows * cols; ++i) cells.push_back(Value::number(first + static_cast<double>(i % 97)));
    Array a{rows, cols, std::move(cells)};
    a.tail = ArrayTail{grid_rows, grid_cols, Value()};
    return Value::array(std::move(a));
}

// Cell-by-cell calls over a tall narrow area (20,000 rows by 4 columns,
// 500 rows held) beside a short wide one (40 rows by 200 columns, 50 held),
// as A1:D20000 beside A1:GR40 leave them: the result stands for 4,000,000
// cells. Argument 0 picks MOD of the two or IF choosing between them.
// Both answer what the same call over the cells written out answers
// (checked by their count and sum, worked out once before the runs).
// Before, the areas were written out and the call run on every cell; now
// it runs on a block of 500 x 50 and once per stretch past it (Release,
// load about 14: MOD 155 ms -> 0.91 ms, IF 118 ms -> 0.87 ms, each with the
// checks' count and sum over the result).
void BM_CellByCellOverAreasDifferingBothWays(benchmark::State& state) {
    const Value tall = cut_area(500, 4, 20'000, 4, 1);
    const Value wide = cut_area(40, 50, 40, 200, 2);
    const bool choose = state.range(0) != 0;
    const auto run = [&](const Value& a, const Value& b) {
        return choose ? call("IF", {{a, false}, {b, false}, {Value::number(-1), false}}) : call("MOD", {{a, false}, {b, false}});
    };
    const auto figures = [](const Value& v) {
        const Value shown = call("IFERROR", {{v, false}, {Value::number(0.5), false}});
        return std::pair{call("COUNT", {{v, false}}), call("SUM", {{shown, false}})};
    };
    // Worked out once for each argument: the benchmark is entered several times.
    static std::optional<std::pair<Value, Value>> wants[2];
    if (!wants[choose]) wants[choose] = figures(run(written_out(tall), written_out(wide)));
    const auto& want = *wants[choose];
    for (auto _ : state) {
        const Value result = run(tall, wide);
        const auto got = figures(result);
        const bool kept_cut = result.is_array() && array_has_tail(result.as_array()) &&
                              result.as_array().data.size() <= 500 * 50;
        if (!kept_cut || !values_equal(got.first, want.first) || !values_equal(got.second, want.second)) {
            state.SkipWithError("the areas differing both ways answer otherwise than written out");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(choose ? "IF" : "MOD");
}
BENCHMARK(BM_CellByCellOverAreasDifferingBothWays)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// T.TEST (two samples, equal variances), CHISQ.TEST, XNPV and XIRR over
// whole columns of 1,048,576 rows read with bands (1,000 cells held, then
// one fill down to row 600,000 and another below, as two columns of
// different heights joined leave them). Each answer is checked against the
// same call over the columns written out, worked out once. Before, the
// columns were written out on every call; now their bands are read as runs
// (Release, load about 14: T.TEST 14.6 ms -> 12.1 us, CHISQ.TEST 10.0 ms ->
// 6.6 us, XNPV 54.8 ms -> 15.2 us, XIRR 54.5 s -> 252 us: its solver's
// every step went over a million flows).
Value banded_column(double first, double upper, double lower) {
    std::vector<Value> cells;
    for (int i = 0; i < 1000; ++i) cells.push_back(Value::number(first + i % 13));
    Array a{1000, 1, std::move(cells)};
    a.tail = ArrayTail{kColumnRows, 1, Value::number(upper)};
    a.tail.bands = {{600'000, Value::number(upper)}, {kColumnRows, Value::number(lower)}};
    return Value::array(std::move(a));
}

void BM_TestsAndDatedFlowsOverBandedColumns(benchmark::State& state) {
    const Value x = banded_column(1, 2, 3), y = banded_column(2, 3, 1);
    const Value flows = banded_column(-50, 0.1, 0.2), dates = banded_column(45000, 45100, 45200);
    const char* const names[] = {"T.TEST", "CHISQ.TEST", "XNPV", "XIRR"};
    const auto which = state.range(0);
    const auto run = [&](const Value& a, const Value& b, const Value& c, const Value& d) {
        switch (which) {
            case 0: return call("T.TEST", {{a, true}, {b, true}, {Value::number(2), false}, {Value::number(2), false}});
            case 1: return call("CHISQ.TEST", {{a, true}, {b, true}});
            case 2: return call("XNPV", {{Value::number(0.05), false}, {c, true}, {d, true}});
            default: return call("XIRR", {{c, true}, {d, true}});
        }
    };
    static std::optional<Value> wants[4];
    if (!wants[which]) wants[which] = run(written_out(x), written_out(y), written_out(flows), written_out(dates));
    const Value& want = *wants[which];
    for (auto _ : state) {
        const Value result = run(x, y, flows, dates);
        if (!result.is_number() || !want.is_number() ||
            std::fabs(result.as_number() - want.as_number()) > 1e-9 * std::fmax(1, std::fabs(want.as_number()))) {
            state.SkipWithError("the banded columns answer otherwise than written out");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(names[which]);
}
BENCHMARK(BM_TestsAndDatedFlowsOverBandedColumns)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
