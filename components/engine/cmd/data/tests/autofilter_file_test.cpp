// A filter's criteria and the rows they hide through a saved package: on a
// plain range (the sheet's own filter) and on a table (the filter in the
// table's part), read back where the filter commands keep them, so that
// the filter list, Clear, Reapply and Filter work on them again.
#include <gtest/gtest.h>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/core/date_serial.h"
#include "components/engine/cmd/support/data/autofilter.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/zip.h"

namespace kg::sheet {
namespace {

using namespace datatest;

// Rows 1-5 below the header: East 10 apple, West 9 banana, North 8 (no
// name), East 7 cherry, South 3 date.
const char* kSavedList =
    R"([["Region","Amount","Name"],["East",10,"apple"],["West",9,"banana"],["North",8,null],["East",7,"cherry"],["South",3,"date"]])";

// The list as a table "Sales" with a totals row (A1:C7), the active cell in it.
Engine saved_table_book() {
    // The steps build on each other: the table has to exist before its totals row can be turned
    // on, and the range A1:C6 grows to A1:C7 with it. The selection comes last because the tests
    // run data.filterBy with no range, so the active cell is what points it at the table.
    Engine engine = book_with(kSavedList);
    EXPECT_TRUE(run(engine, "insert.table", R"({"range":"A1:C6","name":"Sales"})").ok());
    EXPECT_TRUE(run(engine, "table.totalRow", R"({"on":true})").ok());
    EXPECT_TRUE(run(engine, "selection.set", R"({"range":"A2"})").ok());
    return engine;
}

// One saved workbook seen two ways: the model the reader builds from it, and the raw XML of the
// two parts that can hold a filter. A text stays empty when the package has no part of that name,
// as for the table text of a plain range.
struct Package {
    Workbook workbook;     // as read back
    std::string table;     // the text of xl/tables/table1.xml
    std::string sheet;     // the text of xl/worksheets/sheet1.xml
};

// Writes the workbook once and uses the same bytes twice, unzipped for the XML text and parsed by
// the reader. The checks are EXPECT because gtest's ASSERT macros return without a value and so
// can't be used in a function that returns one.
Package saved_and_read(const Workbook& wb) {
    auto bytes = io::write_xlsx_workbook(wb);
    EXPECT_TRUE(bytes.ok());
    // Without bytes there is nothing to unzip or read, and *bytes below must not be reached; the
    // caller gets an empty Package and the test is already marked as failed.
    if (!bytes.ok()) return {};
    Package out;
    const auto entries = formats::opc::read_zip(*bytes);
    EXPECT_TRUE(entries.ok());
    if (entries.ok()) {
        for (const auto& entry : *entries) {
            if (entry.name == "xl/tables/table1.xml") out.table = entry.data;
            if (entry.name == "xl/worksheets/sheet1.xml") out.sheet = entry.data;
        }
    }
    // Not tied to the unzipping above: each half fills its own fields, so a failure in one still
    // leaves the other's result to look at.
    auto read = io::read_xlsx_workbook(*bytes);
    EXPECT_TRUE(read.ok());
    if (read.ok()) out.workbook = std::move(read->workbook);
    return out;
}

// Gives 0-based sheet rows, so with the header in row 0 the first data row is 1. The result is
// compared with ascending lists, which counts on sheet.rows being walked in row order. It takes a
// Sheet rather than an Engine, so it also works on workbooks no engine holds.
std::vector<std::uint32_t> hidden_rows_of(const Sheet& sheet) {
    std::vector<std::uint32_t> out;
    for (const auto& [row, info] : sheet.rows)
        if (info.hidden) out.push_back(row);
    return out;
}

// Each case runs on a plain range and on a table, with the same rows expected hidden in both. The
// hidden rows are checked four times: before saving, after reading, after Reapply and, as none,
// after Clear. The first check separates a filter that hides the wrong rows from one that is lost
// in the file.
TEST(FilterInPackage, CriteriaAndHiddenRowsComeBackWhereTheCommandsKeepThem) {
    struct Case {
        const char* what;
        const char* filter_by;  // data.filterBy's arguments; none: yellow cells of column A
        std::vector<std::uint32_t> hidden;
    };
    // Worked from kSavedList: "East" shows rows 1 and 4, so 2, 3 and 5 are hidden. The two custom
    // conditions are joined by "or", so cherry (4) and banana (2) stay. "e*" hides everything
    // because the star must stay a literal character through the file; as a wildcard it would
    // match apple, cherry and date. The bottom 40 percent of five amounts is two, 3 and 7, which
    // leaves rows 5 and 4 showing.
    const Case cases[] = {
        {"values", R"({"column":"A","values":["East"]})", {2, 3, 5}},
        {"values and blanks", R"({"column":"C","values":["apple"],"blanks":true})", {2, 4, 5}},
        {"two custom conditions", R"({"column":"C","custom":{"op":"beginsWith","value":"ch","op2":"=","value2":"banana","and":false}})",
         {1, 3, 5}},
        {"does not contain", R"({"column":"C","custom":{"op":"notContains","value":"an"}})", {2}},
        {"ends with a wildcard of its own", R"({"column":"C","custom":{"op":"endsWith","value":"e*"}})", {1, 2, 3, 4, 5}},
        {"top 2", R"({"column":"B","top":{"count":2}})", {3, 4, 5}},
        {"bottom 40 percent", R"({"column":"B","top":{"count":40,"percent":true,"bottom":true}})", {1, 2, 3}},
        {"above average", R"({"column":"B","aboveAverage":true})", {4, 5}},  // mean 7.4
        {"fill colour", nullptr, {2, 3, 5}},
    };
    for (const bool table : {false, true}) {
        for (const Case& c : cases) {
            const std::string what = std::string(table ? "table, " : "range, ") + c.what;
            // A new engine for each case, so no criterion or hidden row carries over from the one
            // before.
            Engine engine = table ? saved_table_book() : book_with(kSavedList);
            // Only the plain range needs its filter switched on first; on the table data.filterBy
            // is run straight away, with the active cell inside it.
            if (!table) {
                ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:C6"})").ok()) << what;
            }
            // A copy of the workbook, so the colour case can edit it by hand without touching the
            // engine's document.
            Workbook before;
            if (c.filter_by != nullptr) {
                const CmdResult by = run(engine, "data.filterBy", c.filter_by);
                ASSERT_TRUE(by.ok()) << what << ": " << error_text(by);
                before = *engine.active_document()->workbook;
            } else {
                // A2 and A5 are rows 1 and 4, the two that must stay visible under the yellow
                // filter.
                ASSERT_TRUE(run(engine, "home.fillColor", R"({"range":"A2","color":"#FFFF00"})").ok());
                ASSERT_TRUE(run(engine, "home.fillColor", R"({"range":"A5","color":"#FFFF00"})").ok());
                // Sets no criterion, but the code below dereferences the sheet's autofilter, and
                // for the table this is the only filter command run before that.
                ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","clear":true})").ok()) << what;
                before = *engine.active_document()->workbook;
                // Column 0 is counted from the filter's first column. Writing the criteria
                // straight into the model hides nothing by itself, so apply_autofilter has to
                // follow to work out the rows.
                before.sheet_mut(0)->autofilter->criteria = {{0, FilterFillColor{Color::from_rgb(0xFFFF00)}}};
                apply_autofilter(before, 0);
            }
            ASSERT_EQ(hidden_rows_of(before.sheet(0)), c.hidden) << what;

            const Package package = saved_and_read(before);
            const Sheet& back = package.workbook.sheet(0);
            ASSERT_TRUE(back.autofilter) << what;
            EXPECT_EQ(*back.autofilter, *before.sheet(0).autofilter) << what;
            EXPECT_EQ(hidden_rows_of(back), c.hidden) << what;
            // In memory the criteria sit in the sheet's autofilter, while on disk they belong to
            // the table's part. The ref ends at row 6 although the table reaches row 7, since the
            // totals row must never be filtered away.
            if (table) {
                // Written as the table's filter (without its totals row), and
                // read back in one place only.
                EXPECT_NE(package.table.find("<autoFilter ref=\"A1:C6\"><filterColumn colId="), std::string::npos)
                    << what << ": " << package.table;
                ASSERT_EQ(back.tables.size(), 1u);
                // A copy left here as well would give the table two sets of criteria, one of which
                // the commands would not be changing.
                EXPECT_TRUE(back.tables[0].filter.empty()) << what;
            }

            // The commands work on what was read: Reapply hides the same
            // rows, Clear shows them all.
            Engine reopened = cmdtest::engine_with(package.workbook);
            // The commands below take no range, so the active cell is put back inside the filtered
            // list first.
            ASSERT_TRUE(run(reopened, "selection.set", R"({"range":"A2"})").ok());
            ASSERT_TRUE(run(reopened, "data.reapply").ok()) << what;
            EXPECT_EQ(hidden_rows(reopened), c.hidden) << what;
            ASSERT_TRUE(run(reopened, "data.clearFilter").ok()) << what;
            EXPECT_TRUE(hidden_rows(reopened).empty()) << what;
        }
    }
}

TEST(FilterInPackage, ReadTableFilterDrivesTheFilterListAndFilterTurnsItOff) {
    Engine engine = saved_table_book();
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":["East"]})").ok());
    const Package package = saved_and_read(*engine.active_document()->workbook);
    Engine reopened = cmdtest::engine_with(package.workbook);
    // The list comes from the whole column, not just the visible rows: the hidden regions are
    // there unticked, and East, which occurs twice, is listed once. The order is alphabetical, not
    // that of the rows.
    EXPECT_EQ(filter_column_items(*reopened.active_document()->workbook, 0, 0),
              (std::vector<FilterItem>{{"East", true}, {"North", false}, {"South", false}, {"West", false}}));
    // Filter in the table takes its buttons away with the sheet's filter
    // over it, and shows the rows that filter hid.
    ASSERT_TRUE(run(reopened, "selection.set", R"({"range":"B3"})").ok());
    // Without a range, data.filter works as a switch on the table under the active cell: this run
    // turns the buttons off, and the same call further down turns them on again.
    ASSERT_TRUE(run(reopened, "data.filter").ok());
    const Sheet& off = sheet0(reopened);
    EXPECT_FALSE(off.autofilter);
    EXPECT_FALSE(off.tables[0].filter_button);
    EXPECT_TRUE(hidden_rows(reopened).empty());
    // Saved once more, to see that the table's part no longer has any filter element, not even one
    // without criteria.
    EXPECT_EQ(saved_and_read(*reopened.active_document()->workbook).table.find("autoFilter"), std::string::npos);
    // The filter list of a table's button asks for a filter over the
    // table's range; the active cell inside the table does not turn the
    // table's buttons off instead.
    ASSERT_TRUE(run(reopened, "data.filter").ok());
    ASSERT_TRUE(sheet0(reopened).tables[0].filter_button);
    // With a range given, the same command no longer switches: the buttons stay and the sheet gets
    // a filter over A1:C6.
    const CmdResult over = run(reopened, "data.filter", R"({"range":"A1:C6"})");
    ASSERT_TRUE(over.ok()) << error_text(over);
    EXPECT_TRUE(sheet0(reopened).tables[0].filter_button);
    ASSERT_TRUE(sheet0(reopened).autofilter);
    EXPECT_EQ(range_ref_to_a1(sheet0(reopened).autofilter->range), "A1:C6");
}

