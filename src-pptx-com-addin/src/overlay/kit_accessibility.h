// What screen readers see of the add-in's own windows, which draw
// everything themselves: a window registers a source of its accessibility
// snapshot (its name, its items with their boxes and states, the focused
// item), and the UI Automation providers it hands out for WM_GETOBJECT ask
// that source afresh on every call, so their answers always match the
// screen. Activating an item (invoke, toggle, select) posts WM_APP+75 with
// the item's index to the window. One registry per thread (the windows'
// own UI thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/uia.h"
#include "platform/window/windows.h"

namespace kg::addin {

struct AccessibilityNode {
    std::string name;
    platform::window::Rect rect;  // screen pixels, right and bottom exclusive
    std::int32_t control_type = platform::window::UIA_ButtonControlTypeId;
    bool enabled = true;
    std::uint8_t toggle = 2;    // 0 off, 1 on, 2 no toggle
    std::uint8_t selected = 2;  // 0 no, 1 yes, 2 no selection item
};

struct AccessibilitySnapshot {
    std::optional<std::size_t> focused;
    std::string name;
    std::vector<AccessibilityNode> nodes;
    std::int32_t control_type = platform::window::UIA_PaneControlTypeId;
};

using AccessibilitySource = std::function<AccessibilitySnapshot()>;
// Registers (replacing) or, with an empty source, drops the window's source.
void register_accessibility_source(platform::window::Hwnd window, AccessibilitySource source);
// The window's snapshot now; none without a registration.
std::optional<AccessibilitySnapshot> accessibility_snapshot(platform::window::Hwnd window);

// A new root provider for the window (WM_GETOBJECT's answer).
std::shared_ptr<platform::window::UiaProvider> make_kit_root_provider(platform::window::Hwnd window);
// A new element provider for an item of the window (focus events).
std::shared_ptr<platform::window::UiaProvider> make_kit_element_provider(platform::window::Hwnd window,
                                                                          std::size_t index);

}  // namespace kg::addin
