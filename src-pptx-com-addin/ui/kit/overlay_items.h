// The overlay's paint items (outlines, blueprints, chart previews) as the
// kit's shapes, so that the kit painter draws them: the two lists have the
// same drawing commands, variant for variant.
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin::kit {

DrawList kit_shapes_of_paint_items(const std::vector<overlay::PaintItem>& items);

}  // namespace kg::addin::kit
