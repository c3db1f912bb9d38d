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

SegmentOwnStroke read_own_stroke(const Json& entry) {
    SegmentOwnStroke o;
    const Json& color = json_member(entry, "stroke");
    o.color_given = !color.is_null();
    o.color = json_string(color);
    const Json& width = json_member(entry, "strokeWidth");
    o.width_given = !width.is_null();
    o.width = json_number(width);
    o.dash_array = json_string(json_member(entry, "strokeDashArray"));
    return o;
}

// Calls `visit(key, member)` on the members of an object, or on the elements
// of an array keyed by their index.
template <class Visit>
void for_each_keyed(const Json& value, Visit visit) {
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) visit(index_key(i), value[i]);
    } else if (value.is_object()) {
        for (const auto& [key, entry] : value.items()) visit(key, entry);
    }
}

}  // namespace

const SegmentOwnStroke& SegmentOwnStrokes::at(std::string_view category, std::string_view series) const {
    static const SegmentOwnStroke kNone;
    const auto column = by_category.find(category);
    if (column == by_category.end()) return kNone;
    const auto own = column->second.find(series);
    return own == column->second.end() ? kNone : own->second;
}

SegmentOwnStrokes read_segment_own_strokes(const Json& document, std::string_view chart_type) {
    SegmentOwnStrokes o;
    const auto add = [&o](const std::string& category, const std::string& series, const Json& entry) {
        if (entry.is_object()) o.by_category[category].emplace(series, read_own_stroke(entry));
    };
    if (chart_type == "waterfall" || chart_type == "mekko" || chart_type == "barMekko") {
        const Json& overrides = json_path(document, {chart_type, "overrides"});
        if (overrides.is_object())
            for (const auto& [category, column] : overrides.items())
                if (column.is_object())
                    for (const auto& [series, entry] : column.items()) add(category, series, entry);
        return o;
    }
    for_each_keyed(json_path(document, {"bar", "series"}), [&](const std::string& series, const Json& item) {
        const Json& overrides = json_member(item, "overrides");
        if (overrides.is_object())
            for (const auto& [category, entry] : overrides.items()) add(category, series, entry);
    });
    return o;
}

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
