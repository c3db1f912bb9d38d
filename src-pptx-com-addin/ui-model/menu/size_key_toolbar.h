// The toolbar of the size key (the legend of bubble sizes) or one of its
// parts: the size-key panel's config for that part, the font control of its
// text and, where values are shown, the size key's number format. Pure reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

struct SizeKeyState {
    std::string mode;         // "compact" or "wide"
    std::string orientation;  // "vertical" or "horizontal"
    const Json* size_key = nullptr;
    std::string size_title;
    std::string title_position;  // "beside" or "above"
    std::vector<std::string> circle_value_texts;
    std::string label_position;  // "leader", "below" or "beside"
    const Json* circles = nullptr;
};

// The fourteen members of the "sizeKey" control's config for the part
// ("title", "labels", "circles" or "key").
Json size_key_control_config(const SizeKeyState& state, std::string_view part);

// One to three controls in display order.
std::vector<Json> size_key_toolbar(const MenuContext& context);

}  // namespace kg::addin::menu
