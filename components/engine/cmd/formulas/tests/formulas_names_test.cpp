// Defined names: the validity rule, defining and editing with renames in
// formulas, deleting, the name manager's listing and names made from labels.
#include <gtest/gtest.h>

#include "components/engine/cmd/formulas/formulas_commands.h"
#include "components/engine/cmd/formulas/tests/formulas_support.h"
#include "components/engine/cmd/support/names/name_text.h"

namespace kg::sheet::formulastest {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using formulastest::book;
using formulastest::formula_at;
using formulastest::ok_json;
using formulastest::select;
using formulastest::type;

// Writes the names in stored order as name@sheet=formula, with spaces between them. The sheet is
// its zero-based index and is left out for workbook names, so "K@0=2" belongs to the first sheet.
std::string names_listed(const Engine& engine) {
    std::string out;
    for (const DefinedName& d : book(engine).names) {
        out += (out.empty() ? "" : " ") + d.name + (d.scope ? "@" + std::to_string(*d.scope) : "") + "=" + d.formula;
    }
    return out;
}

TEST(DefinedNames, ValidityRule) {
    // Some of these only look like cells: A0 has no row 0, XFE is one column past the last one,
    // XFD, and ABCD has too many letters. R2D2 is no row and column reference either.
    for (const char* good : {"Sales", "_x", "\\a", "A0", "XFE1", "ABCD1", "CR", "R2D2", "Rate", "a.b?c", "Ums\xC3\xA4tze"}) {
        EXPECT_TRUE(is_valid_defined_name(good)) << good;
    }
    // Cell references are refused in both styles and in any case, down to a lone R or C. The last
    // entry ends in the middle of a UTF-8 character.
    for (const char* bad : {"", "1a", ".a", "a1", "$B$2", "xfd1048576", "R", "r", "C", "RC", "R1", "C12", "R1C1", "r2c",
                            "a b", "a-b", "a\xC3"}) {
        EXPECT_FALSE(is_valid_defined_name(bad)) << bad;
    }
    // 255 is the longest length allowed.
    EXPECT_TRUE(is_valid_defined_name(std::string(255, 'x')));
    EXPECT_FALSE(is_valid_defined_name(std::string(256, 'x')));
}

TEST(DefinedNames, DefineFromSelectionAndRefersTo) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "sheet.rename", R"({"name":"Data"})").ok());
    // Without refersTo the name takes the selection, written as an absolute reference with the
    // sheet's current name.
    select(engine, "B2:B9", "B2");
    EXPECT_EQ(ok_json(run(engine, "formulas.defineName", R"({"name":"Sales"})")),
              kg::Json({{"name", "Sales"}, {"refersTo", "=Data!$B$2:$B$9"}}));

    // Relative references are stored as if the active cell were A1. From C3, "=A1" means two up
    // and two left, which wraps round the sheet's edges to XFC1048575. From B2 everything relative
    // moves by one, so B2 becomes A1 and $C3 becomes $C2, while parts with a dollar sign stay.
    // Leading equals signs are dropped, even two of them.
    struct Case {
        const char* active;
        const char* refers_to;
        const char* stored;
    } cases[] = {{"C3", "=A1", "XFC1048575"}, {"A1", "=A1", "A1"}, {"C3", "=$A$1", "$A$1"}, {"A1", "==B2", "B2"},
                 {"B2", "=SUM(B2:$C3)", "SUM(A1:$C2)"}};
    for (const Case& c : cases) {
        select(engine, c.active, c.active);
        auto done = run(engine, "formulas.defineName", std::string(R"({"name":"N","refersTo":")") + c.refers_to + "\"}");
        ASSERT_TRUE(done.ok()) << error_text(done);
        EXPECT_EQ(book(engine).names.back().formula, c.stored) << c.refers_to;
    }
    EXPECT_EQ(book(engine).names.size(), 2u);  // N replaced each time
    // None of the three failing calls may touch N; the listing further down still shows its last
    // good formula.
    EXPECT_EQ(error_text(run(engine, "formulas.defineName", R"({"name":"N","refersTo":"=SUM("})")),
              "There's a problem with this formula.");
    EXPECT_EQ(error_text(run(engine, "formulas.defineName", R"({"name":""})")), "The name that you entered is not valid.");
    EXPECT_EQ(error_text(run(engine, "formulas.defineName", R"({"name":"N","scope":"Nope","refersTo":"1"})")),
              "invalid parameters for `formulas.defineName`: no such sheet");

    // The sheet is found whatever the case of its name, and a name scoped to it can stand beside
    // the workbook's N. The equals sign in refersTo is optional.
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"n","scope":"data","refersTo":"2"})").ok());
    EXPECT_EQ(names_listed(engine), "Sales=Data!$B$2:$B$9 N=SUM(A1:$C2) n@0=2");

    // Cleared so that the count below covers only the dialog request. A call with no name at all
    // opens the dialog, whereas the empty name above was an error.
    engine.ui_requests.clear();
    EXPECT_EQ(ok_json(run(engine, "formulas.defineName")), kg::Json(nullptr));
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].text, "defineName");
}

