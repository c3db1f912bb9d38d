#include "engine/series/series_options.h"

#include "engine/json/json_read.h"
#include "engine/model/chart_context.h"
#include "engine/model/series_entries.h"

namespace kg::engine {
namespace {

constexpr double kLineTension = 0.85;

}  // namespace

std::string series_line_color(const Json& document, std::size_t series) {
    const auto text = json_text(json_element(json_path(document, {"legend", "colors"}), series));
    return text ? std::string(*text) : std::string("#333333");
}

LineSeriesOptions read_line_series_options(const ChartContext& context, std::size_t series) {
    const Json& document = context.document();
    const Json& line = json_member(document, "line");
    const Json& own = json_member(json_member(line, "overrides"), index_key(series));
    LineSeriesOptions options;
    options.color = series_line_color(document, series);
    auto type = json_text(json_member(own, "curveType"));
    if (!type) type = json_text(json_member(line, "curveType"));
    options.curve.kind = curve_kind_from_text(type.value_or("cardinal"));
    auto parameter = json_number(json_member(own, "curveParameter"));
    if (!parameter) parameter = json_number(json_member(line, "curveParameter"));
    options.curve.parameter = parameter.value_or(kLineTension);
    const SeriesLineStyle style = read_series_line_style(context, series);
    options.width = style.width;
    options.dash_lengths = style.dashes;
    return options;
}

AreaSeriesOptions read_area_series_options(const Json& document, std::size_t series) {
    const Json& area = json_member(document, "area");
    const Json& own = json_member(json_member(area, "overrides"), index_key(series));
    AreaSeriesOptions options;
    options.color = series_line_color(document, series);
    options.curve.kind = curve_kind_from_text(json_text(json_member(area, "curveType")));
    options.curve.parameter = json_number(json_member(area, "curveParameter"));
    auto opacity = json_number(json_member(own, "fillOpacity"));
    if (!opacity) opacity = json_number(json_member(area, "fillOpacity"));
    options.fill_opacity = opacity.value_or(1.0);
    auto width = json_number(json_member(own, "width"));
    if (!width) width = json_number(json_member(area, "width"));
    options.width = width.value_or(2.0);
    options.gradient = fill_style(area, options.color);
    return options;
}

}  // namespace kg::engine
