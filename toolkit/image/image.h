// An ARGB32 premultiplied image: one 32-bit pixel per point, alpha in the
// top byte, then red, green and blue, rows top-down with no padding. On a
// little-endian machine the bytes run B, G, R, A: the premultiplied BGRA of
// a layered window's frame and the pixel format Cairo paints into.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/geometry/geometry.h"

namespace kg::toolkit {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row after row

    // A width x height image filled with `fill`; none for negative sizes.
    static Image filled(int width, int height, std::uint32_t fill = 0);
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The bytes of the pixels in memory order (B, G, R, A on little endian).
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels.data()); }
    friend bool operator==(const Image&, const Image&) = default;
};

// Bounds every reader of image files applies before it allocates pixels.
struct ImageLimits {
    int max_width = 16384;
    int max_height = 16384;
    std::uint64_t max_pixels = 64ull << 20;  // 64 Mi pixels (256 MiB decoded)
    std::uint64_t max_file_bytes = 64ull << 20;
};

// Straight RGBA bytes (R, G, B, A per pixel) of an image, and back; used at
// the boundaries that speak straight alpha (PNG files, screenshots).
std::vector<std::uint8_t> to_straight_rgba(const Image& image);
// `n` premultiplied pixels from `in` as straight RGBA bytes into `out`
// (4 * n bytes), rounded as to_straight_rgba rounds them.
void straight_rgba_row(const std::uint32_t* in, std::size_t n, std::uint8_t* out);
Image from_straight_rgba(int width, int height, const std::uint8_t* rgba);

}  // namespace kg::toolkit
