// Delimited text read into a workbook: decoding, delimiter detection, the
// splitting of quoted and unquoted fields into records, and how fields
// become cells.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "components/core/cell_input.h"
#include "components/model/display/cell_text.h"
#include "components/engine/io/delimited_text.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet::io::delimited_import_test {
namespace {

using namespace std::string_view_literals;

DelimitedImportOptions as_text(std::uint8_t delimiter = 0) { return {false, false, delimiter, 0}; }
DelimitedImportOptions converted(std::uint8_t delimiter = 0) { return {false, true, delimiter, 0}; }

// "A1='x B1=1 " : text cells with an apostrophe, in row-major order.
std::string cells_of(const Workbook& wb) {
    std::string out;
    wb.sheet(0).cells.for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}},
                                        [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
                                            out += cell_ref_to_a1({r, c}) + "=" + (cell.value.is_text() ? "'" : "") +
                                                   value_display_text(cell.value) + " ";
                                            return true;
                                        });
    return out;
}

std::string import_cells(std::string_view bytes, const DelimitedImportOptions& options) {
    auto wb = import_delimited_text(bytes, options);
    if (!wb.ok()) return "error: " + wb.error().cause;
    EXPECT_EQ(wb->sheet_count(), 1u);
    EXPECT_EQ(wb->sheet(0).name, "Sheet1");
    return cells_of(*wb);
}

TEST(DelimitedImport, SplitsRecordsAndFields) {
    struct Case {
        std::string_view bytes;
        std::string_view cells;
    };
    const Case cases[] = {
        // A doubled quote inside quotes is one quote; text after the closing
        // quote joins the field; a quote inside an unquoted field is kept.
        {"\"say \"\"hi\"\"\",\"ab\"cd,x\"y\n", "A1='say \"hi\" B1='abcd C1='x\"y "},
        // A quoted line break stays in the field.
        {"\"two\nlines\",b\n", "A1='two\nlines B1='b "},
        // CR LF, lone CR and LF each end a record; an empty line keeps its row.
        {"a,b\r\nc\rd\n\ne\n", "A1='a B1='b A2='c A3='d A5='e "},
        // A final line break adds no row; a quoted field left open takes the rest.
        {"a\n\"open,\nrest", "A1='a A2='open,\nrest "},
        // Empty fields store nothing but keep the columns after them.
        {",,c\n", "C1='c "},
        // A quoted empty field is an empty field.
        {"\"\",b\n", "B1='b "},
    };
    for (const Case& c : cases) EXPECT_EQ(import_cells(c.bytes, as_text(',')), c.cells) << c.bytes;
}

TEST(DelimitedImport, DetectsTheDelimiter) {
    struct Case {
        std::string_view bytes;
        char delimiter;
    };
    const Case cases[] = {
        {"a;\"b,c\";d\n1;\"2,5\";3\n", ';'},  // commas only inside quotes
        {"a,b;c;d\n1,2;3;4\n", ';'},          // larger minimum wins
        {"a,b;c\n1,2;3\n", ','},              // a tie goes to the earlier candidate
        {"a,b\tc\td\ne\tf,g,h\n", ','},       // minimum 1 and sum 3 for both: the earlier comma
        {"a\tb\n", '\t'},
        {"\r\na;b\n", ';'},                   // a line of only a carriage return does not count
        {"plain\nwords\n", ','},              // no candidate on every line
        {"\"x\ny\";1\n2;3", ';'},             // a quoted line break does not end the line; the cut last line counts
    };
    for (const Case& c : cases) {
        auto wb = import_delimited_text(c.bytes, as_text());
        ASSERT_TRUE(wb.ok());
        EXPECT_EQ(wb->csv_delimiter, std::uint8_t(c.delimiter)) << c.bytes;
    }
}

