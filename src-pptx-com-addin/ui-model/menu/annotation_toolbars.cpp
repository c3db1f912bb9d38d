/*
 * Builds the toolbar controls for a selected connector, level line, shaded region, axis break or
 * text. Each builder reads the id or index from the hit, looks up the stored settings, fills gaps
 * with defaults and returns the finished controls; a failed lookup returns an empty list. The
 * identity strings join a fixed prefix with the id or index, which keeps controls of different
 * elements apart. Nothing is written to the document here.
 */
#include "src-pptx-com-addin/ui-model/menu/annotation_toolbars.h"

#include <cmath>
#include <string>

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"

namespace kg::addin::menu {

namespace {

Json set_or(const Json* object, std::string_view key, Json fallback) {
    // A stored but falsy value also gives the fallback, unlike in text_or and number_or below,
    // which go by type alone.
    const Json* value = json_member(object, key);
    return json_is_truthy(value) ? *value : fallback;
}

// The annotation's entry in `annotations.<collection>` when set.
const Json* annotation_entry(const MenuBuildContext& context, std::string_view collection, const std::string& id) {
    const Json* entry = json_member(menu_ctx_get_path(context, "annotations." + std::string(collection)), id);
    return json_is_truthy(entry) ? entry : nullptr;
}

Json text_or(const Json* object, std::string_view key, std::string_view fallback) {
    // A value of the wrong type gives the fallback, but an empty string is kept.
    const Json* value = json_member(object, key);
    return value != nullptr && value->is_string() ? *value : Json(fallback);
}

double number_or(const Json* object, std::string_view key, double fallback) {
    // A stored 0 is kept; only a missing or non-numeric member gives the fallback.
    const Json* value = json_member(object, key);
    return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

}  // namespace

double level_line_value_step(const std::vector<double>& tick_values) {
    double range = 0;
    // Ticks may run downwards, hence the absolute difference. Fewer than two ticks or a non-finite
    // end leave the range at 0, which ends in a step of 1.
    if (tick_values.size() >= 2 && std::isfinite(tick_values.front()) && std::isfinite(tick_values.back()))
        range = std::fabs(tick_values.back() - tick_values.front());
    const double x = range / 100;
    // Zero and infinity must stop here, as log10 gives no finite power for them.
    if (x == 0 || !std::isfinite(x)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(x)));
    const double m = x / p;
    // Ticks from 0 to 250 give x 2.5, p 1, m 2.5 and a step of 2; 0 to 60 give x 0.6, p 0.1, m 6
    // and a step of 0.5. The step is thus about a hundredth of the axis, rounded to 1, 2, 5 or 10
    // times a power of ten.
    return p * (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10);
}

std::vector<Json> waterfall_connector_toolbar(const MenuBuildContext& context) {
    const std::string* attribute = context.hit.attribute("data-connector-index");
    const auto index = parse_int_text(attribute != nullptr ? std::string_view(*attribute) : std::string_view());
    if (!index) return {};
    const Json* settings = menu_ctx_get_path(context, "waterfall");
    if (!json_is_truthy(settings)) return {};
    // The key is written anew from the parsed number, so the override lookup and the identity
    // share one plain decimal form.
    const std::string key = std::to_string(*index);
    const Json* found = json_member(json_member(settings, "connectorOverrides"), key);
    // An override stored as null is treated as no override.
    const Json* override_object = found != nullptr && !found->is_null() ? found : nullptr;
    // Each property is resolved by itself, so an override of the colour alone leaves width and
    // dash to the waterfall settings or the defaults.
    const Json color = first_non_null_member(override_object, *settings, "connectorColor", "#777777");
    const Json width = first_non_null_member(override_object, *settings, "connectorWidth", 1);
    const Json dash = first_non_null_member(override_object, *settings, "connectorDasharray", "2,2");
    // This one text serves as both currentValue and strokeStyleValue, so the two cannot differ.
    const std::string stroke = stroke_style_current_value(width, &dash);
    Json controls = json_object_with_key_order(
        {{"lineColor", Json::object()},
         {"strokeStyle", Json{{"options", dash_presets()}, {"isObjectOptions", true}, {"currentValue", stroke}}}});
    return {connector_control_from_config(Json{{"lineColor", color},
                                               {"strokeStyleValue", stroke},
                                               {"identity", "waterfall-connector-" + key},
                                               {"controls", std::move(controls)}})};
}

std::vector<Json> level_line_toolbar(const MenuBuildContext& context) {
    const auto id = element_annotation_id(context.hit, "data-level-line-id");
    if (!id) return {};
    const Json* line = annotation_entry(context, "levelLines", *id);
    if (line == nullptr) return {};
    // Stays null unless the secondary axis has a side and is enabled; axisToggle is listed in the
    // key order either way.
    Json toggle = nullptr;
    if (const auto side = axis_side_for_id(context.document, "secondaryRange");
        side && json_is_truthy(menu_ctx_get_path(context, "axes." + *side + ".enabled"))) {
        const Json* axis = json_member(line, "rangeAxis");
        // A missing rangeAxis, or one with any other content, counts as primary.
        const bool secondary = axis != nullptr && axis->is_string() && *axis == "secondaryRange";
        toggle = Json{{"type", "segmentedToggle"},
                      {"label", "Axis"},
                      {"options", axis_choice_control(context.document)},
                      {"currentValue", secondary ? "secondaryRange" : "primaryRange"},
                      {"shouldRefresh", true}};
    }
    // Sorted by bytes, lineStyle would come before lineWidth; the key order keeps the width first.
    Json controls = json_object_with_key_order(
        {{"axisToggle", std::move(toggle)},
         {"lineColor", Json::object()},
         {"lineWidth", Json::object()},
         {"lineStyle", Json::object()},
         {"value", Json{{"step", level_line_value_step(context.state.value_tick_values)}}}});
    Json config{{"lineColor", set_or(line, "color", "#000000")},
                {"lineWidth", set_or(line, "width", 1.5)},
                {"lineStyle", set_or(line, "dashArray", "")},
                {"identity", "level-line-" + *id},
                {"controls", std::move(controls)}};
    // A line without a stored value gets no `value` member at all instead of a default.
    if (const Json* value = json_member(line, "value")) config["value"] = to_json_value_model(*value);
    return {level_line_control_from_config(std::move(config))};
}

std::vector<Json> shaded_region_toolbar(const MenuBuildContext& context) {
    const auto id = element_annotation_id(context.hit, "data-shaded-region-id");
    if (!id) return {};
    const Json* region = annotation_entry(context, "shadedRegions", *id);
    if (region == nullptr) return {};
    const Json* fill = json_member(region, "fill");
    const Json* border = json_member(region, "border");
    const Json* label = json_member(region, "label");
    const Json* visible = json_member(label, "visible");
    // Settings of the wrong type fall back one by one: an opacity stored as the text "0.5" shows
    // as 0.15. The label counts as visible only when set to true, so a missing label is off.
    return {shaded_region_control_from_config(Json{
        {"identity", "shaded-region-" + *id},
        {"color", text_or(fill, "color", "#7F7F7F")},
        {"opacity", number_or(fill, "opacity", 0.15)},
        {"borderColor", text_or(border, "color", "#7F7F7F")},
        {"borderWidth", number_or(border, "width", 0.0)},
        {"borderDash", text_or(border, "dashArray", "")},
        {"labelText", text_or(label, "text", "")},
        {"labelVisible", visible != nullptr && visible->is_boolean() ? visible->get<bool>() : false}})};
}

std::vector<Json> axis_break_toolbar(const MenuBuildContext& context) {
    const std::string* id = context.hit.attribute("data-break-id");
    if (id == nullptr || id->empty()) return {};
    const auto side = axis_side_for_id(context.document, "primaryRange");
    if (!side) return {};
    const Json* breaks = json_member(menu_ctx_get_path(context, "axes." + *side), "breaks");
    if (breaks == nullptr || !breaks->is_array() || breaks->empty()) return {};
    const Json* found = nullptr;
    for (const Json& b : *breaks) {
        const Json* own = json_member(&b, "id");
        // The first break with the id wins; entries without a string id are passed over.
        if (own != nullptr && own->is_string() && *own == *id) {
            found = &b;
            break;
        }
    }
    if (found == nullptr) return {};
    // A line chart defaults to full width and has local coverage disabled, but a stored
    // coverageMode is still passed on as it is.
    const bool line = ctx_chart_type(context) == "line";
    // A gap of 0 is kept; only a null or absent one becomes 4.
    const Json* gap = json_member(found, "gapPixels");
    return {break_control_from_config(
        Json{{"style", set_or(found, "style", "slashPair")},
             {"gapPixels", gap != nullptr && !gap->is_null() ? *gap : Json(4)},
             {"coverageMode", set_or(found, "coverageMode", line ? "fullWidth" : "local")},
             {"disableLocalCoverage", line},
             {"identity", "break-" + *id},
             {"controls", json_object_with_key_order({{"breakStyle", Json::object()}, {"coverageMode", Json::object()}})}})};
}

std::vector<Json> multiline_text_toolbar(const MenuBuildContext& context) {
    // node_id goes first even when it holds an empty text; multiline_id is used only when node_id
    // is not set.
    const std::optional<std::string>& text_id = context.hit.node_id ? context.hit.node_id : context.hit.multiline_id;
    if (!text_id) return {};
    const auto style = context.state.text_styles.find(*text_id);
    if (style == context.state.text_styles.end()) return {};
    const TitleTextStyle& s = style->second;
    Json config = Json::object();
    // Font family and colour are left out of the config when null, whereas a missing or falsy size
    // is filled in with 14.
    if (!s.font_family.is_null()) config["fontFamily"] = s.font_family;
    config["fontSize"] = s.font_size && json_is_truthy(&*s.font_size) ? *s.font_size : Json(14);
    if (!s.font_color.is_null()) config["fontColor"] = s.font_color;
    std::vector<Json> controls{Json{{"type", "wysiwyg"}, {"config", std::move(config)}}};
    const auto is_id = [&](std::string_view path) {
        const Json* value = menu_ctx_get_path(context, path);
        return value != nullptr && value->is_string() && *value == *text_id;
    };
    // The line limit is offered only for text the document names as title, subtitle, footnote,
    // axis title or an entry of `multilines`; other styled text keeps the editor control alone.
    bool found = is_id("title.id") || is_id("subtitle.id") || is_id("footnote.id");
    for (std::string_view side : {"left", "right", "top", "bottom"})
        found = found || is_id("axes." + std::string(side) + ".axisTitle.id");
    // The scan of the boxes is skipped once an earlier place has matched.
    if (const Json* boxes = json_member(&context.document, "multilines"); !found && boxes != nullptr && boxes->is_array())
        for (const Json& box : *boxes) {
            const Json* own = json_member(&box, "id");
            if (own != nullptr && own->is_string() && *own == *text_id) found = true;
        }
    // A current value of 0 is shown when no limit is stored.
    if (found)
        controls.push_back(Json{{"type", "lineLimit"},
                                {"label", "Max lines"},
                                {"config", Json{{"currentValue", s.max_lines && json_is_truthy(&*s.max_lines) ? *s.max_lines : Json(0)},
                                                {"controls", json_object_with_key_order({{"maxLines", Json::object()}})},
                                                {"identity", "lineLimit-" + *text_id}}}});
    return controls;
}

}  // namespace kg::addin::menu
