// The table commands: making tables (header detection, inserted header
// rows, unique column names, the refusals), style options, the total row,
// renaming with formulas, names, rules and slicers, and converting back to
// a range.
#include <gtest/gtest.h>

#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet::table_commands_test {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

// The reference points into the workbook the document holds at the time of the call. Fetch it
// again after a command that edits, as the total row test does, instead of keeping a table or cell
// from before.
const Sheet& sheet0(const Engine& e) { return e.active_document()->workbook->sheet(0); }
// Gives the text of the cell's value, and empty text for an empty cell. The parsed reference is
// dereferenced unchecked, so the address must be a valid one.
std::string shown(const Engine& e, const char* a1) {
    const CellRef at = *parse_cell_ref(a1);
    return value_display_text(cell_value_at(sheet0(e), at.row, at.col));
}
// Gives the formula without its leading equals sign. A missing cell and a cell without a formula
// both give "(none)", so a wrong expectation fails with a readable text instead of following a
// null pointer.
std::string formula_at(const Engine& e, const char* a1) {
    const CellRef at = *parse_cell_ref(a1);
    const Cell* c = sheet0(e).cells.get(at.row, at.col);
    return c == nullptr || !c->formula ? "(none)" : c->formula->text();
}
std::string column_names(const Table& t) {
    std::string out;
    for (const TableColumn& c : t.columns) out += (out.empty() ? "" : ",") + c.name;
    return out;
}

// Fills A1:B4 with a header row and three data rows. The expected totals elsewhere rest on these
// numbers: 10 + 20 + 30 = 60. EXPECT is used because ASSERT can't be used in a function that
// returns a value.
Engine sales_book() {
    Engine e = engine_with_new_book();
    EXPECT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[["Region","Sales"],["North",10],["South",20],["East",30]]})").ok());
    return e;
}

// With no range given, the selected B3 grows to the filled block around it, A1:B4, and the text
// above numbers makes row 1 the header.
TEST(TableCommands, SingleCellTakesTheCurrentRegionAndDetectsTheHeader) {
    Engine e = sales_book();
    ASSERT_TRUE(run(e, "selection.set", R"({"range":"B3"})").ok());
    const CmdResult r = run(e, "insert.table");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, kg::parse_json(R"({"range":"A1:B4","table":"Table1"})").value());
    const Table& t = sheet0(e).tables.at(0);
    EXPECT_EQ(column_names(t), "Region,Sales");
    EXPECT_EQ(t.id, 1u);
    EXPECT_EQ(t.style, "TableStyleMedium2");
    EXPECT_TRUE(t.banded_rows && t.filter_button && t.header_row);
    // The next default name skips the one taken.
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"D1","values":[["x"],[1]]})").ok());
    EXPECT_EQ(run(e, "insert.table", R"({"range":"D1:D2"})")->at("table"), "Table2");
}

// Names are settled from left to right, ignoring case. "Sales" is kept, the empty second cell
// becomes Column2 by its position, "sales" clashes and becomes sales2, "Sales2" now clashes with
// that and becomes Sales22, and the empty fifth becomes Column5.
TEST(TableCommands, HeaderCellsBecomeUniqueColumnNames) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[["Sales",null,"sales","Sales2",null],[1,2,3,4,5]]})").ok());
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:E2","header":true})").ok());
    EXPECT_EQ(column_names(sheet0(e).tables.at(0)), "Sales,Column2,sales2,Sales22,Column5");
    // The settled names are also written back into the header cells, so sheet and table agree.
    EXPECT_EQ(shown(e, "D1"), "Sales22");
    EXPECT_EQ(shown(e, "B1"), "Column2");
}

