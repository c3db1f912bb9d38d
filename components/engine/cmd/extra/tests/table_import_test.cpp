// Table resizing and removing duplicates, and data imported into tables:
// delimited text, JSON arrays, files, copied ranges and the table list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "base/test_files.h"
#include "components/engine/io/delimited_text.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet::table_import_test {
namespace {

using namespace std::string_view_literals;

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

const Workbook& book(const Engine& e) { return *e.active_document()->workbook; }
std::string shown(const Engine& e, std::size_t sheet, const char* a1) {
    const CellRef at = *parse_cell_ref(a1);
    return value_display_text(cell_value_at(book(e).sheet(sheet), at.row, at.col));
}
std::string column_names(const Table& t) {
    std::string out;
    for (const TableColumn& c : t.columns) out += (out.empty() ? "" : ",") + c.name;
    return out;
}

TEST(TableTools, ResizeKeepsTheColumnsThatStay) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[["a","b",null],[1,2,3],[4,5,6]]})").ok());
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:B3"})").ok());
    ASSERT_TRUE(run(e, "table.totalFunction", R"({"table":"Table1","column":"b","function":"max"})").ok());
    EXPECT_EQ(error_text(run(e, "table.resize", R"({"table":"Table1","range":"A2:C3"})")),
              "The headers must remain in the same row, and the resulting table range must overlap the original table range.");
    EXPECT_EQ(error_text(run(e, "table.resize", R"({"table":"Table1"})")), "invalid parameters for `table.resize`: missing `range`");
    EXPECT_EQ(error_text(run(e, "table.resize", R"({"table":"Other","range":"A1:C3"})")),
              "invalid parameters for `table.resize`: select a cell in a table");
    ASSERT_TRUE(run(e, "table.resize", R"({"table":"table1","range":"A1:C3"})").ok());
    const Table& t = book(e).sheet(0).tables.at(0);
    EXPECT_EQ(range_ref_to_a1(t.range), "A1:C3");
    EXPECT_EQ(column_names(t), "a,b,Column3");
    EXPECT_EQ(t.columns[1].totals, TotalsFunction::Max);
}

// A resize never leaves a table without a data row: a range of its header
// row alone, or of its header and totals rows, is refused and changes
// nothing; one data row is enough, with or without a header row.
TEST(TableTools, ResizeKeepsADataRow) {
    struct Case {
        const char* name;
        bool header;
        bool totals;
        const char* range;
        bool refused;
    };
    const Case cases[] = {
        {"header row alone", true, false, "A1:B1", true},
        {"header and totals rows", true, true, "A1:B2", true},
        {"one data row between them", true, true, "A1:B3", false},
        {"header and one data row", true, false, "A1:B2", false},
        {"no header row, totals row alone", false, true, "A1:B1", true},
        {"no header row, one data row", false, false, "A1:B1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb = new_workbook();
        Table t;
        t.id = 1;
        t.name = "Table1";
        t.range = *parse_range_ref("A1:B5");
        t.header_row = c.header;
        t.totals_row = c.totals;
        t.columns = {TableColumn{"a", {}, {}, {}, {}, {}}, TableColumn{"b", {}, {}, {}, {}, {}}};
        wb.sheet_mut(0)->tables.push_back(t);
        Engine e = cmdtest::engine_with(std::move(wb));
        const CmdResult r = run(e, "table.resize", std::string(R"({"table":"Table1","range":")") + c.range + "\"}");
        if (c.refused) EXPECT_EQ(error_text(r), "A table must keep at least one row of data.");
        else EXPECT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(range_ref_to_a1(book(e).sheet(0).tables.at(0).range), c.refused ? "A1:B5" : c.range);
    }
}

// Headers that differ from their columns' names (as another program may
// leave them) keep those names through a resize; new columns are named
// after their headers, made unique, and the headers show the names.
TEST(TableTools, ResizeKeepsNamesWhateverTheHeadersShow) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* heads[] = {"Revenue", "b", "B", nullptr};
    for (std::uint32_t c = 0; c < 4; ++c) {
        if (heads[c] != nullptr) s.cells.set(0, c, Cell{Value::text(heads[c]), nullptr, 0});
        for (std::uint32_t r = 1; r < 3; ++r) s.cells.set(r, c, Cell{Value::number(r + c), nullptr, 0});
    }
    Table t;
    t.id = 1;
    t.name = "Table1";
    t.range = *parse_range_ref("A1:B3");
    t.columns = {TableColumn{"Sales", {}, {}, {}, {}, {}}, TableColumn{"b", {}, {}, {}, {}, {}}};
    t.columns[0].totals = TotalsFunction::Max;
    s.tables.push_back(t);
    s.cells.set(5, 5, cell_from_formula(parse_formula_input("=SUM(Table1[Sales])")));
    Engine e = cmdtest::engine_with(std::move(wb));

    ASSERT_TRUE(run(e, "table.resize", R"({"table":"Table1","range":"A1:D3"})").ok());
    const Table& resized = book(e).sheet(0).tables.at(0);
    EXPECT_EQ(column_names(resized), "Sales,b,B2,Column4");
    EXPECT_EQ(resized.columns[0].totals, TotalsFunction::Max);
    EXPECT_EQ(shown(e, 0, "A1"), "Revenue");
    EXPECT_EQ(shown(e, 0, "C1"), "B2");
    EXPECT_EQ(shown(e, 0, "D1"), "Column4");
    EXPECT_EQ(book(e).sheet(0).cells.get(5, 5)->formula->text(), "SUM(Table1[Sales])");
}

