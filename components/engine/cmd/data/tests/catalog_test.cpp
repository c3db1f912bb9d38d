// The data commands as the engine runs them: no workbook, what is logged and
// undoable, flash fill under its data name, and the case tie-break of sorts.
#include <gtest/gtest.h>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/engine/cmd/support/data/data_routines.h"

namespace kg::sheet {
namespace {

using namespace datatest;

TEST(DataCatalog, NoWorkbookLogAndUndo) {
    Engine empty(all_commands());
    for (const char* id : {"data.sort", "data.filter", "data.subtotal", "data.validate", "data.group"})
        EXPECT_EQ(error_text(run(empty, id)), "command `" + std::string(id) + "` is not available right now: no workbook open") << id;

    Engine engine = book_with(R"([["H"],[2],[1]])");
    const std::size_t log = engine.command_log.size();
    const std::size_t undo = engine.active_document()->undo.size();
    ASSERT_TRUE(run(engine, "data.validate", R"({"cell":"A1","input":"x"})").ok());
    EXPECT_EQ(engine.command_log.size(), log);
    ASSERT_TRUE(run(engine, "data.circleInvalid").ok());
    EXPECT_EQ(engine.command_log.size(), log + 1);
    EXPECT_EQ(engine.active_document()->undo.size(), undo);
    ASSERT_TRUE(run(engine, "data.sortAscending", R"({"range":"A1:A3"})").ok());
    EXPECT_EQ(engine.active_document()->undo.back().label, "Sort A to Z");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(column_texts(engine, 0, 1, 2), (Texts{"2", "1"}));
}

TEST(DataCatalog, FlashFillIsTheEditCommand) {
    Engine a = cmdtest::engine_with_new_book();
    Engine b = cmdtest::engine_with_new_book();
    EXPECT_EQ(error_text(run(a, "data.flashFill")), error_text(run(b, "edit.flashFill")));
}

TEST(CaseTiebreak, LowerCaseFirstAtTheFirstDifference) {
    EXPECT_EQ(cmp_case_tiebreak("apple", "Apple"), Ordering::Less);
    EXPECT_EQ(cmp_case_tiebreak("aB", "ab"), Ordering::Greater);
    EXPECT_EQ(cmp_case_tiebreak("été", "Été"), Ordering::Less);  // Unicode lower case
    EXPECT_EQ(cmp_case_tiebreak("ab", "ac"), Ordering::Equal);    // both lower case
    EXPECT_EQ(cmp_case_tiebreak("ab", "abc"), Ordering::Equal);   // no differing character
}

}  // namespace
}  // namespace kg::sheet
