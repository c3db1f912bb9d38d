#include "toolkit/image/image.h"

#include <algorithm>

namespace kg::toolkit {

Image Image::filled(int width, int height, std::uint32_t fill) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    return image;
}

// Both conversions walk raw pointers, and opaque pixels (nearly all of a
// window's) only move their bytes: a window's screenshot is a million pixels
// or more, and the sanitized test build pays for every call in a loop.
void straight_rgba_row(const std::uint32_t* in, std::size_t n, std::uint8_t* o) {
    for (std::size_t i = 0; i < n; ++i, o += 4) {
        const std::uint32_t p = in[i];
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        if (a == 255) {
            o[0] = static_cast<std::uint8_t>(r);
            o[1] = static_cast<std::uint8_t>(g);
            o[2] = static_cast<std::uint8_t>(b);
        } else if (a == 0) {
            o[0] = o[1] = o[2] = 0;
        } else {
            // Rounded division, clamped: premultiplied channels never exceed alpha.
            const auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            o[0] = straight(r);
            o[1] = straight(g);
            o[2] = straight(b);
        }
        o[3] = static_cast<std::uint8_t>(a);
    }
}

std::vector<std::uint8_t> to_straight_rgba(const Image& image) {
    std::vector<std::uint8_t> out(image.pixels.size() * 4);
    straight_rgba_row(image.pixels.data(), image.pixels.size(), out.data());
    return out;
}

Image from_straight_rgba(int width, int height, const std::uint8_t* rgba) {
    Image image = Image::filled(width, height);
    std::uint32_t* out = image.pixels.data();
    const std::uint8_t* p = rgba;
    for (std::size_t i = 0, n = image.pixels.size(); i < n; ++i, p += 4) {
        const std::uint32_t a = p[3];
        std::uint32_t r = p[0], g = p[1], b = p[2];
        if (a != 255) {
            r = (r * a + 127) / 255;
            g = (g * a + 127) / 255;
            b = (b * a + 127) / 255;
        }
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return image;
}

}  // namespace kg::toolkit