TEST(DefinedNames, EditingRenamesInFormulasWhereTheNameIsMeant) {
    Engine engine = engine_with_new_book();
    // The new sheet takes index 1, right after Sheet1, which is why the checks below use 1 for
    // Sheet2.
    ASSERT_TRUE(run(engine, "home.insertSheet", R"({"name":"Sheet2","before":1})").ok());
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"Tax","refersTo":"0.2"})").ok());
    // This differs from Tax only in case, and is allowed because its scope is another one.
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"TAX","scope":"Sheet2","refersTo":"0.5"})").ok());
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"RATE","refersTo":"Tax*2"})").ok());
    type(engine, "A1", "=tax+1", "Sheet1");
    type(engine, "A1", "=Tax+1", "Sheet2");

    // Names clash regardless of case, so "Rate" collides with RATE.
    EXPECT_EQ(error_text(run(engine, "formulas.defineName", R"({"name":"Rate","oldName":"Tax","refersTo":"1"})")),
              "The name entered already exists. Enter a unique name.");
    EXPECT_EQ(error_text(run(engine, "formulas.defineName", R"({"name":"X","oldName":"Nope","refersTo":"1"})")),
              "invalid parameters for `formulas.defineName`: no such name to edit");
    // Case only: allowed, formulas untouched.
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"tax","oldName":"Tax","refersTo":"0.2"})").ok());
    EXPECT_EQ(formula_at(engine, "A1", 0), "=tax+1");

    // The old name is found in any case, and formulas that mean it are rewritten with the new
    // spelling.
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"Levy","oldName":"tax","refersTo":"0.2","comment":"c"})").ok());
    EXPECT_EQ(formula_at(engine, "A1", 0), "=Levy+1");
    EXPECT_EQ(formula_at(engine, "A1", 1), "=Tax+1");  // Sheet2's own TAX is meant there
    // A rename also reaches the formulas of other names, so RATE now reads Levy*2. The edited name
    // moves to the end of the list, which is why the comment is read from the last entry.
    EXPECT_EQ(names_listed(engine), "TAX@1=0.5 RATE=Levy*2 Levy=0.2");
    EXPECT_EQ(book(engine).names.back().comment, "c");
    EXPECT_TRUE(values_equal(formulastest::value_at(engine, "A1", 0), Value::number(1.2)));
}

TEST(DefinedNames, DeleteByScope) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"K","refersTo":"1"})").ok());
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"K","scope":"Sheet1","refersTo":"2"})").ok());
    EXPECT_EQ(error_text(run(engine, "formulas.deleteName")), "invalid parameters for `formulas.deleteName`: missing `name`");
    EXPECT_EQ(error_text(run(engine, "formulas.deleteName", R"({"name":"K","scope":"Nope"})")),
              "invalid parameters for `formulas.deleteName`: no such sheet");
    // "Workbook" as the scope picks the workbook's name alone and leaves the sheet's K in place.
    ASSERT_TRUE(run(engine, "formulas.deleteName", R"({"name":"k","scope":"Workbook"})").ok());
    EXPECT_EQ(names_listed(engine), "K@0=2");
    // The K on Sheet1 doesn't count here, because the scope given must match.
    EXPECT_EQ(error_text(run(engine, "formulas.deleteName", R"({"name":"K","scope":"Workbook"})")),
              "invalid parameters for `formulas.deleteName`: no such name");
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"K","refersTo":"1"})").ok());
    // With no scope given, both the sheet's K and the workbook's K go.
    ASSERT_TRUE(run(engine, "formulas.deleteName", R"({"name":"K"})").ok());
    EXPECT_TRUE(book(engine).names.empty());
}

