// Opening a file's bytes picks the reader by content first and extension
// second; saving picks the format by the path's extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>

#include "base/test_files.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/lib/cmd_error.h"
#include "components/engine/io/xlsx/table_part.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/cfb/tests/compound_fixture.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/tests/encryption_fixture.h"

namespace kg::sheet::io {
namespace {

using formats::xlsx::FileKind;
using R = WorkbookReader;

Workbook book_with(const std::string& a1) {
    Workbook wb = new_workbook();
    set_cell_at(*wb.sheet_mut(0), 0, 0, Cell{Value::text(a1), nullptr, 0});
    return wb;
}

std::string xlsx_bytes(const std::string& a1) {
    return *write_xlsx_workbook(book_with(a1), formats::xlsx::WorkbookKind::Workbook);
}

std::string json_bytes(const std::string& a1) { return *write_workbook_json(book_with(a1)); }

std::string shown(const Workbook& wb, std::uint32_t row, std::uint32_t col) {
    const Value v = cell_value_at(wb.sheet(0), row, col);
    if (v.is_number()) return "#" + std::to_string(v.as_number());
    return v.is_text() ? std::string(v.as_text()) : std::string();
}

TEST(IoWorkbookOpen, ReaderByContentThenExtension) {
    const auto K = [](const char* name) { return file_kind_from_extension(name); };
    const struct {
        FileKind content;
        const char* name;
        R reader;
    } cases[] = {
        {FileKind::Xlsx, "data.json", R::Xlsx},      {FileKind::Xlsx, "data.csv", R::Xlsx},
        {FileKind::Xlsb, "a.xlsx", R::Xlsb},         {FileKind::Ods, "a.csv", R::Ods},
        {FileKind::LegacyBinary, "a.json", R::Legacy}, {FileKind::Text, "a.xlsb", R::Xlsb},
        {FileKind::Unknown, "a.ods", R::Ods},        {FileKind::Text, "a.json", R::Json},
        {FileKind::Encrypted, "a.zrjson", R::Json},  {FileKind::Text, "a.tsv", R::DelimitedTab},
        {FileKind::Text, "a.TXT", R::DelimitedTab},  {FileKind::Unknown, "a.tab", R::DelimitedTab},
        {FileKind::Unknown, "a.xlsx", R::Xlsx},      {FileKind::Encrypted, "a.xlsm", R::Xlsx},
        {FileKind::Text, "a.xlsx", R::DelimitedDetect}, {FileKind::Text, "a.xls", R::DelimitedDetect},
        {FileKind::Text, "a.csv", R::DelimitedDetect},  {FileKind::Unknown, "a.html", R::DelimitedDetect},
        {FileKind::Text, "noext", R::DelimitedDetect},  {FileKind::Encrypted, "a.pdf", R::DelimitedDetect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choose_workbook_reader(c.content, K(c.name)), c.reader);
    }
}

TEST(IoWorkbookOpen, SmallFilesOfEachKind) {
    const std::string legacy = formats::cfb::testing::compound({{"Workbook", std::string(600, 'x')}});
    const struct {
        std::string name;
        std::string bytes;
        std::string a1;     // the first cell, when it opens
        std::string b1;     // the second cell of the first row
        std::string sheet;  // the first sheet's name
        std::string error;  // the message, when it does not open
    } cases[] = {
        {"book.xlsx", xlsx_bytes("pkg"), "pkg", "", "Sheet1", ""},
        {"data.json", xlsx_bytes("pkg"), "pkg", "", "Sheet1", ""},  // a package under any name
        {"book.json", json_bytes("js"), "js", "", "Sheet1", ""},
        {"book.zrjson", json_bytes("js"), "js", "", "Sheet1", ""},
        {"data.xlsx", "a,b\r\n1,2\r\n", "a", "b", "data", ""},  // text saved as .xlsx
        {"semi.csv", "a;b;c\n", "a", "b", "semi", ""},
        {"report.tsv", "x,y\tz\n", "x,y", "z", "report", ""},  // split only at tabs
        {"report.txt", "x,y\tz\n", "x,y", "z", "report", ""},
        {"empty.csv", "", "", "", "empty", ""},
        {"x.json", "", "", "", "", "not a Spreadsheet editor JSON workbook: EOF while parsing a value at line 1 column 0"},
        {"old.xls", legacy, "", "", "",
         "'old.xls' is an Excel 97-2003 (.xls) workbook or another legacy binary file. Spreadsheet editor doesn't "
         "open these yet; save it as .xlsx in Excel and try again."},
        {"/some/dir/bad.xlsx", "PK\x03\x04 broken", "", "", "", "We can't open 'bad.xlsx': "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = open_workbook_file(c.name, c.bytes, std::nullopt, false);
        if (!c.error.empty()) {
            ASSERT_FALSE(opened.ok());
            EXPECT_EQ(opened.error().message.substr(0, c.error.size()), c.error);
            continue;
        }
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        EXPECT_TRUE(opened->warnings.empty());
        EXPECT_EQ(shown(opened->workbook, 0, 0), c.a1);
        EXPECT_EQ(shown(opened->workbook, 0, 1), c.b1);
        EXPECT_EQ(opened->workbook.sheet(0).name, c.sheet);
    }
}

TEST(IoWorkbookOpen, TextKeptAsTextOnRequestAndEmptyJsonSheetListGivesANewBook) {
    auto numbers = open_workbook_file("n.csv", "1,2\n", std::nullopt, false);
    auto texts = open_workbook_file("n.csv", "1,2\n", std::nullopt, true);
    ASSERT_TRUE(numbers.ok() && texts.ok());
    EXPECT_EQ(shown(numbers->workbook, 0, 0), "#1.000000");
    EXPECT_EQ(shown(texts->workbook, 0, 0), "1");

    Workbook none = new_workbook();
    none.sheets.clear();
    auto opened = open_workbook_file("e.json", *write_workbook_json(none), std::nullopt, false);
    ASSERT_TRUE(opened.ok());
    ASSERT_EQ(opened->workbook.sheet_count(), 1u);
    EXPECT_EQ(opened->workbook.sheet(0).name, "Sheet1");
}

TEST(IoWorkbookOpen, PasswordProtectedPackage) {
    const std::string locked = formats::xlsx::testing::agile_file(xlsx_bytes("secret"), "pw");
    auto without = open_workbook_file("dir/book.xlsx", locked, std::nullopt, false);
    ASSERT_FALSE(without.ok());
    // The window asks for the password by this code, not by the words.
    EXPECT_EQ(without.error().code, kPasswordProtectedCode);
    EXPECT_EQ(without.error().message, "'book.xlsx' is password-protected. Enter its password to open it.");

    auto wrong = open_workbook_file("book.xlsx", locked, std::string(""), false);  // empty counts as given
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().message, "The password is incorrect. Check that Caps Lock is off and try again.");

    auto right = open_workbook_file("book.xlsx", locked, std::string("pw"), false);
    ASSERT_TRUE(right.ok()) << right.error().message;
    EXPECT_TRUE(right->encrypted);
    ASSERT_FALSE(right->warnings.empty());
    EXPECT_EQ(right->warnings.front(), kPasswordRemovedNotice);
    EXPECT_EQ(shown(right->workbook, 0, 0), "secret");

    // Excel's default password: opened without asking, as Excel and Calc
    // open it, with no password to remove; both encryption kinds.
    for (const std::string& write_protected :
         {formats::xlsx::testing::agile_file(xlsx_bytes("open"), kExcelDefaultPassword),
          formats::xlsx::testing::standard_file(xlsx_bytes("open"), kExcelDefaultPassword)}) {
        auto opened = open_workbook_file("book.xlsx", write_protected, std::nullopt, false);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        EXPECT_FALSE(opened->encrypted);
        EXPECT_TRUE(opened->warnings.empty());
        EXPECT_EQ(shown(opened->workbook, 0, 0), "open");
    }

    const std::string nested = formats::xlsx::testing::agile_file(locked, "pw");
    auto twice = open_workbook_file("book.xlsx", nested, std::string("pw"), false);
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error().message,
              "We can't open 'book.xlsx': the encrypted file is damaged (it holds another encrypted file).");
}

TEST(IoWorkbookOpen, SheetNamedAfterTheFileStem) {
    const struct {
        const char* name;
        const char* sheet;
    } cases[] = {
        {"Sales [Q1].csv", "Sales Q1"},
        {"/tmp/a:b*c?.csv", "abc"},
        {"History.csv", "Sheet1"},
        {"hISTORY.tsv", "Sheet1"},
        {"'''.csv", "Sheet1"},
        {"'quoted'.csv", "quoted"},
        {"0123456789012345678901234567890123456789.csv", "0123456789012345678901234567890"},
        {"ééééééééééééééééééééééééééééééééééé.csv", "ééééééééééééééééééééééééééééééé"},  // 31 characters, not bytes
        {"\xff\xfe.csv", "Sheet1"},
        {".csv", "Sheet1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb = new_workbook();
        name_sheet_from_file_stem(wb, c.name);
        EXPECT_EQ(wb.sheet(0).name, c.sheet);
    }
}

TEST(IoWorkbookOpen, RowsRefittedButTallerStoredHeightsKept) {
    Workbook wb = new_workbook();
    Style wrapped;
    wrapped.align.wrap = true;
    const std::uint32_t wrap_id = wb.styles.intern(wrapped);
    Sheet& sheet = *wb.sheet_mut(0);
    set_cell_at(sheet, 0, 0, Cell{Value::text("short"), nullptr, 0});
    sheet.rows[0].size = 30.0f;  // taller than its content needs: kept
    set_cell_at(sheet, 1, 0, Cell{Value::text("one\ntwo\nthree\nfour"), nullptr, wrap_id});
    sheet.rows[1].size = 15.0f;  // too short for four wrapped lines: grows
    sheet.rows[5].size = 12.0f;  // no cells: left alone
    refit_rows_after_open(wb);
    EXPECT_EQ(wb.sheet(0).rows.at(0).size, 30.0f);
    ASSERT_TRUE(wb.sheet(0).rows.at(1).size.has_value());
    EXPECT_GT(*wb.sheet(0).rows.at(1).size, 45.0f);
    EXPECT_EQ(wb.sheet(0).rows.at(5).size, 12.0f);
}

std::string zip_part(const std::string& zip, const std::string& name) {
    auto entries = formats::opc::read_zip(zip);
    if (!entries.ok()) return "";
    for (const auto& e : *entries)
        if (e.name == name) return e.data;
    return "";
}

// A JSON book may hold a sheet filter over part of a table and the cells
// beside it, which a package cannot keep: it is dropped at the open with a
// warning, the table keeping its own filter, and the package written has no
// sheet filter over the table. The table's own filter (the sheet's filter
// over the table's columns only) opens as it was.
TEST(IoWorkbookOpen, SheetFilterBesideATableIsDroppedWithAWarning) {
    const auto book = [](const char* filter_range) {
        Workbook wb = new_workbook();
        Sheet& s = *wb.sheet_mut(0);
        s.name = "Data";
        Table t;
        t.id = 1;
        t.name = "Sales";
        t.range = *parse_range_ref("B2:C5");
        t.columns = {TableColumn{"Region", {}, {}, {}, {}, {}}, TableColumn{"Amount", {}, {}, {}, {}, {}}};
        t.filter = {{0, FilterValues{{"East"}}}};
        s.tables.push_back(t);
        s.autofilter = AutoFilter{*parse_range_ref(filter_range), {{0, FilterValues{{"West"}}}}};
        return *write_workbook_json(wb);
    };

    auto beside = open_workbook_file("book.json", book("A2:D5"), std::nullopt, false);
    ASSERT_TRUE(beside.ok()) << beside.error().message;
    EXPECT_EQ(beside->warnings, (std::vector<std::string>{
                                    "The filter over A2:D5 on sheet 'Data' covers part of a table and the cells beside "
                                    "it, which a workbook can't keep; it was removed and the table keeps its own filter."}));
    const Sheet& sheet = beside->workbook.sheet(0);
    EXPECT_FALSE(sheet.autofilter);
    ASSERT_EQ(sheet.tables.size(), 1u);
    EXPECT_EQ(sheet.tables[0].filter, (std::vector<FilterColumn>{{0, FilterValues{{"East"}}}}));
    const std::string package = *save_workbook_as(beside->workbook, "book.xlsx");
    EXPECT_EQ(zip_part(package, "xl/worksheets/sheet1.xml").find("<autoFilter"), std::string::npos);
    EXPECT_EQ(zip_part(package, "xl/workbook.xml").find("_FilterDatabase"), std::string::npos);
    EXPECT_NE(zip_part(package, "xl/tables/table1.xml").find("<filter val=\"East\"/>"), std::string::npos);

    auto own = open_workbook_file("book.json", book("B2:C5"), std::nullopt, false);
    ASSERT_TRUE(own.ok()) << own.error().message;
    EXPECT_TRUE(own->warnings.empty());
    ASSERT_TRUE(own->workbook.sheet(0).autofilter);
    EXPECT_EQ(range_ref_to_a1(own->workbook.sheet(0).autofilter->range), "B2:C5");
}

// A JSON book's tables open as a package saves them, so a saved copy opens
// with the same tables: a column list narrower than the range completed
// from the header cells, one wider cut to it, a name no table may carry
// cleaned, the sheet's slicer following its table.
TEST(IoWorkbookOpen, JsonTablesOpenAsAPackageSavesThem) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const std::pair<std::uint32_t, const char*> headers[] = {{0, "Region"}, {1, "Amount"}, {3, "Kept"}};
    for (const auto& [col, text] : headers) set_cell_at(s, 0, col, Cell{Value::text(text), nullptr, 0});
    Table narrow;
    narrow.id = 1;
    narrow.name = "(ales";
    narrow.range = *parse_range_ref("A1:B5");
    narrow.columns = {TableColumn{"Region", {}, {}, {}, {}, {}}};
    Table wide;
    wide.id = 2;
    wide.name = "Wide";
    wide.range = *parse_range_ref("D1:D5");
    wide.columns = {TableColumn{"Kept", {}, {}, {}, {}, {}}, TableColumn{"Past", {}, {}, {}, {}, {}}};
    s.tables = {narrow, wide};
    Slicer slicer;
    slicer.table = "(ales";
    slicer.column = "Region";
    s.slicers.push_back(slicer);

    auto opened = open_workbook_file("book.json", *write_workbook_json(wb), std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    auto saved = save_workbook_as(opened->workbook, "book.xlsx");
    ASSERT_TRUE(saved.ok());
    auto reopened = open_workbook_file("book.xlsx", *saved, std::nullopt, false);
    ASSERT_TRUE(reopened.ok()) << reopened.error().message;
    for (const Workbook* book : {&opened->workbook, &reopened->workbook}) {
        const Sheet& sheet = book->sheet(0);
        ASSERT_EQ(sheet.tables.size(), 2u);
        EXPECT_EQ(sheet.tables[0].name, "_ales");
        ASSERT_EQ(sheet.tables[0].columns.size(), 2u);
        EXPECT_EQ(sheet.tables[0].columns[1].name, "Amount");
        ASSERT_EQ(sheet.tables[1].columns.size(), 1u);
        EXPECT_EQ(sheet.tables[1].columns[0].name, "Kept");
        ASSERT_EQ(sheet.slicers.size(), 1u);
        EXPECT_EQ(sheet.slicers[0].table, "_ales");
        EXPECT_EQ(sheet.slicers[0].column, "Region");
    }
}

// The JSON book's tables keep to the same 65536 columns in all as a
// package's: the fifth table as wide as the sheet is left out with a
// warning; the slicers of the others still name theirs.
TEST(IoWorkbookOpen, JsonTablesPastTheReadsColumnsAreLeftOut) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t i = 0; i < 5; ++i) {
        Table wide;
        wide.id = i + 1;
        wide.name = "Wide " + std::to_string(i + 1);
        wide.range = RangeRef{{2 * i, 0}, {2 * i + 1, 16383}};
        s.tables.push_back(wide);
        Slicer slicer;
        slicer.table = wide.name;
        slicer.column = "Column1";
        s.slicers.push_back(slicer);
    }
    auto opened = open_workbook_file("book.json", *write_workbook_json(wb), std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    const Sheet& sheet = opened->workbook.sheet(0);
    ASSERT_EQ(sheet.tables.size(), 4u);
    EXPECT_EQ(sheet.tables[3].name, "Wide_4");
    EXPECT_EQ(sheet.slicers[3].table, "Wide_4");
    EXPECT_EQ(sheet.slicers[4].table, "Wide 5");
    EXPECT_NE(std::find(opened->warnings.begin(), opened->warnings.end(), kTablesPastColumnLimit), opened->warnings.end());
}

// Table names are the workbook's, not a sheet's: a later table whose name
// (as the format holds it) an earlier sheet's table has takes the unique
// form of it, from a JSON book and from a package the per-sheet writer
// saved alike, the slicer on it following; a save and open keeps them.
TEST(IoWorkbookOpen, TableNamesAreUniqueInTheWorkbook) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    for (std::uint32_t i = 0; i < 2; ++i) {
        Sheet& s = *wb.sheet_mut(i);
        set_cell_at(s, 0, 0, Cell{Value::text("Region"), nullptr, 0});
        set_cell_at(s, 0, 2, Cell{Value::text("Region"), nullptr, 0});
        for (std::uint32_t r = 1; r < 3; ++r) {
            set_cell_at(s, r, 0, Cell{Value::text(r == 1 ? "East" : "West"), nullptr, 0});
            set_cell_at(s, r, 2, Cell{Value::text("North"), nullptr, 0});
        }
        Table data;
        data.id = 2 * i + 1;
        data.name = i == 0 ? "Data" : "DATA";
        data.range = *parse_range_ref("A1:A3");
        data.columns = {TableColumn{"Region", {}, {}, {}, {}, {}}};
        Table cleaned = data;
        cleaned.id = 2 * i + 2;
        cleaned.name = i == 0 ? "(a" : "_a";  // both "_a" in a file
        cleaned.range = *parse_range_ref("C1:C3");
        s.tables = {data, cleaned};
    }
    Slicer slicer;
    slicer.table = "DATA";
    slicer.column = "Region";
    slicer.anchor = Anchor{CellRef{0, 4}, 0, 0, 144, 180, AnchorMode::MoveAndSize};
    wb.sheet_mut(1)->slicers.push_back(slicer);
    const std::pair<const char*, std::string> files[] = {{"book.json", *write_workbook_json(wb)},
                                                         {"book.xlsx", *save_workbook_as(wb, "book.xlsx")}};
    for (const auto& [path, bytes] : files) {
        SCOPED_TRACE(path);
        auto opened = open_workbook_file(path, bytes, std::nullopt, false);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        auto saved = save_workbook_as(opened->workbook, "again.xlsx");
        ASSERT_TRUE(saved.ok());
        auto reopened = open_workbook_file("again.xlsx", *saved, std::nullopt, false);
        ASSERT_TRUE(reopened.ok()) << reopened.error().message;
        for (const Workbook* book : {&opened->workbook, &reopened->workbook}) {
            std::vector<std::string> names;
            for (std::size_t i = 0; i < book->sheet_count(); ++i)
                for (const Table& t : book->sheet(i).tables) names.push_back(t.name);
            EXPECT_EQ(names, (std::vector<std::string>{"Data", "_a", "DATA2", "_a2"}));
            ASSERT_EQ(book->sheet(1).slicers.size(), 1u);
            EXPECT_EQ(book->sheet(1).slicers[0].table, "DATA2");
        }
    }
}

