// Binary workbooks imported as data, on files made by the small writer in
// xlsb_writer.h from the format's description: values of every cell kind,
// sheets and their visibility, merged ranges, notes, extension blocks, and the
// refusals of damaged files; the strict package metadata and the sniffing
// that tells binary workbooks from other packages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "components/model/display/cell_text.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/xlsb/xlsb_import.h"
#include "components/engine/io/xlsx/theme_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/xlsb_writer.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/file_kind.h"
#include "formats/xlsx/xlsb_metadata.h"

namespace kg::sheet::io::xlsb_import_test {
namespace {

namespace x = formats::xlsx;
using namespace xlsb_writer;

// Each successful import in these tests reports this text as its first warning, and it is compared
// whole. A change to its wording in the importer has to be made here too.
constexpr std::string_view kDataOnlyNote =
    "XLSB data-only import: formulas become their saved results and will not recalculate. Charts, images, macros "
    "and other features are not imported. Save a new .xlsx file; XLSB saving is not supported.";

// The RK form of a double: its upper 32 bits, both flag bits clear.
std::uint32_t rk_of(double v) {
    // The bits go through memcpy into an integer of the same width, which is the defined way to
    // look at a double's representation; a pointer cast would break the aliasing rules.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    // The lower 32 bits are dropped, so this suits values whose lower half is zero: 1.5 is
    // 0x3FF8000000000000 and becomes 0x3FF80000, with its two lowest bits clear as the flags need.
    // A value such as -0.1 would lose precision, and the tests write it as a full BrtCellReal
    // instead.
    return static_cast<std::uint32_t>(bits >> 32);
}

// Lists the cells a sheet holds as "A1=42 B1='text ", so one string comparison checks places,
// kinds and values together. An apostrophe marks text, "(f)" marks a formula, and each entry ends
// in a space, the last one too. A cell that the sheet does not store leaves no entry, which is how
// the tests see that something was skipped.
std::string cells_of(const Sheet& sheet) {
    std::string out;
    sheet.cells.for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}},
                                  [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
                                      out += cell_ref_to_a1({r, c}) + "=" + (cell.value.is_text() ? "'" : "") +
                                             value_display_text(cell.value) + (cell.formula ? "(f)" : "") + " ";
                                      // True asks for the next cell, so the listing runs to the
                                      // end of the range.
                                      return true;
                                  });
    return out;
}

// Takes the sheets by value and moves them in; the other fields of the layout keep their defaults,
// so a test sets just the parts it is about.
BookLayout book_of(std::vector<SheetLayout> sheets) {
    BookLayout layout;
    layout.sheets = std::move(sheets);
    return layout;
}

// The sheet name "Data" is repeated in the expected warnings that begin with sheet "Data", so the
// two must change together. The 0 makes the sheet visible.
BookLayout one_sheet(const std::string& part) { return book_of({SheetLayout{"Data", 0, part}}); }

// A book of one empty sheet whose workbook part holds the name records `names`, read.
Result<XlsxReadResult, x::SpreadsheetFileError> import_with_names(const std::string& names) {
    // The sheet has one row header and no cells, so whatever the import warns of comes from the
    // name records.
    BookLayout book = one_sheet(sheet_part(row(0)));
    book.book_records = names;
    return import_xlsb_workbook(book_bytes(book));
}

// The data-only note, then `warning` where there is one.
std::vector<std::string> note_and(std::string_view warning) {
    // Warnings are compared as whole vectors, so the order counts: the note is added before
    // anything else. An empty warning stands for none expected, which lets the case tables use one
    // string field for both outcomes.
    std::vector<std::string> out{std::string(kDataOnlyNote)};
    if (!warning.empty()) out.emplace_back(warning);
    return out;
}

// Gives the formatted open error, or "ok" where the import succeeds, so a refusal and an
// unexpected success can both be checked by comparing strings, and a failing test prints which of
// them it got.
std::string error_of(const BookLayout& layout) {
    auto read = import_xlsb_workbook(book_bytes(layout));
    return read.ok() ? "ok" : x::fmt_open_error(read.error());
}

// Puts one cell of each record kind into a sheet and compares the whole listing, then sends the
// same bytes through the sniffing and the general file opening, so that the three entry points are
// seen to agree on one file.
TEST(XlsbImport, ValuesOfEveryCellKind) {
    BookLayout layout;
    layout.date1904 = true;
    // Two strings are stored and the cell asks for index 1, so a reader that ignored the index or
    // counted from one would not pass.
    layout.shared_strings = std::vector<std::string>{"first", "Ünïcødé"};
    // In an RK number bit 1 marks an integer held in the upper 30 bits: 42 << 2 | 2 is 170, and
    // 170 >> 2 gives 42 again. The rows go from 0 to 2, so a gap between row headers is covered,
    // and the formula records carry their saved result first and the formula after it.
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
    // Index 1, since the sheet at index 0 is hidden and cannot be the active one.
    EXPECT_EQ(wb.active_sheet, 1u);
    EXPECT_EQ(wb.sheet(0).visibility, SheetVisibility::Hidden);
    // The RK value 2 has the integer flag set and no value bits, which makes 0.
    EXPECT_EQ(cells_of(wb.sheet(0)), "A1=0 ");
    // Formula cells keep their cached results and no formula.
    EXPECT_EQ(cells_of(wb.sheet(1)),
              "A1=42 B1=1.5 C1=-0.1 D1='inline E1='\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 F1=TRUE G1=#DIV/0! "
              "A3=60 B3='big C3=FALSE D3=#N/A E3='rich ");
    // The reversed merge is skipped with a warning; the other is kept.
    ASSERT_EQ(wb.sheet(1).merges.size(), 1u);
    // merge takes first row, last row, first column and last column from zero, so 5, 6, 0, 2 is
    // A6:C7. The other one, 9, 8, 0, 0, ends above its start.
    EXPECT_EQ(wb.sheet(1).merges[0], *parse_range_ref("A6:C7"));
    EXPECT_EQ(read->warnings.texts,
              (std::vector<std::string>{std::string(kDataOnlyNote), "Invalid XLSB merged ranges were skipped."}));

    // The same bytes through the opener that takes a file name, which must reach the binary import
    // and give both sheets.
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
    // Each number gets a workbook of its own with the value in A1, so a wrong reading of one form
    // cannot disturb the next. The integer forms must be shifted as signed numbers: -26 >> 2 is
    // -7, while an unsigned shift would give 1073741817.
    for (const Case& c : cases) {
        auto read = import_xlsb_workbook(book_bytes(one_sheet(sheet_part(row(0) + cell(BrtCellRk, 0, u32(c.rk))))));
        ASSERT_TRUE(read.ok());
        // The comparison allows a few units in the last place because the forms divided by 100 are
        // rounded. With both flags set, 1234 << 2 | 3 is 4939: the shift gives the integer 1234,
        // and dividing by 100 gives 12.34.
        EXPECT_DOUBLE_EQ(cell_value_at(read->workbook.sheet(0), 0, 0).as_number(), c.value) << c.rk;
    }
}

TEST(XlsbImport, ExtensionBlocksAreSkipped) {
    // The block holds a complete row 7 with a cell of its own. Were its records read as ordinary
    // ones, A8=0 would appear in the listing, so the single A1 below shows that the content went
    // and not just the two markers around it.
    const std::string block = record(BrtAcBegin, u16(1) + u32(0)) + row(7) + cell(BrtCellRk, 0, u32(2)) + record(BrtAcEnd);
    auto read = import_xlsb_workbook(book_bytes(one_sheet(sheet_part(row(0) + cell(BrtCellRk, 0, u32(9 << 2 | 2)) + block))));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    // 9 << 2 | 2 is 38, the integer 9. The end of the sheet data after the block must still be
    // read, or the import would fail.
    EXPECT_EQ(cells_of(read->workbook.sheet(0)), "A1=9 ");
    EXPECT_EQ(read->warnings.texts.back(), "Unsupported XLSB future-record and alternate-content blocks were skipped.");
}

