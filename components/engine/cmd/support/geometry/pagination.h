// Pagination: a sheet and its page setup cut into pages. The paper sizes,
// the printed area of a sheet, the bands of rows and columns that print on
// one row or column of pages at a scale (fitting to a number of pages by
// trying smaller scales), the page order (down, then across) and the plans
// of a whole print job.
//
// Sheet geometry is in pixels; page sizes and margins in points. At a
// scale of 1 one pixel prints as 0.75 point.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/cmd/support/geometry/page_layout.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// (width, height) in points as the paper stands in Portrait; none for an
// unknown or empty name. Letter case, outer white space and inner spaces,
// hyphens and underscores do not matter.
std::optional<std::pair<float, float>> paper_size_points(std::string_view name);

using LinePair = std::pair<std::uint32_t, std::uint32_t>;

// One printed sheet's pagination.
struct PagePlan {
    PrintSettings settings;
    std::uint32_t sheet = 0;
    float page_width = 612;
    float page_height = 792;
    std::array<float, 6> margins{};  // points: left, right, top, bottom, header, footer
    RangeRef area;
    std::optional<LinePair> title_rows;
    std::optional<LinePair> title_cols;
    float heading_width = 0;   // pixels
    float heading_height = 0;  // pixels
    float scale = 1;
    bool manual_breaks = true;
    std::vector<PageSpan> row_bands;
    std::vector<PageSpan> col_bands;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pages;  // (row band, column band), printing order
    // The sheet holds more than the plan: its bands or pages stopped at
    // kMaxPageBands or kMaxPrintPages, or the print job's limit took pages.
    bool cut = false;
};

inline constexpr std::size_t kMaxPageBands = 2000;
inline constexpr std::size_t kMaxPrintPages = 2000;

// The plan of one sheet; none when the index is not a sheet. `range`
// replaces the print area. Only the scope's fit choice is read.
std::optional<PagePlan> paginate_sheet(const Workbook& workbook, std::uint32_t sheet, const PrintScope& scope,
                                       const std::optional<RangeRef>& range);
// The row and column bands of the plan's area at the plan's scale, at most
// `limit` each.
std::pair<std::vector<PageSpan>, std::vector<PageSpan>> page_bands(const Sheet& sheet, const PagePlan& plan,
                                                                   std::size_t limit);
// The print area clipped, else the used cells widened by the merged ranges
// that start in them and by charts, pictures and shapes; none for a sheet
// with neither.
std::optional<RangeRef> default_print_area(const Sheet& sheet);
// The area widened to the right by the one-line texts, typed or spilled,
// that run out of its last columns into free cells beside it
// (text_overflow, as the grid shows them); only each row's last filled
// cell is looked at. A sheet's plan without a print area prints those columns where the
// last page across has room for them: a text at the used edge prints on
// into the page's free width, never onto a page of its own. The area never
// widens past `last_col`, and no text is measured further than reaching it
// asks.
RangeRef widen_by_overflowing_texts(const Workbook& workbook, const Sheet& sheet, RangeRef area,
                                    std::uint32_t last_col = kLastCol);
// The cells under a drawing object (the rows and columns of its near and far
// corners, from its anchor cell, offsets and size) merged into `box`, which
// becomes that range when it held none.
void extend_range_by_object(const Sheet& sheet, const Anchor& anchor, std::optional<RangeRef>& box);
// A whole-row or whole-column range cut to the used cells.
RangeRef clip_print_range(const Sheet& sheet, const RangeRef& range);
// Every printed sheet's plan, at most 2000 pages in all; a plan that lost
// pages to the limits is marked `cut` (the last plan, when further sheets
// were left out).
std::vector<PagePlan> plan_print_job(const Workbook& workbook, const PrintScope& scope);
// Whether a job's plans lost pages to the limits.
bool print_job_cut(const std::vector<PagePlan>& plans);
// The page-layout view's pagination: the sheet's plan (its own fitting, no
// range) with the bands cut over the printed area widened to `shown` (the
// part of the sheet the view shows), without the print job's band limit;
// its content stays the printed area, whose pages alone are numbered.
std::optional<SheetPagination> paginate_sheet_for_view(const Workbook& workbook, std::uint32_t sheet,
                                                       const std::optional<RangeRef>& shown);
// The repeated title span (when the band starts after the titles), then the band.
std::vector<PageSpan> title_and_page_spans(const std::optional<LinePair>& titles, PageSpan band);

}  // namespace kg::sheet
