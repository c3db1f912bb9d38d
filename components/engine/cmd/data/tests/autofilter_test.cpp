// The AutoFilter: turning it on and off, the criteria of data.filterBy, the
// column errors, clearing and re-applying, and the check list of a column.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/engine/cmd/support/data/autofilter.h"

namespace kg::sheet {
namespace {

using namespace datatest;

const char* kList = R"([["Region","Amount","Name"],["East",10,"apple"],["EAST",9,"Apple"],["West",9,"banana"],["north",8,null],["East",7,"cherry"]])";

TEST(DataFilter, TurnsOnFromHeaderRowAndOffShowsFilteredRows) {
    Engine engine = book_with(kList);
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A1:C1"})").ok());
    const CmdResult on = run(engine, "data.filter");
    ASSERT_TRUE(on.ok()) << error_text(on);
    EXPECT_EQ(on->dump(), R"({"filter":true,"range":"A1:C6"})");
    const CmdResult by = run(engine, "data.filterBy", R"({"column":"A","values":["east"]})");
    ASSERT_TRUE(by.ok()) << error_text(by);
    EXPECT_EQ(by->dump(), R"({"hiddenRows":2})");
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{3, 4}));
    const CmdResult off = run(engine, "data.filter");
    ASSERT_TRUE(off.ok());
    EXPECT_EQ(off->dump(), R"({"filter":false})");
    EXPECT_TRUE(hidden_rows(engine).empty());
}

TEST(DataFilter, Criteria) {
    struct Case {
        const char* args;
        std::vector<std::uint32_t> hidden;
    };
    const Case cases[] = {
        {R"({"column":"B","top":{"count":2}})", {4, 5}},                 // 10, 9, 9 stay
        {R"({"column":1,"top":{"count":1,"bottom":true}})", {1, 2, 3, 4}},
        {R"({"column":"B","aboveAverage":true})", {4, 5}},               // mean 8.6
        {R"({"column":"B","aboveAverage":false})", {1, 2, 3}},
        {R"({"column":"B","custom":{"op":">","value":"8"}})", {4, 5}},
        {R"({"column":"A","custom":{"op":"<","value":"f"}})", {3, 4}},
        {R"({"column":"C","custom":{"op":"=","value":"a*"}})", {3, 4, 5}},
        {R"({"column":"C","custom":{"op":"<>","value":"*an*"}})", {3}},
        {R"({"column":"C","custom":{"op":"beginsWith","value":"ch","op2":"=","value2":"banana","and":false}})", {1, 2, 4}},
        {R"({"column":"C","values":[],"blanks":true})", {1, 2, 3, 5}},
        {R"({"column":"B","values":[9]})", {1, 4, 5}},
        {R"({"column":"B","clear":true})", {}},
    };
    for (const Case& c : cases) {
        Engine engine = book_with(kList);
        ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:C6"})").ok());
        const CmdResult r = run(engine, "data.filterBy", c.args);
        ASSERT_TRUE(r.ok()) << c.args << " " << error_text(r);
        EXPECT_EQ(hidden_rows(engine), c.hidden) << c.args;
    }
}

TEST(DataFilter, ColumnErrors) {
    Engine engine = book_with(R"([[null,"a","b","c"],[null,1,2,3]])");
    ASSERT_TRUE(run(engine, "data.filter", R"({"range":"B1:D2"})").ok());
    EXPECT_EQ(error_text(run(engine, "data.filterBy", R"({"column":5})")),
              "invalid parameters for `data.filterBy`: column outside the filter range");
    EXPECT_EQ(error_text(run(engine, "data.filterBy", R"({"column":"Z"})")),
              "invalid parameters for `data.filterBy`: column outside the filter range");
    EXPECT_EQ(error_text(run(engine, "data.filterBy", R"({"column":"1B"})")),
              "invalid parameters for `data.filterBy`: missing `column`");
}

