// Inserted, deleted and moved rows and columns carry a frozen sheet's split
// with them: the frozen part keeps its lines (and gains the lines inserted
// inside it), where its strips start and the scrolling pane's first line
// move the same way, an undo brings the old panes back, and a save writes the
// moved split.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;

using FreezeAt = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// Positions are zero-based and count from the sheet's first line, so the three fields can be
// compared with each other directly.
struct FrozenPanes {
    // Row split first, column split second; 0 means that axis isn't frozen, and an empty optional
    // means neither is. It is a position, not a count of shown lines: a split of 10 with strips
    // starting at row index 6 shows only four frozen rows.
    FreezeAt freeze;
    CellRef strips;  // freeze_top_left
    CellRef pane;    // view_top_left
};

// Sets the panes directly on the sheet instead of running a freeze command, so the only steps a
// test can undo are the ones it runs itself.
Workbook frozen_sheet_book(const FrozenPanes& panes) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 12; ++r)
        s.cells.set(r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
    s.freeze = panes.freeze;
    s.freeze_top_left = panes.strips;
    s.view_top_left = panes.pane;
    return wb;
}

// Puts all three fields in one string, so a single comparison checks them and a failure shows the
// whole state. Rows 1-4 frozen and unscrolled give "4,0 strips A1 pane A5".
std::string panes_text(const FrozenPanes& p) {
    std::string out = p.freeze ? std::to_string(p.freeze->first) + "," + std::to_string(p.freeze->second) : "none";
    return out + " strips " + cell_ref_to_a1(p.strips) + " pane " + cell_ref_to_a1(p.pane);
}

// Returns copies, so a result isn't changed by commands run later.
FrozenPanes frozen_panes_of(const Engine& engine) {
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    return FrozenPanes{s.freeze, s.freeze_top_left, s.view_top_left};
}

// Rows 1-4 frozen (split before row 5), columns A-C frozen (split before D),
// both; and rows 7-10 frozen while scrolled (the strips start at row 7, the
// pane shows row 51 first).
const FrozenPanes kTopRows{std::pair{4u, 0u}, CellRef{0, 0}, CellRef{4, 0}};
const FrozenPanes kLeftCols{std::pair{0u, 3u}, CellRef{0, 0}, CellRef{0, 3}};
const FrozenPanes kCorner{std::pair{4u, 3u}, CellRef{0, 0}, CellRef{4, 3}};
// Rows 11-50 are scrolled out of sight between split and pane, so an edit there moves the pane's
// first row and leaves the other two positions alone.
const FrozenPanes kScrolledRows{std::pair{10u, 0u}, CellRef{6, 0}, CellRef{50, 0}};

