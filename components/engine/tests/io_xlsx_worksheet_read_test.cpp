// Worksheet parts read into the model: rows and cells, the sheet view and
// sizes, hyperlinks, page setup and protection, conditional formats,
// validations, filters and sparklines, and the small element readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "components/engine/io/xlsx/table_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_anchor.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;

struct ReadSheet {
    Sheet sheet;
    std::vector<std::string> warnings;
    bool has_warning(std::string_view text) const {
        return std::find(warnings.begin(), warnings.end(), text) != warnings.end();
    }
};

// A one-sheet package around the worksheet XML (the body of <worksheet>),
// with the sheet's relationships and further parts when given.
std::string sheet_package(const std::string& body, const std::string& sheet_rels = "",
                          std::vector<formats::opc::ZipEntry> more = {}) {
    std::vector<formats::opc::ZipEntry> entries = {
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst><si><t>one</t></si><si><t>two</t></si></sst>"},
        {"xl/styles.xml",
         "<styleSheet><fonts><font/></fonts><fills><fill/></fills><borders><border/></borders>"
         "<cellXfs><xf/><xf numFmtId=\"10\"/></cellXfs><dxfs><dxf><font><b/></font>"
         "<fill><patternFill><bgColor rgb=\"FFFFC7CE\"/></patternFill></fill></dxf>"
         "<dxf><font><color rgb=\"FF0000FF\"/></font></dxf></dxfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns:r=\"r\">" + body + "</worksheet>"},
    };
    if (!sheet_rels.empty())
        entries.push_back({"xl/worksheets/_rels/sheet1.xml.rels", "<Relationships>" + sheet_rels + "</Relationships>"});
    for (auto& e : more) {
        auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& have) { return have.name == e.name; });
        if (same != entries.end()) *same = std::move(e);
        else entries.push_back(std::move(e));
    }
    return *formats::opc::write_zip(entries);
}

ReadSheet read_sheet(const std::string& body, const std::string& sheet_rels = "",
                     std::vector<formats::opc::ZipEntry> more = {}, const XlsxReadLimits& limits = {}) {
    auto read = read_xlsx_workbook(sheet_package(body, sheet_rels, std::move(more)), limits);
    EXPECT_TRUE(read) << (read ? "" : x::fmt_open_error(read.error()));
    if (!read) return {};
    return {read->workbook.sheet(0), read->warnings.texts};
}

const Value& value_at(const Sheet& s, std::uint32_t row, std::uint32_t col) {
    static const Value empty;
    const Cell* c = s.cells.get(row, col);
    return c != nullptr ? c->value : empty;
}

TEST(XlsxWorksheetRead, RowsContinueAndTakeTheirHeightStyleAndOutline) {
    const ReadSheet r = read_sheet(
        "<sheetData><row r=\"5\"><c><v>1</v></c></row><row><c><v>2</v></c></row><row ht=\"18\"><c><v>3</v></c></row>"
        "<row r=\"9\" ht=\"15\"/><row r=\"10\" ht=\"0\"/><row r=\"11\" ht=\"500\" customHeight=\"1\"/>"
        "<row r=\"12\" s=\"9\" customFormat=\"1\" outlineLevel=\"9\" hidden=\"1\"/>"
        "<row r=\"0\"><c><v>1</v></c></row><row r=\"1048577\"/></sheetData>");
    const Sheet& s = r.sheet;
    EXPECT_EQ(value_at(s, 4, 0).as_number(), 1);
    EXPECT_EQ(value_at(s, 5, 0).as_number(), 2);
    EXPECT_EQ(value_at(s, 6, 0).as_number(), 3);
    EXPECT_EQ(s.rows.at(6).size, 24.0f);  // 18 points
    EXPECT_FALSE(s.rows.at(6).custom);
    EXPECT_FALSE(s.rows.contains(8));  // 15 points is the new-sheet height
    EXPECT_EQ(s.rows.at(9).size, 0.0f);
    EXPECT_EQ(s.rows.at(10).size, 546.0f);  // capped at 409.5 points
    EXPECT_TRUE(s.rows.at(10).custom);
    const LineInfo& styled = s.rows.at(11);
    EXPECT_EQ(styled.style, std::optional<std::uint32_t>(0));  // beyond the table: 0, still set
    EXPECT_EQ(styled.outline, 7);
    EXPECT_TRUE(styled.hidden);
    EXPECT_TRUE(r.has_warning("sheet \"S\": 2 cells or rows outside the 1,048,576 × 16,384 grid were dropped"));
}

// A blank cell naming a plain format (xf 0, or xf 2 alike) inside a
// formatted column or row was cleared of the line's look: it stays plain.
// Elsewhere, or naming no format at all, it is nothing. Read in one go and
// in pieces (the columns' formats come after the rows either way).
TEST(XlsxWorksheetRead, BlankPlainCellInAFormattedLineStaysPlain) {
    std::vector<formats::opc::ZipEntry> styles = {
        {"xl/styles.xml",
         "<styleSheet><fonts><font/></fonts><fills><fill/></fills><borders><border/></borders>"
         "<cellXfs><xf/><xf numFmtId=\"10\"/><xf/></cellXfs></styleSheet>"}};
    const std::string body =
        "<cols><col min=\"2\" max=\"2\" style=\"1\"/></cols><sheetData>"
        "<row r=\"3\"><c r=\"A3\" s=\"0\"/><c r=\"B3\" s=\"0\"/><c r=\"C3\" s=\"2\"/><c r=\"D3\"/></row>"
        "<row r=\"4\"><c r=\"B4\"/><c r=\"C4\" s=\"2\"/></row>"
        "<row r=\"5\" s=\"1\" customFormat=\"1\"><c r=\"A5\" s=\"2\"/><c r=\"B5\"/></row>"
        "<row r=\"6\" s=\"0\" customFormat=\"1\"><c r=\"B6\" s=\"0\"/></row></sheetData>";
    for (std::size_t pieces : {1u, 3u}) {
        SCOPED_TRACE(pieces);
        XlsxReadLimits limits;
        limits.rows_in_pieces_from_bytes = pieces > 1 ? 0 : SIZE_MAX;
        limits.row_pieces = pieces;
        const Sheet s = read_sheet(body, "", styles, limits).sheet;
        for (const char* plain : {"B3", "A5"}) {
            const CellRef at = *parse_cell_ref(plain);
            ASSERT_NE(s.cells.get(at.row, at.col), nullptr) << plain;
            EXPECT_EQ(s.cells.get(at.row, at.col)->style, kPlainStyle) << plain;
        }
        // No line format to keep off; a cell naming no format; a row's own
        // plain format already wins over the column's.
        for (const char* none : {"A3", "C3", "D3", "B4", "C4", "B5", "B6"}) {
            const CellRef at = *parse_cell_ref(none);
            EXPECT_EQ(s.cells.get(at.row, at.col), nullptr) << none;
        }
    }
}

TEST(XlsxWorksheetRead, CellValuesByType) {
    const ReadSheet r = read_sheet(
        "<sheetData><row r=\"1\">"
        "<c r=\" B1 \" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>-1</v></c><c r=\"D1\" t=\"s\"><v>7</v></c>"
        "<c r=\"E1\" t=\"b\"><v>True</v></c><c r=\"F1\" t=\"b\"><v>TRUE</v></c><c r=\"G1\"><v>-0</v></c>"
        "<c r=\"H1\"><v>1e999</v></c><c r=\"I1\" t=\"d\"><v>2024-02-29T12:00:00Z</v></c>"
        "<c r=\"J1\" t=\"e\"><v>#BOGUS</v></c><c r=\"K1\" t=\"str\"><v>a_x000D_b</v></c>"
        "<c r=\"L1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c><c r=\"B1x\"><v>1</v></c>"
        "<c r=\"M1\" t=\"s\"><v>2</v></c><c r=\"N1\" t=\"s\"><v>0</v></c>"
        "</row></sheetData>");
    const Sheet& s = r.sheet;
    EXPECT_EQ(value_at(s, 0, 1).as_text(), "two");
    EXPECT_TRUE(value_at(s, 0, 2).is_empty());
    EXPECT_TRUE(value_at(s, 0, 3).is_empty());
    EXPECT_FALSE(value_at(s, 0, 4).as_bool());
    EXPECT_TRUE(value_at(s, 0, 5).as_bool());
    EXPECT_FALSE(std::signbit(value_at(s, 0, 6).as_number()));
    EXPECT_TRUE(value_at(s, 0, 7).is_empty());
    EXPECT_EQ(value_at(s, 0, 8).as_number(), 45351.5);
    EXPECT_EQ(value_at(s, 0, 9).as_error(), CellError::Value);
    EXPECT_EQ(value_at(s, 0, 10).as_text(), "a\rb");
    EXPECT_EQ(value_at(s, 0, 11).as_text(), "inline");
    EXPECT_TRUE(value_at(s, 0, 12).is_empty());  // one past the last shared string
    EXPECT_EQ(value_at(s, 0, 13).as_text(), "one");
    EXPECT_TRUE(r.has_warning("some cells refer to missing shared strings"));
    EXPECT_TRUE(r.has_warning("some numeric cells could not be read"));
    EXPECT_TRUE(r.has_warning("sheet \"S\": 1 cells or rows outside the 1,048,576 × 16,384 grid were dropped"));
}

