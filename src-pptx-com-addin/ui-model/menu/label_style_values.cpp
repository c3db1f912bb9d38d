/*
 * Works out, for a list of selected labels, the style value each one has, returning one entry per
 * label in the order given. Ids are split at dashes into keys, the keys lead to the label's
 * override in the document, and a missing override falls back to a common style or a given
 * fallback. Data and total labels share style_text_with_fallback for the final text, while axis
 * labels first turn into override keys through axis_label_override_keys. What counts as a missing
 * override differs between the functions, so their fallbacks are not interchangeable.
 */
#include "src-pptx-com-addin/ui-model/menu/label_style_values.h"

#include <algorithm>
#include <optional>

#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_parts.h"

namespace kg::addin::menu {
namespace {

// Returns at least one part, even for empty text, so parts[0] can be read without a check. Empty
// parts are kept: "a--b" gives "a", "" and "b".
std::vector<std::string> label_style_split(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t dash = text.find('-', at);
        parts.emplace_back(text.substr(at, dash == std::string_view::npos ? std::string_view::npos : dash - at));
        if (dash == std::string_view::npos) break;
        at = dash + 1;
    }
    return parts;
}

// Unlike label_key_from_text, it has no special case that turns empty text into index 0.
LabelKey label_style_key(const std::string& part) {
    if (auto n = parse_int_text(std::string_view(part))) return LabelKey{LabelKey::Kind::index, *n};
    return LabelKey{LabelKey::Kind::not_a_number, 0};
}

}  // namespace

std::string_view label_font_property_name(LabelFontProperty property) {
    switch (property) {
    case LabelFontProperty::weight:
        return "fontWeight";
    case LabelFontProperty::style:
        return "fontStyle";
    case LabelFontProperty::decoration:
        return "textDecoration";
    case LabelFontProperty::colour:
        break;
    }
    return "fontColor";
}

std::vector<std::string> data_label_style_values(const Json& document, LabelFontProperty property, const Json* common,
                                                 const std::vector<std::string>& ids) {
    const std::string_view name = label_font_property_name(property);
    std::vector<std::string> out;
    for (const std::string& id : ids) {
        const std::vector<std::string> parts = label_style_split(id);
        // parts[0] is the id's prefix and is not checked. "dataLabel-2-total" gives column 2 and
        // the total series; a missing part becomes "not a number", whose path step is "NaN",
        // instead of pointing at column or series 0.
        const LabelKey column = parts.size() > 1 ? label_style_key(parts[1]) : LabelKey{LabelKey::Kind::not_a_number, 0};
        const LabelKey series = parts.size() > 2 ? (parts[2] == "total" ? LabelKey{LabelKey::Kind::total, 0}
                                                                         : label_style_key(parts[2]))
                                                 : LabelKey{LabelKey::Kind::not_a_number, 0};
        const Json* entry = data_label_override_at(document, column, series);
        // A falsy entry is treated as no override, so the common style applies.
        const Json* own = json_is_truthy(entry) ? json_child_by_segment(entry, name) : nullptr;
        out.push_back(style_text_with_fallback(property, own, json_child_by_segment(common, name)));
    }
    return out;
}

std::vector<std::string> total_label_style_values(const Json& document, LabelFontProperty property,
                                                  const Json* common, const std::vector<std::string>& ids) {
    const std::string_view name = label_font_property_name(property);
    const Json* overrides = json_child_by_segment(json_child_by_segment(&document, "annotations"), "totals");
    overrides = overrides != nullptr && overrides->is_object() ? json_child_by_segment(overrides, "overrides") : nullptr;
    // Anything but an object counts as no overrides, and each label then takes the common style.
    if (overrides != nullptr && !overrides->is_object()) overrides = nullptr;
    std::vector<std::string> out;
    for (const std::string& id : ids) {
        // 11 is the length of "totalLabel-". The min guards short ids, since substr throws when it
        // starts past the end; such an id leaves empty text. "totalLabel-3-1" leaves "3-1", which
        // looks up overrides.3.1.
        const std::vector<std::string> parts = label_style_split(std::string_view(id).substr(std::min<std::size_t>(11, id.size())));
        const Json* entry = json_child_by_segment(overrides, normalize_int_text(std::string_view(parts[0])));
        if (!json_is_truthy(entry)) entry = nullptr;
        // With a second part only the nested entry counts. If it is missing, the lookup goes on to
        // the common style and not back to the column's own entry.
        if (entry != nullptr && parts.size() > 1)
            entry = json_child_by_segment(entry, normalize_int_text(std::string_view(parts[1])));
        const Json* own = entry != nullptr && json_is_truthy(entry) ? json_child_by_segment(entry, name) : nullptr;
        out.push_back(style_text_with_fallback(property, own, json_child_by_segment(common, name)));
    }
    return out;
}