TEST(XlsbImport, DamagedFilesAreRefused) {
    // A worksheet part with one thing wrong, and the reason expected for it without the common
    // prefix.
    struct Case {
        std::string part;
        std::string_view error;
    };
    // Damage within a part is reported as an invalid spreadsheet. The prefix is kept apart because
    // limits, checked at the end of this test, are worded as a file that is too large.
    const std::string invalid = "the file is not a valid spreadsheet: XLSB: ";
    // Rows and columns must strictly increase, so an equal row 5 is refused as well as column 2
    // after column 3. In the UTF-16 case 0xD800 opens a surrogate pair that 'a' cannot close. In
    // the last two cases the high bit of a byte promises another one: the first stops there, and
    // the second is built with an explicit length of 3 because a plain literal would end at its
    // zero byte.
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
        // The whole import has to fail, not the sheet alone: a damaged cell table is not recovered
        // from, unlike the damaged notes, styles and print settings in the tests further down.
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
    // One cell, so that the second half of the test can show the cells surviving when the notes
    // are dropped.
    const std::string cells = sheet_part(row(0) + cell(BrtCellRk, 0, u32(2)));
    BookLayout book = book_of({SheetLayout{"Data", 0, cells}});
    // A note record gives the author's index, first and last row, first and last column, then the
    // text. Author 7 is past the two names listed, and the note is kept with an empty author. The
    // last note spans rows 4 and 5, and a note belongs to a single cell, so it is left out.
    book.sheets[0].comments = comments_part(
        {"Ann Lee", "Bo"}, {NoteRecord{0, 0, 0, 0, 0, "Ann Lee:\nCheck this"}, NoteRecord{1, 2, 2, 1, 1, "plain"},
                            NoteRecord{7, 3, 3, 0, 0, "no author"}, NoteRecord{0, 4, 5, 0, 0, "a range"}});
    // The shape is matched to its note by the Row and Column elements, here 2 and 1, which is the
    // note "plain" in B3. The other notes have no shape in the drawing.
    book.sheets[0].vml =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
        "<v:shape><x:ClientData ObjectType=\"Note\"><x:Anchor>2, 15, 1, 10, 4, 15, 5, 4</x:Anchor><x:Row>2</x:Row>"
        "<x:Column>1</x:Column><x:Visible/></x:ClientData></v:shape></xml>";
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    // Neither the author index past the list nor the note of a range adds a warning.
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    const auto& notes = read->workbook.sheet(0).comments;
    ASSERT_EQ(notes.size(), 3u);
    const Comment& first = notes.at({0, 0});
    // The opening "Ann Lee:" with its line break moves to author_line and leaves the text as
    // "Check this". With no shape of its own in the drawing the note counts as hidden.
    EXPECT_EQ(std::tie(first.author, first.author_line, first.text, first.visible),
              std::make_tuple(std::string("Ann Lee"), std::string("Ann Lee:\n"), std::string("Check this"), false));
    const Comment& shown = notes.at({2, 1});
    EXPECT_EQ(std::tie(shown.author, shown.text, shown.visible),
              std::make_tuple(std::string("Bo"), std::string("plain"), true));
    // The eight numbers of the Anchor element, in the order in which they stand in the drawing.
    EXPECT_EQ(shown.box, (std::array<std::uint32_t, 8>{2, 15, 1, 10, 4, 15, 5, 4}));
    EXPECT_EQ(notes.at({3, 0}).author, "");

    // The drawing is taken away so that the warnings counted below can come from the comments part
    // alone.
    book.sheets[0].vml.reset();
    // The first part ends a comment that was never begun, and the second stops before its lists
    // are closed. Both must cost the same: every note of the sheet, but nothing else.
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
        // The beginning alone is compared, because the reason in the brackets differs between the
        // two damaged parts.
        EXPECT_TRUE(skipped->warnings.texts[1].starts_with("sheet \"Data\": its notes were skipped (the file is not a "
                                                           "valid spreadsheet: XLSB: "))
            << skipped->warnings.texts[1];
    }
}

// A note formatted in parts keeps its runs, in the fonts of the styles
// part, through an xlsx save; runs that do not fit the text are dropped.
TEST(XlsbImport, NotesKeepTheirTextRuns) {
    StylesRecords styles;
    // Font heights are in twentieths of a point, so 180 is 9 and 240 is 12, and a weight of 700 is
    // bold. The runs below name these fonts by their position, 0 to 2.
    styles.fonts = font({180, 0, 700, 0, 0, auto_color(), "Tahoma"}) + font({180, 0, 400, 0, 0, auto_color(), "Tahoma"}) +
                   font({240, 0x02, 400, 0, 1, rgb_color(0xFF0000), "Arial"});
    styles.cell_xfs = xf({});
    // "Ann:\n" is five units, the face two more.
    const std::string text = "Ann:\n\xF0\x9F\x98\x80 big";
    BookLayout book = one_sheet(sheet_part(row(0)));
    book.styles = styles_part(styles);
    // Each pair is the unit where a run starts and the font it uses. The starts must grow and lie
    // within the text; the third note has a single unit, so neither a start at 1 nor one at 3 has
    // any text to cover.
    book.sheets[0].comments = comments_part(
        {"Ann"}, {NoteRecord{0, 0, 0, 0, 0, text, {{0, 0}, {5, 1}, {8, 2}}},
                  NoteRecord{0, 1, 1, 0, 0, "Ann:\nplain", {{4, 0}, {2, 1}}},  // out of order
                  NoteRecord{0, 2, 2, 0, 0, "x", {{1, 1}, {3, 0}}}});            // past the text
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const auto& notes = read->workbook.sheet(0).comments;
    const Comment& formatted = notes.at({0, 0});
    EXPECT_EQ(std::tie(formatted.author_line, formatted.text),
              std::make_tuple(std::string("Ann:\n"), std::string("\xF0\x9F\x98\x80 big")));
    // The runs cover the author line as well, although the note's text above is held without it.
    // Pieces that begin or end in white space carry xml:space="preserve", since a reader may
    // otherwise trim them; "big" needs none. The colour gains FF in front for full opacity.
    EXPECT_EQ(formatted.runs,
              "<r><rPr><rFont val=\"Tahoma\"/><b/><sz val=\"9\"/></rPr><t xml:space=\"preserve\">Ann:\n</t></r>"
              "<r><rPr><rFont val=\"Tahoma\"/><sz val=\"9\"/></rPr><t xml:space=\"preserve\">\xF0\x9F\x98\x80 </t></r>"
              "<r><rPr><rFont val=\"Arial\"/><i/><color rgb=\"FFFF0000\"/><sz val=\"12\"/><u/></rPr><t>big</t></r>");
    // One bad run drops all the runs of its note, not just itself: a note is either formatted
    // throughout or plain.
    EXPECT_EQ(notes.at({1, 0}).runs, "");
    EXPECT_EQ(notes.at({2, 0}).runs, "");
    // Dropping the runs leaves the text as it was.
    EXPECT_EQ(notes.at({2, 0}).text, "x");

    // The runs are held as xlsx markup, so the save and the second reading must give back the same
    // string, byte for byte.
    auto saved = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(saved.ok()) << x::fmt_open_error(saved.error());
    auto reread = read_xlsx_workbook(*saved);
    ASSERT_TRUE(reread.ok()) << x::fmt_open_error(reread.error());
    const Comment& back = reread->workbook.sheet(0).comments.at({0, 0});
    EXPECT_EQ(back.text, formatted.text);
    EXPECT_EQ(back.runs, formatted.runs);
}

// Cell texts formatted in parts, shared or inline, keep their runs through
// an xlsx save; a plain cell spelling one of them is named in a warning.
TEST(XlsbImport, CellTextsKeepTheirRuns) {
    StylesRecords styles;
    // Font 0 is the default and font 1 is bold red; the run pairs of the cells and shared strings
    // below point at them by position.
    styles.fonts = font({}) + font({220, 0, 700, 0, 0, rgb_color(0xFF0000), "Calibri"});
    styles.cell_xfs = xf({});
    // A1 takes its formatted text from the shared strings, B1 carries one inline, and C1 is a
    // shared string without runs, which must not be listed among the formatted texts.
    BookLayout book = one_sheet(sheet_part(row(0) + cell(BrtCellIsst, 0, u32(0)) +
                                           cell(BrtCellRString, 1, rich("big deal", {{0, 1}, {3, 0}})) +
                                           cell(BrtCellIsst, 2, u32(1))));
    book.shared_strings = std::vector<std::string>{"red word", "plain"};
    // The first string gets two runs: font 0 from unit 0, which is "red " with its space, and font
    // 1 from unit 4, which is "word". The second string has no entry here and stays plain.
    book.shared_string_runs = {{{0, 0}, {4, 1}}};
    book.styles = styles_part(styles);
    const std::string red_word = "<r><rPr><rFont val=\"Calibri\"/><sz val=\"11\"/></rPr><t xml:space=\"preserve\">red "
                                 "</t></r><r><rPr><rFont val=\"Calibri\"/><b/><color rgb=\"FFFF0000\"/><sz val=\"11\"/>"
                                 "</rPr><t>word</t></r>";
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    // The book may hold no formatted texts at all, so this is asserted before the dereference on
    // the next line.
    ASSERT_TRUE(read->workbook.formatted_texts);
    const FormattedTexts& texts = *read->workbook.formatted_texts;
    // Two of the three cells: "plain" has no runs and so no entry. The entries are keyed by the
    // text itself and not by the cell, which is what leads to the clash tested at the end.
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.at("red word"), red_word);
    EXPECT_TRUE(texts.at("big deal").starts_with("<r><rPr><rFont val=\"Calibri\"/><b/>"));

    auto saved = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(saved.ok()) << x::fmt_open_error(saved.error());
    auto reread = read_xlsx_workbook(*saved);
    ASSERT_TRUE(reread.ok()) << x::fmt_open_error(reread.error());
    ASSERT_TRUE(reread->workbook.formatted_texts);
    EXPECT_EQ(*reread->workbook.formatted_texts, texts);

    // The same text plain in another cell: all take the runs, and the import says so.
    book.sheets[0].part = sheet_part(row(0) + cell(BrtCellIsst, 0, u32(0)) + cell(BrtCellSt, 1, wide("red word")));
    auto both = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(both.ok()) << x::fmt_open_error(both.error());
    ASSERT_EQ(both->warnings.texts.size(), 2u);
    EXPECT_EQ(both->warnings.texts[1], kFormattedRunsDiffer);
}