TEST(FreezeFollowsLines, SplitMovesWithTheLinesBeforeIt) {
    struct Case {
        const char* what;
        FrozenPanes before;
        const char* command;
        const char* args;
        // The full expected state; a case that repeats its starting constant checks that nothing
        // moved.
        FrozenPanes after;
    };
    // An insertion moves a position only when it starts before it: with the split at 4, a row at
    // index 1 gives 5, a row at index 4 leaves 4. A deletion takes off just the lines before the
    // position, so 3:6 removes two frozen rows and gives 2. A move acts as both, and its "before"
    // is a zero-based column. With strips starting at 6, deleting 7:10 brings the split down to 6
    // too; no frozen row is left to show, so the freeze ends although rows 1-6 remain.
    const std::vector<Case> cases = {
        // Rows.
        {"row inserted inside", kTopRows, "home.insertRows", R"({"rows":"2:2"})", {std::pair{5u, 0u}, {0, 0}, {5, 0}}},
        {"rows inserted at the top", kTopRows, "home.insertRows", R"({"rows":"1:2"})", {std::pair{6u, 0u}, {0, 0}, {6, 0}}},
        {"row inserted at the split", kTopRows, "home.insertRows", R"({"rows":"5:5"})", kTopRows},
        {"rows inserted below", kTopRows, "home.insertRows", R"({"rows":"20:22"})", kTopRows},
        {"rows deleted inside", kTopRows, "home.deleteRows", R"({"rows":"2:3"})", {std::pair{2u, 0u}, {0, 0}, {2, 0}}},
        {"rows deleted across the split", kTopRows, "home.deleteRows", R"({"rows":"3:6"})",
         {std::pair{2u, 0u}, {0, 0}, {2, 0}}},
        {"every frozen row deleted", kTopRows, "home.deleteRows", R"({"rows":"1:4"})", {std::nullopt, {0, 0}, {0, 0}}},
        {"rows deleted at the split", kTopRows, "home.deleteRows", R"({"rows":"5:9"})", kTopRows},
        {"whole rows through insertCells", kTopRows, "home.insertCells", R"({"range":"B1:C2","shift":"entireRow"})",
         {std::pair{6u, 0u}, {0, 0}, {6, 0}}},
        {"whole rows through deleteCells", kTopRows, "home.deleteCells", R"({"range":"B3","shift":"entireRow"})",
         {std::pair{3u, 0u}, {0, 0}, {3, 0}}},
        {"cells shifted down leave the split", kTopRows, "home.insertCells", R"({"range":"A1:B2","shift":"down"})", kTopRows},
        // Columns.
        {"columns inserted inside", kLeftCols, "home.insertColumns", R"({"cols":"B:C"})", {std::pair{0u, 5u}, {0, 0}, {0, 5}}},
        {"column inserted at the split", kLeftCols, "home.insertColumns", R"({"cols":"D:D"})", kLeftCols},
        {"columns deleted across the split", kLeftCols, "home.deleteColumns", R"({"cols":"C:E"})",
         {std::pair{0u, 2u}, {0, 0}, {0, 2}}},
        {"every frozen column deleted", kLeftCols, "home.deleteColumns", R"({"cols":"A:C"})", {std::nullopt, {0, 0}, {0, 0}}},
        {"columns deleted past the split", kLeftCols, "home.deleteColumns", R"({"cols":"F:H"})", kLeftCols},
        {"frozen column moved out", kLeftCols, "sheet.moveColumns", R"({"cols":"B:B","before":4})",
         {std::pair{0u, 2u}, {0, 0}, {0, 2}}},
        {"column moved into the frozen part", kLeftCols, "sheet.moveColumns", R"({"cols":"E:E","before":1})",
         {std::pair{0u, 4u}, {0, 0}, {0, 4}}},
        {"column moved within the scrolling part", kLeftCols, "sheet.moveColumns", R"({"cols":"F:F","before":3})", kLeftCols},
        // Both axes: each moves on its own; one axis can go and leave the other.
        {"both: row inserted", kCorner, "home.insertRows", R"({"rows":"1:1"})", {std::pair{5u, 3u}, {0, 0}, {5, 3}}},
        {"both: column inserted", kCorner, "home.insertColumns", R"({"cols":"A:A"})", {std::pair{4u, 4u}, {0, 0}, {4, 4}}},
        {"both: every frozen row deleted", kCorner, "home.deleteRows", R"({"rows":"1:4"})",
         {std::pair{0u, 3u}, {0, 0}, {0, 3}}},
        {"both: every frozen column deleted", kCorner, "home.deleteColumns", R"({"cols":"A:C"})",
         {std::pair{4u, 0u}, {0, 0}, {4, 0}}},
        {"both: columns past the split", kCorner, "home.insertColumns", R"({"cols":"E:E"})", kCorner},
        // Strips that start past row 1: rows above them are out of sight.
        {"scrolled: rows inserted above the strips", kScrolledRows, "home.insertRows", R"({"rows":"3:4"})",
         {std::pair{12u, 0u}, {8, 0}, {52, 0}}},
        {"scrolled: row inserted at the strips' start", kScrolledRows, "home.insertRows", R"({"rows":"7:7"})",
         {std::pair{11u, 0u}, {6, 0}, {51, 0}}},
        {"scrolled: rows deleted across the strips' start", kScrolledRows, "home.deleteRows", R"({"rows":"6:8"})",
         {std::pair{7u, 0u}, {5, 0}, {47, 0}}},
        {"scrolled: every shown frozen row deleted", kScrolledRows, "home.deleteRows", R"({"rows":"7:10"})",
         {std::nullopt, {0, 0}, {46, 0}}},
        {"scrolled: rows deleted above the pane's first", kScrolledRows, "home.deleteRows", R"({"rows":"20:29"})",
         {std::pair{10u, 0u}, {6, 0}, {40, 0}}},
        {"scrolled: row inserted at the pane's first", kScrolledRows, "home.insertRows", R"({"rows":"51:51"})", kScrolledRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine for each case, since a split moved by one command would shift the numbers
        // expected of the next.
        Engine engine = engine_with(frozen_sheet_book(c.before));
        const CmdResult r = run(engine, c.command, c.args);
        // A refused command ends the whole test here, while a wrong pane below is recorded and the
        // remaining cases still run.
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ(panes_text(frozen_panes_of(engine)), panes_text(c.after));
    }
}

// Three rows inserted at the top would carry the split to kLastRow + 3. It is held at kLastRow,
// and the strips are held one row earlier, so one frozen row still shows.
TEST(FreezeFollowsLines, ASplitPushedPastTheLastRowStaysOnIt) {
    Engine engine = engine_with(frozen_sheet_book({std::pair{kLastRow, 0u}, {kLastRow - 1, 0}, {kLastRow, 0}}));
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"1:3"})").ok());
    EXPECT_EQ(panes_text(frozen_panes_of(engine)), panes_text({std::pair{kLastRow, 0u}, {kLastRow - 1, 0}, {kLastRow, 0}}));
}

