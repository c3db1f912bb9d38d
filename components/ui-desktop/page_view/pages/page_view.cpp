#include "components/ui-desktop/page_view/pages/page_view.h"

#include <algorithm>
#include <cmath>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/grid/cell_painting.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/page_view/pages/header_footer_edit.h"
#include "components/ui-desktop/page_view/pages/page_rulers.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/paint/paint_list.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Rect;

// The grid layout that puts a page's first cell at its printable area's
// top-left corner at the view's scale.
GridLayout page_grid_layout(const PageView& view, const PageSpan& rows, const PageSpan& cols, Rect printable,
                            bool right_to_left) {
    GridLayout g;
    g.row_offsets = view.layout->rows;
    g.column_offsets = view.layout->columns;
    g.viewport = printable;
    g.cell_area = printable;
    g.scroll_x = static_cast<float>(g.column_offsets->offset_of(cols.first));
    g.scroll_y = static_cast<float>(g.row_offsets->offset_of(rows.first));
    g.scale = static_cast<float>(view.scale);
    g.right_to_left = right_to_left;
    return g;
}

// The cell nearest a laid-out point: of the page under it, else of the
// nearest page (half a gap each side); in a margin, the page's edge cell.
CellRef nearest_page_cell(const PageView& view, toolkit::Point at) {
    const PageLayout& l = view.layout->pages;
    const toolkit::Point p = page_view_to_layout(view, at);
    return {page_row_at_y(l, p.y), page_column_at_x(l, p.x)};
}

// The pointer on the pages' cells: a press or click on a page's printed
// cells (its content box, up to its last row and column) selects the cell
// (Shift extends the selection from its anchor) and no object;
// a drag from there extends the selection to the cell nearest the pointer,
// across the gaps and onto the next pages, scrolling while the pointer
// nears an edge.
void page_cells_pointer(SpreadsheetUi& ui, toolkit::Context& ctx, const toolkit::Response& pages, const PageView& view,
                        std::pair<double, double>& scroll) {
    std::optional<CellRef>& drag = ui.page_view.selecting;
    if (!view.layout || ui.page_view.edit) return drag.reset();
    const toolkit::InputState& input = ctx.input();
    const auto select_at = [&](toolkit::Point shown, bool shift) -> std::optional<CellRef> {
        const toolkit::Point at = laid_out_point(view, shown);
        const toolkit::Point laid = page_view_to_layout(view, at);
        if (!view.rect.contains(at) || !point_in_page_content(view.layout->pages, laid.x, laid.y)) return std::nullopt;
        const CellRef cell = nearest_page_cell(view, at);
        ui.selected_object.reset();  // as a press on the grid's cells does
        if (shift) extend_selection_to(ui, cell);
        else run_ui_command(ui, "selection.set", Json{{"cell", cell_ref_to_a1(cell)}});
        return cell;
    };
    if (pages.drag_started())
        if (const auto origin = input.press_origin()) drag = select_at(*origin, input.modifiers().shift);
    if (drag) {
        if (const auto pos = input.hover_pos()) {
            const toolkit::Point at = laid_out_point(view, *pos);
            if (const CellRef cell = nearest_page_cell(view, at); !(cell == *drag)) {
                extend_selection_to(ui, cell);
                *drag = cell;
            }
            const Rect& r = view.rect;
            const double dx = at.x > r.right() - 24 ? 30 : at.x < r.x + 12 ? -30 : 0;
            const double dy = at.y > r.bottom() - 24 ? 20 : at.y < r.y + 12 ? -20 : 0;
            if (pages.dragged() && (dx != 0 || dy != 0)) {
                scroll.first = std::max(0.0, scroll.first + dx / view.scale);
                scroll.second = std::max(0.0, scroll.second + dy / view.scale);
                ctx.request_repaint();
            }
        }
        if (!pages.dragged()) drag.reset();
        return;
    }
    if (pages.clicked())
        for (const toolkit::Click& c : input.clicks())
            if (c.button == toolkit::PointerButton::Primary && select_at(c.origin, c.modifiers.shift)) break;
    // A secondary click on a page's cells opens the cells' menu, as on the
    // grid: a cell outside the selection is selected first.
    if (pages.secondary_clicked())
        for (const toolkit::Click& c : input.clicks()) {
            if (c.button != toolkit::PointerButton::Secondary) continue;
            const toolkit::Point at = laid_out_point(view, c.origin);
            const toolkit::Point laid = page_view_to_layout(view, at);
            if (!view.rect.contains(at) || !point_in_page_content(view.layout->pages, laid.x, laid.y)) continue;
            const CellRef cell = nearest_page_cell(view, at);
            const OpenWorkbook* doc = ui.engine.active_document();
            const bool inside = doc && std::any_of(doc->selection.ranges.begin(), doc->selection.ranges.end(),
                                                   [&](const RangeRef& r) { return r.contains(cell); });
            if (!inside) select_at(c.origin, false);
            ui.grid.popup_request = GridPopupRequest{GridPopupRequest::Kind::CellMenu, cell, c.origin, {}};
            ui.grid.popup_request_shown = false;
            ctx.request_repaint();
            break;
        }
}

}  // namespace

