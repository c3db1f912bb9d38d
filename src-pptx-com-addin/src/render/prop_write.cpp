/*
 * Translates between the add-in's shape descriptions and the host's object model, in both
 * directions. Writing takes a list of properties and turns each into one or more member puts or
 * method calls on a shape or a shape range, returning a count of writes. Reading goes the other
 * way and rebuilds a spec from a shape's type, element tag, geometry and look, for one shape or
 * for each item of a group. Both directions share the conventions that -1 means true, that a theme
 * colour of 0 means a plain RGB colour, and that opacity is one minus transparency. A change to
 * how a property is written usually needs the matching change in how it is read.
 */
#include "src-pptx-com-addin/src/render/prop_write.h"

#include <cmath>

#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

using namespace kg::platform::com;

// The value is narrowed to single precision, so reading it back may give a slightly different
// double. set_float_member_if_changed allows for that.
ComResult<bool> put_r4(IDispatch* object, std::string_view member, double value) {
    Variant v(make_r4(static_cast<float>(value)));
    return dispatch_put(object, member, *v);
}
ComResult<bool> put_i4(IDispatch* object, std::string_view member, std::int32_t value) {
    Variant v(make_i4(value));
    return dispatch_put(object, member, *v);
}
ComResult<bool> put_text(IDispatch* object, std::string_view member, std::string_view value) {
    Variant v(make_bstr(value));
    return dispatch_put(object, member, *v);
}
ComResult<Variant> call_method(IDispatch* object, std::string_view member, const std::vector<Variant>& args) {
    // These are plain copies of the structs, and any string or object inside still belongs to
    // args. They must not be cleared here, and args has to outlive the call.
    std::vector<VARIANT> raw;
    raw.reserve(args.size());
    for (const Variant& a : args) raw.push_back(*a);
    return dispatch_invoke(object, member, kCallFlags, raw);
}
ComResult<std::int32_t> get_i32(IDispatch* object, std::string_view member) {
    KG_TRY_ASSIGN(auto v, dispatch_get_f64(object, member));
    // The number is read as a double and then clamped, so a value outside the 32-bit range ends at
    // the nearest limit and does not wrap.
    return saturating_cast<std::int32_t>(v);
}

