// The kit's draw list: what the add-in's own windows (kit menus, dropdowns,
// panels, the module toolbar) draw, as an ordered list of shapes in window
// pixels, each painted over the ones before it; the colour theme layout
// code reads its colours from; the metric rules of the interface scale.
//
// Metrics are design pixels at 96 dpi times the scale s:
//   | what                                  | rule                |
//   | lengths on the pixel grid             | round(n·s)          |
//   | hairlines (borders, dividers)         | max(round(s), 1)    |
//   | font sizes, letter spacing, radii     | n·s, unrounded      |
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"

namespace kg::addin::kit {

using toolbar::IconId;
using toolbar::KitColor;

using KitPoint = kg::PointF;
using KitRect = kg::BoxF;

struct RectShape {
    std::optional<KitColor> fill;
    KitRect rect;
    KitColor stroke;
    float stroke_width = 0;
    friend bool operator==(const RectShape&, const RectShape&) = default;
};
struct CircleShape {
    KitColor fill, stroke;
    float cx = 0, cy = 0, r = 0, stroke_width = 0;
    friend bool operator==(const CircleShape&, const CircleShape&) = default;
};
// White text of 11 × unit at weight 600 on a tag 14 × unit wider and
// 6 × unit taller than the text, corners of 4 × unit, at (x, y).
struct BadgeShape {
    std::string text;
    KitColor fill;
    float x = 0, y = 0, unit = 1;
    friend bool operator==(const BadgeShape&, const BadgeShape&) = default;
};
struct PolygonShape {
    std::vector<KitPoint> points;
    KitColor stroke;
    std::optional<KitColor> fill;
    float stroke_width = 0;
    friend bool operator==(const PolygonShape&, const PolygonShape&) = default;
};
struct Glow {
    KitColor color;
    float size = 0;
    friend bool operator==(const Glow&, const Glow&) = default;
};
struct PathShape {
    std::vector<std::vector<KitPoint>> figures;
    std::optional<Glow> glow;
    KitColor stroke;
    float stroke_width = 0;
    bool closed = false;
    friend bool operator==(const PathShape&, const PathShape&) = default;
};
struct InnerOutlineShape {
    std::vector<std::vector<KitPoint>> figures;
    KitColor stroke, glow_color;
    float glow_base_width = 0, glow_size = 0, stroke_width = 0;
    friend bool operator==(const InnerOutlineShape&, const InnerOutlineShape&) = default;
};
struct RoundRectShape {
    std::optional<KitColor> fill, stroke;
    float stroke_width = 0;
    KitRect rect;
    float radius = 0;
    friend bool operator==(const RoundRectShape&, const RoundRectShape&) = default;
};
// One line of text: top = y + (box height − text height)/2; x is the left
// edge, or the centre when centred. Spaced text adds letter spacing; font
// text names its family ("Segoe UI" when none).
struct TextShape {
    std::string text;
    KitColor color;
    float x = 0, y = 0, box_height = 0, size = 12;
    std::uint32_t weight = 400;
    float letter_spacing = 0;          // spaced text only
    std::optional<std::string> family; // font text only
    bool centred = false;
    enum class Form : std::uint8_t { Plain, Spaced, Font } form = Form::Plain;
    friend bool operator==(const TextShape&, const TextShape&) = default;
};
struct RectSetShape {
    std::vector<KitRect> rects;
    std::optional<KitColor> stroke;
    float stroke_width = 0;
    std::optional<KitColor> fill;
    friend bool operator==(const RectSetShape&, const RectSetShape&) = default;
};
struct VerticalTextShape {
    std::string text;
    KitColor color;
    float cx = 0, cy = 0;
    friend bool operator==(const VerticalTextShape&, const VerticalTextShape&) = default;
};
// Premultiplied BGRA, rows of width × 4 bytes; shared with the icon cache.
struct BitmapPixels {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> bgra;
};
struct BitmapShape {
    std::shared_ptr<const BitmapPixels> pixels;
    KitRect dest;
    friend bool operator==(const BitmapShape&, const BitmapShape&) = default;
};

// The variant's index is the shape's tag: Rect 0, Circle 1, Badge 2,
// Polygon 3, Path 4, InnerOutline 5, RoundRect 6, Text 7 (and Spaced 8,
// Font 9 by form), RectSet 10, VerticalText 11, Bitmap 12 (index 10).
using KitShape = std::variant<RectShape, CircleShape, BadgeShape, PolygonShape, PathShape, InnerOutlineShape,
                              RoundRectShape, TextShape, RectSetShape, VerticalTextShape, BitmapShape>;
using DrawList = std::vector<KitShape>;

// 35 colour slots (see default_theme) and whether popups cast soft shadows.
struct OverlayTheme {
    std::array<KitColor, 35> slots;
    bool soft_shadows = true;
    const KitColor& operator[](std::size_t slot) const { return slots[slot]; }
};
// The theme without a host colour source.
const OverlayTheme& default_theme();
// The theme of the next paint: built from the system's high-contrast
// colours while high contrast is on (no soft shadows), else the built-in
// one. Every kit window fetches it for each paint.
OverlayTheme current_kit_theme();

// ---- Scale rules ----
inline double round_half_away(double x) { return std::round(x); }
inline double grid(double n, double s) { return std::round(n * s); }
inline double hairline(double s) { return std::max(std::round(s), 1.0); }

// Width of one line of text in pixels at a font size and weight.
using MeasureText = std::function<double(std::string_view text, double size, std::uint32_t weight)>;

// Icons: an icon's width over its height (1 when unknown), its raster at a
// pixel height in a tint (none: no bitmap is emitted), and the height its
// own SVG declares in design pixels (16 when it declares none).
struct IconSource {
    std::function<double(IconId)> aspect;
    std::function<std::shared_ptr<const BitmapPixels>(IconId, std::uint32_t height, KitColor tint)> rasterize;
    std::function<double(IconId)> nominal_height;
};
// Raster sizes of an icon: height round(n·s), width max(round(aspect × height), 1).
std::uint32_t icon_raster_height(double n, double s);
std::uint32_t icon_raster_width(double aspect, std::uint32_t height);

// A bitmap entry for an icon at (x, y) of a raster height, when it rasterizes.
void push_icon(DrawList& out, const IconSource& icons, IconId id, std::uint32_t height, KitColor tint, double x,
               double y);

}  // namespace kg::addin::kit