// Other programs' shared strings may carry a document type declaration:
// it is passed over, the texts stay and no entity is expanded.
TEST(XlsxWorksheetRead, SharedStringsWithADocumentTypeDeclarationKeepTheirTexts) {
    const ReadSheet r = read_sheet(
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row></sheetData>", "",
        {{"xl/sharedStrings.xml",
          "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE sst [<!ENTITY big \"xxxxxxxx\">]>"
          "<sst><si><t>one</t></si><si><r><t>&big; &amp; </t></r><r><t>&nodef;</t></r></si></sst>"}});
    EXPECT_EQ(value_at(r.sheet, 0, 0).as_text(), "one");
    EXPECT_EQ(value_at(r.sheet, 0, 1).as_text(), "&big; & &nodef;");
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
}

// A rich value without the package's metadata for it (a linked data type,
// say) keeps the cached error it was saved with.
TEST(XlsxWorksheetRead, RichValueCellKeepsItsCachedError) {
    const ReadSheet r = read_sheet(
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"e\" vm=\"1\"><v>#VALUE!</v></c>"
        "<c r=\"B1\" t=\"e\" vm=\"2\"><v>#FIELD!</v></c></row></sheetData>");
    EXPECT_EQ(value_at(r.sheet, 0, 0).as_error(), CellError::Value);
    EXPECT_FALSE(value_at(r.sheet, 0, 1).is_empty());
    EXPECT_TRUE(r.has_warning(
        "some cells have unsupported or missing value metadata; kept their scalar fallback (cell pictures may be missing)"));
}

// What Excel and other producers write: booleans as 1 and 0, inline strings
// with a single text, shared formulas whose children sit right of and below
// the master, and rows that carry a single attribute.
TEST(XlsxWorksheetRead, TheFormsOtherProducersWrite) {
    const ReadSheet r = read_sheet(
        "<sheetData><row r=\"1\" spans=\"1:5\">"
        "<c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\" t=\"b\"><v>0</v></c><c r=\"C1\" t=\"b\"><v>true</v></c>"
        "<c r=\"D1\" t=\"b\"><v>false</v></c><c r=\"E1\" t=\"b\"><f>1=1</f><v>1</v></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> one </t></is></c>"
        "<c r=\"B2\"><f t=\"shared\" ref=\"B2:C3\" si=\"0\">A2*$D$1+A$1</f><v>0</v></c>"
        "<c r=\"C2\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
        "<row r=\"3\"><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>0</v></c>"
        "<c r=\"C3\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
        "<row r=\"4\" hidden=\"1\"/><row r=\"5\" outlineLevel=\"2\"/><row r=\"6\" ht=\"30\"/>"
        "<row r=\"7\" collapsed=\"1\"/></sheetData>");
    const Sheet& s = r.sheet;
    const struct {
        std::uint32_t col;
        bool value;
    } booleans[] = {{0, true}, {1, false}, {2, true}, {3, false}, {4, true}};
    for (const auto& b : booleans) {
        ASSERT_TRUE(value_at(s, 0, b.col).is_bool()) << b.col;
        EXPECT_EQ(value_at(s, 0, b.col).as_bool(), b.value) << b.col;
    }
    EXPECT_EQ(value_at(s, 1, 0).as_text(), " one ");
    const struct {
        std::uint32_t row, col;
        const char* formula;
    } shared[] = {{1, 1, "A2*$D$1+A$1"}, {1, 2, "B2*$D$1+B$1"}, {2, 1, "A3*$D$1+A$1"}, {2, 2, "B3*$D$1+B$1"}};
    for (const auto& f : shared) {
        const Cell* cell = s.cells.get(f.row, f.col);
        ASSERT_TRUE(cell != nullptr && cell->formula) << f.formula;
        EXPECT_EQ(cell->formula->text(), f.formula);
    }
    EXPECT_TRUE(s.rows.at(3).hidden);
    EXPECT_EQ(s.rows.at(3).size, std::nullopt);
    EXPECT_EQ(s.rows.at(4).outline, 2);
    EXPECT_FALSE(s.rows.at(4).hidden);
    EXPECT_EQ(s.rows.at(5).size, 40.0f);  // 30 points
    EXPECT_TRUE(s.rows.at(6).collapsed);
    EXPECT_TRUE(r.warnings.empty());
}

TEST(XlsxWorksheetRead, SharedAndArrayFormulas) {
    const ReadSheet r = read_sheet(
        "<sheetData><row r=\"1\"><c r=\"A1\"><f t=\"array\" ref=\"A1:A3\">ROW(B1:B3)</f><v>1</v></c>"
        "<c r=\"B1\"><f t=\"shared\" si=\"0\" ref=\"B1:B3\">A1+1</f><v>2</v></c>"
        "<c r=\"C1\"><f t=\"shared\" si=\"1\">$A$1+1</f><v>2</v></c>"
        "<c r=\"D1\"><f t=\"array\" ref=\"D1:D2\">ROW(B1:B2)</f><v>1</v></c>"
        "<c r=\"E1\" cm=\"1\"><f t=\"array\" ref=\"E1:E2\">SEQUENCE(2)</f><v>1</v></c>"
        "<c r=\"F1\"><f t=\"shared\" si=\"5\"/><v>9</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"E2\"><v>2</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>4</v></c>"
        "<c r=\"C3\"><f t=\"shared\" si=\"1\"/><v>2</v></c></row></sheetData>");
    const Sheet& s = r.sheet;
    EXPECT_EQ(s.cells.get(0, 0)->formula->array, parse_range_ref("A1:A3"));
    EXPECT_EQ(s.cells.get(1, 0), nullptr);  // filled again by the array formula
    EXPECT_EQ(s.cells.get(2, 0), nullptr);
    EXPECT_EQ(s.cells.get(2, 1)->formula->text(), "A3+1");
    EXPECT_EQ(s.cells.get(2, 2)->formula->text(), "$A$1+1");
    EXPECT_FALSE(s.cells.get(0, 4)->formula->array);  // a dynamic array spills when calculated
    EXPECT_EQ(s.cells.get(1, 4), nullptr);
    EXPECT_EQ(s.cells.get(0, 5)->formula, nullptr);
    EXPECT_EQ(value_at(s, 0, 5).as_number(), 9);
    EXPECT_TRUE(r.has_warning("a shared formula refers to a missing master cell; kept the cached value"));
}

// Another program may write every row's height, at the sheet's own default:
// those rows keep no line record (a frame would walk a million of them) and
// are written back without a height, while custom heights, heights other
// than the default and hidden rows stay. Read in one go and in pieces, and
// with a default found only when the element is read (an entity in it).
TEST(XlsxWorksheetRead, RowsAtTheSheetDefaultHeightKeepNoLine) {
    std::string rows;
    for (int r = 1; r <= 300; ++r) {
        const std::string n = std::to_string(r);
        const std::string ht = r == 7    ? "ht=\"30\" customHeight=\"true\""
                               : r == 9  ? "ht=\"20\" customHeight=\"false\""
                               : r == 11 ? "ht=\"12.8\" customHeight=\"true\""
                                         : "ht=\"12.8\" customHeight=\"false\"";
        rows += "<row r=\"" + n + "\" customFormat=\"false\" " + ht + " hidden=\"" + (r == 12 ? "true" : "false") +
                "\" outlineLevel=\"0\" collapsed=\"false\"><c r=\"A" + n + "\"><v>" + n + "</v></c></row>";
    }
    const float normal = static_cast<float>(12.8 * 4.0 / 3.0);
    LineMap expected;
    expected[6].size = 40.0f;
    expected[6].custom = true;
    expected[8].size = static_cast<float>(20 * 4.0 / 3.0);
    expected[10].size = normal;
    expected[10].custom = true;
    expected[11].hidden = true;
    for (const char* format : {"defaultRowHeight=\"12.8\"", "defaultRowHeight='1&#50;.8'"}) {
        for (std::size_t pieces : {1u, 3u}) {
            SCOPED_TRACE(std::string(format) + " in " + std::to_string(pieces));
            XlsxReadLimits limits;
            limits.rows_in_pieces_from_bytes = pieces > 1 ? 0 : SIZE_MAX;
            limits.row_pieces = pieces;
            const ReadSheet r = read_sheet(std::string("<sheetFormatPr ") + format + " zeroHeight=\"false\"/><sheetData>" +
                                               rows + "</sheetData>",
                                           "", {}, limits);
            EXPECT_EQ(r.sheet.default_row_height, normal);
            EXPECT_EQ(r.sheet.rows, expected);
            EXPECT_EQ(value_at(r.sheet, 299, 0).as_number(), 300);
            EXPECT_TRUE(r.warnings.empty());
        }
    }
    Workbook book;
    book.sheets.push_back(std::make_shared<Sheet>(
        read_sheet("<sheetFormatPr defaultRowHeight=\"12.8\"/><sheetData>" + rows + "</sheetData>").sheet));
    auto written = write_xlsx_workbook(book);
    ASSERT_TRUE(written);
    auto entries = formats::opc::read_zip(*written);
    ASSERT_TRUE(entries);
    auto part = std::find_if(entries->begin(), entries->end(),
                             [](const formats::opc::ZipEntry& e) { return e.name == "xl/worksheets/sheet1.xml"; });
    ASSERT_NE(part, entries->end());
    std::size_t heights = 0;
    for (std::size_t at = part->data.find(" ht=\""); at != std::string::npos; at = part->data.find(" ht=\"", at + 1)) ++heights;
    EXPECT_EQ(heights, 3u);  // rows 7, 9 and 11
    auto again = read_xlsx_workbook(*written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->workbook.sheet(0).rows, expected);
    EXPECT_EQ(again->workbook.sheet(0).default_row_height, normal);
}

