// Formulas filled down a column kept as runs of the dependency graph: the
// graph rebuilt from a workbook must answer every question (what a cell
// reads, who reads a cell or a rectangle, which cells are formulas) as a
// graph of one record per cell does, before and after cells of a run are
// set again or removed and rows or columns move; and recalculation through
// runs gives a full recalculation's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "components/calc/eval/evaluator.h"
#include "components/calc/recalc/dependency_graph.h"
#include "components/calc/tests/recalc_support.h"

namespace kg::sheet {
namespace {

using test::key;

// The graph of one record per formula: each cell registered on its own,
// which never makes a run.
DependencyGraph graph_cell_by_cell(const Workbook& wb) {
    DependencyGraph g;
    for (std::size_t s = 0; s < wb.sheet_count(); ++s) {
        wb.sheet(s).cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const auto tree = cell.formula->ast_shared();
            if (!tree) return;
            ExprReferences r = collect_expr_references(wb, s, *tree);
            set_cell_dependencies(g, CellKey{s, row, col},
                                  CellReferences{std::move(r.areas), r.is_volatile, r.reads_position, r.spans_sheets});
        });
    }
    compact_dirty_indexes(g);
    return g;
}

std::map<CellKey, std::vector<Area>> registrations(const DependencyGraph& g) {
    std::map<CellKey, std::vector<Area>> out;
    for_each_registration_for_tests(g, [&](const CellKey& k, const CellReferences& refs) {
        out.emplace(k, std::vector<Area>(refs.areas.begin(), refs.areas.end()));
    });
    return out;
}