// The first row holds numbers, so no header is detected. One is inserted over A and B, and the
// table grows from A1:B2 to A1:B3.
TEST(TableCommands, RangeWithoutHeaderGetsOneInsertedInItsColumnsOnly) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[[1,2,9],[3,4,9]]})").ok());
    const CmdResult r = run(e, "insert.table", R"({"range":"A1:B2"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(r->at("range"), "A1:B3");
    // Reads the new header, then the corners of the moved data: 1 from A1 is now in A2, and 4 from
    // B2 is now in B3.
    EXPECT_EQ(shown(e, "A1") + shown(e, "B1") + "|" + shown(e, "A2") + shown(e, "B3"), "Column1Column2|14");
    EXPECT_EQ(shown(e, "C1"), "9");  // outside the range's columns nothing moved
}

// The inserted header row moves references as inserted cells do: formulas
// inside and outside the table keep reading the values they read.
TEST(TableCommands, InsertedHeaderMovesTheReferencesToItsColumns) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[[21]]})").ok());
    ASSERT_TRUE(run(e, "cell.set", R"({"cell":"A2","input":"=A1*2"})").ok());
    // Before the insertion A1 is 21, A2 is 42 and A3 is 21 + 42 = 63 with the text added. C1
    // stands outside the table's column and reads A3, so it stays put while its reference must
    // move.
    ASSERT_TRUE(run(e, "cell.set", R"({"cell":"A3","input":"=SUM(A1:A2)&\" total\""})").ok());
    ASSERT_TRUE(run(e, "cell.set", R"({"cell":"C1","input":"=A3"})").ok());
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:A3","header":false})").ok());
    EXPECT_EQ(shown(e, "A1"), "Column1");
    EXPECT_EQ(formula_at(e, "A3"), "A2*2");
    EXPECT_EQ(shown(e, "A3"), "42");
    EXPECT_EQ(formula_at(e, "A4"), "SUM(A2:A3)&\" total\"");
    EXPECT_EQ(shown(e, "A4"), "63 total");
    EXPECT_EQ(formula_at(e, "C1"), "A4");
    EXPECT_EQ(shown(e, "C1"), "63 total");
    // A single undo has to take back the header, the moved cells and the rewritten references
    // together.
    ASSERT_TRUE(run(e, "edit.undo").ok());
    EXPECT_EQ(formula_at(e, "A2"), "A1*2");
    EXPECT_EQ(shown(e, "A3"), "63 total");
}

// The inserted header row moves the columns' cells down a row: a large text
// takes its row's height with it, and the header's row fits its header.
TEST(TableCommands, InsertedHeaderRefitsTheRowsItsCellsMoved) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[["big"],["small"]]})").ok());
    ASSERT_TRUE(run(e, "home.fontSize", R"({"range":"A1","size":24})").ok());
    const float tall = row_height(sheet0(e), 0);
    const float plain = sheet0(e).default_row_height;
    // Without this the height checks below could pass with nothing proved: if the font had not
    // raised the row, both rows would have the default height anyway.
    ASSERT_GT(tall, plain);
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:A2","header":false})").ok());
    EXPECT_EQ(shown(e, "A2"), "big");
    EXPECT_EQ(row_height(sheet0(e), 0), plain);
    EXPECT_EQ(row_height(sheet0(e), 1), tall);
}

TEST(TableCommands, InsertedHeaderMovesInCellPicturesOfTheTableColumnsOnly) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"B2","values":[[1,2],[3,4]]})").ok());
    // The pictures are put straight into a clone, which then gets an engine of its own. Their
    // three bytes are no real image; only the cells they sit in matter here.
    Workbook wb = clone_workbook(*e.active_document()->workbook);
    auto picture = std::make_shared<const CellPicture>(CellPicture{{1, 2, 3}, "image/png", "p"});
    Sheet& sheet = *wb.sheet_mut(0);
    for (const CellRef at : {CellRef{1, 1}, CellRef{0, 1}, CellRef{1, 3}}) sheet.cell_pictures[at] = picture;
    Engine engine = cmdtest::engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "insert.table", R"({"range":"B2:C3","header":false})").ok());
    // The places are gathered in the map's own order, by row and then column, and the expected
    // list is written in that order.
    std::vector<CellRef> places;
    for (const auto& [at, kept] : engine.active_document()->workbook->sheet(0).cell_pictures) places.push_back(at);
    // B2 moved to B3; B1 (a row above) and D2 (a column outside) stayed.
    EXPECT_EQ(places, (std::vector<CellRef>{CellRef{0, 1}, CellRef{1, 3}, CellRef{2, 1}}));
}

