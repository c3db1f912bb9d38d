#include "components/ui-desktop/grid/grid_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "components/core/cell_ref.h"
#include "base/unicode_text.h"
#include "components/engine/cmd/support/cells/selection_merges.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/grid/cell_painting.h"
#include "components/ui-desktop/grid/hover_feedback.h"
#include "components/ui-desktop/grid/line_selection.h"
#include "components/ui-desktop/grid/outline_gutter.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Point;
using toolkit::Rect;
using TkColor = toolkit::Color;

constexpr std::array<std::uint16_t, 22> kZoomSteps = {10,  12,  15,  18,  21,  25,  30,  35,  42,  50,  60,
                                                      70,  85,  100, 120, 140, 170, 200, 240, 280, 340, 400};
constexpr std::uint32_t kLastScrollColumn = 16364;  // the last 20 columns can fill the view
constexpr std::uint32_t kLastScrollRow = 1048536;   // the last 40 rows

struct Pane {
    std::uint32_t r0, r1, c0, c1;
    Rect clip;
};

Rect edges(double l, double t, double r, double b) { return {l, t, std::max(0.0, r - l), std::max(0.0, b - t)}; }

// `glide`: how far each edge of the primary outline (left, top, right,
// bottom) is drawn from its place this frame. `wide`: the painter of the
// outline and the fill handle, clipped to the pane grown by 4 points, so
// that the outline's outer half shows at A1 and beside a freeze line.
void paint_selection(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& sheet,
                     const Selection& selection, const UiPalette& palette, const Pane& pane,
                     const std::array<double, 4>& glide, const std::vector<RangeRef>& copied, double ants_phase,
                     const GridViewState& view, const toolkit::Painter& wide) {
    const auto visible = [&](const RangeRef& r) {
        return r.start.row <= pane.r1 && r.end.row >= pane.r0 && r.start.col <= pane.c1 && r.end.col >= pane.c0;
    };
    const auto clamp_range = [&](RangeRef r) {
        // Whole rows and columns are cut to the pane (their far edges are millions of points away).
        r.start.row = std::max(r.start.row, pane.r0 > 0 ? pane.r0 - 1 : 0);
        r.start.col = std::max(r.start.col, pane.c0 > 0 ? pane.c0 - 1 : 0);
        r.end.row = std::min(r.end.row, std::min(pane.r1 + 1, kGridRows - 1));
        r.end.col = std::min(r.end.col, std::min(pane.c1 + 1, kGridColumns - 1));
        return r;
    };
    if (selection.ranges.empty()) return;
    const Rect active = cell_or_merge_rect(layout, sheet, selection.active_cell);
    const bool single = selection.ranges.size() == 1 && selection.ranges[0].start == selection.ranges[0].end;
    if (!single)
        for (const RangeRef& r : selection.ranges) {
            if (!visible(r)) continue;
            for (const Rect& part : rect_minus_hole(range_screen_rect(layout, sheet, clamp_range(r)), active))
                if (!part.empty()) painter.rect_filled(part, 0, palette.selection_tint);
        }
    // The edited formula's references on this sheet: a light fill, an
    // outline and a square on each corner in the reference's colour.
    if (view.formula_references)
        for (const FormulaReferenceBox& ref : view.formula_references->references) {
            const std::string& on = ref.sheet ? *ref.sheet : view.formula_references->editing_sheet;
            if (!ascii_iequals(on, sheet.name) || !visible(ref.range)) continue;
            const TkColor c = reference_color(ref.color);
            const Rect box = range_screen_rect(layout, sheet, clamp_range(ref.range));
            toolkit::RectShape shape;
            shape.rect = box;
            shape.fill = TkColor::rgb((static_cast<std::uint32_t>(c.r * 255 + 0.5) << 16) |
                                      (static_cast<std::uint32_t>(c.g * 255 + 0.5) << 8) |
                                      static_cast<std::uint32_t>(c.b * 255 + 0.5),
                                      static_cast<float>(std::floor(255 * 0.12 + 0.5) / 255));
            shape.stroke = toolkit::solid_stroke(c, 1.5);
            painter.add(std::move(shape));
            for (const Point corner : {Point{box.x, box.y}, Point{box.right(), box.y}, Point{box.right(), box.bottom()},
                                       Point{box.x, box.bottom()}})
                painter.rect_filled({corner.x - 2, corner.y - 2, 4, 4}, 0, c);
        }
    const RangeRef& primary = selection.ranges.back();
    if (visible(primary)) {
        const Rect pr = range_screen_rect(layout, sheet, clamp_range(primary)).inflated(0.5);
        const double l = pr.x + glide[0], t = pr.y + glide[1], r = pr.right() + glide[2], b = pr.bottom() + glide[3];
        wide.rect_filled(edges(l - 1, t - 1, l + 1, b + 1), 0, palette.sheet_accent);
        wide.rect_filled(edges(r - 1, t - 1, r + 1, b + 1), 0, palette.sheet_accent);
        wide.rect_filled(edges(l - 1, t - 1, r + 1, t + 1), 0, palette.sheet_accent);
        wide.rect_filled(edges(l - 1, b - 1, r + 1, b + 1), 0, palette.sheet_accent);
        if (!view.cell_editor_open && primary.end.row <= pane.r1 + 1 && primary.end.col <= pane.c1 + 1) {
            const Rect corner = range_screen_rect(layout, sheet, primary);
            const double x = corner.right() + 0.5, y = corner.bottom() + 0.5;
            wide.rect_filled(edges(x - 4, y - 4, x + 4, y + 4), 0, TkColor::rgb(0xFFFFFF));
            wide.rect_filled(edges(x - 3, y - 3, x + 3, y + 3), 0, palette.sheet_accent);
        }
    }
    // Drag feedback.
    if (view.drag && view.drag->valid) {
        const GridDrag& d = *view.drag;
        if (d.kind == GridDrag::Kind::Fill && visible(d.target_range)) {
            toolkit::Stroke dashed = toolkit::solid_stroke(TkColor::rgb(0x5A5A5A), 1.5);
            dashed.dashes = {4, 3};
            painter.add(toolkit::RectShape{range_screen_rect(layout, sheet, clamp_range(d.target_range)), {}, std::nullopt, dashed});
        } else if (d.kind == GridDrag::Kind::SelectionMove) {
            RangeRef moved;
            moved.start = d.target_cell;
            moved.end.row = std::min<std::uint32_t>(kGridRows - 1, d.target_cell.row + (primary.end.row - primary.start.row));
            moved.end.col = std::min<std::uint32_t>(kGridColumns - 1, d.target_cell.col + (primary.end.col - primary.start.col));
            if (visible(moved))
                painter.add(toolkit::RectShape{range_screen_rect(layout, sheet, clamp_range(moved)), {}, std::nullopt,
                                               toolkit::solid_stroke(TkColor::rgb(0x6E6E6E), 2)});
        } else if (d.kind == GridDrag::Kind::ColumnMove && d.target_column >= pane.c0 && d.target_column <= pane.c1 + 1) {
            const double x = grid_col_offset(layout, std::min(d.target_column, kGridColumns - 1));
            painter.add(toolkit::LineShape{{x, layout.viewport.y}, {x, layout.viewport.bottom()},
                                           toolkit::solid_stroke(palette.sheet_accent, 3)});
        }
    }
    // Copied cells: a dashed border that moves (the window advances its phase).
    for (const RangeRef& r : copied) {
        if (!visible(r)) continue;
        toolkit::Stroke ants = toolkit::solid_stroke(palette.sheet_accent, 2);
        ants.dashes = {4, 4};
        ants.dash_offset = ants_phase;
        painter.with_clip_rect(painter.clip_rect().inflated(4))
            .add(toolkit::RectShape{range_screen_rect(layout, sheet, clamp_range(r)).inflated(0.5), {}, std::nullopt, ants});
    }
    const CellRef a = selection.active_cell;
    if (selection.ranges.size() >= 2 && a.row >= pane.r0 && a.row <= pane.r1 && a.col >= pane.c0 && a.col <= pane.c1)
        painter.rect_stroke(active, 0, toolkit::StrokeStyle{1, palette.sheet_accent});
}

bool range_covers_column(const Selection& sel, std::uint32_t c, bool* whole) {
    bool any = false;
    for (const RangeRef& r : sel.ranges)
        if (c >= r.start.col && c <= r.end.col) {
            any = true;
            if (r.start.row == 0 && r.end.row == kGridRows - 1) *whole = true;
        }
    return any;
}

bool range_covers_row(const Selection& sel, std::uint32_t row, bool* whole) {
    bool any = false;
    for (const RangeRef& r : sel.ranges)
        if (row >= r.start.row && row <= r.end.row) {
            any = true;
            if (r.start.col == 0 && r.end.col == kGridColumns - 1) *whole = true;
        }
    return any;
}

// The freeze grips: a grey bar 3 points across on the frozen edge (at the
// start of the band with nothing frozen), over the top 40 % of the column
// headers and the left 40 % of the row headers.
void paint_freeze_grips(const toolkit::Painter& painter, const GridLayout& l) {
    const toolkit::Color grey = toolkit::Color::rgb(0x969696);
    const Rect& area = l.cell_area;
    const double x = area.x + l.frozen_width, y = area.y + l.frozen_height;
    painter.rect_filled({x - 1.5, area.y - l.column_header_height, 3, 0.4 * l.column_header_height}, 1, grey);
    painter.rect_filled({area.x - l.row_header_width, y - 1.5, 0.4 * l.row_header_width, 3}, 1, grey);
}

