/*
 * Turns the `scatter` member of the chart document into marker and label overrides, label content
 * flags and a set of hidden categories. Both override maps are keyed by the point index as text,
 * and the lookups build the same text with `index_key`, so the reader and the lookups must agree
 * on that spelling. A point without an entry gets a shared default record instead of an error.
 */
#include "src-pptx-com-addin/engine/model/scatter_point_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

ScatterLabelOverride read_scatter_label_override(const Json& entry) {
    ScatterLabelOverride o;
    o.hidden = json_is_false(json_member(entry, "visible"));
    o.font_size = json_number(json_member(entry, "fontSize"));
    o.font_family = json_string(json_member(entry, "fontFamily"));
    // The flag and the text are kept apart: a `fontColor` of 5 sets font_color_given and leaves
    // font_color empty, while a null or missing one leaves both unset.
    const Json* font_color = json_find(entry, "fontColor");
    o.font_color_given = font_color && !font_color->is_null();
    o.font_color = json_string(json_member(entry, "fontColor"));
    o.background_color = json_string(json_member(entry, "backgroundColor"));
    o.manual_placement = read_manual_placement(json_member(entry, "manualPlacement"));
    return o;
}

}  // namespace

const ScatterMarkerOverride& ScatterPointOptions::marker(std::size_t index) const {
    // Static, so that the reference returned on a miss outlives the call. A reference returned on
    // a hit points into the map and lasts as long as that entry.
    static const ScatterMarkerOverride kNone;
    const auto it = markers.find(index_key(index));
    return it == markers.end() ? kNone : it->second;
}

const ScatterLabelOverride& ScatterPointOptions::label(std::size_t index) const {
    static const ScatterLabelOverride kNone;
    const auto it = labels.find(index_key(index));
    return it == labels.end() ? kNone : it->second;
}

ScatterPointOptions read_scatter_point_options(const Json& document) {
    const Json& scatter = json_member(document, "scatter");
    ScatterPointOptions o;
    if (const Json& overrides = json_member(scatter, "overrides"); overrides.is_object())
        for (const auto& [key, entry] : overrides.items()) {
            // The key is stored as written, without a check. A key such as "01" takes a slot, but
            // marker() looks for "1" and does not find it.
            ScatterMarkerOverride& own = o.markers[key];
            own.color = json_string(json_member(entry, "color"));
            own.shape = json_string(json_member(entry, "shape"));
            own.stroke = json_string(json_member(entry, "stroke"));
            own.stroke_width = json_number(json_member(entry, "strokeWidth"));
        }
    const Json& labels = json_path(scatter, {"dataLabels", "overrides"});
    if (labels.is_array()) {
        // An array position becomes the key an object would use, so label() need not know which
        // form the document had.
        for (std::size_t i = 0; i < labels.size(); ++i) o.labels[index_key(i)] = read_scatter_label_override(labels[i]);
    } else if (labels.is_object()) {
        for (const auto& [key, entry] : labels.items()) o.labels[key] = read_scatter_label_override(entry);
    }
    if (const Json& content = json_member(scatter, "labelContent"); content.is_array())
        for (const Json& entry : content) {
            const std::optional<std::string_view> key = json_text(entry);
            // An entry that is not a text gives an empty optional, which compares unequal to each
            // name. A flag once set stays set, so order and duplicates do not matter.
            o.label_x = o.label_x || key == "x";
            o.label_y = o.label_y || key == "y";
            o.label_size = o.label_size || key == "size";
        }
    if (const Json& visibility = json_member(scatter, "categoryVisibility"); visibility.is_object())
        for (const auto& [category, shown] : visibility.items())
            if (json_is_false(shown)) o.hidden_categories.insert(category);
    return o;
}

}  // namespace kg::chart
