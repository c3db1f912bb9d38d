// data.solver and data.solverReport on real sheets: the Wyndor LP solved and
// written back with its saved names, the statuses and messages of models
// that end without a solution, the argument rules and the report sheets.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "components/engine/cmd/solver/solver_commands.h"
#include "components/engine/cmd/solver/solver_saved.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

// A1:A2 labels, B1:B2 the variables (x, y), B4 the objective 3x + 5y, B5 2y,
// B6 3x + 2y, C6 the constant 18.
Engine wyndor_book() {
    // Both variables start at 1, so the formulas begin at B4 = 8, B5 = 2 and B6 = 5. The setup is
    // a single command and therefore leaves one undo entry, which the tests that count undo steps
    // rely on.
    Engine engine = cmdtest::engine_with_new_book();
    const CmdResult r = run(engine, "range.setValues",
                            R"({"range":"A1","values":[["Doors",1],["Windows",1],[null,null],)"
                            R"(["Profit","=3*B1+5*B2"],["Plant 2","=2*B2"],["Plant 3","=3*B1+2*B2",18]]})");
    EXPECT_TRUE(r.ok()) << error_text(r);
    return engine;
}

// The outer braces are left off so that a test can append further parameters; solve() adds them.
// The optimum is B1 = 2, B2 = 6: B5 = 12 and B6 = 6 + 12 = 18 both sit at their limits, and B4 = 6
// + 30 = 36.
const std::string kWyndor =
    R"("objective":"B4","goal":"max","variables":"B1:B2","constraints":["B1 <= 4","B5 <= 12","B6 <= C6"])";

kg::Json solve(Engine& engine, const std::string& args) {
    const CmdResult r = run(engine, "data.solver", "{" + args + "}");
    EXPECT_TRUE(r.ok()) << error_text(r);
    return r.ok() ? *r : kg::Json();
}

// Row and column count from zero on the first sheet, so (0, 1) is B1. A cell without a number
// gives -12345, a value no expectation here uses, so the comparison fails instead of the read.
double number_at(const Engine& engine, std::uint32_t row, std::uint32_t col) {
    const Value v = cmdtest::value_at(engine, 0, row, col);
    return v.is_number() ? v.as_number() : -12345;
}

TEST(SolverCommand, SimplexSolvesAndWritesBack) {
    Engine engine = wyndor_book();
    const kg::Json out = solve(engine, kWyndor + R"(,"method":"simplex")");
    EXPECT_EQ(out["status"], "optimal");
    EXPECT_EQ(out["message"], "Solver found an optimal solution. All constraints are satisfied.");
    EXPECT_DOUBLE_EQ(out["objective"].get<double>(), 36);
    EXPECT_DOUBLE_EQ(out["values"]["B1"].get<double>(), 2);
    EXPECT_DOUBLE_EQ(out["values"]["B2"].get<double>(), 6);
    EXPECT_EQ(out["original"]["B1"], 1);
    EXPECT_EQ(out["changed"], true);
    // With two variables the linear solve takes 2 + 2 evaluations; a change in how the model is
    // probed shows up here.
    EXPECT_EQ(out["evaluations"], 4);  // n + 2
    EXPECT_EQ(out["model"]["objective"], "Sheet1!B4");
    EXPECT_EQ(out["model"]["method"], "simplex");
    EXPECT_EQ(number_at(engine, 0, 1), 2);
    EXPECT_EQ(number_at(engine, 3, 1), 36);  // recalculated
    const Workbook& wb = *engine.active_document()->workbook;
    // The upper-case spelling checks that the lookup ignores ASCII case.
    EXPECT_EQ(find_solver_name_text(wb, 0, "SOLVER_OPT"), "Sheet1!$B$4");
    // Constraint names are numbered from 1, so solver_rhs3 belongs to "B6 <= C6", and its right
    // side is saved as an absolute reference with the sheet name.
    EXPECT_EQ(find_solver_name_text(wb, 0, "solver_rhs3"), "Sheet1!$C$6");
    EXPECT_EQ(find_solver_name_text(wb, 0, "solver_eng"), "2");
    // One undo step takes back the values and the names together.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(number_at(engine, 0, 1), 1);
    EXPECT_FALSE(find_solver_name_text(*engine.active_document()->workbook, 0, "solver_opt"));
}

