/*
 * Builds the format list and the scale list of one label's number format, both of which edit the
 * same document path. The module's identity is first resolved to that path, and without one a bare
 * placeholder section is returned. Options to follow another format come first in the list, then
 * the presets, each parsed twice: once for the preview text and once for the format object that a
 * choice stores. The scale list is filled only when the label has a custom format of its own.
 */
#include "src-pptx-com-addin/ui-model/toolbar/number_format_control.h"

#include <array>
#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"

namespace kg::addin::toolbar {
namespace {

// Each text serves as the pattern for both the preview and the stored format. The order here is
// the order in the list, after the linked sources.
constexpr std::array<std::string_view, 26> kPresets{
    "0",      "0.0",   "0.00",  "0,0",  "0,0.00",  "0k",    "0.0k",  "0M",    "0.0M",
    "0B",     "0.0B",  "$0,0",  "$0,0.00", "$0.0k", "$0.0M", "€0,0", "€0,0.00", "€0.0k",
    "€0.0M",  "£0,0",  "£0,0.00", "£0.0k", "£0.0M", "0%",    "0.0%",  "1.234,56"};

// Turns an absent member into an explicit JSON null, so that it can be stored or passed on as a
// value.
Json copy_or_null(const Json* value) { return value != nullptr ? *value : Json(nullptr); }

// The section for an identity without a path: its single item has a caption but no value, so there
// is nothing to choose.
ItemSection fallback_section(std::string label) {
    ToolbarItem item;
    item.id = "numberFormat.format";
    item.label = "Format";
    return ItemSection{std::move(label), {std::move(item)}};
}

}  // namespace

// Whole identities are compared first, then prefixes, and the arrow lookup comes last because it
// needs the document. For example, "axisLabel-left" gives "axes.left.labels.numberFormat".
std::optional<std::string> number_format_target_path(const Json& document, std::string_view identity) {
    if (identity == "dataLabel") return "annotations.dataLabels.numberFormat";
    if (identity == "totalLabel") return "annotations.totals.numberFormat";
    if (identity == "sizeKey-numberFormat") return "sizeKey.numberFormat";
    if (identity == "dataLabel-absolute-format") return "annotations.dataLabels.numberFormatAbsolute";
    if (identity == "dataLabel-percentage-format") return "annotations.dataLabels.numberFormatPercentage";
    // 17 is the length of the prefix and must change with it; the rest of the identity is the
    // line's id. The same holds for the 10 of the axis prefix below.
    if (identity.starts_with("level-line-label-"))
        return "annotations.levelLines." + std::string(identity.substr(17)) + ".labelNumberFormatSpec";
    if (identity.starts_with("axisLabel-")) return "axes." + std::string(identity.substr(10)) + ".labels.numberFormat";
    // An arrow identity with any ending other than "-absolute-format" gets the percentage format.
    if (const auto arrow = arrow_path_for_identity(document, identity))
        return *arrow + ".numberFormat" + (identity.ends_with("-absolute-format") ? "Absolute" : "Percentage");
    return std::nullopt;
}

// Each option holds a full custom format, not just the power: for 3 the label is "×10^3" and the
// value is the current format with its "scaleDown" set to 3.
std::vector<ToolbarOption> scale_down_options(const std::vector<double>& powers, const Json& current_format) {
    std::vector<ToolbarOption> options;
    for (const double p : powers)
        options.push_back({"×10^" + format_number_text(p),
                           Json{{"mode", "custom"},
                                {"customFormat",
                                 json_object_with_key_set(current_format, "scaleDown", saturating_cast<std::int64_t>(p))}}});
    return options;
}

// The context's document must be set, since it is dereferenced before any check. Module members of
// an unexpected type are treated as if they were absent.
ItemSection number_format_toolbar_control(const Json& module, const ToolbarViewContext& context) {
    const Json& document = *context.document;
    const Json* label_value = module_member(module, "label");
    std::string label = label_value != nullptr && label_value->is_string() ? label_value->get<std::string>() : "Number Format";
    const Json* config = module_member(module, "config");
    // One arm of the conditional is a temporary, so the result is a temporary too, and binding it
    // to this reference keeps it alive until the function returns. The pointers taken from it
    // below depend on that.
    const Json& cfg = config != nullptr ? *config : Json::object();
    const Json* identity_value = module_member(cfg, "identity");
    const std::string identity =
        identity_value != nullptr && identity_value->is_string() ? identity_value->get<std::string>() : "";
    const std::optional<std::string> path = number_format_target_path(document, identity);
    if (!path) return fallback_section(std::move(label));

    const Json* mode = module_member(cfg, "currentMode");
    const bool linked = mode != nullptr && mode->is_string() && mode->get_ref<const std::string&>() == "linked";
    const Json current_format = copy_or_null(module_member(cfg, "currentFormat"));
    const Json* effective = module_member(cfg, "effectiveFormat");
    const Json* scale_value = module_member(cfg, "currentScaleDown");
    const double p = scale_value != nullptr && scale_value->is_number() ? scale_value->get<double>() : 0.0;
    const Json* original = module_member(cfg, "originalDataValue");
    const double data_value = original != nullptr && original->is_number() ? original->get<double>() : 0.0;
    // The preview needs a finite number to show, so 1234.56 stands in when the module has none.
    // The stored formats are still parsed with the data value, which is 0 when absent.
    const double preview_value = original != nullptr && original->is_number() && std::isfinite(data_value) ? data_value : 1234.56;
    const double scale = std::pow(10.0, p);

    // The custom format that travels with a linked choice: the stored one if it has content, else
    // the current format for the two data label parts, else an empty object.
    const Json* stored_custom = get_path_value(document, *path + ".customFormat");
    Json carried = Json::object();
    if (stored_custom != nullptr && stored_custom->is_object() && !stored_custom->empty()) carried = *stored_custom;
    else if (identity.starts_with("dataLabel-")) carried = current_format;
    // While linked, presets start from the format in effect, so a switch to a custom format builds
    // on what the label shows now.
    const Json base_format = linked && effective != nullptr && effective->is_object() ? *effective : current_format;

    std::vector<ToolbarOption> options;
    std::optional<std::size_t> current;
    const Json* sources = module_member(cfg, "linkedSources");
    const Json* source_id = module_member(cfg, "currentSourceId");
    if (sources != nullptr && sources->is_array())
        for (const Json& source : *sources) {
            const Json* disabled = module_member(source, "disabled");
            // Only a literal true disables a source. Skipped sources take no place in the list, so
            // option indices can differ from source indices.
            if (disabled != nullptr && *disabled == Json(true)) continue;
            const Json* id_value = module_member(source, "id");
            const std::string id = id_value != nullptr && id_value->is_string() ? id_value->get<std::string>() : "";
            // Taken before the push, the size is the index of the option about to be added. If two
            // enabled sources share the id, the later one wins.
            if (linked && source_id != nullptr && source_id->is_string() && source_id->get_ref<const std::string&>() == id)
                current = options.size();
            const Json* option_label = module_member(source, "optionLabel");
            const Json* source_label = module_member(source, "label");
            std::string text = option_label != nullptr && option_label->is_string() ? option_label->get<std::string>()
                               : "Follow " + (source_label != nullptr && source_label->is_string()
                                                  ? source_label->get<std::string>()
                                                  : id);
            options.push_back({std::move(text), Json{{"mode", "linked"}, {"source", id}, {"customFormat", carried}}});
        }
    // The preview value is divided by the scale here, so the format used for it carries a scale of
    // 0. With a power of 3, 1234560 is previewed as 1234.56.
    const Json unscaled = json_object_with_key_set(current_format, "scaleDown", 0);
    const double divided = preview_value / scale;
    for (const std::string_view preset : kPresets) {
        const std::string preview =
            numfmt::format_with_custom_format(divided, numfmt::parse_custom_format_text(preset, divided, unscaled));
        Json format = numfmt::parse_custom_format_text(preset, data_value, base_format);
        const Json* own_scale = module_member(format, "scaleDown");
        // A preset that sets no scale of its own keeps the module's current one, or null if there
        // is none.
        if (own_scale == nullptr || own_scale->is_null()) format["scaleDown"] = copy_or_null(scale_value);
        options.push_back({preview, Json{{"mode", "custom"}, {"customFormat", std::move(format)}}});
    }

    const Json* format_string = module_member(cfg, "formatString");
    ToolbarItem format_item;
    format_item.id = "numberFormat.format";
    format_item.label =
        (format_string != nullptr && format_string->is_string() ? format_string->get<std::string>() : "Format") + " ▾";
    // The current index is only ever set for a linked source; with a custom format no preset is
    // marked.
    format_item.value = ListValue{current, *path, std::move(options)};
    // The action keeps the same base format, scale and sample value that the presets were parsed
    // with.
    format_item.action.form = ItemActionForm::NumberFormatEdit;
    format_item.action.base_format = base_format;
    format_item.action.scale_down = copy_or_null(scale_value);
    format_item.action.sample = data_value;

    std::vector<double> powers;
    const Json* offered = module_member(cfg, "scaleDownOptions");
    if (offered != nullptr && offered->is_array())
        for (const Json& power : *offered)
            if (power.is_number()) powers.push_back(power.get<double>());
    ToolbarItem scale_item;
    scale_item.id = "numberFormat.scaleDown";
    scale_item.label = "×10^" + format_number_text(p) + " ▾";
    // A linked label, or one without numeric powers, keeps the caption but gets no list. The
    // current power is found by exact comparison, and none is marked if it is not among those
    // offered.
    if (!linked && !powers.empty()) {
        std::optional<std::size_t> at;
        for (std::size_t i = 0; i < powers.size() && !at; ++i)
            if (powers[i] == p) at = i;
        scale_item.value = ListValue{at, *path, scale_down_options(powers, current_format)};
    }
    return ItemSection{std::move(label), {std::move(format_item), std::move(scale_item)}};
}

}  // namespace kg::addin::toolbar
