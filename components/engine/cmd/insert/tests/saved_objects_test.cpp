// Tables, charts with trendlines and sparklines made by commands survive the
// native JSON file: saved, read back and saved again, nothing changes.
#include <gtest/gtest.h>

#include "components/engine/io/workbook_json.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/tables_filters.h"

namespace kg::sheet::saved_objects_test {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

// Runs the steps on a new book, writes, reads and writes again, then checks the copy that was
// read, so a value lost on the way shows up by name and not just as differing text.
TEST(SavedObjects, TablesChartsTrendlinesAndSparklinesReadBackUnchanged) {
    Engine e = engine_with_new_book();
    // The order matters: the table needs the values, the totals function needs the table, and the
    // trendlines and colours need the chart.
    const char* steps[][2] = {
        {"range.setValues", R"({"range":"A1","values":[["Month","Sales","Cost"],["Jan",1,4],["Feb",2,5],["Mar",3,6]]})"},
        {"insert.table", R"({"range":"A1:C4","name":"Figures"})"},
        {"table.totalRow", R"({"table":"Figures"})"},
        {"table.totalFunction", R"({"table":"Figures","column":"Cost","function":"average"})"},
        {"table.bandedColumns", R"({"table":"Figures","on":true})"},
        {"insert.chart", R"({"range":"A1:C4","type":"line","subtype":"markers","at":"F2"})"},
        {"chart.addElement", R"({"element":"trendline","type":"polynomial","order":3,"displayRSquared":true})"},
        {"chart.addElement", R"({"element":"trendline","series":1,"type":"movingAverage","period":3,"backward":1.5})"},
        {"chart.addElement", R"({"element":"axisTitles"})"},
        {"chart.changeColors", R"({"palette":"accent2"})"},
        {"insert.sparkline", R"({"range":"B2:C2","location":"D2","type":"winLoss","markers":true})"},
        {"insert.sparkline", R"({"range":"B3:C3","location":"D3"})"},
    };
    // The ASSERT stands in the test body here, so the first refused step ends the test before
    // later steps can fail because of it.
    for (const auto& [id, args] : steps) {
        const CmdResult r = run(e, id, args);
        ASSERT_TRUE(r.ok()) << id << " " << error_text(r);
    }
    const Workbook& wb = *e.active_document()->workbook;
    auto saved = io::write_workbook_json(wb);
    ASSERT_TRUE(saved.ok());
    auto read = io::read_workbook_json(*saved);
    ASSERT_TRUE(read.ok()) << read.error().text();
    auto again = io::write_workbook_json(*read);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *saved);

    const Sheet& s = read->sheet(0);
    ASSERT_EQ(s.tables.size(), 1u);
    EXPECT_EQ(s.tables[0].name, "Figures");
    EXPECT_TRUE(s.tables[0].totals_row && s.tables[0].banded_cols);
    // Columns count from zero, so index 2 is Cost, the one given the average.
    EXPECT_EQ(s.tables[0].columns[2].totals, TotalsFunction::Average);
    ASSERT_EQ(s.charts.size(), 1u);
    const Chart& c = s.charts[0];
    EXPECT_EQ(c.kind, ChartKind::LineMarkers);
    // No title text was passed; the command fills in this placeholder, and it has to be saved like
    // a typed title.
    EXPECT_EQ(c.y_title, "Axis Title");
    ASSERT_EQ(c.series.size(), 2u);
    // The colour has to come back as a reference to the theme, not as a fixed colour worked out
    // from it.
    EXPECT_EQ(c.series[1].color, Color::from_theme(5, -250));
    // The polynomial step names no series and so reaches both. The moving average names series 1,
    // counted from zero, which therefore holds two trendlines with the moving average at index 1.
    ASSERT_EQ(c.series[1].trendlines.size(), 2u);
    EXPECT_EQ(c.series[0].trendlines[0].kind, Trendline::Kind::Polynomial);
    EXPECT_EQ(c.series[0].trendlines[0].order, 3);
    EXPECT_TRUE(c.series[0].trendlines[0].display_r_squared);
    EXPECT_EQ(c.series[1].trendlines[1].kind, Trendline::Kind::MovingAverage);
    EXPECT_EQ(c.series[1].trendlines[1].period, 3u);
    EXPECT_EQ(c.series[1].trendlines[1].backward, 1.5);
    ASSERT_EQ(s.sparklines.size(), 2u);
    EXPECT_EQ(s.sparklines[0].kind, SparklineKind::WinLoss);
    EXPECT_TRUE(s.sparklines[0].markers);
    EXPECT_EQ(s.sparklines[1].source, "B3:C3");
    // The written form spells the kinds as the file does.
    EXPECT_NE(saved->find("\"Polynomial\": 3"), std::string::npos);
    // A spelling changed alike in reader and writer would still pass the round trip; searching the
    // text for the literal word catches it.
    EXPECT_NE(saved->find("\"WinLoss\""), std::string::npos);
}

}  // namespace
}  // namespace kg::sheet::saved_objects_test
