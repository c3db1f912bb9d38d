// Parse and serialize a chart-sized document: 12 series of 40 points with
// labels, nested option bags and annotations.
#include <string>

#include <benchmark/benchmark.h>

#include "base/json.h"

namespace {

// Built from literals and loop counters alone, so every call gives an equal document and both
// benchmarks work on the same content.
kg::Json chart_sized_document() {
    kg::Json series = kg::Json::array();
    for (int s = 0; s < 12; ++s) {
        kg::Json values = kg::Json::array();
        // The 0.25 makes every value a double, whole ones included: series 1 runs from 40.0 to
        // 49.75 in quarter steps.
        for (int i = 0; i < 40; ++i) values.push_back(s * 40 + i * 0.25);
        series.push_back({{"name", "Series " + std::to_string(s)}, {"values", values},
                          {"color", "rgb(10, 20, 30)"}, {"visible", true}});
    }
    kg::Json categories = kg::Json::array();
    for (int i = 0; i < 40; ++i) categories.push_back("Category " + std::to_string(i));
    return {{"chartType", "bar"},
            {"seriesData", {{"series", series}, {"categories", categories}}},
            {"axes", {{"value", {{"min", nullptr}, {"max", 100}, {"gridlines", true}}}}},
            {"legend", {{"visible", true}, {"position", "right"}}},
            {"version", 1}};
}

void BM_ParseChartDocument(benchmark::State& state) {
    // Serialized once ahead of the loop, so the timed part is parsing alone.
    const std::string text = kg::dump_compact(chart_sized_document());
    for (auto _ : state) {
        auto parsed = kg::parse_json(text);
        // ok() is tested first because the result is dereferenced only when parsing succeeded.
        if (!parsed.ok() || !(*parsed).contains("seriesData")) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(parsed);
    }
    // Iterations times the text's length, from which the library reports bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseChartDocument);

void BM_SerializeChartDocument(benchmark::State& state) {
    const kg::Json doc = chart_sized_document();
    // Taken from an untimed first dump; each timed dump is then checked by one length comparison.
    const std::size_t expected = kg::dump_compact(doc).size();
    for (auto _ : state) {
        std::string text = kg::dump_compact(doc);
        if (text.size() != expected) state.SkipWithError("output changed");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SerializeChartDocument);

}  // namespace
