/*
 * Turns a shape description into a live shape on the host's slide through late-bound calls. One
 * creating call is picked by kind, and freeforms try a single polyline call before falling back to
 * a node-by-node builder. The single-shape path then sets up the text frame, writes text, frame
 * and look, and puts the name and tag on last. The first failed call ends the work and its error
 * goes back to the caller. Creating time gathers in a per-thread counter that outlives a single
 * call.
 */
#include "src-pptx-com-addin/src/render/add_shape.h"

#include <algorithm>
#include <cmath>

#include "base/try.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {
struct AddCallTime {
    double ms = 0;
};
}  // namespace

// Handed out by reference so that a caller can set it back as well as read it; the code here only
// adds to it.
double& add_call_ms() { return this_thread_part<AddCallTime>().ms; }

namespace {
// Coordinates go out in single precision, so a size read back can differ slightly from the double
// it came from.
Variant r4_arg(double v) { return Variant(make_r4(static_cast<float>(v))); }
Variant i4_arg(std::int32_t v) { return Variant(make_i4(v)); }

// Passes a failed call's error through unchanged; a call that succeeded can still fail here when
// its result holds no object.
ComResult<ComPtr<IDispatch>> shape_of(ComResult<Variant> r) {
    if (!r) return std::move(r).error();
    return variant_to_dispatch(**r);
}

ComResult<ComPtr<IDispatch>> add_autoshape(IDispatch* shapes, std::int32_t type, const ShapeSpec& s) {
    return shape_of(call_method(shapes, "AddShape", {i4_arg(type), r4_arg(s.x), r4_arg(s.y), r4_arg(s.w), r4_arg(s.h)}));
}

// The cubic control points that trace a quadratic curve from p over q to e.
std::array<double, 4> cubic_controls(double px, double py, double qx, double qy, double ex, double ey) {
    // Each control point lies two thirds of the way from its end point to q. From (0,0) over (3,3)
    // to (6,0) this gives (2,2) and (4,2).
    return {px + (qx - px) * 2.0 / 3.0, py + (qy - py) * 2.0 / 3.0, ex + (qx - ex) * 2.0 / 3.0, ey + (qy - ey) * 2.0 / 3.0};
}
}  // namespace

ComResult<ComPtr<IDispatch>> create_spec_shape(IDispatch* shapes, const ShapeSpec& s) {
    // The numbers are Office AutoShape types: 1 is a rectangle, 5 a rounded rectangle and 152 a
    // rectangle with two rounded corners on the same side.
    switch (s.kind) {
        case ShapeKind::Rectangle: return add_autoshape(shapes, 1, s);
        case ShapeKind::SideRoundedRectangle: return add_autoshape(shapes, 152, s);
        case ShapeKind::RoundedRectangle: return add_autoshape(shapes, 5, s);
        case ShapeKind::Line:
            // AddLine takes two end points, not a size: x 10 with w 30 ends at 40.
            return shape_of(call_method(shapes, "AddLine",
                                        {r4_arg(s.x), r4_arg(s.y), r4_arg(s.x + s.w), r4_arg(s.y + s.h)}));
        case ShapeKind::TextBox:
            return shape_of(call_method(shapes, "AddTextbox",
                                        {i4_arg(1), r4_arg(s.x), r4_arg(s.y), r4_arg(s.w), r4_arg(s.h)}));
        case ShapeKind::Freeform:
            return add_freeform_shape(shapes, s.path ? *s.path : std::vector<PathSegment>{});
    }
    // Reached only by a kind value outside the cases above, which is drawn as a plain rectangle.
    return add_autoshape(shapes, 1, s);
}

