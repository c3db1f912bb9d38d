// The tick labels of the value axes, in three families:
//
//   family                           ticks                       override key   box (pixels)
//   A left/right axes, vertical      the label set's ticks       byValue[value] beside the plot, its baseline
//                                                                               0.35 px below the tick
//   B bottom axis, horizontal        the bottom value ticks      byIndex[i]     centred under the tick
//   C secondary axis on top,         the top secondary set       byIndex[i]     centred above the tick
//     horizontal
//
// A label needs its axis `visible` true, `enabled` not false and
// `labels.visible` not false; an override `visible` false hides one label
// and its index stays used ("axisLabel-<side>-<i>").
#pragma once

#include <span>

#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/gridlines/value_axis_label_sets.h"

namespace kg::chart {

struct DetailsBuild;

void add_value_axis_labels(DetailsBuild& build, const ValueAxisLabelSet& set);     // family A
void add_bottom_value_labels(DetailsBuild& build, std::span<const TickPixel> ticks);  // family B
void add_top_secondary_labels(DetailsBuild& build);                                 // family C

// Run once the category names are drawn: a value label that meets a name
// (the "0" beside a line chart's first category, whose name is centred on
// the plot's corner) slides along its axis, away from the name, by at most
// half its own size, so that it still stands at its tick; one that cannot
// get clear that way, or would land on another axis label, is hidden.
void keep_value_labels_off_category_names(DetailsBuild& build);

}  // namespace kg::chart
