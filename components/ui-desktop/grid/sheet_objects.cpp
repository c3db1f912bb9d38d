/*
 * Paints a sheet's shapes, pictures, charts and slicers over its cells, and answers what lies
 * under the pointer and where a drag puts an object. An anchor becomes a screen rectangle through
 * the grid layout; painting and hit testing both start from that rectangle, and both take their
 * order from `drawing_stack`, one forwards and the other backwards. Painting also returns the span
 * of shapes each object added, which the right-to-left pass needs to move objects whole. Dragging
 * works on boxes in sheet units, which are turned into a screen rectangle for the preview or into
 * command arguments for the commit.
 */
#include "components/ui-desktop/grid/sheet_objects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "components/chart/chart_paint.h"
#include "components/chart/draw_chart.h"
#include "components/chart/series_resolve.h"
#include "components/core/cell_ref.h"
#include "components/engine/cmd/support/data/slicers.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/style.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "toolkit/fonts/text_layout.h"
#include "toolkit/paint/paint_list.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Point;
using toolkit::Rect;
using TkColor = toolkit::Color;

// In sheet units, because `dragged_sheet_box` works before the grid's scale is applied: at scale 2
// the smallest side is 40 on screen.
constexpr float kMinDraggedSide = 20;

// Edges included: an object whose edge lies on the clip's is painted.
bool touches(const Rect& a, const Rect& b) {
    return a.x <= b.right() && a.right() >= b.x && a.y <= b.bottom() && a.bottom() >= b.y;
}

// An empty result means the colour gives no paint: fills are then left out, while lines and text
// put their own default in its place.
std::optional<TkColor> resolved(const sheet::Color& color, const Theme& theme) {
    const auto rgb = resolve_color(color, theme);
    if (!rgb) return std::nullopt;
    // Packs the three channels as 0xRRGGBB; 0x2E, 0x6F and 0xD8 become 0x2E6FD8. Red and green are
    // widened first so that the shifts are done in 32 unsigned bits.
    return TkColor::rgb((std::uint32_t{rgb->r} << 16) | (std::uint32_t{rgb->g} << 8) | rgb->b);
}

// Ink points: "x,y" pairs joined by ";", in units from the anchor's corner;
// a piece that is not two numbers is skipped.
std::vector<Point> ink_points(std::string_view text, Point origin, double scale) {
    std::vector<Point> points;
    while (!text.empty()) {
        // Without a further ";" `find` gives npos, and the minimum turns that into the rest of the
        // text, so the last piece needs no separator.
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = text.substr(0, end);
        // Steps over the ";" too, but not past the end, which `remove_prefix` does not allow. With
        // "1,2;3,4" the first round removes 4 characters; the second would ask for 4 of the
        // remaining 3 and is held to 3, which ends the loop.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t comma = piece.find(',');
        if (comma == std::string_view::npos) continue;
        double x = 0, y = 0;
        const auto a = std::from_chars(piece.data(), piece.data() + comma, x);
        const auto b = std::from_chars(piece.data() + comma + 1, piece.data() + piece.size(), y);
        // Both numbers must use up their whole half of the piece, so "1x,2" is dropped even though
        // a 1 was read. The finite test is needed as well, since `from_chars` accepts "inf" and
        // "nan".
        if (a.ec != std::errc{} || a.ptr != piece.data() + comma || b.ec != std::errc{} ||
            b.ptr != piece.data() + piece.size() || !std::isfinite(x) || !std::isfinite(y))
            continue;
        points.push_back({origin.x + x * scale, origin.y + y * scale});
    }
    return points;
}

// Joins the points in order and closes back to the first. An empty `fill` or `line` leaves that
// part unpainted, and the outline stays 1 wide at any zoom.
toolkit::PathShape closed_path(const std::vector<Point>& points, std::optional<TkColor> fill, std::optional<TkColor> line) {
    toolkit::PathShape path;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0) path.move_to(points[i]);
        else path.line_to(points[i]);
    }
    path.close();
    path.fill = fill;
    if (line) path.stroke = toolkit::solid_stroke(*line, 1);
    return path;
}

