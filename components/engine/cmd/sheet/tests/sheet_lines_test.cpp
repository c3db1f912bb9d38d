// Inserting and deleting rows and columns: cells, line records, sheet items
// and every reference of the workbook follow; failures leave the document as
// it was. Stepping through the visible sheets.
#include <gtest/gtest.h>

#include <stdexcept>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;
using cmdtest::value_at;

Cell number_cell(double x) { return Cell{Value::number(x), nullptr, 0}; }

std::string formula_at(const Engine& engine, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = engine.active_document()->workbook->sheet(sheet).cells.get(row, col);
    if (cell == nullptr || !cell->formula) return "(none)";
    return cell->formula->text();
}

const Sheet& sheet_of(const Engine& engine, std::uint32_t index) {
    return engine.active_document()->workbook->sheet(index);
}

// Sheet1: A1..A12 hold 1..12, column C formulas over them; Sheet2 reads Sheet1.
Workbook lines_book() {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 12; ++r) s.cells.set(r, 0, number_cell(r + 1.0));
    s.cells.set(0, 2, cell_from_formula(parse_formula_input("=SUM(A1:A10)")));
    s.cells.set(1, 2, cell_from_formula(parse_formula_input("=A3")));
    s.cells.set(2, 2, cell_from_formula(parse_formula_input("=A11")));
    s.cells.set(3, 2, cell_from_formula(parse_formula_input("=Sheet2!A3")));
    s.cells.set(4, 2, cell_from_formula(parse_formula_input("=SUM(B2:B5)")));
    Sheet& t = *wb.sheet_mut(1);
    t.cells.set(0, 0, cell_from_formula(parse_formula_input("=SUM(Sheet1!A1:A10)")));
    t.cells.set(1, 0, cell_from_formula(parse_formula_input("=Sheet1!A11")));
    t.cells.set(2, 0, number_cell(5));
    wb.names.push_back(DefinedName{"Total", std::nullopt, "=Sheet1!$A$11", "", false});
    return wb;
}

TEST(LineCommands, DeletedRowsRewriteFormulasNamesAndOtherSheets) {
    Engine engine = engine_with(lines_book());
    const CmdResult r = run(engine, "home.deleteRows", R"({"rows":"3:4"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_TRUE(r->is_null());
    EXPECT_EQ(formula_at(engine, 0, 0, 2), "SUM(A1:A8)");
    EXPECT_EQ(formula_at(engine, 0, 1, 2), "#REF!");
    // Rows 3 and 4 are gone: what was in row 5 is now row 3.
    EXPECT_EQ(formula_at(engine, 0, 2, 2), "SUM(B2:B3)");
    EXPECT_EQ(value_at(engine, 0, 2, 0).as_number(), 5.0);
    EXPECT_EQ(formula_at(engine, 1, 0, 0), "SUM(Sheet1!A1:A8)");
    EXPECT_EQ(formula_at(engine, 1, 1, 0), "Sheet1!A9");
    EXPECT_EQ(value_at(engine, 1, 1, 0).as_number(), 11.0);
    EXPECT_EQ(engine.active_document()->workbook->names[0].formula, "=Sheet1!$A$9");
    EXPECT_EQ(value_at(engine, 0, 0, 2).as_number(), 1 + 2 + 5 + 6 + 7 + 8 + 9 + 10.0);
}

TEST(LineCommands, InsertedRowsMoveReferencesAndOtherSheetsStay) {
    struct Case {
        const char* args;
        const char* sum_b;   // =SUM(B2:B5), wherever it went
        std::uint32_t inserted;
    };
    const Case cases[] = {
        {R"({"rows":"4:5"})", "SUM(B2:B7)", 2},
        {R"({"rows":"2:3"})", "SUM(B4:B7)", 2},
        {R"({"rows":"4:6","count":1})", "SUM(B2:B6)", 1},
        {R"({"count":0})", "SUM(B3:B6)", 1},  // one line at the selection's row (A1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine engine = engine_with(lines_book());
        const CmdResult r = run(engine, "home.insertRows", c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        const std::uint32_t sum_row = 4 + c.inserted;
        EXPECT_EQ(formula_at(engine, 0, sum_row, 2), c.sum_b);
        EXPECT_EQ(formula_at(engine, 0, 11 + c.inserted, 0), "(none)");
        EXPECT_EQ(value_at(engine, 0, 11 + c.inserted, 0).as_number(), 12.0);
    }
    Engine engine = engine_with(lines_book());
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"1:1"})").ok());
    EXPECT_EQ(formula_at(engine, 0, 4, 2), "Sheet2!A3");  // names another sheet
}

