// Row and column edits recalculate only what the move can change: the
// values and the dependency graph afterwards are those a full
// recalculation of the edited workbook gives, for formulas that keep their
// reads, ones whose areas the edit cuts or grows, ones that read positions
// or formula texts, 3-D references and volatile functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "components/calc/recalc/recalc.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;

void put(Sheet& s, std::uint32_t row, std::uint32_t col, const std::string& input) {
    if (input.starts_with('=')) s.cells.set(row, col, cell_from_formula(parse_formula_input(input)));
    else s.cells.set(row, col, Cell{Value::number(std::stod(input)), nullptr, 0});
}

// Sheet1: A1..A12 hold 1..12 (A7 empty), formulas in B and D; Sheet2 reads
// Sheet1 and spans both sheets.
Workbook moving_book() {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 12; ++r) {
        if (r != 6) s.cells.set(r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
    }
    const char* column_b[] = {
        "=A5*2",                      // moves with its cell
        "=A1+A12",                    // reads on both sides of an edit in the middle
        "=COUNTBLANK(A1:A12)",        // an area that grows or shrinks
        "=ROW()",                     // its own position
        "=ROW(A8)*10+COLUMN()",       // positions of what it reads
        "=ROWS(A3:A9)",               // an area's shape
        "=FORMULATEXT(B1)",           // another formula's text
        "=INDEX(A:A,5)",              // a whole column whose cells shift
        "=SUMIF(A1:A3,\">0\",A9)",    // a sum area sized by another argument
        "=B1+1",                      // reads a formula that moves
        "=OFFSET(A1,4,0)",            // volatile
        "=INDIRECT(\"A5\")",          // volatile, by text
        "=SUM(B1:B2)+D1",
    };
    for (std::uint32_t r = 0; r < std::size(column_b); ++r) put(s, r, 1, column_b[r]);
    put(s, 0, 3, "=A10-A2");
    put(s, 1, 3, "=COLUMNS(A1:C1)");
    put(s, 2, 3, "=C1&\"x\"");
    Sheet& t = *wb.sheet_mut(1);
    put(t, 0, 0, "7");
    put(t, 4, 0, "100");
    put(t, 0, 1, "=Sheet1!A9");
    put(t, 1, 1, "=COUNTBLANK(Sheet1!A1:A12)");
    put(t, 2, 1, "=SUM(Sheet1:Sheet2!A5)");
    put(t, 3, 1, "=Sheet1!B1*10");
    put(t, 4, 1, "=ROW(Sheet1!A10)");
    put(t, 5, 1, "=Sheet1!B10+Sheet1!D1");
    return wb;
}

// Every formula's value in the engine's document against a full
// recalculation of the same workbook, and its graph against one rebuilt.
void expect_as_full_recalc(const Engine& engine, const std::string& what) {
    const OpenWorkbook& doc = *engine.active_document();
    Workbook fresh = *doc.workbook;
    CalcEngine calc;
    recalc_full(calc, fresh);
    for (std::uint32_t s = 0; s < fresh.sheet_count(); ++s) {
        fresh.sheet(s).cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            if (!cell.formula) return;
            const Cell* kept = doc.workbook->sheet(s).cells.get(row, col);
            ASSERT_NE(kept, nullptr);
            EXPECT_TRUE(values_equal(kept->value, cell.value))
                << what << ": sheet " << s << " " << cell_ref_to_a1(CellRef{row, col}) << " =" << cell.formula->text()
                << " holds " << value_display_text(kept->value) << ", a full recalculation gives "
                << value_display_text(cell.value);
        });
    }
    const DependencyGraph& moved = doc.calc.graph;
    // Compared cell by cell: the moved graph may keep a filled column as
    // other runs and single records than a rebuilt one.
    const auto registrations = [](const DependencyGraph& g) {
        std::map<CellKey, CellReferences> out;
        for_each_registration_for_tests(g, [&](const CellKey& key, const CellReferences& refs) { out.emplace(key, refs); });
        return out;
    };
    const std::map<CellKey, CellReferences> moved_refs = registrations(moved), fresh_refs = registrations(calc.graph);
    ASSERT_EQ(moved_refs.size(), fresh_refs.size()) << what;
    ASSERT_EQ(registered_count(moved), moved_refs.size()) << what;
    for (const auto& [key, refs] : fresh_refs) {
        const auto it = moved_refs.find(key);
        ASSERT_NE(it, moved_refs.end()) << what << ": " << key.sheet << "/" << key.row << "/" << key.col;
        EXPECT_TRUE(it->second.areas == refs.areas) << what << ": areas of " << cell_ref_to_a1({key.row, key.col});
        EXPECT_EQ(it->second.is_volatile, refs.is_volatile);
    }
    EXPECT_EQ(moved.volatile_cells, calc.graph.volatile_cells) << what;
    for (std::uint64_t s = 0; s < fresh.sheet_count(); ++s) {
        for (std::uint32_t r = 0; r < 20; ++r) {
            for (std::uint32_t c = 0; c < 6; ++c) {
                std::vector<CellKey> a = dependents_of_cell(moved, CellKey{s, r, c});
                std::vector<CellKey> b = dependents_of_cell(calc.graph, CellKey{s, r, c});
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                a.erase(std::unique(a.begin(), a.end()), a.end());
                b.erase(std::unique(b.begin(), b.end()), b.end());
                EXPECT_EQ(a, b) << what << ": readers of " << s << "/" << cell_ref_to_a1({r, c});
            }
        }
    }
}

