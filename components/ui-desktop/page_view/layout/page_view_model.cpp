/*
 * Builds the page layout of a sheet, caches it for the view, and converts between layout units and
 * screen positions. A layout covers a limited extent of rows and columns; it is paginated again
 * when the sheet's data changes or when the view or a chosen cell reaches beyond it. Scroll
 * offsets are in layout units, so screen sizes are divided by the scale before the two are added.
 * A margin drag gets its own preview layout, kept in the drag and not in the cache.
 */
#include "components/ui-desktop/page_view/layout/page_view_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "components/engine/cmd/support/geometry/pagination.h"

namespace kg::sheet::ui {
namespace {

std::uint32_t round_up(std::uint32_t v, std::uint32_t step) {
    // The sum is taken in 64 bits because it can pass the 32-bit range near the top; the result is
    // then capped. With a step of 512, 513 gives 1024, while 512 and 0 stay as they are.
    const std::uint64_t r = (std::uint64_t{v} + step - 1) / step * step;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(r, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

double page_view_scale(float print_scale, std::uint16_t zoom) {
    // Each factor is limited separately, so an ordinary number cannot bring the scale to zero and
    // callers can divide by it. A print scale of 1 at zoom 100 gives 0.8.
    const double s = std::clamp(static_cast<double>(print_scale), 0.1, 4.0);
    const double z = std::clamp(static_cast<double>(zoom) / 100.0, 0.1, 4.0);
    return std::max(s * z * 0.8, 0.001);
}

std::shared_ptr<const PageViewLayout> paginate_page_view(const Workbook& workbook, std::uint32_t sheet,
                                                         std::uint32_t min_rows, std::uint32_t min_columns) {
    if (sheet >= workbook.sheet_count()) return nullptr;
    std::optional<RangeRef> shown;
    // The minimums are counts, while the range holds zero-based last indexes. If only one is
    // given, the other is raised to 1: (600, 0) asks for rows 0 to 599 of column 0. With both at
    // zero, no extent is requested.
    if (min_rows > 0 || min_columns > 0)
        shown = RangeRef{{0, 0}, {std::clamp(min_rows, 1u, kSheetRows) - 1, std::clamp(min_columns, 1u, kSheetCols) - 1}};
    const auto pagination = paginate_sheet_for_view(workbook, sheet, shown);
    if (!pagination) return nullptr;
    auto out = std::make_shared<PageViewLayout>();
    out->pages = page_layout_from_pagination(workbook.sheet(sheet), *pagination);
    out->rows = std::make_shared<const LineOffsets>(out->pages.row_offsets);
    out->columns = std::make_shared<const LineOffsets>(out->pages.col_offsets);
    return out;
}

std::shared_ptr<const PageViewLayout> page_layout_for_view(PageLayoutCache& cache, const OpenWorkbook& doc,
                                                           std::uint32_t sheet, double visible_width,
                                                           double visible_height, double scroll_x, double scroll_y) {
    if (!doc.workbook || sheet >= doc.workbook->sheet_count()) return nullptr;
    const Workbook& book = *doc.workbook;
    // The key includes the address of the sheet object, so replacing that object makes the cached
    // layout stale even though document and sheet number are the same.
    const SheetDataKey key{doc.doc_id, sheet, book.sheets[sheet].get()};
    std::shared_ptr<const PageViewLayout> layout = cache.key == key ? cache.layout : nullptr;
    if (!layout) {
        // An edit of the same sheet keeps the extent the view had reached, so
        // that it is paginated once and not once more to grow again.
        std::uint32_t rows = 0, cols = 0;
        if (cache.key && cache.layout && cache.key->doc == key.doc && cache.key->sheet == key.sheet) {
            const PageLayout& old = cache.layout->pages;
            if (!old.row_spans.empty()) rows = old.row_spans.back().last + 1;
            if (!old.col_spans.empty()) cols = old.col_spans.back().last + 1;
        }
        layout = paginate_page_view(book, sheet, rows, cols);
        if (!layout) return nullptr;
        ++cache.paginations;
    }
    const double scale = page_view_scale(layout->pages.scale, book.sheet(sheet).zoom);
    // The cell at the lower right corner of the visible area tells how far the layout has to
    // reach. A width of 800 at scale 0.8 spans 1000 layout units, to which the scroll is added.
    const PageCell corner = cell_extent_at_point(book.sheet(sheet), visible_width / scale + scroll_x,
                                                 visible_height / scale + scroll_y);
    if (!cell_in_pages(layout->pages, corner.row, corner.col)) {
        // If the larger pagination fails, the layout already at hand is kept and returned.
        if (auto grown = paginate_page_view(book, sheet, round_up(corner.row, 512), round_up(corner.col, 32))) {
            layout = std::move(grown);
            ++cache.paginations;
        }
    }
    cache.key = key;
    cache.layout = layout;
    return layout;
}

void ensure_page_layout_covers(PageLayoutCache& cache, const OpenWorkbook& doc, std::uint32_t sheet, CellRef cell) {
    if (!doc.workbook || sheet >= doc.workbook->sheet_count()) return;
    const SheetDataKey key{doc.doc_id, sheet, doc.workbook->sheets[sheet].get()};
    const bool same = cache.key == key && cache.layout;
    if (same && cell_in_pages(cache.layout->pages, cell.row, cell.col)) return;
    // Index plus one gives a count; 64 bits keep these sums and the margin added below from
    // wrapping. The extent already reached is taken in as well, so that covering a far column does
    // not shrink the rows.
    std::uint64_t rows = std::uint64_t{cell.row} + 1, cols = std::uint64_t{cell.col} + 1;
    if (same && !cache.layout->pages.row_spans.empty())
        rows = std::max<std::uint64_t>(rows, cache.layout->pages.row_spans.back().last + 1ull);
    if (same && !cache.layout->pages.col_spans.empty())
        cols = std::max<std::uint64_t>(cols, cache.layout->pages.col_spans.back().last + 1ull);
    const auto limit = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::uint32_t>::max()));
    };
    // The extra 64 rows and 8 columns let the next few moves past the cell stay within the layout.
    // For row 99 at least 164 rows are requested.
    auto layout = paginate_page_view(*doc.workbook, sheet, limit(rows + 64), limit(cols + 8));
    if (!layout) return;
    ++cache.paginations;
    cache.key = key;
    cache.layout = std::move(layout);
}

std::pair<double, double> page_scroll_to_cell(const PageLayout& l, const Sheet& sheet, CellRef cell, double width,
                                              double height, std::pair<double, double> scroll) {
    const double x = page_column_x(l, cell.col), y = page_row_y(l, cell.row);
    const double w = column_width(sheet, cell.col), h = row_height(sheet, cell.row);
    // Each axis moves only when the cell sticks out, and leaves 20 units beside it. A cell at 500
    // of size 20 in a room of 300, scrolled to 0, gives 240, so the cell ends at 280. A cell that
    // fits in view keeps the scroll.
    const auto axis = [](double at, double size, double room, double now) {
        if (at < now) return std::max(0.0, at - 20);
        if (at + size > now + room) return std::max(0.0, at + size - room + 20);
        return now;
    };
    return {axis(x, w, width, scroll.first), axis(y, h, height, scroll.second)};
}

std::shared_ptr<const PageViewLayout> cached_page_layout(std::optional<MarginDrag>& drag, const Workbook& workbook,
                                                         std::uint32_t sheet,
                                                         std::shared_ptr<const PageViewLayout> layout) {
    if (!drag || drag->sheet != sheet || !layout || sheet >= workbook.sheet_count()) return layout;
    // The margin is compared with the value the preview was built for, so frames in which the
    // pointer rests do not paginate again.
    if (drag->preview && std::fabs(drag->preview_value - drag->current_value) < 1.1920929e-7f) return drag->preview;
    // A copy of the book with the dragged margin; the document is not changed.
    Workbook copy = workbook;
    // The sheet is copied before it is changed, and only the copied book's pointer is replaced, so
    // the document goes on using its own sheet.
    Sheet edited = copy.sheet(sheet);
    PageMargins& m = edited.print.margins;
    // The dragged side's enum value is the index here, so this order and the enum must agree.
    float* sides[6] = {&m.left, &m.right, &m.top, &m.bottom, &m.header, &m.footer};
    *sides[static_cast<std::size_t>(drag->side)] = drag->current_value;
    copy.sheets[sheet] = std::make_shared<const Sheet>(std::move(edited));
    const PageLayout& l = layout->pages;
    // The preview is asked to cover the same extent as the current layout, so pages in view do not
    // drop out during the drag.
    const std::uint32_t rows = l.row_spans.empty() ? 0 : l.row_spans.back().last + 1;
    const std::uint32_t cols = l.col_spans.empty() ? 0 : l.col_spans.back().last + 1;
    auto preview = paginate_page_view(copy, sheet, rows, cols);
    if (!preview) return layout;
    drag->preview = std::move(preview);
    drag->preview_value = drag->current_value;
    return drag->preview;
}

toolkit::Rect page_layout_rect(const PageLayout& l, std::uint32_t page_row, std::uint32_t page_col) {
    // A gap comes before the first page and between pages: with a gap of 20 and a width of 600,
    // page column 2 starts at 20 + 2 * 620 = 1260.
    return {l.gap + page_col * (l.page_width + l.gap), l.gap + page_row * (l.page_height + l.gap), l.page_width,
            l.page_height};
}

PageRange page_view_visible_pages(const PageView& view) {
    if (!view.layout) return {};
    const double x1 = view.scroll_x + view.rect.width / view.scale;
    const double y1 = view.scroll_y + view.rect.height / view.scale;
    return visible_page_range(view.layout->pages, view.scroll_x, view.scroll_y, x1, y1);
}

toolkit::Rect page_view_to_screen(const PageView& view, toolkit::Rect r) {
    // With scroll 50, scale 0.8 and the view at 10, layout x 150 lands at 90;
    // `page_view_to_layout` undoes the same steps in reverse and gives 150 again.
    const double x0 = (r.x - view.scroll_x) * view.scale + view.rect.x;
    const double y0 = (r.y - view.scroll_y) * view.scale + view.rect.y;
    const double x1 = (r.right() - view.scroll_x) * view.scale + view.rect.x;
    const double y1 = (r.bottom() - view.scroll_y) * view.scale + view.rect.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

toolkit::Point page_view_to_layout(const PageView& view, toolkit::Point p) {
    return {(p.x - view.rect.x) / view.scale + view.scroll_x, (p.y - view.rect.y) / view.scale + view.scroll_y};
}

std::optional<PageCellPlace> page_view_cell_place(const PageViewState& state, std::uint64_t doc, std::uint32_t sheet,
                                                  CellRef cell) {
    // No result means that what was last shown is not this document and sheet; a default place,
    // returned below, means that it is but the cell lies outside its pages.
    if (!state.view_rect || !state.shown_layout || state.shown_doc != doc || state.shown_sheet != sheet)
        return std::nullopt;
    const PageLayout& l = state.shown_layout->pages;
    if (!cell_in_pages(l, cell.row, cell.col)) return PageCellPlace{};
    PageView view;
    view.rect = *state.view_rect;
    view.scroll_x = state.shown_scroll.first;
    view.scroll_y = state.shown_scroll.second;
    view.scale = state.scale;
    view.mirror_sum = state.shown_mirror_sum;
    // The cell's rectangle as the page paints it: from its column's and
    // row's place on the pages, its own width and height.
    const double x = page_column_x(l, cell.col), y = page_row_y(l, cell.row);
    const double w = l.col_offsets.offset_of(cell.col + 1) - l.col_offsets.offset_of(cell.col);
    const double h = l.row_offsets.offset_of(cell.row + 1) - l.row_offsets.offset_of(cell.row);
    const toolkit::Rect r = page_view_to_screen(view, toolkit::Rect{x, y, w, h});
    const toolkit::Point laid{(r.left() + r.right()) * 0.5, (r.top() + r.bottom()) * 0.5};
    const toolkit::Point on_page = page_view_to_layout(view, laid);
    PageCellPlace place;
    place.on_pages = true;
    // Only the reported centre is mirrored: with a sum of 1000, x 300 becomes 700. The visibility
    // tests use the unmirrored point, because the layout coordinates are unmirrored too.
    place.centre = view.mirror_sum ? toolkit::Point{*view.mirror_sum - laid.x, laid.y} : laid;
    // Both tests are needed: a centre can be inside the view and yet fall outside a page's
    // content.
    place.in_view = view.rect.contains(laid) && point_in_page_content(l, on_page.x, on_page.y);
    return place;
}

std::uint64_t printed_page_number(const PrintSettings& print, std::uint64_t page_number) {
    // Pages count from 1, so page 3 of a print that starts at 5 carries the number 7.
    return page_number - 1 + print.first_page_number.value_or(1);
}

HeaderFooterVariant page_variant(const PrintSettings& print, std::optional<std::uint64_t> page_number) {
    const std::uint64_t n = page_number.value_or(1);
    // Being first goes by position, not by printed number: page 1 is still the first when
    // numbering starts at 2. Without a page number, page 1 is assumed.
    return header_footer_variant(print, n == 1, printed_page_number(print, n));
}

}  // namespace kg::sheet::ui
