// The solver's readings and texts, and the fixed steps of its engines.
#include <gtest/gtest.h>

#include <cmath>

#include "components/engine/cmd/solver/engine/solver_engine.h"
#include "components/engine/cmd/solver/solver_values.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Start values and report values read the same cells by different rules. For the start, text, an
// error and an empty cell all count as 0 and TRUE counts as 1. For the report, text and errors
// become NaN, while the empty cell still gives 0.
TEST(SolverValues, CellValuesAsNumbers) {
    Sheet sheet = new_sheet("S");
    set_cell_at(sheet, 0, 0, Cell{Value::boolean(true), nullptr, 0});
    set_cell_at(sheet, 0, 1, Cell{Value::text("x"), nullptr, 0});
    set_cell_at(sheet, 0, 2, Cell{Value::number(2.5), nullptr, 0});
    set_cell_at(sheet, 0, 3, Cell{Value::error(CellError::Div0), nullptr, 0});
    // The fifth position is never written above, so it stands for the empty cell.
    const std::vector<CellRef> cells = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    EXPECT_EQ(solver_start_values(sheet, cells), (std::vector<double>{1, 0, 2.5, 0, 0}));
    const std::vector<double> report = solver_report_values(sheet, cells);
    EXPECT_EQ(report[0], 1);
    EXPECT_TRUE(std::isnan(report[1]));
    EXPECT_TRUE(std::isnan(report[3]));
    EXPECT_EQ(report[4], 0);
}

TEST(SolverValues, Texts) {
    struct Case {
        ConstraintRelation relation;
        const char* text;
    };
    // Int and Bin take no right-hand side, so the "10" passed for every case must not show up in
    // their texts.
    const Case cases[] = {{ConstraintRelation::Le, "B2:B4 <= 10"}, {ConstraintRelation::Eq, "B2:B4 = 10"},
                          {ConstraintRelation::Ge, "B2:B4 >= 10"}, {ConstraintRelation::Int, "B2:B4 int"},
                          {ConstraintRelation::Bin, "B2:B4 bin"}};
    for (const Case& c : cases) EXPECT_EQ(solver_constraint_text("B2:B4", c.relation, "10"), c.text);
    EXPECT_EQ(reference_without_dollars("Sheet1!$B$2"), "B2");
    EXPECT_EQ(reference_without_dollars("'My Sheet'!$B$2:C$9"), "B2:C9");
    // Spaces are trimmed, the blank part between the commas is skipped, and "x" is dropped because
    // it is no cell reference.
    EXPECT_EQ(absolute_model_references(" B2 , ,C3:D4, x", "Sheet1"),
              (std::vector<std::string>{"Sheet1!$B$2", "Sheet1!$C$3:$D$4"}));
    // The given sheet replaces the one written in the reference, and its name is quoted because it
    // contains a space.
    EXPECT_EQ(absolute_model_references("Old!B2", "My Sheet"), (std::vector<std::string>{"'My Sheet'!$B$2"}));
}

TEST(SolverValues, AnswerReportVariableRows) {
    const std::vector<CellRef> vars = {{1, 1}, {2, 1}, {3, 1}};
    const std::vector<std::string> labels = {"a", "b", "c"};
    const std::vector<double> original = {1, 2, 3};
    const std::vector<double> final_values = {-0.0, NAN, 4};
    // The three rows cover three sources of the type text. B2 has both an Int and a Bin
    // constraint, and Binary wins although Int comes first. B3 has no constraint and gets Integer
    // from its kind alone. B4 has neither and is Contin.
    const std::vector<std::uint8_t> kinds = {1, 1, 0};
    std::vector<SolverConstraint> constraints(2);
    constraints[0].lhs = {{1, 1}};
    constraints[0].relation = ConstraintRelation::Int;
    constraints[1].lhs = {{1, 1}};
    constraints[1].relation = ConstraintRelation::Bin;
    const auto rows = answer_report_variable_rows(vars, labels, original, final_values, kinds, constraints);
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> shown;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u);
        for (const Value& v : row) shown.push_back(value_display_text(v));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"$B$2", "a", "1", "0", "Binary",     //
                                               "$B$3", "b", "2", "#VALUE!", "Integer",  //
                                               "$B$4", "c", "3", "4", "Contin"}));
    // Negative zero compares equal to zero, so only the sign bit proves that the final value was
    // normalised.
    EXPECT_FALSE(std::signbit(rows[0][3].as_number()));
}

TEST(SolverEngineSteps, BranchProbeAndPhaseTwo) {
    const std::vector<std::uint8_t> ints = {1, 1};
    EXPECT_EQ(branch_variable_choice(std::vector<double>{2.5, 3.5}, ints, 0, {}).index, 1u);
    EXPECT_EQ(branch_variable_choice(std::vector<double>{2.5, 3.25}, ints, 0, {}).index, 0u);
    const BranchChoice kept{7, 0.3};
    // 4.0000004 is close enough to 4 to count as an integer, so the choice passed in comes back
    // unchanged.
    const BranchChoice none = branch_variable_choice(std::vector<double>{4.0000004}, std::vector<std::uint8_t>{1}, 0, kept);
    EXPECT_EQ(none.index, 7u);
    EXPECT_EQ(none.distance, 0.3);
    EXPECT_FALSE(branch_variable_choice(std::vector<double>{2.5}, std::vector<std::uint8_t>{0}, 0, {}).index);

    const std::vector<double> probe = solver_probe_point(std::vector<double>{0, 0, 0});
    ASSERT_EQ(probe.size(), 3u);
    EXPECT_DOUBLE_EQ(probe[0], 1.7);
    EXPECT_DOUBLE_EQ(probe[1], -0.8);
    EXPECT_DOUBLE_EQ(probe[2], 2.3);

    // The first 2 + 1 = 3 of the 5 columns stay allowed and the last two are barred.
    EXPECT_EQ(phase_two_column_mask(2, 1, 5), (std::vector<bool>{true, true, true, false, false}));
}

TEST(SolverValues, NamesOfNamedItems) {
    struct Named {
        std::string name;
    };
    const std::vector<Named> items = {{"Answer Report 1"}, {"Limits Report 1"}};
    // The span is built explicitly because a template parameter is not deduced through the
    // conversion from a vector.
    EXPECT_EQ(solver_variable_names(std::span<const Named>(items)),
              (std::vector<std::string>{"Answer Report 1", "Limits Report 1"}));
    EXPECT_TRUE(solver_variable_names(std::span<const Named>()).empty());
}

}  // namespace
}  // namespace kg::sheet
