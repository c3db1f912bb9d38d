#include "engine/report/blocks_layout.h"

#include "engine/blocks/chart_text_boxes.h"
#include "engine/gridlines/value_axis_label_sets.h"
#include "engine/layout/axis_title_boxes.h"
#include "engine/layout/block_placement.h"
#include "engine/model/chart_context.h"
#include "engine/report/edge_band_json.h"

namespace kg::engine {
namespace {

Json block_rects_json(const BlockRects& rects) {
    Json out = Json::object();
    for (const auto& [name, r] : rects) out[name] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
    return out;
}

}  // namespace

Json edge_bands_and_blocks_json(const ChartModel& model, const AxisScale& scale) {
    ChartContext context{model, {}};
    const CartesianLayoutParams options;
    build_chart_context(context, options, host_or_estimate_width(nullptr));

    BandState state;
    state.context = &context;
    state.metrics.context = &context;
    state.value_min = scale.min;
    state.value_max = scale.max;

    PlotEdges edges;
    edges.left = left_edge_band(state, {}, nullptr);
    edges.right = right_edge_band(state, {});
    edges.bottom = bottom_edge_band(state, {}, nullptr);
    edges.top = top_edge_band(state, {});
    fit_opposite_paddings(model.canvas_width, edges.left, edges.right);
    fit_opposite_paddings(model.canvas_height, edges.top, edges.bottom);
    edges.plot = {edges.left.total, edges.top.total, model.canvas_width - edges.left.total - edges.right.total,
                  model.canvas_height - edges.top.total - edges.bottom.total};

    Json blocks = block_rects_json(layout_titles_and_legend(state, edges));
    blocks["axisTitles"] = axis_title_boxes_json(layout_axis_titles(state, edges));
    Json labels = Json::array();
    for (const ValueAxisLabelSet& set : value_axes_layout({&context, scale, edges.plot}))
        labels.push_back(value_axis_label_set_json(set));
    const Rect& p = edges.plot;
    return {{"edgeBands",
             {{"left", edge_band_json(edges.left)},
              {"right", edge_band_json(edges.right)},
              {"bottom", edge_band_json(edges.bottom)},
              {"top", edge_band_json(edges.top)},
              {"plotFrame", {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}}}}},
            {"blocks", std::move(blocks)},
            {"valueAxisLabels", std::move(labels)}};
}

}  // namespace kg::engine
