#include "engine/model/series_outline_options.h"

#include "engine/json/json_read.h"

namespace kg::engine {

namespace {

template <class T>
std::optional<T> series_outline_entry(const std::vector<std::optional<T>>& list, std::size_t series) {
    return series < list.size() ? list[series] : std::nullopt;
}

}  // namespace

std::optional<std::string> SeriesOutlineOptions::stroke_of(std::size_t series) const {
    return series_outline_entry(strokes, series);
}

std::optional<double> SeriesOutlineOptions::width_of(std::size_t series) const {
    return series_outline_entry(widths, series);
}

std::optional<std::string> SeriesOutlineOptions::dash_array_of(std::size_t series) const {
    return series_outline_entry(dash_arrays, series);
}

SeriesOutlineOptions read_series_outline_options(const Json& document, std::string_view chart_type) {
    const bool pie = chart_type == "pie";
    const Json& options = json_member(document, chart_type == "waterfall" ? "waterfall" : pie ? "pie" : "bar");
    SeriesOutlineOptions o;
    if (const Json& list = json_member(options, "seriesStrokes"); list.is_array())
        for (const Json& entry : list) o.strokes.push_back(json_string(entry));
    if (const Json& list = json_member(options, "seriesStrokeWidths"); list.is_array())
        for (const Json& entry : list) o.widths.push_back(json_number(entry));
    if (const Json& list = json_member(options, "seriesStrokeDashArrays"); list.is_array())
        for (const Json& entry : list) o.dash_arrays.push_back(json_string(entry));
    if (pie) {
        const Json& line = json_member(options, "line");
        o.shared_line = true;
        o.line_color = json_string(json_member(line, "color"));
        o.line_width = json_number(json_member(line, "width"));
        o.line_dash_array = json_string(json_member(line, "dashArray"));
    }
    return o;
}

}  // namespace kg::engine
