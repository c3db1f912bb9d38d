// The annotations of a laid-out chart, drawn: the one entry through which
// the chart build, the seed drawing and the editing overlay get every level
// line, difference arrow, CAGR arrow and level arrow as annotation shapes.
//
//   chart                                  shapes, in this order
//   empty value scale (min not below max)  none, not even level lines
//   pie, donut (no value axis)             none
//   no categories, area, scatter           level lines
//   Mekko                                  level lines
//   bar-Mekko, vertical line chart         difference arrows, level arrows, level lines
//   every other chart                      difference arrows, CAGR arrows, level arrows,
//                                          level lines
//
// Each group comes in the key order of its entries. Level lines are laid out
// first and appended last. The room labels take at the bar ends is measured
// with the layout's own label measures. With the arrow geometry switch on,
// difference and CAGR arrows are placed on the chart's arrow anchor map and
// level segments cut around its labels; with the lanes switch on as well,
// the arrows move into free lanes.
#pragma once

#include <cstdint>

#include <cstddef>
#include <vector>

#include "src-pptx-com-addin/engine/annotations/annotation_shape.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/engine/layout/total_labels.h"
#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"

namespace kg::chart {

// The layout's label measures (value labels, total labels, total reserves)
// behind the interface the arrow stages read. `metrics` and `layout` must
// outlive it.
class LayoutLabelExtents final : public AnnotationLabelExtents {
public:
    LayoutLabelExtents(const text::TextMetrics& metrics, const ChartLayout& layout);
    double value_label_extent(std::size_t category, std::size_t row, bool below) const override;
    double total_label_extent(std::size_t category, bool below) const override;
    double total_label_reserve(std::size_t category, bool below) const override;

private:
    TotalsMeasure measure_;
    const ChartContext& context_;
};

// `metrics` measures the label texts; its context must be the layout's.
// How often this thread has laid out a chart's annotations; a build lays them
// out once (tests read the difference around a build).
std::uint64_t annotation_layout_runs_for_tests();

std::vector<annotations::AnnotationShape> layout_annotations(const ChartLayout& layout,
                                                            const text::TextMetrics& metrics,
                                                            const FeatureSwitches& switches);
// The same with the switches the calling thread sees now.
// How often this thread has laid out a chart's annotations; a build lays them
// out once (tests read the difference around a build).
std::uint64_t annotation_layout_runs_for_tests();

std::vector<annotations::AnnotationShape> layout_annotations(const ChartLayout& layout,
                                                            const text::TextMetrics& metrics);

}  // namespace kg::chart
