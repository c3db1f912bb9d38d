// Notes and threaded comments on cells: new, reply, resolve, show and
// delete, with their defaults and the cells they reach.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::notes_test {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

// The reference points into the workbook the document holds at the time of the call. The tests
// look the map up again after a command, since an entry taken earlier belongs to the earlier
// state.
const std::map<CellRef, Comment>& comments(const Engine& engine, std::uint32_t sheet = 0) {
    return engine.active_document()->workbook->sheet(sheet).comments;
}

TEST(Notes, NewNoteAndCommentWithTheirDefaults) {
    Engine engine = engine_with_new_book();
    // The next command names no cell, so it has to fall back on this selection. A CellRef is
    // zero-based with the row first, which makes C3 {2, 2}.
    ASSERT_TRUE(run(engine, "selection.set", R"({"range": "C3"})").ok());
    CmdResult note = run(engine, "review.newNote");
    ASSERT_TRUE(note.ok());
    EXPECT_EQ(*note, (kg::Json{{"cell", "C3"}}));
    const Comment& n = comments(engine).at(CellRef{2, 2});
    EXPECT_EQ(n.text, "");
    EXPECT_EQ(n.author, "Spreadsheet editor User");
    EXPECT_FALSE(n.threaded);
    EXPECT_FALSE(n.visible);
    EXPECT_FALSE(n.resolved);

    // An address may carry a sheet name as long as it is the sheet being worked on; the result
    // gives the bare address back, so Sheet1!B2 returns as B2.
    EXPECT_EQ(*run(engine, "review.newComment", R"({"cell": "Sheet1!B2", "text": "Check", "author": "Ann"})"),
              (kg::Json{{"cell", "B2"}}));
    const Comment& c = comments(engine).at(CellRef{1, 1});
    EXPECT_TRUE(c.threaded);
    EXPECT_EQ(c.author, "Ann");
    EXPECT_EQ(c.text, "Check");
    EXPECT_EQ(engine.active_document()->undo.back().label, "New Comment");
}

TEST(Notes, RepliesAndReplacing) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "review.newNote", R"({"cell": "A1", "text": "n"})").ok());
    ASSERT_TRUE(run(engine, "review.replyComment", R"({"cell": "A1", "text": "r1", "author": "Bo"})").ok());
    ASSERT_TRUE(run(engine, "review.replyComment", R"({"cell": "A1", "text": "r2"})").ok());
    // Replies are author and text pairs in order of arrival. The second reply was sent without an
    // author and takes the same default name as a new note.
    const auto expected = std::vector<std::pair<std::string, std::string>>{{"Bo", "r1"}, {"Spreadsheet editor User", "r2"}};
    EXPECT_EQ(comments(engine).at(CellRef{0, 0}).replies, expected);  // a note takes replies too
    EXPECT_FALSE(comments(engine).at(CellRef{0, 0}).threaded);

    // Writing a comment over the note drops both replies and turns the entry into a threaded one;
    // nothing of the old conversation is carried over.
    ASSERT_TRUE(run(engine, "review.newComment", R"({"cell": "A1", "text": "fresh"})").ok());
    EXPECT_TRUE(comments(engine).at(CellRef{0, 0}).replies.empty());
    EXPECT_TRUE(comments(engine).at(CellRef{0, 0}).threaded);

    // Kept to compare with afterwards: a refused reply must neither create a comment in D4 nor put
    // another workbook in place.
    const SharedWorkbook before = engine.active_document()->workbook;
    EXPECT_EQ(error_text(run(engine, "review.replyComment", R"({"cell": "D4", "text": "x"})")),
              "There's no comment in this cell.");
    EXPECT_EQ(engine.active_document()->workbook, before);
    EXPECT_EQ(error_text(run(engine, "review.newNote", R"({"cell": "ZZZZ1"})")),
              "invalid parameters for `cell`: invalid cell reference `ZZZZ1` for `cell`");
}