TEST(LineCommands, ArgumentAndLimitErrors) {
    struct Case {
        const char* id;
        const char* args;
        const char* error;
    };
    const Case cases[] = {
        {"home.insertRows", R"({"rows":"x"})", "invalid parameters for `rows`: not a range: x"},
        {"home.insertColumns", R"({"range":"B:"})", "invalid parameters for `cols`: not a range: B:"},
        {"home.deleteRows", R"({"rows":"2:3,,5:5"})", "invalid parameters for `rows`: not a range: "},
        {"home.insertRows", R"({"rows":"1048575:1048577"})", "invalid parameters for `rows`: not a range: 1048575:1048577"},
        {"home.insertRows", R"({"rows":"1048575:1048575","count":3})",
         "invalid parameters for `home.insertRows`: the inserted lines would extend past the end of the worksheet"},
        {"home.insertColumns", R"({"cols":"XFD:XFD","count":2})",
         "invalid parameters for `home.insertColumns`: the inserted lines would extend past the end of the worksheet"},
        {"home.insertRows", R"({"rows":"1:1","sheet":"Nope"})",
         "invalid parameters for `sheet`: no sheet named `Nope`; the sheets are `Sheet1`, `Sheet2`"},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with(lines_book());
        const std::string before = saved_text(engine);
        EXPECT_EQ(error_text(run(engine, c.id, c.args)), c.error) << c.args;
        EXPECT_EQ(saved_text(engine), before);
    }
    // Every separate block rewrites the workbook once: their number is bounded.
    std::string pieces;
    for (int row = 1; row <= 2 * 1025; row += 2) pieces += (pieces.empty() ? "" : ",") + std::to_string(row) + ":" + std::to_string(row);
    Engine engine = engine_with(lines_book());
    EXPECT_EQ(error_text(run(engine, "home.deleteRows", R"({"rows":")" + pieces + "\"}")),
              "invalid parameters for `rows`: too many separate ranges to delete at once (at most 1024)");
    pieces = pieces.substr(0, pieces.rfind(','));
    EXPECT_TRUE(run(engine, "home.deleteRows", R"({"rows":")" + pieces + "\"}").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 0).as_number(), 2.0);
}

TEST(LineCommands, InsertionNearTheLastRow) {
    Engine engine = engine_with(lines_book());
    EXPECT_TRUE(run(engine, "home.insertRows", R"({"rows":"1048575:1048575","count":2})").ok());

    Workbook full = lines_book();
    full.sheet_mut(0)->cells.set(kLastRow, 3, number_cell(1));
    Engine blocked = engine_with(std::move(full));
    EXPECT_EQ(error_text(run(blocked, "home.insertRows", R"({"rows":"5:5"})")),
              "To prevent possible loss of data, Excel cannot shift nonblank cells off of the worksheet.");
    // Below the used range any size fits.
    Engine below = engine_with(lines_book());
    EXPECT_TRUE(run(below, "home.insertRows", R"({"rows":"100:100","count":1048476})").ok());
}

TEST(LineCommands, NewLinesTakeTheRecordOfTheLineBefore) {
    Workbook wb = lines_book();
    Style bold = wb.styles.get(0);
    bold.font.bold = true;
    const std::uint32_t s = wb.styles.intern(bold);
    LineInfo before;
    before.size = 30.0f;
    before.style = s;
    before.hidden = true;
    before.outline = 2;
    before.custom = true;
    wb.sheet_mut(0)->rows[3] = before;
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"5:6"})").ok());
    const LineMap& rows = sheet_of(engine, 0).rows;
    LineInfo expected;
    expected.size = 30.0f;
    expected.style = s;
    expected.custom = true;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at(4), expected);
    EXPECT_EQ(rows.at(5), expected);
    EXPECT_EQ(rows.at(3), before);

    Engine first = engine_with(lines_book());
    ASSERT_TRUE(run(first, "home.insertRows", R"({"rows":"1:2"})").ok());
    EXPECT_TRUE(sheet_of(first, 0).rows.empty());

    // A line before with nothing to pass on (only hidden or outlined) gives
    // no records, however many lines come in: a million inserted rows store
    // nothing.
    Workbook plain = lines_book();
    LineInfo outlined;
    outlined.hidden = true;
    outlined.outline = 1;
    plain.sheet_mut(0)->rows[3] = outlined;
    Engine many = engine_with(std::move(plain));
    ASSERT_TRUE(run(many, "home.insertRows", R"({"rows":"5:5","count":1000000})").ok());
    ASSERT_EQ(sheet_of(many, 0).rows.size(), 1u);
    EXPECT_EQ(sheet_of(many, 0).rows.at(3), outlined);
}

