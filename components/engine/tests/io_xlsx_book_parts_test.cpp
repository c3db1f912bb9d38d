// What other programs keep in a workbook beside its cells comes back
// through a save: fills in system colours, the default cell format's
// alignment, a table column's data format and the default table styles,
// tracked changes, data connections, XML maps, the data model, the
// sensitivity label, document properties, scenarios, custom views and the
// texts hyperlinks display. What cannot be kept is named.
#include <gtest/gtest.h>

#include <fstream>

#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/zip.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;

// Unzips the fixture into its parts. gtest's ASSERT macros cannot be used in a function that
// returns a value, so a failed read is recorded with EXPECT and an empty list is handed back for
// the caller to go on with.
std::vector<formats::opc::ZipEntry> fixture_parts() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/xlsx/book_parts.xlsx", std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto entries = formats::opc::read_zip(zip);
    EXPECT_TRUE(entries.ok());
    return entries ? std::move(*entries) : std::vector<formats::opc::ZipEntry>{};
}

// The fixture with `from` replaced by `to` in its part `name`.
std::string fixture_with(const std::string& name, const std::string& from, const std::string& to) {
    // Works on a fresh copy of the parts, so one test's edit cannot reach another. The order of
    // the parts in the package stays as it was read.
    std::vector<formats::opc::ZipEntry> parts = fixture_parts();
    for (auto& e : parts)
        if (e.name == name) {
            // find stops at the first match, so one occurrence is replaced and later ones stay. A
            // text that is not in the part fails the test with the part's name instead of quietly
            // testing the unchanged fixture.
            const auto at = e.data.find(from);
            EXPECT_NE(at, std::string::npos) << name << ": " << from;
            if (at != std::string::npos) e.data.replace(at, from.size(), to);
        }
    return *formats::opc::write_zip(parts);
}

// Replaces a text with itself, which leaves the contents alone but sends the fixture through
// read_zip and write_zip like the edited variants. It also proves that the workbook part is there
// to be edited.
std::string book_fixture() { return fixture_with("xl/workbook.xml", "<workbook", "<workbook"); }

// An unreadable package and a missing part both give an empty string. A test that compares two
// parts must therefore check first that one of them is not empty, or two missing parts would count
// as equal.
std::string book_part(const std::string& zip, std::string_view name) {
    auto entries = formats::opc::read_zip(zip);
    if (entries)
        for (const auto& e : *entries)
            if (e.name == name) return e.data;
    return "";
}

// A plain substring search: the expected XML must match in attribute order, quoting and spacing,
// so a harmless reordering in the writer shows up here as a failure.
bool holds(const std::string& text, std::string_view needle) { return text.find(needle) != std::string::npos; }

// A cell that is not stored has style 0, the workbook's default format. Row and column count from
// zero, so 0, 1 is B1.
const Style& cell_style_of(const Workbook& wb, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
    const Cell* c = wb.sheet(sheet).cells.get(row, col);
    return wb.styles.get(c != nullptr ? c->style : 0);
}

