#include "engine/model/scatter_style_options.h"

#include "engine/json/json_read.h"

namespace kg::engine {

namespace {

std::vector<std::optional<std::string>> scatter_texts(const Json& list) {
    std::vector<std::optional<std::string>> out;
    if (list.is_array())
        for (const Json& entry : list) out.push_back(json_string(entry));
    return out;
}

}  // namespace

std::string ScatterSeriesStyle::shape_of(std::size_t series) const {
    if (series < shapes.size() && shapes[series]) return *shapes[series];
    return shape.value_or("circle");
}

std::optional<std::string> ScatterSeriesStyle::stroke_of(std::size_t series) const {
    return series < strokes.size() ? strokes[series] : std::nullopt;
}

std::optional<double> ScatterSeriesStyle::stroke_width_of(std::size_t series) const {
    return series < stroke_widths.size() ? stroke_widths[series] : std::nullopt;
}

ScatterSeriesStyle read_scatter_series_style(const Json& document) {
    const Json& scatter = json_member(document, "scatter");
    ScatterSeriesStyle o;
    o.shapes = scatter_texts(json_member(scatter, "shapes"));
    o.shape = json_string(json_member(scatter, "shape"));
    if (const Json& widths = json_member(scatter, "seriesStrokeWidths"); widths.is_array())
        for (const Json& w : widths) o.stroke_widths.push_back(json_number(w));
    o.strokes = scatter_texts(json_member(scatter, "seriesStrokes"));
    o.dash_arrays = scatter_texts(json_member(scatter, "seriesStrokeDashArrays"));
    return o;
}

}  // namespace kg::engine
