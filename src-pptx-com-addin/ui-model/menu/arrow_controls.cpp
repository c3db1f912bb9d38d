#include "src-pptx-com-addin/ui-model/menu/arrow_controls.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/arrow_label_model.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_number_formats.h"
#include "src-pptx-com-addin/ui-model/menu/option_rows.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"
#include "src-pptx-com-addin/ui-model/settings/ids_and_previews.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {

namespace {

const Json* arrow_control_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// The member when it is a non-empty text, else the fallback.
std::string arrow_control_text(const Json& arrow, std::string_view key, std::string_view fallback) {
    const Json* value = arrow_control_member(&arrow, key);
    if (value != nullptr && value->is_string() && !value->get_ref<const std::string&>().empty())
        return value->get<std::string>();
    return std::string(fallback);
}

std::string arrow_control_join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::string_view arrow_control_part_name(std::string_view part) {
    if (part == "label") return "Label";
    if (part == "absolute") return "Absolute";
    return "Percentage";
}

std::vector<std::string> arrow_control_allowed_parts(std::string_view kind) {
    if (arrow_kind_of_word(kind) == ArrowKind::Cagr) return {"label", "percentage"};
    return {"label", "absolute", "percentage"};
}

// The stored number format of a value part, or its default.
Json arrow_control_format_or_default(const Json& arrow, bool absolute) {
    const Json* stored = arrow_control_member(&arrow, absolute ? "numberFormatAbsolute" : "numberFormatPercentage");
    if (json_is_truthy(stored)) return *stored;
    if (absolute) return Json{{"mode", "linked"}, {"source", "dataLabels"}};
    return Json{{"mode", "custom"}, {"customFormat", numfmt::default_percent_custom_format()}};
}

// Sign, then the magnitude in the part's resolved format.
std::optional<std::string> arrow_control_value_text(const Json& document, const Json& arrow, bool absolute,
                                                    const std::optional<double>& value) {
    if (!value) return std::nullopt;
    const Json format = arrow_control_format_or_default(arrow, absolute);
    const auto resolved =
        numfmt::resolve_number_format_for_menu(document, &format, absolute ? "arrowAbsolute" : "arrowPercentage");
    return std::string(*value < 0 ? "-" : "+") + numfmt::format_with_custom_format(std::abs(*value), resolved.custom_format);
}

struct ArrowControlFound {
    const Json* arrow = nullptr;
    ArrowKind kind = ArrowKind::Cagr;
};

}  // namespace

void label_part_sequences(const std::vector<std::string>& prefix, const std::vector<std::string>& remaining,
                          std::vector<std::vector<std::string>>& found) {
    if (!prefix.empty() && std::find(found.begin(), found.end(), prefix) == found.end()) found.push_back(prefix);
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        std::vector<std::string> next = prefix;
        next.push_back(remaining[i]);
        label_part_sequences(next, items_except_index(remaining, i), found);
    }
}

std::vector<Json> arrow_format_controls(const MenuBuildContext& context, const Json& arrow, std::string_view kind) {
    const Json& document = context.document;
    const std::string label_text = arrow_label_text(arrow);
    const ArrowLabelValues values = arrow_label_values(context, arrow, kind);
    std::optional<std::string> absolute_text, percentage_text;
    if (arrow_kind_of_word(kind) == ArrowKind::Cagr && !values.percentage) {
        percentage_text = "N/M";
    } else {
        absolute_text = arrow_control_value_text(document, arrow, true, values.absolute);
        percentage_text = arrow_control_value_text(document, arrow, false, values.percentage);
    }
    std::vector<std::vector<std::string>> sequences;
    label_part_sequences({}, arrow_control_allowed_parts(kind), sequences);
    std::vector<LabelPartCombination> combinations;
    for (auto& parts : sequences) {
        std::vector<std::string> names;
        for (const std::string& p : parts) names.emplace_back(arrow_control_part_name(p));
        combinations.push_back({std::move(parts), arrow_control_join(names, " / ")});
    }
    std::vector<LabelPreset> presets;
    for (LabelPartCombination& c : order_label_part_combinations(std::move(combinations)))
        presets.push_back({std::move(c.segments), std::move(c.text)});
    std::vector<PresetValue> joined;
    for (auto& [value, trigger] : joined_preset_values(std::move(presets))) joined.push_back({std::move(value), std::move(trigger)});
    const Json options =
        preset_value_options(std::move(joined), ArrowPreviewContext{label_text, absolute_text, percentage_text, arrow});
    return std::vector<Json>(options.begin(), options.end());
}

