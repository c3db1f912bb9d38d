// The program's one colour: straight RGBA with each channel 0..1, and its
// premultiplied form for pixels.
#pragma once

#include <cstdint>

namespace kg {

struct PremultipliedColor;

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    // 0xRRGGBB with an alpha of 0..1.
    static Color rgb(std::uint32_t rgb, float alpha = 1.0f);
    PremultipliedColor premultiplied() const;
    friend bool operator==(const Color&, const Color&) = default;
};

// Premultiplied RGBA: each colour channel already multiplied by alpha.
struct PremultipliedColor {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    Color straight() const;
    // One 32-bit pixel of an ARGB32 image: alpha in the top byte, then red,
    // green, blue; each channel rounded to 0..255.
    std::uint32_t argb32() const;
    static PremultipliedColor from_argb32(std::uint32_t pixel);
    friend bool operator==(const PremultipliedColor&, const PremultipliedColor&) = default;
};

}  // namespace kg
