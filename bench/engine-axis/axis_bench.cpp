// Choosing tick steps and building value scales for 10,000 random value
// ranges, as a chart's value axis does once per layout pass. Each benchmark
// checks its answer: every step is positive and finite, every scale covers
// its range on multiples of its step, and no scale holds more ticks than the
// cap; the totals must not change between iterations.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/tick_steps.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"

namespace {

using namespace kg::chart;

struct RangeCase {
    double lo;
    double hi;
    double axis_length;
    double custom_min;  // a hand-set minimum at or below lo
};

// Ranges from a fixed seed: magnitudes from 1e-3 to 1e6, a third of them
// reaching below zero, axes from 60 to 1200 pixels.
std::vector<RangeCase> random_ranges() {
    std::mt19937_64 rng(20261216);
    std::uniform_real_distribution<double> exponent(-3, 6);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<RangeCase> cases;
    for (int i = 0; i < 10'000; ++i) {
        double hi = std::pow(10.0, exponent(rng)) * (0.1 + unit(rng));
        double lo = unit(rng) < 0.33 ? -hi * unit(rng) : 0;
        double length = 60 + 1140 * unit(rng);
        double custom_min = lo - std::fabs(hi) * 0.3 * unit(rng);
        cases.push_back({lo, hi, length, custom_min});
    }
    return cases;
}

const std::vector<RangeCase>& ranges() {
    static const std::vector<RangeCase> cases = random_ranges();
    return cases;
}

constexpr double kLabelHeight = 12 * 1.3333 * 1.2;

// The scale the layout builds for a range and a step.
AxisScale scale_for(double lo, double hi, double step) {
    AxisScale s;
    s.step = cap_tick_step(step, hi - std::fmin(lo, 0.0));
    s.min = -std::ceil(std::fmax(-lo, 0.0) / s.step) * s.step;
    s.max = std::ceil(std::fmax(hi, 0.0) / s.step) * s.step;
    return s;
}

bool scale_ok(const AxisScale& s, double lo, double hi) {
    return s.step > 0 && std::isfinite(s.step) && s.min <= lo && s.max >= hi &&
           tick_count(s) >= 2 && tick_count(s) <= kMaxTickIntervals + 1;
}

void BM_ChooseFreeTickSteps(benchmark::State& state) {
    double expected = -1;
    for (auto _ : state) {
        double sum = 0;
        for (const RangeCase& c : ranges()) {
            double step = choose_tick_step_from_data(c.lo, c.hi, c.axis_length, kLabelHeight, {}, {},
                                                     false, false);
            if (!(step > 0) || !std::isfinite(step)) state.SkipWithError("bad step");
            sum += step / std::fabs(c.hi - c.lo);
        }
        if (expected < 0) expected = sum;
        if (sum != expected) state.SkipWithError("answer changed between iterations");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10'000);
}
BENCHMARK(BM_ChooseFreeTickSteps);

void BM_ChooseBoundedTickSteps(benchmark::State& state) {
    for (auto _ : state) {
        for (const RangeCase& c : ranges()) {
            double step = choose_tick_step(c.custom_min, c.hi, c.axis_length, kLabelHeight, true,
                                           false, {}, {}, false, false);
            double min = snap_down_to_step(c.custom_min, step);
            if (!(step > 0) || !(min <= c.custom_min)) state.SkipWithError("bad bounded step");
            benchmark::DoNotOptimize(min);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10'000);
}
BENCHMARK(BM_ChooseBoundedTickSteps);

void BM_ScalesAndTickPixels(benchmark::State& state) {
    const Rect plot{80, 40, 600, 400};
    std::uint64_t expected = 0;
    for (auto _ : state) {
        std::uint64_t ticks = 0;
        for (const RangeCase& c : ranges()) {
            double step = choose_tick_step_from_data(c.lo, c.hi, c.axis_length, kLabelHeight, {}, {},
                                                     false, false);
            AxisScale s = scale_for(c.lo, c.hi, step);
            // A break over the middle third of the positive part.
            s.breaks.push_back({c.hi / 3, c.hi * 2 / 3, 6});
            if (!scale_ok(s, c.lo, c.hi)) state.SkipWithError("scale does not cover its range");
            ticks += ValueScale::on_plot(s, plot, false).ticks().size();
        }
        if (expected == 0) expected = ticks;
        if (ticks != expected) state.SkipWithError("answer changed between iterations");
        benchmark::DoNotOptimize(ticks);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10'000);
}
BENCHMARK(BM_ScalesAndTickPixels);

// Hand-set steps far too small for their range: the cap keeps every scale at
// most kMaxTickIntervals intervals long.
void BM_CappedTinySteps(benchmark::State& state) {
    for (auto _ : state) {
        for (const RangeCase& c : ranges()) {
            AxisScale s = scale_for(c.lo, c.hi, std::fabs(c.hi) * 1e-9);
            if (!scale_ok(s, c.lo, c.hi)) state.SkipWithError("tiny step not capped");
            benchmark::DoNotOptimize(s);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10'000);
}
BENCHMARK(BM_CappedTinySteps);

// A waterfall of 500 series over 1000 columns whose contributions cancel
// every other column: the carries stay linear in the number of cells.
void BM_WaterfallColumnsManySeries(benchmark::State& state) {
    constexpr std::size_t kSeries = 500;
    constexpr std::size_t kColumns = 1000;
    std::vector<std::vector<double>> values(kSeries, std::vector<double>(kColumns));
    for (std::size_t s = 0; s < kSeries; ++s) {
        for (std::size_t i = 0; i < kColumns; ++i) values[s][i] = i % 2 == 0 ? 1.0 + s : -(1.0 + s);
    }
    kg::Json doc{{"waterfall", {{"columns", {{"999", {{"isTotal", true}}}}}}}};
    for (auto _ : state) {
        auto columns = compute_waterfall_columns(values, kColumns, doc);
        // Odd columns cancel every carry; the closing total shows what the
        // last even column added: 1 + 2 + ... + 500.
        if (columns.size() != kColumns || !columns[997].carries.empty() ||
            columns[998].carries.size() != kSeries || columns[999].end_total != 125250) {
            state.SkipWithError("wrong waterfall columns");
        }
        benchmark::DoNotOptimize(columns);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSeries * kColumns);
}
BENCHMARK(BM_WaterfallColumnsManySeries);

}  // namespace
