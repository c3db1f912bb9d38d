// Worksheet parts written from the model: the element texts the format
// needs, the parts hanging off a sheet (tables), the single-cell array form
// of formulas that may spill, and a round trip of every sheet object.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/engine/io/xlsx/dynamic_array_check.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_rules_writer.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/comments_links.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/print_settings.h"
#include "components/model/workbook/protection.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_anchor.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

// An unreadable package and an absent part both come back as the empty string. A test can
// therefore check that a part is not there by comparing with "", and a positive check on the same
// package shows that it could be read at all.
std::string part_of(const std::string& zip, const std::string& name) {
    auto entries = formats::opc::read_zip(zip);
    if (!entries) return "";
    for (const auto& e : *entries)
        if (e.name == name) return e.data;
    return "";
}

// Writes the whole workbook anew on each call, so a test can change the model between two calls
// and look at the new text. A failed write is reported here with its cause and gives "", after
// which the calling test goes on and its own expectations fail too.
std::string written(const Workbook& wb, const std::string& part = "xl/worksheets/sheet1.xml") {
    auto bytes = write_xlsx_workbook(wb);
    // The message is built just when the expectation fails, and the conditional keeps error() from
    // being asked on a result that holds bytes.
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().cause);
    return bytes ? part_of(*bytes, part) : "";
}

// The base of most tests here: sheet 0 of a new workbook, renamed to S. The name matters where an
// expected text is qualified by it, as in S!$A$1:$D$9 for the filter's defined name and S!A1:A5
// for the sparkline's source.
Workbook one_sheet() {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->name = "S";
    return wb;
}

// A macro rather than a function, so a failure names the test's own line. The streamed operands
// are evaluated on failure alone: with written(wb) as the text, a failing check writes the
// workbook a second time to print it.
#define EXPECT_HAS(text, piece) EXPECT_NE((text).find(piece), std::string::npos) << (piece) << "\n" << (text)
// Passes on an empty text too, so it says something just when another check shows that the part
// was written.
#define EXPECT_LACKS(text, piece) EXPECT_EQ((text).find(piece), std::string::npos) << (piece) << "\n" << (text)

// The dimension is the cells' block as cells, also where they reach the
// sheet's last row or column (never the whole-line forms A:D or 3:5).
TEST(XlsxWorksheetWrite, DimensionAsCells) {
    // Cells are given as zero-based row and column: {6, 1} is row 7 of the second column, B7. Row
    // kSheetRows - 1 is written as 1048576 and column kSheetCols - 1 as XFD, the last ones of a
    // sheet.
    const struct {
        std::vector<CellRef> cells;
        const char* dimension;
    } cases[] = {
        {{{6, 1}}, "B7"},
        {{{0, 0}, {kSheetRows - 1, 3}}, "A1:D1048576"},
        {{{2, 0}, {4, kSheetCols - 1}}, "A3:XFD5"},
        {{{0, 0}, {kSheetRows - 1, kSheetCols - 1}}, "A1:XFD1048576"},
    };
    for (const auto& c : cases) {
        // A fresh workbook for each case, since cells left by an earlier case would widen the
        // block of the next one.
        Workbook wb = one_sheet();
        for (CellRef at : c.cells) wb.sheet_mut(0)->cells.set(at.row, at.col, Cell{Value::number(1), nullptr, 0});
        EXPECT_HAS(written(wb), std::string("<dimension ref=\"") + c.dimension + "\"/>");
    }
}

// A spill down a whole column or across whole rows is an array formula
// over cells (Calc drops the formula written ref="A:A").
TEST(XlsxWorksheetWrite, ArrayOverWholeLinesAsCells) {
    // The spill is given in the short form that the range parser accepts, and ref is the same
    // block spelled from corner to corner: rows 1:2 run from A1 to XFD2.
    const struct {
        const char* spill;
        const char* ref;
    } cases[] = {{"A:A", "A1:A1048576"}, {"1:2", "A1:XFD2"}};
    for (const auto& c : cases) {
        Workbook wb = one_sheet();
        wb.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(1), make_formula(parse_formula_input("SEQUENCE(9)")), 0});
        // The anchor's entry gives the range written as the formula's ref. The formula itself is
        // SEQUENCE(9), so the expected A1:A1048576 comes from this entry and not from the size of
        // its result.
        wb.sheet_mut(0)->spill_anchors[CellRef{0, 0}] = *parse_range_ref(c.spill);
        EXPECT_HAS(written(wb), std::string("<f t=\"array\" ref=\"") + c.ref + "\">");
    }
}