TEST(XlsxWorksheetRead, ViewSizesAndMerges) {
    const ReadSheet r = read_sheet(
        "<sheetPr><tabColor rgb=\"FF3366CC\"/></sheetPr>"
        "<sheetViews><sheetView showGridLines=\"0\" zoomScale=\"5\" rightToLeft=\"1\" view=\"pageLayout\">"
        "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
        "<selection pane=\"topRight\" activeCell=\"C3\"/><selection pane=\"bottomLeft\" activeCell=\"B4\"/>"
        "</sheetView></sheetViews>"
        "<cols><col min=\"2\" max=\"2\" width=\"9.140625\" customWidth=\"1\"/>"
        "<col min=\"3\" max=\"2\" width=\"30\"/><col min=\"4\" max=\"20000\" width=\"20\" customWidth=\"1\"/></cols>"
        "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"18\"/>"
        "<sheetData/><mergeCells><mergeCell ref=\"A1:B2\"/><mergeCell ref=\"C1\"/></mergeCells>");
    const Sheet& s = r.sheet;
    EXPECT_EQ(s.tab_color, Color::from_rgb(0x3366CC));
    EXPECT_FALSE(s.show_gridlines);
    EXPECT_TRUE(s.right_to_left);
    EXPECT_EQ(s.view, SheetView::PageLayout);
    EXPECT_EQ(s.zoom, 10);
    EXPECT_EQ(s.freeze, (std::pair<std::uint32_t, std::uint32_t>{1, 0}));
    EXPECT_EQ(s.view_top_left, (CellRef{1, 0}));
    EXPECT_EQ(s.view_active, (CellRef{3, 1}));
    EXPECT_FALSE(s.cols.contains(1));  // 9.140625 characters are the 64-pixel default
    EXPECT_FALSE(s.cols.contains(2));
    EXPECT_EQ(s.cols.at(3).size, 140.0f);
    EXPECT_EQ(s.cols.at(16383).size, 140.0f);
    EXPECT_EQ(s.default_col_width, 80.0f);  // read after the columns
    EXPECT_EQ(s.default_row_height, 24.0f);
    EXPECT_EQ(s.merges, std::vector<RangeRef>{*parse_range_ref("A1:B2")});
}

// The Excel 2010 settings a data bar's extension holds as Excel writes them
// (lengths, border, negative bars, axis, automatic thresholds) are kept for
// the save; anything else there is named.
TEST(XlsxWorksheetRead, DataBarExtensionsAreKept) {
    const auto sheet_with = [](const std::string& bar) {
        return read_sheet(
            "<sheetData/><conditionalFormatting sqref=\"A1:A5\"><cfRule type=\"dataBar\" priority=\"1\"><dataBar>"
            "<cfvo type=\"min\"/><cfvo type=\"max\"/><color rgb=\"FF638EC6\"/></dataBar><extLst><ext><x14:id>{B}"
            "</x14:id></ext></extLst></cfRule></conditionalFormatting><extLst><ext><x14:conditionalFormattings>"
            "<x14:conditionalFormatting><x14:cfRule type=\"dataBar\" id=\"{B}\">" + bar +
            "</x14:cfRule></x14:conditionalFormatting></x14:conditionalFormattings></ext></extLst>");
    };
    const std::string skipped = "some Excel 2010 conditional format extensions were skipped";
    const auto excel = sheet_with(
        "<x14:dataBar minLength=\"0\" maxLength=\"100\" border=\"1\" negativeBarBorderColorSameAsPositive=\"0\">"
        "<x14:cfvo type=\"autoMin\"/><x14:cfvo type=\"autoMax\"/><x14:borderColor rgb=\"FF638EC6\"/>"
        "<x14:negativeFillColor rgb=\"FFFF0000\"/><x14:negativeBorderColor rgb=\"FFFF0000\"/>"
        "<x14:axisColor rgb=\"FF000000\"/></x14:dataBar>");
    EXPECT_FALSE(excel.has_warning(skipped));
    ASSERT_EQ(excel.sheet.cond_formats.size(), 1u);
    const CfRule& rule = excel.sheet.cond_formats[0].rule;
    EXPECT_TRUE(rule.gradient);
    EXPECT_EQ(rule.x14_attributes, " minLength=\"0\" maxLength=\"100\" border=\"1\" negativeBarBorderColorSameAsPositive=\"0\"");
    EXPECT_EQ(rule.x14_colors, "<x14:borderColor rgb=\"FF638EC6\"/><x14:negativeFillColor rgb=\"FFFF0000\"/>"
                               "<x14:negativeBorderColor rgb=\"FFFF0000\"/><x14:axisColor rgb=\"FF000000\"/>");
    EXPECT_TRUE(rule.x14_auto_min);
    EXPECT_TRUE(rule.x14_auto_max);
    // What the rule cannot write back is named.
    for (const char* bar : {"<x14:dataBar sparkle=\"1\"/>", "<x14:dataBar><x14:fillColor rgb=\"FF000000\"/></x14:dataBar>",
                            "<x14:dataBar><x14:axisColor shade=\"2\"/></x14:dataBar>"})
        EXPECT_TRUE(sheet_with(bar).has_warning(skipped)) << bar;
}

// An icon set the Excel 2010 extension holds as a rule of its own is read
// over its sqref, its thresholds given as formula text; settings the rule
// does not keep (custom icons) are named, the set read all the same, and a
// rule without ranges is skipped and named.
TEST(XlsxWorksheetRead, ExtensionIconSetsAreRead) {
    const auto sheet_with = [](const std::string& set, const std::string& sqref) {
        return read_sheet(
            "<sheetData/><extLst><ext><x14:conditionalFormattings><x14:conditionalFormatting>"
            "<x14:cfRule type=\"iconSet\" priority=\"3\" stopIfTrue=\"1\" id=\"{I}\">" + set +
            "</x14:cfRule>" + sqref + "</x14:conditionalFormatting></x14:conditionalFormattings></ext></extLst>");
    };
    const std::string skipped = "some Excel 2010 conditional format extensions were skipped";
    const std::string stars =
        "<x14:iconSet iconSet=\"3Stars\" percent=\"1\" reverse=\"1\"><x14:cfvo type=\"percent\"><xm:f>0</xm:f>"
        "</x14:cfvo><x14:cfvo type=\"num\"><xm:f> 7 </xm:f></x14:cfvo><x14:cfvo type=\"formula\"><xm:f>$A$1+1</xm:f>"
        "</x14:cfvo></x14:iconSet>";
    const auto plain = sheet_with(stars, "<xm:sqref>A1:A5 C3</xm:sqref>");
    EXPECT_FALSE(plain.has_warning(skipped));
    ASSERT_EQ(plain.sheet.cond_formats.size(), 1u);
    const CondFormat& f = plain.sheet.cond_formats[0];
    EXPECT_EQ(f.ranges, read_range_list("A1:A5 C3"));
    EXPECT_EQ(f.priority, 3u);
    EXPECT_TRUE(f.stop_if_true);
    EXPECT_EQ(f.rule.kind, CfRuleKind::IconSet);
    EXPECT_EQ(f.rule.set, "3Stars");
    EXPECT_TRUE(f.rule.reverse);
    EXPECT_TRUE(f.rule.show_value);
    EXPECT_EQ(f.rule.thresholds, (std::vector<CfValue>{{CfValue::Kind::Percent, 0, {}}, {CfValue::Kind::Number, 7, {}},
                                                       {CfValue::Kind::Formula, 0, "$A$1+1"}}));

    const auto custom = sheet_with(
        "<x14:iconSet iconSet=\"3Arrows\" custom=\"1\"><x14:cfvo type=\"percent\"><xm:f>0</xm:f></x14:cfvo>"
        "<x14:cfIcon iconSet=\"3Stars\" iconId=\"0\"/></x14:iconSet>",
        "<xm:sqref>B1:B5</xm:sqref>");
    EXPECT_TRUE(custom.has_warning(skipped));
    ASSERT_EQ(custom.sheet.cond_formats.size(), 1u);
    EXPECT_EQ(custom.sheet.cond_formats[0].rule.set, "3Arrows");

    for (const char* sqref : {"", "<xm:sqref>nowhere</xm:sqref>"}) {
        const auto lost = sheet_with(stars, sqref);
        EXPECT_TRUE(lost.has_warning(skipped)) << sqref;
        EXPECT_TRUE(lost.sheet.cond_formats.empty()) << sqref;
    }
}

