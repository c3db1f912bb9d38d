/*
 * Reads the outlines of bar-like series from the options object that belongs to the chart type,
 * and answers lookups by series. The record holds no defaults: a lookup that finds nothing returns
 * none, and the caller must go on to the shared line or a default.
 */
#include "src-pptx-com-addin/engine/model/series_outline_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

std::optional<std::string> SeriesOutlineOptions::stroke_of(std::size_t series) const {
    return entry_at(strokes, series);
}

std::optional<double> SeriesOutlineOptions::width_of(std::size_t series) const {
    return entry_at(widths, series);
}

std::optional<std::string> SeriesOutlineOptions::dash_array_of(std::size_t series) const {
    return entry_at(dash_arrays, series);
}

SeriesOutlineOptions read_series_outline_options(const Json& document, std::string_view chart_type,
                                                 std::size_t count) {
    const bool pie = chart_type == "pie";
    // Types such as "mekko" or "combo" also land on `bar`, since just two names are singled out.
    const Json& options = json_member(document, chart_type == "waterfall" ? "waterfall" : pie ? "pie" : "bar");
    SeriesOutlineOptions o;
    o.strokes = read_series_entries_of<std::string>(json_member(options, "seriesStrokes"), count, json_string);
    o.widths = read_series_entries_of<double>(json_member(options, "seriesStrokeWidths"), count, json_number);
    o.dash_arrays = read_series_entries_of<std::string>(json_member(options, "seriesStrokeDashArrays"), count, json_string);
    if (pie) {
        const Json& line = json_member(options, "line");
        // Set for a pie even when `line` is missing, so the flag tells the kind of chart, not that
        // an outline was given; the three line values may all be none.
        o.shared_line = true;
        o.line_color = json_string(json_member(line, "color"));
        o.line_width = json_number(json_member(line, "width"));
        o.line_dash_array = json_string(json_member(line, "dashArray"));
    }
    return o;
}

}  // namespace kg::chart
