// The checks and refreshes between a body and the commit: protected cells,
// allow-edit ranges, array parts, table headers and row heights.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/model/formula/parser.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;

// The command's early refusal and the check after the body are both compared with this one string,
// so a change of wording on either path breaks the first test.
constexpr const char* kProtected = "The cell or chart you're trying to change is on a protected sheet.";

// A1 holds 1 in style 0 and the sheet has default protection with no edit ranges. Style 0 counts
// as locked, so new content for A1 must be refused.
Workbook protected_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.protection = SheetProtection{};
    s.cells.set(0, 0, Cell{Value::number(1), nullptr, 0});
    return wb;
}

// Writes a style through the transaction itself, with no command in between. The cell at the given
// place must already be stored, because the pointer from get_mut is used without a null test. The
// new style starts from style 0 rather than from the cell's own, which is the same thing for A1 of
// protected_book.
CmdResult set_style_bold(Engine& engine, CellRef at) {
    return run_edit_transaction(engine, [at](EditContext& ctx) -> CmdResult {
        Style bold = ctx.workbook.styles.get(0);
        bold.font.bold = true;
        const std::uint32_t id = ctx.workbook.styles.intern(bold);
        Sheet* s = ctx.workbook.sheet_mut(0);
        Cell* cell = s->cells.get_mut(at.row, at.col);
        cell->style = id;
        ctx.changed_cells.push_back({0, at.row, at.col});
        return kg::Json(nullptr);
    });
}

TEST(PostEditChecks, LockedCellsOfProtectedSheetsRefuseContentButNotFormat) {
    Engine engine = engine_with(protected_book());
    // Only A1's style index changes here. Its value and formula stay as they were, which is why a
    // protected sheet lets the edit through.
    EXPECT_TRUE(set_style_bold(engine, {0, 0}).ok());
    EXPECT_EQ(error_text(run(engine, "cell.set", R"({"cell":"A1","input":"2"})")), kProtected);
    // The check itself (not only the command's early refusal) catches a body
    // that writes a locked cell.
    const CmdResult direct = run_edit_transaction(engine, [](EditContext& ctx) -> CmdResult {
        // The body leaves changed_cells empty and is still refused, so the check finds the write
        // without relying on what the body reports.
        ctx.workbook.sheet_mut(0)->cells.set(0, 0, Cell{Value::number(3), nullptr, 0});
        return kg::Json(nullptr);
    });
    EXPECT_EQ(error_text(direct), kProtected);
    // The body had already put 3 into its own workbook. Reading 1 here shows that a refused
    // transaction leaves the document's book as it was.
    EXPECT_EQ(value_at(engine, 0, 0, 0).as_number(), 1.0);
}

TEST(PostEditChecks, AllowEditRangesAndTheirPasswords) {
    Workbook wb = protected_book();
    Sheet& s = *wb.sheet_mut(0);
    s.edit_ranges.push_back(EditRange{"Open", {*parse_range_ref("B1:B5")}, std::nullopt, std::nullopt});
    // The presence of a password hash is what makes this range ask for its password; Open has none
    // and lets B2 change at once. C2 then gets the message naming the range instead of the general
    // refusal for protected sheets.
    s.edit_ranges.push_back(EditRange{"Budget", {*parse_range_ref("C1:C5")}, PasswordHash{}, std::nullopt});
    Engine engine = engine_with(std::move(wb));
    EXPECT_TRUE(run(engine, "cell.set", R"({"cell":"B2","input":"5"})").ok());
    EXPECT_EQ(error_text(run(engine, "cell.set", R"({"cell":"C2","input":"5"})")),
              "The range \"Budget\" needs its password before it can be changed (Review \xE2\x80\xBA Allow Edit Ranges).");
    // The unlock is held by the open document, as a pair of sheet name and range name. Adding the
    // pair directly stands for a password already given, so the command refused just above now
    // passes with the same arguments.
    engine.active_document()->unlocked_ranges.emplace_back("Sheet1", "Budget");
    EXPECT_TRUE(run(engine, "cell.set", R"({"cell":"C2","input":"5"})").ok());
}