// Lays the text out first, because its height is needed to place it, then paints the outline
// copies and the text itself. Alignment, anchor and colour that the format leaves unset depend on
// the kind: text boxes start at the top left in black, other shapes centre their text in white.
void paint_shape_text(const toolkit::Painter& painter, const Shape& shape, const Rect& r, double scale,
                      const Theme& theme) {
    const ShapeFormat& f = shape.format;
    const bool box = shape.kind == ShapeKind::TextBox;
    toolkit::TextShape text;
    text.text = shape.text;
    // Font sizes are stored in points and turned into sheet pixels here: 12 points give 12 * 96 /
    // 72 = 16. Without a size the text is 14 pixels.
    const double points = f.font_size ? *f.font_size * 96.0 / 72.0 : 14.0;
    // The size is held to 1 to 2000 before the zoom multiplies it, so the limits mean the same at
    // every scale. A size that is not finite is replaced before the clamp, which could not repair
    // a NaN.
    text.font = toolkit::FontRequest{cell_font_family(f.font.value_or(""), f.bold, f.italic),
                                     std::clamp(std::isfinite(points) ? points : 14.0, 1.0, 2000.0) * scale,
                                     f.bold ? 700 : 400, f.italic};
    const TextAlign align = f.align.value_or(box ? TextAlign::Left : TextAlign::Center);
    const TextAnchor anchor = f.anchor.value_or(box ? TextAnchor::Top : TextAnchor::Middle);
    // Leaves 4 at each side, matching the `r.x + 4` below, and this inset does not grow with the
    // zoom. The floor of 1 keeps the wrap width positive in shapes narrower than the inset.
    text.layout.max_width = std::max(r.width - 8, 1.0);
    text.layout.wrap = true;
    text.layout.align = align == TextAlign::Left     ? toolkit::TextAlign::Left
                        : align == TextAlign::Center ? toolkit::TextAlign::Center
                                                     : toolkit::TextAlign::Right;
    const auto laid = toolkit::layout_text(painter.ctx().fonts(), text.font, text.text, text.layout);
    if (!laid.ok()) return;
    const double h = laid->size().height;
    // The layout box is the wrap width wide; its lines align inside it.
    const double x = r.x + 4;
    // For the middle anchor, a shape at y 100 that is 60 tall with text 20 tall starts the text at
    // 100 + 30 - 10 = 120. Text taller than its shape sticks out evenly above and below, and the
    // clip cuts it there.
    const double y = anchor == TextAnchor::Top ? r.y + 4 : anchor == TextAnchor::Middle ? r.y + r.height / 2 - h / 2 : r.bottom() - 4 - h;
    text.origin = {x, y};
    // The default is used both when no text colour is set and when the set one does not resolve.
    text.color = f.text_color ? resolved(*f.text_color, theme).value_or(TkColor::rgb(box ? 0x000000 : 0xFFFFFF))
                              : TkColor::rgb(box ? 0x000000 : 0xFFFFFF);
    text.clip = toolkit::intersect(r, painter.clip_rect());
    if (f.text_outline)
        if (const auto outline = resolved(f.text_outline->color, theme)) {
            // Half the line's width, since the copies spread to both sides of the glyphs: 1.5
            // points at scale 1 are 2 pixels and give an offset of 1. The limits apply after the
            // zoom, so a thin outline still shows when zoomed out.
            const double w = std::clamp(f.text_outline->width * 96.0 / 72.0 * scale * 0.5, 0.5, 20.0);
            // The outline is made of eight copies of the text, shifted to the sides and corners;
            // there is no {0, 0} because the text itself goes there.
            static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
            for (const auto& o : kOffsets) {
                toolkit::TextShape ring = text;
                ring.origin = {x + o[0] * w, y + o[1] * w};
                ring.color = *outline;
                painter.add(std::move(ring));
            }
        }
    // Added last so that it covers the inner parts of the outline copies, leaving just their rims
    // visible.
    painter.add(std::move(text));
}

