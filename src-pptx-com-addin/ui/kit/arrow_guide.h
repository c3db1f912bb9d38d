// The highlight of a difference or growth arrow and the two bars it joins:
// a glowing copy of its line with connectors and caps at the bars, and a
// dot at each attachment point (overlay pixels).
#pragma once

#include <optional>
#include <vector>

#include "src-pptx-com-addin/ui/kit/draw_list.h"

namespace kg::addin::kit {

struct ArrowGuide {
    DrawList shapes;  // the glowing path, then the two dots
    KitRect bounds;
};

// None when no polyline has two points, there is no bar, or an end finds
// no bar. `horizontal`: bars grow along x.
std::optional<ArrowGuide> arrow_attachment_guide(const std::vector<std::vector<KitPoint>>& polylines,
                                                 const std::vector<KitRect>& bars, bool horizontal, float u);

}  // namespace kg::addin::kit
