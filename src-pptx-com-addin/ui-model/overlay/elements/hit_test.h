// Which chart element lies under the pointer: a containment test on the
// element's real shape (hit line, polygon, or its box widened to at least
// 4 units), a priority group per element, and the one winner among all
// elements under a point, mapped from label backgrounds and direct-label
// leaders to the label the user means. Points are in drawing units.
#pragma once

#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

bool element_contains_point(double x, double y, const OverlayElement& element);
// 0 to 3; lower groups win.
int hit_group(const OverlayElement& element);
// The chosen element of the list, or null; "frame" is never chosen.
const OverlayElement* element_at_point(const std::vector<OverlayElement>& elements, double x, double y);

}  // namespace kg::addin::overlay
