/*
 * Builds the number-format control for the size key and for a range axis. Each builder works out
 * which format applies, following a link to another format where there is one, and picks a sample
 * to preview it on. The size key assembles its config directly, whereas the axis fills a
 * FormatInputSpec and leaves the config to scale_down_controls. Both results get the same outer
 * wrapper.
 */
#include "src-pptx-com-addin/ui-model/menu/axis_format_controls.h"

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/format_input_config.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"

namespace kg::addin::menu {
namespace {

const Json* axis_format_member(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

Json axis_format_control(Json config) {
    return Json{{"type", "numberFormat"}, {"label", "Number Format"}, {"config", std::move(config)}};
}

// Raises the format's decimals to what the labels' tick interval needs.
void axis_format_fit_decimals(Json& format, const Json& labels) {
    // The first interval that is a non-zero number decides, the custom one before the preferred
    // one, and the loop ends there even if the format needs no change. The format's own scaleDown
    // takes part, since scaling changes how many decimals a step needs.
    for (const char* key : {"customTickInterval", "preferredTickInterval"}) {
        const Json* step = axis_format_member(&labels, key);
        if (step == nullptr || !step->is_number() || step->get<double>() == 0) continue;
        const Json* scale = axis_format_member(&format, "scaleDown");
        const Json* places = axis_format_member(&format, "decimalPlaces");
        const double exponent = scale != nullptr && scale->is_number() ? scale->get<double>() : 0;
        const std::uint32_t needed = numfmt::decimals_needed(step->get<double>(), exponent);
        const double current = places != nullptr && places->is_number() ? places->get<double>() : 0;
        // Decimals are only ever raised: if 2 are needed, 1 becomes 2 but 3 stays.
        if (needed > current) {
            // Setting a member by name needs an object, so any other value is replaced first.
            if (!format.is_object()) format = Json::object();
            format["decimalPlaces"] = needed;
        }
        return;
    }
}

}  // namespace

Json size_key_format_controls(const Json& document, const ChartMenuState& facts) {
    const Json effective = numfmt::effective_number_format(document, "sizeKey");
    std::vector<std::string> visited;
    const numfmt::ResolvedNumberFormat r =
        numfmt::resolve_linked_number_format(document, &effective, "sizeKey", visited);
    // The preview uses the last size key value, or 1000 when the key has none.
    const double sample = facts.size_key_values.empty() ? 1000.0 : facts.size_key_values.back();
    const std::string linked_text = "Linked: " + r.source_label;
    const Json* own = axis_format_member(&effective, "customFormat");
    const Json* scale = axis_format_member(&r.custom_format, "scaleDown");
    // A linked format shows the name of its source in place of a formatted sample. `currentFormat`
    // prefers the size key's own stored format and falls back to the resolved one, while
    // `effectiveFormat` is the resolved one in both modes. A missing scale is reported as 0.
    Json config{{"originalDataValue", numfmt::format_input_number(sample)},
                {"formatString", r.linked ? linked_text : numfmt::format_with_custom_format(sample, r.custom_format)},
                {"currentFormat", json_is_truthy(own) ? *own : r.custom_format},
                {"effectiveFormat", r.custom_format},
                {"currentScaleDown", json_is_truthy(scale) ? *scale : Json(0)},
                {"currentMode", r.linked ? "linked" : "custom"},
                {"currentSourceId", r.linked ? Json(r.source_id) : Json(nullptr)},
                {"linkedDisplayLabel", r.linked ? Json(linked_text) : Json(nullptr)},
                {"linkedSources", Json::array({numfmt::linked_source_option(document, "sizeKey", "dataLabels", sample)})},
                {"scaleDownOptions", numfmt::scale_down_options()},
                {"identity", "sizeKey-numberFormat"},
                {"controls", json_object_with_key_order({{"formatInput", Json::object()}})}};
    return axis_format_control(std::move(config));
}

Json range_axis_format_controls(const MenuContext& context, bool value_axis, std::string_view side,
                                const Json& labels, const HitElement& hit) {
    const Json& document = context.document;
    const auto primary_axis = numfmt::find_primary_range_axis(document);
    // Only a value axis on the side of the document's primary range axis uses the shared
    // "primaryRangeAxis" format, which can be linked. Any other axis uses the custom format stored
    // with its labels.
    const bool primary = value_axis && primary_axis && primary_axis->first == side;
    const Json* own_stored = json_child_by_path(&labels, "numberFormat.customFormat");
    const Json own = json_is_truthy(own_stored) ? *own_stored : Json::object();
    numfmt::FormatInputSpec spec;
    spec.identity = "axisLabel-" + std::string(side);
    if (primary) {
        const Json effective = numfmt::effective_number_format(document, "primaryRangeAxis");
        std::vector<std::string> visited;
        spec.resolved = numfmt::resolve_linked_number_format(document, &effective, "primaryRangeAxis", visited);
        const Json* current = axis_format_member(&effective, "customFormat");
        spec.current_format = current != nullptr ? *current : Json::object();
        spec.target = "primaryRangeAxis";
    } else {
        // This format is marked as not linked, and an axis without a stored format starts from an
        // empty object.
        spec.resolved = numfmt::ResolvedNumberFormat{"custom", "Custom", own, false};
        spec.current_format = own;
    }
    // Only the resolved format is fitted to the tick interval; `current_format` was copied before
    // and keeps the stored decimals. Fitting has to come before scale_down_controls, which
    // receives the finished spec.
    axis_format_fit_decimals(spec.resolved.custom_format, labels);
    numfmt::FormatInputHit input_hit;
    // The original value is passed on only if the hit carries one; the label's displayed text goes
    // along in either case.
    if (const std::string* original = hit.attribute("data-value-original")) input_hit.value_original = *original;
    input_hit.text = hit.text;
    return axis_format_control(numfmt::scale_down_controls(document, input_hit, spec));
}

}  // namespace kg::addin::menu