std::optional<Json> arrow_style_controls(const MenuBuildContext& context, const HitElement& hit) {
    const auto id = hit_annotation_id(hit);
    if (!id) return std::nullopt;
    const Json* annotations = arrow_control_member(&context.document, "annotations");
    if (annotations == nullptr) return std::nullopt;
    const Json* arrow = nullptr;
    ArrowKind kind = ArrowKind::Cagr;
    for (ArrowKind k : kArrowKindOrder) {
        const Json* found = arrow_control_member(arrow_control_member(annotations, arrow_kind_collection(k)), *id);
        if (found != nullptr && !found->is_null()) {
            arrow = found;
            kind = k;
            break;
        }
    }
    if (arrow == nullptr) return std::nullopt;
    const std::string_view word = arrow_kind_word(kind);
    const Json* width_value = arrow_control_member(arrow, "lineWidth");
    double width = width_value != nullptr && width_value->is_number() ? width_value->get<double>() : 1.5;
    if (width == 0) width = 1.5;
    const std::string style = arrow_control_text(*arrow, "lineStyle", "solid");
    std::string dash;
    if (style == "dashed") dash = "5,5";
    else if (style == "dotted" || style == "densely-dashed") dash = "2,2";
    else if (style == "dash-dot") dash = "10,5,2,5";
    const std::string stroke = json_value_to_text(Json(width)) + "|" + dash;

    std::vector<Json> presets;
    for (const Json& option : dash_presets()) presets.push_back(option);
    Json stroke_options = Json::array();
    for (Json& option : offered_options(presets)) stroke_options.push_back(std::move(option));
    Json shapes = Json::array();
    for (auto [value, icon, tooltip] :
         {std::tuple{"none", "shapeNone", "No shape (text only)"}, std::tuple{"rounded", "shapeRounded", "Rounded rectangle"},
          std::tuple{"pill", "shapePill", "Pill shape"}, std::tuple{"circle", "shapeCircle", "Circle"}})
        shapes.push_back(Json{{"value", value}, {"icon", icon}, {"tooltip", tooltip}});
    Json display = Json::array();
    for (Json& option : arrow_format_controls(context, *arrow, word)) display.push_back(std::move(option));

    Json controls = json_object_with_key_order({
        {"labelShape", Json{{"options", std::move(shapes)}}},
        {"displayType", Json{{"options", std::move(display)}}},
        {"lineColor", Json::object()},
        {"strokeStyle", Json{{"options", std::move(stroke_options)}, {"isObjectOptions", true}, {"currentValue", stroke}}},
        {"reverseDirection", Json{{"label", "Reverse"}, {"tooltip", "Swap the arrow start and end points"}}},
    });
    Json record{{"arrowID", *id},
                {"lineColor", arrow_control_text(*arrow, "lineColor", "#000000")},
                {"strokeStyleValue", stroke},
                {"label", arrow_label_text(*arrow)},
                {"labelShape", arrow_control_text(*arrow, "labelShape", "pill")},
                {"displayMode", arrow_control_join(arrow_label_parts(*arrow, word), "|")},
                {"identity", "arrow-" + *id},
                {"controls", std::move(controls)}};
    for (ArrowKind k : kArrowKindOrder) record[std::string(arrow_kind_flag(k))] = kind == k;
    return record;
}

Json arrow_percentage_format_controls(const Json& document, const Json& arrow, std::string_view arrow_id,
                                      std::string_view part, double sample) {
    const bool absolute = part == "absolute";
    const std::string_view target = absolute ? "arrowAbsolute" : "arrowPercentage";
    const Json* stored_member = arrow_control_member(&arrow, absolute ? "numberFormatAbsolute" : "numberFormatPercentage");
    const bool stored = json_is_truthy(stored_member);
    const Json format = arrow_control_format_or_default(arrow, absolute);
    const Json custom = numfmt::resolve_number_format_for_menu(document, &format, target).custom_format;
    const Json current = stored ? *stored_member : Json{{"mode", "custom"}, {"customFormat", custom}};
    const auto link = numfmt::resolve_number_format_for_menu(document, &current, target);
    const Json* scale = arrow_control_member(&custom, "scaleDown");
    Json scale_options = Json::array();
    for (int s = -3; s <= 6; ++s) scale_options.push_back(s);
    Json config{
        {"originalDataValue", sample},
        {"formatString", link.linked ? "Linked: " + link.source_label : numfmt::format_with_custom_format(sample, custom)},
        {"currentFormat", custom},
        {"effectiveFormat", custom},
        {"currentScaleDown", json_is_truthy(scale) ? *scale : Json(0)},
        {"currentMode", link.linked ? "linked" : "custom"},
        {"currentSourceId", link.linked ? Json(link.source_id) : Json(nullptr)},
        {"linkedDisplayLabel", link.linked ? Json("Linked: " + link.source_label) : Json(nullptr)},
        {"linkedSources", linked_format_options(document, target, numfmt::number_format_linkable_sources(target), sample)},
        {"scaleDownOptions", std::move(scale_options)},
        {"sectionLabel", absolute ? "Absolute format" : "Percentage format"},
        {"identity", "arrowLabelPart-" + std::string(arrow_id) + "-" + (absolute ? "absolute" : "percentage") + "-format"},
        {"controls", json_object_with_key_order({{"formatInput", Json::object()}})},
    };
    return Json{{"type", "numberFormat"}, {"label", absolute ? "Absolute Format" : "Percentage Format"},
                {"config", std::move(config)}};
}

