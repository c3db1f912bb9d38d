// The lists of the automation, window and connection commands.
#include <gtest/gtest.h>

#include "components/engine/cmd/extra/listings.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet {
namespace {

// Recording starts at a log index and keeps log order. From index 2 the entries are `cell.set` on
// A1, `automate.runScript` and `home.bold`; the automation entry is dropped, which leaves two
// steps. The `cell.set` on A0 lies before the start.
TEST(ExtraListings, RecordedStepsLeaveOutAutomation) {
    const std::vector<CommandLogEntry> log = {{"cell.set", kg::Json{{"cell", "A0"}}},
                                              {"automate.recordActions", kg::Json::object()},
                                              {"cell.set", kg::Json{{"cell", "A1"}}},
                                              {"automate.runScript", kg::Json{{"name", "s"}}},
                                              {"home.bold", kg::Json::object()}};
    EXPECT_EQ(recorded_actions_json(log, 2),
              kg::Json::parse(R"([{"command":"cell.set","params":{"cell":"A1"}},{"command":"home.bold","params":{}}])"));
    // A start past the end of the five entries gives an empty array, not an error.
    EXPECT_EQ(recorded_actions_json(log, 9), kg::Json::array());
}

TEST(ExtraListings, ScriptsByName) {
    const kg::Json store = kg::Json::parse(R"({"b": [1, 2, 3], "a": {"command": "x"}, "c": []})");
    // Scripts come out in name order, although the store text puts "b" first. A stored value that
    // is not an array, like the object under "a", still gets a line, with 0 steps.
    EXPECT_EQ(script_list_json(store),
              kg::Json::parse(R"([{"name":"a","steps":0},{"name":"b","steps":3},{"name":"c","steps":0}])"));
    // A store that is not an object lists no scripts.
    EXPECT_EQ(script_list_json(kg::Json::array()), kg::Json::array());
}

TEST(ExtraListings, WindowsAndConnections) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(cmdtest::run(engine, "file.new").ok());
    ASSERT_TRUE(cmdtest::run(engine, "file.new").ok());
    // Active and hidden are set on different windows, so a flag read from the wrong one shows up
    // in the loop below.
    engine.active = 1;
    engine.hidden_windows = {2};
    const kg::Json windows = window_list_json(engine);
    ASSERT_EQ(windows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(windows[i]["index"], i);
        EXPECT_EQ(windows[i]["active"], i == 1);
        EXPECT_EQ(windows[i]["hidden"], i == 2);
    }
    engine.hidden_windows.clear();
    ASSERT_TRUE(cmdtest::run(engine, "range.setValues", R"({"range": "A1:B3", "values": [["x", "y"], [1, 2], [3, 4]]})").ok());
    ASSERT_TRUE(cmdtest::run(engine, "insert.table", R"({"range": "A1:B3"})").ok());
    // A table over a header row alone gets the row below as its data row;
    // one a file holds without a data row lists none.
    ASSERT_TRUE(cmdtest::run(engine, "insert.table", R"({"range": "D1:E1", "header": true})").ok());
    // This is a copy, so the table pushed below stays out of the engine's document.
    Workbook book = *engine.active_document()->workbook;
    Table bare = book.sheet(0).tables.at(1);
    bare.name = "Bare";
    bare.range = *parse_range_ref("G1:H1");
    book.sheet_mut(0)->tables.push_back(bare);
    const kg::Json tables = table_connections_json(book);
    ASSERT_EQ(tables.size(), 3u) << tables.dump();
    // The header is not counted: A1:B3 spans three rows, so 2 are data.
    EXPECT_EQ(tables[0]["rows"], 2);
    EXPECT_EQ(tables[0]["range"], "A1:B3");
    EXPECT_EQ(tables[1]["rows"], 1) << tables.dump();
    EXPECT_EQ(tables[1]["range"], "D1:E2");
    EXPECT_EQ(tables[2]["rows"], 0) << tables.dump();
}

TEST(ExtraListings, RangeRowsInPreviewForm) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(cmdtest::run(engine, "range.setValues", R"({"range": "A1:C1", "values": [[1.5, true, "t"]]})").ok());
    const Sheet& sheet = engine.active_document()->workbook->sheet(0);
    // The last column is inclusive: 0 to 3 gives four values, and the unset D1 reads as null.
    EXPECT_EQ(range_row_json(sheet, 0, 0, 3), kg::Json::parse(R"([1.5, true, "t", null])"));
    // Both bounds are inclusive here too: rows 0 to 1 of column 1 are B1 and the empty B2.
    const std::vector<kg::Json> rows = range_rows_json(sheet, 0, 1, 1, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], kg::Json::parse("[true]"));
    EXPECT_EQ(rows[1], kg::Json::parse("[null]"));
}

}  // namespace
}  // namespace kg::sheet
