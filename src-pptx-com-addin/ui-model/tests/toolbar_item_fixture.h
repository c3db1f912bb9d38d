// What the toolbar tests read of an item.
#pragma once

#include <variant>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::testing {

// The written value of a fixed item, null for an inert one.
inline Json written(const toolbar::ToolbarItem& item) {
    const auto* fixed = std::get_if<toolbar::FixedValue>(&item.value);
    return fixed != nullptr ? fixed->value : Json(nullptr);
}

}  // namespace kg::addin::testing
