/*
 * Reads the line or area options into one shared record plus one per overridden series, using the
 * same reader for both levels. The two are never merged here: series() returns the series' own
 * values alone, and the caller combines them with `shared`.
 */
#include "src-pptx-com-addin/engine/model/series_style_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

SeriesCurveStyle read_series_curve_style(const Json& options) {
    SeriesCurveStyle o;
    if (auto type = json_text(json_member(options, "curveType"))) o.curve_type = std::string(*type);
    o.curve_parameter = json_number(json_member(options, "curveParameter"));
    o.fill_opacity = json_number(json_member(options, "fillOpacity"));
    o.width = json_number(json_member(options, "width"));
    o.dash_array = json_string(json_member(options, "strokeDashArray"));
    return o;
}

}  // namespace

const SeriesCurveStyle& SeriesTypeStyle::series(std::size_t index) const {
    // The function returns a reference, so the empty record must outlive the call. A reference to
    // a found entry lasts only as long as this object keeps it.
    static const SeriesCurveStyle kNone;
    const auto it = overrides.find(index_key(index));
    return it == overrides.end() ? kNone : it->second;
}

SeriesTypeStyle read_series_type_style(const Json& type_options) {
    SeriesTypeStyle o;
    o.shared = read_series_curve_style(type_options);
    if (const Json& overrides = json_member(type_options, "overrides"); overrides.is_object())
        for (const auto& [key, entry] : overrides.items()) o.overrides.emplace(key, read_series_curve_style(entry));
    return o;
}

}  // namespace kg::chart
