// Pagination: paper sizes, margins kept printable, the printed area, band
// cutting with titles and breaks, fitting, and the plans of a print job.
#include <gtest/gtest.h>

#include <functional>

#include "components/engine/cmd/support/geometry/pagination.h"
#include "components/model/display/cell_text.h"
#include "formats/pdf/pdf_writer.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

RangeRef range(const char* a1) { return *parse_range_ref(a1); }

// A workbook of one sheet with numbers in `filled`.
Workbook book_with(const char* filled) {
    Workbook book = new_workbook();
    const RangeRef r = range(filled);
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row) {
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) set_value_keep_style(sheet, row, col, Value::number(row));
    }
    return book;
}

PrintScope fit_scope(std::optional<bool> fit) {
    PrintScope scope;
    scope.fit_to_page = fit;
    return scope;
}

TEST(Pagination, PaperSizes) {
    const struct {
        const char* name;
        std::optional<std::pair<float, float>> size;
    } cases[] = {
        {"A4", std::pair{595.28f, 841.89f}}, {" us_Letter ", std::pair{612.0f, 792.0f}},
        {"US-Legal", std::pair{612.0f, 1008.0f}}, {"11 x 17", std::pair{792.0f, 1224.0f}},
        {"Ledger", std::pair{1224.0f, 792.0f}}, {"b5", std::pair{515.91f, 728.5f}},
        {"B 4", std::pair{728.5f, 1031.81f}}, {"envelope_b5", std::pair{498.9f, 708.66f}},
        {"A6", std::nullopt}, {"", std::nullopt}, {" - ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(paper_size_points(c.name), c.size) << c.name;
}

// The page a sheet is laid out on is the page its saved file names: every
// paper's code reads back as its name, and its name lays out at its size.
TEST(Pagination, PaperTableRoundTrips) {
    const struct {
        const char* name;
        std::uint32_t code;
        double width_mm, height_mm;
    } papers[] = {
        {"Letter", 1, 215.9, 279.4},      {"Tabloid", 3, 279.4, 431.8},   {"Ledger", 4, 431.8, 279.4},
        {"Legal", 5, 215.9, 355.6},       {"Statement", 6, 139.7, 215.9}, {"Executive", 7, 184.15, 266.7},
        {"A3", 8, 297, 420},              {"A4", 9, 210, 297},            {"A5", 11, 148, 210},
        {"B4", 12, 257, 364},             {"B5", 13, 182, 257},           {"Envelope #10", 20, 104.775, 241.3},
        {"Envelope DL", 27, 110, 220},    {"Envelope B5", 34, 176, 250},
    };
    for (const auto& paper : papers) {
        EXPECT_EQ(io::paper_size_code(paper.name), paper.code) << paper.name;
        EXPECT_EQ(io::paper_size_name(paper.code), paper.name) << paper.name;
        const auto points = paper_size_points(paper.name);
        ASSERT_TRUE(points) << paper.name;
        EXPECT_NEAR(points->first, paper.width_mm / 25.4 * 72, 0.01) << paper.name;
        EXPECT_NEAR(points->second, paper.height_mm / 25.4 * 72, 0.01) << paper.name;
    }
    // A name the page setup takes in another spelling saves as its paper.
    EXPECT_EQ(io::paper_size_code(" 11 x 17 "), 3u);
    EXPECT_EQ(io::paper_size_code("us_letter"), 1u);
    EXPECT_EQ(io::paper_size_code("envelope-dl"), 27u);
    EXPECT_EQ(io::paper_size_name(2), std::nullopt);
    EXPECT_EQ(io::paper_size_code("A6"), std::nullopt);
}

TEST(Pagination, PaperOrientationAndMargins) {
    Workbook book = book_with("A1:B2");
    Sheet& sheet = *book.sheet_mut(0);
    sheet.print.paper = "A6";
    sheet.print.margins.left = 20;
    sheet.print.margins.right = 20;
    auto plan = paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->page_width, 612);
    EXPECT_EQ(plan->page_height, 792);
    EXPECT_FLOAT_EQ(plan->margins[0], 270);
    EXPECT_FLOAT_EQ(plan->margins[1], 270);
    EXPECT_FLOAT_EQ(plan->margins[2], 54);
    sheet.print.paper = "Ledger";
    sheet.print.orientation = PageOrientation::Landscape;
    plan = paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt);
    EXPECT_EQ(plan->page_width, 792);
    EXPECT_EQ(plan->page_height, 1224);
    EXPECT_FALSE(paginate_sheet(book, 1, fit_scope(std::nullopt), std::nullopt));
}

