// The shown sheet's used range and slicer items kept between frames: the
// same answer without a new walk while the sheet stays as it was, a new
// one after an edit of it.
#include <gtest/gtest.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/execute.h"
#include "components/model/workbook/drawings.h"
#include "components/ui-desktop/grid/sheet_answers.h"

namespace kg::sheet::ui {
namespace {

void run_command(Engine& engine, std::string_view id, Json args) {
    const auto r = execute_command_text_error(engine, id, std::move(args));
    ASSERT_TRUE(r.ok()) << id << ": " << r.error();
}

// A frame's questions: the answers keyed for the active document's first sheet.
SheetAnswers& frame(SheetAnswers& answers, const Engine& engine) {
    return sheet_answers_for(answers, *sheet_data_key(*engine.active_document(), 0));
}

const Workbook& book(const Engine& engine) { return *engine.active_document()->workbook; }

TEST(SheetAnswers, KeptWhileTheSheetStaysAndAskedAgainAfterAnEdit) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    run_command(engine, "range.setValues",
                {{"range", "A1"}, {"values", Json::array({Json::array({"Region"}), Json::array({"East"}), Json::array({"West"})})}});
    run_command(engine, "insert.table", {{"range", "A1:A3"}, {"name", "Sales"}});
    run_command(engine, "insert.slicer", {{"table", "Sales"}, {"column", "Region"}});
    SheetAnswers answers;
    const Slicer& slicer = book(engine).sheet(0).slicers.at(0);
    EXPECT_EQ(cached_used_range(frame(answers, engine), book(engine).sheet(0)), parse_range_ref("A1:A3"));
    EXPECT_EQ(cached_slicer_items(frame(answers, engine), book(engine), 0, slicer),
              (SlicerItemList{{"East", true}, {"West", true}}));
    EXPECT_EQ(answers.walks, 2u);
    // Idle frames walk nothing.
    for (int i = 0; i < 3; ++i) {
        (void)cached_used_range(frame(answers, engine), book(engine).sheet(0));
        (void)cached_slicer_items(frame(answers, engine), book(engine), 0, slicer);
    }
    EXPECT_EQ(answers.walks, 2u);

    // A value far out and a new item: both answers follow the edit.
    run_command(engine, "range.setValues", {{"range", "A3"}, {"values", Json::array({Json::array({"North"})})}});
    run_command(engine, "range.setValues", {{"range", "H40"}, {"values", Json::array({Json::array({1})})}});
    const Sheet& edited = book(engine).sheet(0);
    EXPECT_EQ(cached_used_range(frame(answers, engine), edited), parse_range_ref("A1:H40"));
    EXPECT_EQ(cached_slicer_items(frame(answers, engine), book(engine), 0, edited.slicers.at(0)),
              (SlicerItemList{{"East", true}, {"North", true}}));
    EXPECT_EQ(answers.walks, 4u);
    // A choice in the slicer is an edit of the sheet too.
    run_command(engine, "slicer.toggle", {{"slicer", edited.slicers.at(0).id}, {"value", "East"}});
    EXPECT_EQ(cached_slicer_items(frame(answers, engine), book(engine), 0, book(engine).sheet(0).slicers.at(0)),
              (SlicerItemList{{"East", true}, {"North", false}}));
    EXPECT_FALSE(sheet_data_key(*engine.active_document(), 5));
}

}  // namespace
}  // namespace kg::sheet::ui