TEST(SolverCommand, GrgAndEvolutionaryReachTheOptimum) {
    for (const std::string method : {"grg", "evolutionary"}) {
        SCOPED_TRACE(method);
        Engine engine = wyndor_book();
        // The appended "constraints" key repeats the one in kWyndor, and the later one has to win:
        // it adds "B2 <= 10", without which the evolutionary method would refuse the model for
        // lacking an upper bound on B2. The fixed seed and the small population keep the run short
        // and repeatable.
        const kg::Json out = solve(engine, kWyndor + R"(,"method":")" + method +
                                               R"(","randomSeed":3,"populationSize":10,"generationsWithoutImprovement":5,"maxEvaluations":2000,"constraints":["B1 <= 4","B2 <= 10","B5 <= 12","B6 <= C6"])");
        // The evolutionary method is a heuristic: near the optimum, not on it.
        EXPECT_NEAR(out["objective"].get<double>(), 36, method == "grg" ? 1e-3 : 0.05);
        // The two methods end for different reasons: grg settles on a point, while the
        // evolutionary search gives up after 5 generations without improvement.
        EXPECT_EQ(out["status"], method == "grg" ? "converged" : "cannotImprove");
        EXPECT_LE(out["evaluations"].get<int>(), 2000);
    }
}

TEST(SolverCommand, WithoutObjectiveReportsTheSavedModel) {
    Engine engine = wyndor_book();
    // Without an objective nothing is solved. The command returns the saved model, null on a fresh
    // sheet, and asks the interface to open its solver dialog.
    const kg::Json none = solve(engine, R"("goal":"max")");
    EXPECT_TRUE(none["model"].is_null());
    // This has to be an ASSERT, since back() on an empty list is undefined.
    ASSERT_FALSE(engine.ui_requests.empty());
    EXPECT_EQ(engine.ui_requests.back().text, "solver");
    solve(engine, kWyndor + R"(,"method":"simplex","keep":false)");
    EXPECT_EQ(number_at(engine, 0, 1), 1);  // keep false leaves the cells
    // An empty argument string becomes "{}". The model comes back although the run before used
    // keep false, so saving the model doesn't depend on keeping the values.
    const kg::Json saved = solve(engine, "");
    // The objective was saved as "Sheet1!$B$4"; reading it back drops the sheet part and the
    // dollar signs.
    EXPECT_EQ(saved["model"]["objective"], "B4");
    EXPECT_EQ(saved["model"]["variables"], "B1:B2");
    EXPECT_EQ(saved["model"]["constraints"], kg::Json::parse(R"(["B1 <= 4","B5 <= 12","B6 <= C6"])"));
    EXPECT_EQ(saved["model"]["method"], "simplex");
    // The saved model solved again, the values reported only.
    const kg::Json again = solve(engine, R"("saved":true,"keep":false)");
    EXPECT_EQ(again["status"], "optimal");
    EXPECT_DOUBLE_EQ(again["values"]["B2"].get<double>(), 6);
    EXPECT_EQ(again["changed"], false);
    EXPECT_EQ(number_at(engine, 1, 1), 1);
}

TEST(SolverCommand, OutcomesWithoutSolution) {
    struct Case {
        std::string args, status, message;
    };
    // With B1 and B2 at most 1, B6 reaches 3 + 2 = 5 at best, far below 100. The second case has
    // no constraints, and as no goal is given it also shows that the default is max. B7 is a
    // square and so not linear. Simplex needs 4 evaluations for two variables, so a limit of 2
    // stops it with nothing found, while 15 evolutionary trials do leave a feasible best.
    const Case cases[] = {
        {R"("objective":"B4","variables":"B1:B2","method":"simplex","constraints":["B6 >= 100","B1 <= 1","B2 <= 1"])",
         "infeasible", "Solver could not find a solution that satisfies all constraints."},
        {R"("objective":"B4","variables":"B1:B2","method":"simplex")", "unbounded",
         "The objective can grow without limit: the problem is unbounded."},
        {R"("objective":"B7","variables":"B1","method":"simplex")", "notLinear",
         "The model isn't linear in the variable cells, so Simplex LP can't solve it. Try GRG Nonlinear."},
        {R"("objective":"B4","variables":"B1:B2","method":"simplex","maxEvaluations":2)", "iterationLimit",
         "Solver stopped at its evaluation limit without finding a feasible solution."},
        {R"("objective":"B4","variables":"B1:B2","method":"evolutionary","maxEvaluations":15,"constraints":["B1:B2 <= 5"])",
         "iterationLimit", "Solver stopped at its evaluation limit; the best solution found satisfies the constraints."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine engine = wyndor_book();
        // B7 is set in each case's book, though only the notLinear case uses it as its objective.
        ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B7","value":"=B1*B1"})").ok());
        const kg::Json out = solve(engine, c.args);
        EXPECT_EQ(out["status"], c.status);
        EXPECT_EQ(out["message"], c.message);
        // iterationLimit comes in two forms. With empty values no feasible point was found, and
        // the cells must be untouched as for the other statuses; with values the best point may
        // have been written back, so these checks don't apply.
        if (c.status != "iterationLimit" || out["values"].empty()) {
            EXPECT_TRUE(out["objective"].is_null());
            EXPECT_EQ(out["changed"], false);
            EXPECT_EQ(number_at(engine, 0, 1), 1);
        }
        // The model is saved whatever the outcome.
        EXPECT_TRUE(find_solver_name_text(*engine.active_document()->workbook, 0, "solver_opt"));
    }
}

