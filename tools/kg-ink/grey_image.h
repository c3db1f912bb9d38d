// A grey picture read from a PGM file (binary P5 or plain P2, 8-bit).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kg::cli {

struct GreyImage {
    std::size_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 0 black, 255 white
    std::uint8_t at(std::size_t x, std::size_t y) const { return pixels[y * width + x]; }
};

// At most 2^26 pixels; a damaged or truncated file gives bad_image.
Result<GreyImage> read_pgm(std::string_view bytes);

// The part of `image` at x, y of w x h; bad_crop when it does not lie inside.
Result<GreyImage> crop(const GreyImage& image, std::size_t x, std::size_t y, std::size_t w, std::size_t h);

}  // namespace kg::cli
