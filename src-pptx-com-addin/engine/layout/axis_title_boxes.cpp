/*
 * Places axis titles and axis label blocks around a plot whose edges are already settled. Titles
 * take their thickness from the measured title extent and their position from the title's span in
 * the side's band. Label blocks start from the text boxes recorded in the chart context and are
 * refitted to the plot by keeping their offsets from the recorded plot area. Both layouts only
 * read the band state and the edges, and the title boxes can then be written as JSON.
 */
#include "src-pptx-com-addin/engine/layout/axis_title_boxes.h"

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

double title_value_label_extent(const BandState& state, Side side) {
    const MeasureWidth measure = [&state](std::string_view text, double size_px, std::string_view family) {
        return state.metrics.measure_width(text, size_px, family);
    };
    return value_axis_label_extent(*state.context, state.context->model.axes.sides[side], state.value_scale(),
                                   state.secondary_scale, measure);
}

double label_offset(const AxisOptions& axis) { return axis_label_offset(axis.labels, axis.visible_tick_marks()); }

}  // namespace

// A side without a title extent gets no box; the others come out in the order left, right, bottom,
// each spanning the plot's full length on its side.
std::vector<AxisTitleBox> layout_axis_titles(const BandState& state, const PlotEdges& edges) {
    const Rect& plot = edges.plot;
    const double W = state.context->model.canvas_width;
    const double H = state.context->model.canvas_height;
    std::vector<AxisTitleBox> boxes;
    if (const std::optional<double> e = axis_title_extent(state, Side::Left)) {
        const BandSpan* span = band_span(edges.bands.left, "leftTitle");
        boxes.push_back({Side::Left, {span ? span->start : 0.0, plot.y, *e, plot.height}});
    }
    if (const std::optional<double> e = axis_title_extent(state, Side::Right)) {
        const BandSpan* span = band_span(edges.bands.right, "rightTitle");
        // Right spans count inward from the canvas edge, so the far end is subtracted: a span
        // ending at 30 on a 960 wide canvas gives x = 930.
        boxes.push_back({Side::Right, {span ? W - span->end : W, plot.y, *e, plot.height}});
    }
    if (const std::optional<double> e = axis_title_extent(state, Side::Bottom)) {
        const BandSpan* span = band_span(edges.bands.bottom, "bottomTitle");
        boxes.push_back({Side::Bottom, {plot.x, span ? H - span->end : H, plot.width, *e}});
    }
    return boxes;
}

BlockRects axis_label_groups(const BandState& state, const PlotEdges& edges) {
    const ChartContext& context = *state.context;
    const ChartTextBoxes& regions = context.text_boxes;
    BlockRects groups;
    // Without a recorded plot area there is nothing to take offsets from, so the map stays empty.
    if (!regions.plot_area) return groups;
    const Rect& recorded = *regions.plot_area;
    const Rect& plot = edges.plot;

    if (regions.axis_left) {
        const Rect& b = *regions.axis_left;
        const AxisOptions& left = context.model.axes.sides[Side::Left];
        const bool domain = left_axis_shows_categories(context.model);
        // Category labels keep their recorded width, while value labels are measured again on the
        // pass's scale.
        const double width = domain ? b.width : label_offset(left) + title_value_label_extent(state, Side::Left);
        double anchor = plot.x;
        const double lo = state.value_min, hi = state.value_max;
        // When the recorded labels reach more than 1 px into the plot, the block ends at the zero
        // line instead of the plot's edge: lo = -20, hi = 80, x = 100 and width 500 give 200.
        if (context.model.horizontal && domain && lo < 0 && hi > lo && plot.x < b.x + b.width - 1)
            anchor = plot.x - lo / (hi - lo) * plot.width;
        // The recorded overhang survives a resize: labels 312 high beside a 300 high plot become
        // 262 beside a 250 high one.
        groups["axis:left"] = {anchor - width, plot.y - (recorded.y - b.y), width, b.height - recorded.height + plot.height};
    }
    if (regions.axis_bottom) {
        const Rect& b = *regions.axis_bottom;
        groups["axis:bottom"] = {plot.x + (b.x - recorded.x), plot.y + plot.height + (b.y - recorded.y - recorded.height),
                                 b.width - recorded.width + plot.width, b.height};
    }
    const std::optional<Side> secondary = context.model.axes.secondary;
    if (secondary && regions.axis_right) {
        const Rect& b = *regions.axis_right;
        groups["axis:right"] = {plot.x + plot.width, plot.y - (recorded.y - b.y),
                                label_offset(context.model.axes.sides[*secondary]) +
                                    title_value_label_extent(state, *secondary),
                                b.height - recorded.height + plot.height};
    }
    // An empty optional never equals a side, so this also covers charts without a secondary axis.
    if (secondary == Side::Top && regions.axis_top) {
        const Rect& b = *regions.axis_top;
        groups["axis:top"] = {plot.x + (b.x - recorded.x), plot.y - (recorded.y - b.y), b.width - recorded.width + plot.width,
                              b.height};
    }
    return groups;
}

Json axis_title_boxes_json(const std::vector<AxisTitleBox>& boxes) {
    Json out = Json::array();
    for (const AxisTitleBox& b : boxes)
        out.push_back({{"side", side_name(b.side)}, {"x", b.rect.x}, {"y", b.rect.y}, {"width", b.rect.width}, {"height", b.rect.height}});
    return out;
}

}  // namespace kg::chart