// On a sheet without a filter, Filter Column makes one over the current
// region in the same edit as its criterion: one undo takes both back, and a
// column or criterion it refuses leaves the sheet as it was.
TEST(DataFilter, FilterColumnWithoutAFilterIsOneEdit) {
    const auto has_filter = [](const Engine& engine) {
        return engine.active_document()->workbook->sheet(0).autofilter.has_value();
    };
    for (const char* refused : {R"({"column":"Z","values":["East"]})", R"({"column":7})",
                                R"({"column":"A","dates":[{"year":2024,"month":13}]})"}) {
        Engine engine = book_with(kList);
        const std::string before = cmdtest::saved_text(engine);
        const std::size_t entries = engine.active_document()->undo.size();
        EXPECT_FALSE(run(engine, "data.filterBy", refused).ok()) << refused;
        EXPECT_FALSE(has_filter(engine)) << refused;
        EXPECT_EQ(cmdtest::saved_text(engine), before) << refused;
        EXPECT_EQ(engine.active_document()->undo.size(), entries) << refused;
    }
    Engine engine = book_with(kList);
    const std::size_t entries = engine.active_document()->undo.size();
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":["east"]})").ok());
    EXPECT_TRUE(has_filter(engine));
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{3, 4}));
    ASSERT_EQ(engine.active_document()->undo.size(), entries + 1);
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_FALSE(has_filter(engine));
    EXPECT_TRUE(hidden_rows(engine).empty());
}

// Filtering by the active cell's value, as the cell menu asks it on a sheet
// without a filter: the filter takes the range the selection gives a new
// one (the used cells of a whole sheet, column or row; a cell's region) and
// filters the active column, in one edit that one undo takes back. Where
// the active column lies outside that range the command refuses and the
// sheet stays as it was: no filter left on, no undo entry.
TEST(DataFilter, FilterByTheActiveCellsValueForEachSelection) {
    const char* shifted = R"([[null,null,null],[null,"Region","Amount"],[null,"East",10],[null,"West",9]])";
    struct Case {
        const char* rows;
        const char* range;
        const char* active;
        const char* made;  // the filter's range, or nullptr when refused
        std::vector<std::uint32_t> hidden;
    };
    const Case cases[] = {
        {kList, "A1:XFD1048576", "B3", "A1:C6", {1, 4, 5}},  // whole sheet: its used cells
        {kList, "A1:XFD1048576", "A1", "A1:C6", {1, 2, 3, 4, 5}},  // ... at A1: the header's text, no row has it
        {shifted, "A1:XFD1048576", "A1", nullptr, {}},       // ... which leave column A out
        {kList, "B:B", "B3", "B1:B6", {1, 4, 5}},            // whole column: its used cells
        {kList, "E:E", "E1", "E:E", {}},                     // an empty column: every row shows blank
        {kList, "3:3", "A3", "A3:C6", {3, 4}},               // a row heads the rows under it
        {kList, "3:3", "E3", nullptr, {}},                   // ... out to its used cells only
        {kList, "C5", "C5", "A1:C6", {1, 2, 3, 5}},          // an empty cell keeps the blanks
        {kList, "H20", "H20", "H20", {}},                    // far from the data: the cell alone
        {"[[null]]", "A1:XFD1048576", "A1", "A1", {}},       // an empty sheet
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.range) + " at " + c.active;
        Engine engine = book_with(c.rows);
        ASSERT_TRUE(run(engine, "selection.set", kg::Json{{"range", c.range}, {"active", c.active}}.dump()).ok()) << what;
        const CellRef at = engine.active_document()->selection.active_cell;
        const std::string shown = cell_display_text(*engine.active_document()->workbook, 0, at.row, at.col);
        kg::Json args{{"column", column_letters(at.col)}, {"values", kg::Json::array({shown})}};
        if (shown.empty()) args["blanks"] = true;
        const std::string before = cmdtest::saved_text(engine);
        const std::size_t entries = engine.active_document()->undo.size();
        const CmdResult r = run(engine, "data.filterBy", args.dump());
        if (c.made == nullptr) {
            ASSERT_FALSE(r.ok()) << what;
            EXPECT_EQ(r.error().kind, CmdErrorKind::InvalidParams) << what;  // what the cell menu explains
            EXPECT_FALSE(sheet0(engine).autofilter) << what;
            EXPECT_EQ(cmdtest::saved_text(engine), before) << what;
            EXPECT_EQ(engine.active_document()->undo.size(), entries) << what;
            continue;
        }
        ASSERT_TRUE(r.ok()) << what << " " << error_text(r);
        ASSERT_TRUE(sheet0(engine).autofilter) << what;
        EXPECT_EQ(range_ref_to_a1(sheet0(engine).autofilter->range), c.made) << what;
        EXPECT_EQ(hidden_rows(engine), c.hidden) << what;
        ASSERT_EQ(engine.active_document()->undo.size(), entries + 1) << what;
        ASSERT_TRUE(run(engine, "edit.undo").ok()) << what;
        EXPECT_EQ(cmdtest::saved_text(engine), before) << what;
    }
}