std::vector<Json> arrow_label_font_controls(const MenuBuildContext& context, const HitElement& hit) {
    const auto id = hit_annotation_id(hit);
    const std::string* part_attribute = hit.attribute("data-arrow-label-part-id");
    if (!id || id->empty() || part_attribute == nullptr) return {};
    const std::string part = *part_attribute;
    if (part != "label" && part != "absolute" && part != "percentage") return {};
    const Json* annotations = arrow_control_member(&context.document, "annotations");
    if (annotations == nullptr) return {};
    ArrowControlFound found;
    // Difference, level, then CAGR arrows: the label toolbars' own order.
    for (const ArrowKind kind : {ArrowKind::Difference, ArrowKind::Level, ArrowKind::Cagr}) {
        const Json* entry = arrow_control_member(arrow_control_member(annotations, arrow_kind_collection(kind)), *id);
        if (json_is_truthy(entry)) {
            found = {entry, kind};
            break;
        }
    }
    if (found.arrow == nullptr) return {};
    const Json& arrow = *found.arrow;
    const std::string_view word = arrow_kind_word(found.kind);

    const Json* base_value = arrow_control_member(&arrow, "fontSize");
    Json size = base_value != nullptr && base_value->is_number() && base_value->get<double>() != 0
                    ? Json(base_value->get<double>())
                    : Json(8);
    const std::string_view size_key = part == "label" ? "fontSize" : part == "absolute" ? "fontSizeAbsolute" : "fontSizePercentage";
    const std::string_view colour_key =
        part == "label" ? "fontColor" : part == "absolute" ? "fontColorAbsolute" : "fontColorPercentage";
    if (const Json* own = arrow_control_member(&arrow, size_key); own != nullptr && !own->is_null()) {
        const double read = parse_number_text(json_value_to_text(*own));
        size = std::isfinite(read) ? Json(read) : Json(nullptr);
    }
    std::string family = arrow_control_text(arrow, "fontFamily", "");
    if (family.empty()) {
        const Json* shared = arrow_control_member(arrow_control_member(annotations, "dataLabels"), "fontFamily");
        family = shared != nullptr && shared->is_string() && !shared->get_ref<const std::string&>().empty()
                     ? shared->get<std::string>()
                     : "Arial";
    }
    const std::vector<std::string> parts = arrow_label_parts(arrow, word);
    Json families = Json::array();
    for (const std::string& f : context.state.font_families) families.push_back(f);
    Json display = Json::array();
    for (Json& option : arrow_format_controls(context, arrow, word)) display.push_back(std::move(option));

    std::vector<std::pair<std::string, Json>> controls{{"fontFamily", Json{{"options", std::move(families)}}},
                                                       {"displayType", Json{{"options", std::move(display)}}}};
    Json config{{"fontFamily", family},
                {"fontSize", size},
                {"fontColor", arrow_control_text(arrow, colour_key, "#444")},
                {"displayType", arrow_control_join(parts, "|")},
                {"identity", "arrowLabelPart-" + *id}};
    if (part == "label") {
        config["labelText"] = arrow_label_text(arrow);
        controls.emplace_back("labelText", Json{{"placeholder", "<text>"}});
    }
    controls.emplace_back("fontColor", Json::object());
    controls.emplace_back("fontSize", Json{{"type", "stepper"}, {"min", 4}, {"max", 72}, {"step", 1}});
    config["controls"] = json_object_with_key_order(std::move(controls));

    std::vector<Json> out{Json{{"type", "text"}, {"label", "Text"}, {"config", std::move(config)}}};
    const ArrowLabelValues values = arrow_label_values(context, arrow, word);
    const bool cagr = found.kind == ArrowKind::Cagr;
    std::vector<std::string> done;
    for (const std::string& p : parts) {
        if (p == "label" || std::find(done.begin(), done.end(), p) != done.end()) continue;
        done.push_back(p);
        double sample = 0;
        if (p == "absolute") sample = values.absolute ? std::abs(*values.absolute) : 0.0;
        else sample = values.percentage ? std::abs(*values.percentage) : (cagr ? 12.3 : 0.0);
        out.push_back(arrow_percentage_format_controls(context.document, arrow, *id, p, sample));
    }
    return out;
}

}  // namespace kg::addin::menu