// The part is compared as a whole, which also fixes the order of the elements and the defaults
// written for a sheet without content. Any element or attribute newly written for a plain sheet
// has to be added here. Note that the dimension of a sheet without cells is A1, and that sheetData
// is written though it holds no row.
TEST(XlsxWorksheetWrite, EmptySheet) {
    EXPECT_EQ(written(one_sheet()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
              "<dimension ref=\"A1\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
              "<selection activeCell=\"A1\" sqref=\"A1\"/></sheetView></sheetViews>"
              "<sheetFormatPr defaultColWidth=\"9.140625\" defaultRowHeight=\"15\"/><sheetData></sheetData>"
              "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
              "<pageSetup orientation=\"portrait\"/></worksheet>");
}

// Turned text in the general alignment says so: Calc reads turned text
// without a horizontal alignment as left or right aligned.
TEST(XlsxWorksheetWrite, TurnedTextKeepsItsGeneralAlignment) {
    Workbook wb = one_sheet();
    // The model counts a downward turn as negative, the format as 90 plus the angle: -45 becomes
    // 90 + 45 = 135. Without a turn the textRotation attribute is left out, as the centered case
    // shows.
    const struct {
        HAlign h;
        std::int16_t rotation;
        std::string alignment;
    } cases[] = {
        {HAlign::General, 90, "<alignment horizontal=\"general\" textRotation=\"90\"/>"},
        {HAlign::General, -45, "<alignment horizontal=\"general\" textRotation=\"135\"/>"},
        {HAlign::Right, 45, "<alignment horizontal=\"right\" textRotation=\"45\"/>"},
        {HAlign::Center, 0, "<alignment horizontal=\"center\"/>"},
    };
    std::uint32_t col = 0;
    for (const auto& c : cases) {
        Style turned = default_style();
        turned.align.h = c.h;
        turned.align.rotation = c.rotation;
        // Each case puts its own style on its own cell, A1 to D1, so the styles part holds the
        // four alignments together and the cells can be matched to the cases again after reading.
        wb.sheet_mut(0)->cells.set(0, col++, Cell{Value::text("t"), nullptr, wb.styles.intern(turned)});
    }
    const std::string styles = written(wb, "xl/styles.xml");
    for (const auto& c : cases) EXPECT_HAS(styles, c.alignment);
    auto again = read_xlsx_workbook(*write_xlsx_workbook(wb));
    ASSERT_TRUE(again);
    // The column starts over so that the second loop visits the cells in the order in which the
    // first one filled them.
    col = 0;
    for (const auto& c : cases) {
        const Alignment& a = again->workbook.styles.get(again->workbook.sheet(0).cells.get(0, col++)->style).align;
        EXPECT_EQ(a.h, c.h);
        // The stored 135 has to come back as -45, so reading must undo the conversion made on
        // writing.
        EXPECT_EQ(a.rotation, c.rotation);
    }
}

// Line settings, the frozen or split view and the zoom, checked in one sheet. The reference s
// points into wb, so the changes made further down are seen by the next written(wb).
TEST(XlsxWorksheetWrite, RowsColumnsAndView) {
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    // Sizes are in pixels and are written in points, three quarters of the number: 20 becomes 15
    // and 21 becomes 15.75. The last flag decides on customHeight, which row 1 gets and row 2 does
    // not.
    s.rows[0] = LineInfo{20.0f, false, 0, false, std::nullopt, true};
    // Outline level 9 is deeper than the format's seven levels and is written as 7, on the row and
    // in outlineLevelRow alike.
    s.rows[1] = LineInfo{21.0f, true, 9, false, std::nullopt, false};
    // Three neighbouring columns with equal settings are joined in one col element. Its numbers
    // count from one, so indexes 2 to 4 become min 3 and max 5.
    for (std::uint32_t c : {2u, 3u, 4u}) s.cols[c] = LineInfo{100.0f, false, 0, false, std::nullopt, true};
    // Index 16384 is one past the last column, 16383, and must not reach the file. The expected
    // text shows this by closing cols right after the joined element.
    s.cols[16384] = LineInfo{100.0f, false, 0, false, std::nullopt, true};
    s.cells.set(3, 0, Cell{Value::number(1), nullptr, 0});
    // Three frozen rows and no frozen column: the scrolling pane starts at A4, is called
    // bottomLeft, and no xSplit is written.
    s.freeze = std::pair<std::uint32_t, std::uint32_t>{3, 0};
    s.zoom = 400;
    // Line formats: the last style of the table is written as it is, an id
    // past the table as the default.
    Style bold = default_style();
    bold.font.bold = true;
    const std::uint32_t last_style = wb.styles.intern(bold);
    // Ids have to run without gaps up to the table's size for last_style + 1 to be the first id
    // past the table, which the row at index 6 relies on.
    ASSERT_EQ(last_style + 1, wb.styles.size());
    // These two rows hold neither cells nor a height. A format alone is enough for a row element,
    // here an empty one.
    s.rows[5] = LineInfo{std::nullopt, false, 0, false, last_style, false};
    s.rows[6] = LineInfo{std::nullopt, false, 0, false, last_style + 1, false};
    const std::string xml = written(wb);
    EXPECT_HAS(xml, "<row r=\"6\" s=\"" + std::to_string(last_style) + "\" customFormat=\"1\"/>"
                    "<row r=\"7\" s=\"0\" customFormat=\"1\"/>");
    // Row 3 has neither settings nor cells and gets no element, so row 4, with its one cell,
    // follows row 2 directly.
    EXPECT_HAS(xml, "<row r=\"1\" ht=\"15\" customHeight=\"1\"/><row r=\"2\" ht=\"15.75\" hidden=\"1\" outlineLevel=\"7\"/>"
                    "<row r=\"4\"><c r=\"A4\"><v>1</v></c></row>");
    EXPECT_HAS(xml, "<cols><col min=\"3\" max=\"5\" width=\"14.28125\" customWidth=\"1\"/></cols>");
    EXPECT_HAS(xml, "outlineLevelRow=\"7\"");
    EXPECT_HAS(xml, "zoomScale=\"400\" zoomScaleNormal=\"400\"");
    EXPECT_HAS(xml, "<pane ySplit=\"3\" topLeftCell=\"A4\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                    "<selection pane=\"bottomLeft\" activeCell=\"A1\" sqref=\"A1\"/>");
    EXPECT_LACKS(xml, "xSplit");
    // A zoom of 5 is below what the format allows. The attribute is left out altogether, not
    // raised to the lowest allowed value.
    s.zoom = 5;
    EXPECT_LACKS(written(wb), "zoomScale");
    // A split window kept from its file is written back; frozen panes win.
    s.split = SplitPanes{3000.5, 2400, CellRef{4, 2}, "bottomRight"};
    EXPECT_HAS(written(wb), "<pane ySplit=\"3\" topLeftCell=\"A4\" activePane=\"bottomLeft\" state=\"frozen\"/>");
    // With the frozen panes gone the kept split shows. Its sizes are written as they are, the half
    // included, cell {4, 2} becomes C5, and there is no state attribute, which marks the
    // difference from frozen panes.
    s.freeze.reset();
    EXPECT_HAS(written(wb), "<pane xSplit=\"3000.5\" ySplit=\"2400\" topLeftCell=\"C5\" activePane=\"bottomRight\"/>"
                            "<selection pane=\"bottomRight\" activeCell=\"A1\" sqref=\"A1\"/>");
}

// The sheet's default width is written whatever it is, in the characters a
// formatted column at the default is written in: Calc takes a missing
// default from its own digit, wider or narrower than that column.
TEST(XlsxWorksheetWrite, DefaultWidthAsAFormattedColumnAtIt) {
    Workbook wb = one_sheet();
    Style bold = default_style();
    bold.font.bold = true;
    const std::uint32_t style = wb.styles.intern(bold);
    // Pixels and the width in characters that must appear twice for each case, once as the sheet's
    // default and once on the formatted column. The last case is a column narrower than a single
    // character.
    const struct {
        float pixels;
        const char* chars;
    } cases[] = {{64, "9.140625"}, {100, "14.28125"}, {5, "0.64453125"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        Sheet& s = *wb.sheet_mut(0);
        s.default_col_width = c.pixels;
        // Column B has a style but no width of its own. It takes the default's characters and is
        // written without customWidth, so it does not count as a width set by hand.
        s.cols[1] = LineInfo{std::nullopt, false, 0, false, style, false};
        const std::string xml = written(wb);
        EXPECT_HAS(xml, std::string("<sheetFormatPr defaultColWidth=\"") + c.chars + "\" defaultRowHeight=\"15\"/>");
        EXPECT_HAS(xml, std::string("<cols><col min=\"2\" max=\"2\" width=\"") + c.chars + "\" style=\"" +
                            std::to_string(style) + "\"/></cols>");
    }
}

// A spilling formula, the cells under its spill and the kinds of cached results a cell can hold,
// read from one sheet. Which value wins where a cell and a spill meet is the point to keep in mind
// here.
TEST(XlsxWorksheetWrite, FormulasErrorsAndSpills) {
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    // A function newer than the base format is stored with the _xlfn. prefix. The formula also
    // gets cm="1", which points at the dynamic array entry of the metadata part checked at the end
    // of this test.
    s.cells.set(0, 0, Cell{Value::number(1), make_formula(parse_formula_input("SEQUENCE(3,2)")), 0});
    s.spill_anchors[CellRef{0, 0}] = *parse_range_ref("A1:B3");
    // Fills A1:B3 with 1 to 6 row by row, for example row 2 and column 1 give 2 * 2 + 1 + 1 = 6 in
    // B3. These values are kept apart from the sheet's cells, and the writer has to merge both in
    // column order.
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 2; ++c) s.spilled[CellRef{r, c}] = Value::number(r * 2 + c + 1);
    // B2 lies inside the spill, where the spilled value would be 4. The cell's own text is written
    // instead, as shared string 0.
    s.cells.set(1, 1, Cell{Value::text("own"), nullptr, 0});  // keeps its content
    // The format has no plain name for this error in a cell, so it is stored as #VALUE!. The
    // circular error in the next cell is stored as the number 0, with no error type at all.
    s.cells.set(4, 0, Cell{Value::error(CellError::Spill), nullptr, 0});
    s.cells.set(4, 1, Cell{Value::error(CellError::Circ), nullptr, 0});
    // A formula without a result yet gets no v element. The next one has a text result, which goes
    // inline with the type str and not into the shared strings.
    s.cells.set(4, 2, Cell{Value(), make_formula(parse_formula_input("1+1")), 0});
    s.cells.set(4, 3, Cell{Value::text("t"), make_formula(parse_formula_input("\"t\"")), 0});
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string xml = part_of(*bytes, "xl/worksheets/sheet1.xml");
    EXPECT_HAS(xml, "<c r=\"A1\" cm=\"1\"><f t=\"array\" ref=\"A1:B3\">_xlfn.SEQUENCE(3,2)</f><v>1</v></c>"
                    "<c r=\"B1\"><v>2</v></c>");
    EXPECT_HAS(xml, "<c r=\"B2\" t=\"s\"><v>0</v></c>");
    EXPECT_HAS(xml, "<c r=\"A3\"><v>5</v></c><c r=\"B3\"><v>6</v></c>");
    EXPECT_HAS(xml, "<c r=\"A5\" t=\"e\"><v>#VALUE!</v></c><c r=\"B5\"><v>0</v></c><c r=\"C5\"><f>1+1</f></c>"
                    "<c r=\"D5\" t=\"str\"><f>\"t\"</f><v>t</v></c>");
    // The block runs from the anchor to the last formula, D5, and so takes in the spilled cells
    // along with the stored ones.
    EXPECT_HAS(xml, "<dimension ref=\"A1:D5\"/>");
    EXPECT_HAS(part_of(*bytes, "xl/workbook.xml"), "fullCalcOnLoad=\"1\"");
    EXPECT_HAS(part_of(*bytes, "xl/metadata.xml"), "<metadataType name=\"XLDAPR\"");
}

// A large sheet's rows are written in blocks on several threads, each
// deflated as it is written: the package must hold the parts a single pass
// writes (its compressed bytes differ where the blocks cut). Shared strings first met
// in later blocks, texts of other sheets, rows with settings before, among
// and after the cells and at the sheet's last row, table headers, spilled
// values and formulas of every kind cross the blocks' edges here.
// A plain cell in a formatted column or row names the default style: Calc
// gives a cell without a style its line's (a date format, borders). A blank
// one kept plain there reads back plain; where no line has a format it is
// written bare and read back as nothing.
TEST(XlsxWorksheetWrite, PlainCellInStyledLineNamesTheDefaultStyle) {
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    Style bold = default_style();
    bold.font.bold = true;
    const std::uint32_t styled = wb.styles.intern(bold);
    // Column B and the row at index 2, row 3, have a format. Together with the next row, whose
    // style id is not in the table, these are the lines that decide whether a cell with the
    // default style has to say so.
    s.cols[1] = LineInfo{std::nullopt, false, 0, false, styled, false};
    s.rows[2] = LineInfo{std::nullopt, false, 0, false, styled, false};
    s.rows[3] = LineInfo{std::nullopt, false, 0, false, styled + 1, false};  // past the table: no style
    // Fills A1:B4 with cells of style 0, so that a cell stands in a plain line, in a formatted
    // column, in a formatted row and in both at once.
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t c = 0; c < 2; ++c) s.cells.set(r, c, Cell{Value::number(1), nullptr, 0});
    s.cells.set(1, 1, Cell{Value::number(2), nullptr, styled});
    // B6 lies in the formatted column, C3 in the formatted row, and D6 in no formatted line. Just
    // the first two need an explicit s="0" to hold off the line's format.
    for (const CellRef at : {CellRef{5, 1}, CellRef{2, 2}, CellRef{5, 3}})
        s.cells.set(at.row, at.col, Cell{Value(), nullptr, kPlainStyle});
    const std::string xml = written(wb);
    const std::string own = " s=\"" + std::to_string(styled) + "\"";
    EXPECT_HAS(xml, "<c r=\"C3\" s=\"0\"/>");
    EXPECT_HAS(xml, "<c r=\"B6\" s=\"0\"/><c r=\"D6\"/>");
    EXPECT_HAS(xml, "<c r=\"A1\"><v>1</v></c><c r=\"B1\" s=\"0\"><v>1</v></c>");
    EXPECT_HAS(xml, "<c r=\"A2\"><v>1</v></c><c r=\"B2\"" + own + "><v>2</v></c>");
    // Both cells name the default style: A3 because of its row alone, B3 because of row and
    // column.
    EXPECT_HAS(xml, "<c r=\"A3\" s=\"0\"><v>1</v></c><c r=\"B3\" s=\"0\"><v>1</v></c>");
    // An id past the table counts as no format for the row, so A4 stays bare. B4 still names the
    // default style, on account of its column.
    EXPECT_HAS(xml, "<c r=\"A4\"><v>1</v></c><c r=\"B4\" s=\"0\"><v>1</v></c>");
    auto again = read_xlsx_workbook(*write_xlsx_workbook(wb));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->workbook.sheet(0).cells.get(0, 1)->style, 0u);
    EXPECT_EQ(again->workbook.sheet(0).cells.get(2, 0)->style, 0u);
    const Sheet& read = again->workbook.sheet(0);
    // The two blank cells must exist after reading. Were they dropped as empty, the effective
    // style would fall back to the bold line around them.
    for (const CellRef at : {CellRef{5, 1}, CellRef{2, 2}}) {
        ASSERT_NE(read.cells.get(at.row, at.col), nullptr);
        EXPECT_FALSE(again->workbook.styles.get(effective_style_id(read, at.row, at.col)).font.bold);
    }
    // D6 was written without content and without a style, and reading makes no cell of it. This is
    // the one place where the round trip does not give back the same set of cells.
    EXPECT_EQ(read.cells.get(5, 3), nullptr);
    EXPECT_TRUE(again->workbook.styles.get(effective_style_id(read, 6, 1)).font.bold);  // the column's look elsewhere
}

