/*
 * Checks how cell references and the defined names that carry a chart's link are turned from text
 * into values and back. Ranges hold a sheet and zero-based, inclusive corners in the order first
 * row, first column, last row, last column, so $B$2:$E$9 is 1, 1, 8, 4. The first tests cover
 * parsing, refusals and writing of references. The later ones build on them, picking a link's
 * range and orientation out of a workbook's list of names and wording each failure for the user.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/excel-link/a1_refs.h"
#include "src-pptx-com-addin/excel-link/link_names.h"

namespace kg::addin::excel {
namespace {

TEST(A1Refs, Cells) {
    // Dollar signs are ignored, even a trailing one, and outer spaces are trimmed; a space inside,
    // as in "A 1" below, is refused.
    for (const char* text : {"$A$1", "a1", "A$1", "$A1", "A1$", "  A1 "}) {
        auto cell = parse_a1_cell(text);
        ASSERT_TRUE(cell) << text;
        EXPECT_EQ(*cell, (A1Cell{0, 0})) << text;
    }
    // Rows count from 1, so A0 is refused; A1048577 and XFE1 each lie one past the sheet's last
    // row and column.
    for (const char* text : {"1A", "A", "1", "A0", "A1048577", "XFE1", "AAAA1", "A 1", "", "A1:B2", "A99999999999"})
        EXPECT_FALSE(parse_a1_cell(text)) << text;
    // XFD is 24 × 676 + 6 × 26 + 4 = 16384, hence zero-based column 16383.
    EXPECT_EQ(parse_a1_cell("XFD1048576"), (A1Cell{1048575, 16383}));
}

TEST(A1Refs, RefersToTexts) {
    const SheetRange want{"Sheet1", 0, 0, 4, 2};
    // Corners given in reverse, as in C5:A1, come back in order, so equal ranges compare equal.
    for (const char* text : {"=Sheet1!$A$1:$C$5", "Sheet1!A1:C5", "==  Sheet1!C5:A1"}) {
        auto r = parse_refers_to(text);
        ASSERT_TRUE(r) << text;
        EXPECT_EQ(*r, want) << text;
    }
    EXPECT_EQ(parse_refers_to("='My ''Q'' Sheet'!$A$1")->sheet, "My 'Q' Sheet");
    // #REF! counts as deleted wherever it stands, even inside a quoted sheet name.
    for (const char* text : {"=Sheet1!#REF!", "=#REF!$A$1", "='a#REF!b'!A1"})
        EXPECT_EQ(parse_refers_to(text).error().kind, RefersToError::Kind::Deleted) << text;
    for (const char* text : {" =Sheet1!A1,Sheet1!B2", "=Sheet1!A:A", "='Sheet1!A1", "='Sheet1'", "=A1", "=!A1", "=''!A1"}) {
        auto r = parse_refers_to(text);
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error().kind, RefersToError::Kind::Invalid) << text;
        // The error keeps the input untouched, including its leading space and equals sign.
        EXPECT_EQ(r.error().text, text);
    }
}

TEST(A1Refs, WrittenForms) {
    struct Case { std::uint32_t column; const char* letters; };
    // The letters have no zero digit: two-letter names start at 26, and three-letter ones at 26 +
    // 676 = 702.
    for (const Case& c : {Case{0, "A"}, Case{25, "Z"}, Case{26, "AA"}, Case{701, "ZZ"}, Case{702, "AAA"}, Case{16383, "XFD"}})
        EXPECT_EQ(a1_column_letters(c.column), c.letters);
    for (const char* plain : {"Sales_2024", "Q1.Data", "Umsätze", "A1", "R1C1"}) EXPECT_EQ(quote_link_sheet_name(plain), plain);
    EXPECT_EQ(quote_link_sheet_name("2024"), "'2024'");
    EXPECT_EQ(quote_link_sheet_name("Q1 Sales"), "'Q1 Sales'");
    EXPECT_EQ(quote_link_sheet_name("Profit&Loss"), "'Profit&Loss'");
    EXPECT_EQ(quote_link_sheet_name("it's"), "'it''s'");
    EXPECT_EQ(quote_link_sheet_name(""), "''");
    const SheetRange range{"Q1 Sales", 1, 1, 8, 4};
    EXPECT_EQ(absolute_a1_range(range), "$B$2:$E$9");
    // The display form drops the quotes and dollar signs; the form stored in a name, checked next,
    // keeps both.
    EXPECT_EQ(range_display_text(range), "Q1 Sales!B2:E9");
    EXPECT_EQ(range_refers_to(range), "='Q1 Sales'!$B$2:$E$9");
    // A single cell is written without a colon, while one row or one column keeps both corners.
    EXPECT_EQ(range_refers_to(SheetRange{"Data", 3, 2, 3, 2}), "=Data!$C$4");
    EXPECT_EQ(absolute_a1_range(SheetRange{"Data", 2, 3, 2, 5}), "$D$3:$F$3");  // one row
    EXPECT_EQ(absolute_a1_range(SheetRange{"Data", 2, 3, 9, 3}), "$D$3:$D$10");  // one column
    // What is written reads back, also for awkward sheet names and ranges of one row or column.
    for (const char* sheet : {"Q1 Sales", "it's", "a,b", "x!y", "2024", "Data"}) {
        // The comma in "a,b" and the mark in "x!y" must be read as part of the quoted sheet name,
        // not as separators.
        for (const SheetRange& r : {SheetRange{sheet, 2, 3, 9, 5}, SheetRange{sheet, 2, 3, 2, 5}, SheetRange{sheet, 2, 3, 9, 3}}) {
            auto back = parse_refers_to(range_refers_to(r));
            ASSERT_TRUE(back) << sheet;
            EXPECT_EQ(*back, r) << sheet << " " << absolute_a1_range(r);
        }
    }
}

TEST(LinkNames, RecognisesNamesAndValues) {
    // A sheet-scoped name carries its sheet in front, which is stripped before the prefix is
    // matched.
    EXPECT_EQ(link_id_from_name("Sheet1!_kgLink_kgx_0a1b2c3d4e"), "kgx_0a1b2c3d4e");
    // An empty id, another letter case and a prefix that isn't at the start are all refused.
    for (const char* name : {"_kgLink_", "_KGLINK_x", "x_kgLink_y"}) EXPECT_FALSE(link_id_from_name(name)) << name;
    EXPECT_EQ(parse_orientation_value("=\"columns\""), LinkOrientation::Columns);
    EXPECT_EQ(parse_orientation_value("=columns"), LinkOrientation::Columns);
    EXPECT_EQ(parse_orientation_value("\"\"columns\"\""), LinkOrientation::Columns);
    EXPECT_EQ(parse_orientation_value("\"rows\""), LinkOrientation::Rows);
    EXPECT_FALSE(parse_orientation_value("=\"Columns\""));
    EXPECT_EQ(parse_quoted_formula_value("  = \"abc\" "), "abc");
    // Doubled quotes inside the value stay doubled.
    EXPECT_EQ(parse_quoted_formula_value("=\"a\"\"b\""), "a\"\"b");
    EXPECT_FALSE(parse_quoted_formula_value("=\"\""));
    EXPECT_EQ(quoted_formula_value("rows"), "=\"rows\"");
}

TEST(LinkNames, FindsALinkAmongAFilesNames) {
    // Id "a" occurs twice; the deleted workbook-level name must not hide the usable sheet-level
    // one.
    const DefinedNames names = {{"Other", "=Sheet1!A1"},
                                {"Sheet1!_kgLink_a", "=Sheet1!$B$2:$C$4"},
                                {"_kgLink_a", "=#REF!"},
                                {"_kgLink_gone", "=#REF!"},
                                {"_kgLink_col", "=Sheet1!A:A"},
                                {"_kgOrient_a", "=\"columns\""}};
    auto found = find_link_range_in_file(names, "a");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (SheetRange{"Sheet1", 1, 1, 3, 2}));
    EXPECT_EQ(file_link_orientation(names, "a"), LinkOrientation::Columns);
    // Without an orientation name the result is empty, not a default.
    EXPECT_FALSE(file_link_orientation(names, "gone"));
    struct Case { const char* id; const char* text; };
    // "gone" has a #REF! name, "col" a name whose whole-column text doesn't parse as a range, and
    // "none" no name at all.
    for (const Case& c : {Case{"gone", "The linked range in Book1.xlsx was deleted."},
                          Case{"col", "The link in Book1.xlsx no longer points at a range."},
                          Case{"none", "Book1.xlsx no longer holds this chart's link (it was removed in Excel, or this is another file)."}}) {
        auto r = find_link_range_in_file(names, c.id);
        ASSERT_FALSE(r) << c.id;
        EXPECT_EQ(link_source_error_text(r.error(), "Book1.xlsx"), c.text);
    }
    EXPECT_EQ(link_source_error_text({LinkSourceError::Kind::NotFound, {}}, "B.xlsx"), "Can't find B.xlsx.");
    EXPECT_EQ(link_source_error_text({LinkSourceError::Kind::ReadFailed, "bad zip"}, "B.xlsx"), "Can't read B.xlsx: bad zip");
}

}  // namespace
}  // namespace kg::addin::excel
