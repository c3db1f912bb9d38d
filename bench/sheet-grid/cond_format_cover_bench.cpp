// A screen of cells (60 rows x 30 columns) under one conditional format
// whose ranges a paste with skipped blanks broke into 100,000 single cells
// (every other cell of rows 1 to 6,667), drawn as the grid draws a frame:
// a fresh cache, then every cell's overlay; with the rule's cover built in
// the frame and kept from an earlier one. Beside them the same screen asked
// of the rule range by range, as every drawn cell was before the covers.
// Goal: a frame with the kept cover well under a millisecond (Release).
// Then a colour scale, a scale through the median and a top-tenth rule
// over a million cells under the same screen, and the screen under the same
// cells each a rule of its own (100,000 rules, as a copied one-cell format
// leaves them). Last, the screen under a rule over the whole sheet whose
// formula sums a whole column.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "components/calc/condformat/conditional_format.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace {

using namespace kg;
using namespace kg::sheet;

constexpr std::uint32_t kRuleRows = 6667;
constexpr std::uint32_t kCols = 30;
constexpr std::uint32_t kScreenTop = 3000;
constexpr std::uint32_t kScreenRows = 60;
constexpr std::size_t kCoveredOnScreen = kScreenRows * kCols / 2;

bool covered(std::uint32_t row, std::uint32_t col) { return (row + col) % 2 == 0; }

Workbook fragmented_rule_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRuleRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) s.cells.set(r, c, Cell{Value::number(r + c), nullptr, 0});
    CondFormat rule;
    rule.rule.kind = CfRuleKind::Expression;
    rule.rule.formula = "TRUE";
    rule.rule.style.font.bold = true;
    for (std::uint32_t r = 0; r < kRuleRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c)
            if (covered(r, c)) rule.ranges.push_back(RangeRef::cell({r, c}));
    s.cond_formats.push_back(std::move(rule));
    return wb;
}

void check(std::size_t found, std::size_t expected, const char* what) {
    if (found == expected) return;
    std::fprintf(stderr, "%s: %zu cells, expected %zu\n", what, found, expected);
    std::abort();
}

// Frame after frame: a fresh cache over the kept one when `kept`, then every
// cell's overlay, `expected` of them answering `counts`.
template <class Counts>
void draw_frames(benchmark::State& state, const Workbook& wb, bool kept, Counts counts, std::size_t expected,
                 const char* what) {
    CfCoverCache covers;
    for (auto _ : state) {
        CfStatsCache cache;
        if (kept) cache.kept = &covers;
        std::size_t found = 0;
        for (std::uint32_t r = kScreenTop; r < kScreenTop + kScreenRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c)
                if (counts(render_conditional_formats(cache, wb, 0, r, c, 0.0))) ++found;
        check(found, expected, what);
        benchmark::DoNotOptimize(found);
    }
}

// `kept`: the view keeps the rule's cover between frames (the window's
// frames after the first); else each frame builds it (the first frame after
// the rule changed, and every printed page).
void draw_screen(benchmark::State& state, bool kept) {
    const Workbook wb = fragmented_rule_book();
    draw_frames(state, wb, kept, [](const std::optional<CfOverlay>& o) { return o.has_value(); }, kCoveredOnScreen, "drawn");
}
void BM_ScreenUnderFragmentedRule(benchmark::State& state) { draw_screen(state, false); }
BENCHMARK(BM_ScreenUnderFragmentedRule)->Unit(benchmark::kMillisecond);
void BM_ScreenUnderFragmentedRuleKept(benchmark::State& state) { draw_screen(state, true); }
BENCHMARK(BM_ScreenUnderFragmentedRuleKept)->Unit(benchmark::kMillisecond);

// Each covered cell a rule of its own: a frame (or a printed page) finds a
// cell's rules by its band of rows (Release: 1,637 ms a frame when every
// cell asked all 100,000 rules, 3.95 ms with the rules found by row, the
// index built in the frame).
void BM_ScreenUnderManyOneCellRules(benchmark::State& state) {
    Workbook wb = fragmented_rule_book();
    Sheet& s = *wb.sheet_mut(0);
    CondFormat one = s.cond_formats.front();
    std::vector<RangeRef> cells = std::move(one.ranges);
    s.cond_formats.clear();
    for (const RangeRef& cell : cells) {
        one.ranges = {cell};
        s.cond_formats.push_back(one);
    }
    draw_frames(state, wb, false, [](const std::optional<CfOverlay>& o) { return o.has_value(); }, kCoveredOnScreen,
                "drawn under one-cell rules");
}
BENCHMARK(BM_ScreenUnderManyOneCellRules)->Unit(benchmark::kMillisecond);