ComResult<ComPtr<IDispatch>> add_freeform_shape(IDispatch* shapes, const std::vector<PathSegment>& path) {
    // The start point is kept for the whole path, because a close segment carries no point of its
    // own and returns here.
    double sx = 0, sy = 0;
    if (!path.empty() && path[0].kind == plan::kPathMove) {
        sx = path[0].x;
        sy = path[0].y;
    }
    if (path.size() >= 2) {
        std::vector<std::pair<double, double>> pts{{sx, sy}};
        bool curve = false;
        // Stops at the first curve, since a polyline can't hold one. Move (0,0), lines to (10,0)
        // and (10,5), then close gives four points, the last equal to the first.
        for (std::size_t i = 1; i < path.size() && !curve; ++i) {
            switch (path[i].kind) {
                case plan::kPathClose: pts.emplace_back(sx, sy); break;
                case plan::kPathCurve: curve = true; break;
                default: pts.emplace_back(path[i].x, path[i].y); break;
            }
        }
        if (!curve) {
            Variant arr = points_to_safearray(pts);
            auto shape = shape_of(call_method(shapes, "AddPolyline", {arr}));
            if (!shape) return shape;
            // The infinities give way to the first point; pts holds at least the start, so the
            // span is finite for finite points.
            double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
            for (auto [x, y] : pts) {
                l = std::fmin(l, x);
                t = std::fmin(t, y);
                r = std::fmax(r, x);
                b = std::fmax(b, y);
            }
            KG_TRY_ASSIGN(auto w, dispatch_get_f64(shape->get(), "Width"));
            KG_TRY_ASSIGN(auto h, dispatch_get_f64(shape->get(), "Height"));
            // Only the size is compared, not the position. For points spanning 100 × 50, a
            // reported 100.3 × 50 is kept, while 100.6 × 50 is drawn again.
            if (std::fabs(w - (r - l)) < 0.5 && std::fabs(h - (b - t)) < 0.5) return shape;
            write_log("WARN", "AddPolyline drew another frame than its points; using BuildFreeform");
            // The rejected polyline must go before the builder runs, or two shapes would stand for
            // one path.
            KG_TRY(call_method(shape->get(), "Delete", {}));
        }
    }
    auto builder = shape_of(call_method(shapes, "BuildFreeform", {i4_arg(1), r4_arg(sx), r4_arg(sy)}));
    if (!builder) return builder;
    // The pen position: a curve segment stores only its control point and its end, so its start
    // has to be carried over from the segment before.
    double cx = sx, cy = sy;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const PathSegment& seg = path[i];
        ComResult<Variant> r = Variant();
        if (seg.kind == plan::kPathCurve) {
            // AddNodes wants cubic control points, while the path stores a quadratic curve: x, y
            // is the control point and x2, y2 the end.
            auto c = cubic_controls(cx, cy, seg.x, seg.y, seg.x2, seg.y2);
            r = call_method(builder->get(), "AddNodes", {i4_arg(1), i4_arg(1), r4_arg(c[0]), r4_arg(c[1]), r4_arg(c[2]),
                                                         r4_arg(c[3]), r4_arg(seg.x2), r4_arg(seg.y2)});
            cx = seg.x2;
            cy = seg.y2;
        } else {
            const bool close = seg.kind == plan::kPathClose;
            const double x = close ? sx : seg.x, y = close ? sy : seg.y;
            r = call_method(builder->get(), "AddNodes", {i4_arg(0), i4_arg(1), r4_arg(x), r4_arg(y)});
            cx = x;
            cy = y;
        }
        if (!r) return std::move(r).error();
    }
    return shape_of(call_method(builder->get(), "ConvertToShape", {}));
}