constexpr std::string_view kThreadsNamespace = "http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments";
// The people of the threaded comments below: {P1} Ann Lee, {P2} Bo.
const std::string kThreadPersons =
    "<personList xmlns=\"" + std::string(kThreadsNamespace) +
    "\"><person displayName=\"Ann Lee\" id=\"{P1}\" userId=\"ann\" providerId=\"None\"/><person displayName=\"Bo\" "
    "id=\"{P2}\" userId=\"bo\" providerId=\"None\"/></personList>";

// Threaded comments stand in an XML part beside the binary ones: they
// replace their cells' notes, with their replies and their people's names.
TEST(XlsbImport, ThreadedComments) {
    const std::string ns(kThreadsNamespace);
    BookLayout book = one_sheet(sheet_part(row(0)));
    book.sheets[0].comments = comments_part({"tc={C1}"}, {NoteRecord{0, 0, 0, 0, 0, "[Threaded comment] First"},
                                                          NoteRecord{0, 3, 3, 1, 1, "a note of its own"}});
    // The second comment has a parentId equal to the id of the first, which makes it a reply and
    // not a thread of its own.
    book.sheets[0].threaded =
        "<ThreadedComments xmlns=\"" + ns + "\"><threadedComment ref=\"A1\" dT=\"2024-05-01T10:20:30.00\" "
        "personId=\"{P1}\" id=\"{C1}\"><text>First</text></threadedComment><threadedComment ref=\"A1\" "
        "dT=\"2024-05-02T08:00:00.00\" personId=\"{P2}\" id=\"{C2}\" parentId=\"{C1}\"><text>A reply</text>"
        "</threadedComment></ThreadedComments>";
    book.persons = kThreadPersons;
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    const auto& notes = read->workbook.sheet(0).comments;
    // Two and not three: the thread takes the place of the note in A1 instead of standing beside
    // it.
    ASSERT_EQ(notes.size(), 2u);
    const Comment& thread = notes.at({0, 0});
    EXPECT_TRUE(thread.threaded);
    EXPECT_EQ(std::tie(thread.author, thread.text), std::make_tuple(std::string("Ann Lee"), std::string("First")));
    EXPECT_EQ(thread.replies, (std::vector<std::pair<std::string, std::string>>{{"Bo", "A reply"}}));
    // One date for the thread's first comment, then one for each reply in the order of the
    // replies, so the list is one longer than replies.
    EXPECT_EQ(thread.dates, (std::vector<std::string>{"2024-05-01T10:20:30.00", "2024-05-02T08:00:00.00"}));
    EXPECT_FALSE(notes.at({3, 1}).threaded);

    // A damaged threaded part costs only the threads; the note stays a note.
    book.sheets[0].threaded = "<ThreadedComments";
    auto damaged = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(damaged.ok()) << x::fmt_open_error(damaged.error());
    EXPECT_FALSE(damaged->workbook.sheet(0).comments.at({0, 0}).threaded);
    ASSERT_EQ(damaged->warnings.texts.size(), 2u);
    EXPECT_TRUE(damaged->warnings.texts[1].starts_with("sheet \"Data\": its threaded comments were skipped ("))
        << damaged->warnings.texts[1];
}

// A reply whose comment the threaded part lacks is kept at its own cell:
// on the thread there, on the note there (which becomes a thread), or as a
// thread of its own; one warning names the first, and a save keeps them.
// A reply needs no cell of its own where its comment is there; a comment
// without a cell is skipped, said.
TEST(XlsbImport, ThreadedRepliesWithoutTheirCommentAreKept) {
    const std::string ns(kThreadsNamespace);
    BookLayout book = one_sheet(sheet_part(row(0)));
    // The one note stands in B4, the cell that a reply without its comment points at below;
    // neither A1 nor E5 has a note.
    book.sheets[0].comments = comments_part({"Cy"}, {NoteRecord{0, 3, 3, 1, 1, "a note of its own"}});
    // Builds a reply by {P2} whose parentId {GONE} is the id of no comment in the part.
    const auto reply = [](const char* ref, const char* id, const char* text) {
        return std::string("<threadedComment ref=\"") + ref + "\" personId=\"{P2}\" id=\"" + id +
               "\" parentId=\"{GONE}\"><text>" + text + "</text></threadedComment>";
    };
    // Six comments: a thread in A1, three replies to {GONE} in A1, B4 and E5, a reply to {C1} that
    // gives no cell, and a comment with neither a cell nor a parent. Each of the first five has a
    // place to go; the last has none.
    book.sheets[0].threaded = "<ThreadedComments xmlns=\"" + ns + "\"><threadedComment ref=\"A1\" personId=\"{P1}\" "
                              "id=\"{C1}\"><text>First</text></threadedComment>" +
                              reply("A1", "{C2}", "Late word") + reply("B4", "{C3}", "About the note") +
                              reply("E5", "{C4}", "Alone") +
                              "<threadedComment personId=\"{P2}\" id=\"{C5}\" parentId=\"{C1}\"><text>No cell</text>"
                              "</threadedComment><threadedComment id=\"{C6}\"><text>Nowhere</text></threadedComment>"
                              "</ThreadedComments>";
    book.persons = kThreadPersons;
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    // The 3 counts {C2}, {C3} and {C4}, with A1 as the first of their cells, and the 1 is {C6}.
    // {C5} is in neither count, since its parent tells where it belongs.
    EXPECT_EQ(read->warnings.texts,
              (std::vector<std::string>{std::string(kDataOnlyNote),
                                        "sheet \"Data\": 3 threaded comment reply(s) answer a comment not in their "
                                        "part (first A1); each was kept in its cell's thread",
                                        "sheet \"Data\": 1 threaded comment(s) without a cell were skipped"}));
    using Replies = std::vector<std::pair<std::string, std::string>>;
    const auto& notes = read->workbook.sheet(0).comments;
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes.at({0, 0}).text, "First");
    // "No cell" stands before "Late word" although it comes later in the part: replies with a
    // known parent are attached first, and those without one are added to the end of the thread in
    // their cell.
    EXPECT_EQ(notes.at({0, 0}).replies, (Replies{{"Bo", "No cell"}, {"Bo", "Late word"}}));
    const Comment& on_note = notes.at({3, 1});
    EXPECT_TRUE(on_note.threaded);
    // The note in B4 turns into the opening comment of the thread with its author and text
    // unchanged, and the reply goes below it.
    EXPECT_EQ(std::tie(on_note.author, on_note.text), std::make_tuple(std::string("Cy"), std::string("a note of its own")));
    EXPECT_EQ(on_note.replies, (Replies{{"Bo", "About the note"}}));
    const Comment& alone = notes.at({4, 4});
    EXPECT_TRUE(alone.threaded);
    // E5 had nothing to attach to, so the reply itself becomes the opening comment, under its own
    // author and with no replies.
    EXPECT_EQ(std::tie(alone.author, alone.text), std::make_tuple(std::string("Bo"), std::string("Alone")));
    EXPECT_TRUE(alone.replies.empty());

    // Saved as a package and read back, every reply is there, unwarned.
    auto saved = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(saved);
    auto reread = read_xlsx_workbook(*saved);
    ASSERT_TRUE(reread);
    // The save writes the kept replies under comments that are in the part, so on reading back
    // none of them lacks its parent.
    EXPECT_TRUE(reread->warnings.texts.empty());
    const auto& back = reread->workbook.sheet(0).comments;
    ASSERT_EQ(back.size(), 3u);
    // Walks the imported threads and looks each one up by its cell, so a thread that came back in
    // another cell fails here too.
    for (const auto& [at, c] : notes) {
        EXPECT_EQ(back.at(at).text, c.text) << cell_ref_to_a1(at);
        EXPECT_EQ(back.at(at).replies, c.replies) << cell_ref_to_a1(at);
    }
}

// ---- styles

const Style& style_at(const Workbook& wb, std::uint32_t row, std::uint32_t col) {
    // Asks for the style in effect and not just the one stored with a cell, so it also answers for
    // cells that are not there and take their format from the row or column. It looks at the first
    // sheet, the one the style tests use.
    return wb.styles.get(effective_style_id(wb.sheet(0), row, col));
}

