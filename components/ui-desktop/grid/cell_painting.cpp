#include "components/ui-desktop/grid/cell_painting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "base/ascii_text.h"
#include "base/line_breaks.h"
#include "base/utf8.h"
#include "components/chart/chart_paint.h"
#include "components/chart/sparkline.h"
#include "components/core/cell_ref.h"
#include "components/core/decimal.h"
#include "components/engine/cmd/support/cells/cell_runs.h"
#include "components/model/display/cell_text.h"
#include "components/model/display/reached_cells.h"
#include "components/model/display/table_style.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/icons/vector_icons.h"
#include "toolkit/paint/paint_list.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Point;
using toolkit::Rect;
using TkColor = toolkit::Color;

TkColor tk(Rgb8 c) { return TkColor::rgb((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b); }

struct PaintStyle {
    Style style;
    std::optional<Rgb8> fill;
    Rgb8 font_color;
    std::optional<CfOverlay> overlay;
};

std::optional<Rgb8> flat_fill(const Fill& fill, const Theme& theme) {
    if (fill.pattern == FillPattern::None) return std::nullopt;
    const std::optional<Rgb8> fg = resolve_color(fill.fg, theme);
    if (fill.pattern == FillPattern::Solid) return fg;
    const Rgb8 f = fg.value_or(Rgb8{0, 0, 0});
    const Rgb8 b = resolve_color(fill.bg, theme).value_or(Rgb8{255, 255, 255});
    const auto mix = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x + 3 * y) / 4); };
    return Rgb8{mix(f.r, b.r), mix(f.g, b.g), mix(f.b, b.b)};
}

// A cell's look from its style (its table's formatting laid over) and what
// its conditional formats add.
PaintStyle styled_paint(Style style, std::optional<CfOverlay> overlay, const Theme& theme) {
    PaintStyle p{std::move(style), std::nullopt, Rgb8{}, std::move(overlay)};
    if (p.overlay && p.overlay->style) layer_rule_style(p.style, *p.overlay->style);
    p.fill = flat_fill(p.style.fill, theme);
    if (p.overlay && p.overlay->color_scale) p.fill = p.overlay->color_scale;
    p.font_color = resolve_color(p.style.font.color, theme).value_or(Rgb8{0, 0, 0});
    return p;
}

PaintStyle paint_style(const Workbook& wb, std::uint32_t sheet_index, CfStatsCache& cache, std::uint32_t row,
                       std::uint32_t col) {
    const Sheet& s = wb.sheet(sheet_index);
    std::optional<CfOverlay> overlay;
    if (!s.cond_formats.empty()) overlay = render_conditional_formats(cache, wb, sheet_index, row, col);
    if (const Table* table = find_table_at(s, row, col))
        return styled_paint(cell_style_with_table_format(wb, sheet_index, *table, row, col), std::move(overlay),
                            wb.theme);
    return styled_paint(wb.styles.get(effective_style_id(s, row, col)), std::move(overlay), wb.theme);
}

struct Record {
    PaintStyle paint;
    std::uint32_t row, col;  // the cell that paints (a merge's anchor)
    Rect rect;
    const RangeRef* merge = nullptr;
};

bool cell_is_empty(const Sheet& s, std::uint32_t row, std::uint32_t col) {
    const Cell* c = s.cells.get(row, col);
    if (c && (!c->value.is_empty() || c->formula)) return false;
    return !s.spilled.contains(CellRef{row, col});
}

void paint_icon(const toolkit::Painter& painter, const CfIcon& icon, const Rect& cell, float s) {
    const CfIconFigure figure = cf_icon_figure(icon);
    const TkColor color = tk(figure.color);
    const double x0 = cell.x + 2;
    const double h = kCfIconSide / 2 * s;
    const Point c{x0 + h, cell.y + cell.height / 2};
    switch (figure.kind) {
    case CfIconFigure::Kind::Triangle: {
        toolkit::PathShape path;
        const auto at = [&](std::size_t i) { return Point{c.x + figure.corners[i][0] * h, c.y + figure.corners[i][1] * h}; };
        path.move_to(at(0)).line_to(at(1)).line_to(at(2)).close();
        path.fill = color;
        painter.add(std::move(path));
        break;
    }
    case CfIconFigure::Kind::Level: {
        painter.add(toolkit::CircleShape{c, h - 0.5, std::nullopt, toolkit::solid_stroke(tk(kCfIconRing), 1)});
        const double side = kCfIconSide * s - 4;
        const double rise = figure.level * side;
        painter.rect_filled({x0 + 2, c.y + h - 2 - rise, side, rise}, 1, tk(kCfIconLevel));
        break;
    }
    case CfIconFigure::Kind::Disc: painter.circle_filled(c, h - 0.5, color); break;
    }
}

void paint_data_bar(const toolkit::Painter& painter, const CfDataBar& bar, const Rect& cell) {
    const double inset = kCfDataBarInset;
    const double width = std::max(0.0, (cell.width - 2 * inset) * std::clamp<double>(bar.length, 0, 1));
    const Rect r{cell.x + inset, cell.y + inset, width, std::max(0.0, cell.height - 2 * inset)};
    if (r.empty()) return;
    const TkColor c = tk(bar.color);
    if (!bar.gradient) {
        painter.rect_filled(r, 0, c);
        return;
    }
    const TkColor l = tk(data_bar_light_end(bar.color));
    toolkit::MeshShape mesh;
    mesh.vertices = {{{r.x, r.y}, c}, {{r.right(), r.y}, l}, {{r.right(), r.bottom()}, l}, {{r.x, r.bottom()}, c}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    painter.add(std::move(mesh));
    painter.rect_stroke(r, 0, toolkit::StrokeStyle{1, c});
}

// A sparkline: its data formula evaluated at its cell (any source a
// formula gives: a range of this or another sheet, a name, an array), drawn
// by the sheet chart drawing in the cell inset by kSparklineInset and painted
// as every chart of the window is: laid out in points and scaled by the
// zoom (`scale` window units per sheet pixel), its lines and markers with it.
void paint_sparkline(const toolkit::Painter& painter, const Workbook& wb, std::uint32_t sheet_index,
                     const Sparkline& line, const Rect& cell, float scale) {
    const Rect box = cell.inflated(-static_cast<double>(chart::kSparklineInset) * scale);
    if (box.empty() || !(scale > 0)) return;
    const double per_point = scale * chart::kPixelsPerPoint;
    const auto shapes = chart::draw_sparkline(line.kind, chart::sparkline_values(wb, sheet_index, line),
                                              chart::sparkline_color(line, wb.theme),
                                              line.markers, static_cast<float>(box.width / per_point),
                                              static_cast<float>(box.height / per_point));
    toolkit::PaintList list;
    chart::append_chart_paint(list, shapes, painter.ctx().fonts(), box.x, box.y, per_point);
    for (toolkit::Shape& shape : list.shapes) painter.add(std::move(shape));
}

// A check box of a cell in the "checkbox" format: a square centred in the
// cell, blue with a white tick when ticked.
void paint_check_box(const toolkit::Painter& painter, const Rect& cell, bool ticked, float s) {
    const double k = std::clamp(11 * 1.2 * s, 8.0, 24.0) * 0.5;
    const Point c{cell.x + cell.width / 2, cell.y + cell.height / 2};
    const Rect box{c.x - k, c.y - k, 2 * k, 2 * k};
    const TkColor blue = TkColor::rgb(0x1A73E8);
    toolkit::RectShape square;
    square.rect = box;
    square.radii = toolkit::CornerRadii::all(2);
    square.fill = ticked ? blue : TkColor::rgb(0xFFFFFF);
    square.stroke = toolkit::solid_stroke(ticked ? blue : TkColor::rgb(0x6E6E6E), 1, toolkit::StrokePosition::Inside);
    painter.add(std::move(square));
    if (!ticked) return;
    const Rect in = box.inflated(-1.5);
    toolkit::Stroke tick = toolkit::solid_stroke(TkColor::rgb(0xFFFFFF), std::max(1.5, in.width * 0.14));
    tick.cap = toolkit::LineCap::Round;
    tick.join = toolkit::LineJoin::Round;
    painter.add(toolkit::PathShape::polyline({{in.x + in.width * 0.2, in.y + in.height * 0.52},
                                              {in.x + in.width * 0.42, in.y + in.height * 0.74},
                                              {in.x + in.width * 0.8, in.y + in.height * 0.3}},
                                             tick));
}

// A filter button: a light rounded square with the drop-down icon, or the
// funnel when the column is filtered.
void paint_filter_button(const toolkit::Painter& painter, const Rect& r, bool filtered) {
    if (r.empty()) return;
    toolkit::RectShape button;
    button.rect = r;
    button.radii = toolkit::CornerRadii::all(2);
    button.fill = TkColor::rgb(0xFAFAFA);
    button.stroke = toolkit::solid_stroke(TkColor::rgb(0xAAAAAA), 1, toolkit::StrokePosition::Inside);
    painter.add(std::move(button));
    paint_icon(painter, r.inflated(-1.5), filtered ? IconKind::Filter : IconKind::DropDown, TkColor::rgb(0x464646));
}

}  // namespace

namespace {

// The stroke width of a border line of the style (a double line's 3 is its
// two 1-wide strokes 1.5 either side of the segment).
double border_stroke_width(BorderStyle style) {
    using B = BorderStyle;
    switch (style) {
    case B::None: return 0;
    case B::Medium: case B::MediumDashed: case B::MediumDashDot: case B::MediumDashDotDot: case B::SlantDashDot:
        return 2;
    case B::Thick: case B::Double: return 3;
    default: return 1;
    }
}

// How wide across a border line of the style reaches: a double line's two
// strokes and the space between them are 4 wide.
float border_extent(BorderStyle style) {
    return style == BorderStyle::Double ? 4.0f : static_cast<float>(border_stroke_width(style));
}

// How the grid draws a double line: two 1-wide strokes 1.5 either side.
constexpr TwinStrokes kGridDoubleStrokes{1.5f, 1.0f};

}  // namespace

