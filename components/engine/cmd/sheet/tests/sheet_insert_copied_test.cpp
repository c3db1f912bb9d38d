// home.insertCopiedCells: copies and cuts of whole rows, whole columns and
// blocks inserted at a target, the refusals, and the one undo step.
#include <gtest/gtest.h>

#include <string>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::insert_copied_test {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;
using cmdtest::value_at;

// A1:F12 hold (row * 10 + column), one-based rows and zero-based columns:
// A2 = 20, B2 = 21, C3 = 32, E5 = 54. H1 reads A2.
Workbook numbered_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 12; ++r) {
        for (std::uint32_t c = 0; c < 6; ++c) s.cells.set(r, c, Cell{Value::number((r + 1) * 10.0 + c), nullptr, 0});
    }
    s.cells.set(0, 7, cell_from_formula(parse_formula_input("=A2")));
    return wb;
}

double number_at(const Engine& engine, const char* a1) {
    const CellRef cell = *parse_cell_ref(a1);
    const Value v = value_at(engine, 0, cell.row, cell.col);
    return v.is_number() ? v.as_number() : -1.0;
}

std::string formula_at(const Engine& engine, const char* a1) {
    const CellRef cell = *parse_cell_ref(a1);
    const Cell* c = engine.active_document()->workbook->sheet(0).cells.get(cell.row, cell.col);
    return c != nullptr && c->formula ? c->formula->text() : "(none)";
}

std::string selection_text(const Engine& engine) {
    const Selection& s = engine.active_document()->selection;
    return range_ref_to_a1(s.ranges.back()) + " @" + cell_ref_to_a1(s.active_cell);
}

TEST(InsertCopiedCells, CopiesAndMoves) {
    struct Expect {
        const char* cell;
        double value;
    };
    struct Case {
        const char* take;  // edit.copy or edit.cut
        const char* range;
        const char* args;
        const char* selection;
        std::vector<Expect> cells;
    };
    const Case cases[] = {
        // Whole rows keep the source's column A; the old row 10 moves below.
        {"edit.copy", "2:3", R"({"at":"B10"})", "10:11 @A10", {{"A10", 20}, {"C11", 32}, {"A12", 100}, {"A2", 20}}},
        // A cut moves the rows: inserted at 10, filled, then deleted at 2..3.
        {"edit.cut", "2:3", R"({"at":"A10"})", "8:9 @A8", {{"A8", 20}, {"C9", 32}, {"A10", 100}, {"A2", 40}}},
        // A cut below the target is pushed down by the insertion first.
        {"edit.cut", "8:9", R"({"at":"A3"})", "3:4 @A3", {{"A3", 80}, {"A4", 90}, {"A5", 30}, {"A10", 100}}},
        // The first cut row itself is an accepted target.
        {"edit.cut", "2:5", R"({"at":"A2"})", "2:5 @A2", {{"A2", 20}, {"A5", 50}, {"A6", 60}}},
        // A block shifts the cells at the target right.
        {"edit.copy", "B2:C3", R"({"at":"E5","shift":"right"})", "E5:F6 @E5", {{"E5", 21}, {"F6", 32}, {"G5", 54}, {"E7", 74}}},
        // ... or down by default.
        {"edit.copy", "B2:C3", R"({"at":"E5"})", "E5:F6 @E5", {{"E5", 21}, {"F6", 32}, {"E7", 54}, {"G5", -1}}},
        // Whole columns, moved left of themselves.
        {"edit.cut", "D:E", R"({"at":"B1"})", "B:C @B1", {{"B1", 13}, {"C2", 24}, {"D1", 11}, {"F1", 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.take) + " " + c.range + " " + c.args);
        Engine engine = engine_with(numbered_book());
        const std::string before = saved_text(engine);
        ASSERT_TRUE(run(engine, c.take, std::string(R"({"range":")") + c.range + "\"}").ok());
        const std::size_t undo_before = engine.active_document()->undo.size();
        const CmdResult done = run(engine, "home.insertCopiedCells", c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        EXPECT_EQ(selection_text(engine), c.selection);
        for (const Expect& e : c.cells) EXPECT_EQ(number_at(engine, e.cell), e.value) << e.cell;
        // The clipboard came from this document and is spent.
        EXPECT_FALSE(engine.clipboard.has_value());
        // One undo step takes the whole command back.
        EXPECT_EQ(engine.active_document()->undo.size(), undo_before + 1);
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(saved_text(engine), before);
    }
}

TEST(InsertCopiedCells, MovedRowsKeepTheirReaders) {
    Engine engine = engine_with(numbered_book());
    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"2:3"})").ok());
    ASSERT_TRUE(run(engine, "home.insertCopiedCells", R"({"at":"A10"})").ok());
    EXPECT_EQ(formula_at(engine, "H1"), "A8");
    EXPECT_EQ(number_at(engine, "H1"), 20);
}