TEST(SolverCommand, ArgumentErrors) {
    struct Case {
        std::string args, error;
    };
    // Each entry differs from a valid request in one respect. Texts are matched strictly where it
    // matters: " max" with its leading space is refused and quoted back as given. "B5:B6 >= C1:C3"
    // pairs two cells with three, and B5 holds a formula, so it can't be an integer variable.
    // "evo" is taken as a short form of evolutionary, which is why that case gets as far as the
    // bounds check.
    const Case cases[] = {
        {R"("objective":"B4:B5","variables":"B1")", "The objective must be a single cell."},
        {R"("objective":"B1","variables":"B2")", "The objective cell must contain a formula."},
        {R"("objective":"B4","goal":" max","variables":"B1")", "unknown goal ` max` (max, min or value)"},
        {R"("objective":"B4","goal":"value","variables":"B1")", "goal `value` needs a number in `value`"},
        {R"("objective":"B4","variables":"A:A")", "Too many variable cells (at most 200)."},
        {R"("objective":"B4","variables":"B1:?")", "The variable cells must be a reference like B2:B4."},
        {R"("objective":"B4","variables":"B4")", "Variable cells must hold constants, not formulas."},
        {R"("objective":"B4","variables":"B1","method":"annealing")",
         "unknown method `annealing` (grg, simplex or evolutionary)"},
        {R"("objective":"B4","variables":"B1","constraints":"B1 <= 3")", "`constraints` must be an array"},
        {R"("objective":"B4","variables":"B1","constraints":["B1 < 3"])", "not a constraint: `B1 < 3`"},
        {R"("objective":"B4","variables":"B1","constraints":[{"lhs":"B6","op":"="}])",
         "missing the constraint's right side"},
        {R"("objective":"B4","variables":"B1","constraints":["B5:B6 >= C1:C3"])",
         "The constraint's two sides must be the same size (or the right side one cell)."},
        {R"("objective":"B4","variables":"B1","constraints":["B5 int"])",
         "Integer and binary constraints must be on variable cells."},
        {R"("objective":"B4","variables":"B1","reports":"answer")", "`reports` must be an array of answer and limits"},
        {R"("objective":"B4","variables":"B1","reports":["answer",3])", "unknown report 3 (answer or limits)"},
        {R"("objective":"B4","variables":"B1:B2","method":"evo")",
         "The Evolutionary method needs a lower and an upper bound on every variable cell (constraints such as "
         "\"A1:A3 <= 10\"), or requireBounds: false."},
        {R"("saved":true)", "This sheet has no saved Solver model."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine engine = wyndor_book();
        const CmdResult r = run(engine, "data.solver", "{" + c.args + "}");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.error);
        // The one entry is the range.setValues of wyndor_book; a refused command must add none, so
        // the arguments have to be checked before anything is written.
        EXPECT_EQ(engine.active_document()->undo.size(), 1u);  // the setup only
    }
}

