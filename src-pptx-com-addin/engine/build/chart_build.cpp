#include "src-pptx-com-addin/engine/build/chart_build.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/arrows/annotation_layout.h"
#include "src-pptx-com-addin/engine/build/build_annotations.h"
#include "src-pptx-com-addin/engine/build/build_layout.h"
#include "src-pptx-com-addin/engine/document/chart_kind.h"
#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/drawing/draw_layer.h"
#include "src-pptx-com-addin/engine/layout/element_frames.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/pie/pie_layout.h"
#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/seed/seed_drawing.h"
#include "src-pptx-com-addin/engine/series/seed_restyle.h"
#include "src-pptx-com-addin/engine/series/series_stage.h"
#include "src-pptx-com-addin/engine/size_key/size_key_drawing.h"

namespace kg::chart {

namespace {

DrawElement frame_element(double width, double height) {
    DrawElement e;
    e.id = "frame";
    e.key = "frame";
    e.kind = ElementKind::Other;
    e.width = width;
    e.height = height;
    return e;
}

void append_all(std::vector<DrawElement>& drawing, std::vector<DrawElement> list) {
    drawing.insert(drawing.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
}

// Whether the grid holds a row of data: a series row (a bar or a line), or a
// scatter point. A grid of names alone (its header row and nothing under it)
// has no values, and its axes would stand empty around a blank plot.
bool has_data_rows(const ChartModel& model) {
    if (model.scatter_series) return !model.scatter_series->points.empty();
    return model.series_count() > 0;
}

Result<ChartDrawing> build_laid_out_chart(const std::string& chart_id, ChartLayout& layout,
                                          const text::OracleMeasurements& measurements, text::TextMeasurer* measurer) {
    const ChartModel& model = layout.context.model;
    const double start = layout.value_scale.min;
    const double end = layout.value_scale.max;
    if (!(start < end) || (model.category_count() == 0 && !model.scatter_series) || !has_data_rows(model))
        return Error{std::string(kNoValuesCode), std::string(kNoValuesMessage)};
    // A pie draws only rows with a value above 0: one whose rows are all 0,
    // empty or hidden has no slice and nothing to draw.
    if (model.pie_like && pie_slices(model.pie_rows, model.pie).empty())
        return Error{std::string(kNoValuesCode), std::string(kNoValuesMessage)};

    const text::TextMetrics metrics{&layout.context, &measurements.lookup, measurer};
    // The annotations are laid out here, once: the seed's frames and the
    // drawn elements both read them.
    layout.annotations = layout_annotations(layout, metrics);
    layout.frames = layout_element_frames(layout, metrics);
    ChartDrawing seed = build_seed_drawing(chart_id, layout, &measurements.lookup, measurer);

    ChartDrawing drawing = ChartDrawing::make(chart_id, std::string(kBuildGeneratorName), seed.width, seed.height);
    drawing.unserved_requests = std::move(seed.unserved_requests);
    drawing.padding_pass_count = seed.padding_pass_count;
    drawing.padding_unsettled = seed.padding_unsettled;
    drawing.padding_settled = seed.padding_settled;

    // The frame and the shaded regions come first; the restyled seed's list
    // (most of the drawing) is the drawing's list, and they join it when the
    // list is sorted by layer.
    std::vector<DrawElement> front;
    front.push_back(frame_element(drawing.width, drawing.height));
    append_all(front, shaded_region_elements(layout, metrics));
    std::vector<DrawElement> annotations = annotation_elements(std::move(*layout.annotations));
    const std::vector<FreeTextBox> text_boxes =
        next_visible_text_item(layout.context.model.free_text_boxes, layout.context, layout.plot_frame());
    std::vector<DrawElement>& elements = drawing.elements;
    restyle_seed_elements(layout.context, metrics, text_boxes, std::move(seed.elements), elements);
    // Room for the front, the furniture and the annotations, made at most once.
    reserve_more_elements(elements, front.size() + annotations.size() + 64);

    SeriesStageParts parts;
    parts.axis_titles = layout.frames->axis_titles;
    if (!model.horizontal) {
        if (const std::optional<Rect>& key = layout.frames->size_key)
            parts.size_key = size_key_elements(metrics, key->x, key->y);
        if (model.pie_like) parts.pie = layout_pie(metrics, layout.paddings);
    }
    append_furniture_and_series(elements, layout, metrics, std::move(parts));
    // The seed and the furniture may carry axis elements a pie never shows.
    if (model.pie_like) remove_axis_elements(elements);
    append_all(elements, std::move(annotations));
    sort_by_draw_layer(elements, std::move(front));
    return drawing;
}

}  // namespace

std::string chart_not_drawn_message(const Json& document) {
    return "chart type " + chart_type_as_written(document) + " is not drawn yet";
}

std::string chart_refusal_message(const Json& document) {
    if (chart_type_is_modelled(document))
        if (Result<void> form = check_chart_data_form(document); !form.ok()) return form.error().message;
    return chart_not_drawn_message(document);
}

Result<ChartDrawing> build_chart(const Json& document, const text::OracleMeasurements& measurements,
                                 text::TextMeasurer* measurer) {
    const std::string chart_id = drawing_id_for_document(document);
    // A pie has no orientation: it is laid out and drawn as the vertical
    // chart it is, whatever the document says.
    const std::optional<Json> upright = upright_pie_document(document);
    const Json& source = upright ? *upright : document;
    std::optional<ChartLayout> layout = layout_for_build(source, &measurements, measurer);
    if (!layout) {
        // A data grid beyond the chart's bounds is refused as too large, not
        // as a chart type that is not drawn.
        if (Result<void> size = check_chart_data_size(document); !size.ok()) return size.error();
        if (is_horizontal_scatter(document))
            return Error{std::string(kChartNotDrawnCode), std::string(kHorizontalScatterMessage)};
        // A chart type that is drawn, given no data grid, is refused for its
        // data; given an empty one, it has nothing to draw.
        if (chart_type_is_modelled(document)) {
            if (Result<void> form = check_chart_data_form(document); !form.ok()) return form.error();
            if (has_empty_data_grid(document)) return Error{std::string(kNoValuesCode), std::string(kNoValuesMessage)};
        }
        return Error{std::string(kChartNotDrawnCode), chart_not_drawn_message(document)};
    }
    return build_laid_out_chart(chart_id, *layout, measurements, measurer);
}

Result<ChartDrawing> build_chart_without_measurer(const Json& document,
                                                  const text::OracleMeasurements& measurements) {
    return build_chart(document, measurements, nullptr);
}

bool is_cartesian_chart(const Json& document) { return build_chart_model(document).has_value(); }

}  // namespace kg::chart