// A split window is kept as the file gives it (the window shows it
// unsplit) and written back; a frozen pane is no split.
TEST(XlsxWorksheetRead, SplitWindowsAreKept) {
    const struct {
        std::string pane;
        std::optional<SplitPanes> split;
    } cases[] = {
        {"<pane xSplit=\"3000\" ySplit=\"2400\" topLeftCell=\"C5\" activePane=\"bottomRight\" state=\"split\"/>",
         SplitPanes{3000, 2400, CellRef{4, 2}, "bottomRight"}},
        {"<pane xSplit=\"3000\" activePane=\"topRight\"/>", SplitPanes{3000, 0, {}, "topRight"}},  // split is the default state
        {"<pane xSplit=\"1e300\" activePane=\"sideways\"/>", SplitPanes{2.0e7, 0, {}, "topLeft"}},
        {"<pane ySplit=\"1\" topLeftCell=\"A2\" state=\"frozen\"/>", std::nullopt},
        {"<pane state=\"split\"/>", std::nullopt},  // no split at all
    };
    for (const auto& c : cases) {
        const auto read = read_sheet("<sheetViews><sheetView>" + c.pane + "</sheetView></sheetViews><sheetData/>");
        EXPECT_EQ(read.sheet.split, c.split) << c.pane;
        EXPECT_TRUE(read.warnings.empty()) << c.pane;
    }
}

// A freeze made while scrolled, as Excel saves it: the view's top-left cell
// is where the frozen strips start, the splits count the lines they show
// from there and the pane's top-left cell is the scrolling pane's first.
// All three come back, and the save writes them as they were read.
TEST(XlsxWorksheetRead, FrozenStripsKeepWhereTheyStart) {
    using Freeze = std::pair<std::uint32_t, std::uint32_t>;
    const struct {
        std::string view;  // sheetView attributes and the pane
        Freeze freeze;
        CellRef strips;
        CellRef top_left;
    } cases[] = {
        // Rows 40 to 49 frozen (rows above them out of sight), the pane from row 60.
        {" topLeftCell=\"A40\"><pane ySplit=\"10\" topLeftCell=\"A60\" activePane=\"bottomLeft\" state=\"frozen\"/>",
         {49, 0}, {39, 0}, {59, 0}},
        // Both axes: columns C and D, rows 40 to 49.
        {" topLeftCell=\"C40\"><pane xSplit=\"2\" ySplit=\"10\" topLeftCell=\"F55\" activePane=\"bottomRight\" "
         "state=\"frozen\"/>",
         {49, 4}, {39, 2}, {54, 5}},
        // Only rows frozen: the column is the one both panes scroll to.
        {" topLeftCell=\"C40\"><pane ySplit=\"10\" topLeftCell=\"C50\" activePane=\"bottomLeft\" state=\"frozen\"/>",
         {49, 0}, {39, 0}, {49, 2}},
        // Strips from A1, with no view top-left cell, as before.
        {"><pane xSplit=\"1\" ySplit=\"3\" topLeftCell=\"B4\" activePane=\"bottomRight\" state=\"frozen\"/>",
         {3, 1}, {0, 0}, {3, 1}},
    };
    for (const auto& c : cases) {
        const std::string views = "<sheetViews><sheetView tabSelected=\"1\"" + c.view;
        const ReadSheet r = read_sheet(views + "</sheetView></sheetViews><sheetData/>");
        EXPECT_EQ(r.sheet.freeze, std::optional<Freeze>(c.freeze)) << c.view;
        EXPECT_EQ(r.sheet.freeze_top_left, c.strips) << c.view;
        EXPECT_EQ(r.sheet.view_top_left, c.top_left) << c.view;
        Workbook wb = new_workbook();
        Sheet& sheet = *wb.sheet_mut(0);
        sheet.freeze = r.sheet.freeze;
        sheet.freeze_top_left = r.sheet.freeze_top_left;
        sheet.view_top_left = r.sheet.view_top_left;
        auto bytes = write_xlsx_workbook(wb);
        ASSERT_TRUE(bytes) << c.view;
        auto entries = formats::opc::read_zip(*bytes);
        ASSERT_TRUE(entries);
        const auto part = std::find_if(entries->begin(), entries->end(), [](const formats::opc::ZipEntry& e) {
            return e.name == "xl/worksheets/sheet1.xml";
        });
        ASSERT_NE(part, entries->end());
        const std::string pane_open = c.view.substr(0, c.view.find("/>") + 2);
        std::string expected = "<sheetView tabSelected=\"1\"" + pane_open;
        expected.insert(expected.find('>'), " workbookViewId=\"0\"");
        EXPECT_NE(part->data.find(expected), std::string::npos) << expected << "\n" << part->data;
        auto again = read_xlsx_workbook(*bytes);
        ASSERT_TRUE(again) << c.view;
        const Sheet& back = again->workbook.sheet(0);
        EXPECT_EQ(back.freeze, std::optional<Freeze>(c.freeze)) << c.view;
        EXPECT_EQ(back.freeze_top_left, c.strips) << c.view;
        EXPECT_EQ(back.view_top_left, c.top_left) << c.view;
    }
}

// A sheet's own first page number is kept (1 too: it restarts the count,
// where the automatic number goes on from the sheet before) and written
// back; the across-then-down order, which the sheet does not hold, is named.
TEST(XlsxWorksheetRead, FirstPageNumberKeptAndPageOrderNamed) {
    const std::string across = "the across-then-down page order is not kept on save";
    const struct {
        std::string attributes;
        std::optional<std::uint32_t> first;
        bool named;
    } cases[] = {
        {"firstPageNumber=\"1\" useFirstPageNumber=\"true\" pageOrder=\"downThenOver\"", 1, false},
        {"firstPageNumber=\"3\"", std::nullopt, false},  // not used
        {"firstPageNumber=\"3\" useFirstPageNumber=\"1\"", 3, false},
        {"useFirstPageNumber=\"1\"", 1, false},
        {"pageOrder=\"overThenDown\"", std::nullopt, true},
    };
    for (const auto& c : cases) {
        const ReadSheet r = read_sheet("<sheetData/><pageSetup " + c.attributes + "/>");
        EXPECT_EQ(r.sheet.print.first_page_number, c.first) << c.attributes;
        EXPECT_EQ(r.has_warning(across), c.named) << c.attributes;
        Workbook wb = new_workbook();
        wb.sheet_mut(0)->print = r.sheet.print;
        auto bytes = write_xlsx_workbook(wb);
        ASSERT_TRUE(bytes) << c.attributes;
        auto again = read_xlsx_workbook(*bytes);
        ASSERT_TRUE(again) << c.attributes;
        EXPECT_EQ(again->workbook.sheet(0).print.first_page_number, c.first) << c.attributes;
    }
}