// Kinds that leave the switch with `break` go on to the text at the end. Icons and ink use
// `return` instead, because their `text` holds an icon name or the pen's points and must not be
// painted as words.
void paint_shape(const toolkit::Painter& painter, const Shape& shape, const Rect& r, double scale, const Theme& theme,
                 bool with_text) {
    const std::optional<TkColor> fill = resolved(shape.fill, theme);
    // A line colour that does not resolve becomes grey, so `no_line` is the one way to have no
    // outline.
    const std::optional<TkColor> line =
        shape.format.no_line ? std::nullopt : std::optional<TkColor>(resolved(shape.line, theme).value_or(TkColor::rgb(0x606060)));
    // The top-left and bottom-right corners; lines and arrows run from `a` to `b`, and ink points
    // are measured from `a`.
    const Point a{r.x, r.y}, b{r.right(), r.bottom()};
    switch (shape.kind) {
        case ShapeKind::Rectangle:
        case ShapeKind::TextBox:
        case ShapeKind::RoundedRectangle: {
            toolkit::RectShape out;
            out.rect = r;
            if (shape.kind == ShapeKind::RoundedRectangle)
                out.radii = toolkit::CornerRadii::all(std::clamp(std::round(10 * scale), 0.0, 255.0));
            out.fill = fill;
            // Drawn inside the edge, so the outline does not make the shape larger than its anchor
            // rectangle.
            if (line) out.stroke = toolkit::solid_stroke(*line, 1, toolkit::StrokePosition::Inside);
            painter.add(std::move(out));
            break;
        }
        case ShapeKind::Ellipse: {
            std::vector<Point> points;
            // The ellipse is a polygon of 64 points. It starts at the right end, and as y grows
            // downwards, point 16 is the bottom. The last point is not a repeat of the first,
            // since `closed_path` joins them.
            for (int k = 0; k < 64; ++k) {
                const double t = k * 2 * std::numbers::pi / 64;
                points.push_back({r.x + r.width / 2 + std::cos(t) * r.width / 2, r.y + r.height / 2 + std::sin(t) * r.height / 2});
            }
            painter.add(closed_path(points, fill, line));
            break;
        }
        case ShapeKind::Triangle:
            painter.add(closed_path({{r.x + r.width / 2, r.y}, b, {r.x, r.bottom()}}, fill, line));
            break;
        case ShapeKind::Line:
        case ShapeKind::Arrow: {
            if (!line) break;
            painter.add(toolkit::LineShape{a, b, toolkit::solid_stroke(*line, 2)});
            if (shape.kind == ShapeKind::Line) break;
            double dx = b.x - a.x, dy = b.y - a.y;
            // Makes the direction one unit long for the arrowhead. With no length it stays {0, 0},
            // which avoids a division by zero and folds the head into the single point `b`.
            if (const double len = std::hypot(dx, dy); len > 0) dx /= len, dy /= len;
            // The tip is at `b`, the other two corners 10 back along the line and 5 to either
            // side. An arrow pointing right that ends at {100, 50} gets {90, 55} and {90, 45}. The
            // head takes the line's colour as its fill and has no outline.
            painter.add(closed_path({b, {b.x - 10 * dx - 5 * dy, b.y - 10 * dy + 5 * dx}, {b.x - 10 * dx + 5 * dy, b.y - 10 * dy - 5 * dx}},
                                    *line, std::nullopt));
            break;
        }
        case ShapeKind::Icon:
            // A name that gives no icon paints nothing. A fill that does not resolve is replaced
            // by black, as the icon has no outline to show it otherwise.
            if (const IconKind kind = icon_kind_by_name(shape.text); kind != IconKind::None)
                paint_icon(painter, r, kind, fill.value_or(TkColor::rgb(0x000000)));
            return;
        case ShapeKind::Ink: {
            const std::vector<Point> points = ink_points(shape.text, a, scale);
            // A stroke needs two points; pieces that `ink_points` skipped do not count.
            if (points.size() < 2) return;
            // The pen's width is kept in the fill's red byte.
            const auto rgb = shape.fill.kind == sheet::Color::Kind::Rgb ? resolve_color(shape.fill, theme) : std::nullopt;
            // A red byte of 3 at scale 2 gives a width of 6, and a byte of 0 counts as 1. A fill
            // that is not an RGB colour holds no width, so 2 is taken.
            const double width = (rgb ? std::max(1.0, static_cast<double>(rgb->r)) : 2.0) * scale;
            TkColor ink = line.value_or(TkColor::rgb(0x606060));
            if (width > 8) ink.a *= 0.45f;  // a highlighter
            toolkit::Stroke stroke = toolkit::solid_stroke(ink, width);
            stroke.cap = toolkit::LineCap::Round;
            stroke.join = toolkit::LineJoin::Round;
            painter.add(toolkit::PathShape::polyline(points, stroke));
            return;
        }
    }
    // `with_text` is false while this shape's text is being edited; its fill and outline are still
    // painted then.
    if (with_text && !shape.text.empty()) paint_shape_text(painter, shape, r, scale, theme);
}

// A chart's texts: a face the chart keeps in the family the grid draws that
// face in (the machine's face or its substitute); the drawing's own texts in
// the family of its own face, the one its printed page and its picture take,
// so the window wraps and thins labels where they do (the interface face is
// wider). Without that face on the machine, the window's "ui" family (which
// holds no italic: an italic text takes the cells' italic face).
std::string chart_text_family(std::string_view face, bool bold, bool italic) {
    if (!face.empty()) return cell_font_family(face, bold, italic);
    std::string own = cell_font_family(chart::kChartOwnFace, bold, italic);
    // The "fnt:" prefix is how a family found for the chart's own face is told from a fallback;
    // another answer is passed over in favour of the window's family.
    if (own.starts_with("fnt:")) return own;
    return italic ? generic_cell_font_family("", bold, true) : "ui";
}
chart::ChartFamilies chart_families() { return chart::ChartFamilies{"ui", chart_text_family}; }