// A filter over part of a table and the cells beside it could not be kept
// in a file (the table holds the filter over it): refused at the command,
// whether its range is given or is the active cell's region.
TEST(DataFilter, RangeOverATableAndBesideItIsRefused) {
    const std::string refused =
        "A filter can't cover part of a table and the cells beside it. Select cells inside the table, or cells outside it.";
    struct Case {
        const char* select;
        const char* args;
        const char* made;  // the filter's range, or nullptr when refused
    };
    const Case cases[] = {
        {"A20", R"({"range":"A1:C6"})", nullptr},
        {"C3", "{}", nullptr},  // the region A1:C6 reaches into the table
        {"A20", R"({"range":"A1:B6"})", "A1:B6"},
        {"A20", R"({"range":"B2:B4"})", "B2:B4"},
        {"A20", R"({"range":"E1:F3"})", "E1:F3"},
    };
    for (const Case& c : cases) {
        Engine engine = book_with(kList);
        ASSERT_TRUE(run(engine, "insert.table", R"({"range":"A1:B6","name":"Sales"})").ok());
        ASSERT_TRUE(run(engine, "selection.set", std::string(R"({"range":")") + c.select + "\"}").ok());
        const CmdResult r = run(engine, "data.filter", c.args);
        if (c.made == nullptr) {
            EXPECT_EQ(error_text(r), refused) << c.args;
            EXPECT_FALSE(sheet0(engine).autofilter) << c.args;
            // data.filterBy makes the filter it needs the same way.
            if (std::string_view(c.args) == "{}") {
                EXPECT_EQ(error_text(run(engine, "data.filterBy", R"({"column":"C","values":["apple"]})")), refused);
            }
        } else {
            ASSERT_TRUE(r.ok()) << c.args << " " << error_text(r);
            ASSERT_TRUE(sheet0(engine).autofilter);
            EXPECT_EQ(range_ref_to_a1(sheet0(engine).autofilter->range), c.made);
        }
    }
}

TEST(DataFilter, ClearShowsRowsHiddenByHandAndReapplyFollowsEdits) {
    Engine engine = book_with(kList);
    ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:C6"})").ok());
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"B","custom":{"op":">=","value":"9"}})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B2","input":"1"})").ok());
    EXPECT_FALSE(row_hidden(engine, 1));  // nothing re-evaluates until asked
    ASSERT_TRUE(run(engine, "data.reapply").ok());
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 4, 5}));
    ASSERT_TRUE(run(engine, "data.clearFilter").ok());
    EXPECT_TRUE(hidden_rows(engine).empty());
    EXPECT_TRUE(sheet0(engine).autofilter.has_value());
}

// A filter step recalculates the formulas that read which rows show
// (SUBTOTAL and AGGREGATE, in a cell, a LAMBDA or a defined name), what
// follows them and the volatile cells; each step leaves every formula as a
// recalculation of the whole book gives it.
TEST(DataFilter, FormulasReadingShownRowsFollowEachStep) {
    struct Step {
        const char* command;
        const char* args;
        double shown_sum;  // of B2:B6 over the rows shown
    };
    const Step steps[] = {
        {"data.filterBy", R"({"column":"A","values":["east"]})", 26},  // 10, 9 and 7 stay
        {"data.clearFilter", "{}", 43},
        {"data.filterBy", R"({"column":"B","custom":{"op":">=","value":"9"}})", 28},
        {"data.reapply", "{}", 28},
        {"data.filter", "{}", 43},  // the filter taken away
    };
    for (const bool through_name : {false, true}) {
        SCOPED_TRACE(through_name ? "with a defined name calling SUBTOTAL" : "without one");
        Engine engine = book_with(kList);
        const char* formulas[][2] = {
            {"E1", "=SUBTOTAL(109,B2:B6)"}, {"E2", "=E1*2"},      {"E3", "=AGGREGATE(9,5,B2:B6)"},
            {"E4", "=SUM(B2:B6)"},          {"E5", "=LAMBDA(x,SUBTOTAL(9,x))(B2:B6)"}, {"E6", "=RAND()"},
        };
        for (const auto& [cell, input] : formulas)
            ASSERT_TRUE(run(engine, "cell.set", Json{{"cell", cell}, {"input", input}}.dump()).ok()) << cell;
        if (through_name) {
            ASSERT_TRUE(run(engine, "formulas.defineName",
                            Json{{"name", "Shown"}, {"refersTo", "=SUBTOTAL(103,Sheet1!$A$2:$A$6)"}}.dump()).ok());
            ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"E7","input":"=Shown*10"})").ok());
        }
        ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:C6"})").ok());
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.command) + " " + step.args);
            const Value random_before = cell_value_at(sheet0(engine), 5, 4);
            const CmdResult r = run(engine, step.command, step.args);
            ASSERT_TRUE(r.ok()) << error_text(r);
            EXPECT_EQ(column_texts(engine, 4, 0, 4),
                      (Texts{value_display_text(Value::number(step.shown_sum)),
                             value_display_text(Value::number(2 * step.shown_sum)),
                             value_display_text(Value::number(step.shown_sum)), "43",
                             value_display_text(Value::number(step.shown_sum))}));
            EXPECT_FALSE(values_equal(cell_value_at(sheet0(engine), 5, 4), random_before)) << "RAND() is volatile";
            if (through_name) {
                EXPECT_EQ(value_display_text(cell_value_at(sheet0(engine), 6, 4)),
                          std::to_string(10 * (5 - hidden_rows(engine).size())));
            }
            // Everything but the volatile cell as the whole book computes it.
            cmdtest::expect_whole_recalc_values(engine, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {6, 4}});
        }
    }
}

