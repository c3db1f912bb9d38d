#include "engine/direct_labels/direct_label_sides.h"

#include "engine/blocks/layout_gaps.h"
#include "engine/direct_labels/direct_label_style.h"
#include "engine/json/json_read.h"
#include "engine/model/chart_context.h"

namespace kg::engine {

namespace {

std::optional<double> shared_font_size(const Json& document) {
    return json_number(json_member(direct_label_style(document, std::nullopt), "fontSize"));
}

}  // namespace

std::string_view direct_labels_side(const Json& document) {
    return json_text(json_path(document, {"directLabels", "side"})) == "left" ? "left" : "right";
}

std::string_view direct_labels_placement(const Json& document) {
    const bool left = direct_labels_side(document) == "left";
    if (json_text(json_member(document, "orientation")) == "horizontal") return left ? "top" : "bottom";
    return left ? "left" : "right";
}

bool is_horizontal_placement(std::string_view placement) { return placement == "top" || placement == "bottom"; }

bool direct_labels_shown(const Json& document) {
    return json_is_true(json_path(document, {"directLabels", "visible"})) && direct_labels_allowed(document);
}

bool value_axis_drawn_on(const Json& document, std::string_view side) {
    const Json& axis = json_member(json_member(document, "axes"), side);
    return json_is_true(json_member(axis, "visible")) && !json_is_false(json_member(axis, "enabled"));
}

bool direct_labels_without_axis(const ChartContext& chart) {
    const Json& document = chart.document();
    if (!direct_labels_shown(document)) return false;
    const std::string_view placement = direct_labels_placement(document);
    if (is_horizontal_placement(placement)) return false;
    return !value_axis_drawn_on(document, placement);
}

double direct_label_gap(const ChartContext& chart) {
    const std::optional<double> size = shared_font_size(chart.document());
    if (size && *size > 0) return half_pixel_scale(6, 11, *size);
    return 6;
}

double direct_label_spacing(const ChartContext& chart, std::string_view placement) {
    const SpacingToken token =
        is_horizontal_placement(placement) ? SpacingToken::DirectLabelToPlot : SpacingToken::DirectLabelGap;
    return spacing_for_key(token, shared_font_size(chart.document()));
}

CanvasPoint box_anchor_for_side(std::string_view side, const Rect& box) {
    if (side == "right") return {box.x, box.y + box.height / 2};
    if (is_horizontal_placement(side)) return {box.x + box.width / 2, box.y + box.height / 2};
    return {box.x + box.width, box.y + box.height / 2};
}

std::optional<CanvasPoint> direct_label_manual_offset(const Json& document, std::size_t series) {
    const Json& manual = json_path(document, {"directLabels", "overrides", index_key(series), "manualPlacement"});
    if (!manual.is_object()) return std::nullopt;
    const CanvasPoint offset{json_number(json_member(manual, "dx")).value_or(0),
                             json_number(json_member(manual, "dy")).value_or(0)};
    if (offset.x == 0 && offset.y == 0) return std::nullopt;
    return offset;
}

}  // namespace kg::engine
