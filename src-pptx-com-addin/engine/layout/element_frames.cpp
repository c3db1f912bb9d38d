#include "src-pptx-com-addin/engine/layout/element_frames.h"

#include "src-pptx-com-addin/engine/bands/band_state.h"
#include "src-pptx-com-addin/engine/bands/plot_edge_bands.h"
#include "src-pptx-com-addin/engine/layout/axis_title_boxes.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/layout/block_placement.h"
#include "src-pptx-com-addin/engine/size_key/size_key_block.h"
#include "src-pptx-com-addin/engine/size_key/size_key_placement.h"

namespace kg::chart {

ElementFrames layout_element_frames(const ChartLayout& layout, const text::TextMetrics& metrics) {
    BandState state;
    state.context = &layout.context;
    state.metrics = metrics;
    state.options = layout.params;
    state.docking_spans = false;
    state.value_min = layout.value_scale.min;
    state.value_max = layout.value_scale.max;
    state.value_step = layout.value_scale.step;
    state.value_breaks = layout.value_scale.breaks;
    state.secondary_scale = layout.paddings.secondary_scale;
    state.size_key = size_key_extent(metrics);
    const PlotEdges edges = settled_plot_edges(layout);

    ElementFrames frames;
    frames.plot = edges.plot;
    frames.blocks = layout_titles_and_legend(state, edges);
    frames.axis_label_groups = axis_label_groups(state, edges);
    frames.axis_titles = layout_axis_titles(state, edges);
    frames.size_key = layout_size_key(metrics, layout.paddings);
    return frames;
}

}  // namespace kg::chart
