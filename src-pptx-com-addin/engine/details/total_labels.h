// Total labels: one per category beyond its stack (stacked, 100 % and
// stacked-area charts), one per bar on clustered charts, one per column on
// waterfall charts. A label is fixed (drawn where it is, its box widened by
// kTotalLabelGap a side becoming an obstacle) or free (a placement request
// the label placement pass moves): free when its override has a
// `manualPlacement`, and always on stacked-area and clustered charts. Over a
// bar at the plot's end a column total keeps to the plot's columns, fixed or
// placed, clear of the value axis labels beside the plot.
//
//   where (pixels)              vertical                         horizontal
//   stacked, up                 3.5 px + ascent above the end    3.5 px right of the end
//   stacked, down               3.5 px below the end             3.5 px + width left of the end
//   100 %                       centred in a line box 3.5 px     3.5 px right of 100 %
//                               above the 100 % line
//   waterfall, up / down        5 px beyond the column's end     3.5 px beyond the column's end
//
// Texts use `annotations.totals` (fontSize 10, fontFamily "Arial") and the
// "totalLabels" number format; ids "totalLabel-<c>" and "totalLabel-<c>-<s>".
#pragma once

#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

struct DetailsBuild;

// The room a total label keeps a side, in pixels: its placement request and a
// fixed label's obstacle are this much wider a side than its text, and a
// placed label is drawn this much inside its placed box.
inline constexpr double kTotalLabelGap = 2;

// Whether two totals' texts crowd each other: they share some height and
// stand less than the totals' gap apart side by side (or overlap). The one
// rule for every total: a fixed one is checked against the fixed ones kept
// before it, a placed one against those placed before it, and the later one
// goes out unshown.
bool totals_crowd(const LabelBox& text, const LabelBox& other);

// The shown texts around the plot that every label keeps off, in px: the
// axis labels (the category names beside a chart on its side among them),
// the lines of the title blocks and the legend's entries (`legend_items`, the
// shown items' boxes once laid out).
std::vector<LabelBox> texts_kept_off(const DetailsBuild& build, std::span<const LabelBox> legend_items);

// What totals keep off: the texts above, the legend's room in its part, and
// on clustered charts the bars, where a total would be read as another bar's
// value. A fixed total that would stand on one goes out unshown, as does a
// placed total the placement could not keep off them (unless moved there by
// hand).
std::vector<LabelBox> totals_keep_off(DetailsBuild& build, std::span<const LabelBox> legend_items = {});

void add_stacked_total_labels(DetailsBuild& build);    // stacking modes 0 and 2
void add_clustered_total_labels(DetailsBuild& build);  // stacking mode 1
void add_waterfall_total_labels(DetailsBuild& build);  // stacking mode 3; keeps the columns

}  // namespace kg::chart
