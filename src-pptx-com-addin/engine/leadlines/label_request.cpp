#include "src-pptx-com-addin/engine/leadlines/label_request.h"

#include <algorithm>

namespace kg::chart {

std::optional<LabelPoint> clamp_into_box(LabelPoint point, const LabelBox& box) {
    // std::clamp needs lo <= hi; a NaN bound passes through unchanged.
    if (box.x1 < box.x0 || box.y1 < box.y0) return std::nullopt;
    return LabelPoint{std::clamp(point.x, box.x0, box.x1), std::clamp(point.y, box.y0, box.y1)};
}

bool box_contains(const LabelBox& box, LabelPoint point) {
    return box.x0 <= point.x && point.x <= box.x1 && box.y0 <= point.y && point.y <= box.y1;
}

}  // namespace kg::chart
