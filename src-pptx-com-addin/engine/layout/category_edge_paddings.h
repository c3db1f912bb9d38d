// Room beside the plot for the category labels of a vertical chart: each
// label sits centred on its category (rotated labels end at it and hang to
// the left), so the first and last ones (and any, on narrow plots) reach past
// the plot's ends. Every label gives a need at each end as a function of the
// plot width; the side-padding solver turns them into two paddings, claimed
// as "first-x-label" (left) and "final-x-label" (right).
//
//   label      need at the left               need at the right
//   upright    (w / 2 + 5 - ls, t)             (w / 2 + 5 - rs, 1 - t)
//   rotated    (w cos a + sin a x lh + 5 - ls, t)   none
//
// t is the category's position as a fraction of the plot width; ls and rs
// the starts of the sides' chart-padding parts. Line and area charts put
// their end categories on the plot ends: needs with q = 0 are taken as they
// are, rounded half up, without the solver. A name the axis leaves unshown
// (`shown`, one flag per category as category_names_shown gives them;
// empty: every name) needs no room, and the names shown wrap in the room
// it leaves them (`budgets`, as category_names_shown gives them; empty:
// axis_label_width_budgets for `shown`) in at most `line_limit` lines.
//
// The names hang past the plot's ends over the parts of a side's band
// outside its chart padding (the value axis labels and title beside the
// plot) but not over a legend whose column comes down beside them
// (`walls`, from legend_walls_for_names): there ls and rs count only the
// room between the legend's part and the chart padding.
#pragma once

#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

// How far from the canvas's left and right edges the names under the plot
// may not reach, in px; 0 on a side they may reach to its edge.
struct NameWalls {
    double left = 0;
    double right = 0;
};

// The walls a legend docked at the left or right puts up for the names
// under the plot the four bands leave: the end of its "legend" part, on
// its side, when its items, placed as the drawing places the legend beside
// that plot, come down past the top of the names' row (a column taller
// than the plot above the names, or one a short canvas holds lower).
NameWalls legend_walls_for_names(const ChartContext& context, const EdgeBand& left, const EdgeBand& right,
                                 const EdgeBand& top, const EdgeBand& bottom);

void category_edge_label_paddings(const text::TextMetrics& metrics, const EdgeBand& left,
                                  const EdgeBand& right, const LabelFit& fit, ClaimsMap& claims,
                                  const std::vector<bool>& shown = {}, const std::vector<double>& budgets = {},
                                  std::size_t line_limit = SIZE_MAX, const NameWalls& walls = {});

// The "vertical category edge labels" row: the same with the label fit kept
// in the pass's state, for the names shown over the plot width the state's
// paddings leave.
void vertical_category_edge_labels_request(const SpaceRequestInput& input, ClaimsMap& claims);

// Where category i of n sits along the axis when it is an evenly spaced bar
// band with padding ratio g: (i + 0.5 g + (1 - g) / 2) / (g + n - g).
double bar_band_centre(std::size_t i, std::size_t n, double g);

}  // namespace kg::chart
