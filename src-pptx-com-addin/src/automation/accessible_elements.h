// The accessibility elements of the settings window: one per laid-out item,
// its rectangle moved to the screen (item DIPs × scale, not-a-number as 0,
// clamped to 32 bits and cut toward zero, plus the window's origin with
// 32-bit wrap-around), with the control type and states of its kind.
//
//   kind                 control type     toggle          selection
//   0 tab header         TabItem 50019    2 (none)        1 for the current tab, else 0
//   5 auto-update switch CheckBox 50002   the switch      2 (none)
//   8 setting switch     CheckBox 50002   the setting     2
//   other (9 Close ...)  Button 50000     2               2
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/src/overlay/kit_accessibility.h"

namespace kg::addin {

struct SettingsItem {
    std::string name;
    std::uint8_t kind = 0;
    std::uint8_t tab = 0;          // the tab a tab header selects
    std::size_t setting_row = 0;   // a setting switch's row
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // DIPs from the window's top-left corner
    bool enabled = true;
};

struct KitAccessibleElement {
    std::string name;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // screen pixels
    std::int32_t control_type = 0;
    bool enabled = true;
    std::uint8_t toggle_state = 2;     // 0 off, 1 on, 2 no toggle
    std::uint8_t selection_state = 2;  // 0 not selected, 1 selected, 2 not selectable
};

struct SettingsAccessContext {
    std::int32_t origin_left = 0, origin_top = 0;
    double scale = 1;
    std::uint8_t current_tab = 0;
    bool auto_update = false;
    std::vector<std::function<bool()>> setting_rows;  // each row's current value
};

std::vector<KitAccessibleElement> settings_accessible_elements(std::vector<SettingsItem> items,
                                                               const SettingsAccessContext& context);

// A kit window's elements: its root, the children in order and the one
// that has the keyboard focus.
struct KitAccessTree {
    KitAccessibleElement root;
    std::vector<KitAccessibleElement> children;
    std::optional<std::size_t> focused;
};
// The tree as the kit's UI Automation providers read it (names, screen
// boxes, control types, enabled, toggle and selection states, the focus).
AccessibilitySnapshot kit_accessibility_snapshot(const KitAccessTree& tree);

}  // namespace kg::addin
