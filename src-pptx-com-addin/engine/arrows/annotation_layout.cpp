#include "src-pptx-com-addin/engine/arrows/annotation_layout.h"

#include <iterator>
#include <optional>
#include <utility>

#include "src-pptx-com-addin/engine/arrows/arrow_geometry_layout.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_records.h"
#include "src-pptx-com-addin/engine/level_lines/cagr_arrow_layout.h"
#include "src-pptx-com-addin/engine/level_lines/difference_arrow_layout.h"
#include "src-pptx-com-addin/engine/level_lines/level_arrow_layout.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_layout.h"

namespace kg::chart {

namespace {

using annotations::AnnotationShape;

void append_shapes(std::vector<AnnotationShape>& out, std::vector<AnnotationShape> more) {
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// A line chart standing upright: its columns are points, so no CAGR arrow
// stands on them.
bool vertical_line_chart(const ChartModel& model) {
    return model.line_or_area && !model.is_area && !model.horizontal && !model.scatter_series;
}

}  // namespace

LayoutLabelExtents::LayoutLabelExtents(const text::TextMetrics& metrics, const ChartLayout& layout)
    : measure_{metrics, layout.paddings.stack_totals}, context_(layout.context) {}

double LayoutLabelExtents::value_label_extent(std::size_t category, std::size_t row, bool below) const {
    return chart::value_label_extent(measure_, category, row, below);
}

double LayoutLabelExtents::total_label_extent(std::size_t category, bool below) const {
    return chart::total_label_extent(measure_, category, below);
}

double LayoutLabelExtents::total_label_reserve(std::size_t category, bool below) const {
    return chart::total_label_reserve(context_, category, below);
}

namespace {

thread_local std::uint64_t annotation_runs = 0;

}  // namespace

std::uint64_t annotation_layout_runs_for_tests() { return annotation_runs; }

std::vector<AnnotationShape> layout_annotations(const ChartLayout& layout, const text::TextMetrics& metrics,
                                                const FeatureSwitches& switches) {
    ++annotation_runs;
    std::vector<AnnotationShape> shapes;
    if (!(layout.value_scale.min < layout.value_scale.max)) return shapes;
    // A pie has no value axis for a level to stand on.
    if (layout.context.model.pie_like) return shapes;
    std::vector<AnnotationShape> level_lines = layout_level_lines(layout, metrics);
    const ChartModel& model = layout.context.model;
    if (model.category_count() == 0 || model.is_area) return level_lines;

    const LayoutLabelExtents extents(metrics, layout);
    const std::optional<AnnotationContext> context = build_annotation_context(layout, metrics, &extents);
    if (!context || model.is_mekko) return level_lines;

    // With the arrow geometry on, the arrows are placed on the anchor map of
    // the laid-out chart (and moved into lanes when that switch is on too).
    const std::optional<ArrowAnchorMap> map = arrow_geometry_layout(*context, switches);
    std::optional<ArrowPlacement> placement;
    if (map) placement = ArrowPlacement{&*map, collect_annotation_arrows(metrics, *map, map->lanes)};
    const ArrowPlacement* placed = placement ? &*placement : nullptr;

    append_shapes(shapes, layout_difference_arrows(*context, placed));
    if (!model.mekko_widths && !vertical_line_chart(model))
        append_shapes(shapes, layout_cagr_arrows(*context, placed));
    append_shapes(shapes, layout_level_arrow_shapes(*context, placed));
    append_shapes(shapes, std::move(level_lines));
    return shapes;
}

std::vector<AnnotationShape> layout_annotations(const ChartLayout& layout, const text::TextMetrics& metrics) {
    return layout_annotations(layout, metrics, current_feature_switches());
}

}  // namespace kg::chart
