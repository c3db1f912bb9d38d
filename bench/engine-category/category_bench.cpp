// Category axes of 10, 100 and 1,000 categories (the most a chart takes): bands, bar rectangles and
// label fitting. Every step is linear or n log n in the categories; the
// complexity fit below shows it. Each run checks its answer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace {

using kg::Json;
using namespace kg::chart;

// Ends the whole process on a wrong answer, and because it is a plain function rather than an
// assert it also works in builds with NDEBUG. The text must be a complete statement of what should
// have held, since it is all that gets printed.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "wrong answer: %s\n", what);
        std::abort();
    }
}

// The most categories a chart takes with two series (the data bounds).
constexpr std::int64_t kLargest = static_cast<std::int64_t>(kMaxChartCategories);

// Row A cycles through 1 to 7 and row B through 0, -1 and -2, so stacks grow both ways from zero.
// The pair of values repeats every 21 categories, which gives larger charts many equal ones.
// `extra` is laid over the document as a JSON merge patch: objects merge key by key, other values
// replace, and a null removes its key.
ChartContext context_with(const char* type, std::size_t n, Json extra = Json::object()) {
    Json header = Json::array({""});
    Json a = Json::array({"A"});
    Json b = Json::array({"B"});
    for (std::size_t i = 0; i < n; ++i) {
        header.push_back("Category " + std::to_string(i));
        a.push_back(static_cast<double>(i % 7) + 1);
        b.push_back(-static_cast<double>(i % 3));
    }
    Json doc{{"chartType", type},
             {"canvas", {{"width", 1000}, {"height", 600}}},
             {"seriesData", Json::array({header, a, b})},
             {"axes", {{"bottom", {{"id", "domain"}, {"labels", {{"fontSize", 12}}}}}}}};
    doc.merge_patch(extra);
    std::optional<ChartModel> model = build_chart_model(doc);
    check(model.has_value(), "the document builds a chart");
    return ChartContext{std::move(*model), {}};
}

// Covers the data of context_with with one unit to spare at each end: the tallest stack reaches 7
// and the lowest -2. Changing the values there means checking this range too.
AxisScale scale() {
    AxisScale s;
    s.min = -3;
    s.max = 8;
    s.step = 1;
    return s;
}

void BM_StackedBarsAndBands(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const ChartContext context = context_with("stackedBar", n);
    for (auto _ : state) {
        const auto bands = category_bands_px(context.model, 0, 1000);
        const BarRectMap rects = layout_bar_rects(context, scale(), Rect{0, 0, 1000, 600});
        check(bands.size() == n && rects.size() == 2 * n, "one band per category, one rectangle per segment");
        // With 10 categories each has 100 px, so half a padding is 15 px and the last band must
        // end at 985. With 1,000 it must end at 999.85, still far coarser than the tolerance.
        check(std::fabs(bands.back().start - (1000 - 0.15 * 1000.0 / static_cast<double>(n) - bands.back().width)) <
                  1e-6,
              "the last band keeps half a padding from the axis end");
        benchmark::DoNotOptimize(rects);
    }
    // The complexity fit takes its N from here; the three sizes registered below are its data
    // points.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StackedBarsAndBands)->Arg(10)->Arg(100)->Arg(kLargest)->Complexity(benchmark::oNLogN);

void BM_SortedBarMekkoColumns(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const ChartContext context = context_with("barMekko", n, {{"barMekko", {{"sort", "heightDesc"}}}});
    for (auto _ : state) {
        const auto columns = mekko_column_widths(context.model);
        // Must come before the loop below, which dereferences `columns`.
        check(columns && columns->size() == n, "one column per category");
        double total = 0;
        for (const MekkoColumn& c : *columns) total += c.end - c.start;
        // Column edges are fractions of the axis, so the widths add up to 1; the tolerance absorbs
        // the rounding of up to 1,000 additions.
        check(std::fabs(total - 1) < 1e-9, "the columns fill the axis");
        benchmark::DoNotOptimize(columns);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortedBarMekkoColumns)->Arg(10)->Arg(100)->Arg(kLargest)->Complexity(benchmark::oNLogN);

void BM_LabelFitting(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const ChartContext context = context_with("stackedBar", n);
    // Keeps a pointer to `context`, which therefore has to outlive it.
    const kg::chart::text::TextMetrics metrics{&context, nullptr, nullptr};
    for (auto _ : state) {
        const LabelFit fit = choose_label_rotation(metrics, 1000);
        // Ten categories of "Category i" fit 100 px each; more do not.
        check((n <= 10) == (fit.kind == LabelFitKind::None), "labels fit only on short axes");
        // Runs whatever rotation was chosen above, so each iteration times both steps at every
        // size.
        const StackedLabels stacked = stack_axis_labels(metrics, 1000);
        check(stacked.levels.size() == n, "a level per category");
        benchmark::DoNotOptimize(stacked);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LabelFitting)->Arg(10)->Arg(100)->Arg(kLargest)->Complexity(benchmark::oNLogN);

}  // namespace
