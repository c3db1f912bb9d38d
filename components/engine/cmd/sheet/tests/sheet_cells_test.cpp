// Inserting and deleting cells, and one workbook with every kind of
// reference (formulas, names, tables, rules, validations, charts, pivots)
// edited by each structural command and checked.
#include <gtest/gtest.h>

#include "components/engine/lib/post_edit_checks.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet::cells_test {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;
using cmdtest::value_at;

Cell number_cell(double x) { return Cell{Value::number(x), nullptr, 0}; }
Cell formula_cell(const char* text) { return cell_from_formula(parse_formula_input(text)); }

std::string formula_at(const Engine& engine, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = engine.active_document()->workbook->sheet(sheet).cells.get(row, col);
    if (cell == nullptr || !cell->formula) return "(none)";
    return cell->formula->text();
}
TableColumn column_named(const char* name) {
    TableColumn c;
    c.name = name;
    return c;
}
const Workbook& book(const Engine& engine) { return *engine.active_document()->workbook; }

// Data: B2:B9 hold 1..8. Report reads it through a formula, a chart, a
// pivot, and Data carries a name, a rule, a validation and a table.
Workbook every_kind_book() {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->name = "Data";
    wb.push_sheet(new_sheet("Report"));
    Sheet& d = *wb.sheet_mut(0);
    for (std::uint32_t r = 1; r <= 8; ++r) d.cells.set(r, 1, number_cell(r));
    d.cells.set(0, 3, formula_cell("=SUM(B2:B9)"));
    CondFormat cf;
    cf.ranges = {*parse_range_ref("B2:B9")};
    cf.rule.kind = CfRuleKind::Expression;
    cf.rule.formula = "B2>$B$5";
    d.cond_formats.push_back(cf);
    Validation v;
    v.ranges = {*parse_range_ref("C2:C9")};
    v.kind = ValidationKind::List;
    v.f1 = "=$B$2:$B$9";
    d.validations.push_back(v);
    Table t;
    t.id = 1;
    t.name = "Tbl";
    t.range = *parse_range_ref("F2:G5");
    t.columns = {column_named("One"), column_named("Two")};
    d.tables.push_back(t);
    Sheet& rep = *wb.sheet_mut(1);
    rep.cells.set(0, 0, formula_cell("=SUM(Data!B2:B9)"));
    Chart chart;
    chart.id = 2;
    Series series;
    series.name = std::string("Data!$B$1");
    series.values = "Data!$B$2:$B$9";
    chart.series.push_back(series);
    rep.charts.push_back(chart);
    PivotTable pivot = new_pivot_table();
    pivot.source = "Data!$B$1:$B$9";
    pivot.anchor = CellRef{10, 0};
    rep.pivots.push_back(pivot);
    wb.names.push_back(DefinedName{"Vals", std::nullopt, "=Data!$B$2:$B$9", "", false});
    return wb;
}