TEST(DelimitedImport, DecodesByteOrderMarksAndLegacyBytes) {
    const std::string utf8 = import_cells("caf\xC3\xA9,\xE2\x82\xAC\n", as_text(','));
    EXPECT_EQ(utf8, "A1='caf\xC3\xA9 B1='\xE2\x82\xAC ");
    // UTF-16 in both byte orders, and UTF-8 after its mark, read the same.
    EXPECT_EQ(import_cells("\xFF\xFE" "c\0a\0f\0\xE9\0,\0\xAC\x20\n\0"sv, as_text(',')), utf8);
    EXPECT_EQ(import_cells("\xFE\xFF" "\0c\0a\0f\0\xE9\0,\x20\xAC\0\n"sv, as_text(',')), utf8);
    EXPECT_EQ(import_cells("\xEF\xBB\xBF" "caf\xC3\xA9,\xE2\x82\xAC\n", as_text(',')), utf8);
    // Not valid UTF-8: Windows-1252, 0x80 the euro sign, 0x81 kept as U+0081.
    EXPECT_EQ(import_cells("caf\xE9,\x80\x81\n", as_text(',')), "A1='caf\xC3\xA9 B1='\xE2\x82\xAC\xC2\x81 ");
    // After a UTF-8 mark a bad byte becomes U+FFFD instead.
    EXPECT_EQ(import_cells("\xEF\xBB\xBF" "a\xE9\n", as_text(',')), "A1='a\xEF\xBF\xBD ");
    // An odd last byte of UTF-16 is dropped; a lone surrogate becomes U+FFFD.
    EXPECT_EQ(import_cells("\xFF\xFE" "a\0\x00\xD8" "b\0c"sv, as_text(',')), "A1='a\xEF\xBF\xBD" "b ");
}

TEST(DelimitedImport, ConvertsValuesThroughTheInputRecogniser) {
    // Leading zeros stay text only when values are not converted.
    EXPECT_EQ(import_cells("007,TRUE\n", as_text(',')), "A1='007 B1='TRUE ");
    EXPECT_EQ(import_cells("007,TRUE\n", converted(',')), "A1=7 B1=TRUE ");
    // A decimal comma in a comma-separated file splits the number first.
    EXPECT_EQ(import_cells("1,5\n", converted(',')), "A1=1 B1=5 ");
    // Formulas are never read: a field that looks like one is its text
    // (a file from outside runs nothing, links nowhere).
    auto formulas = import_delimited_text("=A2+B2,\"=HYPERLINK(\"\"http://x\"\")\"\n", converted(','));
    ASSERT_TRUE(formulas.ok());
    EXPECT_EQ(cells_of(*formulas), "A1='=A2+B2 B1='=HYPERLINK(\"http://x\") ");
    for (std::uint32_t c = 0; c < 2; ++c) EXPECT_FALSE(formulas->sheet(0).cells.get(0, c)->formula) << c;

    auto wb = import_delimited_text("15%,2024-03-01,x\n20%,3,2024-03-02\n", converted(','));
    ASSERT_TRUE(wb.ok());
    const Sheet& sheet = wb->sheet(0);
    const auto style_at = [&](std::uint32_t r, std::uint32_t c) { return sheet.cells.get(r, c)->style; };
    const auto code_at = [&](std::uint32_t r, std::uint32_t c) {
        return std::string(wb->styles.get(style_at(r, c)).number_format());
    };
    EXPECT_EQ(cell_value_at(sheet, 0, 0).as_number(), 0.15);
    EXPECT_EQ(code_at(0, 0), std::string(*parse_cell_input("15%", DateSystem::D1900).format));
    EXPECT_EQ(code_at(0, 1), std::string(*parse_cell_input("2024-03-01", DateSystem::D1900).format));
    // One style per distinct detected code; fields without a format keep style 0.
    EXPECT_EQ(style_at(1, 0), style_at(0, 0));
    EXPECT_EQ(style_at(1, 2), style_at(0, 1));
    EXPECT_NE(style_at(0, 0), style_at(0, 1));
    EXPECT_EQ(style_at(0, 2), 0u);
    EXPECT_EQ(style_at(1, 1), 0u);

    // The 1904 flag reaches both the recogniser and the workbook.
    auto wb1904 = import_delimited_text("2024-03-01\n", DelimitedImportOptions{true, true, ',', 0});
    ASSERT_TRUE(wb1904.ok());
    EXPECT_EQ(wb1904->date_system, DateSystem::D1904);
    EXPECT_EQ(cell_value_at(wb1904->sheet(0), 0, 0).as_number(),
              parse_cell_input("2024-03-01", DateSystem::D1904).value.as_number());
}

