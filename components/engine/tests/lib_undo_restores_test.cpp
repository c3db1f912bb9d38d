// Undo of the commands that change a workbook: each one, run on a small
// book, records one undo entry; undo brings back the workbook exactly as it
// was (its saved form byte for byte) and redo brings back the change.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;

// Two columns with a header, a repeated row, a formula and a second sheet.
Engine small_book() {
    Engine engine = cmdtest::engine_with_new_book();
    EXPECT_TRUE(run(engine, "range.setValues",
                    R"({"range":"A1","values":[["Name","N"],["b",2],["a",1],["b",2],["c","=B2*2"]]})")
                    .ok());
    EXPECT_TRUE(run(engine, "home.insertSheet", R"({"name":"Two"})").ok());
    EXPECT_TRUE(run(engine, "sheet.activate", R"({"sheet":0})").ok());
    return engine;
}

TEST(UndoRestores, EveryChangingCommandComesBackExactly) {
    struct Case {
        const char* id;
        const char* args;
    };
    const Case cases[] = {
        {"cell.set", R"({"cell":"A2","input":"=1+1"})"},
        {"range.setValues", R"({"range":"C1","values":[[true,"x"]]})"},
        {"edit.clearContents", R"({"range":"A2:B3"})"},
        {"edit.clearAll", R"({"range":"A1:B5"})"},
        {"edit.fillDown", R"({"range":"B2:B4"})"},
        {"edit.replace", R"({"what":"b","with":"z"})"},
        {"home.bold", R"({"range":"A1:B1"})"},
        {"home.borders", R"({"range":"A1:B2","preset":"all"})"},
        {"home.numberFormat", R"({"range":"B2:B5","format":"0.00"})"},
        {"home.mergeCenter", R"({"range":"A1:B1"})"},
        {"home.columnWidth", R"({"cols":"B:B","width":80})"},
        {"home.hideRows", R"({"rows":"2:3"})"},
        {"home.insertRows", R"({"rows":"2:3"})"},
        {"home.deleteRows", R"({"rows":"2:2"})"},
        {"home.insertColumns", R"({"cols":"A:A"})"},
        {"sheet.rename", R"({"name":"Renamed"})"},
        {"sheet.tabColor", R"({"color":"#FF0000"})"},
        {"sheet.hide", R"({"sheet":1})"},
        {"home.insertSheet", R"({"name":"Three"})"},
        {"home.deleteSheet", R"({"sheet":1})"},
        {"review.protectSheet", "{}"},
        {"formulas.defineName", R"({"name":"Rate","refersTo":"=Sheet1!$B$2"})"},
        {"insert.table", R"({"range":"A1:B5"})"},
        {"data.sortAscending", R"({"range":"A2:B4"})"},
        {"data.filter", R"({"range":"A1:B5"})"},
        {"data.removeDuplicates", R"({"range":"A1:B5","header":true})"},
        {"data.group", R"({"rows":"2:3"})"},
        {"review.newComment", R"({"cell":"A1","text":"note"})"},
        {"view.freezePanes", R"({"cell":"B2"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Engine engine = small_book();
        const std::string before = saved_text(engine);
        const std::size_t entries = engine.active_document()->undo.size();
        const CmdResult done = run(engine, c.id, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        const std::string after = saved_text(engine);
        EXPECT_NE(after, before) << "the command changed nothing";
        ASSERT_EQ(engine.active_document()->undo.size(), entries + 1);
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(saved_text(engine), before);
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(saved_text(engine), after);
    }
}

// Remove Duplicates of a table runs the data command inside, which records
// its own entry; the table command's entry, the newest, goes back to the
// workbook before either ran.
TEST(UndoRestores, TableRemoveDuplicatesBringsTheRowsBack) {
    Engine engine = small_book();
    ASSERT_TRUE(run(engine, "insert.table", R"({"range":"A1:B4","name":"T"})").ok());
    const std::string before = saved_text(engine);
    const std::size_t entries = engine.active_document()->undo.size();
    const CmdResult done = run(engine, "table.removeDuplicates", R"({"table":"T"})");
    ASSERT_TRUE(done.ok()) << error_text(done);
    EXPECT_NE(saved_text(engine), before);
    ASSERT_GT(engine.active_document()->undo.size(), entries);
    EXPECT_EQ(engine.active_document()->undo.back().label, "Remove Duplicates");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(saved_text(engine), before);
}

}  // namespace
}  // namespace kg::sheet
