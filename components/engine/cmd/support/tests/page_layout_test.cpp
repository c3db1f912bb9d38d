// The page-layout geometry on a Letter sheet of eight pages, the positions
// on a printed page and the print scope arguments.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/geometry/page_layout.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

// Content A1:Z100 on pages of columns A:H, I:P, Q:X, Y:Z and rows 1-50,
// 51-100; Letter paper with margins of 50.4 pt (sides), 54 pt (top and
// bottom) and 21.6 pt (header and footer).
SheetPagination eight_pages(float scale) {
    SheetPagination p;
    // Page sizes and margins are in points here, while the layout made from them is in pixels, 96
    // to the inch against 72.
    p.page_width_pt = 612;
    p.page_height_pt = 792;
    p.scale = scale;
    // The order is left, right, top, bottom, header, footer; the tests below read the layout's
    // margins by the same index.
    p.margins_pt = {50.4, 50.4, 54, 54, 21.6, 21.6};
    p.content = *parse_range_ref("A1:Z100");
    // Spans count from zero and include both ends, so {0, 7} is A:H.
    p.col_spans = {{0, 7}, {8, 15}, {16, 23}, {24, 25}};
    p.row_spans = {{0, 49}, {50, 99}};
    return p;
}

TEST(PageLayout, UnitsAndScale) {
    const Sheet sheet = new_sheet("S");
    const PageLayout full = page_layout_from_pagination(sheet, eight_pages(1));
    // 612 pt x 96 / 72 = 816 px, and the margin of 50.4 pt becomes 67.2 in the same way.
    EXPECT_DOUBLE_EQ(full.page_width, 816);
    EXPECT_DOUBLE_EQ(full.gap, 14);
    EXPECT_DOUBLE_EQ(full.margins[0], 67.2);
    const PageLayout half = page_layout_from_pagination(sheet, eight_pages(0.5f));
    // The layout is measured in unscaled sheet units, so a smaller print scale makes the paper
    // larger: 14 / 0.5 = 28 for the gap and 816 / 0.5 = 1632 for the width.
    EXPECT_DOUBLE_EQ(half.gap, 28);
    EXPECT_DOUBLE_EQ(half.page_width, 1632);
    EXPECT_DOUBLE_EQ(half.page_height, 2112);
    // The scale is held to 10 % ... 400 %.
    EXPECT_DOUBLE_EQ(page_layout_from_pagination(sheet, eight_pages(0)).gap, 140);
}

TEST(PageLayout, NumbersRunDownThenAcross) {
    const PageLayout l = page_layout_from_pagination(new_sheet("S"), eight_pages(1));
    using Number = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
    // The page row comes first in the arguments, then the page column.
    EXPECT_EQ(page_number_of(l, 0, 0), (Number{{1, 8}}));
    EXPECT_EQ(page_number_of(l, 1, 0), (Number{{2, 8}}));
    EXPECT_EQ(page_number_of(l, 0, 1), (Number{{3, 8}}));
    // With two page rows, page row 1 of page column 2 is number 2 x 2 + 1 + 1 = 6.
    EXPECT_EQ(page_number_of(l, 1, 2), (Number{{6, 8}}));
    // There is no third page row, so there is no number.
    EXPECT_EQ(page_number_of(l, 2, 0), Number{});
}

TEST(PageLayout, PositionsAndLookups) {
    Sheet sheet = new_sheet("S");
    LineInfo wide;
    wide.size = 200;
    sheet.cols[2] = wide;  // column C is wider: no effect on the second page column
    const PageLayout l = page_layout_from_pagination(sheet, eight_pages(1));
    const double pw = l.page_width;
    const double gap = l.gap;
    const double lm = l.margins[0];
    // Column 8 is the first on its page and starts at that page's left margin, whatever the widths
    // on the page before.
    EXPECT_DOUBLE_EQ(page_column_x(l, 8), gap + (pw + gap) + lm);
    EXPECT_DOUBLE_EQ(page_column_x(l, 9), gap + (pw + gap) + lm + 64);
    // Row 50 opens the second page row, so row 51 lies one row height of 20 below the top margin.
    EXPECT_DOUBLE_EQ(page_row_y(l, 51), gap + (l.page_height + gap) + l.margins[2] + 20);
    // This is 214 into the columns: A and B end at 128 and the wide C reaches 328. At the default
    // width of 64 it would be column D.
    EXPECT_EQ(page_column_at_x(l, gap + lm + 64 + 150), 2u);
    // Above the first page the first row is returned, not an empty result.
    EXPECT_EQ(page_row_at_y(l, 0), 0u);

    // The gap between the first two page columns.
    const double mid_y = gap + l.page_height / 2;
    // One point on each side of the gap's middle, because the column lookup further down answers
    // differently for each.
    const double left_half = gap + pw + gap / 4;
    const double right_half = gap + pw + gap * 3 / 4;
    for (const double x : {left_half, right_half}) {
        EXPECT_FALSE(page_at_point(l, x, mid_y).has_value());
        EXPECT_EQ(header_footer_at_point(l, x, mid_y).band, PageBand::None);
        EXPECT_FALSE(point_in_page_content(l, x, mid_y));
    }
    // A column lookup always gives a column, even between pages: the left half of the gap belongs
    // to H, the last column before it, and the right half to I, the first after it.
    EXPECT_EQ(page_column_at_x(l, left_half), 7u);
    EXPECT_EQ(page_column_at_x(l, right_half), 8u);

    struct Hit {
        double x, y;
        bool content;
        PageBand band;
        std::uint8_t section;
    };
    // This comes to 816 - 2 x 67.2 = 681.6. Columns A:H with the wide C fill only 7 x 64 + 200 =
    // 648 of it, so the point at 668 lies between the margins but in no cell.
    const double content_w = pw - lm - l.margins[1];
    // Halfway down the top margin, which is where the header answers; the footer point lies in the
    // bottom margin.
    const double header_y = gap + l.margins[2] / 2;
    const Hit hits[] = {
        {gap + lm + 10, mid_y, true, PageBand::None, 0},
        {gap + pw - l.margins[1] / 2, mid_y, false, PageBand::None, 0},                 // right margin
        {gap + lm + 64 * 7 + 200 + 20, mid_y, false, PageBand::None, 0},                // past column H, inside the box
        {gap + lm + content_w * 5 / 6, header_y, false, PageBand::Header, 2},           // header, right third
        {gap + lm / 2, header_y, false, PageBand::Header, 0},                           // header, left of the box
        {gap + lm + content_w / 2, gap + l.page_height - 5, false, PageBand::Footer, 1},  // footer, centre
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.x);
        EXPECT_EQ(point_in_page_content(l, h.x, h.y), h.content);
        const HeaderFooterHit hf = header_footer_at_point(l, h.x, h.y);
        EXPECT_EQ(hf.band, h.band);
        // Outside both bands the section has no meaning, and the 0 in those cases is only a
        // filler.
        if (h.band != PageBand::None) {
            EXPECT_EQ(hf.section, h.section);
        }
    }

    // The second page row starts at 14 + 1056 + 14 = 1084, and the view reaches down to 1100, so
    // it counts as visible. The view is five pages wide, but the answer stops at the last of the
    // four page columns.
    EXPECT_EQ(visible_page_range(l, 0, 0, 5 * (pw + gap), gap + l.page_height + 30), (PageRange{0, 1, 0, 3}));
    // Z100, the last cell of the content; one row or one column further is outside.
    EXPECT_TRUE(cell_in_pages(l, 99, 25));
    EXPECT_FALSE(cell_in_pages(l, 100, 0));
    EXPECT_FALSE(cell_in_pages(l, 0, 26));
}