TEST(SolverModelParse, BoundsRowsAndOptions) {
    Engine engine = wyndor_book();
    // A failed parse is reported but gives back an empty model, so the helper itself never reads a
    // missing result.
    const auto model = [&](const std::string& args) {
        auto m = parse_solver_model(engine, kg::Json::parse("{" + args + "}"));
        EXPECT_TRUE(m.ok()) << (m.ok() ? "" : m.error().message);
        return m.ok() ? *m : SolverModel{};
    };
    // The list names six cells, but B2 occurs three times and is kept at its first place. The
    // order is B2, B1, C1, C2, with the block B1:C2 read row by row.
    const SolverModel dup = model(R"("objective":"B4","variables":"B2,B2,B1:C2")");
    ASSERT_EQ(dup.variables.size(), 4u);
    EXPECT_EQ(dup.variables[1], (CellRef{0, 1}));
    EXPECT_EQ(dup.variables[2], (CellRef{0, 2}));
    // Loose spellings that must parse: the display name "Simplex LP" as a method, a right side
    // with its own "=" in "B5 <= =C6", an object in place of a constraint text, and a number given
    // as text. The boolean mutationRate is no number, so the default 0.075 stays.
    const SolverModel m = model(
        R"("objective":"B4","variables":"B1:B2","method":"Simplex LP","constraints":["B1 >= 1","B1 <= 5","B5 <= =C6",)"
        R"("B2 int",{"lhs":"B6","op":"=","rhs":"3"},"B5:B6 >= C6"],"populationSize":"250","mutationRate":true)");
    EXPECT_EQ(m.method, SolverMethod::Simplex);
    EXPECT_EQ(m.evolutionary.population_size, 250u);
    EXPECT_EQ(m.evolutionary.mutation_rate, 0.075);
    // The index counts constraints as given, so 2 is "B5 <= =C6"; its extra "=" must not turn the
    // reference into plain text or a number.
    EXPECT_EQ(m.constraints[2].rhs.kind, ConstraintRhs::Kind::Cells);
    EXPECT_EQ(m.constraints[4].rhs_text, "3");
    const SolverProblem p = build_solver_problem(m);
    EXPECT_EQ(p.lower, (std::vector<double>{1, 0}));  // the Int alone sets no lower bound: nonNegative gives 0
    EXPECT_EQ(p.upper[0], 5);
    // The flags follow the variable order: B1 is continuous and B2 carries the integer flag from
    // "B2 int".
    EXPECT_EQ(p.kinds, (std::vector<std::uint8_t>{0, 1}));
    // Six constraints give four rows. The two on B1 become bounds and "B2 int" becomes a flag,
    // while "B5:B6 >= C6" splits into one row per left-hand cell.
    ASSERT_EQ(p.rows.size(), 4u);  // B5 <= C6, B6 = 3, B5 >= C6, B6 >= C6
    EXPECT_TRUE(p.rows[0].rhs_is_cell);
    EXPECT_EQ(p.rows[1].relation, kRelEq);
    // Column 2 is C: the single right-hand cell serves both rows of the split constraint instead
    // of moving along with the left side.
    EXPECT_EQ(p.rows[3].rhs_col, 2u);
    // An explicit lower bound replaces the 0 that nonNegative would give, even when it lies below
    // it. The population of 5000 is cut to the maximum of 1000.
    const SolverModel neg = model(R"("objective":"B4","variables":"B1","constraints":["B1 >= -3"],"populationSize":5000)");
    EXPECT_EQ(build_solver_problem(neg).lower[0], -3);
    EXPECT_EQ(neg.evolutionary.population_size, 1000u);
    // The relation word may be in upper case and may follow the reference without a space. The key
    // " goal" has a leading space, so it isn't the goal parameter, and its value 1 raises no
    // error.
    const SolverModel strings = model(R"("objective":"B4","variables":"B1:B2","constraints":["B1 BIN","B2integer"]," goal":1)");
    EXPECT_EQ(strings.constraints[0].relation, ConstraintRelation::Bin);
    EXPECT_EQ(strings.constraints[1].lhs_text, "B2");
    // "bin" caps the variable at 1 without any "<=" constraint.
    EXPECT_EQ(build_solver_problem(strings).upper[0], 1);
}

