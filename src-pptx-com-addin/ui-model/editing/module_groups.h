// Choice items of the waterfall column controls, the column table and the
// quick style's preset colours: each with its id, label, the write it
// makes, the action it carries and whether it is the choice in force. The
// toolbar turns them into its own items (toolbar/toolbar_item.h).
#pragma once

#include <cstdint>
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
    waterfall_column_display, quick_style_font,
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

}  // namespace kg::addin
