/*
 * Finds a break in the document by its id and builds the items that edit it. The path found, which
 * contains the break's position in its list, is the root of the items' writes, so the section has
 * to be rebuilt when breaks are added, removed or reordered. Style and gap travel as one text,
 * "style|gap", and the current pair is put into the same form to find the selected option.
 */
#include "src-pptx-com-addin/ui-model/toolbar/axis_break_control.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"

namespace kg::addin::toolbar {

namespace {

// The gap in pixels: a whole number within the signed 64-bit range, else 4.
std::int64_t axis_break_gap(const Json* value) {
    // An absent gap and one that is not a number get the default too.
    if (value == nullptr || !value->is_number()) return 4;
    // Unsigned values are tested first because the integer test accepts them as well, and reading
    // a value above the signed maximum as signed would change it.
    if (value->is_number_unsigned())
        return value->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())
                   ? std::int64_t(value->get<std::uint64_t>())
                   : 4;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    const double gap = value->get<double>();
    // The upper bound is strict because 2^63 does not fit a signed 64-bit integer, while -2^63
    // does. 6.0 gives 6, and 6.5 falls through to 4.
    if (std::isfinite(gap) && gap == std::trunc(gap) && gap >= -9223372036854775808.0 && gap < 9223372036854775808.0)
        return std::int64_t(gap);
    return 4;
}

// Crosses two styles with six gaps, all wave options first. A value such as "wave|6" has the label
// "Wave 6px".
std::vector<ToolbarOption> axis_break_style_options() {
    constexpr std::pair<std::string_view, std::string_view> kStyles[] = {{"wave", "Wave"}, {"slashPair", "Slashed"}};
    constexpr int kGaps[] = {3, 4, 6, 8, 10, 12};
    std::vector<ToolbarOption> out;
    for (const auto& [value, label] : kStyles)
        for (const int gap : kGaps)
            out.push_back({std::string(label) + " " + std::to_string(gap) + "px",
                           Json(std::string(value) + "|" + std::to_string(gap))});
    return out;
}

// The path of break `id` on the primary-range axis, none when there is none.
std::optional<std::string> axis_break_path(const Json* document, const std::string& id) {
    const Json* axes = document != nullptr ? module_member(*document, "axes") : nullptr;
    if (axes == nullptr || !axes->is_object()) return std::nullopt;
    for (const char* side : {"left", "right", "bottom", "top"}) {
        const Json* axis = module_member(*axes, side);
        if (axis == nullptr) continue;
        const Json* axis_id = module_member(*axis, "id");
        // Sides are tried in the order listed, and the first axis with this id decides the result.
        if (axis_id == nullptr || !axis_id->is_string() || axis_id->get_ref<const std::string&>() != "primaryRange") continue;
        const Json* breaks = module_member(*axis, "breaks");
        // The primary-range axis has been found here, so the other sides are not searched for the
        // break.
        if (breaks == nullptr || !breaks->is_array()) return std::nullopt;
        for (std::size_t i = 0; i < breaks->size(); ++i) {
            const Json* break_id = module_member((*breaks)[i], "id");
            // The second break of the left axis gives "axes.left.breaks.1".
            if (break_id != nullptr && break_id->is_string() && break_id->get_ref<const std::string&>() == id)
                return "axes." + std::string(side) + ".breaks." + std::to_string(i);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool axis_break_is_object(const Json* controls, std::string_view control) {
    const Json* object = controls != nullptr ? module_member(*controls, control) : nullptr;
    return object != nullptr && object->is_object();
}

}  // namespace

// The position is 0 when nothing matches, the same as for a match on the first option, so callers
// have to test the flag first.
std::pair<bool, std::size_t> option_index_by_text(const std::vector<ToolbarOption>& options, std::string_view text) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].value.is_string() && options[i].value.get_ref<const std::string&>() == text) return {true, i};
    return {false, 0};
}

std::string option_label_or(bool found, std::size_t index, const std::vector<ToolbarOption>& options,
                            std::string_view fallback) {
    if (found && index < options.size()) return options[index].label;
    return std::string(fallback);
}

std::vector<ToolbarItem> coverage_mode_buttons(const std::vector<TooltipOption>& options, std::optional<std::size_t> current,
                                               std::string_view path, const ItemAction& action) {
    return option_items_from_specs(options, current, path, "break.coverageMode", action);
}

ItemSection axis_break_control(const Json& module, const ToolbarViewContext& context) {
    ItemSection section{module_section_label(module, "Break"), {}};
    const Json& config = module_config(module);
    const std::string identity = text_member_or(config, "identity");
    // The prefix is six characters long, and the rest is the id: "break-b1" looks for "b1".
    if (identity.size() < 6 || !identity.starts_with("break-")) return section;
    const std::optional<std::string> path = axis_break_path(context.document, identity.substr(6));
    if (!path) return section;
    const Json* controls = module_member(config, "controls");

    if (axis_break_is_object(controls, "breakStyle")) {
        // A config with neither style nor gap gives "slashPair|4", which selects "Slashed 4px" at
        // index 7.
        const std::string current = text_member_or(config, "style", "slashPair") + "|" +
                                    std::to_string(axis_break_gap(module_member(config, "gapPixels")));
        std::vector<ToolbarOption> options = axis_break_style_options();
        const auto [found, index] = option_index_by_text(options, current);
        ItemAction style;
        style.form = ItemActionForm::BreakStyle;
        style.text = *path;
        // Built before options is moved into the list value below. A gap that is not offered, such
        // as 5, leaves no current option and the label "Break style".
        std::string label = option_label_or(found, index, options, "Break style") + " ▾";
        section.items.push_back(make_toolbar_item(
            "break.breakStyle", std::move(label),
            ListValue{found ? std::optional<std::size_t>(index) : std::nullopt, *path + ".style", std::move(options)},
            style));
    }
    if (axis_break_is_object(controls, "coverageMode")) {
        const Json* disable = module_member(config, "disableLocalCoverage");
        const bool local_disabled = disable != nullptr && disable->is_boolean() && disable->get<bool>();
        // When local coverage is disabled, full width is shown as current whatever mode the config
        // stores.
        const bool full = local_disabled || text_member_or(config, "coverageMode") == "fullWidth";
        const std::vector<TooltipOption> options{{"local", "Only where data exists", "local"},
                                                 {"fullWidth", "Full width (includes axis)", "fullWidth"}};
        std::vector<ToolbarItem> buttons = coverage_mode_buttons(options, full ? 1 : 0, *path + ".coverageMode", ItemAction{});
        // Local is the first option, so its button is at index 0. It stays visible but loses its
        // write.
        if (local_disabled) buttons[0].value = EmptyValue{};
        for (ToolbarItem& button : buttons) section.items.push_back(std::move(button));
    }
    return section;
}

}  // namespace kg::addin::toolbar
