// The point markers of line or area series (`line`, `area`), read once.
//
//   drawPoints                        markers on for every series (booleans only)
//   overrides["s"].drawPoints         ... for series s, wins over the above
//   pointMarker                       the style of every marker
//   pointMarker.series["s"]           style patch of series s
//   pointMarker.overrides["s"]["p"]   style patch of point p of series s, with
//                                     its `visible`
//
// A style key is taken from the most specific layer that has it present and
// not null. A present value of the wrong type still hides the layers below
// it (its key then takes the default), so a patch keeps whether it has a key
// apart from whether the value is usable: a `MarkerLayerValue` is none when
// the layer does not have the key, else the value when it is usable. The
// numbers (`radius`, `strokeWidth`) are resolved as each patch is read, over
// the patch and the layers below it (layered_option_number).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::chart {

template <class T>
using MarkerLayerValue = std::optional<std::optional<T>>;

struct MarkerStylePatch {
    MarkerLayerValue<std::string> fill;     // a text (empty included)
    MarkerLayerValue<std::string> stroke;   // a text (empty included)
    MarkerLayerValue<std::string> shape;    // a text
    // The number of this layer or, where it has none, of the layers below
    // it: a number, or a text read as one (px); none without a usable one.
    std::optional<double> radius;
    std::optional<double> stroke_width;
    std::optional<bool> visible;            // `visible` when a boolean (point patches)
};

struct PointMarkerOptions {
    std::optional<bool> draw_points;                                // `drawPoints` when a boolean
    std::map<std::string, bool, std::less<>> series_draw_points;    // `overrides.<s>.drawPoints` when a boolean
    MarkerStylePatch base;                                          // `pointMarker`
    std::map<std::string, MarkerStylePatch, std::less<>> series;    // `pointMarker.series.<s>`
    // `pointMarker.overrides.<s>.<p>`, by series then point.
    std::map<std::string, std::map<std::string, MarkerStylePatch, std::less<>>, std::less<>> points;

    // The patch of a series or of one of its points; none when absent.
    const MarkerStylePatch* series_patch(std::size_t series) const;
    const MarkerStylePatch* point_patch(std::size_t series, std::size_t point) const;
};

// The options under a series type key of a document ("line" or "area").
// With `series` given, only that series' patches and switch are read, and
// with `point` also given only that point's patch: what one marker needs.
PointMarkerOptions read_point_marker_options(const Json& document, std::string_view type_key,
                                             std::optional<std::size_t> series = std::nullopt,
                                             std::optional<std::size_t> point = std::nullopt);

}  // namespace kg::chart