// Each case is one cell format over a font, fill and border of its own;
// cell A(i+1) takes case i's format. The part's first font, fill, border and
// format are the defaults.
TEST(XlsbImport, CellFormatsOfEveryRecordKind) {
    // One cell format with the font, fill and border it uses. expect edits a copy of the default
    // style, so it states what the format changes, and whatever it does not mention must have
    // stayed at the default.
    struct Case {
        const char* what;
        FontRecord font;
        std::string fill, border;
        XfRecord format;  // its font, fill and border ids are filled in
        std::function<void(Style&)> expect;
    };
    const auto rgb = [](std::uint32_t v) { return Color::from_rgb(v); };
    // Some values worked out: a height of 280 is 14 points; font flags 0x0A are italic 0x02 and
    // struck 0x08. In a format the alignment 2 | 0 << 3 | 0x40 | 0x2000 is centred, top, wrapped
    // and hidden, and the missing 0x1000 makes it unlocked. A rotation above 90 turns downwards,
    // so 135 is 90 - 135 = -45, while 255 means stacked letters.
    const Case cases[] = {
        {"bold italic struck, double underline, 14 pt Arial in rgb red",
         {280, 0x0A, 700, 0, 0x02, rgb_color(0xFF0000), "Arial"}, fill(0), border(), {},
         [&](Style& s) {
             s.font = Font{"Arial", 14.0f, true, true, Underline::Double, true, rgb(0xFF0000), VertAlign::Baseline};
         }},
        {"superscript in a tinted theme colour, accounting underline",
         {220, 0, 400, 1, 0x21, theme_color(4, -8192), "Calibri"}, fill(0), border(), {},
         [&](Style& s) {
             s.font.vert = VertAlign::Superscript;
             s.font.underline = Underline::SingleAccounting;
             // The tint is held in thousandths: -8192 is a quarter of the 16-bit range below zero,
             // which gives -250.
             s.font.color = Color::from_theme(4, -250);
         }},
        {"a solid fill", {}, fill(1, rgb_color(0x00B050)), border(), {},
         [&](Style& s) { s.fill = Fill{FillPattern::Solid, rgb(0x00B050), Color{}}; }},
        {"a pattern in system and indexed colours", {}, fill(9, indexed_color(64), indexed_color(1)), border(), {},
         [&](Style& s) { s.fill = Fill{FillPattern::DarkGrid, rgb(0x000000), rgb(0xFFFFFF)}; }},
        {"a 12.5% gray", {}, fill(17, indexed_color(22)), border(), {},
         [&](Style& s) { s.fill = Fill{FillPattern::Gray125, rgb(0xC0C0C0), Color{}}; }},
        {"a gradient, as its first stop", {}, fill(0x28, auto_color(), auto_color(), {rgb_color(0x4472C4), rgb_color(0)}),
         border(), {}, [&](Style& s) { s.fill = Fill{FillPattern::Solid, rgb(0x4472C4), Color{}}; }},
        {"each side's line and both diagonals", {}, fill(0),
         border(3, border_line(3), border_line(6, rgb_color(0x0000FF)), border_line(1, theme_color(1)), border_line(5),
                border_line(7)),
         {},
         [&](Style& s) {
             s.borders.top = {BorderStyle::Dashed, Color{}};
             s.borders.bottom = {BorderStyle::Double, rgb(0x0000FF)};
             s.borders.left = {BorderStyle::Thin, Color::from_theme(1)};
             s.borders.right = {BorderStyle::Thick, Color{}};
             // The record has a single diagonal line and two flags for its directions. The 3 sets
             // both flags, so the same hair line stands in both fields.
             s.borders.diag_down = s.borders.diag_up = {BorderStyle::Hair, Color{}};
         }},
        {"centred at the top, wrapped, indented, turned down, unlocked and hidden", {}, fill(0), border(),
         {0, 0, 0, 0, 0, 135, 3, 2 | 0 << 3 | 0x40 | 0x2000},
         [&](Style& s) {
             // In order: centred, top, wrapped, not shrunk, indented by 3 and turned by -45
             // degrees.
             s.align = Alignment{HAlign::Center, VAlign::Top, true, false, 3, -45};
             s.protection = Protection{false, true};
         }},
        {"distributed both ways, stacked, shrunk to fit", {}, fill(0), border(), {0, 0, 0, 0, 0, 255, 0, 7 | 4 << 3 | 0x100 | 0x1000},
         [&](Style& s) { s.align = Alignment{HAlign::Distributed, VAlign::Distributed, false, true, 0, 255}; }},
        {"the book's own number format", {}, fill(0), border(), {0, 164},
         [&](Style& s) { s.num_fmt = make_format_code("0.0%;[Red]-0.0%"); }},
        {"a built-in date format", {}, fill(0), border(), {0, 14}, [&](Style& s) { s.num_fmt = make_format_code("m/d/yyyy"); }},
    };
    StylesRecords styles;
    styles.formats = number_format(164, "0.0%;[Red]-0.0%");
    styles.fonts = font({});
    // Two fills stand before those of the cases, while fonts, borders and cell formats have one
    // default each. This is the reason for the extra step in the fill id below.
    styles.fills = fill(0) + fill(17);
    styles.borders = border();
    // 0xFFFF in place of a parent marks a format that belongs to a named style; the cell formats
    // name one of these by its position.
    styles.style_xfs = xf({0xFFFF});
    styles.cell_xfs = xf({});
    styles.styles = named_style(0, "Normal");
    std::string cells = row(0);
    // Adds font, fill, border and format of each case in step, so that one number finds all four.
    // For the first case n is 1: font 1, border 1 and cell format 1, but fill 2.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto n = static_cast<std::uint16_t>(i + 1);
        styles.fonts += font(cases[i].font);
        styles.fills += cases[i].fill;
        styles.borders += cases[i].border;
        // Works on a copy, because the cases are constant and their ids are known only once the
        // lists are put together.
        XfRecord format = cases[i].format;
        format.font = n;
        format.fill = static_cast<std::uint16_t>(n + 1);
        format.border = n;
        styles.cell_xfs += xf(format);
        // The value 2 << 2 | 2 is the integer 2 and plays no part in the test; n is the cell
        // format, and the column is the number of the case.
        cells += cell(BrtCellRk, static_cast<std::uint32_t>(i), u32(2 << 2 | 2), n);
    }
    // Ids past their lists give the defaults; so does a cell format past the list.
    styles.cell_xfs += xf({0, 999, 999, 999, 999});
    cells += cell(BrtCellRk, 20, u32(2), static_cast<std::uint32_t>(std::size(cases) + 1)) +
             cell(BrtCellRk, 21, u32(2), 5000);
    BookLayout book = one_sheet(sheet_part(cells));
    book.styles = styles_part(styles);
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    // Ids past their lists are replaced by the defaults without a warning.
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    const Workbook& wb = read->workbook;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Starts from the default for every case, so nothing that one case sets can be carried
        // over to the next.
        Style expected = default_style();
        cases[i].expect(expected);
        EXPECT_EQ(style_at(wb, 0, static_cast<std::uint32_t>(i)), expected) << cases[i].what;
    }
    EXPECT_EQ(style_at(wb, 0, 20), default_style());
    EXPECT_EQ(style_at(wb, 0, 21), default_style());

    // A palette of the book's own replaces the default one.
    styles.palette = record(BrtIndexedColor, u8(0x12) + u8(0x34) + u8(0x56) + u8(0)) +
                     record(BrtIndexedColor, u8(0xAB) + u8(0xCD) + u8(0xEF) + u8(0));
    book.styles = styles_part(styles);
    auto own = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(own.ok()) << x::fmt_open_error(own.error());
    // Index 64 is the system's text colour and lies outside the palette, so it stays black, while
    // index 1 changes from white to ABCDEF.
    EXPECT_EQ(style_at(own->workbook, 0, 3).fill, (Fill{FillPattern::DarkGrid, rgb(0x000000), rgb(0xABCDEF)}));
    // Index 22 gave C0C0C0 from the default palette. The book's own has two entries and is not
    // filled up from the default one, so the index now gives no colour.
    EXPECT_EQ(style_at(own->workbook, 0, 4).fill.fg, Color{});
}