// The chart laid out in points (the anchor's size in points) and scaled
// from `origin` by `scale` window units per sheet pixel: labels are measured
// with the fonts that draw them. Clipped to `clip`.
void paint_chart_scaled(const toolkit::Painter& painter, const Workbook& workbook, std::uint32_t sheet_index,
                        const Chart& chart, Point origin, double scale, const Rect& clip) {
    // The anchor's size, not the painted rectangle, decides the layout. A chart being resized is
    // therefore still laid out at its stored size until the anchor changes. The floor of 1 keeps
    // both sides above zero.
    const float width = std::max(chart.anchor.width, 1.0f) * chart::kPointsPerPixel;
    const float height = std::max(chart.anchor.height, 1.0f) * chart::kPointsPerPixel;
    const chart::PlotData plot = chart::resolve_chart_series(workbook, sheet_index, chart);
    const chart::ChartFamilies families = chart_families();
    // Must be given the same `families` as `append_chart_paint` below, or the labels would be
    // measured in one font and drawn in another.
    const chart::FontSetMeasure measure(painter.ctx().fonts_shared(), families);
    const std::vector<chart::ChartShape> shapes = chart::draw_chart(chart, plot, width, height, measure);
    toolkit::PaintList list;
    // The shapes come back in points, so the factor first turns them into sheet pixels and then
    // applies the zoom. They go into a list of their own so that they can be added through the
    // narrower clip afterwards.
    chart::append_chart_paint(list, shapes, painter.ctx().fonts(), origin.x, origin.y, scale * chart::kPixelsPerPoint,
                              families);
    const toolkit::Painter inside = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), clip));
    for (toolkit::Shape& shape : list.shapes) inside.add(std::move(shape));
}

// The shadow is the same size as the chart but 1.5 lower, so the white background leaves just a
// thin strip of it showing along the bottom. The background is painted here because
// `paint_chart_scaled`, which thumbnails also use, draws none.
void paint_chart(const toolkit::Painter& painter, const Workbook& workbook, std::uint32_t sheet_index, const Chart& chart,
                 const Rect& r, double scale) {
    toolkit::RectShape shadow;
    shadow.rect = {r.x, r.y + 1.5, r.width, r.height};
    shadow.radii = toolkit::CornerRadii::all(2);
    shadow.fill = TkColor{0, 0, 0, 18.0f / 255.0f};
    painter.add(std::move(shadow));
    painter.rect_filled(r, 0, TkColor::rgb(0xFFFFFF));
    paint_chart_scaled(painter, workbook, sheet_index, chart, {r.x, r.y}, scale, r);
}

// When the cache gives no picture, a light grey box holds its place, so the object can still be
// seen and selected.
void paint_picture(const toolkit::Painter& painter, const Image& image, const Rect& r, SheetPictureCache& pictures) {
    if (const auto decoded = pictures.object_picture(image)) painter.add(toolkit::TextureShape{decoded, r, 1});
    else painter.rect_filled(r, 0, TkColor::rgb(0xE6E6E6));
}

// Rounds a corner radius to a whole number from 0 to 255: 4 at zoom 1.4 is 5.6 and becomes 6.
double corner(double v) { return std::clamp(std::round(v), 0.0, 255.0); }

// A button whose top-left corner lies outside the slicer is neither drawn
// nor hit.
bool button_shown(const Rect& button, const Rect& slicer) {
    return button.x >= slicer.x && button.x <= slicer.right() && button.y >= slicer.y && button.y <= slicer.bottom();
}

// A slicer: a panel with a header band holding its caption (or its
// column's name) and the clear-filter button, then one button an item,
// filled with the accent when the item is selected.
void paint_slicer(const toolkit::Painter& painter, const SlicerItemList& items, const Slicer& slicer, const Rect& r, double z,
                  const UiPalette& palette) {
    // The hit test calls the same function, so buttons are pressed where they are drawn. Both
    // callers must pass the same scale, item count and column count for that to hold.
    const SlicerLayout parts = slicer_layout(r, z, items.size(), slicer.columns);
    const double r4 = corner(4 * z), r3 = corner(3 * z);
    toolkit::RectShape shadow;
    shadow.rect = {r.x, r.y + 1.5, r.width, r.height};
    shadow.radii = toolkit::CornerRadii::all(r4);
    shadow.fill = TkColor{0, 0, 0, 18.0f / 255.0f};
    painter.add(std::move(shadow));
    painter.add(toolkit::RectShape{r, toolkit::CornerRadii::all(r4), palette.panel_fill,
                                   toolkit::solid_stroke(palette.selected_border, 1, toolkit::StrokePosition::Inside)});
    const Rect& header = parts.header;
    painter.rect_filled(header, r4, palette.accent_soft);
    // Square lower corners: the band's bottom strip without rounding.
    painter.rect_filled({header.x, header.bottom() - 4 * z, header.width, 4 * z}, 0, palette.accent_soft);
    // Keeps the caption, icon and buttons inside the slicer; a button that starts inside but runs
    // over the edge is cut there.
    const toolkit::Painter in_slicer = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), r));
    in_slicer.text({header.x + 8 * z, header.y + header.height / 2}, toolkit::Align2::left_center(),
                   slicer.caption.empty() ? slicer.column : slicer.caption, toolkit::FontRequest{"ui-bold", 12.5 * z},
                   palette.accent_text);
    paint_icon(in_slicer, parts.clear_button, IconKind::Filter, slicer.selected ? palette.accent : palette.text_secondary);
    const std::size_t shown = std::min(items.size(), parts.buttons.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const Rect& button = parts.buttons[i];
        if (!button_shown(button, r)) continue;
        const bool selected = items[i].second;
        in_slicer.rect_filled(button, r3, selected ? palette.accent : palette.hover_fill);
        // Each label has a further clip to its own button, so a long item does not run into the
        // next column.
        in_slicer.with_clip_rect(toolkit::intersect(in_slicer.clip_rect(), button))
            .text({button.x + 6 * z, button.y + button.height / 2}, toolkit::Align2::left_center(), items[i].first,
                  toolkit::FontRequest{"ui", 12 * z}, selected ? TkColor::rgb(0xFFFFFF) : palette.text_secondary);
    }
}

}  // namespace