void paint_headers(const toolkit::Painter& painter, const GridLayout& l, const Sheet& sheet, const Selection& sel,
                   const std::vector<Pane>& panes, const UiPalette& palette) {
    const double cx = l.cell_area.x, cy = l.cell_area.y, right = l.viewport.right(), bottom = l.viewport.bottom();
    const double band_top = cy - l.column_header_height, band_left = cx - l.row_header_width;
    painter.rect_filled(edges(cx, band_top, right, cy), 0, palette.header_fill);
    painter.rect_filled(edges(band_left, cy, cx, bottom), 0, palette.header_fill);
    const float hs = std::max(l.scale / 0.8f, 0.75f);
    toolkit::FontRequest font{"ui", std::min<double>(hs * 11.5, 16)};
    const toolkit::Stroke sep = toolkit::solid_stroke(palette.header_border, 1);
    std::set<std::pair<std::uint32_t, double>> seen_cols, seen_rows;
    for (const Pane& pane : panes) {
        const toolkit::Painter cols = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), edges(pane.clip.x, band_top, pane.clip.right(), cy)));
        for (const std::uint32_t c : l.column_offsets->shown_lines(pane.c0, pane.c1)) {
            if (!seen_cols.insert({c, pane.clip.x}).second) continue;
            const double w = column_width(sheet, c) * l.scale;
            if (w <= 0) continue;
            const double x = grid_col_offset(l, c);
            const Rect cell = edges(x, band_top, x + w, cy);
            bool whole = false;
            const bool selected = range_covers_column(sel, c, &whole);
            if (selected) {
                cols.rect_filled(cell, 0, whole ? palette.header_full_selected_fill : palette.header_selected_fill);
                cols.rect_filled(edges(x, cy - 2, x + w, cy), 0, palette.sheet_accent);
            }
            cols.add(toolkit::LineShape{{x + w - 0.5, band_top + 3}, {x + w - 0.5, cy}, sep});
            // A label that does not fit its header cell (far out) is left out.
            const std::string letters = column_letters(c);
            if (w >= font.size * 0.62 * static_cast<double>(letters.size()))
                cols.text({x + w / 2, (band_top + cy) / 2}, toolkit::Align2::center_center(), letters, font,
                          selected ? palette.header_selected_text : palette.header_text);
        }
        const toolkit::Painter rows = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), edges(band_left, pane.clip.y, cx, pane.clip.bottom())));
        for (const std::uint32_t r : l.row_offsets->shown_lines(pane.r0, pane.r1)) {
            if (!seen_rows.insert({r, pane.clip.y}).second) continue;
            const double h = row_height(sheet, r) * l.scale;
            if (h <= 0) continue;
            const double y = grid_row_offset(l, r);
            const Rect cell = edges(band_left, y, cx, y + h);
            bool whole = false;
            const bool selected = range_covers_row(sel, r, &whole);
            if (selected) {
                rows.rect_filled(cell, 0, whole ? palette.header_full_selected_fill : palette.header_selected_fill);
                rows.rect_filled(edges(cx - 2, y, cx, y + h), 0, palette.sheet_accent);
            }
            rows.add(toolkit::LineShape{{band_left + 3, y + h - 0.5}, {cx, y + h - 0.5}, sep});
            if (h >= font.size * 0.75)
                rows.text({(band_left + cx) / 2, y + h / 2}, toolkit::Align2::center_center(), std::to_string(r + 1), font,
                          selected ? palette.header_selected_text : palette.header_text);
        }
    }
    const Rect corner = edges(band_left, band_top, cx, cy);
    painter.rect_filled(corner, 0, palette.header_fill);
    toolkit::PathShape triangle;
    triangle.move_to({cx - 3, band_top + 5}).line_to({cx - 3, cy - 3}).line_to({band_left + 7, cy - 3}).close();
    triangle.fill = TkColor::rgb(0xBEBEBE);
    painter.add(std::move(triangle));
    painter.add(toolkit::LineShape{{band_left, cy - 0.5}, {right, cy - 0.5}, sep});
    painter.add(toolkit::LineShape{{cx - 0.5, band_top}, {cx - 0.5, bottom}, sep});
}

// The pictures of the pane's cells, each fitted into its cell (or merge).
void paint_pane_pictures(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& s, const Pane& pane,
                         SheetPictureCache& pictures) {
    for (auto it = s.cell_pictures.lower_bound(CellRef{pane.r0, 0}); it != s.cell_pictures.end() && it->first.row <= pane.r1;
         ++it)
        if (it->first.col >= pane.c0 && it->first.col <= pane.c1)
            paint_cell_picture(painter, cell_or_merge_rect(layout, s, it->first), it->second, pictures);
}

// What a plain primary click on a cell does beyond selecting it: a cell
// in the "checkbox" format toggles, and a link is followed when the click
// lies on the left four fifths of the cell (the rest selects without
// following, so a link cell can still be chosen).
void plain_cell_click(GridViewState& view, const Workbook& book, const Sheet& s, const GridLayout& layout, CellRef cell,
                      Point at, toolkit::Modifiers mods) {
    if (mods.shift || mods.ctrl || mods.command) return;
    if (book.styles.get(effective_style_id(s, cell.row, cell.col)).number_format() == "checkbox")
        view.commands.push_back({GridCommand::Road::Execute, "cell.toggleCheckbox", Json{{"cell", cell_ref_to_a1(cell)}}});
    if (mods.alt) return;
    const auto link = s.hyperlinks.find(cell);
    if (link == s.hyperlinks.end()) return;
    const Rect r = cell_screen_rect(layout, s, cell.row, cell.col);
    if (at.x < r.x + 0.8 * r.width) view.link_request = link->second.target;
}

// The corner of the last range away from the anchor: the cell an extended
// selection grows at (the active cell when nothing is selected).
CellRef moving_corner(const Selection& selection) {
    if (selection.ranges.empty()) return selection.active_cell;
    const RangeRef& r = selection.ranges.back();
    return {r.start.row == selection.anchor.row ? r.end.row : r.start.row,
            r.start.col == selection.anchor.col ? r.end.col : r.start.col};
}

// The corner box above the row headers, left of the column headers.
bool in_corner_box(const GridLayout& layout, Point at) {
    const Rect& area = layout.cell_area;
    return at.x >= area.x - layout.row_header_width && at.x < area.x && at.y >= area.y - layout.column_header_height &&
           at.y < area.y;
}

// The header line under a point: (true, column) on the column headers,
// (false, row) on the row headers; none off them and on a line's border,
// where a press sizes the line instead.
std::optional<std::pair<bool, std::uint32_t>> header_line_at(const GridLayout& layout, const Sheet& s, Point at) {
    if (in_column_header_band(layout, at) && !column_border_hit(layout, s, at.x))
        return std::pair<bool, std::uint32_t>{true, column_at_x(layout, static_cast<float>(at.x))};
    if (in_row_header_band(layout, at) && !row_border_hit(layout, s, at.y))
        return std::pair<bool, std::uint32_t>{false, row_at_y(layout, static_cast<float>(at.y))};
    return std::nullopt;
}

void run_grid_command(GridViewState& view, Engine& engine, std::string_view id, Json args) {
    if (view.run_command) view.run_command(id, std::move(args));
    else (void)execute_command_text_error(engine, id, std::move(args));
}

void execute_grid_command(GridViewState& view, Engine& engine, std::string_view id, Json args) {
    if (view.execute_command) view.execute_command(id, std::move(args));
    else (void)execute_command_text_error(engine, id, std::move(args));
}

// The selection a press on a cell makes, by a click or at a drag's start:
// with Shift the range from the anchor to the cell, with Ctrl (Command) the
// cell added as a range of its own (a Ctrl press on one of several
// selected ranges takes it out), else the cell alone.
void select_pressed_cell(GridViewState& view, Engine& engine, CellRef cell, toolkit::Modifiers mods) {
    const OpenWorkbook* doc = engine.active_document();
    const Selection selection = doc ? doc->selection : Selection::one_cell(CellRef{0, 0});
    if (mods.shift && view.extend_selection) view.extend_selection(cell);
    else if (mods.shift)
        execute_grid_command(view, engine, "selection.set",
                                         Json{{"range", cell_ref_to_a1(selection.anchor) + ":" + cell_ref_to_a1(cell)}});
    else if (mods.ctrl || mods.command)
        execute_grid_command(view, engine, "selection.set", select_lines_args(selection, RangeRef{cell, cell}, true, cell));
    else
        execute_grid_command(view, engine, "selection.set", Json{{"cell", cell_ref_to_a1(cell)}});
}

// The ink tools over the cells: the pen draws a stroke by a drag (shown as
// it goes, sent as one `draw.stroke` when the drag ends), the eraser
// deletes the ink strokes a drag or a click passes over. True when a tool
// took the pointer this frame (the cells then see nothing of it).
bool handle_ink_tools(GridViewState& view, Engine& engine, const GridLayout& layout, const Sheet& s,
                      const toolkit::Response& response, const toolkit::InputState& input,
                      const std::function<Point(Point)>& shown_x, const toolkit::Painter& painter) {
    const std::string& tool = engine.ink_tool;
    if (tool != "pen" && tool != "eraser") {
        view.ink_points.clear();
        return false;
    }
    const auto pos = input.hover_pos();
    const std::optional<Point> at = pos ? std::optional<Point>(shown_x(*pos)) : std::nullopt;
    const bool over_cells = at && point_in_cells_area(layout, *at);
    if (tool == "eraser") {
        if (!over_cells || !(response.dragged() || response.clicked())) return over_cells;
        for (auto it = s.shapes.rbegin(); it != s.shapes.rend(); ++it) {
            const Rect r = object_anchor_rect(layout, it->anchor);
            if (it->kind == ShapeKind::Ink && at->x >= r.x - 3 && at->x <= r.right() + 3 && at->y >= r.y - 3 && at->y <= r.bottom() + 3) {
                run_grid_command(view, engine, "object.delete", Json{{"kind", "shape"}, {"id", it->id}});
                break;
            }
        }
        return true;
    }
    if (over_cells && response.dragged() && layout.scale > 0) {
        const std::uint32_t c = column_at_x(layout, static_cast<float>(at->x)), r = row_at_y(layout, static_cast<float>(at->y));
        view.ink_points.push_back({layout.column_offsets->offset_of(c) + (at->x - grid_col_offset(layout, c)) / layout.scale,
                                   layout.row_offsets->offset_of(r) + (at->y - grid_row_offset(layout, r)) / layout.scale});
    }
    if (!view.ink_points.empty()) {
        std::vector<Point> shown;
        for (const Point& p : view.ink_points) {
            const Rect r = sheet_box_screen_rect(layout, {p.x, p.y, 0, 0});
            shown.push_back({r.x, r.y});
        }
        if (shown.size() >= 2)
            painter.add(toolkit::PathShape::polyline(shown, toolkit::solid_stroke(TkColor::rgb(0x1F5FC9), 2 * layout.scale)));
    }
    if (!response.dragged() && !view.ink_points.empty()) {
        Json points = Json::array();
        for (const Point& p : view.ink_points) points.push_back(Json::array({p.x, p.y}));
        const bool stroke = view.ink_points.size() > 1;
        view.ink_points.clear();
        if (stroke) run_grid_command(view, engine, "draw.stroke", Json{{"points", std::move(points)}});
    }
    return over_cells || response.dragged();
}

