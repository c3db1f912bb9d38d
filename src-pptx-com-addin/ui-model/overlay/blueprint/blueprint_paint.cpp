/*
 * Finds the stored preview of one chart and turns its drawing into overlay paint items for a
 * target box on the slide. The preview's document tells which docked parts keep their own slide
 * place; these, the box and the view go into one BlueprintContext, from which
 * build_chart_blueprint makes the items. Only the building is timed, and the caller's statistics
 * change only when a drawing was found.
 */
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_paint.h"

#include <cmath>

namespace kg::addin::overlay {

std::vector<BlueprintMovedGroup> blueprint_parts_on_slide(const Json& document) {
    std::vector<BlueprintMovedGroup> out;
    if (!document.is_object()) return out;
    for (const char* name : {"legend", "sizeKey"}) {
        const auto part = document.find(name);
        if (part == document.end() || !part->is_object()) continue;
        const auto position = part->find("position"), outside = part->find("outsideChart");
        const auto left = part->find("slideLeft"), top = part->find("slideTop");
        // The order matters: each member is tested for presence and type before get reads it. One
        // failed test skips this part only, so the size key can still be reported without the
        // legend.
        if (position == part->end() || *position != "free" || outside == part->end() || !outside->is_boolean() ||
            !outside->get<bool>() || left == part->end() || !left->is_number() || top == part->end() ||
            !top->is_number())
            continue;
        out.push_back({name, left->get<double>(), top->get<double>()});
    }
    return out;
}

std::vector<PaintItem> paint_blueprint_drawing(const chart::ChartDrawing& drawing, const SlideBox& box,
                                               const OverlayView& view, double scale,
                                               const std::vector<BlueprintMovedGroup>& parts) {
    BlueprintContext context;
    // The lambdas hold the view by reference, which is enough because the context is used up
    // before this function returns.
    context.map_x = [&view](double x) { return x * view.per_point_x + view.origin_x; };
    context.map_y = [&view](double y) { return y * view.per_point_y + view.origin_y; };
    context.moved_groups = parts;
    context.chart_left = box.x;
    context.chart_top = box.y;
    context.chart_width = box.width;
    context.chart_height = box.height;
    context.scale = scale;
    return build_chart_blueprint(drawing, context);
}

bool paint_blueprint(const std::function<double()>& clock_ms, BlueprintStats* stats, std::string_view chart_key,
                     const SlideBox& box, const OverlayView& view, double scale, std::vector<PaintItem>& items) {
    if (!stats) return false;
    const ChartPreview* preview = nullptr;
    for (const ChartPreview& p : stats->previews)
        if (p.chart_key == chart_key) {
            preview = &p;
            break;
        }
    // Leaves before the clock is read, so a chart without a drawing changes no counter.
    if (!preview || !preview->drawing) return false;
    const double start = clock_ms();
    std::vector<PaintItem> built =
        paint_blueprint_drawing(*preview->drawing, box, view, scale, blueprint_parts_on_slide(preview->document));
    const double took = clock_ms() - start;
    stats->ops = built.size();
    stats->last_build_ms = took;
    // A comparison with NaN is false, so without the isnan test a NaN maximum would never be
    // replaced.
    if (std::isnan(stats->max_build_ms) || took > stats->max_build_ms) stats->max_build_ms = took;
    stats->builds += 1;
    stats->total_build_ms += took;
    for (PaintItem& item : built) items.push_back(std::move(item));
    return true;
}

}  // namespace kg::addin::overlay
