/*
 * Lays pages out as a grid on screen and maps between cells, coordinates and pages.
 * page_layout_from_pagination turns a pagination measured in points into a PageLayout in the
 * sheet's own unscaled units; the position, hit-test and numbering functions then read that layout
 * without changing it. Rows and columns share the same one-dimensional helpers, called once per
 * axis. The page_print functions work instead on a PrintedPage, using its cached line positions
 * and falling back to the sheet's offsets. The last function reads the print scope from command
 * arguments.
 */
#include "components/engine/cmd/support/geometry/page_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/ascii_text.h"
#include "components/engine/lib/args.h"

namespace kg::sheet {
namespace {

// 72 points make 96 units.
constexpr double kUnitsPerPoint = 1.0 / 0.75;

// The lower bound keeps the divisions by the scale in the layout away from zero.
double clamped_scale(float scale) { return std::clamp(static_cast<double>(scale), 0.1, 4.0); }

// The page index under a coordinate: pages of `size` with `gap` before each,
// the gap's halves going to the neighbouring pages.
std::uint32_t page_index_at(double v, double size, double gap, std::size_t count) {
    if (count == 0) return 0;
    // With size 100 and gap 10, page 1 starts at 120 and the gap before it at 110; the index
    // changes at 115, the middle of the gap.
    const double k = std::floor((v - gap / 2) / (size + gap));
    // Written as a negated test so that NaN also lands on page 0 instead of reaching the cast.
    if (!(k > 0)) return 0;
    // The cap is applied while the value is still a double, so a huge coordinate can't overflow
    // the cast.
    return static_cast<std::uint32_t>(std::min(k, static_cast<double>(count - 1)));
}

double line_size(const LineOffsets& offsets, std::uint32_t line) {
    return offsets.offset_of(line + 1) - offsets.offset_of(line);
}

// A line's coordinate is its distance from its page's first line, plus the pages and gaps before
// that page, plus its own gap and margin. With page size 100, gap 10 and margin 5, the first line
// of page index 2 lies at 220 + 10 + 5 = 235.
double line_position(const std::vector<PageSpan>& spans, const LineOffsets& offsets, std::uint32_t line,
                     double page_size, double gap, double margin) {
    const std::size_t n = spans.size();
    std::size_t k = 0;
    std::uint32_t first = 0;
    if (n > 0) {
        // The binary search needs spans in ascending order and finds the first one ending at or
        // after the line.
        k = static_cast<std::size_t>(std::partition_point(spans.begin(), spans.end(),
                                                          [line](const PageSpan& s) { return s.last < line; }) -
                                     spans.begin());
        // Lines past the last span are placed as if the last page ran on; without the cap, `k`
        // would index past the end.
        k = std::min(k, n - 1);
        first = spans[k].first;
    }
    return offsets.offset_of(line) - offsets.offset_of(first) + static_cast<double>(k) * (page_size + gap) + gap +
           margin;
}

// The inverse of line_position, except that it always answers with a line of the chosen page: a
// gap or leading margin gives the page's first line, the blank area after its lines the last.
std::uint32_t line_at_position(const std::vector<PageSpan>& spans, const LineOffsets& offsets, double v,
                               double page_size, double gap, double margin) {
    if (spans.empty()) return 0;
    const std::uint32_t k = page_index_at(v, page_size, gap, spans.size());
    const PageSpan& span = spans[k];
    // With page size 100, gap 10 and margin 5, a coordinate of 135 falls on page 1 and is 135 -
    // 120 - 5 = 10 units into its lines.
    const double inside = v - (gap + k * (page_size + gap)) - margin;
    if (!(inside > 0)) return span.first;
    const std::uint32_t line = offsets.index_at(inside + offsets.offset_of(span.first));
    return std::clamp(line, span.first, span.last);
}

// The block of page spans meeting the content's first..last lines.
std::pair<std::uint32_t, std::uint32_t> printed_block(const std::vector<PageSpan>& spans, std::uint32_t first,
                                                      std::uint32_t last) {
    // For spans 0-9, 10-19 and 20-29 with content 12-25 the block is 1 to 2. It stays 0 when there
    // are no spans or the content starts past them all.
    std::uint32_t lo = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].last >= first) {
            lo = static_cast<std::uint32_t>(i);
            break;
        }
    }
    std::uint32_t hi = lo;
    // The test comes before the decrement, so the unsigned index visits 0 and stops without being
    // used after wrapping.
    for (std::size_t i = spans.size(); i-- > 0;) {
        if (spans[i].first <= last) {
            // Keeps the block from ending before it starts when the content lies between spans.
            hi = std::max(lo, static_cast<std::uint32_t>(i));
            break;
        }
    }
    return {lo, hi};
}

