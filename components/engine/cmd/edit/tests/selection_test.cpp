// The selection commands, run through execute_command.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

// Drives the selection commands with JSON arguments and compares each answer as compact JSON text.
// A failing command gives its error message through the same helper, so good and bad input are
// checked alike. The steps within a test share one engine, and each starts from the selection the
// previous one left, so their order matters.
std::string reply(Engine& engine, std::string_view id, const std::string& args) {
    const CmdResult r = run(engine, id, args);
    return r.ok() ? kg::dump_compact(*r) : error_text(r);
}

TEST(Selection, SetMoveAndNext) {
    Workbook wb = new_workbook();
    // Row keys count from zero, so 1 to 3 hide the rows shown as 2 to 4.
    for (std::uint32_t r = 1; r <= 3; ++r) (*wb.sheet_mut(0)).rows[r].hidden = true;
    wb.sheet_mut(0)->merges.push_back(*parse_range_ref("B2:C3"));
    Engine engine = engine_with(wb);
    // A1:B2 would cut the merged area B2:C3, so it grows over it.
    EXPECT_EQ(reply(engine, "selection.set", R"({"range":"A1:B2,D4"})"), R"({"active":"D4","selection":"A1:C3,D4"})");
    EXPECT_EQ(reply(engine, "selection.set", R"({"range":"A1:B2,D4","active":"A1"})"),
              R"({"active":"A1","selection":"A1:C3,D4"})");
    // Naming A1 as the active cell does not move the anchor there: it stays in the last range, at
    // D4, which is row 3, column 3 from zero.
    EXPECT_EQ(engine.active_document()->selection.anchor, (CellRef{3, 3}));
    ASSERT_TRUE(run(engine, "selection.set", R"({"cell":"A1"})").ok());
    // One step down from A1 passes the hidden rows 2 to 4 and lands on row 5.
    EXPECT_EQ(reply(engine, "selection.move", R"({"dr":1})"), R"({"active":"A5","selection":"A5"})");
    ASSERT_TRUE(run(engine, "selection.set", R"({"cell":"B2"})").ok());
    // Selecting one cell of a merged area selects the whole area, while the active cell remains a
    // single cell.
    EXPECT_EQ(engine.active_document()->selection.ranges.back(), *parse_range_ref("B2:C3"));
    // The step right leaves from the area's last column, C, so it reaches D2 and not C2.
    EXPECT_EQ(reply(engine, "selection.move", R"({"dc":1})"), R"({"active":"D2","selection":"D2"})");
    ASSERT_TRUE(run(engine, "selection.set", R"({"cell":"B2"})").ok());
    // Down from a merged area: below its last row (hidden rows are skipped
    // only for the plain step, not for the step out of the area).
    EXPECT_EQ(reply(engine, "selection.move", R"({"dr":1})"), R"({"active":"B4","selection":"B4"})");
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"E2:E3","active":"E2"})").ok());
    // Extending keeps E2 active and moves the far edge, from E3 to E5.
    EXPECT_EQ(reply(engine, "selection.move", R"({"dr":1,"extend":true})"), R"({"active":"E2","selection":"E2:E5"})");  // row 4 hidden

    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"F2:G3","active":"G3"})").ok());
    // G3 is the last cell of the range, so going forward wraps to F2, and going back from there
    // wraps to G3. The selected range itself stays as it is.
    EXPECT_EQ(reply(engine, "selection.next", "{}"), R"({"active":"F2"})");
    EXPECT_EQ(reply(engine, "selection.next", R"({"forward":false,"byRow":true})"), R"({"active":"G3"})");
    EXPECT_EQ(reply(engine, "selection.row", "{}"), R"({"selection":"2:3"})");
    // The selection is rows 2:3 by now, which span every column, so widening it to whole columns
    // takes in the whole sheet.
    EXPECT_EQ(reply(engine, "selection.column", "{}"), R"({"selection":"A1:XFD1048576"})");
}

