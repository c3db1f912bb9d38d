// The render plan of a native chart: one shape description (ShapeSpec) per
// drawing element that becomes a shape on the slide, in the drawing's order
// (back to front). The native-chart code creates shapes from a plan or
// compares it with the plan of the shapes already there (plan_diff.h).
// Lengths are slide points, angles degrees.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::addin::plan {

// A colour as the host's RGB property holds it: red in bits 0-7, green 8-15,
// blue 16-23. A theme index other than 0 is written as a theme colour
// instead; plans built from drawings always carry 0.
struct ShapeColor {
    std::uint32_t rgb = 0;
    std::uint32_t theme = 0;
    friend bool operator==(const ShapeColor&, const ShapeColor&) = default;
};

// One path step: 0 move to (x, y), 1 line to (x, y), 2 curve through the
// control point (x, y) to (x2, y2), 3 close. Unused coordinates are 0.
struct PathSegment {
    std::uint64_t kind = 0;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    friend bool operator==(const PathSegment&, const PathSegment&) = default;
};
inline constexpr std::uint64_t kPathMove = 0, kPathLine = 1, kPathCurve = 2, kPathClose = 3;

enum class ShapeKind : std::uint8_t {
    Rectangle = 0,             // auto shape 1
    SideRoundedRectangle = 1,  // auto shape 152, turned by the rounding angle
    Line = 2,                  // (x, y) to (x + w, y + h)
    TextBox = 3,
    Freeform = 4,
    RoundedRectangle = 5,      // auto shape 5
};

struct ShapeText {
    std::string text;
    std::string font;    // "Arial" when the element names none
    double size = 12;    // points
    ShapeColor color;
    double rotation = 0;  // [0, 360)
    std::array<double, 4> margins{};  // left, top, right, bottom
    std::uint32_t align = 1;           // 1 left, 2 centre, 3 right
    bool bold = false, italic = false, underline = false, word_wrap = false;
    friend bool operator==(const ShapeText&, const ShapeText&) = default;
};

struct ShapeSpec {
    bool line_present = false;
    ShapeColor line_color;
    double line_weight = 0;
    bool rounding_present = false;
    double rounding_angle = 0;
    double rounding_ratio = 0;  // corner adjustment, at most 0.5
    // The element id and its look suffixes ("#g…", "#o…", "#<path hash>"):
    // a changed look gives a new id, so the shape is replaced, not edited.
    std::string id;
    std::optional<ShapeText> text;
    std::optional<std::vector<PathSegment>> path;
    double x = 0, y = 0, w = 0, h = 0;
    double opacity = 1;
    bool fill_present = false;
    ShapeColor fill_color;
    bool gradient_present = false;
    ShapeColor gradient_from, gradient_to;
    std::uint32_t dash = 1;  // 1 solid, 2 square dots, 3 round dots, 4 dashes, 5 dash-dot
    ShapeKind kind = ShapeKind::Rectangle;
    friend bool operator==(const ShapeSpec&, const ShapeSpec&) = default;
};

using RenderPlan = std::vector<ShapeSpec>;

// "#RRGGBB" (exactly 7 bytes) as RR + GG·256 + BB·65536; nothing otherwise.
std::optional<std::uint32_t> parse_shape_color(std::string_view text);

// FNV-1a (32 bits) over the dash style and the path's coordinates in
// hundredths: the same outline anywhere on the slide hashes alike.
std::uint32_t path_geometry_hash(const std::vector<PathSegment>& segments, std::uint32_t dash);

// The element's shape, its box moved by (dx, dy); nothing for an element
// that is not drawn as a shape (hidden, or of kind 0, 4 or 11).
std::optional<ShapeSpec> shape_spec_from_element(const chart::DrawElement& element, double dx, double dy);

// One shape description per drawn element, in element order.
RenderPlan build_render_plan(const chart::ChartDrawing& drawing, double dx, double dy);

ShapeSpec clone_shape_spec(const ShapeSpec& spec);

// The element id without its look suffixes: everything before the first
// "#". Shapes stored on slides are named by this bare id.
std::string_view base_element_id(std::string_view id);

// The PowerPoint dash style of a drawing's dash array.
std::uint32_t dash_style_of(const std::optional<std::vector<double>>& dash);

}  // namespace kg::addin::plan
