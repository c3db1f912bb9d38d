#include "engine/edges/plot_edge_state.h"

namespace kg::engine {

const EdgeBand& edge_band_of(const PlotEdgeState& state, std::string_view side) {
    if (side == "left") return state.left;
    if (side == "right") return state.right;
    if (side == "top") return state.top;
    return state.bottom;
}

}  // namespace kg::engine