void BM_ScreenRangeByRange(benchmark::State& state) {
    const Workbook wb = fragmented_rule_book();
    const CondFormat& rule = wb.sheet(0).cond_formats.front();
    for (auto _ : state) {
        std::size_t found = 0;
        for (std::uint32_t r = kScreenTop; r < kScreenTop + kScreenRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c)
                if (std::any_of(rule.ranges.begin(), rule.ranges.end(),
                                [&](const RangeRef& x) { return x.contains({r, c}); }))
                    ++found;
        check(found, kCoveredOnScreen, "range by range");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScreenRangeByRange)->Unit(benchmark::kMillisecond);

// A colour scale over 1,000,000 numbers (33,334 rows by 30 columns) under
// the same screen, frame after frame: its figures (the smallest and largest
// number) gathered over all its cells in each frame, as every frame did
// before the view kept them, and kept from an earlier frame. Beside it the
// same cells under a scale through their median and under a top 10 percent
// rule, whose figures need an order statistic of the million numbers.
constexpr std::uint32_t kScaleRows = 33334;

double scale_number(std::uint32_t r, std::uint32_t c) { return (r * 7919 + c) % 1000; }

Workbook million_numbers_under(CfRule rule) {
    Workbook book = new_workbook();
    Sheet& s = *book.sheet_mut(0);
    for (std::uint32_t r = 0; r < kScaleRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) s.cells.set(r, c, Cell{Value::number(scale_number(r, c)), nullptr, 0});
    CondFormat format;
    format.rule = std::move(rule);
    format.ranges = {RangeRef{{0, 0}, {kScaleRows - 1, kCols - 1}}};
    s.cond_formats.push_back(std::move(format));
    return book;
}

CfValue threshold(CfValue::Kind kind, double number = 0) {
    CfValue v;
    v.kind = kind;
    v.number = number;
    return v;
}

const Workbook& color_scale_book() {
    static const Workbook wb = [] {
        CfRule rule;
        rule.kind = CfRuleKind::ColorScale;
        rule.stops = {{CfValue{}, Color::from_rgb(0xFFFFFF)}, {threshold(CfValue::Kind::Max), Color::from_rgb(0xF8696B)}};
        return million_numbers_under(std::move(rule));
    }();
    return wb;
}

const Workbook& median_scale_book() {
    static const Workbook wb = [] {
        CfRule rule;
        rule.kind = CfRuleKind::ColorScale;
        rule.stops = {{threshold(CfValue::Kind::Min), Color::from_rgb(0x63BE7B)},
                      {threshold(CfValue::Kind::Percentile, 50), Color::from_rgb(0xFFEB84)},
                      {threshold(CfValue::Kind::Max), Color::from_rgb(0xF8696B)}};
        return million_numbers_under(std::move(rule));
    }();
    return wb;
}

const Workbook& top_tenth_book() {
    static const Workbook wb = [] {
        CfRule rule;
        rule.kind = CfRuleKind::Top10;
        rule.rank = 10;
        rule.percent = true;
        rule.style.font.bold = true;
        return million_numbers_under(std::move(rule));
    }();
    return wb;
}

// The screen's cells among the top tenth of the million numbers, found
// once by sorting them all.
std::size_t top_tenth_on_screen() {
    std::vector<double> all;
    for (std::uint32_t r = 0; r < kScaleRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) all.push_back(scale_number(r, c));
    std::sort(all.begin(), all.end());
    const double edge = all[all.size() - all.size() / 10];
    std::size_t n = 0;
    for (std::uint32_t r = kScreenTop; r < kScreenTop + kScreenRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c) n += scale_number(r, c) >= edge ? 1 : 0;
    return n;
}

void draw_scale_screen(benchmark::State& state, const Workbook& wb, bool kept) {
    draw_frames(state, wb, kept, [](const std::optional<CfOverlay>& o) { return o && o->color_scale; },
                std::size_t{kScreenRows} * kCols, "coloured");
}
void BM_ScreenUnderColorScale(benchmark::State& state) { draw_scale_screen(state, color_scale_book(), false); }
BENCHMARK(BM_ScreenUnderColorScale)->Unit(benchmark::kMillisecond);
void BM_ScreenUnderColorScaleKept(benchmark::State& state) { draw_scale_screen(state, color_scale_book(), true); }
BENCHMARK(BM_ScreenUnderColorScaleKept)->Unit(benchmark::kMillisecond);
void BM_ScreenUnderMedianScale(benchmark::State& state) { draw_scale_screen(state, median_scale_book(), false); }
BENCHMARK(BM_ScreenUnderMedianScale)->Unit(benchmark::kMillisecond);

void BM_ScreenUnderTopTenth(benchmark::State& state) {
    static const std::size_t expected = top_tenth_on_screen();
    draw_frames(state, top_tenth_book(), false, [](const std::optional<CfOverlay>& o) { return o && o->style; },
                expected, "among the top tenth");
}
BENCHMARK(BM_ScreenUnderTopTenth)->Unit(benchmark::kMillisecond);

// The hostile book cf-whole-sheet (scripts/gen-hostile-books.py): 10,000
// rows of ten numbers (row times column, from column 0), a 1 in
// A1048576, and over the whole sheet a rule whose formula sums column A
// (SUMPRODUCT($A$1:$A$1048576*1)>A1, a million cells) beside a colour
// scale. A screen of it drawn as the grid draws a frame: each frame's own
// values (a view's first frame, a printed page), and the values the view
// keeps for the book it shows. The sum is 1: a cell holds the rule where
// it shows 0 or nothing. Release: 286 ms a frame when every cell worked
// the sum out again (and the drawing's budget then left all but one of the
// screen's 1,260 cells without the rule); 36 ms with the sum worked out
// once a frame, 5 ms with the view's kept value, 0.35 ms once the rule's
// formula is read once for the book shown rather than printed and read
// again for each cell.
const std::shared_ptr<const Workbook>& whole_sheet_rule_book() {
    static const std::shared_ptr<const Workbook> wb = [] {
        Workbook book = new_workbook();
        Sheet& s = *book.sheet_mut(0);
        for (std::uint32_t r = 0; r < 10'000; ++r)
            for (std::uint32_t c = 0; c < 10; ++c) s.cells.set(r, c, Cell{Value::number((r + 1.0) * c), nullptr, 0});
        s.cells.set(kLastRow, 0, Cell{Value::number(1), nullptr, 0});
        const RangeRef sheet{{0, 0}, {kLastRow, kLastCol}};
        CondFormat sum;
        sum.ranges = {sheet};
        sum.priority = 1;
        sum.rule.kind = CfRuleKind::Expression;
        sum.rule.formula = "SUMPRODUCT($A$1:$A$1048576*1)>A1";
        sum.rule.style.font.bold = true;
        CondFormat scale;
        scale.ranges = {sheet};
        scale.priority = 2;
        scale.rule.kind = CfRuleKind::ColorScale;
        scale.rule.stops = {{threshold(CfValue::Kind::Min), Color::from_rgb(0xFF0000)},
                            {threshold(CfValue::Kind::Max), Color::from_rgb(0x00FF00)}};
        s.cond_formats = {std::move(sum), std::move(scale)};
        return std::make_shared<const Workbook>(std::move(book));
    }();
    return wb;
}

void draw_whole_sheet_rule(benchmark::State& state, bool kept) {
    const std::shared_ptr<const Workbook>& wb = whole_sheet_rule_book();
    // Columns A and K onwards show 0 or nothing.
    constexpr std::size_t kBold = std::size_t{kScreenRows} * (1 + kCols - 10);
    CfCoverCache covers;
    for (auto _ : state) {
        if (kept) cf_keep_values_for(covers, wb);
        CfStatsCache cache;
        cache.kept = &covers;
        std::size_t bold = 0;
        for (std::uint32_t r = kScreenTop; r < kScreenTop + kScreenRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c) {
                const auto o = render_conditional_formats(cache, *wb, 0, r, c, 0.0);
                if (o && o->style && o->style->font.bold) ++bold;
            }
        check(bold, kBold, "under the whole-column sum");
        benchmark::DoNotOptimize(bold);
    }
}
void BM_ScreenUnderWholeColumnSum(benchmark::State& state) { draw_whole_sheet_rule(state, false); }
BENCHMARK(BM_ScreenUnderWholeColumnSum)->Unit(benchmark::kMillisecond);
void BM_ScreenUnderWholeColumnSumKept(benchmark::State& state) { draw_whole_sheet_rule(state, true); }
BENCHMARK(BM_ScreenUnderWholeColumnSumKept)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