// The grid gives the cell's place on screen, and the offset inside the cell is scaled on top of
// it: a column at 200 with `dx` 10 at scale 1.5 gives x 215.
Rect object_anchor_rect(const GridLayout& layout, const Anchor& anchor) {
    const double x0 = grid_col_offset(layout, anchor.cell.col) + double{anchor.dx} * layout.scale;
    const double y0 = grid_row_offset(layout, anchor.cell.row) + double{anchor.dy} * layout.scale;
    return {x0, y0, double{anchor.width} * layout.scale, std::max(double{anchor.height}, 1.0) * layout.scale};
}

void paint_selection_handles(const toolkit::Painter& painter, Rect rect) {
    painter.add(toolkit::RectShape{rect, {}, std::nullopt,
                                   toolkit::solid_stroke(TkColor::rgb(0x787878), 1, toolkit::StrokePosition::Outside)});
    const double xs[3] = {rect.x, rect.x + rect.width / 2, rect.right()};
    const double ys[3] = {rect.y, rect.y + rect.height / 2, rect.bottom()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The middle of the three by three grid is the object's own centre, which has no
            // handle; that leaves eight.
            if (row == 1 && col == 1) continue;
            painter.add(toolkit::CircleShape{{xs[col], ys[row]}, 4, TkColor::rgb(0xFFFFFF),
                                             toolkit::solid_stroke(TkColor::rgb(0x646464), 1)});
        }
}