TEST(PageLayout, CellExtentAndPrintedPage) {
    const Sheet sheet = new_sheet("S");
    // The result is one past the cell at the point. Left of the sheet the column is held at 1, and
    // far below it the row is held at kLastRow.
    EXPECT_EQ(cell_extent_at_point(sheet, -5, 1e12), (PageCell{kLastRow, 1}));
    // x = 70 is in the second column (64 to 128) and y = 25 in the second row (20 to 40), so both
    // give 2.
    EXPECT_EQ(cell_extent_at_point(sheet, 70, 25), (PageCell{2, 2}));

    PrintedPage page;
    page.first_col = 2;
    page.last_col = 3;
    // Edges, not columns: two columns need three values, each 64 x 0.5 = 32 apart. The row edges
    // work the same way, 20 x 0.5 = 10 apart.
    page.col_x = {10, 42, 74};
    page.first_row = 0;
    page.last_row = 0;
    page.row_y = {5, 15};
    page.sheet = &sheet;
    page.scale = 0.5f;
    // Column 4 is one past the last on the page, so this is the right edge of D, still read from
    // the list.
    EXPECT_EQ(page_print_column_x(page, 4), 74.0f);
    EXPECT_EQ(page_print_column_x(page, 6), 10.0f + 4 * 64 * 0.5f);  // past the page: the sheet's widths, scaled
    EXPECT_EQ(page_print_range_rect(page, *parse_range_ref("C1:D1")), (PageRect{10, 5, 64, 10}));
}

TEST(PrintScope, Arguments) {
    struct Case {
        const char* args;
        const char* error;  // nullptr: accepted
        bool all_sheets;
        const char* range;  // nullptr: none
        std::optional<bool> fit;
    };
    // Only `sheets` and `range` can be refused. "workbook" and "all" mean the same, "Active" fails
    // because case counts, and a number in `sheets` is ignored. A blank range counts as none, and
    // a `fitToPage` that is not true or false stays unset. The refused range is trimmed before it
    // is quoted.
    const Case cases[] = {
        {R"({})", nullptr, false, nullptr, std::nullopt},
        {R"({"sheets":"workbook","range":"Sheet2!B2:D9","fitToPage":true})", nullptr, true, "B2:D9", true},
        {R"({"sheets":"all","range":"  ","fitToPage":"yes"})", nullptr, true, nullptr, std::nullopt},
        {R"({"sheets":7})", nullptr, false, nullptr, std::nullopt},
        {R"({"sheets":"Active"})", "invalid parameters for `file.printPreview`: `sheets` must be active or all, not `Active`",
         false, nullptr, std::nullopt},
        {R"({"range":" B2:? "})", "invalid parameters for `file.printPreview`: not a range: `B2:?`", false, nullptr,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto scope = parse_print_scope_args(cmdtest::args_of(c.args), "file.printPreview");
        if (c.error != nullptr) {
            ASSERT_FALSE(scope.ok());
            EXPECT_EQ(scope.error().text(), c.error);
            // The expected values in refused cases are never looked at.
            continue;
        }
        ASSERT_TRUE(scope.ok());
        EXPECT_EQ(scope->all_sheets, c.all_sheets);
        EXPECT_EQ(scope->range.has_value(), c.range != nullptr);
        // EXPECT does not stop the test, so the range is tested again here; without that, a
        // missing one would be read after the failed check above.
        if (c.range != nullptr && scope->range) {
            EXPECT_EQ(range_ref_to_a1(*scope->range), c.range);
        }
        EXPECT_EQ(scope->fit_to_page, c.fit);
    }
}

}  // namespace
}  // namespace kg::sheet
