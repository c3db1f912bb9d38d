// Shared steps of the formulas module's tests: typing into cells, selecting,
// and reading formulas and results back.
#pragma once

#include <string>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::formulastest {

// Lets a test drive the engine through its commands and then read the outcome from the active
// workbook. Input and selection take the command path, while the readers look at stored cells
// directly, and a workbook must be open for them since the active document is dereferenced
// unchecked.
inline const Workbook& book(const Engine& engine) { return *engine.active_document()->workbook; }

inline void type(Engine& engine, const std::string& a1, const std::string& input, const char* sheet = nullptr) {
    kg::Json args{{"cell", a1}, {"input", input}};
    if (sheet != nullptr) args["sheet"] = sheet;
    auto done = execute_command(engine, "cell.set", args);
    ASSERT_TRUE(done.ok()) << cmdtest::error_text(done);
}

inline void select(Engine& engine, const std::string& ranges, const std::string& active) {
    auto done = cmdtest::run(engine, "selection.set", R"({"range":")" + ranges + R"(","active":")" + active + "\"}");
    ASSERT_TRUE(done.ok()) << cmdtest::error_text(done);
}

inline std::string formula_at(const Engine& engine, const char* a1, std::uint32_t sheet = 0) {
    const CellRef at = *parse_cell_ref(a1);
    const Cell* cell = book(engine).sheet(sheet).cells.get(at.row, at.col);
    // A missing cell and a cell without a formula both give "(none)".
    return cell == nullptr || !cell->formula ? "(none)" : "=" + cell->formula->text();
}

inline Value value_at(const Engine& engine, const char* a1, std::uint32_t sheet = 0) {
    const CellRef at = *parse_cell_ref(a1);
    return cell_value_at(book(engine).sheet(sheet), at.row, at.col);
}

inline kg::Json ok_json(const CmdResult& result) {
    // EXPECT is used because ASSERT needs a function returning void; a failed command therefore
    // yields an empty Json and the test runs on.
    EXPECT_TRUE(result.ok()) << cmdtest::error_text(result);
    return result.ok() ? *result : kg::Json();
}

}  // namespace kg::sheet::formulastest
