/*
 * Turns pointer input over the grid into resize, freeze, fill, move and autofit commands. The
 * small functions answer geometric questions (which border, grip or handle lies under a point,
 * which range or line a drag aims at), and `handle_grid_drags` runs them as a state machine kept
 * in a `GridDragState` between calls. A press picks the kind of drag, pointer frames update the
 * target, and the release queues the commands; resizing differs, as it queues commands while the
 * pointer moves. Sizes are kept unscaled, while screen positions include the layout's scale, so
 * every conversion between them goes through `layout.scale`.
 */
#include "components/ui-desktop/grid/grid_drags.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "components/core/cell_ref.h"
#include "components/engine/io/xlsx/digit_width.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/ui-desktop/grid/grid_view.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Point;
using toolkit::Rect;

// Two decimals whatever the locale, as `std::to_chars` ignores it. A number too long for the 64
// bytes gives "0.00".
std::string fixed2(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00");
}

// Infinity and NaN give "0". The clamp comes before the cast because casting a double outside the
// integer's range is undefined.
std::string whole(double v) {
    const double r = std::round(v);
    if (!std::isfinite(r)) return "0";
    return std::to_string(static_cast<long long>(std::clamp(r, -9e15, 9e15)));
}

double line_size(const Sheet& sheet, std::uint32_t line, bool columns) {
    return columns ? column_width(sheet, line) : row_height(sheet, line);
}

// Finds the line whose far edge is near `at`, within 4 units for columns and 3 for rows on the
// screen, whatever the zoom.
std::optional<BorderHit> border_hit(const GridLayout& layout, const Sheet& sheet, double at, bool columns) {
    const std::uint32_t c = columns ? column_at_x(layout, static_cast<float>(at)) : row_at_y(layout, static_cast<float>(at));
    const double limit = columns ? 4 : 3;
    // The line before is tried too, as its far edge is where the line under the point begins. With
    // column 2 spanning 100 to 164, x = 102 is 62 from its own edge but 2 from column 1's, so
    // column 1 is hit. The line under the point is tried first and wins when both edges are in
    // reach.
    for (const std::uint32_t k : {c, c == 0 ? c : c - 1}) {
        const double start = columns ? grid_col_offset(layout, k) : grid_row_offset(layout, k);
        const double border = start + line_size(sheet, k, columns) * layout.scale;
        if (std::abs(at - border) <= limit) return BorderHit{k, border};
    }
    return std::nullopt;
}

// Every pane rectangle that shows the cell: the frozen strips for frozen
// lines, the scrolling part for the others.
std::vector<Rect> cell_panes(const GridLayout& layout, CellRef cell) {
    return pane_rects_for_range(layout, RangeRef{cell, cell});
}

// Edges count as inside on all four sides; an empty list holds no point.
bool in_any(const std::vector<Rect>& rects, Point p) {
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
        return p.x >= r.left() && p.x <= r.right() && p.y >= r.top() && p.y <= r.bottom();
    });
}

bool inside(const Rect& r, Point p) { return p.x >= r.left() && p.x <= r.right() && p.y >= r.top() && p.y <= r.bottom(); }

// A pointer outside the cells gives the nearest cell at their edge, so a drag that leaves the grid
// still has a target.
CellRef pointer_cell(const GridLayout& layout, Point p) {
    const Rect& a = layout.cell_area;
    // `std::clamp` needs its low bound no greater than its high one, so an area under 2 wide or
    // high takes its left or top edge instead.
    const Point clamped{a.width >= 2 ? std::clamp(p.x, a.left() + 1, a.right() - 1) : a.left(),
                        a.height >= 2 ? std::clamp(p.y, a.top() + 1, a.bottom() - 1) : a.top()};
    return cell_at_point(layout, clamped);
}

}  // namespace

std::optional<BorderHit> column_border_hit(const GridLayout& layout, const Sheet& sheet, double x) {
    return border_hit(layout, sheet, x, true);
}

std::optional<BorderHit> row_border_hit(const GridLayout& layout, const Sheet& sheet, double y) {
    return border_hit(layout, sheet, y, false);
}

