/*
 * Reads `annotations.dataLabels` from the chart document into one DataLabelOptions value, so that
 * later steps can ask the struct and not the JSON. read_data_label_options takes over a member
 * when its JSON kind fits and leaves the field empty otherwise. It also stores the answer of
 * text_label_override_present, which looks at the bar, area and waterfall overrides elsewhere in
 * the document. shown_for then settles visibility from the two `visible` fields, of which the
 * reader fills at most one.
 */
#include "src-pptx-com-addin/engine/model/data_label_options.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

bool has_text_label(const Json& entry) {
    const std::optional<std::string_view> text = json_text(json_member(entry, "textLabel"));
    // A label such as "  " trims to empty and counts as no label.
    return text && !trim_unicode_space(*text).empty();
}

// Calls `visit` on every member of an object (or element of an array).
template <class Visit>
bool any_child(const Json& container, Visit visit) {
    // Scalars are turned away first because iterating over a JSON number or text yields the value
    // itself once, and `visit` would then test something that is no child.
    if (!container.is_object() && !container.is_array()) return false;
    for (const Json& child : container)
        if (visit(child)) return true;
    return false;
}

// An override object one of whose entries has a `textLabel` with more than
// white space; false for a value that is no object.
bool has_text_label_entry(const Json& overrides) {
    return overrides.is_object() && any_child(overrides, [](const Json& entry) { return has_text_label(entry); });
}

// The same test on the entries' `dataLabel` objects.
bool has_data_label_text_entry(const Json& overrides) {
    return overrides.is_object() &&
           any_child(overrides, [](const Json& entry) { return has_text_label(json_member(entry, "dataLabel")); });
}

std::vector<std::string> listed_label_parts(const Json& parts) {
    std::vector<std::string> pieces;
    if (!parts.is_array()) return pieces;
    for (const Json& part : parts) {
        const std::optional<std::string_view> name = json_text(part);
        if (!name || (*name != "text" && *name != "absolute" && *name != "percentage")) continue;
        // The search keeps the first place of a repeated name: ["absolute", "text", "absolute"]
        // gives "absolute", "text".
        if (std::find(pieces.begin(), pieces.end(), *name) == pieces.end()) pieces.emplace_back(*name);
    }
    return pieces;
}

}  // namespace

bool text_label_override_present(const Json& document) {
    const bool in_bars = any_child(json_path(document, {"bar", "series"}), [](const Json& item) {
        return has_data_label_text_entry(json_member(item, "overrides"));
    });
    if (in_bars) return true;
    // Area and waterfall overrides are nested two keys deep, so any_child walks the outer keys and
    // the entry test the inner ones. Area entries hold `textLabel` directly, while waterfall
    // entries wrap it in `dataLabel`.
    if (any_child(json_path(document, {"area", "dataLabels", "overrides"}), has_text_label_entry)) return true;
    return any_child(json_path(document, {"waterfall", "overrides"}), has_data_label_text_entry);
}

bool DataLabelOptions::shown_for(std::size_t series) const {
    if (visible) return *visible;
    if (!visible_by_series) return false;
    // An index past the end of the array or an entry that was no boolean hides the labels: with
    // `visible` as [true, null], series 0 is shown, series 1 and 2 are not.
    return series < visible_by_series->size() && (*visible_by_series)[series] == true;
}

DataLabelOptions read_data_label_options(const Json& document) {
    const Json& labels = json_path(document, {"annotations", "dataLabels"});
    DataLabelOptions o;
    const Json& visible = json_member(labels, "visible");
    if (visible.is_boolean()) o.visible = visible.get<bool>();
    if (visible.is_array()) {
        std::vector<std::optional<bool>> entries;
        entries.reserve(visible.size());
        // A non-boolean entry keeps its place as an empty optional, since shown_for looks up by
        // series index and a dropped entry would shift the series after it.
        for (const Json& entry : visible)
            entries.push_back(entry.is_boolean() ? std::optional<bool>(entry.get<bool>()) : std::nullopt);
        o.visible_by_series = std::move(entries);
    }
    o.font_size = json_number(json_member(labels, "fontSize"));
    if (auto family = json_text(json_member(labels, "fontFamily"))) o.font_family = std::string(*family);
    o.background_color = json_string(json_member(labels, "backgroundColor"));
    o.number_format = json_member(labels, "numberFormat");
    o.leadline = read_leadline_options(json_member(labels, "leadline"));
    o.label_parts = listed_label_parts(json_member(labels, "labelParts"));
    o.display_type = json_string(json_member(labels, "displayType"));
    o.text_label_override = text_label_override_present(document);
    return o;
}

}  // namespace kg::chart