TEST(TableCommands, Refusals) {
    // The setup text picks one of the two branches in the loop below; it is not run as a command
    // by itself. The defined name case puts the name into the workbook directly.
    struct Case {
        const char* setup;  // a command run first, or ""
        const char* args;
        const char* error;
    };
    // The first four names fail for a space, for reading as a cell, for a leading digit and for an
    // inner backslash. B2:C5 shares B2:B4 with the table on A1:B4. A:AX is 50 whole columns of
    // 1,048,576 rows, over 52 million cells.
    const Case cases[] = {
        {"", R"({"range":"A1:B4","name":"My Table"})", "The name that you entered is not valid."},
        {"", R"({"range":"A1:B4","name":"A1"})", "The name that you entered is not valid."},
        {"", R"({"range":"A1:B4","name":"2024Sales"})", "The name that you entered is not valid."},
        {"", R"({"range":"A1:B4","name":"Sa\\les"})", "The name that you entered is not valid."},
        {"formulas.defineName", R"({"range":"A1:B4"})", "The name entered already exists. Enter a unique name."},
        {"insert.table", R"({"range":"B2:C5"})", "A table can't overlap another table."},
        {"", R"({"range":"A:AX"})", "invalid parameters for `insert.table`: range too large"},
    };
    // Each case starts from a fresh book, so a table or name set up for one can't cause the
    // refusal expected of another.
    for (const Case& c : cases) {
        Engine e = sales_book();
        if (std::string_view(c.setup) == "insert.table") {
            ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:B4"})").ok());
        }
        if (std::string_view(c.setup) == "formulas.defineName") {
            Workbook wb = *e.active_document()->workbook;
            DefinedName name;
            // This is the name an unnamed first table would take. A default name steps past other
            // tables' names but not past a defined name, so the command is refused.
            name.name = "Table1";
            name.formula = "=Sheet1!$A$1";
            wb.names.push_back(name);
            e = cmdtest::engine_with(std::move(wb));
        }
        // The workbook pointer is kept, not a copy of its contents: a refused command must leave
        // the very same workbook in place. Holding it also keeps that object alive, so an equal
        // address can't belong to a new one.
        const auto before = e.active_document()->workbook;
        EXPECT_EQ(error_text(run(e, "insert.table", c.args)), c.error) << c.args;
        EXPECT_EQ(e.active_document()->workbook, before) << c.args;
    }
    // Names close to the refused ones that must pass. ABCD1 lies past the last column, XFD, and A0
    // has no such row, so neither is a cell. The four backslashes shrink to two in C++ and to one
    // in JSON, giving \Sales.
    for (const char* ok_name : {"R1C1", "Sales.2024", "\\\\Sales", "ABCD1", "A0"}) {
        Engine e = sales_book();
        const CmdResult made = run(e, "insert.table", std::string(R"({"range":"A1:B4","name":")") + ok_name + "\"}");
        EXPECT_TRUE(made.ok()) << ok_name << error_text(made);
    }
}