// Gives how many lines to freeze: the boundary nearest the pointer, so 0 at or before the start of
// the cells.
std::uint32_t freeze_split_at(const GridLayout& layout, Point p, bool columns) {
    const Rect& a = layout.cell_area;
    const double at = columns ? p.x : p.y;
    const double start = columns ? a.left() : a.top();
    if (!(at > start)) return 0;
    const std::uint32_t last = columns ? kGridColumns - 1 : kGridRows - 1;
    const std::uint32_t h = columns ? column_at_x(layout, static_cast<float>(at)) : row_at_y(layout, static_cast<float>(at));
    const std::uint32_t next = std::min(h + 1, last);
    const auto edge = [&](std::uint32_t k) { return columns ? grid_col_offset(layout, k) : grid_row_offset(layout, k); };
    const std::uint32_t n = at - edge(h) > edge(next) - at ? next : h;
    // The cap: the line under the point 40 points before the cells' end, as
    // the lines are shown from the top (or left) of the cells: a frozen
    // strip may start below row 1 (right of column A) and the lines past it
    // may be scrolled, so the line under the pointer is never measured from
    // row 1. Cells shorter than 40 points freeze nothing.
    const double extent = columns ? a.width : a.height;
    if (!(extent > 40)) return 0;
    const auto limit = static_cast<float>(start + extent - 40);
    const std::uint32_t cap = columns ? column_at_x(layout, limit) : row_at_y(layout, limit);
    return std::min({n, cap, last});
}

// Where to draw the guide for a split before line `count`. With the cells starting at 40 and a
// frozen strip 120 wide, a scrolled column whose offset is 90 is drawn at 160, the strip's edge; a
// line inside the strip is only kept from going before 40.
double freeze_guide_at(const GridLayout& layout, std::uint32_t count, bool columns) {
    const double start = columns ? layout.cell_area.left() : layout.cell_area.top();
    const std::uint32_t frozen = columns ? layout.frozen_columns : layout.frozen_rows;
    const double edge = start + (columns ? layout.frozen_width : layout.frozen_height);
    const double at = columns ? grid_col_offset(layout, count) : grid_row_offset(layout, count);
    // A line the scroll took under the frozen strip shows at the frozen edge.
    return std::max(at, count < frozen ? start : edge);
}

// The two grips as the grid's screen regions (kind 0 the column grip, 1
// the row grip; none while its header band is hidden): a 3-point line
// centred on the frozen edge, 40 % of the header band long, hit through
// the shared region test (a pixel and a half round it).
std::vector<ScreenRegion> freeze_grip_regions(const GridLayout& layout) {
    const double hh = layout.column_header_height, rw = layout.row_header_width;
    const double x = layout.cell_area.left() + layout.frozen_width, y = layout.cell_area.top() + layout.frozen_height;
    // A hidden header band has size 0; its grip keeps its place in the list but gets the kind that
    // marks no region. A band 20 high gives a grip 8 long, starting at the band's top.
    return {{hh > 0 ? std::uint8_t{0} : kNoScreenRegion, {x - 1.5, layout.cell_area.top() - hh, 3, 0.4 * hh}},
            {rw > 0 ? std::uint8_t{1} : kNoScreenRegion, {layout.cell_area.left() - rw, y - 1.5, 0.4 * rw, 3}}};
}

bool in_column_freeze_grip(const GridLayout& layout, Point p) {
    // Both grips go into one test and the winning kind is compared, so a point belongs to at most
    // one of them.
    const auto hit = hit_screen_region(freeze_grip_regions(layout), p);
    return hit && hit->kind == 0;
}

bool in_row_freeze_grip(const GridLayout& layout, Point p) {
    const auto hit = hit_screen_region(freeze_grip_regions(layout), p);
    return hit && hit->kind == 1;
}

// The handle is a 9 by 9 square centred on the range's bottom right corner. The point must also
// lie in a pane that shows the range's last cell, or a corner scrolled under a frozen strip could
// be caught there.
bool fill_handle_hit(const GridLayout& layout, const Sheet& sheet, const RangeRef& range, Point p) {
    const Rect r = range_screen_rect(layout, sheet, range);
    const Rect hot{r.right() - 4.5, r.bottom() - 4.5, 9, 9};
    return inside(hot, p) && in_any(cell_panes(layout, range.end), p);
}

// Hits a band 3 points to either side of the range's outline. For a range spanning x = 100 to 164
// the core runs from 103 to 161 and is left to ordinary clicks. A range under 6 points wide or
// high has no core, so all of it counts as border.
bool selection_border_hit(const GridLayout& layout, const Sheet& sheet, const RangeRef& range, Point p) {
    const Rect r = range_screen_rect(layout, sheet, range);
    const Rect grown = r.inflated(3);
    const bool in_core = p.x >= r.left() + 3 && p.x <= r.right() - 3 && p.y >= r.top() + 3 && p.y <= r.bottom() - 3;
    return inside(grown, p) && !in_core && in_any(pane_rects_for_range(layout, range), p);
}