// The pointer on drawing objects: a click selects the object under it (or
// clears the selection on the cells), a drag that starts on one moves it or,
// from its bottom-right corner, resizes it; the drag shows the new place and
// commits it as one `object.move` when it ends, so one undo takes it back.
// True when the pointer went to an object this frame (the cells do not see it).
bool handle_object_pointer(GridViewState& view, Engine& engine, const GridLayout& layout, const Workbook& book,
                           std::uint32_t sheet_index, const Sheet& s, const toolkit::Response& response,
                           const toolkit::InputState& input, const std::function<Point(Point)>& shown_x,
                           const std::optional<Point>& click_at, int click_count, toolkit::Modifiers click_modifiers) {
    if (!view.object_drag && response.drag_started() && !view.cell_editor_open)
        if (const auto origin = input.press_origin())
            if (const auto hit = hit_test_sheet_object(layout, s, shown_x(*origin)))
                if (const Anchor* anchor = find_object_anchor(s, hit->object)) {
                    view.selected_object = hit->object;
                    const Rect box = anchor_sheet_box(layout, *anchor);
                    view.object_drag = ObjectDrag{hit->object, box, shown_x(*origin),
                                                  presses_resize_corner(hit->rect, shown_x(*origin)), box};
                }
    if (view.object_drag) {
        ObjectDrag& drag = *view.object_drag;
        if (const auto pos = input.hover_pos(); pos && layout.scale > 0) {
            const Point at = shown_x(*pos);
            drag.box = dragged_sheet_box(drag.start_box, {(at.x - drag.press.x) / layout.scale, (at.y - drag.press.y) / layout.scale},
                                         drag.resize);
        }
        if (!response.dragged()) {
            const ObjectDrag done = drag;
            view.object_drag.reset();
            if (done.box != done.start_box)
                run_grid_command(view, engine, "object.move", object_move_args(layout, done.object, done.box, done.resize));
        }
        return true;
    }
    if (!click_at) return false;
    // A click on a slicer's button filters through the slicer's command
    // (Ctrl or Command adds the item to the selection); elsewhere on the
    // slicer it only selects it.
    if (const auto button = hit_test_slicer_button(layout, book, sheet_index, *click_at)) {
        view.selected_object = SheetObjectRef{"slicer", button->slicer};
        auto [id, args] = slicer_button_command(*button, click_modifiers.ctrl || click_modifiers.command);
        run_grid_command(view, engine, id, std::move(args));
        return true;
    }
    if (const auto hit = hit_test_sheet_object(layout, s, *click_at)) {
        view.selected_object = hit->object;
        if (click_count >= 2 && hit->object.kind == "shape")
            for (const Shape& shape : s.shapes)
                if (shape.id == hit->object.id && shape.kind == ShapeKind::TextBox) view.text_box_request = shape.id;
        if (click_count >= 2 && hit->object.kind == "chart") view.format_chart_request = true;
        return true;
    }
    view.selected_object.reset();
    return false;
}

}  // namespace

Selection selection_over_merges(Selection selection, const Sheet& sheet) {
    if (!sheet.merges.empty()) expand_selection_to_merges(selection, sheet);
    return selection;
}

std::optional<ScreenRegion> hit_screen_region(const std::vector<ScreenRegion>& regions, toolkit::Point at) {
    for (const ScreenRegion& r : regions) {
        if (r.kind == kNoScreenRegion) continue;
        const toolkit::Rect grown = r.rect.inflated(1.5);
        if (at.x >= grown.x && at.x <= grown.right() && at.y >= grown.y && at.y <= grown.bottom()) return r;
    }
    return std::nullopt;
}

std::uint16_t next_zoom_step(std::uint16_t zoom, bool up) {
    const int start = std::clamp<int>(zoom, 10, 400);
    std::vector<int> candidates;
    if (up) {
        for (int s : kZoomSteps)
            if (s > start) candidates.push_back(s);
    } else {
        for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
            if (*it < start) candidates.push_back(*it);
    }
    if (candidates.empty()) return static_cast<std::uint16_t>(start);
    for (int c : candidates)
        if (c == 100 || (up ? c * 100 >= start * 105 : c * 105 <= start * 100)) return static_cast<std::uint16_t>(c);
    return static_cast<std::uint16_t>(candidates.back());
}

TkColor reference_color(std::uint8_t index) {
    static constexpr std::uint32_t kColors[] = {0x2E6FD8, 0xD03C3C, 0x7A4FC9, 0x2B9A4A, 0xC25E1E, 0x1D92A6, 0xB83B8E, 0x8A7A1F};
    return TkColor::rgb(kColors[index % 8]);
}

ZoomGesture load_zoom_gesture(const ZoomGesture& stored, std::uint64_t doc, std::uint32_t sheet, std::uint16_t zoom) {
    ZoomGesture g;
    if (stored.doc == doc && stored.sheet == sheet) g = stored;
    g.doc = doc;
    g.sheet = sheet;
    if (g.pending && zoom != g.current) g.pending = false;
    return g;
}

bool add_zoom_notches(ZoomGesture& g, double notches, double now, std::uint16_t zoom) {
    if (now - g.last_input > 0.75) g.notches = 0;
    if (std::isfinite(notches)) g.notches = std::clamp(static_cast<float>(g.notches + notches), -32.0f, 32.0f);
    g.last_input = now;
    const std::uint16_t start = g.pending ? g.target : zoom;
    std::uint16_t base = start;
    while (g.notches >= 0.6f) {
        base = next_zoom_step(base, true);
        g.notches -= 1;
    }
    while (g.notches <= -0.6f) {
        base = next_zoom_step(base, false);
        g.notches += 1;
    }
    if (base == start) return false;
    g.pending = true;
    g.target = base;
    g.current = zoom;
    return true;
}

bool add_zoom_factor(ZoomGesture& g, double factor, std::uint16_t zoom) {
    if (!std::isfinite(factor) || !(factor > 0)) return false;
    const std::uint16_t start = g.pending ? g.target : zoom;
    const double from = g.pinched > 0 && std::round(g.pinched) == start ? g.pinched : start;
    g.pinched = std::clamp(from * factor, 10.0, 400.0);
    const auto next = static_cast<std::uint16_t>(std::round(g.pinched));
    if (next == start) return false;
    g.pending = true;
    g.target = next;
    g.current = zoom;
    return true;
}

namespace {

// The frame's zoom input over the grid: a wheel's notches with Ctrl and a
// pinch's factor move the gesture's target. False when neither came (the
// wheel then scrolls).
bool take_zoom_input(ZoomGesture& gesture, toolkit::Context& ctx, std::uint64_t doc, std::uint32_t sheet,
                     std::uint16_t zoom) {
    const toolkit::InputState& input = ctx.input();
    const double wheel = input.wheel_zoom(), pinch = input.pinch_zoom();
    const bool by_wheel = wheel != 1 && std::isfinite(wheel) && wheel > 0;
    const bool by_pinch = pinch != 1 && std::isfinite(pinch) && pinch > 0;
    if (!by_wheel && !by_pinch) return false;
    gesture = load_zoom_gesture(gesture, doc, sheet, zoom);
    bool moved = false;
    if (by_wheel) {
        const double notches = std::log(wheel) / (input.options().line_scroll_points * input.options().wheel_zoom_speed);
        moved = add_zoom_notches(gesture, notches, input.time(), zoom);
    }
    if (by_pinch) moved = add_zoom_factor(gesture, pinch, zoom) || moved;
    if (moved) ctx.request_repaint();
    return true;
}

}  // namespace

std::uint16_t zoom_toward(std::uint16_t current, std::uint16_t target, double fraction) {
    const double a = std::max<double>(current, 1), b = std::max<double>(target, 1);
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 1.0;
    double z = std::round(a * std::pow(b / a, f));
    if (!std::isfinite(z)) z = target;
    z = std::clamp(z, static_cast<double>(std::min(current, target)), static_cast<double>(std::max(current, target)));
    auto next = static_cast<std::uint16_t>(std::clamp(z, 0.0, 65535.0));
    if (next == current && current != target) next = static_cast<std::uint16_t>(current < target ? current + 1 : current - 1);
    return next;
}

Rect glide_selection(SelectionGlide& g, std::uint64_t doc, std::uint32_t sheet, const RangeRef& range, Rect target,
                     Rect cell_area, double now, std::uint64_t frame, bool animations) {
    if (!(g.held && g.doc == doc && g.sheet == sheet && g.range == range)) {
        std::array<double, 4> offsets{};
        const Rect near = cell_area.inflated(48);
        const bool near_cells = g.drawn.x < near.right() && near.x < g.drawn.right() && g.drawn.y < near.bottom() &&
                                near.y < g.drawn.bottom();
        if (g.held && frame - g.frame < 2 && near_cells) {
            const double w = cell_area.width, h = cell_area.height;
            offsets = {std::clamp(g.drawn.x - target.x, -w, w), std::clamp(g.drawn.y - target.y, -h, h),
                       std::clamp(g.drawn.right() - target.right(), -w, w),
                       std::clamp(g.drawn.bottom() - target.bottom(), -h, h)};
        }
        g.doc = doc;
        g.sheet = sheet;
        g.range = range;
        g.offsets = offsets;
        g.start = now;
    }
    if (!animations) g.offsets = {};
    const double p = (now - g.start) / 0.12;
    const bool moving = g.offsets != std::array<double, 4>{};
    g.animating = animations && moving && p >= 0 && p < 1;
    const double k = std::pow(1 - std::min(std::max(p, 0.0), 1.0), 3);
    const double l = target.x + g.offsets[0] * k, t = target.y + g.offsets[1] * k;
    const double r = target.right() + g.offsets[2] * k, b = target.bottom() + g.offsets[3] * k;
    g.drawn = {l, t, std::max(0.0, r - l), std::max(0.0, b - t)};
    g.frame = frame;
    g.held = true;
    return g.drawn;
}

