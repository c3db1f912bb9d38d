/*
 * Turns a sheet's row and column sizes into screen positions and back. Line offsets are built from
 * the sheet, optionally kept in a cache, and combined with viewport, zoom, scroll and freeze into
 * a `GridLayout`, which the other geometry functions read without changing. Offsets and scroll are
 * in sheet units, and `scale` turns them into points. The scroll counts from the first line after
 * the frozen ones, so frozen and scrolling lines take separate branches throughout. A layout
 * describes the sheet state it was built from and has to be rebuilt when sizes, zoom or scroll
 * change.
 */
#include "components/ui-desktop/grid/grid_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "components/model/workbook/range_cover.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/ui-desktop/theme/cell_text_fonts.h"

namespace kg::sheet::ui {

// Percent to factor, so 150 gives 1.5. The lower bound also keeps a zoom of 0 from producing a
// zero scale, by which the hit tests divide.
float grid_zoom_factor(std::uint16_t zoom) { return std::clamp(static_cast<float>(zoom) / 100.0f, 0.1f, 4.0f); }

float grid_round(float v) { return std::round(v); }

// The offsets sit behind shared pointers to const, so the layouts made from these lines share one
// table instead of copying it.
GridLines grid_lines(const Sheet& sheet) {
    GridLines lines;
    lines.rows = std::make_shared<const LineOffsets>(LineOffsets::build(sheet.rows, sheet.default_row_height, kGridRows));
    lines.columns =
        std::make_shared<const LineOffsets>(LineOffsets::build(sheet.cols, sheet.default_col_width, kGridColumns));
    lines.row_outline = outline_summary(sheet.rows);
    lines.column_outline = outline_summary(sheet.cols);
    return lines;
}

// Rebuilds when the pointer names another sheet, not when contents differ: sizes changed in place
// under the same pointer would keep the old offsets. The returned reference is into the cache, so
// a later call with another sheet changes what it shows.
const GridLines& grid_lines_for(GridLineCache& cache, const std::shared_ptr<const Sheet>& sheet) {
    // A freed sheet's weak pointer locks to none, so a new sheet at its
    // address is never taken for it.
    const bool same = sheet && cache.sheet.lock() == sheet;
    if (!same || !cache.lines.rows) {
        cache.sheet = sheet;
        cache.lines = sheet ? grid_lines(*sheet) : GridLines{};
        // Counts null sheets too: a null sheet is not matched to the cache, so repeated calls with
        // it reset the lines and count again.
        ++cache.builds;
    }
    return cache.lines;
}

// Builds the line offsets anew on each call; a caller that lays out every frame can pass the lines
// from `grid_lines_for` to the other overload instead.
GridLayout grid_metrics_for_zoom(const Sheet& sheet, toolkit::Rect viewport, float scroll_x, float scroll_y) {
    return grid_metrics_for_zoom(sheet, viewport, scroll_x, scroll_y, grid_lines(sheet));
}

// The steps depend on their order: the scale gives the header sizes, headers and gutters give the
// cell area, and the cell area's extent decides which frozen lines fit.
GridLayout grid_metrics_for_zoom(const Sheet& sheet, toolkit::Rect viewport, float scroll_x, float scroll_y,
                                 const GridLines& lines) {
    GridLayout l;
    const float z = grid_zoom_factor(sheet.zoom);
    // Headers stop shrinking at 75 % although cells go on: at a zoom of 50 the column header is 21
    // * 0.75 = 15.75, rounded to 16 points.
    const float h = std::max(z, 0.75f);
    l.row_outline = lines.row_outline;
    l.column_outline = lines.column_outline;
    l.row_offsets = lines.rows;
    l.column_offsets = lines.columns;
    l.viewport = viewport;
    l.scroll_x = scroll_x;
    l.scroll_y = scroll_y;
    l.scale = kSheetUnitPoints * z;
    l.column_header_height = sheet.show_headings ? grid_round(21 * h) : 0;
    if (sheet.show_headings) {
        // An estimate of the furthest sheet offset on screen, with 200 units to spare, so that the
        // header is wide enough for the longest row number near the bottom edge.
        const double last_offset = static_cast<double>(viewport.height) / l.scale + scroll_y + 200;
        const std::uint32_t n = l.row_offsets->index_at(last_offset);
        // The index starts at 0 and the number shown at 1, hence the + 1: index 99 is row 100 and
        // gives floor(2) + 1 = 3 digits.
        int digits = static_cast<int>(std::floor(std::log10(static_cast<double>(n) + 1))) + 1;
        // One digit gets the room of two, so the header keeps its width between rows 9 and 10: 28
        // points at 100 %, then 35 for three digits.
        if (digits < 3) digits = 2;
        l.row_header_width = grid_round(static_cast<float>(digits * 7 + 14) * h);
    }
    // The pair holds rows first, then columns. The limits leave at least one line of each axis
    // outside the frozen strip.
    if (sheet.freeze) {
        l.frozen_rows = std::min(sheet.freeze->first, kGridRows - 1);
        l.frozen_columns = std::min(sheet.freeze->second, kGridColumns - 1);
    }
    // The outline gutters: one slot a level and one more, and room in the
    // corner for the other axis's level buttons when its headers are off.
    const std::uint8_t row_levels = l.row_outline ? l.row_outline->level : 0;
    const std::uint8_t column_levels = l.column_outline ? l.column_outline->level : 0;
    const float slot = grid_round(15 * h);
    // Two levels at 100 % take three slots of 15 points and 3 more, 48 in all.
    if (row_levels > 0) l.row_outline_width = slot * static_cast<float>(row_levels + 1) + 3;
    if (column_levels > 0) l.column_outline_height = slot * static_cast<float>(column_levels + 1) + 3;
    if (row_levels > 0 && l.column_header_height == 0) l.column_outline_height = std::max(l.column_outline_height, slot + 3);
    if (column_levels > 0 && l.row_header_width == 0) l.row_outline_width = std::max(l.row_outline_width, slot + 3);
    const double left_room = l.row_outline_width + l.row_header_width;
    const double top_room = l.column_outline_height + l.column_header_height;
    // A viewport smaller than its headers gives an empty cell area rather than a negative size.
    l.cell_area = {viewport.x + left_room, viewport.y + top_room, std::max(0.0, viewport.width - left_room),
                   std::max(0.0, viewport.height - top_room)};
    l.right_to_left = sheet.right_to_left;
    // From where the sheet's frozen strips start (a file's freeze made while
    // scrolled), or later where the lines from there would not fit.
    const auto first_shown = [&](const LineOffsets& offsets, std::uint32_t frozen, double extent, std::uint32_t start) {
        if (frozen == 0) return std::uint32_t{0};
        // A stored start at or past the freeze line would leave no frozen line to show, so it
        // falls back to the last frozen one.
        start = std::min(start, frozen - 1);
        // The frozen strip may take three quarters of the cell area, which leaves the rest for
        // scrolling cells.
        const double room = extent * 0.75 / l.scale;
        const double end = offsets.offset_of(frozen);
        if (!(extent > 0) || end - offsets.offset_of(start) <= room) return start;
        return std::max(start, std::min(offsets.index_at(end - room) + 1, frozen - 1));
    };
    l.first_frozen_row = first_shown(*l.row_offsets, l.frozen_rows, l.cell_area.height, sheet.freeze_top_left.row);
    l.first_frozen_column =
        first_shown(*l.column_offsets, l.frozen_columns, l.cell_area.width, sheet.freeze_top_left.col);
    // Frozen lines before the first shown one take no room. Without a freeze both offsets are the
    // same and the width is 0.
    l.frozen_width = static_cast<float>(l.column_offsets->offset_of(l.frozen_columns) -
                                        l.column_offsets->offset_of(l.first_frozen_column)) *
                     l.scale;
    l.frozen_height = static_cast<float>(l.row_offsets->offset_of(l.frozen_rows) - l.row_offsets->offset_of(l.first_frozen_row)) *
                      l.scale;
    return l;
}

// The left edge of a column on screen. Frozen columns ignore the scroll. A scrolling column pushed
// under the frozen strip still gets its position there, so a caller has to clip or test for it.
float grid_col_offset(const GridLayout& l, std::uint32_t c) {
    const auto left = static_cast<float>(l.cell_area.x);
    if (c < l.frozen_columns)
        return left + static_cast<float>((l.column_offsets->offset_of(c) - l.column_offsets->offset_of(l.first_frozen_column)) *
                                         l.scale);
    // In double precision: far down a sheet the offsets pass 2^24 sheet
    // units, where 32-bit floats would place neighbouring lines unevenly.
    return left + l.frozen_width +
           static_cast<float>((l.column_offsets->offset_of(c) - l.column_offsets->offset_of(l.frozen_columns) -
                               static_cast<double>(l.scroll_x)) *
                              l.scale);
}

// The row counterpart of `grid_col_offset`, with the same two branches.
float grid_row_offset(const GridLayout& l, std::uint32_t r) {
    const auto top = static_cast<float>(l.cell_area.y);
    if (r < l.frozen_rows)
        return top + static_cast<float>((l.row_offsets->offset_of(r) - l.row_offsets->offset_of(l.first_frozen_row)) * l.scale);
    return top + l.frozen_height +
           static_cast<float>((l.row_offsets->offset_of(r) - l.row_offsets->offset_of(l.frozen_rows) -
                               static_cast<double>(l.scroll_y)) *
                              l.scale);
}

// The position comes from the layout but the size from the sheet, so both must describe the same
// state or neighbouring cells stop meeting.
toolkit::Rect cell_screen_rect(const GridLayout& l, const Sheet& sheet, std::uint32_t row, std::uint32_t column) {
    const float left = grid_col_offset(l, column);
    const float top = grid_row_offset(l, row);
    return {left, top, column_width(sheet, column) * l.scale, row_height(sheet, row) * l.scale};
}

// Joins the on-screen corners of the first and last cell. When the range starts in the frozen
// strip and ends past it, scrolling makes the box smaller; `pane_range_rect` gives the unbroken
// extent instead.
toolkit::Rect range_screen_rect(const GridLayout& l, const Sheet& sheet, const RangeRef& range) {
    const toolkit::Rect a = cell_screen_rect(l, sheet, range.start.row, range.start.col);
    const toolkit::Rect b = cell_screen_rect(l, sheet, range.end.row, range.end.col);
    return {a.x, a.y, b.right() - a.x, b.bottom() - a.y};
}

// Where sheet offset 0 would fall if the pane holding `in_pane` went on that far; adding an offset
// times the scale gives a position in that pane. With no freeze, a cell area at x 40, scale 1 and
// scroll 100, the x is -60 whichever column is passed.
toolkit::Point pane_sheet_origin(const GridLayout& l, CellRef in_pane) {
    return {grid_col_offset(l, in_pane.col) - l.column_offsets->offset_of(in_pane.col) * l.scale,
            grid_row_offset(l, in_pane.row) - l.row_offsets->offset_of(in_pane.row) * l.scale};
}

// Lays the whole range out as if the pane of `in_pane` had no end, so the result can reach beyond
// that pane and under the others.
toolkit::Rect pane_range_rect(const GridLayout& l, const RangeRef& range, CellRef in_pane) {
    // From the pane's own cell, so that far down the sheet the offsets'
    // differences stay small.
    const LineOffsets& cols = *l.column_offsets;
    const LineOffsets& rows = *l.row_offsets;
    const double x = grid_col_offset(l, in_pane.col) + (cols.offset_of(range.start.col) - cols.offset_of(in_pane.col)) * l.scale;
    const double y = grid_row_offset(l, in_pane.row) + (rows.offset_of(range.start.row) - rows.offset_of(in_pane.row)) * l.scale;
    // The far edge is the offset of the line after the last, which for a range to the sheet's end
    // asks for the offset at the line count itself.
    return {x, y, (cols.offset_of(range.end.col + 1) - cols.offset_of(range.start.col)) * l.scale,
            (rows.offset_of(range.end.row + 1) - rows.offset_of(range.start.row)) * l.scale};
}

// The first merge in list order wins. The pointer is into `sheet.merges` and lasts only while that
// list is unchanged.
const RangeRef* merge_at(const Sheet& sheet, CellRef cell) {
    for (const RangeRef& m : sheet.merges)
        if (m.contains(cell)) return &m;
    return nullptr;
}

// Any cell of a merge gives the whole merge's box, not only its top-left cell.
toolkit::Rect cell_or_merge_rect(const GridLayout& l, const Sheet& sheet, CellRef cell) {
    if (const RangeRef* m = merge_at(sheet, cell)) return range_screen_rect(l, sheet, *m);
    return cell_screen_rect(l, sheet, cell.row, cell.col);
}

namespace {

// The inverse of the offset functions. With two frozen columns of 64 units, scale 1 and scroll
// 100, a position 200 past the start gives u = 200 and f = 128, so the offset is 72 + 100 + 128 =
// 300, in column 4 (256 to 320).
std::uint32_t line_at(const LineOffsets& offsets, std::uint32_t first_frozen, std::uint32_t frozen, float frozen_extent,
                      float scroll, float scale, float pos, double start) {
    const float u = (pos - static_cast<float>(start)) / scale;
    const float f = frozen_extent / scale;
    // A position before the cell area takes this branch even without a freeze, and is held at the
    // strip's start: it yields the first frozen line shown, or the line at offset 0 whatever the
    // scroll. A position exactly on the freeze line belongs to the scrolling lines.
    if (f > u) return offsets.index_at(static_cast<double>(std::max(u, 0.0f)) + offsets.offset_of(first_frozen));
    return offsets.index_at(static_cast<double>(u - f) + (static_cast<double>(scroll) + offsets.offset_of(frozen)));
}

}  // namespace

std::uint32_t column_at_x(const GridLayout& l, float x) {
    return line_at(*l.column_offsets, l.first_frozen_column, l.frozen_columns, l.frozen_width, l.scroll_x, l.scale, x, l.cell_area.x);
}

std::uint32_t row_at_y(const GridLayout& l, float y) {
    return line_at(*l.row_offsets, l.first_frozen_row, l.frozen_rows, l.frozen_height, l.scroll_y, l.scale, y, l.cell_area.y);
}

// Answers with a cell for points outside the cells as well, so `point_in_cells_area` has to be
// asked separately.
CellRef cell_at_point(const GridLayout& l, toolkit::Point p) {
    return CellRef{row_at_y(l, static_cast<float>(p.y)), column_at_x(l, static_cast<float>(p.x))};
}

// All four edges count as inside. The header bands leave out the edge they share with the cells,
// so a point on it belongs to the cells.
bool point_in_cells_area(const GridLayout& l, toolkit::Point p) {
    return p.x >= l.cell_area.x && p.x <= l.cell_area.right() && p.y >= l.cell_area.y && p.y <= l.cell_area.bottom();
}

// Reaches up by the header height alone, so the outline gutter above is not part of it. It has no
// right limit.
bool in_column_header_band(const GridLayout& l, toolkit::Point p) {
    const toolkit::Rect& area = l.cell_area;
    return l.column_header_height > 0 && p.y >= area.top() - l.column_header_height && p.y < area.top() &&
           p.x >= area.left();
}

bool in_row_header_band(const GridLayout& l, toolkit::Point p) {
    const toolkit::Rect& area = l.cell_area;
    return l.row_header_width > 0 && p.x >= area.left() - l.row_header_width && p.x < area.left() && p.y >= area.top();
}

// The `scroll_y` that puts this row directly below the frozen strip, in sheet units; negative for
// a frozen row of nonzero offset distance to the freeze line.
float row_scroll_offset(const GridLayout& l, std::uint32_t row) {
    return static_cast<float>(l.row_offsets->offset_of(row) - l.row_offsets->offset_of(l.frozen_rows));
}

float column_scroll_offset(const GridLayout& l, std::uint32_t column) {
    return static_cast<float>(l.column_offsets->offset_of(column) - l.column_offsets->offset_of(l.frozen_columns));
}

namespace {

// The last line of an axis that shows: the lines hidden to the sheet's end
// are left out, so a pane over a sheet whose rows are all hidden spans one
// line, not a million of them painted each frame.
std::uint32_t last_shown_line(const LineOffsets& offsets, std::uint32_t count, std::uint32_t last) {
    const double total = offsets.offset_of(count);
    if (!(total > 0.0)) return 0;
    // The total itself lies past the last line with any size, so the nearest value below it is
    // looked up: with every row from index 100 on hidden, that finds row 99.
    return std::min(last, offsets.index_at(std::nextafter(total, 0.0)));
}

}  // namespace

// First and last row of the scrolling pane, both inclusive and counting rows cut by its edges. The
// final maximum keeps the pair in order, so a loop over it runs at least once even when no
// scrolling row has any height.
std::pair<std::uint32_t, std::uint32_t> visible_scrolling_rows(const GridLayout& l) {
    const double base = l.row_offsets->offset_of(l.frozen_rows) + l.scroll_y;
    const std::uint32_t first = std::max(l.row_offsets->index_at(base), l.frozen_rows);
    // Negative when the frozen strip reaches past the viewport; it then counts as 0 below.
    const double extent = (l.viewport.bottom() - l.cell_area.y - l.frozen_height) / l.scale;
    const std::uint32_t last = last_shown_line(
        *l.row_offsets, kGridRows, std::min(l.row_offsets->index_at(base + std::max(0.0, extent)), kGridRows - 1));
    return {first, std::max(first, last)};
}

std::pair<std::uint32_t, std::uint32_t> visible_scrolling_columns(const GridLayout& l) {
    const double base = l.column_offsets->offset_of(l.frozen_columns) + l.scroll_x;
    const std::uint32_t first = std::max(l.column_offsets->index_at(base), l.frozen_columns);
    const double extent = (l.viewport.right() - l.cell_area.x - l.frozen_width) / l.scale;
    const std::uint32_t last = last_shown_line(
        *l.column_offsets, kGridColumns,
        std::min(l.column_offsets->index_at(base + std::max(0.0, extent)), kGridColumns - 1));
    return {first, std::max(first, last)};
}

// Full-width strips above and below the hole, then left and right pieces of the hole's height, so
// no two overlap. For a 100 x 100 box and a 40 x 50 hole at (20, 30): 100 x 30, 100 x 20, 20 x 50
// and 40 x 50. Pieces are empty where the hole touches an edge.
std::array<toolkit::Rect, 4> rect_minus_hole(toolkit::Rect a, toolkit::Rect b) {
    const toolkit::Rect i = toolkit::intersect(a, b);
    if (i.empty()) return {a, toolkit::Rect{}, toolkit::Rect{}, toolkit::Rect{}};
    return {toolkit::Rect{a.x, a.y, a.width, i.y - a.y}, toolkit::Rect{a.x, i.bottom(), a.width, a.bottom() - i.bottom()},
            toolkit::Rect{a.x, i.y, i.x - a.x, i.height}, toolkit::Rect{i.right(), i.y, a.right() - i.right(), i.height}};
}

// The sheet's own filter is asked before the tables, so it decides where both cover a cell.
std::optional<FilterButton> filter_button_at(const Sheet& sheet, std::uint32_t row, std::uint32_t column) {
    if (const auto& af = sheet.autofilter; autofilter_shows_buttons(sheet) && row == af->range.start.row &&
                                            column >= af->range.start.col && column <= af->range.end.col) {
        // Criteria name their column by its distance from the range's first: in a range starting
        // at C, column E is 2.
        const std::uint32_t offset = column - af->range.start.col;
        FilterButton b;
        for (const FilterColumn& f : af->criteria) b.filtered = b.filtered || f.first == offset;
        return b;
    }
    for (const Table& t : sheet.tables)
        if (t.header_row && t.filter_button && row == t.range.start.row && column >= t.range.start.col &&
            column <= t.range.end.col)
            return FilterButton{};
    return std::nullopt;
}

double filter_button_reserve(const Sheet& sheet) {
    // Below 100 % the reserve grows as the zoom shrinks, 33.3 units at 50 %, which keeps its size
    // on screen; above 100 % it stays 16.7 units and grows with the cells.
    return 16.666666 / std::min(1.0, std::max(0.1, sheet.zoom / 100.0));
}

toolkit::Rect filter_button_rect(const GridLayout& layout, const Sheet& sheet, std::uint32_t row, std::uint32_t column) {
    if (!filter_button_at(sheet, row, column)) return {};
    const toolkit::Rect r = cell_screen_rect(layout, sheet, row, column);
    const double m = filter_button_reserve(sheet);
    // Follows the row height between 10 and 18 points, but stays within the reserved width less
    // the gap of 2 units at the right edge. In a row lower than 10 points the button rises above
    // its cell.
    const double side = std::min(std::clamp(r.height - 4, 10.0, 18.0), std::max(m * layout.scale - 2 * layout.scale, 0.0));
    return {r.right() - side - 2 * layout.scale, r.bottom() - side - 2 * layout.scale, side, side};
}

CellEditorFrame cell_editor_frame(const GridLayout& layout, CellRef cell, toolkit::Rect box, toolkit::Size content,
                                  toolkit::Rect grid, std::optional<double> mirror_sum) {
    // Widens to the right with the text plus 14 points, up to the grid's right edge; the height
    // follows the content without such a limit.
    const double width = std::min(std::max(box.width, content.width + 14), grid.right() - box.x);
    const toolkit::Rect rect{box.x, box.y, std::max(width, 8.0), std::max(box.height, content.height)};
    const toolkit::Rect& area = layout.cell_area;
    const double split_x = area.x + layout.frozen_width, split_y = area.y + layout.frozen_height;
    const bool frozen_col = cell.col < layout.frozen_columns, frozen_row = cell.row < layout.frozen_rows;
    const double left = frozen_col ? area.x : split_x, right = frozen_col ? split_x : grid.right();
    const double top = frozen_row ? area.y : split_y, bottom = frozen_row ? split_y : grid.bottom();
    // The clip is the pane the cell belongs to, so an editor opened in a frozen cell is cut at the
    // freeze line instead of covering scrolling cells.
    toolkit::Rect clip{left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    CellEditorFrame frame{rect, clip};
    if (mirror_sum)
        for (toolkit::Rect* r : {&frame.rect, &frame.clip}) r->x = *mirror_sum - r->right();
    return frame;
}

}  // namespace kg::sheet::ui

namespace kg::sheet::ui {

// Gives the panes the range touches, one to four for an ordered range, and not the range's own
// box. With one row and two columns frozen, B2:F10 lies below the frozen row but on both sides of
// the column split, so two panes come back. The scroll is not considered.
std::vector<toolkit::Rect> pane_rects_for_range(const GridLayout& l, const RangeRef& range) {
    const double left = l.cell_area.x, top = l.cell_area.y;
    const double split_x = left + l.frozen_width, split_y = top + l.frozen_height;
    std::vector<std::pair<double, double>> columns, rows;
    if (range.start.col < l.frozen_columns) columns.emplace_back(left, split_x);
    if (range.end.col >= l.frozen_columns) columns.emplace_back(split_x, l.cell_area.right());
    if (range.start.row < l.frozen_rows) rows.emplace_back(top, split_y);
    if (range.end.row >= l.frozen_rows) rows.emplace_back(split_y, l.cell_area.bottom());
    std::vector<toolkit::Rect> out;
    for (const auto& [y0, y1] : rows)
        for (const auto& [x0, x1] : columns) out.push_back({x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)});
    return out;
}

// Null covers three cases alike: no rule on the cell, a rule of another kind, and a list whose
// dropdown is turned off.
const Validation* dropdown_list_rule_at(const Sheet& sheet, std::uint32_t row, std::uint32_t column) {
    const Validation* rule = validation_at(sheet.validations, CellRef{row, column});
    return rule != nullptr && rule->kind == ValidationKind::List && rule->in_cell_dropdown ? rule : nullptr;
}

std::optional<toolkit::Rect> validation_dropdown_rect(const Sheet& sheet, const GridLayout& l, std::uint32_t row,
                                                      std::uint32_t column) {
    if (dropdown_list_rule_at(sheet, row, column) == nullptr) return std::nullopt;
    const toolkit::Rect box = cell_screen_rect(l, sheet, row, column);
    // A scrolling cell pushed under the frozen rows or columns shows no button.
    if ((row >= l.frozen_rows && box.y < l.cell_area.y + l.frozen_height) ||
        (column >= l.frozen_columns && box.x < l.cell_area.x + l.frozen_width))
        return std::nullopt;
    // The button stands one point right of the cell, lined up with its bottom: a 20-point row
    // gives a side of 20, a 40-point row 22.
    const double side = std::clamp(box.height, 14.0, 22.0);
    return toolkit::Rect{box.right() + 1, box.bottom() - side, side, side};
}

}  // namespace kg::sheet::ui
