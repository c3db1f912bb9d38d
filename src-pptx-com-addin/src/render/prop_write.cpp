#include "src-pptx-com-addin/src/render/prop_write.h"

#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/src/com/om_args.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

using namespace kg::platform::com;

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
    std::vector<VARIANT> raw;
    raw.reserve(args.size());
    for (const Variant& a : args) raw.push_back(*a);
    return dispatch_invoke(object, member, kCallFlags, raw);
}
ComResult<std::int32_t> get_i32(IDispatch* object, std::string_view member) {
    auto v = dispatch_get_f64(object, member);
    if (!v) return std::move(v).error();
    return saturating_cast<std::int32_t>(*v);
}

namespace {

ComResult<ComPtr<IDispatch>> get_path(IDispatch* object, std::string_view path) { return dispatch_get_path(object, path); }

#define KG_TRY(expr)                                  \
    do {                                              \
        auto kg_try_r = (expr);                       \
        if (!kg_try_r) return std::move(kg_try_r).error(); \
    } while (0)

ComResult<std::uint64_t> write_one_prop(IDispatch* t, const ShapeProp& p) {
    switch (p.kind) {
        case PropKind::Left: case PropKind::Top: case PropKind::Width: case PropKind::Height:
        case PropKind::Rotation:
            KG_TRY(put_r4(t, prop_name(p.kind), p.num[0]));
            return 1;
        case PropKind::Fill: {
            auto fill = dispatch_get_object(t, "Fill");
            if (!fill) return std::move(fill).error();
            KG_TRY(put_i4(fill->get(), "Visible", p.ints[0] ? -1 : 0));
            if (!p.ints[0]) return 1;
            auto fore = dispatch_get_object(fill->get(), "ForeColor");
            if (!fore) return std::move(fore).error();
            KG_TRY(set_color_member(fore->get(), p.ints[1], p.ints[2]));
            return 2;
        }
        case PropKind::Opacity: {
            auto fill = dispatch_get_object(t, "Fill");
            if (!fill) return std::move(fill).error();
            KG_TRY(put_r4(fill->get(), "Transparency", 1.0 - p.num[0]));
            return 1;
        }
        case PropKind::LabelCorner:
            if (p.num[0] > 0) {
                KG_TRY(put_i4(t, "AutoShapeType", 5));
                auto adj = dispatch_get_object(t, "Adjustments");
                if (!adj) return std::move(adj).error();
                Variant idx(make_i4(1)), val(make_r4(float(p.num[0])));
                KG_TRY(dispatch_invoke(adj->get(), "Item", kPutFlags, {*idx, *val}));
            } else {
                KG_TRY(put_i4(t, "AutoShapeType", 1));
            }
            return 2;
        case PropKind::Gradient: {
            auto fill = dispatch_get_object(t, "Fill");
            if (!fill) return std::move(fill).error();
            KG_TRY(call_method(fill->get(), "TwoColorGradient", {Variant(make_i4(1)), Variant(make_i4(1))}));
            auto fore = dispatch_get_object(fill->get(), "ForeColor");
            if (!fore) return std::move(fore).error();
            KG_TRY(set_color_member(fore->get(), p.ints[0], p.ints[1]));
            auto back = dispatch_get_object(fill->get(), "BackColor");
            if (!back) return std::move(back).error();
            KG_TRY(set_color_member(back->get(), p.ints[2], p.ints[3]));
            return 3;
        }
        case PropKind::Line: {
            auto line = dispatch_get_object(t, "Line");
            if (!line) return std::move(line).error();
            KG_TRY(put_i4(line->get(), "Visible", p.ints[0] ? -1 : 0));
            if (!p.ints[0]) return 1;
            auto fore = dispatch_get_object(line->get(), "ForeColor");
            if (!fore) return std::move(fore).error();
            KG_TRY(set_color_member(fore->get(), p.ints[1], p.ints[2]));
            KG_TRY(put_r4(line->get(), "Weight", p.num[0]));
            return 3;
        }
        case PropKind::Text: {
            auto range = get_path(t, "TextFrame.TextRange");
            if (!range) return std::move(range).error();
            KG_TRY(put_text(range->get(), "Text", p.text));
            return 1;
        }
        case PropKind::Font: case PropKind::Size: case PropKind::Bold: case PropKind::Italic: case PropKind::Underline: {
            auto font = get_path(t, "TextFrame.TextRange.Font");
            if (!font) return std::move(font).error();
            if (p.kind == PropKind::Font) KG_TRY(put_text(font->get(), "Name", p.text));
            else if (p.kind == PropKind::Size) KG_TRY(put_r4(font->get(), "Size", p.num[0]));
            else KG_TRY(put_i4(font->get(), prop_name(p.kind), p.ints[0] ? -1 : 0));
            return 1;
        }
        case PropKind::FontColour: {
            auto color = get_path(t, "TextFrame.TextRange.Font.Color");
            if (!color) return std::move(color).error();
            KG_TRY(set_color_member(color->get(), p.ints[0], p.ints[1]));
            return 1;
        }
        case PropKind::Align: {
            auto para = get_path(t, "TextFrame.TextRange.ParagraphFormat");
            if (!para) return std::move(para).error();
            KG_TRY(put_i4(para->get(), "Alignment", p.ints[0]));
            return 1;
        }
        case PropKind::Wrap: {
            auto frame = dispatch_get_object(t, "TextFrame");
            if (!frame) return std::move(frame).error();
            KG_TRY(put_i4(frame->get(), "AutoSize", 0));
            KG_TRY(put_i4(frame->get(), "WordWrap", p.ints[0] ? -1 : 0));
            return 2;
        }
        case PropKind::Round: {
            KG_TRY(put_r4(t, "Rotation", p.num[0]));
            auto adj = dispatch_get_object(t, "Adjustments");
            if (!adj) return std::move(adj).error();
            Variant one(make_i4(1)), two(make_i4(2)), radius(make_r4(float(p.num[1]))), zero(make_r4(0));
            KG_TRY(dispatch_invoke(adj->get(), "Item", kPutFlags, {*one, *radius}));
            KG_TRY(dispatch_invoke(adj->get(), "Item", kPutFlags, {*two, *zero}));
            return 3;
        }
        case PropKind::Corner: {
            auto adj = dispatch_get_object(t, "Adjustments");
            if (!adj) return std::move(adj).error();
            Variant one(make_i4(1)), radius(make_r4(float(p.num[0])));
            KG_TRY(dispatch_invoke(adj->get(), "Item", kPutFlags, {*one, *radius}));
            return 1;
        }
        case PropKind::Dash: {
            auto line = dispatch_get_object(t, "Line");
            if (!line) return std::move(line).error();
            KG_TRY(put_i4(line->get(), "DashStyle", p.ints[0]));
            return 1;
        }
        case PropKind::Margins: case PropKind::Margin: {
            static constexpr std::string_view kMarginMembers[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};
            auto frame = dispatch_get_object(t, "TextFrame");
            if (!frame) return std::move(frame).error();
            if (p.kind == PropKind::Margin) {
                KG_TRY(put_r4(frame->get(), kMarginMembers[std::size_t(p.ints[0]) & 3], p.num[0]));
                return 1;
            }
            for (std::size_t i = 0; i < 4; ++i) KG_TRY(put_r4(frame->get(), kMarginMembers[i], p.num[i]));
            return 4;
        }
        case PropKind::Frame: {
            auto frame = dispatch_get_object(t, "TextFrame");
            if (!frame) return std::move(frame).error();
            KG_TRY(put_i4(frame->get(), "AutoSize", 0));
            KG_TRY(put_i4(frame->get(), "WordWrap", 0));
            KG_TRY(put_i4(frame->get(), "VerticalAnchor", 3));
            return 3;
        }
        case PropKind::Key:
            KG_TRY(add_shape_tag(t, kTagElement, p.text));
            return 1;
    }
    return 0;
}

}  // namespace