TEST(LineCommands, DeletedBlocksAreSortedMergedAndTakenFromTheEnd) {
    struct Case {
        const char* rows;
        std::vector<double> column_a;  // the first values left in column A
    };
    const Case cases[] = {
        {"8:9,2:2,3:4", {1, 5, 6, 7, 10, 11, 12}},
        {"4:5,6:6", {1, 2, 3, 7, 8}},
        {"5:6,3:5", {1, 2, 7}},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with(lines_book());
        ASSERT_TRUE(run(engine, "home.deleteRows", std::string(R"({"rows":")") + c.rows + "\"}").ok()) << c.rows;
        for (std::size_t i = 0; i < c.column_a.size(); ++i) {
            EXPECT_EQ(value_at(engine, 0, static_cast<std::uint32_t>(i), 0).as_number(), c.column_a[i]) << c.rows;
        }
    }
    // Without rows: every range of the selection.
    Engine engine = engine_with(lines_book());
    engine.active_document()->selection.ranges = {RangeRef{{1, 0}, {1, 0}}, RangeRef{{5, 3}, {6, 3}}};
    ASSERT_TRUE(run(engine, "home.deleteRows").ok());
    EXPECT_EQ(value_at(engine, 0, 1, 0).as_number(), 3.0);
    EXPECT_EQ(value_at(engine, 0, 4, 0).as_number(), 8.0);
    // A count running past the last row is cut at the edge.
    Engine edge = engine_with(lines_book());
    ASSERT_TRUE(run(edge, "home.deleteRows", R"({"rows":"12:12","count":4294967295})").ok());
    EXPECT_TRUE(value_at(edge, 0, 11, 0).is_empty());
    EXPECT_EQ(value_at(edge, 0, 10, 0).as_number(), 11.0);
}

Table three_column_table(RangeRef range) {
    Table t;
    t.id = 1;
    t.name = "Table1";
    t.range = range;
    for (const char* n : {"A", "B", "C"}) {
        TableColumn column;
        column.name = n;
        t.columns.push_back(column);
    }
    return t;
}

TEST(LineCommands, SheetItemsFollowColumnEdits) {
    Workbook wb = lines_book();
    Sheet& s = *wb.sheet_mut(0);
    s.tables.push_back(three_column_table(RangeRef{{20, 1}, {25, 3}}));  // B21:D26
    for (std::uint32_t c = 0; c < 3; ++c) s.cells.set(20, 1 + c, Cell{Value::text(std::string(1, char('A' + c))), nullptr, 0});
    s.merges.push_back(RangeRef{{30, 0}, {30, 1}});                       // A31:B31
    CondFormat cf;
    cf.ranges = {RangeRef{{1, 1}, {8, 1}}, RangeRef{{1, 3}, {8, 3}}};     // B2:B9, D2:D9
    s.cond_formats.push_back(cf);
    Comment note;
    note.author = "me";
    note.text = "on C1";
    s.comments[CellRef{0, 2}] = note;
    Engine engine = engine_with(std::move(wb));

    // Two columns strictly inside the table get the next free names.
    ASSERT_TRUE(run(engine, "home.insertColumns", R"({"cols":"C:D"})").ok());
    const Table& t = sheet_of(engine, 0).tables.at(0);
    EXPECT_EQ(range_ref_to_a1(t.range), "B21:F26");
    ASSERT_EQ(t.columns.size(), 5u);
    EXPECT_EQ(t.columns[1].name, "Column4");
    EXPECT_EQ(t.columns[2].name, "Column5");
    EXPECT_EQ(t.columns[3].name, "B");
    EXPECT_EQ(value_at(engine, 0, 20, 3).as_text(), "Column5");
    EXPECT_EQ(sheet_of(engine, 0).comments.count(CellRef{0, 4}), 1u);
    EXPECT_EQ(range_ref_to_a1(sheet_of(engine, 0).cond_formats.at(0).ranges.at(1)), "F2:F9");

    // Deleting F keeps the rule on B only (and narrows the table); deleting
    // B removes the merge and the rule, and the table loses a column.
    ASSERT_TRUE(run(engine, "home.deleteColumns", R"({"cols":"F:F"})").ok());
    ASSERT_EQ(sheet_of(engine, 0).cond_formats.at(0).ranges.size(), 1u);
    ASSERT_TRUE(run(engine, "home.deleteColumns", R"({"cols":"B:B"})").ok());
    EXPECT_TRUE(sheet_of(engine, 0).merges.empty());
    EXPECT_TRUE(sheet_of(engine, 0).cond_formats.empty());
    EXPECT_EQ(range_ref_to_a1(sheet_of(engine, 0).tables.at(0).range), "B21:D26");
    EXPECT_EQ(sheet_of(engine, 0).tables.at(0).columns.at(0).name, "Column4");

    // Inserting at the table's first column moves it without new columns.
    ASSERT_TRUE(run(engine, "home.insertColumns", R"({"cols":"B:B"})").ok());
    EXPECT_EQ(range_ref_to_a1(sheet_of(engine, 0).tables.at(0).range), "C21:E26");
    EXPECT_EQ(sheet_of(engine, 0).tables.at(0).columns.size(), 3u);
    // Deleting a table's only rows removes it.
    ASSERT_TRUE(run(engine, "home.deleteRows", R"({"rows":"20:30"})").ok());
    EXPECT_TRUE(sheet_of(engine, 0).tables.empty());
}

