// Element shapes of a native chart: how one is described (ShapeSpec), the
// vocabulary of single property writes on it (ShapeProp), and which writes
// make a shape look like its shape description. Lengths are points, angles degrees;
// colours are (RGB with red in the low byte, theme colour index, 0 = none).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/src/com/dispatch_call.h"

namespace kg::addin {

enum class ShapeKind : std::uint8_t { Rect = 0, RoundedEndRect = 1, Line = 2, TextBox = 3, Freeform = 4, RoundedRect = 5 };

// One path step of a freeform, in slide points.
struct PathSegment {
    enum class Verb : std::uint8_t { Move, Line, Quad, Close } verb = Verb::Move;
    double x = 0, y = 0;    // the point (move, line) or the control point (quad)
    double x2 = 0, y2 = 0;  // the end point of a quad
    friend bool operator==(const PathSegment&, const PathSegment&) = default;
};

struct ShapeSpec {
    bool line_present = false;
    std::int32_t line_rgb = 0, line_theme = 0;
    double line_weight = 0;
    std::int32_t corner_mode = 0;  // 1: a corner value is set
    double corner_rotation = 0;
    double corner_radius = 0;
    std::string element_id;
    std::optional<std::string> text;
    std::string font_name;
    double font_size = 0;
    std::int32_t font_rgb = 0, font_theme = 0;
    double text_rotation = 0;
    std::array<double, 4> margins{};  // left, top, right, bottom
    std::int32_t alignment = 1;       // ppAlignLeft 1, center 2, right 3
    bool bold = false, italic = false, underline = false, wrap = false;
    std::optional<std::vector<PathSegment>> points;
    double left = 0, top = 0, width = 0, height = 0;
    double fill_opacity = 1;
    bool fill_present = false;
    std::int32_t fill_rgb = 0, fill_theme = 0;
    bool gradient_present = false;
    std::int32_t gradient_fore_rgb = 0, gradient_fore_theme = 0, gradient_back_rgb = 0, gradient_back_theme = 0;
    std::int32_t dash_style = 1;  // msoLineSolid
    ShapeKind kind = ShapeKind::Rect;
    friend bool operator==(const ShapeSpec&, const ShapeSpec&) = default;
};

// An element shape and its shape description.
struct ElementRecord {
    ComPtr<IDispatch> shape;
    ShapeSpec spec;
};

enum class PropKind : std::uint8_t {
    Left = 0, Top, Width, Height, Fill, Opacity, LabelCorner, Gradient, Line, Text, Font, Size, Bold, Italic,
    Underline, FontColour, Align, Wrap, Round, Corner, Dash, Rotation, Margins, Margin, Frame, Key
};

// One property write. Payload by kind:
//   Left Top Width Height Opacity LabelCorner Size Corner Rotation: num[0]
//   Fill: ints present, rgb, theme, solid (1: a gradient made solid first)
//   Line: ints present, rgb, theme; num[0] weight
//   Gradient: ints fore rgb, fore theme, back rgb, back theme
//   Text Font Key: text                  Bold Italic Underline Wrap Align Dash: ints[0]
//   FontColour: ints rgb, theme          Round: num rotation, radius
//   Margins: num left, top, right, bottom  Margin: ints[0] side, num[0]   Frame: none
struct ShapeProp {
    PropKind kind = PropKind::Left;
    std::array<double, 4> num{};
    std::array<std::int32_t, 4> ints{};
    std::string text;
    friend bool operator==(const ShapeProp&, const ShapeProp&) = default;

    static ShapeProp number(PropKind k, double v);
    static ShapeProp fill(bool present, std::int32_t rgb, std::int32_t theme);
    static ShapeProp line(bool present, std::int32_t rgb, std::int32_t theme, double weight);
    static ShapeProp gradient(std::int32_t fore_rgb, std::int32_t fore_theme, std::int32_t back_rgb, std::int32_t back_theme);
    static ShapeProp with_text(PropKind k, std::string text);
    static ShapeProp integer(PropKind k, std::int32_t v);
    static ShapeProp font_colour(std::int32_t rgb, std::int32_t theme);
    static ShapeProp round(double rotation, double radius);
    static ShapeProp margins(const std::array<double, 4>& m);
    static ShapeProp margin(std::int32_t side, double v);
    static ShapeProp frame();
};

std::string_view prop_name(PropKind kind);
// The name followed by the payload in parentheses: equal values give equal texts.
std::string prop_text(const ShapeProp& prop);
// The write phase of the batched writer (0 first … 16 last).
int prop_phase(PropKind kind);
bool is_frame_prop(PropKind kind);

// The writes that make a shape look like the shape description.
std::vector<ShapeProp> shape_spec_props(const ShapeSpec& spec);
// The writes for a shape just created from the shape description.
std::vector<ShapeProp> new_shape_props(const ShapeSpec& spec);
// The text form of a shape description (kind, id and frame) for messages.
std::string spec_text(const ShapeSpec& spec);

}  // namespace kg::addin
