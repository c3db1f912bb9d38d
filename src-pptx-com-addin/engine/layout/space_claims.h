// Room that features outside the bars ask for beside the plot, and the state
// of the plot's edges in one padding pass.
//
// A claim says how large a side's innermost chart-padding part must be for
// one feature ("stacked-bar-totals-top-padding": 40). The claims of a side
// combine by their maximum, never by their sum, so every claim states the
// whole size measured from that part's start.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/axis/axis_scale.h"
#include "engine/axis_labels/label_fit.h"
#include "engine/util/side_padding.h"

namespace kg::engine {

namespace text {
struct TextMetrics;
}

struct SpaceClaim {
    std::string_view id;  // a static text, the same in every pass for the same feature
    double amount = 0;    // px; always > 0 and finite once added

    friend bool operator==(const SpaceClaim&, const SpaceClaim&) = default;
};

// Side key ("bottom", "left", "right", "top", visited in that byte order) ->
// claims in the order they were added. A side nobody claimed has no entry.
using ClaimsMap = std::map<std::string, std::vector<SpaceClaim>, std::less<>>;

// Appends (id, amount) to the side's claims; an amount that is not > 0 or not
// finite adds nothing (and creates no entry). Claims are never merged.
void push_space_claim(ClaimsMap& claims, std::string_view side, double amount, std::string_view id);

// The largest amount of a side's claims; 0 when it has none.
double largest_claim(const ClaimsMap& claims, std::string_view side);

// The amounts of one side in order (what an edge band takes); empty when the
// side has no entry.
std::vector<double> claim_amounts(const ClaimsMap& claims, std::string_view side);

// Whether one side holds the same claims in both maps once each is sorted
// stably by id: same count, equal ids, exactly equal amounts (NaN never is).
bool same_side_claims(const ClaimsMap& a, const ClaimsMap& b, std::string_view side);

struct RectPx {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const RectPx&, const RectPx&) = default;
};

// The plot's edges in one padding pass: the paddings of the four sides, the
// category label fit and tick step the pass chose, the value axis span in
// pixels and the claims the pass's paddings were built from.
struct PlotEdgeState {
    // The value-axis tick step handed to the next value-axis layout: the
    // customTickInterval at first, the step chosen for the plot afterwards.
    std::optional<double> tick_step;
    LabelFit label_fit;  // kind Rotate (1) means the category labels are rotated
    SidePadding left, right, top, bottom;
    std::vector<RectPx> rectangles;  // boxes on bars that arrows keep clear of
    // Scatter and bubble charts: the horizontal axis scale this pass settled
    // on (its step is offered again to the next pass); none on other charts
    // and before the first pass.
    std::optional<AxisScale> scatter_scale;
    // Along the value direction: vertical charts from the canvas top (plot
    // bottom, then plot top); horizontal charts 0 and the plot width.
    double value_axis_start_px = 0;
    double value_axis_end_px = 1;
    ClaimsMap applied_claims;  // per side, what its band was built from
    bool edges_known = false;  // false only in the state before the first pass
};

const SidePadding& side_padding_of(const PlotEdgeState& state, std::string_view side);

// (start, size) of a named entry of a side padding; (0, 0) when absent.
struct EntrySpan {
    double start = 0;
    double size = 0;
};
EntrySpan padding_entry(const SidePadding& padding, std::string_view name);

// What every layout space request reads; nothing owned.
struct SpaceRequestInput {
    const text::TextMetrics& metrics;  // carries the chart context
    const AxisScale& scale;            // the value axis of this pass
    const PlotEdgeState& state;
};

}  // namespace kg::engine
