/*
 * Runs the detail steps over one DetailsBuild and returns the finished element list. The total and
 * segment steps come before the placement pass, because labels left waiting in the build's side
 * lists get their places and their elements only there. pass_detail_elements first puts together a
 * layout from a padding pass's provisional state and then takes the same road as a settled layout,
 * so the measuring passes and the final drawing share one set of rules.
 */
#include "src-pptx-com-addin/engine/details/chart_details.h"

#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/details/axis_gridlines.h"
#include "src-pptx-com-addin/engine/details/category_axis_labels.h"
#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/details/details_final_pass.h"
#include "src-pptx-com-addin/engine/details/label_placement_pass.h"
#include "src-pptx-com-addin/engine/details/legend_items.h"
#include "src-pptx-com-addin/engine/details/segment_labels.h"
#include "src-pptx-com-addin/engine/details/total_labels.h"
#include "src-pptx-com-addin/engine/details/value_axis_labels.h"
#include "src-pptx-com-addin/engine/gridlines/value_axis_label_sets.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/scatter_details/scatter_details.h"

namespace kg::chart {

namespace {

// The gridlines and the value and category axis labels, in step order.
void add_axis_details(DetailsBuild& build, const ChartLayout& layout) {
    if (!build.horizontal)
        for (const ValueAxisLabelSet& set : value_axes_layout({&build.context, layout.value_scale, build.plot, layout.secondary_axis()})) {
            // Gridlines and labels are made from the same set, which keeps each axis's lines and
            // numbers on the same values.
            add_value_axis_gridlines(build, set);
            add_value_axis_labels(build, set);
        }
    add_category_gridlines(build);
    add_mekko_column_gridlines(build);
    add_percent_gridlines(build);
    if (bottom_axis_labels(build.model()) == AxisLabelsDrawn::Values) {
        const std::vector<TickPixel> ticks = bottom_value_ticks(build);
        add_bottom_value_gridlines(build, ticks);
        add_bottom_value_labels(build, ticks);
    }
    add_top_secondary_labels(build);
    if (!build.horizontal) add_bottom_category_labels(build);
    else add_left_category_labels(build);
    // Comes last: value labels and category names must both be in the list before one can be kept
    // off the other.
    keep_value_labels_off_category_names(build);
}

}  // namespace

std::vector<DrawElement> build_chart_details(const ChartLayout& layout, const text::TextMetrics& metrics) {
    DetailsBuild build(layout, metrics);
    // A pie has no axes: it takes its own road, with no gridlines and no
    // axis labels made at all.
    if (!build.model().pie_like) add_axis_details(build, layout);

    switch (build.mode) {
    case StackingMode::Stacked:
    case StackingMode::HundredPercent: add_stacked_total_labels(build); break;
    case StackingMode::Waterfall: add_waterfall_total_labels(build); break;
    case StackingMode::Clustered: add_clustered_total_labels(build); break;
    }
    add_segment_labels(build);
    // The legend is laid out ahead of the labels, which keep off its items,
    // and drawn over them.
    std::vector<DrawElement> legend = legend_item_elements(build);
    // The pass gets the legend only as boxes to avoid; the items stay here and join the list
    // further down.
    run_label_placement_pass(build, legend);
    std::vector<Rect> title_blocks;
    // The legend is left out by name, and a block without width or height takes up no room.
    for (const auto& [name, rect] : build.blocks)
        if (name != "legend" && rect.width > 0 && rect.height > 0) title_blocks.push_back(rect);
    layout_scatter_details(layout, build.metrics, build.elements, title_blocks);
    // List order is drawing order, so adding the legend after the scatter step puts it over the
    // points and their labels too.
    for (DrawElement& item : legend) build.elements.push_back(std::move(item));
    // The list is moved out while the build is still passed by reference: the final pass may read
    // the plot, axes and scale, but not build.elements.
    return details_final_pass(build, std::move(build.elements));
}

std::vector<DrawElement> pass_detail_elements(const ChartContext& context, const text::TextMetrics& metrics,
                                              const PlotEdgeState& edges, const AxisScale& axis,
                                              const StackTotals& totals) {
    ChartLayout layout = ChartLayout::over(context);
    layout.paddings.value_scale = axis;
    layout.paddings.stack_totals = totals;
    layout.paddings.secondary_scale = edges.secondary_scale;
    set_plot_edges(layout.paddings, edges, context.model.canvas_width, context.model.canvas_height);
    // The steps read layout.value_scale rather than the paddings' copy, so the scales are settled
    // after the pass's axis and edges are in and before the build starts.
    settle_value_scales(layout);
    return build_chart_details(layout, metrics);
}

DetailElementsBuilder detail_elements_builder() { return pass_detail_elements; }

}  // namespace kg::chart