std::vector<CellKey> sorted_unique(std::vector<CellKey> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Every answer of `got` against `want` over the first rows and columns of
// both sheets.
void expect_same_graph(const DependencyGraph& got, const DependencyGraph& want, const std::string& what) {
    ASSERT_EQ(registrations(got), registrations(want)) << what;
    EXPECT_EQ(registered_count(got), registered_count(want)) << what;
    EXPECT_EQ(got.volatile_cells, want.volatile_cells) << what;
    for (std::uint64_t s = 0; s < 2; ++s) {
        for (std::uint32_t r = 0; r < 64; ++r) {
            for (std::uint32_t c = 0; c < 10; ++c) {
                const CellKey k{s, r, c};
                EXPECT_EQ(is_registered(got, k), is_registered(want, k)) << what << " " << s << "/" << r << "/" << c;
                EXPECT_EQ(precedents_of_cell(got, k), precedents_of_cell(want, k)) << what << " " << s << "/" << r << "/" << c;
                EXPECT_EQ(sorted_unique(dependents_of_cell(got, k)), sorted_unique(dependents_of_cell(want, k)))
                    << what << ": readers of " << s << "/" << r << "/" << c;
            }
        }
    }
    for (const char* rect : {"A1:A1", "A5:B9", "C30:J64", "A1:J64", "B44:B45"}) {
        for (std::uint64_t s = 0; s < 2; ++s) {
            const RangeRef r = *parse_range_ref(rect);
            EXPECT_EQ(sorted_unique(dependents_of_area(got, s, r)), sorted_unique(dependents_of_area(want, s, r)))
                << what << ": readers of " << rect << " on sheet " << s;
        }
    }
}

// Columns filled down as a fill would: reads that move with the cell, a
// growing and a shrinking range, a fixed cell beside a moving one, a chain
// down its own column, another sheet, a column broken by another formula
// and by a volatile one, formulas that read nothing (a volatile one
// after them) and a wide row.
Workbook filled_book() {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Sheet2"));
    for (std::uint32_t r = 1; r <= 40; ++r) {
        const std::string n = std::to_string(r);
        test::put(wb, "A" + n, n);
        test::put(wb, "B" + n, r == 20 ? "=A1*3" : "=A" + n + "*2");
        test::put(wb, "C" + n, "=SUM(B$1:B" + n + ")");
        test::put(wb, "D" + n, "=SUM(A" + n + ":A$40)");
        test::put(wb, "E" + n, "=$A$1+A" + n + "+SUM(A" + n + ":B" + std::to_string(r + 2) + ")");
        if (r > 1) test::put(wb, "F" + n, "=F" + std::to_string(r - 1) + "+1");
        test::put(wb, "G" + n, r == 30 ? "=NOW()" : "=Sheet2!A" + n);
        test::put(wb, "H" + n, "=1+2");
        test::put(wb, "I" + n, "=COUNT(A" + n + ":CA" + n + ")");  // wider than a column index takes
        test::put(wb, "A" + n, n, Value(), 1);
        test::put(wb, "B" + n, "=Sheet1!B" + n + "+A" + n, Value(), 1);
    }
    test::put(wb, "F1", "5");
    test::put(wb, "H41", "=RAND()");  // reads nothing, as the run above it
    return wb;
}

TEST(RecalcRuns, AFilledColumnIsARunThatAnswersAsOneRecordACell) {
    const Workbook wb = filled_book();
    DependencyGraph runs;
    rebuild_dependency_graph(runs, wb);
    // Far fewer records than formulas: the columns are runs.
    EXPECT_LT(runs.precedents.size(), 10u);
    EXPECT_FALSE(runs.runs.empty());
    expect_same_graph(runs, graph_cell_by_cell(wb), "rebuilt");
}

// Cells handed over column by column, top to bottom (a fill's changed
// cells), make runs a rebuild would, beside cells registered before, one
// handed over twice and a volatile one reading what the run's cells read
// (none), and answer as one record a cell does.
TEST(RecalcRuns, CellsHandedOverInOrderMakeRuns) {
    const Workbook wb = filled_book();
    const auto reads = [&](std::uint64_t s, std::uint32_t row, std::uint32_t col) {
        const auto tree = wb.sheet(s).cells.get(row, col)->formula->ast_shared();
        ExprReferences r = collect_expr_references(wb, s, *tree);
        return CellReferences{std::move(r.areas), r.is_volatile, r.reads_position, r.spans_sheets};
    };
    DependencyGraph made;
    set_cell_dependencies(made, key("B5"), reads(0, 4, 1));
    set_cell_dependencies(made, key("C10"), CellReferences{RecordAreas({Area{0, 0, 9, 0, 9}})});  // read otherwise before
    {
        FormulaRunMaker maker(made);
        for (std::uint64_t s = 0; s < wb.sheet_count(); ++s) {
            for (std::uint32_t col = 0; col < 10; ++col) {
                for (std::uint32_t row = 0; row < 64; ++row) {
                    const Cell* cell = wb.sheet(s).cells.get(row, col);
                    if (cell == nullptr || !cell->formula) continue;
                    maker.add(CellKey{s, row, col}, reads(s, row, col));
                    if (s == 0 && col == 3 && row == 19) maker.add(CellKey{s, row, col}, reads(s, row, col));
                }
            }
        }
    }
    compact_dirty_indexes(made);
    EXPECT_LT(made.precedents.size(), 16u);
    expect_same_graph(made, graph_cell_by_cell(wb), "handed over");
}

TEST(RecalcRuns, CellsSetAgainOrRemovedSplitTheirRun) {
    const Workbook wb = filled_book();
    DependencyGraph runs;
    rebuild_dependency_graph(runs, wb);
    DependencyGraph cells = graph_cell_by_cell(wb);
    struct Step {
        const char* cell;
        std::vector<Area> reads;  // none with `remove`
        bool remove;
    } steps[] = {
        {"B10", {Area{0, 0, 9, 0, 9}}, false},          // inside a run: it now reads J1
        {"B11", {}, true},                              // the first cell after that cut
        {"B1", {}, true},                               // a run's first cell
        {"B40", {Area{0, 5, 0, 5, 0}}, false},          // its last cell
        {"C2", {}, true},                               // one cell left before the cut
        {"F39", {}, true},                              // a chain cut: F40 alone
        {"D5", {Area{0, 4, 0, 39, 0}}, false},          // set to what it reads already: unchanged
        {"H7", {Area{1, 0, 0, 0, 0}}, false},           // a run that read nothing
    };
    for (const Step& st : steps) {
        const CellKey k = key(st.cell);
        if (st.remove) {
            remove_cell_dependencies(runs, k);
            remove_cell_dependencies(cells, k);
        } else {
            set_cell_dependencies(runs, k, CellReferences{RecordAreas(st.reads)});
            set_cell_dependencies(cells, k, CellReferences{RecordAreas(st.reads)});
        }
        compact_dirty_indexes(runs);
        compact_dirty_indexes(cells);
        expect_same_graph(runs, cells, st.cell);
    }
}

TEST(RecalcRuns, RunsFollowInsertedAndDeletedLines) {
    const LineMove moves[] = {
        {0, true, true, 9, 3},      // rows inserted through the runs and what they read
        {0, true, true, 0, 2},      // above everything
        {0, true, false, 14, 4},    // rows deleted inside the runs
        {0, true, false, 38, 5},    // the runs' ends
        {0, false, true, 1, 2},     // columns between the reads and the readers
        {0, false, false, 2, 1},    // a column of formulas deleted
        {1, true, true, 5, 1},      // the other sheet, read by Sheet1's G
        {0, true, true, 30, 1048540},  // rows 36 on pushed off the sheet's end, 30 to 35 kept
    };
    for (const LineMove& m : moves) {
        const std::string what = std::string(m.rows ? "rows " : "columns ") + (m.insert ? "inserted at " : "deleted at ") +
                                 std::to_string(m.at) + " on sheet " + std::to_string(m.sheet);
        const Workbook wb = filled_book();
        DependencyGraph runs;
        rebuild_dependency_graph(runs, wb);
        DependencyGraph cells = graph_cell_by_cell(wb);
        // The formulas' texts are not rewritten here: the graphs alone
        // follow the move, and must hand back the same formulas to read again.
        EXPECT_EQ(sorted_unique(move_dependency_graph(runs, m)), sorted_unique(move_dependency_graph(cells, m))) << what;
        compact_dirty_indexes(runs);
        compact_dirty_indexes(cells);
        expect_same_graph(runs, cells, what);
    }
}

// Recalculation through runs against a full recalculation of the same cells.
void expect_as_full(test::Book& b, const std::string& what) {
    Workbook fresh = b.wb;
    CalcEngine calc;
    recalc_full(calc, fresh);
    for (std::size_t s = 0; s < fresh.sheet_count(); ++s) {
        fresh.sheet(s).cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const Cell* kept = b.wb.sheet(s).cells.get(row, col);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(test::show(kept->value), test::show(cell.value))
                << what << ": " << cell_ref_to_a1(CellRef{row, col}) << " =" << (cell.formula ? cell.formula->text() : "");
        });
    }
    EXPECT_EQ(b.engine.circular_cells.empty(), calc.circular_cells.empty()) << what;
}

