// The scenario summary sheet: its rows and columns, the evaluated result
// cells, the value conversions and the errors.
#include <gtest/gtest.h>

#include "components/engine/cmd/whatif/scenario_store.h"
#include "components/engine/cmd/whatif/tests/whatif_fixture.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using namespace whatiftest;

std::string shown(const Engine& engine, std::uint32_t sheet, const char* ref) {
    return value_display_text(at(engine, sheet, ref));
}

TEST(ScenarioSummary, ChangingAndResultCells) {
    Engine engine = book({{"B2", "1"}, {"B3", "2"}, {"B4", "3"}, {"B10", "=B2*2+B4"}});
    // Values may be numbers or typed text. The report shows "10%" as the number 0.1 in D6.
    ASSERT_TRUE(run(engine, "data.scenarioAdd", R"({"name":"Low","changing":"B2:B3","values":[5,"10%"]})").ok());
    // B3 belongs to both scenarios, so the report has the union B2, B3, B4 and counts 3 changing
    // cells. The nested array is no cell value and is shown as its JSON text in E6.
    ASSERT_TRUE(run(engine, "data.scenarioAdd", R"({"name":"High","changing":"B3:B4","values":[[1,2],7]})").ok());
    const CmdResult r = run(engine, "data.scenarioSummary", R"({"resultCells":"B10"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, (kg::Json{{"changingCells", 3}, {"resultCells", 1}, {"scenarios", 2}, {"sheet", "Scenario Summary"}}));
    const Workbook& w = wb(engine);
    ASSERT_EQ(w.sheet_count(), 2u);
    EXPECT_EQ(w.active_sheet, 1u);
    // A changing cell that a scenario doesn't name keeps its current value. For B10 `=B2*2+B4` the
    // current column gives 1*2+3 = 5, Low gives 5*2+3 = 13 with B4 still 3, and High gives 1*2+7 =
    // 9 with B2 still 1.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"B2", "Scenario Summary"}, {"C3", "Current Values:"}, {"D3", "Low"}, {"E3", "High"}, {"B4", "Changing Cells:"},
        {"B5", "$B$2"}, {"C5", "1"}, {"D5", "5"}, {"E5", "1"},
        {"B6", "$B$3"}, {"C6", "2"}, {"D6", "0.1"}, {"E6", "[1,2]"},
        {"B7", "$B$4"}, {"C7", "3"}, {"D7", "3"}, {"E7", "7"},
        {"B8", "Result Cells:"}, {"B9", "$B$10"}, {"C9", "5"}, {"D9", "13"}, {"E9", "9"},
        {"B11", "Notes: Current Values column represents values of changing cells at time Scenario Summary Report was created."},
    };
    for (const auto& [ref, text] : expected) EXPECT_EQ(shown(engine, 1, ref), text) << ref;
    // Rows and columns count from 0 here, so (1, 1) is the title in B2 and column 1 is B.
    EXPECT_TRUE(w.styles.get(w.sheet(1).cells.get(1, 1)->style).font.bold);
    EXPECT_EQ(w.sheet(1).cols.at(1).size, 110.0f);
    EXPECT_EQ(shown(engine, 0, "B2"), "1");  // the sheet's own cells are untouched
    // Again, from the scenarios' sheet: a second report sheet.
    engine.active_document()->set_active_sheet(0);
    // The first report became the active sheet and holds no scenarios, hence the switch back. Its
    // name is taken by now, so the new sheet gets a number.
    const CmdResult again = run(engine, "data.scenarioSummary");
    ASSERT_TRUE(again.ok()) << error_text(again);
    EXPECT_EQ((*again)["sheet"], "Scenario Summary 2");
}

TEST(ScenarioSummary, NoResultCellsAndErrors) {
    Engine engine = book({{"B2", "1"}});
    EXPECT_EQ(error_text(run(engine, "data.scenarioSummary")), "There are no scenarios on this sheet.");
    ASSERT_TRUE(run(engine, "home.insertSheet").ok());
    const std::string other = wb(engine).sheet(1).name;
    // A store written elsewhere may hold fewer values than cells.
    auto first = std::make_shared<Workbook>(wb(engine));
    // The store is written into a copy of the workbook that then replaces the document's own,
    // because `data.scenarioAdd` refuses a value count that differs from the cell count. Sheet1
    // has to be active for its scenario to be found.
    first->active_sheet = 0;
    write_scenario_store(*first, {Scenario{"A", "Sheet1", "B2:B4", {kg::Json(4), kg::Json(5)}, ""}});
    engine.active_document()->workbook = first;
    EXPECT_EQ(error_text(execute_command(engine, "data.scenarioSummary", kg::Json{{"resultCells", other + "!B1"}})),
              "invalid parameters for `data.scenarioSummary`: result cells must be on the scenarios' sheet");
    // Blank text counts as no result cells. The refused call before it inserted no sheet, so this
    // report is the third one, at index 2.
    const CmdResult r = run(engine, "data.scenarioSummary", R"({"resultCells":"  "})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["changingCells"], 2);  // values for two of three cells
    EXPECT_EQ((*r)["resultCells"], 0);
    // B2 and B3 take rows 5 and 6, and B4 has no value and gets no row. Without a result block,
    // row 7 stays blank and the notes follow in row 8.
    EXPECT_EQ(shown(engine, 2, "B7"), "");
    EXPECT_NE(shown(engine, 2, "B8").find("Notes:"), std::string::npos);
}

}  // namespace
}  // namespace kg::sheet
