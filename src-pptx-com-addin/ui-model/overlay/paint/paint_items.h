// The overlay's paint items: one drawing command each, in window pixels,
// painted in order by the window's kit painter; and the dirty rectangle,
// the union of everything a frame painted. Colours are straight RGBA in 0
// to 1; texts lie on one line in the kit's font unless a family is named.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/color.h"
#include "base/geometry.h"

namespace kg::addin::overlay {

using PaintColour = kg::Color;
// 0xRRGGBB with an alpha.
PaintColour paint_colour(std::uint32_t rgb, float alpha = 1);

using PaintPoint = kg::PointF;
using PaintRect = kg::BoxF;
using PaintPath = std::vector<PaintPoint>;

// Fills when `fill`; always strokes, centred on the edge.
struct RectItem {
    bool fill = false;
    PaintColour fill_colour, stroke_colour;
    PaintRect rect;
    float stroke_width = 0;
    friend bool operator==(const RectItem&, const RectItem&) = default;
};
// Fills the circle; strokes it at radius − width / 2.
struct CircleItem {
    PaintColour fill_colour, stroke_colour;
    PaintPoint centre;
    float radius = 0, stroke_width = 0;
    friend bool operator==(const CircleItem&, const CircleItem&) = default;
};
// White text of size 11 × scale on a rounded pill of `background`.
struct PillLabelItem {
    std::string text;
    PaintColour background;
    PaintPoint origin;
    float scale = 1;
    friend bool operator==(const PillLabelItem&, const PillLabelItem&) = default;
};
struct PolygonItem {
    PaintPath points;
    PaintColour stroke_colour;
    bool fill = false;
    PaintColour fill_colour;
    float stroke_width = 0;
    friend bool operator==(const PolygonItem&, const PolygonItem&) = default;
};
// Round caps and joins; with `glow`, five wider strokes of a fifth of the
// glow colour's alpha first (w + 4g down to w + 0.8g).
struct PolylineItem {
    std::vector<PaintPath> paths;
    bool glow = false;
    PaintColour glow_colour;
    float glow_spread = 0;
    PaintColour stroke_colour;
    float stroke_width = 0;
    bool closed = false;
    friend bool operator==(const PolylineItem&, const PolylineItem&) = default;
};
// Closed figures that clip what follows to their inside: a glow of
// `glow_width`, then the outline at twice `stroke_width`, so that only its
// inner half shows.
struct InsetPolygonItem {
    std::vector<PaintPath> polygons;
    PaintColour stroke_colour, glow_colour;
    float glow_width = 0, glow_spread = 0, stroke_width = 0;
    friend bool operator==(const InsetPolygonItem&, const InsetPolygonItem&) = default;
};
struct RoundRectItem {
    bool fill = false;
    PaintColour fill_colour;
    bool stroke = false;
    PaintColour stroke_colour;
    float stroke_width = 0;
    PaintRect rect;
    float radius = 0;
    friend bool operator==(const RoundRectItem&, const RoundRectItem&) = default;
};
struct TextItem {
    std::string text;
    PaintColour colour;
    float x = 0, y = 0, box_height = 0, font_size = 0;
    std::uint32_t weight = 400;
    bool centre_x = false;
    friend bool operator==(const TextItem&, const TextItem&) = default;
};
struct SpacedTextItem {
    std::string text;
    PaintColour colour;
    float x = 0, y = 0, box_height = 0, font_size = 0;
    std::uint32_t weight = 400;
    float letter_spacing = 0;
    bool centre_x = false;
    friend bool operator==(const SpacedTextItem&, const SpacedTextItem&) = default;
};
struct FontTextItem {
    std::string text, family;
    PaintColour colour;
    float x = 0, y = 0, box_height = 0, font_size = 0;
    std::uint32_t weight = 400;
    bool centre_x = false;
    friend bool operator==(const FontTextItem&, const FontTextItem&) = default;
};
struct RectSetItem {
    std::vector<PaintRect> rects;
    bool stroke = false;
    PaintColour stroke_colour;
    float stroke_width = 0;
    bool fill = false;
    PaintColour fill_colour;
    friend bool operator==(const RectSetItem&, const RectSetItem&) = default;
};
// Reads from bottom to top, centred on `centre`.
struct VerticalTextItem {
    std::string text;
    PaintColour colour;
    PaintPoint centre;
    float font_size = 0;
    std::uint32_t weight = 400;
    friend bool operator==(const VerticalTextItem&, const VerticalTextItem&) = default;
};
// Premultiplied BGRA pixels scaled into `rect`.
struct ImageItem {
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;
    PaintRect rect;
    std::uint32_t width = 0, height = 0;
    friend bool operator==(const ImageItem&, const ImageItem&) = default;
};

using PaintItem = std::variant<RectItem, CircleItem, PillLabelItem, PolygonItem, PolylineItem, InsetPolygonItem,
                               RoundRectItem, TextItem, SpacedTextItem, FontTextItem, RectSetItem, VerticalTextItem,
                               ImageItem>;

// Window pixels; empty when left >= right or top >= bottom.
using DirtyRect = kg::BoxI;
// Grows the rectangle by the box (left, top, right, bottom) widened by
// `margin`: floor of the near sides, ceiling of the far ones, saturated to
// 32 bits (NaN gives 0). An empty rectangle becomes the box; an empty box
// changes nothing.
void grow_dirty_rect(DirtyRect& rect, double left, double top, double right, double bottom, double margin);

}  // namespace kg::addin::overlay
