/*
 * Shows a table of which only the visible cells are asked for and painted, with a selection moved
 * by clicks and keys. Each frame first resolves a click against the view stored last frame, then
 * applies the keys, then lets the scroll area reveal the chosen cell and call back to paint. The
 * callback records where the shown rows and columns landed, and the title strips painted
 * afterwards reuse those positions to stay in line with the cells. The new view is stored for the
 * next frame's click and page size.
 */
#include "toolkit/core/virtual_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kg::toolkit {
namespace {

constexpr double kCellPadding = 4;

// The index `n` shown items on from `i` (items of size 0 are skipped), at
// most to the first or last item.
std::uint64_t step_items(const SizeTable& t, std::uint64_t i, bool forward, std::uint64_t n) {
    // The bound is tested before each move, so the index never wraps below 0 or passes the end.
    // With sizes 20, 0, 0, 20, one step forward from 0 lands on 3; with sizes 20, 0 it stays on 0,
    // because no shown item follows.
    for (; n > 0; --n) {
        std::uint64_t j = i;
        do {
            if (forward ? j + 1 >= t.count() : j == 0) return i;
            j = forward ? j + 1 : j - 1;
        } while (!(t.size(j) > 0));
        i = j;
    }
    return i;
}

// The selection after the frame's keys; true when a key moved it.
bool move_by_keys(const InputState& input, const SizeTable& rows, const SizeTable& cols, std::uint64_t page,
                  std::optional<CellIndex>& selected) {
    // Both tables must have at least one item, or the unsigned subtraction wraps; the caller
    // checks this before the call.
    const std::uint64_t last_row = rows.count() - 1, last_col = cols.count() - 1;
    // Without a selection the keys start from the first cell, and a selection past the end of a
    // table is pulled back to its last item before it moves.
    CellIndex c = selected.value_or(CellIndex{});
    c.row = std::min(c.row, last_row);
    c.col = std::min(c.col, last_col);
    bool moved = false;
    for (const Event& e : input.events()) {
        const auto* k = std::get_if<KeyEvent>(&e);
        if (!k || !k->pressed) continue;
        const bool ctrl = k->modifiers.ctrl || k->modifiers.command;
        const CellIndex before = c;
        switch (k->key) {
            case Key::ArrowDown: c.row = ctrl ? last_row : step_items(rows, c.row, true, 1); break;
            case Key::ArrowUp: c.row = ctrl ? 0 : step_items(rows, c.row, false, 1); break;
            case Key::ArrowRight: c.col = ctrl ? last_col : step_items(cols, c.col, true, 1); break;
            case Key::ArrowLeft: c.col = ctrl ? 0 : step_items(cols, c.col, false, 1); break;
            case Key::PageDown: c.row = step_items(rows, c.row, true, page); break;
            case Key::PageUp: c.row = step_items(rows, c.row, false, page); break;
            case Key::Home: c = ctrl ? CellIndex{0, 0} : CellIndex{c.row, 0}; break;
            case Key::End: c = ctrl ? CellIndex{last_row, last_col} : CellIndex{c.row, last_col}; break;
            // This continues the event loop and so skips the test below; otherwise an unrelated
            // key would select the first cell when nothing is selected.
            default: continue;
        }
        // With nothing selected, a key that cannot move still counts, so ArrowUp on a fresh table
        // selects the first cell.
        moved = moved || !(c == before) || !selected;
    }
    if (moved) selected = c;
    return moved;
}

// A picture fitted into a rectangle with its proportions kept, centred.
Rect fit_picture(const Image& image, Rect cell) {
    // Guards the divisions below; the caller paints nothing for an empty rectangle.
    if (image.width <= 0 || image.height <= 0) return {};
    // The smaller ratio makes both sides fit: a 200 by 100 picture in a 50 by 50 cell is scaled by
    // 0.25 to 50 by 25.
    const double scale = std::min(cell.width / image.width, cell.height / image.height);
    const Size s{image.width * scale, image.height * scale};
    return Align2::center_center().align_size_within(cell, s);
}

}  // namespace

