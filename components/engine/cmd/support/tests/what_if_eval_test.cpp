// What-if evaluation on a private copy: trial values never reach the open
// workbook, every evaluation starts from the frame's state, and results come
// back as the recalculation left them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/engine/cmd/support/whatif/what_if_eval.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

// Sheet1: B1 = 2, B2 = B1*B1, B3 = B1+10, B4 = 1/0, B5 = RAND().
Engine model_book() {
    Engine engine = cmdtest::engine_with_new_book();
    // The values fill down from B1, so in the zero-based sheet, row, column triples below B1 is
    // {0, 0, 1} and B5 is {0, 4, 1}.
    const CmdResult r = run(engine, "range.setValues",
                            R"J({"range":"B1","values":[[2],["=B1*B1"],["=B1+10"],["=1/0"],["=RAND()"]]})J");
    EXPECT_TRUE(r.ok()) << error_text(r);
    return engine;
}

// A value that is not a number becomes NaN, which equals nothing, itself included. An error or
// empty cell therefore fails an EXPECT_EQ rather than passing as zero.
double number(const Value& v) { return v.is_number() ? v.as_number() : std::nan(""); }

TEST(WhatIfEval, ReadsDependentsOfTheTrialValueAndKeepsTheDocument) {
    Engine engine = model_book();
    // Holds the shared pointer, not a copy, so the comparison after the trials checks that the
    // document still points at the very same workbook object.
    const SharedWorkbook before = engine.active_document()->workbook;
    const std::uint64_t random_before = engine.active_document()->calc.random_state;
    WhatIfFrame frame = what_if_frame_new(*engine.active_document());
    // With B1 = 3, B2 gives 3*3 = 9 and B3 gives 3+10 = 13. The input cell itself can be read back
    // too.
    const auto out = what_if_eval(frame, {{0, 0, 1, Value::number(3.0)}}, {{0, 1, 1}, {0, 2, 1}, {0, 0, 1}});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(number(out[0]), 9.0);
    EXPECT_EQ(number(out[1]), 13.0);
    EXPECT_EQ(number(out[2]), 3.0);
    // A second evaluation sees B1 as it was when the frame was made.
    const auto again = what_if_eval(frame, {{0, 5, 1, Value::number(5.0)}}, {{0, 1, 1}});
    // The second trial wrote only B6, which no formula reads, so B2 is back at 2*2 = 4. A 9 here
    // would mean the first trial had leaked into the frame.
    EXPECT_EQ(number(again[0]), 4.0);
    EXPECT_EQ(engine.active_document()->workbook, before);
    EXPECT_EQ(number(cmdtest::value_at(engine, 0, 1, 1)), 4.0);
    EXPECT_EQ(engine.active_document()->calc.random_state, random_before);
}

TEST(WhatIfEval, ManualCalculationStillRecalculatesTheCopy) {
    Engine engine = model_book();
    // The mode is set on a copy that then replaces the document's workbook, and this must happen
    // before the frame is made, because the frame clones whatever workbook the document holds at
    // that moment.
    auto manual = std::make_shared<Workbook>(*engine.active_document()->workbook);
    manual->calc.mode = CalcMode::Manual;
    engine.active_document()->workbook = manual;
    WhatIfFrame frame = what_if_frame_new(*engine.active_document());
    // 7*7 = 49 can only come from a recalculation, since the stored result of B2 is 4.
    EXPECT_EQ(number(what_if_eval(frame, {{0, 0, 1, Value::number(7.0)}}, {{0, 1, 1}})[0]), 49.0);
    EXPECT_EQ(engine.active_document()->workbook->calc.mode, CalcMode::Manual);
}

TEST(WhatIfEval, MissingSheetsAndEmptyCells) {
    Engine engine = model_book();
    WhatIfFrame frame = what_if_frame_new(*engine.active_document());
    // The skipped input must not shift the results: there is still one value for each output, at
    // the same index.
    const auto out = what_if_eval(frame, {{9, 0, 1, Value::number(3.0)}}, {{0, 1, 1}, {0, 40, 3}, {9, 0, 0}});
    EXPECT_EQ(number(out[0]), 4.0);  // the input on a missing sheet was ignored
    EXPECT_TRUE(out[1].is_empty());
    EXPECT_TRUE(out[2].is_empty());
}

// Writing over B2 takes the branch of what_if_eval that recalculates on a scratch graph. Had the
// frame's own graph lost the link from B1 to B2, the second trial would read the stored 4 instead
// of 6*6 = 36.
TEST(WhatIfEval, AFormulaInputIsReplacedForOneEvaluationOnly) {
    Engine engine = model_book();
    WhatIfFrame frame = what_if_frame_new(*engine.active_document());
    // B2 (=B1*B1) held 100 for this trial; B2's own dependents are none, so read it.
    EXPECT_EQ(number(what_if_eval(frame, {{0, 1, 1, Value::number(100.0)}}, {{0, 1, 1}})[0]), 100.0);
    // Later trials still see B2 follow B1.
    EXPECT_EQ(number(what_if_eval(frame, {{0, 0, 1, Value::number(6.0)}}, {{0, 1, 1}})[0]), 36.0);
}

TEST(WhatIfEval, RandomDrawsMoveOnAndErrorsComeBackAsValues) {
    Engine engine = model_book();
    WhatIfFrame frame = what_if_frame_new(*engine.active_document());
    // Both trials have the same input, so B5 can differ only because the first call left an
    // advanced random-number state in the frame.
    const Value first = what_if_eval(frame, {{0, 0, 1, Value::number(1.0)}}, {{0, 4, 1}})[0];
    const Value second = what_if_eval(frame, {{0, 0, 1, Value::number(1.0)}}, {{0, 4, 1}})[0];
    ASSERT_TRUE(first.is_number() && second.is_number());
    EXPECT_NE(first.as_number(), second.as_number());
    // No inputs means no changed cells; B4 is read back with its error as an ordinary value.
    const Value div0 = what_if_eval(frame, {}, {{0, 3, 1}})[0];
    EXPECT_EQ(what_if_value_to_json(div0), kg::Json("#DIV/0!"));
}

TEST(WhatIfEval, ValueJson) {
    EXPECT_TRUE(what_if_value_to_json(Value()).is_null());
    EXPECT_TRUE(what_if_value_to_json(Value::number(std::numeric_limits<double>::infinity())).is_null());
    EXPECT_TRUE(what_if_value_to_json(Value::number(std::nan(""))).is_null());
    EXPECT_EQ(what_if_value_to_json(Value::number(2.5)), kg::Json(2.5));
    EXPECT_EQ(what_if_value_to_json(Value::text("x")), kg::Json("x"));
    EXPECT_EQ(what_if_value_to_json(Value::boolean(true)), kg::Json(true));
    EXPECT_EQ(what_if_value_to_json(Value::error(CellError::NA)), kg::Json("#N/A"));
}

TEST(WhatIfEval, CellHasFormula) {
    Engine engine = model_book();
    const OpenWorkbook& doc = *engine.active_document();
    // In turn: B2 holds a formula, B1 a constant, B31 was never stored, and the last sheet index
    // is past the sheet list.
    EXPECT_TRUE(cell_has_formula(doc, 0, 1, 1));
    EXPECT_FALSE(cell_has_formula(doc, 0, 0, 1));
    EXPECT_FALSE(cell_has_formula(doc, 0, 30, 1));
    EXPECT_FALSE(cell_has_formula(doc, 4, 1, 1));
}

}  // namespace
}  // namespace kg::sheet