// The last range in the list is the one dragged; with no ranges, the active cell stands as a range
// of one cell.
RangeRef drag_source_range(const Selection& selection) {
    if (!selection.ranges.empty()) return selection.ranges.back();
    return RangeRef{selection.active_cell, selection.active_cell};
}

std::string column_width_tip(double w, int digit_width) {
    const double chars = io::shown_column_width_chars(static_cast<float>(w), digit_width);
    return "Width: " + fixed2(chars) + " (" + whole(w) + " pixels)";
}

// `h` is in pixels and the first number is three quarters of it: 20 gives "Height: 15.00 (20
// pixels)".
std::string row_height_tip(double h) { return "Height: " + fixed2(0.75 * h) + " (" + whole(h) + " pixels)"; }

// Only ranges selected as whole columns count; a block of cells that merely crosses the column
// does not.
bool selected_whole_column_holds(const Selection& selection, std::uint32_t column) {
    return std::any_of(selection.ranges.begin(), selection.ranges.end(), [&](const RangeRef& r) {
        return r.is_whole_columns() && column >= r.start.col && column <= r.end.col;
    });
}

bool selected_whole_row_holds(const Selection& selection, std::uint32_t row) {
    return std::any_of(selection.ranges.begin(), selection.ranges.end(), [&](const RangeRef& r) {
        return r.is_whole_rows() && row >= r.start.row && row <= r.end.row;
    });
}

// Names the columns a resize applies to. With B to C and E selected as whole columns, dragging the
// border of C names all three, while dragging that of G names G alone and leaves the selected ones
// as they are.
std::string resized_columns_text(const Selection& selection, std::uint32_t column) {
    if (!selected_whole_column_holds(selection, column)) return range_ref_to_a1(RangeRef::whole_columns(column, column));
    std::string out;
    for (const RangeRef& r : selection.ranges) {
        if (!r.is_whole_columns()) continue;
        if (!out.empty()) out += ",";
        out += range_ref_to_a1(RangeRef::whole_columns(r.start.col, r.end.col));
    }
    return out;
}

std::string resized_rows_text(const Selection& selection, std::uint32_t row) {
    const auto line = [](std::uint32_t a, std::uint32_t b) {
        // Row indexes count from 0 and the text from 1, so rows 4 to 6 give "5:7". The sum is done
        // in 64 bits so that it can't wrap.
        return std::to_string(std::uint64_t{a} + 1) + ":" + std::to_string(std::uint64_t{b} + 1);
    };
    if (!selected_whole_row_holds(selection, row)) return line(row, row);
    std::string out;
    for (const RangeRef& r : selection.ranges) {
        if (!r.is_whole_rows()) continue;
        if (!out.empty()) out += ",";
        out += line(r.start.row, r.end.row);
    }
    return out;
}

// When the column is among the selected whole columns the arguments stay an empty object, which
// leaves the choice of columns to the command; otherwise the one column is named.
GridCommand autofit_column_width_command(const Selection& selection, std::uint32_t column) {
    GridCommand fit{GridCommand::Road::Ui, "home.autofitColumnWidth", Json::object()};
    if (!selected_whole_column_holds(selection, column))
        fit.args = Json{{"cols", range_ref_to_a1(RangeRef::whole_columns(column, column))}};
    fit.focus_grid = true;
    return fit;
}

GridCommand autofit_row_height_command(const Selection& selection, std::uint32_t row) {
    GridCommand fit{GridCommand::Road::Ui, "home.autofitRowHeight", Json::object()};
    if (!selected_whole_row_holds(selection, row)) fit.args = Json{{"rows", range_ref_to_a1(RangeRef::whole_rows(row, row))}};
    fit.focus_grid = true;
    return fit;
}