VirtualTableResponse VirtualTable::show(Ui& ui, std::optional<CellIndex>& selected, const CellSource& cell) const {
    const Id id = ui.make_persistent_id(salt_);
    const Id cells_id = id.with("cells");
    const Visuals& v = ui.visuals();
    const FontRequest body = ui.style().font(TextStyle::Body);
    FontRequest head = body;
    head.weight = 700;
    // One line height, measured once, centres the text of cells and titles vertically.
    const double line_h = ui.ctx().layout_text(" ", body)->size().height;

    const Rect avail = ui.available_rect_before_wrap();
    const Size outer = size_.value_or(Size{avail.width, avail.height});
    const Rect all{avail.x, avail.y, std::max(0.0, outer.width), std::max(0.0, outer.height)};
    // A height of 0 when there is no title function also keeps that function from being called
    // further down. The same holds for the width of the row titles.
    const double head_h = column_titles_ ? std::max(0.0, header_height_.value_or(rows_->default_size())) : 0.0;
    const double side_w = row_titles_ ? std::max(0.0, row_header_width_) : 0.0;
    const Rect cells_area{all.x + side_w, all.y + head_h, std::max(0.0, all.width - side_w),
                          std::max(0.0, all.height - head_h)};

    // The cells take clicks where they were last frame (what the pointer was
    // aimed at), before the keys of the frame and before the area scrolls.
    VirtualTableResponse out;
    // Absent on the first frame, when the whole cell area takes the pointer and no click is turned
    // into a cell.
    const auto last = ui.ctx().data().get_temp<ScrollView>(id);
    Ui holder = ui.child_ui(cells_area, Layout::top_down(Align::Min));
    Response cells = holder.interact(last ? last->viewport : cells_area, cells_id, Sense::clickable().without_keys());
    bool changed = false;
    if (last && cells.clicked_by(PointerButton::Primary) && !ui.input().clicks().empty()) {
        // The last view's offset undoes the scrolling the user saw: with the viewport at y 100 and
        // offset 500, a click at y 130 is content y 530, which is row 26 when rows are 20 high.
        const Point at = last->to_content(ui.input().clicks().back().origin);
        // A click on the empty space past the last row or column selects nothing.
        if (at.x >= 0 && at.y >= 0 && at.x < last->content.width && at.y < last->content.height) {
            out.clicked = CellIndex{rows_->index_at(at.y), cols_->index_at(at.x)};
            // A click on the cell already selected is still reported as clicked, but not as a
            // change.
            if (!(selected == out.clicked)) changed = true;
            selected = out.clicked;
        }
    }

    // Keys move the selection while the cells have the focus; the area then
    // scrolls to show it.
    std::optional<CellIndex> show_cell = reveal_;
    const bool any_cells = rows_->count() > 0 && cols_->count() > 0;
    if (any_cells && cells.has_focus()) {
        // A page is one row less than was shown last frame, so a row of context stays in view: 10
        // shown rows move by 9. It is at least 1.
        const std::uint64_t visible = last ? last->rows.size() : 1;
        if (move_by_keys(ui.input(), *rows_, *cols_, std::max<std::uint64_t>(1, visible > 1 ? visible - 1 : 1),
                         selected)) {
            changed = true;
            // A key move takes the place of the cell the caller asked to reveal.
            show_cell = selected;
        }
    }
    if (selected && !any_cells) selected.reset();

    VirtualScrollArea area(salt_);
    area.id(id.with("scroll")).size({cells_area.width, cells_area.height}).rows(*rows_).cols(*cols_);
    if (show_cell && any_cells) {
        // An index past the end reveals the last row or column instead of reading outside the
        // tables.
        const std::uint64_t r = std::min(show_cell->row, rows_->count() - 1);
        const std::uint64_t c = std::min(show_cell->col, cols_->count() - 1);
        area.reveal({cols_->position(c), rows_->position(r), cols_->size(c), rows_->size(r)});
    }

    // Positions on screen of the shown rows and columns, and their sizes.
    std::vector<double> xs, ws, ys, hs;
    // The callback runs inside this call and fills the four vectors by reference, so they are
    // ready for the titles below. Entry i belongs to item first + i of its range; items of size 0
    // keep their entry, so that the indexes stay matched.
    const VirtualScrollArea::Output scrolled = area.show(holder, [&](Ui& content, const ScrollView& view) {
        for (std::uint64_t c = view.cols.first; c < view.cols.last; ++c) {
            xs.push_back(view.to_screen({cols_->position(c), 0}).x);
            ws.push_back(cols_->size(c));
        }
        for (std::uint64_t row = view.rows.first; row < view.rows.last; ++row) {
            ys.push_back(view.to_screen({0, rows_->position(row)}).y);
            hs.push_back(rows_->size(row));
        }
        const Painter p = content.painter();
        const Rect vp = view.viewport;
        // The background ends with the last column or row when the content is smaller than the
        // viewport: three columns of 50 in a viewport of 400 paint 150.
        const double right = xs.empty() ? vp.x : std::min(vp.right(), xs.back() + ws.back());
        const double bottom = ys.empty() ? vp.y : std::min(vp.bottom(), ys.back() + hs.back());
        p.rect_filled({vp.x, vp.y, right - vp.x, bottom - vp.y}, 0, v.extreme_bg_color);
        for (std::size_t i = 0; i < ys.size(); ++i) {
            if (!(hs[i] > 0)) continue;
            const std::uint64_t row = view.rows.first + i;
            // Parity comes from the row's index in the table, not its place on screen, so the
            // stripes travel with the rows.
            if (striped_ && row % 2 == 1) p.rect_filled({vp.x, ys[i], right - vp.x, hs[i]}, 0, v.faint_bg_color);
            for (std::size_t j = 0; j < xs.size(); ++j) {
                if (!(ws[j] > 0)) continue;
                const Rect box{xs[j], ys[i], ws[j], hs[i]};
                // Called each frame for each shown cell of nonzero size, so a slow source slows
                // every frame. Its fill, picture and text are painted in that order, the text on
                // top.
                TableCell made = cell(row, view.cols.first + j);
                if (made.fill) p.rect_filled(box, 0, *made.fill);
                if (made.image) {
                    const Rect pic = fit_picture(*made.image, box.inflated(-1));
                    if (!pic.empty()) p.add(TextureShape{std::move(made.image), pic, 1});
                }
                if (made.text.empty()) continue;
                const Rect text_box{box.x + kCellPadding, box.y, std::max(0.0, box.width - 2 * kCellPadding), box.height};
                double x = text_box.x;
                // Only centred and end-aligned text has to be measured. Text wider than its box
                // gives a negative shift: 60 points in a box of 40, aligned to the end, starts 20
                // points further left and so shows its end.
                if (made.align != Align::Min) {
                    const double w = ui.ctx().layout_text(made.text, body)->size().width;
                    x += (text_box.width - w) * (made.align == Align::Center ? 0.5 : 1.0);
                }
                // Cuts long text at the cell's padding and at the viewport, so it does not run
                // into the next cell or the titles.
                const Rect clip = intersect(text_box, vp);
                if (clip.empty()) continue;
                p.add(TextShape{std::move(made.text), body, {}, {x, box.y + (box.height - line_h) / 2},
                                made.color.value_or(v.text_color()), 0, clip});
            }
        }
        // Drawn after all cells, since their fills would cover the lines.
        if (grid_lines_) {
            const StrokeStyle line = v.noninteractive.bg_stroke;
            for (std::size_t i = 0; i < ys.size(); ++i)
                if (hs[i] > 0) p.line_segment({vp.x, ys[i] + hs[i] - 0.5}, {right, ys[i] + hs[i] - 0.5}, line);
            for (std::size_t j = 0; j < xs.size(); ++j)
                if (ws[j] > 0) p.line_segment({xs[j] + ws[j] - 0.5, vp.y}, {xs[j] + ws[j] - 0.5, bottom}, line);
        }
        // The range test must come before the subtractions below: they are unsigned, and a
        // selected cell scrolled out of view would index outside the vectors.
        if (selected && view.rows.first <= selected->row && selected->row < view.rows.last &&
            view.cols.first <= selected->col && selected->col < view.cols.last) {
            const std::size_t i = selected->row - view.rows.first, j = selected->col - view.cols.first;
            RectShape mark;
            mark.rect = {xs[j] - 0.5, ys[i] - 0.5, ws[j] + 1, hs[i] + 1};
            mark.stroke = StrokeStyle{2, v.selection_stroke.color}.stroke(StrokePosition::Inside);
            p.add(std::move(mark));
        }
        WidgetInfo info{WidgetType::Table, salt_, ui.is_enabled()};
        // Counted from 1 here, so row index 0 reads as row 1.
        if (selected)
            info.value = "row " + std::to_string(selected->row + 1) + ", column " + std::to_string(selected->col + 1);
        cells.widget_info(std::move(info));
    });
    out.response = cells;
    out.view = scrolled.view;
    ui.ctx().data().insert_temp<ScrollView>(id, out.view);

    // The titles, scrolled with the cells; the chosen cell's row and column
    // are marked in them.
    const Painter p = ui.painter();
    const ScrollView& view = out.view;
    const StrokeStyle line = v.noninteractive.bg_stroke;
    if (head_h > 0) {
        // As wide as the viewport and not the cell area, so the titles stop where a vertical bar
        // begins. The clip cuts the title of a half scrolled column at the strip's edge.
        const Rect strip{cells_area.x, all.y, view.viewport.width, head_h};
        const Painter hp = p.with_clip_rect(strip);
        hp.rect_filled(strip, 0, v.faint_bg_color);
        for (std::size_t j = 0; j < xs.size(); ++j) {
            const std::uint64_t c = view.cols.first + j;
            const Rect box{xs[j], strip.y, ws[j], head_h};
            if (!(ws[j] > 0)) continue;
            if (selected && selected->col == c) hp.rect_filled(box, 0, v.selection_bg);
            const std::string title = column_titles_(c);
            if (!title.empty()) {
                const Rect clip = intersect(box, strip);
                const double w = ui.ctx().layout_text(title, head)->size().width;
                // A title wider than its column spills evenly to both sides before the clip cuts
                // it.
                hp.add(TextShape{title, head, {}, {box.x + (box.width - w) / 2, box.y + (head_h - line_h) / 2},
                                 v.text_color(), 0, clip});
            }
            hp.line_segment({box.right() - 0.5, strip.y}, {box.right() - 0.5, strip.bottom()}, line);
        }
        // Starts at the table's left edge, so the line also closes the corner above the row
        // titles.
        p.line_segment({all.x, strip.bottom() - 0.5}, {strip.right(), strip.bottom() - 0.5}, line);
    }
    if (side_w > 0) {
        const Rect strip{all.x, cells_area.y, side_w, view.viewport.height};
        const Painter sp = p.with_clip_rect(strip);
        sp.rect_filled(strip, 0, v.faint_bg_color);
        for (std::size_t i = 0; i < ys.size(); ++i) {
            const std::uint64_t r = view.rows.first + i;
            const Rect box{strip.x, ys[i], side_w, hs[i]};
            if (!(hs[i] > 0)) continue;
            if (selected && selected->row == r) sp.rect_filled(box, 0, v.selection_bg);
            const std::string title = row_titles_(r);
            if (!title.empty()) {
                const double w = ui.ctx().layout_text(title, body)->size().width;
                // Row titles end at the padding, which lines up numbers of different lengths on
                // their last digit.
                sp.add(TextShape{title, body, {}, {box.right() - kCellPadding - w, box.y + (box.height - line_h) / 2},
                                 v.text_color(), 0, intersect(box, strip)});
            }
            sp.line_segment({strip.x, box.bottom() - 0.5}, {strip.right(), box.bottom() - 0.5}, line);
        }
        p.line_segment({strip.right() - 0.5, all.y}, {strip.right() - 0.5, strip.bottom()}, line);
    }
    ui.allocate_rect(all, Sense::hover());
    // Marked last, because the response was assigned from the cells' own above and an earlier mark
    // on it would have been overwritten.
    if (changed) out.response.mark_changed();
    return out;
}

}  // namespace kg::toolkit
