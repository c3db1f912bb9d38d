// The label placement pass: places the free labels of the details build with
// the free-label placement, draws their leader lines, applies the cap of 200
// data labels and writes the labels into the element list. Groups, in order
// (each sees the labels placed before it as obstacles):
//
//   group                       profile                        bounds
//   free total labels           the bar profile (below)        the plot's band across the canvas
//   line / stacked-area labels  free_label_profile             the plot frame
//   segment data labels         the bar profile                the plot frame
//   combo line-series labels    free_label_profile             the plot frame
//
//   bar profile: detail_label_profile_oriented(h) on stacked-area charts;
//   clustered charts detail_label_profile, or base_placement_profile(true)
//   when horizontal (and, with line series, line-like); others
//   base_placement_profile(h).
//
// The boxes of the legend's shown items are obstacles of every group (the
// legend is drawn over the labels); a label the placement leaves on one, or
// on a shown axis label or a title's lines (texts_kept_off), unless moved
// there by hand, goes out unshown. Shown labels of one kind do not stand on
// each other: a total placed onto one placed before it goes out unshown, and
// so does a data label left on a data label shown before it (of its group
// or an earlier one), unless moved there by hand.
//
// A label the placement cannot place, and a label over the cap, stays in the
// list with its shown flag cleared (`visible` 0): it is never dropped, so
// the labels after it are written too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/placement/label_cap.h"

namespace kg::chart {

// The placement state of a request: anchored at its anchor point with its
// box centre offset by (side offset, baseline offset); kind 1 for total
// labels, 0 for data labels; a segment label stays in its bar.
FreeLabelState free_label_state(const LabelRequest& request);

// Writes placed labels in order: a label with a box takes it (less `inset`
// px on the left and right) and, with `obstacle_kind`, becomes an obstacle of
// that kind for the groups placed after it; a label without one keeps its
// place in the list with its shown flag cleared.
void emit_placed_labels(DetailsBuild& build, std::vector<DetailFreeLabel>& labels,
                        std::span<const std::optional<LabelBox>> boxes, double inset,
                        std::optional<std::uint8_t> obstacle_kind);

// The cap of 200 data labels over one group, by the labels' element ids:
// the labels to place and the labels over the cap, each in order.
LabelCapSplit<DetailFreeLabel> apply_label_cap(std::vector<DetailFreeLabel> labels);

// Labels set aside by the cap: their elements, not shown, in order.
std::vector<DrawElement> capped_label_elements(std::vector<DetailFreeLabel> labels);

void run_label_placement_pass(DetailsBuild& build, std::span<const DrawElement> legend_items);

}  // namespace kg::chart
