/*
 * Supplies the context-menu actions with values read from the hit element and the chart document,
 * and with cleaned copies of override objects. The strip functions leave their input alone and
 * drop what ends up empty, so an override that held nothing but the removed setting vanishes
 * instead of staying as an empty object. bar_series_write wraps such a result as a write for the
 * caller to apply. The arrow functions provide a new arrow's style and an id that is free in the
 * given document.
 */
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"

#include <atomic>
#include <chrono>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/ui-model/chart_writes/per_item_writes.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/settings/ids_and_previews.h"

namespace kg::addin::menu {

namespace {

// Strips the member `name` from each inner object of a two-level override
// object; emptied entries and non-objects dropped.
Json strip_two_levels(const Json* overrides, const char* name) {
    Json out = Json::object();
    if (!overrides || !overrides->is_object()) return out;
    for (const auto& [outer_key, outer] : overrides->items()) {
        if (!outer.is_object()) continue;
        Json inner = Json::object();
        for (const auto& [key, value] : outer.items()) {
            if (!value.is_object()) continue;
            // With the name "visible", {"0": {"1": {"visible": false}, "2": {"visible": false,
            // "color": "red"}}} becomes {"0": {"2": {"color": "red"}}}; had point 1 been alone,
            // series 0 would go too.
            Json copy = value;
            copy.erase(name);
            if (!copy.empty()) inner[key] = std::move(copy);
        }
        if (!inner.empty()) out[outer_key] = std::move(inner);
    }
    return out;
}

std::optional<std::pair<std::string, Json>> strip_member_entry(const std::string& key, const Json& value,
                                                              const char* name) {
    if (!value.is_object()) return std::nullopt;
    Json copy = value;
    copy.erase(name);
    if (copy.empty()) return std::nullopt;
    return std::pair{key, std::move(copy)};
}

std::atomic<std::uint64_t> arrow_id_counter{0};

}  // namespace

std::optional<std::string> hit_text_attr(const HitElement& hit, std::string_view name) {
    // A text background without label data, or without this name in it, gives none; its own
    // attributes are not tried as a second source.
    if (hit.has_class("selectable-text-background")) {
        if (!hit.label_data) return std::nullopt;
        auto it = hit.label_data->find(std::string(name));
        if (it == hit.label_data->end()) return std::nullopt;
        return it->second;
    }
    if (const std::string* value = hit.attribute(name)) return *value;
    return std::nullopt;
}

// Only null and absence give way to the fallback; false, 0 and an empty string are kept.
Json json_value_or(const Json* value, const Json& fallback) {
    return value && !value->is_null() ? *value : fallback;
}

// A present JSON null counts as a value here and is returned.
std::optional<Json> json_value_or_first(std::optional<Json> value, const std::vector<Json>* list) {
    if (value) return value;
    if (list && !list->empty()) return list->front();
    return std::nullopt;
}

Json json_object_overlay(Json base, const Json& overlay) {
    // The merge is shallow: a nested object in the overlay replaces the base's whole member.
    if (base.is_object() && overlay.is_object())
        for (const auto& [key, value] : overlay.items()) base[key] = value;
    return base;
}

bool series_is_line(const ChartMenuState& facts, std::uint32_t series) {
    if (!facts.combo_series_kinds) return false;
    // Kinds are keyed by decimal text, so series 2 is looked up as "2".
    auto it = facts.combo_series_kinds->find(std::to_string(series));
    return it != facts.combo_series_kinds->end() && it->second == "line";
}

Json strip_item_data_labels(const Json* overrides) {
    Json out = Json::object();
    if (!overrides || !overrides->is_object()) return out;
    for (const auto& [outer_key, outer] : overrides->items()) {
        if (!outer.is_object()) continue;
        Json inner = Json::object();
        for (const auto& [key, value] : outer.items()) {
            // An item with a set dataLabel goes through the label strip and is dropped when that
            // returns nothing. Other non-empty objects, arrays and strings pass unchanged;
            // numbers, booleans and nulls are left out.
            if (value.is_object() && json_is_truthy(json_member(&value, "dataLabel"))) {
                if (auto stripped = strip_data_label_visible(value)) inner[key] = std::move(*stripped);
            } else if ((value.is_object() || value.is_string() || value.is_array()) && !value.empty() &&
                       !(value.is_string() && value.get_ref<const std::string&>().empty())) {
                inner[key] = value;
            }
        }
        if (!inner.empty()) out[outer_key] = std::move(inner);
    }
    return out;
}

Json strip_nested_visible(const Json* overrides) { return strip_two_levels(overrides, "visible"); }

std::optional<std::pair<std::string, Json>> strip_visible_entry(const std::string& key, const Json& value) {
    return strip_member_entry(key, value, "visible");
}

std::optional<std::pair<std::string, Json>> strip_manual_placement_entry(const std::string& key, const Json& value) {
    return strip_member_entry(key, value, "manualPlacement");
}

Json strip_visible_entries(const Json* overrides) {
    Json out = Json::object();
    if (!overrides || !overrides->is_object()) return out;
    for (const auto& [key, value] : overrides->items())
        if (auto entry = strip_visible_entry(key, value)) out[entry->first] = std::move(entry->second);
    return out;
}

std::optional<DocumentWrite> bar_series_write(const Json& document) {
    const Json* value = get_path_value(document, "bar.series");
    if (!value) return std::nullopt;
    // An array is written back as an array and an object under its own keys, so the shape of the
    // setting survives. An empty array or object still yields a write.
    if (value->is_array()) {
        Json out = Json::array();
        for (Json& item : series_without_label_visibility(std::vector<Json>(value->begin(), value->end())))
            out.push_back(std::move(item));
        return DocumentWrite{"bar.series", std::move(out)};
    }
    if (value->is_object()) {
        std::vector<std::pair<std::string, Json>> entries;
        for (const auto& [key, item] : value->items()) entries.emplace_back(key, item);
        Json out = Json::object();
        for (auto& [key, item] : strip_data_label_visibility(entries)) out[key] = std::move(item);
        return DocumentWrite{"bar.series", std::move(out)};
    }
    if (!json_is_truthy(value)) return std::nullopt;
    return DocumentWrite{"bar.series", *value};
}

Json arrow_base_style(const Json& document, Json members) {
    if (!members.is_object()) members = Json::object();
    // These assignments come last and overwrite members of the same name from the caller.
    members["chartType"] = std::string(chart_type_of(document));
    members["labelShape"] = "pill";
    members["lineColor"] = "#000000";
    members["lineWidth"] = 1.5;
    members["lineStyle"] = "solid";
    return members;
}

std::string new_arrow_id(const Json& document) {
    for (;;) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
        // Relaxed order is enough because only the distinctness of the counts matters; no other
        // data is published through them.
        const std::uint64_t count = arrow_id_counter.fetch_add(1, std::memory_order_relaxed) + 1;
        // The odd multiplier gives each count a different product, so two calls that read the same
        // clock value still get different seeds. A clock before the epoch counts as 0.
        std::uint64_t seed = (nanos < 0 ? 0 : std::uint64_t(nanos)) ^ (count * 0x9E3779B97F4A7C15ull);
        std::string id = random_alnum_id(seed, 10);
        // The id must be free in the collection of each kind in kArrowKindOrder; a taken one leads
        // to another round with a new count.
        bool taken = false;
        for (const chart::ArrowKind kind : chart::kArrowKindOrder)
            taken = taken || get_path_value(document, chart::arrow_kind_path(kind) + "." + id) != nullptr;
        if (!taken) return id;
    }
}

