// The seed drawing of a laid-out cartesian chart: one element for every
// structural part of the chart, in this order, then the elements of the
// detail, leadline, annotation and direct-label steps. The chart build walks
// it to make the final drawing; it is never returned to the add-in.
//
//   element            id                                 kind  notes
//   plot area          "plotArea"                         0     the plot frame
//   title blocks       "footnote", "legend", "subtitle",  8-11  ascending ids; titles carry
//                      "title"                                  their plain text
//   text boxes         "textbox:{id}"                     14    4 px larger on every side
//   axis label groups  "axis:bottom", "axis:left", ...    4     side set
//   size key frame     "sizeKey"                          18    5 px larger, inside the canvas
//   bar segments       "seg:{category}:{series}"          1     hidden when empty, on area and pie charts
//   waterfall totals   "seg:{category}:total"             1
//   connectors         "annotation:waterfall-connector-{n}" 13  waterfall only
//   details, leadlines ("leadline-dataLabel-..."), annotation frames, direct labels
//
// Its side data comes from the paddings: one summary per padding pass, the
// unserved requests, the pass count and the settled flag.
#pragma once

#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"

namespace kg::chart {

inline constexpr std::string_view kSeedGeneratorName = "engine-seed (E8 port)";

// `recorded` and `host` may be null; they measure texts as the layout did.
ChartDrawing build_seed_drawing(const std::string& chart_id, const ChartLayout& layout,
                                const text::OracleLookup* recorded, text::TextMeasurer* host);

// One frame per annotation shape, standing for the whole annotation:
// "annotation:{key}", group key = the key, kind 13, marked, the shape's
// rounded bounds (px) as its frame in points, nothing else. Shapes that drew
// nothing (unbounded) get no frame.
std::vector<DrawElement> annotation_shape_elements(const std::vector<annotations::AnnotationShape>& shapes);

// Leadline ids as the seed carries them: every leading "leadline-" dropped,
// then "leadline-dataLabel-" put in front ("leadline-3-0" becomes
// "leadline-dataLabel-3-0"), so that a leadline names its data label.
void rename_leadline_ids(std::vector<DrawElement>& elements);

}  // namespace kg::chart