// A header row alone makes a table with the row below as its data row; a
// table in that row, or a header row in the sheet's last row, refuses it.
TEST(TableCommands, HeaderRowAloneTakesTheRowBelowAsData) {
    // The range is one row high and the header is stated, so the table reaches down to row 2 and
    // takes North as its data. The rows below that stay outside.
    Engine e = sales_book();
    const CmdResult r = run(e, "insert.table", R"({"range":"A1:B1","header":true})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(r->at("range"), "A1:B2");
    EXPECT_EQ(column_names(sheet0(e).tables.at(0)), "Region,Sales");
    EXPECT_EQ(shown(e, "A2"), "North");

    // The lower table is made first and has its header inserted at row 2. The header over it then
    // has only that row to reach into, which belongs to the other table.
    Engine stacked = sales_book();
    ASSERT_TRUE(run(stacked, "insert.table", R"({"range":"A2:B4","header":false})").ok());
    ASSERT_TRUE(run(stacked, "range.setValues", R"({"range":"A1","values":[["x","y"]]})").ok());
    EXPECT_EQ(error_text(run(stacked, "insert.table", R"({"range":"A1:B1","header":true})")),
              "A table can't overlap another table.");

    Engine last = engine_with_new_book();
    // The value sits in the sheet's last row, so there is no row below to serve as data.
    ASSERT_TRUE(run(last, "range.setValues", R"({"range":"A1048576","values":[["x"]]})").ok());
    EXPECT_EQ(error_text(run(last, "insert.table", R"({"range":"A1048576","header":true})")),
              "A table must keep at least one row of data.");
    EXPECT_TRUE(last.active_document()->workbook->sheet(0).tables.empty());
}

TEST(TableCommands, NoHeaderRefusesToPushContentOffTheSheet) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[[1],[2]]})").ok());
    // A filled last cell in column A: moving the column down one row for the header would push
    // this 5 off the sheet.
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1048576","values":[[5]]})").ok());
    const auto before = e.active_document()->workbook;
    EXPECT_EQ(error_text(run(e, "insert.table", R"({"range":"A1:A2","header":false})")),
              "To prevent possible loss of data, cells can't be pushed off the end of the worksheet.");
    EXPECT_EQ(e.active_document()->workbook, before);
}

TEST(TableCommands, TotalRowTogglesAndFunctionsWriteSubtotals) {
    Engine e = sales_book();
    // Text directly under the table, in the row that the totals row is about to take.
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A5","values":[["below","x"]]})").ok());
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:B4"})").ok());
    // The table is found in spite of the different case, and leaving out "on" toggles the row,
    // here from off to on.
    ASSERT_TRUE(run(e, "table.totalRow", R"({"table":"table1"})").ok());
    const Table* t = &sheet0(e).tables.at(0);
    EXPECT_TRUE(t->totals_row);
    EXPECT_EQ(range_ref_to_a1(t->range), "A1:B5");
    EXPECT_EQ(shown(e, "A5"), "Total");
    // The last column gets a sum by default. Function 109 sums while skipping hidden rows, and 101
    // below is the matching average.
    EXPECT_EQ(formula_at(e, "B5"), "SUBTOTAL(109,Table1[Sales])");
    EXPECT_EQ(shown(e, "B5"), "60");
    // Already on: nothing changes.
    const std::string before = cmdtest::saved_text(e);
    ASSERT_TRUE(run(e, "table.totalRow", R"({"table":"Table1","on":true})").ok());
    EXPECT_EQ(cmdtest::saved_text(e), before);

    // "Average" is not a function word: it means Sum; an unknown column is no error.
    ASSERT_TRUE(run(e, "table.totalFunction", R"({"table":"Table1","column":"sales","function":"average"})").ok());
    EXPECT_EQ(formula_at(e, "B5"), "SUBTOTAL(101,Table1[Sales])");
    ASSERT_TRUE(run(e, "table.totalFunction", R"({"table":"Table1","column":"Sales","function":"Average"})").ok());
    EXPECT_EQ(formula_at(e, "B5"), "SUBTOTAL(109,Table1[Sales])");
    EXPECT_TRUE(run(e, "table.totalFunction", R"({"table":"Table1","column":"Nope"})").ok());
    EXPECT_EQ(error_text(run(e, "table.totalFunction", R"({"table":"Table1"})")),
              "invalid parameters for `table.totalFunction`: missing `column`");

    // Off: the row's cells go, the label and function stay for next time.
    ASSERT_TRUE(run(e, "table.totalRow", R"({"table":"Table1"})").ok());
    // The table is fetched again, because the pointer taken earlier belongs to the workbook as it
    // was before these edits.
    t = &sheet0(e).tables.at(0);
    EXPECT_EQ(range_ref_to_a1(t->range), "A1:B4");
    EXPECT_EQ(shown(e, "A5") + shown(e, "B5"), "");
    EXPECT_EQ(t->columns[0].totals_label, "Total");
    EXPECT_EQ(t->columns[1].totals, TotalsFunction::Sum);
}

