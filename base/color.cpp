/*
 * Converts colours between straight, premultiplied and 32-bit pixel form. Channels are clamped
 * when they change form or become bytes, while unpacked bytes are simply divided by 255.
 */
#include "base/color.h"

#include <algorithm>
#include <cmath>

namespace kg {
namespace {

// NaN needs its own test: std::clamp would pass it through, and lround has no defined result for
// it.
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
    // Written as a negation so that a NaN alpha also gives transparent black instead of reaching
    // the divisions.
    if (!(a > 0)) return {0, 0, 0, 0};
    return {clamp01(r / a), clamp01(g / a), clamp01(b / a), clamp01(a)};
}

std::uint32_t PremultipliedColor::argb32() const {
    const std::uint32_t alpha = to_byte(a);
    // A colour channel never exceeds alpha in a premultiplied pixel.
    auto channel = [&](float v) { return std::min(to_byte(v), alpha); };
    // With r 0.8 and a 0.5, red rounds to 204 and is lowered to alpha's 128.
    return alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

PremultipliedColor PremultipliedColor::from_argb32(std::uint32_t pixel) {
    auto ch = [&](int shift) { return static_cast<float>((pixel >> shift) & 0xFF) / 255.0f; };
    return {ch(16), ch(8), ch(0), ch(24)};
}

}  // namespace kg