// Each object goes through the same steps: find its rectangle, skip it if it misses the clip, note
// the shape count, paint it, add its handles, record the span. The count has to be read before the
// first shape is added, and the span recorded after the handles, so that they move together with
// the object.
std::vector<DrawnObjectSpan> paint_sheet_objects(const toolkit::Painter& painter, const GridLayout& layout, const Workbook& workbook,
                                                 std::uint32_t sheet_index, const std::optional<SheetObjectRef>& selected,
                                                 const std::optional<ObjectPreview>& preview, SheetPictureCache& pictures,
                                                 std::optional<std::uint32_t> editing_text_box, const UiPalette& palette,
                                                 SheetAnswers* answers, bool slicers) {
    std::vector<DrawnObjectSpan> spans;
    // The spans come back empty for a sheet index out of range.
    if (sheet_index >= workbook.sheets.size()) return spans;
    toolkit::Context& ctx = painter.ctx();
    const auto count = [&] { return ctx.shape_count(painter.layer()); };
    const auto drawn = [&](std::size_t first, Rect r) { spans.push_back({first, count(), r}); };
    const Sheet& sheet = *workbook.sheets[sheet_index];
    // A preview replaces the anchor for the one object it names. Its rectangle is already in
    // screen coordinates, so no scale is applied.
    const auto place = [&](std::string_view kind, std::uint32_t id, const Anchor& anchor) {
        if (preview && preview->object.kind == kind && preview->object.id == id) return preview->rect;
        return object_anchor_rect(layout, anchor);
    };
    const auto is_selected = [&](std::string_view kind, std::uint32_t id) {
        return selected && selected->kind == kind && selected->id == id;
    };
    const Rect clip = painter.clip_rect();
    // Back to front, so later slots cover earlier ones; `hit_test_sheet_object` walks the same
    // stack in reverse.
    for (const DrawingSlot slot : drawing_stack(sheet)) {
        if (slot.kind == DrawingKind::Shape) {
            const Shape& shape = sheet.shapes[slot.index];
            const Rect r = place("shape", shape.id, shape.anchor);
            // Objects outside the clip add neither shapes nor a span.
            if (!touches(r, clip)) continue;
            const std::size_t first = count();
            // An empty `editing_text_box` differs from every id, so with no editor open all texts
            // are painted.
            paint_shape(painter, shape, r, layout.scale, workbook.theme, editing_text_box != shape.id);
            if (is_selected("shape", shape.id)) paint_selection_handles(painter, r);
            drawn(first, r);
            continue;
        }
        if (slot.kind == DrawingKind::Image) {
            const Image& image = sheet.images[slot.index];
            const Rect r = place("image", image.id, image.anchor);
            if (!touches(r, clip)) continue;
            const std::size_t first = count();
            paint_picture(painter, image, r, pictures);
            if (is_selected("image", image.id)) paint_selection_handles(painter, r);
            drawn(first, r);
            continue;
        }
        const Chart& chart = sheet.charts[slot.index];
        const Rect r = place("chart", chart.id, chart.anchor);
        if (!touches(r, clip)) continue;
        const std::size_t first = count();
        paint_chart(painter, workbook, sheet_index, chart, r, layout.scale);
        const bool chosen = is_selected("chart", chart.id);
        if (chosen) paint_selection_handles(painter, r);
        // The span is closed before the source ranges are outlined. Those outlines belong to the
        // cells, so `show_right_to_left` has to mirror them with the cells instead of moving them
        // with the chart.
        drawn(first, r);
        if (!chosen) continue;
        // The selected chart's source ranges, outlined inside their edges in
        // each pane they reach.
        for (const RangeRef& range : chart_source_ranges(workbook, sheet_index, chart)) {
            // The box covers the whole range and is drawn once for each pane piece, clipped to
            // that piece. A range running across a pane border therefore shows no false edge at
            // the border.
            const Rect box = range_screen_rect(layout, sheet, range);
            for (const Rect& piece : pane_rects_for_range(layout, range))
                painter.with_clip_rect(toolkit::intersect(piece, clip))
                    .add(toolkit::RectShape{box, {}, std::nullopt,
                                            toolkit::solid_stroke(TkColor::rgb(0x2E6FD8), 1.5, toolkit::StrokePosition::Inside)});
        }
    }
    // Slicers are not part of the drawing stack: they are painted after it and so lie on top of
    // the other objects.
    for (const Slicer& slicer : sheet.slicers) {
        if (!slicers) break;
        const Rect r = place("slicer", slicer.id, slicer.anchor);
        if (!touches(r, clip)) continue;
        const std::size_t first = count();
        // With `answers` the items come through the cache; without it they are worked out again
        // for this paint.
        if (answers != nullptr) {
            paint_slicer(painter, cached_slicer_items(*answers, workbook, sheet_index, slicer), slicer, r, layout.scale, palette);
        } else {
            paint_slicer(painter, slicer_items(workbook, sheet_index, slicer), slicer, r, layout.scale, palette);
        }
        if (is_selected("slicer", slicer.id)) paint_selection_handles(painter, r);
        drawn(first, r);
    }
    return spans;
}

void show_right_to_left(toolkit::Shape& shape, std::size_t index, const std::vector<DrawnObjectSpan>& objects, double sum,
                        Rect objects_clip, toolkit::FontSet& fonts) {
    // A clip equal to the painter's own surrounds the whole cell area, so it is mirrored even when
    // its index falls inside an object's span. Narrower clips set while painting an object move
    // with that object.
    const auto* clip = std::get_if<toolkit::PushClip>(&shape);
    if (!clip || !(clip->rect == objects_clip))
        for (const DrawnObjectSpan& o : objects)
            if (index >= o.first && index < o.end) {
                // Moves the object's rectangle onto its mirror image without flipping its
                // contents. With `sum` 1000, an object from 100 to 160 moves by 1000 - 100 - 160 =
                // 740 and lands at 840 to 900.
                toolkit::move_horizontally(shape, sum - o.rect.x - o.rect.right());
                return;
            }
    toolkit::mirror_horizontally(shape, sum, fonts);
}

SlicerLayout slicer_layout(Rect rect, double z, std::size_t item_count, std::uint32_t columns) {
    const double pad = 6 * z, gap = 3 * z, header = 26 * z, height = 22 * z, icon = 16 * z;
    // Zero columns count as one, which keeps the divisions and the remainder below from dividing
    // by zero.
    const std::uint32_t c = std::max<std::uint32_t>(columns, 1);
    // The width left after the side padding and the gaps, shared among the columns: 200 wide with
    // 2 columns at scale 1 gives (200 - 12 - 3) / 2 = 92.5. Very narrow slicers still get buttons
    // 1 wide.
    const double bw = std::max((std::max(rect.width - 2 * pad, 1.0) - (c - 1) * gap) / c, 1.0);
    SlicerLayout out;
    out.header = {rect.x, rect.y, rect.width, header};
    out.clear_button = {rect.right() - pad - icon, rect.y + (header - icon) / 2, icon, icon};
    out.buttons.reserve(item_count);
    for (std::size_t i = 0; i < item_count; ++i) {
        // Fills row by row: with 3 columns, item 5 goes to column 2 of row 1, both counted from 0.
        const double column = static_cast<double>(i % c), row = static_cast<double>(i / c);
        out.buttons.push_back({rect.x + pad + column * (bw + gap), rect.y + header + pad + row * (height + gap), bw, height});
    }
    return out;
}

