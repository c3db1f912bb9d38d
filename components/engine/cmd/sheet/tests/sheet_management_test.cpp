// The commands on whole sheets: visibility, order and copies, names, tab
// colours, the active sheet, insertion and deletion with their references.
#include <gtest/gtest.h>

#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet::management_test {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;

// The text goes in with its leading "=", as a user would type it. Formula::text() gives it back
// without one, so "=SUM(A1)" put in here is expected as "SUM(A1)" by the checks that use
// formula_at. Formulas of defined names are plain strings and keep their "=".
Cell formula_cell(const char* text) { return cell_from_formula(parse_formula_input(text)); }
TableColumn column_named(const char* name) {
    TableColumn c;
    c.name = name;
    return c;
}
// The reference points into the engine's active document. The tests call this again after a
// command instead of holding a sheet or chart reference across one.
const Workbook& book(const Engine& engine) { return *engine.active_document()->workbook; }
// A missing cell and a cell without a formula both give "(none)", so a wrong position shows up as
// a readable mismatch instead of a null dereference. Row and column count from zero: (4, 1) is B5.
std::string formula_at(const Engine& engine, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = book(engine).sheet(sheet).cells.get(row, col);
    return cell == nullptr || !cell->formula ? "(none)" : cell->formula->text();
}
std::string names_in_order(const Engine& engine) {
    std::string out;
    for (const SharedSheet& s : book(engine).sheets) out += (out.empty() ? "" : ",") + s->name;
    return out;
}

// Sheet indices follow the order of the list, which the tests rely on when they address sheets by
// number or give a name its scope.
Workbook sheets_book(std::initializer_list<const char*> names) {
    Workbook wb = new_workbook();
    bool first = true;
    for (const char* name : names) {
        // A new workbook already holds one sheet, so the first name goes to that one and only the
        // later names add sheets. Pushing all of them would leave an extra sheet at index 0 and
        // shift every index by one.
        if (first) wb.sheet_mut(0)->name = name;
        else wb.push_sheet(new_sheet(name));
        first = false;
    }
    return wb;
}

TEST(SheetCommands, HideUnhideAndTheLastVisibleSheet) {
    Workbook wb = sheets_book({"A", "B", "C"});
    // With C hidden from the start, hiding A leaves B as the only visible sheet, which sets up the
    // refusals below.
    wb.sheet_mut(2)->visibility = SheetVisibility::Hidden;
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "sheet.hide").ok());
    EXPECT_EQ(book(engine).sheet(0).visibility, SheetVisibility::Hidden);
    // The active sheet was the one hidden, so the active index has to move on to B, the visible
    // sheet left.
    EXPECT_EQ(book(engine).active_sheet, 1u);
    // The saved text is taken before the refused commands and compared after them: a refusal must
    // leave the document exactly as it was, not partly changed.
    const std::string before = saved_text(engine);
    EXPECT_EQ(error_text(run(engine, "sheet.hide", R"({"sheet":"B"})")),
              "A workbook must contain at least one visible worksheet.");
    EXPECT_EQ(error_text(run(engine, "home.deleteSheet", R"({"sheet":"C"})")),
              "A workbook must contain at least one visible worksheet.");
    EXPECT_EQ(saved_text(engine), before);

    // Without a sheet argument, sheet.unhide only asks the interface to offer the hidden sheets,
    // listed in workbook order. Nothing in the workbook changes, so the undo stack must not grow.
    const std::size_t undo = engine.active_document()->undo.size();
    ASSERT_TRUE(run(engine, "sheet.unhide").ok());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].text, "unhideSheet");
    EXPECT_EQ(engine.ui_requests[0].payload.dump(), R"({"sheets":["A","C"]})");
    EXPECT_EQ(engine.active_document()->undo.size(), undo);

    // With a sheet named, the command acts at once: C becomes visible and is also made the active
    // sheet.
    ASSERT_TRUE(run(engine, "sheet.unhide", R"({"sheet":"C"})").ok());
    EXPECT_EQ(book(engine).sheet(2).visibility, SheetVisibility::Visible);
    EXPECT_EQ(book(engine).active_sheet, 2u);

    // With nothing hidden there is nothing to offer, so the command fails with a message instead
    // of sending an empty list to the interface.
    Engine all_visible = engine_with(sheets_book({"A"}));
    EXPECT_EQ(error_text(run(all_visible, "sheet.unhide")), "No sheets are hidden.");
}