TEST(Pagination, PrintArea) {
    Workbook book = book_with("A1:E20");
    const Sheet& sheet = book.sheet(0);
    EXPECT_EQ(clip_print_range(sheet, range("A:C")), range("A1:C20"));
    EXPECT_EQ(clip_print_range(sheet, range("3:4")), range("A3:E4"));
    EXPECT_EQ(clip_print_range(sheet, range("G:H")), range("G1"));
    EXPECT_EQ(clip_print_range(new_sheet("E"), range("A:C")), range("A1"));
    EXPECT_EQ(clip_print_range(sheet, range("B2:K90")), range("B2:K90"));
    EXPECT_EQ(default_print_area(sheet), range("A1:E20"));
    EXPECT_EQ(default_print_area(new_sheet("E")), std::nullopt);
    // A chart widens the area to the cell under its bottom-right corner.
    Sheet with_chart = sheet;
    Chart chart;
    chart.anchor.cell = {2, 6};
    chart.anchor.width = 130;  // two default columns and a bit
    chart.anchor.height = 45;
    with_chart.charts.push_back(chart);
    EXPECT_EQ(default_print_area(with_chart), range("A1:I20"));
    with_chart.print.print_area = range("B:B");
    EXPECT_EQ(default_print_area(with_chart), range("B1:B20"));
    // A merged range that starts in the used cells prints whole; one that
    // starts outside them adds nothing.
    Sheet merged = sheet;
    merged.merges = {range("D20:G22"), range("K30:L31")};
    EXPECT_EQ(default_print_area(merged), range("A1:G22"));
    // A sparkline's cell prints though it holds nothing, on a sheet of
    // sparklines alone too.
    Sheet sparklines = sheet;
    sparklines.sparklines.push_back(Sparkline{{24, 6}, "A1:E1", SparklineKind::Line, {}, false});
    EXPECT_EQ(default_print_area(sparklines), range("A1:G25"));
    Sheet only_sparklines = new_sheet("S");
    only_sparklines.sparklines = sparklines.sparklines;
    EXPECT_EQ(default_print_area(only_sparklines), range("G25"));
}

TEST(Pagination, BandsDownThenAcross) {
    // Letter, default margins: 612 - 100.8 = 511.2 pt across = 681.6 px, i.e.
    // ten 64-px columns; 792 - 108 = 684 pt down = 912 px, i.e. 45 rows of 20.
    Workbook book = book_with("A1:AD120");
    auto plan = paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->row_bands.size(), 3u);
    ASSERT_EQ(plan->col_bands.size(), 3u);
    EXPECT_EQ(plan->row_bands[0].last, 44u);
    EXPECT_EQ(plan->row_bands[1].first, 45u);
    EXPECT_EQ(plan->col_bands[0].last, 9u);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> order = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1},
                                                                      {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(plan->pages, order);
}

TEST(Pagination, TitlesAndBreaks) {
    Workbook book = book_with("A1:A100");
    Sheet& sheet = *book.sheet_mut(0);
    sheet.print.title_rows = LinePair{0, 1};
    auto plan = paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt);
    ASSERT_TRUE(plan);
    // The first page holds 45 rows; later pages 43 below the two titles.
    ASSERT_GE(plan->row_bands.size(), 2u);
    EXPECT_EQ(plan->row_bands[0].last, 44u);
    EXPECT_EQ(plan->row_bands[1].last, 45u + 43 - 1);
    EXPECT_EQ(title_and_page_spans(LinePair{0, 0}, {0, 44}).size(), 1u);
    EXPECT_EQ(title_and_page_spans(LinePair{0, 0}, {45, 90})[0].last, 0u);
    EXPECT_EQ(title_and_page_spans(LinePair{0, 5}, {3, 9})[0].last, 2u);
    sheet.print.title_rows = LinePair{3, 1};
    EXPECT_EQ(paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt)->title_rows, (LinePair{1, 3}));
    // Titles of at most 500 lines (rows a unit high, so that they leave the
    // page room).
    sheet.default_row_height = 1.0f;
    sheet.print.title_rows = LinePair{0, 999};
    EXPECT_EQ(paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt)->title_rows, (LinePair{0, 499}));

    Workbook small = book_with("A1:A30");
    small.sheet_mut(0)->print.row_breaks = {10, 20};
    EXPECT_EQ(paginate_sheet(small, 0, fit_scope(std::nullopt), std::nullopt)->row_bands.size(), 3u);
    EXPECT_EQ(paginate_sheet(small, 0, fit_scope(true), std::nullopt)->row_bands.size(), 1u);
    // A break at a band's first row does nothing.
    small.sheet_mut(0)->print.row_breaks = {0};
    EXPECT_EQ(paginate_sheet(small, 0, fit_scope(std::nullopt), std::nullopt)->row_bands.size(), 1u);
}

