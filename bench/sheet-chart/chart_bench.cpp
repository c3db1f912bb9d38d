// Sheet chart drawing at its limits: whatever the data, a repaint's work is
// bounded (20,000 points per category chart, lines thinned per pixel column,
// 5,000 markers, 100,000 sparkline values). Goals: a 3 x 100,000-value line
// chart with markers and a trendline under 100 ms, a 20,000-point scatter
// chart with a sixth-order trendline under 50 ms, a 150,000-value sparkline
// under 20 ms, a whole-column series of 100,000 rows resolved under 200 ms,
// and a column chart of 5,000 categories of long labels of many words under
// 50 ms. Each run checks that the drawing stays within its bounds.
#include <benchmark/benchmark.h>

#include <cmath>

#include "base/utf8.h"
#include "components/chart/draw_chart.h"
#include "components/chart/series_resolve.h"
#include "components/chart/sparkline.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::chart {
namespace {

class CharMeasure final : public ChartTextMeasure {
public:
    float text_width(std::string_view text, const ChartTextFont& font) const override {
        return 0.55f * font.size * static_cast<float>(kg::count_scalars(text));
    }
};

std::vector<std::optional<double>> wave(std::size_t n, double phase) {
    std::vector<std::optional<double>> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = 100 + 40 * std::sin(static_cast<double>(i) / 300 + phase) + (i % 17);
    return v;
}

void BM_LineChart100kValues(benchmark::State& state) {
    PlotData plot;
    for (int s = 0; s < 3; ++s) {
        PlotSeries series;
        series.name = "S" + std::to_string(s);
        series.values = wave(100'000, s);
        series.color = rgb(0x4472C4);
        series.kind = ChartKind::LineMarkers;
        plot.series.push_back(std::move(series));
    }
    Trendline t;
    t.kind = Trendline::Kind::MovingAverage;
    t.period = 50;
    plot.series[0].trendlines.push_back(PlotTrendline{t, rgb(0xFF0000)});
    Chart chart;
    chart.kind = ChartKind::LineMarkers;
    const CharMeasure measure;
    std::size_t shapes = 0;
    for (auto _ : state) {
        const auto drawn = draw_chart(chart, plot, 800, 500, measure);
        shapes = drawn.size();
        if (shapes == 0 || shapes > 50'000) state.SkipWithError("the drawing is empty or unbounded");
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_LineChart100kValues)->Unit(benchmark::kMillisecond);

void BM_ScatterPolynomialTrendline(benchmark::State& state) {
    PlotData plot;
    PlotSeries series;
    series.name = "Points";
    series.values = wave(20'000, 0);
    series.x_values.emplace();
    for (std::size_t i = 0; i < 20'000; ++i) series.x_values->push_back(45'000.0 + static_cast<double>(i) / 10);
    Trendline t;
    t.kind = Trendline::Kind::Polynomial;
    t.order = 6;
    t.display_equation = true;
    series.trendlines.push_back(PlotTrendline{t, rgb(0xFF0000)});
    series.kind = ChartKind::Scatter;
    plot.series.push_back(std::move(series));
    Chart chart;
    chart.kind = ChartKind::Scatter;
    const CharMeasure measure;
    for (auto _ : state) {
        const auto drawn = draw_chart(chart, plot, 800, 500, measure);
        bool equation = false;
        for (const auto& s : drawn)
            if (const auto* t = std::get_if<TextShape>(&s)) equation = equation || t->text.rfind("y = ", 0) == 0;
        if (!equation) state.SkipWithError("no trendline equation");
    }
}
BENCHMARK(BM_ScatterPolynomialTrendline)->Unit(benchmark::kMillisecond);

// Long labels of many words under a column chart: wrapping them measures
// words, of at most 200 labels, on top of the whole labels measured.
void BM_ColumnChartLongWordyLabels(benchmark::State& state) {
    PlotData plot;
    PlotSeries series;
    series.name = "Units";
    series.values = wave(5'000, 0);
    series.color = rgb(0x4472C4);
    series.kind = ChartKind::ColumnClustered;
    plot.series.push_back(std::move(series));
    std::string words;
    for (int i = 0; i < 20; ++i) words += "alpha beta gamma ";
    for (int k = 0; k < 5'000; ++k) plot.categories.push_back(words + std::to_string(k));
    Chart chart;
    chart.kind = ChartKind::ColumnClustered;
    const CharMeasure measure;
    for (auto _ : state) {
        const auto drawn = draw_chart(chart, plot, 800, 500, measure);
        if (drawn.empty() || drawn.size() > 50'000) state.SkipWithError("the drawing is empty or unbounded");
    }
}
BENCHMARK(BM_ColumnChartLongWordyLabels)->Unit(benchmark::kMillisecond);

void BM_Sparkline150kValues(benchmark::State& state) {
    const auto values = wave(150'000, 0);
    for (auto _ : state) {
        const auto drawn = draw_sparkline(SparklineKind::Line, values, rgb(0x4472C4), true, 120, 20);
        if (drawn.empty() || drawn.size() > 1000) state.SkipWithError("the sparkline is empty or unbounded");
    }
}
BENCHMARK(BM_Sparkline150kValues)->Unit(benchmark::kMillisecond);

void BM_ResolveWholeColumn(benchmark::State& state) {
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < 100'000; ++r)
        wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r % 97), nullptr, 0});
    Chart chart;
    Series s;
    s.values = "Sheet1!A:A";
    chart.series.push_back(s);
    for (auto _ : state) {
        const PlotData plot = resolve_chart_series(wb, 0, chart);
        if (plot.series.at(0).values.size() != 100'000) state.SkipWithError("another value count");
    }
}
BENCHMARK(BM_ResolveWholeColumn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kg::sheet::chart