ComResult<std::uint64_t> write_shape_props(IDispatch* target, const std::vector<ShapeProp>& props) {
    std::uint64_t total = 0;
    for (const ShapeProp& p : props) {
        auto n = write_one_prop(target, p);
        if (!n) return std::move(n).error();
        total += *n;
    }
    return total;
}

ComResult<bool> set_color_member(IDispatch* color, std::int32_t rgb, std::int32_t theme) {
    if (theme != 0) return put_i4(color, "ObjectThemeColor", theme);
    return put_i4(color, "RGB", rgb);
}

ComResult<bool> set_int_member_if_changed(IDispatch* object, std::string_view member, std::int32_t value) {
    auto now = get_i32(object, member);
    if (!now) return std::move(now).error();
    if (*now == value) return true;
    return put_i4(object, member, value);
}

ComResult<bool> set_float_member_if_changed(IDispatch* object, std::string_view member, double value) {
    auto now = dispatch_get_f64(object, member);
    if (!now) return std::move(now).error();
    if (!(std::fabs(*now - value) > 0.001)) return true;
    return put_r4(object, member, value);
}

ComResult<std::pair<std::int32_t, std::int32_t>> read_color_member(IDispatch* color) {
    auto rgb = get_i32(color, "RGB");
    if (!rgb) return std::move(rgb).error();
    auto theme = get_i32(color, "ObjectThemeColor");
    if (!theme) return std::move(theme).error();
    return std::pair{*rgb, *theme};
}

