/*
 * Translates shape descriptions into ordered lists of single property writes, and gives those
 * writes a text form and a phase number. The ShapeProp factories fill in just the payload slots
 * their kind uses and leave the rest zero, so that comparing two writes compares what they mean.
 * shape_spec_props builds the full list for a description, and new_shape_props derives from it the
 * shorter list for a shape just created. Nothing here calls the object model.
 */
#include "src-pptx-com-addin/src/render/shape_plan.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"

namespace kg::addin {

ShapeProp ShapeProp::number(PropKind k, double v) {
    ShapeProp p;
    p.kind = k;
    p.num[0] = v;
    return p;
}
// An absent fill drops its colours, so two absent fills are equal whatever colours their
// descriptions carry: fill(false, 255, 3) holds 0, 0, 0, 0. The fourth integer, the solid flag, is
// left for the caller to set.
ShapeProp ShapeProp::fill(bool present, std::int32_t rgb, std::int32_t theme) {
    ShapeProp p;
    p.kind = PropKind::Fill;
    p.ints = {present ? 1 : 0, present ? rgb : 0, present ? theme : 0, 0};
    return p;
}
// The weight is zeroed together with the colours when there is no line, for the same equality.
ShapeProp ShapeProp::line(bool present, std::int32_t rgb, std::int32_t theme, double weight) {
    ShapeProp p;
    p.kind = PropKind::Line;
    p.ints = {present ? 1 : 0, present ? rgb : 0, present ? theme : 0, 0};
    p.num[0] = present ? weight : 0;
    return p;
}
ShapeProp ShapeProp::gradient(std::int32_t fore_rgb, std::int32_t fore_theme, std::int32_t back_rgb,
                              std::int32_t back_theme) {
    ShapeProp p;
    p.kind = PropKind::Gradient;
    p.ints = {fore_rgb, fore_theme, back_rgb, back_theme};
    return p;
}
ShapeProp ShapeProp::with_text(PropKind k, std::string text) {
    ShapeProp p;
    p.kind = k;
    p.text = std::move(text);
    return p;
}
ShapeProp ShapeProp::integer(PropKind k, std::int32_t v) {
    ShapeProp p;
    p.kind = k;
    p.ints[0] = v;
    return p;
}
ShapeProp ShapeProp::font_colour(std::int32_t rgb, std::int32_t theme) {
    ShapeProp p;
    p.kind = PropKind::FontColour;
    p.ints = {rgb, theme, 0, 0};
    return p;
}
ShapeProp ShapeProp::round(double rotation, double radius) {
    ShapeProp p;
    p.kind = PropKind::Round;
    p.num = {rotation, radius, 0, 0};
    return p;
}
ShapeProp ShapeProp::margins(const std::array<double, 4>& m) {
    ShapeProp p;
    p.kind = PropKind::Margins;
    p.num = m;
    return p;
}
ShapeProp ShapeProp::margin(std::int32_t side, double v) {
    ShapeProp p;
    p.kind = PropKind::Margin;
    p.ints[0] = side;
    p.num[0] = v;
    return p;
}
ShapeProp ShapeProp::frame() {
    ShapeProp p;
    p.kind = PropKind::Frame;
    return p;
}

std::string_view prop_name(PropKind kind) {
    // Indexed by the enumerator's value, so the names must stand in the order of PropKind; a kind
    // added there needs its name at the same position here.
    static constexpr std::string_view kPropNames[] = {
        "Left", "Top", "Width", "Height", "Fill", "Opacity", "LabelCorner", "Gradient", "Line",
        "Text", "Font", "Size", "Bold", "Italic", "Underline", "FontColour", "Align", "Wrap",
        "Round", "Corner", "Dash", "Rotation", "Margins", "Margin", "Frame", "Key"};
    return kPropNames[static_cast<std::size_t>(kind)];
}

namespace {
// Escapes quotes and backslashes, so that a quote inside the text cannot be taken for the closing
// one. Other characters, line breaks included, pass through unchanged.
std::string quoted_prop_text(const std::string& t) {
    std::string out = "\"";
    for (char c : t) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
// Prints the low 24 bits, highest digit first. As red sits in the low byte, the digits read blue,
// green, red: pure red, 255, gives #0000FF. The unsigned conversion keeps the sign bit out of the
// shifts.
std::string hex_colour(std::int32_t v) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "#";
    for (int i = 20; i >= 0; i -= 4) s += digits[(std::uint32_t(v) >> i) & 0xF];
    return s;
}
}  // namespace

// A present line of colour 255, theme 0 and weight 1.5 gives Line(true, #0000FF, 0, 1.5); an
// absent one gives Line(false).
std::string prop_text(const ShapeProp& p) {
    std::string out(prop_name(p.kind));
    out += '(';
    auto num = [&](double v) { out += js_number_string(v); };
    auto sep = [&] { out += ", "; };
    switch (p.kind) {
        case PropKind::Fill:
            out += p.ints[0] ? "true" : "false";
            if (p.ints[0]) { sep(); out += hex_colour(p.ints[1]); sep(); out += std::to_string(p.ints[2]); }
            if (p.ints[3]) out += ", solid";
            break;
        case PropKind::Line:
            out += p.ints[0] ? "true" : "false";
            if (p.ints[0]) { sep(); out += hex_colour(p.ints[1]); sep(); out += std::to_string(p.ints[2]); sep(); num(p.num[0]); }
            break;
        case PropKind::Gradient:
            out += hex_colour(p.ints[0]); sep(); out += std::to_string(p.ints[1]); sep();
            out += hex_colour(p.ints[2]); sep(); out += std::to_string(p.ints[3]);
            break;
        case PropKind::Text: case PropKind::Font: case PropKind::Key: out += quoted_prop_text(p.text); break;
        case PropKind::Bold: case PropKind::Italic: case PropKind::Underline: case PropKind::Wrap:
            out += p.ints[0] ? "true" : "false";
            break;
        case PropKind::Align: case PropKind::Dash: out += std::to_string(p.ints[0]); break;
        case PropKind::FontColour: out += hex_colour(p.ints[0]); sep(); out += std::to_string(p.ints[1]); break;
        case PropKind::Round: num(p.num[0]); sep(); num(p.num[1]); break;
        case PropKind::Margins: num(p.num[0]); sep(); num(p.num[1]); sep(); num(p.num[2]); sep(); num(p.num[3]); break;
        case PropKind::Margin: out += std::to_string(p.ints[0]); sep(); num(p.num[0]); break;
        case PropKind::Frame: break;
        // Covers the kinds whose whole payload is the first number. A new kind that carries
        // anything else needs its own case, or its payload would be missing from the text.
        default: num(p.num[0]); break;
    }
    return out + ')';
}

// Text comes before the font writes that format it. The frame comes last, size before position, so
// that where an edit writes the frame, its values follow any write that could have disturbed it.
// Kinds sharing a number are not ranked against each other.
int prop_phase(PropKind kind) {
    switch (kind) {
        case PropKind::Fill: case PropKind::Opacity: case PropKind::Gradient: case PropKind::Frame: case PropKind::Key:
            return 0;
        case PropKind::LabelCorner: case PropKind::Round: case PropKind::Corner: return 1;
        case PropKind::Line: return 2;
        case PropKind::Dash: return 3;
        case PropKind::Text: return 4;
        case PropKind::Font: return 5;
        case PropKind::Size: return 6;
        case PropKind::Bold: return 7;
        case PropKind::Italic: case PropKind::Underline: return 8;
        case PropKind::FontColour: return 9;
        case PropKind::Align: case PropKind::Wrap: return 10;
        case PropKind::Rotation: return 11;
        case PropKind::Margins: case PropKind::Margin: return 12;
        case PropKind::Width: return 13;
        case PropKind::Height: return 14;
        case PropKind::Left: return 15;
        case PropKind::Top: return 16;
    }
    return 16;
}

bool is_frame_prop(PropKind kind) {
    return kind == PropKind::Left || kind == PropKind::Top || kind == PropKind::Width || kind == PropKind::Height;
}

namespace {
std::int32_t shape_plan_rgb(const ShapeColor& c) { return static_cast<std::int32_t>(c.rgb); }
std::int32_t shape_plan_theme(const ShapeColor& c) { return static_cast<std::int32_t>(c.theme); }
}  // namespace

// The list is in the order it is built here, not in phase order: Left and Top, for example,
// precede Width and Height, while prop_phase ranks them after.
std::vector<ShapeProp> shape_spec_props(const ShapeSpec& s) {
    std::vector<ShapeProp> out;
    const ShapeProp line =
        ShapeProp::line(s.line_present, shape_plan_rgb(s.line_color), shape_plan_theme(s.line_color), s.line_weight);
    const ShapeProp fill =
        ShapeProp::fill(s.fill_present, shape_plan_rgb(s.fill_color), shape_plan_theme(s.fill_color));
    switch (s.kind) {
        case ShapeKind::Line: out.push_back(line); break;
        case ShapeKind::TextBox:
            // A text box without a fill gets no fill write at all, whereas the other filled kinds
            // write an absent fill explicitly. Its line is not written either.
            if (s.fill_present) {
                out.push_back(fill);
                // Opacity is written only below 0.995, so 0.99 gives a write and 0.996 counts as
                // opaque.
                if (s.opacity < 0.995) out.push_back(ShapeProp::number(PropKind::Opacity, s.opacity));
                if (s.rounding_present) out.push_back(ShapeProp::number(PropKind::LabelCorner, s.rounding_ratio));
            }
            break;
        case ShapeKind::Freeform:
        case ShapeKind::RoundedRectangle:
            out.push_back(fill);
            out.push_back(line);
            // The two kinds share this branch, but a freeform takes no corner write.
            if (s.kind == ShapeKind::RoundedRectangle && s.rounding_present)
                out.push_back(ShapeProp::number(PropKind::Corner, s.rounding_ratio));
            break;
        case ShapeKind::Rectangle:
        case ShapeKind::SideRoundedRectangle:
            out.push_back(fill);
            if (s.fill_present && s.opacity < 0.995) out.push_back(ShapeProp::number(PropKind::Opacity, s.opacity));
            out.push_back(line);
            // Sends the angle and the ratio in one write, unlike the Corner write of a rounded
            // rectangle, which has only the ratio.
            if (s.rounding_present) out.push_back(ShapeProp::round(s.rounding_angle, s.rounding_ratio));
            break;
    }
    // Both kinds let in here push their fill first, so position 1 puts the gradient straight after
    // it and before any opacity or line. That place in the list matters because prop_phase gives
    // Fill and Gradient the same number. The check for an empty list guards the step past the
    // beginning.
    if (s.gradient_present && (s.kind == ShapeKind::Rectangle || s.kind == ShapeKind::Freeform) && !out.empty())
        out.insert(out.begin() + 1,
                   ShapeProp::gradient(shape_plan_rgb(s.gradient_from), shape_plan_theme(s.gradient_from),
                                       shape_plan_rgb(s.gradient_to), shape_plan_theme(s.gradient_to)));
    // Dash value 1 needs no write, and without a line there is nothing to dash.
    if (s.line_present && s.dash != 1) out.push_back(ShapeProp::integer(PropKind::Dash, static_cast<std::int32_t>(s.dash)));
    if (s.text) {
        const ShapeText& t = *s.text;
        out.push_back(ShapeProp::with_text(PropKind::Text, t.text));
        out.push_back(ShapeProp::with_text(PropKind::Font, t.font));
        out.push_back(ShapeProp::number(PropKind::Size, t.size));
        out.push_back(ShapeProp::integer(PropKind::Bold, t.bold));
        out.push_back(ShapeProp::integer(PropKind::Italic, t.italic));
        out.push_back(ShapeProp::integer(PropKind::Underline, t.underline));
        out.push_back(ShapeProp::font_colour(shape_plan_rgb(t.color), shape_plan_theme(t.color)));
        out.push_back(ShapeProp::integer(PropKind::Align, static_cast<std::int32_t>(t.align)));
        // Wrapping is written only when it is on; turning it off on an existing shape comes from a
        // WordWrap change in the diff instead.
        if (t.word_wrap) out.push_back(ShapeProp::integer(PropKind::Wrap, 1));
        // A zero angle writes nothing, while NaN is passed on rather than dropped silently.
        if (t.rotation != 0 || std::isnan(t.rotation)) out.push_back(ShapeProp::number(PropKind::Rotation, t.rotation));
        // All-zero margins are left out here; new_shape_props adds them back for a new shape.
        if (t.margins != std::array<double, 4>{}) out.push_back(ShapeProp::margins(t.margins));
    }
    out.push_back(ShapeProp::number(PropKind::Left, s.x));
    out.push_back(ShapeProp::number(PropKind::Top, s.y));
    out.push_back(ShapeProp::number(PropKind::Width, s.w));
    out.push_back(ShapeProp::number(PropKind::Height, s.h));
    return out;
}

// Starts from the full list and takes out what a new shape does not need written. Only a text box
// keeps its frame writes, and a shape with text loses its fill write, though any opacity or
// gradient write stays.
std::vector<ShapeProp> new_shape_props(const ShapeSpec& s) {
    std::vector<ShapeProp> props = shape_spec_props(s);
    std::erase_if(props, [&](const ShapeProp& p) {
        if (s.kind != ShapeKind::TextBox && is_frame_prop(p.kind)) return true;
        return s.text && (p.kind == PropKind::Fill || p.kind == PropKind::Margins);
    });
    // The margins were removed above, so this adds them exactly once, after the Frame write and
    // even when all are zero. A text box with zero margins therefore ends in Left, Top, Width,
    // Height, Frame, Margins(0, 0, 0, 0).
    if (s.text) {
        props.push_back(ShapeProp::frame());
        props.push_back(ShapeProp::margins(s.text->margins));
    }
    return props;
}

std::string spec_text(const ShapeSpec& s) {
    // Indexed by the value of ShapeKind, so the names must follow its order. A line with id a at
    // 10, 20, 30 wide and 0 high reads: Line a at 10, 20 size 30 x 0.
    static constexpr std::string_view kKindNames[] = {"Rect", "RoundedEndRect", "Line", "TextBox", "Freeform", "RoundedRect"};
    return std::string(kKindNames[static_cast<std::size_t>(s.kind)]) + " " + s.id + " at " + js_number_string(s.x) +
           ", " + js_number_string(s.y) + " size " + js_number_string(s.w) + " x " + js_number_string(s.h);
}

}  // namespace kg::addin