// Titles repeat only where they leave a page room for a line of the
// sheet's default size: title rows of 900 of a Letter page's 912 units
// print where they stand, and the body's 20-unit rows fill the pages after
// (they were repeated, each later page one body row past its bottom edge);
// 600 leave room for 15 rows below them. Title columns alike.
TEST(Pagination, TitlesLeavingNoRoomAreNotRepeated) {
    Workbook book = book_with("A1:A120");
    Sheet& sheet = *book.sheet_mut(0);
    sheet.print.title_rows = LinePair{0, 2};
    sheet.print.title_cols = LinePair{0, 0};
    for (std::uint32_t r = 0; r < 3; ++r) sheet.rows[r].size = 300.0f;
    sheet.cols[0].size = 670.0f;  // of 681.6 units across
    auto plan = paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt);
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->title_rows);
    EXPECT_FALSE(plan->title_cols);
    const std::vector<PageSpan> alone = {{0, 2}, {3, 47}, {48, 92}, {93, 119}};
    ASSERT_EQ(plan->row_bands.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(plan->row_bands[i].first, alone[i].first) << i;
        EXPECT_EQ(plan->row_bands[i].last, alone[i].last) << i;
    }

    for (std::uint32_t r = 0; r < 3; ++r) sheet.rows[r].size = 200.0f;
    sheet.cols[0].size = 600.0f;
    plan = paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt);
    EXPECT_EQ(plan->title_rows, (LinePair{0, 2}));
    EXPECT_EQ(plan->title_cols, (LinePair{0, 0}));
    ASSERT_GE(plan->row_bands.size(), 2u);
    EXPECT_EQ(plan->row_bands[0].last, 17u);
    EXPECT_EQ(plan->row_bands[1].first, 18u);
    EXPECT_EQ(plan->row_bands[1].last, 32u);
}

TEST(Pagination, Fitting) {
    Workbook book = book_with("A1:T200");
    Sheet& sheet = *book.sheet_mut(0);
    sheet.print.fit_to = std::pair<std::uint16_t, std::uint16_t>{0, 0};
    sheet.print.scale = 50;
    auto plan = paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt);
    EXPECT_FLOAT_EQ(plan->scale, 0.5f);
    sheet.print.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
    plan = paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt);
    EXPECT_EQ(plan->col_bands.size(), 1u);
    EXPECT_GT(plan->row_bands.size(), 1u);
    EXPECT_FALSE(plan->manual_breaks);
    plan = paginate_sheet(book, 0, fit_scope(true), std::nullopt);
    EXPECT_EQ(plan->pages.size(), 1u);
    EXPECT_LT(plan->scale, 0.5f);
    plan = paginate_sheet(book, 0, fit_scope(false), std::nullopt);
    EXPECT_FLOAT_EQ(plan->scale, 0.5f);
    // Fitting never enlarges.
    Workbook small = book_with("A1:B2");
    EXPECT_FLOAT_EQ(paginate_sheet(small, 0, fit_scope(true), std::nullopt)->scale, 1.0f);
}

