// View modes, custom views, windows and the rulers switch.
#include <gtest/gtest.h>

#include "components/core/cell_ref.h"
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
    // Showing runs its steps as the parts of one command.
    auto shown = run(engine, "view.customViews", R"({"show":"Q1"})");
    const OpenWorkbook& doc = *engine.active_document();
    EXPECT_EQ(doc.workbook->active_sheet, 1u);
    EXPECT_EQ(doc.selection.ranges.back(), *parse_range_ref("B2:C4"));
    if (!shown.ok()) {
        EXPECT_NE(error_text(shown).find("view.zoom"), std::string::npos) << error_text(shown);
    }

    for (int i = 0; i < 2; ++i) EXPECT_EQ(ok_json(run(engine, "view.customViews", R"({"delete":"Q1"})")), kg::Json::object());
}

Workbook two_sheet_book() {
    Workbook wb = new_workbook();
    Sheet second = new_sheet("Sheet2");
    second.zoom = 120;
    second.freeze = std::make_pair(2u, 0u);
    wb.push_sheet(std::move(second));
    return wb;
}

// Runs every logged line of `from` on `into`, as a recording replays them.
void replay_log(const Engine& from, Engine& into) {
    for (const CommandLogEntry& line : from.command_log)
        ASSERT_TRUE(run(into, line.id, line.args.dump()).ok()) << line.id << " " << line.args.dump();
}

struct ViewState {
    std::uint32_t sheet;
    std::string selection;
    std::uint16_t zoom;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;
    bool operator==(const ViewState&) const = default;
};

ViewState view_state(const Engine& engine, std::uint32_t sheet) {
    const OpenWorkbook& doc = *engine.active_document();
    return ViewState{doc.workbook->active_sheet, range_ref_to_a1(doc.selection.ranges.back()),
                     doc.workbook->sheet(sheet).zoom, doc.workbook->sheet(sheet).freeze};
}

// Showing a view is one thing the user did: the log holds its line and no
// line of the steps it runs, so a replayed log shows it once, and one undo
// takes the whole view back (sheet, selection, zoom and panes).
TEST(CustomViews, ShowingIsOneLogLineAndOneUndo) {
    Engine engine = engine_with(two_sheet_book());
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":1})").ok());
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"B2:C4"})").ok());
    ASSERT_TRUE(run(engine, "view.customViews", R"({"save":"Q1"})").ok());
    ASSERT_TRUE(run(engine, "view.unfreezePanes").ok());
    ASSERT_TRUE(run(engine, "view.zoom", R"({"percent":100})").ok());
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":0})").ok());
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A1"})").ok());
    const ViewState moved = view_state(engine, 1);
    const std::size_t lines = engine.command_log.size();
    const std::size_t entries = engine.active_document()->undo.size();

    ASSERT_TRUE(run(engine, "view.customViews", R"({"show":"Q1"})").ok());
    const ViewState shown{1, "B2:C4", 120, std::make_pair(2u, 0u)};
    EXPECT_EQ(view_state(engine, 1), shown);
    ASSERT_EQ(engine.command_log.size(), lines + 1);
    EXPECT_EQ(engine.command_log.back().id, "view.customViews");
    EXPECT_EQ(engine.command_log.back().args, kg::Json::parse(R"({"show":"Q1"})"));
    ASSERT_EQ(engine.active_document()->undo.size(), entries + 1);
    EXPECT_EQ(engine.active_document()->undo.back().label, "Custom Views");

    Engine replayed = engine_with(two_sheet_book());
    replay_log(engine, replayed);
    EXPECT_EQ(view_state(replayed, 1), shown);

    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(view_state(engine, 1), moved);
    // Redo brings the view back with the selection its sheet showed at the
    // undo: the one from before the command was taken on the other sheet
    // (before, the sheet it activates showed that sheet's A1).
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(view_state(engine, 1), shown);
}

// A view whose later step fails is shown not at all: the sheet its first
// step activated goes back, and nothing is logged or left to undo.
TEST(CustomViews, AShowThatFailsIsNoneOfItsSteps) {
    Workbook wb = two_sheet_book();
    write_hidden_json_store(wb, kCustomViewsStore, kg::Json::parse(R"({"Bad":{"sheet":1,"selection":"no such range"}})"));
    Engine engine = engine_with(std::move(wb));
    const std::size_t lines = engine.command_log.size();
    const CmdResult shown = run(engine, "view.customViews", R"({"show":"Bad"})");
    ASSERT_FALSE(shown.ok());
    EXPECT_EQ(error_text(shown), "invalid parameters for `range`: not a range: `no such range`");
    EXPECT_EQ(engine.active_document()->workbook->active_sheet, 0u);
    EXPECT_EQ(engine.command_log.size(), lines);
    EXPECT_TRUE(engine.active_document()->undo.empty());
}

// Split toggles frozen panes at the active cell as one step of its own:
// one log line each time, which a replay toggles the same way, and one
// undo entry named for it.
TEST(Split, OneLogLineThatReplaysTheSameAndOneUndo) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"C3"})").ok());
    const auto freeze = [](const Engine& e) { return e.active_document()->workbook->sheet(0).freeze; };
    const std::optional<std::pair<std::uint32_t, std::uint32_t>> frozen = std::make_pair(2u, 2u);
    for (const bool freezes : {true, false}) {
        const std::size_t lines = engine.command_log.size();
        const std::size_t entries = engine.active_document()->undo.size();
        ASSERT_TRUE(run(engine, "view.split").ok());
        EXPECT_EQ(freeze(engine), freezes ? frozen : std::nullopt);
        ASSERT_EQ(engine.command_log.size(), lines + 1) << freezes;
        EXPECT_EQ(engine.command_log.back().id, "view.split");
        ASSERT_EQ(engine.active_document()->undo.size(), entries + 1) << freezes;
        EXPECT_EQ(engine.active_document()->undo.back().label, "Split");

        Engine replayed = engine_with_new_book();
        replay_log(engine, replayed);
        EXPECT_EQ(freeze(replayed), freeze(engine)) << freezes;

        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(freeze(engine), freezes ? std::nullopt : frozen);
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(freeze(engine), freezes ? frozen : std::nullopt);
    }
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
