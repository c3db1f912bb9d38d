// The four paddings of a cartesian chart by fixed-point iteration. Most of
// what needs room beside the plot depends on the plot rectangle itself (total
// labels sit at value positions, category labels rotate with the room per
// category), so the solver starts from fixed paddings, runs padding passes
// and after each asks the space requests again against the new edges. When
// the claims (sorted by id per side) and the level-arrow edges come out as
// the pass was built from, the layout has settled. So has it when a pass
// gives back the state it was built from (its paddings are then those every
// later pass would give). Two states in turn do not settle. At most 6
// passes.
//
//   initial state   left 30 (boundPadding 30)   right 20 (boundPadding 20)
//                   top 30 (titleTopPadding 6, topChartPadding 10)
//                   bottom 30 (bottomChartPadding)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/layout/plot_edges.h"

namespace kg::chart {

struct ChartContext;

inline constexpr std::uint64_t kMaxPaddingPasses = 6;

// The padding loop's starting record: the default bands and, as its tick
// step, the primary axis' `labels.customTickInterval` when above 0, else,
// when the passes keep their step (`choose_ticks_from_plot` off), the step
// the value axis chooses for itself (layout_value_axis).
PlotEdgeState initial_plot_edge_state(const ChartContext& context, const LayoutHints& hints = {});

ChartPaddings compute_chart_paddings(ChartContext& context, const text::TextMetrics& metrics,
                                     const LayoutHints& hints = {});

// The iteration itself, over the steps it calls, so that it can be driven by
// made-up passes.
struct PaddingSolverSteps {
    std::function<PlotEdgesResult(const PlotEdgeState&)> pass;
    std::function<ClaimsMap(const PlotEdgeState&)> test_claims;  // the requests against a state
    std::function<PerSide<double>(const PlotEdgeState&)> level_arrows;
    bool arrow_geometry = false;  // measured arrow claims keep their applied amounts in the test
    // Whether the value-axis labels beside the plot measure differently on the
    // scales of the second state than on those of the first, the state the
    // last pass was built from (a pass that changed the tick step from
    // 1 to 0.0001 kept room for "1" where "0.0001" is drawn). Absent: never.
    std::function<bool(const PlotEdgeState& built_from, const PlotEdgeState& now)> value_labels_moved;
    // Whether a settled state keeps room under the plot for names its
    // fitted bands leave all out: then one more pass is run from it with
    // the names left out (no lines), which keep no room from then on.
    // Absent: never.
    std::function<bool(const PlotEdgeState&)> names_hidden_in_their_room;
};

struct PaddingSolverRun {
    PlotEdgeState final_state;
    std::vector<PaddingPass> passes;
    bool settled = false;
};

// Whether two pass states are the same in everything the next pass reads:
// tick step, label fit and scales exactly; bands and value span to within a
// hundredth of a pixel; applied claims as the stability test compares them.
bool same_pass_state(const PlotEdgeState& a, const PlotEdgeState& b);

PaddingSolverRun run_padding_passes(PlotEdgeState initial, std::uint64_t initial_passes,
                                    const PaddingSolverSteps& steps);

// With measured arrow geometry, an arrow claim that the applied claims of its
// side also hold takes the applied amount, so that arrow geometry that moves
// by a fraction does not keep the layout from settling.
void carry_applied_arrow_amounts(ClaimsMap& claims, const ClaimsMap& applied);

}  // namespace kg::chart