namespace {

// Border strokes lie on whole device pixels: a line's centre across it on a
// pixel's middle when the line is an odd number of pixels wide, on a pixel
// edge when even, so a 1- or 3-pixel line covers whole pixels instead of
// greying two. A double line (4 across) is centred on an edge: its 1-pixel
// strokes 1.5 either side lie on pixel middles. `at` and `width` are in
// device pixels; an odd line lies on the pixel a gridline at `at` takes.
double snap_centre(double at, double width) {
    return std::fmod(std::round(width), 2.0) != 0 ? std::floor(at - 0.5) + 0.5 : std::floor(at + 0.5);
}

// A stroke's place in points set on the device pixel grid (`ppp` device
// pixels a point).
struct PixelGrid {
    double ppp = 1;
    double centre(double at, double width) const { return snap_centre(at * ppp, width * ppp) / ppp; }
    // A stroke's width: whole device pixels, at least one.
    double width(double w) const { return std::max(1.0, std::round(w * ppp)) / ppp; }
    // The nearest pixel edge.
    double on_pixel(double at) const { return std::floor(at * ppp + 0.5) / ppp; }
    // Where a stroke ends that reaches `shift` past the corner at `at`
    // (negative: stops short of it), going the way `towards` (+1 or -1) as
    // it leaves the line: the line across there, twice the shift wide,
    // lies as `centre` sets it, so the end meets its side on a pixel edge.
    double end(double at, double shift, double towards) const {
        if (shift == 0) return std::floor(at * ppp + 0.5) / ppp;
        const double across = std::max(1.0, std::round(2 * std::abs(shift) * ppp));
        const double half = (shift < 0 ? -0.5 : 0.5) * across;
        return (snap_centre(at * ppp, across) + towards * half) / ppp;
    }
};

// Where the strokes of a border line lie: a level or upright line set on the
// pixel grid, a slanted one (a diagonal) as given.
struct StrokeGeometry {
    Point from, to;
    PixelGrid grid;
    bool axis = false;    // level or upright
    bool level = false;
    double direction = 1;  // +1 when the line runs towards larger x (level) or y (upright)
};

StrokeGeometry stroke_geometry(Point from, Point to, BorderStyle style, PixelGrid grid) {
    StrokeGeometry g{from, to, grid};
    g.level = std::abs(from.y - to.y) < 0.5;
    g.axis = g.level || std::abs(from.x - to.x) < 0.5;
    if (!g.axis) return g;
    double& a = g.level ? g.from.y : g.from.x;
    double& b = g.level ? g.to.y : g.to.x;
    a = b = grid.centre(a, border_extent(style));
    g.direction = (g.level ? to.x - from.x : to.y - from.y) >= 0 ? 1 : -1;
    return g;
}

// One stroke of a line: offset across by `across` (a double line's
// strokes, each `width` wide, set on the grid), its ends moved along it by
// the shifts (positive outward); none when heavier lines across leave
// nothing of it.
std::optional<std::pair<Point, Point>> stroke_ends(const StrokeGeometry& g, double across, double width, float at_from,
                                                   float at_to) {
    if (g.axis) {
        const double f = g.level ? g.from.x : g.from.y, t = g.level ? g.to.x : g.to.y;
        const double a = g.grid.end(f, at_from, -g.direction), z = g.grid.end(t, at_to, g.direction);
        if ((z - a) * g.direction <= 0 && f != t) return std::nullopt;
        const double c = g.level ? g.from.y : g.from.x;
        const double o = across == 0 ? c : g.grid.centre(c + across, width);
        return g.level ? std::pair{Point{a, o}, Point{z, o}} : std::pair{Point{o, a}, Point{o, z}};
    }
    const double dx = g.to.x - g.from.x, dy = g.to.y - g.from.y;
    const double length = std::hypot(dx, dy);
    if (length > 0 && length + at_from + at_to <= 0) return std::nullopt;
    const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
    return std::pair{Point{g.from.x - ux * at_from, g.from.y - uy * at_from},
                     Point{g.to.x + ux * at_to, g.to.y + uy * at_to}};
}

// How far along the line from `origin` a point lies, the line's way.
double along_from(const StrokeGeometry& g, double origin, Point p) {
    return ((g.level ? p.x : p.y) - origin) * g.direction;
}

}  // namespace

void paint_border_line(const toolkit::Painter& painter, Point from, Point to, BorderStyle style, TkColor color) {
    paint_border_line(painter, from, to, style, color, EndShift{}, EndShift{});
}

void paint_border_line(const toolkit::Painter& painter, Point from, Point to, BorderStyle style, TkColor color,
                       EndShift start, EndShift end, std::optional<double> pattern_start) {
    using B = BorderStyle;
    if (style == B::None) return;
    const PixelGrid grid{painter.ctx().pixels_per_point()};
    const StrokeGeometry g = stroke_geometry(from, to, style, grid);
    const double width = g.axis ? grid.width(border_stroke_width(style)) : border_stroke_width(style);
    // Where the pattern of dashes or dots begins: given (a line drawn in
    // pieces keeps one pattern), or at the stroke's start.
    const auto pattern_offset = [&](Point stroke_start, double period) {
        if (!pattern_start || !g.axis) return 0.0;
        return dash_phase(along_from(g, *pattern_start, stroke_start), period);
    };
    toolkit::Stroke stroke = toolkit::solid_stroke(color, width);
    switch (style) {
        case B::Dashed: case B::MediumDashed: case B::DashDot: case B::MediumDashDot: case B::DashDotDot:
        case B::MediumDashDotDot: case B::SlantDashDot:
            stroke.dashes = {4, 2};
            break;
        case B::Dotted: case B::Hair: {
            const auto seg = stroke_ends(g, 0, width, start.before, end.before);
            if (!seg) return;
            // Dots every 2 points along the line, each as wide as the line,
            // the first covering the line's first pixel (or where the
            // pattern given puts it). On a level or upright line a dot is
            // the square of whole device pixels it covers, in the full
            // colour (a round dot a pixel wide would grey its pixel); a
            // slanted line's dots are round.
            const auto [a, z] = *seg;
            const double sx = z.x - a.x, sy = z.y - a.y;
            const double along = std::hypot(sx, sy);
            const double r = width / 2;
            const double first = g.axis ? std::fmod(2 - pattern_offset(a, 2), 2) : 0;
            const double inset = g.axis ? r : 0;
            const double room = along - 2 * inset - first;
            if (room < -1e-9) return;
            const auto steps = static_cast<std::size_t>(std::min(std::floor(room / 2 + 1e-9), 100000.0));
            for (std::size_t i = 0; i <= steps; ++i) {
                const double d = inset + first + 2.0 * static_cast<double>(i);
                const double t = along > 0 ? d / along : 0;
                const Point c{a.x + sx * t, a.y + sy * t};
                if (!g.axis) {
                    painter.add(toolkit::CircleShape{c, r, color, std::nullopt});
                    continue;
                }
                const double x = grid.on_pixel(c.x - r), y = grid.on_pixel(c.y - r);
                painter.rect_filled({x, y, width, width}, 0, color);
            }
            return;
        }
        case B::Double: {
            // The stroke before the line (above a level one, left of an
            // upright one) and the one after it, 1.5 either side.
            const double thin_width = g.axis ? grid.width(1) : 1;
            const toolkit::Stroke thin = toolkit::solid_stroke(color, thin_width);
            const auto add = [&](double across, float at_from, float at_to) {
                if (!g.axis) {
                    const Point d = std::abs(from.y - to.y) < std::abs(from.x - to.x) ? Point{0, across} : Point{across, 0};
                    if (const auto seg = stroke_ends(g, 0, thin_width, at_from, at_to))
                        painter.add(toolkit::LineShape{{seg->first.x + d.x, seg->first.y + d.y},
                                                       {seg->second.x + d.x, seg->second.y + d.y}, thin});
                    return;
                }
                if (const auto seg = stroke_ends(g, across, thin_width, at_from, at_to))
                    painter.add(toolkit::LineShape{seg->first, seg->second, thin});
            };
            add(-1.5, start.before, end.before);
            add(1.5, start.after, end.after);
            return;
        }
        default: break;
    }
    if (const auto seg = stroke_ends(g, 0, width, start.before, end.before)) {
        if (!stroke.dashes.empty()) stroke.dash_offset = pattern_offset(seg->first, 6);
        painter.add(toolkit::LineShape{seg->first, seg->second, stroke});
    }
}