ComResult<ComPtr<IDispatch>> group_shape_indices(IDispatch* shapes, const std::vector<std::int32_t>& indices) {
    Variant arr = i32_slice_to_variant_array(indices);
    auto range = dispatch_call_object(shapes, "Range", {*arr});
    if (!range) return std::move(range).error();
    auto group = call_method(range->get(), "Group", {});
    if (!group) return std::move(group).error();
    return variant_to_dispatch(**group);
}

namespace {

ComResult<bool> read_fill_and_line(IDispatch* shape, ShapeSpec& s, bool with_fill) {
    if (with_fill) {
        auto fill = dispatch_get_object(shape, "Fill");
        if (!fill) return std::move(fill).error();
        auto visible = get_i32(fill->get(), "Visible");
        if (!visible) return std::move(visible).error();
        if (*visible != 0) {
            auto fore = dispatch_get_object(fill->get(), "ForeColor");
            if (!fore) return std::move(fore).error();
            auto c = read_color_member(fore->get());
            if (!c) return std::move(c).error();
            s.fill_present = true;
            s.fill_rgb = c->first;
            s.fill_theme = c->second;
        }
    }
    auto line = dispatch_get_object(shape, "Line");
    if (!line) return std::move(line).error();
    auto visible = get_i32(line->get(), "Visible");
    if (!visible) return std::move(visible).error();
    if (*visible == 0) return true;
    auto fore = dispatch_get_object(line->get(), "ForeColor");
    if (!fore) return std::move(fore).error();
    auto c = read_color_member(fore->get());
    if (!c) return std::move(c).error();
    auto weight = dispatch_get_f64(line->get(), "Weight");
    if (!weight) return std::move(weight).error();
    auto dash = get_i32(line->get(), "DashStyle");
    if (!dash) return std::move(dash).error();
    s.line_present = true;
    s.line_rgb = c->first;
    s.line_theme = c->second;
    s.line_weight = *weight;
    s.dash_style = *dash;
    return true;
}

ComResult<bool> read_text_box(IDispatch* shape, ShapeSpec& s) {
    auto range = dispatch_get_path(shape, "TextFrame.TextRange");
    if (!range) return std::move(range).error();
    auto font = dispatch_get_object(range->get(), "Font");
    if (!font) return std::move(font).error();
    auto text = dispatch_get_string(range->get(), "Text");
    if (!text) return std::move(text).error();
    s.text = *text;
    auto name = dispatch_get_string(font->get(), "Name");
    if (!name) return std::move(name).error();
    s.font_name = *name;
    auto size = dispatch_get_f64(font->get(), "Size");
    if (!size) return std::move(size).error();
    s.font_size = *size;
    for (auto [member, field] : {std::pair{"Bold", &ShapeSpec::bold}, std::pair{"Italic", &ShapeSpec::italic},
                                 std::pair{"Underline", &ShapeSpec::underline}}) {
        auto v = get_i32(font->get(), member);
        if (!v) return std::move(v).error();
        s.*field = *v == -1;
    }
    auto color = dispatch_get_object(font->get(), "Color");
    if (!color) return std::move(color).error();
    auto c = read_color_member(color->get());
    if (!c) return std::move(c).error();
    s.font_rgb = c->first;
    s.font_theme = c->second;
    auto para = dispatch_get_object(range->get(), "ParagraphFormat");
    if (!para) return std::move(para).error();
    auto align = get_i32(para->get(), "Alignment");
    if (!align) return std::move(align).error();
    s.alignment = *align;
    auto rotation = dispatch_get_f64(shape, "Rotation");
    if (!rotation) return std::move(rotation).error();
    s.text_rotation = *rotation;
    auto frame = dispatch_get_object(shape, "TextFrame");
    if (!frame) return std::move(frame).error();
    auto wrap = get_i32(frame->get(), "WordWrap");
    if (!wrap) return std::move(wrap).error();
    if (*wrap == -1) {
        auto autosize = get_i32(frame->get(), "AutoSize");
        if (!autosize) return std::move(autosize).error();
        s.wrap = *autosize == 0;
    }
    auto fill = dispatch_get_object(shape, "Fill");
    if (!fill) return std::move(fill).error();
    auto visible = get_i32(fill->get(), "Visible");
    if (!visible) return std::move(visible).error();
    if (*visible != 0) {
        auto fore = dispatch_get_object(fill->get(), "ForeColor");
        if (!fore) return std::move(fore).error();
        auto fc = read_color_member(fore->get());
        if (!fc) return std::move(fc).error();
        auto transparency = dispatch_get_f64(fill->get(), "Transparency");
        if (!transparency) return std::move(transparency).error();
        s.fill_present = true;
        s.fill_rgb = fc->first;
        s.fill_theme = fc->second;
        s.fill_opacity = 1.0 - *transparency;
        auto type = get_i32(shape, "AutoShapeType");
        if (!type) return std::move(type).error();
        if (*type == 5) {
            auto adj = dispatch_get_object(shape, "Adjustments");
            if (!adj) return std::move(adj).error();
            Variant one(make_i4(1));
            auto r = dispatch_invoke(adj->get(), "Item", kCallFlags, {*one});
            if (!r) return std::move(r).error();
            double radius = 0;
            (void)VariantToDouble(**r, &radius);
            s.corner_radius = radius;
            s.corner_mode = 1;
        }
    }
    static constexpr std::string_view kReadMargins[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};
    for (std::size_t i = 0; i < 4; ++i) {
        auto m = dispatch_get_f64(frame->get(), kReadMargins[i]);
        if (!m) return std::move(m).error();
        s.margins[i] = *m;
    }
    return true;
}

}  // namespace