TEST(FreezeFollowsLines, UndoBringsTheOldPanesBack) {
    Engine engine = engine_with(frozen_sheet_book(kCorner));
    const std::string before = saved_text(engine);
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"2:3"})").ok());
    ASSERT_TRUE(run(engine, "home.deleteColumns", R"({"cols":"A:C"})").ok());
    // The insertion took the row split from 4 to 6; deleting A:C then drops only the column split.
    EXPECT_EQ(panes_text(frozen_panes_of(engine)), panes_text({std::pair{6u, 0u}, {0, 0}, {6, 0}}));
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(panes_text(frozen_panes_of(engine)), panes_text({std::pair{6u, 3u}, {0, 0}, {6, 3}}));
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    // Compares the saved text, not just the panes, so the cells must return as well.
    EXPECT_EQ(saved_text(engine), before);
    // Redoes only the insertion, so the column split of 3 is still there.
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(panes_text(frozen_panes_of(engine)), panes_text({std::pair{6u, 3u}, {0, 0}, {6, 3}}));
}

// The new rows land between the strips' start (6) and the split (10), so the split and the pane
// move by two and the strips stay. An xlsx frozen pane stores the number of rows shown, here 12 -
// 6 = 6, so reading has to add the strips' start back to reach 12.
TEST(FreezeFollowsLines, TheSavedPaneCountsTheMovedSplit) {
    Engine engine = engine_with(frozen_sheet_book(kScrolledRows));
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"8:9"})").ok());
    const auto saved = io::write_xlsx_workbook(*engine.active_document()->workbook);
    ASSERT_TRUE(saved);
    const auto reopened = io::read_xlsx_workbook(*saved);
    ASSERT_TRUE(reopened);
    const Sheet& s = reopened->workbook.sheet(0);
    EXPECT_EQ(panes_text({s.freeze, s.freeze_top_left, s.view_top_left}), panes_text({std::pair{12u, 0u}, {6, 0}, {52, 0}}));
}

}  // namespace
}  // namespace kg::sheet