TEST(XlsxWorksheetRead, HyperlinksPageSetupAndProtection) {
    const ReadSheet r = read_sheet(
        "<sheetData/><sheetProtection sheet=\"1\" password=\"ce4b\" formatCells=\"0\" selectLockedCells=\"1\"/>"
        "<protectedRanges><protectedRange name=\"Edit\" sqref=\"A1:B2 bad D4\" algorithmName=\"SHA-512\" "
        "hashValue=\"h\" saltValue=\"s\" spinCount=\"100000\"/><protectedRange name=\"None\" sqref=\"bad\"/></protectedRanges>"
        "<hyperlinks><hyperlink ref=\"A1\" location=\"#Sheet2!A1\"/><hyperlink ref=\"B1\" r:id=\"rId1\" location=\"part\" "
        "tooltip=\"\"/><hyperlink ref=\"C1\"/><hyperlink ref=\"A2:C4000\" location=\"Far\"/>"
        "<hyperlink ref=\"D1\" location=\"Late\"/></hyperlinks>"
        "<printOptions gridLines=\"1\" horizontalCentered=\"1\"/>"
        "<pageMargins left=\"0.25\" right=\"99\" top=\"1\" bottom=\"1\" header=\"0.5\" footer=\"0.5\"/>"
        "<pageSetup paperSize=\"9\" scale=\"5\" fitToWidth=\"0\" orientation=\"landscape\"/>"
        "<headerFooter differentFirst=\"1\" scaleWithDoc=\"0\"><oddHeader>" + std::string(254, 'h') +
            "&amp;&amp;" + std::string(50, 'h') +
            "</oddHeader><firstFooter>&amp;P</firstFooter></headerFooter>"
            "<rowBreaks count=\"2\"><brk id=\"5\"/><brk id=\"x\"/><brk id=\"9\"/></rowBreaks>"
            "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>",
        "<Relationship Id=\"rId1\" Type=\"x/hyperlink\" Target=\"https://example.com/a\" TargetMode=\"External\"/>");
    const Sheet& s = r.sheet;
    EXPECT_EQ(s.hyperlinks.at(CellRef{0, 0}).target, "Sheet2!A1");
    EXPECT_FALSE(s.hyperlinks.at(CellRef{0, 0}).external);
    EXPECT_EQ(s.hyperlinks.at(CellRef{0, 1}).target, "https://example.com/a#part");
    EXPECT_TRUE(s.hyperlinks.at(CellRef{0, 1}).external);
    EXPECT_EQ(s.hyperlinks.at(CellRef{0, 1}).tooltip, std::optional<std::string>(""));
    EXPECT_FALSE(s.hyperlinks.contains(CellRef{0, 2}));
    EXPECT_EQ(s.hyperlinks.size(), 2u + 10000u - 2u);  // the cap counts every cell stored
    EXPECT_FALSE(s.hyperlinks.contains(CellRef{0, 3}));
    EXPECT_TRUE(r.has_warning("sheet \"S\": hyperlinks past the first 10000 cells were dropped"));

    const PrintSettings& p = s.print;
    EXPECT_EQ(p.paper, "A4");
    EXPECT_EQ(p.scale, 10);
    EXPECT_EQ(p.orientation, PageOrientation::Landscape);
    EXPECT_EQ(p.fit_to, (std::pair<std::uint16_t, std::uint16_t>{0, 1}));  // fit-to-page found further down
    EXPECT_EQ(p.margins.left, 0.25f);
    EXPECT_EQ(p.margins.right, 50.0f);
    EXPECT_TRUE(p.gridlines && p.center_h && !p.headings);
    EXPECT_EQ(p.header, std::string(254, 'h'));  // cut at 255, never in the middle of an "&&"
    EXPECT_EQ(p.first_footer, "&P");
    EXPECT_TRUE(p.different_first);
    EXPECT_FALSE(p.hf_scale_with_doc);
    EXPECT_EQ(p.row_breaks, (std::vector<std::uint32_t>{5, 9}));

    ASSERT_TRUE(s.protection);
    EXPECT_EQ(s.protection->password, std::optional<PasswordHash>(LegacyPasswordHash{0xCE4B}));
    EXPECT_TRUE(s.protection->format_cells);
    EXPECT_FALSE(s.protection->format_rows);
    EXPECT_FALSE(s.protection->select_locked);
    EXPECT_TRUE(s.protection->select_unlocked);
    ASSERT_EQ(s.edit_ranges.size(), 1u);
    EXPECT_EQ(s.edit_ranges[0].ranges.size(), 2u);
    EXPECT_EQ(std::get<IteratedPasswordHash>(*s.edit_ranges[0].password).spin_count, 100000u);

    // An unknown paper keeps the one before.
    EXPECT_EQ(read_sheet("<pageSetup paperSize=\"8\"/><pageSetup paperSize=\"10\"/>").sheet.print.paper, "A3");
    EXPECT_FALSE(read_sheet("<sheetProtection sheet=\"0\"/>").sheet.protection);
    const auto open = read_sheet("<sheetProtection sheet=\"1\"/>").sheet.protection;
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->select_locked && open->select_unlocked && !open->sort && !open->password);
}

// A one-sheet package with each table part `parts` holds as
// xl/tables/tableN.xml (N from 1), the sheet's relationships to them and
// the sheet's list of them after `rows` (the sheet's sheetData).
std::string tables_package(const std::string& rows, const std::vector<std::string>& parts) {
    std::string rels, list;
    std::vector<formats::opc::ZipEntry> more;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"x/table\" Target=\"../tables/table" + n + ".xml\"/>";
        list += "<tablePart r:id=\"rId" + n + "\"/>";
        more.push_back({"xl/tables/table" + n + ".xml", parts[i]});
    }
    return sheet_package(rows + "<tableParts>" + list + "</tableParts>", rels, std::move(more));
}

// The tables_package of `rows` and `parts` read, saved and read again.
struct TablesReadTwice {
    Workbook first, second;
};
TablesReadTwice read_tables_twice(const std::string& rows, const std::vector<std::string>& parts) {
    auto first = read_xlsx_workbook(tables_package(rows, parts));
    EXPECT_TRUE(first) << (first ? "" : x::fmt_open_error(first.error()));
    if (!first) return {};
    auto saved = write_xlsx_workbook(first->workbook);
    EXPECT_TRUE(saved);
    if (!saved) return {};
    auto second = read_xlsx_workbook(*saved);
    EXPECT_TRUE(second);
    if (!second) return {};
    return {std::move(first->workbook), std::move(second->workbook)};
}

std::vector<std::string> column_names_of(const Table& t) {
    std::vector<std::string> names;
    for (const TableColumn& c : t.columns) names.push_back(c.name);
    return names;
}

// A table's column list as wide as its range, whatever the file's list
// holds: the columns it lacks take the texts their header cells show
// (unique in the table; "ColumnN" under an empty header), the ones past
// the range go. A save writes the same list and the header cells keep
// their texts.
TEST(XlsxWorksheetRead, TableColumnListsAsWideAsTheirRange) {
    const std::string rows =
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>Score</t></is></c><c r=\"C1\"><v>2024</v></c>"
        "<c r=\"D1\" t=\"inlineStr\"><is><t>name</t></is></c><c r=\"G1\" t=\"inlineStr\"><is><t>Kept</t></is></c>"
        "</row></sheetData>";
    const auto table = [](const char* name, const char* ref, const std::string& columns) {
        return "<table id=\"1\" name=\"" + std::string(name) + "\" displayName=\"" + name + "\" ref=\"" + ref +
               "\"><tableColumns>" + columns + "</tableColumns></table>";
    };
    const auto [first, second] = read_tables_twice(
        rows, {table("Narrow", "A1:E4", "<tableColumn id=\"1\" name=\"Name\"/>"),
               table("Wide", "G1:G3", "<tableColumn id=\"1\" name=\"Kept\"/><tableColumn id=\"2\" name=\"Past\"/>"),
               table("Bare", "I1:J2", "")});
    for (const Workbook* wb : {&first, &second}) {
        ASSERT_EQ(wb->sheet_count(), 1u);
        const Sheet& s = wb->sheet(0);
        ASSERT_EQ(s.tables.size(), 3u);
        EXPECT_EQ(column_names_of(s.tables[0]), (std::vector<std::string>{"Name", "Score", "2024", "name2", "Column5"}));
        EXPECT_EQ(column_names_of(s.tables[1]), std::vector<std::string>{"Kept"});
        EXPECT_EQ(column_names_of(s.tables[2]), (std::vector<std::string>{"Column1", "Column2"}));
    }
    EXPECT_EQ(value_at(second.sheet(0), 0, 1).as_text(), "Score");
    EXPECT_EQ(value_at(second.sheet(0), 0, 2).as_text(), "2024");
}

// A table's name as its saved part holds it, so a save gives the same name
// back: characters a name cannot hold as "_", a name that reads as a cell
// or starts like none "Table{id}", a second table of one name on the
// sheet numbered.
TEST(XlsxWorksheetRead, TableNamesAsASaveWritesThem) {
    const auto table = [](const char* name, const char* ref) {
        return "<table id=\"9\" name=\"x\" displayName=\"" + std::string(name) + "\" ref=\"" + ref +
               "\"><tableColumns><tableColumn id=\"1\" name=\"A\"/></tableColumns></table>";
    };
    const auto [first, second] = read_tables_twice(
        "<sheetData/>", {table("(cores", "A1:A3"), table("B2", "C1:C3"), table("Data", "E1:E3"), table("data", "G1:G3"),
                         table("", "I1:I3"), table("My Table", "K1:K3")});
    for (const Workbook* wb : {&first, &second}) {
        ASSERT_EQ(wb->sheet_count(), 1u);
        std::vector<std::string> names;
        for (const Table& t : wb->sheet(0).tables) names.push_back(t.name);
        EXPECT_EQ(names, (std::vector<std::string>{"_cores", "Table2", "Data", "data2", "Table5", "My_Table"}));
    }
}

