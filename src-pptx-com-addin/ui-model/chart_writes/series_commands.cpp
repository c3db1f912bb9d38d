/*
 * Turns one choice about a series or a data label into an edit command worked out from the current
 * document. The document is only read: where a nested value must change, a copy is edited and the
 * command carries the result. A choice with side effects becomes a composite whose first child
 * prepares or makes the change and whose later children follow from it. Label edits take their
 * location from data_label_override_path, so the containers prepared and the text written share
 * one path.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"

#include <cstdio>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/format/label_texts.h"
#include "src-pptx-com-addin/engine/model/data_label_options.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {

namespace {

// A missing value, null, 0 or "false" as text is not an exact false, so an entry without a stored
// flag counts as shown.
bool exactly_false(const Json* value) { return value && value->is_boolean() && !value->get<bool>(); }

// A missing or non-text type gives "", which the callers here treat like a type of the bar family.
std::string chart_type_of(const Json& document) {
    const Json* type = get_path_value(document, "chartType");
    return type && type->is_string() ? type->get<std::string>() : std::string();
}

bool is_mekko_family(std::string_view type) { return type == "mekko" || type == "barMekko" || type == "waterfall"; }

// Brings the label's override containers into the copy: for the bar family
// an object `bar`, a `bar.series` and the series' entry with its overrides;
// for mekko, barMekko and waterfall the entries under `<type>.overrides`.
void prepare_label_containers(Json& copy, const std::vector<std::string>& segments) {
    // A document that is no object has no place for containers and stays as it is.
    if (!copy.is_object()) return;
    if (segments.front() == "bar") {
        Json& bar = copy["bar"];
        if (!bar.is_object()) bar = Json::object();
        if (!bar.contains("series")) bar["series"] = Json::array();
    }
    // The containers down to the label's `dataLabel` entry.
    std::string path;
    // Runs from the outside in, so each parent exists before its child is looked up, and stops
    // before the last segment. For bar.series.1.overrides.2.dataLabel it checks bar.series.1, then
    // its overrides, then point 2.
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        path += (i ? "." : "") + segments[i];
        if (i < 2) continue;  // "bar.series" / "<type>.overrides" themselves stay as they are
        const Json* at = get_path_value(copy, path);
        // An existing object or array keeps its content; only a missing or scalar value is
        // replaced by an empty object.
        if (!at || !at->is_structured()) set_path_value(copy, path, Json::object());
    }
}

}  // namespace

// Looks for one legend entry that would still be shown after the change; finding it ends the
// search with the single flag write. With three series, 0 and 1 already false, hiding 2 also
// switches the legend off; were 1 unflagged, only the entry for 2 would be written.
EditCommand legend_item_visibility_command(const Json& document, std::uint64_t series, bool visible,
                                           std::uint64_t count) {
    EditCommand entry = make_change_property_command("legend.itemVisibility." + std::to_string(series), visible);
    // Starting at 0 in a barMekko chart would let the unflagged width row count as a shown entry
    // and keep the legend on.
    const std::uint64_t first = chart_type_of(document) == "barMekko" ? 1 : 0;
    for (std::uint64_t i = first; i < count; ++i) {
        const std::string index = std::to_string(i);
        // A series hidden in the plot does not count as a shown entry, whatever its legend flag
        // says.
        if (exactly_false(get_path_value(document, "seriesVisibility.overrides." + index))) continue;
        // The document still holds the old flag of this series, so the requested value decides
        // instead.
        if (i == series) {
            if (visible) return entry;
            continue;
        }
        if (!exactly_false(get_path_value(document, "legend.itemVisibility." + index))) return entry;
    }
    std::vector<EditCommand> children;
    children.push_back(std::move(entry));
    children.push_back(make_change_property_command("legend.visible", false));
    return make_composite_command(std::move(children));
}

EditCommand series_visibility_overrides_command(const Json& document, std::uint64_t series, bool visible) {
    const Json* stored = get_path_value(document, "seriesVisibility.overrides");
    Json overrides = stored && stored->is_object() ? *stored : Json::object();
    const std::string key = std::to_string(series);
    // Shown is the absence of a key, so showing a series removes its entry rather than storing
    // true.
    if (visible) overrides.erase(key);
    else overrides[key] = false;
    EditCommand c;
    c.kind = CommandKind::DelegateToManager;
    c.marker = true;
    // Hiding 1 and then showing it again leaves no empty object behind: the last removed key takes
    // the whole member with it.
    if (overrides.empty()) c.ops.push_back(PathOp::remove("seriesVisibility"));
    else c.ops.push_back(PathOp::set("seriesVisibility", Json{{"overrides", std::move(overrides)}}));
    return c;
}

EditCommand series_color_command(const Json& document, std::uint64_t series, std::string_view colour) {
    std::vector<EditCommand> children;
    children.push_back(make_change_property_command("legend.colors." + std::to_string(series), rgb_color_to_hex(colour)));
    const Json* bar_series = get_path_value(document, "bar.series");
    if (bar_series && !bar_series->is_null() && !(bar_series->is_boolean() && !bar_series->get<bool>())) {
        Json copy = *bar_series;
        // The series may be stored as an array by position or as an object keyed by the number's
        // text; a series found in neither leaves the copy unedited.
        Json* entry = nullptr;
        if (copy.is_array() && series < copy.size()) entry = &copy[series];
        else if (copy.is_object() && copy.contains(std::to_string(series))) entry = &copy[std::to_string(series)];
        if (entry && entry->is_object() && entry->contains("overrides") && (*entry)["overrides"].is_object()) {
            Json& overrides = (*entry)["overrides"];
            // Only the colour goes; other settings of a point survive. {"2": {"color": c}, "3":
            // {"color": c, "x": 1}} becomes {"3": {"x": 1}}.
            for (auto it = overrides.begin(); it != overrides.end();) {
                if (it->is_object() && it->contains("color")) {
                    it->erase("color");
                    if (it->empty()) {
                        // Erasing yields the next element, so the increment below must be skipped
                        // or a point would be passed over.
                        it = overrides.erase(it);
                        continue;
                    }
                }
                ++it;
            }
            if (overrides.empty()) entry->erase("overrides");
        }
        children.push_back(make_change_property_command("bar.series", std::move(copy)));
    }
    return make_composite_command(std::move(children));
}

std::string rgb_color_to_hex(std::string_view text) {
    std::string_view lead = text;
    while (!lead.empty()) {
        std::size_t pos = 0;
        if (!is_unicode_white_space(next_scalar(lead, pos))) break;
        lead.remove_prefix(pos);
    }
    // `rest` views into this string, which therefore has to outlive the parsing.
    const std::string lower = ascii_lower(lead);
    std::string_view rest;
    if (lower.starts_with("rgba(")) rest = std::string_view(lower).substr(5);
    else if (lower.starts_with("rgb(")) rest = std::string_view(lower).substr(4);
    else return std::string(text);
    // Exactly three numbers make a colour.
    const std::vector<RgbComponent> components = rgb_component_values(rest);
    if (components.size() != 3) return std::string(text);
    std::string out = "#";
    for (const RgbComponent& component : components) {
        const std::uint32_t* n = std::get_if<std::uint32_t>(&component);
        if (n == nullptr) return std::string(text);
        // A 32-bit number takes at most eight hex digits, so the buffer holds it with its
        // terminator; %02X pads 1 to "01".
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned>(*n));
        out += buffer;
    }
    return out;
}

// Point and series swap places between the two layouts: point 2 of series 1 is
// mekko.overrides.2.1.dataLabel in a mekko chart, but bar.series.1.overrides.2.dataLabel in the
// bar layout.
std::vector<std::string> data_label_override_path(const Json& document, std::uint64_t point,
                                                  std::optional<std::uint64_t> series) {
    const std::string type = chart_type_of(document);
    const std::string p = std::to_string(point);
    const std::string s = series ? std::to_string(*series) : "total";
    if (is_mekko_family(type)) return {type, "overrides", p, s, "dataLabel"};
    return {"bar", "series", s, "overrides", p, "dataLabel"};
}

std::vector<std::string> effective_data_label_parts(const Json& document) {
    return chart::data_label_pieces(chart::read_data_label_options(document));
}

EditCommand data_label_text_command(const Json& document, std::uint64_t point, std::optional<std::uint64_t> series,
                                    std::string_view text) {
    const std::vector<std::string> segments = data_label_override_path(document, point, series);
    Json copy = document;
    prepare_label_containers(copy, segments);
    std::vector<EditCommand> children;
    const std::string container = segments.front() == "bar" ? "bar.series" : segments.front() + ".overrides";
    const Json* before = get_path_value(document, container);
    const Json* after = get_path_value(copy, container);
    // The container is written only when preparing it changed something, and it comes first: it
    // replaces the whole container, so placed after the text it would discard it.
    if (!before || !after || !strict_equal(*before, *after))
        children.push_back(make_set_property_command(container, after ? *after : Json::array()));
    std::string label_path;
    for (const std::string& segment : segments) label_path += (label_path.empty() ? "" : ".") + segment;
    children.push_back(make_change_property_command(label_path + ".textLabel", std::string(text)));
    // A custom text needs the "text" piece among the label parts, so it is put in front of those
    // in effect: [a, b] becomes [text, a, b]. Blank text is still stored but leaves the parts
    // alone, as does a pie chart.
    if (!trim_unicode_space(text).empty() && chart_type_of(document) != "pie") {
        const std::vector<std::string> parts = effective_data_label_parts(document);
        if (std::find(parts.begin(), parts.end(), "text") == parts.end()) {
            std::vector<Json> listed{Json("text")};
            append_json_strings(listed, parts);
            children.push_back(make_change_property_command("annotations.dataLabels.labelParts", Json(std::move(listed))));
        }
    }
    return make_composite_command(std::move(children));
}

}  // namespace kg::addin