// Writes the same workbook in one pass, in blocks, and in blocks through a temporary file, and
// compares the results. The data is laid out so that what a block needs from other rows, such as
// string numbers and spilled values, is not found in that block alone.
TEST(XlsxWorksheetWrite, RowsInBlocksAsInOnePass) {
    Workbook wb = one_sheet();
    wb.push_sheet(new_sheet("T"));
    Sheet& s = *wb.sheet_mut(0);
    const auto formula = [](const char* text) { return make_formula(parse_formula_input(text)); };
    // The cells start at index 3 and end at 399, which leaves rows with settings before and after
    // them. The different divisors make the kinds of cells fall on changing combinations of rows.
    for (std::uint32_t r = 3; r < 400; ++r) {
        // Five texts repeat through the sheet, and a new one comes up at each multiple of 37: row
        // index 37 gives "text 37", 38 gives "text 3". The new ones take their string numbers
        // late, where a wrong order between blocks would show.
        s.cells.set(r, 0, Cell{Value::text("text " + std::to_string(r % 37 == 0 ? r : r % 5)), nullptr, 0});
        if (r % 3 == 0) s.cells.set(r, 1, Cell{Value::number(r * 0.25), nullptr, r % 2});
        if (r % 7 == 0) s.cells.set(r, 2, Cell{Value::boolean(r % 2 == 0), formula("A1=B1"), 0});
        if (r % 11 == 0) s.cells.set(r, 3, Cell{Value(), formula("SUM(B1:B3)"), 0});
        if (r % 13 == 0) s.cells.set(r, 4, Cell{Value::error(CellError::Spill), nullptr, 0});
        if (r % 17 == 0) s.cells.set(r, 5, Cell{Value::text("f"), formula("\"f\"&A1"), 0});
        // The setting goes on the row after the tested one, which also has cells up to index 399,
        // so the height, the hidden flag and the outline level are written on a row element that
        // has content.
        if (r % 50 == 0) s.rows[r + 1] = LineInfo{30.0f, true, 1, false, std::nullopt, true};
    }
    s.cells.set(200, 8, Cell{Value::number(1), formula("SEQUENCE(3,2)"), 0});
    s.spill_anchors[CellRef{200, 8}] = *parse_range_ref("I201:J203");
    // The spill reaches over three rows and two columns with texts instead of numbers, so spilled
    // values need shared strings as well. The anchor I201 is a cell of its own and keeps its value
    // 1.
    for (std::uint32_t r = 200; r < 203; ++r)
        for (std::uint32_t c = 8; c < 10; ++c) s.spilled[CellRef{r, c}] = Value::text("spill " + std::to_string(r % 2));
    Table table;
    table.name = "Block";
    table.range = *parse_range_ref("L120:M140");
    // The table has no cells under it. Its header names are written by the table's presence alone,
    // on row 120 in the midst of the other cells.
    s.tables = {table};
    // Indexes 0 and 1 come before the first cell, 401 and 5000 after the last, and kLastRow ends
    // the sheet. Rows without cells still have to be written in place, at whichever block's edge
    // they fall.
    for (const std::uint32_t r : {0u, 1u, 401u, 5000u, kLastRow}) s.rows[r] = LineInfo{24.0f, false, 0, false, std::nullopt, true};
    // The second sheet uses one text that the first sheet has already numbered and one that is
    // new, so its string numbers depend on the first sheet having been counted completely.
    wb.sheet_mut(1)->cells.set(0, 0, Cell{Value::text("text 3"), nullptr, 0});
    wb.sheet_mut(1)->cells.set(1, 0, Cell{Value::text("only here"), nullptr, 0});

    XlsxWriteOptions one_pass, blocks;
    // The option is the number of cells from which a sheet is written in blocks. The largest value
    // is not reached by this sheet and keeps the single pass, while 1 turns the blocks on.
    one_pass.rows_in_blocks_from_cells = UINT64_MAX;
    blocks.rows_in_blocks_from_cells = 1;
    const auto whole = write_xlsx_workbook(wb, formats::xlsx::WorkbookKind::Workbook, one_pass);
    const auto in_blocks = write_xlsx_workbook(wb, formats::xlsx::WorkbookKind::Workbook, blocks);
    ASSERT_TRUE(whole && in_blocks);
    // The two parts most likely to differ are compared by name first, so that a failure points at
    // them before the comparison of the full list of entries.
    EXPECT_EQ(part_of(*in_blocks, "xl/worksheets/sheet1.xml"), part_of(*whole, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(part_of(*in_blocks, "xl/sharedStrings.xml"), part_of(*whole, "xl/sharedStrings.xml"));
    const auto parts_in_blocks = formats::opc::read_zip(*in_blocks), parts_whole = formats::opc::read_zip(*whole);
    ASSERT_TRUE(parts_in_blocks && parts_whole);
    // The unpacked entries are compared, with their order and names, not the two packages, since
    // the deflated bytes may differ between one pass and blocks.
    EXPECT_EQ(*parts_in_blocks, *parts_whole);
    // The blocks' deflated rows waiting in a temporary file, the package
    // handed to a sink as it is made: the same bytes.
    XlsxWriteOptions spilled = blocks;
    spilled.spill_folder = ::testing::TempDir();
    // Collects what the sink is given, piece by piece and in the order of arrival.
    std::string streamed;
    const auto to_sink = write_xlsx_workbook_to(
        wb,
        [&](std::string_view bytes) {
            streamed += bytes;
            return true;
        },
        formats::xlsx::WorkbookKind::Workbook, spilled);
    ASSERT_TRUE(to_sink);
    // Both packages come from the block path, so here the compressed bytes must agree as well.
    // Comparing inside EXPECT_TRUE keeps a failure from printing two binary packages.
    EXPECT_TRUE(streamed == *in_blocks);
    const std::string xml = part_of(*whole, "xl/worksheets/sheet1.xml");
    // 24 pixels are 18 points. Row 3 has nothing to write, and row 4 is the first one with cells.
    EXPECT_HAS(xml, "<row r=\"1\" ht=\"18\" customHeight=\"1\"/><row r=\"2\" ht=\"18\" customHeight=\"1\"/><row r=\"4\">");
    EXPECT_HAS(xml, "<row r=\"1048576\" ht=\"18\" customHeight=\"1\"/></sheetData>");
    EXPECT_HAS(xml, "<c r=\"L120\" t=\"s\">");
    // J203 is the last cell of the spill, zero-based row 202 and column 9, and no stored cell
    // stands there.
    EXPECT_HAS(xml, "<c r=\"J203\" t=\"s\">");
    EXPECT_HAS(part_of(*whole, "xl/workbook.xml"), "fullCalcOnLoad=\"1\"");
}

// Sheet settings whose stored form differs from the model's: link targets split in two,
// permissions turned around, a paper name turned into a number, and entries that say nothing left
// out.
TEST(XlsxWorksheetWrite, HyperlinksProtectionAndPage) {
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    // A leading # marks a place in the workbook. It is dropped, and the rest becomes location and
    // display, with no relationship.
    s.hyperlinks[CellRef{0, 0}] = Hyperlink{"#Sheet2!A1", std::nullopt, false};
    s.hyperlinks[CellRef{1, 0}] = Hyperlink{"x://y#part", std::string("tip"), false};
    s.hyperlinks[CellRef{2, 0}] = Hyperlink{"MAILTO:x", std::nullopt, false};
    // Neither a # nor a scheme is present, so this is taken as a place in the workbook too. The
    // upper-case MAILTO before it is recognised as a scheme and goes outside.
    s.hyperlinks[CellRef{3, 0}] = Hyperlink{"Sheet1!B2", std::nullopt, false};
    // A link with a blank target is not written. The expected text ends the list after A4.
    s.hyperlinks[CellRef{4, 0}] = Hyperlink{"  ", std::nullopt, true};
    s.protection = SheetProtection{};
    // The hash is written as four hexadecimal digits, with zeros in front: 0x0A1 gives 00A1.
    s.protection->password = LegacyPasswordHash{0x0A1};
    // The model says what is permitted, the attribute what is locked, so the two are opposites:
    // sort true becomes sort="0", and select_locked false becomes selectLockedCells="1".
    s.protection->sort = true;
    s.protection->select_locked = false;
    // The paper is looked up without regard to case or surrounding blanks, and A4 has the number 9
    // in the format.
    s.print.paper = "a4 ";
    s.print.scale = 50;
    // One page wide and as many high as needed, which the format writes as height 0. Fitting also
    // needs the fitToPage flag in sheetPr, which is why that element is expected below.
    s.print.fit_to = std::pair<std::uint16_t, std::uint16_t>{1, 0};
    s.print.center_v = true;
    s.print.gridlines = true;
    s.print.header = "&CTitle";
    s.print.hf_align_with_margins = false;
    // A break before the first row would split nothing and is dropped, and both counts speak of
    // the one that is left. Its max is the last column, counted from zero.
    s.print.row_breaks = {0, 5};
    // A merge of a single cell is no merge and is left out, which the count of 1 shows.
    s.merges = {*parse_range_ref("C3"), *parse_range_ref("A1:B1")};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string xml = part_of(*bytes, "xl/worksheets/sheet1.xml");
    EXPECT_HAS(xml, "<hyperlinks><hyperlink ref=\"A1\" location=\"Sheet2!A1\" display=\"Sheet2!A1\"/>"
                    "<hyperlink ref=\"A2\" r:id=\"rId1\" location=\"part\" tooltip=\"tip\"/>"
                    "<hyperlink ref=\"A3\" r:id=\"rId2\"/>"
                    "<hyperlink ref=\"A4\" location=\"Sheet1!B2\" display=\"Sheet1!B2\"/></hyperlinks>");
    const std::string rels = part_of(*bytes, "xl/worksheets/_rels/sheet1.xml.rels");
    EXPECT_HAS(rels, "Target=\"x://y\" TargetMode=\"External\"");
    EXPECT_HAS(xml, "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\" sort=\"0\" selectLockedCells=\"1\" "
                    "password=\"00A1\"/>");
    EXPECT_HAS(xml, "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>");
    EXPECT_HAS(xml, "<printOptions verticalCentered=\"1\" gridLines=\"1\"/>");
    EXPECT_HAS(xml, "<pageSetup paperSize=\"9\" scale=\"50\" fitToWidth=\"1\" fitToHeight=\"0\" orientation=\"portrait\"/>");
    EXPECT_HAS(xml, "<headerFooter alignWithMargins=\"0\"><oddHeader>&amp;CTitle</oddHeader></headerFooter>");
    EXPECT_HAS(xml, "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"5\" max=\"16383\" man=\"1\"/></rowBreaks>");
    EXPECT_HAS(xml, "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>");
    // A paper name without a known number leaves the attribute out instead of writing some default
    // size.
    s.print.paper = "Folio";
    EXPECT_LACKS(written(wb), "paperSize");
}

// Builds a rule on a single range with the given priority. The range is dereferenced without a
// check, so callers have to pass a text that parses, and a rule on several ranges must set
// f.ranges afterwards.
CondFormat format(CfRule rule, std::uint32_t priority, const char* range = "A1:A5") {
    CondFormat f;
    f.ranges = {*parse_range_ref(range)};
    f.rule = std::move(rule);
    f.priority = priority;
    return f;
}

// Priorities are turned into ranks on writing. Given 5, 2, 7, 7 and 1, the data bar gets 1, the
// text rule 2 and the comparison 3. A tie such as the two sevens therefore does not reach the file
// as equal numbers.
TEST(XlsxWorksheetWrite, ConditionalFormatsRankedWithTheirFormulas) {
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    CfRule between;
    between.kind = CfRuleKind::CellIs;
    between.a = "1";
    between.b = "10";
    between.style.font.bold = true;
    CfRule text;
    text.kind = CfRuleKind::ContainsText;
    // The quote in the text needs two kinds of escaping: &quot; in the attribute, and a doubled
    // quote inside the formula. The formula tests B2, the first cell of the rule's range, and the
    // application shifts it for the others.
    text.text = "a\"b";
    text.style.font.bold = true;  // the same style: one dxf
    CfRule period;
    period.kind = CfRuleKind::TimePeriod;
    // An unknown period keeps its name in the attribute, while the formula falls back to the test
    // for today on the range's first cell.
    period.period = "someday";
    CfRule icons;
    icons.kind = CfRuleKind::IconSet;
    icons.set = "3Arrows";
    // A set of three icons needs three thresholds and two are given. A first one of 0 percent is
    // put in front, so the lowest icon starts at the bottom.
    icons.thresholds = {CfValue{CfValue::Kind::Number, 5, {}}, CfValue{CfValue::Kind::Number, 9, {}}};
    CfRule bar;
    bar.kind = CfRuleKind::DataBar;
    bar.min = CfValue{CfValue::Kind::Min, 0, {}};
    bar.max = CfValue{CfValue::Kind::Percent, 90, {}};
    // The plain data bar element cannot say that the fill is solid. It is said by the rule's twin
    // in the extension, and both carry the same id, by which a reader joins them.
    bar.gradient = false;
    s.cond_formats = {format(between, 5), format(text, 2, "B2:B4"), format(period, 7, "C1"), format(icons, 7, "D1"),
                      format(bar, 1, "E1:E3")};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string xml = part_of(*bytes, "xl/worksheets/sheet1.xml");
    EXPECT_HAS(xml, "<conditionalFormatting sqref=\"A1:A5\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"3\" "
                    "operator=\"between\"><formula>1</formula><formula>10</formula></cfRule></conditionalFormatting>");
    EXPECT_HAS(xml, "<cfRule type=\"containsText\" dxfId=\"0\" priority=\"2\" operator=\"containsText\" "
                    "text=\"a&quot;b\"><formula>NOT(ISERROR(SEARCH(\"a\"\"b\",B2)))</formula></cfRule>");
    EXPECT_HAS(xml, "timePeriod=\"someday\"><formula>FLOOR(C1,1)=TODAY()</formula>");
    EXPECT_HAS(xml, "<iconSet iconSet=\"3Arrows\"><cfvo type=\"percent\" val=\"0\"/><cfvo type=\"num\" val=\"5\"/>"
                    "<cfvo type=\"num\" val=\"9\"/></iconSet>");
    EXPECT_HAS(xml, "<cfRule type=\"dataBar\" priority=\"1\"><dataBar><cfvo type=\"min\"/><cfvo type=\"percent\" "
                    "val=\"90\"/><color rgb=\"FF638EC6\"/></dataBar><extLst>");
    EXPECT_HAS(xml, "<x14:id>{00000000-0000-0000-0000-000000000001}</x14:id>");
    EXPECT_HAS(xml, "<x14:cfRule type=\"dataBar\" id=\"{00000000-0000-0000-0000-000000000001}\"><x14:dataBar "
                    "gradient=\"0\"><x14:cfvo type=\"min\"/><x14:cfvo type=\"percent\"><xm:f>90</xm:f></x14:cfvo>");
    const std::string styles = part_of(*bytes, "xl/styles.xml");
    // The first two rules have the same bold style and share entry 0, as both dxfId="0" above
    // expect. A second entry is all that the remaining rules add.
    EXPECT_HAS(styles, "<dxfs count=\"2\"><dxf><font><b/></font></dxf>");
    // A data bar's kept Excel 2010 settings are written back in its
    // extension, the automatic thresholds while the rule keeps min and max.
    CfRule kept = bar;
    // The gradient is back at its default and the attribute disappears from the extension. The
    // kept attributes and colors are text that is put in as it stands, the attributes with their
    // own leading blank.
    kept.gradient = true;
    kept.max = CfValue{};
    kept.max.kind = CfValue::Kind::Max;
    kept.x14_attributes = " minLength=\"0\" maxLength=\"100\" border=\"1\"";
    kept.x14_colors = "<x14:borderColor rgb=\"FF638EC6\"/><x14:axisColor rgb=\"FF000000\"/>";
    // These flags change autoMin and autoMax in the extension alone. They hold while the rule's
    // own ends are still the minimum and the maximum, which is why max is set back to Max above.
    kept.x14_auto_min = kept.x14_auto_max = true;
    s.cond_formats = {format(kept, 1, "E1:E3")};
    const std::string again = part_of(*write_xlsx_workbook(wb), "xl/worksheets/sheet1.xml");
    EXPECT_HAS(again, "<x14:dataBar minLength=\"0\" maxLength=\"100\" border=\"1\"><x14:cfvo type=\"autoMin\"/>"
                      "<x14:cfvo type=\"autoMax\"/><x14:borderColor rgb=\"FF638EC6\"/><x14:axisColor rgb=\"FF000000\"/>"
                      "</x14:dataBar>");
    EXPECT_HAS(again, "<extLst><ext uri=\"{B025F937-C7B1-47D3-B67F-A62EFF666E3E}\"");
}

// The icon sets the plain form has no name for are written as rules of the
// Excel 2010 extension alone (a plain rule naming them asks Excel to repair
// the file and shows no icons in Calc); the others stay plain. Each comes
// back as it was, thresholds, reverse, value and stop setting included.
TEST(XlsxWorksheetWrite, IconSetsOnlyTheExtensionNamesAreWrittenThere) {
    const CfValue number{CfValue::Kind::Number, 5, {}};
    const CfValue formula{CfValue::Kind::Formula, 0, "$Z$1*2"};
    const CfValue percentile{CfValue::Kind::Percentile, 90, {}};
    const auto percent = [](double v) { return CfValue{CfValue::Kind::Percent, v, {}}; };
    // `back`: the thresholds written and read back, the set's own count of
    // them (a missing first one is the default, a wrong count the defaults).
    const struct {
        // Each case holds a way of giving thresholds: a full list, none, one too few in two sets.
        // An empty list for three icons becomes 0, 33 and 67 percent, and for 5Boxes four given
        // values get a 0 percent in front.
        const char* set;
        const char* range;
        std::vector<CfValue> thresholds, back;
        bool reverse, show_value, stop;
        bool in_extension;
    } cases[] = {
        {"3Stars", "B1:B5", {percent(0), number, formula}, {percent(0), number, formula}, true, false, true, true},
        {"3Triangles", "C1:C5 E1:E2", {}, {percent(0), percent(33), percent(67)}, false, true, false, true},
        {"5Boxes", "D1:D5", {number, percentile, formula, number}, {percent(0), number, percentile, formula, number},
         false, true, false, true},
        {"3Arrows", "F1:F5", {number, formula}, {percent(0), number, formula}, true, true, false, false},
    };
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    // Priorities fall from 10 to 7 while the list grows, so the ranks run against the list: the
    // first case becomes 4 and the last becomes 1.
    std::uint32_t priority = 10;
    for (const auto& c : cases) {
        CfRule rule;
        rule.kind = CfRuleKind::IconSet;
        rule.set = c.set;
        rule.thresholds = c.thresholds;
        rule.reverse = c.reverse;
        rule.show_value = c.show_value;
        CondFormat f = format(rule, priority--);
        // The second case covers two areas, which the helper's single range cannot express, so the
        // ranges are replaced here.
        f.ranges = read_range_list(c.range);
        f.stop_if_true = c.stop;
        s.cond_formats.push_back(std::move(f));
    }
    const std::string xml = written(wb);
    for (const auto& c : cases) {
        const std::string set = std::string("iconSet=\"") + c.set + "\"";
        // The two checks together say that a set appears in exactly one of the two forms: the
        // first is true where the plain form is absent, the second where the extension's form is
        // present.
        EXPECT_EQ(xml.find("<iconSet " + set) == std::string::npos, c.in_extension) << c.set;
        EXPECT_EQ(xml.find("<x14:iconSet " + set) != std::string::npos, c.in_extension) << c.set;
    }
    // No plain element is left without a rule.
    EXPECT_LACKS(xml, "<conditionalFormatting sqref=\"B1:B5\"");
    EXPECT_HAS(xml, "<extLst><ext uri=\"{78C0D931-6437-407d-A8EE-F0AAD7539E65}\"");
    // The rank 4 is also the last part of the rule's id. The extension's form names the range
    // after the rules, in sqref, and puts each threshold in an f element instead of a val
    // attribute.
    EXPECT_HAS(xml, "<x14:conditionalFormatting><x14:cfRule type=\"iconSet\" priority=\"4\" stopIfTrue=\"1\" "
                    "id=\"{00000000-0000-0000-0000-000000000004}\"><x14:iconSet iconSet=\"3Stars\" reverse=\"1\" "
                    "showValue=\"0\"><x14:cfvo type=\"percent\"><xm:f>0</xm:f></x14:cfvo><x14:cfvo type=\"num\">"
                    "<xm:f>5</xm:f></x14:cfvo><x14:cfvo type=\"formula\"><xm:f>$Z$1*2</xm:f></x14:cfvo></x14:iconSet>"
                    "</x14:cfRule><xm:sqref>B1:B5</xm:sqref></x14:conditionalFormatting>");
    EXPECT_HAS(xml, "<x14:iconSet iconSet=\"3Triangles\"><x14:cfvo type=\"percent\"><xm:f>0</xm:f></x14:cfvo>"
                    "<x14:cfvo type=\"percent\"><xm:f>33</xm:f></x14:cfvo><x14:cfvo type=\"percent\"><xm:f>67</xm:f>"
                    "</x14:cfvo></x14:iconSet></x14:cfRule><xm:sqref>C1:C5 E1:E2</xm:sqref>");

    auto read = read_xlsx_workbook(*write_xlsx_workbook(wb));
    ASSERT_TRUE(read);
    // Reading must take the extension's rules without complaint, including the defaults filled in
    // on writing.
    EXPECT_TRUE(read->warnings.texts.empty());
    const auto& formats = read->workbook.sheet(0).cond_formats;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        // The rules are looked up by their set's name, because plain rules and extension rules
        // stand in different places of the part and need not be read in the order of the cases.
        const auto found = std::find_if(formats.begin(), formats.end(),
                                        [&](const CondFormat& f) { return f.rule.set == c.set; });
        ASSERT_NE(found, formats.end()) << c.set;
        EXPECT_EQ(found->ranges, read_range_list(c.range)) << c.set;
        EXPECT_EQ(found->rule.kind, CfRuleKind::IconSet);
        EXPECT_EQ(found->rule.thresholds, c.back) << c.set;
        EXPECT_EQ(found->rule.reverse, c.reverse) << c.set;
        EXPECT_EQ(found->rule.show_value, c.show_value) << c.set;
        EXPECT_EQ(found->stop_if_true, c.stop) << c.set;
        // The priority that comes back is the written rank and not the original number: k = 0
        // expects 4, k = 3 expects 1.
        EXPECT_EQ(found->priority, 4 - k) << c.set;
    }
}

TEST(XlsxWorksheetWrite, FiltersAndValidations) {
    // Gathers the differential styles that the filter refers to by number. One state passed
    // through a whole write is what lets equal colors share an entry.
    WorksheetWriteState state;
    const std::vector<FilterColumn> columns = {
        {0, FilterCustom{FilterCondition{" >= ", "10"}, FilterCondition{"=", "x"}, true}},
        {1, FilterValues{{"a", "b&c"}, true}},
        {2, FilterTop10{true, true, 5}},
        {3, FilterFillColor{Color::from_rgb(0xFF0000)}},
        {4, FilterFillColor{Color::from_rgb(0xFF0000)}},
        {5, FilterFontColor{Color::from_rgb(0xFF0000)}},
        {6, FilterIcon{"3Arrows", 2}},
    };
    EXPECT_EQ(write_auto_filter(*parse_range_ref("A1:G9"), columns, state),
              "<autoFilter ref=\"A1:G9\"><filterColumn colId=\"0\"><customFilters and=\"1\">"
              "<customFilter operator=\"greaterThanOrEqual\" val=\"10\"/><customFilter val=\"x\"/></customFilters>"
              "</filterColumn><filterColumn colId=\"1\"><filters blank=\"1\"><filter val=\"a\"/><filter val=\"b&amp;c\"/>"
              "</filters></filterColumn><filterColumn colId=\"2\"><top10 top=\"0\" percent=\"1\" val=\"5\"/></filterColumn>"
              "<filterColumn colId=\"3\"><colorFilter dxfId=\"0\"/></filterColumn><filterColumn colId=\"4\">"
              "<colorFilter dxfId=\"0\"/></filterColumn><filterColumn colId=\"5\"><colorFilter dxfId=\"1\" "
              "cellColor=\"0\"/></filterColumn><filterColumn colId=\"6\"><iconFilter iconSet=\"3Arrows\" iconId=\"2\"/>"
              "</filterColumn></autoFilter>");
    // The prefix goes in front of each attribute name, whose first letter is then upper case:
    // workbookHashValue. The numbers and texts of the hash are passed through unchanged.
    EXPECT_EQ(write_protection_hash_attrs(IteratedPasswordHash{"SHA-512", "h=", "s", 7}, "workbook"),
              " workbookAlgorithmName=\"SHA-512\" workbookHashValue=\"h=\" workbookSaltValue=\"s\" workbookSpinCount=\"7\"");

    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    Validation list;
    // Two ranges of one rule are written in one sqref with a blank between them.
    list.ranges = {*parse_range_ref("A1:A3"), *parse_range_ref("C1")};
    list.kind = ValidationKind::List;
    list.op = CfOperator::Equal;
    // The equals sign belongs to the model's way of writing a formula and is dropped in the file.
    // The blanks around the 5 of the second rule go the same way.
    list.f1 = "=$B$1:$B$3";
    // The attribute's name misleads: in the format showDropDown="1" hides the arrow in the cell,
    // so it is written when the model's flag is false.
    list.in_cell_dropdown = false;
    Validation whole;
    whole.ranges = {*parse_range_ref("D1")};
    whole.kind = ValidationKind::Whole;
    whole.op = CfOperator::Greater;
    whole.f1 = " 5 ";
    whole.error_style = ValidationErrorStyle::Warning;
    whole.error_message = "too small";
    // A validation without a range applies to no cell and is skipped, and the count of 2 leaves it
    // out as well.
    Validation nowhere;
    s.validations = {list, whole, nowhere};
    s.autofilter = AutoFilter{*parse_range_ref("A1:D9"), {}};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string xml = part_of(*bytes, "xl/worksheets/sheet1.xml");
    EXPECT_HAS(xml, "<autoFilter ref=\"A1:D9\"/>");
    EXPECT_HAS(xml, "<dataValidations count=\"2\"><dataValidation type=\"list\" allowBlank=\"1\" showDropDown=\"1\" "
                    "showInputMessage=\"1\" showErrorMessage=\"1\" sqref=\"A1:A3 C1\"><formula1>$B$1:$B$3</formula1>"
                    "</dataValidation><dataValidation type=\"whole\" errorStyle=\"warning\" operator=\"greaterThan\" "
                    "allowBlank=\"1\" showInputMessage=\"1\" showErrorMessage=\"1\" error=\"too small\" sqref=\"D1\">"
                    "<formula1>5</formula1></dataValidation></dataValidations>");
    // A sheet filter is also kept as a hidden name of that sheet, with absolute references. Both
    // must describe the same range.
    EXPECT_HAS(part_of(*bytes, "xl/workbook.xml"),
               "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">S!$A$1:$D$9</definedName>");
}

// Names that the format would reject are changed on writing, and tables are numbered in the order
// of s.tables. The model's tables keep the names given here.
TEST(XlsxWorksheetWrite, TableParts) {
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    Table sales;
    // A blank is not allowed in a table name and becomes an underscore, in name and displayName
    // alike.
    sales.name = "My Table";
    sales.range = *parse_range_ref("A1:D10");
    sales.totals_row = true;
    // Two columns are described for a range four columns wide. The second repeats the first but
    // for its case and becomes sales2, and the two left over are called Column3 and Column4.
    sales.columns = {TableColumn{"Sales", TotalsFunction::Sum, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                     TableColumn{"sales", TotalsFunction::None, std::string("Total"), std::nullopt, std::nullopt,
                                 std::nullopt}};
    // An empty style name is written as TableStyleMedium2.
    sales.style.clear();
    Table cell_like;
    // B2 would read as a cell reference, so the name is replaced by one made from the table's
    // number, Table3.
    cell_like.name = "B2";
    cell_like.range = *parse_range_ref("F1:F3");
    Table data1, data2;
    // Table names have to differ within the workbook: the first table keeps Data and the second
    // becomes Data2.
    data1.name = data2.name = "Data";
    data1.range = *parse_range_ref("H1:H3");
    data2.range = *parse_range_ref("J1:J3");
    // A totals row as the table's only row: written as its data row, its
    // cell kept (no header name over it).
    Table only_totals;
    only_totals.name = "Lone";
    only_totals.range = *parse_range_ref("L1:M1");
    only_totals.totals_row = true;
    set_cell_at(s, 0, 11, Cell{Value::text("Total"), nullptr, 0});
    s.tables = {sales, only_totals, cell_like, data1, data2};
    s.autofilter = AutoFilter{*parse_range_ref("B2:C3"), {}};  // inside a table: the table's own filter stands
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    const std::string xml = part_of(*bytes, "xl/worksheets/sheet1.xml");
    // No cell was set in the header of the first table. The names are written into A1 and the
    // cells beside it, because the header cells must hold the same texts as the table's column
    // names.
    EXPECT_HAS(xml, "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>");
    EXPECT_HAS(xml, "<tableParts count=\"5\"><tablePart r:id=\"rId1\"/>");
    EXPECT_LACKS(xml, "<autoFilter");
    const std::string t1 = part_of(*bytes, "xl/tables/table1.xml");
    // The table's own filter ends at row 9, one above the totals row, while the table's ref takes
    // that row in.
    EXPECT_HAS(t1, "id=\"1\" name=\"My_Table\" displayName=\"My_Table\" ref=\"A1:D10\" totalsRowCount=\"1\">"
                   "<autoFilter ref=\"A1:D9\"/><tableColumns count=\"4\"><tableColumn id=\"1\" name=\"Sales\" "
                   "totalsRowFunction=\"sum\"/><tableColumn id=\"2\" name=\"sales2\" totalsRowLabel=\"Total\"/>"
                   "<tableColumn id=\"3\" name=\"Column3\"/><tableColumn id=\"4\" name=\"Column4\"/></tableColumns>"
                   "<tableStyleInfo name=\"TableStyleMedium2\"");
    EXPECT_HAS(part_of(*bytes, "xl/tables/table2.xml"),
               "name=\"Lone\" displayName=\"Lone\" ref=\"L1:M1\" headerRowCount=\"0\" totalsRowShown=\"0\">");
    // The text set in L1 is still a stored cell in the sheet, as the table has no header row that
    // would claim it.
    EXPECT_HAS(xml, "<c r=\"L1\" t=\"s\">");
    EXPECT_HAS(part_of(*bytes, "xl/tables/table3.xml"), "name=\"Table3\"");
    EXPECT_HAS(part_of(*bytes, "xl/tables/table4.xml"), "name=\"Data\"");
    EXPECT_HAS(part_of(*bytes, "xl/tables/table5.xml"), "name=\"Data2\"");
}

// The sheet's filter made over a table by the table's button: its criteria
// (the ones the pop-up edited, over the table's older ones) are saved in the
// table's part and read back as the sheet's filter over the table, where
// the commands keep it.
TEST(XlsxWorksheetWrite, SheetFilterOverATableSavedAsTheTables) {
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    Table regions;
    regions.name = "Regions";
    regions.range = *parse_range_ref("H22:I28");
    // The older criterion is on the second column, the sheet's newer one on the first. This tells
    // apart which of the two reached the file.
    regions.filter = {{1, FilterTop10{false, false, 3}}};
    s.tables = {regions};
    s.autofilter = AutoFilter{regions.range, {{0, FilterValues{{"East"}, false}}}};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    EXPECT_LACKS(part_of(*bytes, "xl/worksheets/sheet1.xml"), "<autoFilter");
    EXPECT_HAS(part_of(*bytes, "xl/tables/table1.xml"), "<autoFilter ref=\"H22:I28\"><filterColumn colId=\"0\">");
    // The sheet's criteria replace the table's own instead of being added to them.
    EXPECT_LACKS(part_of(*bytes, "xl/tables/table1.xml"), "top10");
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    const Sheet& r = read->workbook.sheet(0);
    ASSERT_EQ(r.tables.size(), 1u);
    ASSERT_TRUE(r.autofilter);
    // Just the start of the range is compared; the criteria and their column are what this test is
    // about.
    EXPECT_EQ(r.autofilter->range.start, regions.range.start);
    ASSERT_EQ(r.autofilter->criteria.size(), 1u);
    EXPECT_EQ(std::get<FilterValues>(r.autofilter->criteria[0].second).values, std::vector<std::string>{"East"});
}

// Values differ from the defaults where it can be arranged, since a setting lost on the way would
// otherwise come back right by chance. The comparisons use the model before writing as the
// reference.
TEST(XlsxWorksheetWrite, SheetObjectsRoundTrip) {
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text("Name"), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::text("Score"), nullptr, 0});
    Table table;
    table.name = "Scores";
    table.range = *parse_range_ref("A1:B4");
    // The second column has a formula for its cells, with a structured reference and quotes that
    // have to be escaped in the table's part.
    table.columns = {TableColumn{"Name", TotalsFunction::None, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                     TableColumn{"Score", TotalsFunction::None, std::nullopt, std::string("[@Name]&\"!\""),
                                 std::nullopt, std::nullopt}};
    table.filter = {{1, FilterTop10{false, false, 3}}};
    s.tables = {table};
    CfRule scale;
    scale.kind = CfRuleKind::ColorScale;
    scale.stops = {{CfValue{CfValue::Kind::Min, 0, {}}, Color::from_rgb(0xFF0000)},
                   {CfValue{CfValue::Kind::Max, 0, {}}, Color::from_theme(4, 200)}};
    CfRule above;
    above.kind = CfRuleKind::AboveAverage;
    above.below = true;
    above.std_dev = 2;
    above.style.fill = Fill{FillPattern::Solid, Color::from_rgb(0xC6EFCE), {}};
    s.cond_formats = {format(scale, 1, "D1:D9"), format(above, 2, "E1:E9")};
    // Set on the sheet's copy, as format has already taken the rule by value and has no argument
    // for this flag.
    s.cond_formats[1].stop_if_true = true;
    Sparkline line;
    line.cell = CellRef{9, 9};
    line.source = "S!A1:A5";
    line.kind = SparklineKind::WinLoss;
    s.sparklines = {line};
    s.edit_ranges = {EditRange{"Open", {*parse_range_ref("G1:G4")}, LegacyPasswordHash{0x1234}, std::string("O:WD")}};
    s.tab_color = Color::from_theme(5, -250);
    s.show_zeros = false;
    s.default_col_width = 80;
    s.default_row_height = 24;
    s.cols[7] = LineInfo{std::nullopt, true, 2, true, std::nullopt, false};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    // The first warning is streamed on failure alone, so front() is not reached while the list is
    // empty.
    EXPECT_TRUE(read->warnings.texts.empty()) << read->warnings.texts.front();
    const Sheet& r = read->workbook.sheet(0);
    ASSERT_EQ(r.tables.size(), 1u);
    EXPECT_EQ(r.tables[0].name, "Scores");
    EXPECT_EQ(r.tables[0].range, table.range);
    EXPECT_EQ(r.tables[0].columns[1].formula, table.columns[1].formula);
    // The table's filter comes back where the filter commands keep it: in
    // the sheet's filter over the table.
    EXPECT_TRUE(r.tables[0].filter.empty());
    ASSERT_TRUE(r.autofilter);
    EXPECT_EQ(r.autofilter->criteria, table.filter);
    EXPECT_EQ(r.tables[0].style, "TableStyleMedium2");
    // Not set above: the default of the model has to survive the trip like a chosen value.
    EXPECT_TRUE(r.tables[0].banded_rows);
    ASSERT_EQ(r.cond_formats.size(), 2u);
    EXPECT_EQ(r.cond_formats[0].rule.stops, scale.stops);
    EXPECT_TRUE(r.cond_formats[1].rule.below);
    EXPECT_EQ(r.cond_formats[1].rule.std_dev, 2);
    EXPECT_TRUE(r.cond_formats[1].stop_if_true);
    EXPECT_EQ(r.cond_formats[1].rule.style.fill, above.style.fill);
    ASSERT_EQ(r.sparklines.size(), 1u);
    EXPECT_EQ(r.sparklines[0].kind, SparklineKind::WinLoss);
    EXPECT_EQ(r.sparklines[0].cell, line.cell);
    EXPECT_EQ(r.edit_ranges, s.edit_ranges);
    EXPECT_EQ(r.tab_color, s.tab_color);
    EXPECT_FALSE(r.show_zeros);
    EXPECT_EQ(r.default_col_width, 80.0f);
    EXPECT_EQ(r.default_row_height, 24.0f);
    // Compares the column's whole settings, without a width, with the hidden flag, the outline
    // level and the flag after it.
    EXPECT_EQ(r.cols.at(7), s.cols.at(7));
}

TEST(XlsxWorksheetWrite, ThreadedCommentsWithTheirNotes) {
    Workbook wb = one_sheet();
    wb.push_sheet(new_sheet("T"));
    // A plain note on the first sheet beside a thread on the second. The thread's parts are then
    // numbered 2 and the first sheet has no threadedComment part, so the number follows the sheet
    // and not a count of such parts.
    wb.sheet_mut(0)->comments[CellRef{2, 1}] = Comment{"Ann", "a note", {}, false, false, true, {}, std::nullopt, {}, {}};
    // The dates run alongside the thread: the opening comment first, then one per reply. The short
    // date and the empty one are no full timestamps, so the replies are written without dT.
    Comment thread{"Ann", "Check this", {{"Bo", "done?"}, {"Ann", "yes"}}, true, true, false,
                   {"2024-05-01T10:20:30.000Z", "2024-05-01", ""}, std::nullopt, {}, {}};
    wb.sheet_mut(1)->comments[CellRef{0, 0}] = thread;
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    // The first group holds the sheet's zero-based index and the last a running number within the
    // sheet, so the two replies end in 2 and 3. Both name this id as their parent.
    const std::string first = "{00000001-0000-4000-8001-000000000001}";
    const std::string threads = part_of(*bytes, "xl/threadedComments/threadedComment2.xml");
    EXPECT_HAS(threads, "<threadedComment ref=\"A1\" dT=\"2024-05-01T10:20:30.000Z\" personId=\""
                        "{00000000-0000-4000-8002-000000000000}\" id=\"" + first + "\" done=\"1\"><text>Check this</text>");
    EXPECT_HAS(threads, "<threadedComment ref=\"A1\" personId=\"{00000000-0000-4000-8002-000000000001}\" "
                        "id=\"{00000001-0000-4000-8001-000000000002}\" parentId=\"" + first + "\"><text>done?</text>");
    EXPECT_HAS(threads, "id=\"{00000001-0000-4000-8001-000000000003}\" parentId=\"" + first + "\"><text>yes</text>");
    const std::string notes = part_of(*bytes, "xl/comments2.xml");
    EXPECT_HAS(notes, "<author>tc=" + first + "</author>");
    // Applications without threads show the note instead, so it carries the whole conversation as
    // text, each reply on a line of its own after its author's name.
    EXPECT_HAS(notes, "shapeId=\"0\" xr:uid=\"" + first + "\"><text><r><t xml:space=\"preserve\">Check this\nBo: done?\nAnn: yes</t>");
    EXPECT_EQ(part_of(*bytes, "xl/threadedComments/threadedComment1.xml"), "");
    EXPECT_HAS(part_of(*bytes, "xl/persons/person.xml"), "<person displayName=\"Bo\" id=\"{00000000-0000-4000-8002-000000000001}\"");
    EXPECT_HAS(part_of(*bytes, "xl/worksheets/_rels/sheet2.xml.rels"), "relationships/threadedComment");

    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    const Comment& back = read->workbook.sheet(1).comments.at(CellRef{0, 0});
    EXPECT_EQ(back.text, thread.text);
    // The note's author in the file is the tc= text with the id. The name has to come from the
    // person list by way of the thread.
    EXPECT_EQ(back.author, "Ann");
    EXPECT_EQ(back.replies, thread.replies);
    EXPECT_TRUE(back.threaded && back.resolved);
    EXPECT_EQ(back.dates, std::vector<std::string>{"2024-05-01T10:20:30.000Z"});  // the others are no timestamps
    const Comment& note = read->workbook.sheet(0).comments.at(CellRef{2, 1});
    EXPECT_EQ(note.text, "a note");
    EXPECT_TRUE(note.visible);
    EXPECT_FALSE(note.threaded);
}

// Threads a hand-edited package gives one id, or one cell: each reply stays
// with the thread its parent id first named, and a second thread on a cell
// goes on the first one's as replies, its text kept; each with a warning.
TEST(XlsxWorksheetWrite, ThreadsOfOneIdOrOneCellKeepTheirReplies) {
    Workbook wb = one_sheet();
    const auto at = [](const char* day) { return std::string(day) + "T10:00:00.000Z"; };
    wb.sheet_mut(0)->comments[CellRef{0, 0}] =
        Comment{"Ann", "first", {{"Bo", "r1"}}, true, false, false, {at("2024-05-01"), at("2024-05-02")}, std::nullopt, {}, {}};
    wb.sheet_mut(0)->comments[CellRef{1, 1}] =
        Comment{"Bo", "second", {{"Ann", "r2"}}, true, false, false, {at("2024-06-01"), at("2024-06-02")}, std::nullopt, {}, {}};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    // Ids count comments and replies together: the first thread takes 1, its reply 2, the second
    // thread 3 and its reply 4.
    const std::string second_id = "{00000000-0000-4000-8001-000000000003}";
    const std::string first_id = "{00000000-0000-4000-8001-000000000001}";
    // The edits below replace text by searching for it. If the id were not in the part they would
    // change nothing, and the cases after them would fail for a reason hard to see.
    ASSERT_NE(part_of(*bytes, "xl/threadedComments/threadedComment1.xml").find("id=\"" + second_id + "\""), std::string::npos);
    // Gives the read result of a changed copy of the package. The entries are unpacked anew on
    // each call, so the cases do not see each other's edits. The search goes on behind the
    // inserted text, which keeps it from finding its own replacement.
    const auto edited = [&](const std::string& from, const std::string& to) {
        auto entries = *formats::opc::read_zip(*bytes);
        for (auto& e : entries)
            if (e.name == "xl/threadedComments/threadedComment1.xml" || e.name == "xl/comments1.xml")
                for (std::size_t at = e.data.find(from); at != std::string::npos; at = e.data.find(from, at + to.size()))
                    e.data.replace(at, from.size(), to);
        auto read = read_xlsx_workbook(*formats::opc::write_zip(entries));
        // A lambda that returns a value cannot use ASSERT_TRUE, so a failed read is reported and
        // an empty result is returned.
        EXPECT_TRUE(read);
        return read ? *read : XlsxReadResult{};
    };
    // Looks for a piece of a warning and not the whole text. Each piece used below includes the
    // count and the first place concerned.
    const auto warned = [](const XlsxReadResult& r, std::string_view piece) {
        return std::any_of(r.warnings.texts.begin(), r.warnings.texts.end(),
                           [&](const std::string& t) { return t.find(piece) != std::string::npos; });
    };
    using Replies = std::vector<std::pair<std::string, std::string>>;
    {
        // The second thread takes the first one's id: its reply, naming that
        // id, goes to the first thread; the second keeps its text, unreplied.
        const XlsxReadResult r = edited(second_id, first_id);
        const auto& comments = r.workbook.sheet(0).comments;
        ASSERT_EQ(comments.size(), 2u);
        EXPECT_EQ(comments.at(CellRef{0, 0}).text, "first");
        EXPECT_EQ(comments.at(CellRef{0, 0}).replies, (Replies{{"Bo", "r1"}, {"Ann", "r2"}}));
        EXPECT_EQ(comments.at(CellRef{1, 1}).text, "second");
        EXPECT_TRUE(comments.at(CellRef{1, 1}).replies.empty());
        EXPECT_TRUE(warned(r, "1 threaded comment(s) repeat an earlier one's id (first \"" + first_id + "\")"));
    }
    {
        // Both threads on A1: one thread, the second's opening comment and
        // its reply after the first's, each reply with its date.
        const XlsxReadResult r = edited("ref=\"B2\"", "ref=\"A1\"");
        const auto& comments = r.workbook.sheet(0).comments;
        ASSERT_EQ(comments.size(), 1u);
        const Comment& c = comments.at(CellRef{0, 0});
        EXPECT_EQ(c.text, "first");
        EXPECT_EQ(c.author, "Ann");
        EXPECT_EQ(c.replies, (Replies{{"Bo", "r1"}, {"Bo", "second"}, {"Ann", "r2"}}));
        EXPECT_EQ(c.dates, (std::vector<std::string>{at("2024-05-01"), at("2024-05-02"), at("2024-06-01"), at("2024-06-02")}));
        EXPECT_TRUE(warned(r, "1 threaded comment(s) start a second thread on a cell (first A1)"));
        // Saved, the one thread comes back as it was read, without a warning.
        auto again = read_xlsx_workbook(*write_xlsx_workbook(r.workbook));
        ASSERT_TRUE(again);
        const auto& back = again->workbook.sheet(0).comments;
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back.at(CellRef{0, 0}).text, c.text);
        EXPECT_EQ(back.at(CellRef{0, 0}).replies, c.replies);
        EXPECT_EQ(back.at(CellRef{0, 0}).dates, c.dates);
        EXPECT_TRUE(again->warnings.texts.empty());
    }
    {
        // A reply whose comment is gone stays on its cell's thread, said,
        // and a save keeps it.
        const XlsxReadResult r = edited("parentId=\"" + second_id + "\"", "parentId=\"{GONE}\"");
        const Comment& c = r.workbook.sheet(0).comments.at(CellRef{1, 1});
        EXPECT_EQ(c.text, "second");
        EXPECT_EQ(c.replies, (Replies{{"Ann", "r2"}}));
        // The date of the reply stays with it, in second place after that of the opening comment.
        EXPECT_EQ(c.dates, (std::vector<std::string>{at("2024-06-01"), at("2024-06-02")}));
        EXPECT_TRUE(warned(r, "1 threaded comment reply(s) answer a comment not in their part (first B2)"));
        auto again = read_xlsx_workbook(*write_xlsx_workbook(r.workbook));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->workbook.sheet(0).comments.at(CellRef{1, 1}).replies, c.replies);
    }
}