TEST(Selection, JumpsRegionsAndSelectAll) {
    Engine engine = engine_with_new_book();
    // The value rows differ in length: only the first reaches column B, so B1 is filled and B2 to
    // B5 stay empty.
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[[1,2],[3],[4],[5],[6]]})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A9","input":"x"})").ok());
    ASSERT_TRUE(run(engine, "selection.set", R"({"cell":"A1"})").ok());
    // With jump set, dr gives the direction and not a distance: the move ends at A5, the last
    // filled cell of the run, and not five rows down at A6.
    EXPECT_EQ(reply(engine, "selection.move", R"({"dr":5,"jump":true})"), R"({"active":"A5","selection":"A5"})");
    // From the end of a run the jump crosses the empty cells to the next filled one, A9; with
    // nothing filled below that, the next jump goes to the last row of the sheet.
    EXPECT_EQ(reply(engine, "selection.move", R"({"dr":1,"jump":true})"), R"({"active":"A9","selection":"A9"})");
    EXPECT_EQ(reply(engine, "selection.move", R"({"dr":1,"jump":true})"),
              R"({"active":"A1048576","selection":"A1048576"})");
    ASSERT_TRUE(run(engine, "selection.set", R"({"cell":"A2"})").ok());
    // The region is a rectangle, so B1 alone brings in column B down to row 5. The empty rows 6 to
    // 8 keep A9 out.
    EXPECT_EQ(reply(engine, "selection.currentRegion", "{}"), R"({"selection":"A1:B5"})");
    ASSERT_TRUE(run(engine, "selection.set", R"({"cell":"A2"})").ok());
    EXPECT_EQ(reply(engine, "edit.selectAll", "{}"), R"({"selection":"A1:B5"})");
    // The region is already selected, so repeating the command widens the selection to the sheet.
    EXPECT_EQ(reply(engine, "edit.selectAll", "{}"), R"({"selection":"A1:XFD1048576"})");
    ASSERT_TRUE(run(engine, "selection.set", R"({"cell":"A9"})").ok());
    // A9 has no filled neighbours, so its region is the cell itself and the first call already
    // takes the whole sheet.
    EXPECT_EQ(reply(engine, "edit.selectAll", "{}"), R"({"selection":"A1:XFD1048576"})");
    // The two entries come from range.setValues and cell.set; moving or changing the selection
    // adds none.
    EXPECT_TRUE(engine.active_document()->undo.size() == 2);  // only the two entries
}

TEST(Selection, GoToAndGoToSpecial) {
    Workbook wb = new_workbook();
    Sheet second;
    second.name = "Sheet2";
    wb.push_sheet(std::move(second));
    Engine engine = engine_with(wb);
    EXPECT_EQ(reply(engine, "edit.goTo", R"({"reference":"Sheet2!$B$3"})"), R"({"active":"B3","selection":"B3"})");
    EXPECT_EQ(engine.active_document()->workbook->active_sheet, 1u);
    EXPECT_EQ(reply(engine, "edit.goTo", R"({"reference":"nothing"})"), "Reference isn't valid.");
    EXPECT_EQ(reply(engine, "edit.goTo", "{}"), "invalid parameters for `edit.goTo`: missing `reference`");

    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[["=1"],[2],["=3"]]})").ok());
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A1:A3"})").ok());
    // The texts starting with an equals sign are stored as formulas, so A1 and A3 match and the 2
    // between them splits the result into two ranges.
    EXPECT_EQ(reply(engine, "edit.goToSpecial", R"({"kind":"formulas"})"), R"({"count":2,"selection":"A1,A3"})");
    EXPECT_EQ(engine.active_document()->selection.active_cell, (CellRef{0, 0}));
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A2"})").ok());
    EXPECT_EQ(reply(engine, "edit.goToSpecial", R"({"kind":"constants"})"), R"({"count":1,"selection":"A2"})");
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A2:B2"})").ok());
    // The search keeps to the two selected cells: the formulas in A1 and A3 lie outside A2:B2 and
    // are not found.
    EXPECT_EQ(reply(engine, "edit.goToSpecial", R"({"kind":"formulas"})"), "No cells were found.");
    EXPECT_EQ(reply(engine, "edit.goToSpecial", R"({"kind":"odd"})"),
              "invalid parameters for `edit.goToSpecial`: unknown kind `odd`");
    // The answer is A3 although A2:B2 is still selected, so lastCell does not depend on the
    // selection.
    EXPECT_EQ(reply(engine, "edit.goToSpecial", R"({"kind":"lastCell"})"), R"({"active":"A3","selection":"A3"})");
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A1:XFD1048576"})").ok());
    EXPECT_EQ(reply(engine, "edit.goToSpecial", "{}"), "invalid parameters for `edit.goToSpecial`: range too large");
}

}  // namespace
}  // namespace kg::sheet
