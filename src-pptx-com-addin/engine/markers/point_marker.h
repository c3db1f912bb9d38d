// Point markers of line and area series: the style of one point's marker,
// read from the series type's options, and the marker element.
//
// Options live under the series type key ("line" or "area"), read once into
// `PointMarkerOptions`; a point patch's `visible` alone shows or hides that
// point's marker. A style key is taken from the most specific layer that has
// it (null counts as absent; a value of the wrong type takes the default):
// fill, stroke, shape ("circle"), radius (3 px), strokeWidth (1 px).
// A missing fill is the series colour; a missing stroke is the fill darkened
// to 0.779055912670449 of each channel.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/point_marker_options.h"

namespace kg::chart {

struct PointMarkerStyle {
    std::string fill;    // colour text as written, not normalised
    std::string stroke;  // colour text
    std::string shape;   // "circle", "square", "diamond", "triangle", "cross", or any text
    double radius = 3;        // pixels
    double stroke_width = 1;  // pixels

    friend bool operator==(const PointMarkerStyle&, const PointMarkerStyle&) = default;
};

// Whether the markers of a series are drawn: `overrides["s"].drawPoints`, else
// `drawPoints` of the type options, else false (booleans only).
bool series_draws_points(const PointMarkerOptions& options, std::size_t series);

// The marker style of one point (no point: the series' style, as the legend
// asks for it). Unless `ignore_visibility`, none when the marker is not shown:
// the point patch's `visible` decides when it is a boolean, else drawPoints.
std::optional<PointMarkerStyle> read_point_marker_style(const PointMarkerOptions& options, std::size_t series,
                                                        std::optional<std::size_t> point,
                                                        std::string_view default_color, bool ignore_visibility);

// The marker of one data point at (x, y) pixels, or none. A marker that is not
// shown is still built, with `visible` 0, for hit-testing when the series draws
// points or when some point of the series is switched on by its own patch.
std::optional<DrawElement> layout_point_marker(const PointMarkerOptions& options, std::size_t series,
                                               std::size_t point, std::string_view default_color, double x,
                                               double y);

// The same over a document's `type_key` options, for the steps that are
// handed the document alone (what the marker needs is read on each call).
std::optional<PointMarkerStyle> read_point_marker_style(const Json& document, std::string_view type_key,
                                                        std::size_t series, std::optional<std::size_t> point,
                                                        std::string_view default_color, bool ignore_visibility);
std::optional<DrawElement> layout_point_marker(const Json& document, std::string_view type_key,
                                               std::size_t series, std::size_t point,
                                               std::string_view default_color, double x, double y);

// The element "point-{p}-{s}" of kind Point for a style centred on (x, y)
// pixels, in points. Circles (and unknown shapes) are a square box rounded by
// the radius; other shapes carry their outline. A cross has no fill and is
// drawn by a stroke 0.3 x radius wide.
DrawElement build_marker_element(const PointMarkerStyle& style, std::size_t series, std::size_t point, double x,
                                 double y);

// The fill darkened for a marker outline: each channel round(c x
// 0.779055912670449); the fill text itself when it is no colour.
std::string darker_marker_stroke(std::string_view fill);

}  // namespace kg::chart