TEST(PostEditChecks, RemovingProtectionInTheSameBodyAllowsTheChange) {
    Engine engine = engine_with(protected_book());
    const CmdResult r = run_edit_transaction(engine, [](EditContext& ctx) -> CmdResult {
        Sheet* s = ctx.workbook.sheet_mut(0);
        // The protection is judged as the body leaves it, not as it was before the edit. A check
        // against the old sheet would refuse this write to the locked A1.
        s->protection.reset();
        s->cells.set(0, 0, Cell{Value::number(9), nullptr, 0});
        ctx.changed_cells.push_back({0, 0, 0});
        return kg::Json(nullptr);
    });
    EXPECT_TRUE(r.ok()) << error_text(r);
}

TEST(PostEditChecks, PartsOfArrayFormulasCannotChange) {
    Workbook wb = new_workbook();
    Formula f = parse_formula_input("={1,2,3}");
    // The formula is stored in A1 alone, with its array range set to A1:C1. B1 and C1 get no cell
    // from this set-up; they are parts of the array through that range.
    f.array = *parse_range_ref("A1:C1");
    wb.sheet_mut(0)->cells.set(0, 0, cell_from_formula(std::move(f)));
    Engine engine = engine_with(std::move(wb));
    // B1 was not stored by the set-up, so reading 2 there shows that the array has been calculated
    // and spread. Without that, the refusal below would prove little, hence the ASSERT.
    ASSERT_EQ(value_at(engine, 0, 0, 1).as_number(), 2.0);
    EXPECT_EQ(error_text(run(engine, "cell.set", R"({"cell":"B1","input":"7"})")), "You can't change part of an array.");
    // What is refused is new content in a part of the array: an empty input for the same B1 is
    // accepted, and A1, which holds the formula, may take a whole new one.
    EXPECT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":""})").ok());
    EXPECT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"={4,5,6}"})").ok());
}

// A null pointer stands for a cell that is not stored. The style numbers 3 and 7 are not looked up
// anywhere, as no workbook is involved.
TEST(PostEditChecks, CellsEqualIgnoringStyle) {
    const Cell empty_styled{Value(), nullptr, 7};
    const Cell one{Value::number(1), nullptr, 0};
    const Cell one_bold{Value::number(1), nullptr, 3};
    const Cell nan{Value::number(std::nan("")), nullptr, 0};
    const Cell text_one{Value::text("1"), nullptr, 0};
    const Cell formula = cell_from_formula(parse_formula_input("=A1"));
    Cell formula_valued = formula;
    // The formula is the same and only its result differs. Two formula cells are compared by their
    // formulas, so a recalculated value does not count as an edit.
    formula_valued.value = Value::number(5);
    EXPECT_TRUE(cells_equal_ignoring_style(nullptr, nullptr));
    // A cell that has a style but no content equals a cell that is not stored, so formatting an
    // empty cell is not a change of content.
    EXPECT_TRUE(cells_equal_ignoring_style(nullptr, &empty_styled));
    EXPECT_FALSE(cells_equal_ignoring_style(nullptr, &one));
    EXPECT_TRUE(cells_equal_ignoring_style(&one, &one_bold));
    // NaN is unequal even to itself, so a NaN cell counts as changed although both pointers are
    // the same. The comparison therefore must not take equal pointers as a shortcut.
    EXPECT_FALSE(cells_equal_ignoring_style(&nan, &nan));
    EXPECT_FALSE(cells_equal_ignoring_style(&one, &text_one));
    EXPECT_TRUE(cells_equal_ignoring_style(&formula, &formula_valued));
    EXPECT_FALSE(cells_equal_ignoring_style(&formula, &one));
}

// Table1 covers A1:C4, and its column names match the header cells. References to its Sales column
// stand in four places: inside the table (C2), below it (A6), beside it (E3) and on another sheet,
// so that a rename can be followed into each.
Workbook table_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* heads[] = {"Sales", "region", "Qty"};
    Table t;
    t.id = 1;
    t.name = "Table1";
    t.range = *parse_range_ref("A1:C4");
    for (std::uint32_t c = 0; c < 3; ++c) {
        s.cells.set(0, c, Cell{Value::text(heads[c]), nullptr, 0});
        t.columns.push_back(TableColumn{heads[c], {}, {}, {}, {}, {}});
        // Each number is row index times 10 plus column index, so A2:A4 hold 10, 20 and 30. Their
        // sum of 60 is what the header test expects from the formula on the sheet Other.
        for (std::uint32_t r = 1; r < 4; ++r) s.cells.set(r, c, Cell{Value::number(r * 10.0 + c), nullptr, 0});
    }
    s.tables.push_back(t);
    s.cells.set(5, 0, cell_from_formula(parse_formula_input("=SUM(Table1[Sales])")));
    // This replaces the 12 that the loop stored in C2, so it has to come after the loop.
    s.cells.set(1, 2, cell_from_formula(parse_formula_input("=[@Sales]*2")));  // inside the table
    s.cells.set(2, 4, cell_from_formula(parse_formula_input("=[@Sales]")));    // outside: names no table of its own
    wb.push_sheet(new_sheet("Other"));
    wb.sheet_mut(1)->cells.set(0, 0, cell_from_formula(parse_formula_input("=SUM(Table1[Sales])")));
    return wb;
}

