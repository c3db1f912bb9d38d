/*
 * Builds the JSON record of the "Text" font control and works out which style values it should
 * show. The lookups follow chains from the most specific source to a fallback, and they differ in
 * how JSON null is treated: some pass it on to the next source, others stop at it. For several
 * selected labels, the common_ functions return a value that all of them share and otherwise fall
 * back to a base. Lookups go through font_controls_member, which accepts null and so can be
 * nested.
 */
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"


#include <algorithm>
#include <array>

#include "base/unicode_case.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/label_styles.h"
#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"

namespace kg::addin::menu {
namespace {

// A null object, a non-object and a missing key all give null, so nested calls need no checks in
// between. A member holding JSON null is returned as found.
const Json* font_controls_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

Json font_family_options(const ChartMenuState& facts) {
    Json options = Json::array();
    for (const std::string& family : facts.font_families) options.push_back(family);
    return options;
}

}  // namespace

// The enum value is the array index, so the order must match the StyleKey enumerators and a value
// above 3 would read past the end. style_key_default_text relies on the same order.
std::string_view style_key_name(StyleKey key) {
    constexpr std::array<std::string_view, 4> names{"fontWeight", "fontStyle", "textDecoration", "fontColor"};
    return names[static_cast<std::size_t>(key)];
}

std::string_view style_key_default_text(StyleKey key) {
    constexpr std::array<std::string_view, 4> texts{"normal", "normal", "none", "black"};
    return texts[static_cast<std::size_t>(key)];
}

Json set_member_or_default(const Json& object, std::string_view key, Json fallback) {
    const Json* value = font_controls_member(&object, key);
    return json_is_truthy(value) ? *value : std::move(fallback);
}

// The controls describe what can be edited, the config what is current. The size range of 4 to 72
// is not applied to the stored size: a fontSize of 80 is reported as 80.
Json font_controls(const ChartMenuState& facts, const Json& style, std::string_view identity) {
    const Json* weight = font_controls_member(&style, "fontWeight");
    const Json* font_style = font_controls_member(&style, "fontStyle");
    Json controls = json_object_with_key_order({
        {"fontFamily", Json{{"options", font_family_options(facts)}}},
        {"fontSize", Json{{"type", "stepper"}, {"min", 4}, {"max", 72}, {"step", 1}}},
        {"fontColor", Json::object()},
        {"bold", Json::object()},
        {"italic", Json::object()},
    });
    Json config{{"fontFamily", set_member_or_default(style, "fontFamily", "Arial")},
                {"fontSize", set_member_or_default(style, "fontSize", 11)},
                {"fontColor", set_member_or_default(style, "fontColor", "rgba(0,0,0,1)")},
                {"isBold", weight != nullptr && *weight == Json("bold")},
                {"isItalic", font_style != nullptr && *font_style == Json("italic")},
                {"identity", identity},
                {"controls", std::move(controls)}};
    return Json{{"type", "text"}, {"label", "Text"}, {"config", std::move(config)}};
}

// A shallow overlay on a copy of the base: {fontSize 11, fontColor black} with {fontSize 14} gives
// {fontSize 14, fontColor black}. A nested object is replaced whole, and a null in the overlay
// replaces the base value. If either side is not an object, the base comes back unchanged.
Json overlay_style_object(const Json& base, const Json* size_key, std::string_view key) {
    Json out = base;
    const Json* over = font_controls_member(size_key, key);
    if (over != nullptr && over->is_object() && out.is_object())
        for (const auto& [name, value] : over->items()) out[name] = value;
    return out;
}

// Keeps selection order and duplicates; items whose key does not parse as an axis label are
// skipped.
std::vector<SelectedAxisLabel> selected_axis_labels(const std::vector<Json>& selection) {
    std::vector<SelectedAxisLabel> out;
    for (const Json& element : selection) {
        const Json* key = font_controls_member(&element, "key");
        if (key == nullptr || !key->is_string()) continue;
        const std::string& id = key->get_ref<const std::string&>();
        if (!id.starts_with("axisLabel-")) continue;
        auto on_side = first_axis_label_on_side({id});
        if (!on_side) continue;
        SelectedAxisLabel label{std::move(on_side->side), std::nullopt, on_side->rest.value_or("")};
        // The index is unsigned, so a negative one is left unset instead of wrapping to a huge
        // number.
        if (on_side->index && *on_side->index >= 0) label.index = std::uint64_t(*on_side->index);
        out.push_back(std::move(label));
    }
    return out;
}

// Font sizes 12 and 12 give 12; 12 and 14 give the fallback, as do labels from two sides or no
// labels at all. The lookup must return at least one value for non-empty labels, since front() is
// read without a test.
Json common_label_style_value(const std::vector<std::string>& sides, const std::vector<SelectedAxisLabel>& labels,
                              const Json& document, std::string_view scale_kind, std::string_view chart_type,
                              std::string_view key, const Json& fallback) {
    if (sides.size() != 1 || labels.empty()) return fallback;
    const std::vector<Json> values =
        axis_label_property_values(document, sides.front(), scale_kind, chart_type, key, fallback, labels);
    for (const Json& v : values)
        if (v != values.front()) return fallback;
    return values.front();
}

// Brings equal styles to equal text, so that they can be compared as strings. A colour is trimmed
// and lowercased, " #FF0000 " becoming "#ff0000", and a missing, blank or non-string one becomes
// "black". Other keys rely on canonical_font_value returning a value for their names.
std::string style_key_text(StyleKey key, const Json* value) {
    if (key == StyleKey::colour) {
        const std::string_view trimmed = value != nullptr && value->is_string()
                                             ? trim_unicode_space(value->get_ref<const std::string&>())
                                             : std::string_view();
        return trimmed.empty() ? std::string("black") : unicode_full_lower(trimmed);
    }
    return *canonical_font_value(style_key_name(key), value, "black");
}

// JSON null counts as not set in both sources, so the built-in default is reached only when
// neither holds a value.
std::string style_text_with_fallback(StyleKey key, const Json* value, const Json* fallback) {
    if (value != nullptr && !value->is_null()) return style_key_text(key, value);
    if (fallback != nullptr && !fallback->is_null()) return style_key_text(key, fallback);
    return std::string(style_key_default_text(key));
}

// "bold" and "bold" give "bold"; "bold" and "normal" give the text of the base value, as does an
// empty list.
std::string common_font_style_value(const Json* base, StyleKey key, const std::vector<std::string>& texts) {
    if (!texts.empty() && std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return t == texts[0]; }))
        return texts.front();
    return style_key_text(key, base);
}