namespace {

// The scroll offsets kept within the sheet's scrolling extent (NaN gives 0).
void clamp_grid_scroll(std::pair<float, float>& scroll, float max_x, float max_y) {
    scroll.first = std::isfinite(scroll.first) ? std::clamp(scroll.first, 0.0f, std::max(0.0f, max_x)) : 0.0f;
    scroll.second = std::isfinite(scroll.second) ? std::clamp(scroll.second, 0.0f, std::max(0.0f, max_y)) : 0.0f;
}

// The largest scroll offsets past the frozen lines. The last 20 columns and
// 40 rows fill the view there; where fewer fit (zoomed in, a small window),
// the offsets reach on until the sheet's last column and row end at the
// view's edge (2 points in, where the active cell is revealed), so that
// every cell can be shown. The row headers are measured at their widest,
// as far down they are.
std::pair<float, float> grid_scroll_limits(const Sheet& s, Rect grid, const GridLines& lines, std::uint32_t frozen_rows,
                                           std::uint32_t frozen_cols) {
    const LineOffsets& rows = *lines.rows;
    const LineOffsets& cols = *lines.columns;
    const GridLayout extent =
        grid_metrics_for_zoom(s, grid, 0, static_cast<float>(rows.offset_of(kGridRows) - rows.offset_of(frozen_rows)), lines);
    const double room_x = (grid.right() - 2 - extent.cell_area.x - extent.frozen_width) / extent.scale;
    const double room_y = (grid.bottom() - 2 - extent.cell_area.y - extent.frozen_height) / extent.scale;
    return {static_cast<float>(std::max(cols.offset_of(kLastScrollColumn), cols.offset_of(kGridColumns) - room_x) -
                               cols.offset_of(frozen_cols)),
            static_cast<float>(std::max(rows.offset_of(kLastScrollRow), rows.offset_of(kGridRows) - room_y) -
                               rows.offset_of(frozen_rows))};
}

// The scroll offsets count from the first unfrozen line. When the shown
// sheet's frozen rows (or columns) change (a split, a freeze, their undo),
// the row that was first on screen (the frozen strip's first, or the
// scrolling part's) stays first; one the freeze now holds leaves the rows
// past the freeze first in the scrolling part.
void carry_scroll_across_freeze(const std::optional<FreezeMark>& last, const FreezeMark& now, const GridLines& lines,
                                std::pair<float, float>& scroll) {
    if (!last || last->doc != now.doc || last->sheet != now.sheet) return;
    const auto first_shown = [](const LineOffsets& offsets, std::uint32_t frozen, std::uint32_t first, float offset) {
        return frozen > 0 ? offsets.offset_of(first) : offsets.offset_of(0) + static_cast<double>(offset);
    };
    if (last->columns != now.columns)
        scroll.first = static_cast<float>(first_shown(*lines.columns, last->columns, last->first_column, scroll.first) -
                                          lines.columns->offset_of(now.columns));
    if (last->rows != now.rows)
        scroll.second = static_cast<float>(first_shown(*lines.rows, last->rows, last->first_row, scroll.second) -
                                           lines.rows->offset_of(now.rows));
}

// Just enough scrolling to show the cell, and the layout again; twice when
// the scroll widened the row headers (more digits far down), which moves
// the cells right under the first answer.
template <typename Clamp>
void reveal_grid_cell(const Sheet& s, Rect grid, const GridLines& lines, CellRef a, std::pair<float, float>& scroll,
                      const Clamp& clamp_scroll, GridLayout& layout) {
    for (int pass = 0; pass < 2; ++pass) {
        const double scale = layout.scale;
        const Rect r = cell_screen_rect(layout, s, a.row, a.col);
        const double top_limit = layout.cell_area.y + layout.frozen_height;
        const double left_limit = layout.cell_area.x + layout.frozen_width;
        if (a.row >= layout.frozen_rows) {
            if (r.y < top_limit) scroll.second -= static_cast<float>((top_limit - r.y) / scale);
            else if (r.bottom() > grid.bottom() - 2) scroll.second += static_cast<float>((r.bottom() - grid.bottom() + 2) / scale);
        }
        if (a.col >= layout.frozen_columns) {
            if (r.x < left_limit) scroll.first -= static_cast<float>((left_limit - r.x) / scale);
            else if (r.right() > grid.right() - 2)
                scroll.first += static_cast<float>(std::min((r.right() - grid.right() + 2) / scale, (r.x - left_limit) / scale));
        }
        clamp_scroll();
        const float headers = layout.row_header_width;
        layout = grid_metrics_for_zoom(s, grid, scroll.first, scroll.second, lines);
        if (layout.row_header_width == headers) break;
    }
}

}  // namespace

namespace {

// What the pieces of one frame of the grid share: the window's state, the
// sheet shown with its final layout, this frame's input and the grid's
// painter.
struct GridFrame {
    toolkit::Ui& region;
    toolkit::Context& ctx;
    const toolkit::InputState& input;
    const toolkit::Response& response;
    GridViewState& view;
    Engine& engine;
    std::pair<float, float>& scroll;
    const UiPalette& palette;
    OpenWorkbook* doc;
    const std::shared_ptr<const Workbook>& shown;
    const Sheet& s;
    const Selection& selection;
    Rect grid;
    Rect strip_rect;
    const GridLayout& layout;
    const std::shared_ptr<const LineOffsets>& rows;
    const std::shared_ptr<const LineOffsets>& cols;
    float scale;
    double cx;
    double cy;
    double mirror_sum;
    float max_x;
    float max_y;
    const toolkit::Painter& painter;
    SheetAnswers& answers;

    // A point of the window as the sheet's left-to-right layout has it (a
    // right-to-left sheet is mirrored about the grid's centre line).
    Point shown_x(Point p) const { return s.right_to_left ? Point{mirror_sum - p.x, p.y} : p; }
    void clamp_scroll() const { clamp_grid_scroll(scroll, max_x, max_y); }
};

// This frame's click and press on the grid as the pieces that handle the
// pointer leave them: a piece that takes the click clears click_at.
struct GridPointer {
    std::optional<Point> click_at;
    int click_count = 1;
    toolkit::Modifiers click_modifiers;
    // The active cell's list button, and whether a drag starts on it.
    std::optional<Rect> list_button;
    std::optional<Point> drag_press;
    bool drag_on_list = false;
    // The ink tools or a drawing object took the pointer.
    bool to_ink = false;
    bool to_object = false;
};

// The cells of every pane with their pictures, decorations and selection, the
// frozen panes' split lines, the drawing objects, the overlays, the headers
// and the outline gutter; a right-to-left sheet mirrored.
void paint_grid(const GridFrame& f, const CellDecorationProvider* decorations) {
    auto& ctx = f.ctx;
    auto& input = f.input;
    auto& view = f.view;
    auto& engine = f.engine;
    auto& palette = f.palette;
    auto& doc = f.doc;
    auto& shown = f.shown;
    auto& s = f.s;
    const Selection selection = selection_over_merges(f.selection, f.s);
    auto& grid = f.grid;
    auto& layout = f.layout;
    auto& cx = f.cx;
    auto& cy = f.cy;
    auto& mirror_sum = f.mirror_sum;
    auto& painter = f.painter;
    auto& answers = f.answers;
    painter.rect_filled(grid, 0, palette.paper);
    const std::size_t first_mirrored = ctx.shape_count(painter.layer());
    CfStatsCache cache;
    cache.kept = &view.cond_format_covers;
    // The rule formulas' fixed calls are worked out once for the book shown.
    cf_keep_values_for(view.cond_format_covers, shown);
    const auto [sr0, sr1] = visible_scrolling_rows(layout);
    const auto [sc0, sc1] = visible_scrolling_columns(layout);
    // The panes meet on a device pixel's edge (the one nearest the frozen
    // edge, where the gridline there ends): no pixel is shared, half drawn
    // by each pane.
    const double ppp = ctx.pixels_per_point();
    const double fx = std::round((cx + layout.frozen_width) * ppp) / ppp;
    const double fy = std::round((cy + layout.frozen_height) * ppp) / ppp;
    std::vector<Pane> panes;
    panes.push_back({sr0, sr1, sc0, sc1, edges(fx, fy, grid.right(), grid.bottom())});
    if (layout.frozen_rows > 0)
        panes.push_back({layout.first_frozen_row, layout.frozen_rows - 1, sc0, sc1, edges(fx, cy, grid.right(), fy)});
    if (layout.frozen_columns > 0)
        panes.push_back({sr0, sr1, layout.first_frozen_column, layout.frozen_columns - 1, edges(cx, fy, fx, grid.bottom())});
    if (layout.frozen_rows > 0 && layout.frozen_columns > 0)
        panes.push_back({layout.first_frozen_row, layout.frozen_rows - 1, layout.first_frozen_column, layout.frozen_columns - 1, edges(cx, cy, fx, fy)});
    // The selection outline glides to a new place: the primary range cut to
    // the visible block, as every pane draws it.
    std::array<double, 4> glide{};
    if (!selection.ranges.empty()) {
        RangeRef primary = selection.ranges.back();
        const std::uint32_t r_lo = layout.frozen_rows > 0 ? layout.first_frozen_row : sr0,
                            c_lo = layout.frozen_columns > 0 ? layout.first_frozen_column : sc0;
        primary.start.row = std::max(primary.start.row, r_lo > 0 ? r_lo - 1 : 0);
        primary.start.col = std::max(primary.start.col, c_lo > 0 ? c_lo - 1 : 0);
        primary.end.row = std::min(primary.end.row, std::min(sr1 + 1, kGridRows - 1));
        primary.end.col = std::min(primary.end.col, std::min(sc1 + 1, kGridColumns - 1));
        const Rect target = range_screen_rect(layout, s, primary);
        const Rect drawn = glide_selection(view.glide, doc ? doc->doc_id : 0, static_cast<std::uint32_t>(shown->active_sheet),
                                           selection.ranges.back(), target, layout.cell_area, input.time(),
                                           ctx.frame_number(), view.animations);
        glide = {drawn.x - target.x, drawn.y - target.y, drawn.right() - target.right(), drawn.bottom() - target.bottom()};
        if (view.glide.animating) ctx.request_repaint();
    }
    // Cells copied or cut from this sheet keep a moving dashed border.
    const std::vector<RangeRef> copied = doc ? copied_areas_on_sheet(engine.clipboard, doc->doc_id, s) : std::vector<RangeRef>{};
    double ants_phase = 0;
    if (!copied.empty()) {
        ants_phase = std::fmod(input.time() / 0.12, 8.0);
        if (!std::isfinite(ants_phase)) ants_phase = 0;
        ctx.request_repaint_after(0.06);
    }
    const GridColors colors{palette.paper, palette.sheet_gridline, {}};
    // The package's own background picture lies behind the cells, from A1 on.
    const std::shared_ptr<const toolkit::Image> background = view.pictures.background_tile(s);
    for (const Pane& pane : panes) {
        if (pane.clip.empty()) continue;
        const toolkit::Painter pp = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), pane.clip));
        GridColors pane_colors = colors;
        if (background) {
            const Point a1{grid_col_offset(layout, pane.c0) - layout.column_offsets->offset_of(pane.c0) * layout.scale,
                           grid_row_offset(layout, pane.r0) - layout.row_offsets->offset_of(pane.r0) * layout.scale};
            paint_background_tiles(pp, a1, layout.scale, background);
            // Text running over its neighbours hides their gridlines, not the picture.
            pane_colors.cover = [&, a1](const toolkit::Painter& under, Rect r) {
                under.rect_filled(r, 0, palette.paper);
                paint_background_tiles(under.with_clip_rect(toolkit::intersect(under.clip_rect(), r)), a1, layout.scale,
                                       background);
            };
        }
        // Borders at a frozen edge join those of the pane across it.
        PaneNeighbours around;
        if (layout.frozen_rows > 0) {
            if (pane.r1 < layout.frozen_rows) around.row_below = sr0;
            else around.row_above = layout.frozen_rows - 1;
        }
        if (layout.frozen_columns > 0) {
            if (pane.c1 < layout.frozen_columns) around.col_right = sc0;
            else around.col_left = layout.frozen_columns - 1;
        }
        paint_cells(pp, layout, *shown, static_cast<std::uint32_t>(shown->active_sheet), cache, pane.r0, pane.r1, pane.c0,
                    pane.c1, pane_colors, std::nullopt, view.formula_text, around);
        if (!s.cell_pictures.empty()) paint_pane_pictures(pp, layout, s, pane, view.pictures);
        if (decorations && *decorations) paint_cell_decorations(pp, layout, s, *decorations, pane.r0, pane.r1, pane.c0, pane.c1);
        const toolkit::Painter wide = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), pane.clip.inflated(4)));
        paint_selection(pp, layout, s, selection, palette, pane, glide, copied, ants_phase, view, wide);
    }
    // The split lines over the panes' cells, borders and selection, each on
    // the row or column of device pixels a gridline at the edge takes (a
    // thin border's place), crisp: set as a thin line is.
    const TkColor split = TkColor::rgb(0x969696);
    if (layout.frozen_rows > 0)
        paint_border_line(painter, {cx, cy + layout.frozen_height}, {grid.right(), cy + layout.frozen_height},
                          BorderStyle::Thin, split);
    if (layout.frozen_columns > 0)
        paint_border_line(painter, {cx + layout.frozen_width, cy}, {cx + layout.frozen_width, grid.bottom()},
                          BorderStyle::Thin, split);
    // The drawing objects over the cells, the one being dragged at its new place.
    std::vector<DrawnObjectSpan> drawn_objects;
    toolkit::Rect objects_clip;
    {
        objects_clip = toolkit::intersect(painter.clip_rect(), layout.cell_area);
        const toolkit::Painter objects = painter.with_clip_rect(objects_clip);
        std::optional<ObjectPreview> preview;
        if (view.object_drag) preview = ObjectPreview{view.object_drag->object, sheet_box_screen_rect(layout, view.object_drag->box)};
        if (view.selected_object && !find_object_anchor(s, *view.selected_object)) view.selected_object.reset();
        drawn_objects = paint_sheet_objects(objects, layout, *shown, static_cast<std::uint32_t>(shown->active_sheet), view.selected_object,
                            preview, view.pictures, view.editing_text_box, palette, &answers);
    }
    // Overlays over the cells: the active cell's validation button (not
    // while an editor covers it), the trace arrows, the page marks.
    {
        const toolkit::Painter over = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), layout.cell_area));
        if (!view.cell_editor_open) paint_validation_button(over, layout, s, selection.active_cell);
        if (view.trace_arrows) paint_trace_arrows(over, layout, s, *view.trace_arrows, selection.active_cell);
        if (s.view == SheetView::PageBreakPreview)
            paint_page_breaks(over, layout, s, page_break_pages(view.page_break_cache, engine));
    }
    if (s.show_headings) paint_headers(painter, layout, s, selection, panes, palette);
    if (s.show_headings && view.freeze_allowed) paint_freeze_grips(painter, layout);
    paint_outline_gutter(painter, layout, s, palette);
    // Right to left: the cells mirrored, each drawing object moved whole to its mirrored place.
    if (s.right_to_left) {
        std::size_t index = first_mirrored;
        ctx.change_shapes(painter.layer(), first_mirrored, [&](toolkit::Shape& shape) {
            show_right_to_left(shape, index++, drawn_objects, mirror_sum, objects_clip, ctx.fonts());
        });
    }
}