// The total row toggled on a table without a data row (one kept from
// elsewhere) keeps one: the row under a header alone becomes the data row,
// its cells kept, and the totals go below it; toggled off under a header
// alone, the totals row's place stays the (empty) data row.
TEST(TableCommands, TotalRowKeepsADataRow) {
    // The tables are built by hand because insert.table gives a lone header a data row, so it
    // can't make the ones needed here.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* cells[][2] = {{"A1", "Region"}, {"B1", "Sales"}, {"A2", "North"}, {"D1", "Item"}, {"D2", "Total"}};
    for (const auto& [at, text] : cells) {
        const CellRef ref = *parse_cell_ref(at);
        s.cells.set(ref.row, ref.col, Cell{Value::text(text), nullptr, 0});
    }
    s.cells.set(1, 1, Cell{Value::number(5), nullptr, 0});
    // Builds a table straight from its parts. The names must match the number of columns in the
    // range, since nothing here checks one against the other.
    const auto table = [](const char* name, const char* range, std::vector<const char*> names, bool totals) {
        Table t;
        t.id = 1;
        t.name = name;
        t.range = *parse_range_ref(range);
        t.totals_row = totals;
        for (const char* n : names) {
            TableColumn column;
            column.name = n;
            t.columns.push_back(std::move(column));
        }
        return t;
    };
    // Head is a header row and nothing else. Totaled has its header in D1 and its totals row in
    // D2, with no data row between them.
    s.tables = {table("Head", "A1:B1", {"Region", "Sales"}, false), table("Totaled", "D1:D2", {"Item"}, true)};
    Engine e = cmdtest::engine_with(wb);

    ASSERT_TRUE(run(e, "table.totalRow", R"({"table":"Head","on":true})").ok());
    const Table* head = &sheet0(e).tables.at(0);
    // Row 2 becomes the data row with North and 5 untouched, and the totals go to row 3, so the
    // range grows by two rows and not by one.
    EXPECT_EQ(range_ref_to_a1(head->range), "A1:B3");
    EXPECT_TRUE(head->header_row && head->totals_row);
    EXPECT_EQ(shown(e, "A2") + "," + shown(e, "B2"), "North,5");
    EXPECT_EQ(shown(e, "A3"), "Total");
    EXPECT_EQ(formula_at(e, "B3"), "SUBTOTAL(109,Head[Sales])");

    ASSERT_TRUE(run(e, "table.totalRow", R"({"table":"Totaled","on":false})").ok());
    const Table& totaled = sheet0(e).tables.at(1);
    // The range doesn't shrink to the header. D2 stops being the totals row, loses its "Total" and
    // stays as the empty data row.
    EXPECT_EQ(range_ref_to_a1(totaled.range), "D1:D2");
    EXPECT_TRUE(totaled.header_row && !totaled.totals_row && totaled.has_data_row());
    EXPECT_EQ(shown(e, "D2"), "");
}