ComResult<ShapeSpec> read_shape_spec(IDispatch* shape) {
    ShapeSpec s;
    auto type = get_i32(shape, "Type");
    if (!type) return std::move(type).error();
    if (*type == 5) s.kind = ShapeKind::Freeform;
    else if (*type == 9) s.kind = ShapeKind::Line;
    else if (*type == 17) s.kind = ShapeKind::TextBox;
    else {
        auto auto_type = get_i32(shape, "AutoShapeType");
        s.kind = !auto_type ? ShapeKind::Rect
                 : *auto_type == 152 ? ShapeKind::RoundedEndRect
                 : *auto_type == 5   ? ShapeKind::RoundedRect
                                     : ShapeKind::Rect;
    }
    auto id = read_shape_tag(shape, kTagElement);
    if (!id) return std::move(id).error();
    s.element_id = *id;
    for (auto [member, field] : {std::pair{"Left", &ShapeSpec::left}, std::pair{"Top", &ShapeSpec::top},
                                 std::pair{"Width", &ShapeSpec::width}, std::pair{"Height", &ShapeSpec::height}}) {
        auto v = dispatch_get_f64(shape, member);
        if (!v) return std::move(v).error();
        s.*field = *v;
    }
    if (s.kind == ShapeKind::Line) {
        // A line is stored with a positive size and flips; its shape description runs from
        // (left, top) by a signed width and height.
        auto h = get_i32(shape, "HorizontalFlip");
        if (!h) return std::move(h).error();
        auto v = get_i32(shape, "VerticalFlip");
        if (!v) return std::move(v).error();
        if (*h == -1) { s.left += s.width; s.width = -s.width; }
        if (*v == -1) { s.top += s.height; s.height = -s.height; }
    }
    if (s.kind == ShapeKind::RoundedEndRect || s.kind == ShapeKind::RoundedRect) {
        auto adj = dispatch_get_object(shape, "Adjustments");
        if (!adj) return std::move(adj).error();
        Variant one(make_i4(1));
        auto r = dispatch_invoke(adj->get(), "Item", kCallFlags, {*one});
        if (!r) return std::move(r).error();
        double radius = 0;
        (void)VariantToDouble(**r, &radius);
        s.corner_radius = radius;
        s.corner_mode = 1;
        if (s.kind == ShapeKind::RoundedEndRect) {
            auto rot = dispatch_get_f64(shape, "Rotation");
            if (!rot) return std::move(rot).error();
            s.corner_rotation = *rot;
        }
    }
    if (s.kind == ShapeKind::TextBox) {
        auto r = read_text_box(shape, s);
        if (!r) return std::move(r).error();
        return s;
    }
    auto r = read_fill_and_line(shape, s, s.kind != ShapeKind::Line);
    if (!r) return std::move(r).error();
    return s;
}

ComResult<std::vector<ElementRecord>> read_group_element_records(IDispatch* group) {
    auto items = dispatch_get_object(group, "GroupItems");
    if (!items) return std::move(items).error();
    auto count = get_i32(items->get(), "Count");
    if (!count) return std::move(count).error();
    std::vector<ElementRecord> out;
    for (std::int32_t i = 1; i <= *count; ++i) {
        Variant idx(make_i4(i));
        auto shape = dispatch_call_object(items->get(), "Item", {*idx});
        if (!shape) return std::move(shape).error();
        auto spec = read_shape_spec(shape->get());
        if (!spec) return std::move(spec).error();
        out.push_back({std::move(*shape), std::move(*spec)});
    }
    return out;
}

}  // namespace kg::addin
