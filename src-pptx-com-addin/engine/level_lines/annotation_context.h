// The view of a laid-out cartesian chart that every arrow annotation works
// from: where each category's bars stand along the category axis, where one
// series' bar stands inside its category, the vertical line positions of the
// chart, and how far the columns between two arrow ends reach along the
// value axis (so that an arrow can pass over them).
//
//   span_starts / span_widths   the category bands over the plot
//   bar_width                   one category's bars (the whole group when
//                               clustered); Mekko: the narrowest column
//   waterfall_columns           waterfall charts only
//
// The room labels take beyond a bar end (total labels, value labels) is
// measured by the layout; the context reaches it through
// `AnnotationLabelExtents`, which the caller supplies.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/level_lines/vertical_line_positions.h"
#include "src-pptx-com-addin/engine/model/waterfall_columns.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

// The room a label takes beyond the end of a bar, along the value axis, in
// pixels. `below` is the negative side of the axis.
class AnnotationLabelExtents {
public:
    virtual ~AnnotationLabelExtents() = default;
    // One value's data label; negative when `below` is false.
    virtual double value_label_extent(std::size_t category, std::size_t row, bool below) const = 0;
    // A category's total label in a horizontal chart; never negative.
    virtual double total_label_extent(std::size_t category, bool below) const = 0;
    // A category's total label in a vertical chart; negative when `below` is
    // false.
    virtual double total_label_reserve(std::size_t category, bool below) const = 0;
};

struct AnnotationContext {
    std::vector<double> span_starts;
    std::vector<double> span_widths;
    std::optional<std::vector<WaterfallColumn>> waterfall_columns;
    const ChartLayout* layout = nullptr;         // borrowed
    const text::TextMetrics* metrics = nullptr;  // borrowed
    const AnnotationLabelExtents* extents = nullptr;  // borrowed; none: labels take no room
    double bar_width = 0;

    const ChartContext& chart() const { return layout->context; }
};

// None for a chart without bar columns (no categories, pie and scatter
// charts). The layout, metrics and extents must outlive the context.
std::optional<AnnotationContext> build_annotation_context(const ChartLayout& layout,
                                                          const text::TextMetrics& metrics,
                                                          const AnnotationLabelExtents* extents = nullptr);

// The series that have a bar slot, from `from` up to `to` (exclusive): not
// hidden by their override and not drawn as lines.
std::vector<std::size_t> next_visible_series(const ChartContext& context, std::size_t from, std::size_t to);

// The middle of the category's span, or of the series' slot within it (slots
// in stacking order; a series without a slot takes the first). NaN for a
// category past the spans.
double category_anchor_position(const AnnotationContext& context, std::size_t category,
                                std::optional<std::size_t> series);

// The vertical line positions of the laid-out chart: the edge bands stored in
// the layout, the context's spans as the bars.
VerticalLinePositions chart_vertical_line_positions(const AnnotationContext& context);

using SeriesPair = std::pair<std::uint64_t, std::uint64_t>;

// The value that decides whether a column reaches beyond an arrow: with a
// series pair, the larger (positive side) or smaller (negative side) of the
// two cells, the first when they do not compare; without one, the waterfall
// column's end (negative side) or the sum of its values (positive side) in
// waterfall charts, the top of its stack on charts whose bars show shares
// (`share_stack_top`), else the column's stacked total.
double column_extreme_value(const AnnotationContext& context, std::size_t column,
                            const std::optional<SeriesPair>& pair, bool negative_side);

// The column's positive plus negative stack sum as the value axis recorded
// them; 0 past the recorded columns.
double stacked_column_total(const AnnotationContext& context, std::size_t column);

enum class ExtremeFold { Min, Max };

// The min or max, over the columns strictly between `from` and `to` that
// reach the asked side, of their value pixel moved past their label; none
// when no column does.
std::optional<double> between_columns_extreme(const AnnotationContext& context, std::size_t from, std::size_t to,
                                              const std::optional<SeriesPair>& pair, bool negative_side,
                                              ExtremeFold fold);

}  // namespace kg::chart
