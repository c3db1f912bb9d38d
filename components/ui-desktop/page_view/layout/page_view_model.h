// The page layout view's geometry on the engine's page field: the layout of
// the active sheet for a frame (kept in a cache and grown as the view
// reaches past it), the preview layout of a margin being dragged, the pages
// a view meets, and layout space mapped to the screen.
//
// Layout space is the sheet's units at 100 % (pages scaled by 1 / print
// scale); the screen scale is clamp(print scale) x clamp(zoom) x 0.8.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "components/engine/lib/engine.h"
#include "components/ui-desktop/page_view/layout/page_view_state.h"
#include "toolkit/geometry/geometry.h"

namespace kg::sheet::ui {

// One frame's view of the pages: the screen rectangle they show in, the
// scroll position (layout units at the rectangle's top-left corner), the
// screen scale and the frame's layout.
struct PageView {
    toolkit::Rect rect;
    double scroll_x = 0;
    double scroll_y = 0;
    double scale = 0.8;
    std::shared_ptr<const PageViewLayout> layout;
    // A right-to-left sheet's view is laid out left to right and mirrored
    // when shown: a shown x is this less the laid-out x.
    std::optional<double> mirror_sum;
};

// A shown point as the laid-out view sees it, and a laid-out rectangle
// where it shows.
inline toolkit::Point laid_out_point(const PageView& view, toolkit::Point p) {
    return view.mirror_sum ? toolkit::Point{*view.mirror_sum - p.x, p.y} : p;
}
inline toolkit::Rect shown_rect(const PageView& view, toolkit::Rect r) {
    return view.mirror_sum ? toolkit::Rect{*view.mirror_sum - r.right(), r.y, r.width, r.height} : r;
}

double page_view_scale(float print_scale, std::uint16_t zoom);

// The sheet paginated over at least `min_rows` rows and `min_columns`
// columns (and its printed area); none for a sheet index past the book.
std::shared_ptr<const PageViewLayout> paginate_page_view(const Workbook& workbook, std::uint32_t sheet,
                                                         std::uint32_t min_rows, std::uint32_t min_columns);

// The layout of the active sheet for this frame from the cache, paginated
// again when the sheet changed or when the view's bottom-right corner lies
// past the pages (grown in steps of 512 rows and 32 columns).
std::shared_ptr<const PageViewLayout> page_layout_for_view(PageLayoutCache& cache, const OpenWorkbook& doc,
                                                           std::uint32_t sheet, double visible_width,
                                                           double visible_height, double scroll_x, double scroll_y);
// Grows the cached layout of the sheet so that its pages hold a cell, with
// 64 rows and 8 columns to spare.
void ensure_page_layout_covers(PageLayoutCache& cache, const OpenWorkbook& doc, std::uint32_t sheet, CellRef cell);
// The scroll position that brings a cell's rectangle into a view of
// `width` x `height` layout units at `scroll` (unchanged when it shows).
std::pair<double, double> page_scroll_to_cell(const PageLayout& layout, const Sheet& sheet, CellRef cell, double width,
                                              double height, std::pair<double, double> scroll);
// While a margin of this sheet is dragged: the layout with the dragged
// value (rebuilt only when the value changes); else `layout`.
std::shared_ptr<const PageViewLayout> cached_page_layout(std::optional<MarginDrag>& drag, const Workbook& workbook,
                                                         std::uint32_t sheet,
                                                         std::shared_ptr<const PageViewLayout> layout);

// A page's rectangle in layout space.
toolkit::Rect page_layout_rect(const PageLayout& layout, std::uint32_t page_row, std::uint32_t page_col);
// The pages meeting the visible part of the view.
PageRange page_view_visible_pages(const PageView& view);
toolkit::Rect page_view_to_screen(const PageView& view, toolkit::Rect layout_rect);
toolkit::Point page_view_to_layout(const PageView& view, toolkit::Point screen);

inline bool rects_meet(toolkit::Rect a, toolkit::Rect b) { return !toolkit::intersect(a, b).empty(); }

// Where the last frame's view drew a cell of the document's sheet: the
// centre of its rectangle on its page, and whether a click there lands on
// it (the centre lies in the view, on its page's printed cells). None when
// the last frame showed no page view of that sheet; a cell past the pages
// laid out is not in view and has no place (`on_pages` false, no centre).
struct PageCellPlace {
    toolkit::Point centre;
    bool in_view = false;
    bool on_pages = false;
};
std::optional<PageCellPlace> page_view_cell_place(const PageViewState& state, std::uint64_t doc, std::uint32_t sheet,
                                                  CellRef cell);

// The number a sheet's page (numbered from 1 down each page column, then
// across) prints: counted from the sheet's own first page number.
std::uint64_t printed_page_number(const PrintSettings& print, std::uint64_t page_number);
// The print-settings variant a sheet's page shows, as it prints
// (header_footer_variant); a page without a number counts as page 1.
HeaderFooterVariant page_variant(const PrintSettings& print, std::optional<std::uint64_t> page_number);

}  // namespace kg::sheet::ui