namespace {

// What the passes over a block of cells share: the painters (the texts' own
// may clip narrower), the sheet, the block's rows and columns (r0 <= r1,
// c0 <= c1), the scale, and the block's rows and columns that show: the
// passes visit those alone, so a hidden run inside the block costs them
// nothing.
struct CellBlock {
    const toolkit::Painter& painter;
    const toolkit::Painter& texts;
    const GridLayout& layout;
    const Workbook& wb;
    std::uint32_t sheet_index;
    const Sheet& s;
    CfStatsCache& cache;
    std::uint32_t r0, r1, c0, c1;
    const GridColors& colors;
    float sc;
    double p;
    toolkit::Context& ctx;
    const ShownFormulaText& formula_text;
    const std::vector<std::uint32_t>& shown_rows;
    const std::vector<std::uint32_t>& shown_cols;
};

// The shown lines of `shown` (ascending) from `first` to `last`.
std::span<const std::uint32_t> shown_within(const std::vector<std::uint32_t>& shown, std::uint32_t first,
                                            std::uint32_t last) {
    const auto from = std::lower_bound(shown.begin(), shown.end(), first);
    const auto to = std::upper_bound(from, shown.end(), last);
    return {from, to};
}

// A stretch of the neighbours that overflowing text covers, their
// gridlines hidden.
void cover_overflow(const toolkit::Painter& painter, const GridColors& colors, Rect r) {
    if (colors.cover) colors.cover(painter, r);
    else painter.rect_filled(r, 0, colors.background);
}

void paint_gridlines(const CellBlock& b) {
    const auto& [painter, texts, layout, wb, sheet_index, s, cache, r0, r1, c0, c1, colors, sc, p, ctx, formula_text,
                 shown_rows, shown_cols] = b;
    if (s.show_gridlines) {
        const toolkit::Stroke line = toolkit::solid_stroke(colors.gridline, 1);
        // The block ends with its own last line: the line after it may stand
        // in another pane (a frozen strip's last row is followed by the first
        // scrolling row, which the scroll may have taken far above it).
        const double top = grid_row_offset(layout, r0), bottom = grid_row_offset(layout, r1) + row_height(s, r1) * sc;
        const double left = grid_col_offset(layout, c0), right = grid_col_offset(layout, c1) + column_width(s, c1) * sc;
        // A line at the block's first boundary, at each shown line's after
        // it (a hidden line has none of its own) and at the block's end.
        // (The lambdas take the block's parts under names of their own: a
        // structured binding cannot be captured before C++20.)
        const auto& pen = painter;
        const auto& grid = layout;
        const std::uint32_t last_col = c1, last_row = r1;
        const auto vertical = [&](std::uint32_t c) {
            const double x = c <= last_col ? grid_col_offset(grid, c) : right;
            pen.add(toolkit::LineShape{{std::round(x) - 0.5, top}, {std::round(x) - 0.5, bottom}, line});
        };
        vertical(c0);
        for (const std::uint32_t c : shown_cols)
            if (c > c0) vertical(c);
        if (c1 + 1 <= kGridColumns) vertical(c1 + 1);
        const auto horizontal = [&](std::uint32_t r) {
            const double y = r <= last_row ? grid_row_offset(grid, r) : bottom;
            pen.add(toolkit::LineShape{{left, std::round(y) - 0.5}, {right, std::round(y) - 0.5}, line});
        };
        horizontal(r0);
        for (const std::uint32_t r : shown_rows)
            if (r > r0) horizontal(r);
        if (r1 + 1 <= kGridRows) horizontal(r1 + 1);
    }
}

// Whether a style draws no line on any of a cell's four sides.
bool no_side_borders(const Borders& b) {
    return b.top.style == BorderStyle::None && b.bottom.style == BorderStyle::None &&
           b.left.style == BorderStyle::None && b.right.style == BorderStyle::None;
}

// Whether a cell in its own style paints nothing: empty, no note or
// filter button, no fill, no border, no check box.
bool paints_nothing(const Sheet& s, const Style& style, std::uint32_t row, std::uint32_t col) {
    if (!cell_is_empty(s, row, col) || s.comments.contains(CellRef{row, col}) || filter_button_at(s, row, col))
        return false;
    const Borders& b = style.borders;
    return style.fill.pattern == FillPattern::None && no_side_borders(b) && b.diag_down.style == BorderStyle::None &&
           b.diag_up.style == BorderStyle::None && std::string_view(style.number_format()) != "checkbox";
}

// The cells of the block that paint something (a merge once, at its anchor),
// their backgrounds painted.
std::vector<Record> paint_backgrounds(const CellBlock& b) {
    const auto& [painter, texts, layout, wb, sheet_index, s, cache, r0, r1, c0, c1, colors, sc, p, ctx, formula_text,
                 shown_rows, shown_cols] = b;
    // Merges meeting the block, found once.
    std::vector<const RangeRef*> merges;
    for (const RangeRef& m : s.merges)
        if (m.start.row <= r1 && m.end.row >= r0 && m.start.col <= c1 && m.end.col >= c0) merges.push_back(&m);
    const auto merge_of = [&](std::uint32_t r, std::uint32_t c) -> const RangeRef* {
        for (const RangeRef* m : merges)
            if (m->contains(CellRef{r, c})) return m;
        return nullptr;
    };

    // Only the cells a table or a rule reaches need their lookups (found
    // once a block, as its merges are); any other looks as its style makes it.
    const ReachedCells reached(s, shown_rows, shown_cols);

    // First pass: backgrounds.
    std::vector<const RangeRef*> painted_merges;
    std::vector<Record> records;
    records.reserve(std::min<std::size_t>(20000, shown_rows.size() * shown_cols.size()));
    for (std::size_t i = 0; i < shown_rows.size(); ++i) {
        const std::uint32_t r = shown_rows[i];
        for (std::size_t j = 0; j < shown_cols.size(); ++j) {
            const std::uint32_t c = shown_cols[j];
            Record rec{};
            rec.row = r;
            rec.col = c;
            if (const RangeRef* m = merge_of(r, c)) {
                // Painted once, by its first cell the block shows (a hidden
                // first row or column leaves it to the next), as one cell
                // placed by this block's pane: across a frozen edge each
                // pane shows its part of the one cell.
                if (std::find(painted_merges.begin(), painted_merges.end(), m) != painted_merges.end()) continue;
                painted_merges.push_back(m);
                rec.merge = m;
                rec.row = m->start.row;
                rec.col = m->start.col;
                rec.rect = pane_range_rect(layout, *m, CellRef{r0, c0});
                rec.paint = paint_style(wb, sheet_index, cache, rec.row, rec.col);
            } else if (!reached(i, j)) {
                // No table or rule reaches the cell: its look is its style's,
                // and an empty cell in a plain style paints nothing of its
                // own (no style is copied for it: most cells of a view at 10 %).
                const Style& own = wb.styles.get(effective_style_id(s, r, c));
                if (paints_nothing(s, own, r, c)) continue;
                rec.rect = cell_screen_rect(layout, s, r, c);
                rec.paint = styled_paint(own, std::nullopt, wb.theme);
            } else {
                rec.rect = cell_screen_rect(layout, s, r, c);
                rec.paint = paint_style(wb, sheet_index, cache, rec.row, rec.col);
            }
            if (rec.paint.fill) painter.rect_filled(rec.rect, 0, tk(*rec.paint.fill));
            else if (rec.merge) painter.rect_filled(rec.rect.inflated(-0.5), 0, TkColor::rgb(0xFFFFFF));
            records.push_back(std::move(rec));
        }
    }
    return records;
}

// The text a cell shows, its colour, whether it reads as a number, and the
// format's repeat character ("*x": x fills the cell's room).
struct ShownText {
    std::string text;
    TkColor color;
    bool numeric = false;
    std::optional<FormatFill> repeat;
};

ShownText cell_shown_text(const CellBlock& b, const Record& rec, const Value& value, double avail, double w0,
                          double pitch) {
    const auto& [painter, texts, layout, wb, sheet_index, s, cache, r0, r1, c0, c1, colors, sc, p, ctx, formula_text,
                 shown_rows, shown_cols] = b;
    const Style& st = rec.paint.style;
    // The room a number has along the way it is drawn (the width level, the
    // height turned upright or stacked) and how long a digit is there: a
    // stacked one takes a letter's height.
    const int turn = st.align.rotation;
    const double room = drawn_line_room(turn, avail - 2 * p, rec.rect.height - 2 * p);
    const double digit = turn == 255 ? pitch : w0;
    ShownText out{{}, tk(rec.paint.font_color), value.is_number(), std::nullopt};
    if (s.show_formulas) {
        out.text = cell_display_text(wb, sheet_index, rec.row, rec.col);
        // A formula shown is text: it is never cut to "#" as a number is.
        const Cell* formula_cell = s.cells.get(rec.row, rec.col);
        if (formula_cell && formula_cell->formula && out.text.starts_with('=')) {
            out.numeric = false;
            if (formula_text) out.text = formula_text(wb, sheet_index, out.text);
        }
    } else if (value.is_number() && st.number_format() == "General") {
        // General numbers take the digits their room has space for, each
        // `digit` long along the way it is drawn.
        const double k = std::min(std::max(std::floor(room / digit), 1.0), 11.0);
        const int width = static_cast<int>(k);
        out.text = general_number_text(value.as_number(), width).value_or(std::string(static_cast<std::size_t>(width), '#'));
    } else {
        const FormattedText f = format_cell_value(value, st.number_format(), wb);
        out.text = f.text;
        out.repeat = f.fill;
        if (f.color) out.color = tk(format_color_rgb(*f.color));
        out.numeric = out.numeric || f.is_number;
    }
    return out;
}

// Where a point of a text laid out level lands when the text is turned
// about `origin` (cosine and sine of the angle); level by default.
struct Turn {
    Point origin{0, 0};
    double cs = 1, sn = 0;
    Point operator()(Point p) const { return {origin.x + p.x * cs - p.y * sn, origin.y + p.x * sn + p.y * cs}; }
};

// The underline and strike-through a font asks for, across a text laid out
// in `box` (the box of its layout), turned with the text by `turn`.
void paint_text_lines(const toolkit::Painter& painter, const Font& font, TkColor color, const Rect& box,
                      const Turn& turn = {}) {
    const toolkit::Stroke deco = toolkit::solid_stroke(color, 1);
    const double x = box.x, y = box.y, width = box.width, height = box.height;
    const auto across = [&](double at) { painter.add(toolkit::LineShape{turn({x, at}), turn({x + width, at}), deco}); };
    if (font.underline != Underline::None) {
        const double uy = y + 0.82 * height + 1;
        across(uy);
        if (font.underline == Underline::Double || font.underline == Underline::DoubleAccounting) across(uy + 2);
    }
    if (font.strike) across(y + 0.55 * height);
}

// A right-to-left sheet is mirrored shape by shape once painted, each text
// moved to its mirrored box unflipped (show_right_to_left). A text drawn in
// several shapes (its runs, its underline, a turned block) must instead move
// whole, its parts in their order: what the painter drew since `first` is
// mirrored here about the middle of the text's extent [left, right], so that
// the two mirrorings together move it as its extent moves. Clips keep their
// place: the sheet's mirroring alone mirrors them.
void keep_whole_when_mirrored(const toolkit::Painter& texts, std::size_t first, double left, double right) {
    toolkit::Context& ctx = texts.ctx();
    ctx.change_shapes(texts.layer(), first, [&](toolkit::Shape& shape) {
        if (std::holds_alternative<toolkit::PushClip>(shape) || std::holds_alternative<toolkit::PopClip>(shape)) return;
        auto* text = std::get_if<toolkit::TextShape>(&shape);
        const std::optional<Rect> clip = text ? text->clip : std::nullopt;
        toolkit::mirror_horizontally(shape, left + right, ctx.fonts());
        if (text) text->clip = clip;
    });
}

// A text formatted in parts laid out on one line: each run in its own font
// (what it leaves unset is the cell's) and colour, on one baseline.
struct LaidRuns {
    struct Piece {
        std::string text;
        toolkit::FontRequest font;
        Font style;
        TkColor color;
        double raise = 0;  // its baseline above the line's, in pixels (a superscript)
        std::shared_ptr<const toolkit::TextLayout> layout;
        double full = 0;  // its font's size off the baseline, in pixels (0: the drawn size)
    };
    std::vector<Piece> pieces;
    toolkit::RunLine line;
};

// The runs of the first `length` bytes of the text in their fonts, each
// run's size times `scale` (pixels a point at the zoom, times any shrink),
// and colours; not laid out yet.
std::vector<LaidRuns::Piece> run_pieces(const TextRuns& runs, const Font& cell_font, TkColor cell_color,
                                        const Theme& theme, std::size_t length, double scale) {
    std::vector<LaidRuns::Piece> out;
    std::size_t at = 0;
    for (const io::TextRun& run : runs) {
        if (at >= length) break;
        LaidRuns::Piece piece;
        piece.text = run.text.substr(0, length - at);
        at += run.text.size();
        piece.style = io::text_run_font(cell_font, run);
        piece.font.family = cell_font_family(piece.style.name, piece.style.bold, piece.style.italic);
        const io::ScriptPlacement script = io::script_placement(piece.style.vert);
        piece.font.size = std::max(1.0, scale * piece.style.size * script.scale);
        piece.raise = scale * piece.style.size * script.raise;
        piece.full = std::max(1.0, scale * piece.style.size);
        piece.color = run.color ? tk(resolve_color(*run.color, theme).value_or(Rgb8{0, 0, 0})) : cell_color;
        out.push_back(std::move(piece));
    }
    return out;
}

// Pieces laid out on one line.
LaidRuns line_of_pieces(toolkit::Context& ctx, std::vector<LaidRuns::Piece> pieces) {
    LaidRuns out;
    out.pieces = std::move(pieces);
    std::vector<const toolkit::TextLayout*> layouts;
    std::vector<double> raises;
    for (LaidRuns::Piece& piece : out.pieces) {
        piece.layout = ctx.layout_text(piece.text, piece.font);
        layouts.push_back(piece.layout.get());
        raises.push_back(piece.raise);
    }
    out.line = toolkit::line_up_runs(layouts, raises);
    // A superscript or subscript stands off the line its font would set at
    // full size: the line is at least that tall, its baseline that low (a
    // cell all in superscript stands raised, not on the cell's bottom).
    for (const LaidRuns::Piece& piece : out.pieces) {
        if (!(piece.full > piece.font.size) || !piece.layout || piece.layout->lines().empty()) continue;
        toolkit::FontRequest full = piece.font;
        full.size = piece.full;
        const auto strut = ctx.layout_text(piece.text, full);
        if (!strut || strut->lines().empty()) continue;
        const toolkit::TextLine& first = strut->lines().front();
        if (const double lower = first.baseline - out.line.baseline; lower > 0) {
            for (toolkit::RunPlace& place : out.line.places) place.top += lower;
            out.line.baseline += lower;
            out.line.height += lower;
        }
        out.line.height = std::max(out.line.height, out.line.baseline + first.top + first.height - first.baseline);
    }
    return out;
}

LaidRuns lay_out_runs(toolkit::Context& ctx, const TextRuns& runs, const Font& cell_font, TkColor cell_color,
                      const Theme& theme, std::size_t length, double scale) {
    return line_of_pieces(ctx, run_pieces(runs, cell_font, cell_color, theme, length, scale));
}

// Pieces wrapped to a width (at most `max_lines` lines), each line laid out;
// the breaks are kept from frame to frame as plain layouts are.
std::vector<LaidRuns> wrap_pieces(toolkit::Context& ctx, const std::vector<LaidRuns::Piece>& pieces, double max_width,
                                  std::size_t max_lines) {
    std::vector<toolkit::FontRun> runs;
    runs.reserve(pieces.size());
    for (const LaidRuns::Piece& piece : pieces) runs.push_back({piece.text, piece.font});
    std::vector<LaidRuns> lines;
    for (const LineRange& range : *ctx.wrap_runs(runs, max_width, max_lines))
        lines.push_back(line_of_pieces(ctx, pieces_within(pieces, range.begin, range.end)));
    return lines;
}

// Laid-out pieces painted from a line's top left, with their lines.
// The line moves whole when its sheet is `mirrored` (right to left), its
// runs in their order as the page prints them.
void paint_line_of_pieces(const toolkit::Painter& texts, LaidRuns& line, toolkit::Point at, const Rect& clip,
                          bool mirrored) {
    const std::size_t first = texts.ctx().shape_count(texts.layer());
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
        LaidRuns::Piece& piece = line.pieces[i];
        const toolkit::RunPlace place = line.line.places[i];
        const toolkit::Size size = piece.layout ? piece.layout->size() : toolkit::Size{};
        const Rect box{at.x + place.x, at.y + place.top, size.width, size.height};
        texts.add(toolkit::TextShape{std::move(piece.text), piece.font, {}, {box.x, box.y}, piece.color, 0, clip});
        paint_text_lines(texts.with_clip_rect(clip), piece.style, piece.color, box);
    }
    if (mirrored) keep_whole_when_mirrored(texts, first, at.x, at.x + line.line.width);
}