TEST(XlsxBookParts, WhatOtherProgramsKeepBesideTheCellsComesBack) {
    const std::string original = book_fixture();
    // The model from this first read feeds both writers below, xlsx and native, and the package
    // written from it is read again. An empty warning list on both reads means that nothing was
    // reported as lost in either direction.
    auto read = read_xlsx_workbook(original);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{});
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->warnings.texts, std::vector<std::string>{});
    // The native file holds the properties and the links' texts too.
    auto json = write_workbook_json(read->workbook);
    ASSERT_TRUE(json);
    auto native = read_workbook_json(*json);
    ASSERT_TRUE(native) << native.error().text();
    EXPECT_EQ(native->props, read->workbook.props);
    // CellRef is row then column from zero, so {0, 3} is D1, the same link that the sheet's XML is
    // checked for further down as ref D1.
    EXPECT_EQ(native->sheet(0).hyperlinks.at(CellRef{0, 3}).display, std::optional<std::string>("See the notes"));
    // The same facts are checked on the first model and on the one read back. A failure for both
    // points to the reader, a failure for the second alone to the writer or the second read.
    for (const Workbook* wb : {&read->workbook, &again->workbook}) {
        EXPECT_EQ(cell_style_of(*wb, 0, 0, 0).fill.fg, Color::from_rgb(0xFFFFFF)) << "the window background: white";
        EXPECT_EQ(cell_style_of(*wb, 0, 0, 1).fill.fg, Color::from_rgb(0x000000)) << "the window text: black";
        EXPECT_EQ(wb->styles.get(0).align.h, HAlign::Center);
        EXPECT_EQ(wb->styles.get(0).align.v, VAlign::Top);
        ASSERT_EQ(wb->sheet(0).tables.size(), 1u);
        // Index 2 is the third column, the one written below as id 3 with the name Share. Its
        // format is held on the column itself, apart from the styles of the cells.
        const auto& share = wb->sheet(0).tables[0].columns.at(2).data_format;
        ASSERT_TRUE(share);
        EXPECT_EQ(share->number_format(), "0.00%");
        EXPECT_EQ(wb->props.category, "Budgets");
        EXPECT_EQ(wb->props.manager, "Robin Lee");
        EXPECT_EQ(wb->props.hyperlink_base, "https://example.org/plans/");
        EXPECT_EQ(wb->sheet(0).hyperlinks.at(CellRef{0, 3}).display, std::optional<std::string>("See the notes"));
        EXPECT_EQ(wb->sheet(0).hyperlinks.at(CellRef{1, 3}).display, std::optional<std::string>("Our web site"));
    }
    // Parts the model has no record of, byte for byte, with their types.
    for (const char* name : {"xl/connections.xml", "xl/xmlMaps.xml", "xl/model/item.data",
                             "xl/revisions/revisionHeaders.xml", "xl/revisions/revisionLog1.xml",
                             "xl/revisions/userNames.xml", "docMetadata/LabelInfo.xml"}) {
        // The check for content comes first because book_part gives an empty string for a missing
        // part, and two missing parts would pass the comparison that follows.
        EXPECT_FALSE(book_part(*bytes, name).empty()) << name;
        EXPECT_EQ(book_part(*bytes, name), book_part(original, name)) << name;
    }
    const std::string types = book_part(*bytes, "[Content_Types].xml");
    // The extension data has no meaning of its own in a package, so the part needs this Override
    // by name; without the type a kept part could not be recognised.
    EXPECT_TRUE(holds(types, "<Override PartName=\"/xl/model/item.data\" "
                           "ContentType=\"application/vnd.openxmlformats-officedocument.model+data\"/>"))
        << types;
    const std::string book_rels = book_part(*bytes, "xl/_rels/workbook.xml.rels");
    // The closing quote belongs to the needle, so the relationship type has to end with this name
    // and a longer one that begins alike does not count.
    for (const char* type : {"revisionHeaders", "usernames", "connections", "xmlMaps", "powerPivotData"})
        EXPECT_TRUE(holds(book_rels, std::string("relationships/") + type + "\"")) << type;
    EXPECT_TRUE(holds(book_part(*bytes, "xl/revisions/_rels/revisionHeaders.xml.rels"), "revisionLog1.xml"));
    EXPECT_TRUE(holds(book_part(*bytes, "_rels/.rels"), "relationships/classificationlabels\" Target=\"/docMetadata/LabelInfo.xml\""));
    // The styles part: the fills' colours, the default format aligned, the
    // default table styles, the column's data format among the dxfs.
    const std::string styles = book_part(*bytes, "xl/styles.xml");
    // The system colours were resolved to RGB on reading, so the file holds plain ARGB: FF for
    // opaque, then FFFFFF for white.
    EXPECT_TRUE(holds(styles, "<patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFFFF\"/></patternFill>")) << styles;
    // Three formats: the default one at index 0 with its alignment, and one for each of the two
    // fills in A1 and B1.
    EXPECT_TRUE(holds(styles, "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                            "applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"top\"/></xf>"));
    EXPECT_TRUE(holds(styles, "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleMedium4\""));
    // The column's format becomes the first and sole dxf, so the table refers to it by the
    // zero-based index 0. Number format 10 is the built-in 0.00%.
    EXPECT_TRUE(holds(styles, "<dxfs count=\"1\"><dxf><numFmt numFmtId=\"10\" formatCode=\"0.00%\"/></dxf></dxfs>"));
    EXPECT_TRUE(holds(book_part(*bytes, "xl/tables/table1.xml"), "<tableColumn id=\"3\" name=\"Share\" dataDxfId=\"0\"/>"));
    // The sheet's scenarios and custom views in their places, the links' texts.
    const std::string sheet = book_part(*bytes, "xl/worksheets/sheet1.xml");
    // The worksheet schema fixes the order of these elements, and a file that breaks it may be
    // refused. A text that is not found gives npos, the largest value, so absent scenarios are
    // ruled out before the positions are compared.
    const auto scenarios = sheet.find("<scenarios"), views = sheet.find("<customSheetViews"),
               links = sheet.find("<hyperlinks>");
    ASSERT_NE(scenarios, std::string::npos) << sheet;
    EXPECT_LT(sheet.find("</sheetData>"), scenarios);
    EXPECT_LT(scenarios, views);
    EXPECT_LT(views, links);
    EXPECT_TRUE(holds(sheet, "<scenario name=\"Best\" locked=\"1\" count=\"2\" user=\"Kim\" comment=\"A good year\">"
                           "<inputCells r=\"B3\" val=\"120\"/>"));
    EXPECT_TRUE(holds(sheet, "<hyperlink ref=\"D1\" location=\"Notes!A1\" display=\"See the notes\"/>"));
    EXPECT_TRUE(holds(sheet, "display=\"Our web site\""));
    // The workbook schema puts the custom views behind the calculation settings, so the needle
    // spans both elements to pin their order as well as their presence.
    EXPECT_TRUE(holds(book_part(*bytes, "xl/workbook.xml"),
                    "<calcPr calcId=\"191029\"/><customWorkbookViews><customWorkbookView name=\"Wide\""));
    const std::string core = book_part(*bytes, "docProps/core.xml"), app = book_part(*bytes, "docProps/app.xml");
    EXPECT_TRUE(holds(core, "<cp:category>Budgets</cp:category>"));
    EXPECT_TRUE(holds(app, "<Manager>Robin Lee</Manager><Company>Korva</Company>"
                         "<HyperlinkBase>https://example.org/plans/</HyperlinkBase>"));
    // A second save writes the same bytes.
    auto twice = write_xlsx_workbook(again->workbook);
    // This save starts from the model that was read back, not from the first one. Equal bytes show
    // that a read and a write together settle at once, with nothing that varies from run to run,
    // such as a clock time.
    ASSERT_TRUE(twice);
    EXPECT_EQ(*twice, *bytes);
}