// A row the filter shows again keeps a record only where it differs from
// the default in something else (its height here): a cleared filter over a
// long list leaves the sheet as small as before.
TEST(DataFilter, RowsShownAgainKeepOnlyWhatSetsThemApart) {
    for (const char* end : {"data.clearFilter", "data.filter"}) {
        SCOPED_TRACE(end);
        Engine engine = book_with(kList);
        ASSERT_TRUE(run(engine, "home.rowHeight", R"({"rows":"4:4","height":30})").ok());
        ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:C6"})").ok());
        ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":["north"]})").ok());
        ASSERT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 2, 3, 5}));
        ASSERT_TRUE(run(engine, end).ok());
        EXPECT_TRUE(hidden_rows(engine).empty());
        ASSERT_EQ(sheet0(engine).rows.size(), 1u);
        const auto& [row, info] = *sheet0(engine).rows.begin();
        EXPECT_EQ(row, 3u);
        EXPECT_TRUE(info.custom);
        EXPECT_FALSE(info.hidden);
    }
}

// A filter over a whole column of a short list (what selecting the column
// gives) decides its empty rows below the list as one: it hides what a
// filter over the list alone hides, and gives no row past the list a
// record. A row there with a record of its own is decided on its own: a
// height is kept, a hand-hidden row is shown again where blanks pass, a
// row filled yellow passes a yellow filter that hides every bare empty row,
// and so does an empty cell a conditional format fills yellow.
TEST(DataFilter, EmptyRowsBelowTheListAreDecidedAsOne) {
    struct Case {
        const char* range;
        const char* args;
        std::vector<std::uint32_t> hidden;
    };
    std::vector<std::uint32_t> all_but_filled = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19};
    const Case cases[] = {
        {"A1:A1048576", R"({"column":"A","values":["east"],"blanks":true})", {2}},
        {"A1:A1048576", R"({"column":"A","custom":{"op":"<>","value":"West"}})", {2}},
        {"A1:A1048576", R"({"column":"A","clear":true})", {}},
        {"A1:A20", R"({"column":"A","values":["east"]})", {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"A1:A20", R"({"column":"A","fillColor":"#FFEB9C"})", all_but_filled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " " + c.args);
        Engine engine = book_with(R"([["Region"],["East"],["West"],["east"]])");
        const char* const steps[][2] = {
            {"home.rowHeight", R"({"rows":"7:7","height":30})"},
            {"home.fillColor", R"({"range":"9:9","color":"#FFEB9C"})"},
            {"home.hideRows", R"({"rows":"12:12"})"},
            {"home.conditionalFormat",
             R"({"range":"A1:A16","rule":{"type":"expression","formula":"=ROW()=15","preset":"yellowFill"}})"},
            {"data.filter", nullptr},
        };
        for (const auto& [id, args] : steps) {
            const std::string given = args != nullptr ? args : Json{{"range", c.range}}.dump();
            ASSERT_TRUE(run(engine, id, given).ok()) << id;
        }
        const CmdResult r = run(engine, "data.filterBy", c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(hidden_rows(engine), c.hidden);
        EXPECT_EQ((*r)["hiddenRows"], c.hidden.size());
        // Past row 20 no row has a record, and those of rows 7 and 9 stay.
        const LineMap& rows = sheet0(engine).rows;
        ASSERT_TRUE(rows.contains(6) && rows.contains(8));
        EXPECT_LT(rows.rbegin()->first, 20u);
        EXPECT_TRUE(rows.at(6).custom);
        EXPECT_TRUE(rows.at(8).style.has_value());
    }
}

// A value far below a short list leaves the rows between empty: they are
// decided as one, as blanks, and each row that holds something on its own
// (a value, a number a top filter ranks, a row filled yellow), as a filter
// over every row decides them. A hand-hidden row between is shown where
// blanks pass, and a row's height is kept.
TEST(DataFilter, EmptyRowsAboveAValueFarDownAreDecidedAsOne) {
    constexpr std::uint32_t kFar = 99'999, kLast = 149'999;
    struct Case {
        const char* args;
        std::vector<std::uint32_t> listed;  // the rows hidden, or with `others_hidden` the rows shown
        bool others_hidden;
    };
    const Case cases[] = {
        {R"({"column":"A","values":["east"],"blanks":true})", {2}, false},
        {R"({"column":"A","values":["east"]})", {1, 3, kFar}, true},
        {R"({"column":"B","top":{"count":2}})", {2, kFar}, true},
        {R"({"column":"A","fillColor":"#FFEB9C"})", {69'999}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine engine = book_with(R"([["Region","n"],["East",5],["West",9],["east",7]])");
        const char* const steps[][2] = {
            {"range.setValues", R"({"range":"A100000","values":[["east",8]]})"},
            {"home.rowHeight", R"({"rows":"50000:50000","height":30})"},
            {"home.hideRows", R"({"rows":"60000:60000"})"},
            {"home.fillColor", R"({"range":"70000:70000","color":"#FFEB9C"})"},
            {"data.filter", R"({"range":"A1:B150000"})"},
        };
        for (const auto& [id, args] : steps) ASSERT_TRUE(run(engine, id, args).ok()) << id;
        const CmdResult r = run(engine, "data.filterBy", c.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        std::vector<std::uint32_t> want;
        if (!c.others_hidden) want = c.listed;
        else
            for (std::uint32_t row = 1; row <= kLast; ++row)
                if (std::find(c.listed.begin(), c.listed.end(), row) == c.listed.end()) want.push_back(row);
        EXPECT_EQ(hidden_rows(engine), want);
        EXPECT_TRUE(sheet0(engine).rows.at(49'999).custom);
        EXPECT_EQ(sheet0(engine).rows.rbegin()->first, c.others_hidden ? kLast : 69'999u);
    }
}

TEST(FilterColumnItems, OrderAndChecks) {
    Engine engine = book_with(R"([["H"],[10],[2],["apple"],["Apple"],[true],["#N/A"],[null],[2]])");
    ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:A9"})").ok());
    const Workbook& wb = *engine.active_document()->workbook;
    EXPECT_EQ(filter_column_items(wb, 0, 0),
              (std::vector<FilterItem>{{"2", true}, {"10", true}, {"Apple", true}, {"apple", true}, {"TRUE", true},
                                       {"#N/A", true}, {"(Blanks)", true}}));
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":["apple"]})").ok());
    const auto items = filter_column_items(*engine.active_document()->workbook, 0, 0);
    EXPECT_EQ(items[0], (FilterItem{"2", false}));
    EXPECT_EQ(items[2], (FilterItem{"Apple", true}));
    EXPECT_EQ(items[6], (FilterItem{"(Blanks)", false}));
    EXPECT_TRUE(filter_column_items(*cmdtest::engine_with_new_book().active_document()->workbook, 0, 0).empty());
}

// A whole column's list over 20 rows: the values the column holds, typed
// or spilled, and "(Blanks)" for the rows below them (and for a cell with a
// style alone), its tick the filter's blanks flag; no blank entry where the
// range ends with the list; nothing listed past 1,000,000 rows below the
// header.
TEST(FilterColumnItems, WholeColumnListsWhatTheColumnHolds) {
    Engine engine = book_with(R"([["H"],["pear"],[3],["pear"],[1]])");
    for (std::uint32_t row = 6; row <= 18; ++row)
        ASSERT_TRUE(run(engine, "cell.set", Json{{"cell", "A" + std::to_string(row)}, {"input", "2"}}.dump()).ok());
    const char* const steps[][2] = {
        {"cell.set", R"x({"cell":"A19","input":"=SEQUENCE(2,1,7)"})x"},  // 7 and 8, the 8 spilled into A20
        {"home.fillColor", R"({"range":"B2:B30","color":"#FFEB9C"})"},  // another column's cells
        {"data.filter", R"({"range":"A:A"})"},
    };
    for (const auto& [id, args] : steps) ASSERT_TRUE(run(engine, id, args).ok()) << id << " " << args;
    const auto items = [&] { return filter_column_items(*engine.active_document()->workbook, 0, 0); };
    EXPECT_EQ(items(), (std::vector<FilterItem>{{"1", true}, {"2", true}, {"3", true}, {"7", true}, {"8", true},
                                                {"pear", true}, {"(Blanks)", true}}));
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":["8","pear"],"blanks":true})").ok());
    // The last row listed is 1,000,000 rows below the header (entered after
    // the filter was applied: applied, the rows down to them are decided).
    for (const char* cell : {R"({"cell":"A1000001","input":"last"})", R"({"cell":"A1000002","input":"past"})"})
        ASSERT_TRUE(run(engine, "cell.set", cell).ok()) << cell;
    EXPECT_EQ(items(), (std::vector<FilterItem>{{"1", false}, {"2", false}, {"3", false}, {"7", false}, {"8", true},
                                                {"last", false}, {"pear", true}, {"(Blanks)", true}}));
    // Over the list alone no row is blank; a cell with a style alone is one.
    ASSERT_TRUE(run(engine, "data.filter").ok());
    ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:A20"})").ok());
    EXPECT_EQ(items().back(), (FilterItem{"pear", true}));
    ASSERT_TRUE(run(engine, "data.filter").ok());
    ASSERT_TRUE(run(engine, "home.fillColor", R"({"range":"A21","color":"#FFEB9C"})").ok());
    ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:A21"})").ok());
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":["3"],"blanks":false})").ok());
    EXPECT_EQ(items().back(), (FilterItem{"(Blanks)", false}));
}

// A number the cell formats as a date is listed with its day; a time and
// a plain number are not.
TEST(FilterColumnItems, DatesCarryTheirDay) {
    Engine engine = book_with(R"([["When"]])");
    for (const char* cell : {R"({"cell":"A2","input":"3/5/2024"})", R"({"cell":"A3","input":"45000"})",
                             R"({"cell":"A4","input":"10:30"})"})
        ASSERT_TRUE(run(engine, "cell.set", cell).ok()) << cell;
    ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:A4"})").ok());
    const auto items = filter_column_items(*engine.active_document()->workbook, 0, 0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].date, std::nullopt) << items[0].text;
    EXPECT_EQ(items[1].date, std::nullopt) << items[1].text;
    EXPECT_EQ(items[2].date, (FilterDay{2024, 3, 5})) << items[2].text;
    // Chosen by its day, the date stays checked.
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":[],"dates":[{"year":2024,"month":3,"day":5}]})").ok());
    const auto again = filter_column_items(*engine.active_document()->workbook, 0, 0);
    EXPECT_TRUE(again[2].checked);
    EXPECT_FALSE(again[1].checked);
}

