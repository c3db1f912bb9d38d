/*
 * Reads the marker shapes and outline lists of `scatter` and answers for one series by its
 * position in them.
 */
#include "src-pptx-com-addin/engine/model/scatter_style_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/option_lists.h"

namespace kg::chart {

std::string ScatterSeriesStyle::shape_of(std::size_t series) const {
    // The bound is tested before the slot is read, and an empty slot falls through like a missing
    // one. If `shapes` holds one text followed by an empty slot, series 0 takes the text and
    // series 1 and 2 both take `shape`, or "circle" without it.
    if (series < shapes.size() && shapes[series]) return *shapes[series];
    return shape.value_or("circle");
}

std::optional<std::string> ScatterSeriesStyle::stroke_of(std::size_t series) const {
    return option_at(strokes, series);
}

std::optional<double> ScatterSeriesStyle::stroke_width_of(std::size_t series) const {
    return option_at(stroke_widths, series);
}

ScatterSeriesStyle read_scatter_series_style(const Json& document) {
    const Json& scatter = json_member(document, "scatter");
    ScatterSeriesStyle o;
    o.shapes = read_text_list(json_member(scatter, "shapes"));
    o.shape = json_string(json_member(scatter, "shape"));
    o.stroke_widths = read_number_list(json_member(scatter, "seriesStrokeWidths"));
    o.strokes = read_text_list(json_member(scatter, "seriesStrokes"));
    o.dash_arrays = read_text_list(json_member(scatter, "seriesStrokeDashArrays"));
    return o;
}

}  // namespace kg::chart