// Sheet "Data" with a table "Base" (id 9) over A1:A3 and two objects of one
// kind both given the id 7 (by `add`), as a file edited by hand may have.
std::string json_with_two_of_id_7(const std::function<void(Sheet&)>& add) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.name = "Data";
    for (std::uint32_t r = 0; r < 3; ++r) set_cell_at(s, r, 0, Cell{Value::text(r == 0 ? "Region" : "East"), nullptr, 0});
    Table base;
    base.id = 9;
    base.name = "Base";
    base.range = *parse_range_ref("A1:A3");
    base.columns = {TableColumn{"Region", {}, {}, {}, {}, {}}};
    s.tables.push_back(base);
    add(s);
    return *write_workbook_json(wb);
}

// A later object of a kind whose id an earlier one has takes the next id
// of the workbook (past every drawing object's, PivotTables' too), with a
// warning: a command by id then finds one object, the first as before.
// What is saved then opens as it was, without a warning.
TEST(IoWorkbookOpen, JsonObjectsOfOneIdAreGivenIdsOfTheirOwn) {
    const auto twice = [](auto& list, auto object, const char* second_name = nullptr) {
        object.id = 7;
        list.push_back(object);
        if constexpr (requires { object.name; })
            if (second_name != nullptr) object.name = second_name;
        list.push_back(object);
    };
    struct Case {
        const char* kind;
        std::function<void(Sheet&)> add;
        std::function<std::vector<std::uint32_t>(const Sheet&)> ids;
    };
    const auto ids_of = [](const auto& list) {
        std::vector<std::uint32_t> out;
        for (const auto& o : list) out.push_back(o.id);
        return out;
    };
    const Case cases[] = {
        {"chart", [&](Sheet& s) { twice(s.charts, Chart{}); }, [&](const Sheet& s) { return ids_of(s.charts); }},
        {"picture", [&](Sheet& s) { twice(s.images, Image{}); }, [&](const Sheet& s) { return ids_of(s.images); }},
        {"shape", [&](Sheet& s) { twice(s.shapes, Shape{}); }, [&](const Sheet& s) { return ids_of(s.shapes); }},
        {"table",
         [&](Sheet& s) {
             Table t;
             t.name = "First";
             t.range = *parse_range_ref("C1:C3");
             twice(s.tables, t, "Second");
             s.tables.back().range = *parse_range_ref("E1:E3");
         },
         [&](const Sheet& s) { return ids_of(s.tables); }},
        {"slicer",
         [&](Sheet& s) {
             Slicer slicer;
             slicer.table = "Base";
             slicer.column = "Region";
             twice(s.slicers, slicer);
         },
         [&](const Sheet& s) { return ids_of(s.slicers); }},
        {"PivotTable",
         [&](Sheet& s) {
             PivotTable p = new_pivot_table();
             p.name = "First";
             p.source = "Data!A1:A3";
             twice(s.pivots, p, "Second");
         },
         [&](const Sheet& s) { return ids_of(s.pivots); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto opened = open_workbook_file("book.json", json_with_two_of_id_7(c.add), std::nullopt, false);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        const Sheet& sheet = opened->workbook.sheet(0);
        const std::vector<std::uint32_t> ids = c.ids(sheet);
        EXPECT_EQ(std::vector<std::uint32_t>(ids.end() - 2, ids.end()), (std::vector<std::uint32_t>{7, 10}));
        EXPECT_EQ(sheet.tables[0].id, 9u);  // another kind's, and no duplicate
        EXPECT_EQ(opened->warnings, (std::vector<std::string>{std::string(c.kind) + " 7 on sheet \"Data\" was given the id "
                                                                                   "10: an earlier " + c.kind +
                                                               " has its id"}));
        const std::string saved = *write_workbook_json(opened->workbook);
        auto again = open_workbook_file("book.json", saved, std::nullopt, false);
        ASSERT_TRUE(again.ok()) << again.error().message;
        EXPECT_TRUE(again->warnings.empty());
        EXPECT_EQ(*write_workbook_json(again->workbook), saved);
    }
}

// A sheet's stacking order names its own objects: a chart renumbered
// because one on an earlier sheet has its id keeps its place in the
// order; where the earlier one is on the same sheet, the order goes on
// naming that one. Ids of one kind on two sheets are one series.
TEST(IoWorkbookOpen, RenumberedObjectsKeepTheirPlaceInTheStackingOrder) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Other"));
    Chart chart;
    chart.id = 7;
    Shape shape;
    shape.id = 3;
    wb.sheet_mut(0)->charts = {chart, chart};
    wb.sheet_mut(0)->shapes = {shape};
    wb.sheet_mut(0)->stacking = {{DrawingKind::Chart, 7}, {DrawingKind::Shape, 3}};
    wb.sheet_mut(1)->charts = {chart};
    wb.sheet_mut(1)->shapes = {shape};
    wb.sheet_mut(1)->stacking = {{DrawingKind::Chart, 7}, {DrawingKind::Shape, 3}};
    auto opened = open_workbook_file("book.json", *write_workbook_json(wb), std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    const Workbook& book = opened->workbook;
    EXPECT_EQ(book.sheet(0).charts[0].id, 7u);
    EXPECT_EQ(book.sheet(0).charts[1].id, 8u);
    EXPECT_EQ(book.sheet(1).charts[0].id, 9u);
    EXPECT_EQ(book.sheet(0).stacking, (std::vector<DrawingRef>{{DrawingKind::Chart, 7}, {DrawingKind::Shape, 3}}));
    EXPECT_EQ(book.sheet(1).stacking, (std::vector<DrawingRef>{{DrawingKind::Chart, 9}, {DrawingKind::Shape, 10}}));
    // The shapes 3 of two sheets are two shapes of one id too.
    EXPECT_EQ(book.sheet(1).shapes[0].id, 10u);
    EXPECT_EQ(opened->warnings,
              (std::vector<std::string>{
                  "chart 7 on sheet \"Sheet1\" was given the id 8: an earlier chart has its id; the workbook had 2 "
                  "such charts in all, each given a new id",
                  "shape 3 on sheet \"Other\" was given the id 10: an earlier shape has its id"}));
}

// Tables of two sheets with one id and one name, each with a slicer: the
// later table gets an id and a name of its own and its slicer follows it.
// A package holds table ids unique in the workbook (Calc drops one of two
// tables that share an id), each slicer's cache naming its own table.
TEST(IoWorkbookOpen, TablesOfTwoSheetsSharingAnIdKeepTheirSlicers) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Other"));
    for (std::size_t i = 0; i < 2; ++i) {
        Sheet& s = *wb.sheet_mut(i);
        for (std::uint32_t r = 0; r < 3; ++r)
            set_cell_at(s, r, 0, Cell{Value::text(r == 0 ? (i == 0 ? "Region" : "City") : "East"), nullptr, 0});
        Table t;
        t.id = 1;
        t.name = "Sales";
        t.range = *parse_range_ref("A1:A3");
        t.columns = {TableColumn{i == 0 ? "Region" : "City", {}, {}, {}, {}, {}}};
        s.tables = {t};
        Slicer slicer;
        slicer.id = static_cast<std::uint32_t>(2 + i);
        slicer.table = "Sales";
        slicer.column = t.columns[0].name;
        s.slicers = {slicer};
    }
    auto opened = open_workbook_file("book.json", *write_workbook_json(wb), std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    const Workbook& book = opened->workbook;
    EXPECT_EQ(book.sheet(0).tables[0].id, 1u);
    EXPECT_EQ(book.sheet(1).tables[0].id, 4u);
    EXPECT_EQ(book.sheet(1).tables[0].name, "Sales2");
    EXPECT_EQ(book.sheet(1).slicers[0].table, "Sales2");
    EXPECT_EQ(opened->warnings,
              (std::vector<std::string>{"table 1 on sheet \"Other\" was given the id 4: an earlier table has its id",
                                        "table \"Sales\" on sheet \"Other\" was renamed \"Sales2\": an earlier table has its name"}));

    auto bytes = write_xlsx_workbook(book);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    const auto entries = formats::opc::read_zip(*bytes);
    ASSERT_TRUE(entries);
    std::map<std::string, std::string> ids;  // part -> the table id it has or names
    for (const auto& e : *entries) {
        const bool table = e.name.starts_with("xl/tables/"), cache = e.name.starts_with("xl/slicerCaches/");
        if (!table && !cache) continue;
        const std::string key = table ? "\" id=\"" : "tableId=\"";
        const auto at = e.data.find(key);
        ids[e.name] = at == std::string::npos ? "" : e.data.substr(at + key.size(), e.data.find('"', at + key.size()) - at - key.size());
    }
    EXPECT_EQ(ids, (std::map<std::string, std::string>{{"xl/tables/table1.xml", "1"},
                                                       {"xl/tables/table2.xml", "2"},
                                                       {"xl/slicerCaches/slicerCache1.xml", "1"},
                                                       {"xl/slicerCaches/slicerCache2.xml", "2"}}));
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << read.error().cause;
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(read->workbook.sheet(i).slicers.size(), 1u);
        EXPECT_EQ(read->workbook.sheet(i).slicers[0].table, book.sheet(i).tables[0].name);
        EXPECT_EQ(read->workbook.sheet(i).slicers[0].column, book.sheet(i).slicers[0].column);
    }
}

// Ids at the top of the range: the series has run out, so a later object
// takes the lowest id no object has.
TEST(IoWorkbookOpen, RenumberingPastTheLastIdTakesTheLowestFreeOne) {
    Workbook wb = new_workbook();
    Shape top;
    top.id = UINT32_MAX;
    Shape one;
    one.id = 1;
    wb.sheet_mut(0)->shapes = {top, one, top, top};
    auto opened = open_workbook_file("book.json", *write_workbook_json(wb), std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    std::vector<std::uint32_t> ids;
    for (const Shape& s : opened->workbook.sheet(0).shapes) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{UINT32_MAX, 1, 2, 3}));
}

