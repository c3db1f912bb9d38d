#include "src-pptx-com-addin/src/render/drawing_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "src-pptx-com-addin/plan/label_cap.h"
#include "src-pptx-com-addin/src/host/log.h"

namespace kg::addin {

using chart::DrawElement;
using chart::ElementKind;
using chart::PathVerb;


std::string hex_of_rgb(std::int32_t rgb) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto v = static_cast<std::uint32_t>(rgb);
    std::string out = "#";
    for (std::uint32_t byte : {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF}) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    return out;
}

namespace {

bool drawn_as_shape(const DrawElement& e) {
    if (e.visible == 0) return false;
    switch (e.kind) {
        case ElementKind::PlotArea: case ElementKind::Block: return false;
        default: return static_cast<int>(e.kind) != 4;
    }
}

void set_look(ShapeSpec& s, const DrawElement& e) {
    if (e.fill) {
        s.fill_present = true;
        s.fill_color.rgb = plan::parse_shape_color(e.fill->color).value_or(0);
        // Within [0, 1] as the plan keeps it (NaN counts as opaque): the
        // host's transparency is 1 less the opacity.
        s.opacity = std::fmax(0.0, std::fmin(1.0, e.fill_opacity.value_or(1.0)));
    }
    if (e.gradient) {
        s.gradient_present = true;
        s.gradient_from.rgb = plan::parse_shape_color(e.gradient->first).value_or(0);
        s.gradient_to.rgb = plan::parse_shape_color(e.gradient->second).value_or(0);
    }
    if (e.stroke) {
        s.line_present = true;
        s.line_color.rgb = plan::parse_shape_color(e.stroke->color).value_or(0);
        s.line_weight = e.stroke_width.value_or(0.75);
        // Stored decks draw a dash array of short dashes as round dots and
        // any other as dashes (the plan's finer dash styles would restyle them).
        if (e.dash && !e.dash->empty()) s.dash = e.dash->front() <= 1.0 ? 3 : 4;
    }
}

void set_text(ShapeSpec& s, const chart::TextStyle& t) {
    ShapeText& st = s.text.emplace();
    st.text = t.text;
    st.font = t.font_family.value_or("Arial");
    st.size = t.font_size.value_or(12.0);
    st.color.rgb = plan::parse_shape_color(t.font_color.value_or("#000000")).value_or(0);
    // The host keeps a rotation as 0 up to 360 degrees; -90 reads back as 270.
    st.rotation = std::fmod(t.rotation.value_or(0.0), 360.0);
    if (st.rotation < 0) st.rotation += 360.0;
    st.align = t.align == "center" ? 2 : t.align == "right" ? 3 : 1;
    st.bold = t.bold;
    st.italic = t.italic;
    st.underline = t.underline;
    st.word_wrap = t.wrap_width.has_value();
}

// One freeform per outline: a move after the first step starts another.
std::vector<std::vector<PathSegment>> split_outlines(const std::vector<chart::PathCommand>& path, double dx, double dy) {
    std::vector<std::vector<PathSegment>> out;
    for (const auto& c : path) {
        PathSegment seg;
        switch (c.verb) {
            case PathVerb::MoveTo: seg = {0, c.a + dx, c.b + dy, 0, 0}; break;
            case PathVerb::LineTo: seg = {1, c.a + dx, c.b + dy, 0, 0}; break;
            case PathVerb::QuadTo: seg = {2, c.a + dx, c.b + dy, c.c + dx, c.d + dy}; break;
            case PathVerb::Close: seg = {3, 0, 0, 0, 0}; break;
        }
        if (out.empty() || (seg.kind == 0 && out.back().size() > 0)) out.emplace_back();
        out.back().push_back(seg);
    }
    std::erase_if(out, [](const auto& o) { return o.size() < 2; });
    return out;
}

// The frame the host gives a freeform: the bounds of the nodes it was
// built from (a curve's nodes are its two cubic control points and its end).
void frame_of_points(ShapeSpec& s) {
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    auto take = [&](double x, double y) {
        l = std::fmin(l, x);
        t = std::fmin(t, y);
        r = std::fmax(r, x);
        b = std::fmax(b, y);
    };
    const auto& pts = *s.path;
    const double sx = pts.front().kind == 0 ? pts.front().x : 0;
    const double sy = pts.front().kind == 0 ? pts.front().y : 0;
    double cx = sx, cy = sy;
    take(sx, sy);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const PathSegment& p = pts[i];
        switch (p.kind) {
            case 0: case 1: cx = p.x; cy = p.y; break;
            case 3: cx = sx; cy = sy; break;
            case 2:
                take(cx + (p.x - cx) * 2.0 / 3.0, cy + (p.y - cy) * 2.0 / 3.0);
                take(p.x2 + (p.x - p.x2) * 2.0 / 3.0, p.y2 + (p.y - p.y2) * 2.0 / 3.0);
                cx = p.x2;
                cy = p.y2;
                break;
        }
        take(cx, cy);
    }
    s.x = l;
    s.y = t;
    s.w = r - l;
    s.h = b - t;
}

}  // namespace