TEST(TableCommands, StyleOptionsAndTargets) {
    Engine e = sales_book();
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:B4"})").ok());
    // H9 lies outside the table, so a command that names no table has nothing to act on. Naming an
    // unknown table is a different error, about the parameter.
    ASSERT_TRUE(run(e, "selection.set", R"({"range":"H9"})").ok());
    EXPECT_EQ(error_text(run(e, "table.bandedRows")), "command `table.bandedRows` is not available right now: select a cell in a table");
    EXPECT_EQ(error_text(run(e, "table.style", R"({"table":"Sales"})")), "invalid parameters for `table`: no table named `Sales`");
    ASSERT_TRUE(run(e, "selection.set", R"({"range":"A2"})").ok());
    // Banded rows start switched on, so this toggle turns them off.
    ASSERT_TRUE(run(e, "table.bandedRows").ok());  // toggles
    ASSERT_TRUE(run(e, "table.bandedColumns", R"({"on":true})").ok());
    ASSERT_TRUE(run(e, "table.firstColumn").ok());
    ASSERT_TRUE(run(e, "table.lastColumn", R"({"on":false})").ok());
    // An unknown style name is accepted and kept as given, as the last check shows.
    ASSERT_TRUE(run(e, "table.style", R"({"style":"NoSuchStyle"})").ok());
    // The filter is added to a copy of the workbook, so the checks that follow use a second engine
    // built on that copy.
    Workbook wb = *e.active_document()->workbook;
    wb.sheet_mut(0)->tables[0].filter.push_back({0, FilterValues{{"North"}, false}});
    Engine e2 = cmdtest::engine_with(std::move(wb));
    ASSERT_TRUE(run(e2, "table.headerRow", R"({"table":"Table1","on":false})").ok());
    const Table& t = sheet0(e2).tables.at(0);
    EXPECT_FALSE(t.banded_rows);
    EXPECT_TRUE(t.banded_cols && t.first_col);
    EXPECT_FALSE(t.last_col || t.filter_button);
    // Switching the header row off takes away the buttons and the filter, but the table still
    // counts its first row as a header.
    EXPECT_TRUE(t.header_row);
    EXPECT_TRUE(t.filter.empty());
    EXPECT_EQ(t.style, "NoSuchStyle");
}

// A table's filter taken away with its buttons (data.filter in the table,
// table.headerRow off): the rows it hid stay hidden but no longer count as
// filtered out, so SUBTOTAL 1-11 over them counts them again, while
// SUBTOTAL 101-111 still skips them; what follows them is recalculated too.
TEST(TableCommands, FilterTakenAwayWithTheButtonsReachesSubtotals) {
    for (const char* command : {"data.filter", "table.headerRow"}) {
        SCOPED_TRACE(command);
        Engine made = sales_book();
        ASSERT_TRUE(run(made, "insert.table", R"({"range":"A1:B4"})").ok());
        Workbook wb = *made.active_document()->workbook;
        // The filter keeps North and East, and South's row is hidden by hand to match it. Rows
        // count from zero, so index 2 is sheet row 3. Both are needed for the row to count as
        // filtered out.
        wb.sheet_mut(0)->tables[0].filter.push_back({0, FilterValues{{"North", "East"}, false}});
        wb.sheet_mut(0)->rows[2].hidden = true;  // South, 20
        Engine e = cmdtest::engine_with(std::move(wb));
        ASSERT_TRUE(run(e, "formulas.calculateNow").ok());
        // D1 leaves out filtered rows only, D2 leaves out rows hidden in any way, D3 depends on
        // D1, and D4 is a plain sum that ignores hiding.
        const char* formulas[][2] = {
            {"D1", "=SUBTOTAL(9,B2:B4)"}, {"D2", "=SUBTOTAL(109,B2:B4)"}, {"D3", "=D1+1"}, {"D4", "=SUM(B2:B4)"}};
        for (const auto& [cell, input] : formulas)
            ASSERT_TRUE(run(e, "cell.set", Json{{"cell", cell}, {"input", input}}.dump()).ok()) << cell;
        EXPECT_EQ(shown(e, "D1"), "40");
        ASSERT_TRUE(run(e, "selection.set", R"({"range":"A2"})").ok());
        ASSERT_TRUE(run(e, command, R"({"on":false})").ok());
        ASSERT_FALSE(sheet0(e).tables.at(0).filter_button);
        EXPECT_TRUE(sheet0(e).tables.at(0).filter.empty());
        EXPECT_TRUE(sheet0(e).rows.at(2).hidden);
        // Was 10 + 30 = 40. South is now merely hidden, so its 20 counts again for function 9,
        // while 109 in D2 still skips it. D3 has to follow D1 from 41 to 61.
        EXPECT_EQ(shown(e, "D1"), "60");
        EXPECT_EQ(shown(e, "D2"), "40");
        EXPECT_EQ(shown(e, "D3"), "61");
        EXPECT_EQ(shown(e, "D4"), "60");
        cmdtest::expect_whole_recalc_values(e, {{0, 3}, {1, 3}, {2, 3}, {3, 3}});
    }
}

