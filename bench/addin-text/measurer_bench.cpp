// The add-in's text measurer on the machine's fonts: the warm-up (making the
// measurer and its first measurement, as the start-up timer does) and
// 100,000 label texts of a large chart build, first uncached and then again
// from the measurement cache.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/clock/clock.h"
#include "src-pptx-com-addin/text/direct_write_measurer.h"
#include "src-pptx-com-addin/text/measurer_environment.h"
#include "src-pptx-com-addin/text/thread_text_state.h"

namespace {

using namespace kg::addin::text;

constexpr int kLabels = 100000;

std::vector<std::string> label_texts() {
    static const char* words[] = {"Revenue", "EBIT", "Q1", "Western Europe", "Other", "Total", "Forecast", "CAGR"};
    std::vector<std::string> labels;
    labels.reserve(kLabels);
    for (int i = 0; i < kLabels; ++i) {
        if (i % 3 == 0) labels.push_back(std::to_string(i * 7 % 100000) + "." + std::to_string(i % 10));
        else if (i % 3 == 1) labels.push_back(std::string(words[i % 8]) + " " + std::to_string(i));
        else labels.push_back("+" + std::to_string(i % 997) + "%");
    }
    return labels;
}

std::unique_ptr<DirectWriteMeasurer> make_measurer() {
    auto made = DirectWriteMeasurer::create(default_measurer_environment());
    return made ? std::move(*made) : nullptr;
}

// The measurer made and "0" measured in Arial 10, as the warm-up does. The
// first one in the process also lists the machine's fonts (first_warm_up_ms).
void BM_WarmUp(benchmark::State& state) {
    kg::platform::Clock& clock = kg::platform::system_clock();
    static const double first_ms = [&clock] {
        const double start = clock.now_ms();
        auto m = make_measurer();
        if (m) (void)m->measure_text("0", TextStyle{"Arial", 10, 0, 0});
        return clock.now_ms() - start;
    }();
    state.counters["first_warm_up_ms"] = first_ms;
    double total_ms = 0;
    for (auto _ : state) {
        const double start = clock.now_ms();
        auto m = make_measurer();
        if (!m || !m->measure_text("0", TextStyle{"Arial", 10, 0, 0})) state.SkipWithError("measurer unavailable");
        total_ms += clock.now_ms() - start;
        benchmark::DoNotOptimize(m);
    }
    state.counters["warm_up_ms"] = benchmark::Counter(total_ms / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WarmUp)->Unit(benchmark::kMillisecond);

void check_width(benchmark::State& state, const MeasureResult<TextSize>& size) {
    if (!size || !(size->width > 0)) state.SkipWithError("a label did not measure");
}

// 100,000 different labels on a fresh measurer each round.
void BM_MeasureLabelsUncached(benchmark::State& state) {
    const auto labels = label_texts();
    for (auto _ : state) {
        state.PauseTiming();
        auto m = make_measurer();
        if (!m) state.SkipWithError("measurer unavailable");
        (void)m->measure_text("0", TextStyle{"Arial", 10, 0, 0});
        state.ResumeTiming();
        for (const std::string& label : labels) check_width(state, m->measure_text(label, TextStyle{"Arial", 10, 0, 0}));
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_MeasureLabelsUncached)->Unit(benchmark::kMillisecond);

// The same labels again: every answer from the measurement cache.
void BM_MeasureLabelsCached(benchmark::State& state) {
    const auto labels = label_texts();
    auto m = make_measurer();
    if (!m) state.SkipWithError("measurer unavailable");
    for (const std::string& label : labels) (void)m->measure_text(label, TextStyle{"Arial", 10, 0, 0});
    for (auto _ : state) {
        for (const std::string& label : labels) check_width(state, m->measure_text(label, TextStyle{"Arial", 10, 0, 0}));
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_MeasureLabelsCached)->Unit(benchmark::kMillisecond);

}  // namespace
