/*
 * Collects the points an annotation can be anchored to by building trial anchors and resolving
 * them one at a time. Unresolved anchors come back with found unset and are left out of the
 * targets, but are kept as slot defaults. Slots and data points are gathered category by category,
 * and level lines follow in a second pass over the vertical line positions.
 */
#include "src-pptx-com-addin/engine/level_lines/edit_anchor_targets.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/level_lines/anchor_points.h"

namespace kg::chart {
namespace {

ScreenAnchor screen_anchor_of(const AnnotationContext& context, const AnnotationAnchor& anchor) {
    const AnchorPoint point = resolve_anchor_point(context, anchor);
    if (!point.found) return {};
    if (context.chart().model.horizontal) return {true, point.across, point.along};
    return {true, point.along, point.across};
}

}  // namespace

ScreenAnchor data_point_screen_anchor(const AnnotationContext& context, std::size_t category, std::size_t series) {
    AnnotationAnchor anchor;
    anchor.column_index = static_cast<double>(category);
    anchor.series_index = static_cast<double>(series);
    return screen_anchor_of(context, anchor);
}

EditAnchorTargets layout_level_lines_for_edit(const ChartLayout& layout, const text::TextMetrics& metrics,
                                              const AnnotationLabelExtents* extents) {
    EditAnchorTargets out;
    const ChartModel& model = layout.context.model;
    // Written as a negated comparison so that a NaN bound is refused as well as an empty or
    // reversed domain.
    if (model.category_count() == 0 || !(layout.value_scale.min < layout.value_scale.max)) return out;
    const auto context = build_annotation_context(layout, metrics, extents);
    if (!context) return out;

    std::vector<std::size_t> visible = next_visible_series(layout.context, 0, model.series_count());
    // Slots within a category follow the visible series in this order, so the reversal changes the
    // order of the output too.
    if (model.reverse_stack_order) std::reverse(visible.begin(), visible.end());
    // Charts whose series are all lines have no bar slots: they get one slot per category.
    const bool series_slots = model.stacking_mode == StackingMode::Clustered && !visible.empty();
    // Bounded by the span list as well, because the loop indexes spans by category.
    const std::size_t categories = std::min(model.category_count(), context->span_starts.size());
    for (std::size_t c = 0; c < categories; ++c) {
        if (series_slots) {
            for (std::size_t s : visible) {
                out.slots.push_back({true, s, c, category_anchor_position(*context, c, s)});
                // Added together with its slot, found or not, so that slot_defaults[i] keeps
                // describing slots[i].
                out.slot_defaults.push_back(data_point_screen_anchor(*context, c, s));
            }
        } else {
            // The middle of the category's span: a start of 40 and a width of 30 give 55.
            out.slots.push_back({false, 0, c, context->span_starts[c] + context->span_widths[c] / 2});
            ScreenAnchor fallback;
            // Runs from the last series down to 0 and stops at the first that resolves. Testing
            // before the decrement keeps the unsigned index from wrapping, also when there are no
            // series.
            for (std::size_t s = model.series_count(); s-- > 0;) {
                fallback = data_point_screen_anchor(*context, c, s);
                if (fallback.found) break;
            }
            out.slot_defaults.push_back(fallback);
        }
        // Goes over all series, not just the visible ones; whether a point is listed depends on
        // its anchor resolving.
        for (std::size_t s = 0; s < model.series_count(); ++s) {
            const ScreenAnchor point = data_point_screen_anchor(*context, c, s);
            if (point.found) out.targets.push_back({DataPointTarget{c, s}, point.x, point.y});
        }
    }

    const VerticalLinePositions positions = chart_vertical_line_positions(*context);
    for (const LevelLineOptions& line : model.annotations.level_lines) {
        for (std::size_t p = 0; p < positions.size(); ++p) {
            AnnotationAnchor anchor;
            anchor.on_level_line = true;
            anchor.line_id = line.key;
            anchor.position_index = static_cast<double>(p);
            const ScreenAnchor point = screen_anchor_of(*context, anchor);
            // Positions where the line does not resolve are skipped, so a target must be
            // identified by its stored key and position, not by its place in the list.
            if (point.found) out.targets.push_back({LevelLineTarget{line.key, p}, point.x, point.y});
        }
    }
    return out;
}

}  // namespace kg::chart