float print_position(const std::vector<float>& cached, std::uint32_t first, std::uint32_t last, std::uint32_t line,
                     const PrintedPage& page, bool rows) {
    // `cached` is indexed from `first` and may hold one extra entry, the far edge of the last
    // line, hence last + 1. The 64-bit sum keeps that from wrapping to 0.
    if (line >= first && std::uint64_t{line} <= std::uint64_t{last} + 1) {
        const std::size_t i = line - first;
        return i < cached.size() ? cached[i] : 0.0f;
    }
    // A line outside the page is placed from the sheet's offsets, scaled and measured from the
    // page's first line, so lines before it come out smaller than `base`.
    const float base = cached.empty() ? 0.0f : cached.front();
    if (page.sheet == nullptr) return base;
    const double offset = rows ? row_top_offset(*page.sheet, line) - row_top_offset(*page.sheet, first)
                               : column_left_offset(*page.sheet, line) - column_left_offset(*page.sheet, first);
    return static_cast<float>(offset * page.scale) + base;
}

// Stays at the largest value, since wrapping to 0 would put a range's end edge at the sheet's
// start.
std::uint32_t next_line(std::uint32_t line) { return line == UINT32_MAX ? line : line + 1; }

}  // namespace

PageLayout page_layout_from_pagination(const Sheet& sheet, const SheetPagination& pagination) {
    PageLayout layout;
    const double s = clamped_scale(pagination.scale);
    layout.row_spans = pagination.row_spans;
    layout.col_spans = pagination.col_spans;
    layout.row_offsets = LineOffsets::build(sheet.rows, sheet.default_row_height, kSheetRows);
    layout.col_offsets = LineOffsets::build(sheet.cols, sheet.default_col_width, kSheetCols);
    // Points become units and are divided by the scale, since row and column offsets stay
    // unscaled: a 612 pt page at scale 0.5 is 612 / 0.75 / 0.5 = 1632 units wide.
    layout.page_width = pagination.page_width_pt * kUnitsPerPoint / s;
    layout.page_height = pagination.page_height_pt * kUnitsPerPoint / s;
    // The margins are in the order left, right, top, bottom, as the functions below use them.
    for (std::size_t i = 0; i < layout.margins.size(); ++i) layout.margins[i] = pagination.margins_pt[i] * kUnitsPerPoint / s;
    // Divided by the scale like the page sizes, so the gap measures 14 again once the layout is
    // drawn at that scale.
    layout.gap = 14 / s;
    layout.page_width_pt = pagination.page_width_pt;
    layout.page_height_pt = pagination.page_height_pt;
    const RangeRef& c = pagination.content;
    std::tie(layout.first_page_row, layout.last_page_row) = printed_block(layout.row_spans, c.start.row, c.end.row);
    std::tie(layout.first_page_col, layout.last_page_col) = printed_block(layout.col_spans, c.start.col, c.end.col);
    layout.scale = pagination.scale;
    // Tells cell_in_pages that the pages reach the sheet's last row, so that it need not check the
    // row.
    layout.rows_to_end = !layout.row_spans.empty() && layout.row_spans.back().last == kLastRow;
    layout.cols_to_end = !layout.col_spans.empty() && layout.col_spans.back().last == kLastCol;
    return layout;
}

double page_column_x(const PageLayout& l, std::uint32_t col) {
    return line_position(l.col_spans, l.col_offsets, col, l.page_width, l.gap, l.margins[0]);
}

double page_row_y(const PageLayout& l, std::uint32_t row) {
    return line_position(l.row_spans, l.row_offsets, row, l.page_height, l.gap, l.margins[2]);
}

std::uint32_t page_column_at_x(const PageLayout& l, double x) {
    return line_at_position(l.col_spans, l.col_offsets, x, l.page_width, l.gap, l.margins[0]);
}

