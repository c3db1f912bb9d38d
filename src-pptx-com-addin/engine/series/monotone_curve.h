// A smoothed line that does not overshoot its data: a piecewise cubic through
// points that run one way along x (or, failing that, along y), its tangents
// limited so that the curve stays monotone between neighbouring points.
//
//   h[i] = t[i+1] - t[i],  s[i] = (v[i+1] - v[i]) / h[i]
//   interior m[i] = 0 when s[i-1] or s[i] is 0, else
//                   (sign s[i-1] + sign s[i]) x min(|s[i-1]|, |s[i]|, |p| / 2),
//                   p = (s[i-1] h[i] + s[i] h[i-1]) / (h[i-1] + h[i])
//   ends     m[0] = (3 s[0] - m[1]) / 2,  m[n-1] = (3 s[n-2] - m[n-2]) / 2
//   interval controls (t[i-1] + d, v[i-1] + m[i-1] d), (t[i] - d, v[i] - m[i] d),
//   d = h[i-1] / 3
//
// (t, v) = (x, y) along x, (y, x) along y.
#pragma once

#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/series/curve_path.h"

namespace kg::chart {

// Appends 12 x (n - 1) line-tos from the path's current point (the caller has
// already put the first point there) and gives true; false, with the path
// unchanged, when the points are fewer than three or strictly monotone along
// neither x nor y (equal neighbours or a NaN break monotony), or when a
// tangent overflows (points a hair apart with values far apart).
bool append_monotone_curve(std::vector<PathCommand>& path, std::span<const CurvePoint> points);

}  // namespace kg::chart
