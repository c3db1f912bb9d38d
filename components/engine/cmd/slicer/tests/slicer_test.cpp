// Slicers: putting one on a sheet for a table column, its buttons, toggling
// values singly and several at a time, clearing, deleting, and the rows the
// sheet's AutoFilter hides for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "components/engine/cmd/support/data/slicers.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::slicertest {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using Texts = std::vector<std::string>;

// Table "Sales" over A1:C8 (header row 0, data rows 1..7). Region shows
// East, east, West, a blank, EAST, North, West; Product two values.
Engine sales_book() {
    Engine engine = cmdtest::engine_with_new_book();
    const CmdResult set = run(engine, "range.setValues", R"({"range":"A1","values":[
        ["Name","Product","Region"],
        ["a","Pen","East"],
        ["b","Ink","east"],
        ["c","Pen","West"],
        ["d","Ink",""],
        ["e","Pen","EAST"],
        ["f","Ink","North"],
        ["g","Ink","West"]]})");
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function and
    // this one returns the engine.
    EXPECT_TRUE(set.ok()) << error_text(set);
    const CmdResult table = run(engine, "insert.table", R"({"range":"A1:C8","name":"Sales"})");
    EXPECT_TRUE(table.ok()) << error_text(table);
    // A20 lies below the table, so a test that inserts a slicer has to name the table or select a
    // cell inside it first.
    EXPECT_TRUE(run(engine, "selection.set", R"({"range":"A20"})").ok());
    return engine;
}

// Looks the sheet up on every call, so a check made after a command sees the state that command
// left.
const Sheet& active(const Engine& engine) {
    const Workbook& wb = *engine.active_document()->workbook;
    return wb.sheet(wb.active_sheet);
}

// Row numbers are zero-based: 1 is the first data row, which the sheet calls row 2. A row without
// an entry counts as shown. The expected lists are ascending, so the comparisons rely on the rows
// being visited in order.
std::vector<std::uint32_t> hidden_rows(const Engine& engine) {
    std::vector<std::uint32_t> out;
    for (const auto& [row, info] : active(engine).rows) {
        if (info.hidden) out.push_back(row);
    }
    return out;
}

// No value and an empty list mean opposite things here, so the optional is returned as it is. A
// missing slicer makes at() throw instead of passing for "no selection".
std::optional<Texts> selected(const Engine& engine, std::size_t index = 0) {
    return active(engine).slicers.at(index).selected;
}

std::uint32_t insert(Engine& engine, const std::string& args) {
    const CmdResult r = run(engine, "insert.slicer", args);
    EXPECT_TRUE(r.ok()) << error_text(r);
    // EXPECT does not stop the test, so a failed insert must still return something; the check
    // keeps it from reading a reply that is not there.
    return r.ok() ? (*r)["slicer"].get<std::uint32_t>() : 0;
}

void toggle(Engine& engine, const std::string& args) {
    const CmdResult r = run(engine, "slicer.toggle", args);
    EXPECT_TRUE(r.ok()) << args << ": " << error_text(r);
}

TEST(SlicerInsert, ColumnUnderActiveCellAnchoredRightOfTable) {
    Engine engine = sales_book();
    // C4 is in the table's third column, so with no arguments the insert should settle on Region.
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"C4"})").ok());
    // Read before the insert, which uses this id up; afterwards the same call would give a later
    // one.
    const std::uint32_t next = next_drawing_object_id(*engine.active_document()->workbook);
    const CmdResult r = run(engine, "table.insertSlicer");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, kg::Json({{"slicer", next}}));
    ASSERT_EQ(active(engine).slicers.size(), 1u);
    const Slicer& s = active(engine).slicers[0];
    EXPECT_EQ(s.id, next);
    EXPECT_EQ(s.table, "Sales");
    EXPECT_EQ(s.column, "Region");
    EXPECT_EQ(s.caption, "Region");
    // The table's last column is 2 and its header row 0, so the default cell is row 0, column 4,
    // which is E1. The size is the default 168 by 200.
    EXPECT_EQ(s.anchor, (Anchor{CellRef{0, 4}, 4, 4, 168, 200, AnchorMode::MoveOnly}));
    EXPECT_EQ(s.columns, 1u);
    EXPECT_FALSE(s.selected.has_value());
    // Inserting alone filters nothing; the sheet gets its AutoFilter with the first selection.
    EXPECT_FALSE(active(engine).autofilter.has_value());

    // A given table and column name take the stored spelling; the active
    // cell outside the table then does not matter.
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"Z50"})").ok());
    insert(engine, R"({"table":"sales","column":"product","at":"H2"})");
    EXPECT_EQ(active(engine).slicers[1].column, "Product");
    // H2 is row 1, column 7 when counted from zero.
    EXPECT_EQ(active(engine).slicers[1].anchor.cell, (CellRef{1, 7}));
    EXPECT_GT(active(engine).slicers[1].id, next);
}

