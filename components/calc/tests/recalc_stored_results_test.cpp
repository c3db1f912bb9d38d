// A full recalculation holds only the results that differ from the stored
// (cached) values and reads the others from their cells: whatever a file
// caches, every cell ends as it does with nothing cached. Each book is
// recalculated from no cached values, from right ones (its own results)
// and from wrong ones scattered through its formulas, and compared.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/calc/tests/recalc_support.h"

namespace kg::sheet {
namespace {

constexpr std::uint32_t kBookRows = 40;
constexpr std::uint32_t kBookCols = 6;

// From the cell `first` down its column to row `last`, or along its row to
// column `last` (`along_row`): the first cell's formula typed, the rest
// followers of its tree (a shared formula as a file holds it).
void put_shared_line(Workbook& wb, CellRef first, std::uint32_t last, std::string_view text, bool along_row) {
    test::put(wb, cell_ref_to_a1(first), text);
    const SharedFirstTree tree(wb.sheet(0).cells.get(first.row, first.col)->formula->ast);
    const std::uint32_t from = along_row ? first.col : first.row;
    for (std::uint32_t k = from + 1; k <= last; ++k) {
        const auto offset = static_cast<std::int32_t>(k - from);
        Cell cell;
        cell.formula = shared_formula_follower(tree, along_row ? 0 : offset, along_row ? offset : 0, false);
        set_cell_at(*wb.sheet_mut(0), along_row ? first.row : k, along_row ? k : first.col, std::move(cell));
    }
}

// Rows first..last of one column.
void put_shared(Workbook& wb, std::uint32_t col, std::uint32_t first, std::uint32_t last, std::string_view text) {
    put_shared_line(wb, CellRef{first, col}, last, text, false);
}

void put_row_numbers(Workbook& wb) {
    for (std::uint32_t r = 1; r <= kBookRows; ++r) test::put(wb, "A" + std::to_string(r), std::to_string(r));
}

// Every shown cell of A1:F40, the spills and (with `circular`) the last
// pass's circular references.
std::string book_snapshot(const test::Book& b, bool circular = true) {
    std::string out;
    for (std::uint32_t r = 0; r < kBookRows; ++r) {
        for (std::uint32_t c = 0; c < kBookCols; ++c) out += test::show(cell_value_at(b.wb.sheet(0), r, c)) + "|";
        out += "\n";
    }
    for (const CellKey& k : circular ? b.engine.circular_cells : std::vector<CellKey>{}) out += "circ " + std::to_string(k.row) + "," + std::to_string(k.col) + "\n";
    for (const auto& [anchor, extent] : b.wb.sheet(0).spill_anchors) {
        out += "spill " + std::to_string(anchor.row) + "," + std::to_string(anchor.col) + " to " +
               std::to_string(extent.end.row) + "," + std::to_string(extent.end.col) + "\n";
    }
    return out;
}

// Wrong cached values of every kind, put on every third formula cell.
void spoil_cached_values(Workbook& wb) {
    const Value wrong[] = {Value::number(7), Value::text("x"), Value::boolean(true), Value::error(CellError::NA),
                           Value(), Value::number(0)};
    std::vector<CellRef> formulas;
    wb.sheet(0).cells.for_each_formula([&](std::uint32_t r, std::uint32_t c, const Cell&) { formulas.push_back({r, c}); });
    for (std::size_t i = 0; i < formulas.size(); i += 3)
        wb.sheet_mut(0)->cells.get_mut(formulas[i].row, formulas[i].col)->value = wrong[(i / 3) % std::size(wrong)];
}

struct CachedBook {
    const char* name;
    std::function<void(Workbook&)> build;
};

TEST(RecalcStoredResults, AnyCachedValuesGiveTheResultsOfNone) {
    const std::vector<CachedBook> cases = {
        {"a shared column read forwards, by a total and beside it",
         [](Workbook& wb) {
             put_row_numbers(wb);
             put_shared(wb, 1, 0, kBookRows - 1, "=A1*2");
             test::put(wb, "C1", "=B40+1");
             test::put(wb, "C2", "=SUM(B1:B40)");
             put_shared(wb, 3, 0, kBookRows - 1, "=B1+C$1");
         }},
        {"a block of three columns each reading the next row's",
         [](Workbook& wb) {
             put_row_numbers(wb);
             put_shared(wb, 1, 0, kBookRows - 2, "=C2+A1");
             put_shared(wb, 2, 0, kBookRows - 2, "=D2*1");
             put_shared(wb, 3, 0, kBookRows - 2, "=A1-1");
         }},
        {"a cycle cutting a run in two",
         [](Workbook& wb) {
             put_row_numbers(wb);
             put_shared(wb, 1, 0, 9, "=A1*2");
             test::put(wb, "B11", "=B12+1");
             test::put(wb, "B12", "=B11+1");
             put_shared(wb, 1, 12, kBookRows - 1, "=A13*2");
             put_shared(wb, 2, 0, kBookRows - 1, "=B1+1");
         }},
        {"text, errors and empty reads in one run",
         [](Workbook& wb) {
             put_row_numbers(wb);
             put_shared(wb, 1, 0, kBookRows - 1, "=IF(A1>20,\"big\",IF(A1=7,1/0,IF(A1=9,E1,A1>3)))");
             put_shared(wb, 2, 0, kBookRows - 1, "=IFERROR(B1&\"!\",\"e\")");
         }},
        {"arrays spilled from a run's cells, read beside them",
         [](Workbook& wb) {
             put_row_numbers(wb);
             put_shared(wb, 1, 0, kBookRows - 1, "=A1*{1,2}");
             put_shared(wb, 3, 0, kBookRows - 1, "=C1+B1");
             test::put(wb, "E1", "=SUM(C1:C40)");
         }},
        {"an iterated cycle beside a run",
         [](Workbook& wb) {
             // Converging exactly whatever it starts from (its members' cached
             // values are left right: the rounds start from them); the run
             // reads the sheet, not the cycle (a reader of the cycle takes
             // what its first round gives, which its start decides).
             wb.calc.iterative = true;
             wb.calc.max_iterations = 200;
             wb.calc.max_change = 0;
             put_row_numbers(wb);
             test::put(wb, "E1", "=F1/2+1");
             test::put(wb, "F1", "=E1");
             put_shared(wb, 1, 0, kBookRows - 1, "=A1*2");
         }},
    };
    for (const CachedBook& c : cases) {
        SCOPED_TRACE(c.name);
        test::Book none;
        c.build(none.wb);
        none.full();
        const std::string want = book_snapshot(none);

        // Right: its own results cached.
        test::Book right;
        right.wb = none.wb;
        right.full();
        EXPECT_EQ(book_snapshot(right), want);

        test::Book wrong;
        wrong.wb = none.wb;
        spoil_cached_values(wrong.wb);
        wrong.full();
        EXPECT_EQ(book_snapshot(wrong), want);

        // An edit after it (whose pass meets no cycle) changes nothing.
        test::Book edited;
        edited.wb = wrong.wb;
        edited.full();
        edited.edit("A40", "40");
        EXPECT_EQ(book_snapshot(edited, false), book_snapshot(none, false));
    }
}

// Results equal to the cached values leave the stored cells as they are
// (shared storage stays shared); one that differs in the middle of a run
// is written, and its readers compute from it.
TEST(RecalcStoredResults, OnlyResultsThatDifferAreWritten) {
    test::Book b;
    put_row_numbers(b.wb);
    put_shared(b.wb, 1, 0, kBookRows - 1, "=A1*2");
    test::put(b.wb, "C1", "=B20+B21");
    b.full();
    ASSERT_EQ(b.shows({"B1", "B20", "B40", "C1"}), "2 40 80 82");

    const Workbook before = b.wb;
    b.full();
    EXPECT_EQ(b.wb.sheets[0], before.sheets[0]) << "nothing changed, the sheet is not copied";

    b.wb.sheet_mut(0)->cells.get_mut(19, 1)->value = Value::number(5);  // B20 cached wrong
    b.wb.sheet_mut(0)->cells.get_mut(0, 2)->value = Value::number(45);  // and C1 from it
    b.full();
    EXPECT_EQ(b.shows({"B19", "B20", "B21", "C1"}), "38 40 42 82");
}

// A follower of a shared formula is evaluated in a tree kept for its first
// tree and moved to its place: it gives what its own formula typed gives,
// with more first trees in a row than are kept, chains down a column (one
// follower's evaluation reaching the next of the same first tree),
// references wrapping round the sheet's edge and followers along a row.
TEST(RecalcStoredResults, FollowersGiveWhatTheirOwnFormulasGive) {
    const auto put_row = [](Workbook& wb, std::uint32_t row, std::uint32_t last_col, std::string_view text) {
        put_shared_line(wb, CellRef{row, 0}, last_col, text, true);
    };
    const std::vector<CachedBook> cases = {
        {"five shared columns side by side, each reading the one before",
         [&](Workbook& wb) {
             put_row_numbers(wb);
             put_shared(wb, 1, 0, kBookRows - 2, "=A1*2");
             put_shared(wb, 2, 0, kBookRows - 2, "=B1+1");
             put_shared(wb, 3, 0, kBookRows - 2, "=C1+A2");
             put_shared(wb, 4, 0, kBookRows - 2, "=D1*B1");
             put_shared(wb, 5, 0, kBookRows - 2, "=E1-C1");
             put_row(wb, kBookRows - 1, 5, "=SUM(A$1:A1)");
         }},
        {"a chain down a column read from its top, and a running total",
         [](Workbook& wb) {
             put_row_numbers(wb);
             put_shared(wb, 1, 0, kBookRows - 2, "=B2+A1");
             put_shared(wb, 2, 0, kBookRows - 1, "=SUM(B$1:B1)+$A$3");
             put_shared(wb, 3, 0, kBookRows - 1, "=IF(C1>100,D2,A1)");
         }},
        {"references wrapping round the sheet's edge, down a column and along a row",
         [&](Workbook& wb) {
             put_row_numbers(wb);
             put_shared(wb, 1, 0, kBookRows - 2, "=A1048576+1");
             put_shared(wb, 2, 0, kBookRows - 2, "=B1+C1048576");
             put_row(wb, kBookRows - 1, 5, "=XFD40+1");
         }},
    };
    for (const CachedBook& c : cases) {
        SCOPED_TRACE(c.name);
        test::Book shared;
        c.build(shared.wb);
        test::Book typed;
        typed.wb = new_workbook();
        shared.wb.sheet(0).cells.for_each([&](std::uint32_t r, std::uint32_t col, const Cell& cell) {
            const std::string input = cell.formula ? "=" + cell.formula->text() : test::show(cell.value);
            test::put(typed.wb, cell_ref_to_a1(CellRef{r, col}), input);
        });
        shared.full();
        typed.full();
        EXPECT_EQ(book_snapshot(shared), book_snapshot(typed));
        shared.edit("A2", "-7");
        typed.edit("A2", "-7");
        EXPECT_EQ(book_snapshot(shared), book_snapshot(typed));
    }
}

// A formula calling a function the engine does not know (a macro function
// of an .xlsm) keeps the value the file stored: a full recalculation knows
// of no changed input, and readers compute from that value. It runs again,
// and shows #NAME?, only when what it reads changes; edits elsewhere leave
// it alone.
TEST(RecalcStoredResults, UnknownFunctionsKeepTheirStoredValuesUntilTheirInputsChange) {
    test::Book b;
    b.type("A1", "5");
    test::put(b.wb, "B1", "=MYMACRO(A1)", Value::number(42));
    test::put(b.wb, "C1", "=B1*2", Value::number(0));
    test::put(b.wb, "D1", "=IFERROR(MYMACRO(A1),-1)+1", Value::text("cached"));
    test::put(b.wb, "E1", "=UNKNOWNFN()", Value());
    b.full();
    EXPECT_EQ(b.shows({"B1", "C1", "D1", "E1"}), "42 84 \"cached\" 0");  // no stored value: as empty, 0
    b.full();
    EXPECT_EQ(b.shows({"B1", "C1", "D1"}), "42 84 \"cached\"");
    b.edit("F1", "7");  // not read by them
    EXPECT_EQ(b.shows({"B1", "C1", "D1"}), "42 84 \"cached\"");
    b.edit("A1", "6");  // their input
    EXPECT_EQ(b.shows({"B1", "C1", "D1"}), "#NAME? #NAME? 0");
    // A call of a LAMBDA held by a defined name is no unknown function.
    b.wb.names.push_back(DefinedName{"MYMACRO", std::nullopt, "=LAMBDA(x,x*10)", "", false});
    b.full();
    EXPECT_EQ(b.shows({"B1", "C1", "D1"}), "60 120 61");
}

}  // namespace
}  // namespace kg::sheet
