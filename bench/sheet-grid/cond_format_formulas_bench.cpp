// A screen of cells (60 rows x 20 columns) under three rule formulas over
// 200,000 numbers (10,000 rows by 20 columns) in a book of 500 defined
// names, drawn as the grid draws a frame: each rule's formula moved to
// every cell, its calls that read no position (an average, a maximum and a
// standard deviation over the numbers) taken as constants beside what the
// cell's own references give and a call of the clock:
//   AND(A1>AVERAGE($A$1:$T$10000),A1<TODAY())      bold
//   A1 > MAX($A:$A)*Limit (a cell-value rule)      italic
//   A1<=STDEV($A$1:$T$10000)+B1                    struck through
// The first frame works the calls out (a view's first frame after an edit,
// a printed page); the later frames take the values the view keeps for the
// book it shows. Each frame counts the cells of each look against the
// same figures worked out here.
// Release, median of five, load about 20 on the shared machine: 17.7 ms a
// first frame and 15.5 ms a kept one when each cell printed its moved
// formula, read it again and looked its calls up (every defined name
// compared with each function's); 4.2 and 2.5 ms with each rule formula
// read once for the book shown, its fixed calls put in as constants, and
// moved to each cell as a tree. Most of what is left is the evaluator's
// look-up of the names (AND and TODAY are asked whether a name takes them,
// Limit is found among the 500).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "components/calc/condformat/conditional_format.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace {

using namespace kg;
using namespace kg::sheet;

constexpr std::uint32_t kRows = 10'000;
constexpr std::uint32_t kCols = 20;
constexpr std::uint32_t kScreenTop = 5'000;
constexpr std::uint32_t kScreenRows = 60;
constexpr std::size_t kNames = 500;

double number_at(std::uint32_t r, std::uint32_t c) { return (r * 7919 + c * 31) % 1000; }

CondFormat rule_over_numbers(std::uint32_t priority) {
    CondFormat format;
    format.ranges = {RangeRef{{0, 0}, {kRows - 1, kCols - 1}}};
    format.priority = priority;
    return format;
}

const std::shared_ptr<const Workbook>& formula_rules_book() {
    static const std::shared_ptr<const Workbook> wb = [] {
        Workbook book = new_workbook();
        Sheet& s = *book.sheet_mut(0);
        for (std::uint32_t r = 0; r < kRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c) s.cells.set(r, c, Cell{Value::number(number_at(r, c)), nullptr, 0});
        for (std::size_t i = 0; i + 1 < kNames; ++i)
            book.names.push_back(DefinedName{"Figure" + std::to_string(i), std::nullopt, "=Sheet1!$A$1", "", false});
        book.names.push_back(DefinedName{"Limit", std::nullopt, "=0.5", "", false});
        CondFormat average = rule_over_numbers(1);
        average.rule.kind = CfRuleKind::Expression;
        average.rule.formula = "AND(A1>AVERAGE($A$1:$T$10000),A1<TODAY())";
        average.rule.style.font.bold = true;
        CondFormat most = rule_over_numbers(2);
        most.rule.kind = CfRuleKind::CellIs;
        most.rule.op = CfOperator::Greater;
        most.rule.a = "MAX($A:$A)*Limit";
        most.rule.style.font.italic = true;
        CondFormat spread = rule_over_numbers(3);
        spread.rule.kind = CfRuleKind::Expression;
        spread.rule.formula = "A1<=STDEV($A$1:$T$10000)+B1";
        spread.rule.style.font.strike = true;
        s.cond_formats = {std::move(average), std::move(most), std::move(spread)};
        return std::make_shared<const Workbook>(std::move(book));
    }();
    return wb;
}

struct Looks {
    std::size_t bold = 0, italic = 0, struck = 0;
    bool operator==(const Looks&) const = default;
};

// The screen's looks from the figures themselves.
Looks expected_looks() {
    double sum = 0, most = 0;
    for (std::uint32_t r = 0; r < kRows; ++r) {
        most = std::fmax(most, number_at(r, 0));
        for (std::uint32_t c = 0; c < kCols; ++c) sum += number_at(r, c);
    }
    const double n = double{kRows} * kCols, mean = sum / n;
    double squares = 0;
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) squares += (number_at(r, c) - mean) * (number_at(r, c) - mean);
    const double stdev = std::sqrt(squares / (n - 1));
    Looks looks;
    for (std::uint32_t r = kScreenTop; r < kScreenTop + kScreenRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) {
            const double v = number_at(r, c), right = c + 1 < kCols ? number_at(r, c + 1) : 0;
            looks.bold += v > mean;
            looks.italic += v > most * 0.5;
            looks.struck += v <= stdev + right;
        }
    return looks;
}

void draw_formula_rules(benchmark::State& state, bool kept) {
    const std::shared_ptr<const Workbook>& wb = formula_rules_book();
    static const Looks expected = expected_looks();
    CfCoverCache covers;
    for (auto _ : state) {
        if (kept) cf_keep_values_for(covers, wb);
        CfStatsCache cache;
        cache.kept = &covers;
        Looks looks;
        for (std::uint32_t r = kScreenTop; r < kScreenTop + kScreenRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c) {
                const auto o = render_conditional_formats(cache, *wb, 0, r, c, 46'000.5);
                if (!o || !o->style) continue;
                looks.bold += o->style->font.bold;
                looks.italic += o->style->font.italic;
                looks.struck += o->style->font.strike;
            }
        if (!(looks == expected)) {
            std::fprintf(stderr, "looks %zu/%zu/%zu, expected %zu/%zu/%zu\n", looks.bold, looks.italic, looks.struck,
                         expected.bold, expected.italic, expected.struck);
            std::abort();
        }
        benchmark::DoNotOptimize(looks);
    }
}
void BM_ScreenUnderFormulaRules(benchmark::State& state) { draw_formula_rules(state, false); }
BENCHMARK(BM_ScreenUnderFormulaRules)->Unit(benchmark::kMillisecond);
void BM_ScreenUnderFormulaRulesKept(benchmark::State& state) { draw_formula_rules(state, true); }
BENCHMARK(BM_ScreenUnderFormulaRulesKept)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