TEST(TableCommands, RenameRewritesFormulasOnEverySheet) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[["Amount"],[5],[7]]})").ok());
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:A3"})").ok());
    // The custom delimiter j is needed because the formula ends in a bracket followed by a quote,
    // which would close a plain raw string too early.
    ASSERT_TRUE(run(e, "range.setValues", R"j({"range":"C1","values":[["=SUM(Table1[Amount])"]]})j").ok());
    ASSERT_TRUE(run(e, "home.insertSheet", R"({"name":"Other"})").ok());
    // The new sheet is the active one, so this A1 is on Other. The formula spells the table in
    // lower case, and the rename must still find it.
    ASSERT_TRUE(run(e, "range.setValues", R"j({"range":"A1","values":[["=SUM(table1[Amount])*2"]]})j").ok());
    ASSERT_TRUE(run(e, "table.rename", R"({"table":"Table1","name":"Sales"})").ok());
    EXPECT_EQ(formula_at(e, "C1"), "SUM(Sales[Amount])");
    const Cell* other = e.active_document()->workbook->sheet(1).cells.get(0, 0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->formula->text(), "SUM(Sales[Amount])*2");
    // (5 + 7) * 2 = 24: the rewritten formula still gives its value after the rename.
    EXPECT_EQ(value_display_text(other->value), "24");
    // A change of case alone is allowed; the table's own name doesn't count as a clash.
    EXPECT_TRUE(run(e, "table.rename", R"({"table":"Sales","name":"SALES"})").ok());
    EXPECT_EQ(error_text(run(e, "table.rename", R"({"table":"SALES"})")), "invalid parameters for `table.rename`: missing `name`");
    EXPECT_EQ(error_text(run(e, "table.rename", R"({"table":"SALES","name":"Sales?"})")), "The name that you entered is not valid.");
}

// Everything that names a renamed table follows it, so a save keeps it:
// the slicer (which the writer would drop as naming no table), a defined
// name and a rule's formula.
TEST(TableCommands, RenameCarriesSlicersNamesAndRulesThroughASave) {
    Engine e = sales_book();
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:B4"})").ok());
    // The slicer command gets no table name, so the selection inside the table decides which one
    // it belongs to.
    ASSERT_TRUE(run(e, "selection.set", R"({"range":"A2"})").ok());
    ASSERT_TRUE(run(e, "table.insertSlicer").ok());
    ASSERT_TRUE(run(e, "formulas.defineName", R"j({"name":"Total","refersTo":"=SUM(Table1[Sales])"})j").ok());
    ASSERT_TRUE(run(e, "data.validation", R"j({"range":"D2","type":"custom","formula1":"=D2<=SUM(Table1[Sales])"})j").ok());
    ASSERT_TRUE(run(e, "table.rename", R"({"table":"Table1","name":"Regions"})").ok());
    const auto saved = io::write_xlsx_workbook(*e.active_document()->workbook);
    ASSERT_TRUE(saved);
    const auto reopened = io::read_xlsx_workbook(*saved);
    ASSERT_TRUE(reopened);
    // The same checks run on the book in memory and on the one read back from the file, so a
    // failure in the first pass points at the rename and one in the second pass alone at the save.
    // Both owners outlive the raw pointers.
    for (const Workbook* wb : {e.active_document()->workbook.get(), &reopened->workbook}) {
        const Sheet& s = wb->sheet(0);
        ASSERT_EQ(s.tables.size(), 1u);
        EXPECT_EQ(s.tables[0].name, "Regions");
        ASSERT_EQ(s.slicers.size(), 1u);
        EXPECT_EQ(s.slicers[0].table, "Regions");
        ASSERT_EQ(wb->names.size(), 1u);
        EXPECT_EQ(wb->names[0].formula, "SUM(Regions[Sales])");
        ASSERT_EQ(s.validations.size(), 1u);
        EXPECT_EQ(s.validations[0].f1, "D2<=SUM(Regions[Sales])");
    }
}