TEST(SlicerInsert, ButtonColumnsAndSizeClamped) {
    struct Case {
        const char* args;
        std::uint32_t columns;
        float width, height;
    };
    // 0 and 25 button columns become 1 and 10, a width of 20 becomes 60 and a height of 50000
    // becomes 10000. The height of 99.5 lies inside the limits and must come through unchanged; a
    // float holds it exactly, so plain equality works.
    const Case cases[] = {
        {R"({"table":"Sales","column":"Region","columns":0})", 1, 168, 200},
        {R"({"table":"Sales","column":"Region","columns":25})", 10, 168, 200},
        {R"({"table":"Sales","column":"Region","columns":3,"width":20,"height":50000})", 3, 60, 10000},
        {R"({"table":"Sales","column":"Region","width":50000,"height":99.5})", 1, 10000, 99.5f},
    };
    for (const Case& c : cases) {
        // A new book for each case keeps the slicer under test at index 0.
        Engine engine = sales_book();
        insert(engine, c.args);
        const Slicer& s = active(engine).slicers.at(0);
        EXPECT_EQ(s.columns, c.columns) << c.args;
        EXPECT_EQ(s.anchor.width, c.width) << c.args;
        EXPECT_EQ(s.anchor.height, c.height) << c.args;
    }
}

TEST(SlicerInsert, RefusalsChangeNothing) {
    struct Case {
        const char* select;
        const char* args;
        const char* error;
    };
    // In the second case B3 is inside Sales, so it shows that an unknown table name is refused and
    // does not fall back to the table under the active cell. An empty error text means that only
    // the refusal is checked, not its wording.
    const Case cases[] = {
        {"H10", "{}", "Select a cell inside a table first, or pass `table`."},
        {"B3", R"({"table":"Nope"})", "Select a cell inside a table first, or pass `table`."},
        {"B3", R"({"column":"Country"})", "invalid parameters for `insert.slicer`: table has no column `Country`"},
        {"B3", R"({"sheet":7})", "invalid parameters for `sheet`: no such sheet"},
        {"B3", R"({"at":"Other!A1"})", ""},
    };
    for (const Case& c : cases) {
        Engine engine = sales_book();
        ASSERT_TRUE(run(engine, "selection.set", std::string(R"({"range":")") + c.select + "\"}").ok());
        // Taken after the selection is set, so any difference later can only come from the refused
        // command.
        const std::string before = cmdtest::saved_text(engine);
        const CmdResult r = run(engine, "insert.slicer", c.args);
        ASSERT_FALSE(r.ok()) << c.args;
        if (*c.error != '\0') {
            EXPECT_EQ(error_text(r), c.error) << c.args;
        }
        EXPECT_EQ(cmdtest::saved_text(engine), before) << c.args;
    }
    // This engine knows the commands but has no document open.
    Engine none(all_commands());
    EXPECT_EQ(error_text(run(none, "insert.slicer")),
              "command `insert.slicer` is not available right now: no workbook open");
}

TEST(SlicerItems, DistinctShownTextsFirstSpellingKept) {
    Engine engine = sales_book();
    const Workbook& wb = *engine.active_document()->workbook;
    // The column reads East, east, West, blank, EAST, North, West. The later spellings of East
    // fold into the first, the blank is dropped, and the order is that of first appearance, not
    // alphabetical. The lower-case column name still finds Region.
    EXPECT_EQ(column_distinct_values(wb, 0, "Sales", "region"), (Texts{"East", "West", "North"}));
    EXPECT_EQ(column_distinct_values(wb, 0, "Sales", "Product"), (Texts{"Pen", "Ink"}));
    // An unknown column, an unknown table and a sheet index past the end each give an empty list
    // and no error.
    EXPECT_TRUE(column_distinct_values(wb, 0, "Sales", "Country").empty());
    EXPECT_TRUE(column_distinct_values(wb, 0, "Missing", "Region").empty());
    EXPECT_TRUE(column_distinct_values(wb, 5, "Sales", "Region").empty());

    insert(engine, R"({"table":"Sales","column":"Region"})");
    toggle(engine, R"({"value":"west"})");
    const Workbook& after = *engine.active_document()->workbook;
    using Items = std::vector<std::pair<std::string, bool>>;
    // The selection was given as "west", yet the item keeps the column's spelling and is still
    // marked selected.
    EXPECT_EQ(slicer_items(after, 0, after.sheet(0).slicers[0]),
              (Items{{"East", false}, {"West", true}, {"North", false}}));
}

