/*
 * Half-open box test, so a point on the edge shared by two adjoining rectangles belongs to just
 * one of them.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/active_rect.h"

namespace kg::addin::overlay {

bool point_in_active_rect(bool shown, const std::optional<BoxF>& active, std::int32_t x, std::int32_t y) {
    if (!shown || !active) return false;
    const float fx = float(x), fy = float(y);
    return active->left <= fx && fx < active->right && active->top <= fy && fy < active->bottom;
}

}  // namespace kg::addin::overlay