// A blank cell of the plain format (xf 0 or one like it) in a formatted
// column or row stays plain; elsewhere it is nothing.
TEST(XlsbImport, BlankPlainCellInAFormattedLineStaysPlain) {
    StylesRecords styles;
    styles.fonts = font({});
    styles.fills = fill(0) + fill(17);
    styles.borders = border();
    styles.style_xfs = xf({0xFFFF});
    // Formats 0 and 2 are the same plain format under two numbers, and format 1 shows dates. A
    // test for "index is 0" alone would miss the cell that uses format 2.
    styles.cell_xfs = xf({}) + xf({0, 14}) + xf({});
    styles.styles = named_style(0, "Normal");
    // B1 and D1 are blank cells of format 0, and A4 is one of format 2 in a row whose own format
    // is 1, which the flag 0x40 puts into force.
    std::string part = sheet_part(row(0) + cell(BrtCellBlank, 1, {}, 0) + cell(BrtCellBlank, 3, {}, 0) +
                                  row(3, 1, 300, 0x40) + cell(BrtCellBlank, 0, {}, 2));
    // The column record has to stand before the cell table, so it is slipped in right behind the
    // part's opening record, which is cut off by its size and written again. It gives column B
    // format 1.
    part = record(BrtBeginSheet) + columns(1, 1, 10 * 256, 1) + part.substr(record(BrtBeginSheet).size());
    BookLayout book = one_sheet(part);
    book.styles = styles_part(styles);
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    // B1 lies in the formatted column and A4 in the formatted row. Without a stored cell both
    // would take the date format of their line, so the blank has to be kept to hold the plain one.
    for (const CellRef at : {CellRef{0, 1}, CellRef{3, 0}}) {
        EXPECT_NE(wb.sheet(0).cells.get(at.row, at.col), nullptr) << at.row << "," << at.col;
        EXPECT_EQ(style_at(wb, at.row, at.col).number_format(), "General") << at.row << "," << at.col;
    }
    // D1 is in no formatted row or column, so the blank would say nothing that the empty place
    // does not say already, and it is dropped.
    EXPECT_EQ(wb.sheet(0).cells.get(0, 3), nullptr);
    EXPECT_EQ(style_at(wb, 1, 1).number_format(), "m/d/yyyy");  // the column's format elsewhere
}

// A formatted book: the cells keep their formats, named styles, the theme,
// column widths and row heights through an xlsx save.
TEST(XlsbImport, FormattedBookKeepsItsLookThroughAnXlsxSave) {
    // The same checks run on the book as imported and again after the save, so a failure tells
    // whether the import or the xlsx round trip lost something.
    StylesRecords styles;
    styles.fonts = font({}) + font({220, 0, 700, 0, 0, rgb_color(0xC00000), "Calibri"}) +
                   font({240, 0, 400, 0, 0, theme_color(5), "Cambria"});
    styles.fills = fill(0) + fill(17) + fill(1, rgb_color(0xFFFF00));
    styles.borders = border() + border(0, border_line(2), border_line(2), border_line(2), border_line(2));
    styles.style_xfs = xf({0xFFFF}) + xf({0xFFFF, 0, 2});
    // Seven formats, each used once by number: 1 a date, 2 the bold red font, 3 the yellow fill, 4
    // the boxed border, 5 wrapped at the bottom and locked, 6 a child of the second named style
    // with its font. Format 0 is the plain one.
    styles.cell_xfs = xf({}) + xf({0, 14}) + xf({0, 0, 1}) + xf({0, 0, 0, 2}) + xf({0, 0, 0, 0, 1}) +
                      xf({0, 0, 0, 0, 0, 0, 0, 2 << 3 | 0x40 | 0x1000}) + xf({1, 0, 2});
    styles.styles = named_style(0, "Normal") + named_style(1, "Title of ours");
    Theme theme = default_theme();
    theme.colors[5] = 0x123456;
    theme.name = "Ours";
    // 45306 is the serial number of 15 January 2024. Of the rows without cells, 1 has a height of
    // its own (flag 0x20), 2 is hidden (0x10) and 3 carries format 3 (0x40).
    BookLayout book = one_sheet(sheet_part(
        row(0) + cell(BrtCellRk, 0, u32(45306 << 2 | 2), 1) + cell(BrtCellSt, 1, wide("bold red"), 2) +
            cell(BrtCellBlank, 2, {}, 3) + cell(BrtCellBlank, 3, {}, 4) +
            cell(BrtCellSt, 4, wide("a long text that wraps"), 5) + cell(BrtCellSt, 5, wide("titled"), 6) +
            row(1, 0, 600, 0x20) + row(2, 0, 300, 0x10) + row(3, 3, 300, 0x40),
        {}));
    // The sizes stand before the cell table.
    std::string& part = *book.sheets[0].part;
    // The right side is built in full from the old part before it is assigned, so reading and
    // replacing the same string here is sound. The columns are A at 20 characters, B and C hidden,
    // and E with a width in 256ths of a character and format 4; D is in no record.
    part = record(BrtBeginSheet) + sheet_sizes(0xFFFFFFFF, 10, 360) + columns(0, 0, 20 * 256) +
           columns(1, 2, 0, 0, 1) + columns(4, 4, 8 * 256 + 110, 4) + part.substr(record(BrtBeginSheet).size());
    book.styles = styles_part(styles);
    book.theme = write_theme_part(theme);

    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{std::string(kDataOnlyNote)});
    // Returns nothing, as the ASSERT inside needs: that macro leaves the function with a plain
    // return. It therefore ends this lambda and not the test, and the save still runs after a
    // failed check.
    const auto check = [&](const Workbook& wb, const std::string& when) {
        SCOPED_TRACE(when);
        const Sheet& sheet = wb.sheet(0);
        // Checked as displayed text, which takes in the stored number, the date format and the
        // book's 1900 date system in one comparison.
        EXPECT_EQ(cell_display_text(wb, 0, 0, 0), "1/15/2024");
        EXPECT_EQ(style_at(wb, 0, 1).font, (Font{"Calibri", 11.0f, true, false, Underline::None, false,
                                                 Color::from_rgb(0xC00000), VertAlign::Baseline}));
        EXPECT_EQ(style_at(wb, 0, 2).fill, (Fill{FillPattern::Solid, Color::from_rgb(0xFFFF00), Color{}}));
        EXPECT_EQ(style_at(wb, 0, 3).borders.left.style, BorderStyle::Medium);
        EXPECT_EQ(style_at(wb, 0, 3).borders.bottom.style, BorderStyle::Medium);
        EXPECT_TRUE(style_at(wb, 0, 4).align.wrap);
        EXPECT_EQ(style_at(wb, 0, 4).align.v, VAlign::Bottom);
        EXPECT_EQ(style_at(wb, 0, 5).named_style, "Title of ours");
        EXPECT_EQ(style_at(wb, 0, 5).font.name, "Cambria");
        ASSERT_EQ(wb.cell_styles.size(), 2u);
        EXPECT_EQ(wb.cell_styles[1].first, "Title of ours");
        EXPECT_EQ(wb.cell_styles[1].second.font.name, "Cambria");
        EXPECT_EQ(wb.theme.colors[5], 0x123456u);
        // Sizes: a 12-point default row, a base width of 10 digits.
        EXPECT_FLOAT_EQ(sheet.default_row_height, 24.0f);
        EXPECT_FLOAT_EQ(sheet.default_col_width, 80.0f);
        // 20 characters at 7 pixels each make 140.
        EXPECT_EQ(sheet.cols.at(0).size, std::optional<float>(140.0f));
        EXPECT_TRUE(sheet.cols.at(1).hidden && sheet.cols.at(2).hidden);
        // No record covers column D, so it must not gain an entry of its own; it takes the default
        // width.
        EXPECT_FALSE(sheet.cols.contains(3));
        // 8 * 256 + 110 is 2158, and 2158 / 256 is about 8.43 characters; at 7 pixels each this
        // comes to 59.
        EXPECT_EQ(sheet.cols.at(4).size, std::optional<float>(59.0f));
        EXPECT_EQ(wb.styles.get(*sheet.cols.at(4).style).borders.top.style, BorderStyle::Medium);
        // 600 twentieths are 30 points, which is 40 pixels.
        EXPECT_EQ(sheet.rows.at(1).size, std::optional<float>(40.0f));
        EXPECT_TRUE(sheet.rows.at(1).custom);
        EXPECT_TRUE(sheet.rows.at(2).hidden);
        // H4 holds no cell, so the yellow fill can come from the format of its row alone.
        EXPECT_EQ(style_at(wb, 3, 7).fill.pattern, FillPattern::Solid);
    };
    check(read->workbook, "imported");
    auto saved = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(saved.ok()) << x::fmt_open_error(saved.error());
    auto reread = read_xlsx_workbook(*saved);
    ASSERT_TRUE(reread.ok()) << x::fmt_open_error(reread.error());
    check(reread->workbook, "saved as xlsx and read back");
}

