/*
 * Turns the direct labels that place_direct_labels has positioned into draw elements: a text box
 * for each label, followed by a leader line where the placement asks for one and a stroke comes
 * back. One placement side, read from the chart model, serves the whole chart and settles text
 * alignment, the leader's start and the side of the anchor it stops on. Text and leader carry the
 * same series index, which also forms their ids.
 */
#include "src-pptx-com-addin/engine/direct_labels/direct_label_elements.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/leadlines/line_stroke.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {

namespace {

constexpr double kLeaderEndGap = 3;
constexpr double kLeaderMinLength = 4;
constexpr double kLeaderElbow = 6;

// The text lines up on the edge facing the anchor, so a label placed to the right reads from its
// left edge.
std::string_view text_alignment(Side placement) {
    if (placement == Side::Right) return "left";
    if (placement == Side::Left) return "right";
    return "center";
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

// Stops the leader short of the anchor, on the label's side. With an anchor at (100, 50), Right
// gives (103, 50) and Top gives (100, 47), as y grows downwards; the last return takes whatever
// side is left.
LabelPoint leader_end(const PlacedDirectLabel& placed, Side placement) {
    if (placement == Side::Right) return {placed.anchor_x + kLeaderEndGap, placed.anchor_y};
    if (placement == Side::Left) return {placed.anchor_x - kLeaderEndGap, placed.anchor_y};
    if (placement == Side::Top) return {placed.anchor_x, placed.anchor_y - kLeaderEndGap};
    return {placed.anchor_x, placed.anchor_y + kLeaderEndGap};
}

}  // namespace

std::vector<DrawElement> placed_label_elements(const PlacedDirectLabel& placed, Side placement) {
    const bool across = is_horizontal_placement(placement);
    const DirectLabel& label = placed.label;
    const auto series = static_cast<std::uint32_t>(label.series);

    std::vector<DrawElement> elements;
    const Rect box = placed_label_box(placed, placement);
    DrawElement text;
    text.id = "directLabel-" + std::to_string(label.series);
    text.key = text.id;
    text.text = direct_label_font(label.style, label.color, joined_lines(label.lines), text_alignment(placement));
    text.series = series;
    text.kind = ElementKind::Other;
    // The box is in pixels and the element in points; the leader's inputs below are passed on in
    // pixels, unscaled.
    text.x = box.x * kPointsPerPixel;
    text.y = box.y * kPointsPerPixel;
    text.width = box.width * kPointsPerPixel;
    text.height = box.height * kPointsPerPixel;
    if (placed.beside) text.tag = "early";
    elements.push_back(std::move(text));
    if (!placed.leader) return elements;

    // The stroke starts from the label's centre, but for Right and Left position_x is the edge
    // nearer the anchor. At position_x 200 and width 40, the centre is 220 for Right and 180 for
    // Left.
    double cx = placed.position_x;
    if (placement == Side::Right) cx = placed.position_x + label.width / 2;
    else if (placement == Side::Left) cx = placed.position_x - label.width / 2;
    LeadlineOptions stroke;
    stroke.color = label.color;
    stroke.opacity = 0.7;
    std::optional<DrawElement> leader = read_line_stroke(
        stroke, "directLabelLeader-" + std::to_string(label.series), LabelPoint{cx, placed.position_y},
        label.width + 4, label.height + (across ? 2 : 0), leader_end(placed, placement), kLeaderMinLength,
        kLeaderElbow, across ? "vertical-first" : "horizontal-first");
    // Without a stroke the text still stands alone.
    if (leader) {
        leader->series = series;
        elements.push_back(std::move(*leader));
    }
    return elements;
}

std::vector<DrawElement> direct_label_elements(const ChartLayout& layout, const text::TextMetrics& metrics) {
    const Side placement = direct_labels_placement(layout.context.model.direct_labels);
    std::vector<DrawElement> elements;
    for (const PlacedDirectLabel& placed : place_direct_labels(layout, metrics)) {
        std::vector<DrawElement> parts = placed_label_elements(placed, placement);
        elements.insert(elements.end(), std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
    }
    return elements;
}

}  // namespace kg::chart
