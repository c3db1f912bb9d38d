// The arrow rows of the space request table while the arrow geometry switch
// is on: instead of estimating, they build the arrow anchor map on the
// pass's provisional plot (bars from the bar padding, or the Mekko columns;
// the pass's detail text boxes as obstacles), place the chart's arrows on it
// as the annotation layout does, and claim how far the arrows' boxes (lines,
// heads and labels) reach past the plot:
//
//   row                              boxes counted                claim
//   CAGR / difference top padding    above their anchors or both  "top"
//   difference bottom padding        below their anchors or both  "bottom"
//   side padding (horizontal)        both kinds                   "right", then "left"
//
// Each claim is ceil(chart padding + reach), when above 0.
#pragma once

#include <optional>

#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchor_map.h"

namespace kg::chart {

// The arrow anchor map of the pass's plot; none while the arrow geometry
// switch is off or when the map cannot be built.
std::optional<ArrowAnchorMap> arrow_geometry_for_requests(const SpaceRequestInput& input);

// `differences` true: the difference arrows under
// "difference-arrows-top-padding"; false: the CAGR arrows under
// "cagr-arrows-top-padding".
void measured_arrow_top_claim(const SpaceRequestInput& input, ClaimsMap& claims, const ArrowAnchorMap& map,
                              bool differences);
void measured_arrow_bottom_claim(const SpaceRequestInput& input, ClaimsMap& claims, const ArrowAnchorMap& map);
void measured_arrow_side_claims(const SpaceRequestInput& input, ClaimsMap& claims, const ArrowAnchorMap& map);

}  // namespace kg::chart