// The chart-wide style serves twice: as input for the labels' own values and as the base used when
// those differ.
std::string data_label_style_text(const std::vector<std::string>& selected_ids, const Json& document,
                                  const Json* style, StyleKey key) {
    return common_font_style_value(font_controls_member(style, style_key_name(key)), key,
                                   data_label_style_values(document, key, style, selected_ids));
}

std::string total_label_style_text(const std::vector<std::string>& selected_ids, const Json& document,
                                   const Json* style, StyleKey key) {
    return common_font_style_value(font_controls_member(style, style_key_name(key)), key,
                                   total_label_style_values(document, key, style, selected_ids));
}

// The first object wins by having the key, even with null. With fontSize null in the first and 14
// in the second, the result is the fallback, not 14.
Json member_from_either(const Json* first, const Json* second, std::string_view key, Json fallback) {
    const Json* found = font_controls_member(first, key);
    if (found == nullptr) found = font_controls_member(second, key);
    return found != nullptr && !found->is_null() ? *found : std::move(fallback);
}

// Same rule as member_from_either, with the document's annotations.dataLabels as the second
// source: a null on the label hides the global value.
Json data_label_member_or_global(const Json* label, const Json& document, std::string_view key, Json fallback) {
    const Json* found = font_controls_member(label, key);
    if (found == nullptr)
        found = font_controls_member(font_controls_member(font_controls_member(&document, "annotations"), "dataLabels"),
                                     key);
    return found != nullptr && !found->is_null() ? *found : std::move(fallback);
}

// Here null does fall through: the override's own key, then the document's entry at bag, map and
// column_key, then the fallback.
Json series_style_value(const Json* series_override, const Json& document, std::string_view bag,
                        std::string_view column_key, std::string_view key, std::string_view map, Json fallback) {
    const Json* own = font_controls_member(series_override, key);
    if (own != nullptr && !own->is_null()) return *own;
    const Json* per_series = font_controls_member(font_controls_member(&document, bag), map);
    const Json* entry = json_child_by_segment(per_series, column_key);
    if (entry != nullptr && !entry->is_null()) return *entry;
    return fallback;
}


}  // namespace kg::addin::menu
