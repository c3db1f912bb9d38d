// Charts and sparklines on printed pages, through the same sheet chart
// drawing as the window; texts measured and written in the PDF's standard
// font of their face's family (sans, serif or monospace) and style, the face
// named for the text the standard fonts cannot carry.
#include "components/engine/cmd/print/print_charts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "components/chart/draw_chart.h"
#include "components/chart/series_resolve.h"
#include "components/chart/sparkline.h"
#include "components/engine/cmd/print/print_drawing.h"
#include "components/engine/cmd/support/geometry/print_geometry.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

namespace pdf = kg::formats::pdf;
using namespace kg::sheet::chart;

// Paper is white: a colour with alpha prints as it shows over white.
pdf::PdfColor pdf_color(ChartColor c) {
    const std::uint32_t argb = std::uint32_t{alpha_of(c)} << 24 | std::uint32_t{red_of(c)} << 16 |
                               std::uint32_t{green_of(c)} << 8 | blue_of(c);
    const std::uint32_t rgb = compose_over_white(argb);
    return pdf::pdf_rgb(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb));
}

pdf::PdfStroke pdf_stroke(const std::optional<ChartStroke>& s, float k) {
    if (!s) return {};
    return pdf::PdfStroke{true, pdf_color(s->color), std::max(k * s->width, 0.1f)};
}

// The standard font of a chart text: Helvetica for the drawing's own face.
int standard_font(const ChartTextFont& font) {
    return 4 * pdf::classify_font_family(font.face) + 2 * (font.italic ? 1 : 0) + (font.bold ? 1 : 0);
}

// A chart's texts measured as the page draws them (drawn_text_width), so
// the chart lays out labels in the widths they print at.
class DrawnTextMeasure final : public ChartTextMeasure {
public:
    float text_width(std::string_view text, const ChartTextFont& font) const override {
        return pdf::drawn_text_width(pdf::PdfTextFont(standard_font(font), font.face), text, font.size);
    }
};

}  // namespace

void render_chart_primitives(pdf::PdfPage& page, const std::vector<ChartShape>& shapes, float ox, float oy, float k) {
    const auto at = [&](float x, float y) { return pdf::PdfPoint{ox + k * x, oy + k * y}; };
    // A drawn outline placed on the page, as the shapes' outlines are.
    const auto placed = [&](const std::vector<ChartPoint>& outline) {
        std::vector<PagePoint> points;
        points.reserve(outline.size());
        for (const ChartPoint& q : outline) points.push_back({q.x, q.y});
        return place_shape_points(points, ox, oy, k);
    };
    for (const ChartShape& shape : shapes) {
        if (const auto* r = std::get_if<RectShape>(&shape)) {
            const pdf::PdfPoint p = at(r->x, r->y);
            if (r->fill) page.fill_rect(p.x, p.y, k * r->w, k * r->h, pdf_color(*r->fill));
            if (r->stroke)
                page.stroke_rect(p.x, p.y, k * r->w, k * r->h, std::max(k * r->stroke->width, 0.1f),
                                 pdf_color(r->stroke->color));
        } else if (const auto* l = std::get_if<PolylineShape>(&shape)) {
            const std::vector<pdf::PdfPoint> points = placed(l->points);
            const std::vector<float> dash = l->dashed ? std::vector<float>{3 * k, 2 * k} : std::vector<float>{};
            page.draw_polyline(points, std::max(k * l->width, 0.1f), pdf_color(l->color), dash);
        } else if (const auto* g = std::get_if<PolygonShape>(&shape)) {
            page.draw_polygon(placed(g->points), pdf_color(g->fill), pdf_stroke(g->stroke, k));
        } else if (const auto* s = std::get_if<SectorShape>(&shape)) {
            const std::uint32_t n = arc_segment_count(s->start, s->end);
            std::vector<PagePoint> outline = arc_points(s->cx, s->cy, s->outer, s->start, s->end, n, 0, n);
            if (s->inner > 0) {
                const std::vector<PagePoint> inner = arc_points(s->cx, s->cy, s->inner, s->start, s->end, n, n, 0);
                outline.insert(outline.end(), inner.begin(), inner.end());
            } else {
                outline.push_back({s->cx, s->cy});
            }
            page.draw_polygon(place_shape_points(outline, ox, oy, k), pdf_color(s->fill), pdf_stroke(s->stroke, k));
        } else if (const auto* c = std::get_if<CircleShape>(&shape)) {
            const pdf::PdfPoint p = at(c->cx, c->cy);
            std::optional<pdf::PdfColor> fill;
            if (c->fill) fill = pdf_color(*c->fill);
            page.draw_circle(p.x, p.y, k * c->radius, fill, pdf_stroke(c->stroke, k));
        } else if (const auto* t = std::get_if<TextShape>(&shape)) {
            const float z = k * t->font.size;
            const pdf::PdfTextFont face(standard_font(t->font), t->font.face);
            const float width = pdf::drawn_text_width(face, t->text, z);
            const float A = t->h_anchor == kCentre ? -0.5f * width : t->h_anchor == kRight ? -width : 0.0f;
            const float B = t->v_anchor == kMiddle ? 0.35f * z : t->v_anchor == kBottom ? -0.21f * z : 0.78f * z;
            const float angle = std::isfinite(t->angle) ? t->angle : 0.0f;
            const float cs = std::cos(angle), sn = std::sin(angle);
            const pdf::PdfPoint p = at(t->x, t->y);
            page.draw_text(p.x + A * cs - B * sn, p.y + A * sn + B * cs, z, face, pdf_color(t->font.color), t->text,
                           angle);
        }
    }
}

void draw_area_sparklines(pdf::PdfPage& page, const PrintedPage& body, const Workbook& workbook,
                          std::uint32_t sheet_index) {
    const Sheet& sheet = workbook.sheet(sheet_index);
    // Page points per point of the drawing (the page points per sheet pixel).
    const auto k = static_cast<float>(body.scale * kPixelsPerPoint);
    if (!(k > 0)) return;
    for (const Sparkline& sparkline : sheet.sparklines) {
        const CellRef cell = sparkline.cell;
        if (cell.row < body.first_row || cell.row > body.last_row || cell.col < body.first_col ||
            cell.col > body.last_col)
            continue;
        const std::vector<std::optional<double>> values = sparkline_values(workbook, sheet_index, sparkline);
        // Inset from the cell's borders as the grid draws it.
        const float inset = kSparklineInset * body.scale;
        PageRect rect = page_print_range_rect(body, RangeRef::cell(cell));
        rect.x += inset;
        rect.y += inset;
        rect.width -= 2 * inset;
        rect.height -= 2 * inset;
        if (!(rect.width > 0) || !(rect.height > 0)) continue;
        const auto shapes =
            draw_sparkline(sparkline.kind, values, sparkline_color(sparkline, workbook.theme), sparkline.markers,
                           rect.width / k, rect.height / k);
        render_chart_primitives(page, shapes, rect.x, rect.y, k);
    }
}

void draw_printed_chart(pdf::PdfPage& page, const Workbook& workbook, std::uint32_t sheet_index, const Chart& chart,
                        const PageRect& rect, float s) {
    // Page points per point of the chart's drawing.
    const auto k = static_cast<float>(s * kPixelsPerPoint);
    if (!(k > 0)) return;
    const DrawnTextMeasure measure;
    const PlotData plot = resolve_chart_series(workbook, sheet_index, chart);
    const auto shapes = draw_chart(chart, plot, rect.width / k, rect.height / k, measure);
    render_chart_primitives(page, shapes, rect.x, rect.y, k);
}

}  // namespace kg::sheet