TEST(SlicerToggle, SingleSelectionFiltersTheColumn) {
    Engine engine = sales_book();
    insert(engine, R"({"table":"Sales","column":"Region"})");

    // EAST matches every spelling of East and is stored as given; the blank
    // row is filtered out with any selection.
    toggle(engine, R"({"value":"EAST"})");
    EXPECT_EQ(selected(engine), (Texts{"EAST"}));
    // Rows 1, 2 and 5 hold East, east and EAST and stay shown; the other four data rows are
    // hidden, blank row 4 among them.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{3, 4, 6, 7}));
    ASSERT_TRUE(active(engine).autofilter.has_value());
    // The first selection creates the filter, and it spans the whole table, not just the slicer's
    // column.
    EXPECT_EQ(active(engine).autofilter->range, active(engine).tables[0].range);
    ASSERT_EQ(active(engine).autofilter->criteria.size(), 1u);
    // Region is the third column of the filter range, so its offset is 2.
    EXPECT_EQ(active(engine).autofilter->criteria[0].first, 2u);

    toggle(engine, R"({"value":"West"})");
    EXPECT_EQ(selected(engine), (Texts{"West"}));
    // A plain toggle replaces the selection: only the West rows 3 and 7 are left, and rows 1, 2
    // and 5 are now hidden.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 2, 4, 5, 6}));

    // The same value again selects everything; the filter stays, without a
    // criterion for the column.
    toggle(engine, R"({"value":"west"})");
    EXPECT_FALSE(selected(engine).has_value());
    EXPECT_TRUE(hidden_rows(engine).empty());
    ASSERT_TRUE(active(engine).autofilter.has_value());
    EXPECT_TRUE(active(engine).autofilter->criteria.empty());
}

// The totals row is no data row: a selection never hides it.
TEST(SlicerToggle, TotalsRowStaysShown) {
    Engine engine = sales_book();
    ASSERT_TRUE(run(engine, "table.totalRow", R"({"table":"Sales","on":true})").ok());
    insert(engine, R"({"table":"Sales","column":"Region"})");
    toggle(engine, R"({"value":"North"})");
    // North is in row 6 alone, so the other six data rows are hidden. The totals row would be row
    // 8 and must not be in the list.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 7}));
    // The filter range stops at the last data row, which is what keeps the totals row out of its
    // reach.
    EXPECT_EQ(range_ref_to_a1(active(engine).autofilter->range), "A1:C8");
}

TEST(SlicerToggle, MultiRemovesAndAddsValues) {
    Engine engine = sales_book();
    insert(engine, R"({"table":"Sales","column":"Region"})");
    toggle(engine, R"({"value":"East","multi":true})");
    // With nothing selected yet, the multi toggle starts from East, West, North and takes East
    // out. Rows 3, 6 and 7 stay shown, and blank row 4 is hidden as it is with any selection.
    EXPECT_EQ(selected(engine), (Texts{"West", "North"}));
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 2, 4, 5}));

    toggle(engine, R"({"value":"east","multi":true})");
    // Adding "east" to West, North makes three values that cover the whole column, so the
    // selection is dropped instead of being stored as a full list.
    EXPECT_FALSE(selected(engine).has_value());
    EXPECT_TRUE(hidden_rows(engine).empty());

    // Only JSON true is multi: "true" as a text replaces the selection.
    toggle(engine, R"({"value":"North","multi":"true"})");
    EXPECT_EQ(selected(engine), (Texts{"North"}));

    // Removing the last selected value leaves an empty selection: every data
    // row is hidden, the header is not.
    toggle(engine, R"({"value":"North","multi":true})");
    // Compared with an empty list on purpose: no selection would show every row, while this one
    // shows none.
    EXPECT_EQ(selected(engine), Texts{});
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(SlicerToggle, TwoSlicersEachOwnTheirColumn) {
    Engine engine = sales_book();
    const std::uint32_t region = insert(engine, R"({"table":"Sales","column":"Region"})");
    const std::uint32_t product = insert(engine, R"({"table":"Sales","column":"Product"})");
    toggle(engine, "{\"slicer\":" + std::to_string(region) + R"(,"value":"West"})");
    toggle(engine, "{\"slicer\":" + std::to_string(product) + R"(,"value":"Ink"})");
    // West is in rows 3 and 7 and Ink in rows 2, 4, 6 and 7. Both criteria must hold, which leaves
    // only row 7.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));

    // Clearing one leaves the other's criterion.
    ASSERT_TRUE(run(engine, "slicer.clear", "{\"slicer\":" + std::to_string(region) + "}").ok());
    // With Region cleared, only Ink still filters, so the Pen rows 1, 3 and 5 are hidden and West
    // no longer matters.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 3, 5}));
    // Without an id the command takes the last slicer added, which is Product, and so lifts the
    // last criterion.
    ASSERT_TRUE(run(engine, "slicer.selectAll").ok());
    EXPECT_TRUE(hidden_rows(engine).empty());
    EXPECT_FALSE(selected(engine, 1).has_value());
}