// A sheet's print settings as its records give them, kept through an xlsx
// save: the pages it fits to come from the sheet's properties, and a header
// picture the model does not hold is taken out with a warning.
TEST(XlsbImport, PrintSettingsSurviveAnXlsxSave) {
    // The records of one page: centred and with gridlines, six margins, A4 in landscape at 80
    // percent, three kinds of header and footer, and breaks on both axes. The header flags leave
    // out 0x8, which is expected below as headers not aligned with the margins.
    const std::string page = print_options(0x1 | 0x8) + margins(0.5, 0.6, 1.0, 1.1, 0.2, 0.25) +
                             page_setup({9, 80, 3, 2, 0, 0x2 | 0x80}) +
                             header_footer(0x1 | 0x2 | 0x4, {"&CPage &P", "&L&D", "even", std::nullopt, "first", "&G&&"}) +
                             page_breaks(true, {10, 20}) + page_breaks(false, {4});
    BookLayout book = one_sheet(sheet_part(row(0) + cell(BrtCellRk, 0, u32(2 << 2 | 2)), page));
    std::string& part = *book.sheets[0].part;
    // The flag 0x100 in the sheet's properties says that fitting to pages is switched on. The page
    // setup holds the numbers, but they count only together with this flag.
    part = record(BrtBeginSheet) + sheet_properties(0x100) + part.substr(record(BrtBeginSheet).size());
    // The print area and titles are names of the sheet: A1:D10; rows 1-2 and columns A-B.
    book.book_records = defined_name(0, "_xlnm.Print_Area", area3d_token(0, 9, 0, 3)) +
                        defined_name(0, "_xlnm.Print_Titles", mem_func_token(area3d_token(0, 1, 0, 16383) +
                                                                             area3d_token(0, 1048575, 0, 1) + union_token()));

    // Starts from the defaults and is compared as a whole, so a setting that the import changes by
    // mistake is found even where no line here names it.
    PrintSettings expected = default_print_settings();
    expected.orientation = PageOrientation::Landscape;
    expected.paper = "A4";
    expected.margins = PageMargins{0.5f, 0.6f, 1.0f, 1.1f, 0.2f, 0.25f};
    expected.scale = 80;
    // The 0 is kept as it stands in the record: no limit on the number of pages in that direction.
    expected.fit_to = std::pair<std::uint16_t, std::uint16_t>{2, 0};
    expected.first_page_number = 3;
    expected.gridlines = true;
    expected.center_h = true;
    expected.header = "&CPage &P";
    expected.footer = "&L&D";
    expected.even_header = "even";
    expected.first_header = "first";
    // The record held "&G&&". The picture code &G is taken out, while the doubled ampersand, an
    // escaped plain one, must be left whole.
    expected.first_footer = "&&";
    expected.different_odd_even = expected.different_first = true;
    expected.hf_align_with_margins = false;
    expected.row_breaks = {10, 20};
    expected.col_breaks = {4};
    expected.print_area = RangeRef{{0, 0}, {9, 3}};
    expected.title_rows = std::pair<std::uint32_t, std::uint32_t>{0, 1};
    expected.title_cols = std::pair<std::uint32_t, std::uint32_t>{0, 1};

    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts,
              (std::vector<std::string>{std::string(kDataOnlyNote), std::string(kHeaderFooterPicturesNotKept)}));
    EXPECT_EQ(read->workbook.sheet(0).print, expected);
    auto saved = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(saved.ok()) << x::fmt_open_error(saved.error());
    auto reread = read_xlsx_workbook(*saved);
    ASSERT_TRUE(reread.ok()) << x::fmt_open_error(reread.error());
    EXPECT_EQ(reread->workbook.sheet(0).print, expected);

    // Without the sheet's fit flag the pages to fit to are not used.
    part = sheet_part(row(0), page);
    // The names are cleared as well, so that this book differs in nothing but its own page
    // records.
    book.book_records.clear();
    auto unfitted = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(unfitted.ok()) << x::fmt_open_error(unfitted.error());
    EXPECT_EQ(unfitted->workbook.sheet(0).print.fit_to, std::nullopt);
}