// The cell must be stored and must hold a formula, as neither pointer is tested. The text comes
// back without the leading equals sign.
std::string formula_at(const Engine& engine, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    return engine.active_document()->workbook->sheet(sheet).cells.get(row, col)->formula->text();
}

TEST(PostEditChecks, TableHeadersFollowTheirCells) {
    Engine engine = engine_with(table_book());
    // Reads the active document anew at each call, so every use sees the table as the latest
    // command left it.
    const auto columns = [&] {
        std::vector<std::string> out;
        for (const TableColumn& c : engine.active_document()->workbook->sheet(0).tables[0].columns) out.push_back(c.name);
        return out;
    };
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":"Region"})").ok());
    // Column names must differ by more than case. "Region" meets the existing "region", so the
    // typed header becomes "Region2", and the cell is rewritten to agree with the column.
    EXPECT_EQ(columns(), (std::vector<std::string>{"Sales", "region", "Region2"}));
    EXPECT_EQ(value_at(engine, 0, 0, 2).as_text(), "Region2");
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":""})").ok());
    // An empty header can't name a column, so a generated name goes into both the column and the
    // cell.
    EXPECT_EQ(columns()[2], "Column3");
    EXPECT_EQ(value_at(engine, 0, 0, 2).as_text(), "Column3");

    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"SALES"})").ok());
    // A header that changes only in case leaves the formulas' text alone. The rename to Revenue
    // that follows still finds these references, although they spell the name in the old case.
    EXPECT_EQ(formula_at(engine, 1, 0, 0), "SUM(Table1[Sales])");
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"Revenue"})").ok());
    EXPECT_EQ(columns()[0], "Revenue");
    EXPECT_EQ(formula_at(engine, 0, 5, 0), "SUM(Table1[Revenue])");
    EXPECT_EQ(formula_at(engine, 1, 0, 0), "SUM(Table1[Revenue])");
    // C2 names no table, but it lies inside Table1 and so follows the rename. E3 is on a table row
    // but outside its columns, so its reference keeps the old name.
    EXPECT_EQ(formula_at(engine, 0, 1, 2), "[@Revenue]*2");
    EXPECT_EQ(formula_at(engine, 0, 2, 4), "[@Sales]");
    // The sum is still 10 + 20 + 30, so the rewritten reference resolves to the renamed column and
    // not merely reads well.
    EXPECT_EQ(value_at(engine, 1, 0, 0).as_number(), 60.0);
}

// Headers that differ from their columns' names, as files written elsewhere
// hold them: a number shown in a format, a text another program edited, a
// formula. Edits that leave these cells alone keep every name.
Workbook diverged_header_book() {
    Workbook wb = new_workbook();
    // In this format the number 2024 is shown as 2024.0, which is not the column's name "2024".
    // Code that took the shown text as the name on every edit would rename the column.
    const std::uint32_t one_place = wb.styles.with_number_format(0, "0.0");
    Sheet& s = *wb.sheet_mut(0);
    Table t;
    t.id = 1;
    t.name = "Table1";
    t.range = *parse_range_ref("A1:C4");
    for (const char* name : {"2024", "Sales", "Quarter"}) t.columns.push_back(TableColumn{name, {}, {}, {}, {}, {}});
    s.tables.push_back(t);
    s.cells.set(0, 0, Cell{Value::number(2024), nullptr, one_place});
    s.cells.set(0, 1, Cell{Value::text("Revenue"), nullptr, 0});
    Cell quarter = cell_from_formula(parse_formula_input("=\"Q\"&1"));
    // The result is stored with the formula, so the header cell holds Q1 while its column is
    // called Quarter.
    quarter.value = Value::text("Q1");
    s.cells.set(0, 2, std::move(quarter));
    for (std::uint32_t r = 1; r < 4; ++r) {
        for (std::uint32_t c = 0; c < 3; ++c) s.cells.set(r, c, Cell{Value::number(r * 10.0 + c), nullptr, 0});
    }
    wb.push_sheet(new_sheet("Other"));
    wb.sheet_mut(1)->cells.set(0, 0, cell_from_formula(parse_formula_input("=SUM(Table1[Sales])+SUM(Table1[Quarter])")));
    return wb;
}

