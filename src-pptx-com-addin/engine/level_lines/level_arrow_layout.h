// Level arrows (`annotations.levelArrows`) drawn on a laid-out chart: a
// dashed level segment from each of the two anchors to a common spine at one
// of the chart's vertical line positions, an arrow along the spine from the
// first level to the second, and a label with the signed difference and
// percentage at the spine's middle (beside it, with a dashed connector, when
// the levels are too close for the box).
//
// Positions are (category axis, value axis): (x, y) on vertical charts,
// (y, x) on horizontal ones. Arrows at one position whose level spans lie
// within 60 px of each other fan out 55 px apart around it.
//
// Elements, as "annotation-<key>-<name>": "level1", "level2" (omitted when
// the anchor stands within 2 px of the spine), "line", "head", "pill",
// "text-<part>" and "connector". Handles: the two anchors, then the spine.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"
#include "src-pptx-com-addin/engine/level_lines/anchor_points.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_records.h"

namespace kg::chart {

// How far a level segment stops short of its anchor's centre: 0 for level
// lines, line charts and line series, half a bar (half a series slot when
// clustered, half the column on Mekko charts) otherwise.
double level_anchor_half_width(const AnnotationContext& context, const AnnotationAnchor& anchor);
annotations::LevelAnchorId level_anchor_id(const AnnotationAnchor& anchor);

// The dashed segment (width lw x 0.7, dashes 40/7, 30/7) along the category
// axis from `from` to `to` at the value position `level`. With `map` (the
// arrow geometry on) only the stretches clear of its labels are drawn, as
// `name`, `name`-1, `name`-2, ... from `from` on.
void draw_level_segment(annotations::AnnotationBuilder& builder, std::string_view name, double from, double to,
                        double level, double lw, bool horizontal, const ArrowAnchorMap* map = nullptr);
// Gives the builder's element "annotation-<key>-<name>" the points (from,
// level) -> (to, level) in canvas pixels as its spare path; nothing without it.
void set_level_segment_points(annotations::AnnotationBuilder& builder, std::string_view name, double from, double to,
                              double level, bool horizontal);

// The three handles: both anchors (by the first two `anchorPoints`, usable
// or not; an absent one reads as column 0), then the spine with the chart's
// positions.
std::vector<annotations::AnnotationHandle> level_arrow_handles(const ChartLayout& layout,
                                                               const LevelArrowAnnotation& entry,
                                                               const AnchorPoint& first, const AnchorPoint& second,
                                                               double spine, std::size_t position_index,
                                                               const std::vector<double>& positions);

// Fan-out offsets along the category axis of arrows at the given spines with
// the given value spans (min, max px), one per arrow.
std::vector<double> level_arrow_fan_out(const std::vector<double>& spines,
                                        const std::vector<std::pair<double, double>>& value_spans);

// One shape per drawable entry, in key order. Entries without exactly two
// usable anchors, with an anchor that does not resolve or with non-finite
// points are skipped. With `placement` (the arrow geometry on) the level
// segments are cut around the placed labels, and when its map was built with
// lanes the spines move into free lanes instead of fanning out.
std::vector<annotations::AnnotationShape> layout_level_arrow_shapes(const AnnotationContext& context,
                                                                    const ArrowPlacement* placement = nullptr);

}  // namespace kg::chart
