/*
 * Builds the JSON configuration of a label's number-format control for three kinds of label, which
 * differ in where the format, the value and the fallbacks come from. Each builder resolves its
 * target's format, copies the result into a LabelFormatRequest, adds the preview, current format,
 * sources and sample, and hands the request to label_format_config, which alone lays out the JSON.
 * That function asks linked_format_options for one choice per source. The document stays const
 * throughout and no state is kept between calls; font_sub_controls stands apart from this path.
 */
#include "src-pptx-com-addin/ui-model/menu/label_number_formats.h"

#include <cmath>

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {
namespace {

const Json* label_format_member(const Json* value, std::string_view key) { return json_child_by_segment(value, key); }

// Ten whole steps, with both -3 and 6 included.
Json label_format_scale_down_options() {
    Json out = Json::array();
    for (int p = -3; p <= 6; ++p) out.push_back(p);
    return out;
}

// A linked format is shown by its source's name and the value goes unused; only an unlinked format
// is applied to the value.
std::string label_format_preview(const numfmt::ResolvedNumberFormat& resolved, double value) {
    if (resolved.linked) return "Linked: " + resolved.source_label;
    return numfmt::format_with_custom_format(value, resolved.custom_format);
}

// Sets only what the resolved format determines. The value, preview text, current format, sources
// and sample keep their defaults until the caller fills them in, which must happen before
// label_format_config reads the request.
LabelFormatRequest label_format_from_resolved(std::string target, std::string identity,
                                              const numfmt::ResolvedNumberFormat& resolved) {
    LabelFormatRequest r;
    r.target = std::move(target);
    r.identity = std::move(identity);
    r.resolved_format = resolved.custom_format;
    r.linked = resolved.linked;
    r.source_id = resolved.source_id;
    r.source_label = resolved.source_label;
    return r;
}

}  // namespace

Json linked_format_options(const Json& document, std::string_view target, const std::vector<std::string_view>& sources,
                           double sample) {
    Json out = Json::array();
    for (const std::string_view source : sources) {
        const std::string label = numfmt::number_format_target_name(source);
        // A note means the target cannot follow this source. The option then stays in the list but
        // disabled, with the reason both in brackets and as the tooltip.
        const std::optional<std::string> note = numfmt::link_unavailable_reason(document, target, source);
        const Json link{{"mode", "linked"}, {"source", source}};
        // Resolves a trial link, as if the target already followed this source, so the sample is
        // shown in the format that choosing the option would bring.
        const numfmt::ResolvedNumberFormat resolved = numfmt::resolve_number_format_for_menu(document, &link, target);
        const std::string shown = note ? *note : numfmt::format_with_custom_format(sample, resolved.custom_format);
        out.push_back(Json{{"id", source},
                           {"label", label},
                           {"optionLabel", "Follow " + label + " (" + shown + ")"},
                           {"disabled", note.has_value()},
                           {"tooltip", note ? *note : "Inherit number format from " + label}});
    }
    return out;
}

std::vector<std::pair<std::string, Json>> font_sub_controls(const std::vector<std::string_view>& names,
                                                            const std::vector<std::string>& families) {
    std::vector<std::pair<std::string, Json>> out;
    // The result keeps the order of the names, and a name given twice gives two controls.
    for (const std::string_view name : names) {
        if (name == "fontFamily") {
            Json options = Json::array();
            for (const std::string& f : families) options.push_back(f);
            out.emplace_back("fontFamily", Json{{"options", std::move(options)}});
        } else if (name == "fontSize") {
            out.emplace_back("fontSize", Json{{"type", "stepper"}, {"min", 4}, {"max", 72}, {"step", 1}});
        } else if (name == "fontColor" || name == "bold" || name == "italic") {
            out.emplace_back(std::string(name), Json::object());
        } else {
            out.emplace_back("underline", Json::object());
        }
    }
    return out;
}

Json label_value_json(double value) {
    // The range test must come before the cast, because converting a double that does not fit the
    // integer type is undefined. Below 9e15 a double still holds each whole number exactly, so
    // nothing is lost: 1200.0 becomes 1200, while 12.5 stays a float.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9e15)
        return Json(static_cast<std::int64_t>(value));
    return Json(value);
}

std::optional<double> hit_label_value(const HitElement& hit, std::string_view attribute) {
    const std::string* text = hit.attribute(attribute);
    // An empty attribute counts as missing when the hit fronts a label, so the label's data is
    // tried next. If the label lacks the key too, the pointer becomes null and the result is no
    // value.
    if ((text == nullptr || text->empty()) && hit.label) {
        const auto it = hit.label->data.find(std::string(attribute));
        text = it != hit.label->data.end() ? &it->second : nullptr;
    }
    if (text == nullptr) return std::nullopt;
    const double value = parse_number_text(*text);
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

Json label_format_config(const Json& document, const LabelFormatRequest& r) {
    const Json* scale = label_format_member(&r.resolved_format, "scaleDown");
    // Both the source id and the linked label are JSON null for an unlinked format, so the keys
    // are present in either mode. A missing or falsy scaleDown is reported as 0.
    return Json{{"originalDataValue", label_value_json(r.value)},
                {"formatString", r.format_string},
                {"currentFormat", r.current_format},
                {"effectiveFormat", r.resolved_format},
                {"currentScaleDown", json_is_truthy(scale) ? *scale : Json(0)},
                {"currentMode", r.linked ? "linked" : "custom"},
                {"currentSourceId", r.linked ? Json(r.source_id) : Json(nullptr)},
                {"linkedDisplayLabel", r.linked ? Json("Linked: " + r.source_label) : Json(nullptr)},
                {"linkedSources", linked_format_options(document, r.target, r.sources, r.sample)},
                {"scaleDownOptions", label_format_scale_down_options()},
                {"identity", r.identity},
                {"controls", json_object_with_key_order({{"formatInput", Json::object()}})}};
}

Json data_labels_format_toolbar(const Json& document, const HitElement& hit) {
    const Json target_format = numfmt::effective_number_format(document, "dataLabels");
    const numfmt::ResolvedNumberFormat resolved =
        numfmt::resolve_number_format_for_menu(document, &target_format, "dataLabels");
    const std::optional<double> value = hit_label_value(hit);
    LabelFormatRequest r = label_format_from_resolved("dataLabels", "dataLabel", resolved);
    const std::string text = !hit.text.empty() ? hit.text : hit.label ? hit.label->text : std::string();
    // The condition groups as (linked or value present). A linked format shows its source even
    // without a value, an unlinked one formats the value, and only an unlinked label without a
    // value falls back to the text on the slide, so that no invented 0 is previewed.
    r.format_string = resolved.linked || value ? label_format_preview(resolved, value.value_or(0)) : text;
    r.value = value.value_or(0);
    const Json* custom = label_format_member(&target_format, "customFormat");
    // Without a custom format of its own the control starts from the resolved one.
    r.current_format = json_is_truthy(custom) ? *custom : resolved.custom_format;
    r.sources = {"primaryRangeAxis", "totalLabels"};
    // The sample has a different fallback from the value: without a number the control carries 0,
    // but the source options preview 1234.56.
    r.sample = value.value_or(1234.56);
    return label_format_config(document, r);
}

// Same steps as data_labels_format_toolbar, with two differences: the current format falls back to
// an empty object instead of the resolved format, and the sources come from the number-format
// model instead of a fixed list.
Json total_labels_format_config(const Json& document, const HitElement& hit) {
    const Json target_format = numfmt::effective_number_format(document, "totalLabels");
    const numfmt::ResolvedNumberFormat resolved =
        numfmt::resolve_number_format_for_menu(document, &target_format, "totalLabels");
    const std::optional<double> value = hit_label_value(hit);
    LabelFormatRequest r = label_format_from_resolved("totalLabels", "totalLabel", resolved);
    const std::string text = !hit.text.empty() ? hit.text : hit.label ? hit.label->text : std::string();
    r.format_string = resolved.linked || value ? label_format_preview(resolved, value.value_or(0)) : text;
    r.value = value.value_or(0);
    const Json* custom = label_format_member(&target_format, "customFormat");
    r.current_format = custom != nullptr && custom->is_object() ? *custom : Json::object();
    r.sources = numfmt::number_format_linkable_sources("totalLabels");
    r.sample = value.value_or(1234.56);
    return label_format_config(document, r);
}

Json level_line_label_format_config(const Json& document, const Json& level_line, std::string_view key) {
    const Json default_link{{"mode", "linked"}, {"source", "primaryRangeAxis"}};
    // Resolved up front because it serves twice: as the customFormat of the default link, and as
    // the current format when a stored spec has no customFormat.
    const Json default_format =
        numfmt::resolve_number_format_for_menu(document, &default_link, "levelLineLabel").custom_format;
    const Json* stored = label_format_member(&level_line, "labelNumberFormatSpec");
    const Json format = json_is_truthy(stored)
                            ? *stored
                            : Json{{"mode", "linked"}, {"source", "primaryRangeAxis"}, {"customFormat", default_format}};
    const numfmt::ResolvedNumberFormat resolved =
        numfmt::resolve_number_format_for_menu(document, &format, "levelLineLabel");
    const Json* stored_value = label_format_member(&level_line, "value");
    // A missing or non-numeric value counts as 0, so there is always a number to preview and no
    // fallback to label text as in the other two builders.
    const double value = stored_value != nullptr && stored_value->is_number() ? stored_value->get<double>() : 0.0;
    LabelFormatRequest r = label_format_from_resolved("levelLineLabel", "level-line-label-" + std::string(key), resolved);
    r.value = value;
    r.format_string = label_format_preview(resolved, value);
    const Json* custom = label_format_member(&format, "customFormat");
    r.current_format = json_is_truthy(custom) ? *custom : default_format;
    r.sources = {"primaryRangeAxis", "dataLabels", "totalLabels"};
    // The line's own value is the sample even when it is 0; the 1234.56 default is not used here.
    r.sample = value;
    return label_format_config(document, r);
}

}  // namespace kg::addin::menu