TEST(InsertCopiedCells, Refusals) {
    struct Case {
        const char* take;
        const char* range;
        const char* args;
        const char* error;
    };
    const Case cases[] = {
        {"edit.cut", "2:5", R"({"at":"A4"})", "The cut rows or columns can't be inserted inside themselves."},
        {"edit.cut", "B:D", R"({"at":"D1"})", "The cut rows or columns can't be inserted inside themselves."},
        {"edit.cut", "B2:C3", R"({"at":"E5"})",
         "Insert Cut Cells works on whole rows or columns; cut whole rows or columns, or use Paste."},
        {"edit.copy", "B2:C3", R"({"at":"A1048576"})", "The copied cells don't fit on the sheet at this position."},
        {"edit.copy", "B2:C3", R"({"at":"E5","shift":"up"})",
         "invalid parameters for `home.insertCopiedCells`: unknown `shift`: up (down or right)"},
        // The row insertion itself refuses two rows at the last row.
        {"edit.copy", "2:3", R"({"at":"XFD1048576"})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.take) + " " + c.range + " " + c.args);
        Engine engine = engine_with(numbered_book());
        const std::string before = saved_text(engine);
        ASSERT_TRUE(run(engine, c.take, std::string(R"({"range":")") + c.range + "\"}").ok());
        const ClipboardContent clip = *engine.clipboard;
        const Selection selection = engine.active_document()->selection;
        const CmdResult done = run(engine, "home.insertCopiedCells", c.args);
        ASSERT_FALSE(done.ok());
        if (c.error != nullptr) {
            EXPECT_EQ(error_text(done), c.error);
        }
        // Nothing changed: the sheet, the selection, the undo list and the clipboard.
        EXPECT_EQ(saved_text(engine), before);
        EXPECT_EQ(engine.active_document()->selection, selection);
        EXPECT_TRUE(engine.active_document()->undo.empty());
        ASSERT_TRUE(engine.clipboard.has_value());
        EXPECT_EQ(engine.clipboard->range, clip.range);
        EXPECT_EQ(engine.clipboard->cut, clip.cut);
    }
}

TEST(InsertCopiedCells, WholeSheetAndEmptyClipboard) {
    Engine engine = engine_with(numbered_book());
    EXPECT_FALSE(run(engine, "home.insertCopiedCells", R"({"at":"A1"})").ok());  // nothing copied
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A:XFD"})").ok());
    EXPECT_EQ(error_text(run(engine, "home.insertCopiedCells", R"({"at":"A3"})")),
              "The copy area is the whole sheet; there is no room to insert it.");
}

TEST(InsertCopiedCells, IsOneStepWithAFullUndoList) {
    Engine engine = engine_with(numbered_book());
    for (int i = 1; i <= 100; ++i)
        ASSERT_TRUE(run(engine, "cell.set", R"({"cell": "J1", "input": ")" + std::to_string(i) + "\"}").ok());
    ASSERT_EQ(engine.active_document()->undo.size(), 100u);
    ASSERT_TRUE(run(engine, "edit.copy", R"({"range": "A2:B2"})").ok());
    ASSERT_TRUE(run(engine, "home.insertCopiedCells", R"({"at": "A5", "shift": "down"})").ok());
    EXPECT_EQ(engine.active_document()->undo.size(), 100u);
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(number_at(engine, "A5"), 50.0);
    // The typed values before the insert are all still there to undo.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(number_at(engine, "J1"), 99.0);
    for (int i = 0; i < 98; ++i) ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(number_at(engine, "J1"), 1.0);
}

TEST(InsertCopiedCells, CutFromAnotherWorkbookIsACopy) {
    Engine engine = engine_with(numbered_book());
    engine.push_workbook(OpenWorkbook(numbered_book(), std::nullopt, "Book2"));
    ASSERT_TRUE(run(engine, "edit.cut", R"({"range":"B2:C3"})").ok());
    engine.active = 0;
    const CmdResult done = run(engine, "home.insertCopiedCells", R"({"at":"E5"})");
    ASSERT_TRUE(done.ok()) << error_text(done);
    EXPECT_EQ(number_at(engine, "E5"), 21);
    EXPECT_EQ(number_at(engine, "E7"), 54);
    // The source in the other workbook stays, and so does its clipboard.
    engine.active = 1;
    EXPECT_EQ(number_at(engine, "B2"), 21);
    EXPECT_TRUE(engine.clipboard.has_value());
}

}  // namespace
}  // namespace kg::sheet::insert_copied_test
