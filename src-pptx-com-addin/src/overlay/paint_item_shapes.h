// The overlay model's paint items (a chart's blueprint, outlines) added to
// the window's paint list as toolkit shapes, with the area they cover grown
// into the list's bounds. Clipping figures and images are left out: the
// blueprint, the overlay's paint list and the previews drawn during a drag
// use neither.
#pragma once

#include <string>
#include <vector>

#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_items.h"

namespace kg::addin {

void add_paint_items(const std::vector<overlay::PaintItem>& items, OverlayPaint& out);

// The size of a pill's text (11 × scale, weight 600) as the window paints it.
double pill_label_text_width(const std::string& text, double scale);
double pill_label_text_height(double scale);

}  // namespace kg::addin
