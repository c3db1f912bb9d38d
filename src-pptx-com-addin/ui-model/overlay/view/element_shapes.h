// The shapes the overlay tests and outlines a drawing element by: the hit
// line of a thin element with its tolerance, the flattened path (hit
// polygons, leader lines), the straight rule line of a zero-width or
// zero-height element, and the element's hover and selection outline.
// Every point is in drawing units, moved by the drawing's offset (dx, dy).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::addin::overlay {

using OverlayPoint = kg::Point;
using Polyline = std::vector<OverlayPoint>;

struct HitLine {
    Polyline points;  // a point with both coordinates NaN separates two runs
    double tolerance = 2;
};

struct ElementOutline {
    enum class Form : std::uint8_t { Polylines, Polygons, RoundedBox } form = Form::Polylines;
    std::vector<Polyline> subpaths;  // Polylines (open) and Polygons (closed)
    double line_width = 0;           // Polylines
    double corner_radius = 0;        // RoundedBox: the element's box with this radius
};

enum class OutlineStyle : std::uint8_t { Inward = 0, Line = 1, LabelRect = 2, Border = 3 };
std::string_view outline_style_name(OutlineStyle style);

// The drawing path as one list of points (sub-paths one after another, a
// curve as 8 points); none without a path.
std::optional<Polyline> flatten_element_path(const chart::DrawElement& e, double dx, double dy);
// The two-point line through the middle of an axis line, a gridline or a
// stroke-only element of zero width or height; none for a path.
std::optional<Polyline> element_rule_line(const chart::DrawElement& e, double dx, double dy);
// The line a series line, a stroke-only annotation path or a waterfall
// connector is hit along; none for other elements.
std::optional<HitLine> element_hit_line(const chart::DrawElement& e, double dx, double dy);
std::optional<ElementOutline> element_outline(const chart::DrawElement& e, double dx, double dy);
OutlineStyle outline_style(const std::optional<ElementOutline>& outline, std::uint8_t kind_code, std::string_view id);

}  // namespace kg::addin::overlay
