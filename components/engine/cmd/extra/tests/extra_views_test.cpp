// View modes, custom views, windows and the rulers switch.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/names/hidden_stores.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::views_test {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

kg::Json ok_json(const CmdResult& r) {
    EXPECT_TRUE(r.ok()) << error_text(r);
    return r.ok() ? *r : kg::Json();
}

TEST(ViewModes, SavedWithTheFileWithoutMarkingTheWindowModified) {
    Engine engine = engine_with_new_book();
    EXPECT_EQ(ok_json(run(engine, "view.pageLayout")), kg::Json({{"view", "pageLayout"}}));
    const OpenWorkbook& doc = *engine.active_document();
    EXPECT_EQ(doc.workbook->sheet(0).view, SheetView::PageLayout);
    EXPECT_FALSE(doc.modified());
    EXPECT_TRUE(doc.undo.empty());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    EXPECT_EQ(ok_json(run(engine, "view.pageBreakPreview")), kg::Json({{"view", "pageBreakPreview"}}));
    EXPECT_TRUE(engine.active_document()->modified());
    EXPECT_EQ(error_text(run(engine, "view.normal", R"({"sheet":4})")), "invalid parameters for `sheet`: no such sheet");
}

TEST(CustomViews, SaveShowAndDelete) {
    Workbook wb = new_workbook();
    Sheet second = new_sheet("Sheet2");
    second.zoom = 120;
    second.freeze = std::make_pair(2u, 0u);
    wb.push_sheet(std::move(second));
    Engine engine = engine_with(std::move(wb));
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":1})").ok());
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"B2:C4"})").ok());
    const kg::Json saved = ok_json(run(engine, "view.customViews", R"({"save":"Q1","show":"Q1"})"));
    EXPECT_EQ(saved, kg::Json::parse(R"({"Q1":{"freeze":[2,0],"selection":"B2:C4","sheet":1,"zoom":120}})"));
    EXPECT_EQ(read_hidden_json_store(*engine.active_document()->workbook, kCustomViewsStore), saved);

    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":0})").ok());
    EXPECT_EQ(error_text(run(engine, "view.customViews", R"({"show":"nope"})")),
              "invalid parameters for `view.customViews`: no such view");
    // Showing runs its steps as commands; one that fails ends the show and
    // the steps before it stay done.
    auto shown = run(engine, "view.customViews", R"({"show":"Q1"})");
    const OpenWorkbook& doc = *engine.active_document();
    EXPECT_EQ(doc.workbook->active_sheet, 1u);
    EXPECT_EQ(doc.selection.ranges.back(), *parse_range_ref("B2:C4"));
    if (!shown.ok()) {
        EXPECT_NE(error_text(shown).find("view.zoom"), std::string::npos) << error_text(shown);
    }

    for (int i = 0; i < 2; ++i) EXPECT_EQ(ok_json(run(engine, "view.customViews", R"({"delete":"Q1"})")), kg::Json::object());
}

// A second window takes the document's calculation state as it is: in
// Manual mode it shows the same stale value rather than recalculating, and
// its dependency tables are its own afterwards.
TEST(Windows, NewWindowCopiesTheCalculationStateWithoutRecalculating) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":"=A1*10"})").ok());
    ASSERT_TRUE(run(engine, "formulas.calculationOptions", R"({"mode":"manual"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"2"})").ok());
    ASSERT_EQ(engine.workbooks[0].workbook->sheet(0).cells.get(0, 1)->value.as_number(), 10.0);

    ASSERT_TRUE(run(engine, "view.newWindow").ok());
    EXPECT_EQ(engine.workbooks[1].workbook->sheet(0).cells.get(0, 1)->value.as_number(), 10.0);
    const auto first_precedents = registered_count(engine.workbooks[0].calc.graph);

    ASSERT_TRUE(run(engine, "formulas.calculationOptions", R"({"mode":"automatic"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":"=A1+B1"})").ok());
    EXPECT_EQ(engine.workbooks[1].workbook->sheet(0).cells.get(0, 2)->value.as_number(), 22.0);
    EXPECT_EQ(registered_count(engine.workbooks[1].calc.graph), first_precedents + 1);
    EXPECT_EQ(registered_count(engine.workbooks[0].calc.graph), first_precedents);
    EXPECT_EQ(engine.workbooks[0].workbook->sheet(0).cells.get(0, 2), nullptr);
}

TEST(Windows, NewHideUnhideSwitchAndRuler) {
    Engine engine = engine_with_new_book();
    EXPECT_EQ(ok_json(run(engine, "view.newWindow")), kg::Json({{"index", 1}}));
    EXPECT_EQ(engine.active, 1u);
    EXPECT_EQ(engine.workbooks[1].title, "Book1:2");
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"only here"})").ok());
    EXPECT_EQ(engine.workbooks[0].workbook->sheet(0).cells.get(0, 0), nullptr);
    ASSERT_TRUE(run(engine, "view.newWindow").ok());  // three windows

    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":0})").ok());
    engine.active = 0;
    const std::size_t expected_active[] = {1, 2, 0};
    for (std::size_t next : expected_active) {
        ASSERT_TRUE(run(engine, "view.hideWindow").ok());
        EXPECT_EQ(engine.active, next);
    }
    EXPECT_EQ(ok_json(run(engine, "view.switchWindows"))[1],
              kg::Json::parse(R"({"active":false,"hidden":true,"index":1,"title":"Book1:2"})"));
    ASSERT_TRUE(run(engine, "view.unhideWindow").ok());
    EXPECT_EQ(engine.active, 2u);
    EXPECT_EQ(engine.hidden_windows, (std::vector<std::size_t>{0, 1}));

    EXPECT_EQ(ok_json(run(engine, "view.ruler")), kg::Json({{"on", false}}));
    EXPECT_EQ(ok_json(run(engine, "view.ruler")), kg::Json({{"on", true}}));
    EXPECT_EQ(ok_json(run(engine, "view.ruler", R"({"on":true})")), kg::Json({{"on", true}}));
    Engine none(all_commands());
    EXPECT_EQ(ok_json(run(none, "view.switchWindows")), kg::Json::array());
}

}  // namespace
}  // namespace kg::sheet::views_test
