// Text measuring on the hot path of a layout: the built-in estimate of a
// label, a recorded-measurement lookup, and wrapping a title.
#include <string>

#include <benchmark/benchmark.h>

#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace {

using namespace kg::chart::text;

// The label has 40 characters, so the accepted range means 7.5 to 8 px a character at size 16. It
// leaves room for small changes to the estimate but catches a wrong font size.
void BM_EstimateLabel(benchmark::State& state) {
    const std::string label = "Quarterly revenue, Western Europe (2024)";
    for (auto _ : state) {
        const double w = estimate_text_width(label, 16, "Arial");
        if (!(w > 300 && w < 320)) state.SkipWithError("unexpected estimate");
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_EstimateLabel);

// The measurements are loaded before the loop, so only the lookup is timed. `metrics` points into
// `oracle`, which must stay alive as long as it is used.
void BM_RecordedLookupHit(benchmark::State& state) {
    const OracleMeasurements oracle = load_oracle_measurements();
    TextMetrics metrics;
    metrics.oracle = &oracle.lookup;
    for (auto _ : state) {
        const double w = metrics.measure_width("Q1", 15.996, "Arial");
        // Compared exactly on purpose: a hit has to return the recorded number itself, not a
        // rounded or estimated one.
        if (w != 21.33) state.SkipWithError("recorded width not found");
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_RecordedLookupHit);

void BM_WrapTitle(benchmark::State& state) {
    const TextMetrics metrics;
    const WidthCallback measure = text_width_callback(metrics, 16, "Arial");
    const std::string title = "Revenue by region and quarter with the forecast for the coming financial year";
    for (auto _ : state) {
        const auto lines = wrap_line_to_width(title, 200, measure);
        // The count depends on the measured widths as well as on the breaking, so a change to
        // either can move it.
        if (lines.size() != 3) state.SkipWithError("unexpected line count");
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_WrapTitle);

}  // namespace
