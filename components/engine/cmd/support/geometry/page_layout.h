// The page-layout view's model of a sheet: its pages in a grid with gaps,
// each with margins, header and footer bands, and the geometry on it (where
// a row or column lies, what lies under a point, page numbers, the pages a
// view meets); the positions on one printed page; and the reader of the
// print scope arguments of printing, PDF export and print preview.
//
// Layout units are sheet-grid pixels at 100 % zoom (one point = 1 / 0.75
// units), divided by the page scale; positions are measured from the
// top-left corner of the whole page grid.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The sheet rows (or columns) printed on one page row (or column).
struct PageSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// What the pagination of a sheet gives the view: the page in points (after
// orientation), the page scale, the margins in points (left, right, top,
// bottom, header, footer), the printed content's bounds and the page spans.
struct SheetPagination {
    float page_width_pt = 0;
    float page_height_pt = 0;
    float scale = 1;
    std::array<double, 6> margins_pt{};
    RangeRef content;
    std::vector<PageSpan> row_spans;
    std::vector<PageSpan> col_spans;
};

struct PageLayout {
    std::vector<PageSpan> row_spans;
    std::vector<PageSpan> col_spans;
    LineOffsets row_offsets;
    LineOffsets col_offsets;
    double page_width = 0;
    double page_height = 0;
    std::array<double, 6> margins{};  // left, right, top, bottom, header, footer
    double gap = 0;
    float page_width_pt = 0;
    float page_height_pt = 0;
    std::uint32_t first_page_row = 0;
    std::uint32_t last_page_row = 0;
    std::uint32_t first_page_col = 0;
    std::uint32_t last_page_col = 0;
    float scale = 1;
    bool rows_to_end = false;
    bool cols_to_end = false;
};

struct PageCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend bool operator==(const PageCell&, const PageCell&) = default;
};

enum class PageBand : std::uint8_t { Header, Footer, None };

struct HeaderFooterHit {
    std::uint32_t page_row = 0;
    std::uint32_t page_col = 0;
    std::uint8_t section = 0;  // 0 left, 1 center, 2 right
    PageBand band = PageBand::None;
};

struct PageRange {
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
    friend bool operator==(const PageRange&, const PageRange&) = default;
};

// Converts a pagination into the view's units, finds the printed page
// block and indexes the sheet's rows and columns.
PageLayout page_layout_from_pagination(const Sheet& sheet, const SheetPagination& pagination);

double page_column_x(const PageLayout& layout, std::uint32_t col);
double page_row_y(const PageLayout& layout, std::uint32_t row);
std::uint32_t page_column_at_x(const PageLayout& layout, double x);
std::uint32_t page_row_at_y(const PageLayout& layout, double y);
// (page row, page column) of the page under the point; none in the gaps.
std::optional<std::pair<std::uint32_t, std::uint32_t>> page_at_point(const PageLayout& layout, double x, double y);
// The point lies in a page's content box and on its printed cells.
bool point_in_page_content(const PageLayout& layout, double x, double y);
HeaderFooterHit header_footer_at_point(const PageLayout& layout, double x, double y);
// (number from 1, count) of a page of the printed page block, numbered down
// each page column, then across.
std::optional<std::pair<std::uint64_t, std::uint64_t>> page_number_of(const PageLayout& layout, std::uint32_t page_row,
                                                                      std::uint32_t page_col);
bool cell_in_pages(const PageLayout& layout, std::uint32_t row, std::uint32_t col);
PageRange visible_page_range(const PageLayout& layout, double x0, double y0, double x1, double y1);
// The cell one past the one under the point, capped at the last row and column.
PageCell cell_extent_at_point(const Sheet& sheet, double x, double y);

// One printed page as the print renderer laid it out: the x of each of its
// columns and the y of each of its rows, in the page's points. The columns
// run left to right in `col_x`; a right-to-left sheet's page shows them
// mirrored about the middle of its columns (`mirrored`), its first column at
// the right.
struct PrintedPage {
    std::vector<float> col_x;
    bool mirrored = false;
    std::vector<float> row_y;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
    const Sheet* sheet = nullptr;
    // Page points per sheet pixel: rows and columns off the page are placed
    // from the first cached position by their sheet offsets times this.
    float scale = 1;
};

using PageRect = kg::RectF;

// The column's left edge as laid out, before any mirroring.
float page_print_column_x(const PrintedPage& page, std::uint32_t col);
float page_print_row_y(const PrintedPage& page, std::uint32_t row);
// Where the range shows on the page, mirrored on a mirrored page.
PageRect page_print_range_rect(const PrintedPage& page, const RangeRef& range);
// The page x of the left edge of a span `width` wide laid out from `x`:
// where its right edge mirrors to on a mirrored page.
float page_print_shown_left(const PrintedPage& page, float x, float width);

struct PrintScope {
    std::optional<RangeRef> range;
    bool all_sheets = false;
    std::optional<bool> fit_to_page;
};

// `sheets` (active | all | workbook), `range` and `fitToPage`; errors name
// the calling command.
kg::Result<PrintScope, CmdError> parse_print_scope_args(const kg::Json& args, std::string_view command_id);

}  // namespace kg::sheet