// An outline button's click, and a drag over the headers that the formula
// being typed takes as a reference to whole lines.
void take_outline_and_header_reference(const GridFrame& f, GridPointer& ptr) {
    auto& ctx = f.ctx;
    auto& input = f.input;
    auto& response = f.response;
    auto& view = f.view;
    auto& s = f.s;
    auto& layout = f.layout;
    const auto shown_x = [&f](Point p) { return f.shown_x(p); };
    auto& click_at = ptr.click_at;
    // A click on an outline button shows a level or hides or shows a group.
    if (click_at)
        if (const auto button = outline_hit(layout, s, *click_at)) {
            auto [id, args] = outline_button_command(*button);
            view.commands.push_back({GridCommand::Road::Ui, std::move(id), std::move(args)});
            click_at.reset();
            ctx.request_repaint();
        }
    // A click on the corner box selects the whole sheet.
    if (click_at && s.show_headings && in_corner_box(layout, *click_at)) {
        (void)execute_command_text_error(f.engine, "selection.set", Json{{"range", "A1:XFD1048576"}});
        click_at.reset();
        ctx.request_repaint();
    }
    // A drag over the column or row headers while the formula invites a
    // reference: the whole line pressed, then every line up to the pointer.
    if (response.drag_started() && view.header_click && s.show_headings && !view.pointing_drag)
        if (const auto origin = input.press_origin())
            if (const auto pressed = header_line_at(layout, s, shown_x(*origin)))
                if (view.header_click(whole_lines(pressed->first, pressed->second, pressed->second)))
                    view.header_pointing = pressed;
    if (view.header_pointing) {
        const auto [columns, from] = *view.header_pointing;
        const Rect& area = layout.cell_area;
        if (const auto pos = input.hover_pos(); pos && response.dragged() && area.width >= 2 && area.height >= 2) {
            const Point at = shown_x(*pos);
            const std::uint32_t to = columns ? column_at_x(layout, static_cast<float>(std::clamp(at.x, area.x + 1, area.right() - 1)))
                                             : row_at_y(layout, static_cast<float>(std::clamp(at.y, area.y + 1, area.bottom() - 1)));
            (void)view.header_click(whole_lines(columns, from, to));
            ctx.request_repaint();
        }
        if (!response.dragged()) view.header_pointing.reset();
        click_at.reset();
    }
}

// The sizing, freezing, filling and moving drags; a press or click they
// take selects nothing.
void take_grid_drags(const GridFrame& f, GridPointer& ptr) {
    auto& ctx = f.ctx;
    auto& input = f.input;
    auto& response = f.response;
    auto& view = f.view;
    auto& palette = f.palette;
    auto& s = f.s;
    auto& selection = f.selection;
    auto& grid = f.grid;
    auto& layout = f.layout;
    auto& cx = f.cx;
    auto& cy = f.cy;
    auto& painter = f.painter;
    const auto shown_x = [&f](Point p) { return f.shown_x(p); };
    auto& click_at = ptr.click_at;
    auto& drag_on_list = ptr.drag_on_list;
    if (!view.pointing_drag && !view.header_pointing && !drag_on_list) {
        std::optional<Point> press;
        bool double_click = false;
        for (const toolkit::Click& c : input.clicks())
            if (c.button == toolkit::PointerButton::Primary && c.count >= 2 && grid.contains(c.origin)) {
                double_click = true;
                press = shown_x(c.origin);
            }
        if (!press)
            if (const auto origin = input.press_origin(); origin && grid.contains(*origin)) press = shown_x(*origin);
        std::optional<Point> pointer;
        if (const auto pos = input.hover_pos()) pointer = shown_x(*pos);
        const GridDragInput drag_in{layout, s, selection, response, press, pointer, double_click && response.clicked(),
                                    input.modifiers().ctrl || input.modifiers().command, view.freeze_allowed,
                                    view.cell_editor_open, f.shown.get()};
        const bool took = handle_grid_drags(view.drag_state, drag_in, view.commands, view.drag_tip);
        if (took) {
            click_at.reset();
            ctx.request_repaint();
        }
        const GridDragState& d = view.drag_state;
        using DK = GridDragState::Kind;
        if (took) view.drag.reset();
        if (d.kind == DK::Fill) view.drag = GridDrag{GridDrag::Kind::Fill, d.target_range, {}, 0, d.has_target};
        else if (d.kind == DK::SelectionMove) view.drag = GridDrag{GridDrag::Kind::SelectionMove, {}, d.target_cell, 0, d.has_target};
        else if (d.kind == DK::ColumnMove) view.drag = GridDrag{GridDrag::Kind::ColumnMove, {}, {}, d.insertion, d.has_target};
        else if (d.kind == DK::Freeze && d.has_target) {
            // The freeze guide: the line the drop freezes up to.
            const toolkit::Painter guide = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), layout.viewport));
            if (d.columns_axis) {
                const double x = freeze_guide_at(layout, d.target_count, true);
                guide.add(toolkit::LineShape{{x, cy - layout.column_header_height}, {x, grid.bottom()},
                                             toolkit::solid_stroke(palette.sheet_accent, 2)});
            } else {
                const double y = freeze_guide_at(layout, d.target_count, false);
                guide.add(toolkit::LineShape{{cx - layout.row_header_width, y}, {grid.right(), y},
                                             toolkit::solid_stroke(palette.sheet_accent, 2)});
            }
        }
    }
}

// The pointer's shape where it rests, and the tip of the freeze grips and
// the fill handle while no drag runs and no button is down.
void show_pointer_feedback(const GridFrame& f) {
    auto& ctx = f.ctx;
    auto& input = f.input;
    auto& response = f.response;
    auto& view = f.view;
    auto& s = f.s;
    auto& selection = f.selection;
    auto& layout = f.layout;
    const auto shown_x = [&f](Point p) { return f.shown_x(p); };
    if (const auto pos = input.hover_pos(); pos && response.hovered()) {
        bool corner = view.object_drag && view.object_drag->resize;
        if (!view.object_drag && view.selected_object)
            if (const auto hit = hit_test_sheet_object(layout, s, shown_x(*pos)); hit && hit->object == *view.selected_object)
                corner = presses_resize_corner(hit->rect, shown_x(*pos));
        const GridHover hover = grid_hover_feedback(
            {layout, s, selection, shown_x(*pos), view.drag_state, corner, view.freeze_allowed, view.cell_editor_open});
        view.hover_cell = next_hover_cell(layout, shown_x(*pos), view.hover_cell, view.freeze_allowed);
        ctx.set_cursor_icon(hover.cursor);
        const bool idle = view.drag_state.kind == GridDragState::Kind::None && !view.object_drag && !view.header_selecting &&
                          !view.pointing_drag && !view.header_pointing && !view.selection_drag_active &&
                          !input.any_down();
        if (idle && !hover.tip.empty()) {
            toolkit::Response tip_area = response;
            (void)tip_area.on_hover_text(hover.translated_tip && view.translate_tip ? view.translate_tip(hover.tip) : hover.tip);
        }
    }
}