TEST(XlsxWorksheetWrite, PicturesInTheDrawingPart) {
    // The signature bytes alone are enough: the data is stored and compared as bytes, and no
    // picture has to be decoded.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF};
    Workbook wb = one_sheet();
    wb.push_sheet(new_sheet("Pictures"));
    Sheet& s = *wb.sheet_mut(1);
    s.images.push_back(Image{7, Anchor{CellRef{1, 2}, 10, 5, 128, 40, AnchorMode::MoveAndSize}, png, "image/png", "a \"b\""});
    // A picture without data is left out of the drawing too, so the one behind it is the second to
    // be read back.
    s.images.push_back(Image{8, Anchor{CellRef{0, 0}, 0, 0, 64, 20, AnchorMode::MoveOnly}, {}, "image/png", ""});
    // The type is matched without regard to case, and jpg is turned into jpeg. This decides both
    // the part's extension and the content type that is registered for it.
    s.images.push_back(Image{9, Anchor{CellRef{4, 0}, 0, 0, 64, 20, AnchorMode::Absolute}, jpeg, "IMAGE/JPG", ""});
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    EXPECT_HAS(part_of(*bytes, "xl/worksheets/sheet2.xml"), "<drawing r:id=\"rId1\"/>");
    EXPECT_EQ(part_of(*bytes, "xl/media/image1.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(part_of(*bytes, "xl/media/image2.jpeg"), std::string(jpeg.begin(), jpeg.end()));
    EXPECT_EQ(part_of(*bytes, "xl/media/image3.png"), "");  // a picture without data takes no number
    const std::string drawing = part_of(*bytes, "xl/drawings/drawing1.xml");
    // From C2 + (10, 5) pixels over 128 x 40: the corner lands in E4 (+10, +5).
    EXPECT_HAS(drawing, "<xdr:twoCellAnchor><xdr:from><xdr:col>2</xdr:col><xdr:colOff>95250</xdr:colOff><xdr:row>1"
                        "</xdr:row><xdr:rowOff>47625</xdr:rowOff></xdr:from><xdr:to><xdr:col>4</xdr:col><xdr:colOff>95250"
                        "</xdr:colOff><xdr:row>3</xdr:row><xdr:rowOff>47625</xdr:rowOff></xdr:to><xdr:pic><xdr:nvPicPr>"
                        "<xdr:cNvPr id=\"2\" name=\"Picture 1\" descr=\"a &quot;b&quot;\"/>");
    EXPECT_HAS(drawing, "<xdr:twoCellAnchor editAs=\"absolute\">");
    EXPECT_HAS(part_of(*bytes, "[Content_Types].xml"), "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>");

    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    const auto& images = read->workbook.sheet(1).images;
    ASSERT_EQ(images.size(), 2u);
    // The file stores two corners, and the size in pixels must be worked out from them again to
    // equal the original anchor.
    EXPECT_EQ(images[0].anchor, s.images[0].anchor);
    EXPECT_EQ(images[0].data, png);
    EXPECT_EQ(images[0].alt, "a \"b\"");
    EXPECT_EQ(images[1].mime, "image/jpeg");
    EXPECT_EQ(images[1].anchor.mode, AnchorMode::Absolute);
    // Ids must differ among the pictures read, but nothing says they equal the ones given above.
    EXPECT_NE(images[0].id, images[1].id);
}

// Charts, pictures and shapes share one stacking order: the drawing part
// lists the anchors back to front across kinds, and reading it gives the
// same order back (a picture over a chart over a shape, and a text box
// between two pictures).
TEST(XlsxWorksheetWrite, TheDrawingKeepsTheStackingOrderAcrossKinds) {
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    using K = DrawingKind;
    Workbook wb = one_sheet();
    Sheet& s = *wb.sheet_mut(0);
    // The same anchor for each object, so nothing but their order can decide which covers which.
    const Anchor at{CellRef{1, 1}, 0, 0, 100, 60, AnchorMode::MoveAndSize};
    // The list has the top picture first, against the stacking order. A writer that went through
    // the lists one after another would fail.
    s.images = {Image{1, at, png, "image/png", "top"}, Image{2, at, png, "image/png", "lower"}};
    Chart chart;
    chart.id = 3;
    chart.anchor = at;
    Series series;
    series.values = "{1,2}";
    chart.series.push_back(series);
    s.charts.push_back(chart);
    Shape back, box;
    back.id = 4;
    back.anchor = at;
    back.text = "back";
    box = back;
    box.id = 5;
    box.kind = ShapeKind::TextBox;
    box.text = "box";
    s.shapes = {back, box};
    // Back to front, each entry naming an object by kind and id. The kinds are mixed so that no
    // grouping by kind could give this order.
    s.stacking = {{K::Shape, 4}, {K::Chart, 3}, {K::Image, 2}, {K::Shape, 5}, {K::Image, 1}};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    // Takes the position of each piece and asks for a rising row. A piece that is not found has
    // the largest position, so it breaks the order unless it is the last, which the second
    // condition covers.
    const auto back_to_front = [](const std::string& drawing) {
        std::vector<std::size_t> places;
        for (const char* piece : {">back<", "<xdr:graphicFrame", "descr=\"lower\"", ">box<", "descr=\"top\""})
            places.push_back(drawing.find(piece));
        return std::is_sorted(places.begin(), places.end()) && places.back() != std::string::npos;
    };
    EXPECT_TRUE(back_to_front(part_of(*bytes, "xl/drawings/drawing1.xml"))) << part_of(*bytes, "xl/drawings/drawing1.xml");

    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    const Sheet& got = read->workbook.sheet(0);
    std::vector<std::string> order;
    // Each slot gives the kind and the index within that kind's own list. Texts are gathered
    // instead of ids, so the check does not depend on the ids given on reading.
    for (const DrawingSlot slot : drawing_stack(got)) {
        if (slot.kind == K::Image) order.push_back(got.images[slot.index].alt);
        else if (slot.kind == K::Shape) order.push_back(got.shapes[slot.index].text);
        else order.push_back("chart");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"back", "chart", "lower", "box", "top"}));
    ASSERT_EQ(got.stacking.size(), 5u);
    // Written again from what was read: the same order.
    auto again = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(again);
    EXPECT_TRUE(back_to_front(part_of(*again, "xl/drawings/drawing1.xml")));
}

