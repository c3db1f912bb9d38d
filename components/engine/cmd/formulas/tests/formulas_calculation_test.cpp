// Calculation commands: the settings with their clamps and when a change
// recalculates, and Calculate Now in Manual mode.
#include <gtest/gtest.h>

#include "components/engine/cmd/formulas/tests/formulas_support.h"

namespace kg::sheet::formulastest {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::run;
using formulastest::book;
using formulastest::ok_json;
using formulastest::type;
using formulastest::value_at;

// Every case gets a fresh engine, so a setting left out of the arguments shows its default in the
// reply. Mode names match exactly: "manual" is accepted, while "Manual" is ignored and leaves
// Automatic. For maxIterations, 0 rises to 1 and 40000 drops to 32767, but -5 and 2.5 are ignored
// and leave 100. A negative maxChange loses its sign, and one of the wrong type is ignored without
// stopping the valid iterative flag beside it.
TEST(CalculationOptions, ArgumentsAreMappedClampedOrIgnored) {
    struct Case {
        const char* args;
        const char* settings;
    } cases[] = {
        {"{}", R"({"iterative":false,"maxChange":0.001,"maxIterations":100,"mode":"Automatic"})"},
        {R"({"mode":"manual"})", R"({"iterative":false,"maxChange":0.001,"maxIterations":100,"mode":"Manual"})"},
        {R"({"mode":"Manual"})", R"({"iterative":false,"maxChange":0.001,"maxIterations":100,"mode":"Automatic"})"},
        {R"({"mode":"automaticExceptTables"})",
         R"({"iterative":false,"maxChange":0.001,"maxIterations":100,"mode":"AutomaticExceptTables"})"},
        {R"({"maxIterations":0})", R"({"iterative":false,"maxChange":0.001,"maxIterations":1,"mode":"Automatic"})"},
        {R"({"maxIterations":40000})", R"({"iterative":false,"maxChange":0.001,"maxIterations":32767,"mode":"Automatic"})"},
        {R"({"maxIterations":-5})", R"({"iterative":false,"maxChange":0.001,"maxIterations":100,"mode":"Automatic"})"},
        {R"({"maxIterations":2.5})", R"({"iterative":false,"maxChange":0.001,"maxIterations":100,"mode":"Automatic"})"},
        {R"({"maxChange":-0.01})", R"({"iterative":false,"maxChange":0.01,"maxIterations":100,"mode":"Automatic"})"},
        {R"({"iterative":true,"maxChange":"x"})", R"({"iterative":true,"maxChange":0.001,"maxIterations":100,"mode":"Automatic"})"},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        EXPECT_EQ(ok_json(run(engine, "formulas.calculationOptions", c.args)), kg::Json::parse(c.settings)) << c.args;
        // Even the "{}" case, which changes no setting, leaves an undo entry.
        EXPECT_EQ(engine.active_document()->undo.back().label, "Calculation Options");
    }
}

// A1 holds 1 and B1 =A1*10; A1 is then changed behind the engine's back, so
// only a full recalculation shows 20 in B1.
Engine stale_engine() {
    Engine engine = engine_with_new_book();
    type(engine, "A1", "1");
    type(engine, "B1", "=A1*10");
    // The edit is made on a copy that is then swapped into the document. No command runs, so
    // nothing tells the engine that A1 changed and B1 keeps its old 10.
    auto wb = std::make_shared<Workbook>(book(engine));
    wb->sheet_mut(0)->cells.get_mut(0, 0)->value = Value::number(2);
    engine.active_document()->workbook = wb;
    return engine;
}

bool recalculated(const Engine& engine) { return values_equal(value_at(engine, "B1"), Value::number(20)); }

// A recalculation needs a setting that really changes and a resulting mode other than Manual.
// Sending maxIterations 100 repeats the default and does nothing, while 7 recalculates. Turning
// iterative on under Manual changes the setting but leaves B1 stale.
TEST(CalculationOptions, WhichChangesRecalculate) {
    struct Case {
        const char* before;  // run first, on the fresh engine
        const char* args;
        bool recalc;
    } cases[] = {
        {"{}", R"({"mode":"manual"})", false},
        {R"({"mode":"manual"})", R"({"mode":"automatic"})", true},
        {R"({"mode":"manual"})", R"({"iterative":true})", false},
        {"{}", R"({"iterative":true})", true},
        {R"({"iterative":true})", R"({"iterative":true})", false},
        {"{}", R"({"maxIterations":100})", false},
        {"{}", R"({"maxIterations":7})", true},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        // The earlier settings must go in before A1 is made stale. Otherwise a first step such as
        // turning iterative on would itself refresh B1 and hide what the second step does.
        ASSERT_TRUE(run(engine, "formulas.calculationOptions", c.before).ok());
        type(engine, "A1", "1");
        type(engine, "B1", "=A1*10");
        auto wb = std::make_shared<Workbook>(book(engine));
        wb->sheet_mut(0)->cells.get_mut(0, 0)->value = Value::number(2);
        engine.active_document()->workbook = wb;
        ASSERT_TRUE(run(engine, "formulas.calculationOptions", c.args).ok());
        EXPECT_EQ(recalculated(engine), c.recalc) << c.before << " then " << c.args;
    }
}

TEST(CalculateNow, RecalculatesEverySheetInManualModeWithoutUndo) {
    for (const char* id : {"formulas.calculateNow", "formulas.calculateSheet"}) {
        Engine engine = stale_engine();
        ASSERT_TRUE(run(engine, "formulas.calculationOptions", R"({"mode":"manual"})").ok());
        // Counted after the switch to Manual, because that command adds an undo entry of its own.
        const std::size_t undo = engine.active_document()->undo.size();
        // The reply counts formula cells: B1 is counted, the constant in A1 is not.
        EXPECT_EQ(ok_json(run(engine, id)), kg::Json::parse(R"({"cells":1})"));
        EXPECT_TRUE(recalculated(engine));
        EXPECT_EQ(engine.active_document()->undo.size(), undo);
        // The command is still logged under the id it was called by, although it adds nothing to
        // undo.
        EXPECT_EQ(engine.command_log.back().id, id);
    }
    // With no formulas the command still succeeds and reports zero.
    Engine empty = engine_with_new_book();
    EXPECT_EQ(ok_json(run(empty, "formulas.calculateNow")), kg::Json::parse(R"({"cells":0})"));
}

}  // namespace
}  // namespace kg::sheet::formulastest
