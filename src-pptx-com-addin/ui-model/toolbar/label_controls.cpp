/*
 * Builds the toolbar sections for pie, scatter and series labels from a module's config and the
 * chart document. The toggles and resets carry the complete value a click writes, worked out here
 * from the current state, or an EmptyValue where there is nothing to write. The scatter and series
 * builders share the fixed colour list and the helper that finds or appends the current colour.
 * The document is only read; containers to be changed are copied first.
 */
#include "src-pptx-com-addin/ui-model/toolbar/label_controls.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_lists.h"

namespace kg::addin::toolbar {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// The values are written without spaces because current_colour compares them with the space-free
// form of the current colour.
constexpr std::array<Pair, 8> kLabelColours{{{"Black", "rgba(0,0,0,1)"},
                                             {"Dark grey", "rgba(89,89,89,1)"},
                                             {"Grey", "rgba(166,166,166,1)"},
                                             {"White", "rgba(255,255,255,1)"},
                                             {"Blue", "rgba(31,119,180,1)"},
                                             {"Orange", "rgba(255,127,14,1)"},
                                             {"Green", "rgba(44,160,44,1)"},
                                             {"Red", "rgba(214,39,40,1)"}}};
// Pie switches in offer order, and the part each stands for in part order.
constexpr std::array<Pair, 3> kPieSwitches{
    {{"showValues", "Show Values"}, {"showPercentages", "Show Percentages"}, {"showLabels", "Show Labels"}}};
// The order here fixes the order of next and words in pie_label_parts_control, where flag i must
// belong to word i.
constexpr std::array<Pair, 3> kPieParts{{{"showLabels", "text"}, {"showValues", "absolute"}, {"showPercentages", "percentage"}}};

// The current colour among the label colours (spaces ignored), else
// appended when it is a colour.
std::optional<std::size_t> current_colour(std::vector<ToolbarOption>& options, const std::string& colour) {
    const std::string bare = remove_spaces(colour);
    std::optional<std::size_t> at;
    // get_ref throws on a value that is not a string, so the options must hold text values only,
    // as those of label_colour_options do.
    for (std::size_t i = 0; i < options.size() && !at; ++i)
        if (options[i].value.get_ref<const std::string&>() == bare) at = i;
    // options may grow here, so the returned index belongs to the vector as it is after this call.
    const auto [found, index] = add_current_colour_option(options, at.has_value(), at, colour);
    return found ? index : std::nullopt;
}

}  // namespace

std::vector<ToolbarOption> label_colour_options() {
    std::vector<ToolbarOption> options;
    for (const auto& [label, value] : kLabelColours) options.push_back({std::string(label), Json(value)});
    return options;
}

// For each switch, works out what its click would store: starts from the three current flags,
// flips the clicked one, settles the conflict between value and percentage, and puts the resulting
// seriesLabels object into the item. With labels and values on, the "Show Percentages" item
// carries the parts text and percentage and the display type "label_percentage".
ItemSection pie_label_parts_control(const Json& module, const Json& document) {
    const Json& config = module_config(module);
    const auto switch_on = [&](std::string_view key) {
        const Json* value = module_member(config, key);
        return value != nullptr && value->is_boolean() && value->get<bool>();
    };
    const Json* stored = module_member(document, "seriesLabels");
    // Starting from the stored object keeps its other keys; anything but an object counts as
    // empty.
    const Json labels = stored != nullptr && stored->is_object() ? *stored : Json::object();
    ItemSection section{module_section_label(module, "Display"), {}};
    for (const auto& [key, caption] : kPieSwitches) {
        std::array<bool, 3> next{};  // in part order
        for (std::size_t i = 0; i < kPieParts.size(); ++i) next[i] = switch_on(kPieParts[i].first);
        const auto at = [&](std::string_view k) -> bool& {
            for (std::size_t i = 0; i < kPieParts.size(); ++i)
                if (kPieParts[i].first == k) return next[i];
            // Not reached by the three switch keys, which all appear in kPieParts; the lambda
            // still has to return a reference.
            return next[0];
        };
        // at(key) still holds the current state here; on is the state after the click.
        const bool on = !at(key);
        at(key) = on;
        // Value and percentage exclude each other, so turning one on turns the other off. Turning
        // one off leaves the other alone.
        if (on && key == "showValues") at("showPercentages") = false;
        if (on && key == "showPercentages") at("showValues") = false;
        std::vector<std::string> words;
        for (const auto& part : kPieParts) words.emplace_back(part.second);
        Json parts = Json::array();
        for (std::string& word : selected_part_names(words, std::vector<bool>(next.begin(), next.end()))) parts.push_back(std::move(word));
        // Turning off the last part falls back to the text part, so the list is not left empty:
        // with only labels on, "Show Labels" writes text and "label" again.
        if (parts.empty()) parts.push_back("text");
        const auto has = [&](std::string_view part) { return std::find(parts.begin(), parts.end(), Json(part)) != parts.end(); };
        std::string display;
        // absolute wins if the parts hold both, as when both switches are already on and "Show
        // Labels" is clicked.
        if (has("text")) display = has("absolute") ? "label_absolute" : has("percentage") ? "label_percentage" : "label";
        else display = has("absolute") ? "absolute" : has("percentage") ? "percentage" : "label";
        Json value = labels;
        value["labelParts"] = std::move(parts);
        value["displayType"] = display;
        section.items.push_back(make_toolbar_item("pieSeriesLabel." + std::string(key), std::string(caption),
                                        FixedValue{"seriesLabels", std::move(value)}, {}, switch_on(key)));
    }
    return section;
}