// A text running past the used columns takes the columns the last page
// across still has room for, at the sheet's scale or the one fitting
// chooses: as many as the page holds for a text wider than any page, as
// far as it reaches for a shorter one.
TEST(Pagination, AnOverflowingTextTakesTheColumnsItsPageHasRoomFor) {
    const struct {
        int scale;
        std::optional<bool> fit;
        std::size_t length;
    } cases[] = {{100, std::nullopt, 32'767}, {10, std::nullopt, 32'767}, {400, std::nullopt, 32'767},
                 {10, true, 32'767}, {10, std::nullopt, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + (c.fit ? " fitted" : "") + " " + std::to_string(c.length));
        Workbook book = new_workbook();
        Sheet& sheet = *book.sheet_mut(0);
        sheet.print.scale = c.scale;
        std::string text = "start ";
        text.resize(c.length, 'x');
        set_value_keep_style(sheet, 0, 0, Value::text(text));
        const auto plan = paginate_sheet(book, 0, fit_scope(c.fit), std::nullopt);
        ASSERT_TRUE(plan);
        ASSERT_EQ(plan->col_bands.size(), 1u);
        // The page's width in sheet pixels at the plan's scale; the text's
        // in Helvetica, 11 points, its cell's margins included.
        const double room = (plan->page_width - plan->margins[0] - plan->margins[1]) / (0.75 * plan->scale);
        const double reach = kg::formats::pdf::standard_text_width(0, text, 11) / 0.75 + 2 * kCellTextInset;
        std::uint32_t end = 0;
        for (double used = column_width(sheet, 0); column_width(sheet, end + 1) + used <= room && used < reach; ++end)
            used += column_width(sheet, end + 1);
        EXPECT_EQ(plan->area.end.col, end);
        EXPECT_EQ(plan->col_bands.back().last, end);
    }
}

TEST(Pagination, Headings) {
    Workbook book = book_with("A1:A9");
    book.sheet_mut(0)->print.headings = true;
    EXPECT_EQ(paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt)->heading_width, 17);
    EXPECT_EQ(paginate_sheet(book, 0, fit_scope(std::nullopt), range("A1:A10"))->heading_width, 24);
    EXPECT_EQ(paginate_sheet(book, 0, fit_scope(std::nullopt), std::nullopt)->heading_height, 20);
}

TEST(Pagination, PrintJobs) {
    Workbook book = book_with("A1:B2");
    book.push_sheet(new_sheet("Empty"));
    book.push_sheet(new_sheet("Hidden"));
    book.sheet_mut(2)->visibility = SheetVisibility::Hidden;
    set_value_keep_style(*book.sheet_mut(2), 0, 0, Value::number(1));
    PrintScope all;
    all.all_sheets = true;
    auto plans = plan_print_job(book, all);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].sheet, 0u);
    // Every visible sheet empty: the active one prints one page of A1.
    Workbook empty = new_workbook();
    empty.push_sheet(new_sheet("Two"));
    empty.active_sheet = 1;
    plans = plan_print_job(empty, all);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].sheet, 1u);
    EXPECT_EQ(plans[0].area, range("A1"));
    EXPECT_EQ(plans[0].pages.size(), 1u);
    // A range prints on the active sheet only.
    all.range = range("B2:C9");
    book.sheet_mut(1)->print.print_area = range("C3:D4");
    plans = plan_print_job(book, all);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].area, range("B2:C9"));
    EXPECT_EQ(plans[1].area, range("C3:D4"));
}

TEST(Pagination, JobsStopAtTwoThousandPages) {
    Workbook book = book_with("A1:A2");
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t r = 1; r <= 2500; ++r) sheet.print.row_breaks.push_back(r);
    set_value_keep_style(sheet, 2500, 0, Value::number(1));
    const auto plans = plan_print_job(book, PrintScope{});
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(plans[0].row_bands.size(), kMaxPageBands);
    EXPECT_EQ(plans[0].pages.size(), kMaxPrintPages);
    EXPECT_TRUE(plans[0].cut);  // the job says it lost pages
    EXPECT_TRUE(print_job_cut(plans));

    // Exactly the limit is no cut; a sheet left out past it is.
    Workbook full = book_with("A1:A2");
    for (std::uint32_t r = 1; r < 2000; ++r) full.sheet_mut(0)->print.row_breaks.push_back(r);
    set_value_keep_style(*full.sheet_mut(0), 1999, 0, Value::number(1));
    const auto at_limit = plan_print_job(full, PrintScope{});
    ASSERT_EQ(at_limit[0].pages.size(), kMaxPrintPages);
    EXPECT_FALSE(print_job_cut(at_limit));
    full.push_sheet(new_sheet("Two"));
    set_value_keep_style(*full.sheet_mut(1), 0, 0, Value::number(2));
    PrintScope all;
    all.all_sheets = true;
    const auto past = plan_print_job(full, all);
    ASSERT_EQ(past.size(), 1u);
    EXPECT_TRUE(past[0].cut);
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

