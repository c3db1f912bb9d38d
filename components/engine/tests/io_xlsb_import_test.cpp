// Binary workbooks imported as data, on files made by the small writer in
// xlsb_writer.h from the format's description: values of every cell kind,
// sheets and their visibility, merged ranges, notes, extension blocks, and the
// refusals of damaged files; the strict package metadata and the sniffing
// that tells binary workbooks from other packages.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "components/model/display/cell_text.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/xlsb/xlsb_import.h"
#include "components/engine/tests/xlsb_writer.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/file_kind.h"
#include "formats/xlsx/xlsb_metadata.h"

namespace kg::sheet::io::xlsb_import_test {
namespace {

namespace x = formats::xlsx;
using namespace xlsb_writer;

constexpr std::string_view kDataOnlyNote =
    "XLSB data-only import: formulas become their saved results and will not recalculate. Charts, images, macros "
    "and other features are not imported. Save a new .xlsx file; XLSB saving is not supported.";

// The RK form of a double: its upper 32 bits, both flag bits clear.
std::uint32_t rk_of(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return static_cast<std::uint32_t>(bits >> 32);
}

std::string cells_of(const Sheet& sheet) {
    std::string out;
    sheet.cells.for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}},
                                  [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
                                      out += cell_ref_to_a1({r, c}) + "=" + (cell.value.is_text() ? "'" : "") +
                                             value_display_text(cell.value) + (cell.formula ? "(f)" : "") + " ";
                                      return true;
                                  });
    return out;
}

BookLayout book_of(std::vector<SheetLayout> sheets) {
    BookLayout layout;
    layout.sheets = std::move(sheets);
    return layout;
}

BookLayout one_sheet(const std::string& part) { return book_of({SheetLayout{"Data", 0, part}}); }

std::string error_of(const BookLayout& layout) {
    auto read = import_xlsb_workbook(book_bytes(layout));
    return read.ok() ? "ok" : x::fmt_open_error(read.error());
}

