// Element shapes of a native chart: the vocabulary of single property writes
// on one (ShapeProp), and which writes make a shape look like its shape
// description. Lengths are points, angles degrees; colours are (RGB with red
// in the low byte, theme colour index, 0 = none).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/plan/render_plan.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

// One shape description for the render plan and the renderer: the plan's
// (src-pptx-com-addin/plan/render_plan.h). Shapes read back from a slide
// carry their bare element id.
using plan::PathSegment;
using plan::ShapeColor;
using plan::ShapeKind;
using plan::ShapeSpec;
using plan::ShapeText;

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
