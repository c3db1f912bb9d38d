/*
 * Builds the toolbar modules for one series by resolving its settings in layers and turning them
 * into controls. The series number is read from the hit attributes, then the option bag and that
 * series' override are copied out of the document, and lookups try the override before the bag.
 * The resolved values are used twice: as current values of the controls and as raw entries in the
 * config beside them. The main module comes first, followed where they apply by the segment order
 * and category position modules.
 */
#include "src-pptx-com-addin/ui-model/menu/line_series_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/numbers.h"
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/marker_controls.h"

namespace kg::addin::menu {

namespace {

// A member holding JSON null is still found, so callers get a non-null pointer to a null value and
// must test for both. The pointer borrows from the object passed in.
const Json* line_series_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The series override's member (whatever its value), else the option bag's.
const Json* line_series_lookup(const Json& override_object, const Json& options, std::string_view key) {
    // A null override therefore hides the option below it. With an override width of null and an
    // option width of 4, the caller sees null and ends at the built-in 2, not at 4.
    if (const Json* own = line_series_member(override_object, key)) return own;
    return line_series_member(options, key);
}

// 20 x the number, rounded half away from zero, held in the signed 64-bit range.
std::int64_t line_series_slider_step(double value) { return saturating_cast<std::int64_t>(std::round(20.0 * value)); }

// Negative entries are dropped before the cast to unsigned, since -1 would otherwise turn into a
// huge series number.
bool line_series_on_secondary_axis(const std::vector<Json>& secondary, std::uint64_t series) {
    const std::vector<std::int64_t> listed = integer_values(secondary);
    return std::any_of(listed.begin(), listed.end(),
                       [&](std::int64_t i) { return i >= 0 && std::uint64_t(i) == series; });
}

}  // namespace

std::vector<Json> line_series_controls(const MenuBuildContext& context, const AttributeMap& attributes,
                                       std::string_view type_key) {
    const Json& document = context.document;
    const bool area = type_key == "area";
    const std::string_view chart_type = ctx_chart_type(context);

    // The first attribute wins by being present, not by being readable: an unreadable
    // data-series-index gives series 0 even when data-line-index holds a number. The view borrows
    // its text from the attribute map.
    std::optional<std::string_view> index_text;
    if (auto it = attributes.find("data-series-index"); it != attributes.end()) index_text = it->second;
    else if (auto line = attributes.find("data-line-index"); line != attributes.end()) index_text = line->second;
    const auto parsed = index_text ? parse_int_text(*index_text) : std::nullopt;
    // Missing, unreadable and negative indexes all become series 0, so the toolbar is built for
    // the first series rather than refused.
    const std::uint64_t series = parsed && *parsed > 0 ? std::uint64_t(*parsed) : 0;
    const std::string series_key = std::to_string(series);

    const Json* bag = line_series_member(document, type_key);
    // An empty object stands in for a missing or falsy bag, so the lookups below simply miss and
    // the defaults apply. Pointers found later refer to this copy and to override_object, which
    // both live until the function returns.
    const Json options = json_is_truthy(bag) ? *bag : Json::object();
    const Json* overrides = line_series_member(options, "overrides");
    // Overrides are an object keyed by the decimal series number, so series 2 is found under "2";
    // an array in this place is ignored.
    const Json* own = overrides != nullptr && overrides->is_object() ? line_series_member(*overrides, series_key) : nullptr;
    const Json override_object = json_is_truthy(own) ? *own : Json::object();

    const Json* width_found = line_series_lookup(override_object, options, "width");
    const Json width = json_is_truthy(width_found) ? *width_found : Json(2);
    // An override's null is passed on as it stands, while a null among the options leaves the
    // empty text.
    Json dash = "";
    if (const Json* d = line_series_member(override_object, "strokeDashArray")) dash = *d;
    else if (const Json* d2 = line_series_member(options, "strokeDashArray"); d2 != nullptr && !d2->is_null()) dash = *d2;
    const std::string stroke = stroke_style_current_value(width, &dash);

    // The value 1 stands for an unsmoothed line. An area leaves it only when its options name
    // "cardinal" and give a parameter, and its series override is not asked. A line counts as
    // cardinal unless another type is named, with 0.85 when no parameter is set, so with no
    // settings at all a line shows as smoothed and an area does not.
    Json curve = 1;
    if (area) {
        const Json* type = line_series_member(options, "curveType");
        if (type != nullptr && type->is_string() && *type == "cardinal") {
            const Json* parameter = line_series_member(options, "curveParameter");
            if (parameter != nullptr && !parameter->is_null()) curve = *parameter;
        }
    } else {
        const Json* type = line_series_lookup(override_object, options, "curveType");
        if (type == nullptr || !type->is_string() || *type == "cardinal") {
            const Json* parameter = line_series_lookup(override_object, options, "curveParameter");
            curve = parameter != nullptr && !parameter->is_null() ? *parameter : Json(0.85);
        }
    }
    const Json* shadow = line_series_lookup(override_object, options, "shadowIntensity");
    const bool markers = json_is_truthy(line_series_lookup(override_object, options, "drawPoints"));
    // For a line the fill stays null, which keeps both the slider and the config entry out. A null
    // opacity in the document is treated the same as an absent one.
    const Json* fill_found = area ? line_series_lookup(override_object, options, "fillOpacity") : nullptr;
    const Json* fill = fill_found != nullptr && !fill_found->is_null() ? fill_found : nullptr;

    // Pairs are collected in a vector because their order is the order the controls are to keep
    // when json_object_with_key_order makes the object.
    std::vector<std::pair<std::string, Json>> controls;
    if (!area) {
        if (chart_type == "line" || chart_type == "combo") {
            const bool secondary = line_series_on_secondary_axis(context.state.secondary_axis_series, series);
            controls.emplace_back("axisToggle", Json{{"type", "segmentedToggle"},
                                                     {"label", "Axis"},
                                                     {"options", axis_choice_control(document)},
                                                     {"currentValue", secondary ? "secondaryRange" : "primaryRange"},
                                                     {"shouldRefresh", true}});
        } else {
            // Line series in other chart types keep the key with a null value, whereas areas have
            // no such key at all.
            controls.emplace_back("axisToggle", nullptr);
        }
    }
    controls.emplace_back(
        "drawPoints",
        Json{{"type", "segmentedToggle"},
             {"label", "Markers"},
             {"options", Json::array({Json{{"value", "off"}, {"icon", "svg"}, {"tooltip", "Hide markers"}},
                                      Json{{"value", "on"}, {"icon", "svg"}, {"tooltip", "Show markers"}}})},
             {"currentValue", markers ? "on" : "off"},
             {"shouldRefresh", true}});
    controls.emplace_back("seriesColor", Json{{"type", "colorPicker"}, {"label", "Series"}});
    controls.emplace_back("strokeStyle", Json{{"type", "dropdown"},
                                              {"label", "Line Style"},
                                              {"options", dash_presets()},
                                              {"isObjectOptions", true},
                                              {"currentValue", stroke}});
    // Anything that is not a number counts as smoothed; a number does so only below 1, so 0.85 is
    // on and 1 is off.
    const bool smoothed = !curve.is_number() || curve.get<double>() < 1;
    controls.emplace_back("smoothness", Json{{"type", "toggle"}, {"label", "Smoothed"}, {"currentValue", smoothed}});
    // The slider counts in twentieths, so an intensity of 0.35 shows as step 7. A value that is
    // not a number shows as 0 here but still goes into the config unchanged.
    const double shadow_number = shadow != nullptr && shadow->is_number() ? shadow->get<double>() : 0.0;
    controls.emplace_back("shadow", Json{{"type", "slider"},
                                         {"label", "Shadow"},
                                         {"min", 0},
                                         {"max", 20},
                                         {"currentValue", line_series_slider_step(shadow_number)}});
    if (area) {
        // With no usable number the slider stands at 0.6, which is step 12. This default is for
        // display only, as the config gets an opacity just when one was set.
        const double fill_number = fill != nullptr && fill->is_number() ? fill->get<double>() : 0.6;
        controls.emplace_back("fillOpacity", Json{{"type", "slider"},
                                                  {"label", "Fill Opacity"},
                                                  {"min", 0},
                                                  {"max", 20},
                                                  {"currentValue", line_series_slider_step(fill_number)}});
    }

    // The controls are moved from here, so every control has to be added before this point.
    Json config{{"seriesColor", legend_color_or_palette(document, series)},
                {"strokeStyleValue", stroke},
                {"curveParameter", curve},
                {"seriesIndex", series},
                {"identity", std::string(type_key) + "-" + series_key},
                {"controls", json_object_with_key_order(std::move(controls))}};
    // The raw value is passed on, not the slider step. A shadow that was found as null is copied
    // as null, while a null fill was already dropped above.
    if (shadow != nullptr) config["shadowIntensity"] = *shadow;
    if (fill != nullptr) config["fillOpacity"] = *fill;

    std::vector<Json> out{Json{{"type", "line"}, {"label", area ? "Area" : "Line"}, {"config", std::move(config)}}};
    // The segment order is read from the bar settings even for an area chart, and only a boolean
    // true counts as reversed.
    if (area && (chart_type == "stackedArea" || chart_type == "stackedArea100")) {
        const Json* reverse = menu_ctx_get_path(context, "bar.reverseStackOrder");
        out.push_back(Json{{"type", "stackOrder"},
                           {"label", "Segment Order"},
                           {"config", Json{{"reverseStackOrder", reverse != nullptr && reverse->is_boolean() && reverse->get<bool>()}}}});
    }
    // This control is optional and goes last; the main module above is what keeps the result from
    // being empty.
    if (auto position = category_alignment_control(context)) out.push_back(std::move(*position));
    return out;
}

}  // namespace kg::addin::menu