// Sheets of one name: formulas and commands naming it mean the first,
// which keeps it; a later one is renamed as a package's would be, with a
// warning, so that the book can be saved as a package.
TEST(IoWorkbookOpen, JsonSheetsOfOneNameAreRenamed) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->name = "Data";
    for (const char* name : {"data", "Data (2)", "Other"}) wb.push_sheet(new_sheet(name));
    auto opened = open_workbook_file("book.json", *write_workbook_json(wb), std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    std::vector<std::string> names;
    for (const SharedSheet& sheet : opened->workbook.sheets) names.push_back(sheet->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "data (2)", "Data (2) (2)", "Other"}));
    EXPECT_EQ(opened->warnings, (std::vector<std::string>{
                                    "sheet \"data\" was renamed \"data (2)\": another sheet has that name",
                                    "sheet \"Data (2)\" was renamed \"Data (2) (2)\": another sheet has that name"}));
    EXPECT_TRUE(save_workbook_as(opened->workbook, "book.xlsx").ok());
}

// Two PivotTables of one name on one sheet: the later takes the first free
// "PivotTable" n of the workbook, as a new one would; the same name on
// another sheet is kept.
TEST(IoWorkbookOpen, JsonPivotTablesOfOneNameOnASheetAreRenamed) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Other"));
    const auto pivot = [](const char* name, std::uint32_t id) {
        PivotTable p = new_pivot_table();
        p.id = id;
        p.name = name;
        return p;
    };
    wb.sheet_mut(0)->pivots = {pivot("Sales", 1), pivot("SALES", 2), pivot("PivotTable1", 3)};
    wb.sheet_mut(1)->pivots = {pivot("Sales", 4)};
    auto opened = open_workbook_file("book.json", *write_workbook_json(wb), std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 2; ++i)
        for (const PivotTable& p : opened->workbook.sheet(i).pivots) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Sales", "PivotTable2", "PivotTable1", "Sales"}));
    EXPECT_EQ(opened->warnings, (std::vector<std::string>{"PivotTable \"SALES\" on sheet \"Sheet1\" was renamed "
                                                          "\"PivotTable2\": an earlier PivotTable of the sheet has its name"}));
}