TEST(PostEditChecks, TableColumnNamesChangeOnlyWhenTheirHeaderCellsAreEdited) {
    struct Case {
        const char* command;
        const char* args;
        std::uint32_t header_row;  // where the header row stands after the edit
    };
    // The edits move the header row, work below or beside the table, or reorder its rows. Clearing
    // formats does touch the header cells, and changes how 2024 is shown, but not their content,
    // so the names must stay.
    const Case unrelated[] = {
        {"home.insertRows", R"({"rows":"1:2"})", 2},
        {"home.deleteRows", R"({"rows":"7:7"})", 0},
        {"home.insertColumns", R"({"cols":"E:E"})", 0},
        {"cell.set", R"({"cell":"B3","input":"5"})", 0},
        {"edit.clearFormats", R"({"range":"A1:C1"})", 0},
        {"data.sortDescending", R"({"range":"A2:C4","column":"B"})", 0},
    };
    for (const Case& c : unrelated) {
        SCOPED_TRACE(c.command);
        // Each case starts from a fresh book, so an edit can't hide or cause a difference in the
        // next one.
        Engine engine = engine_with(diverged_header_book());
        const CmdResult done = run(engine, c.command, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        const Sheet& s = engine.active_document()->workbook->sheet(0);
        ASSERT_EQ(s.tables.size(), 1u);
        std::vector<std::string> names;
        for (const TableColumn& col : s.tables[0].columns) names.push_back(col.name);
        EXPECT_EQ(names, (std::vector<std::string>{"2024", "Sales", "Quarter"}));
        EXPECT_EQ(value_at(engine, 0, c.header_row, 0).as_number(), 2024.0);
        EXPECT_EQ(value_at(engine, 0, c.header_row, 1).as_text(), "Revenue");
        EXPECT_EQ(formula_at(engine, 0, c.header_row, 2), "\"Q\"&1");
        EXPECT_EQ(formula_at(engine, 1, 0, 0), "SUM(Table1[Sales])+SUM(Table1[Quarter])");
    }

    // Typing into a header renames its column, and formulas follow; an
    // inserted column inside the table takes a fresh name.
    Engine engine = engine_with(diverged_header_book());
    // The column renamed is the one named Sales, although its header cell read Revenue. The
    // formula's Table1[Sales] has to follow from the column's old name, not from the cell's old
    // text.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":"Income"})").ok());
    ASSERT_TRUE(run(engine, "home.insertColumns", R"({"cols":"C:C"})").ok());
    std::vector<std::string> names;
    for (const TableColumn& col : engine.active_document()->workbook->sheet(0).tables[0].columns) names.push_back(col.name);
    // The new column stands third but is called Column4, the table having four columns by then.
    // Its neighbours keep their names, including Quarter, whose header cell moved one column to
    // the right.
    EXPECT_EQ(names, (std::vector<std::string>{"2024", "Income", "Column4", "Quarter"}));
    EXPECT_EQ(value_at(engine, 0, 0, 2).as_text(), "Column4");
    EXPECT_EQ(formula_at(engine, 1, 0, 0), "SUM(Table1[Income])+SUM(Table1[Quarter])");
}

// Puts one text in A1 with the font size and wrapping to be tested, both set on a copy of style 0.
Workbook row_book(float font, bool wrap, std::string text, float col_width = 64.0f) {
    Workbook wb = new_workbook();
    Style st = wb.styles.get(0);
    st.font.size = font;
    st.align.wrap = wrap;
    const std::uint32_t id = wb.styles.intern(st);
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::text(std::move(text)), nullptr, id});
    // A width entry is stored only for a width other than 64, so the other cases run with no size
    // set for column A.
    if (col_width != 64.0f) s.cols[0].size = col_width;
    return wb;
}

