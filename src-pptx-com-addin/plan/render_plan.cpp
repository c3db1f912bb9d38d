#include "src-pptx-com-addin/plan/render_plan.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/numbers.h"
#include "src-pptx-com-addin/plan/text_fit.h"

namespace kg::addin::plan {

using chart::DrawElement;
using chart::ElementKind;

std::optional<std::uint32_t> parse_shape_color(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    // A standard unsigned parse takes a "+" in place of the first digit.
    if (digits[0] == '+') digits.remove_prefix(1);
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const std::uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    return r | (g << 8) | (b << 16);
}

namespace {

void hash_i64(std::uint32_t& h, std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint32_t>(bits & 0xFF);
        h *= 16777619u;
        bits >>= 8;
    }
}

std::int64_t hundredths(double v) { return saturating_cast<std::int64_t>(std::round(v * 100)); }

std::optional<std::uint32_t> color_of(const std::optional<chart::PaletteColor>& c) {
    if (!c) return std::nullopt;
    return parse_shape_color(c->color);
}

// min(w, h) for a rounding ratio, never 0.
double shorter_side(double w, double h) {
    const double m = std::fmin(w, h);
    return m == 0 ? std::numeric_limits<double>::min() : m;
}

double ratio_of(double radius, double w, double h) { return std::fmin(radius / shorter_side(w, h), 0.5); }

double reduce_degrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r -= 360.0;
    return r;
}

void recentre(ShapeSpec& s, double w, double h) {
    const double cx = s.x + s.w / 2, cy = s.y + s.h / 2;
    s.w = w;
    s.h = h;
    s.x = cx - w / 2;
    s.y = cy - h / 2;
}

std::string hex6(std::uint32_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06x", v & 0xFFFFFFu);
    return buf;
}

std::vector<PathSegment> segments_of(const std::vector<chart::PathCommand>& path) {
    std::vector<PathSegment> out;
    out.reserve(path.size());
    for (const chart::PathCommand& c : path) {
        const auto kind = static_cast<std::uint64_t>(c.verb);
        switch (c.verb) {
            case chart::PathVerb::MoveTo:
            case chart::PathVerb::LineTo: out.push_back({kind, c.a, c.b, 0, 0}); break;
            case chart::PathVerb::QuadTo: out.push_back({kind, c.a, c.b, c.c, c.d}); break;
            default: out.push_back({kind, 0, 0, 0, 0}); break;
        }
    }
    return out;
}

void set_text(ShapeSpec& s, const DrawElement& e, const RenderPlanOptions& options) {
    const chart::TextStyle& t = *e.text;
    ShapeText st;
    st.text = t.text;
    st.font = t.font_family.value_or("Arial");
    st.size = t.font_size.value_or(12.0);
    st.color.rgb = t.font_color ? parse_shape_color(*t.font_color).value_or(0) : 0;
    st.rotation = t.rotation ? reduce_degrees(*t.rotation) : 0;
    st.align = t.align == "right" ? 3 : t.align == "center" ? 2 : 1;
    st.bold = t.bold;
    st.italic = t.italic;
    st.underline = t.underline;
    st.word_wrap = t.wrap_width.has_value();
    s.line_present = false;
    s.line_weight = 0;
    if (options.filled_text_boxes) {
        // The fill stays as drawn, with square corners.
    } else if (e.fill && e.corner_radius && *e.corner_radius > 0) {
        s.rounding_present = true;
        s.rounding_angle = st.rotation;
        s.rounding_ratio = ratio_of(*e.corner_radius, s.w, s.h);
    } else {
        s.fill_present = false;
        s.fill_color = {};
    }
    // The element's bounds are the turned text's extent; the host's frame is
    // the unturned box, turned about its centre.
    const bool quarter_turn = options.filled_text_boxes ? upright_turn(st.rotation).has_value()
                                                        : std::fabs(std::fmod(st.rotation, 180.0) - 90.0) <= 1e-6;
    if (t.box_size) {
        recentre(s, t.box_size->first, t.box_size->second);
    } else if (quarter_turn) {
        recentre(s, s.h, s.w);
    }
    s.text = std::move(st);
}

}  // namespace

std::vector<PathSegment> offset_path_segments(const std::vector<PathSegment>& segments, double dx, double dy) {
    std::vector<PathSegment> out = segments;
    for (PathSegment& s : out) {
        if (s.kind == kPathClose) continue;
        s.x += dx;
        s.y += dy;
        if (s.kind == kPathCurve) {
            s.x2 += dx;
            s.y2 += dy;
        }
    }
    return out;
}