// How far a face's letters reach above and below the baseline at a size
// (its ascent and descent, the line gap left out): as close as its lines
// may stand.
double own_line_height(toolkit::FontSet& fonts, const toolkit::FontRequest& font) {
    const std::size_t family = fonts.find_family(font.family).value_or(0);
    const toolkit::FontMetrics m = fonts.metrics(fonts.match_face(family, font.weight, font.italic), font.size);
    return m.ascent + m.descent;
}

// The step between a wrapped text's lines in its cell (`cell`: its rows,
// the text kept 1.5 pixels at the zoom `sc` from top and bottom): the
// lines' own height, closer in a row too low for them by the rule the
// printed page follows, so a row fitted to its lines shows every one.
double wrapped_step(std::size_t lines, double natural, double own, const Rect& cell, double sc) {
    return wrapped_line_pitch(lines, natural, own, cell.height - 3 * sc, cell.height, [own] { return own; });
}

// Where a wrapped text's lines may stand: the left edge of a left-aligned
// one, the right edge of a right-aligned one, the centre of a centred one.
struct WrapEdges {
    double left, right, centre;
};

// A wrapped text formatted in parts: its lines of runs in the cell's room,
// each placed by the alignment, the block by the vertical alignment as a
// plain wrapped text is; each line moved whole on a `mirrored` sheet.
void paint_wrapped_runs(const toolkit::Painter& texts, toolkit::Context& ctx, const TextRuns& runs, const Style& st,
                        TkColor color, const Theme& theme, std::size_t length, double scale,
                        const toolkit::LayoutOptions& options, WrapEdges edges, const Rect& cell, double sc,
                        std::size_t max_lines, bool mirrored) {
    std::vector<LaidRuns> lines =
        wrap_pieces(ctx, run_pieces(runs, st.font, color, theme, length, scale), options.max_width, max_lines);
    // The lines draw closer in a row too low for them, each step shortened
    // alike: the tallest line's against its tallest run's own line.
    double natural = 0, own = 0;
    for (const LaidRuns& line : lines) {
        natural = std::max(natural, line.line.height);
        for (const LaidRuns::Piece& piece : line.pieces) {
            toolkit::FontRequest full = piece.font;
            full.size = std::max(piece.full, piece.font.size);
            own = std::max(own, own_line_height(ctx.fonts(), full));
        }
    }
    const double pitch = lines.size() > 1 && natural > 0 ? wrapped_step(lines.size(), natural, own, cell, sc) : natural;
    const double closer = natural > 0 && pitch < natural ? pitch / natural : 1.0;
    double height = 0;
    for (const LaidRuns& line : lines) height += line.line.height * closer;
    const double top = cell.y + 1.5 * sc, bottom = std::max(top, cell.bottom() - height - 1.5 * sc);
    double y = st.align.v == VAlign::Top ? top : st.align.v == VAlign::Bottom ? bottom : (top + bottom) / 2;
    const Rect clip = toolkit::intersect(texts.clip_rect(), cell);
    for (LaidRuns& line : lines) {
        const double w = line.line.width;
        const double x = options.align == toolkit::TextAlign::Center  ? edges.centre - w / 2
                         : options.align == toolkit::TextAlign::Right ? edges.right - w
                                                                      : edges.left;
        const double step = line.line.height * closer;
        paint_line_of_pieces(texts, line, {x, y}, clip, mirrored);
        y += step;
    }
}

