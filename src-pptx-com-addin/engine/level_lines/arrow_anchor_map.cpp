/*
 * Looks up the anchor an arrow end attaches to, and turns canvas boxes into the oriented frame
 * those anchors use.
 */
#include "src-pptx-com-addin/engine/level_lines/arrow_anchor_map.h"

namespace kg::chart {

const ArrowAnchor* find_arrow_anchor(const ArrowAnchorMap& map, std::uint64_t category, bool by_row,
                                     std::uint64_t row) {
    const ArrowAnchor* first = nullptr;
    for (const ArrowAnchor& a : map.anchors) {
        if (a.obstacle_only || a.category != category) continue;
        if (!map.clustered) return &a;
        if (by_row) {
            if (a.kind == 1 && a.row == row) return &a;
            continue;
        }
        if (a.kind != 1) return &a;
        if (!first) first = &a;
    }
    return by_row ? nullptr : first;
}

Rect oriented_box(const Rect& canvas, bool horizontal) {
    if (!horizontal) return canvas;
    // A box with x 10 and width 30 gets value coordinate -40, so its right edge, the larger value,
    // becomes its top.
    return {canvas.y, -(canvas.x + canvas.width), canvas.height, canvas.width};
}

}  // namespace kg::chart