TEST(SolverSavedModel, NamesWrittenAndReadBack) {
    Workbook wb = new_workbook();
    // The space in the name forces quotes in every saved reference, so the test covers both
    // writing and stripping "'Q1 data'!".
    wb.sheet_mut(0)->name = "Q1 data";
    Sheet other = new_sheet("Other");
    wb.push_sheet(std::move(other));
    SolverModel m;
    // Row and column count from zero, so 9 and 1 mean B10.
    m.objective_row = 9;
    m.objective_col = 1;
    m.variables_text = "B2:B4, D1";
    m.method = SolverMethod::Evolutionary;
    SolverConstraint le;
    le.lhs_text = "B5";
    le.rhs_text = "10";
    le.rhs.kind = ConstraintRhs::Kind::Number;
    le.rhs.number = 10;
    SolverConstraint integer;
    integer.lhs_text = "B2";
    integer.relation = ConstraintRelation::Int;
    SolverConstraint eq;
    eq.lhs_text = "B6";
    eq.relation = ConstraintRelation::Eq;
    eq.rhs_text = "C6";
    eq.rhs.kind = ConstraintRhs::Kind::Cells;
    m.constraints = {le, integer, eq};
    // A leftover from a longer model: the new one has three constraints, so solver_lhs7 would not
    // be overwritten and has to be deleted. keep_me shares the sheet scope but not the prefix, and
    // must survive.
    wb.names.push_back(DefinedName{"solver_lhs7", 0, "x", {}, true});
    wb.names.push_back(DefinedName{"keep_me", 0, "1", {}, false});
    save_solver_model_names(wb, m);
    EXPECT_EQ(find_solver_name_text(wb, 0, "solver_opt"), "'Q1 data'!$B$10");
    EXPECT_EQ(find_solver_name_text(wb, 0, "solver_adj"), "'Q1 data'!$B$2:$B$4,'Q1 data'!$D$1");
    // An integer constraint has no right side of its own, so the word "integer" is saved in its
    // place, with the quotes that make it a text formula.
    EXPECT_EQ(find_solver_name_text(wb, 0, "solver_rhs2"), "\"integer\"");
    EXPECT_EQ(find_solver_name_text(wb, 0, "solver_rel3"), "2");
    EXPECT_EQ(find_solver_name_text(wb, 0, "solver_mrt"), "0.075");
    EXPECT_FALSE(find_solver_name_text(wb, 0, "solver_lhs7"));
    EXPECT_TRUE(find_solver_name_text(wb, 0, "keep_me"));
    // The names belong to sheet 0, so a lookup from the second sheet finds nothing.
    EXPECT_FALSE(find_solver_name_text(wb, 1, "solver_opt"));
    const auto back = read_saved_solver_model(wb, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["objective"], "B10");
    // The space after the comma in "B2:B4, D1" is gone, because the list was rebuilt from parsed
    // references.
    EXPECT_EQ((*back)["variables"], "B2:B4,D1");
    EXPECT_EQ((*back)["constraints"], kg::Json::parse(R"(["B5 <= 10","B2 int","B6 = C6"])"));
    // The model never set a population, so this is the default making the round trip through the
    // names.
    EXPECT_EQ((*back)["populationSize"], 100);
    EXPECT_EQ((*back)["requireBounds"], true);
    // A Simplex model saved over it drops the evolutionary names.
    m.method = SolverMethod::Simplex;
    save_solver_model_names(wb, m);
    EXPECT_FALSE(find_solver_name_text(wb, 0, "solver_ssz"));
    // Hand-edited names.
    const auto set = [&](const std::string& name, const std::string& text) {
        // The match is on the exact spelling, unlike the lookup under test, so the names passed in
        // must be written as they were saved.
        for (DefinedName& n : wb.names.edit()) {
            if (n.name == name) n.formula = text;
        }
    };
    set("solver_rel1", "3 ");
    set("solver_typ", "0");
    set("solver_rel3", "6");
    set("solver_num", "2000");
    // Damaged names must not make the read fail. "3 " still reads as >= despite its trailing
    // space, and type 0 falls back to max. Relation 6 isn't accepted, so the third constraint is
    // dropped. The count of 2000 exceeds both the 1000 limit and the triples that exist, and the
    // missing ones add nothing.
    const auto edited = read_saved_solver_model(wb, 0);
    EXPECT_EQ((*edited)["goal"], "max");
    EXPECT_EQ((*edited)["constraints"], kg::Json::parse(R"(["B5 >= 10","B2 int"])"));
    // A workbook-wide solver_opt earlier in the list wins.
    {
        auto names = wb.names.edit();
        // No sheet scope makes this name workbook-wide, and placing it first tests that list order
        // decides, not the closer scope. Its leading "=" and the foreign sheet name are both
        // dropped, leaving "C3".
        names.list().insert(names.begin(), DefinedName{"Solver_Opt", std::nullopt, "=Other!$C$3", {}, true});
    }
    EXPECT_EQ((*read_saved_solver_model(wb, 0))["objective"], "C3");
}