// A sheet's own filter beside a filtered table: each stays where it is.
TEST(FilterInPackage, SheetFilterBesideAFilteredTableKeepsBoth) {
    Engine engine = saved_table_book();
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"F1","values":[["Size"],[1],[2],[3]]})").ok());
    // Both filters are set by hand on a copy and never applied, so this test compares criteria
    // only and says nothing of hidden rows.
    Workbook wb = *engine.active_document()->workbook;
    wb.sheet_mut(0)->tables[0].filter = {{2, FilterCustom{{"beginsWith", "ch"}, std::nullopt, false}}};
    // The key 0 means column F, the first of this filter's own range, just as the table's 2 above
    // means column C.
    wb.sheet_mut(0)->autofilter = AutoFilter{*parse_range_ref("F1:F4"), {{0, FilterTop10{false, false, 1}}}};
    const Package package = saved_and_read(wb);
    const Sheet& back = package.workbook.sheet(0);
    ASSERT_TRUE(back.autofilter);
    EXPECT_EQ(*back.autofilter, *wb.sheet(0).autofilter);
    // The table's criteria stay with the table here, unlike in the first test, because the sheet's
    // autofilter is already taken by F1:F4.
    EXPECT_EQ(back.tables[0].filter, wb.sheet(0).tables[0].filter);
}