// A clashing name takes the first free "{name}{k}", k from 2, letter case
// ignored; names a sheet's second read takes back free their numbers again.
TEST(XlsxWorksheetRead, ClashingTableNamesTakeTheFirstFreeNumber) {
    struct Step {
        const char* name;
        std::uint32_t id;
        const char* want;  // null: back to the first two names given
    };
    const Step steps[] = {
        {"Sales", 1, "Sales"},    {"sales", 2, "sales2"},   {"SALES", 3, "SALES3"}, {"Sales2", 4, "Sales22"},
        {"Sales", 5, "Sales4"},   {"B2", 6, "Table6"},      {"Table6", 7, "Table62"}, {nullptr, 0, nullptr},
        {"Sales", 8, "Sales3"},   {"Sales", 9, "Sales4"},   {"Sales2", 10, "Sales22"},
    };
    TableNamesTaken taken;
    for (const Step& step : steps) {
        if (step.name == nullptr) {
            taken.keep_first(2);
            continue;
        }
        EXPECT_EQ(table_name_for_file(step.name, step.id, taken), step.want) << step.name << " " << step.id;
    }
    EXPECT_EQ(taken.size(), 5u);
}

// A totals row that would be a table's only row is none, as a save writes
// such a table.
TEST(XlsxWorksheetRead, ATotalsRowThatWouldBeATablesOnlyRowIsNone) {
    const auto [first, second] = read_tables_twice(
        "<sheetData/>", {"<table id=\"1\" name=\"One\" displayName=\"One\" ref=\"A1:B1\" headerRowCount=\"0\" totalsRowCount=\"1\"/>",
                         "<table id=\"2\" name=\"Two\" displayName=\"Two\" ref=\"D1:E3\" totalsRowCount=\"1\"/>"});
    for (const Workbook* wb : {&first, &second}) {
        ASSERT_EQ(wb->sheet_count(), 1u);
        const Sheet& s = wb->sheet(0);
        ASSERT_EQ(s.tables.size(), 2u);
        EXPECT_EQ(range_ref_to_a1(s.tables[0].range), "A1:B1");
        EXPECT_FALSE(s.tables[0].totals_row);
        EXPECT_TRUE(s.tables[1].totals_row);
    }
}

// A table without a data row is given one as an edit gives it, with a
// warning: a header row alone takes the row under it (its cells as they
// are), or becomes the data row where that row lies in another table or
// past the sheet; a totals row under the header alone becomes an empty
// data row. A save and a second read keep the tables so.
TEST(XlsxWorksheetRead, ATableWithoutADataRowIsGivenOne) {
    const std::string rows =
        "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Region</t></is></c>"
        "<c r=\"G1\" t=\"inlineStr\"><is><t>Amount</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>North</t></is></c><c r=\"B2\"><v>5</v></c>"
        "<c r=\"G2\"><f>SUBTOTAL(109,Totaled[Amount])</f><v>0</v></c></row>"
        "<row r=\"1048576\"><c r=\"J1048576\" t=\"inlineStr\"><is><t>Last</t></is></c></row></sheetData>";
    const auto table = [](const char* name, const char* ref, const char* more = "") {
        return "<table id=\"1\" name=\"" + std::string(name) + "\" displayName=\"" + name + "\" ref=\"" + ref + "\" " +
               more + "/>";
    };
    const std::vector<std::string> parts = {table("Head", "A1:B1"), table("Boxed", "D1:E1"), table("Under", "D2:E3"),
                                            table("Totaled", "G1:G2", "totalsRowCount=\"1\""),
                                            table("Bottom", "J1048576:K1048576")};
    const auto read = read_xlsx_workbook(tables_package(rows, parts));
    ASSERT_TRUE(read);
    const ReadSheet r{read->workbook.sheet(0), read->warnings.texts};
    struct Want {
        const char* range;
        bool header, totals;
    };
    const Want wants[] = {{"A1:B2", true, false}, {"D1:E1", false, false}, {"D2:E3", true, false},
                          {"G1:G2", true, false}, {"J1048576:K1048576", false, false}};
    const auto check = [&](const Sheet& s) {
        ASSERT_EQ(s.tables.size(), std::size(wants));
        for (std::size_t i = 0; i < std::size(wants); ++i) {
            SCOPED_TRACE(s.tables[i].name);
            EXPECT_EQ(range_ref_to_a1(s.tables[i].range), wants[i].range);
            EXPECT_EQ(s.tables[i].header_row, wants[i].header);
            EXPECT_EQ(s.tables[i].totals_row, wants[i].totals);
            EXPECT_TRUE(s.tables[i].has_data_row());
        }
    };
    check(r.sheet);
    EXPECT_EQ(value_at(r.sheet, 1, 0).as_text(), "North");
    EXPECT_EQ(value_at(r.sheet, 1, 1).as_number(), 5);
    EXPECT_EQ(r.sheet.cells.get(1, 6), nullptr);  // the totals row's formula went with the row
    EXPECT_TRUE(r.has_warning("The table 'Head' on sheet 'S' (A1:B1) had no data row; it was given one at A1:B2."));
    EXPECT_TRUE(r.has_warning("The table 'Totaled' on sheet 'S' (G1:G2) had no data row; it was given one at G1:G2."));
    EXPECT_EQ(std::count_if(r.warnings.begin(), r.warnings.end(),
                            [](const std::string& w) { return w.find("had no data row") != std::string::npos; }),
              4);

    Workbook wb = new_workbook();
    *wb.sheet_mut(0) = r.sheet;
    const auto saved = write_xlsx_workbook(wb);
    ASSERT_TRUE(saved);
    const auto again = read_xlsx_workbook(*saved);
    ASSERT_TRUE(again);
    check(again->workbook.sheet(0));
    for (const std::string& w : again->warnings.texts) EXPECT_EQ(w.find("had no data row"), std::string::npos) << w;
}

// A workbook read keeps tables up to 65536 columns in all (a column record
// each, which a save writes with its header cell): the fifth table as wide
// as the sheet is left out, with a warning, its cells kept.
TEST(XlsxWorksheetRead, TablesPastTheReadsColumnsAreLeftOut) {
    std::string rels, list;
    std::vector<formats::opc::ZipEntry> more;
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i), row = std::to_string(2 * i);
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"x/table\" Target=\"../tables/table" + n + ".xml\"/>";
        list += "<tablePart r:id=\"rId" + n + "\"/>";
        more.push_back({"xl/tables/table" + n + ".xml",
                        "<table id=\"" + n + "\" displayName=\"Wide" + n + "\" ref=\"A" + row + ":XFD" + row + "\"/>"});
    }
    const ReadSheet r = read_sheet("<sheetData><row r=\"10\"><c r=\"A10\"><v>7</v></c></row></sheetData><tableParts>" +
                                       list + "</tableParts>",
                                   rels, std::move(more));
    ASSERT_EQ(r.sheet.tables.size(), 4u);
    EXPECT_EQ(r.sheet.tables[3].name, "Wide4");
    EXPECT_EQ(r.sheet.tables[3].columns.size(), 16384u);
    EXPECT_TRUE(r.has_warning(kTablesPastColumnLimit));
    EXPECT_EQ(value_at(r.sheet, 9, 0).as_number(), 7);
}

// A relationships part that repeats an id: the first relationship of the
// id answers, for the sheet's links and drawing and the drawing's pictures;
// an id no relationship has leaves a link its location and a picture out.
TEST(XlsxWorksheetRead, ARepeatedRelationshipIdFindsItsFirst) {
    auto with = [](std::string_view id) {  // a picture of the relationship `id`
        return "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>"
               "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1"
               "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic><xdr:blipFill><a:blip r:embed=\"" +
               std::string(id) + "\"/></xdr:blipFill></xdr:pic><xdr:clientData/></xdr:twoCellAnchor>";
    };
    const ReadSheet r = read_sheet(
        "<sheetData/><hyperlinks><hyperlink ref=\"A1\" r:id=\"rId1\"/><hyperlink ref=\"B1\" r:id=\"rId9\" "
        "location=\"Here\"/></hyperlinks><drawing r:id=\"rId2\"/>",
        "<Relationship Id=\"rId1\" Type=\"x/hyperlink\" Target=\"https://example.com/first\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/drawing\" Target=\"../drawings/drawing1.xml\"/>"
        "<Relationship Id=\"rId1\" Type=\"x/hyperlink\" Target=\"https://example.com/second\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/drawing\" Target=\"../drawings/drawing2.xml\"/>",
        {{"xl/drawings/drawing1.xml", "<xdr:wsDr xmlns:xdr=\"x\" xmlns:a=\"a\" xmlns:r=\"r\">" + with("rId1") +
                                          with("rId9") + "</xdr:wsDr>"},
         {"xl/drawings/_rels/drawing1.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/image\" Target=\"../media/first.png\"/>"
          "<Relationship Id=\"rId1\" Type=\"x/image\" Target=\"../media/second.png\"/></Relationships>"},
         {"xl/drawings/drawing2.xml", "<xdr:wsDr xmlns:xdr=\"x\" xmlns:a=\"a\" xmlns:r=\"r\">" + with("rId1") +
                                          with("rId1") + "</xdr:wsDr>"},
         {"xl/drawings/_rels/drawing2.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/image\" Target=\"../media/second.png\"/></Relationships>"},
         {"xl/media/first.png", "first"},
         {"xl/media/second.png", "second"}});
    const Sheet& s = r.sheet;
    ASSERT_TRUE(s.hyperlinks.contains(CellRef{0, 0}));
    EXPECT_EQ(s.hyperlinks.at(CellRef{0, 0}).target, "https://example.com/first");
    EXPECT_TRUE(s.hyperlinks.at(CellRef{0, 0}).external);
    ASSERT_TRUE(s.hyperlinks.contains(CellRef{0, 1}));
    EXPECT_EQ(s.hyperlinks.at(CellRef{0, 1}).target, "Here");
    EXPECT_FALSE(s.hyperlinks.at(CellRef{0, 1}).external);
    ASSERT_EQ(s.images.size(), 1u);
    EXPECT_EQ(std::string(s.images[0].data.begin(), s.images[0].data.end()), "first");
}