// The content toggles write scatter.labelContent, which names no point, while font family, size
// and colour write under the override of this one point. A pointIndex that is missing or not an
// unsigned number counts as 0, giving paths under scatter.dataLabels.overrides.0. The caller must
// set context.document, which is dereferenced for the reset.
ItemSection scatter_label_content_control(const Json& module, const ToolbarViewContext& context) {
    const Json& config = module_config(module);
    const Json* point = module_member(config, "pointIndex");
    const std::uint64_t index = point != nullptr && point->is_number_unsigned() ? point->get<std::uint64_t>() : 0;
    const std::string i = std::to_string(index);
    const std::string prefix = "scatter.dataLabels.overrides." + i;
    ItemSection section{module_section_label(module, "Data Label"), {}};

    const Json* stored = module_member(config, "labelContent");
    // Without a stored array the label counts as showing the name only.
    const std::vector<std::string> content =
        stored != nullptr && stored->is_array() ? collect_json_strs(std::vector<Json>(stored->begin(), stored->end()))
                                                : std::vector<std::string>{"name"};
    std::vector<Pair> rows{{"name", "Name"}, {"x", "X"}, {"y", "Y"}};
    const Json* has_size = module_member(config, "hasSize");
    if (has_size != nullptr && *has_size == Json(true)) rows.emplace_back("size", "Size");
    std::vector<std::string> candidates;
    for (const auto& row : rows) candidates.emplace_back(row.first);
    for (const auto& [value, caption] : rows) {
        const bool present = std::find(content.begin(), content.end(), value) != content.end();
        ItemValue item_value = EmptyValue{};
        // The last remaining part cannot be switched off: with name as the only content, the Name
        // item gets no value while X and Y can still be added.
        if (!(present && content.size() == 1)) {
            Json next = Json::array();
            for (std::string& part : toggle_part_list(candidates, content, value, present)) next.push_back(std::move(part));
            item_value = FixedValue{"scatter.labelContent", std::move(next)};
        }
        section.items.push_back(make_toolbar_item("scatterDataLabel.labelContent." + std::string(value), std::string(caption),
                                        std::move(item_value), {}, present));
    }

    ItemAction scatter;
    scatter.form = ItemActionForm::ScatterDataLabel;
    const Json* family_value = module_member(config, "fontFamily");
    const std::string family = family_value != nullptr && family_value->is_string() ? family_value->get<std::string>() : "Arial";
    std::vector<ToolbarOption> families;
    std::optional<std::size_t> family_at;
    const Json* controls = module_member(config, "controls");
    const Json* family_control = controls != nullptr ? module_member(*controls, "fontFamily") : nullptr;
    const Json* names = family_control != nullptr ? module_member(*family_control, "options") : nullptr;
    if (names != nullptr && names->is_array())
        for (const Json& entry : *names) {
            // An entry is either a plain string or an object with a text value. Others are
            // skipped, so family_at counts kept entries.
            const Json* text = entry.is_string() ? &entry : module_member(entry, "value");
            if (text == nullptr || !text->is_string()) continue;
            if (!family_at && text->get_ref<const std::string&>() == family) family_at = families.size();
            families.push_back({text->get<std::string>(), *text});
        }
    // A family missing from the list leaves family_at unset, yet the caption still shows it.
    ItemValue family_item = EmptyValue{};
    if (!families.empty()) family_item = ListValue{family_at, prefix + ".fontFamily", std::move(families)};
    section.items.push_back(make_toolbar_item("scatterDataLabel.fontFamily", family + " ▾", std::move(family_item), scatter));

    const Json* size_value = module_member(config, "fontSize");
    const double size = size_value != nullptr && size_value->is_number() ? size_value->get<double>() : 11.0;
    std::vector<ToolbarOption> sizes = point_size_options(4, 48);
    std::optional<std::size_t> size_at;
    // Only an exactly equal size is marked current; any other stored size still shows in the
    // caption.
    for (std::size_t k = 0; k < sizes.size() && !size_at; ++k)
        if (sizes[k].value.get<double>() == size) size_at = k;
    section.items.push_back(make_toolbar_item("scatterDataLabel.fontSize", format_number_text(size) + " pt ▾",
                                    ListValue{size_at, prefix + ".fontSize", std::move(sizes)}, scatter));

    const Json* colour_value = module_member(config, "fontColor");
    const std::string colour = colour_value != nullptr && colour_value->is_string() ? colour_value->get<std::string>() : "";
    std::vector<ToolbarOption> colours = label_colour_options();
    const std::optional<std::size_t> colour_at = current_colour(colours, remove_spaces(colour));
    section.items.push_back(make_toolbar_item("scatterDataLabel.fontColor", "Colour ▾",
                                    ListValue{colour_at, prefix + ".fontColor", std::move(colours)}, scatter));

    ItemValue reset = EmptyValue{};
    if (const Json* overrides = get_path_value(*context.document, "scatter.dataLabels.overrides")) {
        // Reset is offered only if this point has an override, and it writes back the whole
        // container. An array entry is set to null rather than erased so later points keep their
        // indices: resetting point 1 of [a, b, c] gives [a, null, c]. In an object the point's key
        // is simply removed.
        if (overrides->is_array() && index < overrides->size() && !(*overrides)[std::size_t(index)].is_null()) {
            Json copy = *overrides;
            copy[std::size_t(index)] = nullptr;
            reset = FixedValue{"scatter.dataLabels.overrides", std::move(copy)};
        } else if (overrides->is_object() && overrides->contains(i)) {
            Json copy = *overrides;
            copy.erase(i);
            reset = FixedValue{"scatter.dataLabels.overrides", std::move(copy)};
        }
    }
    section.items.push_back(make_toolbar_item("scatterDataLabel.resetAll", "Reset All", std::move(reset)));
    return section;
}