TEST(SolverReports, AnswerAndLimitsSheets) {
    Engine engine = wyndor_book();
    const kg::Json out =
        solve(engine, kWyndor + R"(,"method":"simplex","reports":["Answer","answer","limits"])");
    // "Answer" and "answer" ask for the same report, so one sheet is made for them.
    ASSERT_EQ(out["reports"], kg::Json::parse(R"(["Answer Report 1","Limits Report 1"])"));
    const Workbook& wb = *engine.active_document()->workbook;
    ASSERT_EQ(wb.sheet_count(), 3u);
    // The two reports are inserted in front of the solved sheet. Sheet1 moves from index 0 to 2
    // and the active index moves with it, so the user's view stays on the model.
    EXPECT_EQ(wb.sheet(2).name, "Sheet1");
    EXPECT_EQ(wb.active_sheet, 2u);
    const auto text = [&](std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
        // Reads the displayed text, so numbers are compared as strings such as "36".
        return value_display_text(cell_value_at(wb.sheet(sheet), row, col));
    };
    EXPECT_EQ(text(0, 0, 0), "Spreadsheet editor Answer Report");
    EXPECT_EQ(text(0, 1, 0), "Worksheet: Sheet1");
    EXPECT_EQ(text(0, 4, 0), "Engine: Simplex LP");
    EXPECT_EQ(text(0, 6, 0), "Objective Cell (Max)");
    EXPECT_EQ(text(0, 8, 1), "$B$4");
    EXPECT_EQ(text(0, 8, 2), "Profit");
    // The original objective comes from the starting values: 3 * 1 + 5 * 1 = 8.
    EXPECT_EQ(text(0, 8, 3), "8");
    EXPECT_EQ(text(0, 8, 4), "36");
    EXPECT_EQ(text(0, 12, 2), "Doors");
    EXPECT_EQ(text(0, 12, 5), "Contin");
    // Constraints: B1 <= 4 (2, slack 2), B5 <= 12 (binding), B6 <= C6 (binding).
    EXPECT_EQ(text(0, 17, 4), "$B$1<=4");
    EXPECT_EQ(text(0, 17, 5), "Not Binding");
    // The slack is the distance to the limit, here 4 - 2 = 2. A constraint with no slack left is
    // reported as binding.
    EXPECT_EQ(text(0, 17, 6), "2");
    EXPECT_EQ(text(0, 19, 4), "$B$6<=$C$6");
    EXPECT_EQ(text(0, 19, 5), "Binding");
    EXPECT_EQ(wb.sheet(0).cols.at(1).size, 110.0f);
    // Limits: B1 from 0 to 4 with the other fixed at 6; B2 from 0 to 6.
    EXPECT_EQ(text(1, 0, 0), "Spreadsheet editor Limits Report");
    EXPECT_EQ(text(1, 7, 1), "$B$1");
    EXPECT_EQ(text(1, 7, 4), "0");
    // The objective with B1 at its lower limit and B2 held at 6: 3 * 0 + 5 * 6 = 30.
    EXPECT_EQ(text(1, 7, 5), "30");
    // The upper limit obeys all the constraints, not just "B1 <= 4": with B2 at 6, B6 = 3 * B1 +
    // 12 reaches 18 at B1 = 2, where the objective is 36.
    EXPECT_EQ(text(1, 7, 6), "2");
    EXPECT_EQ(text(1, 7, 7), "36");
    // With B1 held at 2, B5 = 2 * B2 meets 12 and B6 = 6 + 2 * B2 meets 18 at the same point, B2 =
    // 6.
    EXPECT_EQ(text(1, 8, 6), "6");
    // A second Answer report takes the next free number.
    const CmdResult again = run(engine, "data.solverReport", R"({"reports":["answer"],"values":{"$B$1":4}})");
    ASSERT_TRUE(again.ok()) << error_text(again);
    EXPECT_EQ((*again)["sheets"], kg::Json::parse(R"(["Answer Report 2"])"));
}