// A table without a header row starts with data: its new columns are
// "ColumnN", never the texts of its first row, and skip a name taken.
TEST(TableTools, ResizeWithoutHeaderRowNamesNewColumnsColumnN) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* first_row[] = {"p", "q", "r", "s"};
    for (std::uint32_t c = 0; c < 4; ++c) s.cells.set(0, c, Cell{Value::text(first_row[c]), nullptr, 0});
    Table t;
    t.id = 1;
    t.name = "Table1";
    t.range = *parse_range_ref("A1:B2");
    t.header_row = false;
    t.columns = {TableColumn{"Column1", {}, {}, {}, {}, {}}, TableColumn{"Column3", {}, {}, {}, {}, {}}};
    s.tables.push_back(t);
    Engine e = cmdtest::engine_with(std::move(wb));

    ASSERT_TRUE(run(e, "table.resize", R"({"table":"Table1","range":"A1:D2"})").ok());
    EXPECT_EQ(column_names(book(e).sheet(0).tables.at(0)), "Column1,Column3,Column4,Column5");
    EXPECT_EQ(shown(e, 0, "C1"), "r");  // data, left as it was
    EXPECT_EQ(shown(e, 0, "D1"), "s");
}

TEST(TableTools, RemoveDuplicatesRunsTheDataCommand) {
    Engine e = engine_with_new_book();
    const CmdResult own = run(e, "data.removeDuplicates", R"({"range":"A1:A2"})");
    const CmdResult via = run(e, "table.removeDuplicates", R"({"range":"A1:A2"})");
    EXPECT_EQ(error_text(via), error_text(own));
}

// A table named in the arguments is the block even when the selection lies
// elsewhere (here in another block with a repeated row of its own); a name
// no table of the sheet has is refused and changes nothing.
TEST(TableTools, RemoveDuplicatesTakesTheNamedTable) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[["x"],[7],[7]]})").ok());
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"D1","values":[["k","v"],["a",1],["a",1],["b",2]]})").ok());
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"D1:E4","name":"Sales"})").ok());
    ASSERT_TRUE(run(e, "selection.set", R"({"cell":"A2"})").ok());
    EXPECT_EQ(error_text(run(e, "table.removeDuplicates", R"({"table":"Nope"})")),
              "invalid parameters for `table`: no table `Nope` on the active sheet");
    const CmdResult done = run(e, "table.removeDuplicates", R"({"table":"sales"})");
    ASSERT_TRUE(done.ok()) << error_text(done);
    EXPECT_EQ((*done)["removed"], 1);
    EXPECT_EQ(shown(e, 0, "D3"), "b");
    EXPECT_EQ(shown(e, 0, "D4"), "");
    EXPECT_EQ(shown(e, 0, "A3"), "7");  // the selected block is left as it was
}