// A wrapped text in the cell's font: laid out to the room's width (the
// layout's own alignment places its lines inside that width), the block
// placed by the vertical alignment as paint_wrapped_runs places its lines.
void paint_wrapped_text(const toolkit::Painter& texts, const std::string& text, const toolkit::FontRequest& font,
                        const toolkit::LayoutOptions& options, VAlign v, TkColor color, WrapEdges edges,
                        const Rect& cell, double sc, bool mirrored) {
    toolkit::Context& ctx = texts.ctx();
    auto laid = ctx.layout_text(text, font, options);
    toolkit::LayoutOptions spaced = options;
    if (laid && laid->lines().size() > 1) {
        const double natural = laid->lines().front().height;
        const double pitch =
            wrapped_step(laid->lines().size(), natural, own_line_height(ctx.fonts(), font), cell, sc);
        if (pitch < natural) {
            spaced.line_spacing = options.line_spacing * pitch / natural;
            laid = ctx.layout_text(text, font, spaced);
        }
    }
    const toolkit::Size size = laid ? laid->size() : toolkit::Size{};
    const double width = options.max_width;
    const double x = options.align == toolkit::TextAlign::Center  ? edges.centre - width / 2
                     : options.align == toolkit::TextAlign::Right ? edges.right - width
                                                                  : edges.left;
    const double top = cell.y + 1.5 * sc, bottom = std::max(top, cell.bottom() - size.height - 1.5 * sc);
    const double y = v == VAlign::Top ? top : v == VAlign::Bottom ? bottom : (top + bottom) / 2;
    toolkit::TextShape shape{text, font, spaced, {x, y}, color, 0, toolkit::intersect(texts.clip_rect(), cell)};
    // A right-to-left sheet mirrors the text's box whole, its lines kept
    // where they stand in it; each line must mirror on its own, as the page
    // prints it (a left-aligned text's lines start at the cell's right). So
    // the lines take the other side of the box, and the box (as wide as its
    // widest line) moves so that mirrored they land where each line would.
    if (mirrored) {
        shape.layout.align = options.align == toolkit::TextAlign::Left    ? toolkit::TextAlign::Right
                             : options.align == toolkit::TextAlign::Right ? toolkit::TextAlign::Left
                                                                          : options.align;
        shape.origin.x += width - size.width;
    }
    texts.add(std::move(shape));
}

// What the line length of a wrapped turned text depends on, as a key: the
// turn, the room, the cell's size (which bounds its lines) and the text in
// its fonts, each piece's with its place off the baseline.
std::string turned_fit_key(int rotation, double height, double width, const Rect& cell,
                           const std::vector<LaidRuns::Piece>& pieces) {
    std::string key;
    const auto append = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    append(rotation);
    for (const double d : {height, width, cell.width, cell.height}) append(d);
    for (const LaidRuns::Piece& piece : pieces) {
        for (const double d : {piece.font.size, piece.raise, piece.full}) append(d);
        append(piece.font.weight);
        append(piece.font.italic);
        append(piece.font.family.size());
        key += piece.font.family;
        append(piece.text.size());
        key += piece.text;
    }
    return key;
}

// Widens a text's span [left, right] into the empty neighbours it runs over,
// for a text `width` wide (its room apart).
using RunOver = std::function<void(double width, double& left, double& right)>;

// Text turned by the cell's rotation (degrees counter-clockwise): one line,
// or, wrapped, lines as long as lets their block, stacked one beside the
// next across the turn, fit the cell once turned
// (fitted_turned_line_length); a text formatted in parts in its runs
// (`pieces`, when given). Its lines are laid out level and turned whole, the
// turned box placed by the alignment (`h` resolved from General) as the
// printed page places it (turned_block_left, turned_block_top) in the
// text's room from `room_left` (past a rule's icon, as a level text starts)
// to `right_limit`.
void paint_rotated_text(const toolkit::Painter& painter, const std::string& text, toolkit::FontRequest font,
                        const Font& style, TkColor color, const std::vector<LaidRuns::Piece>* pieces, int rotation,
                        bool wrap, HAlign h, VAlign v, const Rect& cell, double room_left, double right_limit,
                        double p, double indent, bool mirrored, const RunOver& run_over) {
    const double angle = rotation * -0.017453292;
    toolkit::LayoutOptions options;
    toolkit::Context& ctx = painter.ctx();
    std::shared_ptr<const toolkit::TextLayout> laid;
    std::vector<LaidRuns> run_lines;
    toolkit::Size size;
    std::vector<LaidRuns::Piece> shown;
    if (pieces) shown = pieces_within(*pieces, 0, text.size());
    // Lays the text out with lines at most `length` long (one line when it
    // does not wrap); its box once turned.
    const auto lay_out = [&](double length) {
        size = {};
        if (pieces) {
            // Lines stack across the turn: no more than the cell's width
            // and height together hold at 0.8 em a line, one more.
            run_lines.clear();
            if (wrap)
                run_lines = wrap_pieces(ctx, shown, length,
                                        static_cast<std::size_t>(std::ceil(std::max(cell.width + cell.height, 0.0) /
                                                                           (0.8 * font.size))) +
                                            1);
            else
                run_lines.push_back(line_of_pieces(ctx, shown));
            for (const LaidRuns& line : run_lines) {
                size.width = std::max(size.width, line.line.width);
                size.height += line.line.height;
            }
        } else {
            options.max_width = length;
            laid = ctx.layout_text(text, font, options);
            if (laid) size = laid->size();
        }
        return turned_box(size.width, size.height, rotation);
    };
    if (wrap) {
        options.wrap = true;
        // The length is kept from frame to frame: fitting lays the text out
        // up to nine times, an unchanged cell's only once.
        const double height = cell.height - 2 * p, width = right_limit - room_left - 2 * p - indent;
        bool laid_now = false;
        const double length = ctx.kept_measure(
            turned_fit_key(rotation, height, width, cell,
                           pieces ? shown : std::vector<LaidRuns::Piece>{{text, font, style, color, 0, nullptr}}),
            [&] {
                laid_now = true;
                return fitted_turned_line_length(height, width, rotation, 4.0, lay_out);
            });
        if (!laid_now) lay_out(length);
    } else {
        lay_out(0);
    }
    if (!pieces && !laid) return;
    const double cs = std::cos(angle), sn = std::sin(angle);
    double lo_x = 1e300, hi_x = -1e300, lo_y = 1e300, hi_y = -1e300;
    for (const Point c : {Point{0, 0}, Point{size.width, 0}, Point{size.width, size.height}, Point{0, size.height}}) {
        const double x = c.x * cs - c.y * sn, y = c.x * sn + c.y * cs;
        lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x), lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
    }
    const double bw = hi_x - lo_x, bh = hi_y - lo_y;
    const double left = turned_block_left(h, room_left, right_limit, p, indent, bw);
    const double top = turned_block_top(v, rotation, cell.y, cell.bottom(), p, bh);
    // One line may run over empty neighbours as a level text does, as far
    // as its turned box needs.
    double span_left = cell.x, span_right = right_limit;
    if (!wrap && run_over) run_over(bw, span_left, span_right);
    const Rect clip =
        toolkit::intersect(painter.clip_rect(), Rect{span_left, cell.y, span_right - span_left, cell.height});
    const Point origin{left - lo_x, top - lo_y};
    // The underline and strike-through turn with the text, each line's
    // from its place in the level block.
    const Turn turn{origin, cs, sn};
    const toolkit::Painter lines = painter.with_clip_rect(clip);
    const std::size_t first = ctx.shape_count(painter.layer());
    if (!pieces) {
        painter.add(toolkit::TextShape{text, font, options, origin, color, angle, clip});
        for (const toolkit::TextLine& line : laid->lines())
            paint_text_lines(lines, style, color, {line.x, line.top, line.width, line.height}, turn);
    } else {
        // Each piece from its place in the level block, turned about the
        // block's top left as the whole is.
        double y = 0;
        for (LaidRuns& line : run_lines) {
            for (std::size_t i = 0; i < line.pieces.size(); ++i) {
                LaidRuns::Piece& piece = line.pieces[i];
                const double px = line.line.places[i].x, py = y + line.line.places[i].top;
                const toolkit::Size box = piece.layout ? piece.layout->size() : toolkit::Size{};
                painter.add(toolkit::TextShape{std::move(piece.text), piece.font, {}, turn({px, py}), piece.color,
                                               angle, clip});
                paint_text_lines(lines, piece.style, piece.color, {px, py, box.width, box.height}, turn);
            }
            y += line.line.height;
        }
    }
    if (mirrored) keep_whole_when_mirrored(painter, first, left, left + bw);
}

// Stacked text: its letters one under another from the cell's top, each in
// its piece's font and colour (a text formatted in parts in its runs), as
// many as the cell shows. A line feed starts the next column to the right,
// a line's height on; each letter is centred in its column, the columns
// together across the cell.
void paint_stacked_text(const toolkit::Painter& painter, const std::vector<LaidRuns::Piece>& pieces, const Rect& cell,
                        double right_limit, double sc) {
    constexpr std::size_t kMaxStackedLetters = 500;
    toolkit::Context& ctx = painter.ctx();
    struct Letter {
        std::string text;
        const LaidRuns::Piece* piece;
        toolkit::Size size;
        double y;
    };
    std::vector<std::vector<Letter>> columns(1);
    const double first_top = cell.y + 1.5 * sc;
    double y = first_top, pitch = 0;
    std::size_t shown = 0;
    for (const LaidRuns::Piece& piece : pieces) {
        for (const char32_t c : utf8_to_utf32(piece.text)) {
            // A line feed counts among the letters shown: a text of feeds
            // alone makes no more columns than letters.
            if (c == U'\n') {
                if (++shown > kMaxStackedLetters) break;
                columns.emplace_back();
                y = first_top;
                continue;
            }
            if (c == U'\r' || y > cell.bottom()) continue;
            if (++shown > kMaxStackedLetters) break;
            std::string one;
            append_utf8(one, c);
            const auto laid = ctx.layout_text(one, piece.font);
            if (!laid) continue;
            columns.back().push_back({std::move(one), &piece, laid->size(), y});
            y += laid->size().height;
            pitch = std::max(pitch, laid->size().height);
        }
    }
    const Rect clip = toolkit::intersect(painter.clip_rect(), Rect{cell.x, cell.y, right_limit - cell.x, cell.height});
    double centre = (cell.x + right_limit) / 2 - pitch * static_cast<double>(columns.size() - 1) / 2;
    for (std::vector<Letter>& column : columns) {
        for (Letter& letter : column)
            painter.add(toolkit::TextShape{std::move(letter.text), letter.piece->font, {},
                                           {centre - letter.size.width / 2, letter.y}, letter.piece->color, 0, clip});
        centre += pitch;
    }
}

