// The layout of each cartesian default document up to the plot rectangle:
// the chart texts measured with the built-in widths, then the padding passes
// with their space requests, edge bands, label fitting and tick steps. Each
// run checks its answer: the layout settles, the plot is not empty, and the
// rectangle is the same in every iteration.
//
// plot/long-label/N: a bar chart whose one category label is N characters
// long (a word every ten); its wrapping and cutting must cost time in
// proportion to N (100,000 characters well under 50 ms).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/document/default_documents.h"
#include "engine/layout/chart_paddings.h"
#include "engine/model/chart_context.h"
#include "engine/model/chart_model.h"
#include "engine/text/text_metrics.h"

namespace {

using namespace kg::engine;

void BM_DefaultDocumentPlot(benchmark::State& state, std::string_view type) {
    std::optional<ChartDocument> doc = default_document_for_type(type);
    std::optional<ChartModel> model = doc ? build_chart_model(*doc) : std::nullopt;
    if (!model) {
        state.SkipWithError("no chart model");
        return;
    }
    std::optional<std::pair<double, double>> first;
    std::uint64_t passes = 0;
    for (auto _ : state) {
        ChartContext context{*model, {}};
        const ChartPaddings p = measured_chart_paddings(context);
        if (!p.settled || !(p.plot_width > 0) || !(p.plot_height > 0)) {
            state.SkipWithError("the layout did not settle on a plot");
            return;
        }
        if (!first) first = std::pair{p.plot_width, p.plot_height};
        if (*first != std::pair{p.plot_width, p.plot_height}) {
            state.SkipWithError("the plot changed between iterations");
            return;
        }
        passes = p.passes_computed;
        benchmark::DoNotOptimize(p.plot_left);
    }
    state.counters["passes"] = static_cast<double>(passes);
}

void BM_LongCategoryLabel(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    std::string label;
    label.reserve(length);
    for (std::size_t i = 0; i < length; ++i) label += (i % 10 == 9) ? ' ' : static_cast<char>('a' + i % 26);
    const kg::Json doc = {{"chartType", "clusteredBar"},
                          {"canvas", {{"width", 800}, {"height", 450}}},
                          {"seriesData", kg::Json::array({kg::Json::array({"", label, "B"}),
                                                          kg::Json::array({"S", 10, 20})})}};
    std::optional<ChartModel> model = build_chart_model(doc);
    if (!model) {
        state.SkipWithError("no chart model");
        return;
    }
    for (auto _ : state) {
        ChartContext context{*model, {}};
        const ChartPaddings p = measured_chart_paddings(context);
        if (!p.settled || !(p.plot_width > 0) || !(p.plot_height > 0)) {
            state.SkipWithError("the layout did not settle on a plot");
            return;
        }
        benchmark::DoNotOptimize(p.plot_left);
    }
}

void register_all() {
    for (std::string_view type : {"stackedBar", "clusteredBar", "stackedBar100", "combo", "waterfall", "mekko",
                                  "barMekko", "line", "stackedArea", "stackedArea100", "scatter", "bubble"}) {
        benchmark::RegisterBenchmark(("plot/" + std::string(type)).c_str(), BM_DefaultDocumentPlot, type)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("plot/long-label", BM_LongCategoryLabel)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond);
}

const int registered = (register_all(), 0);

}  // namespace