// One picture placed four times, on two sheets, is one media part; each
// placement keeps its own anchor.
TEST(XlsxWorksheetWrite, APictureUsedManyTimesIsStoredOnce) {
    // The two pictures differ in their last byte alone, so sharing a part has to rest on the whole
    // data and not on the length or the beginning.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 1};
    const std::vector<std::uint8_t> other = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 2};
    Workbook wb = one_sheet();
    wb.push_sheet(new_sheet("More"));
    // Ids 1 and 2 are used on both sheets. The same id on two sheets must not be what decides
    // about sharing, and neither must a new id keep one picture from being shared.
    for (std::size_t sheet = 0; sheet < 2; ++sheet)
        for (std::uint32_t row = 0; row < 2; ++row)
            wb.sheet_mut(sheet)->images.push_back(
                Image{row + 1, Anchor{CellRef{row * 5, 0}, 0, 0, 64, 20, AnchorMode::MoveAndSize}, png, "image/png", ""});
    wb.sheet_mut(1)->images.push_back(
        Image{9, Anchor{CellRef{20, 0}, 0, 0, 64, 20, AnchorMode::MoveAndSize}, other, "image/png", ""});
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(part_of(*bytes, "xl/media/image1.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(part_of(*bytes, "xl/media/image2.png"), std::string(other.begin(), other.end()));
    EXPECT_EQ(part_of(*bytes, "xl/media/image3.png"), "");
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    // Reading gives each placement its own picture again, although the first two come from one
    // part.
    ASSERT_EQ(read->workbook.sheet(1).images.size(), 3u);
    EXPECT_EQ(read->workbook.sheet(1).images[1].data, png);
    EXPECT_EQ(read->workbook.sheet(1).images[1].anchor.cell, (CellRef{5, 0}));
    EXPECT_EQ(read->workbook.sheet(1).images[2].data, other);
}

// The check answers true when a formula may give more than one value, or when its extent cannot be
// told from the text. The formulas come mostly in pairs that differ in a single detail, which
// shows where the line is drawn.
TEST(XlsxDynamicArrayCheck, NeedsTheArrayForm) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->name = "S";
    Sheet other = new_sheet("Other");
    wb.push_sheet(std::move(other));
    // The two names let a formula hide its extent: Five stands for five cells and Twice for a
    // function. Both look like single values in the formula's text, so the check has to look the
    // name up.
    wb.names.push_back(DefinedName{"Five", std::nullopt, "=Other!$A$1:$A$5", "", false});
    wb.names.push_back(DefinedName{"Twice", std::nullopt, "=LAMBDA(x,x*2)", "", false});
    // INDEX with a row alone gives one cell from A1:A10 but three from A1:C10. OFFSET counts by
    // its literal height and width. INDIRECT is single for the literal "A1" but not for a
    // reference read from B1, whose content could be any range.
    const struct {
        const char* formula;
        bool array;
    } cases[] = {
        {"A1", false},
        {"A1:B2", true},
        {"Sheet1:Sheet3!A1", true},
        {"SUM(A1:A10)", false},
        {"ABS(A1:A10)", true},
        {"SUMPRODUCT(A1:A3*B1:B3)", false},
        {"INDEX(A1:A10,3)", false},
        {"INDEX(A1:C10,3)", true},
        {"INDEX(A1:C10,3,2)", false},
        {"XLOOKUP(1,A1:A10,B1:C10)", true},
        {"XLOOKUP(1,A1:A10,B1:B10)", false},
        {"LET(x,A1:A3,SUM(x))", false},
        {"LET(x,A1:A3,x+1)", true},
        {"@A1:A3", true},
        {"OFFSET(A1,0,0,1,1)", false},
        {"OFFSET(A1,0,0,2,1)", true},
        {"Five", true},
        {"Twice(3)", true},
        {"INDIRECT(\"A1\")", false},
        {"INDIRECT(B1)", true},
        {"INDIRECT(\"A1\",FALSE)", true},
        {"SEQUENCE(3)", true},
        {"IF(A1>0,1,2)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formula_needs_array_form(wb, 0, 0, 0, parse_formula_input(c.formula)), c.array) << c.formula;
    // The value is a plain 1, which needs no array form. Wrapped in 70 pairs of brackets it is
    // still expected to answer true, so at that depth the check takes the array form instead of
    // following the formula to its end.
    std::string deep = "1";
    for (int i = 0; i < 70; ++i) deep = "(" + deep + ")";
    EXPECT_TRUE(formula_needs_array_form(wb, 0, 0, 0, parse_formula_input(deep)));
}

}  // namespace
}  // namespace kg::sheet::io