// The runs with their line feeds and carriage returns dropped, as the text
// shown on one line drops them.
std::shared_ptr<const TextRuns> one_line_runs(const TextRuns& runs) {
    TextRuns out;
    for (const io::TextRun& run : runs) {
        io::TextRun kept = run;
        kept.text = one_line_text(run.text);
        if (!kept.text.empty()) out.push_back(std::move(kept));
    }
    return std::make_shared<const TextRuns>(std::move(out));
}

// A text in one run that sets nothing of its own: drawn in its cell's font.
std::shared_ptr<const TextRuns> whole_text_run(std::string text) {
    io::TextRun run;
    run.text = std::move(text);
    return std::make_shared<const TextRuns>(TextRuns{std::move(run)});
}

// A turned or stacked cell text (`st`'s rotation): in its runs when the
// workbook keeps it formatted in parts, else in the cell's font; moved
// whole on a `mirrored` sheet; a turned line runs over empty neighbours as
// `run_over` lets it. A turned text keeps to its room from `room_left`.
void paint_standing_text(const toolkit::Painter& texts, const TextRuns* runs, const std::string& text,
                         const toolkit::FontRequest& font, const Style& st, TkColor color, const Theme& theme,
                         double scale, HAlign h, const Rect& cell, double room_left, double right_limit, double p,
                         double indent, double sc, bool mirrored, const RunOver& run_over) {
    const int rotation = st.align.rotation;
    const std::vector<LaidRuns::Piece> pieces =
        runs ? run_pieces(*runs, st.font, color, theme, text.size(), scale)
             : std::vector<LaidRuns::Piece>{{text, font, st.font, color, 0, nullptr}};
    if (rotation == 255) {
        // Centred across the cell, its columns moved whole: they keep their
        // order, first at the left.
        const std::size_t first = texts.ctx().shape_count(texts.layer());
        paint_stacked_text(texts, pieces, cell, right_limit, sc);
        if (mirrored) keep_whole_when_mirrored(texts, first, cell.x, right_limit);
        return;
    }
    paint_rotated_text(texts, text, font, st.font, color, runs ? &pieces : nullptr, rotation, text_wraps(st.align), h,
                       st.align.v, cell, room_left, right_limit, p, indent, mirrored, run_over);
}

// A turned number too long for its room along the turn, or a stacked one
// down its cell, shows "#"s as a level one does across its cell (`avail`
// wide; a digit `digit.first` long along a line, `digit.second` stacked);
// a wrapped one keeps its text, as on paper.
void hash_standing_number(const CellBlock& b, const Style& st, const Rect& cell, double avail,
                          std::pair<double, double> digit, const toolkit::FontRequest& font, TkColor color,
                          std::string& text, std::shared_ptr<const TextRuns>& runs) {
    const double p = b.p;
    const int turn = st.align.rotation;
    if (text_wraps(st.align)) return;
    double along = static_cast<double>(stacked_letters(text)) * digit.second;
    if (turn != 255 && runs) {
        along = lay_out_runs(b.ctx, *runs, st.font, color, b.wb.theme, text.size(), b.sc * 96.0 / 72.0).line.width;
    } else if (turn != 255) {
        const auto line = b.ctx.layout_text(text, font);
        along = line ? line->size().width : 0.0;
    }
    const auto room = number_hash_room(turn, along, avail - 2 * p, cell.height - 2 * p);
    if (!room) return;
    text.assign(static_cast<std::size_t>(std::max(1.0, std::floor(*room / (turn == 255 ? digit.second : digit.first)))), '#');
    if (runs) runs = whole_text_run(text);
}

// A cell's content: data bar, icon, check box, and its text as its
// alignment, wrapping, rotation and the empty neighbours it may run into say.
void paint_cell_content(const CellBlock& b, const Record& rec, double reserve) {
    const auto& [painter, texts, layout, wb, sheet_index, s, cache, r0, r1, c0, c1, colors, sc, p, ctx, formula_text,
                 shown_rows, shown_cols] = b;
        const Rect& cell = rec.rect;
        const PaintStyle& ps = rec.paint;
        double text_left = cell.x;
        if (ps.overlay && ps.overlay->data_bar) paint_data_bar(painter, *ps.overlay->data_bar, cell);
        if (ps.overlay && ps.overlay->icon) {
            paint_icon(painter, *ps.overlay->icon, cell, sc);
            text_left += kCfIconRoom * sc;
        }
        const Value value = cell_value_at(s, rec.row, rec.col);
        const Style& st = ps.style;
        if (st.number_format() == "checkbox" && (value.is_empty() || value.is_bool())) {
            paint_check_box(painter, cell, value.is_bool() && value.as_bool(), sc);
            return;
        }
        if (value.is_empty() && !s.show_formulas) return;
        if (ps.overlay && ps.overlay->hide_value) return;
        if (!s.show_zeros && value.is_number() && value.as_number() == 0.0) return;

        const bool has_button = filter_button_at(s, rec.row, rec.col).has_value();
        const double right_limit = std::max(cell.x, cell.right() - (has_button ? sc * reserve : 0.0));
        const double avail = right_limit - text_left;
        toolkit::FontRequest font;
        font.family = cell_font_family(st.font.name, st.font.bold, st.font.italic);
        font.size = std::max(1.0, sc * st.font.size * 96.0 / 72.0);
        const auto zero = ctx.layout_text("0", font);
        // A digit's width, and a stacked letter's height.
        const double w0 = std::max(1.0, zero ? zero->size().width : 1.0), pitch = std::max(1.0, zero ? zero->size().height : font.size);

        ShownText shown = cell_shown_text(b, rec, value, avail, w0, pitch);
        if (shown.text.empty()) return;
        std::string text = std::move(shown.text);
        const TkColor color = shown.color;
        const bool numeric = shown.numeric;
        std::optional<FormatFill> repeat = shown.repeat;

        HAlign a = laid_out_alignment(st.align.h, s.right_to_left);
        if (a == HAlign::General) a = (value.is_bool() || value.is_error()) ? HAlign::Center : numeric ? HAlign::Right : HAlign::Left;
        const double indent = sc * st.align.indent * 9.0;
        const bool stacked = st.align.rotation == 255;
        const int rotation = stacked ? 0 : st.align.rotation;
        const bool wrapped = text_wraps(st.align) && rotation == 0;
        const double row_top = cell.y, row_bottom = cell.bottom();
        // A text the workbook keeps formatted in parts is drawn in its runs.
        std::shared_ptr<const TextRuns> runs;
        if (!s.show_formulas && !repeat && value.is_text() && text == value.as_text())
            runs = formatted_text_runs(wb, text);
        // A text on one line runs on over its line feeds, in its runs too.
        if (!text_wraps(st.align) && !stacked && text.find_first_of("\r\n") != std::string::npos) {
            text = one_line_text(text, repeat ? &*repeat : nullptr);
            if (runs) runs = one_line_runs(*runs);
        }
        // A cell all in superscript or subscript is drawn as one such run:
        // smaller, off the line's baseline.
        const bool whole_script = !runs && !repeat && st.font.vert != VertAlign::Baseline;
        if (whole_script) runs = whole_text_run(text);
        const double px_per_point = sc * 96.0 / 72.0;

        // Overflow into empty neighbours of a text `width` wide, its room
        // apart, level or turned (the printed page runs a text just as far:
        // text_overflow), their gridlines covered. Text centred across keeps
        // to its span.
        // The bound names of `b` come in by name: clang 14 takes no
        // structured binding into a lambda.
        const auto run_over = [&, &painter = painter, &s = s, &colors = colors, c0 = c0, c1 = c1, sc = sc,
                               p = p](double width, double& span_left, double& span_right, bool across) {
            const bool may_overflow = !numeric && !rec.merge && !has_button && (2 * p + width > avail || across) &&
                                      2 * p + width > span_right - span_left;
            const bool runs_right = a == HAlign::Left || a == HAlign::Justify;
            if (may_overflow && (runs_right || a == HAlign::Center || a == HAlign::Right)) {
                // What the drawn text and its room on each side need beyond the cell.
                const double needed = 2 * p + width + (a == HAlign::Center ? 0.0 : indent) + (text_left - cell.x);
                const OverflowSide way = runs_right ? OverflowSide::Right : a == HAlign::Right ? OverflowSide::Left
                                                                                                 : OverflowSide::Both;
                const TextOverflow reach =
                    text_overflow(s, *b.layout.column_offsets, rec.row, rec.col, way, (needed - (right_limit - cell.x)) / sc,
                                  s.merges, c0 > 20 ? c0 - 20 : 0, std::min<std::uint32_t>(c1 + 20, kGridColumns - 1));
                span_left -= reach.left * sc;
                span_right += reach.right * sc;
            }
            if ((may_overflow || across) && !ps.fill) {
                if (span_left < cell.x)
                    cover_overflow(painter, colors, {span_left + 1, row_top + 0.5, cell.x - span_left, cell.height - 1.5});
                if (span_right > right_limit)
                    cover_overflow(painter, colors,
                                   {right_limit - 1, row_top + 0.5, span_right - right_limit, cell.height - 1.5});
            }
        };

        if (stacked || rotation != 0) {
            if (numeric) hash_standing_number(b, st, cell, avail, {w0, pitch}, font, color, text, runs);
            paint_standing_text(texts, runs.get(), text, font, st, color, wb.theme, px_per_point, a, cell, text_left,
                                right_limit, p, indent, sc, s.right_to_left,
                                [&](double width, double& left, double& right) { run_over(width, left, right, false); });
            return;
        }

        if (wrapped) {
            toolkit::LayoutOptions options;
            // The lines keep to the room past a rule's icon, as the page's do.
            options.max_width = std::max(right_limit - text_left - 2 * p - indent, 4.0);
            options.wrap = true;
            options.align = a == HAlign::Center || a == HAlign::CenterAcross ? toolkit::TextAlign::Center
                            : a == HAlign::Right                            ? toolkit::TextAlign::Right
                                                                            : toolkit::TextAlign::Left;
            // Only what the cell can show is laid out (a long wrapped text
            // would otherwise be shaped whole for every cell in view, and
            // kept so): lines of at most a character a tenth of an em wide,
            // as many as the cell's height holds at 0.8 em a line, one more
            // of each. A text taller than its cell shows from its top.
            const double per_line = std::ceil(options.max_width / (0.1 * font.size)) + 1;
            const double lines = std::ceil(std::max(cell.height, 0.0) / (0.8 * font.size)) + 1;
            const auto shown = static_cast<std::size_t>(std::min(per_line * lines, 4.0e6));
            if (text.size() > shown) text = std::string(kg::utf8_prefix(text, shown));
            const WrapEdges edges{text_left + p + indent, right_limit - p, cell.x + cell.width / 2};
            const Rect room{cell.x, row_top, right_limit - cell.x, cell.height};
            if (runs)
                paint_wrapped_runs(texts, ctx, *runs, st, color, wb.theme, text.size(), px_per_point, options, edges, room,
                                   sc, static_cast<std::size_t>(lines), s.right_to_left);
            else
                paint_wrapped_text(texts, text, font, options, st.align.v, color, edges, room, sc, s.right_to_left);
            return;
        }

        std::optional<LaidRuns> laid_runs;
        if (runs) laid_runs = lay_out_runs(ctx, *runs, st.font, color, wb.theme, text.size(), px_per_point);
        auto laid = laid_runs ? nullptr : ctx.layout_text(text, font);
        double width = laid_runs ? laid_runs->line.width : laid ? laid->size().width : 0;
        double height = laid_runs ? laid_runs->line.height : laid ? laid->size().height : font.size;
        if (repeat && !fill_place_in(text, *repeat)) repeat.reset();
        if (text_shrinks_to_fit(st.align, repeat.has_value()) && width > std::max(avail - 2 * p - indent, 1.0)) {
            const double shrink = std::max(avail - 2 * p - indent, 1.0) / width * 0.97;
            if (laid_runs) {
                laid_runs = lay_out_runs(ctx, *runs, st.font, color, wb.theme, text.size(), px_per_point * shrink);
                width = laid_runs->line.width;
                height = laid_runs->line.height;
            } else {
                font.size = std::max(font.size * shrink, 1.0);
                laid = ctx.layout_text(text, font);
                width = laid ? laid->size().width : 0;
                height = laid ? laid->size().height : font.size;
            }
        } else if (const auto room = number_hash_room(rotation, width, avail - 2 * p, cell.height - 2 * p);
                   numeric && room) {
            text.assign(static_cast<std::size_t>(std::max(1.0, std::floor(*room / w0))), '#');
            if (whole_script) runs = whole_text_run(text);
            if (whole_script) laid_runs = lay_out_runs(ctx, *runs, st.font, color, wb.theme, text.size(), px_per_point);
            else laid = ctx.layout_text(text, font);
            width = laid_runs ? laid_runs->line.width : laid ? laid->size().width : 0;
            repeat.reset();
        }
        if (repeat) {
            // As many of the character as the room beside the text holds, at
            // its place in the text (the Accounting format's "$" thus keeps
            // to the left edge).
            const auto one = ctx.layout_text(repeat->character, font);
            const double each = one ? one->size().width : 0;
            if (each > 0) {
                text = text_with_fill(std::move(text), *repeat, fill_copies(avail - 2 * p - width, each));
                laid = ctx.layout_text(text, font);
                width = laid ? laid->size().width : 0;
            }
        }

        // Centre across selection: the span takes the cells to the right
        // that a text may run over and that are centred across too.
        double span_left = cell.x, span_right = right_limit;
        bool across = false;
        if (a == HAlign::CenterAcross && !rec.merge) {
            for (std::uint32_t c = rec.col + 1; c < kGridColumns && c <= c1 + 20; ++c) {
                if (!cell_free_for_overflow(s, rec.row, c, s.merges) ||
                    wb.styles.get(effective_style_id(s, rec.row, c)).align.h != HAlign::CenterAcross)
                    break;
                span_right += column_width(s, c) * sc;
                across = true;
            }
        }

        run_over(width, span_left, span_right, across);
        double x;
        if (a == HAlign::Center || a == HAlign::Distributed)
            x = (cell.x + right_limit) / 2 - width / 2;
        else if (a == HAlign::Right)
            x = right_limit - p - width - indent;
        else if (a == HAlign::CenterAcross)
            x = (span_left + span_right) / 2 - width / 2;
        else
            x = text_left + p + indent;
        const double top = row_top - sc, bottom = std::max(top, row_bottom - height - 0.5 * sc);
        const double y = st.align.v == VAlign::Top ? top : st.align.v == VAlign::Bottom ? bottom : (top + bottom) / 2;
        const Rect clip = toolkit::intersect(texts.clip_rect(), Rect{span_left, row_top, span_right - span_left, cell.height});
        if (!laid_runs) {
            texts.add(toolkit::TextShape{text, font, {}, {x, y}, color, 0, clip});
            paint_text_lines(texts.with_clip_rect(clip), st.font, color, {x, y, width, height});
            return;
        }
        paint_line_of_pieces(texts, *laid_runs, {x, y}, clip, s.right_to_left);
}