std::vector<PaintedPageArea> page_view_placeholders(SpreadsheetUi& ui, const toolkit::Painter& painter,
                                                    const PageView& view, const Workbook& workbook,
                                                    std::uint32_t sheet, const UiPalette& palette) {
    std::vector<PaintedPageArea> out;
    const toolkit::Painter p = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), view.rect));
    p.rect_filled(view.rect, 0, palette.border_muted);
    if (!view.layout || sheet >= workbook.sheet_count()) return out;
    const PageLayout& l = view.layout->pages;
    const Sheet& s = workbook.sheet(sheet);
    const PageRange pages = page_view_visible_pages(view);
    std::size_t visited = 0, painted = 0;
    const toolkit::Color faded{palette.paper.r, palette.paper.g, palette.paper.b, palette.paper.a * 0.75f};
    const double prompt_size = std::clamp(view.scale * 14 / 0.8, 8.0, 22.0);
    const std::string prompt(translate(ui.ui_state.language, "Click to add data"));
    const OpenWorkbook* doc = ui.engine.active_document();
    const std::optional<CellRef> active = doc ? std::optional<CellRef>(doc->selection.active_cell) : std::nullopt;
    // The rules' figures and covers are this frame's: the sheet shown and
    // its cells may have changed since the last.
    ui.page_view.conditional_formats = {};
    ui.page_view.conditional_formats.kept = &ui.page_view.cond_format_covers;
    if (doc != nullptr && doc->workbook.get() == &workbook) cf_keep_values_for(ui.page_view.cond_format_covers, doc->workbook);
    for (std::uint32_t r = pages.first_row; r <= pages.last_row; ++r)
        for (std::uint32_t c = pages.first_col; c <= pages.last_col && visited < 2000; ++c, ++visited) {
            const Rect page = page_view_to_screen(view, page_layout_rect(l, r, c));
            if (!rects_meet(page, view.rect)) continue;
            p.rect_filled({page.x + 1.5, page.y + 2, page.width, page.height}, 0, palette.popup_shadow);
            p.rect_filled(page, 0, palette.paper);
            if (r >= l.row_spans.size() || c >= l.col_spans.size()) continue;
            const Rect layout_page = page_layout_rect(l, r, c);
            const Rect printable_layout{layout_page.x + l.margins[0], layout_page.y + l.margins[2],
                                        std::max(l.page_width - l.margins[0] - l.margins[1], 1.0),
                                        std::max(l.page_height - l.margins[2] - l.margins[3], 1.0)};
            const Rect printable = page_view_to_screen(view, printable_layout);
            const Rect shown = toolkit::intersect(printable, view.rect);
            if (shown.empty()) continue;
            const PageSpan rows = l.row_spans[r], cols = l.col_spans[c];
            const GridLayout g = page_grid_layout(view, rows, cols, printable, s.right_to_left);
            const std::uint32_t r0 = std::max(rows.first, row_at_y(g, static_cast<float>(shown.y)));
            const std::uint32_t r1 = std::min(rows.last, row_at_y(g, static_cast<float>(shown.bottom() - 0.5)));
            const std::uint32_t c0 = std::max(cols.first, column_at_x(g, static_cast<float>(shown.x)));
            const std::uint32_t c1 = std::min(cols.last, column_at_x(g, static_cast<float>(shown.right() - 0.5)));
            if (r0 <= r1 && c0 <= c1) out.push_back({r0, r1, c0, c1, shown, {}, {}});
            if (painted >= 96) continue;
            ++painted;
            if (r0 <= r1 && c0 <= c1) {
                // The cells keep to the printable area; their texts may reach
                // 3 points past it, never off the page or the view.
                const toolkit::Painter cells = p.with_clip_rect(toolkit::intersect(p.clip_rect(), shown));
                const Rect texts = toolkit::intersect(toolkit::intersect(shown.inflated(3), page), p.clip_rect());
                paint_cells(cells, g, workbook, sheet, ui.page_view.conditional_formats, r0, r1, c0, c1,
                            GridColors{palette.paper, palette.sheet_gridline, {}}, texts, ui.grid.formula_text);
                // The drawing objects where the page prints them: placed from
                // its first cell, cut at the edges of its block of cells
                // (slicers, a window's controls, do not print).
                const Rect block{printable.x, printable.y,
                                 (g.column_offsets->offset_of(cols.last + 1) - g.column_offsets->offset_of(cols.first)) * view.scale,
                                 (g.row_offsets->offset_of(rows.last + 1) - g.row_offsets->offset_of(rows.first)) * view.scale};
                const toolkit::Painter objects = cells.with_clip_rect(block);
                out.back().objects_clip = objects.clip_rect();
                if (!objects.clip_rect().empty())
                    out.back().objects = paint_sheet_objects(objects, g, workbook, sheet, std::nullopt, std::nullopt,
                                                             ui.grid.pictures, std::nullopt, palette, nullptr, false);
            }
            const bool numbered = r >= l.first_page_row && r <= l.last_page_row && c >= l.first_page_col && c <= l.last_page_col;
            if (!numbered) {
                p.rect_filled(shown, 0, faded);
                p.text({shown.x + shown.width / 2, shown.y + shown.height / 2}, toolkit::Align2::center_center(), prompt,
                       toolkit::FontRequest{"ui", prompt_size}, toolkit::Color::rgb(0x969696));
            }
            // The active cell outlined on the page that prints it.
            if (active && active->row >= rows.first && active->row <= rows.last && active->col >= cols.first &&
                active->col <= cols.last)
                p.with_clip_rect(toolkit::intersect(p.clip_rect(), shown))
                    .rect_stroke(cell_or_merge_rect(g, s, *active), 0, toolkit::StrokeStyle{2, palette.sheet_accent});
        }
    return out;
}

