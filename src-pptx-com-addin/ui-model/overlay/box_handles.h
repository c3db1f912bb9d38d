// The eight handles of a selected chart's frame: four corners and the four
// side middles, placed on a box and carried to the overlay's screen through
// the view's scale and offset.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kg::addin::overlay {

struct BoxRect {
    double x = 0, y = 0, width = 0, height = 0;  // y grows downwards
    friend bool operator==(const BoxRect&, const BoxRect&) = default;
};
struct BoxView {
    double sx = 1, sy = 1, ox = 0, oy = 0;  // screen = box × scale + offset
};

// Codes: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 top
// middle, 5 bottom middle, 6 left middle, 7 right middle.
struct BoxHandle {
    std::string element_id;
    BoxRect element_box;  // the chart's own box, as the caller gives it
    double x = 0, y = 0;  // the handle's centre on the screen
    bool active = false;
    std::uint8_t code = 0;
};

// The codes in the order the frame's handles are collected: 0 to 7, one a
// byte from the lowest.
inline constexpr std::uint64_t kFrameHandleCodes = 0x0706050403020100ull;

// One handle per code byte, lowest first, placed on `box`; a code above 7
// sits at the bottom-right corner.
std::array<BoxHandle, 8> box_handles(std::uint64_t codes, const BoxRect& box, const std::string& element_id,
                                     const BoxRect& element_box, const BoxView& view);

}  // namespace kg::addin::overlay
