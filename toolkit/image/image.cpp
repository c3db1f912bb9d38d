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

std::vector<std::uint8_t> to_straight_rgba(const Image& image) {
    std::vector<std::uint8_t> out(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        const std::uint32_t a = p >> 24;
        std::uint32_t rgb[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
        for (int k = 0; k < 3; ++k) {
            // Rounded division, clamped: premultiplied channels never exceed alpha.
            out[i * 4 + k] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (rgb[k] * 255 + a / 2) / a));
        }
        out[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

Image from_straight_rgba(int width, int height, const std::uint8_t* rgba) {
    Image image = Image::filled(width, height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t a = rgba[i * 4 + 3];
        auto pm = [&](std::uint32_t c) { return (c * a + 127) / 255; };
        image.pixels[i] = a << 24 | pm(rgba[i * 4]) << 16 | pm(rgba[i * 4 + 1]) << 8 | pm(rgba[i * 4 + 2]);
    }
    return image;
}

}  // namespace kg::toolkit
