/*
 * Turns the configs of three chart modules into toolbar sections. The builders read their config
 * leniently: a missing or wrongly typed member gives a default instead of an error. The waterfall
 * builder lets the menu code make its buttons, handing it the columns that
 * waterfall_column_indices works out from the selection, and converts the results with
 * toolbar_item_of. The two axis builders instead take a side from the module's identity and give
 * option_items_from_specs the choices, the index of the current one and the document path to
 * write.
 */
#include "src-pptx-com-addin/ui-model/toolbar/column_axis_controls.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/menu/series_toolbars.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"

namespace kg::addin::toolbar {

namespace {

struct ColumnKindRow {
    std::string_view value, caption;
};
constexpr ColumnKindRow kColumnKindRows[] = {{"start", "Start"}, {"contribution", "Contribution"}, {"total", "Total"}};

struct ColumnDisplayRow {
    std::string_view value, caption;
    bool segmented;
};
constexpr ColumnDisplayRow kColumnDisplayRows[] = {{"solid", "Solid total bar", false},
                                                   {"segmented", "Segmented (stacked series)", true}};

// A whole signed number; 0 for a fraction, a number beyond the signed range
// or anything else.
std::int64_t column_axis_whole(const Json* value) {
    // Unsigned numbers are tested first because is_number_integer is true for them as well, and
    // reading one above the signed maximum as signed would wrap to a negative column. A missing
    // member and a float such as 2.0 both end as 0, which is also the index of the first column.
    if (value == nullptr) return 0;
    if (value->is_number_unsigned()) {
        const std::uint64_t u = value->get<std::uint64_t>();
        return u <= std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::int64_t(u) : 0;
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    return 0;
}

// Disabled needs an explicit boolean true at controls.<control>.disabled; a gap anywhere on that
// path, or a text such as "true", leaves the control enabled.
bool column_axis_disabled(const Json* controls, std::string_view control) {
    const Json* object = controls != nullptr ? module_member(*controls, control) : nullptr;
    const Json* disabled = object != nullptr ? module_member(*object, "disabled") : nullptr;
    return disabled != nullptr && disabled->is_boolean() && disabled->get<bool>();
}

// The side after a prefix of at least `min_size` characters, else "bottom".
std::string column_axis_side(const Json& config, std::string_view prefix, std::size_t min_size) {
    // With the prefix "categoryAlignment-", the identity "categoryAlignment-left" gives "left".
    // Both callers pass 18 as min_size, the length of their prefix, so the two values must change
    // together.
    const std::string identity = text_member_or(config, "identity");
    if (identity.size() >= min_size && identity.starts_with(prefix)) return identity.substr(prefix.size());
    return "bottom";
}

}  // namespace

std::vector<std::int64_t> waterfall_column_indices(const std::vector<std::string>& selected_keys,
                                                   std::int64_t column_index, bool positive_only) {
    std::vector<std::int64_t> out = id_number_suffixes(selected_keys, positive_only);
    // std::unique drops only neighbouring repeats, so the sort has to come first: 3, 1, 3 becomes
    // 1, 3, 3 and then 1, 3.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // The clicked column counts only when the keys gave nothing. With no keys and column 0,
    // positive_only true returns an empty list, while false returns {0}.
    if (out.empty() && (column_index > 0 || !positive_only)) out.push_back(column_index);
    return out;
}

std::vector<ItemSection> column_type_control(const Json& module, const ToolbarViewContext& context) {
    const Json& config = module_config(module);
    const std::int64_t column = column_axis_whole(module_member(config, "columnIndex"));
    // A column without a stored kind is treated as a contribution.
    const std::string current_kind = text_member_or(config, "currentType", "contribution");
    const Json* segments_member = module_member(config, "showSegments");
    const bool segmented = segments_member != nullptr && segments_member->is_boolean() && segments_member->get<bool>();
    const Json* controls = module_member(config, "controls");

    std::vector<menu::ColumnTypeOption> kind_options;
    for (const ColumnKindRow& row : kColumnKindRows) kind_options.push_back({std::string(row.value), std::string(row.caption)});
    std::vector<ToolbarItem> kinds;
    // Passing true keeps the first column out of the clicked-column fallback for the kind buttons;
    // the display buttons below pass false, so there column 0 can stand as that fallback.
    for (const ModuleItem& item :
         menu::column_type_items(kind_options, current_kind, column_axis_disabled(controls, "columnType"),
                                 waterfall_column_indices(context.selected_keys, column, true)))
        kinds.push_back(toolbar_item_of(item));

    std::vector<menu::ColumnDisplayOption> display_options;
    for (const ColumnDisplayRow& row : kColumnDisplayRows)
        display_options.push_back({std::string(row.value), std::string(row.caption), row.segmented});
    std::vector<ToolbarItem> displays;
    for (const ModuleItem& item :
         menu::column_display_items(display_options, segmented, column_axis_disabled(controls, "showSegments"),
                                    waterfall_column_indices(context.selected_keys, column, false)))
        displays.push_back(toolbar_item_of(item));

    // A control's own "label" wins over the fallback. For the kinds the fallback is the module's
    // label and then "Column Type"; for the display buttons it is "Total Display" directly, so the
    // module's label does not appear twice.
    const auto control_label = [&](std::string_view control, std::string fallback) {
        const Json* object = controls != nullptr ? module_member(*controls, control) : nullptr;
        return object != nullptr ? text_member_or(*object, "label", fallback) : fallback;
    };
    return {ItemSection{control_label("columnType", module_section_label(module, "Column Type")), std::move(kinds)},
            ItemSection{control_label("showSegments", "Total Display"), std::move(displays)}};
}

ItemSection category_position_control(const Json& module) {
    const Json& config = module_config(module);
    const std::string side = column_axis_side(config, "categoryAlignment-", 18);
    const Json* current = module_member(config, "currentValue");
    // Anything but the exact text "center", including a missing value, counts as the edge choice.
    const bool centred = current != nullptr && current->is_string() && current->get_ref<const std::string&>() == "center";
    // The order matters: the index passed below is 0 for "edge" and 1 for "center", so reordering
    // these entries would mark the wrong one as current.
    const std::vector<TooltipOption> options{
        {"edge", "First and last category on the plot edges", "edge"},
        {"center", "Each category centred in its slot, like bars", "center"}};
    return ItemSection{module_section_label(module, "Category Position"),
                       option_items_from_specs(options, centred ? 1 : 0, "axes." + side + ".categoryAlignment",
                                      "categoryAlignment", ItemAction{})};
}

ItemSection label_position_control(const Json& module) {
    const Json& config = module_config(module);
    const std::string side = column_axis_side(config, "axisLabelPosition-", 18);
    const std::string current = text_member_or(config, "currentValue", "Below Axis Line");
    const Json* controls = module_member(config, "controls");
    const Json* position = controls != nullptr ? module_member(*controls, "labelPosition") : nullptr;
    const Json* options = position != nullptr ? module_member(*position, "options") : nullptr;
    // Holds just the options that axis_label_position_options accepts, so positions here can
    // differ from those in the module's own array.
    std::vector<TooltipOption> records;
    std::optional<std::size_t> at;
    if (options != nullptr && options->is_array())
        for (const Json& option : *options)
            if (auto record = axis_label_position_options(option)) {
                // The index is taken before the push, so it names the slot this record is about to
                // fill. If the first of three options is rejected and the third is current, the
                // result is 1, not 2. The first match wins among duplicates, and with no match the
                // index stays empty.
                if (!at && text_member_or(option, "value") == current) at = records.size();
                records.push_back(std::move(*record));
            }
    return ItemSection{module_section_label(module, "Label Position"),
                       option_items_from_specs(records, at, "axes." + side + ".labels.position",
                                      "axisLabelPosition.labelPosition", ItemAction{})};
}

}  // namespace kg::addin::toolbar
