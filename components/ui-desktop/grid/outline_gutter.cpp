#include "components/ui-desktop/grid/outline_gutter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Point;
using toolkit::Rect;

struct Axis {
    double start, end, frozen_end;
    std::uint32_t first_frozen, frozen_count;
    double origin, header_centre;
    bool rows;
};

struct Extent {
    double start, end;
};

double outline_slot(const GridLayout& l) {
    return std::round(std::max({static_cast<double>(l.scale) / 0.8, 0.1, 0.75}) * 15);
}

double line_position(const GridLayout& l, const Axis& a, std::uint32_t i) {
    return a.rows ? grid_row_offset(l, i) : grid_col_offset(l, i);
}

std::optional<Extent> visible_extent(const GridLayout& l, const Sheet& sheet, const Axis& a, std::uint32_t i) {
    const double size = l.scale * (a.rows ? row_height(sheet, i) : column_width(sheet, i));
    if (!(size > 0)) return std::nullopt;
    const double pos = line_position(l, a, i);
    const double clip = i < a.frozen_count ? a.start : a.frozen_end;
    const Extent e{std::max(pos, clip), std::min(pos + size, a.end)};
    if (!(e.end > e.start)) return std::nullopt;
    return e;
}

Point along(const Axis& a, double across, double at) { return a.rows ? Point{across, at} : Point{at, across}; }

Rect square(Point c, double k) { return {c.x - k / 2, c.y - k / 2, k, k}; }

void layout_axis(const GridLayout& l, const Sheet& sheet, const Axis& a, OutlineLayout& out) {
    const std::shared_ptr<const OutlineSummary>& outline = a.rows ? l.row_outline : l.column_outline;
    if (!outline || outline->level == 0) return;
    const std::uint8_t top = outline->level;
    const double c = outline_slot(l), k = std::max(c - 4, 7.0), v = k / 2;
    for (int w = 1; w <= top + 1; ++w) {
        OutlineButton b;
        b.rows = a.rows;
        b.level = static_cast<std::uint8_t>(w);
        b.rect = square(along(a, a.origin + (w - 0.5) * c, a.header_centre), k);
        out.buttons.push_back(b);
    }
    const std::uint32_t count = a.rows ? kGridRows : kGridColumns;
    // Only the groups reaching into the lines on screen can show a button
    // or a bracket: those of the frozen strip, then those of the scrolling
    // part from the line under the strip's edge to the one at the area's
    // end (a line more each side, for an edge falling on a line's border).
    const std::uint32_t under =
        a.rows ? row_at_y(l, static_cast<float>(a.frozen_end)) : column_at_x(l, static_cast<float>(a.frozen_end));
    const std::uint32_t at_end = a.rows ? row_at_y(l, static_cast<float>(a.end)) : column_at_x(l, static_cast<float>(a.end));
    std::vector<std::size_t> shown;
    if (a.frozen_count > a.first_frozen) shown = outline->groups_touching(a.first_frozen, a.frozen_count - 1);
    const std::uint32_t from = std::max(a.frozen_count, under > 0 ? under - 1 : 0);
    const std::uint32_t to = std::min(at_end, count - 2) + 1;
    const std::vector<std::size_t> scrolling = outline->groups_touching(from, to);
    shown.insert(shown.end(), scrolling.begin(), scrolling.end());
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    for (const std::size_t index : shown) {
        const OutlineSummary::Group& g = outline->groups[index];
        const std::uint32_t s = g.last == std::numeric_limits<std::uint32_t>::max() ? g.last : g.last + 1;
        const bool collapsed = g.collapsed;
        const double at = a.origin + (g.level - 0.5) * c;
        const std::optional<Extent> se = s < count ? visible_extent(l, sheet, a, s) : std::nullopt;
        bool button = false;
        double d = 0;
        if (se && g.last < s) {
            d = (se->start + se->end) / 2;
            OutlineButton b{OutlineButton::Kind::Group, a.rows, g.level, g.first, g.last, collapsed,
                            square(along(a, at, d), k)};
            out.buttons.push_back(b);
            button = true;
        }
        if (collapsed) continue;
        // The group's first visible line: among its frozen lines, then from
        // the first line shown after the frozen ones.
        std::optional<std::uint32_t> first_line;
        std::optional<Extent> first_extent;
        for (std::uint32_t i = std::max(g.first, a.first_frozen); i < std::min(s, a.frozen_count) && !first_line; ++i)
            if (const auto e = visible_extent(l, sheet, a, i)) first_line = i, first_extent = e;
        if (!first_line) {
            // Hidden runs are stepped over whole: their lines show nothing.
            const LineOffsets& offsets = a.rows ? *l.row_offsets : *l.column_offsets;
            for (std::uint32_t i = offsets.next_shown(std::max({g.first, a.frozen_count, under})); i <= g.last && i < count;
                 i = offsets.next_shown(i + 1)) {
                if (line_position(l, a, i) >= a.end) break;
                if (const auto e = visible_extent(l, sheet, a, i)) {
                    first_line = i;
                    first_extent = e;
                    break;
                }
            }
        }
        if (!first_line) continue;
        const double m = first_extent->start;
        const double e = button ? d - v : std::min(s < count ? line_position(l, a, s) : a.end, a.end);
        if (m >= e) continue;
        const double n = m + 0.5;
        OutlineBracket br;
        br.line = {along(a, at, n), along(a, at, e)};
        if (*first_line == g.first && std::abs(line_position(l, a, g.first) - m) <= 0.5) {
            br.has_tick = true;
            br.tick = {along(a, at, n), along(a, at + v, n)};
        }
        out.brackets.push_back(br);
    }
}