// A press, click or drag on the column or row headers.
void take_header_selection(const GridFrame& f, GridPointer& ptr) {
    auto& ctx = f.ctx;
    auto& input = f.input;
    auto& response = f.response;
    auto& view = f.view;
    auto& engine = f.engine;
    auto& s = f.s;
    auto& selection = f.selection;
    auto& layout = f.layout;
    const auto shown_x = [&f](Point p) { return f.shown_x(p); };
    auto& click_at = ptr.click_at;
    // Whole columns or rows selected from their headers: a press (drag
    // start) or a click takes the line, from the anchor with Shift, added to
    // the selection with Ctrl; a drag then spans from the anchor line to the
    // line under the pointer. The editor is offered the line first (a
    // drag's press was offered above).
    if (s.show_headings && !view.pointing_drag && !view.header_pointing && view.drag_state.kind == GridDragState::Kind::None) {
        const Rect& area = layout.cell_area;
        const toolkit::Modifiers mods = input.modifiers();
        const auto select_from_header = [&](bool columns, std::uint32_t line) {
            const RangeRef lines = header_press_lines(selection, columns, line, mods.shift);
            const CellRef active = columns ? CellRef{row_at_y(layout, static_cast<float>(area.y + 1)), line}
                                           : CellRef{line, column_at_x(layout, static_cast<float>(area.x + 1))};
            execute_grid_command(view, engine, "selection.set",
                                             select_lines_args(selection, lines, mods.ctrl || mods.command, active));
            ctx.request_repaint();
            return mods.shift ? (columns ? selection.anchor.col : selection.anchor.row) : line;
        };
        std::optional<std::pair<bool, std::uint32_t>> pressed;
        if (response.drag_started())
            if (const auto origin = input.press_origin()) pressed = header_line_at(layout, s, shown_x(*origin));
        if (pressed) {
            view.header_selecting = std::pair<bool, std::uint32_t>{pressed->first, select_from_header(pressed->first, pressed->second)};
            click_at.reset();
        } else if (click_at && !view.header_selecting) {
            const auto clicked = header_line_at(layout, s, *click_at);
            const bool editor_takes =
                clicked && view.header_click && view.header_click(whole_lines(clicked->first, clicked->second, clicked->second));
            if (clicked && !editor_takes) (void)select_from_header(clicked->first, clicked->second);
            if (clicked) click_at.reset();
        }
    }
    if (view.header_selecting) {
        const auto [columns, from] = *view.header_selecting;
        const Rect& area = layout.cell_area;
        if (const auto pos = input.hover_pos(); pos && response.dragged() && area.width >= 2 && area.height >= 2) {
            const Point at = shown_x(*pos);
            const std::uint32_t to = columns ? column_at_x(layout, static_cast<float>(at.x)) : row_at_y(layout, static_cast<float>(at.y));
            execute_grid_command(view, engine, "selection.set",
                                 Json{{"range", range_ref_to_a1(whole_lines(columns, from, to))},
                                      {"active", cell_ref_to_a1(selection.active_cell)}});
            ctx.request_repaint();
        }
        if (!response.dragged()) view.header_selecting.reset();
        click_at.reset();
    }
}

// Drawing objects and the ink tools take the pointer before the cells; the
// list button, a filter button and a secondary click ask for their pop-ups.
void take_object_and_popup_clicks(const GridFrame& f, GridPointer& ptr) {
    auto& ctx = f.ctx;
    auto& input = f.input;
    auto& response = f.response;
    auto& view = f.view;
    auto& engine = f.engine;
    auto& shown = f.shown;
    auto& s = f.s;
    auto& selection = f.selection;
    auto& grid = f.grid;
    auto& layout = f.layout;
    auto& painter = f.painter;
    const auto shown_x = [&f](Point p) { return f.shown_x(p); };
    auto& click_at = ptr.click_at;
    auto& click_count = ptr.click_count;
    auto& click_modifiers = ptr.click_modifiers;
    auto& list_button = ptr.list_button;
    auto& drag_press = ptr.drag_press;
    auto& drag_on_list = ptr.drag_on_list;
    auto& to_ink = ptr.to_ink;
    auto& to_object = ptr.to_object;
    const toolkit::Painter ink_painter = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), layout.cell_area));
    to_ink = handle_ink_tools(view, engine, layout, s, response, input, shown_x, ink_painter);
    if (to_ink) {
        click_at.reset();
        ctx.request_repaint();
    }
    to_object = !to_ink && !view.pointing_drag && handle_object_pointer(view, engine, layout, *shown, static_cast<std::uint32_t>(shown->active_sheet), s, response, input,
                                                                                             shown_x, click_at, click_count, click_modifiers);
    if (to_object) {
        click_at.reset();
        ctx.request_repaint();
    }
    if (const std::optional<Point> at = click_at ? click_at : drag_on_list && !to_object && !to_ink ? drag_press : std::nullopt;
        at && list_button && list_button->contains(*at)) {
        // The list opens under the cell, left edges aligned.
        const Rect cell = cell_screen_rect(layout, s, selection.active_cell.row, selection.active_cell.col);
        view.popup_request =
            GridPopupRequest{GridPopupRequest::Kind::ValidationList, selection.active_cell, {cell.x, cell.bottom()}, *list_button};
        view.popup_request_shown = false;
        click_at.reset();
        ctx.request_repaint();
    }
    if (click_at && point_in_cells_area(layout, *click_at)) {
        const CellRef cell = cell_at_point(layout, *click_at);
        if (filter_button_at(s, cell.row, cell.col) && filter_button_rect(layout, s, cell.row, cell.col).contains(*click_at)) {
            const Rect button = filter_button_rect(layout, s, cell.row, cell.col);
            view.popup_request = GridPopupRequest{GridPopupRequest::Kind::Filter, cell, *click_at, button};
            view.popup_request_shown = false;
            click_at.reset();
            ctx.request_repaint();
        }
    }
    // A secondary click or a long touch opens the menu of what lies there.
    std::vector<Point> menu_at;
    if (response.secondary_clicked())
        for (const toolkit::Click& c : input.clicks())
            if (c.button == toolkit::PointerButton::Secondary) menu_at.push_back(c.origin);
    if (const auto touched = input.long_touch(); touched && response.long_touched()) menu_at.push_back(*touched);
    for (const Point origin : menu_at) {
        if (!grid.contains(origin)) continue;
        const Point at = shown_x(origin);
        GridPopupRequest request{GridPopupRequest::Kind::CellMenu, {}, origin, {}};
        if (point_in_cells_area(layout, at)) {
            request.cell = cell_at_point(layout, at);
            // A secondary click outside the selection selects its cell first.
            const bool inside = std::any_of(selection.ranges.begin(), selection.ranges.end(),
                                            [&](const RangeRef& r) { return r.contains(request.cell); });
            if (!inside)
                execute_grid_command(view, engine, "selection.set", Json{{"range", cell_ref_to_a1(request.cell)}});
        } else if (in_column_header_band(layout, at)) {
            request.kind = GridPopupRequest::Kind::ColumnMenu;
            request.cell = CellRef{0, column_at_x(layout, static_cast<float>(at.x))};
            // The header's menu acts on the selection: a click outside the
            // selected whole columns selects the column clicked.
            if (!selected_whole_column_holds(selection, request.cell.col))
                execute_grid_command(view, engine, "selection.set",
                                     Json{{"range", range_ref_to_a1(whole_lines(true, request.cell.col, request.cell.col))}});
        } else if (in_row_header_band(layout, at)) {
            request.kind = GridPopupRequest::Kind::RowMenu;
            request.cell = CellRef{row_at_y(layout, static_cast<float>(at.y)), 0};
            if (!selected_whole_row_holds(selection, request.cell.row))
                execute_grid_command(view, engine, "selection.set",
                                     Json{{"range", range_ref_to_a1(whole_lines(false, request.cell.row, request.cell.row))}});
        } else {
            continue;
        }
        view.popup_request = request;
        view.popup_request_shown = false;
        ctx.request_repaint();
    }
}

