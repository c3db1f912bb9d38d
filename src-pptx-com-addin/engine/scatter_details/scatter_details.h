// The details of a scatter or bubble chart, appended to the drawing in this
// order: the bottom axis's gridlines and tick labels, one marker per shown
// point, the labels the 200-label cap drops (hidden), then each kept label
// after its leader line.
//
// Point labels ("dataLabel-<index>-<series>", kind DataLabel) are shown when
// `annotations.dataLabels.visible` is true, or an array whose entry at the
// series is true, and the point's `scatter.dataLabels.overrides` entry does
// not set `visible` false. They are placed by the free-label placement with
// the scatter profile, around the markers (each marker's own box never
// counts against its label) and the visible free text boxes (`multilines`,
// widened by 4 px), inside the plot; a label the user moved
// (`manualPlacement`) stays where it was put. A label on a small marker
// prefers the spot straight above it; one that fits inside its bubble starts
// on the point.
//
//   font       override fontSize/fontFamily, else annotations.dataLabels', else
//              11 pt "Arial"; measured at pt x 1.333 px
//   box        measured width + 4 by (recorded height, else round(1.07 px)) + 4
//   colour     override fontColor; a label without one and without an opaque
//              background takes black or white text to read on the filled
//              marker it lands on
//   leadline   "leadline-<label id>" from the marker square's edge (the
//              centre with attachTo "anchor") when the label ends more than
//              0.5 px from its point and beyond the marker's radius (or
//              mode "always"); none with enabled false or mode "never"
//
// A chart without scatter points or a horizontal scatter scale gets nothing.
#pragma once

#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// `title_blocks` are the rectangles of the shown title blocks (title,
// subtitle, footnote; px): a point's label the placement leaves on one
// (taller than a plot at its least height, it hangs past the plot) goes
// out, as on a label shown before it. A block a fitted band narrowed draws
// its lines into its padding, so the whole rectangle counts.
void layout_scatter_details(const ChartLayout& layout, const text::TextMetrics& metrics,
                            std::vector<DrawElement>& elements, std::span<const Rect> title_blocks = {});

}  // namespace kg::chart
