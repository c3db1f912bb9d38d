// Pictures drawn from SVG text with librsvg into Cairo images: the
// add-in's ribbon icons, and PNG pictures of a chart's drawing (what the
// presentation application's stand-in answers a chart group's Export with).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"

namespace kg::addin {

// A new ARGB32 image of width x height with the SVG drawn into it, scaled
// to fit; null when the text is not SVG or the image cannot be made. The
// caller destroys it.
cairo_surface_t* render_svg_surface(std::string_view svg, int width, int height);

// The image's PNG file bytes; nothing when they cannot be written, with
// Cairo's reason in *why.
std::optional<std::string> surface_png_bytes(cairo_surface_t* surface, std::string* why);

// The largest side of a chart picture, in pixels.
inline constexpr std::int32_t kMaxPictureSide = 8192;

// Where a chart's group and the chart's frame inside it lie on the slide
// (points). The group reaches past the frame to a legend or size key
// placed outside the chart.
struct ChartGroupPlace {
    RectPt group, frame;
};

// The PNG file of the document's drawing (the engine's SVG picture) at
// width x height pixels. Without a place the picture is the chart's
// canvas; with one it is the whole group as the slide shows it: the chart
// at its frame's place and what lies outside the frame beside it (a group
// or frame without a size gives the canvas). Errors: "invalid_args" for a
// size outside 1..8192, the drawing's own error, "render_failed" when the
// picture cannot be drawn or written.
OpResult<std::string> render_chart_png(const Json& document, std::int32_t width, std::int32_t height,
                                       const std::optional<ChartGroupPlace>& place = std::nullopt);

}  // namespace kg::addin
