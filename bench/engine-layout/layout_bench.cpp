// The layout of each cartesian default document up to the plot rectangle:
// the chart texts measured with the built-in widths, then the padding passes
// with their space requests, edge bands, label fitting and tick steps. Each
// run checks its answer: the layout settles, the plot is not empty, and the
// rectangle is the same in every iteration.
//
// plot/long-label/N: a bar chart whose one category label is N characters
// long (a word every ten); its wrapping and cutting must cost time in
// proportion to N (100,000 characters well under 50 ms).
//
// layout/categories/N: a stacked bar chart of N categories and 3 series,
// read into a model and laid out into the whole report `kg-engine layout`
// prints (value axis, plot, edge bands and blocks, category axis and bars).
// The peak resident memory of the process is reported beside it. Grids
// beyond the chart's data bounds (document/data_size.h) are refused by the
// model: those runs measure the refusal.
#include <sys/resource.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/report/document_layout_json.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace {

using namespace kg::chart;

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
        const std::optional<ChartLayout> layout = std::optional<ChartLayout>(layout_with_estimates(*model));
        const ChartPaddings& p = layout->paddings;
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
        const std::optional<ChartLayout> layout = std::optional<ChartLayout>(layout_with_estimates(*model));
        const ChartPaddings& p = layout->paddings;
        if (!p.settled || !(p.plot_width > 0) || !(p.plot_height > 0)) {
            state.SkipWithError("the layout did not settle on a plot");
            return;
        }
        benchmark::DoNotOptimize(p.plot_left);
    }
}

kg::Json many_categories_document(std::size_t categories) {
    kg::Json header = kg::Json::array({""});
    kg::Json rows = kg::Json::array();
    for (std::size_t i = 0; i < categories; ++i) header.push_back("C" + std::to_string(i));
    for (int s = 0; s < 3; ++s) {
        kg::Json row = kg::Json::array({"S" + std::to_string(s)});
        for (std::size_t i = 0; i < categories; ++i) row.push_back(static_cast<double>((i * 7 + s * 3) % 50 + 1));
        rows.push_back(std::move(row));
    }
    kg::Json data = kg::Json::array({std::move(header)});
    for (kg::Json& row : rows) data.push_back(std::move(row));
    return {{"chartType", "stackedBar"},
            {"canvas", {{"width", 800}, {"height", 450}}},
            {"seriesData", std::move(data)}};
}

void BM_ManyCategories(benchmark::State& state) {
    const auto categories = static_cast<std::size_t>(state.range(0));
    const kg::Json doc = many_categories_document(categories);
    const bool refused = !check_chart_data_size(doc);
    if (refused) state.SetLabel("refused: beyond the data bounds");
    for (auto _ : state) {
        std::optional<ChartModel> model = build_chart_model(doc);
        if (refused) {
            if (model) state.SkipWithError("a grid beyond the bounds was laid out");
            continue;
        }
        if (!model || model->category_count() != categories) {
            state.SkipWithError("no chart model of every category");
            return;
        }
        const kg::Json report = document_layout_json(*model, std::nullopt);
        if (!report.contains("plot") || !report["plot"].value("settled", false)) {
            state.SkipWithError("the layout did not settle on a plot");
            return;
        }
        benchmark::DoNotOptimize(report);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peakRSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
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
    benchmark::RegisterBenchmark("layout/categories", BM_ManyCategories)
        ->Arg(100)
        ->Arg(600)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

const int registered = (register_all(), 0);

}  // namespace
