#include "src-pptx-com-addin/engine/report/category_layout_json.h"

#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/axis_labels/shown_names.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/category/category_bands.h"
#include "src-pptx-com-addin/engine/category/category_positions.h"
#include "src-pptx-com-addin/engine/category/line_points.h"
#include "src-pptx-com-addin/engine/category/mekko_columns.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/area_series.h"

namespace kg::chart {
namespace {

// The labels under the fit the padding passes settled on.
Json labels_json(const ChartLayout& layout, double length) {
    const ChartContext& context = layout.context;
    text::TextMetrics metrics;
    metrics.context = &context;
    // The names shown over the settled plot, as the drawing shows them.
    const CategoryNames names = category_names_shown(metrics, length, layout.paddings.category_name_lines);
    const LabelFit fit = layout.paddings.passes.empty() ? names.fit : layout.paddings.passes.back().state.label_fit;
    Json out{{"texts", context.model.category_labels}, {"fit", label_fit_name(fit.kind)}};
    Json shown = Json::array();
    for (const bool flag : names.shown) shown.push_back(flag);
    out["shown"] = shown;
    if (fit.kind == LabelFitKind::Rotate) out["angle"] = fit.angle;
    Json lines = Json::array();
    for (std::size_t i = 0; i < context.model.category_count(); ++i)
        lines.push_back(category_label_lines(metrics, length, fit, i, names.budgets, names.line_limit));
    out["lines"] = lines;
    if (fit.kind == LabelFitKind::Alternating) {
        const StackedLabels stacked = stack_axis_labels(metrics, length, names.shown);
        out["levels"] = stacked.levels;
        out["levelOffset"] = stacked.level_offset;
    }
    if (context.model.horizontal) out["leftLabelWidth"] = left_category_label_width(metrics, length);
    return out;
}

Json bars_json(const ChartContext& context, const AxisScale& scale, const Rect& plot) {
    Json bars = Json::array();
    for (const auto& [key, rect] : layout_bar_rects(context, scale, plot)) {
        const auto [category, series] = key;
        Json bar{{"category", category}, {"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
        if (series == TOTAL_BAR_SERIES) {
            bar["series"] = "total";
        } else {
            bar["series"] = series;
            bar["color"] = series_fill_color(context.model, category, series);
        }
        bars.push_back(std::move(bar));
    }
    return bars;
}

}  // namespace

Json category_layout_json(const ChartLayout& layout, const AxisScale& scale) {
    const ChartContext& context = layout.context;
    if (context.model.pie_like || context.model.scatter_series) return Json::object();
    const Rect plot = layout.plot_frame();
    const double a = context.model.horizontal ? plot.y : plot.x;
    const double length = context.model.horizontal ? plot.height : plot.width;

    Json bands = Json::array();
    for (const CategoryBand& band : category_bands_px(context.model, a, a + length))
        bands.push_back({{"start", band.start}, {"width", band.width}});
    Json axis{{"plot", {{"x", plot.x}, {"y", plot.y}, {"width", plot.width}, {"height", plot.height}}},
              {"positions", category_positions(context.model)},
              {"order", category_order_along_axis(context.model)},
              {"bands", bands},
              {"labels", labels_json(layout, length)}};
    if (const auto columns = mekko_column_widths(context.model)) {
        Json list = Json::array();
        for (const MekkoColumn& column : *columns) list.push_back({{"start", column.start}, {"end", column.end}});
        axis["mekkoColumns"] = list;
    }

    Json lines = Json::array();
    for (const LineSeriesPoints& series : line_series_points(context, scale, layout.secondary_axis(), plot)) {
        Json points = Json::array();
        for (const LinePoint& p : series.points)
            points.push_back({{"category", p.category}, {"x", p.x}, {"y", p.y}, {"value", p.value}});
        lines.push_back({{"series", series.series}, {"points", points}});
    }
    // An area chart draws no bars: its series run through the centres of its
    // stacked segments, from the plot's first edge to its last.
    Json out{{"categoryAxis", axis}, {"bars", context.model.is_area ? Json::array() : bars_json(context, scale, plot)}};
    if (context.model.line_series) out["linePoints"] = lines;
    if (context.model.is_area) {
        Json areas = Json::array();
        for (const AreaSeriesPoints& series : area_series_points(context, scale, plot)) {
            Json points = Json::array();
            for (const AreaPoint& p : series.points)
                points.push_back({{"category", p.category}, {"x", p.top.x}, {"y", p.top.y}, {"baseX", p.base.x},
                                  {"baseY", p.base.y}});
            areas.push_back({{"series", series.series}, {"points", points}});
        }
        out["areaPoints"] = areas;
    }
    return out;
}

}  // namespace kg::chart
