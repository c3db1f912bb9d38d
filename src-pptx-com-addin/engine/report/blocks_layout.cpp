#include "src-pptx-com-addin/engine/report/blocks_layout.h"

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/gridlines/value_axis_label_sets.h"
#include "src-pptx-com-addin/engine/layout/axis_title_boxes.h"
#include "src-pptx-com-addin/engine/layout/block_placement.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/report/edge_band_json.h"

namespace kg::chart {
namespace {

Json block_rects_json(const BlockRects& rects) {
    Json out = Json::object();
    for (const auto& [name, r] : rects) out[name] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
    return out;
}

}  // namespace

Json edge_bands_and_blocks_json(const ChartLayout& layout, const text::TextMetrics& metrics,
                                const AxisScale* scale) {
    const PlotEdges edges = settled_plot_edges(layout);
    const BandState state = settled_band_state(layout, metrics);
    Json blocks = block_rects_json(layout_titles_and_legend(state, edges));
    blocks["axisTitles"] = axis_title_boxes_json(layout_axis_titles(state, edges));
    const Rect& p = edges.plot;
    Json out{{"edgeBands",
              {{"left", edge_band_json(edges.bands.left)},
               {"right", edge_band_json(edges.bands.right)},
               {"bottom", edge_band_json(edges.bands.bottom)},
               {"top", edge_band_json(edges.bands.top)},
               {"plotFrame", {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}}}}},
             {"blocks", std::move(blocks)}};
    if (scale) {
        Json labels = Json::array();
        for (const ValueAxisLabelSet& set : value_axes_layout({&layout.context, *scale, p, layout.secondary_axis()}))
            labels.push_back(value_axis_label_set_json(set));
        out["valueAxisLabels"] = std::move(labels);
    }
    return out;
}

}  // namespace kg::chart
