/*
 * Turns the selected items and the hit element into the JSON reply for a floating toolbar.
 * toolbar_for_selection gates first: a close request or a mixed selection ends in the closed
 * toolbar, an empty selection gets the chart settings from chart_type_switcher, and a uniform one
 * goes on to build_toolbar. There the kind of the hit element picks the builder, and the selected
 * items matter again just where a builder reads them, as gridline_toolbar does. The chart
 * settings, axis line and gridline controls are built here, the other kinds by delegated builders.
 * All of them read one const MenuBuildContext and return new JSON.
 */
#include "src-pptx-com-addin/ui-model/menu/element_toolbar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/annotation_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/arrow_controls.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_toolbar.h"
#include "src-pptx-com-addin/ui-model/menu/bar_layout_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_toolbars.h"
#include "src-pptx-com-addin/ui-model/menu/legend_controls.h"
#include "src-pptx-com-addin/ui-model/menu/line_series_controls.h"
#include "src-pptx-com-addin/ui-model/menu/marker_controls.h"
#include "src-pptx-com-addin/ui-model/menu/series_label_controls.h"
#include "src-pptx-com-addin/ui-model/menu/size_key_toolbar.h"
#include "src-pptx-com-addin/ui-model/menu/toolbar_kind.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {
namespace {

// Search order for the class lookups below: the first side whose class the hit element carries
// wins.
constexpr std::array<std::string_view, 4> kToolbarSides{"left", "right", "bottom", "top"};

// Exact, case-sensitive "type" values that can open an element toolbar. A type missing here makes
// classify_toolbar_selection answer Mixed even for a single selected item, so build_toolbar is not
// reached for it.
constexpr std::array<std::string_view, 28> kToolbarElementTypes{
    "dataLabel", "totalLabel", "bar", "scatter", "pie", "seriesLabel", "pieCenterLabel", "gridLine", "line", "area",
    "arrow", "arrowLabelPart", "linePoint", "axis", "axisLabel", "legend", "legendText", "legendPart", "sizeKey",
    "sizeKeyPart", "multiline", "mainTitle", "subtitle", "levelLine", "levelLineLabel", "shadedRegion",
    "waterfallConnector", "break",
};

// The pointer refers to the element's own string and is valid only while that element lives
// unchanged. Null covers a non-object, a missing type and a type that is not a string.
const std::string* selection_type_text(const Json& element) {
    if (!element.is_object()) return nullptr;
    const auto it = element.find("type");
    return it != element.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// Accepts a value that is not an object and answers null, so callers can look into a null override
// without testing it first. A member that holds JSON null is still found.
const Json* config_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The member's value when set, else the fallback.
Json set_member_or(const Json& object, std::string_view key, Json fallback) {
    // json_is_truthy decides, not mere presence: a member that exists but fails that test gives
    // the fallback too.
    const Json* value = config_member(object, key);
    return json_is_truthy(value) ? *value : fallback;
}

// The document object at the path when set, else an empty object.
Json settings_at(const MenuBuildContext& context, std::string_view path) {
    // With the empty object, later member lookups simply miss and take their own defaults.
    const Json* value = menu_ctx_get_path(context, path);
    return json_is_truthy(value) ? *value : Json::object();
}

// Any non-empty text passes through unchecked; a missing, empty or non-string orientation counts
// as vertical.
std::string orientation_of(const Json& document) {
    const Json* value = config_member(document, "orientation");
    if (value != nullptr && value->is_string() && !value->get_ref<const std::string&>().empty())
        return value->get<std::string>();
    return "vertical";
}

struct OrientationPair {
    std::string_view vertical, horizontal;
};

// The orientation tooltips of a chart type; none for pie, donut, scatter
// and bubble, and not a chart type at all for any other text.
std::optional<std::optional<OrientationPair>> chart_type_entry(std::string_view type) {
    using Entry = std::optional<OrientationPair>;
    for (std::string_view bars : {"stackedBar", "stackedBar100", "clusteredBar", "mekko", "barMekko"})
        if (type == bars) return Entry(OrientationPair{"Vertical bars", "Horizontal bars"});
    if (type == "line") return Entry(OrientationPair{"Vertical line", "Sideways line"});
    if (type == "stackedArea" || type == "stackedArea100") return Entry(OrientationPair{"Vertical area", "Sideways area"});
    if (type == "combo") return Entry(OrientationPair{"Vertical combo", "Horizontal combo"});
    if (type == "waterfall") return Entry(OrientationPair{"Vertical waterfall", "Horizontal waterfall"});
    // Engaged outside but empty inside: the type is known, so chart_type_switcher still builds its
    // settings, just without an orientation toggle. The plain nullopt below is the unknown type,
    // for which it builds nothing.
    if (type == "pie" || type == "donut" || type == "scatter" || type == "bubble") return Entry(std::nullopt);
    return std::nullopt;
}

}  // namespace

// The order of the tests matters. A close request wins over whatever is selected, and emptiness is
// tested after the legend icons are dropped, so a selection of nothing but legend icons counts as
// chart level.
ToolbarSelection classify_toolbar_selection(const std::vector<Json>& selection, bool closing) {
    if (closing) return ToolbarSelection::ClosedOnRequest;
    const std::vector<const Json*> kept = items_without_legend_icons(selection);
    if (kept.empty()) return ToolbarSelection::ChartLevel;
    const std::string* first = selection_type_text(*kept.front());
    if (first == nullptr ||
        std::find(kToolbarElementTypes.begin(), kToolbarElementTypes.end(), *first) == kToolbarElementTypes.end())
        return ToolbarSelection::Mixed;
    // Two "bar" items give Element; "bar" with "line" gives Mixed, although both types are listed.
    for (const Json* element : kept) {
        const std::string* type = selection_type_text(*element);
        if (type == nullptr || *type != *first) return ToolbarSelection::Mixed;
    }
    return ToolbarSelection::Element;
}

std::optional<Json> toolbar_for_selection(const MenuBuildContext& context, bool closing) {
    switch (classify_toolbar_selection(context.targets, closing)) {
    case ToolbarSelection::ClosedOnRequest:
    case ToolbarSelection::Mixed:
        return closed_toolbar();
    case ToolbarSelection::ChartLevel:
        // The first argument marks the reply as chart-level, where build_toolbar passes false. The
        // control list is empty when the chart type is missing or unknown.
        return toolbar_from_controls(true, chart_type_switcher(context));
    case ToolbarSelection::Element:
        break;
    }
    return build_toolbar(context);
}

// Dispatches on context.hit alone, not on the type that classify_toolbar_selection compared. A hit
// without a kind gives the closed toolbar at once; a kind whose case adds no controls still goes
// through toolbar_from_controls, with an empty list.
std::optional<Json> build_toolbar(const MenuBuildContext& context) {
    const auto kind = toolbar_kind(context.hit);
    if (!kind) return closed_toolbar();
    std::vector<Json> controls;
    switch (*kind) {
    case ToolbarKind::AxisLine:
        controls = axis_line_toolbar(context);
        break;
    case ToolbarKind::Gridline:
        controls = gridline_toolbar(context);
        break;
    case ToolbarKind::WaterfallConnector:
        controls = waterfall_connector_toolbar(context);
        break;
    case ToolbarKind::LevelLine:
        controls = level_line_toolbar(context);
        break;
    case ToolbarKind::ShadedRegion:
        controls = shaded_region_toolbar(context);
        break;
    case ToolbarKind::AxisBreak:
        controls = axis_break_toolbar(context);
        break;
    case ToolbarKind::Legend:
        controls = legend_style_controls(context, context.hit.classes);
        break;
    case ToolbarKind::AxisLabels:
        controls = axis_label_toolbar(context);
        break;
    case ToolbarKind::SizeKey:
        controls = size_key_toolbar(context);
        break;
    // Both kinds share one builder, and the flag tells it that the chart part is a waterfall.
    case ToolbarKind::Bar:
    case ToolbarKind::Waterfall:
        controls = bar_layout_controls(context, *kind == ToolbarKind::Waterfall);
        break;
    case ToolbarKind::Scatter:
        controls = scatter_marker_controls(context.document, context.hit);
        break;
    case ToolbarKind::LinePoint:
        controls = area_marker_controls(context.document, context.hit);
        break;
    case ToolbarKind::MultilineText:
        controls = multiline_text_toolbar(context);
        break;
    case ToolbarKind::Line:
        controls = line_series_controls(context, context.hit.attributes, "line");
        break;
    case ToolbarKind::Area:
        controls = line_series_controls(context, context.hit.attributes, "area");
        break;
    case ToolbarKind::Arrow:
        // This builder yields just the config, so the control record is wrapped around it here;
        // without a config the list stays empty.
        if (auto config = arrow_style_controls(context, context.hit))
            controls.push_back(Json{{"type", "arrow"}, {"label", "Arrow"}, {"config", std::move(*config)}});
        break;
    case ToolbarKind::ArrowLabelPart:
        controls = arrow_label_font_controls(context, context.hit);
        break;
    case ToolbarKind::Pie:
    case ToolbarKind::SeriesLabel:
    case ToolbarKind::PieCenterLabel: {
        // The pie's centre label has no toolbar of its own: no reply at all.
        auto built = series_label_controls(context, context.hit, *kind);
        // Nullopt has to leave the function here, because an empty control list would still
        // produce a reply.
        if (!built) return std::nullopt;
        controls = std::move(*built);
        break;
    }
    case ToolbarKind::DataLabel:
        controls = data_label_toolbar(context);
        break;
    case ToolbarKind::TotalLabel:
        controls = total_labels_toolbar(context);
        break;
    case ToolbarKind::LevelLineLabel:
        // The id ties the label to its level line; a hit without it leaves the list empty.
        if (const auto id = element_annotation_id(context.hit, "data-level-line-id"))
            controls = level_line_label_toolbar(context, *id);
        break;
    default:
        // Every other kind keeps its toolbar closed.
        break;
    }
    return toolbar_from_controls(false, std::move(controls));
}

// The views point at string literals, so they outlive the call. A combo chart can be kept or left
// but not chosen from another type: "combo" gives nine entries, "line" the basic eight,
// "waterfall" and "pie" none.
std::vector<std::string_view> switchable_chart_types(std::string_view chart_type) {
    std::vector<std::string_view> types{"stackedBar", "stackedBar100", "clusteredBar", "line",
                                        "stackedArea", "stackedArea100", "barMekko",    "mekko"};
    if (chart_type == "combo") {
        types.push_back("combo");
        return types;
    }
    if (std::find(types.begin(), types.end(), chart_type) != types.end()) return types;
    return {};
}

// currentValue goes through orientation_of, so a document without an orientation shows vertical as
// the current choice.
Json orientation_toggle_control(const Json& document, std::string_view vertical_tooltip,
                                std::string_view horizontal_tooltip) {
    return Json{{"type", "segmentedToggle"},
                {"currentValue", orientation_of(document)},
                {"options", Json::array({Json{{"value", "vertical"}, {"tooltip", vertical_tooltip}, {"icon", "svg"}},
                                         Json{{"value", "horizontal"}, {"tooltip", horizontal_tooltip}, {"icon", "svg"}}})}};
}

// The controls depend on the type. "line" gets chartType, orientation, seriesVisibility and
// quickStyle; "pie" gets seriesVisibility and quickStyle; "waterfall" gets seriesVisibility,
// columnProperties, orientation and quickStyle.
std::vector<Json> chart_type_switcher(const MenuBuildContext& context) {
    const Json* type_value = config_member(context.document, "chartType");
    if (type_value == nullptr || !type_value->is_string()) return {};
    const std::string& type = type_value->get_ref<const std::string&>();
    const auto entry = chart_type_entry(type);
    if (!entry) return {};
    // A list of pairs keeps the order of the calls below, which is what json_object_with_key_order
    // is given; moving a call moves its control.
    std::vector<std::pair<std::string, Json>> controls;
    const auto types = switchable_chart_types(type);
    if (types.size() > 1) {
        Json options = Json::array();
        for (const std::string_view t : types) options.push_back(t);
        controls.emplace_back("chartType",
                              Json{{"label", "Chart type"}, {"options", std::move(options)}, {"currentValue", type}});
    }
    // Waterfall has tooltips too, but its toggle follows the column properties further down.
    // Without this exclusion the key would be added twice.
    if (*entry && type != "waterfall")
        controls.emplace_back("orientation",
                              orientation_toggle_control(context.document, (*entry)->vertical, (*entry)->horizontal));
    controls.emplace_back("seriesVisibility", Json{{"label", "Manage Series"}, {"icon", "svg"}});
    if (type == "waterfall") {
        controls.emplace_back("columnProperties", Json{{"label", "Column Properties"}, {"icon", "svg"}});
        // The inner optional needs no test here, because chart_type_entry returns a pair for
        // "waterfall".
        controls.emplace_back("orientation",
                              orientation_toggle_control(context.document, (*entry)->vertical, (*entry)->horizontal));
    }
    controls.emplace_back("quickStyle", Json{{"label", "Quick style"}});
    return {Json{{"type", "generalChart"},
                 {"label", "Chart Settings"},
                 {"config", Json{{"chartType", type}, {"controls", json_object_with_key_order(std::move(controls))}}}}};
}

// The side comes from hit_axis_side, or failing that from a class such as "contextMenu-axes-left".
// With neither there is no settings path to read, so the result is empty.
std::vector<Json> axis_line_toolbar(const MenuBuildContext& context) {
    std::optional<std::string> side = hit_axis_side(context.hit);
    if (!side)
        for (const std::string_view s : kToolbarSides)
            if (context.hit.has_class("contextMenu-axes-" + std::string(s))) {
                side = std::string(s);
                break;
            }
    if (!side) return {};
    const Json settings = settings_at(context, "axes." + *side);
    const Json* id = config_member(settings, "id");
    // Chart type, orientation and axis id together decide the pair of sides on offer. A pair other
    // than the two tested below leaves the position toggle out. An id that is not a string is
    // passed as absent.
    const auto pair = axis_side_pair(ctx_chart_type(context), orientation_of(context.document),
                                     id != nullptr && id->is_string() ? std::optional(id->get<std::string>())
                                                                      : std::nullopt);
    std::vector<std::pair<std::string, Json>> controls{
        {"lineColor", Json::object()}, {"lineWidth", Json{{"min", 1}, {"max", 4}, {"step", 1}}}};
    if (pair == "left-right") controls.emplace_back("axisPosition", segmented_toggle_control("left", "Left", "right", "Right"));
    if (pair == "bottom-top")
        controls.emplace_back("axisPosition", segmented_toggle_control("bottom", "Bottom", "top", "Top"));
    // The 1 to 4 range above goes to the width control and is not applied to the stored value: an
    // axisWidth of 6 is reported as 6.
    Json config{{"lineColor", set_member_or(settings, "axisColor", "#666666")},
                {"lineWidth", set_member_or(settings, "axisWidth", 1)},
                {"currentPosition", *side},
                {"position", *side},
                {"identity", "axisLine-" + *side},
                {"controls", json_object_with_key_order(std::move(controls))}};
    return {Json{{"type", "axisLine"}, {"label", "Axis Line"}, {"config", std::move(config)}}};
}

// Both members must be strings, and the side is taken from "position", not from the text after the
// key's prefix. Items of other shapes are skipped.
bool gridline_item_at_position(const std::vector<Json>& selection, std::string_view side) {
    for (const Json& item : selection) {
        const Json* key = config_member(item, "key");
        const Json* position = config_member(item, "position");
        if (key != nullptr && key->is_string() && key->get_ref<const std::string&>().size() > 8 &&
            key->get_ref<const std::string&>().starts_with("gridLine-") && position != nullptr &&
            position->is_string() && position->get_ref<const std::string&>() == side)
            return true;
    }
    return false;
}

// Finds the side, then the tick's override, and resolves each style value from override, axis
// gridline settings and built-in default, in that order.
std::vector<Json> gridline_toolbar(const MenuBuildContext& context) {
    std::vector<std::string_view> selected;
    for (const std::string_view s : kToolbarSides)
        if (gridline_item_at_position(context.targets, s)) selected.push_back(s);
    std::string side;
    // A single selected side beats the hit element. With gridlines on left and bottom selected,
    // the hit's side decides; if the hit has none, the result is "left". The class scan runs only
    // when no gridline is selected.
    if (selected.size() == 1) {
        side = selected.front();
    } else if (auto hit_side = hit_axis_side(context.hit)) {
        side = *hit_side;
    } else {
        side = "left";
        if (selected.empty())
            for (const std::string_view s : kToolbarSides)
                if (context.hit.has_class("contextMenu-gridLine-" + std::string(s))) {
                    side = s;
                    break;
                }
    }
    const Json settings = settings_at(context, "axes." + side + ".gridlines");
    const std::string* tick_attribute = context.hit.attribute("data-tick-value");
    // A missing attribute is parsed as empty text, so it takes the same path as unreadable text.
    const double tick = parse_number_text(tick_attribute != nullptr ? *tick_attribute : std::string_view{});
    // Without a numeric tick no override can be looked up, so the control is still returned but
    // with a null config.
    if (std::isnan(tick)) return {Json{{"type", "gridline"}, {"label", "Gridline"}, {"config", nullptr}}};
    // Overrides are stored per tick under this key, and it is also returned as tickKey so that the
    // reply names the same override that was read here.
    const std::string tick_key = gridline_override_key(context.document, side, tick, value_tick_step(context.state, side));
    const Json* overrides = config_member(settings, "overrides");
    const Json* found = overrides != nullptr && overrides->is_object() ? config_member(*overrides, tick_key) : nullptr;
    const Json override_object = json_is_truthy(found) ? *found : Json(nullptr);
    // Falls through to the axis-wide settings when the override is null or lacks a truthy value,
    // so an override that sets just a color keeps the shared width.
    const auto pick = [&](std::string_view key, Json fallback) {
        const Json* own = config_member(override_object, key);
        return json_is_truthy(own) ? *own : set_member_or(settings, key, std::move(fallback));
    };
    const Json color = pick("color", "#e0e0e0");
    const Json width = pick("width", 0.5);
    // Unlike color and width, the dash is taken from the override whenever the key is present,
    // even with a null value. Using pick here would let the axis-wide dash show through such an
    // override.
    const Json* own_dash = config_member(override_object, "dashArray");
    const Json dash = own_dash != nullptr ? *own_dash : set_member_or(settings, "dashArray", "");
    const std::string stroke = stroke_style_current_value(width, &dash);
    Json controls = json_object_with_key_order(
        {{"lineColor", Json::object()},
         {"strokeStyle", Json{{"options", dash_presets()}, {"isObjectOptions", true}, {"currentValue", stroke}}}});
    Json config{{"lineColor", color},        {"strokeStyleValue", stroke}, {"position", side},
                {"tickKey", tick_key},       {"identity", "gridline-" + side}, {"controls", std::move(controls)}};
    return {Json{{"type", "gridline"}, {"label", "Gridline"}, {"config", std::move(config)}}};
}

}  // namespace kg::addin::menu
