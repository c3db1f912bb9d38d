// Points, sizes and rectangles in float pixels (x to the right, y down), and
// the two colour forms the toolkit uses: straight RGBA for callers and
// premultiplied RGBA for pixels.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kg::toolkit {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool empty() const { return !(width > 0) || !(height > 0); }
    bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
    // Grown by d on every side (shrunk when d is negative, never below empty).
    Rect inflated(double d) const {
        return {x - d, y - d, std::max(0.0, width + 2 * d), std::max(0.0, height + 2 * d)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The overlap of two rectangles (empty when they do not meet) and the
// smallest rectangle around both.
Rect intersect(Rect a, Rect b);
Rect unite(Rect a, Rect b);

// Corner radii of a rounded rectangle, clockwise from the top left.
struct CornerRadii {
    double top_left = 0;
    double top_right = 0;
    double bottom_right = 0;
    double bottom_left = 0;
    static CornerRadii all(double r) { return {r, r, r, r}; }
    friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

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

}  // namespace kg::toolkit
