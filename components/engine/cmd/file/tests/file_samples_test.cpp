// The sample workbooks: names and titles, and the scripts' data checked by
// running them. Commands whose routines are not built yet fail and make the
// whole sample unavailable; every other step must succeed.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/cmd/file/sample_workbooks.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::value_at;

TEST(SampleWorkbooks, NamesAndTitles) {
    const std::pair<const char*, const char*> titles[] = {
        {"budget", "Household Budget"}, {"sales", "Quarterly Sales Dashboard"}, {"grades", "Gradebook"},
        {"Sales", "Sample"},            {"", "Sample"}};
    for (const auto& [name, title] : titles) EXPECT_EQ(sample_title(name), title) << name;
    std::vector<std::string> warnings;
    EXPECT_FALSE(build_sample_workbook(all_commands(), "Sales", &warnings).has_value());
    EXPECT_TRUE(warnings.empty());

    Engine engine(all_commands());
    EXPECT_EQ(error_text(execute_command(engine, "file.new", cmdtest::args_of(R"({"sample":"nope"})"))),
              "invalid parameters for `file.new`: unknown sample `nope`");
    EXPECT_TRUE(engine.workbooks.empty());
}

// Runs a sample's builder on a fresh engine whose sheet has the sample's
// name; only commands not built yet may fail.
Engine run_script(bool (*build)(Engine&, std::vector<std::string>*), const std::string& sheet_name) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->name = sheet_name;
    Engine engine = cmdtest::engine_with(std::move(wb));
    std::vector<std::string> warnings;
    build(engine, &warnings);
    for (const std::string& w : warnings) EXPECT_NE(w.find("is not implemented yet"), std::string::npos) << w;
    return engine;
}

TEST(SampleWorkbooks, ScriptsComputeTheirFigures) {
    const Engine grades = run_script(build_grades_sample, "Grades");
    EXPECT_EQ(value_at(grades, 0, 5, 5).as_number(), 97.25);
    EXPECT_EQ(value_at(grades, 0, 5, 6).as_text(), "A");
    EXPECT_EQ(value_at(grades, 0, 8, 5).as_number(), 63.75);
    EXPECT_EQ(value_at(grades, 0, 8, 6).as_text(), "D");

    const Engine budget = run_script(build_budget_sample, "Budget");
    EXPECT_NEAR(value_at(budget, 0, 5, 4).as_number(), -64.35, 1e-9);
    EXPECT_EQ(value_at(budget, 0, 1, 1).as_text(), "Monthly Budget \xE2\x80\x94 October 2026");
    EXPECT_NEAR(value_at(budget, 0, 14, 5).as_number(), 4382.2 / 4265.0, 1e-12);

    const Engine sales = run_script(build_sales_sample, "Sales");
    EXPECT_EQ(value_at(sales, 0, 4, 6).as_number(), 217420.0);
    EXPECT_NEAR(value_at(sales, 0, 9, 7).as_number(), 112840.0 / 72410.0 - 1, 1e-12);
    EXPECT_EQ(value_at(sales, 0, 2, 1).as_text(), "Fiscal year 2026 \xC2\xB7 all figures in USD");
}

TEST(SampleWorkbooks, ASampleOpensOnlyWhenEveryStepRan) {
    for (const char* name : {"budget", "sales", "grades"}) {
        std::vector<std::string> warnings;
        const std::optional<Workbook> built = build_sample_workbook(all_commands(), name, &warnings);
        EXPECT_EQ(built.has_value(), warnings.empty()) << name;
        for (const std::string& w : warnings) EXPECT_NE(w.find("is not implemented yet"), std::string::npos) << w;
        if (built) {
            EXPECT_EQ(built->sheet_count(), 1u);
            EXPECT_EQ(built->sheet(0).view_active, (CellRef{0, 0}));
        }
    }
    // file.new logs each failed step of the script as a warning on the
    // program's log before refusing the sample.
    std::vector<std::string> warnings;
    const bool built = build_sample_workbook(all_commands(), "grades", &warnings).has_value();
    Engine engine(all_commands());
    testing::internal::CaptureStderr();
    const CmdResult opened = execute_command(engine, "file.new", cmdtest::args_of(R"({"sample":"grades"})"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened.ok(), built);
    std::string expected;
    for (const std::string& w : warnings) expected += "warning: " + w + "\n";
    EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace kg::sheet
