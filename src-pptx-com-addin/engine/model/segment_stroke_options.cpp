#include "src-pptx-com-addin/engine/model/segment_stroke_options.h"

#include <utility>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

// The entries of an array (keyed by index) or of an object (by its keys).
template <class T, class Read>
std::map<std::string, std::optional<T>, std::less<>> keyed_entries(const Json& value, Read read) {
    std::map<std::string, std::optional<T>, std::less<>> out;
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) out.emplace(index_key(i), read(value[i]));
    } else if (value.is_object()) {
        for (const auto& [key, entry] : value.items()) out.emplace(key, read(entry));
    }
    return out;
}

template <class T, class Read>
std::vector<std::optional<T>> array_entries(const Json& value, Read read) {
    std::vector<std::optional<T>> out;
    if (!value.is_array()) return out;
    out.reserve(value.size());
    for (const Json& entry : value) out.push_back(read(entry));
    return out;
}

}  // namespace

std::optional<std::string> BarSegmentStrokes::color(std::size_t series) const {
    if (!colors || series >= colors->size()) return "#ffffff";
    return (*colors)[series];
}

BarSegmentStrokes read_bar_segment_strokes(const Json& document) {
    const Json& bar = json_member(document, "bar");
    BarSegmentStrokes o;
    if (const Json& strokes = json_member(bar, "seriesStrokes"); strokes.is_array())
        o.colors = array_entries<std::string>(strokes, json_string);
    o.widths = array_entries<double>(json_member(bar, "seriesStrokeWidths"), json_number);
    o.dash_arrays = array_entries<std::string>(json_member(bar, "seriesStrokeDashArrays"), json_string);
    o.corner_radius = json_number(json_member(bar, "cornerRadius"));
    return o;
}

WaterfallSegmentStrokes read_waterfall_segment_strokes(const Json& document) {
    const Json& waterfall = json_member(document, "waterfall");
    WaterfallSegmentStrokes o;
    o.colors = keyed_entries<std::string>(json_member(waterfall, "seriesStrokes"), json_string);
    o.widths = keyed_entries<double>(json_member(waterfall, "seriesStrokeWidths"), json_number);
    return o;
}

}  // namespace kg::chart
