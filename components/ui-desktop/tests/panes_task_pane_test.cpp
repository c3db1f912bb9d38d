/*
 * Tests the helpers behind the chart format pane and the task pane titles: the name and colour
 * shown for each series, the arguments a size edit sends, and the chart type choices. The series
 * test runs once with no workbook and once against cells filled through an engine command, since
 * the names are resolved from the workbook. The other test calls plain functions and needs no
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/panes/task_pane.h"

namespace kg::sheet::ui {
namespace {

TEST(ChartFormatPane, SeriesRowsFallBackToNumberedGreyNames) {
    Chart chart;
    for (const char* values : {"B2:B4", "C2:C4", "D2:D4"}) {
        Series s;
        s.values = values;
        chart.series.push_back(s);
    }
    // No workbook: nothing resolves.
    const auto none = chart_series_rows(nullptr, 0, chart);
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(none[0], (std::pair<std::string, std::uint32_t>{"Series 1", 0xA0A0A0}));
    EXPECT_EQ(none[2].first, "Series 3");
    // A book whose cells give the series their names: resolved, with a colour
    // that is not the fallback grey.
    Engine engine{all_commands()};
    engine.new_untitled_workbook();
    ASSERT_TRUE(execute_command_text_error(engine, "range.setValues",
                                           Json::parse(R"({"range":"A1","values":[["","North","South"],["a",1,2],["b",3,4]]})"))
                    .ok());
    Chart named;
    for (const char* col : {"B", "C"}) {
        Series s;
        // Row 1 holds the name, rows 2 and 3 the values. The first cell written is empty, so North
        // lands in B1 and South in C1.
        s.name = std::string("Sheet1!$") + col + "$1";
        s.values = std::string("Sheet1!$") + col + "$2:$" + col + "$3";
        named.series.push_back(s);
    }
    const auto rows = chart_series_rows(engine.active_document()->workbook.get(), 0, named);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, "North");
    EXPECT_EQ(rows[1].first, "South");
    EXPECT_NE(rows[0].second, 0xA0A0A0u);
}

TEST(ChartFormatPane, ASizeEditSendsBothSidesWithinTheirLimits) {
    EXPECT_EQ(chart_size_args(4, 30, 520), (Json{{"chart", 4}, {"width", 40.0}, {"height", 520.0}}));
    EXPECT_EQ(chart_size_args(4, 9000, 400.5), (Json{{"chart", 4}, {"width", 4000.0}, {"height", 400.5}}));
    // A width that is not a number is sent as null, and the height still goes with it.
    EXPECT_EQ(chart_size_args(4, std::nan(""), 100), (Json{{"chart", 4}, {"width", nullptr}, {"height", 100.0}}));
    // The stacked column is a column with its subtype; the plain ones send an empty one.
    EXPECT_STREQ(chart_type_choices()[1].type, "column");
    EXPECT_STREQ(chart_type_choices()[1].subtype, "stacked");
    EXPECT_STREQ(chart_type_choices()[0].subtype, "");
    EXPECT_EQ(task_pane_title("formatChart"), "Format Chart Area");
    EXPECT_EQ(task_pane_title("other"), "");
}

}  // namespace
}  // namespace kg::sheet::ui