TEST(DelimitedImport, QuoteOptionAndTheOnlyRefusal) {
    EXPECT_EQ(import_cells("'a;b';c\n", DelimitedImportOptions{false, false, ';', '\''}), "A1='a;b B1='c ");
    auto same = import_delimited_text("a,b", DelimitedImportOptions{false, false, '"', 0});
    ASSERT_FALSE(same.ok());
    EXPECT_EQ(same.error().kind, formats::xlsx::FileErrorKind::Invalid);
    EXPECT_EQ(same.error().cause, "the delimiter and quote character must differ");
    // Detection that falls back to the comma when the comma is the quote is refused the same way.
    EXPECT_FALSE(import_delimited_text("a,b\n", DelimitedImportOptions{false, false, 0, ','}).ok());
}

TEST(DelimitedImport, CutsAtTheSheetEdges) {
    // 16,385 fields: the last is dropped.
    std::string wide;
    for (int i = 0; i < 16'385; ++i) wide += "x,";
    wide.back() = '\n';
    DelimitedImportCuts wide_cuts;
    auto wb = import_delimited_text(wide, as_text(','), &wide_cuts);
    ASSERT_TRUE(wb.ok());
    EXPECT_EQ(sheet_used_range(wb->sheet(0))->end.col, kLastCol);
    EXPECT_TRUE(wide_cuts.columns_dropped);
    EXPECT_FALSE(wide_cuts.rows_dropped);

    // 1,048,577 records: the last one is dropped, and the reader says so.
    std::string tall;
    tall.reserve(2 * 1'048'577);
    for (int i = 0; i < 1'048'576; ++i) tall += "a\n";
    DelimitedImportCuts full_cuts;
    ASSERT_TRUE(import_delimited_text(tall, as_text(','), &full_cuts).ok());
    EXPECT_FALSE(full_cuts.rows_dropped);  // exactly full: nothing left out
    tall += "b\n";
    DelimitedImportCuts tall_cuts;
    auto tall_wb = import_delimited_text(tall, as_text(','), &tall_cuts);
    ASSERT_TRUE(tall_wb.ok());
    EXPECT_EQ(sheet_used_range(tall_wb->sheet(0))->end.row, kLastRow);
    EXPECT_EQ(cell_value_at(tall_wb->sheet(0), kLastRow, 0).as_text(), "a");
    EXPECT_TRUE(tall_cuts.rows_dropped);
    EXPECT_EQ(delimited_import_warnings(tall_cuts),
              std::vector<std::string>{"The file has more rows than a sheet holds (1,048,576); the rows past it were left out."});
    // A last line holding only delimiters is a row that stores nothing.
    EXPECT_EQ(import_cells("a\n,,\n", as_text(',')), "A1='a ");
}

// A field longer than a cell holds is cut to 32,767 characters (UTF-16 code
// units: a character above U+FFFF counts two and is never split), quoted or
// not, and counted for the reader's warning.
TEST(DelimitedImport, CutsFieldsLongerThanACellHolds) {
    const std::string huge(5'000'000, 'x');
    const std::string astral = std::string(32'766, 'y') + "\xF0\x9F\x98\x80" + "z";  // 32,769 units
    const std::string exact(32'767, 'w');
    const std::string bytes = huge + ",\"" + astral + "\"," + exact + "\n";
    DelimitedImportCuts cuts;
    auto wb = import_delimited_text(bytes, as_text(','), &cuts);
    ASSERT_TRUE(wb.ok());
    EXPECT_EQ(cell_value_at(wb->sheet(0), 0, 0).as_text(), std::string(32'767, 'x'));
    EXPECT_EQ(cell_value_at(wb->sheet(0), 0, 1).as_text(), std::string(32'766, 'y'));
    EXPECT_EQ(cell_value_at(wb->sheet(0), 0, 2).as_text(), exact);
    EXPECT_EQ(cuts.long_fields, 2u);
    EXPECT_EQ(delimited_import_warnings(cuts),
              std::vector<std::string>{"2 cells held more than 32,767 characters; each was cut to 32,767."});
}

}  // namespace
}  // namespace kg::sheet::io::delimited_import_test
