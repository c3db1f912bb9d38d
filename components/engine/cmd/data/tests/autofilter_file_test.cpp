// A filter's criteria and the rows they hide through a saved package: on a
// plain range (the sheet's own filter) and on a table (the filter in the
// table's part), read back where the filter commands keep them, so that
// the filter list, Clear, Reapply and Filter work on them again.
#include <gtest/gtest.h>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/engine/cmd/support/data/autofilter.h"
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
    Engine engine = book_with(kSavedList);
    EXPECT_TRUE(run(engine, "insert.table", R"({"range":"A1:C6","name":"Sales"})").ok());
    EXPECT_TRUE(run(engine, "table.totalRow", R"({"on":true})").ok());
    EXPECT_TRUE(run(engine, "selection.set", R"({"range":"A2"})").ok());
    return engine;
}

struct Package {
    Workbook workbook;     // as read back
    std::string table;     // the text of xl/tables/table1.xml
};

Package saved_and_read(const Workbook& wb) {
    auto bytes = io::write_xlsx_workbook(wb);
    EXPECT_TRUE(bytes.ok());
    if (!bytes.ok()) return {};
    Package out;
    const auto entries = formats::opc::read_zip(*bytes);
    EXPECT_TRUE(entries.ok());
    if (entries.ok())
        for (const auto& entry : *entries)
            if (entry.name == "xl/tables/table1.xml") out.table = entry.data;
    auto read = io::read_xlsx_workbook(*bytes);
    EXPECT_TRUE(read.ok());
    if (read.ok()) out.workbook = std::move(read->workbook);
    return out;
}

std::vector<std::uint32_t> hidden_rows_of(const Sheet& sheet) {
    std::vector<std::uint32_t> out;
    for (const auto& [row, info] : sheet.rows)
        if (info.hidden) out.push_back(row);
    return out;
}

TEST(FilterInPackage, CriteriaAndHiddenRowsComeBackWhereTheCommandsKeepThem) {
    struct Case {
        const char* what;
        const char* filter_by;  // data.filterBy's arguments; none: yellow cells of column A
        std::vector<std::uint32_t> hidden;
    };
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
            Engine engine = table ? saved_table_book() : book_with(kSavedList);
            if (!table) {
                ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:C6"})").ok()) << what;
            }
            Workbook before;
            if (c.filter_by != nullptr) {
                const CmdResult by = run(engine, "data.filterBy", c.filter_by);
                ASSERT_TRUE(by.ok()) << what << ": " << error_text(by);
                before = *engine.active_document()->workbook;
            } else {
                ASSERT_TRUE(run(engine, "home.fillColor", R"({"range":"A2","color":"#FFFF00"})").ok());
                ASSERT_TRUE(run(engine, "home.fillColor", R"({"range":"A5","color":"#FFFF00"})").ok());
                ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","clear":true})").ok()) << what;
                before = *engine.active_document()->workbook;
                before.sheet_mut(0)->autofilter->criteria = {{0, FilterFillColor{Color::from_rgb(0xFFFF00)}}};
                apply_autofilter(before, 0);
            }
            ASSERT_EQ(hidden_rows_of(before.sheet(0)), c.hidden) << what;

            const Package package = saved_and_read(before);
            const Sheet& back = package.workbook.sheet(0);
            ASSERT_TRUE(back.autofilter) << what;
            EXPECT_EQ(*back.autofilter, *before.sheet(0).autofilter) << what;
            EXPECT_EQ(hidden_rows_of(back), c.hidden) << what;
            if (table) {
                // Written as the table's filter (without its totals row), and
                // read back in one place only.
                EXPECT_NE(package.table.find("<autoFilter ref=\"A1:C6\"><filterColumn colId="), std::string::npos)
                    << what << ": " << package.table;
                ASSERT_EQ(back.tables.size(), 1u);
                EXPECT_TRUE(back.tables[0].filter.empty()) << what;
            }

            // The commands work on what was read: Reapply hides the same
            // rows, Clear shows them all.
            Engine reopened = cmdtest::engine_with(package.workbook);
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
    EXPECT_EQ(filter_column_items(*reopened.active_document()->workbook, 0, 0),
              (std::vector<FilterItem>{{"East", true}, {"North", false}, {"South", false}, {"West", false}}));
    // Filter in the table takes its buttons away with the sheet's filter
    // over it, and shows the rows that filter hid.
    ASSERT_TRUE(run(reopened, "selection.set", R"({"range":"B3"})").ok());
    ASSERT_TRUE(run(reopened, "data.filter").ok());
    const Sheet& off = sheet0(reopened);
    EXPECT_FALSE(off.autofilter);
    EXPECT_FALSE(off.tables[0].filter_button);
    EXPECT_TRUE(hidden_rows(reopened).empty());
    EXPECT_EQ(saved_and_read(*reopened.active_document()->workbook).table.find("autoFilter"), std::string::npos);
    // The filter list of a table's button asks for a filter over the
    // table's range; the active cell inside the table does not turn the
    // table's buttons off instead.
    ASSERT_TRUE(run(reopened, "data.filter").ok());
    ASSERT_TRUE(sheet0(reopened).tables[0].filter_button);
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
    Workbook wb = *engine.active_document()->workbook;
    wb.sheet_mut(0)->tables[0].filter = {{2, FilterCustom{{"beginsWith", "ch"}, std::nullopt, false}}};
    wb.sheet_mut(0)->autofilter = AutoFilter{*parse_range_ref("F1:F4"), {{0, FilterTop10{false, false, 1}}}};
    const Package package = saved_and_read(wb);
    const Sheet& back = package.workbook.sheet(0);
    ASSERT_TRUE(back.autofilter);
    EXPECT_EQ(*back.autofilter, *wb.sheet(0).autofilter);
    EXPECT_EQ(back.tables[0].filter, wb.sheet(0).tables[0].filter);
}

}  // namespace
}  // namespace kg::sheet