TEST(DataImport, DelimitedTextBecomesATableOnANewSheet) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "cell.set", R"({"cell":"A1","input":"mine"})").ok());
    const std::size_t log = e.command_log.size();
    const std::size_t undo = e.active_document()->undo.size();
    const CmdResult r = run(e, "data.fromTextCsv", R"({"text":"a,b\n1,2\n3,4"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, kg::parse_json(R"({"cols":2,"rows":3,"sheet":"Sheet2"})").value());
    ASSERT_EQ(book(e).sheet_count(), 2u);
    const Table& t = book(e).sheet(1).tables.at(0);
    EXPECT_EQ(range_ref_to_a1(t.range), "A1:B3");
    EXPECT_EQ(column_names(t), "a,b");
    EXPECT_TRUE(cell_value_at(book(e).sheet(1), 2, 1).is_number());
    EXPECT_EQ(shown(e, 1, "B3"), "4");
    // The import is one step: one log line (a replay imports once) and one
    // undo entry, which takes the whole import back; the next undo is the
    // user's own edit before it, not a part of the import.
    ASSERT_EQ(e.command_log.size(), log + 1);
    EXPECT_EQ(e.command_log.back().id, "data.fromTextCsv");
    EXPECT_EQ(e.active_document()->undo.size(), undo + 1);
    ASSERT_TRUE(run(e, "edit.undo").ok());
    EXPECT_EQ(book(e).sheet_count(), 1u);
    EXPECT_EQ(shown(e, 0, "A1"), "mine");
    ASSERT_TRUE(run(e, "edit.undo").ok());
    EXPECT_EQ(book(e).sheet_count(), 1u);
    EXPECT_EQ(shown(e, 0, "A1"), "");
}

// An import whose values cannot be written is no import at all: the sheet
// it had added goes again, and it leaves no log line or undo entry.
TEST(DataImport, AFailureAfterTheNewSheetLeavesNothing) {
    Engine e = engine_with_new_book();
    const std::size_t log = e.command_log.size();
    int bodies = 0;
    e.edit_fault_probe = [&bodies](EditStep step) -> std::optional<CmdError> {
        if (step == EditStep::Body && ++bodies == 2) return CmdError::msg("no room for the values");
        return std::nullopt;
    };
    EXPECT_EQ(error_text(run(e, "data.fromTextCsv", R"({"text":"a,b\n1,2"})")), "no room for the values");
    e.edit_fault_probe = nullptr;
    EXPECT_EQ(bodies, 2);  // the new sheet was made, then the values refused
    EXPECT_EQ(book(e).sheet_count(), 1u);
    EXPECT_EQ(e.command_log.size(), log);
    EXPECT_TRUE(e.active_document()->undo.empty());
}

TEST(DataImport, DelimiterDetectionAndShapes) {
    struct Case {
        const char* args;
        const char* result;
        const char* a1;  // what A1 and B1 show, joined by "|"
    };
    const Case cases[] = {
        {R"({"text":"a;b\tc,d\n1\t2"})", R"({"cols":2,"rows":2,"sheet":"Sheet2"})", "a;b|c,d"},
        {R"({"text":"a;b;c\n1;2;3"})", R"({"cols":1,"rows":2,"sheet":"Sheet2"})", "a;b;c|"},
        {R"({"text":"a;b;c\n1;2;3","delimiter":";"})", R"({"cols":3,"rows":2,"sheet":"Sheet2"})", "a|b"},
        {R"({"text":"[{\"b\":1,\"a\":2},{\"c\":3}]"})", R"({"cols":3,"rows":3,"sheet":"Sheet2"})", "a|b"},
        {R"({"text":"[]"})", R"({"cols":1,"rows":1,"sheet":"Sheet2"})", "Column1|"},
        {R"({"text":"{\"a\":1}","sheet":"Data"})", R"({"cols":1,"rows":1,"sheet":"Data"})", "{\"a\":1}|"},
        {R"({"text":"x\n1","sheet":"Sheet1"})", R"({"cols":1,"rows":2,"sheet":"Sheet2"})", "x|"},
    };
    for (const Case& c : cases) {
        Engine e = engine_with_new_book();
        const CmdResult r = run(e, "data.getData", c.args);
        ASSERT_TRUE(r.ok()) << c.args << error_text(r);
        EXPECT_EQ(*r, kg::parse_json(c.result).value()) << c.args;
        EXPECT_EQ(shown(e, 1, "A1") + "|" + shown(e, 1, "B1"), c.a1) << c.args;
    }
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "data.getData", R"({"text":"[{\"b\":1,\"a\":2},{\"c\":3}]"})").ok());
    EXPECT_EQ(shown(e, 1, "A2") + shown(e, 1, "B2") + shown(e, 1, "C2") + "/" + shown(e, 1, "C3"), "21/3");
}

TEST(DataImport, Failures) {
    struct Case {
        const char* args;
        const char* error;
    };
    const Case cases[] = {
        {R"({"text":"  [1,2"})", "invalid parameters for `data.getData`: "},
        {R"({"text":""})", "The file is empty."},
        {R"({"text":"a,b","delimiter":"\""})", "the delimiter and quote character must differ"},
        {R"({"path":"/nonexistent/dir/file.csv"})", "/nonexistent/dir/file.csv: No such file or directory"},
    };
    for (const Case& c : cases) {
        Engine e = engine_with_new_book();
        const std::string text = error_text(run(e, "data.fromTextCsv", c.args));
        EXPECT_TRUE(text.starts_with(c.error)) << c.args << " gave " << text;
        EXPECT_EQ(book(e).sheet_count(), 1u) << c.args;
    }
    Engine e = engine_with_new_book();
    const CmdResult r = run(e, "data.fromTextCsv");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->is_null());
    ASSERT_EQ(e.ui_requests.size(), 1u);
    EXPECT_EQ(e.ui_requests[0].text, "open");
}

