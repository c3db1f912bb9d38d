/*
 * Measures the level-line labels that stand at a plot edge and keeps the largest need for each
 * side, so several labels on one side share one amount instead of adding up. Slot, font and text
 * come from the same helpers that the drawing uses later, and text is scaled by the same 1.333.
 * Interior labels ask for no room.
 */
#include "src-pptx-com-addin/engine/level_lines/level_line_edge_space.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/rounding.h"
#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_labels.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

// Label box padding, outline and gap to the canvas edge, in pixels.
constexpr double kHorizontalExtra = 6 + 1 + 10;  // 3 px each side of the text
constexpr double kVerticalExtra = 3 + 1 + 10;

}  // namespace

PerSide<double> level_line_edge_space(const text::TextMetrics& metrics, double value_min, double value_max,
                                      const std::optional<AxisScale>& secondary_axis) {
    PerSide<double> space;
    if (!metrics.context) return space;
    const ChartContext& context = *metrics.context;
    const bool horizontal = context.model.horizontal;
    for (const LevelLineOptions& line : context.model.annotations.level_lines) {
        const LevelLineSlot slot = level_line_label_slot(context, line);
        if (!slot.is_edge()) continue;
        const auto [size, family] = level_line_label_font(context, line);
        const double size_px = size * 1.333;
        if (horizontal) {
            // The text "0" stands in for the label, so neither value nor format matters here. With
            // no recorded height, a 10 point font gives 13.33 px, rounded to 14 after the factor
            // 1.07, and a need of 14 + 14 = 28 px.
            const double height = recorded_label_height(context.text_boxes, "0", size_px)
                                      .value_or(std::round(size_px * 1.07));
            const double need = std::ceil(height + kVerticalExtra);
            double& side = slot.at_end ? space.bottom : space.top;
            side = std::max(side, need);
            continue;
        }
        const AxisScale* secondary = secondary_scale_for_line(context, line, secondary_axis);
        // Clamping comes before formatting because the width depends on the text: level 150 on a
        // range of 0 to 100 is measured as 100.
        const double value = secondary ? clamped_level_line_value(line, secondary->min, secondary->max)
                                       : clamped_level_line_value(line, value_min, value_max);
        const std::string text = level_line_label_text(context, line, value, secondary != nullptr);
        // A text 20.4 px wide needs 37.4 px, taken up to 38.
        const double need = std::ceil(metrics.measure_width(text, size_px, family) + kHorizontalExtra);
        double& side = slot.at_end ? space.right : space.left;
        side = std::max(side, need);
    }
    return {.bottom = round_half_up(space.bottom), .left = round_half_up(space.left),
            .right = round_half_up(space.right), .top = round_half_up(space.top)};
}

}  // namespace kg::chart
