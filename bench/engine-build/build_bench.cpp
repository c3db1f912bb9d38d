// The whole chart build, document to sorted drawing: every default document,
// and clustered bar charts of 100 and 1,000 categories (2 series, the data
// bounds' largest) and of 100 categories x 20 series. Each run checks its answer: the build succeeds,
// the drawing starts with the frame and has at least one bar segment per
// drawn value, and every iteration gives the same element count.
//
// Goals: each default document under 1 ms; 10,000 categories under 50 ms;
// cost about linear in categories x series. Measured on the shared, loaded
// machine (Release, CPU time): the defaults 0.25-0.6 ms; 100 x 2 4.6 ms,
// 1,000 x 2 73 ms, 10,000 x 2 2.7 s, 100 x 20 65 ms (before the placement's
// neighbour searches were reworked: 6.5 ms, 145 ms, 12.3 s and 105 ms). The
// large charts still miss the goal: their total labels are placed as free
// labels on a plot that keeps its size, so each label weighs the labels
// within 150 px and the bars in its search window, and that work grows with
// the count times the crowding. 10,000 categories are now beyond the data
// bounds (document/data_size.h), which hold every chart type to about a
// second with every label on. Instructions of one 1,000 x 2 build
// (callgrind): 534 M, 488 M once wrapped label lines are kept per layout and
// the total labels stop copying their style; then 501 M measured again, and
// 405 M once wrapped lines are kept per range of widths, the estimating host
// is passed over and the drawing is sorted by layer keys. The free-label
// placement is about two thirds of what is left. Then 401 M to 362 M in all
// threads (321 M on the calling one) once a candidate's two obstacle
// measures are one walk, kind pairs are looked up per label, the axis labels
// read their fonts without copying options and the placement context is
// worked out on threads; 370.0 M to 363.5 M for a process of one build once
// the placement hands its jobs to threads the engine keeps (later builds
// start none); 363.4 M to 354.2 M once stacked labels filter their
// candidates in place and far label pairs take no square root; 366.7 M to
// 350.1 M (set-up included) once candidates' obstacle measures walk flat
// per-label records of the nearby obstacles; 337.9 M to 317.3 M once bars
// standing in order are found by each candidate among all of them (no
// per-label copies) and the padding passes keep the widest wrapped line of
// every category from one pass to the next; 317.3 M to 223.3 M (100 x 20:
// 268.5 M to 180.3 M) once a label's candidates share the runs of obstacles
// and placed labels they can meet, an attempt keeps what its choices
// measured, and total labels read their number format and font once
// (process CPU medians 53.6 to 49.4, 61.3 to 50.0 and 76.8 to 58.8 ms at
// load 11 to 21: the goal is not shown met reliably); 223.3 M to 201.6 M
// (100 x 20: 180.3 M to 166.2 M) once palette matches are kept, category
// names are wrapped without decoding or new lists, the drawing's elements
// move fewer times and grow once per step and the bars' rectangles are
// worked out once per details build (process CPU medians 42.4 to 27.9 ms at
// load 10 to 12, 100 x 20 34.7 to 24.7 ms); the stacked 1,000 x 2 of the
// comparison with Vega-Lite 56.6 M to 54.3 M and process CPU 15.0-20.0 to
// 7.2-8.0 ms (load 14 to 18) once the restyled seed's list is the drawing's
// and the layer sort moves elements in place: each build made and freed
// three lists of some 3 MB, and their pages, faulted in again every build,
// were a third of the CPU.
//
// BM_BuildScatterLongNames: a scatter chart of 1,000 points whose names are
// 2,800 characters long, its point labels on (200 of them placed, each label
// wider than the plot, so every label's candidates meet every marker and
// every other label). Goal: within a second. Measured on the shared machine
// (Release): 565 ms wall, 2.1 s process CPU, of which two thirds went to
// sorting the obstacle grid's hits of each wide candidate; 311 ms wall,
// 1.1 s CPU once a wide candidate's hits are marked box by box (kg-engine
// build to SVG: 0.67-0.77 s to 0.34-0.37 s wall, the same SVG byte for
// byte; in the sanitizer build 5.3 s wall, 19 s CPU, from 14-17 s wall and
// 40 s CPU). What is left is the candidates' walks over the markers they
// overlap, which grows with the labels times their candidates times the
// markers a label spans: the label cap of 200 bounds it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"