// Breaks a hostile or careless file lists: the first line, lines past the
// sheet, repeats, any order and more than a sheet keeps.
TEST(XlsxWorksheetRead, PageBreaksAreCleanedAndCapped) {
    std::string many;
    for (std::uint32_t id = 2000; id > 0; --id) many += "<brk id=\"" + std::to_string(id) + "\"/>";
    const ReadSheet r = read_sheet("<sheetData/><rowBreaks><brk id=\"0\"/><brk id=\"40\"/><brk id=\"7\"/>"
                                   "<brk id=\"40\"/><brk id=\"1048576\"/><brk id=\"1048575\"/></rowBreaks>"
                                   "<colBreaks>" + many + "</colBreaks>");
    const PrintSettings& p = r.sheet.print;
    EXPECT_EQ(p.row_breaks, (std::vector<std::uint32_t>{7, 40, 1048575}));
    // The first 1026 the file lists are kept, ascending.
    std::vector<std::uint32_t> kept(kMaxPageBreaks);
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = static_cast<std::uint32_t>(2000 - kMaxPageBreaks + 1 + i);
    EXPECT_EQ(p.col_breaks, kept);
    EXPECT_TRUE(r.has_warning("sheet \"S\": page breaks past the first 1026 were skipped"));
    // A save writes back what was kept.
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->print = p;
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->workbook.sheet(0).print.row_breaks, p.row_breaks);
    EXPECT_EQ(again->workbook.sheet(0).print.col_breaks, p.col_breaks);
    EXPECT_TRUE(again->warnings.texts.empty()) << again->warnings.texts.front();
}

// A sheet whose part is the workbook part itself reads as a damaged sheet;
// the workbook part's relationships, shared with the sheet's read, stay
// for what the read does after its sheets.
TEST(XlsxWorksheetRead, ASheetPartThatIsTheWorkbookPart) {
    const ReadSheet r = read_sheet(
        "", "",
        {{"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"workbook.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"x/vbaProject\" Target=\"vbaProject.bin\"/></Relationships>"}});
    EXPECT_EQ(r.sheet.name, "S");
    EXPECT_TRUE(r.sheet.cells.empty());
    EXPECT_TRUE(r.has_warning("macros (VBA project) were removed"));
}

TEST(XlsxWorksheetRead, ConditionalFormatsValidationsFiltersAndSparklines) {
    const ReadSheet r = read_sheet(
        "<sheetData/><autoFilter ref=\"A1:D9\"><filterColumn colId=\"0\"><customFilters and=\"1\">"
        "<customFilter operator=\"greaterThanOrEqual\" val=\"5\"/><customFilter operator=\"lessThan\" val=\"9\"/>"
        "</customFilters></filterColumn><filterColumn colId=\"1\"><top10 val=\"2.9\"/></filterColumn>"
        "<filterColumn colId=\"2\"><dynamicFilter type=\"today\"/></filterColumn>"
        "<filterColumn colId=\"3\"><colorFilter dxfId=\"1\" cellColor=\"0\"/></filterColumn>"
        "<filterColumn><filters><filter val=\"x\"/></filters></filterColumn>"
        "<filterColumn colId=\"4\"><filters><filter val=\"past the range\"/></filters></filterColumn></autoFilter>"
        "<conditionalFormatting sqref=\"A1:A5 bad\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"2\" "
        "operator=\"between\"><formula>1</formula><formula>10</formula></cfRule>"
        "<cfRule type=\"aboveAverage\" aboveAverage=\"0\" stdDev=\"7\" priority=\"1\" dxfId=\"9\"/>"
        "<cfRule type=\"sparkles\"/><cfRule type=\"dataBar\" priority=\"3\"><dataBar><cfvo type=\"min\"/>"
        "<cfvo type=\"num\" val=\"$B$2\"/><color rgb=\"FF638EC6\"/></dataBar><extLst><ext><x14:id>{X}</x14:id></ext>"
        "</extLst></cfRule><cfRule type=\"iconSet\" priority=\"4\"/></conditionalFormatting>"
        "<dataValidations><dataValidation type=\"list\" sqref=\"C1:C3\" showDropDown=\"1\"><formula1>$A$1:$A$5"
        "</formula1></dataValidation><dataValidation type=\"whole\" operator=\"greaterThan\" sqref=\"D1\" "
        "errorStyle=\"warning\" allowBlank=\"1\"><formula1>5</formula1></dataValidation></dataValidations>"
        "<extLst><ext><x14:conditionalFormattings><x14:conditionalFormatting><x14:cfRule id=\"{X}\">"
        "<x14:dataBar gradient=\"0\"><x14:cfvo type=\"min\"/></x14:dataBar></x14:cfRule></x14:conditionalFormatting>"
        "</x14:conditionalFormattings></ext><ext><x14:sparklineGroups><x14:sparklineGroup type=\"column\" markers=\"1\">"
        "<x14:colorSeries rgb=\"FF376092\"/><x14:sparklines><x14:sparkline><xm:f>S!A1:A5</xm:f><xm:sqref>B7</xm:sqref>"
        "</x14:sparkline><x14:sparkline><xm:f>S!A1:A5</xm:f><xm:sqref>A1:A2</xm:sqref></x14:sparkline>"
        "</x14:sparklines></x14:sparklineGroup></x14:sparklineGroups></ext></extLst>");
    const Sheet& s = r.sheet;
    ASSERT_TRUE(s.autofilter);
    const auto& criteria = s.autofilter->criteria;
    ASSERT_EQ(criteria.size(), 4u);  // neither the column without colId nor the one past the range
    const auto& custom = std::get<FilterCustom>(criteria[0].second);
    EXPECT_EQ(custom.a, (FilterCondition{">=", "5"}));
    EXPECT_EQ(custom.b, (FilterCondition{"<", "9"}));
    EXPECT_TRUE(custom.and_);
    EXPECT_EQ(std::get<FilterTop10>(criteria[1].second).count, 2u);
    EXPECT_FALSE(std::get<FilterTop10>(criteria[1].second).bottom);
    EXPECT_EQ(std::get<FilterDynamic>(criteria[2].second), (FilterDynamic{DynamicFilterType::today, {}, {}}));
    EXPECT_EQ(std::get<FilterFontColor>(criteria[3].second).color, Color::from_rgb(0x0000FF));

    ASSERT_EQ(s.cond_formats.size(), 3u);
    const CondFormat& cell_is = s.cond_formats[0];
    EXPECT_EQ(cell_is.ranges.size(), 1u);
    EXPECT_EQ(cell_is.rule.a, "1");
    EXPECT_EQ(cell_is.rule.b, std::optional<std::string>("10"));
    EXPECT_EQ(cell_is.priority, 2u);
    EXPECT_TRUE(cell_is.rule.style.font.bold);
    EXPECT_EQ(cell_is.rule.style.fill.fg, Color::from_rgb(0xFFC7CE));  // a dxf keeps a solid fill in bgColor
    const CfRule& average = s.cond_formats[1].rule;
    EXPECT_TRUE(average.below);
    EXPECT_EQ(average.std_dev, 3);
    EXPECT_EQ(average.style.number_format(), "General");  // dxf beyond the list
    const CfRule& bar = s.cond_formats[2].rule;
    EXPECT_EQ(bar.max.kind, CfValue::Kind::Formula);
    EXPECT_EQ(bar.max.formula, "$B$2");
    EXPECT_FALSE(bar.gradient);
    EXPECT_TRUE(r.has_warning("conditional format type \"sparkles\" is not supported"));
    EXPECT_FALSE(r.has_warning("some Excel 2010 conditional format extensions were skipped"));

    ASSERT_EQ(s.validations.size(), 2u);
    EXPECT_EQ(s.validations[0].f1, "=$A$1:$A$5");
    EXPECT_FALSE(s.validations[0].in_cell_dropdown);
    EXPECT_FALSE(s.validations[0].allow_blank);
    EXPECT_EQ(s.validations[1].op, CfOperator::Greater);
    EXPECT_EQ(s.validations[1].f1, "5");
    EXPECT_EQ(s.validations[1].error_style, ValidationErrorStyle::Warning);

    ASSERT_EQ(s.sparklines.size(), 1u);
    EXPECT_EQ(s.sparklines[0].kind, SparklineKind::Column);
    EXPECT_TRUE(s.sparklines[0].markers);
    EXPECT_EQ(s.sparklines[0].cell, (CellRef{6, 1}));
    EXPECT_EQ(s.sparklines[0].source, "S!A1:A5");
}