std::uint32_t path_geometry_hash(const std::vector<PathSegment>& segments, std::uint32_t dash) {
    std::uint32_t h = 2166136261u;
    hash_i64(h, static_cast<std::int64_t>(static_cast<std::int32_t>(dash)));
    for (const PathSegment& s : segments) {
        hash_i64(h, static_cast<std::int64_t>(s.kind));
        const bool close = s.kind == 3;
        hash_i64(h, close ? 0 : hundredths(s.x));
        hash_i64(h, close ? 0 : hundredths(s.y));
        hash_i64(h, s.kind == 2 ? hundredths(s.x2) : 0);
        hash_i64(h, s.kind == 2 ? hundredths(s.y2) : 0);
    }
    return h;
}

std::uint32_t dash_style_of(const std::optional<std::vector<double>>& dash) {
    if (!dash || dash->empty()) return 1;
    if (dash->size() == 1) return 4;
    if (dash->size() > 3) return 5;
    const double a = (*dash)[0], b = (*dash)[1];
    if (a <= 1.5 && b >= 2) return 3;
    if (a <= 2.5) return std::fabs(a - b) < 0.5 ? 2 : 4;
    return 4;
}

std::uint32_t two_dash_style_of(const std::optional<std::vector<double>>& dash) {
    if (!dash || dash->empty()) return 1;
    return dash->front() <= 1.0 ? 3 : 4;
}

RenderPlanOptions stored_deck_plan_options() {
    RenderPlanOptions o;
    o.look_suffixes = false;
    o.freeform_per_outline = true;
    o.engine_shapes = true;
    o.filled_text_boxes = true;
    o.two_dash_styles = true;
    o.pair_label_backgrounds = false;
    o.widen_centered_data_labels = false;
    o.merge_segment_rectangles = false;
    return o;
}

namespace {

// The end points of an outline's steps (a close adds none).
std::vector<std::pair<double, double>> outline_points(const std::vector<PathSegment>& outline) {
    std::vector<std::pair<double, double>> points;
    for (const PathSegment& seg : outline) {
        if (seg.kind == kPathCurve) points.emplace_back(seg.x2, seg.y2);
        else if (seg.kind != kPathClose) points.emplace_back(seg.x, seg.y);
    }
    return points;
}

// Twice the signed area the end points enclose: its sign is the direction
// the outline runs round.
double outline_turn_area(const std::vector<std::pair<double, double>>& points) {
    double area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [x0, y0] = points[i];
        const auto& [x1, y1] = points[(i + 1) % points.size()];
        area += x0 * y1 - x1 * y0;
    }
    return area;
}

// Whether `inner` is a hole cut out of `outer`: both closed, its points
// within the other's, and running the other way round (so the hole is
// empty under either fill rule, as a ring's is).
bool outline_is_hole_of(const std::vector<PathSegment>& inner, const std::vector<PathSegment>& outer) {
    if (inner.back().kind != kPathClose || outer.back().kind != kPathClose) return false;
    const auto in = outline_points(inner), out = outline_points(outer);
    if (in.size() < 3 || out.size() < 3) return false;
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    for (const auto& [x, y] : out) {
        l = std::fmin(l, x);
        t = std::fmin(t, y);
        r = std::fmax(r, x);
        b = std::fmax(b, y);
    }
    for (const auto& [x, y] : in)
        if (!(x > l && x < r && y > t && y < b)) return false;
    const double a = outline_turn_area(in), c = outline_turn_area(out);
    return (a < 0 && c > 0) || (a > 0 && c < 0);
}

// One outline of a path as the host builds it, with the outlines it was
// joined from when it holds holes (empty otherwise).
struct PlanOutline {
    std::vector<PathSegment> path;
    std::vector<std::vector<PathSegment>> joined;
};