TEST(Pagination, ForThePageLayoutView) {
    Workbook book = book_with("A1:B50");
    const auto view = paginate_sheet_for_view(book, 0, range("A1:Z200"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->content, range("A1:B50"));  // the printed cells, not the shown ones
    EXPECT_EQ(view->row_spans.size(), 5u);  // 45 rows a page
    EXPECT_EQ(view->col_spans.size(), 3u);  // ten columns a page
    EXPECT_EQ(view->page_width_pt, 612);
    EXPECT_DOUBLE_EQ(view->margins_pt[0], 0.7f * 72.0f);
    EXPECT_FALSE(paginate_sheet_for_view(book, 3, std::nullopt));
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

TEST(Pagination, ObjectsWidenTheRange) {
    const Sheet sheet = new_sheet("S");
    Anchor anchor;
    anchor.cell = {4, 2};  // C5
    anchor.width = 1;
    anchor.height = 1;
    std::optional<RangeRef> box;
    extend_range_by_object(sheet, anchor, box);
    EXPECT_EQ(box, RangeRef::cell({4, 2}));  // a tiny object covers its own cell
    Anchor far = anchor;
    far.cell = {0, 0};
    far.width = static_cast<float>(column_left_offset(sheet, 3) + 1);  // into column D
    far.height = static_cast<float>(row_top_offset(sheet, 1) + 1);     // into row 2
    extend_range_by_object(sheet, far, box);
    EXPECT_EQ(box, *parse_range_ref("A1:D5"));
}

// A one-line text that runs out of the area's last column widens the
// printed columns as far as it runs, typed or spilled, on a right-to-left
// sheet too; only a row's last filled cell counts (a cell styled but empty
// after it does not stop it, a filled one does).
TEST(Pagination, OverflowingTextsWidenTheArea) {
    const Value long_text = Value::text("a text long enough to run over several columns of the sheet");
    const auto aligned_right_to_left = [&long_text](HAlign h) {
        return [&long_text, h](Workbook& wb, Sheet& s) {
            s.right_to_left = true;
            Style aligned = wb.styles.get(0);
            aligned.align.h = h;
            s.cells.set(0, 1, Cell{long_text, nullptr, wb.styles.intern(aligned)});
        };
    };
    struct Case {
        const char* name;
        std::function<void(Workbook&, Sheet&)> fill;
        bool widened;
    };
    const Case cases[] = {
        {"typed", [&](Workbook&, Sheet& s) { set_value_keep_style(s, 0, 1, long_text); }, true},
        {"right to left", [&](Workbook&, Sheet& s) {
             s.right_to_left = true;
             set_value_keep_style(s, 0, 1, long_text);
         }, true},
        {"spilled", [&](Workbook&, Sheet& s) {
             set_value_keep_style(s, 0, 0, Value::number(1));
             s.spilled[CellRef{0, 1}] = long_text;
         }, true},
        {"spilled before a typed number", [&](Workbook&, Sheet& s) {
             s.spilled[CellRef{0, 1}] = long_text;
             set_value_keep_style(s, 0, 2, Value::number(1));
         }, false},
        {"typed before a styled empty cell", [&](Workbook& wb, Sheet& s) {
             Style filled = wb.styles.get(0);
             filled.fill.pattern = FillPattern::Solid;
             set_value_keep_style(s, 0, 1, long_text);
             s.cells.set(0, 2, Cell{Value{}, nullptr, wb.styles.intern(filled)});
         }, true},
        {"a number", [&](Workbook&, Sheet& s) { set_value_keep_style(s, 0, 2, Value::number(123)); }, false},
        // A hidden cell prints nothing, and so runs into no column.
        {"in a hidden column", [&](Workbook&, Sheet& s) {
             set_value_keep_style(s, 0, 1, long_text);
             s.cols[1].hidden = true;
         }, false},
        {"in a hidden row", [&](Workbook&, Sheet& s) {
             set_value_keep_style(s, 0, 1, long_text);
             s.rows[0].hidden = true;
         }, false},
        // A line feed is not drawn: the text runs on past it.
        {"after a line feed", [&](Workbook&, Sheet& s) {
             set_value_keep_style(s, 0, 1, Value::text("ab\n" + long_text.as_text()));
         }, true},
        // Explicit Left and Right keep their side of the cell on a mirrored
        // page: Right runs into the columns after it, Left into those before.
        {"aligned right, right to left", aligned_right_to_left(HAlign::Right), true},
        {"aligned left, right to left", aligned_right_to_left(HAlign::Left), false},
    };
    for (const Case& c : cases) {
        Workbook book = new_workbook();
        c.fill(book, *book.sheet_mut(0));
        const RangeRef area = range("A1:C3");
        EXPECT_EQ(widen_by_overflowing_texts(book, book.sheet(0), area).end.col > area.end.col, c.widened) << c.name;
    }
}

}  // namespace
}  // namespace kg::sheet