void show_page_view(SpreadsheetUi& ui, toolkit::Ui& region) {
    OpenWorkbook* doc = ui.engine.active_document();
    const Rect area = region.max_rect();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return;
    // Held for the frame: a command below may replace the document's book.
    const SharedWorkbook keep = doc->workbook;
    const Workbook& book = *keep;
    const auto sheet = static_cast<std::uint32_t>(book.active_sheet);
    const Sheet& s = book.sheet(sheet);
    toolkit::Context& ctx = region.ctx();
    const UiPalette palette = ui_palette(ctx);
    const bool metric = ui.ui_state.language != UiLanguage::En;

    PageView view;
    // The View tab's Ruler option hides the bands: the pages take the room.
    const double band = ui.engine.hide_ruler ? 0.0 : kRulerBand;
    view.rect = {area.x + band, area.y + band, std::max(area.width - band, 0.0), std::max(area.height - band, 0.0)};
    // Right to left: everything below is laid out left to right, then its
    // shapes are mirrored about the area's centre line (the vertical ruler
    // then stands at the right, the rulers count leftwards).
    if (s.right_to_left) view.mirror_sum = area.x + area.right();
    const toolkit::LayerId layer = region.painter().layer();
    const std::size_t first_shape = ctx.shape_count(layer);
    auto& scroll = ui.page_view.scroll[{doc->doc_id, sheet}];
    // The wheel over the pages (Shift sideways), in layout units.
    const toolkit::Response pages =
        region.interact(shown_rect(view, view.rect), toolkit::Id::make("page_view"), toolkit::Sense::click_and_drag().without_keys());
    auto layout = page_layout_for_view(ui.page_view.cache, *doc, sheet, view.rect.width, view.rect.height, scroll.first,
                                       scroll.second);
    view.scale = page_view_scale(layout ? layout->pages.scale : 1.0f, s.zoom);
    if (pages.contains_pointer()) {
        toolkit::Point wheel = ctx.input().smooth_scroll_delta();
        if (ctx.input().modifiers().shift && wheel.x == 0) std::swap(wheel.x, wheel.y);
        scroll.first = std::max(0.0, scroll.first - wheel.x / view.scale);
        scroll.second = std::max(0.0, scroll.second - wheel.y / view.scale);
    }
    // A new active cell (keys, commands) is brought into view, the pages
    // grown to reach it first.
    const CellRef active = doc->selection.active_cell;
    if (ui.page_view.shown_active != std::pair{doc->doc_id, active}) {
        ui.page_view.shown_active = std::pair{doc->doc_id, active};
        ensure_page_layout_covers(ui.page_view.cache, *doc, sheet, active);
        if (ui.page_view.cache.layout && ui.page_view.cache.key && ui.page_view.cache.key->sheet == sheet) {
            layout = ui.page_view.cache.layout;
            scroll = page_scroll_to_cell(ui.page_view.cache.layout->pages, s, active, view.rect.width / view.scale,
                                         view.rect.height / view.scale, scroll);
            layout = page_layout_for_view(ui.page_view.cache, *doc, sheet, view.rect.width, view.rect.height,
                                          scroll.first, scroll.second);
        }
    }
    view.scroll_x = scroll.first;
    view.scroll_y = scroll.second;
    view.layout = cached_page_layout(ui.page_view.margin_drag, book, sheet, std::move(layout));
    ui.page_view.view_rect = view.rect;
    ui.page_view.ruler_area = ui.engine.hide_ruler ? std::nullopt : std::optional<Rect>(area);
    ui.page_view.scale = view.scale;
    ui.page_view.shown_scroll = scroll;
    ui.page_view.shown_doc = doc->doc_id;
    ui.page_view.shown_sheet = sheet;
    ui.page_view.shown_layout = view.layout;
    ui.page_view.shown_mirror_sum = view.mirror_sum;

    const std::vector<PaintedPageArea> painted = page_view_placeholders(ui, region.painter(), view, book, sheet, palette);
    if (!ui.engine.hide_ruler) {
        paint_page_view_rulers(region.painter(), area, view, metric, palette);
        MarginRulerContext rulers{sheet, &s.print, metric, ui.ui_state.language,
                                  [&ui](std::string_view id, Json args) { run_ui_command(ui, id, std::move(args)); }};
        page_view_margin_rulers(region, area, view, ui.page_view.margin_drag, rulers);
    } else {
        ui.page_view.margin_drag.reset();
    }
    // Mirrored as the grid mirrors: each drawing object moved whole to its
    // mirrored place, everything else mirrored.
    const auto mirrored = [&] {
        if (!view.mirror_sum) return;
        std::size_t index = first_shape;
        ctx.change_shapes(layer, first_shape, [&](toolkit::Shape& shape) {
            const auto page = std::find_if(painted.begin(), painted.end(), [&](const PaintedPageArea& a) {
                return !a.objects.empty() && index >= a.objects.front().first && index < a.objects.back().end;
            });
            if (page != painted.end())
                show_right_to_left(shape, index, page->objects, *view.mirror_sum, page->objects_clip, ctx.fonts());
            else
                toolkit::mirror_horizontally(shape, *view.mirror_sum, ctx.fonts());
            ++index;
        });
    };
    // The commands above may have replaced the document's sheet.
    doc = ui.engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet != sheet) return mirrored();
    page_view_header_footer_frame(ui, region, view, sheet, pages.hovered() || pages.is_pointer_button_down_on());
    paint_page_headers_footers(ui, region.painter(), view, sheet, ctx.input().hover_pos());
    mirrored();
    page_cells_pointer(ui, ctx, pages, view, scroll);
}

}  // namespace kg::sheet::ui