std::string hit_label_anchor_kind(const MenuContext& context, const Json& series) {
    const std::string_view type = chart_type_of(context.document);
    if (type == "line" || type == "stackedArea" || type == "stackedArea100") return "linePoint";
    if (type == "combo") {
        std::uint64_t n = 0;
        // The comma expressions set n inside the test. Non-negative integers count as an index;
        // -1, 1.5 and text do not, and end as "barTop".
        const bool index = (series.is_number_unsigned() && (n = series.get<std::uint64_t>(), true)) ||
                           (series.is_number_integer() && series.get<std::int64_t>() >= 0 &&
                            (n = std::uint64_t(series.get<std::int64_t>()), true));
        // The range check comes before the narrowing: 4294967296 would otherwise turn into 0 and
        // be looked up as series 0.
        if (index && n <= UINT32_MAX && series_is_line(context.state, std::uint32_t(n))) return "linePoint";
        return "barTop";
    }
    if (type == "waterfall") {
        // A number stands for a segment and the text "total" for the total; anything else, null
        // included, falls through to "barTop".
        if (series.is_number()) return "waterfallSegment";
        if (series.is_string() && series.get_ref<const std::string&>() == "total") return "waterfallTotal";
        return "barTop";
    }
    if ((type == "barMekko" || type == "stackedBar" || type == "stackedBar100") && series.is_number())
        return "stackedBarSegment";
    return "barTop";
}

}  // namespace kg::addin::menu
