// The drawing primitives of a sheet chart or sparkline and the painter that
// collects them. Coordinates are 32-bit floats in points of the chart's own
// space (origin top-left, y downwards). Colours are RGBA bytes with red in
// the lowest byte, not premultiplied; consumers premultiply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/geometry.h"

namespace kg::sheet::chart {

using ChartColor = std::uint32_t;

// 0xRRGGBB written as it reads, stored with red in the lowest byte, opaque.
constexpr ChartColor rgb(std::uint32_t rrggbb, std::uint8_t alpha = 255) {
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16) |
           (static_cast<std::uint32_t>(alpha) << 24);
}
constexpr std::uint8_t red_of(ChartColor c) { return c & 0xFF; }
constexpr std::uint8_t green_of(ChartColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blue_of(ChartColor c) { return (c >> 16) & 0xFF; }
constexpr std::uint8_t alpha_of(ChartColor c) { return (c >> 24) & 0xFF; }
constexpr ChartColor with_alpha(ChartColor c, std::uint8_t alpha) {
    return (c & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
}

// The colours every chart kind shares.
inline constexpr ChartColor kWhite = rgb(0xFFFFFF);
inline constexpr ChartColor kBorderGrey = rgb(0xD9D9D9);    // chart border, gridlines
inline constexpr ChartColor kAxisGrey = rgb(0xBFBFBF);      // axis lines, connectors
inline constexpr ChartColor kTextGrey = rgb(0x595959);      // ordinary texts
inline constexpr ChartColor kDarkText = rgb(0x262626);      // text on light fills
inline constexpr ChartColor kStockGrey = rgb(0x404040);     // stock lines and bodies
inline constexpr ChartColor kIncreaseGreen = rgb(0x3E9B5F);
inline constexpr ChartColor kDecreaseRed = rgb(0xD64F45);

struct ChartPoint {
    float x = 0, y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};
struct ChartStroke {
    ChartColor color = 0;
    float width = 1;
    friend bool operator==(const ChartStroke&, const ChartStroke&) = default;
};

struct RectShape {
    std::optional<ChartStroke> stroke;
    float x = 0, y = 0, w = 0, h = 0;
    float radius = 0;
    std::optional<ChartColor> fill;
    friend bool operator==(const RectShape&, const RectShape&) = default;
};
struct PolylineShape {
    std::vector<ChartPoint> points;
    ChartColor color = 0;
    float width = 1;
    bool dashed = false;
    friend bool operator==(const PolylineShape&, const PolylineShape&) = default;
};
struct PolygonShape {
    std::vector<ChartPoint> points;  // closed implicitly
    std::optional<ChartStroke> stroke;
    ChartColor fill = 0;
    friend bool operator==(const PolygonShape&, const PolygonShape&) = default;
};
// Angles in radians, clockwise from 12 o'clock: the point at angle a and
// radius r is (cx + r sin a, cy - r cos a).
struct SectorShape {
    std::optional<ChartStroke> stroke;
    float cx = 0, cy = 0;
    float outer = 0, inner = 0;
    float start = 0, end = 0;
    ChartColor fill = 0;
    friend bool operator==(const SectorShape&, const SectorShape&) = default;
};
struct CircleShape {
    std::optional<ChartStroke> stroke;
    float cx = 0, cy = 0;
    float radius = 0;
    std::optional<ChartColor> fill;
    friend bool operator==(const CircleShape&, const CircleShape&) = default;
};
// One line of text. Anchors: horizontal 0 left edge at x, 1 centre, 2 right
// edge; vertical 0 top at y, 1 middle, 2 bottom. A rotated text turns about
// its anchor point (angle in radians, clockwise on screen).
struct TextShape {
    std::string text;
    float x = 0, y = 0;
    float size = 9;
    ChartColor color = 0;
    float angle = 0;
    bool bold = false;
    std::uint8_t h_anchor = 0;
    std::uint8_t v_anchor = 0;
    friend bool operator==(const TextShape&, const TextShape&) = default;
};

using ChartShape = std::variant<RectShape, PolylineShape, PolygonShape, SectorShape, CircleShape, TextShape>;

// Anchor values of TextShape.
inline constexpr std::uint8_t kLeft = 0, kCentre = 1, kRight = 2;
inline constexpr std::uint8_t kTop = 0, kMiddle = 1, kBottom = 2;

// Measures one line of text in points. Chart code passes bold = false.
class ChartTextMeasure {
public:
    virtual ~ChartTextMeasure() = default;
    virtual float text_width(std::string_view text, float size, bool bold) const = 0;
};

// A plot or area rectangle.
using ChartRect = kg::RectF;
// Finite and more than 4 points each way.
bool usable(const ChartRect& r);

// The list being built and the measurer of the call.
class ChartPainter {
public:
    explicit ChartPainter(const ChartTextMeasure& measure) : measure_(measure) { shapes.reserve(8); }

    std::vector<ChartShape> shapes;

    // Width of a text at a size; not finite or negative counts as 0.
    float width(std::string_view text, float size) const;

    void push_rect(float x, float y, float w, float h, ChartColor fill,
                   std::optional<ChartStroke> stroke = std::nullopt);
    void push_polyline(std::vector<ChartPoint> points, ChartColor color, float width, bool dashed = false);
    void push_hline(float x0, float x1, float y, ChartColor color, float width);
    void push_vline(float x, float y0, float y1, ChartColor color, float width);
    void push_text(float x, float y, std::string text, float size, ChartColor color, std::uint8_t h_anchor,
                   std::uint8_t v_anchor);
    void push_circle(float cx, float cy, float radius, std::optional<ChartColor> fill,
                     std::optional<ChartStroke> stroke);

    // The text shortened with "…" to fit max_width at the size (at most 399
    // characters before the ellipsis); empty when not even one character and
    // the ellipsis fit.
    std::string fit_text(std::string_view text, float size, float max_width) const;

private:
    const ChartTextMeasure& measure_;
};

// White on dark fills, #262626 on light ones.
ChartColor contrast_text_color(ChartColor fill);

}  // namespace kg::sheet::chart
