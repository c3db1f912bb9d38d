/*
 * Converts colours between packed integers, straight floats and premultiplied floats, and combines
 * rectangles by their edges. Channels are clamped when alpha is multiplied in, divided out or
 * packed; unpacking takes the bytes as they are.
 */
#include "toolkit/geometry/geometry.h"

#include <cmath>

namespace kg::toolkit {
namespace {

// NaN needs its own test because std::clamp would pass it through to lround.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
std::uint32_t to_byte(float v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

Color Color::rgb(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

PremultipliedColor Color::premultiplied() const {
    const float alpha = clamp01(a);
    return {clamp01(r) * alpha, clamp01(g) * alpha, clamp01(b) * alpha, alpha};
}

Color PremultipliedColor::straight() const {
    // Written as a negation so that a NaN alpha, like zero or below, skips the division.
    if (!(a > 0)) return {0, 0, 0, 0};
    return {clamp01(r / a), clamp01(g / a), clamp01(b / a), clamp01(a)};
}

std::uint32_t PremultipliedColor::argb32() const {
    // Alpha is rounded first as the cap: 0.5 gives 128, so a red of 1.0 packs as 128.
    const std::uint32_t alpha = to_byte(a);
    // A colour channel never exceeds alpha in a premultiplied pixel.
    auto channel = [&](float v) { return std::min(to_byte(v), alpha); };
    return alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

PremultipliedColor PremultipliedColor::from_argb32(std::uint32_t pixel) {
    auto ch = [&](int shift) { return static_cast<float>((pixel >> shift) & 0xFF) / 255.0f; };
    return {ch(16), ch(8), ch(0), ch(24)};
}

Rect intersect(Rect a, Rect b) {
    const double l = std::max(a.left(), b.left()), t = std::max(a.top(), b.top());
    const double r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    // Spans 0 to 10 and 20 to 30 give left 20, width 0 rather than -10.
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}

Rect unite(Rect a, Rect b) {
    const double l = std::min(a.left(), b.left()), t = std::min(a.top(), b.top());
    const double r = std::max(a.right(), b.right()), btm = std::max(a.bottom(), b.bottom());
    return {l, t, r - l, btm - t};
}

}  // namespace kg::toolkit
