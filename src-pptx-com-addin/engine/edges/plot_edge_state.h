// The state of the plot's edges in one padding pass, and what every layout
// space request reads. It carries the value axis scale and the category label
// fit of the pass, so it sits just above the scales.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/axis/value_scale.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/geometry/space_claims.h"

namespace kg::chart {

namespace text {
struct TextMetrics;
}

// How the category labels fit their room.
enum class LabelFitKind : std::uint8_t { None = 0, Rotate = 1, Wrap = 2, Alternating = 3, Cut = 4 };

struct LabelFit {
    LabelFitKind kind = LabelFitKind::None;
    double angle = 0;  // degrees, negative; only for Rotate
    friend bool operator==(const LabelFit&, const LabelFit&) = default;
};

// The plot's edges in one padding pass: the paddings of the four sides, the
// category label fit and tick step the pass chose, the value axis span in
// pixels and the claims the pass's paddings were built from.
struct PlotEdgeState {
    // The value-axis tick step handed to the next value-axis layout: the
    // customTickInterval at first, the step chosen for the plot afterwards.
    std::optional<double> tick_step;
    // A step a pass built its bands over and then found its plot could not
    // hold: it and every narrower step stay out for the rest of the layout
    // (the wider step leaves a taller plot, over which the next pass would
    // take the narrower one again, and the passes would take turns).
    std::optional<double> refused_tick_step;
    LabelFit label_fit;  // kind Rotate (1) means the category labels are rotated
    // The most lines a wrapped category name under the plot takes: fewer
    // than its wrapMaxLines where the canvas under a plot kept at its least
    // height holds no more, 0 where it holds no line (no name shows, for
    // the rest of the layout).
    std::size_t category_name_lines = SIZE_MAX;
    // Whether a pass has given the names more lines than the one before it
    // (or lifted its limit): a limit set after that holds for the rest of
    // the layout, as a wrapped name's lines may only fall from then on (the
    // fewer lines leave a taller plot, over which the room the texts above
    // and under it claim shrinks, and the next pass would find the names
    // room for their lines again: the passes would take turns).
    bool category_name_lines_rose = false;
    PerSide<EdgeBand> bands;
    // The sides (left, right) whose value labels the bands fitted into the
    // canvas left too little room for any of them, cut to "..." (the
    // drawing leaves them all out): their band keeps no room for them for
    // the rest of the layout (without it the plot is wider, and the labels'
    // room beside it no wider).
    PerSide<bool> value_labels_crowded_out;
    std::vector<Rect> rectangles;  // boxes on bars that arrows keep clear of
    // Scatter and bubble charts: the horizontal axis scale this pass settled
    // on (its step is offered again to the next pass); none on other charts
    // and before the first pass.
    std::optional<AxisScale> scatter_scale;
    // The secondary value axis as this pass left it (horizontal charts refit
    // its step to the plot while the pass chooses its ticks); the requests,
    // bands and details of the next pass read it. None on charts without one.
    std::optional<AxisScale> secondary_scale;
    // Along the value direction: vertical charts from the canvas top (plot
    // bottom, then plot top); horizontal charts 0 and the plot width.
    double value_axis_start_px = 0;
    double value_axis_end_px = 1;
    ClaimsMap applied_claims;  // per side, what its band was built from
    bool edges_known = false;  // false only in the state before the first pass
};

// What every layout space request reads; nothing owned but `span`.
struct SpaceRequestInput {
    SpaceRequestInput(const text::TextMetrics& metrics, const AxisScale& scale, const StackTotals& totals,
                      const PlotEdgeState& state);

    const text::TextMetrics& metrics;  // carries the chart context
    const AxisScale& scale;            // the value axis of this pass
    const StackTotals& totals;         // the chart's stack sums per category
    const PlotEdgeState& state;
    // The value axis of this pass over the state's value-axis span
    // (value_axis_start_px .. value_axis_end_px): where a value lies while
    // the paddings are being worked out.
    ValueScale span;
};

}  // namespace kg::chart
