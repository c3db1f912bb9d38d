#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace kg::addin::overlay {

PaintColour paint_colour(std::uint32_t rgb, float alpha) {
    return PaintColour::rgb(rgb, alpha);
}

void grow_dirty_rect(DirtyRect& rect, double left, double top, double right, double bottom, double margin) {
    const DirtyRect box{saturating_cast<std::int32_t>(std::floor(left - margin)), saturating_cast<std::int32_t>(std::floor(top - margin)),
                        saturating_cast<std::int32_t>(std::ceil(right + margin)), saturating_cast<std::int32_t>(std::ceil(bottom + margin))};
    if (rect.empty()) {
        rect = box;
        return;
    }
    if (box.empty()) return;
    rect = {std::min(rect.left, box.left), std::min(rect.top, box.top), std::max(rect.right, box.right),
            std::max(rect.bottom, box.bottom)};
}

}  // namespace kg::addin::overlay