namespace {

// The look, name and element tag of a shape just added for `spec`.
ComResult<bool> finish_added_element_shape(IDispatch* shape, const ShapeSpec& spec, RenderClock::time_point start) {
    // Stays null for every kind but a text box; the steps below test it to tell the two cases
    // apart.
    ComPtr<IDispatch> frame;
    if (spec.kind == ShapeKind::TextBox) {
        KG_TRY_ASSIGN(auto tf, dispatch_get_object(shape, "TextFrame"));
        frame = std::move(tf);
        // Turned off before any text is written, so that the host does not resize the box to fit
        // it.
        KG_TRY(set_int_member_if_changed(frame.get(), "AutoSize", 0));
        if (auto r = set_int_member_if_changed(frame.get(), "WordWrap", spec.text && spec.text->word_wrap ? -1 : 0); !r)
            return std::move(r).error();
        KG_TRY(set_int_member_if_changed(frame.get(), "VerticalAnchor", 3));
        static constexpr std::string_view kAddMargins[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};
        for (std::size_t i = 0; i < 4; ++i)
            if (auto r = set_float_member_if_changed(frame.get(), kAddMargins[i], spec.text ? spec.text->margins[i] : 0.0); !r)
                return std::move(r).error();
    }
    // Counts from before the creating call through the text frame setup above; writing text and
    // look is left out.
    add_call_ms() += ms_since(start);

    std::vector<ShapeProp> props = shape_spec_props(spec);
    // Drops what needs no write below. Other kinds got their frame from the creating call; a text
    // box keeps its frame properties, so they are written after its text, but loses the text
    // properties, which the block below writes through the frame already held.
    std::erase_if(props, [&](const ShapeProp& p) {
        if (spec.kind != ShapeKind::TextBox && is_frame_prop(p.kind)) return true;
        if (!frame) return false;
        switch (p.kind) {
            case PropKind::Text: case PropKind::Font: case PropKind::Size: case PropKind::Bold: case PropKind::Italic:
            case PropKind::Underline: case PropKind::FontColour: case PropKind::Align: case PropKind::Wrap:
            case PropKind::Margins:
                return true;
            default: return false;
        }
    });
    if (frame && spec.text) {
        const ShapeText& t = *spec.text;
        KG_TRY_ASSIGN(auto range, dispatch_get_object(frame.get(), "TextRange"));
        KG_TRY(put_text(range.get(), "Text", t.text));
        KG_TRY_ASSIGN(auto font, dispatch_get_object(range.get(), "Font"));
        KG_TRY_ASSIGN(auto name, dispatch_get_string(font.get(), "Name"));
        if (name != t.font)
            KG_TRY(put_text(font.get(), "Name", t.font));
        KG_TRY(set_float_member_if_changed(font.get(), "Size", t.size));
        for (auto [member, on] : {std::pair{"Bold", t.bold}, std::pair{"Italic", t.italic},
                                  std::pair{"Underline", t.underline}})
            KG_TRY(set_int_member_if_changed(font.get(), member, on ? -1 : 0));
        KG_TRY_ASSIGN(auto color, dispatch_get_object(font.get(), "Color"));
        KG_TRY(set_color_member(color.get(), static_cast<std::int32_t>(t.color.rgb), static_cast<std::int32_t>(t.color.theme)));
        KG_TRY_ASSIGN(auto para, dispatch_get_object(range.get(), "ParagraphFormat"));
        KG_TRY(set_int_member_if_changed(para.get(), "Alignment", static_cast<std::int32_t>(t.align)));
    }
    for (const ShapeProp& p : props) {
        if (is_frame_prop(p.kind)) {
            KG_TRY(set_float_member_if_changed(shape, prop_name(p.kind), p.num[0]));
        } else if (p.kind == PropKind::Fill || p.kind == PropKind::Line) {
            KG_TRY_ASSIGN(auto fmt, dispatch_get_object(shape, p.kind == PropKind::Fill ? "Fill" : "Line"));
            // Office booleans are -1 and 0. A hidden fill or line gets neither colour nor weight.
            KG_TRY(set_int_member_if_changed(fmt.get(), "Visible", p.ints[0] ? -1 : 0));
            if (p.ints[0]) {
                KG_TRY_ASSIGN(auto fore, dispatch_get_object(fmt.get(), "ForeColor"));
                KG_TRY(set_color_member(fore.get(), p.ints[1], p.ints[2]));
                if (p.kind == PropKind::Line)
                    KG_TRY(set_float_member_if_changed(fmt.get(), "Weight", p.num[0]));
            }
        } else if (auto r = write_shape_props(shape, {p}); !r) {
            return std::move(r).error();
        }
    }
    // Name and tag carry the same id and come last, so a shape that has them already has its full
    // look.
    KG_TRY(put_text(shape, "Name", spec.id));
    KG_TRY(add_shape_tag(shape, kTagElement, spec.id));
    return true;
}

}  // namespace

ComResult<ComPtr<IDispatch>> add_element_shape(IDispatch* shapes, const ShapeSpec& spec) {
    const auto start = RenderClock::now();
    auto made = create_spec_shape(shapes, spec);
    if (!made) return made;
    // A shape whose look, name or tag could not be written is taken away
    // again, so that a failed add leaves nothing loose on the slide.
    if (auto done = finish_added_element_shape(made->get(), spec, start); !done) {
        (void)call_method(made->get(), "Delete", {});
        // The caller gets the error that stopped the add; the outcome of the delete is ignored so
        // that it can't replace it.
        return std::move(done).error();
    }
    return made;
}

}  // namespace kg::addin