// The outlines of a path: a move after the first step starts another; an
// outline of fewer than two steps draws nothing and is dropped. A hole of
// the outline before it stays joined to that outline by a line, since a
// freeform the host builds has a single outline, and a hole of its own
// would be filled.
std::vector<PlanOutline> render_plan_outlines(std::vector<PathSegment> path) {
    std::vector<PlanOutline> out;
    for (PathSegment& seg : path) {
        if (out.empty() || (seg.kind == kPathMove && !out.back().path.empty())) out.emplace_back();
        out.back().path.push_back(seg);
    }
    std::erase_if(out, [](const PlanOutline& o) { return o.path.size() < 2; });
    for (std::size_t k = 1; k < out.size();) {
        PlanOutline& outer = out[k - 1];
        // Holes are measured against the outline they are cut out of.
        if (!outline_is_hole_of(out[k].path, outer.joined.empty() ? outer.path : outer.joined.front())) {
            ++k;
            continue;
        }
        if (outer.joined.empty()) outer.joined.push_back(outer.path);
        outer.joined.push_back(out[k].path);
        out[k].path.front().kind = kPathLine;
        outer.path.insert(outer.path.end(), out[k].path.begin(), out[k].path.end());
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return out;
}

// The frame the host gives a freeform: the bounds of the nodes it was built
// from (a curve's nodes are its two cubic control points and its end).
void render_plan_node_frame(ShapeSpec& s) {
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    auto take = [&](double x, double y) {
        l = std::fmin(l, x);
        t = std::fmin(t, y);
        r = std::fmax(r, x);
        b = std::fmax(b, y);
    };
    const std::vector<PathSegment>& pts = *s.path;
    const double sx = pts.front().kind == kPathMove ? pts.front().x : 0;
    const double sy = pts.front().kind == kPathMove ? pts.front().y : 0;
    double cx = sx, cy = sy;
    take(sx, sy);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const PathSegment& p = pts[i];
        switch (p.kind) {
            case kPathMove: case kPathLine: cx = p.x; cy = p.y; break;
            case kPathClose: cx = sx; cy = sy; break;
            case kPathCurve:
                take(cx + (p.x - cx) * 2.0 / 3.0, cy + (p.y - cy) * 2.0 / 3.0);
                take(p.x2 + (p.x - p.x2) * 2.0 / 3.0, p.y2 + (p.y - p.y2) * 2.0 / 3.0);
                cx = p.x2;
                cy = p.y2;
                break;
            default: break;
        }
        take(cx, cy);
    }
    s.x = l;
    s.y = t;
    s.w = r - l;
    s.h = b - t;
}

void render_plan_side_rounding(ShapeSpec& s, const DrawElement& e, double ratio) {
    s.kind = ShapeKind::SideRoundedRectangle;
    s.rounding_present = true;
    const chart::Side side = *e.rounded_end;
    s.rounding_angle = side == chart::Side::Top      ? 0
                       : side == chart::Side::Bottom ? 180
                       : side == chart::Side::Left   ? 270
                                                     : 90;
    s.rounding_ratio = ratio;
    if (side == chart::Side::Left || side == chart::Side::Right) recentre(s, s.h, s.w);
}

// The engine's rectangle: rounded only by a positive radius on a box of
// positive sides, a rounded end before rounded corners.
void render_plan_engine_rectangle(ShapeSpec& s, const DrawElement& e) {
    const double shorter = std::fmin(std::fabs(e.width), std::fabs(e.height));
    if (e.rounded_end && e.rounded_end_radius > 0 && shorter > 0) {
        render_plan_side_rounding(s, e, std::fmin(0.5, e.rounded_end_radius / shorter));
    } else if (e.corner_radius && *e.corner_radius > 0 && shorter > 0) {
        s.kind = ShapeKind::RoundedRectangle;
        s.rounding_present = true;
        s.rounding_ratio = std::fmin(0.5, chart::capped_corner_radius(e, *e.corner_radius) / shorter);
    } else {
        s.kind = ShapeKind::Rectangle;
    }
}

}  // namespace