// Built-in print names stored under their one-character codes read as the
// full names do; a name of that text without the built-in flag is a user's.
TEST(XlsbImport, PrintNamesByTheirBuiltInCodes) {
    // The area is A1:D10, and the rows are 1 and 2 across the full width of the sheet, which makes
    // them title rows.
    const std::string area = area3d_token(0, 9, 0, 3), rows = area3d_token(0, 1, 0, 16383);
    struct Case {
        const char* what;
        std::string records;
        std::optional<RangeRef> print_area;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> title_rows;
    };
    // Code 6 stands for the print area and code 7 for the print titles. The trailing 0 in the
    // third case clears the name's flags, the built-in one among them, so the same characters are
    // then an ordinary name. Code 5 has the flag but is neither of the two.
    const Case cases[] = {
        {"both by their codes", defined_name(0, "\x06", area) + defined_name(0, "\x07", rows), RangeRef{{0, 0}, {9, 3}},
         std::pair<std::uint32_t, std::uint32_t>{0, 1}},
        {"a code beside a full name", defined_name(0, "_xlnm.Print_Area", area) + defined_name(0, "\x07", rows),
         RangeRef{{0, 0}, {9, 3}}, std::pair<std::uint32_t, std::uint32_t>{0, 1}},
        {"codes without the built-in flag", defined_name(0, "\x06", area, 0) + defined_name(0, "\x07", rows, 0),
         std::nullopt, std::nullopt},
        {"another built-in code", defined_name(0, "\x05", area), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = import_with_names(c.records);
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        // Names that are not print names are passed over in silence: the cases that expect no
        // print area expect no warning either.
        EXPECT_EQ(read->warnings.texts, note_and(""));
        EXPECT_EQ(read->workbook.sheet(0).print.print_area, c.print_area);
        EXPECT_EQ(read->workbook.sheet(0).print.title_rows, c.title_rows);
    }
}

// A sheet prints one area: of a print area of two ranges the first is kept
// and the sheet named in a warning; print titles, rows and columns, are two
// ranges by design and warn of nothing.
TEST(XlsbImport, PrintAreaOfSeveralRangesKeepsTheFirst) {
    // The two areas are A1:B5 and D1:E5, side by side with a gap, so joining them into one range
    // would show at once.
    const std::string first = area3d_token(0, 4, 0, 1), second = area3d_token(0, 4, 3, 4);
    const std::string cut = "sheet \"Data\": print ranges after the first were skipped";
    struct Case {
        const char* what;
        std::string records;
        std::string warning;
    };
    // The union is written by its name and by its code, since both ways must lead to the same cut.
    // The last case has a union too, but in the titles, where rows beside columns are expected.
    const Case cases[] = {
        {"one range", defined_name(0, "_xlnm.Print_Area", first), ""},
        {"two ranges", defined_name(0, "_xlnm.Print_Area", mem_func_token(first + second + union_token())), cut},
        {"two ranges by the built-in code", defined_name(0, "\x06", mem_func_token(first + second + union_token())), cut},
        {"print titles beside one range",
         defined_name(0, "_xlnm.Print_Area", first) +
             defined_name(0, "_xlnm.Print_Titles",
                          mem_func_token(area3d_token(0, 1, 0, 16383) + area3d_token(0, 1048575, 0, 1) + union_token())),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = import_with_names(c.records);
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->warnings.texts, note_and(c.warning));
        // A1:B5 in every case, so the second range neither replaces the first nor widens it.
        EXPECT_EQ(read->workbook.sheet(0).print.print_area, (RangeRef{{0, 0}, {4, 1}}));
    }
}

// A damaged print settings record costs only what it held: the book opens,
// a warning names why, and the records after it are read.
TEST(XlsbImport, DamagedPrintSettingsCostOnlyThemselves) {
    // The closing bracket is missing here on purpose of the table: it is added behind each cause
    // where the texts are compared.
    const std::string invalid = "sheet \"Data\": a damaged print settings record was skipped (the file is not a valid "
                                "spreadsheet: XLSB: ";
    struct Case {
        const char* what;
        std::string records;
        std::string cause;
    };
    // The margins record holds one of its six numbers. The break at 1048576 is one past the last
    // row, 1048575. The page setup is well formed up to one extra byte, since a record has to be
    // used up exactly. The first break is sound in itself but has no list opened around it.
    const Case cases[] = {
        {"truncated margins", record(BrtMargins, f64(1.0)), "truncated number"},
        {"a break outside its list", record(BrtBrk, u32(5) + u32(0) + u32(0) + u32(1) + u32(0)),
         "page break outside a break list"},
        {"a break past the sheet", page_breaks(true, {1048576}), "page break outside the sheet"},
        {"a header of broken UTF-16", record(BrtBeginHeaderFooter, u16(0) + u32(1) + u16(0xD800) + null_string() +
                                                                       null_string() + null_string() + null_string() +
                                                                       null_string()),
         "invalid UTF-16 string"},
        {"a page setup with bytes to spare", record(BrtPageSetup, std::string(34, '\0') + null_string() + u8(0)),
         "unexpected bytes after record payload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good record is written behind the damaged one. The gridlines it sets can appear only
        // if reading went on after the skipped record.
        auto read = import_xlsb_workbook(book_bytes(one_sheet(sheet_part(row(0), c.records + print_options(0x8)))));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->warnings.texts, (std::vector<std::string>{std::string(kDataOnlyNote), invalid + c.cause + ")"}));
        PrintSettings expected = default_print_settings();
        // The one setting that differs from the defaults, so a damaged record must not leave
        // behind the part of it that was read before the error.
        expected.gridlines = true;
        EXPECT_EQ(read->workbook.sheet(0).print, expected);
    }
    // A print name that is not a list of ranges of a sheet is left out;
    // other names are not read.
    const std::string damaged_name = "a damaged print area or print titles name was skipped (the file is not a valid "
                                     "spreadsheet: XLSB: ";
    // The first and the last case hold the same unreadable formula. It is reported for a print
    // area and passed over for the name "Ours", which shows that the formulas of other names are
    // not looked at. A sheet number past the list has a warning of its own, without a cause in
    // brackets.
    const Case names[] = {
        {"a function in a print area", defined_name(0, "_xlnm.Print_Area", u8(0x41) + u16(0)),
         damaged_name + "print name is not a list of ranges)"},
        {"a print area of the book", defined_name(0xFFFFFFFF, "_xlnm.Print_Area", area3d_token(0, 1, 0, 1)),
         damaged_name + "print name of no sheet)"},
        {"a reversed range", defined_name(0, "_xlnm.Print_Titles", area3d_token(5, 1, 0, 16383)),
         damaged_name + "print range is reversed)"},
        {"a print area of a sheet not there", defined_name(3, "_xlnm.Print_Area", area3d_token(0, 1, 0, 1)),
         "a print area or print titles name of no sheet was skipped"},
        {"a name of the book's own", defined_name(0, "Ours", u8(0x41) + u16(0)), ""},
    };
    for (const Case& c : names) {
        SCOPED_TRACE(c.what);
        auto read = import_with_names(c.records);
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(read->warnings.texts, note_and(c.cause));
        EXPECT_EQ(read->workbook.sheet(0).print, default_print_settings());
    }
    // Page breaks past the most a sheet has are left out.
    std::vector<std::uint32_t> many(1030);
    // Breaks 1 to 1030, four more than the import keeps, in the rising order that a break list
    // has.
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::uint32_t>(i + 1);
    auto read = import_xlsb_workbook(book_bytes(one_sheet(sheet_part(row(0), page_breaks(false, many)))));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    // The first 1026 are kept and the rest cut off; the list is not dropped as a whole.
    EXPECT_EQ(read->workbook.sheet(0).print.col_breaks,
              std::vector<std::uint32_t>(many.begin(), many.begin() + 1026));
    EXPECT_EQ(read->warnings.texts.back(), "sheet \"Data\": page breaks past the first 1026 were skipped");
}

// A localised Normal and built-in styles under other names keep their
// numbers, and rows and columns their outline levels, through an xlsx save.
TEST(XlsbImport, BuiltInStyleNumbersAndOutlinesSurviveAnXlsxSave) {
    StylesRecords styles;
    styles.fonts = font({}) + font({220, 0, 700, 0, 0, auto_color(), "Calibri"});
    styles.fills = fill(0) + fill(17);
    styles.borders = border();
    // One plain format and two bold ones, for the three named styles below, which point at them by
    // position.
    styles.style_xfs = xf({0xFFFF}) + xf({0xFFFF, 0, 1}) + xf({0xFFFF, 0, 1});
    styles.cell_xfs = xf({}) + xf({1, 0, 1});
    // A built-in style is known by its number and not by its name, which depends on the language:
    // 0 is Normal, here called "Standard". The last style has number 1, a family of outline
    // styles, and needs its level of 1 as well to be told from its siblings.
    styles.styles = builtin_style(0, "Standard", 0) + builtin_style(1, "Gut", 26) +
                    builtin_style(2, "Zeilenebene_2", 1, 1);
    // The low bits of the row flags hold the outline level: 2 for the second row, and 1 together
    // with the hidden flag 0x10 for the third.
    BookLayout book = one_sheet(sheet_part(row(0) + cell(BrtCellRk, 0, u32(2), 1) + row(1, 0, 300, 2) +
                                           cell(BrtCellRk, 0, u32(2)) + row(2, 0, 300, 1 | 0x10)));
    std::string& part = *book.sheets[0].part;
    // For columns the outline level stands in the upper byte of the flags, so 3 << 8 is level 3
    // for B and C.
    part = record(BrtBeginSheet) + columns(1, 2, 10 * 256, 0, 3 << 8) + part.substr(record(BrtBeginSheet).size());
    book.styles = styles_part(styles);
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    auto saved = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(saved.ok()) << x::fmt_open_error(saved.error());
    // The saved package is opened as a plain zip, because the numbers have to be seen in the XML
    // itself and not through the same reader that may share a mistake with the writer.
    auto entries = formats::opc::read_zip(*saved);
    ASSERT_TRUE(entries.ok());
    std::string styles_xml;
    for (const auto& e : *entries)
        if (e.name == "xl/styles.xml") styles_xml = e.data;
    // The first entry is searched with its closing "/>" and so allows no further attribute; the
    // other two are left open at the end, since more attributes may follow.
    for (const char* entry : {"<cellStyle name=\"Standard\" xfId=\"0\" builtinId=\"0\"/>",
                              "<cellStyle name=\"Gut\" xfId=\"1\" builtinId=\"26\"",
                              "<cellStyle name=\"Zeilenebene_2\" xfId=\"2\" builtinId=\"1\" iLevel=\"1\""})
        EXPECT_NE(styles_xml.find(entry), std::string::npos) << entry << " in " << styles_xml;
    // The writer must see that style number 0 is already there under another name and not add a
    // Normal beside it.
    EXPECT_EQ(styles_xml.find("name=\"Normal\""), std::string::npos) << styles_xml;
    auto reread = read_xlsx_workbook(*saved);
    ASSERT_TRUE(reread.ok()) << x::fmt_open_error(reread.error());
    // The imported book and the one read back go through the same checks.
    for (const Workbook* wb : {&read->workbook, &reread->workbook}) {
        const Sheet& sheet = wb->sheet(0);
        EXPECT_EQ(sheet.rows.at(1).outline, 2);
        EXPECT_EQ(sheet.rows.at(2).outline, 1);
        EXPECT_TRUE(sheet.rows.at(2).hidden);
        EXPECT_EQ(sheet.cols.at(1).outline, 3);
        EXPECT_EQ(sheet.cols.at(2).outline, 3);
        EXPECT_FALSE(sheet.cols.contains(0));
    }
}

// A styles or theme part that cannot be read leaves the book unformatted, or
// with the default theme, and says why; the cells are all there.
TEST(XlsbImport, DamagedStylesCostOnlyTheFormatting) {
    // The cell uses format 1, the bold one. When the styles are skipped this index points at
    // nothing, and the cell must fall back to the default look.
    const std::string cells = sheet_part(row(0) + cell(BrtCellRk, 0, u32(2), 1));
    StylesRecords good;
    good.fonts = font({}) + font({220, 0, 700});
    good.cell_xfs = xf({}) + xf({0, 0, 1});
    const std::string whole = styles_part(good);
    // In order: the opening record cut off, the closing one cut off, a record behind the end, a
    // font with its height alone, and a cell format list whose record breaks off.
    const struct {
        std::string part;
        const char* cause;
    } cases[] = {
        {whole.substr(record(BrtBeginStyleSheet).size()), "missing part begin record"},
        {whole.substr(0, whole.size() - record(BrtEndStyleSheet).size()), "missing styles end record"},
        {whole + record(BrtXF), "records after part end"},
        {record(BrtBeginStyleSheet) + record(BrtFont, u16(220)) + record(BrtEndStyleSheet), "truncated record or string"},
        {record(BrtBeginStyleSheet) + record(BrtBeginCellXFs) + xf({}).substr(0, 10) + record(BrtEndStyleSheet),
         "truncated record or string"},
    };
    for (const auto& c : cases) {
        BookLayout book = one_sheet(cells);
        book.styles = c.part;
        auto read = import_xlsb_workbook(book_bytes(book));
        ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
        EXPECT_EQ(cells_of(read->workbook.sheet(0)), "A1=0 ");
        // The default look in full: formats read before the damage was met are not kept, so the
        // cells cannot end up half formatted.
        EXPECT_EQ(style_at(read->workbook, 0, 0), default_style()) << c.cause;
        ASSERT_EQ(read->warnings.texts.size(), 2u) << c.cause;
        EXPECT_NE(read->warnings.texts[1].find(std::string("the book's styles were skipped (")), std::string::npos);
        EXPECT_NE(read->warnings.texts[1].find(c.cause), std::string::npos) << read->warnings.texts[1];
    }
    // Past the import's bounds, the whole book is refused.
    BookLayout book = one_sheet(cells);
    // A number format of 256 characters breaks a size limit and not the structure of the part.
    // Limits end the import, where damage in the styles is just reported.
    book.styles = record(BrtBeginStyleSheet) + number_format(164, std::string(256, '0')) + record(BrtEndStyleSheet);
    EXPECT_EQ(error_of(book), "the file is too large: XLSB string length exceeds its limit");
    // The sound styles are put back, so that what follows comes from the theme alone.
    book.styles = whole;
    book.theme = "<a:theme";
    auto read = import_xlsb_workbook(book_bytes(book));
    ASSERT_TRUE(read.ok()) << x::fmt_open_error(read.error());
    // The bold font shows that styles and theme fail separately: losing the theme leaves the cell
    // formats in place.
    EXPECT_TRUE(style_at(read->workbook, 0, 0).font.bold);
    EXPECT_EQ(read->workbook.theme, default_theme());
    ASSERT_EQ(read->warnings.texts.size(), 2u);
    EXPECT_TRUE(read->warnings.texts[1].starts_with("the book's theme colours and fonts were skipped ("));
}

TEST(XlsbImport, SheetsAndRelationships) {
    const std::string part = sheet_part(row(0) + cell(BrtCellRk, 0, u32(2)));
    // Two workbook relationships.
    BookLayout two = one_sheet(part);
    // The second relationship points at the same part as the first. It is their number that is
    // refused, even though both lead to one workbook.
    two.extra_root_relationships = rel_xml("rId2", "officeDocument", "xl/workbook.bin");
    EXPECT_EQ(error_of(two), "the file is not a valid spreadsheet: XLSB: expected one workbook relationship");
    // The only sheet very hidden without a relationship: a module sheet, skipped.
    BookLayout module = book_of({SheetLayout{"Module1", 2, std::nullopt}});
    EXPECT_EQ(error_of(module), "the file is not a valid spreadsheet: XLSB: no supported worksheets");
    // The same sheet without a part, but visible: now the missing relationship is the error,
    // because only a very hidden sheet may lack one.
    BookLayout null_rel = book_of({SheetLayout{"S", 0, std::nullopt}});
    EXPECT_EQ(error_of(null_rel), "the file is not a valid spreadsheet: XLSB: worksheet relationship is null");
    // Non-worksheet sheets are skipped with a warning; an unknown namespace matches nothing.
    BookLayout chart = book_of({SheetLayout{"Chart", 0, part, "chartsheet"}, SheetLayout{"Data", 0, part}});
    auto read = import_xlsb_workbook(book_bytes(chart));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->workbook.sheet_count(), 1u);
    EXPECT_EQ(read->warnings.texts.back(), "XLSB non-worksheet sheets were skipped.");
    // The entries are changed after the writer has built them, since the layout offers no way to
    // give a relationship another namespace.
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
    // The root's name and namespace can be changed separately, so a test can give a document that
    // is right in one and wrong in the other.
    return "<" + root + " xmlns=\"" + ns + "\">" + body + "</" + root + ">";
}