// Rules read cells as formulas do: a validation's list, a conditional
// format's formulas and thresholds and a calculated column follow the lines
// inserted and deleted, on their own sheet and from another; a filter's
// criteria keep to their columns.
// Rows deleted from a table with a totals row: a table keeps a data row
// (its totals row becomes an empty one, the columns keeping their totals),
// a deleted totals row is no longer the table's, and a save keeps the
// table either way (one of only a totals row would be left out).
TEST(LineCommands, ATableLosingRowsKeepsADataRow) {
    struct Case {
        const char* name;
        bool header;
        const char* deleted;
        const char* range;      // the table's range after
        const char* last_cell;  // what column B of the table's last row shows after
    };
    const Case cases[] = {
        {"all data rows", true, "22:25", "B21:D22", ""},
        {"all data rows, no header row", false, "22:25", "B22:D22", ""},
        {"the totals row", true, "26:26", "B21:D25", "d25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb = lines_book();
        Sheet& s = *wb.sheet_mut(0);
        Table t = three_column_table(RangeRef{{c.header ? 20u : 21u, 1}, {25, 3}});  // B21:D26 or B22:D26
        t.header_row = c.header;
        t.totals_row = true;
        t.columns[2].totals = TotalsFunction::Sum;
        s.tables.push_back(t);
        for (std::uint32_t r = 21; r < 25; ++r) s.cells.set(r, 1, Cell{Value::text("d" + std::to_string(r + 1)), nullptr, 0});
        s.cells.set(25, 1, Cell{Value::text("Total"), nullptr, 0});
        Engine engine = engine_with(std::move(wb));
        ASSERT_TRUE(run(engine, "home.deleteRows", std::string(R"({"rows":")") + c.deleted + R"("})").ok());
        const auto saved = io::write_xlsx_workbook(*engine.active_document()->workbook);
        ASSERT_TRUE(saved);
        const auto reopened = io::read_xlsx_workbook(*saved);
        ASSERT_TRUE(reopened);
        for (const Workbook* book : {engine.active_document()->workbook.get(), &reopened->workbook}) {
            ASSERT_EQ(book->sheet(0).tables.size(), 1u);
            const Table& kept = book->sheet(0).tables[0];
            EXPECT_EQ(range_ref_to_a1(kept.range), c.range);
            EXPECT_FALSE(kept.totals_row);
            EXPECT_EQ(value_display_text(cell_value_at(book->sheet(0), kept.range.end.row, 1)), c.last_cell);
        }
        EXPECT_EQ(sheet_of(engine, 0).tables[0].columns[2].totals, TotalsFunction::Sum);
    }
}

// A table with a header row and no totals row losing all its data rows,
// to whole-row deletion or to cells deleted up through its columns, takes
// the row that came up under its header as its data row; where that row is
// another table's, its header row becomes its data row instead. A save
// then writes the table as it is.
TEST(LineCommands, ATableLosingItsDataRowsTakesTheRowBelow) {
    struct Case {
        const char* name;
        const char* command;
        const char* args;
        bool table_below;
        const char* range;  // the table's range after
        bool header_row;
    };
    const Case cases[] = {
        {"rows", "home.deleteRows", R"({"rows":"22:25"})", false, "B21:D22", true},
        {"cells up", "home.deleteCells", R"({"range":"B22:D25","shift":"up"})", false, "B21:D22", true},
        {"rows, a table below", "home.deleteRows", R"({"rows":"22:25"})", true, "B21:D21", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook wb = lines_book();
        Sheet& s = *wb.sheet_mut(0);
        s.tables.push_back(three_column_table(RangeRef{{20, 1}, {24, 3}}));  // B21:D25
        for (std::uint32_t col = 0; col < 3; ++col)
            s.cells.set(20, 1 + col, Cell{Value::text(std::string(1, char('A' + col))), nullptr, 0});
        s.cells.set(25, 1, Cell{Value::text("below"), nullptr, 0});  // B26
        if (c.table_below) {
            Table below = three_column_table(RangeRef{{25, 1}, {26, 3}});  // B26:D27
            below.id = 2;
            below.name = "Below";
            s.tables.push_back(below);
        }
        Engine engine = engine_with(std::move(wb));
        const CmdResult done = run(engine, c.command, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        const auto saved = io::write_xlsx_workbook(*engine.active_document()->workbook);
        ASSERT_TRUE(saved);
        const auto reopened = io::read_xlsx_workbook(*saved);
        ASSERT_TRUE(reopened);
        for (const Workbook* book : {engine.active_document()->workbook.get(), &reopened->workbook}) {
            ASSERT_EQ(book->sheet(0).tables.size(), c.table_below ? 2u : 1u);
            const Table& kept = book->sheet(0).tables[0];
            EXPECT_EQ(range_ref_to_a1(kept.range), c.range);
            EXPECT_EQ(kept.header_row, c.header_row);
            EXPECT_EQ(value_display_text(cell_value_at(book->sheet(0), 20, 1)), "A");
            EXPECT_TRUE(kept.has_data_row());
        }
        EXPECT_EQ(value_display_text(cell_value_at(sheet_of(engine, 0), 21, 1)), "below");
    }
}

// A table's header row goes only with the whole table: deleting rows that
// hold it and not all the table's rows is refused and changes nothing.
TEST(LineCommands, DeletingATablesHeaderRowAloneIsRefused) {
    for (const char* rows : {"21:21", "20:22", "21:22,24:24"}) {
        SCOPED_TRACE(rows);
        Workbook wb = lines_book();
        wb.sheet_mut(0)->tables.push_back(three_column_table(RangeRef{{20, 1}, {24, 3}}));  // B21:D25
        Engine engine = engine_with(std::move(wb));
        const auto before = engine.active_document()->workbook;
        EXPECT_EQ(error_text(run(engine, "home.deleteRows", std::string(R"({"rows":")") + rows + "\"}")),
                  "This operation isn't allowed: it would shift cells in a table on your worksheet.");
        EXPECT_EQ(engine.active_document()->workbook, before);
    }
    Workbook wb = lines_book();
    wb.sheet_mut(0)->tables.push_back(three_column_table(RangeRef{{20, 1}, {24, 3}}));
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "home.deleteRows", R"({"rows":"20:26"})").ok());
    EXPECT_TRUE(sheet_of(engine, 0).tables.empty());
}

TEST(LineCommands, RuleFormulasAndFilterColumnsFollowLineEdits) {
    Workbook wb = lines_book();
    Sheet& s = *wb.sheet_mut(0);
    Validation list;
    list.ranges = {RangeRef{{1, 1}, {4, 1}}};  // B2:B5
    list.kind = ValidationKind::List;
    list.f1 = "$H$1:$H$3";
    s.validations.push_back(list);
    CondFormat expression;
    expression.ranges = {RangeRef{{1, 2}, {8, 2}}};  // C2:C9, relative to C2
    expression.rule.kind = CfRuleKind::Expression;
    expression.rule.formula = "A2>$H$1";
    s.cond_formats.push_back(expression);
    CondFormat scale;
    scale.ranges = {RangeRef{{1, 3}, {8, 3}}};
    scale.rule.kind = CfRuleKind::ColorScale;
    scale.rule.stops = {{CfValue{CfValue::Kind::Formula, 0, "$H$2"}, Color{}}, {CfValue{CfValue::Kind::Max, 0, ""}, Color{}}};
    s.cond_formats.push_back(scale);
    Table table = three_column_table(RangeRef{{20, 4}, {25, 6}});  // E21:G26
    table.columns[2].formula = "[@A]*$H$1";
    s.tables.push_back(table);
    s.autofilter = AutoFilter{RangeRef{{30, 0}, {40, 4}}, {}};  // A31:E41, criteria on B and D
    s.autofilter->criteria = {{1, FilterValues{{"x"}, false}}, {3, FilterValues{{"y"}, false}}};
    Validation other = list;
    other.f1 = "=Sheet1!$H$1:$H$3";
    wb.sheet_mut(1)->validations.push_back(other);
    Engine engine = engine_with(std::move(wb));
    const auto criteria_columns = [&] {
        std::vector<std::uint32_t> out;
        for (const FilterColumn& c : sheet_of(engine, 0).autofilter->criteria) out.push_back(c.first);
        return out;
    };

    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"1:1"})").ok());
    EXPECT_EQ(sheet_of(engine, 0).validations.at(0).f1, "$H$2:$H$4");
    EXPECT_EQ(sheet_of(engine, 0).cond_formats.at(0).rule.formula, "A3>$H$2");
    EXPECT_EQ(range_ref_to_a1(sheet_of(engine, 0).cond_formats.at(0).ranges.at(0)), "C3:C10");
    EXPECT_EQ(sheet_of(engine, 0).cond_formats.at(1).rule.stops.at(0).first.formula, "$H$3");
    EXPECT_EQ(sheet_of(engine, 0).tables.at(0).columns.at(2).formula, "[@A]*$H$2");
    EXPECT_EQ(sheet_of(engine, 1).validations.at(0).f1, "=Sheet1!$H$2:$H$4");
    // Rows below what a rule reads leave its text as it was written.
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"50:50"})").ok());
    EXPECT_EQ(sheet_of(engine, 0).validations.at(0).f1, "$H$2:$H$4");

    // A column inside the filtered range moves the criteria after it; a
    // deleted column drops its own criterion.
    ASSERT_TRUE(run(engine, "home.insertColumns", R"({"cols":"C:C"})").ok());
    EXPECT_EQ(criteria_columns(), (std::vector<std::uint32_t>{1, 4}));
    EXPECT_EQ(sheet_of(engine, 0).validations.at(0).f1, "$I$2:$I$4");
    EXPECT_EQ(sheet_of(engine, 0).cond_formats.at(0).rule.formula, "A3>$I$2");
    ASSERT_TRUE(run(engine, "home.deleteColumns", R"({"cols":"B:B"})").ok());
    EXPECT_EQ(criteria_columns(), (std::vector<std::uint32_t>{3}));
    ASSERT_TRUE(run(engine, "home.deleteColumns", R"({"cols":"A:A"})").ok());
    EXPECT_EQ(range_ref_to_a1(sheet_of(engine, 0).autofilter->range), "A32:D42");
    EXPECT_EQ(criteria_columns(), (std::vector<std::uint32_t>{2}));
    // Deleting the rows a list reads leaves #REF!, as in a cell.
    ASSERT_TRUE(run(engine, "home.deleteRows", R"({"rows":"2:4"})").ok());
    EXPECT_EQ(sheet_of(engine, 1).validations.at(0).f1, "=#REF!");
    // Cells shifted right through every row of the filter move it as a column does.
    ASSERT_EQ(range_ref_to_a1(sheet_of(engine, 0).autofilter->range), "A29:D39");
    ASSERT_TRUE(run(engine, "home.insertCells", R"({"range":"B29:B39","shift":"right"})").ok());
    EXPECT_EQ(range_ref_to_a1(sheet_of(engine, 0).autofilter->range), "A29:E39");
    EXPECT_EQ(criteria_columns(), (std::vector<std::uint32_t>{3}));
}

