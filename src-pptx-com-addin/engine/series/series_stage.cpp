/*
 * Extends the drawing in place with axis titles, connectors, axes, break marks and series.
 * Elements are either appended or slotted in ahead of the labels, and list order is what the steps
 * are arranged to control. The lists are moved in, so each is used up by its insertion. Leadlines
 * read the drawing as built so far, which ties them to their place in the sequence.
 */
#include "src-pptx-com-addin/engine/series/series_stage.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/leadlines/layout_leadlines.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/area_series.h"
#include "src-pptx-com-addin/engine/series/axis_break_marks.h"
#include "src-pptx-com-addin/engine/series/axis_lines.h"
#include "src-pptx-com-addin/engine/series/axis_titles.h"
#include "src-pptx-com-addin/engine/series/connector_elements.h"
#include "src-pptx-com-addin/engine/series/line_series.h"

namespace kg::chart {
namespace {

void append_stage_list(std::vector<DrawElement>& drawing, std::vector<DrawElement> list) {
    drawing.insert(drawing.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
}

bool axis_side_shown(const ChartContext& context, Side side) { return context.model.axes.sides[side].shown(); }

}  // namespace

void insert_before_labels(std::vector<DrawElement>& drawing, std::vector<DrawElement> list) {
    // The position is searched on each call because an insertion invalidates earlier iterators. It
    // also makes successive lists line up in call order: a mark and then a line inserted into bar,
    // label give bar, mark, line, label.
    const auto at = std::find_if(drawing.begin(), drawing.end(), [](const DrawElement& e) {
        return e.kind == ElementKind::TotalLabel || e.kind == ElementKind::DataLabel;
    });
    drawing.insert(at, std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
}

void append_furniture_and_series(std::vector<DrawElement>& drawing, const ChartLayout& layout,
                                 const text::TextMetrics& metrics, SeriesStageParts parts) {
    const ChartContext& context = layout.context;
    const Rect plot = layout.plot_frame();
    const AxisScale& scale = layout.value_scale;
    append_stage_list(drawing, build_axis_titles(context, plot, parts.axis_titles, metrics));
    append_stage_list(drawing, build_waterfall_connectors(context, scale, plot));
    // A pie draws no axes: it takes the road of its own, without axis lines.
    const bool pie = context.model.pie_like;
    if (!pie) append_stage_list(drawing, build_axis_lines(layout));

    const bool horizontal = context.model.horizontal;
    if (!horizontal) append_stage_list(drawing, std::move(parts.size_key));
    AxisBreakMarks marks =
        build_axis_break_marks(context, scale, plot, axis_side_shown(context, horizontal ? Side::Bottom : Side::Left));
    // Goes in before the series list, so these marks end up ahead of the areas and lines.
    insert_before_labels(drawing, std::move(marks.body));
    append_stage_list(drawing, std::move(marks.axis));

    // Collected in a separate list so that areas, pie elements, lines and leadlines enter the
    // drawing as one block in this order.
    std::vector<DrawElement> series = build_area_series(context, scale, plot);
    if (!horizontal) append_stage_list(series, std::move(parts.pie));
    append_stage_list(series, build_line_series(context, scale, layout.secondary_axis(), plot));
    // Reads `drawing` while the series are still held apart, so it sees the labels and furniture
    // but not the new areas and lines.
    if (!horizontal) append_stage_list(series, layout_leadlines(context, scale, layout.secondary_axis(), plot, drawing, metrics));
    insert_before_labels(drawing, std::move(series));
    if (!horizontal && !pie) append_stage_list(drawing, build_right_axis_line(layout));
}

}  // namespace kg::chart
