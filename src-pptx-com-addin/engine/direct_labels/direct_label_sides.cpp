/*
 * Reduces the label options to a side and a placement and answers the questions that follow from
 * them: whether an axis is drawn there, which spacing applies, where a box is anchored and whether
 * the user moved a label. Side keeps to left or right even for horizontal charts, where it picks
 * the first or last end; placement is the edge the labels really sit on. Mixing the two up goes
 * unnoticed in vertical charts, where they are equal.
 */
#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"

#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_style.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

std::optional<double> shared_font_size(const ChartContext& chart) { return chart.model.direct_labels.style.font_size; }

}  // namespace

Side direct_labels_side(const DirectLabelOptions& options) { return options.left ? Side::Left : Side::Right; }

Side direct_labels_placement(const DirectLabelOptions& options) {
    if (options.horizontal) return options.left ? Side::Top : Side::Bottom;
    return options.left ? Side::Left : Side::Right;
}

bool is_horizontal_placement(Side placement) { return placement == Side::Top || placement == Side::Bottom; }

bool value_axis_drawn_on(const ChartAxes& axes, Side side) { return axes.sides[side].shown(); }

// Top and bottom placements answer false even when no axis is drawn there, so they keep an extent
// and a separate gap in their band.
bool direct_labels_without_axis(const ChartContext& chart) {
    const DirectLabelOptions& options = chart.model.direct_labels;
    if (!options.shown) return false;
    const Side placement = direct_labels_placement(options);
    if (is_horizontal_placement(placement)) return false;
    return !value_axis_drawn_on(chart.model.axes, placement);
}

double direct_label_gap(const ChartContext& chart) {
    return spacing_for_key(SpacingToken::DirectLabelToPlot, shared_font_size(chart));
}

double direct_label_spacing(const ChartContext& chart, Side placement) {
    const SpacingToken token =
        is_horizontal_placement(placement) ? SpacingToken::DirectLabelToPlot : SpacingToken::DirectLabelGap;
    return spacing_for_key(token, shared_font_size(chart));
}

// Mirrors the meaning of position_x and position_y in PlacedDirectLabel, so a box from
// placed_label_box gives back the position it was made from.
CanvasPoint box_anchor_for_side(Side side, const Rect& box) {
    if (side == Side::Right) return {box.x, box.y + box.height / 2};
    if (is_horizontal_placement(side)) return {box.x + box.width / 2, box.y + box.height / 2};
    return {box.x + box.width, box.y + box.height / 2};
}

std::optional<CanvasPoint> direct_label_manual_offset(const DirectLabelOptions& options, std::size_t series) {
    const DirectLabelOverride* own = options.override_for(series);
    if (!own || !own->manual) return std::nullopt;
    const CanvasPoint offset{own->manual_dx, own->manual_dy};
    // A zero offset counts as none; otherwise the label would be pinned in the spreading and given
    // a leader without having been moved.
    if (offset.x == 0 && offset.y == 0) return std::nullopt;
    return offset;
}

}  // namespace kg::chart