// Formulas find names as the commands and undo leave them: a sheet's own
// name before the workbook's, a renamed or deleted one, and a LAMBDA name
// that a function call takes in place of the function of that name.
TEST(DefinedNames, LookupsFollowCommandsAndUndo) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "home.insertSheet", R"({"name":"Sheet2","before":1})").ok());
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"Rate","refersTo":"2"})").ok());
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"rate","scope":"Sheet2","refersTo":"3"})").ok());
    // The raw string needs its own delimiter because the LAMBDA's closing bracket is followed by a
    // quote, which would end a plain one early.
    ASSERT_TRUE(run(engine, "formulas.defineName", R"~({"name":"ABS","refersTo":"LAMBDA(x,x*100)"})~").ok());
    type(engine, "A1", "=rate*10", "Sheet1");
    type(engine, "A1", "=RATE*10", "Sheet2");
    type(engine, "B1", "=abs(-2)", "Sheet1");
    const Value name_error = Value::error(CellError::Name);
    // The values expected once the command has run: A1 on Sheet1, A1 on Sheet2, and B1 on Sheet1,
    // which calls abs.
    struct Step {
        const char* command;
        const char* args;
        Value sheet1, sheet2, call;
    };
    // Each step builds on the one before, so their order matters. At the start Rate gives 2*10,
    // Sheet2's own rate gives 3*10 and the LAMBDA gives -2*100. Without its own name Sheet2 falls
    // back to the workbook's 20. Deleting Levy leaves Sheet1 with a name error, and deleting Abs
    // brings back the built-in function, so the call gives 2. The three undos at the end take back
    // the last three changes, newest first.
    const Step steps[] = {
        {nullptr, nullptr, Value::number(20), Value::number(30), Value::number(-200)},
        {"formulas.deleteName", R"({"name":"RATE","scope":"Sheet2"})", Value::number(20), Value::number(20), Value::number(-200)},
        {"edit.undo", "{}", Value::number(20), Value::number(30), Value::number(-200)},
        {"formulas.defineName", R"({"name":"Levy","oldName":"rate","refersTo":"4"})", Value::number(40), Value::number(30),
         Value::number(-200)},
        {"formulas.deleteName", R"({"name":"levy"})", name_error, Value::number(30), Value::number(-200)},
        {"formulas.deleteName", R"({"name":"Abs"})", name_error, Value::number(30), Value::number(2)},
        {"edit.undo", "{}", name_error, Value::number(30), Value::number(-200)},
        {"edit.undo", "{}", Value::number(40), Value::number(30), Value::number(-200)},
        {"edit.undo", "{}", Value::number(20), Value::number(30), Value::number(-200)},
    };
    for (const Step& step : steps) {
        // The first step has no command and checks the values as they were set up.
        const std::string what = step.command == nullptr ? "defined" : std::string(step.command) + " " + step.args;
        if (step.command != nullptr) {
            ASSERT_TRUE(run(engine, step.command, step.args).ok()) << what;
        }
        EXPECT_TRUE(values_equal(formulastest::value_at(engine, "A1", 0), step.sheet1)) << what;
        EXPECT_TRUE(values_equal(formulastest::value_at(engine, "A1", 1), step.sheet2)) << what;
        EXPECT_TRUE(values_equal(formulastest::value_at(engine, "B1", 0), step.call)) << what;
    }
    // Undoing the rename also brings back the formula text as it was typed, in lower case.
    EXPECT_EQ(formula_at(engine, "A1", 0), "=rate*10");
}

TEST(DefinedNames, NameManagerListsVisibleNamesWithValues) {
    // The names go straight into the workbook because defineName would refuse "SUM(" as a formula.
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"_zr_watch", std::nullopt, "\"[]\"", "", true});
    wb.names.push_back(DefinedName{"Two", std::nullopt, "1+1", "sum", false});
    wb.names.push_back(DefinedName{"Bad", 0, "SUM(", "", false});
    Engine engine = cmdtest::engine_with(std::move(wb));
    // The first name, whose last field is true, is left out. The rest keep their stored order, get
    // a leading equals sign and are evaluated: 1+1 gives 2, and a formula that can't be parsed
    // gives a name error without failing the command.
    const kg::Json expected = kg::Json::parse(R"([
        {"comment":"sum","name":"Two","refersTo":"=1+1","scope":"Workbook","value":2},
        {"comment":"","name":"Bad","refersTo":"=SUM(","scope":"Sheet1","value":{"error":"#NAME?"}}])");
    EXPECT_EQ(ok_json(run(engine, "formulas.nameManager")), expected);
}