// Extends the source along one axis only, the one on which the pointer is further outside, rows
// winning a tie. From rows 2 to 4 of column 1, a pointer at row 7, column 3 is 3 rows and 2
// columns out, giving rows 2 to 7 of column 1. A pointer inside returns the source unchanged,
// which the release treats as nothing to fill.
RangeRef fill_target_range(const RangeRef& source, CellRef p) {
    const auto outside = [](std::uint32_t v, std::uint32_t lo, std::uint32_t hi) -> std::uint32_t {
        return v < lo ? lo - v : v > hi ? v - hi : 0;
    };
    const std::uint32_t dr = outside(p.row, source.start.row, source.end.row);
    const std::uint32_t dc = outside(p.col, source.start.col, source.end.col);
    RangeRef t = source;
    if (dr == 0 && dc == 0) return t;
    if (dr >= dc) {
        if (p.row < source.start.row) t.start.row = p.row;
        else t.end.row = p.row;
    } else {
        if (p.col < source.start.col) t.start.col = p.col;
        else t.end.col = p.col;
    }
    return t;
}

std::optional<std::uint32_t> fill_down_last_row(const Sheet& sheet, const RangeRef& source) {
    // The guide is the column left of the source, or the one right of it when the source starts at
    // column 0. A source covering all columns has neither and gives no result.
    const std::uint32_t guide = source.start.col == 0 ? source.end.col + 1 : source.start.col - 1;
    if (guide >= kGridColumns) return std::nullopt;
    std::uint32_t r = source.end.row;
    // Walks down from the row below the source to the last filled guide cell before a gap, at most
    // 1,000,000 rows. For a source at B2 with A3 to A9 filled and A10 empty, the result is index
    // 8, which is row 9.
    while (r + 1 < kGridRows && r - source.end.row <= 999999) {
        const Value* v = cell_or_spill_at(sheet, r + 1, guide);
        if (!v || v->is_empty()) break;
        ++r;
    }
    if (r == source.end.row) return std::nullopt;
    return r;
}

// Keeps the pointer's offset within the moved range: top row 5, pressed at row 7 and now at row
// 10, gives 8.
CellRef selection_move_target(CellRef top_left, CellRef pressed, CellRef pointer) {
    const auto moved = [](std::uint32_t s, std::uint32_t from, std::uint32_t to, std::uint32_t last) {
        // Signed 64-bit sums let the result go below 0 before it is clamped; unsigned ones would
        // wrap to a huge row or column.
        const std::int64_t v = std::int64_t{s} + std::int64_t{to} - std::int64_t{from};
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, last));
    };
    return CellRef{moved(top_left.row, pressed.row, pointer.row, kGridRows - 1),
                   moved(top_left.col, pressed.col, pointer.col, kGridColumns - 1)};
}

std::uint32_t column_move_insertion(const GridLayout& layout, const Sheet& sheet, double x) {
    const Rect& a = layout.cell_area;
    const double cx = a.width >= 2 ? std::clamp(x, a.left() + 1, a.right() - 1) : a.left();
    std::uint32_t k = column_at_x(layout, static_cast<float>(cx));
    // From the middle of a column on, the insertion is after it. With column 3 at 200 and 64 wide
    // on the screen, x = 231 gives 3 and x = 232 gives 4.
    if (cx >= grid_col_offset(layout, k) + column_width(sheet, k) * layout.scale * 0.5) ++k;
    return std::min(k, kGridColumns - 1);
}

// Inserting before any moved column, or right after the last, changes nothing. For columns 2 to 3,
// insertions 2, 3 and 4 are no move, while 1 and 5 are.
bool column_move_moves(const RangeRef& columns, std::uint32_t insertion) {
    return insertion > columns.end.col + 1 || insertion < columns.start.col;
}