// A data bar's ends given by formulas read cells as its other formulas do:
// an absolute end follows the lines inserted above it and turns #REF! when
// its cell goes; a relative one keeps its distance from the rule's first
// cell, also when that cell is deleted; a saved file keeps the moved texts.
TEST(LineCommands, ThresholdFormulasFollowTheirCells) {
    Workbook wb = lines_book();
    wb.sheet_mut(0)->cond_formats = {cmdtest::data_bar_with_formula_ends("D2:D5", "=$B$1", "=A2*2")};
    Engine engine = engine_with(std::move(wb));
    using Ends = std::pair<std::string, std::string>;  // the bar's least and greatest
    const auto ends = [&] {
        const CfRule& bar = sheet_of(engine, 0).cond_formats.at(0).rule;
        return Ends(bar.min.formula, bar.max.formula);
    };
    const auto first_cell = [&] { return cell_ref_to_a1(sheet_of(engine, 0).cond_formats.at(0).ranges.at(0).start); };

    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"1:1"})").ok());
    EXPECT_EQ(ends(), (Ends{"=$B$2", "=A3*2"}));
    // The rule's first row deleted: its next cell is the first, and the
    // relative end reads from there.
    ASSERT_TRUE(run(engine, "home.deleteRows", R"({"rows":"3:3"})").ok());
    EXPECT_EQ(first_cell(), "D3");
    EXPECT_EQ(ends(), (Ends{"=$B$2", "=A3*2"}));
    ASSERT_TRUE(run(engine, "home.deleteRows", R"({"rows":"2:2"})").ok());
    EXPECT_EQ(ends(), (Ends{"=#REF!", "=A2*2"}));

    auto bytes = io::write_xlsx_workbook(*engine.active_document()->workbook);
    ASSERT_TRUE(bytes.ok());
    auto read = io::read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read.ok());
    const CfRule& bar = read->workbook.sheet(0).cond_formats.at(0).rule;
    EXPECT_EQ(bar.max.formula, "A2*2");
}

