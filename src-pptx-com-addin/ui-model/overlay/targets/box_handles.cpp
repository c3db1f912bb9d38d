/*
 * Turns eight packed codes into handle centres in one pass: byte i picks a point on the box, and
 * the view then carries that point to the overlay.
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/box_handles.h"

namespace kg::addin::overlay {

std::array<BoxHandle, 8> box_handles(std::uint64_t codes, const chart::Rect& box, const std::string& element_id,
                                     const chart::Rect& element_box, const OverlayView& view) {
    std::array<BoxHandle, 8> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(codes >> (8 * i));
        // Bottom-right is the starting point and the tests below move it; code 5 changes only px,
        // to the middle of the bottom side.
        double px = box.x + box.width, py = box.y + box.height;
        if (c == 0 || c == 2 || c == 6) px = box.x;
        if (c == 4 || c == 5) px = box.x + box.width * 0.5;
        if (c == 0 || c == 1 || c == 4) py = box.y;
        if (c == 6 || c == 7) py = box.y + box.height * 0.5;
        const OverlayPoint at = view.to_px({px, py});
        out[i] = BoxHandle{element_id, element_box, at.x, at.y, false, c};
    }
    return out;
}

}  // namespace kg::addin::overlay
