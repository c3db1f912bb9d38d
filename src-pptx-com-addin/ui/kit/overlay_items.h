// The overlay's paint items (outlines, blueprints, chart previews, pills,
// handles) painted as the kit paints: each item becomes kit shapes here,
// variant for variant, and those become the toolkit's paint list in the
// kit's one conversion (`kit_painter.h`), so the overlay window, the kit's
// windows and their test pictures go through one converter and one
// renderer.
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/paint/paint_list.h"

namespace kg::addin::kit {

DrawList kit_shapes_of_paint_items(const std::vector<overlay::PaintItem>& items);

// The toolkit paint list of the items, in the same pixels (texts laid out
// with `fonts`; without fonts see `to_paint_list`).
toolkit::PaintList overlay_paint_list(const std::vector<overlay::PaintItem>& items, toolkit::FontSet* fonts);

}  // namespace kg::addin::kit
