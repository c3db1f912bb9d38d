// Leader lines of labels moved by the free-label placement: total labels and
// the data labels of bars and lines. A label that ended up away from what it
// labels gets a line from its placed position to the nearest point of its
// anchor box (or to its anchor point with `attachTo` "anchor").
//
// Options: annotations.totals.leadline (total labels) or
// annotations.dataLabels.leadline (data labels):
//   enabled    only the boolean false turns the lines off
//   mode       "never": off; "always": also for labels left on their anchor
//   attachTo   a text: "anchor" or not; otherwise the caller's default
//   minLength  a finite number; otherwise the caller's default
//   route      a text; otherwise the caller's default
//   color, opacity, width: the stroke (see read_line_stroke)
// The first leg is always 12 px long.
#pragma once

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/leadlines/label_request.h"

namespace kg::chart {

struct ChartContext;

// What stands in for leadline options that are missing or unusable.
struct LeadlineDefaults {
    double min_length = 18;  // pixels
    bool attach_to_anchor = false;
    std::string route = "auto";
};

// One "leadline-{label id}" element per label that needs one, in label order.
// The three lists are read in parallel up to the shortest: the placement
// requests, the placed label centres (pixels) and the label elements, whose
// series and category the lines take over.
std::vector<DrawElement> build_leadlines(const ChartContext& context, bool totals, const LeadlineDefaults& defaults,
                                         const std::vector<LabelRequest>& requests,
                                         const std::vector<LabelPoint>& positions,
                                         const std::vector<DrawElement>& elements);

}  // namespace kg::chart
