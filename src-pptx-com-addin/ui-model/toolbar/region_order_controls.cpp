/*
 * Turns a module's JSON config into toolbar items that carry both the text to show and the value a
 * press would write. For a shaded region, the items hold paths relative to the region, whose own
 * path travels in each item's action. The bar order is a single list item with a complete path. A
 * control that has nothing to write carries an EmptyValue, which makes it inert.
 */
#include "src-pptx-com-addin/ui-model/toolbar/region_order_controls.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/numbers.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_lists.h"

namespace kg::addin::toolbar {

namespace {

// (value, label), as the bar order is stored.
const std::vector<std::pair<std::string_view, std::string_view>> kBarOrders{{"heightDesc", "Value descending"},
                                                                           {"heightAsc", "Value ascending"},
                                                                           {"widthDesc", "Band width descending"},
                                                                           {"widthAsc", "Band width ascending"},
                                                                           {"dataOrder", "Spreadsheet order"}};

// A missing colour is passed on as JSON null, so the swatch options are still offered.
ListValue swatch_list(const ToolbarViewContext& context, const Json* colour, std::string path) {
    auto [options, current] = colour_swatch_options(context.swatch_colors, colour != nullptr ? *colour : Json());
    return ListValue{current, std::move(path), std::move(options)};
}

}  // namespace

// Puts the region's path into the action, because the path inside `value`, such as "fill.color",
// says nothing about which region is meant.
ToolbarItem shaded_region_item(const std::string& region_path, std::string id, std::string label, ItemValue value) {
    ToolbarItem item;
    item.id = std::move(id);
    item.label = std::move(label);
    item.value = std::move(value);
    item.action.form = ItemActionForm::ShadedRegion;
    item.action.text = region_path;
    return item;
}

ItemValue border_width_step_value(double width) {
    // At width 0 the minus button asks for -0.5 and is inert; at 5.5 the plus button asks for 6
    // and still writes, at 6 it asks for 6.5 and is inert.
    if (width >= 0 && width <= 6) return FixedValue{"border.width", width};
    return EmptyValue{};
}

ItemSection shaded_region_control(const Json& module, const ToolbarViewContext& context) {
    ItemSection section{module_section_label(module, "Shaded region"), {}};
    const Json& config = module_config(module);
    const std::string identity = text_member_or(config, "identity");
    constexpr std::string_view kPrefix = "shaded-region-";
    if (!identity.starts_with(kPrefix)) return section;
    // "shaded-region-2" gives "annotations.shadedRegions.2".
    const std::string region = "annotations.shadedRegions." + identity.substr(kPrefix.size());
    auto add = [&](std::string id, std::string label, ItemValue value) {
        section.items.push_back(shaded_region_item(region, std::move(id), std::move(label), std::move(value)));
    };

    add("shadedRegion.fillColor", "Colour ▾", swatch_list(context, module_member(config, "color"), "fill.color"));

    const Json* opacity = module_member(config, "opacity");
    // The stored opacity is a fraction: 0.35 becomes 35. Without a number, 15 percent is shown.
    const std::int64_t percent =
        opacity && opacity->is_number() ? saturating_cast<std::int64_t>(std::round(opacity->get<double>() * 100)) : 15;
    // The options run from 5% to 100% in steps of five, so option i stands for (i+1)×5. 15 gives
    // step 3 and index 2; 37 gives step 7 and index 6, the 35% option, while the label still says
    // 37%. Values below 10 select the first option and values above 100 the last.
    const std::int64_t step = percent / 5;
    ListValue opacities{std::size_t(step < 2 ? 0 : step > 20 ? 19 : step - 1), "fill.opacity", percent_step_options(1, 20)};
    add("shadedRegion.opacity", "Opacity " + std::to_string(percent) + "% ▾", std::move(opacities));

    add("shadedRegion.borderColor", "Colour ▾", swatch_list(context, module_member(config, "borderColor"), "border.color"));

    const Json* width_member = module_member(config, "borderWidth");
    const double width = width_member && width_member->is_number() ? width_member->get<double>() : 0;
    add("shadedRegion.borderWidth.down", "\u2212", border_width_step_value(width - 0.5));
    add("shadedRegion.borderWidth.value", format_number_text(width) + " px", EmptyValue{});
    add("shadedRegion.borderWidth.up", "+", border_width_step_value(width + 0.5));

    const std::string dash = text_member_or(config, "borderDash");
    ListValue dashes{std::nullopt, "border.dashArray", {}};
    for (std::size_t i = 0; i < kLevelLineDashes.size(); ++i) {
        dashes.options.push_back({std::string(kLevelLineDashes[i].label), Json(kLevelLineDashes[i].dash)});
        // The first dash equal to the stored one becomes current; with no match the button reads
        // "Style".
        if (!dashes.current && kLevelLineDashes[i].dash == dash) dashes.current = i;
    }
    // Copied out before `dashes` is moved into the item on the next line.
    const std::string style = dashes.current ? dashes.options[*dashes.current].label : "Style";
    add("shadedRegion.borderStyle", style + " ▾", std::move(dashes));

    const std::string text = text_member_or(config, "labelText");
    // The example text is only the label of an empty field; the value to edit stays empty.
    add("shadedRegion.labelText", text.empty() ? "e.g. Forecast" : text, TextValue{"label.text", text});

    const Json* visible_member = module_member(config, "labelVisible");
    const bool visible = visible_member && visible_member->is_boolean() && visible_member->get<bool>();
    // The button writes the opposite of the present state, and a missing flag counts as hidden.
    add("shadedRegion.labelVisible", "Show", FixedValue{"label.visible", !visible});
    // shaded_region_item has no parameter for the pressed state, so it is set on the item just
    // added.
    section.items.back().active = visible;
    return section;
}

ItemSection bar_order_control(const Json& module) {
    const std::string current = text_member_or(module_config(module), "currentValue", "heightDesc");
    ListValue list{std::nullopt, "barMekko.sort", options_from_value_label_pairs(kBarOrders)};
    for (std::size_t i = 0; i < kBarOrders.size() && !list.current; ++i)
        if (kBarOrders[i].first == current) list.current = i;
    ToolbarItem item;
    item.id = "barMekkoOrder.sort";
    // An unknown stored order is shown as its raw text with no option selected. The label has to
    // be built before `list` is moved away.
    item.label = (list.current ? list.options[*list.current].label : current) + " ▾";
    item.value = std::move(list);
    return ItemSection{module_section_label(module, "Bar Order"), {std::move(item)}};
}

}  // namespace kg::addin::toolbar