TEST(XlsbImport, ValuesOfEveryCellKind) {
    BookLayout layout;
    layout.date1904 = true;
    layout.shared_strings = std::vector<std::string>{"first", "Ünïcødé"};
    const std::string data =
        row(0) + cell(BrtCellRk, 0, u32(42 << 2 | 2)) + cell(BrtCellRk, 1, u32(rk_of(1.5))) + cell(BrtCellReal, 2, f64(-0.1)) +
        cell(BrtCellSt, 3, wide("inline")) + cell(BrtCellIsst, 4, u32(1)) + cell(BrtCellBool, 5, u8(1)) +
        cell(BrtCellError, 6, u8(0x07)) + cell(BrtCellBlank, 7) +
        row(2) + cell(BrtFmlaNum, 0, f64(60) + formula_tail()) + cell(BrtFmlaString, 1, wide("big") + formula_tail()) +
        cell(BrtFmlaBool, 2, u8(0) + formula_tail()) + cell(BrtFmlaError, 3, u8(0x2A) + formula_tail()) +
        cell(BrtCellRString, 4, u8(0x01) + wide("rich") + u32(1) + u32(0));
    // A hidden sheet first: the first visible one becomes active.
    layout.sheets = {SheetLayout{"Hidden", 1, sheet_part(row(0) + cell(BrtCellRk, 0, u32(2)))},
                   SheetLayout{"Values", 0, sheet_part(data, merge(5, 6, 0, 2) + merge(9, 8, 0, 0))}};
    const std::string bytes = book_bytes(layout);
    EXPECT_EQ(x::sniff_file_kind(bytes), x::FileKind::Xlsb);
    auto read = import_xlsb_workbook(bytes);
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    ASSERT_EQ(wb.sheet_count(), 2u);
    EXPECT_EQ(wb.date_system, DateSystem::D1904);
    EXPECT_EQ(wb.active_sheet, 1u);
    EXPECT_EQ(wb.sheet(0).visibility, SheetVisibility::Hidden);
    EXPECT_EQ(cells_of(wb.sheet(0)), "A1=0 ");
    // Formula cells keep their cached results and no formula.
    EXPECT_EQ(cells_of(wb.sheet(1)),
              "A1=42 B1=1.5 C1=-0.1 D1='inline E1='\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 F1=TRUE G1=#DIV/0! "
              "A3=60 B3='big C3=FALSE D3=#N/A E3='rich ");
    // The reversed merge is skipped with a warning; the other is kept.
    ASSERT_EQ(wb.sheet(1).merges.size(), 1u);
    EXPECT_EQ(wb.sheet(1).merges[0], *parse_range_ref("A6:C7"));
    EXPECT_EQ(read->warnings.texts,
              (std::vector<std::string>{std::string(kDataOnlyNote), "Invalid XLSB merged ranges were skipped."}));

    auto opened = open_workbook_file("book.xlsb", bytes, std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    EXPECT_EQ(opened->workbook.sheet_count(), 2u);
}

TEST(XlsbImport, RkNumbers) {
    struct Case {
        std::uint32_t rk;
        double value;
    };
    const Case cases[] = {
        {2, 0},                             // bit 1 set, no value bits
        {rk_of(1.5), 1.5},                  // the float's upper 32 bits
        {rk_of(1.5) | 1, 0.015},            // ... divided by 100
        {static_cast<std::uint32_t>(-26), -7},  // -7 * 4 + 2
        {static_cast<std::uint32_t>(1234 << 2 | 3), 12.34},
    };
    for (const Case& c : cases) {
        auto read = import_xlsb_workbook(book_bytes(one_sheet(sheet_part(row(0) + cell(BrtCellRk, 0, u32(c.rk))))));
        ASSERT_TRUE(read.ok());
        EXPECT_DOUBLE_EQ(cell_value_at(read->workbook.sheet(0), 0, 0).as_number(), c.value) << c.rk;
    }
}

TEST(XlsbImport, ExtensionBlocksAreSkipped) {
    const std::string block = record(BrtAcBegin, u16(1) + u32(0)) + row(7) + cell(BrtCellRk, 0, u32(2)) + record(BrtAcEnd);
    auto read = import_xlsb_workbook(book_bytes(one_sheet(sheet_part(row(0) + cell(BrtCellRk, 0, u32(9 << 2 | 2)) + block))));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(cells_of(read->workbook.sheet(0)), "A1=9 ");
    EXPECT_EQ(read->warnings.texts.back(), "Unsupported XLSB future-record and alternate-content blocks were skipped.");
}

TEST(XlsbImport, DamagedFilesAreRefused) {
    struct Case {
        std::string part;
        std::string_view error;
    };
    const std::string invalid = "the file is not a valid spreadsheet: XLSB: ";
    const Case cases[] = {
        {sheet_part(row(5) + row(5)), "row is out of bounds or unordered"},
        {sheet_part(row(0) + cell(BrtCellRk, 3, u32(2)) + cell(BrtCellRk, 2, u32(2))), "column is out of bounds or unordered"},
        {sheet_part(row(0) + record(BrtAcBegin, u16(1) + u32(0))), "unterminated extension block"},
        {sheet_part(row(0) + record(BrtAcBegin, u16(0))), "empty alternate-content version list"},
        {sheet_part(row(0) + record(BrtFrtBegin, u32(0)) + record(BrtAcEnd)), "mismatched extension block end"},
        {sheet_part(row(0) + cell(BrtCellIsst, 0, u32(0))), "shared-string index is out of bounds"},
        {sheet_part(cell(BrtCellRk, 0, u32(2))), "cell before row header"},
        {sheet_part(row(0) + cell(BrtCellBool, 0, u8(2))), "invalid boolean value"},
        {sheet_part(row(0) + cell(BrtCellError, 0, u8(0x99))), "unknown cell error code"},
        {sheet_part(row(0) + cell(BrtCellReal, 0, f64(std::numeric_limits<double>::infinity()))), "nonfinite numeric value"},
        {sheet_part(row(0) + cell(BrtCellRk, 0, u32(2) + u8(0))), "unexpected bytes after record payload"},
        {sheet_part(row(0) + cell(BrtFmlaNum, 0, f64(1) + u16(0) + u32(0) + u32(0))), "invalid formula token length"},
        {sheet_part(row(0) + cell(BrtCellSt, 0, u32(3) + u16(0xD800) + u16('a') + u16('b'))), "invalid UTF-16 string"},
        {sheet_part(row(0)) + record(BrtBeginSheet), "records after part end"},
        {record(BrtBeginSheet) + record(BrtBeginSheetData) + record(BrtEndSheetData), "missing worksheet end record"},
        {record(BrtBeginSheet) + record(BrtBeginSheetData) + merge(0, 1, 0, 1) + record(BrtEndSheetData) + record(BrtEndSheet),
         "merge inside worksheet data"},
        {sheet_part("") + "\x80", "truncated byte"},
        {sheet_part("") + std::string("\x80\x80\x00", 3), "invalid two-byte record type"},
    };
    for (const Case& c : cases) {
        const std::string got = error_of(one_sheet(c.part));
        EXPECT_EQ(got, c.error == "ok" ? "ok" : invalid + std::string(c.error)) << c.error;
    }
    // A shared-string index equal to the unique count is out of bounds.
    BookLayout with_strings = one_sheet(sheet_part(row(0) + cell(BrtCellIsst, 0, u32(2))));
    with_strings.shared_strings = std::vector<std::string>{"a", "b"};
    EXPECT_EQ(error_of(with_strings), invalid + "shared-string index is out of bounds");
    // Too large: a string count past its field's limit.
    EXPECT_EQ(error_of(one_sheet(sheet_part(row(0) + cell(BrtCellSt, 0, u32(32768))))),
              "the file is too large: XLSB string length exceeds its limit");
}

// Notes come from the sheet's comments part, with their authors and the
// "Author:" opening kept apart, and from its legacy drawing which are shown
// and where their boxes stand; a note of a range is left out, and a damaged
// comments part leaves the sheet's cells and drops its notes with a warning.
TEST(XlsbImport, Notes) {
    const std::string cells = sheet_part(row(0) + cell(BrtCellRk, 0, u32(2)));
    BookLayout book = book_of({SheetLayout{"Data", 0, cells}});
    book.sheets[0].comments = comments_part(
        {"Ann Lee", "Bo"}, {NoteRecord{0, 0, 0, 0, 0, "Ann Lee:\nCheck this"}, NoteRecord{1, 2, 2, 1, 1, "plain"},
                            NoteRecord{7, 3, 3, 0, 0, "no author"}, NoteRecord{0, 4, 5, 0, 0, "a range"}});
    book.sheets[0].vml =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
        "<v:shape><x:ClientData ObjectType=\"Note\"><x:Anchor>2, 15, 1, 10, 4, 15, 5, 4</x:Anchor><x:Row>2</x:Row>"
        "<x:Column>1</x:Column><x:Visible/></x:ClientData></v:shape></xml>";
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    const auto& notes = read->workbook.sheet(0).comments;
    ASSERT_EQ(notes.size(), 3u);
    const Comment& first = notes.at({0, 0});
    EXPECT_EQ(std::tie(first.author, first.author_line, first.text, first.visible),
              std::make_tuple(std::string("Ann Lee"), std::string("Ann Lee:\n"), std::string("Check this"), false));
    const Comment& shown = notes.at({2, 1});
    EXPECT_EQ(std::tie(shown.author, shown.text, shown.visible),
              std::make_tuple(std::string("Bo"), std::string("plain"), true));
    EXPECT_EQ(shown.box, (std::array<std::uint32_t, 8>{2, 15, 1, 10, 4, 15, 5, 4}));
    EXPECT_EQ(notes.at({3, 0}).author, "");

    book.sheets[0].vml.reset();
    for (const std::string& damaged :
         {record(BrtBeginComments) + record(BrtBeginCommentList) + record(BrtEndComment) + record(BrtEndCommentList) +
              record(BrtEndComments),
          record(BrtBeginComments) + record(BrtBeginCommentList)}) {
        book.sheets[0].comments = damaged;
        auto skipped = import_xlsb_workbook(book_bytes(book));
        ASSERT_TRUE(skipped.ok()) << x::fmt_open_error(skipped.error());
        EXPECT_TRUE(skipped->workbook.sheet(0).comments.empty());
        EXPECT_EQ(cells_of(skipped->workbook.sheet(0)), "A1=0 ");
        ASSERT_EQ(skipped->warnings.texts.size(), 2u);
        EXPECT_TRUE(skipped->warnings.texts[1].starts_with("sheet \"Data\": its notes were skipped (the file is not a "
                                                           "valid spreadsheet: XLSB: "))
            << skipped->warnings.texts[1];
    }
}

TEST(XlsbImport, SheetsAndRelationships) {
    const std::string part = sheet_part(row(0) + cell(BrtCellRk, 0, u32(2)));
    // Two workbook relationships.
    BookLayout two = one_sheet(part);
    two.extra_root_relationships = rel_xml("rId2", "officeDocument", "xl/workbook.bin");
    EXPECT_EQ(error_of(two), "the file is not a valid spreadsheet: XLSB: expected one workbook relationship");
    // The only sheet very hidden without a relationship: a module sheet, skipped.
    BookLayout module = book_of({SheetLayout{"Module1", 2, std::nullopt}});
    EXPECT_EQ(error_of(module), "the file is not a valid spreadsheet: XLSB: no supported worksheets");
    BookLayout null_rel = book_of({SheetLayout{"S", 0, std::nullopt}});
    EXPECT_EQ(error_of(null_rel), "the file is not a valid spreadsheet: XLSB: worksheet relationship is null");
    // Non-worksheet sheets are skipped with a warning; an unknown namespace matches nothing.
    BookLayout chart = book_of({SheetLayout{"Chart", 0, part, "chartsheet"}, SheetLayout{"Data", 0, part}});
    auto read = import_xlsb_workbook(book_bytes(chart));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->workbook.sheet_count(), 1u);
    EXPECT_EQ(read->warnings.texts.back(), "XLSB non-worksheet sheets were skipped.");
    auto entries = book_entries(one_sheet(part));
    for (auto& e : entries)
        if (e.name == "xl/_rels/workbook.bin.rels")
            e.data = rels_xml(rel_xml("rId1", "worksheet", "worksheets/sheet1.bin", "http://example.com/rel/"));
    auto unknown = import_xlsb_workbook(*formats::opc::write_zip(entries));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().cause, "XLSB: unknown sheet relationship type");
    // Two sheets of one name.
    BookLayout twins = book_of({SheetLayout{"Same", 0, part}, SheetLayout{"same", 0, part}});
    EXPECT_NE(error_of(twins).find("XLSB: "), std::string::npos);
}