TEST(StructuralEdits, EveryKindOfReferenceFollows) {
    struct Case {
        const char* id;
        const char* args;
        const char* range;  // what Data!B2:B9 has become
        const char* rule;   // the rule's formula
        const char* table;
    };
    const Case cases[] = {
        {"home.insertRows", R"({"rows":"1:2"})", "B4:B11", "B4>$B$7", "F4:G7"},
        {"home.deleteRows", R"({"rows":"3:4"})", "B2:B7", "B2>$B$3", "F2:G3"},
        {"home.insertCells", R"({"range":"A1:H1","shift":"down"})", "B3:B10", "B3>$B$6", "F3:G6"},
        {"home.deleteCells", R"({"range":"A1:H1","shift":"up"})", "B1:B8", "B1>$B$4", "F1:G4"},
        {"home.insertColumns", R"({"cols":"A:A"})", "C2:C9", "C2>$C$5", "G2:H5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Engine engine = engine_with(every_kind_book());
        const CmdResult r = run(engine, c.id, c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        const std::string range = c.range;
        const auto& [abs_first, abs_last] = std::pair{range.substr(0, range.find(':')), range.substr(range.find(':') + 1)};
        const std::string absolute = "$" + abs_first.substr(0, 1) + "$" + abs_first.substr(1) + ":$" +
                                     abs_last.substr(0, 1) + "$" + abs_last.substr(1);
        const Workbook& wb = book(engine);
        EXPECT_EQ(formula_at(engine, 1, 0, 0), "SUM(Data!" + range + ")");
        EXPECT_EQ(wb.names[0].formula, "=Data!" + absolute);
        EXPECT_EQ(wb.sheet(1).charts[0].series[0].values, "Data!" + absolute);
        EXPECT_EQ(wb.sheet(0).cond_formats[0].ranges[0], *parse_range_ref(range));
        EXPECT_EQ(wb.sheet(0).cond_formats[0].rule.formula, c.rule);
        EXPECT_EQ(wb.sheet(0).validations[0].f1.substr(0, 1), "=");
        ASSERT_EQ(wb.sheet(0).tables.size(), 1u);
        EXPECT_EQ(wb.sheet(0).tables[0].range, *parse_range_ref(c.table));
        EXPECT_NE(wb.sheet(1).pivots[0].source.find("Data!"), std::string::npos);
    }
    // The pivot source and the validation list follow a row insertion exactly.
    Engine engine = engine_with(every_kind_book());
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"1:2"})").ok());
    EXPECT_EQ(book(engine).sheet(1).pivots[0].source, "Data!$B$3:$B$11");
    EXPECT_EQ(book(engine).sheet(0).validations[0].f1, "=$B$4:$B$11");
    EXPECT_EQ(value_at(engine, 1, 0, 0).as_number(), 36.0);
}

