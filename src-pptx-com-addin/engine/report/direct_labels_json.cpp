#include "src-pptx-com-addin/engine/report/direct_labels_json.h"

#include "src-pptx-com-addin/engine/direct_labels/direct_label_placement.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

std::optional<Json> direct_labels_json(const ChartLayout& layout, const text::TextMetrics& metrics) {
    const std::vector<PlacedDirectLabel> placed = place_direct_labels(layout, metrics);
    if (placed.empty()) return std::nullopt;
    const Side placement = direct_labels_placement(layout.context.model.direct_labels);
    Json labels = Json::array();
    for (const PlacedDirectLabel& p : placed) {
        const Rect box = placed_label_box(p, placement);
        labels.push_back({{"series", p.label.series},
                          {"lines", p.label.lines},
                          {"color", p.label.color},
                          {"box", {{"x", box.x}, {"y", box.y}, {"width", box.width}, {"height", box.height}}},
                          {"anchor", {{"x", p.anchor_x}, {"y", p.anchor_y}}},
                          {"leader", p.leader},
                          {"beside", p.beside}});
    }
    return Json{{"placement", std::string(side_name(placement))}, {"labels", std::move(labels)}};
}

}  // namespace kg::chart
