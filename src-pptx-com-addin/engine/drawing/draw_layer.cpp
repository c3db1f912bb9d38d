#include "src-pptx-com-addin/engine/drawing/draw_layer.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {

void remove_axis_elements(std::vector<DrawElement>& elements) {
    std::erase_if(elements, [](const DrawElement& e) {
        const std::string_view id = e.id;
        return id.starts_with("axisLabel-") || id.starts_with("axisLine-") || id.starts_with("tickMark-") ||
               id.starts_with("gridline-");
    });
}

std::uint8_t draw_layer(const DrawElement& element) {
    const std::string_view id = element.id;
    if (id == "frame") return 0;
    switch (element.kind) {
        case ElementKind::TotalLabel:
        case ElementKind::DataLabel: return 5;
        case ElementKind::AxisLabel: return 3;
        case ElementKind::Gridline: return 1;
        case ElementKind::AxisTitle: return 6;
        case ElementKind::Point: return 4;
        default: break;
    }
    if (id.starts_with("shaded-region-")) return 1;
    switch (element.kind) {
        case ElementKind::Title:
        case ElementKind::Subtitle:
        case ElementKind::Footnote:
        case ElementKind::TextBox: return 9;
        case ElementKind::Block:
        case ElementKind::LegendItem: return 8;
        case ElementKind::Annotation: return id.starts_with("waterfallConnector-") ? 2 : 7;
        default: break;
    }
    if (id.size() < 8) return 2;
    if (id.starts_with("axisLine") || id.starts_with("tickMark")) return 3;
    // A break mark on the axis line ("axisBreak-{i}-axis") is built as three
    // elements "-axis-mask", "-axis-top", "-axis-bottom"; they paint over
    // the axis line to cut it.
    if (id.starts_with("axisBreak-") && (id.ends_with("-axis") || id.find("-axis-") != std::string::npos)) return 3;
    if (id.starts_with("dataLabelBackground-") || id.starts_with("leadline-")) return 5;
    return 2;
}

void sort_by_draw_layer(std::vector<DrawElement>& elements, std::vector<DrawElement> front) {
    // Each element's layer once, then its position stably sorted by layer;
    // the elements then move into their places along the cycles of that
    // order, in the list itself (an element is some 750 bytes: a second
    // list of them would be megabytes written once and thrown away). The
    // front elements stand at the list's end until then, first in the order.
    const std::size_t listed = elements.size();
    elements.reserve(listed + front.size());
    for (DrawElement& e : front) elements.push_back(std::move(e));
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(elements.size());
    for (std::size_t i = listed; i < elements.size(); ++i) order.emplace_back(draw_layer(elements[i]), i);
    for (std::size_t i = 0; i < listed; ++i) order.emplace_back(draw_layer(elements[i]), i);
    const auto by_layer = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (front.empty() && std::is_sorted(order.begin(), order.end(), by_layer)) return;
    std::stable_sort(order.begin(), order.end(), by_layer);
    // Place k takes the element from order[k].second; a placed position is
    // marked by pointing at itself.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start].second == start) continue;
        DrawElement held = std::move(elements[start]);
        std::size_t place = start;
        while (order[place].second != start) {
            const std::size_t from = order[place].second;
            elements[place] = std::move(elements[from]);
            order[place].second = place;
            place = from;
        }
        elements[place] = std::move(held);
        order[place].second = place;
    }
}

DrawElement make_line_element(std::string id, double x1, double y1, double x2, double y2,
                              std::string_view color, double width_px) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = ElementKind::Other;
    e.x = x1 * 0.75;
    e.y = y1 * 0.75;
    e.width = (x2 - x1) * 0.75;
    e.height = (y2 - y1) * 0.75;
    e.stroke = match_palette_color(color);
    e.stroke_width = width_px * 0.75;
    return e;
}

}  // namespace kg::chart
