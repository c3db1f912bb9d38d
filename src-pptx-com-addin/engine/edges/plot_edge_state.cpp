#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"

namespace kg::chart {

const EdgeBand& edge_band_of(const PlotEdgeState& state, Side side) {
    switch (side) {
        case Side::Left: return state.left;
        case Side::Right: return state.right;
        case Side::Top: return state.top;
        case Side::Bottom: break;
    }
    return state.bottom;
}

}  // namespace kg::chart