// Drags over the cells: offered to the editor first, else selecting a range.
void take_cell_drags(const GridFrame& f, GridPointer& ptr) {
    auto& ctx = f.ctx;
    auto& input = f.input;
    auto& response = f.response;
    auto& view = f.view;
    auto& engine = f.engine;
    auto& scroll = f.scroll;
    auto& s = f.s;
    auto& layout = f.layout;
    const auto shown_x = [&f](Point p) { return f.shown_x(p); };
    const auto clamp_scroll = [&f] { f.clamp_scroll(); };
    auto& click_at = ptr.click_at;
    auto& drag_on_list = ptr.drag_on_list;
    auto& to_ink = ptr.to_ink;
    auto& to_object = ptr.to_object;
    // A drag over the cells, offered to the editor: the press's cell when
    // it starts, then the cell under the pointer (kept inside the cells).
    if (response.drag_started() && view.cell_drag && view.drag_state.kind == GridDragState::Kind::None && !to_object && !to_ink &&
        !drag_on_list)
        if (const auto origin = input.press_origin(); origin && point_in_cells_area(layout, shown_x(*origin)))
            view.pointing_drag = view.cell_drag(cell_at_point(layout, shown_x(*origin)), true);
    // The cell under the pointer, the pointer kept one point inside the
    // cells (a drag past their edge reaches the edge's cell); none while the
    // cells are too small for that.
    const auto pointer_cell = [&]() -> std::optional<CellRef> {
        const Rect& area = layout.cell_area;
        const auto pos = input.hover_pos();
        if (!pos || area.width < 2 || area.height < 2) return std::nullopt;
        const Point at = shown_x(*pos);
        return cell_at_point(layout, {std::clamp(at.x, area.x + 1, area.right() - 1), std::clamp(at.y, area.y + 1, area.bottom() - 1)});
    };
    if (view.pointing_drag) {
        if (const auto cell = pointer_cell(); cell && response.dragged() && view.cell_drag) {
            (void)view.cell_drag(*cell, false);
            ctx.request_repaint();
        }
        if (!response.dragged()) view.pointing_drag = false;
    }
    // A drag from a cell selects a range: its press selects as a click
    // would (the editor, when open, is committed first; a refusal keeps
    // the press), then each frame the last range spans from the anchor to
    // the cell under the pointer, and near an edge of the cells the sheet
    // scrolls toward it (20 units a frame down or up, 30 sideways). Drags
    // from the fill handle, the selection's border, an object, a filter
    // button or the list button went to those above.
    if (response.drag_started() && !view.pointing_drag && !view.selection_drag_active && !view.header_selecting &&
        !view.header_pointing && view.drag_state.kind == GridDragState::Kind::None && !view.object_drag && !to_object && !to_ink &&
        !drag_on_list)
        if (const auto origin = input.press_origin(); origin && point_in_cells_area(layout, shown_x(*origin))) {
            const Point at = shown_x(*origin);
            const CellRef cell = cell_at_point(layout, at);
            const std::optional<Rect> filter_button =
                filter_button_at(s, cell.row, cell.col) ? std::optional<Rect>(filter_button_rect(layout, s, cell.row, cell.col))
                                                        : std::nullopt;
            if (filter_button && filter_button->contains(at)) {
                // A press that drags away from a filter button opens its
                // list, as a click does, and selects nothing.
                view.popup_request = GridPopupRequest{GridPopupRequest::Kind::Filter, cell, at, *filter_button};
                view.popup_request_shown = false;
                click_at.reset();
                ctx.request_repaint();
            } else if (!(view.cell_click && view.cell_click(cell, 1, input.modifiers()))) {
                select_pressed_cell(view, engine, cell, input.modifiers());
                view.selection_drag_active = true;
                click_at.reset();
            }
        }
    if (view.selection_drag_active) {
        if (const auto cell = pointer_cell(); cell && (response.dragged() || response.drag_stopped()) && view.extend_selection) {
            view.extend_selection(*cell);
            if (response.dragged()) {
                const Point at = shown_x(*input.hover_pos());
                const Rect& area = layout.cell_area;
                const float dy = at.y > area.bottom() - 24 ? 20.0f : at.y < area.y + 12 ? -20.0f : 0.0f;
                const float dx = at.x > area.right() - 24 ? 30.0f : at.x < area.x + 12 ? -30.0f : 0.0f;
                if (dx != 0 || dy != 0) {
                    scroll.first = std::max(scroll.first + dx, 0.0f);
                    scroll.second = std::max(scroll.second + dy, 0.0f);
                    clamp_scroll();
                }
            }
        }
        // Every frame of the drag, and the one that ends it (the name box
        // shows the address again).
        ctx.request_repaint();
        if (!response.dragged()) view.selection_drag_active = false;
        click_at.reset();
    }
}

// The vertical scroll bar beside the cells.
void show_vertical_scroll_bar(const GridFrame& f) {
    auto& region = f.region;
    auto& ctx = f.ctx;
    auto& input = f.input;
    auto& scroll = f.scroll;
    auto& s = f.s;
    auto& strip_rect = f.strip_rect;
    auto& layout = f.layout;
    auto& scale = f.scale;
    auto& cy = f.cy;
    auto& max_y = f.max_y;
    auto& answers = f.answers;
    const auto clamp_scroll = [&f] { f.clamp_scroll(); };
    const Rect track = edges(strip_rect.x, cy + layout.frozen_height, strip_rect.right(), strip_rect.bottom());
    // The strip above the track, beside the column headers (and the ruler
    // band) in the header band's colour, beside frozen rows in the track's.
    {
        const toolkit::Painter sp = region.painter();
        const double band_bottom = std::clamp(cy, strip_rect.y, strip_rect.bottom());
        const double frozen_bottom = std::clamp(track.y, band_bottom, strip_rect.bottom());
        if (band_bottom > strip_rect.y && strip_rect.width > 0)
            sp.rect_filled(edges(strip_rect.x, strip_rect.y, strip_rect.right(), band_bottom), 0, f.palette.header_fill);
        if (frozen_bottom > band_bottom && strip_rect.width > 0)
            sp.rect_filled(edges(strip_rect.x, band_bottom, strip_rect.right(), frozen_bottom), 0, f.palette.scroll_track);
    }
    if (track.height > 0 && track.width > 0) {
        const double visible = track.height / scale;
        std::uint32_t last_used = 0;
        if (const auto used = cached_used_range(answers, s)) last_used = used->end.row;
        const std::uint32_t content_row = std::min<std::uint32_t>(std::max<std::uint32_t>(last_used + 10, 100), kGridRows - 1);
        const double content = row_scroll_offset(layout, content_row);
        double extent = std::min(std::max({content - visible, static_cast<double>(scroll.second), 0.0}), static_cast<double>(max_y));
        const toolkit::Id bar_id = region.id().with("vscroll");
        toolkit::Response bar = region.interact(track, bar_id, toolkit::Sense::click_and_drag().without_keys());
        bar.widget_info({toolkit::WidgetType::ScrollBar, "Vertical scroll bar"});
        // A drag keeps the extent it started with, so the thumb follows the
        // pointer while the content grows under it.
        const toolkit::Id extent_id = bar_id.with("extent");
        if (bar.drag_started() || !bar.dragged()) ctx.data().insert_temp(extent_id, extent);
        else extent = ctx.data().get_temp<double>(extent_id).value_or(extent);
        const double thumb = std::clamp(track.height * visible / (extent + visible), std::min(24.0, track.height), track.height);
        const double free = track.height - thumb;
        const double top = track.y + (extent > 0 ? free * std::clamp(scroll.second / extent, 0.0, 1.0) : 0);
        const toolkit::Painter bp = region.painter();
        bp.rect_filled(track, 0, f.palette.scroll_track);
        const bool hot = bar.hovered() || bar.dragged();
        bp.rect_filled({track.x + 3, top, std::max(0.0, track.width - 6), thumb}, 4,
                       hot ? f.palette.scroll_thumb_hot : f.palette.scroll_thumb);
        const float before = scroll.second;
        if (bar.dragged() && free > 0) scroll.second += static_cast<float>(extent * (bar.drag_delta().y / free));
        else if (bar.clicked())
            for (const toolkit::Click& c : input.clicks()) {
                if (c.button != toolkit::PointerButton::Primary || !track.contains(c.origin)) continue;
                const Point* at = &c.origin;
                if (at->y < top) scroll.second -= static_cast<float>(visible);
                else if (at->y > top + thumb) scroll.second += static_cast<float>(visible);
            }
        // The wheel over the bar scrolls as over the cells.
        if (bar.hovered())
            if (const double dy = input.smooth_scroll_delta().y; dy != 0 && std::isfinite(dy)) scroll.second -= static_cast<float>(dy / scale);
        clamp_scroll();
        if (scroll.second != before) ctx.request_repaint();
    }
}

}  // namespace

