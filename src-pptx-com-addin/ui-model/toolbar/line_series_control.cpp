/*
 * Builds the toolbar section for one line or area series from a module's config. The identity and
 * series index are read first, because the override path and the action index used by later items
 * come from them. The items are then appended in a fixed order: axis buttons, markers, colour,
 * stroke style, smoothing and, for an area series, fill opacity. Some items name their series by a
 * path under the overrides, while the axis and colour items carry the index in their action.
 * Missing or mistyped config members fall back to defaults, so a sparse config still gives a
 * section.
 */
#include "src-pptx-com-addin/ui-model/toolbar/line_series_control.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_lists.h"

namespace kg::addin::toolbar {

namespace {

// Reads config.controls.<control>.<member> and gives null when the controls or the control itself
// is missing, so callers test one pointer only.
const Json* line_series_control_member(const Json& config, std::string_view control, std::string_view member) {
    const Json* controls = module_member(config, "controls");
    const Json* object = controls != nullptr ? module_member(*controls, control) : nullptr;
    return object != nullptr ? module_member(*object, member) : nullptr;
}

// A whole signed number; 0 when absent, a fraction, or beyond the signed
// range.
std::int64_t line_series_step(const Json* value) {
    if (value == nullptr) return 0;
    // The integer test also holds for unsigned numbers, so those are excluded here and
    // range-checked below.
    if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
    if (value->is_number_unsigned()) {
        const std::uint64_t u = value->get<std::uint64_t>();
        return u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::int64_t(u) : 0;
    }
    // A number stored as floating point ends here even when it is whole, so 3.0 gives 0.
    return 0;
}

}  // namespace

ItemSection line_series_control(const Json& module, const ToolbarViewContext& context) {
    const Json& config = module_config(module);
    const Json* index = module_member(config, "seriesIndex");
    std::uint64_t series = 0;
    // The index may be stored as unsigned or signed. A missing, negative or floating-point index
    // leaves series 0.
    if (index != nullptr && index->is_number_unsigned()) series = index->get<std::uint64_t>();
    else if (index != nullptr && index->is_number_integer() && index->get<std::int64_t>() >= 0)
        series = std::uint64_t(index->get<std::int64_t>());
    const std::string identity = text_member_or(config, "identity");
    const bool area = identity.size() > 4 && identity.starts_with("area-");
    // With identity "area-x" and seriesIndex 2 this is "area.overrides.2"; any identity without
    // the "area-" prefix gives "line.overrides.2".
    const std::string base = std::string(area ? "area" : "line") + ".overrides." + std::to_string(series);
    // The action index is signed, so a larger series number is capped at the signed maximum
    // instead of wrapping to a negative one.
    const std::int64_t series_payload =
        std::int64_t(std::min<std::uint64_t>(series, std::uint64_t(std::numeric_limits<std::int64_t>::max())));

    ItemSection section{module_section_label(module, "Line"), {}};
    const auto append = [&](std::vector<ToolbarItem> items) {
        for (ToolbarItem& item : items) section.items.push_back(std::move(item));
    };

    const Json* controls = module_member(config, "controls");
    const Json* axis_toggle = controls != nullptr ? module_member(*controls, "axisToggle") : nullptr;
    // The axis buttons appear only when the config has an axisToggle object. A missing current
    // value is passed as null.
    if (axis_toggle != nullptr && axis_toggle->is_object()) {
        const Json* options = module_member(*axis_toggle, "options");
        const Json* current = module_member(*axis_toggle, "currentValue");
        ItemAction axis;
        axis.form = ItemActionForm::ComboAxis;
        axis.index = series_payload;
        append(option_items_from_json(options != nullptr ? *options : Json(), current != nullptr ? *current : Json(nullptr),
                              "axis", "line.axisToggle", axis));
    }

    // The current state is read as the text "on", while the buttons write booleans. Anything else,
    // a stored true included, counts as hidden.
    const Json* markers = line_series_control_member(config, "drawPoints", "currentValue");
    const bool markers_on = markers != nullptr && markers->is_string() && markers->get_ref<const std::string&>() == "on";
    append(option_items_from_specs({{"off", "Hide markers", false}, {"on", "Show markers", true}}, markers_on ? 1 : 0,
                          base + ".drawPoints", "line.drawPoints", ItemAction{}));

    const Json* colour = module_member(config, "seriesColor");
    auto [colours, current] = colour_swatch_options(context.swatch_colors, colour != nullptr ? *colour : Json());
    ItemAction series_colour;
    series_colour.form = ItemActionForm::SeriesColor;
    series_colour.index = series_payload;
    // The list's path is plain "seriesColor"; the series is named by the action's index instead.
    section.items.push_back(make_toolbar_item("line.seriesColor", "Colour ▾",
                                              ListValue{current, "seriesColor", std::move(colours)}, series_colour));

    // One choice covers two settings, as each option holds width and dash together, so the action
    // names both target paths.
    ItemAction width_and_style;
    width_and_style.form = ItemActionForm::WidthAndStyle;
    width_and_style.text = base + ".width";
    width_and_style.second_text = base + ".strokeDashArray";
    section.items.push_back(
        stroke_style_list_item("line.strokeStyle", config, text_member_or(config, "strokeStyleValue"), width_and_style));

    // Unlike the marker state, this one is a boolean; text such as "on" counts as not smoothed.
    const Json* smooth = line_series_control_member(config, "smoothness", "currentValue");
    const bool smoothed = smooth != nullptr && smooth->is_boolean() && smooth->get<bool>();
    ItemAction smooth_line;
    smooth_line.form = ItemActionForm::SmoothLine;
    // Smoothing is written per series for a line, as in "line.overrides.2.curveType", but at the
    // shared "area.curveType" for an area chart, so there the button is not bound to one series.
    append(option_items_from_specs({{"off", "Not smoothed", false}, {"on", "Smoothed", true}}, smoothed ? 1 : 0,
                          (area ? std::string("area") : base) + ".curveType", "line.smoothness", smooth_line));

    if (area) {
        // The step doubles as the position in the option list, and an absent value gives step 0.
        const std::int64_t step = line_series_step(line_series_control_member(config, "fillOpacity", "currentValue"));
        ListValue opacity{std::nullopt, base + ".fillOpacity", twentieths_options(0, 20)};
        // A stored opacity above 1 gives a step past the last option: none is current.
        if (step >= 0 && step < std::int64_t(opacity.options.size())) opacity.current = std::size_t(step);
        // The label shows the step as read, even when it lies outside the list and no option is
        // current.
        section.items.push_back(
            make_toolbar_item("line.fillOpacity", "Fill opacity " + std::to_string(step) + " ▾", std::move(opacity)));
    }
    return section;
}

}  // namespace kg::addin::toolbar