// Dates chosen in a filter list sit beside its values and blanks; a date
// item or dynamic filter this reader does not know is reported, not kept.
TEST(XlsxWorksheetRead, DateFilters) {
    const ReadSheet r = read_sheet(
        "<sheetData/><autoFilter ref=\"A1:C9\"><filterColumn colId=\"0\"><filters blank=\"1\" calendarType=\"gregorian\">"
        "<filter val=\"x\"/><dateGroupItem year=\"2024\" month=\"3\" dateTimeGrouping=\"month\"/>"
        "<dateGroupItem year=\"2024\" month=\"2\" day=\"29\" hour=\"23\" minute=\"59\" second=\"58\" "
        "dateTimeGrouping=\"second\"/><dateGroupItem year=\"2024\" month=\"13\" dateTimeGrouping=\"month\"/>"
        "<dateGroupItem year=\"2024\" dateTimeGrouping=\"quarter\"/></filters></filterColumn>"
        "<filterColumn colId=\"1\"><dynamicFilter type=\"lastYear\" val=\"45292\" maxVal=\"45658\"/></filterColumn>"
        "<filterColumn colId=\"2\"><dynamicFilter type=\"thisFortnight\"/></filterColumn></autoFilter>");
    ASSERT_TRUE(r.sheet.autofilter);
    const auto& criteria = r.sheet.autofilter->criteria;
    ASSERT_EQ(criteria.size(), 2u);
    using G = DateTimeGrouping;
    EXPECT_EQ(std::get<FilterValues>(criteria[0].second),
              (FilterValues{{"x"}, true, {{G::month, 2024, 3}, {G::second, 2024, 2, 29, 23, 59, 58}}}));
    EXPECT_EQ(std::get<FilterDynamic>(criteria[1].second), (FilterDynamic{DynamicFilterType::lastYear, 45292, 45658}));
    EXPECT_TRUE(r.has_warning("a date of a filter list was not understood"));
    EXPECT_TRUE(r.has_warning("a dynamic filter of an unknown type was dropped"));
}

TEST(XlsxWorksheetRead, NotesAndTheirVisibility) {
    const ReadSheet r = read_sheet(
        "<sheetData/><legacyDrawing r:id=\"rId2\"/>",
        "<Relationship Id=\"rId1\" Type=\"x/comments\" Target=\"../comments1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"x/vmlDrawing\" Target=\"../drawings/vmlDrawing1.vml\"/>",
        {{"xl/comments1.xml",
          "<comments><authors><author>Ann</author></authors><commentList>"
          "<comment ref=\"B3\" authorId=\"0\"><text><t>Ann:\nCheck this</t></text></comment>"
          "<comment ref=\"A1\" authorId=\"5\"><text><t>plain</t></text></comment></commentList></comments>"},
         {"xl/drawings/vmlDrawing1.vml",
          "<xml><v:shape><x:ClientData ObjectType=\"Note\"><x:Visible/><x:Row>2</x:Row><x:Column>1</x:Column>"
          "</x:ClientData></v:shape><v:shape><x:ClientData ObjectType=\"Button\"><x:Visible/><x:Row>0</x:Row>"
          "<x:Column>0</x:Column></x:ClientData></v:shape></xml>"}});
    const Sheet& s = r.sheet;
    ASSERT_EQ(s.comments.size(), 2u);
    EXPECT_TRUE(s.comments.at(CellRef{2, 1}).visible);
    EXPECT_FALSE(s.comments.at(CellRef{0, 0}).visible);
    EXPECT_EQ(s.comments.at(CellRef{0, 0}).text, "plain");
}

TEST(XlsxWorksheetRead, DamagedSheetKeepsItsRows) {
    const ReadSheet r = read_sheet("<sheetData><row r=\"1\"><c><v>1</v></c></row><row r=\"2\"><c><v>2");
    EXPECT_EQ(value_at(r.sheet, 0, 0).as_number(), 1);
    ASSERT_FALSE(r.warnings.empty());
    EXPECT_TRUE(r.warnings[0].starts_with("sheet \"S\" is damaged (")) << r.warnings[0];
    EXPECT_TRUE(r.warnings[0].ends_with("); kept 1 rows")) << r.warnings[0];
}

formats::opc::XmlNode xml(std::string_view text) { return *formats::opc::parse_xml(text); }

TEST(XlsxWorksheetElements, ProtectionHashes) {
    const struct {
        const char* element;
        std::optional<PasswordHash> hash;
    } cases[] = {
        {"<p password=\"CE4B\"/>", LegacyPasswordHash{0xCE4B}},
        {"<p password=\" +ce4b \"/>", LegacyPasswordHash{0xCE4B}},
        {"<p password=\"1CE4B\"/>", IteratedPasswordHash{}},
        {"<p password=\"\"/>", IteratedPasswordHash{}},
        {"<p algorithmName=\"SHA-512\" password=\"CE4B\"/>", IteratedPasswordHash{"SHA-512", "", "", 0}},
        {"<p/>", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(read_protection_hash_attrs(xml(c.element)), c.hash) << c.element;
    EXPECT_EQ(read_protection_hash_attrs(xml("<w workbookHashValue=\"h\" workbookSpinCount=\"7\"/>"), "workbook"),
              std::optional<PasswordHash>(IteratedPasswordHash{"", "h", "", 7}));
}

TEST(XlsxWorksheetElements, PageBreakRule) {
    using T = PageBreakTaken;
    const struct {
        std::uint64_t line;
        bool rows;
        T taken;
    } cases[] = {
        {9, true, T::kept},         {3, true, T::kept},          {9, true, T::repeated},
        {0, true, T::outside},      {1048575, true, T::kept},    {1048576, true, T::outside},
        {16383, false, T::kept},    {16384, false, T::outside},  {std::uint64_t{1} << 32, true, T::outside},
    };
    std::vector<std::uint32_t> breaks;
    x::ImportWarnings warnings;
    for (const auto& c : cases)
        EXPECT_EQ(add_page_break_from_file(breaks, c.line, c.rows, "S", &warnings), c.taken) << c.line;
    EXPECT_EQ(breaks, (std::vector<std::uint32_t>{3, 9, 16383, 1048575}));
    EXPECT_TRUE(warnings.texts.empty());
    // Full: a repeat is still a repeat, a new break is skipped and named once.
    while (breaks.size() < kMaxPageBreaks) breaks.push_back(breaks.back() + 1);
    const std::vector<std::uint32_t> full = breaks;
    EXPECT_EQ(add_page_break_from_file(breaks, 3, true, "S", &warnings), T::repeated);
    EXPECT_EQ(add_page_break_from_file(breaks, 5, true, "S", &warnings), T::full);
    EXPECT_EQ(add_page_break_from_file(breaks, 6, true, "S", &warnings), T::full);
    EXPECT_EQ(add_page_break_from_file(breaks, 7, true, "S", nullptr), T::full);
    EXPECT_EQ(breaks, full);
    EXPECT_EQ(warnings.texts, (std::vector<std::string>{"sheet \"S\": page breaks past the first 1026 were skipped"}));
}

TEST(XlsxWorksheetElements, IsoDates) {
    const struct {
        const char* text;
        std::optional<double> serial;
    } cases[] = {
        {"2024-02-29", 45351},       {"2024-02-29T12:00:00Z", 45351.5},
        {"T06:00", 0.25},            {"12:30", 12.5 / 24},
        {"", 0},                     {"ZZ", 0},
        {"2024-01-01T10:00:60.5", 45292 + (10 * 3600 + 60.5) / 86400},
        {"2024-01-01T10:00:00+02:00", 45292 + 10.0 / 24},
        {"2024-13-01", std::nullopt}, {"2024-01-01T24:00:00", std::nullopt},
        {"2024-01-01T", std::nullopt}, {"2024-01-01T10:00:00-05:00", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(iso_datetime_to_serial(c.text, false), c.serial) << c.text;
}

TEST(XlsxWorksheetElements, ConditionalFormatThresholds) {
    EXPECT_EQ(read_cf_value(xml("<cfvo type=\"percentile\" val=\"50\"/>")), (CfValue{CfValue::Kind::Percentile, 50, {}}));
    EXPECT_EQ(read_cf_value(xml("<cfvo type=\"num\" val=\"$B$2\"/>")), (CfValue{CfValue::Kind::Formula, 0, "$B$2"}));
    EXPECT_EQ(read_cf_value(xml("<cfvo type=\"autoMax\"/>")).kind, CfValue::Kind::Max);
    EXPECT_EQ(read_cf_value(xml("<cfvo val=\"1e999\"/>")).kind, CfValue::Kind::Formula);
}

}  // namespace
}  // namespace kg::sheet::io