void show_sheet_grid(toolkit::Ui& region, GridViewState& view, Engine& engine, std::pair<float, float>& scroll,
                     const UiPalette& palette, const std::function<double()>& now_ms,
                     const CellDecorationProvider* decorations) {
    const double t0 = now_ms();
    toolkit::Context& ctx = region.ctx();
    const Rect room = region.max_rect();
    OpenWorkbook* doc = engine.active_document();
    const bool rtl = doc && doc->workbook && doc->workbook->active_sheet < doc->workbook->sheets.size() &&
                     doc->workbook->sheets[doc->workbook->active_sheet]->right_to_left;
    const double strip = std::min(14.0, room.width);
    const Rect strip_rect = rtl ? Rect{room.x, room.y, strip, room.height}
                                : Rect{room.right() - strip, room.y, strip, room.height};
    const Rect grid = rtl ? Rect{room.x + strip, room.y, room.width - strip, room.height}
                          : Rect{room.x, room.y, room.width - strip, room.height};
    toolkit::Response response = region.allocate_rect(grid, toolkit::Sense::click_and_drag().without_keys());
    // The cells read Tab themselves (it moves the active cell), as a field
    // locked to its Tab does: with the focus on them since a click, the
    // walk along the window's controls does not take it. Reached by that
    // walk (the focus drawn), they are one of its stops and Tab goes on.
    if (toolkit::Memory& memory = ctx.memory(); response.has_focus() && !ctx.focus_visible())
        memory.focus_lock = response.id;
    else if (memory.focus_lock == response.id) memory.focus_lock.reset();
    // The cells as one control, named by their sheet, the active cell its value.
    if (doc && doc->workbook && doc->workbook->active_sheet < doc->workbook->sheets.size()) {
        toolkit::WidgetInfo info{toolkit::WidgetType::Grid, doc->workbook->sheets[doc->workbook->active_sheet]->name};
        info.value = cell_ref_to_a1(doc->selection.active_cell);
        response.widget_info(std::move(info));
    } else {
        response.widget_info({toolkit::WidgetType::Grid, "Cells"});
    }
    view.grid_rect = grid;
    // A workbook still being read shows only its first screen: scrolling
    // past it would show rows not read yet as empty. The wheel, or a press
    // on the cells or the scroll bar, waits for the whole read first, as a
    // command does (not for the calculation after it).
    if (doc && doc->reading_whole()) {
        const toolkit::InputState& in = ctx.input();
        const Point wheel = in.smooth_scroll_delta();
        const bool over = in.hover_pos() && room.contains(*in.hover_pos());
        if (over && (wheel.x != 0 || wheel.y != 0 || in.any_pressed())) {
            engine.settle_open_recalcs(OpenSettle::WholeRead);
            doc = engine.active_document();
            ctx.request_repaint();
        }
    }
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) return;
    // The frame reads its own reference: a command run below may replace the workbook.
    const std::shared_ptr<const Workbook> book = doc->workbook;
    const std::uint32_t sheet_index = static_cast<std::uint32_t>(book->active_sheet);
    const Sheet& sheet = *book->sheets[sheet_index];
    const Selection selection = doc->selection;

    // Wheel and zoom, while the pointer is over the grid.
    const toolkit::InputState& input = ctx.input();
    float scale = grid_zoom_factor(sheet.zoom) * 0.8f;
    if (response.hovered() && !take_zoom_input(view.zoom, ctx, doc->doc_id, sheet_index, sheet.zoom)) {
        Point d = input.smooth_scroll_delta();
        if (d.x != 0 || d.y != 0) {
            if (rtl) d.x = -d.x;
            if (std::isfinite(d.x)) scroll.first -= static_cast<float>(d.x / scale);
            if (std::isfinite(d.y)) scroll.second -= static_cast<float>(d.y / scale);
        }
    }
    // A one-finger touch drag pans the sheet instead of selecting; its
    // frames give the grid's own interaction nothing.
    if (response.drag_started() && input.touch_active()) view.touch_pan = true;
    bool panned = false;
    if (view.touch_pan) {
        if (response.dragged() && !input.multi_touch()) {
            Point d = response.drag_delta();
            if (rtl) d.x = -d.x;
            if (std::isfinite(d.x)) scroll.first -= static_cast<float>(d.x / scale);
            if (std::isfinite(d.y)) scroll.second -= static_cast<float>(d.y / scale);
            ctx.request_repaint();
        }
        panned = response.dragged() || response.drag_stopped();
        if (!response.dragged()) view.touch_pan = false;
    }
    // The zoom moves toward the gesture's target: most of the way in 0.1 s
    // when animating, else at once.
    if (ZoomGesture g = load_zoom_gesture(view.zoom, doc->doc_id, sheet_index, sheet.zoom); g.pending) {
        const double dt = input.stable_dt();
        const std::uint16_t next = view.animations && dt > 0
                                       ? zoom_toward(g.current, g.target, 1 - std::pow(0.1, std::min(dt, 0.1) / 0.1))
                                       : g.target;
        execute_grid_command(view, engine, "view.zoom", Json{{"percent", next}});
        g.current = next;
        g.pending = next != g.target;
        view.zoom = g;
        ctx.request_repaint();
    }
    // A zoom command may have replaced the sheet: read the shown one again.
    doc = engine.active_document();
    const std::shared_ptr<const Workbook> shown = doc && doc->workbook ? doc->workbook : book;
    const Sheet& s = shown->active_sheet < shown->sheets.size() ? *shown->sheets[shown->active_sheet] : sheet;
    scale = grid_zoom_factor(s.zoom) * 0.8f;

    static const SharedSheet kNoSheet;
    const SharedSheet& shown_sheet = shown->active_sheet < shown->sheets.size() ? shown->sheets[shown->active_sheet] : kNoSheet;
    const GridLines lines = shown_sheet ? grid_lines_for(view.lines, shown_sheet) : grid_lines(s);
    const std::shared_ptr<const LineOffsets>& rows = lines.rows;
    const std::shared_ptr<const LineOffsets>& cols = lines.columns;
    const std::uint32_t frozen_rows = s.freeze ? std::min(s.freeze->first, kGridRows - 1) : 0;
    const std::uint32_t frozen_cols = s.freeze ? std::min(s.freeze->second, kGridColumns - 1) : 0;
    // Named values, not a structured binding: the lambda below captures them.
    const std::pair<float, float> limits = grid_scroll_limits(s, grid, lines, frozen_rows, frozen_cols);
    const float max_x = limits.first, max_y = limits.second;
    const auto clamp_scroll = [&] { clamp_grid_scroll(scroll, max_x, max_y); };
    const std::uint64_t doc_id = doc ? doc->doc_id : 0;
    const auto sheet_id = static_cast<std::uint32_t>(shown->active_sheet);
    carry_scroll_across_freeze(view.last_freeze, FreezeMark{doc_id, sheet_id, frozen_rows, frozen_cols, 0, 0}, lines, scroll);
    clamp_scroll();
    GridLayout layout = grid_metrics_for_zoom(s, grid, scroll.first, scroll.second, lines);

    // Revealing the active cell: just enough scrolling to show it, when asked
    // and whenever the active cell moved (a command, a key, a click).
    const ActiveCellMark mark{doc ? doc->doc_id : 0, static_cast<std::uint32_t>(shown->active_sheet), selection.active_cell};
    if (view.last_active && !(*view.last_active == mark)) view.reveal_active_cell = true;
    view.last_active = mark;
    if (view.reveal_active_cell) {
        view.reveal_active_cell = false;
        const CellRef a = view.reveal_moving_corner ? moving_corner(selection) : selection.active_cell;
        view.reveal_moving_corner = false;
        reveal_grid_cell(s, grid, lines, a, scroll, clamp_scroll, layout);
    }
    view.last_freeze = FreezeMark{doc_id, sheet_id, frozen_rows, frozen_cols, layout.first_frozen_row, layout.first_frozen_column};
    // A right-to-left sheet is laid out and painted left to right, then
    // mirrored about the grid's vertical centre line: shapes after painting,
    // pointer positions before hit tests.
    const double mirror_sum = grid.left() + grid.right();
    view.mirror_sum = s.right_to_left ? std::optional<double>(mirror_sum) : std::nullopt;
    view.shown_cells_rect = edges(layout.cell_area.x, layout.cell_area.y, grid.right(), grid.bottom());
    if (s.right_to_left)
        view.shown_cells_rect = edges(mirror_sum - grid.right(), layout.cell_area.y, mirror_sum - layout.cell_area.x, grid.bottom());
    view.layout_doc = doc ? doc->doc_id : 0;
    view.layout_sheet = static_cast<std::uint32_t>(shown->active_sheet);
    SheetAnswers& answers = sheet_answers_for(
        view.answers, SheetDataKey{view.layout_doc, view.layout_sheet, shown->sheets[view.layout_sheet].get()});

    const toolkit::Painter painter = region.painter().with_clip_rect(toolkit::intersect(region.clip_rect(), grid));
    const double cx = layout.cell_area.x, cy = layout.cell_area.y;
    const GridFrame frame{region, ctx,   input, response, view,  engine,     scroll, palette, doc,
                          shown,  s,     selection, grid, strip_rect, layout, rows,   cols,    scale,
                          cx,     cy,    mirror_sum, max_x, max_y, painter, answers};
    const auto shown_x = [&frame](Point p) { return frame.shown_x(p); };
    paint_grid(frame, decorations);
    if (panned) {
        show_vertical_scroll_bar(frame);
        view.last_layout = layout;
        view.grid_ms = now_ms() - t0;
        return;
    }

    GridPointer pointer;
    auto& [click_at, click_count, click_modifiers, list_button, drag_press, drag_on_list, to_ink, to_object] = pointer;
    // A click on a cell selects it (Shift extends from the anchor).
    // (The click's own origin: a press and its release may come in one frame.)
    if (response.clicked())
        for (const toolkit::Click& c : input.clicks())
            if (c.button == toolkit::PointerButton::Primary && grid.contains(c.origin)) {
                click_at = shown_x(c.origin);
                click_count = c.count;
                click_modifiers = c.modifiers;
            }
    take_outline_and_header_reference(frame, pointer);
    // A press on the active cell's list button opens the list whether it
    // ends as a click or starts a drag: a drag from it starts nothing else
    // (no fill, no move, no range selected).
    list_button =
        view.cell_editor_open ? std::nullopt
                              : validation_dropdown_rect(s, layout, selection.active_cell.row, selection.active_cell.col);
    if (response.drag_started())
        if (const auto origin = input.press_origin()) drag_press = shown_x(*origin);
    drag_on_list = drag_press && list_button && list_button->contains(*drag_press);
    take_grid_drags(frame, pointer);
    show_pointer_feedback(frame);
    take_header_selection(frame, pointer);
    take_object_and_popup_clicks(frame, pointer);
    take_cell_drags(frame, pointer);
    if (click_at)
        if (const auto at = click_at; point_in_cells_area(layout, *at)) {
            const CellRef cell = cell_at_point(layout, *at);
            if (view.cell_click && view.cell_click(cell, click_count, input.modifiers())) {
                ctx.request_repaint();
                view.last_layout = layout;
                view.grid_ms = now_ms() - t0;
                return;
            }
            select_pressed_cell(view, engine, cell, click_modifiers);
            plain_cell_click(view, *shown, s, layout, cell, *at, click_modifiers);
            ctx.request_repaint();
        }

    show_vertical_scroll_bar(frame);
    view.last_layout = layout;
    view.grid_ms = now_ms() - t0;
}

toolkit::Id grid_popup_id(GridPopupRequest::Kind kind) {
    using Kind = GridPopupRequest::Kind;
    switch (kind) {
        case Kind::Filter: return toolkit::Id::make("filter_menu");
        case Kind::CellMenu: return toolkit::Id::make("cell_context");
        case Kind::ValidationList: return toolkit::Id::make("dv_list");
        case Kind::ColumnMenu:
        case Kind::RowMenu: return toolkit::Id::make("header_menu");
    }
    return toolkit::Id::make("cell_context");
}

const char* grid_popup_kind_name(GridPopupRequest::Kind kind) {
    using Kind = GridPopupRequest::Kind;
    switch (kind) {
        case Kind::Filter: return "filter";
        case Kind::CellMenu: return "cell";
        case Kind::ColumnMenu: return "columns";
        case Kind::RowMenu: return "rows";
        case Kind::ValidationList: return "list";
    }
    return "cell";
}

std::optional<toolkit::Point> cell_screen_center(const GridViewState& view, const Engine& engine, CellRef cell) {
    const OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || !view.last_layout) return std::nullopt;
    const Workbook& wb = *doc->workbook;
    if (wb.active_sheet >= wb.sheets.size()) return std::nullopt;
    if (view.layout_doc != doc->doc_id || view.layout_sheet != wb.active_sheet) return std::nullopt;
    const Rect r = cell_screen_rect(*view.last_layout, *wb.sheets[wb.active_sheet], cell.row, cell.col);
    const Point centre{(r.left() + r.right()) * 0.5, (r.top() + r.bottom()) * 0.5};
    return view.mirror_sum ? Point{*view.mirror_sum - centre.x, centre.y} : centre;
}

bool cell_center_in_view(const GridViewState& view, const Engine& engine, CellRef cell) {
    if (!cell_screen_center(view, engine, cell)) return false;
    const GridLayout& layout = *view.last_layout;
    const Workbook& wb = *engine.active_document()->workbook;
    const Rect r = cell_screen_rect(layout, *wb.sheets[wb.active_sheet], cell.row, cell.col);
    const Point centre{(r.left() + r.right()) * 0.5, (r.top() + r.bottom()) * 0.5};
    const Rect& area = layout.cell_area;
    const double left = area.left() + (cell.col < layout.frozen_columns ? 0.0 : layout.frozen_width);
    const double top = area.top() + (cell.row < layout.frozen_rows ? 0.0 : layout.frozen_height);
    return centre.x >= left && centre.x < area.right() && centre.y >= top && centre.y < area.bottom();
}

}  // namespace kg::sheet::ui