std::uint32_t page_row_at_y(const PageLayout& l, double y) {
    return line_at_position(l.row_spans, l.row_offsets, y, l.page_height, l.gap, l.margins[2]);
}

// Takes the nearest page on each axis, then checks that the point is really on it, so a point in a
// gap yields none. The pair is page row, then page column. With no spans index 0 is still tried,
// so check the indices before using them on the spans.
std::optional<std::pair<std::uint32_t, std::uint32_t>> page_at_point(const PageLayout& l, double x, double y) {
    const std::uint32_t i = page_index_at(y, l.page_height, l.gap, l.row_spans.size());
    const std::uint32_t j = page_index_at(x, l.page_width, l.gap, l.col_spans.size());
    const double left = j * (l.page_width + l.gap) + l.gap;
    const double top = i * (l.page_height + l.gap) + l.gap;
    if (left <= x && x < left + l.page_width && top <= y && y < top + l.page_height) return std::pair{i, j};
    return std::nullopt;
}

bool point_in_page_content(const PageLayout& l, double x, double y) {
    const auto page = page_at_point(l, x, y);
    if (!page) return false;
    const auto [i, j] = *page;
    if (i >= l.row_spans.size() || j >= l.col_spans.size()) return false;
    const std::uint32_t r = l.row_spans[i].last;
    const std::uint32_t c = l.col_spans[j].last;
    const double top = i * (l.page_height + l.gap) + l.gap + l.margins[2];
    // The content ends at the last line's far edge or at the margin, whichever comes first: blank
    // paper after the last row is outside, and so is the part of a row that runs past the margin.
    // The floor of 1 keeps the box from vanishing when the margins exceed the page.
    const double bottom = std::min(page_row_y(l, r) + line_size(l.row_offsets, r),
                                   top + std::max(l.page_height - l.margins[2] - l.margins[3], 1.0));
    const double left = j * (l.page_width + l.gap) + l.gap + l.margins[0];
    const double right = std::min(page_column_x(l, c) + line_size(l.col_offsets, c),
                                  left + std::max(l.page_width - l.margins[0] - l.margins[1], 1.0));
    return left <= x && x < right && top <= y && y < bottom;
}

HeaderFooterHit header_footer_at_point(const PageLayout& l, double x, double y) {
    HeaderFooterHit hit;
    const auto page = page_at_point(l, x, y);
    if (!page) return hit;
    // Set before the band is known, so a point in the page's middle still reports its page.
    hit.page_row = page->first;
    hit.page_col = page->second;
    const double top = hit.page_row * (l.page_height + l.gap) + l.gap;
    // The header is tested first and wins where oversized margins make the two bands overlap.
    if (y < top + l.margins[2]) hit.band = PageBand::Header;
    else if (y >= top + l.page_height - l.margins[3]) hit.band = PageBand::Footer;
    else return hit;
    // The width between the side margins is cut into three. At 120 wide with margins of 15 a third
    // is 30, and a point 50 from the page's left is (50 - 15) / 30, section 1. The minimum avoids
    // dividing by zero.
    const double third = std::max(l.page_width - l.margins[0] - l.margins[1], 3.0) / 3;
    const double section = std::floor((x - (hit.page_col * (l.page_width + l.gap) + l.gap) - l.margins[0]) / third);
    // Points over the left or right margin count as the outer sections; clamping first keeps a
    // negative value out of the unsigned cast.
    hit.section = static_cast<std::uint8_t>(std::clamp(section, 0.0, 2.0));
    return hit;
}

// Pages are numbered down each column of pages, then across. In a block of 3 page rows and 2 page
// columns, the second row of the second column is 1 + 1 x 3 + 1 = page 5 of 6. Pages outside the
// block that meets the content have no number.
std::optional<std::pair<std::uint64_t, std::uint64_t>> page_number_of(const PageLayout& l, std::uint32_t i,
                                                                      std::uint32_t j) {
    if (i < l.first_page_row || i > l.last_page_row || j < l.first_page_col || j > l.last_page_col) return std::nullopt;
    const std::uint64_t rows = std::uint64_t{l.last_page_row} - l.first_page_row + 1;
    const std::uint64_t cols = std::uint64_t{l.last_page_col} - l.first_page_col + 1;
    return std::pair{std::uint64_t{i} - l.first_page_row + (std::uint64_t{j} - l.first_page_col) * rows + 1, rows * cols};
}