TEST(XlsbMetadata, StrictReader) {
    using x::read_package_metadata;
    const std::string ns = "http://schemas.openxmlformats.org/package/2006/content-types";
    // Gives the bare cause and not the formatted message, so the expected texts begin at "XLSB:".
    const auto error = [&](const std::string& text) {
        auto read = read_package_metadata(text, "Types", ns);
        return read.ok() ? std::string("ok") : read.error().cause;
    };
    // The root has the right local name in another namespace, so matching by name alone would let
    // it through.
    EXPECT_EQ(error(types_with("", "Types", "urn:other")), "XLSB: invalid package metadata root");
    EXPECT_EQ(error("<!DOCTYPE Types []>" + types_with("")), "XLSB: DOCTYPE in package metadata is unsupported");
    // Foreign elements are skipped however deep, up to 256 open elements.
    std::string deep;
    for (int i = 0; i < 255; ++i) deep += "<f:x>";
    for (int i = 0; i < 255; ++i) deep += "</f:x>";
    // The entry stands before the nested block and has two plain attributes and one with a prefix.
    auto skipped = read_package_metadata(
        "<Types xmlns=\"" + ns + "\" xmlns:f=\"urn:f\"><Default Extension=\"bin\" f:a=\"1\" ContentType=\"t\"/>" + deep +
            "</Types>",
        "Types", ns);
    ASSERT_TRUE(skipped.ok());
    // The foreign elements leave no entry of their own; the Default element is the whole result.
    ASSERT_EQ(skipped->size(), 1u);
    EXPECT_EQ((*skipped)[0].attributes.size(), 2u);  // the prefixed attribute is dropped
    // The element after the nest is the 256th foreign one, yet it passes: what is counted are the
    // elements open at one time, and the count goes down again as they close.
    EXPECT_EQ(error("<Types xmlns=\"" + ns + "\" xmlns:f=\"urn:f\">" + deep + "<f:x></f:x></Types>"), "ok");
    // One element around the same nest makes 257 open with the root, the first depth to be
    // refused.
    EXPECT_EQ(error("<Types xmlns=\"" + ns + "\" xmlns:f=\"urn:f\"><f:x>" + deep + "</f:x></Types>"),
              "XLSB: package metadata is nested too deeply");
}

TEST(XlsbMetadata, RelationshipsAndContentTypes) {
    // The smallest package whose root relationships can be read: an empty list of content types
    // and the relationships under test.
    const auto package_with_rels = [](const std::string& rels) {
        return *formats::opc::write_zip({{"[Content_Types].xml", types_with("")}, {"_rels/.rels", rels_xml(rels)}});
    };
    // The empty name asks for the relationships of the package itself and not of a part in it.
    const auto rels_of = [](const std::string& bytes) {
        auto package = x::open_zip_package(bytes);
        return x::read_xlsb_relationships(*package, "");
    };
    // Three rules in one entry: the mode is matched with its exact case, so "external" is not
    // External; the target is resolved to a plain path, x/../y.bin to y.bin; and a type outside
    // the known namespaces is kept with a mark that lets it match nothing.
    auto lower_external = rels_of(package_with_rels(
        "<Relationship Id=\"a\" Type=\"t\" Target=\"x/../y.bin\" TargetMode=\"external\"/>"));
    ASSERT_TRUE(lower_external.ok());
    EXPECT_FALSE((*lower_external)[0].external);
    EXPECT_EQ((*lower_external)[0].target, "y.bin");
    EXPECT_EQ((*lower_external)[0].type, "unsupported:t");
    // The targets differ, so neither could be dropped as a repeat; a part that names this ID would
    // have two answers, and the whole list is refused.
    auto twice = rels_of(package_with_rels("<Relationship Id=\"a\" Type=\"t\" Target=\"x\"/>"
                                           "<Relationship Id=\"a\" Type=\"t\" Target=\"y\"/>"));
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error().cause, "XLSB: duplicate relationship ID");

    // Both the part name and the extension are written in another case than in the lookups below,
    // and the part name has the leading slash that the lookups lack.
    auto types = x::read_package_metadata(
        types_with("<Override PartName=\"/XL/Workbook.BIN\" ContentType=\"application/vnd.ms-excel.main\"/>"
                   "<Default Extension=\"BIN\" ContentType=\"other\"/>"),
        "Types", "http://schemas.openxmlformats.org/package/2006/content-types");
    ASSERT_TRUE(types.ok());
    EXPECT_TRUE(x::check_xlsb_content_type(*types, "xl/workbook.bin", "application/vnd.ms-excel.main").ok());
    // No Override names this part, so its type comes from the Default for its extension.
    EXPECT_TRUE(x::check_xlsb_content_type(*types, "xl/other.bin", "other").ok());
    // The error names the part, which has a type here, but not the one asked for.
    EXPECT_EQ(x::check_xlsb_content_type(*types, "xl/other.bin", "application/vnd.ms-excel.main").error().cause,
              "XLSB: wrong or missing content type for xl/other.bin");

    // Sniffing: the macro-enabled binary type is a binary workbook; two main
    // documents or an external one are not.
    const std::string part = sheet_part(row(0));
    BookLayout macro = one_sheet(part);
    // This type differs from the usual one of a binary workbook and must be accepted beside it.
    macro.workbook_type = "application/vnd.ms-excel.sheet.binary.macroEnabled.main";
    EXPECT_TRUE(x::classify_zip_package(book_bytes(macro)));
    BookLayout two = one_sheet(part);
    two.extra_root_relationships = rel_xml("rId2", "officeDocument", "xl/workbook.bin");
    EXPECT_FALSE(x::classify_zip_package(book_bytes(two)));
    // The second entry must be the package's root relationships, as the writer orders them; a
    // change of that order would overwrite another part here.
    auto entries = book_entries(one_sheet(part));
    entries[1].data = rels_xml("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships/officeDocument\" Target=\"xl/workbook.bin\" TargetMode=\"External\"/>");
    // The target is the same path as before, and a part of that name is in the package. The mode
    // alone makes it point outside, so the package does not count as a workbook.
    EXPECT_FALSE(x::classify_zip_package(*formats::opc::write_zip(entries)));
}

}  // namespace
}  // namespace kg::sheet::io::xlsb_import_test
