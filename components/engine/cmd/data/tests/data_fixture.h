// A small list typed into a new book, and the texts a column shows after a
// data command.
#pragma once

#include <string>
#include <vector>

#include "components/core/date_serial.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::datatest {

using cmdtest::error_text;
using cmdtest::run;

// A new book whose Sheet1 holds `rows` (a JSON array of rows) from A1.
inline Engine book_with(const std::string& rows) {
    Engine engine = cmdtest::engine_with_new_book();
    const CmdResult r = run(engine, "range.setValues", R"({"range":"A1","values":)" + rows + "}");
    EXPECT_TRUE(r.ok()) << error_text(r);
    return engine;
}

inline const Sheet& sheet0(const Engine& engine) { return engine.active_document()->workbook->sheet(0); }

// The value texts of column `col`, rows first..last ("" for empty).
inline std::vector<std::string> column_texts(const Engine& engine, std::uint32_t col, std::uint32_t first,
                                             std::uint32_t last) {
    std::vector<std::string> out;
    for (std::uint32_t r = first; r <= last; ++r) out.push_back(value_display_text(cell_value_at(sheet0(engine), r, col)));
    return out;
}

inline std::string formula_at(const Engine& engine, std::uint32_t row, std::uint32_t col) {
    const Cell* cell = sheet0(engine).cells.get(row, col);
    return cell == nullptr || !cell->formula ? "(none)" : cell->formula->text();
}

inline bool row_hidden(const Engine& engine, std::uint32_t row) {
    const auto it = sheet0(engine).rows.find(row);
    return it != sheet0(engine).rows.end() && it->second.hidden;
}

inline std::vector<std::uint32_t> hidden_rows(const Engine& engine) {
    std::vector<std::uint32_t> out;
    for (const auto& [row, info] : sheet0(engine).rows) {
        if (info.hidden) out.push_back(row);
    }
    return out;
}

using Texts = std::vector<std::string>;

// Today is Friday 2024-03-15 (serial 45366) while one lives.
struct FixedToday {
    FixedToday() {
        set_unix_clock_for_tests([]() -> std::optional<double> { return 1710504000000.0; });
    }
    ~FixedToday() { set_unix_clock_for_tests(nullptr); }
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;
};

}  // namespace kg::sheet::datatest