Chart chart_at(std::uint32_t id, AnchorMode mode) {
    Chart c;
    c.id = id;
    c.anchor = Anchor{CellRef{4, 1}, 0, 0, 100, 120, mode};  // rows 5 to 10 at 20 px a row
    Series series;
    series.values = id == 1 ? "Sheet1!$B$2:$B$9" : "not a formula (";
    c.series.push_back(series);
    return c;
}

TEST(LineCommands, DrawingsAndSeriesFollowDeletedRows) {
    Workbook wb = lines_book();
    Sheet& s = *wb.sheet_mut(0);
    s.charts = {chart_at(1, AnchorMode::MoveAndSize), chart_at(2, AnchorMode::MoveOnly), chart_at(3, AnchorMode::Absolute)};
    Sparkline line;
    line.cell = CellRef{9, 4};
    line.source = "A2:A9";
    s.sparklines.push_back(line);
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "home.deleteRows", R"({"rows":"6:7"})").ok());
    const auto& charts = sheet_of(engine, 0).charts;
    EXPECT_EQ(charts[0].anchor, (Anchor{CellRef{4, 1}, 0, 0, 100, 80, AnchorMode::MoveAndSize}));
    EXPECT_EQ(charts[1].anchor, (Anchor{CellRef{4, 1}, 0, 0, 100, 120, AnchorMode::MoveOnly}));
    EXPECT_EQ(charts[2].anchor, (Anchor{CellRef{4, 1}, 0, 0, 100, 120, AnchorMode::Absolute}));
    EXPECT_EQ(charts[0].series[0].values, "Sheet1!$B$2:$B$7");
    EXPECT_EQ(charts[1].series[0].values, "not a formula (");
    EXPECT_EQ(sheet_of(engine, 0).sparklines[0].cell, (CellRef{7, 4}));
    EXPECT_EQ(sheet_of(engine, 0).sparklines[0].source, "A2:A7");

    // Inserting rows above moves the top line; the size stays.
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"1:3"})").ok());
    EXPECT_EQ(sheet_of(engine, 0).charts[0].anchor, (Anchor{CellRef{7, 1}, 0, 0, 100, 80, AnchorMode::MoveAndSize}));
    // Deleting its last rows and those below: it ends where they were.
    ASSERT_TRUE(run(engine, "home.deleteRows", R"({"rows":"10:14"})").ok());
    EXPECT_EQ(sheet_of(engine, 0).charts[0].anchor, (Anchor{CellRef{7, 1}, 0, 0, 100, 40, AnchorMode::MoveAndSize}));
}

