// Conversion of chart primitives into toolkit paint shapes.
#include "components/chart/chart_paint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/fonts/text_layout.h"
#include "toolkit/paint/renderer.h"

namespace kg::sheet::chart {
namespace {

// About one segment per 0.05 rad (126 for a full circle), 2 to 400 a wedge.
constexpr double kArcStep = 0.05;
constexpr int kMinArcSegments = 2, kMaxArcSegments = 400;

// Outlines never thin below half their width when the view is small.
double stroke_scale(double scale) { return std::max(scale, 0.5); }

// Maps chart coordinates to output ones. The offset is already in output units and isn't scaled:
// with left 10 and scale 2, x = 5 lands at 20.
struct Place {
    double left, top, scale;
    toolkit::Point at(double x, double y) const { return {left + x * scale, top + y * scale}; }
};

// No stroke in gives no stroke out, so a shape without an outline stays without one. A width of 1
// at scale 0.25 comes out as 0.5, not 0.25.
std::optional<toolkit::Stroke> paint_stroke(const std::optional<ChartStroke>& s, double scale) {
    if (!s) return std::nullopt;
    toolkit::Stroke out;
    out.color = paint_color(s->color);
    out.width = s->width * stroke_scale(scale);
    return out;
}

// Angles are in radians from twelve o'clock and grow clockwise, as y points down: 0 gives (cx, cy
// - r), a quarter turn (cx + r, cy). With move_first false the arc goes on from the path's current
// point, joined to it by a straight line.
void arc(toolkit::PathShape& path, const Place& place, double cx, double cy, double r, double from, double to,
         bool move_first) {
    // A quarter circle, 1.571 rad, gives 31.4 and so 32 steps. The sweep may run backwards, hence
    // fabs.
    const double sweep = std::ceil(std::fabs(to - from) / kArcStep);
    // The finite test comes before the cast, since turning NaN into an int is undefined; such a
    // sweep takes the minimum.
    const int steps = std::isfinite(sweep) ? static_cast<int>(std::clamp(sweep, double(kMinArcSegments), double(kMaxArcSegments)))
                                           : kMinArcSegments;
    // Runs to steps inclusive, so the end angle gets its own point and adjoining wedges meet.
    for (int i = 0; i <= steps; ++i) {
        const double a = from + (to - from) * i / steps;
        const toolkit::Point p = place.at(cx + r * std::sin(a), cy - r * std::cos(a));
        if (i == 0 && move_first) path.move_to(p);
        else path.line_to(p);
    }
}

}  // namespace

// Channels of 0 to 255 become 0 to 1, alpha included.
toolkit::Color paint_color(ChartColor c) {
    return toolkit::Color{red_of(c) / 255.0f, green_of(c) / 255.0f, blue_of(c) / 255.0f, alpha_of(c) / 255.0f};
}

toolkit::FontRequest ChartFamilies::request(const toolkit::FontSet& fonts, const ChartTextFont& font,
                                            double scale) const {
    std::string family = own;
    // With of_face set even an empty face is looked up; without it an empty face goes straight to
    // `own`.
    if (of_face || !font.face.empty()) {
        std::string named = of_face ? of_face(font.face, font.bold, font.italic) : font.face;
        // The looked-up name counts only if the set has it, whichever way it was found; otherwise
        // `own` stands.
        if (fonts.find_family(named)) family = std::move(named);
    }
    return toolkit::FontRequest{std::move(family), font.size * scale, font.bold ? 700 : 400, font.italic};
}

// Measured at scale 1, so widths are in the chart's own points. A text that can't be measured
// counts as 0 wide, and the layout carries on.
float FontSetMeasure::text_width(std::string_view text, const ChartTextFont& font) const {
    const auto w = toolkit::text_width(*fonts_, families_.request(*fonts_, font, 1.0), text);
    return w.ok() ? static_cast<float>(*w) : 0.0f;
}

// Shapes are added in the order given. Positions, sizes and fonts are scaled here, so the list
// holds output units only.
void append_chart_paint(toolkit::PaintList& list, const std::vector<ChartShape>& shapes, toolkit::FontSet& fonts,
                        double left, double top, double scale, const ChartFamilies& families) {
    const Place place{left, top, scale};
    for (const ChartShape& shape : shapes) {
        if (const auto* r = std::get_if<RectShape>(&shape)) {
            toolkit::RectShape out;
            const toolkit::Point at = place.at(r->x, r->y);
            out.rect = {at.x, at.y, r->w * scale, r->h * scale};
            // Corners round to whole pixels: 2 at scale 4/3 is 2.67, so 3. A radius that isn't
            // finite gives square corners, as clamp would let NaN through.
            const double radius = std::round(r->radius * scale);
            out.radii = toolkit::CornerRadii::all(std::isfinite(radius) ? std::clamp(radius, 0.0, 255.0) : 0.0);
            if (r->fill) out.fill = paint_color(*r->fill);
            out.stroke = paint_stroke(r->stroke, scale);
            list.add(std::move(out));
        } else if (const auto* p = std::get_if<PolylineShape>(&shape)) {
            std::vector<toolkit::Point> points;
            for (const ChartPoint& q : p->points) points.push_back(place.at(q.x, q.y));
            toolkit::Stroke stroke;
            stroke.color = paint_color(p->color);
            stroke.width = p->width * stroke_scale(scale);
            stroke.join = toolkit::LineJoin::Round;
            // Dash and gap follow the view's scale (no floor).
            if (p->dashed) stroke.dashes = {4 * scale, 3 * scale};
            list.add(toolkit::PathShape::polyline(points, stroke));
        } else if (const auto* g = std::get_if<PolygonShape>(&shape)) {
            toolkit::PathShape path;
            for (std::size_t i = 0; i < g->points.size(); ++i) {
                const toolkit::Point q = place.at(g->points[i].x, g->points[i].y);
                if (i == 0) path.move_to(q);
                else path.line_to(q);
            }
            path.close();
            path.fill = paint_color(g->fill);
            path.stroke = paint_stroke(g->stroke, scale);
            list.add(std::move(path));
        } else if (const auto* s = std::get_if<SectorShape>(&shape)) {
            toolkit::PathShape path;
            // The outer arc runs start to end and the inner one back, so the outline goes once
            // round the ring and close() adds the last straight edge. Without a hole the centre
            // takes the inner arc's place.
            arc(path, place, s->cx, s->cy, s->outer, s->start, s->end, true);
            if (s->inner > 0) arc(path, place, s->cx, s->cy, s->inner, s->end, s->start, false);
            else path.line_to(place.at(s->cx, s->cy));
            path.close();
            path.fill = paint_color(s->fill);
            path.stroke = paint_stroke(s->stroke, scale);
            if (path.stroke) path.stroke->join = toolkit::LineJoin::Round;
            list.add(std::move(path));
        } else if (const auto* c = std::get_if<CircleShape>(&shape)) {
            toolkit::CircleShape out;
            out.center = place.at(c->cx, c->cy);
            out.radius = c->radius * scale;
            if (c->fill) out.fill = paint_color(*c->fill);
            out.stroke = paint_stroke(c->stroke, scale);
            list.add(std::move(out));
        } else if (const auto* t = std::get_if<TextShape>(&shape)) {
            toolkit::TextShape out;
            out.text = t->text;
            out.font = families.request(fonts, t->font, scale);
            // Laid out at the scaled font size, so w and h need no further scaling. A text that
            // fails is left out and the remaining shapes still come.
            const auto laid = toolkit::layout_text(fonts, out.font, out.text);
            if (!laid.ok()) continue;
            const double w = laid->size().width, h = laid->size().height;
            // The layout box's top-left, turned about the anchor point.
            const double dx = -w * t->h_anchor / 2, dy = -h * t->v_anchor / 2;
            // Anchors of 0, 1 and 2 put the box's start, middle or end on the anchor point. A
            // centred 40 x 12 text has dx = -20, dy = -6; turned a quarter, its origin is the
            // anchor plus (6, -20).
            const double cs = std::cos(t->angle), sn = std::sin(t->angle);
            const toolkit::Point anchor = place.at(t->x, t->y);
            out.origin = {anchor.x + dx * cs - dy * sn, anchor.y + dx * sn + dy * cs};
            out.color = paint_color(t->font.color);
            out.rotation = t->angle;
            list.add(std::move(out));
        }
    }
}

// `fonts` must not be null: it is dereferenced for the layout, then shared with the renderer, so
// texts are placed and painted with the same set.
Result<toolkit::Image> render_chart_image(const std::vector<ChartShape>& shapes, float width, float height,
                                          double scale, std::shared_ptr<toolkit::FontSet> fonts,
                                          const ChartFamilies& families) {
    toolkit::PaintList list;
    append_chart_paint(list, shapes, *fonts, 0, 0, scale, families);
    toolkit::Renderer renderer(fonts);
    // A size that is whole pixels but for rounding (270 points at 4/3) is
    // not widened by one.
    const int w = std::max(1, static_cast<int>(std::ceil(width * scale - 1e-3)));
    // At least one pixel, even for an empty chart. A real fraction still rounds up: 360.2 becomes
    // 361.
    const int h = std::max(1, static_cast<int>(std::ceil(height * scale - 1e-3)));
    return renderer.render(list, w, h, toolkit::Color{1, 1, 1, 1});
}

Result<ChartPicture> draw_chart_picture(const Chart& chart, const PlotData& plot, float width, float height,
                                        std::shared_ptr<toolkit::FontSet> fonts, const ChartFamilies& families) {
    const float points_wide = width * kPointsPerPixel, points_high = height * kPointsPerPixel;
    // Takes its own share of the font set, and the same families as the painting below, so labels
    // are laid out with the widths they are painted in.
    const FontSetMeasure measure(fonts, families);
    ChartPicture picture;
    picture.shapes = draw_chart(chart, plot, points_wide, points_high, measure);
    auto image = render_chart_image(picture.shapes, points_wide, points_high, kPixelsPerPoint, std::move(fonts), families);
    // On failure the shapes already drawn are dropped too; the caller gets the error alone.
    if (!image.ok()) return image.error();
    picture.image = std::move(*image);
    return picture;
}

}  // namespace kg::sheet::chart
