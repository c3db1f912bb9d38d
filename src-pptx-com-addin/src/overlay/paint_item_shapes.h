// The overlay model's paint items (a chart's blueprint, outlines) added to
// the window's paint list as toolkit shapes, with the area they cover grown
// into the list's bounds. Clipping figures and images are left out: the
// blueprint, the overlay's paint list and the previews drawn during a drag
// use neither.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin {

// Pills' texts are measured with the painter when there is one.
void add_paint_items(const std::vector<overlay::PaintItem>& items, OverlayPaint& out,
                     toolkit::Renderer* painter = nullptr);

// The size of a pill's text (11 × scale, weight 600) as the painter lays it
// out; without one, the engine's width (a little wider for the weight).
std::pair<double, double> pill_label_text_size(const std::string& text, double scale, toolkit::Renderer* painter);

}  // namespace kg::addin
