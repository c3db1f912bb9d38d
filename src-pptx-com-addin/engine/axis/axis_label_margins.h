// The margins sized by the axis labels a chart draws: the largest label
// font of the axes that draw labels, the margin along the canvas edges it
// gives, and the width left to the title block between those margins.
#pragma once

namespace kg::chart {

struct ChartContext;

// Whether value labels stand right of the plot: the right axis is drawn
// (right_value_axis_drawn) and the scale it names labels something; a
// secondary scale too narrow to label (secondary_scale_labelled: all its
// values 0) draws none.
bool right_value_axis_labelled(const ChartContext& context);
// Whether the secondary value labels stand over a plot on its side: the
// top axis is drawn (top_secondary_axis_drawn) over a secondary scale that
// labels something.
bool top_secondary_axis_labelled(const ChartContext& context);

// Largest `labels.fontSize` of the visible axes with visible labels, of the
// sides that draw labels at all: left and bottom, right only where
// right_value_axis_labelled, top only where top_secondary_axis_labelled; 12.
// It sizes the margin along the canvas edge and the room above the plot
// without a title.
double largest_axis_label_font_size(const ChartContext& context);
// A third of that font size rounded to the nearest half, at least 1.
double axis_label_edge_margin(const ChartContext& context);
// Width available to the title, subtitle and footnote: the canvas less its
// margins and a legend at the right, or the canvas less its margins where
// that legend leaves no room beside it.
double title_block_width(const ChartContext& context);

}  // namespace kg::chart