bool cell_in_pages(const PageLayout& l, std::uint32_t row, std::uint32_t col) {
    if (!l.rows_to_end && (l.row_spans.empty() || row > l.row_spans.back().last)) return false;
    if (l.cols_to_end) return true;
    return !l.col_spans.empty() && l.col_spans.back().last >= col;
}

// Each corner resolves to its nearest page, so a view edge over a gap picks the closer neighbour
// and one beyond the pages picks the outermost.
PageRange visible_page_range(const PageLayout& l, double x0, double y0, double x1, double y1) {
    return PageRange{page_index_at(y0, l.page_height, l.gap, l.row_spans.size()),
                     page_index_at(y1, l.page_height, l.gap, l.row_spans.size()),
                     page_index_at(x0, l.page_width, l.gap, l.col_spans.size()),
                     page_index_at(x1, l.page_width, l.gap, l.col_spans.size())};
}

// Gives the cell one row below and one column right of the one under the point, capped at the
// sheet's last. Negative coordinates count as 0.
PageCell cell_extent_at_point(const Sheet& sheet, double x, double y) {
    const std::uint32_t row = line_at_offset(std::max(y, 0.0), sheet.default_row_height, sheet.rows, kSheetRows);
    const std::uint32_t col = line_at_offset(std::max(x, 0.0), sheet.default_col_width, sheet.cols, kSheetCols);
    return PageCell{std::min(row + 1, kLastRow), std::min(col + 1, kLastCol)};
}

float page_print_column_x(const PrintedPage& page, std::uint32_t col) {
    return print_position(page.col_x, page.first_col, page.last_col, col, page, false);
}

float page_print_row_y(const PrintedPage& page, std::uint32_t row) {
    return print_position(page.row_y, page.first_row, page.last_row, row, page, true);
}

PageRect page_print_range_rect(const PrintedPage& page, const RangeRef& range) {
    const float x = page_print_column_x(page, range.start.col);
    const float y = page_print_row_y(page, range.start.row);
    // The width runs to the start of the line after the range, so the last column is included. It
    // is measured before mirroring, which needs it.
    const float width = page_print_column_x(page, next_line(range.end.col)) - x;
    return PageRect{page_print_shown_left(page, x, width), y, width,
                    page_print_row_y(page, next_line(range.end.row)) - y};
}

// Reflects the box between the outer column edges. With edges 50 and 250, a box at 60 of width 40
// moves to 300 - 60 - 40 = 200: 10 from the left edge becomes 10 from the right.
float page_print_shown_left(const PrintedPage& page, float x, float width) {
    if (!page.mirrored || page.col_x.empty()) return x;
    return page.col_x.front() + page.col_x.back() - x - width;
}

// A missing argument leaves the scope's default in place; an unknown `sheets` word or an
// unreadable range returns an error that quotes it.
kg::Result<PrintScope, CmdError> parse_print_scope_args(const kg::Json& args, std::string_view command_id) {
    PrintScope scope;
    if (const auto sheets = arg_str(args, "sheets")) {
        if (*sheets == "all" || *sheets == "workbook") scope.all_sheets = true;
        else if (*sheets != "active")
            return CmdError::invalid_params_owned(command_id, "`sheets` must be active or all, not `" + std::string(*sheets) + "`");
    }
    if (const auto range = arg_str(args, "range")) {
        const std::string_view text = trim_ascii_space(*range);
        // A blank range counts as not given, not as an error.
        if (!text.empty()) {
            // A sheet name before the range is split off and ignored: "Sheet1!A1:B2" gives the
            // same scope as "A1:B2".
            const auto parsed = parse_range_ref(split_sheet_qualified_ref(text).second);
            if (!parsed) return CmdError::invalid_params_owned(command_id, "not a range: `" + std::string(text) + "`");
            scope.range = *parsed;
        }
    }
    scope.fit_to_page = arg_bool(args, "fitToPage");
    return scope;
}

}  // namespace kg::sheet