TEST(SolverReports, ReportCommandArguments) {
    Engine engine = wyndor_book();
    // Only the saved model matters here: a short run saves it.
    solve(engine, kWyndor + R"(,"method":"grg","constraints":["B1:B2 int"],"maxEvaluations":50)");
    struct Case {
        std::string args, error;
    };
    // The cases run on one engine, since a refused command must leave nothing behind that affects
    // the next. "B2:B3" fails for not being a single cell, while C1 is a proper cell but not one
    // of the model's variables.
    const Case cases[] = {
        {R"({})", "missing `reports` (answer, limits)"},
        {R"({"reports":[]})", "`reports` is empty (answer, limits)"},
        {R"({"reports":["answer"],"model":3})", "`model` must be data.solver params"},
        {R"({"reports":["answer"],"values":{"B2:B3":1}})", "not a cell: `B2:B3`"},
        {R"({"reports":["answer"],"values":{"C1":1}})", "`C1` is not a variable cell"},
        {R"({"reports":["answer"],"original":{"B1":"x"}})", "`original.B1` must be a number"},
        {R"({"reports":["limits"]})", "The Limits report doesn't apply to models with integer or binary constraints."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CmdResult r = run(engine, "data.solverReport", c.args);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, c.error);
    }
}

TEST(SolverReports, LimitsOfAnUnboundedVariable) {
    Engine engine = wyndor_book();
    // The model is passed in directly, so this report needs neither an earlier solve nor saved
    // names.
    const CmdResult r = run(engine, "data.solverReport",
                            R"({"reports":["limits"],"values":{"B1":4,"B2":0},"model":{"objective":"B4",)"
                            R"("variables":"B1:B2","constraints":["B1 <= 4"],"method":"simplex"}})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    const auto text = [&](std::uint32_t row, std::uint32_t col) { return value_display_text(cell_value_at(s, row, col)); };
    // The cells still hold 1 and 1, which would give 8; the report works from the given values
    // instead: 3 * 4 + 5 * 0 = 12.
    EXPECT_EQ(text(4, 3), "12");  // the objective at the given values
    EXPECT_EQ(text(7, 4), "0");
    EXPECT_EQ(text(7, 6), "4");
    EXPECT_EQ(text(8, 4), "0");
    EXPECT_EQ(text(8, 5), "12");
    // Nothing limits B2 from above in this model, so there is no upper value and the objective
    // beside it stays blank.
    EXPECT_EQ(text(8, 6), "Unbounded");
    EXPECT_EQ(text(8, 7), "");
    // The variable cells themselves are left as they were.
    EXPECT_EQ(cmdtest::value_at(engine, 1, 0, 1).as_number(), 1);
}

TEST(SolverCommand, RunOptionsClamp) {
    Engine engine = wyndor_book();
    // 1e9 evaluations are capped, 0.5 gives the default; a text "false" keeps.
    const kg::Json out = solve(engine, kWyndor + R"(,"method":"simplex","maxEvaluations":0.5,"keep":"false","integerOptimality":250)");
    EXPECT_EQ(out["changed"], true);
    // This starts from the cells the first solve wrote, and it converges long before the capped
    // budget is used.
    const kg::Json few = solve(engine, kWyndor + R"(,"method":"grg","maxEvaluations":1e9,"saveModel":false)");
    EXPECT_EQ(few["status"], "converged");
}

TEST(SolverReports, LabelsFromTheLeftAndAbove) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[[null,null,"Q1"],["Price"," ",5]]})").ok());
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    // For C2 the search to the left passes the blank text in B2 and takes "Price" from A2; the
    // text above, "Q1", is added after it. A1 has nothing on either side, so its label is empty.
    EXPECT_EQ(cell_label(s, 1, 2), "Price Q1");
    EXPECT_EQ(cell_label(s, 0, 0), "");
}