// A column filled down after the list was calculated registers as runs,
// and edits through them recalculate as a full recalculation.
TEST(RecalcRuns, AColumnFilledDownIsRegisteredAsRuns) {
    test::Book b;
    for (std::uint32_t r = 1; r <= 300; ++r) b.type("A" + std::to_string(r), std::to_string(r));
    b.full();
    std::vector<CellKey> filled;
    for (const char col : {'B', 'C'}) {
        for (std::uint32_t r = 1; r <= 300; ++r) {
            const std::string n = std::to_string(r);
            b.type(col + n, col == 'B' ? "=A" + n + "*2" : r == 1 ? "=B1" : "=C" + std::to_string(r - 1) + "+B" + n);
            filled.push_back(key(col + n));
        }
    }
    const std::uint64_t version = b.engine.graph.version;
    recalc_cells(b.engine, b.wb, filled);
    EXPECT_NE(b.engine.graph.version, version) << "what was worked out from the graph before no longer holds";
    EXPECT_EQ(registered_count(b.engine.graph), 600u);
    EXPECT_LT(b.engine.graph.precedents.size(), 10u);
    expect_as_full(b, "filled");
    for (const char* cell : {"A1", "A150", "B150", "C300"}) {
        b.edit(cell, "-7");
        expect_as_full(b, cell);
    }
    // A number, then a formula in the same cell: the closure of the first
    // edit is not the second's.
    b.edit("E1", "5");
    b.edit("E1", "=1+2");
    EXPECT_EQ(b.show("E1"), "3");
}

TEST(RecalcRuns, EditsThroughARunRecalculateAsAFullRecalculation) {
    test::Book b;
    for (std::uint32_t r = 1; r <= 300; ++r) {
        const std::string n = std::to_string(r);
        b.type("A" + n, n);
        b.type("B" + n, "=A" + n + "*2");
        if (r > 1) b.type("C" + n, "=C" + std::to_string(r - 1) + "+B" + n);  // a chain down its own column
        b.type("D" + n, "=SUM(C$1:C" + n + ")");
    }
    b.type("C1", "=B1");
    b.full();
    ASSERT_EQ(registered_count(b.engine.graph), 900u);
    ASSERT_LT(b.engine.graph.precedents.size(), 10u);
    EXPECT_EQ(b.show("C300"), "90300");
    const struct {
        const char* cell;
        const char* input;
    } edits[] = {
        {"A1", "1000"},      // read by the run's first cell: the whole chain follows
        {"A150", "-7"},      // read from the middle of the run
        {"B150", "5"},       // a cell of the run becomes a number
        {"C200", "=C199*0"},  // the chain cut by another formula
        {"B150", "=A150*2"},  // the cell filled back with its run's formula
        {"C200", "=C199+B200"},
        {"A300", "1"},       // read by the run's last cell
        {"C1", "=C300"},     // a cycle through the whole chain
        {"C1", "=B1"},       // and broken again
        {"B2", ""},          // a cell of the run emptied
    };
    for (const auto& e : edits) {
        b.edit(e.cell, e.input);
        expect_as_full(b, std::string(e.cell) + " " + e.input);
    }
}

}  // namespace
}  // namespace kg::sheet
