// Recalculation: full and from changed cells, the calculation mode, cycles
// (plain and iterative), spills and their conflicts, volatile cells and what
// reaches a formula through names, INDIRECT and OFFSET.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/calc/tests/recalc_support.h"
#include "components/core/profile_switch.h"

namespace kg::sheet {
namespace {

using test::Book;
using test::key;
using test::put;

// Profiling on or off for one scope, standard error captured.
struct ProfileCapture {
    explicit ProfileCapture(bool on) {
        set_sheet_profiling(on);
        testing::internal::CaptureStderr();
    }
    std::string finish() {
        std::string out = testing::internal::GetCapturedStderr();
        set_sheet_profiling(false);
        return out;
    }
};

TEST(RecalcCells, EditsReachEveryDependentAndOnlyThem) {
    Book b;
    b.type("A1", "2");
    b.type("B1", "=A1*10");
    b.type("C1", "=SUM(B1:B3)+A1");
    b.type("D1", "=A1");  // an empty cell read as a result stores 0 ...
    b.type("E1", "=Z9");
    b.full();
    EXPECT_EQ(b.shows({"B1", "C1", "D1", "E1"}), "20 22 2 0");
    b.edit("B2", "5");
    EXPECT_EQ(b.show("C1"), "27");
    b.edit("A1", "3");
    EXPECT_EQ(b.shows({"B1", "C1", "D1"}), "30 38 3");
    b.edit("A1", "");
    EXPECT_EQ(b.shows({"B1", "C1", "D1"}), "0 5 0");
    EXPECT_EQ(b.engine.last_formula_count, 3u);  // B1, C1, D1
}

// A pass finds its formula cells by row when they fill a block of one
// sheet, and through a map otherwise: a wide row (its columns searched),
// rows far apart and a pass over two sheets, each read against the order
// of the pass so that cells are found while others are in progress.
TEST(RecalcCells, FormulasAreFoundInWideSparseAndTwoSheetPasses) {
    Book wide;
    wide.type("A1", "1");
    for (char c = 'B'; c < 'Z'; ++c) wide.type(std::string(1, c) + "1", std::string("=") + static_cast<char>(c + 1) + "1+1");
    wide.type("Z1", "=A1");
    wide.type("B2", "=Y1*2");
    wide.full();
    EXPECT_EQ(wide.shows({"B1", "M1", "Y1", "Z1", "B2"}), "25 14 2 1 4");
    wide.edit("A1", "10");
    EXPECT_EQ(wide.shows({"B1", "M1", "Y1", "Z1", "B2"}), "34 23 11 10 22");

    Book sparse;
    sparse.type("A1", "1");
    sparse.type("B2", "=A100000+1");
    sparse.type("A100000", "=A1*2");
    sparse.full();
    sparse.edit("A1", "5");
    EXPECT_EQ(sparse.shows({"B2", "A100000"}), "11 10");

    Book two;
    two.wb.push_sheet(new_sheet("Sheet2"));
    two.type("A1", "1");
    two.type("B1", "=Sheet2!A1*2");
    two.type("A1", "=Sheet1!A1+1", 1);
    two.full();
    two.edit("A1", "4");
    EXPECT_EQ(two.show("B1") + " " + two.show("A1", 1), "10 5");
}

TEST(RecalcCells, ManualModeRecalculatesOnlyTheEditedCells) {
    Book b;
    b.wb.calc.mode = CalcMode::Manual;
    b.type("A1", "1");
    b.type("B1", "=A1+1");
    b.full();
    b.edit("A1", "5");
    EXPECT_EQ(b.show("B1"), "2");
    b.edit("C1", "=A1*3");
    EXPECT_EQ(b.shows({"B1", "C1"}), "2 15");
    b.full();
    EXPECT_EQ(b.show("B1"), "6");
}

TEST(RecalcCells, AFormulaThatDoesNotParseShowsName) {
    Book b;
    b.type("A1", "=1+");
    b.full();
    EXPECT_EQ(b.show("A1"), "#NAME?");
    b.edit("A1", "=1+");
    EXPECT_EQ(b.show("A1"), "#NAME?");
}

// A file may carry a formula that does not parse beside a saved value: the
// value is never taken for its result, and its readers compute from #NAME?.
// A LAMBDA name spelled like a worksheet function takes its calls also in the
// direct steps of the recalculation (MOD, SUM of a reference, VLOOKUP).
TEST(RecalcFull, LambdaNamesSpelledLikeFunctionsTakeTheirCalls) {
    test::Book b;
    b.wb.names.push_back(DefinedName{"Mod", std::nullopt, "=LAMBDA(a,b,a+b)", "", false});
    b.wb.names.push_back(DefinedName{"Sum", std::nullopt, "=LAMBDA(r,ROWS(r))", "", false});
    b.type("A1", "=MOD(5,3)");
    b.type("A2", "=SUM(C1:C4)");
    b.full();
    EXPECT_EQ(b.shows({"A1", "A2"}), "8 4");
}

TEST(RecalcFull, FormulasThatDoNotParseNeverKeepTheirSavedValues) {
    const std::string too_deep = std::string(300, '(') + "1" + std::string(300, ')');
    for (const std::string& text : {std::string("SUM(((("), std::string("1+"), too_deep}) {
        Book b;
        put(b.wb, "A1", "=1", Value::number(42));
        Formula unparsed;
        unparsed.set_text(text);
        const SharedFormula formula = make_formula(std::move(unparsed));
        b.wb.sheet_mut(0)->cells.get_mut(0, 0)->formula = formula;
        b.type("B1", "=A1*2");
        b.type("C1", "=IFERROR(A1,7)");
        ASSERT_EQ(formula->ast_shared(), nullptr) << text;
        b.full();
        EXPECT_EQ(b.shows({"A1", "B1", "C1"}), "#NAME? #NAME? 7") << text;
    }
}

TEST(RecalcCycles, BothCellsShowCircAndTheFirstIsReported) {
    Book b;
    b.type("A1", "=B1+1");
    b.type("B1", "=A1+1");
    b.type("C1", "=A1*2");
    b.full();
    EXPECT_EQ(b.shows({"A1", "B1", "C1"}), "#CIRC! #CIRC! #CIRC!");
    ASSERT_EQ(b.engine.circular_cells, std::vector<CellKey>{key("A1")});
    EXPECT_EQ(circular_reference_status(b.engine, b.wb), "Circular References: Sheet1!A1");
    b.edit("B1", "4");
    EXPECT_EQ(b.shows({"A1", "C1"}), "5 10");
    EXPECT_TRUE(b.engine.circular_cells.empty());
}

TEST(RecalcCycles, IterationRunsUntilTheLimitWhenValuesNeverSettle) {
    Book b;
    b.wb.calc.iterative = true;
    b.wb.calc.max_iterations = 100;
    b.wb.calc.max_change = 0.001;
    b.type("A1", "=B1+1");
    b.type("B1", "=A1+1");
    ProfileCapture profile(true);
    b.full();
    const std::string lines = profile.finish();
    EXPECT_NE(lines.find("  iterative calculation: 100 passes over 2 formulas\n"), std::string::npos) << lines;
    // Each round evaluates A1, which reaches B1, which reads A1's last value.
    EXPECT_EQ(b.shows({"A1", "B1"}), "200 199");
    EXPECT_TRUE(b.engine.circular_cells.empty());
}

// The rounds' work is bounded, not only their count: a cycle over a large
// area under a huge iteration limit stops once the step budget is spent.
TEST(RecalcCycles, IterationStopsWhenItsWorkBudgetIsSpent) {
    Book b;
    b.wb.calc.iterative = true;
    b.wb.calc.max_iterations = 4'000'000'000u;
    b.wb.calc.max_change = 0;
    b.engine.iteration_step_budget = 200'000;
    b.type("A1", "=A1+SUMPRODUCT(ROW(C1:C1000))");
    ProfileCapture profile(true);
    b.full();
    const std::string lines = profile.finish();
    // About 1,000 steps a round: the budget allows some 200 rounds, not 4e9.
    const double a1 = cell_value_at(b.wb.sheet(0), 0, 0).as_number();
    const double rounds = a1 / 500500.0;
    EXPECT_GE(rounds, 20.0) << lines;
    EXPECT_LE(rounds, 201.0) << lines;
}

TEST(RecalcCycles, IterationStopsWhenTheChangeIsSmall) {
    Book b;
    b.wb.calc.iterative = true;
    b.type("A1", "=B1/2+1");  // converges to 2
    b.type("B1", "=A1");
    b.full();
    const double a1 = cell_value_at(b.wb.sheet(0), 0, 0).as_number();
    EXPECT_NEAR(a1, 2.0, 0.002);
    EXPECT_LT(a1, 2.0);
}

TEST(RecalcProfile, LinesOnlyWhileTheVariableIsSet) {
    Book b;
    b.type("A1", "1");
    b.type("B1", "=A1+1");
    b.full();
    {
        ProfileCapture profile(false);
        b.edit("A1", "2");
        EXPECT_EQ(profile.finish(), "");
    }
    ProfileCapture profile(true);
    b.edit("A1", "3");
    const std::string lines = profile.finish();
    EXPECT_NE(lines.find("  eval 1 formulas "), std::string::npos) << lines;
    EXPECT_NE(lines.find("  write-back "), std::string::npos) << lines;
    EXPECT_NE(lines.find("recalc: 1 seeds, closure 1 cells "), std::string::npos) << lines;
    EXPECT_NE(lines.find(" ms, run "), std::string::npos) << lines;
}

TEST(RecalcVolatile, IndirectAndOffsetFollowEveryEdit) {
    Book b;
    b.type("A1", "1");
    b.type("A2", "2");
    b.type("A3", "3");
    b.type("B1", "=INDIRECT(\"A\"&A1)");
    b.type("B2", "=SUM(OFFSET(A1,1,0,2,1))");
    b.type("B3", "=B1*100");
    b.full();
    EXPECT_EQ(b.shows({"B1", "B2", "B3"}), "1 5 100");
    b.edit("A3", "30");  // no graph edge leads from A3 to B2
    EXPECT_EQ(b.shows({"B1", "B2", "B3"}), "1 32 100");
    b.edit("A1", "3");
    EXPECT_EQ(b.shows({"B1", "B3"}), "30 3000");
    b.edit("Z99", "0");  // an unrelated edit still runs the volatile cells
    EXPECT_EQ(b.engine.last_formula_count, 3u);
}

TEST(RecalcVolatile, NamesAndLambdasCarryEdits) {
    Book b;
    b.wb.names.push_back(DefinedName{"Rate", std::nullopt, "=Sheet1!$A$1*2", "", false});
    b.wb.names.push_back(DefinedName{"Twice", std::nullopt, "=LAMBDA(x,x*Rate)", "", false});
    b.type("A1", "5");
    b.type("B1", "=Rate+1");
    b.type("C1", "=Twice(3)");
    b.type("D1", "=LET(r,Rate,r*B1)");
    b.full();
    EXPECT_EQ(b.shows({"B1", "C1", "D1"}), "11 30 110");
    b.edit("A1", "1");
    EXPECT_EQ(b.shows({"B1", "C1", "D1"}), "3 6 6");
}

TEST(RecalcSpills, AnArraySpillsIsBlockedAndComesBack) {
    Book b;
    b.type("A1", "={1;2;3}");
    b.type("C1", "=SUM(A1#)");
    b.type("D1", "=A3*10");
    b.full();
    EXPECT_EQ(b.shows({"A1", "A2", "A3", "C1", "D1"}), "1 2 3 6 30");
    EXPECT_EQ(b.wb.sheet(0).spill_anchors.at(CellRef{0, 0}), *parse_range_ref("A1:A3"));
    b.edit("A3", "x");
    EXPECT_EQ(b.shows({"A1", "A2", "A3", "C1"}), "#SPILL! <empty> \"x\" #REF!");
    EXPECT_TRUE(b.wb.sheet(0).spilled.empty());
    b.edit("A3", "");
    EXPECT_EQ(b.shows({"A1", "A2", "A3", "C1", "D1"}), "1 2 3 6 30");
    b.edit("A1", "={7;8}");
    EXPECT_EQ(b.shows({"A1", "A2", "A3", "C1", "D1"}), "7 8 <empty> 15 0");
}

TEST(RecalcSpills, ConflictsGiveSpill) {
    struct Case {
        const char* name;
        void (*setup)(Book&);
        const char* cell;
        const char* formula;
    } cases[] = {
        {"past the last row", [](Book&) {}, "A1048576", "={1;2}"},
        {"past the last column", [](Book&) {}, "XFD1", "={1,2}"},
        {"over a merge", [](Book& b) { b.wb.sheet_mut(0)->merges.push_back(*parse_range_ref("B2:C3")); }, "A2",
         "={1,2}"},
        {"anchor in a table",
         [](Book& b) {
             Table t;
             t.name = "T";
             t.range = *parse_range_ref("A1:A4");
             t.columns.emplace_back().name = "x";
             b.wb.sheet_mut(0)->tables.push_back(t);
         },
         "A2", "={1,2}"},
        {"over a value", [](Book& b) { b.type("B1", "0"); }, "A1", "={1,2}"},
    };
    for (const Case& c : cases) {
        Book b;
        c.setup(b);
        b.type(c.cell, c.formula);
        b.full();
        EXPECT_EQ(b.show(c.cell), "#SPILL!") << c.name;
    }
    // Formatting alone does not block.
    Book b;
    set_cell_style_at(*b.wb.sheet_mut(0), 0, 1, 3);
    b.type("A1", "={1,2}");
    b.full();
    EXPECT_EQ(b.shows({"A1", "B1"}), "1 2");
}

// A #SPILL! formula up to 64 rows and columns above and left of a changed
// cell is tried again, whether a few cells changed (each looks at its
// corner) or many (the sheet's #SPILL! formulas listed once). Each formula
// was blocked by the cell below it, emptied without a recalculation; the
// changed cells (CW101 and down) hold values, so only that rule looks at the
// formula again.
TEST(RecalcSpills, SpillErrorsNearAChangedCellAreTriedAgain) {
    struct Case {
        const char* formula;
        const char* below;
        bool tried;
    };
    const Case cases[] = {
        {"AK37", "AK38", true},    // 64 up, 64 left
        {"AK101", "AK102", true},  // 64 left
        {"CW37", "CW38", true},    // 64 up
        {"CW36", "CW37", false},   // 65 up
        {"AJ101", "AJ102", false}, // 65 left
    };
    for (const std::uint32_t changed_count : {1u, 300u}) {
        for (const Case& c : cases) {
            Book b;
            b.type(c.formula, "=SEQUENCE(2)");
            b.type(c.below, "5");
            b.full();
            ASSERT_EQ(b.show(c.formula), "#SPILL!") << c.formula;
            b.clear(c.below);
            std::vector<CellKey> changed;
            for (std::uint32_t i = 0; i < changed_count; ++i) {
                const std::string cell = "CW" + std::to_string(101 + i);
                b.type(cell, "7");
                changed.push_back(key(cell));
            }
            recalc_cells(b.engine, b.wb, changed);
            EXPECT_EQ(b.shows({c.formula, c.below}), c.tried ? "1 2" : "#SPILL! <empty>")
                << c.formula << " after " << changed_count << " changed cells";
        }
    }
}

TEST(RecalcSpills, TheFirstAnchorInCellOrderWins) {
    Book b;
    b.type("B1", "={1;2;3}");
    b.type("A2", "={4,5,6}");
    b.full();
    EXPECT_EQ(b.shows({"B1", "B2", "B3", "A2", "C2"}), "1 2 3 #SPILL! <empty>");
}

TEST(RecalcSpills, ArrayFormulasAreShapedToTheirRange) {
    struct Case {
        const char* formula;
        const char* range;
        std::vector<std::string_view> cells;
        const char* expected;
    } cases[] = {
        {"=5", "A1:B2", {"A1", "B1", "A2", "B2"}, "5 5 5 5"},
        {"={1,2,3;4,5,6;7,8,9}", "A1:B2", {"A1", "B1", "A2", "B2"}, "1 2 4 5"},
        {"={1,2,3}", "A1:B2", {"A1", "B1", "A2", "B2"}, "1 2 1 2"},
        {"={1;2;3}", "A1:C1", {"A1", "B1", "C1"}, "1 1 1"},
        {"={1;2}", "A1:A3", {"A1", "A2", "A3"}, "1 2 #N/A"},
    };
    for (const Case& c : cases) {
        Book b;
        Formula f = parse_formula_input(c.formula);
        f.array = *parse_range_ref(c.range);
        set_cell_at(*b.wb.sheet_mut(0), 0, 0, cell_from_formula(std::move(f)));
        b.full();
        EXPECT_EQ(b.shows(c.cells), c.expected) << c.formula << " in " << c.range;
    }
}

TEST(RecalcSpills, EmptyElementsBecomeZero) {
    Book b;
    b.type("A1", "=IF({TRUE,FALSE},Z1,1)");
    b.type("A2", "={1,2}");  // a 1 x 1 array stores its element and spills nothing
    b.type("D1", "=INDEX({7},1,1)");
    b.full();
    EXPECT_EQ(b.shows({"A1", "B1", "D1"}), "0 1 7");
    EXPECT_EQ(b.wb.sheet(0).spill_anchors.size(), 2u);
}

TEST(RecalcWriteBack, UnchangedResultsKeepSharedBands) {
    Book b;
    for (int r = 1; r <= 300; ++r) {
        b.type("A" + std::to_string(r), std::to_string(r));
        b.type("B" + std::to_string(r), "=A" + std::to_string(r) + "*2");
    }
    b.type("C1", "=SUM(B1:B300)");
    b.full();
    // Typing the same value: no result changes, so after the recalculation
    // every band is still the one the copy taken before it holds.
    b.type("A7", "7");
    Workbook before = b.wb;
    recalc_cells(b.engine, b.wb, {key("A7")});
    EXPECT_EQ(b.wb.sheet(0).cells.shared_band_count(before.sheet(0).cells), b.wb.sheet(0).cells.band_count());
    b.type("A7", "8");
    before = b.wb;
    recalc_cells(b.engine, b.wb, {key("A7")});
    EXPECT_EQ(b.show("C1"), "90302");
    EXPECT_EQ(b.wb.sheet(0).cells.shared_band_count(before.sheet(0).cells), b.wb.sheet(0).cells.band_count() - 1);
}

namespace whole_lines {

// Whole columns (and rows) of two sheets whose cells end at different rows
// (and columns): Sheet1 holds A1:A5 = 1..5, Data holds Z1:Z2 = 1, 2. Areas
// of one size on the grid are one size wherever each sheet's cells end, as
// in Excel; the blanks past the cells count where a criterion takes blanks.
struct Case {
    const char* formula;
    const char* want;
};
constexpr Case kCases[] = {
    {"=COUNTIFS(Z:Z,\">0\",Sheet1!A:A,\">0\")", "2"},
    {"=SUMPRODUCT((Z:Z>0)*(Sheet1!A:A>0))", "2"},
    {"=SUMPRODUCT(Z:Z,Sheet1!A:A)", "5"},
    {"=SUM(Z:Z*Sheet1!A:A)", "5"},
    {"=SUMIF(Z:Z,\">0\",Sheet1!A:A)", "3"},
    {"=SUMIFS(Sheet1!A:A,Z:Z,\">0\")", "3"},
    {"=COUNTIFS(Z:Z,\"\",Sheet1!A:A,\"\")", "1048571"},
    {"=COUNTIFS(Sheet1!A:A,\">2\",Z:Z,\"\")", "3"},
    {"=AVERAGEIFS(Sheet1!A:A,Z:Z,\"\")", "4"},
    {"=MAXIFS(Sheet1!A:A,Z:Z,\"\")", "5"},
    {"=SUMPRODUCT((Sheet1!A:A>2)*(Z:Z=\"\"))", "3"},
    {"=COUNTIFS(Sheet1!1:1,\">0\",2:2,\"\")", "1"},
    // Blanks past the cells counted through operators, and areas of one size
    // that start on different rows.
    {"=SUMPRODUCT(--(Sheet1!A:A=\"\"))", "1048571"},
    {"=SUMPRODUCT(--(Z:Z=\"\"))", "1048574"},
    {"=SUMPRODUCT((Z1:Z1048575>0)*(Sheet1!A2:A1048576>0))", "2"},
    {"=COUNTIFS(Z2:Z1048576,\"\",Sheet1!A1:A1048575,\">0\")", "4"},
};

test::Book book() {
    test::Book b;
    b.wb.push_sheet(new_sheet("Data"));
    for (int r = 1; r <= 5; ++r) b.type("A" + std::to_string(r), std::to_string(r));
    b.type("Z1", "1", 1);
    b.type("Z2", "2", 1);
    return b;
}

}  // namespace whole_lines

// One answer whichever road computes it: the evaluator alone, a full
// recalculation, and the recalculation after the formula is entered. The
// formula cell widens its own sheet's cells on the last two roads only.
TEST(RecalcFull, WholeColumnsOfDifferentSheetsLineUpOnEveryRoad) {
    using whole_lines::kCases;
    const test::Book plain = whole_lines::book();
    for (const auto& c : kCases) EXPECT_EQ(test::eval_text(plain.wb, c.formula, "B10", 1), c.want) << c.formula;

    test::Book full = whole_lines::book();
    test::Book entered = whole_lines::book();
    for (std::size_t i = 0; i < std::size(kCases); ++i) full.type("B" + std::to_string(10 + i), kCases[i].formula, 1);
    full.full();
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const std::string cell = "B" + std::to_string(10 + i);
        entered.edit(cell, kCases[i].formula, 1);
        EXPECT_EQ(full.show(cell, 1), kCases[i].want) << "full: " << kCases[i].formula;
        EXPECT_EQ(entered.show(cell, 1), kCases[i].want) << "entered: " << kCases[i].formula;
    }
}

}  // namespace
}  // namespace kg::sheet
