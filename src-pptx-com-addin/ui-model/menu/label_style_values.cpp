#include "src-pptx-com-addin/ui-model/menu/label_style_values.h"

#include <algorithm>
#include <optional>

#include "src-pptx-com-addin/ui-model/chart_writes/style_values.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/label_parts.h"

namespace kg::addin::menu {
namespace {

std::string_view label_style_default(LabelFontProperty property) {
    switch (property) {
    case LabelFontProperty::weight:
    case LabelFontProperty::style:
        return "normal";
    case LabelFontProperty::decoration:
        return "none";
    case LabelFontProperty::colour:
        break;
    }
    return "black";
}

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

LabelKey label_style_key(const std::string& part) {
    if (auto n = parse_int_text(std::string_view(part))) return LabelKey{LabelKey::Kind::index, *n};
    return LabelKey{LabelKey::Kind::not_a_number, 0};
}

// The one value every label gives, else the common value's canonical form.
std::string label_style_common(const std::vector<std::string>& values, LabelFontProperty property, const Json* common) {
    if (!values.empty() && std::all_of(values.begin(), values.end(), [&](const std::string& v) { return v == values[0]; }))
        return values[0];
    return label_style_value_or_default(property, nullptr,
                                        json_child_by_segment(common, label_font_property_name(property)));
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

std::string label_style_value_or_default(LabelFontProperty property, const Json* own, const Json* common) {
    const Json* value = own != nullptr && !own->is_null() ? own : common != nullptr && !common->is_null() ? common : nullptr;
    const std::string_view fallback = label_style_default(property);
    if (value == nullptr) return std::string(fallback);
    return canonical_font_value(label_font_property_name(property), value, fallback).value_or(std::string(fallback));
}

std::vector<std::string> data_label_style_values(const Json& document, LabelFontProperty property, const Json* common,
                                                 const std::vector<std::string>& ids) {
    const std::string_view name = label_font_property_name(property);
    std::vector<std::string> out;
    for (const std::string& id : ids) {
        const std::vector<std::string> parts = label_style_split(id);
        const LabelKey column = parts.size() > 1 ? label_style_key(parts[1]) : LabelKey{LabelKey::Kind::not_a_number, 0};
        const LabelKey series = parts.size() > 2 ? (parts[2] == "total" ? LabelKey{LabelKey::Kind::total, 0}
                                                                         : label_style_key(parts[2]))
                                                 : LabelKey{LabelKey::Kind::not_a_number, 0};
        const Json* entry = data_label_override_at(document, column, series);
        const Json* own = json_is_truthy(entry) ? json_child_by_segment(entry, name) : nullptr;
        out.push_back(label_style_value_or_default(property, own, json_child_by_segment(common, name)));
    }
    return out;
}

std::vector<std::string> total_label_style_values(const Json& document, LabelFontProperty property,
                                                  const Json* common, const std::vector<std::string>& ids) {
    const std::string_view name = label_font_property_name(property);
    const Json* overrides = json_child_by_segment(json_child_by_segment(&document, "annotations"), "totals");
    overrides = overrides != nullptr && overrides->is_object() ? json_child_by_segment(overrides, "overrides") : nullptr;
    if (overrides != nullptr && !overrides->is_object()) overrides = nullptr;
    std::vector<std::string> out;
    for (const std::string& id : ids) {
        const std::vector<std::string> parts = label_style_split(std::string_view(id).substr(std::min<std::size_t>(11, id.size())));
        const Json* entry = json_child_by_segment(overrides, normalize_int_text(std::string_view(parts[0])));
        if (!json_is_truthy(entry)) entry = nullptr;
        if (entry != nullptr && parts.size() > 1)
            entry = json_child_by_segment(entry, normalize_int_text(std::string_view(parts[1])));
        const Json* own = entry != nullptr && json_is_truthy(entry) ? json_child_by_segment(entry, name) : nullptr;
        out.push_back(label_style_value_or_default(property, own, json_child_by_segment(common, name)));
    }
    return out;
}

std::string selected_labels_font_value(const Json& document, const std::vector<std::string>& data_label_ids,
                                       const Json* common, LabelFontProperty property) {
    return label_style_common(data_label_style_values(document, property, common, data_label_ids), property, common);
}

std::string selected_label_style_value(const Json& document, const std::vector<std::string>& total_label_ids,
                                       const Json* common, LabelFontProperty property) {
    return label_style_common(total_label_style_values(document, property, common, total_label_ids), property, common);
}

}  // namespace kg::addin::menu
