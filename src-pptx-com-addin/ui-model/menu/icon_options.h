// Option objects of controls whose choices the toolbar draws as icons: marker
// shapes, axis and other two-way choices, and axis-label positions. Pure
// makers; the objects go straight into a control's "options" array.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"

namespace kg::addin::menu {

// {"value": name, "label": "svg"} per shape name.
Json marker_shape_options(const std::vector<std::string_view>& names);
// {"value", "icon": "svg", "tooltip"} per (value, tooltip).
Json axis_choice_options(const std::vector<std::pair<std::string_view, std::string_view>>& entries);
struct LabelPositionEntry {
    std::string_view label, position, tooltip;
};
// {"value": label, "text": label, "icon": "svg", "tooltip"} per entry: the
// display label, not the stored position word.
Json label_position_options(const std::vector<LabelPositionEntry>& entries);

}  // namespace kg::addin::menu