// Rebuilds the layout from the anchor and looks for the point among its buttons, with the clear
// button tested first. The item's text is returned rather than its index, and that text becomes
// the command's value.
std::optional<SlicerHit> hit_test_slicer_button(const GridLayout& layout, const Workbook& workbook, std::uint32_t sheet_index,
                                                Point at) {
    if (sheet_index >= workbook.sheets.size() || !point_in_cells_area(layout, at)) return std::nullopt;
    const Sheet& sheet = *workbook.sheets[sheet_index];
    // From last to first, because later slicers are painted over earlier ones.
    for (auto it = sheet.slicers.rbegin(); it != sheet.slicers.rend(); ++it) {
        const Rect r = object_anchor_rect(layout, it->anchor);
        if (!r.contains(at)) continue;
        // The topmost slicer under the point decides; those below it are not tried.
        const auto items = slicer_items(workbook, sheet_index, *it);
        const SlicerLayout parts = slicer_layout(r, layout.scale, items.size(), it->columns);
        if (parts.clear_button.contains(at)) return SlicerHit{it->id, true, {}};
        for (std::size_t i = 0; i < std::min(items.size(), parts.buttons.size()); ++i)
            if (button_shown(parts.buttons[i], r) && parts.buttons[i].contains(at)) return SlicerHit{it->id, false, items[i].first};
        return std::nullopt;
    }
    return std::nullopt;
}

// Clearing concerns the whole slicer, so `multi` and the item play no part in it.
std::pair<std::string, Json> slicer_button_command(const SlicerHit& hit, bool multi) {
    if (hit.clear) return {"slicer.clear", Json{{"slicer", hit.slicer}}};
    return {"slicer.toggle", Json{{"slicer", hit.slicer}, {"value", hit.item}, {"multi", multi}}};
}

// Series that give no range are skipped, so a position in the result need not be the position of
// the series. Two series with the same range give it twice.
std::vector<RangeRef> chart_source_ranges(const Workbook& workbook, std::uint32_t sheet_index, const Chart& chart) {
    std::vector<RangeRef> out;
    for (const Series& series : chart.series)
        if (const auto found = chart::locate_series_reference(workbook, sheet_index, series.values); found && found->first == sheet_index)
            out.push_back(found->second);
    return out;
}

std::optional<ObjectHit> hit_test_sheet_object(const GridLayout& layout, const Sheet& sheet, Point at) {
    if (!point_in_cells_area(layout, at)) return std::nullopt;
    // Edges count as inside. The margin is in screen points and does not follow the zoom, so thin
    // objects stay as easy to press when zoomed out.
    const auto near = [&](const Rect& r, double margin) {
        return at.x >= r.x - margin && at.x <= r.right() + margin && at.y >= r.y - margin && at.y <= r.bottom() + margin;
    };
    for (auto it = sheet.slicers.rbegin(); it != sheet.slicers.rend(); ++it)
        if (const Rect r = object_anchor_rect(layout, it->anchor); near(r, 0)) return ObjectHit{{"slicer", it->id}, r};
    // The front-most object under the point, each kind with its own margin.
    const std::vector<DrawingSlot> stack = drawing_stack(sheet);
    // The first match from the front wins, margin included: a point 2 points outside a front shape
    // picks that shape even when it lies well inside a picture behind it.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const auto hit = [&](std::string_view kind, const auto& object, double margin) -> std::optional<ObjectHit> {
            // The rectangle handed back is the object's own, without the margin.
            if (const Rect r = object_anchor_rect(layout, object.anchor); near(r, margin))
                return ObjectHit{{std::string(kind), object.id}, r};
            return std::nullopt;
        };
        std::optional<ObjectHit> found;
        switch (it->kind) {
            case DrawingKind::Chart: found = hit("chart", sheet.charts[it->index], 4); break;
            case DrawingKind::Image: found = hit("image", sheet.images[it->index], 0); break;
            case DrawingKind::Shape: found = hit("shape", sheet.shapes[it->index], 3); break;
        }
        if (found) return found;
    }
    return std::nullopt;
}

// The pointer leads into the sheet's own list, so it must not be kept across a change to that
// list. A kind other than the four known ones gives null, just like a missing id.
const Anchor* find_object_anchor(const Sheet& sheet, const SheetObjectRef& object) {
    const auto first = [&](const auto& list) -> const Anchor* {
        for (const auto& item : list)
            if (item.id == object.id) return &item.anchor;
        return nullptr;
    };
    if (object.kind == "chart") return first(sheet.charts);
    if (object.kind == "image") return first(sheet.images);
    if (object.kind == "shape") return first(sheet.shapes);
    if (object.kind == "slicer") return first(sheet.slicers);
    return nullptr;
}

