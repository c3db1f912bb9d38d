// The eight handles of a selected chart's frame: four corners and the four
// side middles, placed on a box and carried to the overlay's screen through
// the view's scale and offset.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"

namespace kg::addin::overlay {

// Codes: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 top
// middle, 5 bottom middle, 6 left middle, 7 right middle.
struct BoxHandle {
    std::string element_id;
    chart::Rect element_box;  // the chart's own box, as the caller gives it
    double x = 0, y = 0;  // the handle's centre on the screen
    bool active = false;
    std::uint8_t code = 0;
};

// The codes in the order the frame's handles are collected: 0 to 7, one a
// byte from the lowest.
inline constexpr std::uint64_t kFrameHandleCodes = 0x0706050403020100ull;

// One handle per code byte, lowest first, placed on `box`; a code above 7
// sits at the bottom-right corner. Boxes are slide points (y grows
// downwards); the view carries them to overlay pixels.
std::array<BoxHandle, 8> box_handles(std::uint64_t codes, const chart::Rect& box, const std::string& element_id,
                                     const chart::Rect& element_box, const OverlayView& view);

}  // namespace kg::addin::overlay