std::vector<std::string> axis_label_override_keys(bool by_value, const std::vector<SelectedAxisLabel>& labels) {
    std::vector<std::string> out;
    out.reserve(labels.size());
    // Must use the same keying as the override map it is looked up in, or no entry will match.
    for (const SelectedAxisLabel& label : labels)
        out.push_back(by_value ? label.text : label.index ? std::to_string(*label.index) : std::string("NaN"));
    return out;
}

std::vector<std::optional<std::string>> axis_label_style_values(const Json* overrides, std::string_view property,
                                                                const Json* common,
                                                                const std::vector<std::string>& keys) {
    std::vector<std::optional<std::string>> out;
    out.reserve(keys.size());
    for (const std::string& key : keys) {
        const Json* entry = overrides != nullptr && overrides->is_object() ? json_child_by_segment(overrides, key) : nullptr;
        const Json* own = entry != nullptr && entry->is_object() ? json_child_by_segment(entry, property) : nullptr;
        // The test is for the member's presence, not its content: a stored null is still a value
        // of its own and keeps the common style from being used.
        const Json* value = own != nullptr ? own
                            : common != nullptr && common->is_object() ? json_child_by_segment(common, property)
                                                                       : nullptr;
        out.push_back(canonical_font_value(property, value, ""));
    }
    return out;
}

std::vector<Json> axis_label_property_values(const Json& document, std::string_view side,
                                             std::string_view scale_kind, std::string_view chart_type,
                                             std::string_view property, const Json& fallback,
                                             const std::vector<SelectedAxisLabel>& labels) {
    // Left and right sides go by text. The others go by index unless the scale is linear, and on
    // Mekko charts even then: a linear bottom axis goes by text on a bar chart but by index on a
    // barMekko.
    const bool by_index = side != "left" && side != "right" &&
                          (scale_kind != "linear" || chart_type == "barMekko" || chart_type == "mekko");
    const Json* overrides = json_child_by_path(&document, "axes." + std::string(side) + ".labels.overrides");
    const Json* bucket = json_child_by_segment(overrides, by_index ? "byIndex" : "byValue");
    std::vector<Json> out;
    out.reserve(labels.size());
    for (const std::string& key : axis_label_override_keys(!by_index, labels)) {
        const Json* entry = json_child_by_segment(bucket, key);
        const Json* value = entry != nullptr && entry->is_object() ? json_child_by_segment(entry, property) : nullptr;
        // Only a string counts as stored, so here a null member gives the fallback, unlike in
        // axis_label_style_values.
        out.push_back(value != nullptr && value->is_string() ? *value : fallback);
    }
    return out;
}

std::optional<AxisLabelOnSide> first_axis_label_on_side(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        const std::vector<std::string> parts = label_style_split(id);
        const std::string side = parts.size() > 1 ? parts[1] : std::string();
        // An id with another side, or with none, is skipped and the search goes on with the next
        // one.
        if (side != "top" && side != "left" && side != "right" && side != "bottom") continue;
        AxisLabelOnSide out{side, std::nullopt, std::nullopt};
        if (parts.size() > 2) out.index = parse_int_text(std::string_view(parts[2]));
        // Tests for the index part, not for a readable index, so rest is present even when the
        // index is not a number.
        if (parts.size() >= 3) {
            std::string rest;
            // Puts back the dashes that the split removed, so text containing them survives:
            // "axisLabel-left-0--5" splits into "axisLabel", "left", "0", "" and "5", and the last
            // two join to "-5". For "axisLabel-left-0" the loop does not run and rest is empty.
            for (std::size_t i = 3; i < parts.size(); ++i) {
                if (i > 3) rest += '-';
                rest += parts[i];
            }
            out.rest = std::move(rest);
        }
        return out;
    }
    return std::nullopt;
}

}  // namespace kg::addin::menu