TEST(SolverReports, CellTextLabel) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[["  Price  ","   ",5,null,"=\"Q\"&1","=1+1"]]})").ok());
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    struct Case { std::uint32_t col; std::optional<std::string> label; };
    // By column: text is returned with its spaces kept, while blank text, a number and an empty
    // cell give no label. For formulas the result decides, so ="Q"&1 gives "Q1" and =1+1 gives
    // none.
    const Case cases[] = {{0, "  Price  "}, {1, std::nullopt}, {2, std::nullopt}, {3, std::nullopt}, {4, "Q1"}, {5, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(cell_text_label(s, 0, c.col), c.label) << c.col;
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

// Wyndor by the evolutionary method with a budget far beyond what a test
// waits for: only a stop ends it soon.
const std::string kLongWyndor =
    R"({"objective":"B4","goal":"max","variables":"B1:B2","constraints":["B1 <= 4","B2 <= 10","B5 <= 12","B6 <= C6"],)"
    R"("method":"evolutionary","randomSeed":3,"maxEvaluations":200000,"generationsWithoutImprovement":100000})";

TEST(SolverRun, AStopFromAnotherThreadEndsTheRunWithTheBestSoFarWrittenBackAsOneRun) {
    Engine engine = wyndor_book();
    const kg::Json args = kg::Json::parse(kLongWyndor);
    // This local hides the run() helper for the rest of the test, so commands here go through
    // solve().
    auto run = prepare_solver_run(engine, args);
    ASSERT_TRUE(run.ok()) << run.error().message;
    std::shared_ptr<SolverRun> job = *run;
    // The lambda copies the shared pointer, so the run stays alive for as long as the worker uses
    // it. Solving works on the prepared run and not on the engine, which this thread goes on
    // owning.
    std::thread worker([job] { solve_solver_run(*job); });
    while (solver_run_progress(*job) < 300 && !solver_run_done(*job)) std::this_thread::yield();
    // The loop above waits for 300 evaluations so that a feasible best exists, and also ends if
    // the run finishes early. The join has to come before the engine and the result are looked at.
    stop_solver_run(*job);
    worker.join();
    ASSERT_TRUE(solver_run_done(*job));
    EXPECT_EQ(number_at(engine, 0, 1), 1);  // nothing written while solving
    park_solver_run(job);
    // Taken after parking, so the single extra entry checked below is the write-back by the
    // command.
    const std::size_t undo_before = engine.active_document()->undo.size();
    // Cuts the outer braces, which solve() puts back. The arguments have to equal those of the
    // parked run, or it would be dropped and the long solve would start anew.
    const kg::Json out = solve(engine, kLongWyndor.substr(1, kLongWyndor.size() - 2));
    EXPECT_EQ(out["status"], "stopped");
    EXPECT_EQ(out["message"], "Solver stopped at your request; the best solution found satisfies the constraints.");
    // Well below the budget of 200000, so it was the stop that ended the run.
    EXPECT_LT(out["evaluations"].get<std::uint64_t>(), 100000u);
    EXPECT_EQ(out["changed"], true);
    // The best point of a stopped search isn't known beforehand, so the cell is compared with the
    // reported value.
    EXPECT_DOUBLE_EQ(number_at(engine, 0, 1), out["values"]["B1"].get<double>());
    EXPECT_EQ(engine.active_document()->undo.size(), undo_before + 1);
    EXPECT_EQ(engine.command_log.back().id, "data.solver");
    // The parked run was used up: the same command now solves afresh.
    const kg::Json again = solve(engine, kWyndor + R"(,"method":"simplex")");
    EXPECT_EQ(again["status"], "optimal");
}

TEST(SolverRun, AParkedRunIsDroppedWhenTheWorkbookOrTheArgumentsChanged) {
    const std::string simplex = kWyndor + R"(,"method":"simplex")";
    for (const bool edit : {true, false}) {
        Engine engine = wyndor_book();
        auto run = prepare_solver_run(engine, kg::Json::parse("{" + simplex + "}"));
        ASSERT_TRUE(run.ok());
        // The early stop leaves the parked run without a solution. If it were wrongly reused the
        // status could not be "optimal", so the checks below prove that a fresh solve took place.
        stop_solver_run(**run);  // stopped before its first trial: no solution
        solve_solver_run(**run);
        park_solver_run(*run);
        if (edit) {
            // E1 plays no part in the model, yet editing it must be enough to drop the parked run.
            // The helper is named in full because the local run hides it.
            EXPECT_TRUE(cmdtest::run(engine, "cell.set", R"({"cell":"E1","input":"1"})").ok());
        }
        // The second round leaves the workbook alone and changes the arguments; 100 evaluations
        // are more than the 4 that simplex needs, so the outcome stays the same.
        const kg::Json out = solve(engine, edit ? simplex : simplex + R"(,"maxEvaluations":100)");
        EXPECT_EQ(out["status"], "optimal") << edit;
        EXPECT_DOUBLE_EQ(number_at(engine, 0, 1), 2);
    }
    // Without a stop the run is the command's own solve.
    Engine engine = wyndor_book();
    // A missing objective is refused when the run is prepared, before there is anything to solve
    // or park.
    EXPECT_FALSE(prepare_solver_run(engine, kg::Json::parse(R"({"variables":"B1:B2"})")).ok());
    auto run = prepare_solver_run(engine, kg::Json::parse("{" + simplex + "}"));
    ASSERT_TRUE(run.ok());
    solve_solver_run(**run);
    park_solver_run(*run);
    EXPECT_EQ(solve(engine, simplex)["status"], "optimal");
}

}  // namespace
}  // namespace kg::sheet
