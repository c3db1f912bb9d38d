/*
 * Turns the settings window's laid-out items into accessibility elements with screen rectangles,
 * and flattens a kit window's element tree into the snapshot form. Both functions keep the order
 * of their input and hold no state between calls.
 */
#include "src-pptx-com-addin/src/automation/accessible_elements.h"

#include <cmath>

#include "base/numbers.h"

namespace kg::addin {

namespace {

constexpr std::int32_t kTabItem = 50019, kCheckBox = 50002, kButton = 50000;

std::int32_t to_screen(double dips, double scale, std::int32_t origin) {
    const double scaled = dips * scale;
    // Not-a-number is caught before the cast. For example, 10.7 DIPs at scale 1.5 is 16.05, cut to
    // 16; with an origin of 100 the result is 116.
    const std::int32_t px = std::isnan(scaled) ? 0 : saturating_cast<std::int32_t>(scaled);
    // Added as unsigned because signed overflow is undefined in C++.
    return std::int32_t(std::uint32_t(px) + std::uint32_t(origin));  // wraps as 32-bit arithmetic does
}

}  // namespace

std::vector<KitAccessibleElement> settings_accessible_elements(std::vector<SettingsItem> items,
                                                               const SettingsAccessContext& c) {
    std::vector<KitAccessibleElement> out;
    out.reserve(items.size());
    for (SettingsItem& item : items) {
        KitAccessibleElement e;
        // The items were taken by value, so their names can be moved out.
        e.name = std::move(item.name);
        e.enabled = item.enabled;
        e.left = to_screen(item.x0, c.scale, c.origin_left);
        e.top = to_screen(item.y0, c.scale, c.origin_top);
        e.right = to_screen(item.x1, c.scale, c.origin_left);
        e.bottom = to_screen(item.y1, c.scale, c.origin_top);
        switch (item.kind) {
            case 0:
                e.control_type = kTabItem;
                e.selection_state = item.tab == c.current_tab ? 1 : 0;
                break;
            case 5:
                e.control_type = kCheckBox;
                e.toggle_state = c.auto_update ? 1 : 0;
                break;
            case 8: {
                e.control_type = kCheckBox;
                // The order of the tests matters: the row must be in range before it is indexed,
                // and the function non-empty before it is called, since calling an empty
                // std::function throws. A row failing either test reads as off.
                const bool on = item.setting_row < c.setting_rows.size() && c.setting_rows[item.setting_row] &&
                                c.setting_rows[item.setting_row]();
                e.toggle_state = on ? 1 : 0;
                break;
            }
            // Toggle and selection keep their default of 2, "none".
            default:
                e.control_type = kButton;
                break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

AccessibilitySnapshot kit_accessibility_snapshot(const KitAccessTree& tree) {
    AccessibilitySnapshot out;
    out.name = tree.root.name;
    out.control_type = tree.root.control_type;
    // The focus is an index into the children. It stays right because the loop below appends one
    // node per child in the same order.
    out.focused = tree.focused;
    for (const KitAccessibleElement& e : tree.children) {
        AccessibilityNode node;
        node.name = e.name;
        node.rect = platform::window::Rect{e.left, e.top, e.right, e.bottom};
        node.control_type = e.control_type;
        node.enabled = e.enabled;
        node.toggle = e.toggle_state;
        node.selected = e.selection_state;
        out.nodes.push_back(std::move(node));
    }
    return out;
}

}  // namespace kg::addin
