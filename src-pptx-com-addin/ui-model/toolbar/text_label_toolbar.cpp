/*
 * Builds the text section of the toolbar for whichever label is selected: data, total, axis,
 * legend, size key, arrow or level-line label. label_target_for first works out what the selection
 * is, text_label_write_scope decides how its style may be written, and text_label_toolbar then
 * makes items in the order the config lists its keys. label_target_path turns each property into a
 * document path. An item lacking a path, a scope or options stays visible but inert. For line and
 * area data labels a last pass replaces the actions of the items that have a value.
 */
#include "src-pptx-com-addin/ui-model/toolbar/text_label_toolbar.h"

#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/axis_label_styles.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/editing/element_ids.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/label_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/option_converters.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin::toolbar {

namespace {

bool text_label_flag(const Json& config, std::string_view member) {
    const Json* value = module_member(config, member);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// `object` may be null, so callers can pass on a control that was not found and get the fallback.
double text_label_number(const Json* object, std::string_view member, double fallback) {
    const Json* value = object != nullptr ? module_member(*object, member) : nullptr;
    return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

const Json* text_label_control(const Json& config, std::string_view control) {
    const Json* controls = module_member(config, "controls");
    return controls != nullptr ? module_member(*controls, control) : nullptr;
}

const Json* text_label_control_options(const Json& config, std::string_view control) {
    const Json* object = text_label_control(config, control);
    return object != nullptr ? module_member(*object, "options") : nullptr;
}

// An unsigned decimal with an optional leading "+".
std::optional<std::uint64_t> text_label_index(std::string_view text) {
    // "+3" and "3" both give 3, while "", "+", "-3" and "3a" give nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text holds only digits by now, so this catches numbers too large for 64 bits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The first selected data label: its key is "dataLabel-<column>-<series|
// total>", the order in which the drawing names its data labels; none when
// that key is unusable (later keys are not looked at).
struct SelectedDataLabel {
    std::uint64_t column = 0;
    std::optional<std::uint64_t> series;  // none: the total label
};

// Keys of other elements are skipped, but the first data-label key settles the result, even if it
// turns out unusable.
std::optional<SelectedDataLabel> text_label_selected_data_label(const std::vector<std::string>& keys) {
    constexpr std::string_view kPrefix = "dataLabel-";
    for (const std::string& key : keys) {
        if (!key.starts_with(kPrefix)) continue;
        const auto split = split_at_first_dash(std::string_view(key).substr(kPrefix.size()));
        if (!split) return std::nullopt;
        const std::optional<std::uint64_t> column = text_label_index(split->second);
        const std::string_view series_text = split->first;
        std::optional<std::uint64_t> series;
        if (series_text != "total") {
            series = text_label_index(series_text);
            // Anything other than "total" must be a number; treating bad text as no series would
            // silently pick the total label.
            if (!series) return std::nullopt;
        }
        // The column is later stored in the signed `index` of an ItemAction, so larger values are
        // rejected here.
        if (!column || *column > std::uint64_t(INT64_MAX)) return std::nullopt;
        return SelectedDataLabel{*column, series};
    }
    return std::nullopt;
}

// The label-text item of a data label: its override's `textLabel`, written
// by the data-label text command.
std::optional<ToolbarItem> data_label_text_item(const Json& document, const std::vector<std::string>& keys,
                                                std::string id, std::string label, const std::string& text) {
    const std::optional<SelectedDataLabel> selected = text_label_selected_data_label(keys);
    if (!selected) return std::nullopt;
    std::string path;
    // Joins the segments with dots, without a leading one: a, b, c become "a.b.c", and
    // ".textLabel" is added below.
    for (const std::string& segment : data_label_override_path(document, selected->column, selected->series))
        path += (path.empty() ? "" : ".") + segment;
    ItemAction action;
    action.form = ItemActionForm::DataLabelText;
    action.index = std::int64_t(selected->column);
    // The series travels as text so that the total label can share the same field.
    action.text = selected->series ? std::to_string(*selected->series) : "total";
    return make_toolbar_item(std::move(id), std::move(label), TextValue{path + ".textLabel", text}, std::move(action));
}

// Maps an identity to the path under which its text properties lie. "axisLabel-x" gives
// "axes.x.labels", 10 being the length of "axisLabel-". An identity that matches none of these
// falls back to the arrow's path, which may be absent.
std::optional<std::string> text_label_base_path(const std::string& identity, const std::optional<std::string>& arrow) {
    if (identity == "legend") return "legend.text";
    if (identity == "sizeKey") return "sizeKey.text";
    if (identity == "pieLabel") return "seriesLabels";
    if (identity == "dataLabel") return "annotations.dataLabels";
    if (identity == "totalLabel") return "annotations.totals";
    if (identity == "sizeKey-title") return "sizeKey.titleText";
    if (identity == "sizeKey-labels") return "sizeKey.labelText";
    if (identity.starts_with("axisLabel-")) return "axes." + identity.substr(10) + ".labels";
    return arrow;
}

// The write scope of the style items: none leaves them inert.
std::optional<ItemAction> text_label_write_scope(const LabelTarget& target, const ToolbarViewContext& context) {
    const auto any_key = [&](std::string_view prefix) {
        for (const std::string& key : context.selected_keys)
            if (key.starts_with(prefix)) return true;
        return false;
    };
    ItemAction action;
    if (target.identity == "dataLabel" || target.identity == "totalLabel") {
        const bool data = target.identity == "dataLabel";
        // The identity alone is not enough: a key of the same kind must be selected, otherwise the
        // style items have nothing to apply to.
        if (!any_key(data ? "dataLabel-" : "totalLabel-")) return std::nullopt;
        action.form = ItemActionForm::LabelStyle;
        action.label_kind = data ? 1 : 0;
        return action;
    }
    if (target.identity.starts_with("axisLabel-")) {
        // The selected keys must parse as axis labels, given the number of labels in the current
        // scope.
        if (!parse_axis_label_selection(context.selected_keys, axis_label_refs(context.axis_label_scope).size()))
            return std::nullopt;
        action.form = ItemActionForm::AxisLabelStyle;
        return action;
    }
    // Other labels are written directly at their path with a default action, so there is always a
    // scope for them.
    return action;
}

// A value with a path, and the scope it is written with; inert (and plain
// Apply) without either.
ToolbarItem text_label_item(std::string id, std::string label, std::optional<std::string> path, ItemValue value,
                            const std::optional<ItemAction>& scope, bool active = false) {
    // The item starts inert and receives its value and action together at the end, so an early
    // return never leaves it half filled.
    ToolbarItem item = make_toolbar_item(std::move(id), std::move(label), EmptyValue{}, ItemAction{}, active);
    if (!path || !scope) return item;
    // Callers leave the path in a FixedValue or ListValue empty; it is filled in here once it is
    // known to exist.
    if (auto* fixed = std::get_if<FixedValue>(&value)) fixed->path = *path;
    if (auto* list = std::get_if<ListValue>(&value)) {
        // A list without choices would open an empty popup, so the item stays inert.
        if (list->options.empty()) return item;
        list->path = *path;
    }
    item.value = std::move(value);
    item.action = *scope;
    return item;
}

}  // namespace

LabelTarget label_target_for(const Json& config, const ToolbarViewContext& context) {
    LabelTarget target;
    target.identity = text_member_or(config, "identity");
    const Json* reset = text_label_control(config, "resetFontColor");
    // The presence of a resetFontColor object marks a data label as belonging to a line or area
    // series. Stacked area charts then use "area" and all other chart types "line";
    // label_target_path puts this name first in the path.
    if (target.identity == "dataLabel" && reset != nullptr && reset->is_object()) {
        const std::string type = context.document != nullptr ? text_member_or(*context.document, "chartType") : "";
        target.series_type = type == "stackedArea" || type == "stackedArea100" ? "area" : "line";
    }
    if (context.document != nullptr) target.arrow_path = arrow_path_for_identity(*context.document, target.identity);
    constexpr std::string_view kPart = "arrowLabelPart::";
    for (const std::string& key : context.selected_keys) {
        if (!key.starts_with(kPart)) continue;
        // The key begins with a prefix ending in "::", so rfind always succeeds.
        // "arrowLabelPart::x::percentage" yields "percentage" and so the suffix "Percentage"; any
        // ending but the two known ones yields no suffix.
        const std::size_t at = key.rfind("::");
        const std::string_view last = std::string_view(key).substr(at + 2);
        target.label_part = last == "percentage" ? "Percentage" : last == "absolute" ? "Absolute" : "";
        break;
    }
    // Needs arrow_path, which serves as the fallback, so it has to come after that has been set.
    target.base_path = text_label_base_path(target.identity, target.arrow_path);
    return target;
}

// Tries the most specific kind of label first. The order matters because a line or area data label
// also has the base path "annotations.dataLabels", which must not win over its series path.
std::optional<std::string> label_target_path(const LabelTarget& target, std::string_view key) {
    constexpr std::string_view kLevelLine = "level-line-label-";
    // The size test demands at least one character after the prefix, so a level line without an id
    // never makes a path.
    if (target.identity.size() > kLevelLine.size() && target.identity.starts_with(kLevelLine)) {
        std::string property(key);
        // Level lines keep label properties as flat members: "level-line-label-7" with "fontSize"
        // gives "annotations.levelLines.7.labelFontSize".
        if (!property.empty()) property[0] = ascii_upper(property[0]);
        return "annotations.levelLines." + target.identity.substr(kLevelLine.size()) + ".label" + property;
    }
    if (target.series_type) return *target.series_type + ".dataLabels." + std::string(key);
    // Only colour and size exist per part of an arrow label, for instance "fontSizePercentage".
    // Other properties go on to the base path without a suffix.
    if (target.arrow_path && (key == "fontColor" || key == "fontSize"))
        return *target.arrow_path + "." + std::string(key) + target.label_part;
    if (target.base_path) return *target.base_path + "." + std::string(key);
    return std::nullopt;
}

// Gives the value of one size button, inert when the step would leave the range or change nothing.
// With max 72, going up from 72 asks for 73 and is inert.
ItemValue font_size_step_control(const LabelTarget& target, double min, double max, double current, double new_size) {
    const std::optional<std::string> path = label_target_path(target, "fontSize");
    // Written as a negated "within range", so a NaN size is refused as well.
    if (!path || !(min <= new_size && new_size <= max) || new_size == current) return EmptyValue{};
    return FixedValue{*path, Json(new_size)};
}

ItemSection text_label_toolbar(const Json& module, const ToolbarViewContext& context) {
    ItemSection section{module_section_label(module, "Text"), {}};
    const Json& config = module_config(module);
    const LabelTarget target = label_target_for(config, context);
    const std::optional<ItemAction> scope = text_label_write_scope(target, context);
    // For items that are written by path alone. Unlike `scope` it always holds an action, so these
    // items do not depend on the selected keys.
    const std::optional<ItemAction> apply = ItemAction{};
    const Json* order = text_label_control(config, "keyOrder");
    // Without a key order the section keeps its title and has no items.
    if (order == nullptr || !order->is_array()) return section;

    for (const Json& entry : *order) {
        if (!entry.is_string()) continue;
        const std::string& key = entry.get_ref<const std::string&>();
        const std::string id = "text." + key;
        struct Toggle {
            std::string_view key, label, flag, property, on, off;
        };
        // Each row holds the config key, the button text, the flag that tells the present state,
        // the property to write and its values for on and off.
        static constexpr Toggle kToggles[] = {{"bold", "B", "isBold", "fontWeight", "bold", "normal"},
                                              {"italic", "I", "isItalic", "fontStyle", "italic", "normal"},
                                              {"underline", "U", "isUnderline", "textDecoration", "underline", "none"}};
        const Toggle* toggle = nullptr;
        for (const Toggle& t : kToggles)
            if (t.key == key) toggle = &t;
        if (toggle != nullptr) {
            const bool on = text_label_flag(config, toggle->flag);
            // The button writes the opposite of the present state: bold text offers "normal" and
            // shows as pressed. The empty path is filled in by text_label_item.
            section.items.push_back(text_label_item(id, std::string(toggle->label), label_target_path(target, toggle->property),
                                                    FixedValue{"", Json(on ? toggle->off : toggle->on)}, scope, on));
        } else if (key == "fontSize") {
            const Json* limits = text_label_control(config, "fontSize");
            // Limits missing from the config default to 4 to 72 points in steps of 1. With the
            // default size of 11, the buttons write 10 and 12.
            const double min = text_label_number(limits, "min", 4), max = text_label_number(limits, "max", 72),
                         step = text_label_number(limits, "step", 1);
            const double size = text_label_number(&config, "fontSize", 11);
            section.items.push_back(
                make_toolbar_item(id + ".down", "A-", font_size_step_control(target, min, max, size, size - step)));
            // Shows the size only; the two buttons beside it do the writing.
            section.items.push_back(make_toolbar_item(id + ".value", format_number_text(size) + " pt", EmptyValue{}));
            section.items.push_back(
                make_toolbar_item(id + ".up", "A+", font_size_step_control(target, min, max, size, size + step)));
        } else if (key == "fontColor") {
            const std::string colour = text_member_or(config, "fontColor");
            // Colours are compared without spaces, so "rgb(1, 2, 3)" matches an option stored as
            // "rgb(1,2,3)".
            const std::string wanted = remove_spaces(colour);
            ListValue list;
            list.options = label_colour_options();
            for (std::size_t i = 0; i < list.options.size() && !list.current; ++i)
                if (list.options[i].value == wanted) list.current = i;
            // Runs after the search because it needs to know whether the colour was among the
            // options. The position it returns is used only when it reports one.
            const auto [found, at] = add_current_colour_option(list.options, list.current.has_value(), list.current, colour);
            list.current = found ? at : std::nullopt;
            section.items.push_back(
                text_label_item(id, "Colour ▾", label_target_path(target, "fontColor"), std::move(list), scope));
        } else if (key == "resetFontColor" && target.series_type) {
            // Writes null to the colour path.
            section.items.push_back(text_label_item(id, "Reset colour", label_target_path(target, "fontColor"),
                                                    FixedValue{"", Json(nullptr)}, apply));
        } else if (key == "fontFamily") {
            const std::string family = text_member_or(config, "fontFamily", "Arial");
            ListValue list;
            if (const Json* names = text_label_control_options(config, "fontFamily"); names != nullptr && names->is_array())
                for (const Json& name : *names)
                    if (name.is_string()) {
                        // Taken before the push, so the size is the index of the option about to
                        // be added. A family that is not in the list still appears on the button,
                        // with no option selected.
                        if (!list.current && name.get_ref<const std::string&>() == family) list.current = list.options.size();
                        list.options.push_back({name.get<std::string>(), name});
                    }
            section.items.push_back(
                text_label_item(id, family + " ▾", label_target_path(target, "fontFamily"), std::move(list), apply));
        } else if (key == "labelText") {
            const std::string text = text_member_or(config, "labelText");
            std::string label = text.empty() ? "Label…" : "“" + text + "”";
            std::optional<ToolbarItem> item;
            // An arrow keeps its text at ".label" under its own path; any other label is looked up
            // among the selected data labels.
            if (target.arrow_path)
                item = make_toolbar_item(id, label, TextValue{*target.arrow_path + ".label", text});
            else
                item = data_label_text_item(*context.document, context.selected_keys, id, label, text);
            // Without an arrow or a usable data label the text is still shown, but cannot be
            // edited.
            section.items.push_back(item ? std::move(*item) : make_toolbar_item(id, std::move(label), EmptyValue{}));
        } else if (key == "displayType") {
            const Json* current = module_member(config, "displayType");
            ListValue list;
            std::string trigger;
            if (const Json* options = text_label_control_options(config, "displayType");
                options != nullptr && options->is_array())
                for (const Json& option : *options)
                    if (auto converted = label_parts_option(option)) {
                        // The index counts converted options, not the entries of the config, so an
                        // entry that label_parts_option rejects does not shift the selection.
                        if (!list.current && current != nullptr && current->is_string() &&
                            text_member_or(option, "value") == current->get_ref<const std::string&>()) {
                            list.current = list.options.size();
                            // The current option's short text goes on the button, which reads
                            // "Show" when there is none.
                            trigger = text_member_or(option, "triggerLabel");
                        }
                        list.options.push_back(std::move(*converted));
                    }
            const std::string path =
                target.arrow_path ? *target.arrow_path + ".labelParts" : std::string("annotations.dataLabels.labelParts");
            section.items.push_back(
                text_label_item(id, (trigger.empty() ? std::string("Show") : trigger) + " ▾", path, std::move(list), apply));
        } else {
            // Takes keys without a branch of their own, and also resetFontColor when the label has
            // no series type.
            section.items.push_back(make_toolbar_item(id, std::string(control_key_label(key)), EmptyValue{}));
        }
    }
    // Has to run after all items are made, since it replaces the actions set above. Only items
    // with something to write are changed, so inert ones keep their default action; the series
    // type goes along in the action's text.
    if (target.series_type)
        for (ToolbarItem& item : section.items)
            if (toolbar_action_has_value(item)) {
                item.action = ItemAction{};
                item.action.form = ItemActionForm::LineAreaDataLabel;
                item.action.text = *target.series_type;
            }
    return section;
}

}  // namespace kg::addin::toolbar