TEST(PostEditChecks, RowHeightsAreRefitted) {
    {
        Workbook wb = row_book(20.0f, false, "x");
        autofit_row_height(wb, 0, 0);
        ASSERT_TRUE(wb.sheet(0).rows.contains(0));
        // A single line takes the larger of round(20 x 1.8) = 36 and 20 x 20 / 11 = 36.3636.
        EXPECT_FLOAT_EQ(*wb.sheet(0).rows.at(0).size, 36.363636f);
    }
    {
        Workbook wb = row_book(11.0f, false, "x");
        // This height is not marked as the user's. One line of 11-point text needs no more than
        // the default, so the fit drops the whole row entry instead of storing a default height in
        // it.
        wb.sheet_mut(0)->rows[0].size = 40.0f;
        autofit_row_height(wb, 0, 0);
        EXPECT_FALSE(wb.sheet(0).rows.contains(0));
    }
    {
        Workbook wb = row_book(11.0f, false, "x");
        wb.sheet_mut(0)->rows[0] = LineInfo{30.0f, false, 0, false, std::nullopt, true};
        autofit_row_height(wb, 0, 0);
        EXPECT_EQ(*wb.sheet(0).rows.at(0).size, 30.0f);  // a height the user set stays
    }
    // Two lines of 11-point text: ceil(2 x 11 x 96/72 x 1.22 + 5) = 41.
    {
        // Wrapping is off: the line feed alone makes the second line.
        Workbook wb = row_book(11.0f, false, "a\nb");
        autofit_row_height(wb, 0, 0);
        EXPECT_EQ(*wb.sheet(0).rows.at(0).size, 41.0f);
    }
    // A long wrapped text in a narrow column is capped at 546.
    {
        // A line takes 11 x 96/72 x 1.22 = 17.893, so 31 lines already pass the cap (31 x 17.893 +
        // 5 = 559.7), and 400 letters need far more lines than that in a column 20 wide.
        Workbook wb = row_book(11.0f, true, std::string(400, 'w'), 20.0f);
        autofit_row_height(wb, 0, 0);
        EXPECT_EQ(*wb.sheet(0).rows.at(0).size, 546.0f);
    }
}