// Tables of one name on two sheets, and a table of a name no table can
// have, in a JSON book: the later and the unusable are renamed as a
// package needs them, each named in a warning (formulas naming "Sales"
// mean the first); a table keeping its name is not named. A package's
// reader names its renames too.
TEST(IoWorkbookOpen, TablesRenamedOnReadAreNamedInWarnings) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Other"));
    const auto table = [](const char* name, std::uint32_t id, std::uint32_t row) {
        Table t;
        t.id = id;
        t.name = name;
        t.range = RangeRef{{row, 0}, {row + 2, 1}};
        return t;
    };
    wb.sheet_mut(0)->tables = {table("Sales", 1, 0), table("A1", 2, 10)};
    wb.sheet_mut(1)->tables = {table("sales", 3, 0), table("Costs", 4, 10)};
    auto opened = open_workbook_file("book.json", *write_workbook_json(wb), std::nullopt, false);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 2; ++i)
        for (const Table& t : opened->workbook.sheet(i).tables) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Sales", "Table2", "sales2", "Costs"}));
    EXPECT_EQ(opened->warnings,
              (std::vector<std::string>{
                  "table \"A1\" on sheet \"Sheet1\" was renamed \"Table2\": a table cannot have that name",
                  "table \"sales\" on sheet \"Other\" was renamed \"sales2\": an earlier table has its name"}));
    // A package whose sheets each hold a "Sales" (a save names tables per
    // sheet) is read the same way.
    auto package = read_workbook_bytes("book.xlsx", *write_xlsx_workbook(wb), false);
    ASSERT_TRUE(package.ok()) << package.error().message;
    EXPECT_EQ(package->workbook.sheet(1).tables.at(0).name, "sales2");
    EXPECT_EQ(package->warnings, (std::vector<std::string>{"table \"sales\" on sheet \"Other\" was renamed \"sales2\": "
                                                           "an earlier table has its name"}));
}

