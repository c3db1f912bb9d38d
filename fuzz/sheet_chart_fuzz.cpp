// Sheet chart drawing from a workbook's series texts: the first byte picks
// the chart kind, the second the legend, data labels and gridlines, the next
// two the canvas size; the rest is up to 16 series, one a line, each
// "values|name|categories|bubble sizes" (texts as a workbook holds them:
// references, formulas, quoted literals, unions). The chart is resolved over
// a small sheet and drawn, and the values of the first series are drawn as
// each sparkline kind.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/unicode_text.h"
#include "components/calc/eval/evaluator.h"
#include "components/chart/draw_chart.h"
#include "components/chart/series_resolve.h"
#include "components/chart/sparkline.h"
#include "components/core/cell_input.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"
#include "fuzz/fuzz_target.h"

namespace {

using namespace kg::sheet;
using namespace kg::sheet::chart;

Workbook small_workbook() {
    Workbook wb = new_workbook();
    const char* inputs[5][3] = {{"Jan", "12", "-3"},
                                {"Feb", "1E+300", "0.5"},
                                {"Mar", "#N/A", "7"},
                                {"45292", "15%", "'x"},
                                {"", "-1E-300", "TRUE"}};
    for (std::uint32_t r = 0; r < 5; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) {
            Cell cell;
            cell.value = parse_cell_input(inputs[r][c], wb.date_system).value;
            set_cell_at(*wb.sheet_mut(0), r, c, std::move(cell));
        }
    return wb;
}

// Every character 0.6 of the size wide.
class FixedMeasure final : public ChartTextMeasure {
public:
    float text_width(std::string_view text, const ChartTextFont& font) const override {
        return 0.6f * font.size * static_cast<float>(text.size());
    }
};

void check_inside(const std::vector<ChartShape>& shapes, float w, float h) {
    auto inside = [&](float x, float y) {
        KG_FUZZ_EXPECT(std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 && x <= w && y <= h);
    };
    for (const ChartShape& s : shapes) {
        if (const auto* r = std::get_if<RectShape>(&s)) {
            inside(r->x, r->y);
            inside(r->x + r->w, r->y + r->h);
        } else if (const auto* p = std::get_if<PolylineShape>(&s)) {
            for (const ChartPoint& q : p->points) inside(q.x, q.y);
        } else if (const auto* g = std::get_if<PolygonShape>(&s)) {
            for (const ChartPoint& q : g->points) inside(q.x, q.y);
        } else if (const auto* c = std::get_if<CircleShape>(&s)) {
            inside(c->cx - c->radius, c->cy - c->radius);
            inside(c->cx + c->radius, c->cy + c->radius);
        } else if (const auto* t = std::get_if<TextShape>(&s)) {
            inside(t->x, t->y);
            KG_FUZZ_EXPECT(!t->text.empty() && t->font.size >= 1 && t->font.size <= 200);
        }
    }
}

}  // namespace

KG_FUZZ_TARGET(sheet_chart) {
    if (size < 4 || size > 8192) return 0;
    static const Workbook workbook = small_workbook();
    Chart chart;
    chart.kind = static_cast<ChartKind>(data[0] % 25);
    chart.legend = static_cast<LegendPosition>(data[1] % 5);
    chart.data_labels = (data[1] & 8) != 0;
    chart.gridlines = (data[1] & 16) != 0;
    const float width = 1.0f + static_cast<float>(data[2]) * 4, height = 1.0f + static_cast<float>(data[3]) * 3;
    // Axis titles and kept fonts on every text: 1 to 253 points (held to
    // 200), bold and italic.
    if ((data[1] & 32) != 0) {
        chart.x_title = "Month";
        chart.y_title = "Units";
    }
    if ((data[1] & 32) != 0)
        for (ChartFont* font : {&chart.fonts.title, &chart.fonts.x_title, &chart.fonts.y_title, &chart.fonts.x_axis,
                                &chart.fonts.y_axis, &chart.fonts.legend, &chart.fonts.data_labels}) {
            font->size = 1.0f + static_cast<float>(data[3] % 64) * 4;
            font->bold = font->italic = (data[1] & 64) != 0;
            font->face = "Georgia";
        }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    for (std::string_view line : kg::split_at(rest, '\n')) {
        if (chart.series.size() == 16) break;
        const auto fields = kg::split_at(line, '|');
        Series s;
        s.values = std::string(fields[0]);
        if (fields.size() > 1) s.name = std::string(fields[1]);
        if (fields.size() > 2) s.categories = std::string(fields[2]);
        if (fields.size() > 3) s.bubble_sizes = std::string(fields[3]);
        Trendline t;
        t.kind = static_cast<Trendline::Kind>(s.values.size() % 6);
        t.order = static_cast<std::uint8_t>(s.values.size());
        t.forward = static_cast<double>(line.size());
        t.display_equation = t.display_r_squared = true;
        s.trendlines.push_back(t);
        chart.series.push_back(std::move(s));
    }
    PlotData plot;
    run_with_eval_stack([&] { plot = resolve_chart_series(workbook, 0, chart); });
    const FixedMeasure measure;
    check_inside(draw_chart(chart, plot, width, height, measure), width, height);
    if (!plot.series.empty())
        for (const SparklineKind kind : {SparklineKind::Line, SparklineKind::Column, SparklineKind::WinLoss})
            check_inside(draw_sparkline(kind, plot.series[0].values, rgb(0x4472C4), true, width, height), width, height);
    return 0;
}