namespace {

using namespace kg::chart;
using kg::Json;

Json bars_with(std::size_t categories, std::size_t series, std::string_view type = "clusteredBar") {
    Json document = *default_document_for_type(type);
    Json header = Json::array({""});
    for (std::size_t c = 0; c < categories; ++c) {
        std::string name(1, 'C');
        name += std::to_string(c);
        header.push_back(name);
    }
    Json rows = Json::array({header});
    for (std::size_t s = 0; s < series; ++s) {
        Json row = Json::array({"Series " + std::to_string(s)});
        for (std::size_t c = 0; c < categories; ++c) row.push_back(1 + static_cast<double>((c * 7 + s * 3) % 23));
        rows.push_back(row);
    }
    document["seriesData"] = rows;
    return document;
}

Json scatter_with_long_names(std::size_t points, std::size_t name_length) {
    Json document = *default_document_for_type("scatter");
    document["annotations"]["dataLabels"]["visible"] = true;
    Json rows = Json::array({document["seriesData"][0]});
    for (std::size_t i = 0; i < points; ++i) {
        std::string name(1, 'P');
        name += std::to_string(i + 1);
        name.resize(name_length, 'x');
        rows.push_back(Json::array({name, static_cast<double>((i * 37) % 1000) / 10,
                                    static_cast<double>((i * 53) % 1000) / 10, 1, "Metric Y"}));
    }
    document["seriesData"] = rows;
    return document;
}

// The combo chart of a column series and a line series over `categories`
// categories, every other option the default combo's.
Json combo_with(std::size_t categories) {
    Json document = bars_with(categories, 2, "combo");
    document["combo"]["seriesTypes"] = Json::object({{"0", "line"}, {"1", "bar"}});
    return document;
}

std::size_t segment_count(const ChartDrawing& drawing) {
    std::size_t n = 0;
    for (const DrawElement& e : drawing.elements)
        if (e.id.starts_with("segment-")) ++n;
    return n;
}

void run_build(benchmark::State& state, const Json& document, std::size_t least_segments) {
    const text::OracleMeasurements measurements;
    std::size_t elements = 0;
    for (auto _ : state) {
        kg::Result<ChartDrawing> drawing = build_chart_without_measurer(document, measurements);
        if (!drawing.ok() || drawing->elements.empty() || drawing->elements.front().id != "frame" ||
            segment_count(*drawing) < least_segments || (elements != 0 && drawing->elements.size() != elements)) {
            state.SkipWithError(drawing.ok() ? "wrong drawing" : drawing.error().message.c_str());
            return;
        }
        elements = drawing->elements.size();
        benchmark::DoNotOptimize(drawing);
    }
    state.counters["elements"] = static_cast<double>(elements);
}

void BM_BuildDefault(benchmark::State& state, std::string_view type) {
    run_build(state, *default_document_for_type(type), 0);
}

void BM_BuildBars(benchmark::State& state) {
    const auto categories = static_cast<std::size_t>(state.range(0));
    const auto series = static_cast<std::size_t>(state.range(1));
    run_build(state, bars_with(categories, series), categories * series);
    state.SetComplexityN(state.range(0) * state.range(1));
}

// The stacked bars of scripts/compare-chart-build.sh (Vega-Lite beside us).
void BM_BuildStackedBars(benchmark::State& state) {
    const auto categories = static_cast<std::size_t>(state.range(0));
    run_build(state, bars_with(categories, 2, "stackedBar"), categories * 2);
}

// Checks its answer: 200 point labels shown (the cap), every iteration the
// same labels at the same places.
void BM_BuildScatterLongNames(benchmark::State& state) {
    const Json document = scatter_with_long_names(1000, 2800);
    const text::OracleMeasurements measurements;
    std::optional<std::vector<DrawElement>> first;
    for (auto _ : state) {
        kg::Result<ChartDrawing> drawing = build_chart_without_measurer(document, measurements);
        if (!drawing.ok()) {
            state.SkipWithError(drawing.error().message.c_str());
            return;
        }
        std::vector<DrawElement> labels;
        for (const DrawElement& e : drawing->elements)
            if (e.id.starts_with("dataLabel-") && e.visible) labels.push_back(e);
        if (labels.size() != 200 || (first && *first != labels)) {
            state.SkipWithError("the point labels are not the 200 of the first build");
            return;
        }
        if (!first) first = std::move(labels);
        benchmark::DoNotOptimize(drawing);
    }
}

// A combo chart of 1,000 categories (the data bounds' most), a line series
// and a column series: checks the build, at least one bar segment a column.
void BM_BuildCombo(benchmark::State& state) {
    const auto categories = static_cast<std::size_t>(state.range(0));
    run_build(state, combo_with(categories), categories);
}

const bool kDefaultsRegistered = [] {
    for (std::string_view type : default_document_type_names())
        benchmark::RegisterBenchmark(("BM_BuildDefault/" + std::string(type)).c_str(), BM_BuildDefault, type)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    return true;
}();

}  // namespace

// Placement attempts run on threads: the CPU time counts every thread.
BENCHMARK(BM_BuildBars)
    ->MeasureProcessCPUTime()
    ->Args({100, 2})
    ->Args({1000, 2})
    ->Args({100, 20})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_BuildScatterLongNames)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCombo)->MeasureProcessCPUTime()->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildStackedBars)->MeasureProcessCPUTime()->Arg(1000)->Unit(benchmark::kMillisecond);