TEST(LineCommands, ProtectedSheetRefusesUnlessAllowed) {
    struct Case {
        const char* id;
        bool flag;
        bool unlocked_rows;
        bool ok;
    };
    const Case cases[] = {
        {"home.insertRows", false, false, false},
        {"home.insertRows", true, false, true},
        {"home.deleteRows", false, true, false},
        {"home.deleteRows", true, false, false},  // locked lines and cells in the block
        {"home.deleteRows", true, true, true},
    };
    for (const Case& c : cases) {
        Workbook wb = lines_book();
        Style open = wb.styles.get(0);
        open.protection.locked = false;
        const std::uint32_t unlocked = wb.styles.intern(open);
        Sheet& s = *wb.sheet_mut(0);
        s.protection = SheetProtection{};
        s.protection->insert_rows = c.flag;
        s.protection->delete_rows = c.flag;
        if (c.unlocked_rows) {
            s.rows[6].style = unlocked;
            s.cells.set(6, 0, Cell{Value::number(7), nullptr, unlocked});
        }
        Engine engine = engine_with(std::move(wb));
        const std::string before = saved_text(engine);
        const CmdResult r = run(engine, c.id, R"({"rows":"7:7"})");
        SCOPED_TRACE(std::string(c.id) + (c.flag ? " allowed" : " refused"));
        if (c.ok) {
            EXPECT_TRUE(r.ok()) << error_text(r);
        } else {
            EXPECT_EQ(error_text(r), "The cell or chart you're trying to change is on a protected sheet.");
            EXPECT_EQ(saved_text(engine), before);
        }
    }
}

