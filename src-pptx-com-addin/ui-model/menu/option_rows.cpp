/*
 * Builds toolbar option objects from label presets and flattens option lists into rows. The three
 * row readers go through one shared visitor, so their rows follow list order, then option order,
 * and differ only in what they take from an option and whether they drop it.
 */
#include "src-pptx-com-addin/ui-model/menu/option_rows.h"

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/settings/ids_and_previews.h"

namespace kg::addin::menu {
namespace {

// Null pointers and lists that are not arrays are passed over, so a control without options adds
// no rows.
template <class Visit>
void option_rows_each(const std::vector<const Json*>& lists, Visit visit) {
    for (const Json* list : lists)
        if (list != nullptr && list->is_array())
            for (const Json& option : *list) visit(option);
}

// A missing key or a value that is not a string gives an empty text, since get<std::string>()
// would throw on another type.
std::string option_rows_text(const Json& option, std::string_view key) {
    const Json* value = json_child_by_segment(&option, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// An absent "value" and an explicit null both come out as null, so callers can't tell them apart.
Json option_rows_value(const Json& option) {
    const Json* value = json_child_by_segment(&option, "value");
    return value != nullptr ? *value : Json(nullptr);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> joined_preset_values(std::vector<LabelPreset> presets) {
    std::vector<std::pair<std::string, std::string>> out;
    for (LabelPreset& p : presets) {
        std::string joined;
        // The separator goes before every part except the first: "absolute" and "label" give
        // "absolute|label", and no parts give an empty text.
        for (std::size_t i = 0; i < p.parts.size(); ++i) joined += (i ? "|" : "") + p.parts[i];
        out.emplace_back(std::move(joined), std::move(p.text));
    }
    return out;
}

Json preset_value_options(std::vector<PresetValue> presets, const ArrowPreviewContext& preview) {
    Json out = Json::array();
    for (PresetValue& p : presets) {
        // The views borrow the strings held by `preview`, and an unset sample stays none instead
        // of turning into an empty text.
        const std::optional<std::string_view> absolute =
            preview.absolute_text ? std::optional<std::string_view>(*preview.absolute_text) : std::nullopt;
        const std::optional<std::string_view> percentage =
            preview.percentage_text ? std::optional<std::string_view>(*preview.percentage_text) : std::nullopt;
        // The preview must be rendered before the option is built, because the next statement
        // moves `p.value` away.
        const std::string html = label_parts_preview_html(p.value, preview.label_text, absolute, percentage, preview.style);
        out.push_back(Json{{"value", std::move(p.value)},
                           {"triggerLabel", std::move(p.trigger)},
                           {"gridColumns", 3},
                           {"label", label_preview_card(html)}});
    }
    return out;
}

std::vector<std::pair<std::string, Json>> option_trigger_rows(const std::vector<const Json*>& option_lists) {
    std::vector<std::pair<std::string, Json>> out;
    option_rows_each(option_lists, [&](const Json& o) { out.emplace_back(option_rows_text(o, "triggerLabel"), option_rows_value(o)); });
    return out;
}

std::vector<std::tuple<std::string, std::string, Json>> option_tooltip_rows(const std::vector<const Json*>& option_lists) {
    std::vector<std::tuple<std::string, std::string, Json>> out;
    option_rows_each(option_lists, [&](const Json& o) {
        // The value is taken twice, as text and as stored: a numeric 3 gives an empty first field
        // and 3 in the last.
        out.emplace_back(option_rows_text(o, "value"), option_rows_text(o, "tooltip"), option_rows_value(o));
    });
    return out;
}

std::vector<std::pair<std::string, Json>> color_option_values(const std::vector<const Json*>& option_lists) {
    std::vector<std::pair<std::string, Json>> out;
    option_rows_each(option_lists, [&](const Json& o) {
        const Json* value = json_child_by_segment(&o, "value");
        // Options without a string value are dropped here, unlike in the other readers, so row
        // positions may not match option positions. "#FFAA00" gives the pair "#FFAA00" and
        // "#ffaa00".
        if (value == nullptr || !value->is_string()) return;
        out.emplace_back(value->get<std::string>(), Json(ascii_lower(value->get<std::string>())));
    });
    return out;
}

}  // namespace kg::addin::menu