TEST(SlicerToggle, Refusals) {
    Engine engine = sales_book();
    struct Case {
        const char* id;
        const char* args;
        const char* error;
    };
    const Case cases[] = {
        {"slicer.toggle", R"({"value":"East"})", "invalid parameters for `slicer`: no slicer on this sheet"},
        {"slicer.clear", "{}", "invalid parameters for `slicer`: no slicer on this sheet"},
        {"slicer.delete", "{}", "invalid parameters for `slicer`: no slicer on this sheet"},
    };
    // The book has no slicer yet, so every command stops at the lookup before its other arguments
    // count.
    for (const Case& c : cases) EXPECT_EQ(error_text(run(engine, c.id, c.args)), c.error) << c.id;

    const std::uint32_t id = insert(engine, R"({"table":"Sales","column":"Region"})");
    const std::string before = cmdtest::saved_text(engine);
    // The column does contain a blank cell, yet the empty text is refused, because blanks are not
    // among the slicer's values. An unknown id is refused even though the sheet has a slicer to
    // fall back on.
    const Case with_slicer[] = {
        {"slicer.toggle", "{}", "invalid parameters for `slicer.toggle`: missing `value`"},
        {"slicer.toggle", R"({"value":"South"})", "invalid parameters for `slicer.toggle`: value is not in the column"},
        {"slicer.toggle", R"({"value":""})", "invalid parameters for `slicer.toggle`: value is not in the column"},
        {"slicer.toggle", R"({"slicer":999,"value":"East"})", "invalid parameters for `slicer`: no slicer on this sheet"},
        {"slicer.delete", R"({"slicer":999})", "invalid parameters for `slicer`: no slicer on this sheet"},
    };
    for (const Case& c : with_slicer) EXPECT_EQ(error_text(run(engine, c.id, c.args)), c.error) << c.args;
    // A single comparison after the loop is enough, since a change made by any of the five
    // refusals would still show here.
    EXPECT_EQ(cmdtest::saved_text(engine), before);

    // A non-integer id means "the last slicer".
    toggle(engine, R"({"slicer":"x","value":"North"})");
    EXPECT_EQ(selected(engine), (Texts{"North"}));
    EXPECT_EQ(active(engine).slicers[0].id, id);

    Engine none(all_commands());
    EXPECT_EQ(error_text(run(none, "slicer.toggle", R"({"value":"East"})")),
              "command `slicer.toggle` is not available right now: no workbook open");
}

// The sheet's filter on other cells (beside the table, or over the table
// without the slicer's column) cannot take a selection: refused with a
// message, the filter untouched; clearing the slicer still works.
TEST(SlicerToggle, SheetFilterElsewhereRefusesASelection) {
    struct Case {
        const char* filter;
        const char* by;
    };
    // The first filter lies wholly beside the table. The second covers two of its columns but
    // stops before Region in column C, so sharing the table's rows is not sufficient.
    for (const Case& c : {Case{"E1:F8", R"({"column":"F","values":["2"]})"}, Case{"A1:B8", R"({"column":"B","values":["Pen"]})"}}) {
        Engine engine = sales_book();
        insert(engine, R"({"table":"Sales","column":"Region"})");
        ASSERT_TRUE(run(engine, "data.filter", std::string(R"({"range":")") + c.filter + "\"}").ok()) << c.filter;
        ASSERT_TRUE(run(engine, "data.filterBy", c.by).ok()) << c.filter;
        // Saved once the filter has its criterion, so the comparisons below would also notice a
        // lost or altered criterion.
        const std::string before = cmdtest::saved_text(engine);
        EXPECT_EQ(error_text(run(engine, "slicer.toggle", R"({"value":"West"})")),
                  "The sheet's filter covers other cells: clear it (Data > Filter) to filter with this slicer.")
            << c.filter;
        EXPECT_EQ(cmdtest::saved_text(engine), before) << c.filter;
        EXPECT_TRUE(run(engine, "slicer.clear").ok()) << c.filter;
        // The slicer had no selection, so clearing it succeeds and leaves the saved workbook as it
        // was.
        EXPECT_EQ(cmdtest::saved_text(engine), before) << c.filter;
    }
}

