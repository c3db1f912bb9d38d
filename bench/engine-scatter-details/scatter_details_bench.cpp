// The scatter details (bottom axis, markers, placed point labels) of bubble
// charts with N labelled points in five series on the default 800 x 450
// canvas, laid out once with the built-in width estimate. Each run checks its
// answer: one marker per point, min(N, 200) shown labels, every coordinate
// finite, the same elements in every iteration.
//
// Goal: the default bubble chart within one frame (16 ms); 1,000 points,
// the most a chart document holds, within a few seconds. Measured on the
// shared machine (`make bench`, Release, load 5-9), laid out as the layout
// does (`layout_with_estimates`): the default bubble chart 3.9 ms, 50 points
// 17 ms, 200 points 0.11 s and 1,000 points (200 labels placed) 0.33 s wall
// time (the label placement runs its attempts on threads from 48 labels).
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_details.h"

namespace {

using namespace kg::chart;
using kg::Json;

Json bubble_with_points(std::size_t count) {
    Json document = *default_document_for_type("bubble");
    document["annotations"]["dataLabels"]["visible"] = true;
    if (count == 0) return document;
    Json rows = Json::array({Json::array({"", "X", "Y", "Size", "Group"})});
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(Json::array({"Point " + std::to_string(i), static_cast<double>((i * 37) % 101),
                                    static_cast<double>((i * 53) % 89), 1 + static_cast<double>(i % 9),
                                    "S" + std::to_string(i % 5)}));
    document["seriesData"] = rows;
    return document;
}

void BM_ScatterDetails(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const Json document = bubble_with_points(count);
    const ChartLayout layout = layout_with_estimates(*build_chart_model(document));
    text::TextMetrics metrics;
    metrics.context = &layout.context;
    const std::size_t points = count == 0 ? 5 : count;
    std::optional<std::vector<DrawElement>> first;
    for (auto _ : state) {
        std::vector<DrawElement> elements;
        layout_scatter_details(layout, metrics, elements);
        std::size_t markers = 0, shown = 0;
        bool finite = true;
        for (const DrawElement& e : elements) {
            if (e.id.starts_with("point-")) ++markers;
            if (e.id.starts_with("dataLabel-") && e.visible) ++shown;
            for (double v : {e.x, e.y, e.width, e.height}) finite = finite && std::isfinite(v);
        }
        if (markers != points || shown != std::min<std::size_t>(points, 200) || !finite) {
            state.SkipWithError("the scatter details lost markers or labels, or wrote non-finite geometry");
            return;
        }
        if (!first) first = elements;
        if (*first != elements) {
            state.SkipWithError("the scatter details changed between iterations");
            return;
        }
        benchmark::DoNotOptimize(elements.data());
    }
}

BENCHMARK(BM_ScatterDetails)->Name("scatter_details")->Arg(0)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