// Dates in column A, rows 1-7 below the header: 2024-03-05 10:30,
// 2024-03-15, 2024-03-14, 2023-12-31, 2024-02-10, a blank and a text.
const char* kDateList = R"([["When","Amount"],[45356.4375,1],[45366,2],[45365,3],[45291,4],[45332,5],[null,6],["n/a",7]])";

TEST(FilterInPackage, DateFiltersComeBackAndReapplyHidesWhatTheDatesSay) {
    // The expected rows count on today being 2024-03-15, serial 45366, so this object has to live
    // as long as the test.
    const FixedToday today;
    using G = DateTimeGrouping;
    using D = DynamicFilterType;
    auto dates = [](std::vector<FilterDateGroup> groups, std::vector<std::string> values = {}, bool blanks = false) {
        return FilterCriterion(FilterValues{std::move(values), blanks, std::move(groups)});
    };
    // Every type gets the bounds of a single day, which are right for "today" alone. That is
    // deliberate input for Reapply: "this week" must still show row 3, serial 45365, which lies
    // outside them, so the rows have to follow from the type and the current date.
    auto dynamic = [](D type) { return FilterCriterion(FilterDynamic{type, 45366, 45367}); };
    struct Case {
        const char* what;
        FilterCriterion criterion;
        const char* saved;  // a piece of the saved sheet
        std::vector<std::uint32_t> hidden;
    };
    // The hour case shows row 1, whose time is 10:30, while 10:31 in the minute case misses it and
    // hides all seven rows. The day group for 11 February matches no date and must still survive
    // the file. Blank row 6 shows only where blanks are asked for, and text row 7 only where "n/a"
    // is listed.
    const Case cases[] = {
        {"a year", dates({{G::year, 2023}}), R"(<filters><dateGroupItem year="2023" dateTimeGrouping="year"/></filters>)",
         {1, 2, 3, 5, 6, 7}},
        {"a month and blanks", dates({{G::month, 2024, 3}}, {}, true),
         R"(<filters blank="1"><dateGroupItem year="2024" month="3" dateTimeGrouping="month"/></filters>)", {4, 5, 7}},
        {"a day beside a value", dates({{G::day, 2024, 3, 5}, {G::day, 2024, 2, 11}}, {"n/a"}),
         R"(<filter val="n/a"/><dateGroupItem year="2024" month="3" day="5" dateTimeGrouping="day"/>)",
         {2, 3, 4, 5, 6}},
        {"an hour", dates({{G::hour, 2024, 3, 5, 10}}), R"(day="5" hour="10" dateTimeGrouping="hour")",
         {2, 3, 4, 5, 6, 7}},
        {"a minute off", dates({{G::minute, 2024, 3, 5, 10, 31}}), R"(minute="31")", {1, 2, 3, 4, 5, 6, 7}},
        {"today", dynamic(D::today), R"(<dynamicFilter type="today" val="45366" maxVal="45367"/>)",
         {1, 3, 4, 5, 6, 7}},
        {"yesterday", dynamic(D::yesterday), "type=\"yesterday\"", {1, 2, 4, 5, 6, 7}},
        {"this week", dynamic(D::thisWeek), "type=\"thisWeek\"", {1, 4, 5, 6, 7}},
        {"last week", dynamic(D::lastWeek), "type=\"lastWeek\"", {2, 3, 4, 5, 6, 7}},
        {"this month", dynamic(D::thisMonth), "type=\"thisMonth\"", {4, 5, 6, 7}},
        {"last month", dynamic(D::lastMonth), "type=\"lastMonth\"", {1, 2, 3, 4, 6, 7}},
        {"last quarter", dynamic(D::lastQuarter), "type=\"lastQuarter\"", {1, 2, 3, 5, 6, 7}},
        {"last year", dynamic(D::lastYear), "type=\"lastYear\"", {1, 2, 3, 5, 6, 7}},
        {"year to date", dynamic(D::yearToDate), "type=\"yearToDate\"", {4, 6, 7}},
        {"fourth quarter of any year", dynamic(D::Q4), "type=\"Q4\"", {1, 2, 3, 5, 6, 7}},
        {"February of any year", FilterCriterion(FilterDynamic{D::M2, std::nullopt, std::nullopt}),
         R"(<dynamicFilter type="M2"/>)", {1, 2, 3, 4, 6, 7}},
    };
    for (const Case& c : cases) {
        Engine engine = book_with(kDateList);
        ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:B8"})").ok()) << c.what;
        Workbook before = *engine.active_document()->workbook;
        // The criterion is not applied here, so the hidden rows checked at the end can only come
        // from data.reapply on the reopened workbook.
        before.sheet_mut(0)->autofilter->criteria = {{0, c.criterion}};

        const Package package = saved_and_read(before);
        EXPECT_NE(package.sheet.find(c.saved), std::string::npos) << c.what << ": " << package.sheet;
        const Sheet& back = package.workbook.sheet(0);
        ASSERT_TRUE(back.autofilter) << c.what;
        EXPECT_EQ(*back.autofilter, *before.sheet(0).autofilter) << c.what;
        // The same filter also goes through the JSON form, which has to keep it equal, date groups
        // and bounds included.
        const auto json = io::write_workbook_json(before);
        ASSERT_TRUE(json.ok()) << c.what;
        const auto from_json = io::read_workbook_json(*json);
        ASSERT_TRUE(from_json.ok()) << c.what;
        EXPECT_EQ(from_json->sheet(0).autofilter, before.sheet(0).autofilter) << c.what;

        Engine reopened = cmdtest::engine_with(package.workbook);
        ASSERT_TRUE(run(reopened, "selection.set", R"({"range":"A2"})").ok());
        ASSERT_TRUE(run(reopened, "data.reapply").ok()) << c.what;
        EXPECT_EQ(hidden_rows(reopened), c.hidden) << c.what;
    }
}