// Tries the kinds in the order written, so when a chart and a shape share an id, the chart is
// returned.
std::optional<SheetObjectRef> find_sheet_object(const Sheet& sheet, std::uint32_t id) {
    for (const char* kind : {"chart", "image", "shape", "slicer"})
        if (SheetObjectRef object{kind, id}; find_object_anchor(sheet, object)) return object;
    return std::nullopt;
}

// No scale is applied here. This is the form a drag starts from, and `object_move_args` turns it
// back into a cell and its offsets.
Rect anchor_sheet_box(const GridLayout& layout, const Anchor& anchor) {
    return {layout.column_offsets->offset_of(anchor.cell.col) + anchor.dx, layout.row_offsets->offset_of(anchor.cell.row) + anchor.dy,
            anchor.width, anchor.height};
}

// Goes through the cell under the corner, because the grid places cells, not sheet distances, on
// screen. With columns 100 wide, x 250 is column 2 with 50 left over, which at scale 2 is 100 past
// that column's left edge. A negative coordinate looks up the first cell but keeps its negative
// remainder.
Rect sheet_box_screen_rect(const GridLayout& layout, Rect box) {
    const std::uint32_t col = layout.column_offsets->index_at(std::max(box.x, 0.0));
    const std::uint32_t row = layout.row_offsets->index_at(std::max(box.y, 0.0));
    const double x = grid_col_offset(layout, col) + (box.x - layout.column_offsets->offset_of(col)) * layout.scale;
    const double y = grid_row_offset(layout, row) + (box.y - layout.row_offsets->offset_of(row)) * layout.scale;
    return {x, y, box.width * layout.scale, std::max(box.height, 1.0) * layout.scale};
}

// `delta` is the whole distance from `start`, in sheet units, so screen distances have to be
// divided by the scale first. Resizing a box 50 wide by -40 gives 20, not 10; moving one at x 30
// by -50 stops at 0.
Rect dragged_sheet_box(Rect start, Point delta, bool resize) {
    // A distance that is not finite counts as no movement, so it cannot reach the box or the
    // command arguments.
    if (!std::isfinite(delta.x)) delta.x = 0;
    if (!std::isfinite(delta.y)) delta.y = 0;
    if (resize)
        return {start.x, start.y, std::max<double>(kMinDraggedSide, start.width + delta.x),
                std::max<double>(kMinDraggedSide, start.height + delta.y)};
    return {std::max(0.0, start.x + delta.x), std::max(0.0, start.y + delta.y), start.width, start.height};
}

// A resize sends just the size, leaving the object's cell and offsets out of the command; a move
// sends just those and leaves the size out.
Json object_move_args(const GridLayout& layout, const SheetObjectRef& object, Rect box, bool resize) {
    Json args{{"kind", object.kind}, {"id", object.id}};
    if (resize) {
        args["width"] = box.width;
        args["height"] = box.height;
        return args;
    }
    // The same lookup as in `sheet_box_screen_rect`, so the committed object lands where the
    // preview showed it. With columns 100 wide, x 250 gives column 2 and a `dx` of 50.
    const std::uint32_t col = layout.column_offsets->index_at(std::max(box.x, 0.0));
    const std::uint32_t row = layout.row_offsets->index_at(std::max(box.y, 0.0));
    args["at"] = cell_ref_to_a1(CellRef{row, col});
    args["dx"] = box.x - layout.column_offsets->offset_of(col);
    args["dy"] = box.y - layout.row_offsets->offset_of(row);
    return args;
}

// A circle around the corner, reaching outside the rectangle as well as inside. It is measured on
// screen, so it keeps its size at any zoom.
bool presses_resize_corner(Rect rect, Point at) { return std::hypot(at.x - rect.right(), at.y - rect.bottom()) < 10; }

void chart_thumbnail(const toolkit::Painter& painter, const Rect& r, const Workbook& workbook, std::uint32_t sheet_index,
                     const Chart& chart) {
    const double width = std::max(chart.anchor.width, 1.0f), height = std::max(chart.anchor.height, 1.0f);
    // The tighter side decides, so the chart keeps its proportions: a 400 by 300 chart in a 200 by
    // 100 space gets the smaller of 0.5 and 0.333, is about 133 wide and has about 33 free at each
    // side.
    const double scale = std::min(r.width / width, r.height / height);
    // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
    if (!(scale > 0)) return;
    const Point origin{r.x + (r.width - width * scale) / 2, r.y + (r.height - height * scale) / 2};
    paint_chart_scaled(painter, workbook, sheet_index, chart, origin, scale, r);
}

}  // namespace kg::sheet::ui