// Two defined names of one name (in any case) and scope: formulas and
// look-ups mean the first, and a package holds one. Each reader drops a
// later one with one warning, so what a save writes is what was used; the
// same name at another scope is kept.
TEST(IoWorkbookOpen, RepeatedDefinedNamesOfAScopeAreDropped) {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Other"));
    const auto name = [](const char* text, std::optional<std::uint32_t> scope, const char* formula) {
        return DefinedName{text, scope, formula, "", false};
    };
    wb.names = {name("Rate", std::nullopt, "=0.1"), name("rate", std::nullopt, "=0.2"), name("Rate", 1, "=0.3"),
                name("RATE", 1, "=0.4"), name("Tax", std::nullopt, "=0.5")};
    // (name, scope, formula without its "=", which a package's names do not spell)
    using Kept = std::vector<std::tuple<std::string, std::optional<std::uint32_t>, std::string>>;
    const auto kept_of = [](const Workbook& book) {
        Kept out;
        for (const DefinedName& n : book.names)
            out.emplace_back(n.name, n.scope, n.formula.starts_with('=') ? n.formula.substr(1) : n.formula);
        return out;
    };
    const Kept kept = {{"Rate", std::nullopt, "0.1"}, {"Rate", 1, "0.3"}, {"Tax", std::nullopt, "0.5"}};
    const std::string warning =
        "defined names \"rate\", \"RATE\" repeat an earlier name of the same scope and were dropped: formulas use the first";
    // The package as a hand-edited file holds them: the writer writes one
    // name of a scope, the repeats are put in after.
    std::string package = *write_xlsx_workbook(wb);
    {
        auto entries = *formats::opc::read_zip(package);
        for (auto& e : entries)
            if (e.name == "xl/workbook.xml") {
                const auto at = e.data.find("</definedNames>");
                ASSERT_NE(at, std::string::npos) << e.data;
                e.data.insert(at, "<definedName name=\"rate\">0.2</definedName>"
                                  "<definedName name=\"RATE\" localSheetId=\"1\">0.4</definedName>");
            }
        package = *formats::opc::write_zip(entries);
    }
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {{"book.json", *write_workbook_json(wb)}, {"book.xlsx", package}};
    for (const auto& c : cases) {
        auto opened = open_workbook_file(c.file, c.bytes, std::nullopt, false);
        ASSERT_TRUE(opened.ok()) << c.file << ": " << opened.error().message;
        EXPECT_EQ(kept_of(opened->workbook), kept) << c.file;
        EXPECT_TRUE(std::find(opened->warnings.begin(), opened->warnings.end(), warning) != opened->warnings.end())
            << c.file << ": " << (opened->warnings.empty() ? std::string("no warning") : opened->warnings.front());
        // A package saved from what was opened gives the same names back.
        auto saved = write_xlsx_workbook(opened->workbook);
        ASSERT_TRUE(saved);
        auto reopened = open_workbook_file("again.xlsx", *saved, std::nullopt, false);
        ASSERT_TRUE(reopened.ok());
        EXPECT_EQ(kept_of(reopened->workbook), kept) << c.file;
    }
}