// ---- package metadata

std::string types_with(const std::string& body, const std::string& root = "Types",
                       const std::string& ns = "http://schemas.openxmlformats.org/package/2006/content-types") {
    return "<" + root + " xmlns=\"" + ns + "\">" + body + "</" + root + ">";
}

TEST(XlsbMetadata, StrictReader) {
    using x::read_package_metadata;
    const std::string ns = "http://schemas.openxmlformats.org/package/2006/content-types";
    const auto error = [&](const std::string& text) {
        auto read = read_package_metadata(text, "Types", ns);
        return read.ok() ? std::string("ok") : read.error().cause;
    };
    EXPECT_EQ(error(types_with("", "Types", "urn:other")), "XLSB: invalid package metadata root");
    EXPECT_EQ(error("<!DOCTYPE Types []>" + types_with("")), "XLSB: DOCTYPE in package metadata is unsupported");
    // Foreign elements are skipped however deep, up to 256 open elements.
    std::string deep;
    for (int i = 0; i < 255; ++i) deep += "<f:x>";
    for (int i = 0; i < 255; ++i) deep += "</f:x>";
    auto skipped = read_package_metadata(
        "<Types xmlns=\"" + ns + "\" xmlns:f=\"urn:f\"><Default Extension=\"bin\" f:a=\"1\" ContentType=\"t\"/>" + deep +
            "</Types>",
        "Types", ns);
    ASSERT_TRUE(skipped.ok());
    ASSERT_EQ(skipped->size(), 1u);
    EXPECT_EQ((*skipped)[0].attributes.size(), 2u);  // the prefixed attribute is dropped
    EXPECT_EQ(error("<Types xmlns=\"" + ns + "\" xmlns:f=\"urn:f\">" + deep + "<f:x></f:x></Types>"), "ok");
    EXPECT_EQ(error("<Types xmlns=\"" + ns + "\" xmlns:f=\"urn:f\"><f:x>" + deep + "</f:x></Types>"),
              "XLSB: package metadata is nested too deeply");
}