// A condition read once for a column skips making a cell's shown text only
// where the answer cannot depend on it: for every value, operator and
// operand below, where filter_condition_reads_shown says no, an empty shown
// text gives the answer each of the shown texts gives.
TEST(FilterCondition, ShownTextSkippedOnlyWhereItCannotMatter) {
    const std::vector<Value> values = {Value::number(5), Value::number(50000), Value::number(-1.5), Value::text("5"),
                                       Value::text("apple"), Value::text("50000"), Value::boolean(true),
                                       Value::error(CellError::NA), Value()};
    const std::vector<std::string> shown_texts = {"5", "50,000", "-1.5", "apple", "TRUE", "#N/A", ""};
    const char* const ops[] = {"=", "<>", "<", ">", "<=", ">=", "beginsWith", "endsWith", "contains", "notContains", "?"};
    const char* const operands[] = {"5", "50000", "apple", "5*", "a?ple", "", "TRUE", "1/2/2020", "-1.5"};
    for (const Value& value : values) {
        for (const char* op : ops) {
            for (const char* operand : operands) {
                const ColumnFilterCondition c = read_filter_condition(op, operand, DateSystem::D1900);
                for (const std::string& shown : shown_texts) {
                    const bool plain = eval_filter_condition(value, shown, op, operand, DateSystem::D1900);
                    EXPECT_EQ(eval_filter_condition(c, value, shown), plain) << op << " " << operand << " " << shown;
                    if (!filter_condition_reads_shown(c, value)) {
                        EXPECT_EQ(eval_filter_condition(c, value, ""), plain) << op << " " << operand << " " << shown;
                    }
                }
            }
        }
    }
}

