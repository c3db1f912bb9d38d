/*
 * Builds one property-change command per chosen item, takes the data label visibility out of
 * series entries, and turns values and item keys into text. The command builders only differ in
 * the dotted path they write to, and they return the commands in input order, none for an empty
 * input. The two list functions for label visibility both go through
 * series_entry_without_label_visibility, which cleans each point with strip_data_label_visible. A
 * separate search picks a real attribute assignment out of candidate positions in a tag.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/per_item_writes.h"

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin {
namespace {

// A character of an attribute name: "data-color" and "x:color" are names of
// their own, not the attribute "color".
bool per_item_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

}  // namespace

std::vector<EditCommand> scatter_label_override_commands(const std::vector<std::string>& keys,
                                                         std::string_view property, const Json& value) {
    std::vector<EditCommand> out;
    for (const std::string& key : keys)
        out.push_back(make_change_property_command("scatter.dataLabels.overrides." + key + "." + std::string(property), value));
    return out;
}

// With prefix "a.b", index 2 and property "color" the path is "a.b.overrides.2.color".
std::vector<EditCommand> series_override_commands(const std::vector<std::uint64_t>& indices, std::string_view prefix,
                                                  std::string_view property, const Json& value) {
    std::vector<EditCommand> out;
    for (const std::uint64_t i : indices)
        out.push_back(make_change_property_command(
            std::string(prefix) + ".overrides." + std::to_string(i) + "." + std::string(property), value));
    return out;
}

std::vector<EditCommand> legend_colour_commands(const std::vector<std::uint64_t>& indices, const Json& value) {
    std::vector<EditCommand> out;
    for (const std::uint64_t i : indices) out.push_back(make_change_property_command("legend.colors." + std::to_string(i), value));
    return out;
}

// Returns none when nothing worth storing is left, which tells the caller to drop the item:
// {"dataLabel": {"visible": true}} gives none, while a label that also has a colour keeps the
// colour. A `dataLabel` that is not an object is removed whole.
std::optional<Json> strip_data_label_visible(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    Json copy = item;
    const Json* label = json_child_by_segment(&item, "dataLabel");
    Json stripped = label && label->is_object() ? *label : Json::object();
    stripped.erase("visible");
    if (stripped.empty()) copy.erase("dataLabel");
    else copy["dataLabel"] = std::move(stripped);
    if (copy.empty()) return std::nullopt;
    return copy;
}

namespace {

Json series_entry_without_label_visibility(const Json& entry) {
    const Json* overrides = json_child_by_segment(&entry, "overrides");
    // Without overrides to clean, the entry goes back exactly as it came. Truthy overrides that
    // are not an object are replaced by an empty object below.
    if (!entry.is_object() || !json_is_truthy(overrides)) return entry;
    Json stripped = Json::object();
    if (overrides->is_object())
        for (const auto& [key, point] : overrides->items()) {
            // Points without a truthy `dataLabel` are copied as they are, even empty ones; only a
            // point that the stripping empties is left out.
            if (!point.is_object() || !json_is_truthy(json_child_by_segment(&point, "dataLabel"))) stripped[key] = point;
            else if (auto kept = strip_data_label_visible(point)) stripped[key] = std::move(*kept);
        }
    Json out = entry;
    out["overrides"] = std::move(stripped);
    return out;
}

}  // namespace

std::vector<Json> series_without_label_visibility(const std::vector<Json>& entries) {
    std::vector<Json> out;
    for (const Json& e : entries) out.push_back(series_entry_without_label_visibility(e));
    return out;
}

// Keys, order and count are kept, even for an entry whose overrides all went.
std::vector<std::pair<std::string, Json>> strip_data_label_visibility(const std::vector<std::pair<std::string, Json>>& entries) {
    std::vector<std::pair<std::string, Json>> out;
    for (const auto& [key, value] : entries) out.emplace_back(key, series_entry_without_label_visibility(value));
    return out;
}

std::vector<std::string> value_texts(const std::vector<Json>& values) {
    std::vector<std::string> out;
    for (const Json& v : values) out.push_back(v.is_number() ? format_number_text(v.get<double>()) : dump_compact(v));
    return out;
}

std::vector<std::string> item_key_texts(const std::vector<Json>& items) {
    std::vector<std::string> out;
    for (const Json& item : items) {
        const Json* key = json_child_by_segment(&item, "key");
        // A missing or non-text key gives an empty string, so position i of the result still
        // belongs to item i.
        out.push_back(key != nullptr && key->is_string() ? key->get<std::string>() : std::string());
    }
    return out;
}

// Returns the first accepted position in the order of `matches`. For the pattern color=" (7
// characters) in <a x:color="1" color="2"> the candidates are 5 and 15: 5 follows a ":" and is
// passed over, 15 follows a space and has a closing quote at 23, so 15 is returned.
std::optional<std::size_t> find_attribute_assignment(const std::vector<std::size_t>& matches, std::string_view tag,
                                                     std::size_t pattern_length) {
    for (const std::size_t m : matches) {
        // Must come before the look at the preceding character, which would otherwise read outside
        // the tag.
        if (m > tag.size()) continue;
        if (m != 0 && per_item_name_char(tag[m - 1])) continue;
        const std::size_t after = m + pattern_length;
        if (after <= tag.size() && tag.find('"', after) != std::string_view::npos) return m;
    }
    return std::nullopt;
}

}  // namespace kg::addin