// A date or dynamic filter data.filterBy made is saved as Excel writes it
// and comes back to hide the same rows.
TEST(FilterInPackage, CommandMadeDateFiltersSaveAsExcelWritesThem) {
    const FixedToday today;
    struct Case {
        const char* args;
        const char* saved;  // the filter column as saved
        std::vector<std::uint32_t> hidden;
    };
    // For thisMonth the bounds are 1 March (45352) and 1 April (45383), the first day after the
    // month. Q1 holds for any year and is saved without bounds. The amounts 1 to 7 average 4, and
    // row 4 is hidden because equal to the mean is not above it.
    const Case cases[] = {
        {R"({"column":"A","dates":[{"year":2024,"month":3},{"year":2024,"month":2,"day":10}],"blanks":true})",
         R"(<filters blank="1"><dateGroupItem year="2024" month="3" dateTimeGrouping="month"/>)"
         R"(<dateGroupItem year="2024" month="2" day="10" dateTimeGrouping="day"/></filters>)",
         {4, 7}},
        {R"({"column":"A","dynamic":"thisMonth"})", R"(<dynamicFilter type="thisMonth" val="45352" maxVal="45383"/>)",
         {4, 5, 6, 7}},
        {R"({"column":"A","dynamic":"Q1"})", R"(<dynamicFilter type="Q1"/>)", {4, 6, 7}},
        {R"({"column":"B","dynamic":"aboveAverage"})", R"(<dynamicFilter type="aboveAverage"/>)", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Engine engine = book_with(kDateList);
        ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:B8"})").ok()) << c.args;
        const CmdResult by = run(engine, "data.filterBy", c.args);
        ASSERT_TRUE(by.ok()) << c.args << ": " << error_text(by);
        EXPECT_EQ(hidden_rows(engine), c.hidden) << c.args;
        const Workbook& made = *engine.active_document()->workbook;
        const Package package = saved_and_read(made);
        // The added ">" and closing tag pin the piece to the end of its filterColumn, so extra
        // elements after it or attributes missing from the expected text make the search fail.
        EXPECT_NE(package.sheet.find(std::string(">") + c.saved + "</filterColumn>"), std::string::npos)
            << c.args << ": " << package.sheet;
        ASSERT_TRUE(package.workbook.sheet(0).autofilter) << c.args;
        EXPECT_EQ(*package.workbook.sheet(0).autofilter, *made.sheet(0).autofilter) << c.args;
        Engine reopened = cmdtest::engine_with(package.workbook);
        ASSERT_TRUE(run(reopened, "data.reapply").ok()) << c.args;
        EXPECT_EQ(hidden_rows(reopened), c.hidden) << c.args;
    }
}

// The filter list ticks the dates a date filter shows.
TEST(FilterInPackage, FilterListTicksTheChosenDates) {
    Engine engine = book_with(kDateList);
    ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:B8"})").ok());
    Workbook wb = *engine.active_document()->workbook;
    // Nothing is applied after this, so the ticks must be worked out from the criterion and not
    // from which rows are hidden.
    wb.sheet_mut(0)->autofilter->criteria = {
        {0, FilterValues{{}, false, {{DateTimeGrouping::month, 2024, 3}}}}};
    // The dates are listed in ascending order, not in row order: 2023-12-31 and 2024-02-10 are
    // unticked, then 5, 14 and 15 March are ticked.
    std::vector<bool> ticks;
    for (const FilterItem& item : filter_column_items(wb, 0, 0)) ticks.push_back(item.checked);
    // In order: the five dates, the text, blanks.
    EXPECT_EQ(ticks, (std::vector<bool>{false, false, true, true, true, false, false}));
}

}  // namespace
}  // namespace kg::sheet