TEST(XlsbMetadata, RelationshipsAndContentTypes) {
    const auto package_with_rels = [](const std::string& rels) {
        return *formats::opc::write_zip({{"[Content_Types].xml", types_with("")}, {"_rels/.rels", rels_xml(rels)}});
    };
    const auto rels_of = [](const std::string& bytes) {
        auto package = x::open_zip_package(bytes);
        return x::read_xlsb_relationships(*package, "");
    };
    auto lower_external = rels_of(package_with_rels(
        "<Relationship Id=\"a\" Type=\"t\" Target=\"x/../y.bin\" TargetMode=\"external\"/>"));
    ASSERT_TRUE(lower_external.ok());
    EXPECT_FALSE((*lower_external)[0].external);
    EXPECT_EQ((*lower_external)[0].target, "y.bin");
    EXPECT_EQ((*lower_external)[0].type, "unsupported:t");
    auto twice = rels_of(package_with_rels("<Relationship Id=\"a\" Type=\"t\" Target=\"x\"/>"
                                           "<Relationship Id=\"a\" Type=\"t\" Target=\"y\"/>"));
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error().cause, "XLSB: duplicate relationship ID");

    auto types = x::read_package_metadata(
        types_with("<Override PartName=\"/XL/Workbook.BIN\" ContentType=\"application/vnd.ms-excel.main\"/>"
                   "<Default Extension=\"BIN\" ContentType=\"other\"/>"),
        "Types", "http://schemas.openxmlformats.org/package/2006/content-types");
    ASSERT_TRUE(types.ok());
    EXPECT_TRUE(x::check_xlsb_content_type(*types, "xl/workbook.bin", "application/vnd.ms-excel.main").ok());
    EXPECT_TRUE(x::check_xlsb_content_type(*types, "xl/other.bin", "other").ok());
    EXPECT_EQ(x::check_xlsb_content_type(*types, "xl/other.bin", "application/vnd.ms-excel.main").error().cause,
              "XLSB: wrong or missing content type for xl/other.bin");

    // Sniffing: the macro-enabled binary type is a binary workbook; two main
    // documents or an external one are not.
    const std::string part = sheet_part(row(0));
    BookLayout macro = one_sheet(part);
    macro.workbook_type = "application/vnd.ms-excel.sheet.binary.macroEnabled.main";
    EXPECT_TRUE(x::classify_zip_package(book_bytes(macro)));
    BookLayout two = one_sheet(part);
    two.extra_root_relationships = rel_xml("rId2", "officeDocument", "xl/workbook.bin");
    EXPECT_FALSE(x::classify_zip_package(book_bytes(two)));
    auto entries = book_entries(one_sheet(part));
    entries[1].data = rels_xml("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/officeDocument\" Target=\"xl/workbook.bin\" TargetMode=\"External\"/>");
    EXPECT_FALSE(x::classify_zip_package(*formats::opc::write_zip(entries)));
}

}  // namespace
}  // namespace kg::sheet::io::xlsb_import_test