// One border edge as the border pass gathers it: a cell's side, or one
// column's or row's stretch of a merge's side.
struct BorderEdge {
    BorderLine line;
    TkColor color;
    bool horizontal = true;
    std::uint32_t at = 0, from = 0, to = 0;  // drawn line numbers: the line it lies on, the lines it runs between
    bool after = false;                      // the side of the cell after its line (below, right), drawn over the one before
    Point p1, p2;                            // its ends on screen, at `from` and at `to`
    EndShift start, end;
};

// The gathered edges, their ends joined, drawn along their lines: the
// edges that follow on along a line in one style and colour as one line
// with one pattern, in pieces where a heavier line across stops it; of two
// edges at one place the later cell's over the other, which is left out
// when it is the same line. The pattern of dashes or dots counts from the
// sheet's origin as the block's pane places it (`origin`, on the pixel
// grid), not from where a run starts: a line that crosses a frozen edge
// keeps one pattern through both panes, each drawing its own part.
void draw_border_edges(const toolkit::Painter& painter, std::vector<BorderEdge> edges, Point origin) {
    const auto same_line = [](const BorderEdge& x, const BorderEdge& y) {
        return x.line.style == y.line.style && x.color == y.color;
    };
    const PixelGrid pixels{painter.ctx().pixels_per_point()};
    const Point start{pixels.on_pixel(origin.x), pixels.on_pixel(origin.y)};
    draw_edges_in_runs(std::move(edges), same_line, [&](const BorderEdge&, const BorderEdge& a, const BorderEdge& z) {
        paint_border_line(painter, a.p1, z.p2, a.line.style, a.color, a.start, z.end, a.horizontal ? start.x : start.y);
    });
}

// The cells' borders (a merge's from the cells along its edges) and the
// marks of cells with a note or comment. Equal borders running on along a
// row or column boundary are drawn as one line with one pattern of dashes
// or dots; where a heavier line crosses it, it stops at that line's sides
// and its pattern runs on past it. Where two cells' borders lie on one
// edge, the later cell's (below, right) is drawn over the other, which is
// left out when it is the same line. Cells past the block on `around`
// (the panes beside it) add their borders at the block's edge: both panes
// then draw the lines there alike, each its own side of the edge.
// The lines of one axis a border pass sees: a neighbouring pane's line
// before the block's, the block's, one after them; and the boundaries
// between them as they are drawn. Boundaries drawn at one place are one
// line: those either side of hidden rows or columns (no size), or of the
// lines a frozen pane's edge hides, take the number of the first of them.
// Boundaries not seen (a merge's far sides) keep their own.
struct SeenLines {
    SeenLines(const LineOffsets& offsets, std::optional<std::uint32_t> before_line, std::uint32_t first_line,
              std::uint32_t last_line, std::optional<std::uint32_t> after_line, const std::vector<std::uint32_t>& block)
        : first(first_line), last(last_line) {
        if (before_line && *before_line < first) before = before_line;
        if (after_line && *after_line > last) after = after_line;
        front = before ? *before : first;
        shown.reserve(block.size() + 2);
        if (before && offsets.next_shown(*before) == *before) shown.push_back(*before);
        shown.insert(shown.end(), block.begin(), block.end());
        if (after && offsets.next_shown(*after) == *after) shown.push_back(*after);
    }
    // The number a boundary is drawn by: after the last shown line seen
    // before it, or the first line seen's when none shows before it.
    std::uint32_t drawn(std::uint32_t boundary) const {
        const std::uint64_t k = boundary;
        const auto near = [k](std::optional<std::uint32_t> line) {
            return line && (k == *line || k == *line + std::uint64_t{1});
        };
        const bool seen = near(before) || near(after) || (k >= first && k <= last + std::uint64_t{1});
        if (!seen) return boundary;
        const auto it = std::lower_bound(shown.begin(), shown.end(), boundary);
        return it == shown.begin() ? front : *(it - 1) + 1;
    }
    std::optional<std::uint32_t> before, after;
    std::uint32_t first, last, front;
    std::vector<std::uint32_t> shown;  // the lines seen that show, ascending
};