std::vector<ShapeSpec> shape_specs_of_drawing(const chart::ChartDrawing& drawing, double left, double top) {
    // The engine lists the data labels over its cap unshown; a drawing it
    // did not cap is capped here.
    std::optional<std::pair<std::size_t, std::size_t>> capped = plan::engine_label_cap_counts(drawing);
    std::vector<ShapeSpec> specs;
    specs.reserve(drawing.elements.size());
    for (const DrawElement& e : drawing.elements) {
        if (!drawn_as_shape(e)) continue;
        ShapeSpec s;
        s.id = e.id;
        s.x = left + e.x;
        s.y = top + e.y;
        s.w = e.width;
        s.h = e.height;
        set_look(s, e);
        switch (chart::element_shape(e)) {
            case chart::ElementShape::Path: {
                s.kind = ShapeKind::Freeform;
                const auto outlines = split_outlines(*e.path, left, top);
                for (std::size_t k = 0; k < outlines.size(); ++k) {
                    ShapeSpec part = s;
                    if (k > 0) part.id = e.id + "~" + std::to_string(k + 1);
                    part.path = outlines[k];
                    frame_of_points(part);
                    specs.push_back(std::move(part));
                }
                continue;
            }
            case chart::ElementShape::Line:
                s.kind = ShapeKind::Line;
                s.fill_present = false;
                break;
            case chart::ElementShape::TextBox:
                s.kind = ShapeKind::TextBox;
                set_text(s, *e.text);
                if (e.text->box_size) {
                    s.x += (e.width - e.text->box_size->first) / 2;
                    s.y += (e.height - e.text->box_size->second) / 2;
                    s.w = e.text->box_size->first;
                    s.h = e.text->box_size->second;
                } else if (upright_turn(s.text->rotation)) {
                    // The element's bounds are the turned text's extent; the
                    // host's frame is the unturned box, turned about its centre.
                    const double cx = s.x + s.w / 2, cy = s.y + s.h / 2;
                    std::swap(s.w, s.h);
                    s.x = cx - s.w / 2;
                    s.y = cy - s.h / 2;
                }
                s.line_present = false;
                break;
            case chart::ElementShape::Rectangle: {
                const double shorter = std::fmin(std::fabs(e.width), std::fabs(e.height));
                if (e.rounded_end && e.rounded_end_radius > 0 && shorter > 0) {
                    s.kind = ShapeKind::SideRoundedRectangle;
                    s.rounding_present = true;
                    s.rounding_ratio = std::fmin(0.5, e.rounded_end_radius / shorter);
                    // The host's shape rounds its top corners; turned for the other sides.
                    const chart::Side side = *e.rounded_end;
                    s.rounding_angle = side == chart::Side::Top      ? 0
                                        : side == chart::Side::Right  ? 90
                                        : side == chart::Side::Bottom ? 180
                                                                              : 270;
                    if (side == chart::Side::Left || side == chart::Side::Right) {
                        const double cx = s.x + s.w / 2, cy = s.y + s.h / 2;
                        std::swap(s.w, s.h);
                        s.x = cx - s.w / 2;
                        s.y = cy - s.h / 2;
                    }
                } else if (e.corner_radius && *e.corner_radius > 0 && shorter > 0) {
                    s.kind = ShapeKind::RoundedRectangle;
                    s.rounding_present = true;
                    s.rounding_ratio = std::fmin(0.5, chart::capped_corner_radius(e, *e.corner_radius) / shorter);
                } else {
                    s.kind = ShapeKind::Rectangle;
                }
                break;
            }
        }
        specs.push_back(std::move(s));
    }
    if (!capped) capped = plan::cap_plan_labels(specs);
    if (capped)
        write_log("INFO", "data labels capped: " + std::to_string(capped->first) + " of " +
                              std::to_string(capped->second) + " drawn");
    return specs;
}

}  // namespace kg::addin