TEST(LineEditRecalc, ValuesAndGraphMatchAFullRecalculation) {
    const char* edits[][2] = {
        {"home.insertRows", R"({"rows":"6:7"})"},
        {"home.insertRows", R"({"rows":"1:1"})"},
        {"home.insertRows", R"({"rows":"20:20"})"},
        {"home.deleteRows", R"({"rows":"3:4"})"},
        {"home.deleteRows", R"({"rows":"2:2,9:10"})"},
        {"home.deleteRows", R"({"rows":"1:1"})"},
        {"home.insertColumns", R"({"cols":"B:B"})"},
        {"home.insertColumns", R"({"cols":"A:A"})"},
        {"home.insertColumns", R"({"cols":"C:C"})"},
        {"home.deleteColumns", R"({"cols":"C:C"})"},
        {"home.deleteColumns", R"({"cols":"A:A"})"},
    };
    for (const auto& [id, args] : edits) {
        const std::string what = std::string(id) + " " + args;
        Engine engine = engine_with(moving_book());
        const CmdResult r = run(engine, id, args);
        ASSERT_TRUE(r.ok()) << what << ": " << error_text(r);
        expect_as_full_recalc(engine, what);
        // Later edits reach the moved readers through the moved graph.
        for (const char* cell : {"A1", "A5", "A9", "A12", "B1", "D1", "E1", "C5"}) {
            ASSERT_TRUE(run(engine, "cell.set", std::string(R"({"cell":")") + cell + R"(","input":"50"})").ok());
        }
        expect_as_full_recalc(engine, what + ", then typed values");
    }
}

// Rows inserted above 2,000 formulas that read beside them change nothing:
// no formula runs again, yet each one moved keeps its value and its reads.
TEST(LineEditRecalc, AMoveThatChangesNoReadRunsNoFormula) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 2000; ++r) {
        s.cells.set(r, 0, Cell{Value::number(r), nullptr, 0});
        put(s, r, 1, "=A" + std::to_string(r + 1) + "*2");
    }
    Engine engine = engine_with(std::move(wb));
    engine.active_document()->calc.last_formula_count = 12345;
    ASSERT_TRUE(run(engine, "home.insertRows", R"({"rows":"1:3"})").ok());
    EXPECT_EQ(engine.active_document()->calc.last_formula_count, 12345u);
    expect_as_full_recalc(engine, "three rows at the top");
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1004","input":"-1"})").ok());
    EXPECT_EQ(cmdtest::value_at(engine, 0, 1003, 1).as_number(), -2.0);
}

// Columns filled down (kept as runs of the graph): rows inserted and
// deleted through them and what they read, a column inserted before them,
// a sort of the rows they live on, a cell of a run edited, and the chain
// closed into a cycle.
TEST(LineEditRecalc, FilledColumnsFollowRowEditsSortsAndEdits) {
    const auto filled = [] {
        Workbook wb = new_workbook();
        Sheet& s = *wb.sheet_mut(0);
        for (std::uint32_t r = 0; r < 30; ++r) {
            const std::string n = std::to_string(r + 1);
            put(s, r, 0, std::to_string((r * 7) % 30));
            put(s, r, 1, "=A" + n + "*2");
            put(s, r, 2, "=SUM(B$1:B" + n + ")");
            put(s, r, 3, r == 0 ? "=B1" : "=D" + std::to_string(r) + "+B" + n);
            put(s, r, 4, "=$A$1+A" + n);
        }
        return wb;
    };
    const char* edits[][2] = {
        {"home.insertRows", R"({"rows":"10:12"})"},
        {"home.insertRows", R"({"rows":"1:1"})"},
        {"home.deleteRows", R"({"rows":"5:6"})"},
        {"home.deleteRows", R"({"rows":"30:31"})"},
        {"home.insertColumns", R"({"cols":"B:B"})"},
        {"data.sort", R"({"range":"A1:E30","keys":[{"column":"A"}]})"},
        {"cell.set", R"({"cell":"B15","input":"=A15*3"})"},
        {"cell.set", R"({"cell":"D1","input":"=D30"})"},
    };
    for (const auto& [id, args] : edits) {
        const std::string what = std::string(id) + " " + args;
        Engine engine = engine_with(filled());
        const CmdResult r = run(engine, id, args);
        ASSERT_TRUE(r.ok()) << what << ": " << error_text(r);
        expect_as_full_recalc(engine, what);
        for (const char* cell : {"A1", "A9", "A20", "B12", "D3"}) {
            ASSERT_TRUE(run(engine, "cell.set", std::string(R"({"cell":")") + cell + R"(","input":"50"})").ok());
        }
        expect_as_full_recalc(engine, what + ", then typed values");
    }
}

}  // namespace
}  // namespace kg::sheet
