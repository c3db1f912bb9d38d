#include "src-pptx-com-addin/engine/report/plot_layout_json.h"

#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter/nice_scale.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

namespace {

Json padding_json(const EdgeBand& padding) {
    Json parts = Json::array();
    for (const BandPart& p : padding.parts)
        parts.push_back({{"name", p.name}, {"amount", p.amount}, {"counts", p.counts != 0}});
    return {{"total", padding.total}, {"parts", parts}};
}

Json claims_json(const ClaimsMap& claims) {
    Json out = Json::object();
    for (const auto& [side, list] : claims) {
        Json items = Json::array();
        for (const SpaceClaim& c : list) items.push_back({{"id", std::string(c.id)}, {"amount", c.amount}});
        out[std::string(side_name(side))] = items;
    }
    return out;
}

// The settled horizontal axis of a scatter chart: its scale, the rounded
// domain its pixels come from, and the ticks over the settled plot.
Json scatter_axis_json(const AxisScale& scale, const ChartPaddings& p) {
    const AxisScale nice = nice_axis_scale(scale);
    const Rect plot{p.plot_left, p.plot_top, p.plot_width, p.plot_height};
    Json ticks = Json::array();
    for (const TickPixel& t : scatter_axis_ticks(scale, plot)) ticks.push_back({{"value", t.value}, {"x", t.pixel}});
    return {{"min", scale.min},     {"max", scale.max},     {"step", scale.step},
            {"niceMin", nice.min}, {"niceMax", nice.max}, {"ticks", ticks}};
}

}  // namespace

Json chart_paddings_json(const ChartPaddings& p) {
    Json out{{"rect", {{"left", p.plot_left}, {"top", p.plot_top}, {"width", p.plot_width}, {"height", p.plot_height}}},
             {"paddings",
              {{"left", padding_json(p.bands.left)},
               {"right", padding_json(p.bands.right)},
               {"top", padding_json(p.bands.top)},
               {"bottom", padding_json(p.bands.bottom)}}},
             {"passes", p.passes_computed},
             {"settled", p.settled},
             {"unservedRequests", p.unserved_requests}};
    if (!p.passes.empty()) {
        const PaddingPass& last = p.passes.back();
        out["claims"] = claims_json(last.state.applied_claims);
        out["labelFit"] = {{"kind", label_fit_name(last.state.label_fit.kind)}, {"angle", last.state.label_fit.angle}};
    }
    // The step the value axis is drawn with: an unsettled run keeps the one
    // its last bands were built over, not the last pass's choice.
    out["tickStep"] = p.value_scale.step > 0 ? Json(p.value_scale.step) : Json(nullptr);
    if (p.scatter_scale) out["scatterAxis"] = scatter_axis_json(*p.scatter_scale, p);
    return out;
}

Json plot_layout_json(const ChartLayout& layout) {
    Json out = chart_paddings_json(layout.paddings);
    out["paddingRuns"] = layout.padding_runs;
    if (const std::optional<double> room = layout.context.layout_state.direct_label_space) out["directLabelSpace"] = *room;
    return out;
}

std::optional<Json> plot_layout_json(ChartModel model) {
    if (model.pie_like) return std::nullopt;
    return plot_layout_json(layout_with_estimates(std::move(model)));
}

}  // namespace kg::chart