namespace {

ComResult<ComPtr<IDispatch>> get_path(IDispatch* object, std::string_view path) { return dispatch_get_path(object, path); }

// Carries out one property and returns its write count. What the slots of num and ints mean
// depends on the kind, so each case must agree with the ShapeProp maker for that kind. An error
// leaves the steps already done in place.
ComResult<std::uint64_t> write_one_prop(IDispatch* t, const ShapeProp& p) {
    switch (p.kind) {
        case PropKind::Left: case PropKind::Top: case PropKind::Width: case PropKind::Height:
        case PropKind::Rotation:
            KG_TRY(put_r4(t, prop_name(p.kind), p.num[0]));
            return 1;
        // The ints are visible, RGB, theme colour and whether to make the fill solid first. A
        // hidden fill stops after the first write, because its colour would not show.
        case PropKind::Fill: {
            KG_TRY_ASSIGN(auto fill, dispatch_get_object(t, "Fill"));
            KG_TRY(put_i4(fill.get(), "Visible", p.ints[0] ? -1 : 0));
            if (!p.ints[0]) return 1;
            // Solid replaces a gradient or pattern with a uniform fill, so it comes before the
            // colour that fill is to have.
            if (p.ints[3]) KG_TRY(call_method(fill.get(), "Solid", {}));
            KG_TRY_ASSIGN(auto fore, dispatch_get_object(fill.get(), "ForeColor"));
            KG_TRY(set_color_member(fore.get(), p.ints[1], p.ints[2]));
            return p.ints[3] ? 3 : 2;
        }
        case PropKind::Opacity: {
            KG_TRY_ASSIGN(auto fill, dispatch_get_object(t, "Fill"));
            // The host stores the opposite measure: an opacity of 0.8 is written as a transparency
            // of 0.2.
            KG_TRY(put_r4(fill.get(), "Transparency", 1.0 - p.num[0]));
            return 1;
        }
        case PropKind::LabelCorner:
            // A positive ratio makes the shape a rounded rectangle, type 5, and sets its corner.
            // The type comes first because the adjustments a shape has depend on its type. Without
            // a ratio there is no adjustment to write.
            if (p.num[0] > 0) {
                KG_TRY(put_i4(t, "AutoShapeType", 5));
                KG_TRY_ASSIGN(auto adj, dispatch_get_object(t, "Adjustments"));
                Variant idx(make_i4(1)), val(make_r4(float(p.num[0])));
                // An indexed property put: the index comes first and the new value last.
                KG_TRY(dispatch_invoke(adj.get(), "Item", kPutFlags, {*idx, *val}));
            } else {
                KG_TRY(put_i4(t, "AutoShapeType", 1));
            }
            return 2;
        case PropKind::Gradient: {
            KG_TRY_ASSIGN(auto fill, dispatch_get_object(t, "Fill"));
            // The call creates the gradient and must come before the colours, which then set its
            // two ends: ints 0 and 1 for the fore colour, 2 and 3 for the back colour.
            KG_TRY(call_method(fill.get(), "TwoColorGradient", {Variant(make_i4(1)), Variant(make_i4(1))}));
            KG_TRY_ASSIGN(auto fore, dispatch_get_object(fill.get(), "ForeColor"));
            KG_TRY(set_color_member(fore.get(), p.ints[0], p.ints[1]));
            KG_TRY_ASSIGN(auto back, dispatch_get_object(fill.get(), "BackColor"));
            KG_TRY(set_color_member(back.get(), p.ints[2], p.ints[3]));
            return 3;
        }
        case PropKind::Line: {
            KG_TRY_ASSIGN(auto line, dispatch_get_object(t, "Line"));
            // As with the fill, a hidden line gets neither colour nor weight. The dash style is a
            // property of its own.
            KG_TRY(put_i4(line.get(), "Visible", p.ints[0] ? -1 : 0));
            if (!p.ints[0]) return 1;
            KG_TRY_ASSIGN(auto fore, dispatch_get_object(line.get(), "ForeColor"));
            KG_TRY(set_color_member(fore.get(), p.ints[1], p.ints[2]));
            KG_TRY(put_r4(line.get(), "Weight", p.num[0]));
            return 3;
        }
        case PropKind::Text: {
            KG_TRY_ASSIGN(auto range, get_path(t, "TextFrame.TextRange"));
            KG_TRY(put_text(range.get(), "Text", p.text));
            return 1;
        }
        case PropKind::Font: case PropKind::Size: case PropKind::Bold: case PropKind::Italic: case PropKind::Underline: {
            KG_TRY_ASSIGN(auto font, get_path(t, "TextFrame.TextRange.Font"));
            if (p.kind == PropKind::Font) KG_TRY(put_text(font.get(), "Name", p.text));
            else if (p.kind == PropKind::Size) KG_TRY(put_r4(font.get(), "Size", p.num[0]));
            else KG_TRY(put_i4(font.get(), prop_name(p.kind), p.ints[0] ? -1 : 0));
            return 1;
        }
        case PropKind::FontColour: {
            KG_TRY_ASSIGN(auto color, get_path(t, "TextFrame.TextRange.Font.Color"));
            KG_TRY(set_color_member(color.get(), p.ints[0], p.ints[1]));
            return 1;
        }
        case PropKind::Align: {
            KG_TRY_ASSIGN(auto para, get_path(t, "TextFrame.TextRange.ParagraphFormat"));
            KG_TRY(put_i4(para.get(), "Alignment", p.ints[0]));
            return 1;
        }
        case PropKind::Wrap: {
            KG_TRY_ASSIGN(auto frame, dispatch_get_object(t, "TextFrame"));
            // Automatic sizing goes off before the wrapping changes, so that the host does not
            // resize the box to its text. read_text_box looks for this same pair.
            KG_TRY(put_i4(frame.get(), "AutoSize", 0));
            KG_TRY(put_i4(frame.get(), "WordWrap", p.ints[0] ? -1 : 0));
            return 2;
        }
        // For rectangles rounded on one side: num 0 turns the shape so that the side faces the
        // right way, and num 1 is the corner ratio. The second adjustment, for the opposite
        // corners, is set to zero to keep those square.
        case PropKind::Round: {
            KG_TRY(put_r4(t, "Rotation", p.num[0]));
            KG_TRY_ASSIGN(auto adj, dispatch_get_object(t, "Adjustments"));
            Variant one(make_i4(1)), two(make_i4(2)), radius(make_r4(float(p.num[1]))), zero(make_r4(0));
            KG_TRY(dispatch_invoke(adj.get(), "Item", kPutFlags, {*one, *radius}));
            KG_TRY(dispatch_invoke(adj.get(), "Item", kPutFlags, {*two, *zero}));
            return 3;
        }
        case PropKind::Corner: {
            KG_TRY_ASSIGN(auto adj, dispatch_get_object(t, "Adjustments"));
            Variant one(make_i4(1)), radius(make_r4(float(p.num[0])));
            KG_TRY(dispatch_invoke(adj.get(), "Item", kPutFlags, {*one, *radius}));
            return 1;
        }
        case PropKind::Dash: {
            KG_TRY_ASSIGN(auto line, dispatch_get_object(t, "Line"));
            KG_TRY(put_i4(line.get(), "DashStyle", p.ints[0]));
            return 1;
        }
        case PropKind::Margins: case PropKind::Margin: {
            static constexpr std::string_view kMarginMembers[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};
            KG_TRY_ASSIGN(auto frame, dispatch_get_object(t, "TextFrame"));
            if (p.kind == PropKind::Margin) {
                // The int picks the side in the order of the table, so 2 is the right margin. The
                // mask keeps any number inside the table: 5 becomes 1, the top margin.
                KG_TRY(put_r4(frame.get(), kMarginMembers[std::size_t(p.ints[0]) & 3], p.num[0]));
                return 1;
            }
            for (std::size_t i = 0; i < 4; ++i) KG_TRY(put_r4(frame.get(), kMarginMembers[i], p.num[i]));
            return 4;
        }
        // Takes nothing from the property: the three settings are fixed.
        case PropKind::Frame: {
            KG_TRY_ASSIGN(auto frame, dispatch_get_object(t, "TextFrame"));
            KG_TRY(put_i4(frame.get(), "AutoSize", 0));
            KG_TRY(put_i4(frame.get(), "WordWrap", 0));
            KG_TRY(put_i4(frame.get(), "VerticalAnchor", 3));
            return 3;
        }
        case PropKind::Key:
            // A renamed element shape: its name and element tag both follow.
            KG_TRY(put_text(t, "Name", p.text));
            KG_TRY(add_shape_tag(t, kTagElement, p.text));
            return 2;
    }
    // Reached by a kind without a case above, which writes nothing and is not an error.
    return 0;
}

}  // namespace