TEST(IoWorkbookSave, FormatByExtension) {
    Workbook wb = new_workbook();
    set_cell_at(*wb.sheet_mut(0), 0, 0, Cell{Value::text("a<b"), nullptr, 0});
    set_cell_at(*wb.sheet_mut(0), 0, 1, Cell{Value::number(2), nullptr, 0});
    const struct {
        const char* path;
        std::string starts;  // the bytes' beginning, or the error message
        bool ok;
    } cases[] = {
        {"out/book.csv", "a<b,2\r\n", true},
        {"book.tsv", "a<b\t2\r\n", true},
        {"book.TXT", "a<b\t2\r\n", true},
        {"book.html", "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sheet1</title>", true},
        {"book.json", "{", true},
        {"book.xlsx", "PK\x03\x04", true},
        {"book.ods", "ODS is supported for data import only. Save as .xlsx or another supported export format.", false},
        {"book.xlsb", "XLSB is supported for data import only. Save as .xlsx or another supported export format.", false},
        {"book.xls",
         "Excel 97-2003 (.xls) workbooks are neither opened nor saved. Save as .xlsx or another supported export format.", false},
        {"dir/book.pdf", "book.pdf: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.", false},
        {"dir/", "dir/: unknown file format. Save as .xlsx, .csv, .tsv, .json or .html.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto bytes = save_workbook_as(wb, c.path);
        ASSERT_EQ(bytes.ok(), c.ok);
        const std::string got = c.ok ? *bytes : bytes.error().message;
        EXPECT_EQ(got.substr(0, c.starts.size()), c.starts);
    }
    // What is written opens again as the same cells.
    for (const char* path : {"r.json", "r.xlsx", "r.xlsm", "r.csv"}) {
        SCOPED_TRACE(path);
        auto back = open_workbook_file(path, *save_workbook_as(wb, path), std::nullopt, false);
        ASSERT_TRUE(back.ok()) << back.error().message;
        EXPECT_EQ(shown(back->workbook, 0, 0), "a<b");
        EXPECT_EQ(shown(back->workbook, 0, 1), "#2.000000");
    }
    // The package kind follows the extension.
    auto entries = formats::opc::read_zip(*save_workbook_as(wb, "m.xlsm"));
    ASSERT_TRUE(entries.ok());
    const auto types = std::find_if(entries->begin(), entries->end(),
                                    [](const auto& e) { return e.name == "[Content_Types].xml"; });
    ASSERT_NE(types, entries->end());
    EXPECT_NE(types->data.find("application/vnd.ms-excel.sheet.macroEnabled.main+xml"), std::string::npos);
}

TEST(IoWorkbookSave, CsvUsesTheRecordedDelimiterAndAMissingActiveSheetGivesNothing) {
    Workbook wb = new_workbook();
    set_cell_at(*wb.sheet_mut(0), 0, 0, Cell{Value::text("x"), nullptr, 0});
    set_cell_at(*wb.sheet_mut(0), 0, 1, Cell{Value::text("y"), nullptr, 0});
    wb.csv_delimiter = ';';
    EXPECT_EQ(*save_workbook_as(wb, "a.csv"), "x;y\r\n");
    EXPECT_EQ(*save_workbook_as(wb, "a.tsv"), "x\ty\r\n");
    wb.active_sheet = 7;
    for (const char* path : {"a.csv", "a.tsv", "a.html"}) EXPECT_EQ(*save_workbook_as(wb, path), "") << path;
    // A caller may name the kind itself, whatever the path says.
    EXPECT_EQ(save_workbook(wb, "doc", WorkbookFileKind::Json)->substr(0, 1), "{");
}

TEST(IoWorkbookFile, CanonicalPathText) {
    namespace fs = std::filesystem;
    const kg::test_files::TempFolder dir("kg-io-canon");
    fs::create_directories(dir / "real");
    std::ofstream(dir / "real" / "f.csv") << "1";
    fs::create_directory_symlink(dir / "real", dir / "link");
    const std::string real = fs::canonical(dir / "real" / "f.csv").string();
    EXPECT_EQ(canonical_path_text((dir / "link" / ".." / "link" / "f.csv").string()), real);
    EXPECT_EQ(canonical_path_text((dir / "missing.csv").string()), std::nullopt);
    EXPECT_EQ(canonical_path_text(""), std::nullopt);
}

}  // namespace
}  // namespace kg::sheet::io