// A text formatted in parts fits its row by its runs: each line as tall as
// its largest run, a run smaller than its cell's font no reason to grow.
TEST(PostEditChecks, RowsFitTheRunsOfTextsFormattedInParts) {
    // Builds the markup of one run. An empty size leaves out the run's properties, so the run
    // takes the cell's own font. The text goes in unescaped and must hold no markup characters.
    // Within this test the name hides the command helper of the same name.
    const auto run = [](const char* text, const char* size) {
        return std::string("<r>") + (*size ? std::string("<rPr><sz val=\"") + size + "\"/></rPr>" : "") +
               "<t xml:space=\"preserve\">" + text + "</t></r>";
    };
    struct Case {
        const char* what;
        std::string text, markup;
        bool wrap;
        std::optional<float> height;  // none: the default height
    } cases[] = {
        // max(round(24 x 1.8), 24 x 20 / 11)
        {"a 24-point run in 11-point text", "Big small", run("Big", "24") + run(" small", ""), false, 43.636364f},
        // ceil(24 x 96/72 x 1.22 + 11 x 96/72 x 1.22 + 5)
        {"its own line each", "Big\nsmall", run("Big\n", "24") + run("small", ""), false, 62.0f},
        {"wrapped at the column", "Big small", run("Big", "24") + run(" small", ""), true, 62.0f},
        {"runs smaller than the cell's", "small text", run("small", "8") + run(" text", "9"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        Workbook wb = row_book(11.0f, c.wrap, c.text);
        // The cell holds only the plain text, and its markup is found through that text. The runs
        // of a case must therefore join up to exactly the text given for it.
        wb.formatted_texts = std::make_shared<FormattedTexts>(FormattedTexts{{c.text, c.markup}});
        autofit_row_height(wb, 0, 0);
        const auto row = wb.sheet(0).rows.find(0);
        if (!c.height) {
            // No row entry and an entry without a size both mean the default height, so either
            // passes.
            EXPECT_TRUE(row == wb.sheet(0).rows.end() || !row->second.size) << c.what;
            continue;
        }
        ASSERT_NE(row, wb.sheet(0).rows.end()) << c.what;
        // A row entry without a size turns into 0 here and fails the comparison, rather than
        // reading an empty optional.
        EXPECT_FLOAT_EQ(row->second.size.value_or(0), *c.height) << c.what;
    }
}

// The scans behind the row fit and the line-deletion protection check.
TEST(PostEditChecks, FitAndLockedCellScans) {
    Workbook wb = new_workbook();
    Style big = wb.styles.get(0);
    // Just above the 11 points of style 0, to show that half a point more is enough to need a fit.
    big.font.size = 11.5f;
    const std::uint32_t big_id = wb.styles.intern(big);
    Style open = wb.styles.get(0);
    open.protection.locked = false;
    const std::uint32_t open_id = wb.styles.intern(open);
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(5, 3, Cell{Value::text("x"), nullptr, big_id});
    s.cells.set(6, 0, Cell{Value::text("y"), nullptr, 0});
    s.cells.set(7, 0, Cell{Value::text("a\nb"), nullptr, open_id});
    s.cells.set(8, 0, Cell{Value::text("z"), nullptr, open_id});
    EXPECT_TRUE(any_cell_needs_fit(s, wb.styles, 5));
    EXPECT_FALSE(any_cell_needs_fit(s, wb.styles, 6));
    EXPECT_TRUE(any_cell_needs_fit(s, wb.styles, 7));  // a line feed
    // Row arguments count from 0 and references from 1, so A7 is the cell stored at row 6. It has
    // style 0 and is therefore locked.
    EXPECT_TRUE(any_locked_cell(s, wb.styles, *parse_range_ref("A7")));
    EXPECT_FALSE(any_locked_cell(s, wb.styles, *parse_range_ref("A8:A9")));
    EXPECT_FALSE(any_locked_cell(s, wb.styles, *parse_range_ref("B1:C100")));  // no stored cell
    // A8 and A9 are unlocked, but D6 and A7 are not: one locked cell is enough. D6 is locked
    // because its large style was copied from style 0.
    EXPECT_TRUE(any_locked_cell(s, wb.styles, *parse_range_ref("A6:D9")));
}

// Merged ranges laid over one another (a damaged file's): a cell under any
// of them is left out of its row's fit, walked row after row or looked up.
TEST(PostEditChecks, RowFitLeavesOutCellsUnderOverlappingMerges) {
    Workbook wb = new_workbook();
    Style big = wb.styles.get(0);
    big.font.size = 20.0f;
    const std::uint32_t big_id = wb.styles.intern(big);
    Sheet& s = *wb.sheet_mut(0);
    // A1:D3 with B1:B3 and C2:C6 over it; C4:C6 stands out below.
    s.merges = {*parse_range_ref("A1:D3"), *parse_range_ref("B1:B3"), *parse_range_ref("C2:C6")};
    for (const char* at : {"C1", "D2", "C5", "F7"}) {
        const CellRef c = *parse_cell_ref(at);
        s.cells.set(c.row, c.col, Cell{Value::text("x"), nullptr, big_id});
    }
    // F2 lies under no merge, but its plain text needs no fit, so row 2 still answers false. In
    // row 7 the large F7 is free of merges and gives the one true answer.
    s.cells.set(1, 5, Cell{Value::text("plain"), nullptr, 0});
    // The rows skip forward and then return to the first. A walk that had dropped A1:D3 on its way
    // down would count C1 on that last step.
    const struct {
        std::uint32_t row;
        bool fits;
    } rows[] = {{0, false}, {1, false}, {4, false}, {6, true}, {0, false}};
    // One walk serves all the rows and is passed by pointer, so what it keeps from one row meets
    // the next. The lookup without a walk must give the same answers.
    MergedLineWalk walk(s.merges);
    for (const auto& r : rows) {
        EXPECT_EQ(any_cell_needs_fit(s, wb.styles, r.row, &walk), r.fits) << "walked, row " << r.row + 1;
        EXPECT_EQ(any_cell_needs_fit(s, wb.styles, r.row), r.fits) << "looked up, row " << r.row + 1;
    }
}

TEST(PostEditChecks, CellAffectsRowHeight) {
    Workbook wb = new_workbook();
    const auto style_with = [&](float size, bool wrap) {
        Style st = wb.styles.get(0);
        st.font.size = size;
        st.align.wrap = wrap;
        return wb.styles.intern(st);
    };
    struct Case { Value value; std::uint32_t style; bool affects; };
    // The default size of 11 is the limit: above it a cell counts, at or below it not. Wrapping
    // counts even for a short line, because the function gets no column width and can't tell
    // whether the text would break.
    const Case cases[] = {
        {Value::text("one line"), style_with(11.0f, false), false},
        {Value::text("one line"), style_with(11.5f, false), true},
        {Value::text("one line"), style_with(11.0f, true), true},
        {Value::text("two\nlines"), style_with(11.0f, false), true},
        {Value::number(10), style_with(10.0f, false), false},
    };
    for (const Case& c : cases) EXPECT_EQ(cell_affects_row_height(Cell{c.value, nullptr, c.style}, wb.styles), c.affects);
}

TEST(PostEditChecks, StructuredReferenceColumnRenames) {
    const std::vector<TableColumnRename> renames{{"Sales", 0, *parse_range_ref("B2:D9"), "Qty", "Units"}};
    // An empty table name makes a reference that depends on where its formula stands. A second
    // column name makes a span of columns, and nullopt a single one.
    const auto ref = [](std::string table, std::optional<std::string> first, std::optional<std::string> last) {
        return Expr::structured_ref(StructuredRef{std::move(table), {}, std::move(first), std::move(last)});
    };
    struct Case { Expr node; std::uint32_t sheet, row, col; Expr expected; bool changed; };
    // A named table is matched from any sheet and cell, ignoring case, and both ends of a span are
    // renamed. Without a name the position decides: row 3, column 2 is C4, inside B2:D9, while row
    // 10 is C11, below it, and the same C4 on sheet 1 belongs to no renamed table.
    const Case cases[] = {
        {ref("sales", "QTY", std::nullopt), 1, 50, 50, ref("sales", "Units", std::nullopt), true},
        {ref("Sales", "Q\xC3\x9CTY", std::nullopt), 0, 0, 0, ref("Sales", "Q\xC3\x9CTY", std::nullopt), false},
        {ref("Sales", "Qty", "qty"), 0, 0, 0, ref("Sales", "Units", "Units"), true},
        {ref("", "Qty", std::nullopt), 0, 3, 2, ref("", "Units", std::nullopt), true},
        {ref("", "Qty", std::nullopt), 0, 10, 2, ref("", "Qty", std::nullopt), false},
        {ref("", "Qty", std::nullopt), 1, 3, 2, ref("", "Qty", std::nullopt), false},
        {ref("Other", "Qty", std::nullopt), 0, 3, 2, ref("Other", "Qty", std::nullopt), false},
        {*parse_formula("B3", false), 0, 3, 2, *parse_formula("B3", false), false},
        {*parse_formula("B3:C4", false), 0, 3, 2, *parse_formula("B3:C4", false), false},
    };
    for (const Case& c : cases) {
        // A new flag for each case, so a true from one can't carry over into the next.
        bool changed = false;
        EXPECT_EQ(rename_structured_ref_columns(renames, c.sheet, c.row, c.col, changed, c.node), c.expected);
        EXPECT_EQ(changed, c.changed);
    }
    // Later renames see the names earlier ones left.
    const std::vector<TableColumnRename> chain{{"T", 0, *parse_range_ref("A1:B2"), "a", "b"},
                                               {"T", 0, *parse_range_ref("A1:B2"), "B", "c"}};
    bool changed = false;
    EXPECT_EQ(rename_structured_ref_columns(chain, 0, 0, 0, changed, ref("T", "A", std::nullopt)), ref("T", "c", std::nullopt));
}

TEST(PostEditChecks, WrappedLineCounts) {
    // Each "0" is 0.56 x 11 x 96/72 = 8.2133 wide.
    EXPECT_EQ(wrapped_line_count("00\r\n00", 11.0f, false, 100.0f), 2u);
    // Two zeros take 16.43 and fit in 16.5, a third does not. A word too long for the column is
    // broken inside, so seven zeros fall into 2 + 2 + 2 + 1.
    EXPECT_EQ(wrapped_line_count("0000000", 11.0f, false, 16.5f), 4u);
    // The empty line between the two feeds counts as a line, whereas a wholly empty text has none.
    EXPECT_EQ(wrapped_line_count("a\n\nb", 11.0f, false, 100.0f), 3u);
    EXPECT_EQ(wrapped_line_count("", 11.0f, false, 100.0f), 0u);
    // 12 points make 12 x 96/72 = 16, so the two letters in bold take 19.3456 / 16 = 1.2091 of the
    // font's size.
    EXPECT_NEAR(estimate_cell_text_width("Mi", 12.0f, true), 19.3456, 1e-3);
}

}  // namespace
}  // namespace kg::sheet