// The properties are written in the order given, and the first error stops the rest. The target
// may be a single shape or a shape range; write_prop_batches passes both.
ComResult<std::uint64_t> write_shape_props(IDispatch* target, const std::vector<ShapeProp>& props) {
    std::uint64_t total = 0;
    for (const ShapeProp& p : props) {
        KG_TRY_ASSIGN(auto n, write_one_prop(target, p));
        total += n;
    }
    return total;
}

// A theme colour wins and the RGB value is then not written, so the shape keeps following the
// presentation's theme.
ComResult<bool> set_color_member(IDispatch* color, std::int32_t rgb, std::int32_t theme) {
    if (theme != 0) return put_i4(color, "ObjectThemeColor", theme);
    return put_i4(color, "RGB", rgb);
}

// True means that the member now has the value, whether or not a write was needed, so the caller
// cannot tell the two apart.
ComResult<bool> set_int_member_if_changed(IDispatch* object, std::string_view member, std::int32_t value) {
    KG_TRY_ASSIGN(auto now, get_i32(object, member));
    if (now == value) return true;
    return put_i4(object, member, value);
}

ComResult<bool> set_float_member_if_changed(IDispatch* object, std::string_view member, double value) {
    KG_TRY_ASSIGN(auto now, dispatch_get_f64(object, member));
    // The tolerance absorbs single-precision rounding: 12.3 comes back as about 12.3000002 and is
    // left alone. If either number is NaN, the comparison fails and nothing is written.
    if (!(std::fabs(now - value) > 0.001)) return true;
    return put_r4(object, member, value);
}

