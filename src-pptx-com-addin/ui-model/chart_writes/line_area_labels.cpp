/*
 * Sets or clears one property of line or area data labels at the widest level the selection fills.
 * line_area_data_label_change copies the series and overrides objects out of the stored labels,
 * edits the copies with set_or_remove_nested_member and remove_member_from_children, and writes
 * the whole dataLabels object with one command.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/line_area_labels.h"

#include <map>
#include <utility>

#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin {

namespace {

Json non_empty_object_or_new(const Json* value) {
    return value && value->is_object() && !value->empty() ? *value : Json::object();
}

const Json* member_of(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void set_or_remove_at(Json& object, const std::vector<std::string>& names, std::size_t depth,
                      std::string_view property, const std::optional<Json>& value) {
    if (depth == names.size()) {
        if (value) object[std::string(property)] = *value;
        else object.erase(std::string(property));
        return;
    }
    // The child is edited as a copy and put back, so that an emptied one can be erased from its
    // parent. Removing the only property under "0", "2" empties "2", then "0", and both go.
    // Removing along a missing path creates nothing.
    const std::string& name = names[depth];
    const Json* present = member_of(object, name);
    Json child = present && present->is_object() ? *present : Json::object();
    set_or_remove_at(child, names, depth + 1, property, value);
    if (child.empty()) object.erase(name);
    else object[name] = std::move(child);
}

// The keys are copied because callers change or erase members of the same object while going
// through them.
std::vector<std::string> member_keys(const Json& object) {
    std::vector<std::string> keys;
    if (object.is_object())
        for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace

void set_or_remove_nested_member(Json& object, const std::vector<std::string>& names, std::string_view property,
                                 const std::optional<Json>& value) {
    if (!object.is_object()) object = Json::object();
    set_or_remove_at(object, names, 0, property, value);
}

void remove_member_from_children(Json& object, std::string_view name, std::string_view property) {
    const Json* children = member_of(object, name);
    if (!children || !children->is_object()) return;
    for (const std::string& child : member_keys(*children))
        set_or_remove_nested_member(object, {std::string(name), child}, property, std::nullopt);
}

EditCommand line_area_data_label_change(const LabelSelection& selection, std::string_view key,
                                        std::string_view property, const std::optional<Json>& value) {
    const std::string path = std::string(key) + ".dataLabels";
    Json labels = non_empty_object_or_new(get_path_value(selection.document, path));
    Json series = non_empty_object_or_new(member_of(labels, "series"));
    Json overrides = non_empty_object_or_new(member_of(labels, "overrides"));

    // (series, point) of each selected data label, in selection order.
    std::vector<std::pair<std::string, std::string>> points;
    for (auto& [point, series] : data_label_id_parts(selection.selected_keys)) points.emplace_back(std::move(series), std::move(point));

    const std::uint64_t all = selection.series_count * selection.category_count;
    // Nothing selected counts as everything selected. With 3 series of 4 points, 12 points take
    // this branch and 5 do not.
    if (points.empty() || points.size() >= all) {
        // The property first goes from both levels, so no series or point keeps a differing value.
        // With a value, each series index then gets it; without one, the property is gone.
        for (const std::string& s : member_keys(series)) set_or_remove_nested_member(series, {s}, property, std::nullopt);
        for (const std::string& s : member_keys(overrides)) remove_member_from_children(overrides, s, property);
        if (value)
            for (std::uint64_t i = 0; i < selection.series_count; ++i)
                set_or_remove_nested_member(series, {std::to_string(i)}, property, value);
    } else {
        std::map<std::string, std::vector<std::string>> groups;  // ascending series text
        for (auto& [s, p] : points) groups[s].push_back(p);
        const std::uint64_t n = selection.category_count;
        for (const auto& [s, group] : groups) {
            // A series with all its n points selected is written once. With n = 4, four points of
            // "1" and one point of "2" give series.1 and overrides.2.<p>.
            if (n == 0 || group.size() != n) {
                for (const std::string& p : group) set_or_remove_nested_member(overrides, {s, p}, property, value);
            } else {
                set_or_remove_nested_member(series, {s}, property, value);
                // The points' own values go, so that none is left beside the new series value.
                remove_member_from_children(overrides, s, property);
            }
            // A value every point of the series holds is kept once, for the series.
            if (n == 0) continue;
            // The loop ends at the first point without the value. With 3 points of which 0 and 1
            // hold a value, setting the same on 2 moves it to the series and clears all three. A
            // series written whole just above has no point values left and ends at once.
            std::optional<Json> shared;
            bool all_same = true;
            for (std::uint64_t j = 0; j < n && all_same; ++j) {
                const Json* entry = member_of(overrides, s);
                const Json* point = entry ? member_of(*entry, std::to_string(j)) : nullptr;
                const Json* v = point ? member_of(*point, property) : nullptr;
                if (!v) all_same = false;
                else if (!shared) shared = *v;
                else all_same = json_value_eq_model(*shared, *v);
            }
            if (all_same && shared) {
                set_or_remove_nested_member(series, {s}, property, shared);
                remove_member_from_children(overrides, s, property);
            }
        }
    }
    // An empty level is left out of the stored object instead of being written as {}.
    if (series.empty()) labels.erase("series");
    else labels["series"] = std::move(series);
    if (overrides.empty()) labels.erase("overrides");
    else labels["overrides"] = std::move(overrides);
    return make_change_property_command(path, std::move(labels));
}

}  // namespace kg::addin