// A custom view keeps the sheet it shows across renumbered sheets, and
// drops the printer settings it named; what cannot be kept is named: tracked
// changes of sheets numbered otherwise than the writer numbers them, the
// default format's other settings, table styles of the workbook's own.
TEST(XlsxBookParts, WhatCannotBeKeptIsNamed) {
    {
        const std::string renumbered = fixture_with("xl/workbook.xml", "sheetId=\"1\"", "sheetId=\"7\"");
        // The view is pointed at the second sheet here, so the number written back has to follow
        // the sheet and cannot be a constant 1.
        auto read = read_xlsx_workbook(fixture_with("xl/workbook.xml", "activeSheetId=\"1\"", "activeSheetId=\"2\""));
        ASSERT_TRUE(read);
        auto bytes = write_xlsx_workbook(read->workbook);
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(holds(book_part(*bytes, "xl/workbook.xml"), "activeSheetId=\"2\"/>"));
        auto moved = read_xlsx_workbook(renumbered);
        ASSERT_TRUE(moved);
        // The headers and the user names each get a warning with the part's path. The log part
        // behind the headers is not listed by itself.
        EXPECT_EQ(moved->warnings.texts,
                  (std::vector<std::string>{
                      "tracked changes (xl/revisions/revisionHeaders.xml) were dropped: the workbook numbers its "
                      "sheets otherwise",
                      "the tracked changes' users (xl/revisions/userNames.xml) were dropped: the workbook numbers its "
                      "sheets otherwise"}));
        bytes = write_xlsx_workbook(moved->workbook);
        ASSERT_TRUE(bytes);
        // Dropping the tracked changes must not take the other carried parts along, so the
        // connections are checked in the same package.
        EXPECT_EQ(book_part(*bytes, "xl/revisions/revisionHeaders.xml"), "");
        EXPECT_FALSE(book_part(*bytes, "xl/connections.xml").empty());
        EXPECT_TRUE(holds(book_part(*bytes, "xl/workbook.xml"), "activeSheetId=\"1\"/>")) << "sheet 7 is the first";
    }
    {
        // An r:id is valid only while the sheet's relationships hold that id. The printer settings
        // are not carried over, so the attribute has to go while the orientation beside it stays.
        auto read = read_xlsx_workbook(fixture_with("xl/worksheets/sheet1.xml", "<pageSetup orientation=\"landscape\"/>",
                                                    "<pageSetup orientation=\"landscape\" r:id=\"rId9\"/>"));
        ASSERT_TRUE(read);
        auto bytes = write_xlsx_workbook(read->workbook);
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(holds(book_part(*bytes, "xl/worksheets/sheet1.xml"),
                        "<pageSetup orientation=\"landscape\"/></customSheetView>"));
    }
    // The alignment stays in the edited format and is kept, so the warning names just the two
    // settings that were added, joined in one text.
    auto styled = read_xlsx_workbook(fixture_with(
        "xl/styles.xml", "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyAlignment=\"1\">",
        "<xf numFmtId=\"10\" fontId=\"0\" fillId=\"2\" borderId=\"0\" applyAlignment=\"1\">"));
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->warnings.texts,
              std::vector<std::string>{"the default cell format's number format and fill are not kept on save"});
    // Nor is a default table style that names one of them.
    auto own = read_xlsx_workbook(fixture_with(
        "xl/styles.xml", "<tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleMedium4\"/>",
        "<tableStyles count=\"1\" defaultTableStyle=\"Mine\"><tableStyle name=\"Mine\" count=\"0\"/></tableStyles>"));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->warnings.texts,
              std::vector<std::string>{"table styles of the workbook's own (Mine) are not kept on save"});
    auto written = write_xlsx_workbook(own->workbook);
    ASSERT_TRUE(written);
    // The default named the lost style Mine, which would point at nothing in the saved file, so
    // the writer falls back to the built-in TableStyleMedium2.
    EXPECT_TRUE(holds(book_part(*written, "xl/styles.xml"), "defaultTableStyle=\"TableStyleMedium2\""));
}

}  // namespace
}  // namespace kg::sheet::io
