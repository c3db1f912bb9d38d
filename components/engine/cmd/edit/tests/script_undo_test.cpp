// The edit script of tests/data run command by command: each step gives the
// workbook the commands predict, and undoing every step restores the saved
// workbook byte for byte, step by step back to the start.
#include <gtest/gtest.h>

#include <fstream>

#include "cmake/kg_test_data_dir.h"
#include "components/model/display/cell_text.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::saved_text;

// Replays a script of JSON command lines against one new workbook and checks the outcome in both
// directions. The saved text is captured ahead of each command and kept only when that command
// adds an undo entry, so the kept texts line up one to one with the undo stack. Undo then walks
// that list backwards and redo walks it forwards. A script that cannot be opened yields no lines,
// and the count of undoable steps then fails.
std::vector<kg::Json> script_lines() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/edit_script.jsonl");
    std::vector<kg::Json> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(cmdtest::args_of(line));
    }
    return lines;
}

std::string input(const Engine& engine, const char* a1) {
    // The parse result is dereferenced unchecked, so a1 must be a valid cell reference.
    const CellRef at = *parse_cell_ref(a1);
    return cell_input_text_at(engine.active_document()->workbook->sheet(0), at.row, at.col);
}

std::string shown(const Engine& engine, const char* a1) {
    const CellRef at = *parse_cell_ref(a1);
    return cell_display_text(*engine.active_document()->workbook, 0, at.row, at.col);
}

TEST(EditScript, PredictedWorkbookAndByteExactUndo) {
    Engine engine = engine_with_new_book();
    std::vector<std::string> before_step;
    std::size_t undoable = 0;
    for (const kg::Json& line : script_lines()) {
        const std::string id = line["command"];
        const std::size_t undo_before = engine.active_document()->undo.size();
        // Must be taken before the command runs, because it is the text that undoing this step has
        // to reproduce.
        const std::string text_before = saved_text(engine);
        const CmdResult r = execute_command(engine, id, line.value("args", kg::Json::object()));
        ASSERT_TRUE(r.ok()) << id << ": " << error_text(r);
        if (engine.active_document()->undo.size() > undo_before) {
            before_step.push_back(text_before);
            ++undoable;
        }
    }
    EXPECT_EQ(undoable, 16u);  // every line but the two copies, the cut and the find
    const struct {
        const char* cell;
        const char* input;
    } expected[] = {
        {"B2", "A. Lee"}, {"B4", "A. Wu"}, {"E1", "=SUM(C1:C4)"}, {"E3", "=SUM(C3:C6)"}, {"E5", "100"},
        {"F3", "900"},    {"F4", "1600"},  {"G1", ""},            {"H1", ""},            {"I1", "30"},
        {"J1", "40"},     {"D1", "Qyz"},   {"D2", "ABC Q"},       {"D3", "star"},        {"D4", "Q y"},
        {"C6", "40"},     {"C4", ""},      {"A8", "7"},           {"B9", "=A6+1"},       {"F1", ""},
    };
    for (const auto& e : expected) EXPECT_EQ(input(engine, e.cell), e.input) << e.cell;
    // The formulas were compared as input above; this checks their results. C4 is empty and C6 is
    // 40, so C3 and C5 supply the other 30 of E3's 70.
    EXPECT_EQ(shown(engine, "E1"), "60");
    EXPECT_EQ(shown(engine, "E3"), "70");

    // The test sits before the decrement, so the unsigned index runs from 15 down to 0 for 16
    // steps and stops without wrapping.
    for (std::size_t i = before_step.size(); i-- > 0;) {
        ASSERT_TRUE(execute_command(engine, "edit.undo", kg::Json::object()).ok()) << i;
        EXPECT_EQ(saved_text(engine), before_step[i]) << "undo back to before step " << i;
    }
    for (std::size_t i = 0; i < before_step.size(); ++i) {
        ASSERT_TRUE(execute_command(engine, "edit.redo", kg::Json::object()).ok()) << i;
        // The text after step i is the one kept before step i + 1. The last step has no successor,
        // so only the D2 check below covers its redo.
        if (i + 1 < before_step.size()) {
            EXPECT_EQ(saved_text(engine), before_step[i + 1]) << "redo of step " << i;
        }
    }
    EXPECT_EQ(input(engine, "D2"), "ABC Q");
}

}  // namespace
}  // namespace kg::sheet