std::optional<ShapeSpec> shape_spec_from_element(const DrawElement& e, double dx, double dy,
                                                 const RenderPlanOptions& options) {
    const auto code = static_cast<int>(e.kind);
    if (e.visible == 0 || code == 0 || code == 4 || code == 11) return std::nullopt;
    ShapeSpec s;
    s.x = e.x + dx;
    s.y = e.y + dy;
    s.w = e.width;
    s.h = e.height;
    // A stroke of no width is no line: the host draws a line of weight 0
    // as a hairline, where the chart shows nothing (a series line set to
    // width 0).
    const bool stroked = !(e.stroke_width && *e.stroke_width <= 0);
    if (const auto line = color_of(e.stroke); line && stroked) {
        s.line_present = true;
        s.line_color.rgb = *line;
        s.line_weight = e.stroke_width.value_or(0.75);
    }
    if (const auto fill = color_of(e.fill)) {
        s.fill_present = true;
        s.fill_color.rgb = *fill;
    }
    if (e.gradient) {
        const auto from = parse_shape_color(e.gradient->first), to = parse_shape_color(e.gradient->second);
        if (from && to) {
            s.gradient_present = true;
            s.gradient_from.rgb = *from;
            s.gradient_to.rgb = *to;
        }
    }
    s.opacity = e.fill_opacity ? std::fmax(0.0, std::fmin(1.0, *e.fill_opacity)) : 1.0;
    s.dash = options.two_dash_styles ? two_dash_style_of(e.dash) : dash_style_of(e.dash);
    const bool filled_before_text = s.fill_present;
    if (options.engine_shapes) {
        switch (chart::element_shape(e)) {
            case chart::ElementShape::Path:
                s.kind = ShapeKind::Freeform;
                s.path = offset_path_segments(segments_of(*e.path), dx, dy);
                break;
            case chart::ElementShape::Line:
                s.kind = ShapeKind::Line;
                s.fill_present = false;
                break;
            case chart::ElementShape::TextBox:
                s.kind = ShapeKind::TextBox;
                set_text(s, e, options);
                break;
            case chart::ElementShape::Rectangle: render_plan_engine_rectangle(s, e); break;
        }
    } else {
        bool may_be_line = false;
        if (e.path) {
            s.kind = ShapeKind::Freeform;
            s.path = offset_path_segments(segments_of(*e.path), dx, dy);
        } else if (e.corner_radius && !e.text) {
            s.kind = ShapeKind::RoundedRectangle;
            s.rounding_present = true;
            s.rounding_angle = 0;
            s.rounding_ratio = ratio_of(*e.corner_radius, s.w, s.h);
        } else if (e.rounded_end && !e.text) {
            render_plan_side_rounding(s, e, ratio_of(e.rounded_end_radius, e.width, e.height));
            may_be_line = true;
        } else if (e.text) {
            s.kind = ShapeKind::TextBox;
            set_text(s, e, options);
        } else {
            s.kind = ShapeKind::Rectangle;
            may_be_line = true;
        }
        if (may_be_line && !e.fill && e.stroke && (e.width == 0 || e.height == 0)) s.kind = ShapeKind::Line;
    }

    s.id = e.id;
    if (options.look_suffixes) {
        if (s.gradient_present) s.id += "#g" + hex6(s.gradient_from.rgb) + hex6(s.gradient_to.rgb);
        if (filled_before_text && !e.text && s.opacity < 0.995) {
            const long permille = std::lround(s.opacity * 1000);
            char buf[16];
            std::snprintf(buf, sizeof buf, "#o%03ld", permille);
            s.id += buf;
        }
        if (e.path) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "#%08x", path_geometry_hash(segments_of(*e.path), s.dash));
            s.id += buf;
        }
    }
    return s;
}

RenderPlan build_render_plan(const chart::ChartDrawing& drawing, double dx, double dy,
                             const RenderPlanOptions& options) {
    RenderPlan plan;
    plan.reserve(drawing.elements.size());
    for (const DrawElement& e : drawing.elements) {
        std::optional<ShapeSpec> s = shape_spec_from_element(e, dx, dy, options);
        if (!s) continue;
        if (!s->path || !options.freeform_per_outline) {
            plan.push_back(std::move(*s));
            continue;
        }
        // One freeform per outline of the path. An outline with holes is
        // filled without a line (its joining line would show as a seam),
        // and each of its rims gets the line as a freeform of its own.
        std::vector<PlanOutline> outlines = render_plan_outlines(std::move(*s->path));
        std::size_t number = 0;
        const auto add_part = [&](std::vector<PathSegment> outline, bool fill, bool line) {
            ShapeSpec part = *s;
            if (number > 0) part.id = s->id + "~" + std::to_string(number + 1);
            ++number;
            part.path = std::move(outline);
            if (!fill) part.fill_present = part.gradient_present = false;
            if (!line) part.line_present = false;
            render_plan_node_frame(part);
            plan.push_back(std::move(part));
        };
        for (PlanOutline& outline : outlines) {
            const bool rims = !outline.joined.empty() && s->line_present;
            add_part(std::move(outline.path), true, !rims);
            if (rims)
                for (std::vector<PathSegment>& rim : outline.joined) add_part(std::move(rim), false, true);
        }
    }
    return plan;
}

ShapeSpec clone_shape_spec(const ShapeSpec& spec) { return spec; }

std::string_view base_element_id(std::string_view id) { return id.substr(0, id.find('#')); }

}  // namespace kg::addin::plan
