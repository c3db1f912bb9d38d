// Series paths through data points: straight segments or one of the curve
// types, every curved segment a cubic Bezier flattened at once into twelve
// line-tos, so series paths hold only move-to, line-to and close commands.
//
//   curveType      drawn as
//   "basis"        uniform cubic B-spline (ends on the first and last point)
//   "cardinal"     the monotone curve when the points run one way along x or
//                  y, else a cardinal spline, k = (1 - tension) / 6; a tension
//                  of 1 or more draws straight segments
//   "catmullRom"   Catmull-Rom spline, exponent alpha (0 or none: 0.5)
//   "monotone"     the monotone curve; straight segments where the points run
//                  neither way along x nor along y
//   "step"         horizontal to the middle between two points, vertical
//                  there, then horizontal to the next point (three line-tos
//                  per segment, also for two points)
//   anything else  straight segments ("linear", none); names compare
//                  exactly, case-sensitively
//
// Coordinates are whatever the caller uses (series builders: canvas pixels).
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart {

struct CurvePoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

enum class CurveKind { Straight, Basis, Cardinal, CatmullRom, Monotone, Step };

// A curve type read from the document with its optional parameter (the
// tension of "cardinal", alpha of "catmullRom"; the others ignore it).
struct CurveSpec {
    CurveKind kind = CurveKind::Straight;
    std::optional<double> parameter;

    friend bool operator==(const CurveSpec&, const CurveSpec&) = default;
};

// The curve of a `curveType` text; none or an unknown text is straight.
CurveKind curve_kind_from_text(std::optional<std::string_view> text);

// Whether the first point opens a subpath or continues the path.
enum class PathStart { MoveTo, LineTo };

// Appends the commands for the points: the start command at the first point,
// then the segments of the curve. No points append nothing; one point only
// the start command; two points the start and one line-to, whatever the
// curve except a step. A control point that is no finite number (an extreme alpha or
// tension) falls back to its segment's end so paths stay finite.
void append_curve_path(std::vector<PathCommand>& path, std::span<const CurvePoint> points, const CurveSpec& curve,
                       PathStart start);

// Twelve line-tos along the cubic Bezier from the path's current point through
// controls c1 and c2 to `end`, at t = 1/12 ... 12/12; the last lands on `end`.
void append_flattened_cubic(std::vector<PathCommand>& path, CurvePoint c1, CurvePoint c2, CurvePoint end);

// One B-spline segment over three consecutive points: the cubic from the
// current point with controls (2a + b) / 3, (a + 2b) / 3 to (a + 4b + c) / 6.
void append_basis_segment(std::vector<PathCommand>& path, CurvePoint a, CurvePoint b, CurvePoint c);

// A line-to at each point.
void append_line_points(std::vector<PathCommand>& path, std::span<const CurvePoint> points);

// The point of the path's last command when that is a move-to or line-to;
// (0, 0) otherwise (an empty path, or one ending in a close).
CurvePoint current_path_point(const std::vector<PathCommand>& path);

}  // namespace kg::chart
