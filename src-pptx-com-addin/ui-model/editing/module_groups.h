// What the module toolbar shows and runs for one toolbar control: groups
// (a title and items), each item with its id, label, the write it makes and
// whether it is the choice in force. Controls become groups through the
// builder registered for their `type`; a type without one gives the
// generic group made from the control's key order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// A write an item makes when chosen.
struct ItemWrite {
    std::string path;
    Json value;
    friend bool operator==(const ItemWrite& a, const ItemWrite& b) {
        return a.path == b.path && strict_equal(a.value, b.value);
    }
};
// Nothing to write (shown disabled) or one write.
using ItemValue = std::variant<std::monostate, ItemWrite>;

// What choosing an item does, with its payload.
enum class ItemActionKind : std::uint8_t {
    plain, series_visibility, series_type, series_axis, legend_entry, series_colour, waterfall_column_type,
    waterfall_column_display,
};
struct ItemAction {
    ItemActionKind kind = ItemActionKind::plain;
    std::int64_t series = 0;            // the series kinds
    std::vector<std::int64_t> columns;  // the waterfall column kinds
    friend bool operator==(const ItemAction&, const ItemAction&) = default;
};

struct ModuleItem {
    std::string id;  // choice items: action id "." key; key-order items: type "." key
    std::string label;
    std::optional<std::string> action_id;
    ItemValue value;
    ItemAction action;
    bool checked = false;
    friend bool operator==(const ModuleItem&, const ModuleItem&) = default;
};

struct ModuleGroup {
    std::string title;
    std::vector<ModuleItem> items;
    friend bool operator==(const ModuleGroup&, const ModuleGroup&) = default;
};

// The builders of control types, by `type` (byte for byte).
using ControlBuilder = std::function<std::vector<ModuleGroup>(const Json& control)>;
using ControlBuilders = std::map<std::string, ControlBuilder, std::less<>>;

// The groups of one control: its type's builder (none, one or several
// groups), else one group titled with the control's label holding its
// key-order items.
std::vector<ModuleGroup> module_groups_of_control(const Json& control, const ControlBuilders& builders);
// One plain item per string of config.controls.keyOrder: id type "." key,
// labelled "Label", "Quick style", "Show", "Format", "Manage series" or the
// key itself.
std::vector<ModuleItem> key_order_items(const Json& control);

struct OptionSpec {
    std::string key;
    std::string label;
    Json value;
};
// One choice item per option; the current one is checked and writes nothing,
// the others write their value at `path`.
std::vector<ModuleItem> option_items_from_specs(std::vector<OptionSpec> options, std::optional<std::size_t> current,
                                                std::string_view path, std::string_view action_id,
                                                const ItemAction& action);
// One choice item per option row: checked when its `value` equals the
// config's `currentValue` (missing counts as null); labelled by its
// `tooltip`, else "Axis"; id action id "." the value when it is a string.
std::vector<ModuleItem> option_items_from_json(const std::vector<Json>& options, const Json& config,
                                               std::string_view path, std::string_view action_id,
                                               const ItemAction& action);

}  // namespace kg::addin