// The pair has the order of set_color_member's arguments, so a colour that was read can be written
// back as it is.
ComResult<std::pair<std::int32_t, std::int32_t>> read_color_member(IDispatch* color) {
    KG_TRY_ASSIGN(auto rgb, get_i32(color, "RGB"));
    KG_TRY_ASSIGN(auto theme, get_i32(color, "ObjectThemeColor"));
    return std::pair{rgb, theme};
}

// The indices count from 1 in the given collection and must still be current, since they are the
// only link to the shapes. The new group takes the shapes' place there, so indices taken before
// this call should not be used after it.
ComResult<ComPtr<IDispatch>> group_shape_indices(IDispatch* shapes, const std::vector<std::int32_t>& indices) {
    Variant arr = i32_slice_to_variant_array(indices);
    KG_TRY_ASSIGN(auto range, dispatch_call_object(shapes, "Range", {*arr}));
    KG_TRY_ASSIGN(auto group, call_method(range.get(), "Group", {}));
    return variant_to_dispatch(*group);
}

namespace {

// The cast keeps the 32 bits, and draw_chart_shapes casts the other way when it writes a fill.
ShapeColor prop_write_color(std::pair<std::int32_t, std::int32_t> c) {
    return {static_cast<std::uint32_t>(c.first), static_cast<std::uint32_t>(c.second)};
}

// A rounded rectangle's corner ratio: its first adjustment (0 when that is
// no number).
ComResult<bool> read_rounding(IDispatch* shape, ShapeSpec& s) {
    KG_TRY_ASSIGN(auto adj, dispatch_get_object(shape, "Adjustments"));
    Variant one(make_i4(1));
    KG_TRY_ASSIGN(auto r, dispatch_invoke(adj.get(), "Item", kCallFlags, {*one}));
    // A failed conversion leaves this zero in place. The rounding is marked present even then.
    double radius = 0;
    (void)VariantToDouble(*r, &radius);
    s.rounding_ratio = radius;
    s.rounding_present = true;
    return true;
}

// Fields of a part that is hidden keep their defaults, so the present flags tell whether the
// colours mean anything.
ComResult<bool> read_fill_and_line(IDispatch* shape, ShapeSpec& s, bool with_fill) {
    if (with_fill) {
        KG_TRY_ASSIGN(auto fill, dispatch_get_object(shape, "Fill"));
        KG_TRY_ASSIGN(auto visible, get_i32(fill.get(), "Visible"));
        if (visible != 0) {
            KG_TRY_ASSIGN(auto fore, dispatch_get_object(fill.get(), "ForeColor"));
            KG_TRY_ASSIGN(auto c, read_color_member(fore.get()));
            s.fill_present = true;
            s.fill_color = prop_write_color(c);
            // The host gives back the opacity and a two-colour gradient
            // (msoFillGradient) with its colours; the solid colour beneath
            // a gradient it keeps no more (the gradient's first colour
            // reads in its place).
            KG_TRY_ASSIGN(auto transparency, dispatch_get_f64(fill.get(), "Transparency"));
            s.opacity = 1.0 - transparency;
            KG_TRY_ASSIGN(auto type, get_i32(fill.get(), "Type"));
            if (type == 3) {
                KG_TRY_ASSIGN(auto back, dispatch_get_object(fill.get(), "BackColor"));
                KG_TRY_ASSIGN(auto b, read_color_member(back.get()));
                s.gradient_present = true;
                s.gradient_from = prop_write_color(c);
                s.gradient_to = prop_write_color(b);
            }
        }
    }
    KG_TRY_ASSIGN(auto line, dispatch_get_object(shape, "Line"));
    KG_TRY_ASSIGN(auto visible, get_i32(line.get(), "Visible"));
    // A hidden line ends the read without an error, and the fill read above stays in the spec.
    if (visible == 0) return true;
    KG_TRY_ASSIGN(auto fore, dispatch_get_object(line.get(), "ForeColor"));
    KG_TRY_ASSIGN(auto c, read_color_member(fore.get()));
    KG_TRY_ASSIGN(auto weight, dispatch_get_f64(line.get(), "Weight"));
    KG_TRY_ASSIGN(auto dash, get_i32(line.get(), "DashStyle"));
    s.line_present = true;
    s.line_color = prop_write_color(c);
    s.line_weight = weight;
    s.dash = static_cast<std::uint32_t>(dash);
    return true;
}

// Reads the text, its font and paragraph, the frame and the box's fill. The outline of a text box
// is not read.
ComResult<bool> read_text_box(IDispatch* shape, ShapeSpec& s) {
    KG_TRY_ASSIGN(auto range, dispatch_get_path(shape, "TextFrame.TextRange"));
    KG_TRY_ASSIGN(auto font, dispatch_get_object(range.get(), "Font"));
    KG_TRY_ASSIGN(auto text, dispatch_get_string(range.get(), "Text"));
    // The text part exists from here on and is filled in as the reads succeed. If one fails, the
    // error goes up and the half-filled spec is dropped by read_shape_spec.
    ShapeText& t = s.text.emplace();
    t.text = text;
    KG_TRY_ASSIGN(auto name, dispatch_get_string(font.get(), "Name"));
    t.font = name;
    KG_TRY_ASSIGN(auto size, dispatch_get_f64(font.get(), "Size"));
    t.size = size;
    for (auto [member, field] : {std::pair{"Bold", &ShapeText::bold}, std::pair{"Italic", &ShapeText::italic},
                                 std::pair{"Underline", &ShapeText::underline}}) {
        KG_TRY_ASSIGN(auto v, get_i32(font.get(), member));
        // Only -1 counts as set, so a text that is partly bold reads as not bold.
        t.*field = v == -1;
    }
    KG_TRY_ASSIGN(auto color, dispatch_get_object(font.get(), "Color"));
    KG_TRY_ASSIGN(auto c, read_color_member(color.get()));
    t.color = prop_write_color(c);
    KG_TRY_ASSIGN(auto para, dispatch_get_object(range.get(), "ParagraphFormat"));
    KG_TRY_ASSIGN(auto align, get_i32(para.get(), "Alignment"));
    t.align = static_cast<std::uint32_t>(align);
    KG_TRY_ASSIGN(auto rotation, dispatch_get_f64(shape, "Rotation"));
    t.rotation = rotation;
    KG_TRY_ASSIGN(auto frame, dispatch_get_object(shape, "TextFrame"));
    KG_TRY_ASSIGN(auto wrap, get_i32(frame.get(), "WordWrap"));
    // A box counts as wrapped only with WordWrap on and automatic sizing off, the state the Wrap
    // property writes. AutoSize is asked for only when the first half holds.
    if (wrap == -1) {
        KG_TRY_ASSIGN(auto autosize, get_i32(frame.get(), "AutoSize"));
        t.word_wrap = autosize == 0;
    }
    KG_TRY_ASSIGN(auto fill, dispatch_get_object(shape, "Fill"));
    KG_TRY_ASSIGN(auto visible, get_i32(fill.get(), "Visible"));
    if (visible != 0) {
        KG_TRY_ASSIGN(auto fore, dispatch_get_object(fill.get(), "ForeColor"));
        KG_TRY_ASSIGN(auto fc, read_color_member(fore.get()));
        KG_TRY_ASSIGN(auto transparency, dispatch_get_f64(fill.get(), "Transparency"));
        s.fill_present = true;
        s.fill_color = prop_write_color(fc);
        s.opacity = 1.0 - transparency;
        KG_TRY_ASSIGN(auto type, get_i32(shape, "AutoShapeType"));
        // The counterpart of LabelCorner: a filled text box of type 5 has a corner ratio to read.
        // An unfilled box is not asked for one.
        if (type == 5) KG_TRY(read_rounding(shape, s));
    }
    // The same order as the table used for writing, so margin i here is number i of a Margins
    // property.
    static constexpr std::string_view kReadMargins[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};
    for (std::size_t i = 0; i < 4; ++i) {
        KG_TRY_ASSIGN(auto m, dispatch_get_f64(frame.get(), kReadMargins[i]));
        t.margins[i] = m;
    }
    return true;
}

}  // namespace