// A custom rule's formula (validation or conditional format) is relative to
// the top-left cell of its ranges;
// deleting the lines of that cell, or the cell itself with a shift, anchors
// the rule at the next cell that stays, and its formula still tests each
// cell against its own neighbour.
TEST(StructuralEdits, ARuleWhoseAnchorIsDeletedKeepsItsRelativeFormula) {
    struct Case {
        const char* id;
        const char* args;
        const char* range;  // where the rule's cells are now
        const char* f1;
        const char* probe;  // a cell of the rule whose neighbour holds 5
    };
    const Case cases[] = {
        {"home.deleteRows", R"({"rows":"2:2"})", "B2:B4", "B2<=C2", "B4"},
        {"home.deleteRows", R"({"rows":"1:3"})", "B1:B2", "B1<=C1", "B2"},
        {"home.deleteColumns", R"({"cols":"B:B"})", "", "", ""},  // the rule goes
        {"home.deleteRows", R"({"rows":"6:7"})", "B2:B5", "B2<=C2", "B5"},  // anchor kept
        // Deleted cells shifted up: the same, whether the neighbours move too.
        {"home.deleteCells", R"({"range":"B2:C2","shift":"up"})", "B2:B4", "B2<=C2", "B4"},
        {"home.deleteCells", R"({"range":"B2","shift":"up"})", "B2:B4", "B2<=C3", "B4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        Workbook wb = new_workbook();
        Sheet& s = *wb.sheet_mut(0);
        for (std::uint32_t r = 1; r <= 4; ++r) s.cells.set(r, 2, number_cell(r + 1.0));  // C2:C5 = 2..5
        Validation v;
        v.ranges = {*parse_range_ref("B2:B5")};
        v.kind = ValidationKind::Custom;
        v.f1 = "B2<=C2";
        s.validations.push_back(v);
        CondFormat cf;  // a rule formula is relative to its top-left cell the same way
        cf.ranges = v.ranges;
        cf.rule.kind = CfRuleKind::Expression;
        cf.rule.formula = "B2<=C2";
        s.cond_formats.push_back(cf);
        Engine engine = engine_with(std::move(wb));
        ASSERT_TRUE(run(engine, c.id, c.args).ok());
        const Sheet& after = book(engine).sheet(0);
        if (*c.range == '\0') {
            EXPECT_TRUE(after.validations.empty());
            EXPECT_TRUE(after.cond_formats.empty());
            continue;
        }
        ASSERT_EQ(after.cond_formats.size(), 1u);
        EXPECT_EQ(after.cond_formats[0].rule.formula, c.f1);
        ASSERT_EQ(after.validations.size(), 1u);
        EXPECT_EQ(after.validations[0].ranges[0], *parse_range_ref(c.range));
        EXPECT_EQ(after.validations[0].f1, c.f1);
        const std::string cell = c.probe;
        const CmdResult fits = run(engine, "data.validate", R"({"cell":")" + cell + R"(","input":"5"})");
        ASSERT_TRUE(fits.ok()) << error_text(fits);
        EXPECT_EQ(fits.value().at("ok"), true);
        const CmdResult too_big = run(engine, "data.validate", R"({"cell":")" + cell + R"(","input":"6"})");
        ASSERT_TRUE(too_big.ok()) << error_text(too_big);
        EXPECT_EQ(too_big.value().at("ok"), false);
    }
}

TEST(CellCommands, ShiftsWithinTheRangesLines) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t c = 0; c < 4; ++c) s.cells.set(r, c, number_cell(r * 10 + c));
    s.cells.set(5, 0, formula_cell("=B2+C3+D2"));
    struct Case {
        const char* id;
        const char* args;
        CellRef probe;
        double value;  // the number now at probe
        const char* formula;
    };
    const Case cases[] = {
        {"home.insertCells", R"({"range":"B2:C3"})", {3, 1}, 11, "B4+C5+D2"},
        {"home.insertCells", R"({"range":"B2:C3","shift":"right"})", {1, 3}, 11, "D2+E3+F2"},
        {"home.deleteCells", R"({"range":"B2:C2"})", {1, 1}, 21, "#REF!+C2+D2"},
        {"home.deleteCells", R"({"range":"B2:B3","shift":"left"})", {1, 1}, 12, "#REF!+B3+C2"},
        // A listed value in another letter case falls back to the default.
        {"home.deleteCells", R"({"range":"B2:C2","shift":"Left"})", {1, 1}, 21, "#REF!+C2+D2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine engine = engine_with(wb);
        const CmdResult r = run(engine, c.id, c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_TRUE(r->is_null());
        EXPECT_EQ(value_at(engine, 0, c.probe.row, c.probe.col).as_number(), c.value);
        EXPECT_EQ(formula_at(engine, 0, 5, 0), c.formula);
    }
    // "row" and "column" run the whole-line commands.
    Engine rows = engine_with(wb);
    ASSERT_TRUE(run(rows, "home.deleteCells", R"({"range":"B2:C3","shift":"row"})").ok());
    EXPECT_EQ(value_at(rows, 0, 1, 0).as_number(), 30.0);
    Engine cols = engine_with(wb);
    ASSERT_TRUE(run(cols, "home.insertCells", R"({"range":"B2:C3","shift":"column"})").ok());
    EXPECT_EQ(value_at(cols, 0, 0, 3).as_number(), 1.0);
}

// Cells shifted sideways come into columns of other widths, and cells
// shifted up or down into other rows: the rows their fit follows are fitted
// again (a wrapped text in a narrower column takes more lines), rows set by
// hand keep their height.
TEST(CellCommands, ShiftedCellsRefitTheirRows) {
    Workbook wb = new_workbook();
    Style wrapped = default_style();
    wrapped.align.wrap = true;
    const std::uint32_t wrap_style = wb.styles.intern(wrapped);
    Style big = default_style();
    big.font.size = 24;
    const std::uint32_t big_style = wb.styles.intern(big);
    Sheet& s = *wb.sheet_mut(0);
    s.cols[1] = LineInfo{40.0f, false, 0, false, std::nullopt, true};
    s.cols[2] = LineInfo{400.0f, false, 0, false, std::nullopt, true};
    const Value text = Value::text("one two three four five six seven");
    s.cells.set(1, 1, Cell{text, nullptr, wrap_style});  // B2, in the narrow column
    s.cells.set(3, 1, Cell{text, nullptr, wrap_style});  // B4, its row set by hand
    s.rows[3] = LineInfo{30.0f, false, 0, false, std::nullopt, true};
    s.cells.set(6, 4, Cell{Value::text("big"), nullptr, big_style});  // E7
    for (const std::uint32_t row : {1u, 6u}) autofit_row_height(wb, 0, row);
    const float narrow = row_height(wb.sheet(0), 1);
    const float tall = row_height(wb.sheet(0), 6);
    const float plain = wb.sheet(0).default_row_height;
    ASSERT_GT(narrow, plain);
    ASSERT_GT(tall, plain);

    Engine engine = engine_with(wb);
    const auto height = [&](std::uint32_t row) { return row_height(book(engine).sheet(0), row); };
    ASSERT_TRUE(run(engine, "home.insertCells", R"({"range":"B2:B4","shift":"right"})").ok());
    EXPECT_EQ(height(1), plain);  // one line in the wide column
    EXPECT_EQ(height(3), 30.0f);
    ASSERT_TRUE(run(engine, "home.deleteCells", R"({"range":"B2:B4","shift":"left"})").ok());
    EXPECT_EQ(height(1), narrow);
    EXPECT_EQ(height(3), 30.0f);

    ASSERT_TRUE(run(engine, "home.deleteCells", R"({"range":"E5"})").ok());
    EXPECT_EQ(height(5), tall);
    EXPECT_EQ(height(6), plain);
    ASSERT_TRUE(run(engine, "home.insertCells", R"({"range":"E5:E6"})").ok());
    EXPECT_EQ(height(5), plain);
    EXPECT_EQ(height(7), tall);
    // Deleted with its cell, the tall text leaves its row plain.
    ASSERT_TRUE(run(engine, "home.deleteCells", R"({"range":"D8:E8","shift":"left"})").ok());
    EXPECT_EQ(height(7), plain);
}

// A merged range's wrapped text is laid out over the whole range and drives
// no row's height: shifted with its range up, down or into a column of
// another width, it leaves the rows it left and came into as they were (a
// height read from a file included), as an edit of its text does.
TEST(CellCommands, ShiftedMergedTextRefitsNoRow) {
    Workbook wb = new_workbook();
    Style wrapped = default_style();
    wrapped.align.wrap = true;
    const std::uint32_t wrap_style = wb.styles.intern(wrapped);
    Sheet& s = *wb.sheet_mut(0);
    s.cols[0] = LineInfo{30.0f, false, 0, false, std::nullopt, true};
    s.cols[2] = LineInfo{400.0f, false, 0, false, std::nullopt, true};
    s.cells.set(1, 1, Cell{Value::text(std::string(200, 'x') + " y z"), nullptr, wrap_style});  // B2 of B2:C3
    s.merges.push_back(*parse_range_ref("B2:C3"));
    for (std::uint32_t row = 0; row < 6; ++row) s.rows[row].size = 40.0f;  // read from a file
    const Workbook fixture = wb;

    const struct {
        const char* id;
        const char* args;
        const char* merged;  // where the range went
    } cases[] = {
        {"home.insertCells", R"({"range":"B1:C2","shift":"down"})", "B4:C5"},
        {"home.deleteCells", R"({"range":"B1:C1","shift":"up"})", "B1:C2"},
        {"home.insertCells", R"({"range":"B2:B3","shift":"right"})", "C2:D3"},
        {"home.deleteCells", R"({"range":"A2:A3","shift":"left"})", "A2:B3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        Engine engine = engine_with(fixture);
        const CmdResult done = run(engine, c.id, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        const Sheet& after = book(engine).sheet(0);
        ASSERT_EQ(after.merges.size(), 1u);
        EXPECT_EQ(range_ref_to_a1(after.merges.front()), c.merged);
        for (std::uint32_t row = 0; row < 6; ++row) EXPECT_EQ(row_height(after, row), 40.0f) << row;
    }
}

TEST(CellCommands, RefusalsLeaveTheWorkbook) {
    Workbook wb = new_workbook();
    Table t;
    t.id = 1;
    t.name = "T";
    t.range = *parse_range_ref("A5:D9");
    t.columns = {column_named("a"), column_named("b"), column_named("c"), column_named("d")};
    wb.sheet_mut(0)->tables.push_back(t);
    wb.sheet_mut(0)->cells.set(kLastRow, 20, number_cell(1));
    const char* table_text = "This operation isn't allowed: it would shift cells in a table on your worksheet.";
    struct Case {
        const char* id;
        const char* args;
        const char* error;
    };
    const Case cases[] = {
        {"home.insertCells", R"({"range":"B2:C3"})", table_text},
        {"home.deleteCells", R"({"range":"A6:B6","shift":"left"})", table_text},
        {"home.insertCells", R"({"range":"U2:U3"})",
         "To prevent possible loss of data, Excel cannot shift nonblank cells off of the worksheet."},
        {"home.insertCells", R"({"range":"x"})", "invalid parameters for `range`: not a range: `x`"},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with(wb);
        const std::string before = saved_text(engine);
        EXPECT_EQ(error_text(run(engine, c.id, c.args)), c.error) << c.args;
        EXPECT_EQ(saved_text(engine), before);
    }
    // Over the table's whole width the table moves down.
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "home.insertCells", R"({"range":"A2:D3"})").ok()) ;
    EXPECT_EQ(book(engine).sheet(0).tables[0].range, *parse_range_ref("A7:D11"));
}


TEST(MoveColumns, BlocksMoveWithTheirContents) {
    // Row 1 holds 1..8 in A..H; column B is 30 wide; a chart sits in column C.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t c = 0; c < 8; ++c) s.cells.set(0, c, number_cell(c + 1.0));
    s.cells.set(5, 0, formula_cell("=SUM(B1:C1)"));
    s.cells.set(6, 0, formula_cell("=SUM(A1:C1)"));
    LineInfo wide;
    wide.size = 30.0f;
    wide.custom = true;
    s.cols[1] = wide;
    Chart chart;
    chart.id = 1;
    chart.anchor.cell = CellRef{2, 2};
    chart.anchor.mode = AnchorMode::MoveOnly;
    s.charts.push_back(chart);
    struct Case {
        const char* args;
        const char* result;
        std::vector<double> row;  // row 1, A..H, afterwards
    };
    const Case cases[] = {
        {R"({"cols":"B:C","before":5})", R"({"cols":"D:E"})", {1, 4, 5, 2, 3, 6, 7, 8}},
        {R"({"cols":"E:F","before":1})", R"({"cols":"B:C"})", {1, 5, 6, 2, 3, 4, 7, 8}},
        {R"({"cols":"B:C","before":2})", R"({"cols":"B:C"})", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine engine = engine_with(wb);
        const CmdResult r = run(engine, "sheet.moveColumns", c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(r->dump(), c.result);
        for (std::uint32_t col = 0; col < 8; ++col) EXPECT_EQ(value_at(engine, 0, 0, col).as_number(), c.row[col]) << col;
    }
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "sheet.moveColumns", R"({"cols":"B:C","before":5})").ok());
    const Sheet& moved = book(engine).sheet(0);
    EXPECT_EQ(formula_at(engine, 0, 5, 0), "SUM(D1:E1)");
    EXPECT_EQ(formula_at(engine, 0, 6, 0), "SUM(A1:A1)");  // only partly in the block: shrinks
    EXPECT_EQ(moved.cols.at(3).size, 30.0f);
    EXPECT_EQ(moved.cols.count(1), 0u);
    EXPECT_EQ(moved.charts[0].anchor.cell.col, 4u);
    EXPECT_EQ(engine.active_document()->selection.ranges.back(), RangeRef::whole_columns(3, 4));

    for (const auto& [args, error] : std::vector<std::pair<const char*, const char*>>{
             {R"({"cols":"B:C","before":-1})", "invalid parameters for `sheet.moveColumns`: missing `before`"},
             {R"({"cols":"B:C","before":2.5})", "invalid parameters for `sheet.moveColumns`: missing `before`"},
             {R"({"cols":"XFC:XFD","before":0})",
              "invalid parameters for `sheet.moveColumns`: the move is too close to the worksheet boundary"},
         }) {
        Engine refused = engine_with(wb);
        EXPECT_EQ(error_text(run(refused, "sheet.moveColumns", args)), error) << args;
    }
}

// A table over A1:D5: header row, three data rows, a totals row. Name
// carries the totals label, Qty and Amount a totals function, Amount its
// calculated formula; F1 sums the Amount column by name.
Workbook table_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* heads[] = {"Name", "Qty", "Price", "Amount"};
    for (std::uint32_t c = 0; c < 4; ++c) s.cells.set(0, c, Cell{Value::text(heads[c]), nullptr, 0});
    for (std::uint32_t r = 1; r <= 3; ++r) {
        s.cells.set(r, 0, Cell{Value::text(std::string(1, static_cast<char>('a' + r - 1))), nullptr, 0});
        s.cells.set(r, 1, number_cell(r));
        s.cells.set(r, 2, number_cell(10.0 * r));
        s.cells.set(r, 3, formula_cell("=[@Qty]*[@Price]"));
    }
    s.cells.set(4, 0, Cell{Value::text("Total"), nullptr, 0});
    s.cells.set(4, 1, formula_cell("=SUBTOTAL(109,[Qty])"));
    s.cells.set(4, 3, formula_cell("=SUBTOTAL(109,[Amount])"));
    s.cells.set(0, 5, formula_cell("=SUM(Tbl[Amount])"));
    Table t;
    t.id = 1;
    t.name = "Tbl";
    t.range = *parse_range_ref("A1:D5");
    t.totals_row = true;
    t.columns = {column_named("Name"), column_named("Qty"), column_named("Price"), column_named("Amount")};
    t.columns[0].totals_label = "Total";
    t.columns[1].totals = TotalsFunction::Sum;
    t.columns[2].totals = TotalsFunction::Average;
    t.columns[3].totals = TotalsFunction::Sum;
    t.columns[3].formula = "[@Qty]*[@Price]";
    s.tables.push_back(t);
    return wb;
}