TEST(TableCommands, ConvertToRangeKeepsTheLookAndTheFormulas) {
    Engine e = sales_book();
    ASSERT_TRUE(run(e, "insert.table", R"({"range":"A1:B4"})").ok());
    ASSERT_TRUE(run(e, "range.setValues", R"j({"range":"D1","values":[["=SUM(Table1[Sales])"]]})j").ok());
    ASSERT_TRUE(run(e, "table.convertToRange", R"({"table":"Table1"})").ok());
    EXPECT_TRUE(sheet0(e).tables.empty());
    // The formula keeps its text even though no table of that name is left on the sheet.
    EXPECT_EQ(formula_at(e, "D1"), "SUM(Table1[Sales])");
    const Workbook& wb = *e.active_document()->workbook;
    const Style header = wb.styles.get(effective_style_id(sheet0(e), 0, 0));
    // F1 lies outside the old table and was never styled, so it stands for the plain look.
    const Style plain = wb.styles.get(effective_style_id(sheet0(e), 0, 5));
    EXPECT_NE(header, plain);  // the table's header look is now the cells' own
}

}  // namespace
}  // namespace kg::sheet::table_commands_test

#include "components/engine/cmd/insert/insert_commands.h"

namespace kg::sheet {
namespace {

// Calls the routines behind the commands directly, without an engine, so that each rule can be
// tried on a small sheet built by hand.
TEST(TableRoutines, HeadersNamesAndShiftPath) {
    Sheet sheet = new_sheet("S");
    set_cell_at(sheet, 0, 0, Cell{Value::text("a"), nullptr, 0});
    set_cell_at(sheet, 0, 1, Cell{Value::text("b"), nullptr, 0});
    set_cell_at(sheet, 1, 0, Cell{Value::number(1), nullptr, 0});
    const RangeRef two_rows = *parse_range_ref("A1:B2");
    // With no stated choice the cells decide: A1 and B1 both hold text and a row follows them, so
    // row 1 counts as a header.
    EXPECT_TRUE(detect_table_headers(std::nullopt, &sheet, two_rows));
    EXPECT_FALSE(detect_table_headers(std::nullopt, &sheet, *parse_range_ref("A1:B1")));  // one row
    EXPECT_FALSE(detect_table_headers(std::nullopt, &sheet, *parse_range_ref("A1:C2")));  // C1 is empty
    EXPECT_FALSE(detect_table_headers(std::nullopt, &sheet, *parse_range_ref("A2:B3")));  // a number first
    EXPECT_FALSE(detect_table_headers(std::nullopt, nullptr, two_rows));
    // A stated choice wins before the cells are looked at, so neither the missing sheet nor the
    // number in A2 matters.
    EXPECT_TRUE(detect_table_headers(true, nullptr, *parse_range_ref("A2:B3")));

    Workbook wb;
    wb.push_sheet(new_sheet("S"));
    Table t;
    // The upper case is deliberate to the check: the default Table1 must count as taken whatever
    // its case, which leaves Table2.
    t.name = "TABLE1";
    t.range = *parse_range_ref("D5:E9");
    wb.sheet_mut(0)->tables.push_back(t);
    EXPECT_EQ(table_name_or_default(std::nullopt, wb), "Table2");
    EXPECT_EQ(table_name_or_default("Sales", wb), "Sales");

    // The table covers D5:E9. A range is in its way if they share a column and the table reaches
    // down to the range's first row or beyond, since cells pushed down from there would run into
    // it.
    const Sheet& with_table = wb.sheet(0);
    EXPECT_TRUE(tables_in_shift_path(with_table, *parse_range_ref("E3:F4")));    // above it, sharing column E
    EXPECT_TRUE(tables_in_shift_path(with_table, *parse_range_ref("A9:D10")));   // its last row
    EXPECT_FALSE(tables_in_shift_path(with_table, *parse_range_ref("A10:Z10")));  // below it
    EXPECT_FALSE(tables_in_shift_path(with_table, *parse_range_ref("F1:G3")));    // beside it
}

}  // namespace
}  // namespace kg::sheet