// Returns true when the input belonged to a drag or to a double click handled here, and false when
// no drag is under way. Commands are appended in the order they must run; `tip` is written only on
// frames of a resize.
bool handle_grid_drags(GridDragState& st, const GridDragInput& in, std::vector<GridCommand>& commands,
                       std::optional<std::string>& tip) {
    using Kind = GridDragState::Kind;
    const GridLayout& L = in.layout;
    const RangeRef source = drag_source_range(in.selection);

    // Double clicks on a header border fit the line; on the fill handle they
    // fill down along the neighbouring column.
    if (in.double_click && in.press) {
        const Point p = *in.press;
        std::optional<GridCommand> fit;
        if (in_column_header_band(L, p)) {
            if (const auto hit = column_border_hit(L, in.sheet, p.x)) fit = autofit_column_width_command(in.selection, hit->line);
        } else if (in_row_header_band(L, p)) {
            if (const auto hit = row_border_hit(L, in.sheet, p.y)) fit = autofit_row_height_command(in.selection, hit->line);
        } else if (!in.editor_open && fill_handle_hit(L, in.sheet, source, p)) {
            // The empty id marks a handle hit with nothing to fill down to. It still counts as
            // handled, so the double click queues no command but doesn't go on to start a fill
            // drag.
            fit = GridCommand{GridCommand::Road::Execute, "", Json()};
            if (const auto last = fill_down_last_row(in.sheet, source)) {
                RangeRef target = source;
                target.end.row = *last;
                fit->id = "edit.autoFill";
                fit->args = Json{{"source", range_ref_to_a1(source)}, {"target", range_ref_to_a1(target)}};
                fit->report = true;
            }
        }
        if (fit) {
            st = GridDragState{};
            fit->focus_grid = true;
            if (!fit->id.empty()) commands.push_back(std::move(*fit));
            return true;
        }
    }

    // A press starts a drag by where it lands.
    if (in.response.drag_started() && in.press && st.kind == Kind::None) {
        const Point p = *in.press;
        st = GridDragState{};
        // The grips are tested before the borders: a grip is centred on the frozen edge inside the
        // header band, where a column or row border also lies, and the resize would otherwise take
        // the press.
        if (in.freeze_allowed && in_column_freeze_grip(L, p)) {
            st.kind = Kind::Freeze;
            st.columns_axis = true;
        } else if (in.freeze_allowed && in_row_freeze_grip(L, p)) {
            st.kind = Kind::Freeze;
        } else if (in_column_header_band(L, p)) {
            if (const auto hit = column_border_hit(L, in.sheet, p.x)) {
                st.kind = Kind::ColumnResize;
                st.line = hit->line;
                st.press = p.x;
                // The line's size without zoom, from its edges on the screen: 100 to 196 at scale
                // 1.5 gives 64.
                st.start_size = (hit->at - grid_col_offset(L, hit->line)) / L.scale;
            } else if (in.selection.ranges.size() == 1 && source.is_whole_columns() && !source.is_whole_rows()) {
                // Columns move only when one range of whole columns is the entire selection and it
                // isn't the whole sheet. The press must be inside that range and away from a
                // border, which has already been tested for resizing.
                const std::uint32_t c = column_at_x(L, static_cast<float>(p.x));
                if (c >= source.start.col && c <= source.end.col) {
                    st.kind = Kind::ColumnMove;
                    st.source = source;
                }
            }
        } else if (in_row_header_band(L, p)) {
            if (const auto hit = row_border_hit(L, in.sheet, p.y)) {
                st.kind = Kind::RowResize;
                st.line = hit->line;
                st.press = p.y;
                st.start_size = (hit->at - grid_row_offset(L, hit->line)) / L.scale;
            }
        } else if (!in.editor_open && fill_handle_hit(L, in.sheet, source, p)) {
            // The handle is tested before the selection's border, as it sits on the corner where
            // the two overlap.
            st.kind = Kind::Fill;
            st.source = source;
        } else if (!in.editor_open && selection_border_hit(L, in.sheet, source, p)) {
            st.kind = Kind::SelectionMove;
            st.source = source;
            // The cell first gripped is remembered so that the range moves by the pointer's travel
            // rather than jumping its corner to the pointer.
            st.pressed = pointer_cell(L, p);
        }
    }
    if (st.kind == Kind::None) return false;

    // Each dragged frame follows the pointer.
    if (in.pointer && (in.response.dragged() || in.response.drag_stopped())) {
        const Point p = *in.pointer;
        switch (st.kind) {
        case Kind::ColumnResize:
        case Kind::RowResize: {
            const bool columns = st.kind == Kind::ColumnResize;
            // Only the column tip uses the digit width; without a workbook it falls back to the
            // default.
            const int digit_width =
                columns && in.workbook != nullptr ? io::book_digit_width(*in.workbook) : io::kDefaultDigitWidth;
            // Measured from the press each time rather than from the last frame, so rounding
            // doesn't add up. Pressed at 164 with size 64, a pointer at 200 at scale 1.5 gives 36
            // / 1.5 + 64 = 88. Dragging past the line's start stops at 0.
            double size = std::max(0.0, ((columns ? p.x : p.y) - st.press) / L.scale + st.start_size);
            // Dragged past the widest column the sheet takes, the column stops at it.
            if (columns) size = std::min(size, static_cast<double>(io::kSheetMaxColumnWidth));
            tip = columns ? column_width_tip(size, digit_width) : row_height_tip(size);
            const double sent = std::round(size);
            // A command goes out only when the size in whole pixels changes, so movement within a
            // pixel updates the tip alone.
            if (st.last_size != sent && std::isfinite(sent)) {
                GridCommand step{GridCommand::Road::Engine, columns ? "home.columnWidth" : "home.rowHeight", Json()};
                step.args = columns ? Json{{"cols", resized_columns_text(in.selection, st.line)}, {"width", sent}}
                                    : Json{{"rows", resized_rows_text(in.selection, st.line)}, {"height", sent}};
                // The first step of a drag goes out with `coalesce` false and the later ones with
                // it true, since `stepped` is set only once a step has been queued.
                step.coalesce = st.stepped;
                commands.push_back(std::move(step));
                st.last_size = sent;
                st.stepped = true;
            }
            break;
        }
        case Kind::Freeze:
            // Here and in the kinds below only the target is recorded; the sheet is left alone
            // until the release.
            st.target_count = freeze_split_at(L, p, st.columns_axis);
            st.has_target = true;
            break;
        case Kind::Fill:
            st.target_range = fill_target_range(st.source, pointer_cell(L, p));
            st.has_target = true;
            break;
        case Kind::SelectionMove:
            st.target_cell = selection_move_target(st.source.start, st.pressed, pointer_cell(L, p));
            st.has_target = true;
            break;
        case Kind::ColumnMove:
            st.insertion = column_move_insertion(L, in.sheet, p.x);
            // Recomputed each frame, so bringing the pointer back over the moved columns clears
            // the target and the release then does nothing.
            st.has_target = column_move_moves(st.source, st.insertion);
            break;
        case Kind::None: break;
        }
    }

    if (!in.response.drag_stopped() && in.response.dragged()) return true;
    if (!in.response.drag_stopped()) {
        // The button went up without the toolkit seeing a drag end (a click).
        if (!in.response.is_pointer_button_down_on()) st = GridDragState{};
        return true;
    }
    // The release.
    if (st.has_target) {
        // Resizes don't get here: they never set `has_target`, as their steps were queued during
        // the drag.
        switch (st.kind) {
        case Kind::Freeze: {
            // The axis not dragged keeps its count. The command takes the first cell past both
            // strips: with 1 frozen row, dragging the column grip to 2 sends C2.
            std::uint32_t rows = L.frozen_rows, cols = L.frozen_columns;
            if (st.columns_axis) cols = st.target_count;
            else rows = st.target_count;
            if (rows != L.frozen_rows || cols != L.frozen_columns)
                commands.push_back({GridCommand::Road::Ui, "view.freezePanes", Json{{"cell", cell_ref_to_a1(CellRef{rows, cols})}}});
            break;
        }
        case Kind::Fill:
            if (!(st.target_range == st.source)) {
                // Ctrl is read at the release, so what was held earlier in the drag doesn't
                // matter.
                Json args{{"source", range_ref_to_a1(st.source)},
                          {"target", range_ref_to_a1(st.target_range)},
                          {"mode", in.ctrl ? "alternate" : "series"}};
                GridCommand fill{GridCommand::Road::Execute, "edit.autoFill", std::move(args)};
                fill.report = true;
                commands.push_back(std::move(fill));
                // The filled range is selected (the source with what was
                // filled), the active cell kept, as spreadsheets do.
                GridCommand select{GridCommand::Road::Engine, "selection.set",
                                   Json{{"range", range_ref_to_a1(st.target_range)},
                                        {"active", cell_ref_to_a1(in.selection.active_cell)}}};
                select.after_success = true;
                commands.push_back(std::move(select));
            }
            break;
        case Kind::SelectionMove:
            if (!(st.target_cell == st.source.start)) {
                // The cut must come before the paste. It names the whole range, while the paste
                // needs only the new top left cell.
                commands.push_back({GridCommand::Road::Engine, "edit.cut", Json{{"range", range_ref_to_a1(st.source)}}});
                commands.push_back({GridCommand::Road::Execute, "edit.paste", Json{{"at", cell_ref_to_a1(st.target_cell)}}});
            }
            break;
        case Kind::ColumnMove: {
            // `before` is a column index counted from 0, unlike `cols`, which is reference text.
            GridCommand move{GridCommand::Road::Execute, "sheet.moveColumns",
                             Json{{"cols", range_ref_to_a1(st.source)}, {"before", st.insertion}}};
            move.report = true;
            commands.push_back(std::move(move));
            break;
        }
        default: break;
        }
    }
    // Every release ends with a cleared state, with or without a command, so no target carries
    // over into the next drag.
    st = GridDragState{};
    return true;
}

}  // namespace kg::sheet::ui