void paint_borders_and_notes(const CellBlock& b, const std::vector<Record>& records, const PaneNeighbours& around) {
    const auto& [painter, texts, layout, wb, sheet_index, s, cache, r0, r1, c0, c1, colors, sc, p, ctx, formula_text,
                 shown_rows, shown_cols] = b;
    // A lambda may not capture a structured binding (clang): the theme by name.
    const auto& theme = wb.theme;
    const auto border_color = [&theme](const BorderLine& line) { return tk(resolve_color(line.color, theme).value_or(Rgb8{})); };
    const CellBlock& blk = b;
    // The rows and columns whose lines the pass sees, in screen order: the
    // block's, with the neighbouring panes' next to them.
    const SeenLines rows_seen(*layout.row_offsets, around.row_above, r0, r1, around.row_below, shown_rows);
    const SeenLines cols_seen(*layout.column_offsets, around.col_left, c0, c1, around.col_right, shown_cols);
    const auto row_at = [&](std::uint32_t boundary) { return rows_seen.drawn(boundary); };
    const auto col_at = [&](std::uint32_t boundary) { return cols_seen.drawn(boundary); };

    // The neighbouring panes' cells next to the block (merged ones are left
    // to their own pane).
    // Only their sides' borders count: one that no table or rule reaches
    // takes them from its own style, and adds nothing when that has none.
    std::vector<Record> beside;
    {
        const ReachedCells reached(blk.s, rows_seen.shown, cols_seen.shown);
        const auto add = [&](std::size_t i, std::size_t j) {
            const std::uint32_t row = rows_seen.shown[i], col = cols_seen.shown[j];
            if (row_height(blk.s, row) == 0 || column_width(blk.s, col) == 0) return;
            for (const RangeRef& m : blk.s.merges)
                if (m.contains(CellRef{row, col})) return;
            Record rec{};
            rec.row = row;
            rec.col = col;
            if (reached(i, j)) {
                rec.paint = paint_style(blk.wb, blk.sheet_index, blk.cache, row, col);
            } else {
                const Style& own = blk.wb.styles.get(effective_style_id(blk.s, row, col));
                if (no_side_borders(own.borders)) return;
                rec.paint = styled_paint(own, std::nullopt, blk.wb.theme);
            }
            rec.rect = cell_screen_rect(blk.layout, blk.s, row, col);
            beside.push_back(std::move(rec));
        };
        const auto in_block = [&blk](std::uint32_t row, std::uint32_t col) {
            return row >= blk.r0 && row <= blk.r1 && col >= blk.c0 && col <= blk.c1;
        };
        for (std::size_t i = 0; i < rows_seen.shown.size(); ++i)
            for (std::size_t j = 0; j < cols_seen.shown.size(); ++j)
                if (!in_block(rows_seen.shown[i], cols_seen.shown[j])) add(i, j);
    }

    std::vector<BorderEdge> edges;
    const auto each_edge = [&blk](const Record& rec, const auto& edge) {
        const Rect& r = rec.rect;
        if (!rec.merge) {
            const Borders& bs = rec.paint.style.borders;
            edge(bs.top, true, rec.row, rec.col, rec.col + 1, true, Point{r.x, r.y}, Point{r.right(), r.y});
            edge(bs.bottom, true, rec.row + 1, rec.col, rec.col + 1, false, Point{r.x, r.bottom()}, Point{r.right(), r.bottom()});
            edge(bs.left, false, rec.col, rec.row, rec.row + 1, true, Point{r.x, r.y}, Point{r.x, r.bottom()});
            edge(bs.right, false, rec.col + 1, rec.row, rec.row + 1, false, Point{r.right(), r.y}, Point{r.right(), r.bottom()});
            return;
        }
        const RangeRef& m = *rec.merge;
        for (const std::uint32_t c : shown_within(blk.shown_cols, m.start.col, m.end.col)) {
            const double x = grid_col_offset(blk.layout, c), w = column_width(blk.s, c) * blk.sc;
            const BorderLine top = paint_style(blk.wb, blk.sheet_index, blk.cache, m.start.row, c).style.borders.top;
            const BorderLine bottom = paint_style(blk.wb, blk.sheet_index, blk.cache, m.end.row, c).style.borders.bottom;
            edge(top, true, m.start.row, c, c + 1, true, Point{x, r.y}, Point{x + w, r.y});
            edge(bottom, true, m.end.row + 1, c, c + 1, false, Point{x, r.bottom()}, Point{x + w, r.bottom()});
        }
        for (const std::uint32_t row : shown_within(blk.shown_rows, m.start.row, m.end.row)) {
            const double y = grid_row_offset(blk.layout, row), h = row_height(blk.s, row) * blk.sc;
            const BorderLine left = paint_style(blk.wb, blk.sheet_index, blk.cache, row, m.start.col).style.borders.left;
            const BorderLine right = paint_style(blk.wb, blk.sheet_index, blk.cache, row, m.end.col).style.borders.right;
            edge(left, false, m.start.col, row, row + 1, true, Point{r.x, y}, Point{r.x, y + h});
            edge(right, false, m.end.col + 1, row, row + 1, false, Point{r.right(), y}, Point{r.right(), y + h});
        }
    };
    const auto gather = [&](const Record& rec) {
        each_edge(rec, [&](const BorderLine& line, bool horizontal, std::uint32_t at, std::uint32_t from, std::uint32_t to,
                           bool after, Point p1, Point p2) {
            if (line.style == BorderStyle::None) return;
            BorderEdge e;
            e.line = line;
            e.color = border_color(line);
            e.horizontal = horizontal;
            e.at = horizontal ? row_at(at) : col_at(at);
            e.from = horizontal ? col_at(from) : row_at(from);
            e.to = horizontal ? col_at(to) : row_at(to);
            e.after = after;
            e.p1 = p1;
            e.p2 = p2;
            edges.push_back(e);
        });
    };
    for (const Record& rec : beside) gather(rec);
    for (const Record& rec : records) gather(rec);

    // Where the lines meet: each line's ends join the lines across them at
    // the cells' corners (no notch at a box's corner; the heavier line
    // takes it).
    BorderJoins joins;
    for (const BorderEdge& e : edges) {
        const bool twin = e.line.style == BorderStyle::Double;
        if (e.horizontal) joins.add_horizontal(e.at, e.from, e.to, border_extent(e.line.style), twin);
        else joins.add_vertical(e.at, e.from, e.to, border_extent(e.line.style), twin);
    }
    const TwinStrokes twin = kGridDoubleStrokes;
    for (BorderEdge& e : edges) {
        const float w = border_extent(e.line.style);
        const TwinStrokes* strokes = e.line.style == BorderStyle::Double ? &twin : nullptr;
        e.start = e.horizontal ? joins.horizontal_end(e.at, e.from, w, true, strokes)
                               : joins.vertical_end(e.from, e.at, w, true, strokes);
        e.end = e.horizontal ? joins.horizontal_end(e.at, e.to, w, false, strokes)
                             : joins.vertical_end(e.to, e.at, w, false, strokes);
    }

    draw_border_edges(painter, std::move(edges), pane_sheet_origin(layout, CellRef{r0, c0}));

    for (const Record& rec : records) {
        const Rect& r = rec.rect;
        const Borders& bs = rec.paint.style.borders;
        if (!rec.merge) {
            paint_border_line(painter, {r.x, r.y}, {r.right(), r.bottom()}, bs.diag_down.style, border_color(bs.diag_down));
            paint_border_line(painter, {r.x, r.bottom()}, {r.right(), r.y}, bs.diag_up.style, border_color(bs.diag_up));
        }
        if (const auto note = s.comments.find(CellRef{rec.row, rec.col}); note != s.comments.end()) {
            const double u = std::max<double>(sc, 0.7) * 6;
            toolkit::PathShape mark;
            mark.move_to({r.right(), r.y}).line_to({r.right(), r.y + u}).line_to({r.right() - u, r.y}).close();
            mark.fill = TkColor::rgb(note->second.threaded ? 0x8855C8 : 0xD02E2E);
            painter.add(std::move(mark));
        }
    }
}

}  // namespace

void paint_cells(const toolkit::Painter& painter, const GridLayout& layout, const Workbook& wb, std::uint32_t sheet_index,
                 CfStatsCache& cache, std::uint32_t r0, std::uint32_t r1, std::uint32_t c0, std::uint32_t c1,
                 const GridColors& colors, std::optional<Rect> text_clip, const ShownFormulaText& formula_text,
                 const PaneNeighbours& around) {
    if (sheet_index >= wb.sheet_count()) return;
    // A painter of its own for the texts: the cells' one only ever narrows.
    const toolkit::Painter texts = text_clip ? toolkit::Painter(painter.ctx(), painter.layer(), *text_clip) : painter;
    const Sheet& s = wb.sheet(sheet_index);
    if (r0 > r1) std::swap(r0, r1);
    if (c0 > c1) std::swap(c0, c1);
    const float sc = layout.scale;
    const double p = kCellTextInset * sc;
    toolkit::Context& ctx = painter.ctx();

    const std::vector<std::uint32_t> shown_rows = layout.row_offsets->shown_lines(r0, r1);
    const std::vector<std::uint32_t> shown_cols = layout.column_offsets->shown_lines(c0, c1);
    const CellBlock block{painter, texts, layout, wb, sheet_index, s,  cache, r0,           r1,         c0,
                          c1,      colors, sc,    p,  ctx,         formula_text, shown_rows, shown_cols};
    paint_gridlines(block);
    // Backgrounds first, then content, then borders over both.
    const std::vector<Record> records = paint_backgrounds(block);
    const double reserve = filter_button_reserve(s);
    for (const Record& rec : records) paint_cell_content(block, rec, reserve);
    paint_borders_and_notes(block, records, around);

    // Sparklines of the block.
    for (const Sparkline& line : s.sparklines)
        if (line.cell.row >= r0 && line.cell.row <= r1 && line.cell.col >= c0 && line.cell.col <= c1)
            paint_sparkline(painter, wb, sheet_index, line, cell_screen_rect(layout, s, line.cell.row, line.cell.col), sc);

    // Filter buttons of the block.
    for (const Record& rec : records) {
        const auto button = filter_button_at(s, rec.row, rec.col);
        if (!button || rec.merge) continue;
        paint_filter_button(painter, filter_button_rect(layout, s, rec.row, rec.col), button->filtered);
    }
}

}  // namespace kg::sheet::ui
