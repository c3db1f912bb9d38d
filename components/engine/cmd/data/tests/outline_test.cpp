// Outline groups: levels from the line records, grouping and ungrouping,
// hiding and showing detail, and showing levels.
#include <gtest/gtest.h>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/engine/cmd/support/data/outline_groups.h"

namespace kg::sheet {
namespace {

using namespace datatest;

// Rows are keyed from 0 here, while command arguments count from 1, so row "3:3" is read back as
// 2. A row without a record counts as level 0.
std::uint8_t level_of(const Engine& engine, std::uint32_t row) {
    const auto it = sheet0(engine).rows.find(row);
    return it == sheet0(engine).rows.end() ? 0 : it->second.outline;
}

// The flag sits on the summary row just below a group, not on the rows that the group hides.
bool collapsed(const Engine& engine, std::uint32_t row) {
    const auto it = sheet0(engine).rows.find(row);
    return it != sheet0(engine).rows.end() && it->second.collapsed;
}

TEST(OutlineGroups, RunsPerLevelInnerFirst) {
    LineMap lines;
    // A group of level n is an unbroken run of rows at level n or deeper: levels 1, 2, 1 give 2..2
    // at level 2 inside 1..3 at level 1. Row 4 has no record, which ends the run.
    lines[1].outline = 1;
    lines[2].outline = 2;
    lines[3].outline = 1;
    lines[5].outline = 9;  // counts as 7, after a gap
    // The order matters to the comparison: an inner group comes before the one around it, so row 5
    // yields seven groups, from level 7 down to 1.
    EXPECT_EQ(outline_groups(lines), (std::vector<OutlineGroup>{{2, 2, 2, false}, {1, 3, 1, false},
                                                                {5, 5, 7, false}, {5, 5, 6, false}, {5, 5, 5, false},
                                                                {5, 5, 4, false}, {5, 5, 3, false}, {5, 5, 2, false},
                                                                {5, 5, 1, false}}));
}

TEST(OutlineCommands, GroupHideShowUngroup) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "data.group", R"({"rows":"2:4"})").ok());
    ASSERT_TRUE(run(engine, "data.group", R"({"rows":"3:3"})").ok());
    EXPECT_EQ(level_of(engine, 1), 1);
    EXPECT_EQ(level_of(engine, 2), 2);

    // Without a level the innermost group around the row is hidden, here row 3 alone.
    ASSERT_TRUE(run(engine, "data.hideDetail", R"({"rows":"3:3"})").ok());
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{2}));
    EXPECT_TRUE(collapsed(engine, 3));
    // The level picks the outer group although row 3 also lies in the inner one.
    ASSERT_TRUE(run(engine, "data.hideDetail", R"({"rows":"3:3","level":1})").ok());
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(collapsed(engine, 4));
    // Showing the outer group leaves the collapsed inner one hidden.
    ASSERT_TRUE(run(engine, "data.showDetail", R"({"rows":"5:5"})").ok());
    // Row 5 is outside the group, yet as its summary row it is enough to name it.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{2}));
    EXPECT_FALSE(collapsed(engine, 4));

    // Ungrouping takes one level off each row: row 2 goes from 1 to 0, row 3 from 2 to 1.
    ASSERT_TRUE(run(engine, "data.ungroup", R"({"rows":"2:4"})").ok());
    EXPECT_EQ(level_of(engine, 1), 0);
    EXPECT_EQ(level_of(engine, 2), 1);
    EXPECT_FALSE(row_hidden(engine, 1));
}