// The first selected series decides which colour is marked current: its own override if it has
// one, else the colour common to all labels. The write path holds no index; the selected series
// travel in action.indices.
std::vector<ItemSection> direct_label_font_color_control(const Json& document, const std::vector<std::uint32_t>& series) {
    std::optional<Json> current;
    if (!series.empty()) current = value_at_indexed_path(document, "directLabels.overrides", series.front(), "text.fontColor");
    if (!current)
        if (const Json* all = get_path_value(document, "directLabels.text.fontColor")) current = *all;
    const std::string colour = current && current->is_string() ? current->get<std::string>() : "";
    std::vector<ToolbarOption> options = label_colour_options();
    const std::optional<std::size_t> at = current_colour(options, colour);
    ItemAction action;
    action.form = ItemActionForm::DirectLabels;
    action.indices = series;
    ItemSection section{"Series label", {}};
    section.items.push_back(
        make_toolbar_item("directLabel.fontColor", "Colour ▾", ListValue{at, "directLabels.text.fontColor", std::move(options)}, action));
    // A series has its own colour when its override stores colorBySeries as false. One such series
    // in the selection is enough to offer the reset.
    const bool own_colour = std::any_of(series.begin(), series.end(), [&](std::uint32_t i) {
        return value_at_indexed_path(document, "directLabels.overrides", i, "text.colorBySeries") == Json(false);
    });
    ItemValue reset = EmptyValue{};
    if (own_colour) reset = FixedValue{"directLabels.text.colorBySeries", Json(nullptr)};
    section.items.push_back(make_toolbar_item("directLabel.resetFontColor", "Reset colour", std::move(reset), action));
    return {std::move(section)};
}

}  // namespace kg::addin::toolbar
