// The curve and outline options of line and area series (`line`, `area`)
// read once, with each series' `overrides.<s>`. A value of the wrong type
// counts as absent; the series drawing applies its defaults and the order in
// which a series' own value and the shared one are tried. The area's fill
// (`fillType` and its gradient) is a style read where the area is drawn.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

// The members of `<type>` or of `<type>.overrides.<s>` a series reads.
struct SeriesCurveStyle {
    std::optional<std::string> curve_type;  // `curveType` when a text
    std::optional<double> curve_parameter;  // `curveParameter` when a number
    std::optional<double> fill_opacity;     // `fillOpacity` when a number
    std::optional<double> width;            // `width` when a number (pixels)
    std::optional<std::string> dash_array;  // `strokeDashArray` when a text
};

struct SeriesTypeStyle {
    SeriesCurveStyle shared;
    std::map<std::string, SeriesCurveStyle, std::less<>> overrides;  // by the series index as text

    // A series' own values; every member absent when it has none.
    const SeriesCurveStyle& series(std::size_t index) const;
};

// `type_options` is the document's `line` or `area` object.
SeriesTypeStyle read_series_type_style(const Json& type_options);

}  // namespace kg::chart
