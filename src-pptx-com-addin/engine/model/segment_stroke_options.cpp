/*
 * Turns the per-series stroke lists of `bar` and `waterfall` into records, so later lookups need
 * no JSON. Bars keep vectors by series position; waterfalls keep maps by text key, since the
 * column total has no index. For colours, both keep a missing entry apart from one of the wrong
 * type, because the two draw differently.
 */
#include "src-pptx-com-addin/engine/model/segment_stroke_options.h"

#include <utility>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

std::optional<std::string> BarSegmentStrokes::color(std::size_t series) const {
    // Two optionals are nested: the outer says an entry exists, the inner that it is a text. From
    // ["#123456", 5], series 0 gives its text, series 1 none (no stroke) and series 2 white.
    if (series >= colors.size() || !colors[series]) return "#ffffff";
    return *colors[series];
}

BarSegmentStrokes read_bar_segment_strokes(const Json& document, std::size_t series_count) {
    const Json& bar = json_member(document, "bar");
    BarSegmentStrokes o;
    o.colors = read_series_entries_of<std::string>(json_member(bar, "seriesStrokes"), series_count, json_string);
    o.widths = read_series_entries_of<double>(json_member(bar, "seriesStrokeWidths"), series_count, json_number);
    o.dash_arrays =
        read_series_entries_of<std::string>(json_member(bar, "seriesStrokeDashArrays"), series_count, json_string);
    o.corner_radius = json_number(json_member(bar, "cornerRadius"));
    return o;
}

WaterfallSegmentStrokes read_waterfall_segment_strokes(const Json& document, std::size_t series_count) {
    const Json& waterfall = json_member(document, "waterfall");
    WaterfallSegmentStrokes o;
    // Entries keyed as the segments name their series: the index, or "total".
    const auto keyed = [series_count]<class T>(const Json& value, auto read,
                                              std::map<std::string, std::optional<T>, std::less<>>& out) {
        // A series without an entry gets no key at all, while an unusable value is stored under
        // its key as none.
        for (std::size_t i = 0; i < series_count; ++i)
            if (const std::optional<Json> entry = series_entry_value(value, false, i)) out.emplace(index_key(i), read(*entry));
        if (const std::optional<Json> entry = series_entry_value(value, true, 0)) out.emplace("total", read(*entry));
    };
    keyed(json_member(waterfall, "seriesStrokes"), json_string, o.colors);
    keyed(json_member(waterfall, "seriesStrokeWidths"), json_number, o.widths);
    return o;
}

}  // namespace kg::chart
