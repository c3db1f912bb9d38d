// A new book with cells typed in, and cell values by A1 address.
#pragma once

#include <initializer_list>
#include <utility>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::whatiftest {

// {{"B1", "2"}, {"B2", "=B1*B1"}} typed into Sheet1 of a new book.
inline Engine book(std::initializer_list<std::pair<const char*, const char*>> cells) {
    Engine engine = cmdtest::engine_with_new_book();
    for (const auto& [ref, text] : cells) {
        const CmdResult r = execute_command(engine, "cell.set", kg::Json{{"cell", ref}, {"input", text}});
        EXPECT_TRUE(r.ok()) << ref << ": " << cmdtest::error_text(r);
    }
    return engine;
}

inline Value at(const Engine& engine, std::uint32_t sheet, const char* ref) {
    const CellRef cell = *parse_cell_ref(ref);
    return cmdtest::value_at(engine, sheet, cell.row, cell.col);
}

inline Value at(const Engine& engine, const char* ref) { return at(engine, 0, ref); }

inline const Workbook& wb(const Engine& engine) { return *engine.active_document()->workbook; }

}  // namespace kg::sheet::whatiftest
