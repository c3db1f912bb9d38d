// Formula auditing: the spot cases, and a sweep over a generated workbook of
// 10,000 formulas whose precedents, dependents and evaluated results must
// agree with what the generator wrote.
#include <gtest/gtest.h>

#include <map>

#include "components/engine/cmd/formulas/tests/formulas_support.h"
#include "components/engine/cmd/support/cells/cell_value_json.h"

namespace kg::sheet::formulastest {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using formulastest::book;
using formulastest::ok_json;
using formulastest::select;
using formulastest::type;

// Pins the order of the steps: the innermost part comes first and the whole formula last. Plain
// literals such as the 2 get no step of their own.
TEST(FormulaAuditing, EvaluateFormulaSteps) {
    Engine engine = engine_with_new_book();
    for (const char* a1 : {"A1", "A2", "A3"}) type(engine, a1, "2");
    type(engine, "B1", "=SUM(A1:A3)*2");
    select(engine, "B1", "B1");
    // The three 2s appear as a column, one inner array per row, then 6, then 6*2 = 12. The j
    // delimiter is needed because the text contains a bracket followed by a quote, which would end
    // a plain raw string.
    EXPECT_EQ(ok_json(run(engine, "formulas.evaluateFormula")), kg::Json::parse(R"j({
        "formula":"=SUM(A1:A3)*2","result":12,
        "steps":[{"expression":"A1:A3","value":[[2],[2],[2]]},{"expression":"SUM(A1:A3)","value":6},
                 {"expression":"SUM(A1:A3)*2","value":12}]})j"));
    // Extra equals signs are reduced to one in the reply. The product comes first, 2*3 = 6, then
    // 1+6 = 7.
    EXPECT_EQ(ok_json(run(engine, "formulas.evaluateFormula", R"({"formula":"==1+2*3"})")), kg::Json::parse(R"({
        "formula":"=1+2*3","result":7,
        "steps":[{"expression":"2*3","value":6},{"expression":"1+2*3","value":7}]})"));
    // A bare constant has nothing to work out, so the step list is empty instead of holding the
    // constant.
    EXPECT_EQ(ok_json(run(engine, "formulas.evaluateFormula", R"({"formula":"5"})"))["steps"], kg::Json::array());
    EXPECT_EQ(error_text(run(engine, "formulas.evaluateFormula", R"({"cell":"C1"})")), "The cell has no formula.");
    EXPECT_FALSE(run(engine, "formulas.evaluateFormula", R"({"formula":"SUM("})").ok());

    // An error value is a successful result carrying the error text. The command itself doesn't
    // fail.
    EXPECT_EQ(ok_json(run(engine, "formulas.evaluate", R"({"formula":"=1/0"})")), kg::Json::parse(R"({"error":"#DIV/0!"})"));
    // The cell argument sets where the formula is evaluated from, so ROW() at C4 gives 4, counted
    // from one.
    EXPECT_EQ(ok_json(run(engine, "formulas.evaluate", R"j({"formula":"=ROW()","cell":"Sheet1!C4"})j")), kg::Json(4));
    // A bad address is blamed on the parameter `cell`, while the missing formula below is blamed
    // on the command.
    EXPECT_EQ(error_text(run(engine, "formulas.evaluate", R"({"formula":"1","cell":"Sheet9!A1"})")),
              "invalid parameters for `cell`: no sheet named `Sheet9`");
    EXPECT_EQ(error_text(run(engine, "formulas.evaluate")), "invalid parameters for `formulas.evaluate`: missing `formula`");
}

TEST(FormulaAuditing, TracesErrorsAndShowFormulas) {
    Engine engine = engine_with_new_book();
    // Reads A1 twice, yet the trace below must list C1 once.
    type(engine, "C1", "=A1+A1");
    type(engine, "C2", "=SUM(A1:A5)");
    EXPECT_EQ(ok_json(run(engine, "formulas.traceDependents", R"({"cell":"A1"})")),
              kg::Json::parse(R"([{"cell":"C1","sheet":"Sheet1"},{"cell":"C2","sheet":"Sheet1"}])"));
    // The precedent comes back as the range that was written, not as five single cells.
    EXPECT_EQ(ok_json(run(engine, "formulas.tracePrecedents", R"({"cell":"C2"})")),
              kg::Json::parse(R"([{"range":"A1:A5","sheet":"Sheet1"}])"));
    // A cell without a formula gives an empty list, not an error.
    EXPECT_EQ(ok_json(run(engine, "formulas.tracePrecedents", R"({"cell":"A1"})")), kg::Json::array());

    EXPECT_EQ(ok_json(run(engine, "formulas.errorChecking")), kg::Json::parse(R"({"circular":[],"errors":[]})"));
    // A typed error is a constant, so its entry has a null formula, unlike the computed error in
    // D2.
    type(engine, "D1", "#N/A");
    type(engine, "D2", "=1/0");
    type(engine, "E1", "=E2");
    type(engine, "E2", "=E1");
    // Expected order is D1, E1, D2: all of row 1 comes before row 2, although D2 is in an earlier
    // column than E1. The cell of the cycle is listed among the errors as well.
    const kg::Json checked = ok_json(run(engine, "formulas.errorChecking"));
    EXPECT_EQ(checked["errors"][0], kg::Json::parse(R"({"cell":"D1","error":"#N/A","formula":null,"sheet":"Sheet1"})"));
    EXPECT_EQ(checked["errors"][1]["cell"], "E1");  // row by row
    EXPECT_EQ(checked["errors"][2], kg::Json::parse(R"({"cell":"D2","error":"#DIV/0!","formula":"=1/0","sheet":"Sheet1"})"));
    EXPECT_FALSE(checked["circular"].empty());

    // Without an argument each call flips the setting, on and then off. An explicit value sets it,
    // so asking for off twice stays off.
    EXPECT_EQ(ok_json(run(engine, "formulas.showFormulas")), kg::Json::parse(R"({"on":true})"));
    EXPECT_TRUE(book(engine).sheet(0).show_formulas);
    EXPECT_EQ(ok_json(run(engine, "formulas.showFormulas")), kg::Json::parse(R"({"on":false})"));
    EXPECT_EQ(ok_json(run(engine, "formulas.showFormulas", R"({"on":false})")), kg::Json::parse(R"({"on":false})"));
    EXPECT_EQ(ok_json(run(engine, "formulas.removeArrows")), kg::Json(nullptr));
}

// Two cycles, A1 <-> B1 and D1 on itself, found by a whole calculation. An
// edit that breaks one takes it off the list (the error check and the status
// bar stop naming it) and leaves the other listed; an edit that reaches no
// cycle leaves both.
TEST(FormulaAuditing, CycleListFollowsTheEditsOfItsCells) {
    // One command to run against the prepared workbook: its id and its arguments as JSON text.
    struct Step {
        const char* id;
        const char* args;
    };
    struct Case {
        const char* what;
        bool manual;
        std::vector<Step> steps;
        // The exact list expected after the steps, in order, since the status text names its first
        // entry. In the retyped case A1 moves behind D1: the edit takes its cycle off the list and
        // the cycle found again goes to the end.
        std::vector<std::string> circular;
    };
    const auto set = [](const char* args) { return Step{"cell.set", args}; };
    const Case cases[] = {
        {"a constant over the cycle's first cell", false, {set(R"({"cell":"A1","input":"5"})")}, {"Sheet1!D1"}},
        {"a constant over its other cell", false, {set(R"({"cell":"B1","input":"7"})")}, {"Sheet1!D1"}},
        {"the self-reference cleared", false, {set(R"({"cell":"D1","input":""})")}, {"Sheet1!A1"}},
        {"both broken", false, {set(R"({"cell":"A1","input":"5"})"), set(R"({"cell":"D1","input":"6"})")}, {}},
        {"cleared with the command", false, {{"edit.clearContents", R"({"range":"A1:D1"})"}}, {}},
        {"a cycle cell read from outside", false, {set(R"({"cell":"F1","input":"=D1*2"})")}, {"Sheet1!A1", "Sheet1!D1"}},
        {"a cycle typed again", false, {set(R"({"cell":"B1","input":"=A1"})")}, {"Sheet1!D1", "Sheet1!A1"}},
        {"manual calculation", true, {set(R"({"cell":"A1","input":"5"})")}, {"Sheet1!D1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so the edits of one can't change the list another starts
        // from.
        Engine engine = engine_with_new_book();
        // A1 and B1 read each other and are listed through A1 alone. D1 reads itself.
        type(engine, "A1", "=B1+1");
        type(engine, "B1", "=A1+1");
        type(engine, "D1", "=D1");
        if (c.manual) {
            // Switched before the calculation, so the edit that follows runs in manual mode and
            // must still shorten the list without a second calculateNow.
            ASSERT_TRUE(run(engine, "formulas.calculationOptions", R"({"mode":"manual"})").ok());
        }
        ASSERT_TRUE(run(engine, "formulas.calculateNow").ok());
        // The common starting point. An assertion, because the later comparison means nothing if
        // both cycles weren't found first.
        ASSERT_EQ(ok_json(run(engine, "formulas.errorChecking"))["circular"], kg::Json::parse(R"(["Sheet1!A1","Sheet1!D1"])"));
        for (const Step& step : c.steps) {
            const CmdResult done = run(engine, step.id, step.args);
            ASSERT_TRUE(done.ok()) << step.id << " " << step.args << ": " << error_text(done);
        }
        EXPECT_EQ(ok_json(run(engine, "formulas.errorChecking"))["circular"], kg::Json(c.circular));
        const OpenWorkbook& doc = *engine.active_document();
        // The status text names only the first cycle, and is empty when none is left.
        EXPECT_EQ(circular_reference_status(doc.calc, *doc.workbook),
                  c.circular.empty() ? std::string() : "Circular References: " + c.circular.front());
    }
}

TEST(FormulaAuditing, WatchWindowListIsKeptOutOfTheUndoHistory) {
    Engine engine = engine_with_new_book();
    type(engine, "B5", "=2+3");
    // The value is the displayed text "5", not the number 5.
    EXPECT_EQ(ok_json(run(engine, "formulas.watchWindow", R"({"add":"Sheet1!B5"})")),
              kg::Json::parse(R"([{"cell":"Sheet1!B5","formula":"=2+3","value":"5"}])"));
    ASSERT_TRUE(run(engine, "formulas.watchWindow", R"({"add":"Sheet1!B5"})").ok());  // listed once
    // A sheet that doesn't exist is accepted, and the list below shows how such an entry reads.
    ASSERT_TRUE(run(engine, "formulas.watchWindow", R"({"add":"Gone!B5"})").ok());
    ASSERT_TRUE(run(engine, "formulas.watchWindow", R"({"add":"Sheet1!C3:D4"})").ok());
    // Gives A1 a recognisable text, so the list below shows which entry takes its value from
    // there.
    type(engine, "A1", "hello");
    // Pins two fallbacks: the entry on the missing sheet shows the formula and value of B5 on
    // Sheet1, and the entry for a range shows A1, hence "hello". B5 appears once although it was
    // added twice.
    EXPECT_EQ(ok_json(run(engine, "formulas.watchWindow")), kg::Json::parse(R"([
        {"cell":"Sheet1!B5","formula":"=2+3","value":"5"},
        {"cell":"Gone!B5","formula":"=2+3","value":"5"},
        {"cell":"Sheet1!C3:D4","formula":null,"value":"hello"}])"));
    // There were two typed edits, B5 and A1, and two undos take back exactly those. Had the watch
    // additions been recorded, the undos would have removed watches instead and the count below
    // would differ.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(ok_json(run(engine, "formulas.watchWindow", R"({"remove":"Gone!B5"})")).size(), 2u);
    // The list is stored as a JSON array inside a formula string, where each quote is doubled. It
    // sits in the last defined name of the workbook.
    EXPECT_EQ(book(engine).names.back().formula, R"("[""Sheet1!B5"",""Sheet1!C3:D4""]")");
}

// The last watch removed (or a removal of what is not watched) leaves the
// book without the store: a book whose watch was added and removed saves
// as it was, with no hidden name it did not hold.
TEST(FormulaAuditing, WatchWindowEmptiedLeavesNoStore) {
    Engine engine = engine_with_new_book();
    // Removing from a list that was never made succeeds and must not create the store on the way.
    ASSERT_TRUE(run(engine, "formulas.watchWindow", R"({"remove":"Sheet1!A1"})").ok());
    EXPECT_TRUE(book(engine).names.empty());
    ASSERT_TRUE(run(engine, "formulas.watchWindow", R"({"add":"Sheet1!A1"})").ok());
    // The first watch adds exactly one defined name, so the check after the removal shows that
    // this name went away.
    ASSERT_EQ(book(engine).names.size(), 1u);
    ASSERT_TRUE(run(engine, "formulas.watchWindow", R"({"remove":"Sheet1!A1"})").ok());
    EXPECT_TRUE(book(engine).names.empty());
    EXPECT_EQ(ok_json(run(engine, "formulas.watchWindow")), kg::Json::array());
}

// ---- the sweep

struct GeneratedBook {
    Workbook workbook;
    // The pair holds a sheet index, 0 for Sheet1 and 1 for Data, and a range. The order of the
    // map, row and then column, is also the order in which dependents are expected.
    std::map<CellRef, std::vector<std::pair<std::uint32_t, RangeRef>>> refs;  // formula cell on Sheet1 -> what it reads
};

// Data in A1:J200 of Sheet1 and A1:A50 of Data; 10,000 formulas in L1:U1000
// of Sheet1, each a SUM of up to three distinct references: a data cell, a
// narrow data range, a range wider than the graph's column index takes, a
// cell of Data, or an earlier formula cell.
GeneratedBook generated_book() {
    GeneratedBook g{new_workbook(), {}};
    Workbook& wb = g.workbook;
    Sheet data_sheet = new_sheet("Data");
    for (std::uint32_t r = 0; r < 50; ++r) data_sheet.cells.set(r, 0, Cell{Value::number(r), nullptr, 0});
    wb.push_sheet(std::move(data_sheet));
    // Taken after the second sheet is pushed, so adding that sheet can't leave this reference
    // dangling.
    Sheet& main = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 200; ++r) {
        for (std::uint32_t c = 0; c < 10; ++c) main.cells.set(r, c, Cell{Value::number(r * 10 + c), nullptr, 0});
    }
    // A fixed seed gives the same workbook on each run, so a failing cell can be found again.
    std::uint64_t seed = 12345;
    const auto next = [&](std::uint32_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The unsigned product simply wraps at 64 bits. The upper bits are used because the low
        // bits of such a generator repeat after short periods.
        return static_cast<std::uint32_t>((seed >> 33) % n);
    };
    for (std::uint32_t row = 0; row < 1000; ++row) {
        for (std::uint32_t col = 11; col < 21; ++col) {
            std::vector<std::pair<std::uint32_t, RangeRef>> reads;
            std::string text = "SUM(";
            // One to three tries. A repeated reference is dropped below, so a formula may end up
            // with fewer, but never with none.
            const std::uint32_t count = 1 + next(3);
            for (std::uint32_t i = 0; i < count; ++i) {
                // Starts as a single data cell. Case 0 keeps it, and so does the last case in the
                // first row. Braces fix the order of the calls to next, which keeps the sequence
                // the same across compilers.
                std::pair<std::uint32_t, RangeRef> ref{0, RangeRef::cell({next(200), next(10)})};
                std::string written;
                switch (next(5)) {
                case 0: break;
                case 1: {
                    // The largest corner is row 189 + 9 = 198 and column 7 + 2 = 9, so the range
                    // stays inside A1:J200.
                    const CellRef a{next(190), next(8)};
                    ref.second = RangeRef{a, {a.row + next(10), a.col + next(3)}};
                    break;
                }
                case 2: {
                    // The top is at most 197 and the bottom at most 199, so the range keeps to the
                    // first 200 rows. It runs from column A to a column index between 70 and 79.
                    const std::uint32_t top = next(198);
                    ref.second = RangeRef{{top, 0}, {top + next(3), 70 + next(10)}};
                    break;
                }
                case 3:
                    // The sheet index goes into the expected list and the prefix into the formula
                    // text, and the two must name the same sheet.
                    ref = {1, RangeRef::cell({next(50), 0})};
                    written = "Data!";
                    break;
                default:
                    // Picks from rows above this one only, so the cell already has its formula.
                    // The first row has none above it and keeps the data cell.
                    if (row > 0) ref.second = RangeRef::cell({next(row), 11 + next(10)});
                }
                if (std::find(reads.begin(), reads.end(), ref) != reads.end()) continue;
                reads.push_back(ref);
                // The reference is already in the list here, so a size above one means that
                // another stands before it and a comma is due.
                text += (reads.size() > 1 ? "," : "") + written + range_ref_to_a1(ref.second);
            }
            main.cells.set(row, col, cell_from_formula(parse_formula_input(text + ")")));
            g.refs[CellRef{row, col}] = std::move(reads);
        }
    }
    return g;
}

TEST(FormulaAuditing, SweepAgreesWithTheGeneratedReferences) {
    GeneratedBook g = generated_book();
    Engine engine = cmdtest::engine_with(g.workbook);
    // Indexed by the sheet number kept in each expected reference.
    const char* names[] = {"Sheet1", "Data"};

    std::map<std::pair<std::uint32_t, CellRef>, std::vector<CellRef>> readers;  // (sheet, cell) -> formula cells
    // Checks every formula, and the precedents must come back in the order in which they were
    // written.
    for (const auto& [at, reads] : g.refs) {
        kg::Json expected = kg::Json::array();
        for (const auto& [sheet, range] : reads) expected.push_back(kg::Json{{"range", range_ref_to_a1(range)}, {"sheet", names[sheet]}});
        const kg::Json traced = ok_json(run(engine, "formulas.tracePrecedents", R"({"cell":")" + cell_ref_to_a1(at) + "\"}"));
        ASSERT_EQ(traced, expected) << cell_ref_to_a1(at);
    }

    // Dependents of sampled cells: every formula whose references hold the cell.
    const auto dependents_of = [&](std::uint32_t sheet, CellRef cell) {
        kg::Json out = kg::Json::array();
        for (const auto& [at, reads] : g.refs) {  // map order: row, then column
            for (const auto& [s, range] : reads) {
                if (s == sheet && range.contains(cell)) {
                    out.push_back(kg::Json{{"cell", cell_ref_to_a1(at)}, {"sheet", "Sheet1"}});
                    // One entry per formula, even when two of its references hold the cell.
                    break;
                }
            }
        }
        return out;
    };
    for (std::uint32_t i = 0; i < 150; ++i) {
        // Rows run to 202 and columns to L, a little past the data, so some samples are blank
        // cells or formula cells. For i = 5 this is row 185, column 11, which is L186.
        const CellRef data_cell{(i * 37) % 203, (i * 7) % 12};
        const CellRef formula_cell{(i * 13) % 1000, 11 + i % 10};
        for (CellRef cell : {data_cell, formula_cell}) {
            const kg::Json traced = ok_json(run(engine, "formulas.traceDependents", R"({"cell":")" + cell_ref_to_a1(cell) + "\"}"));
            ASSERT_EQ(traced, dependents_of(0, cell)) << cell_ref_to_a1(cell);
        }
    }
    // The addresses below carry no sheet name and are read on the active sheet, so Data has to be
    // active for them.
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":"Data"})").ok());
    for (std::uint32_t r = 0; r < 50; r += 7) {
        // Rows are counted from zero here and from one in the address, so r = 7 asks for A8.
        const kg::Json traced = ok_json(run(engine, "formulas.traceDependents", R"({"cell":"A)" + std::to_string(r + 1) + "\"}"));
        ASSERT_EQ(traced, dependents_of(1, {r, 0})) << r;
    }
    // Back to Sheet1, because the evaluation below also uses bare addresses.
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":"Sheet1"})").ok());

    // Step-by-step evaluation ends in the value the recalculation stored.
    for (std::uint32_t i = 0; i < 100; ++i) {
        const CellRef at{(i * 97) % 1000, 11 + (i * 3) % 10};
        const kg::Json evaluated = ok_json(run(engine, "formulas.evaluateFormula", R"({"cell":")" + cell_ref_to_a1(at) + "\"}"));
        EXPECT_EQ(evaluated["result"], cell_value_to_json(cell_value_at(book(engine).sheet(0), at.row, at.col)));
        // Each formula is a SUM call and so has at least one step, and the last step is the whole
        // formula.
        EXPECT_EQ(evaluated["steps"].back()["value"], evaluated["result"]);
    }
}

}  // namespace
}  // namespace kg::sheet::formulastest