// A note written again over a note (the window's edit) keeps its box's place
// and whether it is shown; a comment in its place starts afresh.
TEST(Notes, ANoteWrittenAgainKeepsItsPlaceAndShowing) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "review.newNote", R"({"cell": "B2", "text": "first", "author": "Ann"})").ok());
    // A new note is hidden, so it is shown first; otherwise a kept flag could not be told from a
    // reset one.
    ASSERT_TRUE(run(engine, "review.showNote", R"({"cell": "B2"})").ok());
    Workbook wb = *engine.active_document()->workbook;
    // The box is written straight into a copy of the workbook. Its eight numbers all differ, so a
    // swapped or dropped one would fail the comparison below.
    wb.sheet_mut(0)->comments.at(CellRef{1, 1}).box = std::array<std::uint32_t, 8>{3, 5, 1, 2, 6, 0, 8, 4};
    engine = cmdtest::engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "review.newNote", R"({"cell": "B2", "text": "second", "author": "Bo"})").ok());
    // Text and author come from the second command, while the visible flag and the box survive
    // from the first note. These checks must come before the comment below replaces the entry.
    const Comment& n = comments(engine).at(CellRef{1, 1});
    EXPECT_EQ(n.text, "second");
    EXPECT_EQ(n.author, "Bo");
    EXPECT_TRUE(n.visible);
    EXPECT_EQ(n.box, (std::array<std::uint32_t, 8>{3, 5, 1, 2, 6, 0, 8, 4}));
    ASSERT_TRUE(run(engine, "review.newComment", R"({"cell": "B2", "text": "thread"})").ok());
    EXPECT_FALSE(comments(engine).at(CellRef{1, 1}).box);
    EXPECT_FALSE(comments(engine).at(CellRef{1, 1}).visible);
}

TEST(Notes, ResolveAndShowFlipTheirFlags) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "review.newComment", R"({"cell": "A1"})").ok());
    ASSERT_TRUE(run(engine, "review.resolveComment", R"({"cell": "A1"})").ok());
    EXPECT_TRUE(comments(engine).at(CellRef{0, 0}).resolved);
    // Resolving sets a state: true when `resolved` is left out, otherwise the value given. Showing
    // takes no state here and toggles, so the same call made twice goes from hidden to shown and
    // back.
    ASSERT_TRUE(run(engine, "review.resolveComment", R"({"cell": "A1", "resolved": false})").ok());
    EXPECT_FALSE(comments(engine).at(CellRef{0, 0}).resolved);
    ASSERT_TRUE(run(engine, "review.showNote", R"({"cell": "A1"})").ok());
    EXPECT_TRUE(comments(engine).at(CellRef{0, 0}).visible);
    ASSERT_TRUE(run(engine, "review.showNote", R"({"cell": "A1"})").ok());
    EXPECT_FALSE(comments(engine).at(CellRef{0, 0}).visible);
    // A cell without a comment: success, nothing added.
    EXPECT_TRUE(run(engine, "review.resolveComment", R"({"cell": "B9"})").ok());
    EXPECT_TRUE(run(engine, "review.showNote", R"({"cell": "B9"})").ok());
    // Still just the comment in A1: a lookup that inserted a missing entry for B9 would make this
    // 2.
    EXPECT_EQ(comments(engine).size(), 1u);
}

TEST(Notes, DeleteTakesEveryNoteAndCommentInTheRanges) {
    Engine engine = engine_with_new_book();
    // With the comment added in A2, five cells are filled. The list A1:B2,A4 covers A1, A2, B2 and
    // A4, which leaves C3, or {2, 2}, as the one survivor.
    for (const char* cell : {"A1", "B2", "C3", "A4"})
        ASSERT_TRUE(run(engine, "review.newNote", std::string(R"({"cell": ")") + cell + "\"}").ok());
    ASSERT_TRUE(run(engine, "review.newComment", R"({"cell": "A2"})").ok());
    ASSERT_TRUE(run(engine, "review.deleteComment", R"({"range": "A1:B2,A4"})").ok());
    ASSERT_EQ(comments(engine).size(), 1u);
    EXPECT_EQ(comments(engine).begin()->first, (CellRef{2, 2}));
    // Ranges that hold no notes at all are a success, not an error.
    EXPECT_TRUE(run(engine, "review.deleteComment", R"({"range": "H1:H9"})").ok());
}

}  // namespace
}  // namespace kg::sheet::notes_test
