// The drawing primitives of a sheet chart or sparkline and the painter that
// collects them. Coordinates are 32-bit floats in points of the chart's own
// space (origin top-left, y downwards). Colours are RGBA bytes with red in
// the lowest byte, not premultiplied; consumers premultiply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
// The font a text is drawn in. An empty face is the drawing's own (the
// consumer's default family); a named one goes through the consumer's font
// lookup, which falls back to a like face when that one is not installed.
struct ChartTextFont {
    std::string face;
    float size = 9;  // points
    bool bold = false;
    bool italic = false;
    ChartColor color = 0;
    friend bool operator==(const ChartTextFont&, const ChartTextFont&) = default;
};

// One line of text. Anchors: horizontal 0 left edge at x, 1 centre, 2 right
// edge; vertical 0 top at y, 1 middle, 2 bottom. A rotated text turns about
// its anchor point (angle in radians, clockwise on screen).
struct TextShape {
    std::string text;
    float x = 0, y = 0;
    ChartTextFont font;
    float angle = 0;
    std::uint8_t h_anchor = 0;
    std::uint8_t v_anchor = 0;
    friend bool operator==(const TextShape&, const TextShape&) = default;
};

using ChartShape = std::variant<RectShape, PolylineShape, PolygonShape, SectorShape, CircleShape, TextShape>;

// Anchor values of TextShape.
inline constexpr std::uint8_t kLeft = 0, kCentre = 1, kRight = 2;
inline constexpr std::uint8_t kTop = 0, kMiddle = 1, kBottom = 2;

// Measures one line of text in points in a font (its colour aside).
class ChartTextMeasure {
public:
    virtual ~ChartTextMeasure() = default;
    virtual float text_width(std::string_view text, const ChartTextFont& font) const = 0;
};

// The chart texts that may keep a font of their own, and that font as the
// drawing takes it: each property only where the chart sets it, the colour
// resolved against the workbook's theme.
enum class ChartText : std::uint8_t { Title, XTitle, YTitle, XAxis, YAxis, Legend, DataLabels };
inline constexpr std::size_t kChartTextCount = 7;
struct KeptTextFont {
    std::optional<std::string> face;
    std::optional<float> size;
    std::optional<bool> bold, italic;
    std::optional<ChartColor> color;
    friend bool operator==(const KeptTextFont&, const KeptTextFont&) = default;
};
using KeptTextFonts = std::array<KeptTextFont, kChartTextCount>;

// A plot or area rectangle.
using ChartRect = kg::RectF;
// Finite and more than 4 points each way.
bool usable(const ChartRect& r);

// The list being built, the measurer of the call and the chart's kept text
// fonts.
class ChartPainter {
public:
    explicit ChartPainter(const ChartTextMeasure& measure, KeptTextFonts kept = {})
        : measure_(measure), kept_(std::move(kept)) {
        shapes.reserve(8);
    }

    std::vector<ChartShape> shapes;

    // The font of a text: what the chart keeps for it, and the drawing's
    // default size and colour (the drawing's own face, regular) for the rest.
    ChartTextFont font(ChartText which, float size, ChartColor color = kTextGrey) const;
    // The same on a fill: the kept colour, else the colour that reads on it.
    ChartTextFont font_on(ChartText which, float size, ChartColor fill) const;
    // The kept size of a text, or the default.
    float size_of(ChartText which, float size) const;

    // Width of a text in a font; not finite or negative counts as 0.
    float width(std::string_view text, const ChartTextFont& font) const;

    void push_rect(float x, float y, float w, float h, ChartColor fill,
                   std::optional<ChartStroke> stroke = std::nullopt);
    void push_polyline(std::vector<ChartPoint> points, ChartColor color, float width, bool dashed = false);
    void push_hline(float x0, float x1, float y, ChartColor color, float width);
    void push_vline(float x, float y0, float y1, ChartColor color, float width);
    void push_text(float x, float y, std::string text, const ChartTextFont& font, std::uint8_t h_anchor,
                   std::uint8_t v_anchor);
    void push_circle(float cx, float cy, float radius, std::optional<ChartColor> fill,
                     std::optional<ChartStroke> stroke);

    // The text shortened with "…" to fit max_width in the font (at most 399
    // characters before the ellipsis); empty when not even one character and
    // the ellipsis fit.
    std::string fit_text(std::string_view text, const ChartTextFont& font, float max_width) const;
    // The text broken at spaces into lines of at most max_width, at most
    // max_lines of them (the last shortened with "…" to max_width when the
    // text goes on); a word wider than max_width takes a line of its own,
    // whole. Only the first 400 characters are laid out.
    std::vector<std::string> wrap_text(std::string_view text, const ChartTextFont& font, float max_width,
                                       std::size_t max_lines) const;
    // The width of the widest word (split at spaces) of the text's first
    // 400 characters: the least width wrap_text can lay it out in whole.
    float widest_word(std::string_view text, const ChartTextFont& font) const;

private:
    const ChartTextMeasure& measure_;
    KeptTextFonts kept_;
};

// White on dark fills, #262626 on light ones.
ChartColor contrast_text_color(ChartColor fill);

}  // namespace kg::sheet::chart