Rect row_band(const GridLayout& l) { return {l.viewport.x, l.viewport.y, l.row_outline_width, l.viewport.height}; }
Rect column_band(const GridLayout& l) { return {l.viewport.x, l.viewport.y, l.viewport.width, l.column_outline_height}; }

bool within(const Rect& r, Point p) { return p.x >= r.left() && p.x <= r.right() && p.y >= r.top() && p.y <= r.bottom(); }

}  // namespace

OutlineLayout outline_layout(const GridLayout& l, const Sheet& sheet) {
    OutlineLayout out;
    const Rect& ca = l.cell_area;
    const double hb = l.column_header_height > 0 ? l.column_header_height : l.column_outline_height;
    const double hw = l.row_header_width > 0 ? l.row_header_width : l.row_outline_width;
    layout_axis(l, sheet, {ca.top(), ca.bottom(), ca.top() + l.frozen_height, l.first_frozen_row, l.frozen_rows, l.viewport.left() + 2,
                           ca.top() - hb / 2, true}, out);
    layout_axis(l, sheet, {ca.left(), ca.right(), ca.left() + l.frozen_width, l.first_frozen_column, l.frozen_columns, l.viewport.top() + 2,
                           ca.left() - hw / 2, false}, out);
    return out;
}

void paint_outline_gutter(const toolkit::Painter& painter, const GridLayout& l, const Sheet& sheet, const UiPalette& p) {
    if (!(l.row_outline_width > 0) && !(l.column_outline_height > 0)) return;
    const Rect& vp = l.viewport;
    if (l.row_outline_width > 0) painter.rect_filled(row_band(l), 0, p.panel_fill);
    if (l.column_outline_height > 0) painter.rect_filled(column_band(l), 0, p.panel_fill);
    const toolkit::StrokeStyle separator{1, p.header_border};
    if (l.row_outline_width > 0) {
        const double x = vp.left() + l.row_outline_width - 0.5;
        painter.line_segment({x, vp.top()}, {x, vp.bottom()}, separator);
    }
    if (l.column_outline_height > 0) {
        const double y = vp.top() + l.column_outline_height - 0.5;
        painter.line_segment({vp.left(), y}, {vp.right(), y}, separator);
    }
    const Rect rows_clip{vp.left(), l.cell_area.top(), l.row_outline_width, std::max(0.0, vp.bottom() - l.cell_area.top())};
    const Rect cols_clip{l.cell_area.left(), vp.top(), std::max(0.0, vp.right() - l.cell_area.left()), l.column_outline_height};
    const toolkit::Painter rows_painter = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), rows_clip));
    const toolkit::Painter cols_painter = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), cols_clip));
    const OutlineLayout shapes = outline_layout(l, sheet);
    const toolkit::StrokeStyle ink{1, p.header_text};
    for (const OutlineBracket& b : shapes.brackets) {
        const toolkit::Painter& bp = b.line.first.x == b.line.second.x ? rows_painter : cols_painter;
        bp.line_segment(b.line.first, b.line.second, ink);
        if (b.has_tick) bp.line_segment(b.tick.first, b.tick.second, ink);
    }
    const double size = std::min(std::max(static_cast<double>(l.scale) / 0.8, 0.75) * 10, 14.0);
    const toolkit::FontRequest font{"ui", size, 400, false};
    const toolkit::Painter level_painter = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), vp));
    for (const OutlineButton& b : shapes.buttons) {
        const toolkit::Painter& bp =
            b.kind == OutlineButton::Kind::Level ? level_painter : b.rows ? rows_painter : cols_painter;
        bp.rect_filled(b.rect, 1, p.header_fill);
        bp.rect_stroke(b.rect, 1, ink);
        bp.text({b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2}, toolkit::Align2::center_center(),
                outline_button_label(b), font, p.header_text);
    }
}

std::optional<OutlineButton> outline_hit(const GridLayout& l, const Sheet& sheet, Point p) {
    if (!within(row_band(l), p) && !within(column_band(l), p)) return std::nullopt;
    if (!(l.row_outline_width > 0) && !(l.column_outline_height > 0)) return std::nullopt;
    for (const OutlineButton& b : outline_layout(l, sheet).buttons)
        if (within(b.rect, p)) return b;
    return std::nullopt;
}

std::string outline_button_label(const OutlineButton& b) {
    if (b.kind == OutlineButton::Kind::Level) return std::to_string(b.level);
    return b.collapsed ? "+" : "\xE2\x88\x92";
}

std::pair<std::string, Json> outline_button_command(const OutlineButton& b) {
    if (b.kind == OutlineButton::Kind::Level) return {"data.showLevels", Json{{b.rows ? "rows" : "cols", b.level}}};
    const std::string lines = b.rows ? range_ref_to_a1(RangeRef::whole_rows(b.first, b.last))
                                     : range_ref_to_a1(RangeRef::whole_columns(b.first, b.last));
    return {b.collapsed ? "data.showDetail" : "data.hideDetail", Json{{b.rows ? "rows" : "cols", lines}, {"level", b.level}}};
}

}  // namespace kg::sheet::ui
