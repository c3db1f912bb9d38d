// A pie or donut chart as draw elements, in this order:
//
//   "slice-<i>"            filled path (moved out when exploded), kind 18
//   "dataLabel-0-<i>"      data labels that fit inside their slices, kind 3
//   "pieCenterLabel-<role>" the donut's centre label lines, kind 18
//   "pieLeader-<i>"        leader line of an outside label, kind 16
//   "seriesLabel-<i>"      outside label (series labels and the data labels
//                          that do not fit inside their slices), kind 3
//
// Leaders and outside labels alternate per label. Every length is written in
// points (pixels x 0.75).
#pragma once

#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// Appends a circular arc around (cx, cy) from `start` to `end` (either
// direction) as quadratic curves of at most 30 degrees each, in the units
// given (the caller scales).
void append_arc(std::vector<PathCommand>& path, double start, double end, double radius, double cx, double cy);

// The pie's elements; empty when there are no slices or no room for the pie.
std::vector<DrawElement> layout_pie(const text::TextMetrics& metrics, const ChartPaddings& paddings);

}  // namespace kg::chart
