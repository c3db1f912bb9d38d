/*
 * Resolves the drawing options of one line or area series by trying the sources in order of
 * precedence and ending in a fixed default. The two readers are independent of each other and only
 * read the model, so they can be called in any order.
 */
#include "src-pptx-com-addin/engine/series/series_options.h"

#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/scatter/legend_color.h"

namespace kg::chart {
namespace {

constexpr double kLineTension = 0.85;

}  // namespace

LineSeriesOptions read_line_series_options(const ChartContext& context, std::size_t series) {
    const SeriesTypeStyle& line = context.model.line_style;
    const SeriesCurveStyle& own = line.series(series);
    LineSeriesOptions options;
    options.color = legend_color_at(context.model.legend, series);
    const std::optional<std::string>& type = own.curve_type ? own.curve_type : line.shared.curve_type;
    options.curve.kind = curve_kind_from_text(type ? std::string_view(*type) : std::string_view("cardinal"));
    // Type and parameter fall back separately, so a series may override the curve type and still
    // take the shared parameter.
    std::optional<double> parameter = own.curve_parameter;
    if (!parameter) parameter = line.shared.curve_parameter;
    options.curve.parameter = parameter.value_or(kLineTension);
    const SeriesLineStyle style = read_series_line_style(context, series);
    options.width = style.width;
    options.dash_lengths = style.dashes;
    return options;
}

AreaSeriesOptions read_area_series_options(const ChartModel& model, std::size_t series) {
    const SeriesTypeStyle& area = model.area_style;
    const SeriesCurveStyle& own = area.series(series);
    AreaSeriesOptions options;
    options.color = legend_color_at(model.legend, series);
    // Only the fill opacity and width of the series' own record are consulted here; its curve
    // settings have no effect on an area.
    const std::optional<std::string>& type = area.shared.curve_type;
    options.curve.kind = curve_kind_from_text(type ? std::optional<std::string_view>(*type) : std::nullopt);
    options.curve.parameter = area.shared.curve_parameter;
    // The test is for presence, not for a nonzero value: an override of 0 stays 0 and does not
    // fall back to the shared opacity.
    std::optional<double> opacity = own.fill_opacity;
    if (!opacity) opacity = area.shared.fill_opacity;
    options.fill_opacity = opacity.value_or(1.0);
    std::optional<double> width = own.width;
    if (!width) width = area.shared.width;
    options.width = width.value_or(2.0);
    // Needs options.color, so the colour must be set before this call.
    options.gradient = fill_style(model.styles.area, options.color);  // the fill is a style
    return options;
}

}  // namespace kg::chart
