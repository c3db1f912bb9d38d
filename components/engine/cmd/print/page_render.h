// The page renderer: the plans of a print job drawn into a PDF. Each page
// lays out its areas (repeated title rows and columns, then the body),
// draws gridlines, headings, the cells of each area clipped to it, the
// sparklines, pictures, shapes and charts of the body, and the header and
// footer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/calc/condformat/conditional_format.h"
#include "components/engine/cmd/support/geometry/page_layout.h"
#include "components/engine/cmd/support/geometry/pagination.h"
#include "components/model/workbook/workbook.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::sheet {

struct PrintedPdf {
    std::string bytes;
    std::uint64_t pages = 0;  // pages drawn (the file holds a blank page when 0)
};

// The pages are drawn on up to `page_threads` threads (0: one for every
// four pages, at most eight); the file's bytes are the same on any number.
PrintedPdf render_print_pages(const Workbook& workbook, const std::vector<PagePlan>& plans, std::string_view path,
                              std::string_view title, std::size_t page_threads = 0);

// The page size of an observed page, in points.
struct ObservedPrintPage {
    float width = 0;
    float height = 0;
};

// The `number`th drawn page of the job (from 1, counting the pages
// render_print_pages draws), drawn as for the PDF with every drawing call
// told to `observer`: the print preview's road. Nothing when there is no
// such page.
std::optional<ObservedPrintPage> observe_print_page(const Workbook& workbook, const std::vector<PagePlan>& plans,
                                                    std::uint64_t number, std::string_view path,
                                                    std::string_view title, kg::formats::pdf::PdfPageObserver& observer);

// One printed area of a page (repeated title rows or columns, or the body)
// and the room on the page the sheet prints in (inside the margins): what
// the area draws is clipped to both.
struct PageArea {
    PrintedPage layout;
    PageRect room;
};

// The cells of a page's areas, each pass over all of them: fills and data
// bars, borders, then texts and in-cell pictures, so that no area's fill
// covers a border of the area beside it. Each area is clipped to itself;
// its borders to the area grown by their reach, so a border on the area's
// edge prints whole; the borders of all the areas, laid edge to edge, join
// at their corners as one grid. `gridlines` outlines merged ranges so no gridline
// shows inside them. `rules`: the sheet's conditional formats worked out
// for the whole print job (cf_sheet_rules), else null and gathered for each
// area. `print_scale` is the page's scale (1 at 100 %), an area's own
// `scale` its page points per sheet pixel.
void draw_area_cells(kg::formats::pdf::PdfPage& page, const std::vector<PageArea>& areas, float print_scale,
                     const Workbook& workbook, std::uint32_t sheet_index, bool gridlines, const CfCoverCache* rules);

// Sparklines in their cells, then floating pictures, shapes and charts of
// the body area, each kind in the sheet's order.
void draw_area_drawings(kg::formats::pdf::PdfPage& page, const PrintedPage& body, float print_scale,
                        const Workbook& workbook, std::uint32_t sheet_index);

}  // namespace kg::sheet