// Table columns moved within their table, by the move command or by
// inserting cut columns, take their settings along: the totals label and
// function, the calculated formula; their header cells and the formulas
// naming them keep their names.
TEST(MoveColumns, TableColumnsKeepTheirSettings) {
    struct Case {
        const char* cut;   // columns cut and inserted at `at`; else moved with `move`
        const char* at;
        const char* move;
        const char* order;  // the table's columns afterwards
    };
    const Case cases[] = {
        {nullptr, nullptr, R"({"cols":"D:D","before":1})", "Name,Amount,Qty,Price"},
        {nullptr, nullptr, R"({"cols":"B:B","before":3})", "Name,Price,Qty,Amount"},
        {"D:D", "B1", nullptr, "Name,Amount,Qty,Price"},
        {"B:B", "D1", nullptr, "Name,Price,Qty,Amount"},
    };
    const Table original = table_book().sheet(0).tables[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move != nullptr ? c.move : c.cut);
        Engine engine = engine_with(table_book());
        const std::string before = saved_text(engine);
        if (c.move != nullptr) {
            const CmdResult r = run(engine, "sheet.moveColumns", c.move);
            ASSERT_TRUE(r.ok()) << error_text(r);
        } else {
            ASSERT_TRUE(run(engine, "edit.cut", std::string(R"({"range":")") + c.cut + "\"}").ok());
            const CmdResult r = run(engine, "home.insertCopiedCells", std::string(R"({"at":")") + c.at + "\"}");
            ASSERT_TRUE(r.ok()) << error_text(r);
        }
        const Sheet& sheet = book(engine).sheet(0);
        ASSERT_EQ(sheet.tables.size(), 1u);
        const Table& t = sheet.tables[0];
        std::string order;
        for (const TableColumn& column : t.columns) order += (order.empty() ? "" : ",") + column.name;
        EXPECT_EQ(order, c.order);
        for (const TableColumn& was : original.columns) {
            const std::optional<std::size_t> k = t.column_index_by_name(was.name);
            ASSERT_TRUE(k.has_value()) << was.name;
            const TableColumn& now = t.columns[*k];
            EXPECT_EQ(now.totals, was.totals) << was.name;
            EXPECT_EQ(now.totals_label, was.totals_label) << was.name;
            EXPECT_EQ(now.formula, was.formula) << was.name;
            EXPECT_EQ(value_display_text(cell_value_at(sheet, 0, static_cast<std::uint32_t>(*k))), was.name);
        }
        EXPECT_EQ(formula_at(engine, 0, 0, 5), "SUM(Tbl[Amount])");
        EXPECT_EQ(value_at(engine, 0, 0, 5).as_number(), 140.0);
        // One undo step takes the move back.
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(saved_text(engine), before);
    }
}