TEST(SlicerToggle, OnlyTheActiveSheetsSlicersAreReached) {
    Engine engine = sales_book();
    insert(engine, R"({"table":"Sales","column":"Region"})");
    ASSERT_TRUE(run(engine, "home.insertSheet").ok());
    // The rest of the test depends on the new sheet being the active one, so that is established
    // before the refusal is checked.
    ASSERT_NE(engine.active_document()->workbook->sheet(engine.active_document()->workbook->active_sheet).name,
              "Sheet1");
    EXPECT_EQ(error_text(run(engine, "slicer.toggle", R"({"value":"East"})")),
              "invalid parameters for `slicer`: no slicer on this sheet");
    // With Sheet1 active again, the same toggle finds the slicer, which was there all along.
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":"Sheet1"})").ok());
    toggle(engine, R"({"value":"East"})");
    EXPECT_EQ(selected(engine), (Texts{"East"}));
}

TEST(SlicerDelete, RemovesItsCriterionAndKeepsTheFilter) {
    Engine engine = sales_book();
    const std::uint32_t region = insert(engine, R"({"table":"Sales","column":"Region"})");
    const std::uint32_t product = insert(engine, R"({"table":"Sales","column":"Product"})");
    toggle(engine, "{\"slicer\":" + std::to_string(region) + R"(,"value":"West"})");
    toggle(engine, "{\"slicer\":" + std::to_string(product) + R"(,"value":"Pen"})");
    // West leaves rows 3 and 7 and Pen leaves rows 1, 3 and 5, so row 3 alone passes both.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 2, 4, 5, 6, 7}));

    const CmdResult r = run(engine, "slicer.delete", "{\"slicer\":" + std::to_string(region) + "}");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_TRUE(r->is_null());
    ASSERT_EQ(active(engine).slicers.size(), 1u);
    EXPECT_EQ(active(engine).slicers[0].id, product);
    // Only the Region criterion went with its slicer: Pen still hides the Ink rows 2, 4, 6 and 7,
    // while rows 1 and 5 are shown again.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{2, 4, 6, 7}));

    // No id is given, so this deletes the remaining slicer, Product. The filter must outlive its
    // last criterion.
    ASSERT_TRUE(run(engine, "slicer.delete").ok());
    EXPECT_TRUE(active(engine).slicers.empty());
    EXPECT_TRUE(hidden_rows(engine).empty());
    ASSERT_TRUE(active(engine).autofilter.has_value());
    EXPECT_TRUE(active(engine).autofilter->criteria.empty());
}

// A slicer's selection and its deletion filter rows like the sheet's
// filter: the formulas that skip hidden or filtered rows and what follows
// them are recalculated, volatile cells too, and every formula keeps what a
// whole recalculation gives.
TEST(SlicerToggle, FormulasReadingShownRowsFollow) {
    Engine engine = sales_book();
    const std::uint32_t region = insert(engine, R"({"table":"Sales","column":"Region"})");
    // The two SUBTOTAL forms differ in how they treat rows hidden by hand, but both skip rows a
    // filter hides, so they must agree here. E2 depends on E1 and shows whether the change is
    // carried on to formulas that read no hidden row themselves.
    for (const auto& [cell, input] : {std::pair{"E1", "=SUBTOTAL(103,A2:A8)"}, {"E2", "=E1*10"},
                                      {"E3", "=SUBTOTAL(3,A2:A8)"}, {"E4", "=RAND()"}})
        ASSERT_TRUE(run(engine, "cell.set", kg::Json{{"cell", cell}, {"input", input}}.dump()).ok()) << cell;
    struct Step {
        std::string command;
        std::string args;
        const char* shown;  // names shown, SUBTOTAL(103) and SUBTOTAL(3) alike
    };
    // The steps build on one another in a single book: EAST shows three names, West then replaces
    // it and shows two, and deleting the slicer brings back all seven.
    const Step steps[] = {
        {"slicer.toggle", R"({"value":"EAST"})", "3"},
        {"slicer.toggle", R"({"value":"West"})", "2"},
        {"slicer.delete", "{\"slicer\":" + std::to_string(region) + "}", "7"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command + " " + step.args);
        // Row 3, column 4 is E4, the RAND() cell. Its value is kept from before the command so
        // that a new one proves it was recalculated.
        const Value random_before = cell_value_at(active(engine), 3, 4);
        ASSERT_TRUE(run(engine, step.command, step.args).ok());
        for (std::uint32_t row : {0u, 2u}) EXPECT_EQ(value_display_text(cell_value_at(active(engine), row, 4)), step.shown);
        // E2 is ten times E1, so its text is the count followed by a zero: "3" gives "30".
        EXPECT_EQ(value_display_text(cell_value_at(active(engine), 1, 4)), std::string(step.shown) + "0");
        EXPECT_FALSE(values_equal(cell_value_at(active(engine), 3, 4), random_before)) << "RAND() is volatile";
        // E4 is left out, because another recalculation would give RAND() a different value.
        cmdtest::expect_whole_recalc_values(engine, {{0, 4}, {1, 4}, {2, 4}});
    }
}