// Rows 1-6 below the header. A: 2024-03-05 10:30, 2024-03-15, 2024-03-14,
// 2023-12-31, a text, 2024-02-10; row 1 filled with a theme colour by
// hand. B: 1, 5, 9, 3, a blank, 7 (mean 5), under three arrows (icons 0, 1,
// 2, 0, none, 2) and a yellow fill with dark yellow text above 6 (rows 3
// and 6); row 1 is filled the same yellow by hand. C: 0, 5, 10, 10, a
// blank, 2 under a red to green scale.
Engine looks_book() {
    Engine engine = book_with(R"([["When","Amount","Score"],[45356.4375,1,0],[45366,5,5],[45365,9,10],[45291,3,10],)"
                              R"(["n/a",null,null],[45332,7,2]])");
    const char* const steps[][2] = {
        {"home.conditionalFormat", R"({"range":"B2:B7","rule":{"type":"iconSet","set":"3Arrows"}})"},
        {"home.conditionalFormat", R"({"range":"B2:B7","rule":{"type":"cellIs","operator":"greater","value":6,"preset":"yellowFill"}})"},
        {"home.conditionalFormat", R"({"range":"C2:C7","rule":{"type":"colorScale","colors":["#FF0000","#00FF00"]}})"},
        {"home.fillColor", R"({"range":"B2","color":"#FFEB9C"})"},
        {"home.fillColor", R"({"range":"A2","color":{"theme":4}})"},
        {"data.filter", R"({"range":"A1:C7"})"},
    };
    for (const auto& [id, args] : steps) {
        const CmdResult r = run(engine, id, args);
        EXPECT_TRUE(r.ok()) << id << " " << args << ": " << error_text(r);
    }
    return engine;
}

// Colour and icon filters read the cells as the grid draws them: the fill
// and font colour conditional formats show count as the cell's, and an
// icon filter keeps the rows whose icon is the chosen one. What the
// command makes, Reapply makes again from a file's criteria.
TEST(DataFilter, ColourAndIconFiltersSeeConditionalFormats) {
    struct Case {
        std::string args;
        std::vector<std::uint32_t> hidden;
    };
    // A theme colour and the RGB colour it shows are one colour.
    const Rgb8 accent = *resolve_color(Color::from_theme(4), looks_book().active_document()->workbook->theme);
    char accent_hex[8];
    std::snprintf(accent_hex, sizeof accent_hex, "#%02X%02X%02X", accent.r, accent.g, accent.b);
    const Case cases[] = {
        {R"({"column":"B","fillColor":"#FFEB9C"})", {2, 4, 5}},  // by hand or by a rule
        {R"({"column":"B","fillColor":"none"})", {1, 3, 6}},
        {R"({"column":"B","fontColor":"#9C5700"})", {1, 2, 4, 5}},
        {R"({"column":"B","fontColor":"auto"})", {3, 6}},
        {R"({"column":"C","fillColor":"#00FF00"})", {1, 2, 5, 6}},  // a colour scale's top colour
        {std::string(R"({"column":"A","fillColor":")") + accent_hex + R"("})", {2, 3, 4, 5, 6}},
        {R"({"column":"B","icon":{"set":"3Arrows","id":2}})", {1, 2, 4, 5}},
        {R"({"column":"B","icon":{"set":"3Arrows","id":0}})", {2, 3, 5, 6}},
        {R"({"column":"B","icon":{"set":"3Flags","id":2}})", {1, 2, 3, 4, 5, 6}},
        {R"({"column":"B","icon":{"set":"3Arrows"}})", {1, 2, 3, 4, 6}},  // no icon
    };
    for (const Case& c : cases) {
        Engine engine = looks_book();
        const CmdResult r = run(engine, "data.filterBy", c.args);
        ASSERT_TRUE(r.ok()) << c.args << " " << error_text(r);
        EXPECT_EQ(hidden_rows(engine), c.hidden) << c.args;
        Workbook kept = *engine.active_document()->workbook;
        for (auto& [row, info] : kept.sheet_mut(0)->rows) info.hidden = false;
        Engine reopened = cmdtest::engine_with(kept);
        ASSERT_TRUE(run(reopened, "data.reapply").ok()) << c.args;
        EXPECT_EQ(hidden_rows(reopened), c.hidden) << c.args;
    }
}

// data.filterBy makes the date and dynamic filters a file can hold.
TEST(DataFilter, DatesAndDynamicPeriodsThroughTheCommand) {
    const FixedToday today;
    struct Case {
        const char* args;
        std::vector<std::uint32_t> hidden;
    };
    const Case cases[] = {
        {R"({"column":"A","dates":[{"year":2024,"month":3}]})", {4, 5, 6}},
        {R"({"column":"A","dates":[{"year":2023}],"values":["n/a"]})", {1, 2, 3, 6}},
        {R"({"column":"A","dates":[{"year":2024,"month":3,"day":5,"hour":10}]})", {2, 3, 4, 5, 6}},
        {R"({"column":"A","dates":[{"year":2024,"month":2,"day":10},{"year":2024,"month":3,"day":14}]})", {1, 2, 4, 5}},
        {R"({"column":"A","dynamic":"today"})", {1, 3, 4, 5, 6}},
        {R"({"column":"A","dynamic":"thisMonth"})", {4, 5, 6}},
        {R"({"column":"A","dynamic":"lastYear"})", {1, 2, 3, 5, 6}},
        {R"({"column":"A","dynamic":"Q1"})", {4, 5}},
        {R"({"column":"B","dynamic":"belowAverage"})", {2, 3, 5, 6}},
    };
    for (const Case& c : cases) {
        Engine engine = looks_book();
        const CmdResult r = run(engine, "data.filterBy", c.args);
        ASSERT_TRUE(r.ok()) << c.args << " " << error_text(r);
        EXPECT_EQ(hidden_rows(engine), c.hidden) << c.args;
    }
    // A period counted from today keeps its bounds; a month of any year
    // has none.
    Engine engine = looks_book();
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","dynamic":"thisMonth"})").ok());
    EXPECT_EQ(sheet0(engine).autofilter->criteria[0].second,
              FilterCriterion(FilterDynamic{DynamicFilterType::thisMonth, 45352, 45383}));
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","dynamic":"M3"})").ok());
    EXPECT_EQ(sheet0(engine).autofilter->criteria[0].second,
              FilterCriterion(FilterDynamic{DynamicFilterType::M3, std::nullopt, std::nullopt}));
}

TEST(DataFilter, BadCriteriaAreRefusedAndChangeNothing) {
    const std::string prefix = "invalid parameters for `data.filterBy`: ";
    struct Case {
        const char* args;
        std::string error;
    };
    const Case cases[] = {
        {R"({"column":"A","dynamic":"someday"})", "unknown dynamic filter \"someday\" (one of today, "},
        {R"({"column":"A","dynamic":3})", "unknown dynamic filter 3 (one of today, "},
        {R"({"column":"A","dates":[{"year":2023,"month":2,"day":29}]})", "impossible date 2023-02-29"},
        {R"({"column":"A","dates":[{"year":2024,"month":4,"day":31}]})", "impossible date 2024-04-31"},
        {R"({"column":"A","dates":[{"year":2024,"month":13}]})", "a date's `month` is a whole number from 1 to 12"},
        {R"({"column":"A","dates":[{"year":2024,"day":5}]})", "a date's `day` needs its `month`"},
        {R"({"column":"A","dates":[{"month":5}]})", "a date's `month` needs its `year`"},
        {R"({"column":"A","dates":[{}]})", "a date needs its `year`"},
        {R"({"column":"A","dates":[{"year":"2024"}]})", "a date's `year` is a whole number from 1900 to 9999"},
        {R"({"column":"A","dates":["2024-03-05"]})", "each of `dates` is an object {year, month?, day?, ...}"},
        {R"({"column":"A","dates":2024})", "`dates` is a list of dates"},
        {R"({"column":"B","fillColor":"yellowish"})", "`fillColor` is a colour: \"#RRGGBB\", \"none\" or {theme, tint?}"},
        {R"({"column":"B","icon":{"id":1}})", "`icon` is {set: \"3Arrows\", id?: its position in the set}"},
        {R"({"column":"B","icon":{"set":"3Arrows","id":3}})", "an icon of `3Arrows` is a whole number from 0 to 2"},
    };
    for (const Case& c : cases) {
        Engine engine = looks_book();
        ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"B","values":["1"]})").ok());
        const AutoFilter before = *sheet0(engine).autofilter;
        const std::string error = error_text(run(engine, "data.filterBy", c.args));
        EXPECT_EQ(error.substr(0, prefix.size() + c.error.size()), prefix + c.error) << c.args;
        EXPECT_EQ(*sheet0(engine).autofilter, before) << c.args;
        EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{2, 3, 4, 5, 6})) << c.args;
    }
}

}  // namespace
}  // namespace kg::sheet
