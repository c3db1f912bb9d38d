/*
 * Flattens the blueprint statistics into one JSON object for reporting. Totals are turned into
 * means on the way out, and the geometry comes from the first preview alone, with early returns as
 * soon as there is nothing more to describe.
 */
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_stats.h"

namespace kg::addin::overlay {

namespace {

double mean(double total, std::uint64_t count) { return count == 0 ? 0.0 : total / static_cast<double>(count); }

}  // namespace

Json blueprint_stats_json(const BlueprintStats& s) {
    Json out = Json::object();
    out["charts"] = s.previews.size();
    out["layouts"] = s.layouts;
    out["last_layout_ms"] = s.last_layout_ms;
    out["max_layout_ms"] = s.max_layout_ms;
    out["mean_layout_ms"] = mean(s.total_layout_ms, s.layouts);
    out["paints"] = s.paints;
    out["mean_paint_ms"] = mean(s.total_paint_ms, s.paints);
    Json parts = Json::array();
    // Each part's total is divided by the number of paints, not of parts: 30 ms over 10 paints
    // reports 3.
    for (double part : s.paint_parts_ms) parts.push_back(mean(part, s.paints));
    out["mean_paint_parts"] = std::move(parts);
    out["max_paint_ms"] = s.max_paint_ms;
    out["ops"] = s.ops;
    out["builds"] = s.builds;
    out["last_build_ms"] = s.last_build_ms;
    out["max_build_ms"] = s.max_build_ms;
    out["mean_build_ms"] = mean(s.total_build_ms, s.builds);
    // Set to null before the early returns below, so the object has the same keys whether or not a
    // preview or drawing exists.
    out["elements"] = nullptr;
    out["plot_scene_pt"] = nullptr;
    out["scene_pt"] = nullptr;
    out["laid_for_pt"] = nullptr;
    out["pending"] = s.pending;
    if (s.previews.empty()) return out;
    const ChartPreview& first = s.previews.front();
    out["laid_for_pt"] = Json::array({first.width_pt, first.height_pt});
    if (!first.drawing) return out;
    const chart::ChartDrawing& drawing = *first.drawing;
    out["elements"] = drawing.elements.size();
    out["scene_pt"] = Json::array({drawing.width, drawing.height});
    for (const chart::DrawElement& e : drawing.elements) {
        // Takes the first plot area even if it is hidden, whereas build_chart_blueprint skips
        // hidden ones.
        if (e.kind != chart::ElementKind::PlotArea) continue;
        out["plot_scene_pt"] = Json::array({e.x, e.y, e.width, e.height});
        break;
    }
    return out;
}

}  // namespace kg::addin::overlay