TEST(SlicerDelete, NeverCreatesAFilterAndUndoRestores) {
    Engine engine = sales_book();
    insert(engine, R"({"table":"Sales","column":"Region"})");
    ASSERT_TRUE(run(engine, "slicer.delete").ok());
    // No value was ever toggled, so the sheet had no filter, and deleting the slicer must not
    // leave one behind.
    EXPECT_FALSE(active(engine).autofilter.has_value());
    // A single undo brings the slicer back, since the deletion is one edit.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(active(engine).slicers.size(), 1u);
}

TEST(SlicerDelete, SlicerOfAGoneTableClearsAndDeletes) {
    Engine engine = sales_book();
    insert(engine, R"({"table":"Sales","column":"Region"})");
    toggle(engine, R"({"value":"West"})");
    // Converting takes the table away but leaves its slicer and the filter on the sheet, so the
    // slicer now names a table that cannot be found.
    ASSERT_TRUE(run(engine, "table.convertToRange", R"({"table":"Sales"})").ok());
    ASSERT_EQ(active(engine).slicers.size(), 1u);
    EXPECT_EQ(error_text(run(engine, "slicer.toggle", R"({"value":"West"})")),
              "invalid parameters for `slicer.toggle`: value is not in the column");
    // Clearing forgets the selection but has no column to write.
    const auto criteria = active(engine).autofilter->criteria.size();
    ASSERT_TRUE(run(engine, "slicer.clear").ok());
    EXPECT_FALSE(selected(engine).has_value());
    EXPECT_EQ(active(engine).autofilter->criteria.size(), criteria);
    // Deleting must work as well when no column can be found for the slicer.
    ASSERT_TRUE(run(engine, "slicer.delete").ok());
    EXPECT_TRUE(active(engine).slicers.empty());
}

TEST(SlicerSave, SelectionSurvivesTheWorkbookFile) {
    Engine engine = sales_book();
    insert(engine, R"({"table":"Sales","column":"Region","columns":2})");
    insert(engine, R"({"table":"Sales","column":"Product"})");
    // This takes Ink out of Pen, Ink on the last slicer, Product. One slicer is therefore saved
    // with a selection and the other without, so both states go through the file.
    toggle(engine, R"({"value":"Ink","multi":true})");
    const Workbook& wb = *engine.active_document()->workbook;
    auto back = io::read_workbook_json(cmdtest::saved_text(engine));
    ASSERT_TRUE(back.ok());
    const std::vector<Slicer>& saved = wb.sheet(0).slicers;
    const std::vector<Slicer>& read = back->sheet(0).slicers;
    // Fatal on purpose: the loop indexes both lists by the saved count, so a shorter read list
    // would be read past its end.
    ASSERT_EQ(read.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(read[i].id, saved[i].id);
        EXPECT_EQ(read[i].table, saved[i].table);
        EXPECT_EQ(read[i].column, saved[i].column);
        EXPECT_EQ(read[i].caption, saved[i].caption);
        EXPECT_EQ(read[i].anchor, saved[i].anchor);
        EXPECT_EQ(read[i].selected, saved[i].selected);
        EXPECT_EQ(read[i].columns, saved[i].columns);
    }
}

}  // namespace
}  // namespace kg::sheet::slicertest
