// The section of one CAGR, difference or level arrow (module "arrow"):
// label shape buttons, label content, line colour and style, and a
// "Reverse" button that writes the arrow back with its ends swapped.
#pragma once

#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// Items write under "annotations.<cagrs|levelArrows|differenceArrows>.<id>"
// (config.isCAGR, config.isLevel, config.arrowID); no items without an id.
ItemSection arrow_control(const Json& module, const ToolbarViewContext& context);
// The arrow with its ends swapped: a level arrow's two anchor points in
// the other order, a CAGR or difference arrow's start and end columns and
// series exchanged (an absent end becomes null). None when the arrow is not
// an object or a level arrow has not exactly two anchor points.
std::optional<Json> reversed_arrow(const Json* arrow, bool level);

}  // namespace kg::addin::toolbar
