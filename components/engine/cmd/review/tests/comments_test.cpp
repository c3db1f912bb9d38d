// Walking through threaded comments (order, wrap-around, hidden sheets,
// merged cells), the display flags, and notes turned into comments.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::comments_test {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;

Comment comment(bool threaded) {
    Comment c;
    c.text = "t";
    c.threaded = threaded;
    // Everything starts visible, so the conversion test can tell a note whose flag was cleared
    // from a thread left alone.
    c.visible = true;
    return c;
}

// First: threads at B2 and A3 and a note at A1; Hidden (hidden): a thread
// at A1 and two notes; Last: a thread at C1 inside the merged C1:D2.
Workbook walk_book() {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->name = "First";
    // Keys are zero-based {row, column}: {1, 1} is B2 and {2, 0} is A3. A walk by column first
    // would visit A3 before B2, so this pair pins down the order.
    wb.sheet_mut(0)->comments = {{{1, 1}, comment(true)}, {{2, 0}, comment(true)}, {{0, 0}, comment(false)}};
    Sheet hidden = new_sheet("Hidden");
    hidden.visibility = SheetVisibility::Hidden;
    // The thread must be skipped by the walk, while the two notes must still be converted.
    hidden.comments = {{{0, 0}, comment(true)}, {{5, 5}, comment(false)}, {{6, 6}, comment(false)}};
    wb.push_sheet(std::move(hidden));
    Sheet last = new_sheet("Last");
    last.merges.push_back(*parse_range_ref("C1:D2"));
    last.comments = {{{0, 2}, comment(true)}};
    wb.push_sheet(std::move(last));
    return wb;
}

// Gives "Sheet!Cell" on success and the error text otherwise, so a failed step shows its reason in
// the comparison.
std::string step(Engine& engine, std::string_view id) {
    CmdResult r = run(engine, id);
    return r.ok() ? (*r)["sheet"].get<std::string>() + "!" + (*r)["cell"].get<std::string>() : error_text(r);
}

TEST(CommentWalk, NextAndPreviousInSheetThenRowThenColumnOrder) {
    Engine engine = engine_with(walk_book());
    EXPECT_EQ(step(engine, "review.nextComment"), "First!B2");  // row first: B2 before A3
    EXPECT_EQ(step(engine, "review.nextComment"), "First!A3");
    EXPECT_EQ(step(engine, "review.nextComment"), "Last!C1");  // the hidden sheet is skipped
    // The step landed on C1, but the selection covers the whole merged block.
    EXPECT_EQ(engine.active_document()->selection.ranges, std::vector<RangeRef>{*parse_range_ref("C1:D2")});
    EXPECT_EQ(step(engine, "review.nextComment"), "First!B2");  // wraps around
    EXPECT_EQ(step(engine, "review.previousComment"), "Last!C1");
    EXPECT_EQ(step(engine, "review.previousComment"), "First!A3");
    EXPECT_EQ(engine.active_document()->workbook->active_sheet, 0u);
    // Six steps changed the sheet and the selection without leaving anything to undo, yet each one
    // is in the command log.
    EXPECT_TRUE(engine.active_document()->undo.empty());
    EXPECT_EQ(engine.command_log.size(), 6u);
}

TEST(CommentWalk, NotesAndHiddenThreadsLeaveNothingToWalk) {
    Workbook wb = walk_book();
    // After these two lines the only thread left is the one on the hidden sheet, which must not
    // make the commands available.
    wb.sheet_mut(0)->comments = {{{0, 0}, comment(false)}};
    wb.sheet_mut(2)->comments.clear();
    Engine engine = engine_with(std::move(wb));
    for (const char* id : {"review.nextComment", "review.previousComment"})
        EXPECT_EQ(error_text(run(engine, id)),
                  std::string("command `") + id + "` is not available right now: there are no comments in this workbook");
}

TEST(CommentFlags, ToggleOrSet) {
    Engine engine = engine_with(new_workbook());
    EXPECT_EQ(*run(engine, "review.showComments"), (kg::Json{{"on", true}}));
    EXPECT_EQ(*run(engine, "review.showComments"), (kg::Json{{"on", false}}));
    // A string is not a boolean, so the flag flips from false to true as if no argument had been
    // given.
    EXPECT_EQ(*run(engine, "review.showComments", R"({"on": "yes"})"), (kg::Json{{"on", true}}));
    // Setting false on a flag that is already false leaves it so; a toggle would have answered
    // true.
    EXPECT_EQ(*run(engine, "review.showAllNotes", R"({"on": false})"), (kg::Json{{"on", false}}));
    EXPECT_EQ(*run(engine, "review.showAllNotes"), (kg::Json{{"on", true}}));
    EXPECT_TRUE(engine.show_comments);
    EXPECT_TRUE(engine.show_all_notes);
    EXPECT_TRUE(engine.active_document()->undo.empty());
    EXPECT_FALSE(engine.active_document()->modified());
}

TEST(ConvertToComments, EveryNoteHiddenSheetsIncluded) {
    Engine engine = engine_with(walk_book());
    // One note on First and two on Hidden make three; the three threads are not counted.
    EXPECT_EQ(*run(engine, "review.convertToComments"), (kg::Json{{"converted", 3}}));
    const Workbook& wb = *engine.active_document()->workbook;
    // The three notes became hidden threads; the threads kept their look.
    const std::pair<std::uint32_t, CellRef> notes[] = {{0, {0, 0}}, {1, {5, 5}}, {1, {6, 6}}};
    for (const auto& [sheet, cell] : notes) {
        EXPECT_TRUE(wb.sheet(sheet).comments.at(cell).threaded);
        EXPECT_FALSE(wb.sheet(sheet).comments.at(cell).visible);
    }
    // The thread on the hidden sheet shares its map with two converted notes and must keep its
    // flag.
    EXPECT_TRUE(wb.sheet(1).comments.at(CellRef{0, 0}).visible);
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).comments.at(CellRef{1, 1}).visible, true);  // threads untouched
    // The depth is taken after the first conversion, so the comparison shows only what the second
    // run adds.
    const std::size_t undo = engine.active_document()->undo.size();
    EXPECT_EQ(*run(engine, "review.convertToComments"), (kg::Json{{"converted", 0}}));
    EXPECT_EQ(engine.active_document()->undo.size(), undo);  // nothing to convert: no transaction
}

}  // namespace
}  // namespace kg::sheet::comments_test