TEST(SheetCommands, MoveAndCopyKeepLocalNamesInStep) {
    struct Case {
        const char* args;
        const char* order;
        std::uint32_t active;
        std::vector<std::uint32_t> scopes;  // of the names local to A, B, C
    };
    // The `to` argument is the index the sheet ends up at, and 99 is clamped to the last place.
    // Moving A from 0 to 2 turns B into 0 and C into 1, so the scopes of the names local to A, B,
    // C become 2, 0, 1. Copying A to 1 pushes B and C to 2 and 3, and the copy's own name is
    // appended with scope 1.
    const Case cases[] = {
        {R"({"sheet":0,"to":2})", "B,C,A", 2, {2, 0, 1}},
        {R"({"sheet":0,"to":99})", "B,C,A", 2, {2, 0, 1}},
        {R"({"sheet":2,"to":0})", "C,A,B", 0, {1, 2, 0}},
        {R"({"sheet":0,"to":1,"copy":true})", "A,A (2),B,C", 1, {0, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Workbook wb = sheets_book({"A", "B", "C"});
        // All three names are called "n" and differ only in scope, so a scope that isn't
        // renumbered along with its sheet would attach the name to the wrong sheet.
        for (std::uint32_t i = 0; i < 3; ++i)
            wb.names.push_back(DefinedName{"n", i, std::string("=") + wb.sheet(i).name + "!$A$1", "", false});
        Engine engine = engine_with(wb);
        const CmdResult r = run(engine, "sheet.move", c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(names_in_order(engine), c.order);
        EXPECT_EQ(book(engine).active_sheet, c.active);
        std::vector<std::uint32_t> scopes;
        for (const DefinedName& n : book(engine).names) scopes.push_back(*n.scope);
        EXPECT_EQ(scopes, c.scopes);
    }
    // A fraction, a negative number, a string and an absent value are all reported as a missing
    // `to`. Only a whole number that is too large is clamped, as the case with 99 shows.
    for (const char* bad : {R"({"to":1.5})", R"({"to":-1})", R"({"to":"1"})", "{}"}) {
        Engine engine = engine_with(sheets_book({"A", "B"}));
        EXPECT_EQ(error_text(run(engine, "sheet.move", bad)), "invalid parameters for `sheet.move`: missing `to`");
    }
}

// Each sheet remembers its own selection: A at B2, B at C3, C at D4 (the
// active sheet's is the document's). A move or a copy takes them with the
// sheets; the sheet made active shows its own.
TEST(SheetCommands, MoveAndCopyCarryEachSheetsSelection) {
    const auto at = [](std::uint32_t row, std::uint32_t col) { return Selection::one_cell({row, col}); };
    struct Case {
        const char* args;
        std::vector<Selection> remembered;  // by sheet, after the command
    };
    // Worked through for the copy of A to index 2: the order becomes A, B, the copy, C, and the
    // copy starts with A's B2, giving B2, C3, B2, D4. Copying C to 9 is clamped to index 3, so D4
    // appears twice at the end. Moving B to its own index must leave the list as it was.
    const Case cases[] = {
        {R"({"sheet":0,"to":2})", {at(2, 2), at(3, 3), at(1, 1)}},
        {R"({"sheet":2,"to":0})", {at(3, 3), at(1, 1), at(2, 2)}},
        {R"({"sheet":1,"to":1})", {at(1, 1), at(2, 2), at(3, 3)}},
        {R"({"sheet":0,"to":2,"copy":true})", {at(1, 1), at(2, 2), at(1, 1), at(3, 3)}},
        {R"({"sheet":2,"to":9,"copy":true})", {at(1, 1), at(2, 2), at(3, 3), at(3, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Workbook wb = sheets_book({"A", "B", "C"});
        wb.active_sheet = 2;
        Engine engine = engine_with(wb);
        OpenWorkbook& doc = *engine.active_document();
        // The entry for C is deliberately stale (A1), because the active sheet's real selection is
        // in doc.selection (D4). The command has to store the live selection before it reorders
        // the list, or A1 would travel with C.
        doc.sheet_selections = {at(1, 1), at(2, 2), at(0, 0)};
        doc.selection = at(3, 3);
        const CmdResult r = run(engine, "sheet.move", c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        const std::uint32_t active = book(engine).active_sheet;
        // The cases don't state which sheet ends up active. The check is that the selection shown
        // belongs to whichever sheet that is.
        EXPECT_EQ(doc.selection, c.remembered[active]);
        // The active sheet's entry may lag behind doc.selection, so it is written back before the
        // whole list is compared.
        doc.remember_active_selection();
        EXPECT_EQ(doc.sheet_selections, c.remembered);
        // Visiting each sheet in turn shows that switching loads that sheet's selection and
        // doesn't disturb those of the sheets visited later.
        for (std::uint32_t i = 0; i < c.remembered.size(); ++i) {
            doc.set_active_sheet(i);
            EXPECT_EQ(doc.selection, c.remembered[i]) << "sheet " << i;
        }
    }
}

TEST(SheetCommands, CopiesAreNamedWithinTheLimit) {
    // "Budget (2)" is already taken, so the copy of Budget has to skip to "Budget (3)".
    Workbook wb = sheets_book({"Budget", "Budget (2)"});
    Table t;
    t.id = 1;
    t.name = "T";
    t.range = *parse_range_ref("A1:A3");
    t.columns = {column_named("a")};
    wb.sheet_mut(0)->tables.push_back(t);
    wb.names.push_back(DefinedName{"Top", 0u, "=Budget!$A$1", "", false});
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "sheet.move", R"({"sheet":0,"to":1,"copy":true})").ok());
    EXPECT_EQ(names_in_order(engine), "Budget,Budget (3),Budget (2)");
    // T2 would read as a cell: the copy's table is T_2.
    EXPECT_EQ(book(engine).sheet(1).tables.at(0).name, "T_2");
    EXPECT_EQ(book(engine).sheet(0).tables.at(0).name, "T");
    ASSERT_EQ(book(engine).names.size(), 2u);
    // The copy's local name points at the copy, and since that sheet's name has a space and
    // parentheses, the reference needs quotes that "Budget" did not.
    EXPECT_EQ(book(engine).names[1].formula, "='Budget (3)'!$A$1");
    EXPECT_EQ(book(engine).names[1].scope, 1u);

    // The suffix " (2)" takes 4 of the 31 characters, leaving 27 of the name. Those 27 end in a
    // blank, which is dropped before the suffix is added; otherwise two blanks would stand before
    // "(2)". The result has 30 characters.
    const std::string long_name = "Quarterly results for 2024  abc";  // 31 characters
    Engine long_engine = engine_with(sheets_book({long_name.c_str()}));
    ASSERT_TRUE(run(long_engine, "sheet.move", R"({"to":1,"copy":true})").ok());
    EXPECT_EQ(book(long_engine).sheet(1).name, "Quarterly results for 2024 (2)");
}

// A copied sheet carries its tables whole (range, columns with their
// totals, style and options, filter) under names free in the workbook and
// new ids; what on the copy names them (cell formulas by structured
// reference or plain name, its own names, its slicers) names the copy's,
// while the source and other sheets keep naming the source's table, and a
// table of another sheet stays named as it was. A save keeps all three.
TEST(SheetCommands, CopyCarriesItsTablesUnderNamesOfTheirOwn) {
    Workbook wb = sheets_book({"Data", "Other"});
    Sheet& data = *wb.sheet_mut(0);
    const char* rows[][2] = {{"Region", "Amount"}, {"North", nullptr}, {"South", nullptr}, {"East", nullptr}};
    for (std::uint32_t r = 0; r < 4; ++r) {
        data.cells.set(r, 0, Cell{Value::text(rows[r][0]), nullptr, 0});
        // The null entries in `rows` are never read: only row 0 takes its second text, and the
        // other rows get 10, 20 and 30. Their sum, 60, is what the copy's formula must give later.
        data.cells.set(r, 1, r == 0 ? Cell{Value::text(rows[r][1]), nullptr, 0} : Cell{Value::number(10.0 * r), nullptr, 0});
    }
    data.cells.set(4, 0, Cell{Value::text("Total"), nullptr, 0});
    data.cells.set(4, 1, formula_cell("=SUBTOTAL(109,Sales[Amount])"));
    data.cells.set(0, 3, formula_cell("=SUM(Sales[Amount])"));
    data.cells.set(1, 3, formula_cell("=ROWS(Sales)"));
    // This formula sits on the sheet to be copied but names the table of the other sheet, so it
    // must come through the copy unchanged.
    data.cells.set(2, 3, formula_cell("=SUM(Sales2[x])"));
    Table sales;
    sales.id = 7;
    sales.name = "Sales";
    sales.range = *parse_range_ref("A1:B5");
    sales.totals_row = true;
    sales.columns = {column_named("Region"), column_named("Amount")};
    sales.columns[0].totals_label = "Total";
    sales.columns[1].totals = TotalsFunction::Sum;
    sales.style = "TableStyleLight9";
    sales.banded_cols = true;
    sales.filter = {FilterColumn{0, FilterValues{{"North", "East"}, false}}};
    data.tables.push_back(sales);
    Slicer slicer;
    slicer.id = 8;
    slicer.table = "Sales";
    slicer.column = "Region";
    data.slicers.push_back(slicer);
    Sheet& other = *wb.sheet_mut(1);
    other.cells.set(0, 0, Cell{Value::text("x"), nullptr, 0});
    other.cells.set(1, 0, Cell{Value::number(5), nullptr, 0});
    other.cells.set(3, 0, formula_cell("=SUM(Sales[Amount])"));
    Table other_table;
    // This id is larger than the source's table id 7 and slicer id 8, and the name takes "Sales2".
    // The copy must therefore look across the whole workbook, arriving at "Sales3" and an id above
    // 9.
    other_table.id = 9;
    other_table.name = "Sales2";
    other_table.range = *parse_range_ref("A1:A2");
    other_table.columns = {column_named("x")};
    other.tables.push_back(other_table);
    wb.names.push_back(DefinedName{"Amounts", 0u, "=Sales[Amount]", "", false});
    Engine engine = engine_with(wb);

    ASSERT_TRUE(run(engine, "sheet.move", R"({"sheet":0,"to":1,"copy":true})").ok());
    ASSERT_EQ(names_in_order(engine), "Data,Data (2),Other");
    const Sheet& copy = book(engine).sheet(1);
    ASSERT_EQ(copy.tables.size(), 1u);
    const Table& copied = copy.tables[0];
    EXPECT_EQ(copied.name, "Sales3");
    EXPECT_GT(copied.id, 9u);
    EXPECT_EQ(range_ref_to_a1(copied.range), "A1:B5");
    EXPECT_EQ(copied.columns[1].totals, TotalsFunction::Sum);
    EXPECT_EQ(copied.columns[0].totals_label, std::optional<std::string>("Total"));
    EXPECT_EQ(copied.style, "TableStyleLight9");
    EXPECT_TRUE(copied.banded_cols && copied.totals_row && copied.header_row);
    EXPECT_EQ(copied.filter, sales.filter);
    EXPECT_EQ(formula_at(engine, 1, 4, 1), "SUBTOTAL(109,Sales3[Amount])");
    EXPECT_EQ(formula_at(engine, 1, 0, 3), "SUM(Sales3[Amount])");
    EXPECT_EQ(formula_at(engine, 1, 1, 3), "ROWS(Sales3)");
    EXPECT_EQ(formula_at(engine, 1, 2, 3), "SUM(Sales2[x])");
    // The result is 10 + 20 + 30. The totals row lies inside A1:B5 but isn't part of
    // Sales3[Amount]; counting it would give 120.
    EXPECT_EQ(cmdtest::value_at(engine, 1, 0, 3).as_number(), 60.0);
    EXPECT_EQ(copy.slicers.at(0).table, "Sales3");
    // The source and the other sheet keep the source's table.
    EXPECT_EQ(book(engine).sheet(0).tables.at(0).name, "Sales");
    EXPECT_EQ(formula_at(engine, 0, 0, 3), "SUM(Sales[Amount])");
    EXPECT_EQ(formula_at(engine, 2, 3, 0), "SUM(Sales[Amount])");
    EXPECT_EQ(book(engine).sheet(0).slicers.at(0).table, "Sales");
    ASSERT_EQ(book(engine).names.size(), 2u);
    EXPECT_EQ(book(engine).names[0].formula, "=Sales[Amount]");
    EXPECT_EQ(book(engine).names[1].formula, "=Sales3[Amount]");
    EXPECT_EQ(book(engine).names[1].scope, 1u);

    // Written and read back in memory, the workbook must still tie each table to its sheet and
    // each slicer to its own sheet's table, in sheet order.
    const auto saved = io::write_xlsx_workbook(book(engine));
    ASSERT_TRUE(saved);
    const auto reopened = io::read_xlsx_workbook(*saved);
    ASSERT_TRUE(reopened);
    std::string tables;
    for (const SharedSheet& sheet : reopened->workbook.sheets)
        for (const Table& table : sheet->tables) tables += table.name + "@" + sheet->name + " ";
    EXPECT_EQ(tables, "Sales@Data Sales3@Data (2) Sales2@Other ");
    ASSERT_EQ(reopened->workbook.sheet(1).slicers.size(), 1u);
    EXPECT_EQ(reopened->workbook.sheet(1).slicers[0].table, "Sales3");
    EXPECT_EQ(reopened->workbook.sheet(0).slicers.at(0).table, "Sales");

    // A second copy takes the next free name.
    ASSERT_TRUE(run(engine, "sheet.move", R"({"sheet":0,"to":3,"copy":true})").ok());
    EXPECT_EQ(book(engine).sheet(3).tables.at(0).name, "Sales4");
}

TEST(SheetCommands, RenameRewritesEveryReference) {
    Workbook wb = sheets_book({"Sales", "Costs", "Report"});
    Sheet& rep = *wb.sheet_mut(2);
    rep.cells.set(0, 0, formula_cell("=Sales!A1"));
    // A reference across a range of sheets names only its two end sheets. Renaming the first end
    // must change that end and leave "Costs" alone.
    rep.cells.set(1, 0, formula_cell("=SUM(Sales:Costs!A1)"));
    Chart chart;
    chart.id = 1;
    Series series;
    series.values = "Sales!$B$2:$B$9";
    series.bubble_sizes = std::string("Sales!$C$2:$C$9");
    chart.series.push_back(series);
    chart.pivot = "Sales!PivotTable1";
    rep.charts.push_back(chart);
    wb.names.push_back(DefinedName{"S", std::nullopt, "=Sales!$A$1", "", false});
    Engine engine = engine_with(wb);
    // The blanks around the new name are trimmed before it is stored and written into formulas.
    ASSERT_TRUE(run(engine, "sheet.rename", R"({"sheet":"Sales","name":"  Revenue "})").ok());
    EXPECT_EQ(book(engine).sheet(0).name, "Revenue");
    EXPECT_EQ(formula_at(engine, 2, 0, 0), "Revenue!A1");
    EXPECT_EQ(formula_at(engine, 2, 1, 0), "SUM(Revenue:Costs!A1)");
    const Chart& c = book(engine).sheet(2).charts[0];
    EXPECT_EQ(c.series[0].values, "Revenue!$B$2:$B$9");
    EXPECT_EQ(*c.series[0].bubble_sizes, "Sales!$C$2:$C$9");
    EXPECT_EQ(*c.pivot, "Revenue!PivotTable1");
    EXPECT_EQ(book(engine).names[0].formula, "=Revenue!$A$1");

    struct Case {
        const char* args;
        const char* error;
    };
    // The cases run in order on one engine. Names are compared without regard to case: "costs"
    // collides with Costs, while "revenue" is allowed because the only match is the sheet being
    // renamed. A name of blanks trims to nothing and counts as blank, not as missing.
    const Case cases[] = {
        {R"({"sheet":0,"name":"revenue"})", "(ok)"},
        {R"({"sheet":0,"name":"costs"})", "That name is already taken. Try a different one."},
        {R"({"sheet":0})", "invalid parameters for `sheet.rename`: missing `name`"},
        {R"({"sheet":0,"name":"   "})", "A sheet name can't be blank."},
    };
    for (const Case& k : cases) EXPECT_EQ(error_text(run(engine, "sheet.rename", k.args)), k.error) << k.args;
}

TEST(SheetCommands, TabColourActivateAndInsert) {
    Engine engine = engine_with(sheets_book({"Sheet1", "Sheet3"}));
    ASSERT_TRUE(run(engine, "sheet.tabColor", R"({"color":"#00B050"})").ok());
    ASSERT_TRUE(book(engine).sheet(0).tab_color.has_value());
    EXPECT_EQ(book(engine).sheet(0).tab_color->rgb, 0x00B050u);
    // The words "none" and "auto", a value that isn't a string, and no value at all each remove
    // the colour. It is set again on every pass so that each form has a colour to clear.
    for (const char* clear : {R"({"color":"none"})", R"({"color":"auto"})", R"({"color":5})", "{}"}) {
        ASSERT_TRUE(run(engine, "sheet.tabColor", R"({"color":"#00B050"})").ok());
        ASSERT_TRUE(run(engine, "sheet.tabColor", clear).ok());
        EXPECT_FALSE(book(engine).sheet(0).tab_color.has_value()) << clear;
    }

    const CmdResult inserted = run(engine, "home.insertSheet");
    ASSERT_TRUE(inserted.ok());
    // The new sheet lands right after Sheet1 and takes the first free default name, filling the
    // gap between Sheet1 and Sheet3.
    EXPECT_EQ(inserted->dump(), R"({"index":1,"name":"Sheet2"})");
    EXPECT_EQ(names_in_order(engine), "Sheet1,Sheet2,Sheet3");
    EXPECT_EQ(run(engine, "home.insertSheet", R"({"name":" Q1 ","before":0})")->dump(), R"({"index":0,"name":" Q1 "})");
    // There are four sheets by now, so 50 is clamped to index 4, the end. Sheet1 to Sheet3 are in
    // use, which makes the name Sheet4.
    EXPECT_EQ(run(engine, "home.insertSheet", R"({"before":50})")->dump(), R"({"index":4,"name":"Sheet4"})");
    EXPECT_EQ(error_text(run(engine, "home.insertSheet", R"({"name":"HISTORY"})")), "\"History\" is a reserved name.");
    EXPECT_EQ(run(engine, "sheet.activate", R"({"sheet":2})")->dump(), R"({"name":"Sheet2","sheet":2})");

    Workbook locked = sheets_book({"A", "B"});
    locked.protected_structure = true;
    Engine protected_book = engine_with(locked);
    // Two visible sheets are present, so the refusal to delete can come only from the protection
    // and not from the rule about the last visible sheet.
    for (const char* id : {"home.insertSheet", "home.deleteSheet"})
        EXPECT_EQ(error_text(run(protected_book, id)), "The workbook is protected and cannot be changed.");
    EXPECT_TRUE(run(protected_book, "sheet.rename", R"({"name":"C"})").ok());
}

TEST(SheetCommands, DeleteSheetRetargetsReferences) {
    Workbook wb = sheets_book({"North", "Mid", "South"});
    Sheet& north = *wb.sheet_mut(0);
    north.cells.set(0, 0, formula_cell("=Mid!A1"));
    // Both ends of this range outlive Mid, so its text stays the same. In the next two formulas
    // Mid is itself an end: the range shrinks to the neighbour inside it, and with one sheet left
    // it is written as a plain reference.
    north.cells.set(1, 0, formula_cell("=SUM(North:South!A1)"));
    north.cells.set(2, 0, formula_cell("=SUM(Mid:South!A1)"));
    north.cells.set(3, 0, formula_cell("=SUM(North:Mid!A1)"));
    // The name local to Mid goes with its sheet. The one local to South stays, its scope dropping
    // from 2 to 1 and its reference to Mid turning into #REF!.
    wb.names.push_back(DefinedName{"m", 1u, "=1", "", false});
    wb.names.push_back(DefinedName{"s", 2u, "=Mid!$A$1", "", false});
    // The command below gives no sheet, so it deletes the active one, Mid.
    wb.active_sheet = 1;
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "home.deleteSheet").ok());
    EXPECT_EQ(names_in_order(engine), "North,South");
    EXPECT_EQ(formula_at(engine, 0, 0, 0), "#REF!");
    EXPECT_EQ(formula_at(engine, 0, 1, 0), "SUM(North:South!A1)");
    EXPECT_EQ(formula_at(engine, 0, 2, 0), "SUM(South!A1)");
    EXPECT_EQ(formula_at(engine, 0, 3, 0), "SUM(North!A1)");
    ASSERT_EQ(book(engine).names.size(), 1u);
    EXPECT_EQ(book(engine).names[0].scope, 1u);
    EXPECT_EQ(book(engine).names[0].formula, "=#REF!");
    EXPECT_EQ(book(engine).active_sheet, 1u);  // the sheet that followed
    ASSERT_TRUE(run(engine, "home.deleteSheet").ok());
    EXPECT_EQ(book(engine).active_sheet, 0u);  // the last one went: the one before
}

// A copied sheet's objects take ids no other object of the workbook has,
// its stacking order following them; its PivotTable takes the first free
// default name and an id past every PivotTable's and object's, and a chart
// bound to a PivotTable the copy holds is bound to the copy's; the source
// keeps its own.
TEST(SheetCommands, CopyGivesItsObjectsIdsOfTheirOwn) {
    Workbook wb = sheets_book({"Data", "Other"});
    Sheet& data = *wb.sheet_mut(0);
    data.cells.set(0, 0, Cell{Value::text("Region"), nullptr, 0});
    data.cells.set(1, 0, Cell{Value::text("North"), nullptr, 0});
    Table table;
    table.id = 1;
    table.name = "Sales";
    table.range = *parse_range_ref("A1:A2");
    table.columns = {column_named("Region")};
    data.tables.push_back(table);
    Chart bound;
    bound.id = 2;
    bound.pivot = "Data!Pivot";
    Chart plain;
    plain.id = 3;
    data.charts = {bound, plain};
    Image image;
    image.id = 4;
    data.images.push_back(image);
    Shape shape;
    shape.id = 5;
    data.shapes.push_back(shape);
    Slicer slicer;
    slicer.id = 6;
    slicer.table = "Sales";
    slicer.column = "Region";
    data.slicers.push_back(slicer);
    PivotTable pivot;
    // The PivotTable's id is far above the others to show that the two kinds of numbering are
    // separate. The copied PivotTable gets 41, while the copied table, drawings and slicer
    // continue from 9, not from 40.
    pivot.id = 40;
    pivot.name = "Pivot";
    pivot.anchor = CellRef{0, 5};
    data.pivots.push_back(pivot);
    // Back to front: the shape, the second chart, the picture, the first
    // chart; an entry naming nothing on the sheet.
    data.stacking = {{DrawingKind::Shape, 5}, {DrawingKind::Chart, 3}, {DrawingKind::Image, 4},
                     {DrawingKind::Chart, 2}, {DrawingKind::Chart, 99}};
    Shape elsewhere;
    // Id 9 is on the sheet that isn't copied. Looking only at the source, whose largest such id is
    // 6, would start the copy at 7 and run into this shape.
    elsewhere.id = 9;
    wb.sheet_mut(1)->shapes.push_back(elsewhere);
    Engine engine = engine_with(wb);

    ASSERT_TRUE(run(engine, "sheet.move", R"({"sheet":0,"to":2,"copy":true})").ok());
    const Workbook& after = book(engine);
    const Sheet& copy = after.sheet(2);
    ASSERT_EQ(copy.name, "Data (2)");
    std::vector<std::uint32_t> ids;
    for (const SharedSheet& sheet : after.sheets) {
        for (const Table& t : sheet->tables) ids.push_back(t.id);
        for (const Chart& c : sheet->charts) ids.push_back(c.id);
        for (const Image& i : sheet->images) ids.push_back(i.id);
        for (const Shape& s : sheet->shapes) ids.push_back(s.id);
        for (const Slicer& s : sheet->slicers) ids.push_back(s.id);
    }
    // The source and the other sheet keep theirs; the copy's follow the
    // largest id the workbook had, in its lists' order.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15}));
    // Old ids are mapped to new ones in list order: charts 2 and 3 become 11 and 12, the image 13,
    // the shape 14. The stacking is translated through that map, and the entry for chart 99, which
    // matches nothing, is dropped from the copy.
    EXPECT_EQ(copy.stacking, (std::vector<DrawingRef>{{DrawingKind::Shape, 14}, {DrawingKind::Chart, 12},
                                                      {DrawingKind::Image, 13}, {DrawingKind::Chart, 11}}));
    // The two lists hold different ids, and only the source's still has the entry for 99, yet both
    // sheets must yield the same drawing order.
    EXPECT_EQ(drawing_stack(copy), drawing_stack(after.sheet(0)));
    ASSERT_EQ(copy.pivots.size(), 1u);
    EXPECT_EQ(copy.pivots[0].name, "PivotTable1");
    EXPECT_EQ(copy.pivots[0].id, 41u);
    EXPECT_EQ(after.sheet(0).pivots[0].name, "Pivot");
    EXPECT_EQ(copy.charts[0].pivot, std::optional<std::string>("'Data (2)'!PivotTable1"));
    // A chart bound to no PivotTable must not gain a binding just because its sheet was copied.
    EXPECT_EQ(copy.charts[1].pivot, std::nullopt);
    EXPECT_EQ(after.sheet(0).charts[0].pivot, std::optional<std::string>("Data!Pivot"));
    EXPECT_EQ(after.sheet(0).stacking.size(), 5u);

    // The copy's chart moved onto the source sheet is the one a command
    // there addresses by its id, not the source's chart.
    const std::string moved = std::to_string(copy.charts[1].id);
    ASSERT_TRUE(run(engine, "chart.move", R"({"chart":)" + moved + R"(,"sheet":"Data"})").ok());
    // The chart.set call names no sheet, so the sheet that now holds the chart is made active
    // first.
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":0})").ok());
    ASSERT_TRUE(run(engine, "chart.set", R"({"chart":)" + moved + R"(,"title":"Moved"})").ok());
    const Sheet& source = book(engine).sheet(0);
    // The moved chart is appended after the source's two. Had the copy kept id 3, the title could
    // have landed on charts[1], so that one is checked to be still without a title.
    ASSERT_EQ(source.charts.size(), 3u);
    EXPECT_EQ(source.charts[1].title, std::nullopt);
    EXPECT_EQ(source.charts[2].title, std::optional<std::string>("Moved"));
}

}  // namespace
}  // namespace kg::sheet::management_test