TEST(LineCommands, FaultAtEachStepLeavesTheDocumentAsItWas) {
    const EditStep steps[] = {EditStep::Copied,     EditStep::Body,   EditStep::HeaderSync, EditStep::LockedCheck,
                              EditStep::ArrayCheck, EditStep::Recalc, EditStep::RowFit};
    for (const char* id : {"home.deleteRows", "home.insertColumns"}) {
        for (EditStep step : steps) {
            Engine engine = engine_with(lines_book());
            engine.active_document()->workbook = engine.active_document()->workbook;
            const std::string before = saved_text(engine);
            engine.edit_fault_probe = [&](EditStep at) -> std::optional<CmdError> {
                if (at != step) return std::nullopt;
                if (step == EditStep::Recalc) throw std::runtime_error("injected");
                return CmdError::msg("injected");
            };
            SCOPED_TRACE(std::string(id) + " " + std::to_string(static_cast<int>(step)));
            EXPECT_FALSE(run(engine, id, R"({"rows":"2:3","cols":"A:B"})").ok());
            EXPECT_EQ(saved_text(engine), before);
            EXPECT_TRUE(engine.active_document()->undo.empty());
            engine.edit_fault_probe = nullptr;
            ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"100"})").ok());
            EXPECT_EQ(value_at(engine, 0, 0, 2).as_number(), 100 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10.0);
        }
    }
}

TEST(LineCommands, UndoBringsTheLinesBack) {
    Engine engine = engine_with(lines_book());
    const std::string before = saved_text(engine);
    ClipboardContent copied;
    copied.workbook = engine.active_document()->workbook;
    copied.source_doc = engine.active_document()->doc_id;
    engine.clipboard = std::move(copied);
    ASSERT_TRUE(run(engine, "home.deleteColumns", R"({"cols":"A:A"})").ok());
    EXPECT_FALSE(engine.clipboard.has_value());
    EXPECT_EQ(engine.active_document()->undo.back().label, "Delete Sheet Columns");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(saved_text(engine), before);
}

TEST(SheetStepping, NextAndPreviousSkipHiddenSheetsWithoutWrapping) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->name = "A";
    Sheet b = new_sheet("B");
    b.visibility = SheetVisibility::Hidden;
    wb.push_sheet(std::move(b));
    wb.push_sheet(new_sheet("C"));
    Sheet d = new_sheet("D");
    d.visibility = SheetVisibility::VeryHidden;
    wb.push_sheet(std::move(d));
    Engine engine = engine_with(std::move(wb));
    auto active = [&] { return engine.active_document()->workbook->active_sheet; };
    const std::pair<const char*, std::uint32_t> steps[] = {
        {"sheet.previous", 0}, {"sheet.next", 2}, {"sheet.next", 2}, {"sheet.previous", 0}};
    for (const auto& [id, expected] : steps) {
        ASSERT_TRUE(run(engine, id).ok());
        EXPECT_EQ(active(), expected) << id;
    }
    EXPECT_TRUE(engine.active_document()->undo.empty());
    EXPECT_FALSE(engine.active_document()->modified());
}

}  // namespace
}  // namespace kg::sheet