TEST(DataImport, FilesNameTheSheetByTheirStem) {
    const kg::test_files::TempFolder dir("kg-import");
    const auto file = dir / "a-very-long-file-name-for-the-sheet-tab.csv";
    std::ofstream(file) << "\xEF\xBB\xBFq,r\n1,2\n";
    Engine e = engine_with_new_book();
    const CmdResult r = run(e, "data.fromTextCsv", kg::Json{{"path", file.string()}}.dump());
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(r->at("sheet"), "a-very-long-file-name-for-the-s");
    EXPECT_EQ(shown(e, 1, "A1"), "q");
    // With text and a path, the text is imported and the file not read.
    const CmdResult both = run(e, "data.getData", kg::Json{{"path", (dir / "missing.tsv").string()}, {"text", "z\n5"}}.dump());
    ASSERT_TRUE(both.ok()) << error_text(both);
    EXPECT_EQ(both->at("sheet"), "missing");
}

TEST(DataImport, FromTableRangeAndTheTableList) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[["n","v"],["x",1],["y",2]]})").ok());
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:B3"})").ok());
    ASSERT_TRUE(run(e, "selection.set", R"({"range":"B2"})").ok());
    const CmdResult r = run(e, "data.fromTableRange");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, kg::parse_json(R"j({"cols":2,"rows":3,"sheet":"Sheet1 (2)"})j").value());
    EXPECT_EQ(shown(e, 1, "B3"), "2");
    const CmdResult list = run(e, "data.queriesConnections");
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(*list, kg::parse_json(R"j([{"name":"Table1","range":"A1:B3","rows":2,"sheet":"Sheet1"},
                                        {"name":"Table2","range":"A1:B3","rows":2,"sheet":"Sheet1 (2)"}])j").value());
    // A first cell showing "[x]" reads as JSON and fails.
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"D1","values":[["[x]"],["1"]]})").ok());
    EXPECT_TRUE(error_text(run(e, "data.fromTableRange", R"({"range":"D1:D2"})")).starts_with("invalid parameters for `data.getData`"));
}

TEST(DelimitedText, QuotesEncodingsAndValues) {
    const auto cells = [](std::string_view bytes, std::uint8_t delimiter = ',') {
        auto wb = io::import_delimited_text(bytes, io::DelimitedImportOptions{false, true, delimiter, 0});
        EXPECT_TRUE(wb.ok());
        std::string out;
        const Sheet& s = wb->sheet(0);
        s.cells.for_each_in_range(RangeRef{{0, 0}, {kLastRow, kLastCol}}, [&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            out += cell_ref_to_a1({r, c}) + "=" + (cell.value.is_text() ? "'" : "") + value_display_text(cell.value) + " ";
            return true;
        });
        return out;
    };
    EXPECT_EQ(cells("\"Smith, J\",12.5\r\n\"say \"\"hi\"\"\",true\n\"two\nlines\","),
              "A1='Smith, J B1=12.5 A2='say \"hi\" B2=TRUE A3='two\nlines ");
    EXPECT_EQ(cells("\xFF\xFE" "a\0\t\0" "1\0"sv, 0), "A1='a B1=1 ");
    EXPECT_EQ(cells("caf\xE9,\x80"), "A1='caf\xC3\xA9 B1='\xE2\x82\xAC ");
    EXPECT_EQ(cells("x;y,z\n", 0), "A1='x;y B1='z ");
}

}  // namespace
}  // namespace kg::sheet::table_import_test
