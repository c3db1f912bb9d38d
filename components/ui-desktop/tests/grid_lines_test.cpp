#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/grid/outline_gutter.h"

namespace kg::sheet::ui {
namespace {

// A frame lays out from lines kept for the shown version of the sheet: the
// same sheet again reuses them, an edited sheet (new data) or another one
// has them worked out again, and a layout takes its outline gutters from
// them.
TEST(GridLines, KeptForOneVersionOfASheet) {
    auto first = std::make_shared<Sheet>(new_sheet("S"));
    first->rows[4].size = 40.0f;
    first->rows[9].outline = 2;
    first->cols[1].outline = 1;
    SharedSheet shown = first;
    GridLineCache cache;
    const GridLines& lines = grid_lines_for(cache, shown);
    EXPECT_EQ(lines.rows->offset_of(5), 4 * 20.0 + 40.0);
    EXPECT_EQ(lines.row_outline->level, 2);
    EXPECT_EQ(lines.column_outline->level, 1);
    const auto rows = lines.rows;
    const GridLayout layout = grid_metrics_for_zoom(*shown, {0, 0, 800, 600}, 0, 0, grid_lines_for(cache, shown));
    EXPECT_EQ(cache.builds, 1u);
    EXPECT_EQ(cache.lines.rows, rows);
    EXPECT_EQ(layout.row_outline, lines.row_outline);
    EXPECT_GT(layout.row_outline_width, 0);

    auto edited = std::make_shared<Sheet>(*shown);
    edited->rows.erase(9);
    edited->rows[4].size = 10.0f;
    shown = edited;
    const GridLines& again = grid_lines_for(cache, shown);
    EXPECT_EQ(cache.builds, 2u);
    EXPECT_EQ(again.row_outline->level, 0);
    EXPECT_EQ(again.rows->offset_of(5), 4 * 20.0 + 10.0);
    // The shown version freed: a sheet made after it is never taken for it.
    edited.reset();
    shown.reset();
    shown = std::make_shared<Sheet>(new_sheet("T"));
    (void)grid_lines_for(cache, shown);
    EXPECT_EQ(cache.builds, 3u);
    EXPECT_EQ(cache.lines.rows->offset_of(5), 5 * 20.0);
}

// The outline gutter draws from the groups kept with the shown version: each
// outline command's new version shows its groups on the next frame, and a
// frame of an unchanged sheet works none out.
TEST(GridLines, KeptOutlineFollowsOutlineCommands) {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    GridLineCache cache;
    const auto frame = [&] {
        const Workbook& book = *engine.active_document()->workbook;
        const SharedSheet& sheet = book.sheets[book.active_sheet];
        const GridLayout layout =
            grid_metrics_for_zoom(*sheet, {0, 0, 800, 600}, 0, 0, grid_lines_for(cache, sheet));
        std::vector<std::string> labels;
        for (const OutlineButton& b : outline_layout(layout, *sheet).buttons) labels.push_back(outline_button_label(b));
        return labels;
    };
    const std::string minus = "\xE2\x88\x92";
    struct Step {
        const char* id;
        Json args;
        std::vector<std::string> labels;
    };
    const std::vector<Step> steps = {
        {"data.group", Json{{"rows", "3:7"}}, {"1", "2", minus}},
        {"data.group", Json{{"rows", "4:5"}}, {"1", "2", "3", minus, minus}},
        {"data.ungroup", Json{{"rows", "4:5"}}, {"1", "2", minus}},
        {"data.hideDetail", Json{{"rows", "3:7"}, {"level", 1}}, {"1", "2", "+"}},
        {"data.showDetail", Json{{"rows", "3:7"}, {"level", 1}}, {"1", "2", minus}},
        {"data.ungroup", Json{{"rows", "3:7"}}, {}},
    };
    EXPECT_TRUE(frame().empty());
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.id) + " " + step.args.dump());
        ASSERT_TRUE(execute_command_text_error(engine, step.id, step.args));
        const std::uint32_t builds = cache.builds;
        EXPECT_EQ(frame(), step.labels);
        EXPECT_EQ(cache.builds, builds + 1);
        const auto kept = cache.lines.row_outline;
        EXPECT_EQ(frame(), step.labels);
        EXPECT_EQ(cache.builds, builds + 1);
        EXPECT_EQ(cache.lines.row_outline, kept);
    }
}

}  // namespace
}  // namespace kg::sheet::ui