// Rows an outline hides or shows reach the formulas that skip hidden rows
// and what follows them; volatile cells still recalculate; every other
// formula keeps what a whole recalculation gives.
TEST(OutlineCommands, FormulasReadingShownRowsFollowTheOutline) {
    struct Step {
        const char* command;
        const char* args;
        double shown_sum;  // of A1:A5 = 1, 2, 4, 8, 16 over the rows shown
    };
    // The steps share one engine, so each starts from the outline the last one left and their
    // order matters. Hiding the group of rows 2 to 4 leaves 1 + 16 = 17.
    const Step steps[] = {
        {"data.group", R"({"rows":"2:4"})", 31},
        {"data.hideDetail", R"({"rows":"3:3"})", 17},
        {"data.showDetail", R"({"rows":"5:5"})", 31},
        {"data.showLevels", R"({"rows":1})", 17},
        {"data.showLevels", R"({"rows":2})", 31},
        {"data.hideDetail", R"({"rows":"3:3"})", 17},
        {"data.ungroup", R"({"rows":"2:4"})", 31},  // out of the group, the rows show
    };
    Engine engine = book_with("[[1],[2],[4],[8],[16]]");
    // Function 109 skips rows hidden by hand and 9 counts them, so C1 follows the outline while C3
    // stays at 31. C2 checks that the change travels on to a dependent.
    const char* formulas[][2] = {
        {"C1", "=SUBTOTAL(109,A1:A5)"}, {"C2", "=C1+1"}, {"C3", "=SUBTOTAL(9,A1:A5)"}, {"C4", "=RAND()"}};
    for (const auto& [cell, input] : formulas)
        ASSERT_TRUE(run(engine, "cell.set", Json{{"cell", cell}, {"input", input}}.dump()).ok()) << cell;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.command) + " " + step.args);
        // Read before the command, so a different number afterwards proves that C4 was
        // recalculated, even in steps that hide nothing.
        const Value random_before = cell_value_at(sheet0(engine), 3, 2);
        ASSERT_TRUE(run(engine, step.command, step.args).ok());
        EXPECT_EQ(column_texts(engine, 2, 0, 2),
                  (Texts{value_display_text(Value::number(step.shown_sum)),
                         value_display_text(Value::number(step.shown_sum + 1)), "31"}));
        EXPECT_FALSE(values_equal(cell_value_at(sheet0(engine), 3, 2), random_before)) << "RAND() is volatile";
        // C4 is left out, since a second calculation would draw another random number.
        cmdtest::expect_whole_recalc_values(engine, {{0, 2}, {1, 2}, {2, 2}});
    }
}

TEST(OutlineCommands, ShowLevelsAndTargets) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "data.group", R"({"rows":"2:5"})").ok());
    ASSERT_TRUE(run(engine, "data.group", R"({"rows":"3:4"})").ok());
    ASSERT_TRUE(run(engine, "data.showLevels", R"({"rows":2})").ok());
    // Showing level 2 keeps the level 1 rows 2 and 5 and hides the level 2 rows 3 and 4. Row 5
    // then carries the inner group's flag, and row 6, below the outer group, has none.
    EXPECT_EQ(hidden_rows(engine), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_TRUE(collapsed(engine, 4));
    EXPECT_FALSE(collapsed(engine, 5));
    // Levels stop at 7, so 8 shows every row.
    ASSERT_TRUE(run(engine, "data.showLevels", R"({"rows":8})").ok());
    EXPECT_TRUE(hidden_rows(engine).empty());
    EXPECT_EQ(error_text(run(engine, "data.showLevels", "{}")),
              "invalid parameters for `data.showLevels`: give `rows` or `cols`: the outline level to show (1 = top-level summaries only)");

    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"B:C"})").ok());
    // With no arguments the selection decides: whole columns group as columns, while the cell
    // block selected next groups its rows.
    ASSERT_TRUE(run(engine, "data.group").ok());
    EXPECT_EQ(sheet0(engine).cols.at(1).outline, 1);
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"B7:C8"})").ok());
    ASSERT_TRUE(run(engine, "data.group").ok());
    EXPECT_EQ(level_of(engine, 6), 1);
    // The block is still selected, and `by` turns the same command to its columns, taking column B
    // from level 1 to 2.
    ASSERT_TRUE(run(engine, "data.group", R"({"by":"cols"})").ok());
    EXPECT_EQ(sheet0(engine).cols.at(1).outline, 2);
}

}  // namespace
}  // namespace kg::sheet