// Settles the kind first, because it decides which of the later members are read. A failed read
// fails the whole spec, with the one exception of AutoShapeType.
ComResult<ShapeSpec> read_shape_spec(IDispatch* shape) {
    ShapeSpec s;
    KG_TRY_ASSIGN(auto type, get_i32(shape, "Type"));
    if (type == 5) s.kind = ShapeKind::Freeform;
    else if (type == 9) s.kind = ShapeKind::Line;
    else if (type == 17) s.kind = ShapeKind::TextBox;
    else {
        // Text boxes have to be sorted out before this point, since they can have an auto shape
        // type of 5 as well. A shape that cannot name its type is taken as a plain rectangle.
        auto auto_type = get_i32(shape, "AutoShapeType");
        s.kind = !auto_type ? ShapeKind::Rectangle
                 : *auto_type == 152 ? ShapeKind::SideRoundedRectangle
                 : *auto_type == 5   ? ShapeKind::RoundedRectangle
                                     : ShapeKind::Rectangle;
    }
    KG_TRY_ASSIGN(auto id, read_shape_tag(shape, kTagElement));
    s.id = id;
    for (auto [member, field] : {std::pair{"Left", &ShapeSpec::x}, std::pair{"Top", &ShapeSpec::y},
                                 std::pair{"Width", &ShapeSpec::w}, std::pair{"Height", &ShapeSpec::h}}) {
        KG_TRY_ASSIGN(auto v, dispatch_get_f64(shape, member));
        s.*field = v;
    }
    if (s.kind == ShapeKind::Line) {
        // A line is stored with a positive size and flips; its shape description runs from
        // (left, top) by a signed width and height.
        KG_TRY_ASSIGN(auto h, get_i32(shape, "HorizontalFlip"));
        KG_TRY_ASSIGN(auto v, get_i32(shape, "VerticalFlip"));
        // The start moves to the far edge and the size turns negative: left 100 and width 40
        // become x 140 and w -40, which still ends at 100.
        if (h == -1) { s.x += s.w; s.w = -s.w; }
        if (v == -1) { s.y += s.h; s.h = -s.h; }
    }
    if (s.kind == ShapeKind::SideRoundedRectangle || s.kind == ShapeKind::RoundedRectangle) {
        KG_TRY(read_rounding(shape, s));
        // The turn matters here because it says which side is rounded, the value that Round writes
        // as Rotation.
        if (s.kind == ShapeKind::SideRoundedRectangle) {
            KG_TRY_ASSIGN(auto rot, dispatch_get_f64(shape, "Rotation"));
            s.rounding_angle = rot;
        }
    }
    if (s.kind == ShapeKind::TextBox) {
        // Returns early because read_text_box has already read the fill.
        KG_TRY(read_text_box(shape, s));
        return s;
    }
    KG_TRY(read_fill_and_line(shape, s, s.kind != ShapeKind::Line));
    return s;
}

// The records follow the order of GroupItems, counted from 1, and each one owns its shape. One
// shape that cannot be read fails the whole group, so a caller never gets a partial list.
ComResult<std::vector<ElementRecord>> read_group_element_records(IDispatch* group) {
    KG_TRY_ASSIGN(auto items, dispatch_get_object(group, "GroupItems"));
    KG_TRY_ASSIGN(auto count, get_i32(items.get(), "Count"));
    std::vector<ElementRecord> out;
    for (std::int32_t i = 1; i <= count; ++i) {
        Variant idx(make_i4(i));
        KG_TRY_ASSIGN(auto shape, dispatch_call_object(items.get(), "Item", {*idx}));
        KG_TRY_ASSIGN(auto spec, read_shape_spec(shape.get()));
        out.push_back({std::move(shape), std::move(spec)});
    }
    return out;
}

}  // namespace kg::addin
