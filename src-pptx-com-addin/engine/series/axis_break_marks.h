// Marks where the value axis skips a domain interval (an axis break): a white
// mask over the break band edged by two black strokes, across each bar the
// break cuts, across the whole plot, or across the value axis line.
//
// Options: the primary value axis' `breaks` array; a break of the scale takes
// the first element (of the first kMaxAxisBreaks) whose numeric `domainStart`
// <= its start and numeric `domainEnd` >= its end:
//   style          "wave", "slashPair" (default) or anything else (zigzag)
//   coverageMode   "fullWidth": one mark "axisBreak-{i}" across the plot;
//                  anything else: "axisBreak-{i}-{c}-{s}" over each bar column
//                  the band cuts (3 px beyond it on both sides) and, when
//                  the axis line is shown, "axisBreak-{i}-axis" (6 px each
//                  side of the axis line)
// Each mark is three elements of kind Other: "{id}-mask", "{id}-top",
// "{id}-bottom". Marks work in an (along, level) frame: along runs across the
// value axis, level along it; (along, level) is canvas (x, y) on vertical
// charts and (y, x) on horizontal ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/series/curve_path.h"

namespace kg::chart {

struct ChartContext;

// The longest stretch of a mark drawn in full detail, longer than a mark on
// any slide-sized canvas: a longer mark (a hostile canvas size) keeps the
// point count of this length and spreads its waves and zigzags over it.
inline constexpr double kMaxBreakMarkDetailLength = 2000;  // pixels

// Marks over bars per chart: a document with many bars and many breaks that
// cut them all draws the first marks (in break and column order) up to here
// and leaves the rest out. A readable chart needs far fewer.
inline constexpr std::size_t kMaxBreakBodyMarks = 2000;

struct AxisBreakMarks {
    std::vector<DrawElement> body;  // over the bars or across the plot
    std::vector<DrawElement> axis;  // on the axis line
};

// The marks of the scale's breaks in scale order. Column extents fold the bar
// rectangles per (category, series) on vertical clustered charts and per
// category otherwise.
AxisBreakMarks build_axis_break_marks(const ChartContext& context, const AxisScale& scale, const Rect& plot,
                                      bool show_axis_marks);

// Appends "{id}-mask", "{id}-top", "{id}-bottom" for a mark from along s to e
// between levels a (the upper or left line) and b, in points.
void build_break_mark(std::vector<DrawElement>& out, const std::string& id, bool horizontal, std::string_view style,
                      double s, double e, double a, double b);

// One edge of the mask, in (along, level):
//   "wave"       n = max(ceil(L / 2), 20) segments, level + 3 sin(-pi u / 7)
//   "slashPair"  (s, level + 3), (e, level - 3)
//   zigzag       (s, level), then every 7 px alternately level - 3 / + 3,
//                the last point at e
std::vector<CurvePoint> break_edge_points(std::string_view style, double s, double e, double level);
// The wave edge: n + 1 points from start to start + length (both ends), at
// level + 3 sin(-pi u / period).
std::vector<CurvePoint> axis_break_wave_points(double start, double length, double level, std::int64_t n,
                                               double period);

// One stroke: "slashPair" follows the edge; the others are a chain of arches
// of at most 7 px, each a cubic sampled at t = 1/8 ... 8/8, bulging 3 w / 7
// alternately toward smaller and larger levels.
std::vector<CurvePoint> break_stroke_points(std::string_view style, double s, double e,
                                            const std::vector<CurvePoint>& edge, double level);

}  // namespace kg::chart
