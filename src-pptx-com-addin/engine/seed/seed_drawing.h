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
// unserved requests, the pass count and the settled flag; and the widths of
// its axis labels, one pair of tables per side whose axis draws labels
// (`label_width_tables`).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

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

// One label group of a laid-out chart: its texts by part tag (0 to 3), each
// with its flag, and its texts by side key ("top", "bottom", "left",
// "right"), widths in canvas pixels. A group marked excluded gives no tables.
struct LabelGroupTexts {
    struct Text {
        std::string text;
        double width = 0;  // px
        bool flag = false;
    };
    bool excluded = false;
    std::array<std::vector<Text>, 4> parts;
    std::vector<std::pair<std::string, std::vector<Text>>> sides;  // in order; flags unused
};

// One pair of width tables per group not excluded, in group order: by part
// tag, each text {text, width × 0.75, flag}; by side, "top" 0, "bottom" 1,
// "left" 2, any other key 3, each text {text, width × 0.75}. A later entry
// on a key replaces the earlier one. Widths leave in points.
std::vector<LabelWidthTables> label_width_tables(const std::vector<LabelGroupTexts>& groups);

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