// A column moved into a table from either side brings its header text: the
// table's new column takes it as its name, where the moved cells land once
// the emptied columns are gone.
TEST(MoveColumns, ColumnMovedIntoATableNamesItsColumn) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* heads[] = {"a", "b", "c"};
    for (std::uint32_t c = 0; c < 3; ++c) s.cells.set(0, 2 + c, Cell{Value::text(heads[c]), nullptr, 0});  // C1:E1
    for (const std::uint32_t col : {0u, 7u}) {                                                             // A and H
        s.cells.set(0, col, Cell{Value::text("New"), nullptr, 0});
        s.cells.set(1, col, number_cell(5));
    }
    Table t;
    t.id = 1;
    t.name = "T";
    t.range = *parse_range_ref("C1:E3");
    t.columns = {column_named("a"), column_named("b"), column_named("c")};
    s.tables.push_back(t);
    const Workbook fixture = wb;

    const struct {
        const char* move;
        const char* range;  // the table's afterwards
        std::uint32_t col;  // the moved column's
    } cases[] = {
        {R"({"cols":"A:A","before":3})", "B1:E3", 2},  // from the left: lands in C
        {R"({"cols":"H:H","before":3})", "C1:F3", 3},  // from the right: lands in D
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        Engine engine = engine_with(fixture);
        const CmdResult r = run(engine, "sheet.moveColumns", c.move);
        ASSERT_TRUE(r.ok()) << error_text(r);
        const Sheet& sheet = book(engine).sheet(0);
        ASSERT_EQ(sheet.tables.size(), 1u);
        const Table& table = sheet.tables[0];
        EXPECT_EQ(range_ref_to_a1(table.range), c.range);
        std::string names;
        for (const TableColumn& column : table.columns) names += (names.empty() ? "" : ",") + column.name;
        EXPECT_EQ(names, "a,New,b,c");
        EXPECT_EQ(value_display_text(cell_value_at(sheet, 0, c.col)), "New");
        EXPECT_EQ(value_display_text(cell_value_at(sheet, 1, c.col)), "5");
    }
}

}  // namespace
}  // namespace kg::sheet::cells_test