TEST(DefinedNames, CreateFromSelectionLabels) {
    Engine engine = engine_with_new_book();
    // Labels that are no valid names as they stand: a space, a leading digit, a cell reference and
    // an error text.
    const char* labels[][3] = {{"Net Sales", "2024", ""}, {"A1", "1", "2"}, {"#N/A", "3", "4"}, {"x?y", "5", "6"}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) type(engine, cell_ref_to_a1({std::uint32_t(r), std::uint32_t(c)}), labels[r][c]);
    }
    // By default the top row supplies the labels and each name covers the cells below. The space
    // becomes an underscore and 2024 gets one in front. The blank C1 makes no name and isn't
    // reported as skipped.
    EXPECT_EQ(ok_json(run(engine, "formulas.createFromSelection", R"({"range":"A1:C4"})")),
              kg::Json::parse(R"({"created":2,"skipped":[]})"));
    EXPECT_EQ(names_listed(engine), "Net_Sales=Sheet1!$A$2:$A$4 _2024=Sheet1!$B$2:$B$4");

    // A name scoped to the sheet doesn't stand in the way of a workbook name with the same
    // spelling, so _A1 is still created below.
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"_A1","scope":"Sheet1","refersTo":"1"})").ok());
    // With left added the top row still counts, so 2024 is met again and skipped because its name
    // exists. The corner A1 now labels neither side, so Net_Sales isn't reported. Names from the
    // left column cover the rest of their row.
    EXPECT_EQ(ok_json(run(engine, "formulas.createFromSelection", R"({"range":"A1:C4","left":true})")),
              kg::Json::parse(R"({"created":3,"skipped":["_2024"]})"));
    EXPECT_EQ(names_listed(engine), "Net_Sales=Sheet1!$A$2:$A$4 _2024=Sheet1!$B$2:$B$4 _A1@0=1 _A1=Sheet1!$B$2:$C$2 "
                                    "_N_A=Sheet1!$B$3:$C$3 x_y=Sheet1!$B$4:$C$4");
    // A single row has no cells below its labels to refer to.
    EXPECT_EQ(ok_json(run(engine, "formulas.createFromSelection", R"({"range":"A1:C1"})")),
              kg::Json::parse(R"({"created":0,"skipped":[]})"));
}

// A candidate counts as defined only when the workbook has a name with that spelling in any case.
// "Local" belongs to a sheet and so is still to be created. With replace set nothing is held back.
// Both lists keep the candidates' order and spelling.
TEST(FormulasNames, SplitNewDefinedNames) {
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"Sales", std::nullopt, "=Sheet1!$A$1", "", false});
    wb.names.push_back(DefinedName{"Local", 0u, "=Sheet1!$B$1", "", false});
    const std::vector<NameCandidate> candidates{{"SALES", "=Sheet1!$C$1"}, {"Local", "=Sheet1!$D$1"}, {"Cost", "=Sheet1!$E$1"}};
    using Names = std::vector<std::string>;
    struct Case { bool replace; bool empty_book; Names create, defined; };
    const Case cases[] = {
        {false, false, {"Local", "Cost"}, {"SALES"}},
        {true, false, {"SALES", "Local", "Cost"}, {}},
        {false, true, {"SALES", "Local", "Cost"}, {}},
    };
    for (const Case& c : cases) {
        auto [create, defined] = split_new_defined_names(candidates, c.replace, c.empty_book ? new_workbook() : wb);
        EXPECT_EQ(candidate_names_only(create), c.create);
        EXPECT_EQ(candidate_names_only(defined), c.defined);
    }
    const auto [create, defined] = split_new_defined_names(candidates, false, wb);
    EXPECT_EQ(create[1], (NameCandidate{"Cost", "=Sheet1!$E$1"}));  // references travel with their names
    EXPECT_TRUE(candidate_names_only({}).empty());
}

}  // namespace
}  // namespace kg::sheet::formulastest

namespace kg::sheet::formulastest {
namespace {

TEST(DefinedNames, NameManagerRows) {
    Engine engine = cmdtest::engine_with_new_book();
    formulastest::type(engine, "A1", "7");
    // Copied after A1 is filled, so that Seven has a 7 to read, and then given its names directly,
    // since these include a broken formula.
    Workbook wb = *engine.active_document()->workbook;
    wb.names = {DefinedName{"Seven", std::nullopt, "Sheet1!$A$1", "the cell", false},
                DefinedName{"Gone", 5u, "2*3", "", false},
                DefinedName{"Secret", std::nullopt, "1", "", true},
                DefinedName{"Broken", 0u, "1+", "", false}};
    const kg::Json rows = name_manager_rows_json(wb, 0);
    // Secret is left out, so Broken moves up to index 2.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], kg::Json::parse(R"({"name":"Seven","refersTo":"=Sheet1!$A$1","scope":"Workbook","value":7.0,"comment":"the cell"})"));
    // Gone points to a sheet index that doesn't exist; it is still listed, with the workbook as
    // its scope.
    EXPECT_EQ(rows[1]["scope"], "Workbook");
    EXPECT_EQ(rows[2]["scope"], "Sheet1");
    EXPECT_EQ(rows[2]["value"], kg::Json::parse(R"({"error":"#NAME?"})"));
}

}  // namespace
}  // namespace kg::sheet::formulastest
