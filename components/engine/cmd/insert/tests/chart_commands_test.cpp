// The chart commands of the insert module: series cut from a range, kinds
// from type words, titles, anchors, recommendations, properties, the
// row/column switch and deletion; and sparklines.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet::chart_commands_test {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

// The helpers go through the active document at each call, so a check made after a command sees
// what that command left. `last_chart` takes the back of the list and therefore needs at least one
// chart on the first sheet; the tests assert a successful insert before calling it.
const Sheet& sheet0(const Engine& e) { return e.active_document()->workbook->sheet(0); }
const Chart& last_chart(const Engine& e) { return sheet0(e).charts.back(); }

// Prints each series as name, categories and values in one bracket, with `-` where a name or
// category reference is absent, so `[- - Sheet1!$A$1:$D$1]` is a series with values alone. The
// brackets follow the list order, which lets one string comparison check number, order and
// references together.
std::string series_text(const std::vector<Series>& list) {
    std::string out;
    for (const Series& s : list) {
        out += "[" + s.name.value_or("-") + " " + s.categories.value_or("-") + " " + s.values + "]";
    }
    return out;
}

// The target is just `A1`: the block takes its size from the array, so a 4 x 3 array fills A1:C4.
// The check is an `EXPECT` because gtest's `ASSERT` macros return without a value and cannot stand
// in a function that returns an `Engine`.
Engine book_with(const char* values) {
    Engine e = engine_with_new_book();
    EXPECT_TRUE(run(e, "range.setValues", std::string(R"({"range":"A1","values":)") + values + "}").ok());
    return e;
}

// Fills A1:C4 with text in the first row and first column and numbers elsewhere, so the default
// cut has a header row, a category column and two series.
constexpr const char* kMonths = R"([["Month","Sales","Cost"],["Jan",1,4],["Feb",2,5],["Mar",3,6]])";

TEST(ChartCommands, WorkedExampleSeriesAndDefaults) {
    Engine e = book_with(kMonths);
    // One cell inside the block is selected and no range is passed. The chart still covers A1:C4,
    // so the command widens a single cell to the filled block around it.
    ASSERT_TRUE(run(e, "selection.set", R"({"range":"B2"})").ok());
    const CmdResult r = run(e, "insert.chart");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, kg::parse_json(R"({"chart":1})").value());
    const Chart& c = last_chart(e);
    // Row 1 supplies the names and column A the categories, which leaves B2:B4 and C2:C4 as
    // values. The corner A1 belongs to neither series, although it is part of the source.
    EXPECT_EQ(series_text(c.series),
              "[Sheet1!$B$1 Sheet1!$A$2:$A$4 Sheet1!$B$2:$B$4][Sheet1!$C$1 Sheet1!$A$2:$A$4 Sheet1!$C$2:$C$4]");
    EXPECT_EQ(c.kind, ChartKind::ColumnClustered);
    // With two series there is no single header to use, so the placeholder text appears; a chart
    // of one series takes its title from that series instead.
    EXPECT_EQ(c.title, "Chart Title");
    EXPECT_EQ(c.source, "Sheet1!A1:C4");
    // Cell references are zero-based, row first, so `{0, 4}` is E1. The source ends in column C,
    // index 2, and the chart starts two columns further on, leaving column D free.
    EXPECT_EQ(c.anchor, (Anchor{{0, 4}, 0, 0, 480, 288, AnchorMode::MoveAndSize}));
    EXPECT_EQ(c.legend, LegendPosition::Bottom);
    EXPECT_TRUE(c.gridlines);
    EXPECT_EQ(c.style, 1u);
    EXPECT_FALSE(c.by_rows);
}

TEST(ChartCommands, SeriesShapes) {
    struct Case {
        const char* values;
        const char* args;
        const char* series;
    };
    // The cut depends on the cell contents, the shape and the type together. Being wider than tall
    // is not enough to run along rows, as 2 x 3 shows. Two purely numeric columns would each be a
    // series for a column chart, while scatter turns the first into X values shared by all the
    // remaining columns.
    const Case cases[] = {
        // A number in the first row (not first column): no header row; the text column is categories.
        {R"([["a",1],["b",2]])", R"({"range":"A1:B2"})", "[- Sheet1!$A$1:$A$2 Sheet1!$B$1:$B$2]"},
        // Empty corner and text first row: the first column is categories whatever it holds.
        {R"([[null,"S"],[5,1],[6,2]])", R"({"range":"A1:B3"})", "[Sheet1!$B$1 Sheet1!$A$2:$A$3 Sheet1!$B$2:$B$3]"},
        // 2 x 4 runs along rows, 2 x 3 along columns.
        {R"([[1,2,3,4],[5,6,7,8]])", R"({"range":"A1:D2"})", "[- - Sheet1!$A$1:$D$1][- - Sheet1!$A$2:$D$2]"},
        {R"([[1,2,3],[5,6,7]])", R"({"range":"A1:C2"})", "[- - Sheet1!$A$1:$A$2][- - Sheet1!$B$1:$B$2][- - Sheet1!$C$1:$C$2]"},
        // Scatter: the first column becomes the X values.
        {R"([[1,2],[3,4]])", R"({"range":"A1:B2","type":"scatter"})", "[- Sheet1!$A$1:$A$2 Sheet1!$B$1:$B$2]"},
        {R"([[1,2,5],[3,4,6]])", R"({"range":"A1:C2","type":"scatter"})",
         "[- Sheet1!$A$1:$A$2 Sheet1!$B$1:$B$2][- Sheet1!$A$1:$A$2 Sheet1!$C$1:$C$2]"},
        {R"([["X","Y"],[1,2],[3,4]])", R"({"range":"A1:B3","type":"scatter"})", "[Sheet1!$B$1 Sheet1!$A$2:$A$3 Sheet1!$B$2:$B$3]"},
    };
    for (const Case& c : cases) {
        // A new book per case keeps the cells and charts of one case out of the next, so the last
        // chart is the one just inserted.
        Engine e = book_with(c.values);
        const CmdResult r = run(e, "insert.chart", c.args);
        ASSERT_TRUE(r.ok()) << c.args << error_text(r);
        EXPECT_EQ(series_text(last_chart(e).series), c.series) << c.values;
    }
}

// Several areas are one table: areas over the same rows are its columns side
// by side, areas over the same columns its rows; every area gives series
// data, and areas that do not line up are refused naming them.
TEST(ChartCommands, SeveralAreasMakeOneTable) {
    // Column B, `Skip`, lies between the areas of the first cases. If the areas were merged into
    // their bounding box, B would show up as a series of its own, which the expected texts rule
    // out.
    constexpr const char* kRegions =
        R"([["Region","Skip","Q1","Q2"],["East",100,10,15],["West",100,20,25],["North",100,30,35]])";
    struct Case {
        const char* args;
        const char* series;  // or the error text
    };
    // A1:A4 and C1:D4 both span rows 1 to 4 and join into columns A, C and D. A1:D1 and A4:D4 both
    // span columns A to D and join into two rows. In the last case the columns match, but the
    // values under the header in column B would be B2 and B4, which lie in different areas, and a
    // series holds one unbroken reference.
    const Case cases[] = {
        {R"({"range":"A1:A4,C1:D4"})",
         "[Sheet1!$C$1 Sheet1!$A$2:$A$4 Sheet1!$C$2:$C$4][Sheet1!$D$1 Sheet1!$A$2:$A$4 Sheet1!$D$2:$D$4]"},
        {R"({"range":"Sheet1!A1:A4,D1:D4"})", "[Sheet1!$D$1 Sheet1!$A$2:$A$4 Sheet1!$D$2:$D$4]"},
        // Rows from two places: the header row over the last data row.
        {R"({"range":"A1:D1,A4:D4"})",
         "[Sheet1!$A$4 Sheet1!$B$1:$D$1 Sheet1!$B$4:$D$4]"},
        {R"({"range":"A1:A4,C2:D3"})",
         "invalid parameters for `insert.chart`: the areas `A1:A4,C2:D3` share neither their rows nor their columns"},
        {R"({"range":"A1:B2,A4:B4"})",
         "invalid parameters for `insert.chart`: a series of the areas `A1:B2,A4:B4` would reach over two of them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Engine e = book_with(kRegions);
        const CmdResult r = run(e, "insert.chart", c.args);
        // For a refused case `series` holds the error text, and the sheet must be left without a
        // chart. The `continue` matters, since `last_chart` has nothing to return then. A case
        // that should be refused but succeeds fails below, because its series text cannot equal an
        // error message.
        if (!r.ok()) {
            EXPECT_EQ(error_text(r), c.series);
            EXPECT_TRUE(sheet0(e).charts.empty());
            continue;
        }
        EXPECT_EQ(series_text(last_chart(e).series), c.series);
    }

    // The selection's areas when no range is named; the switch cuts across
    // the same areas, and back.
    Engine e = book_with(kRegions);
    ASSERT_TRUE(run(e, "selection.set", R"({"range":"A1:A4,C1:D4"})").ok());
    ASSERT_TRUE(run(e, "insert.chart").ok());
    // This reference is read only up to the next command. After the switch the chart is looked up
    // again through the document, and new checks placed below should do the same.
    const Chart& made = last_chart(e);
    EXPECT_EQ(made.source, "Sheet1!A1:A4,C1:D4");
    // The last area ends in column D, index 3, so the same two-column step gives index 5, F1.
    EXPECT_EQ(made.anchor.cell, (CellRef{0, 5}));  // right of the last area
    EXPECT_EQ(made.series.size(), 2u);
    ASSERT_TRUE(run(e, "chart.switchRowColumn").ok());
    // Two series of three points become three series of two points: the names now come from A2, A3
    // and A4, and the old names C1:D1 serve as categories. Column B stays out in this direction
    // too.
    EXPECT_EQ(series_text(last_chart(e).series),
              "[Sheet1!$A$2 Sheet1!$C$1:$D$1 Sheet1!$C$2:$D$2][Sheet1!$A$3 Sheet1!$C$1:$D$1 Sheet1!$C$3:$D$3]"
              "[Sheet1!$A$4 Sheet1!$C$1:$D$1 Sheet1!$C$4:$D$4]");
    ASSERT_TRUE(run(e, "chart.switchRowColumn").ok());
    EXPECT_EQ(last_chart(e).series.size(), 2u);
}

TEST(ChartCommands, KindsFromTypeWords) {
    struct Case {
        const char* type;
        const char* subtype;
        ChartKind kind;
    };
    // A subtype that a type does not offer falls back to the plain kind, so `line` with
    // `stacked100` is `Line` and `pie` with `stacked` is `Pie`. An unknown type gives the
    // clustered column and its subtype is ignored: `nonsense` with `stacked` does not become a
    // stacked column.
    const Case cases[] = {
        {"column", "", ChartKind::ColumnClustered}, {"column", "stacked100", ChartKind::ColumnStacked100},
        {"Column", "", ChartKind::ColumnClustered}, {"bar", "stacked", ChartKind::BarStacked},
        {"line", "markers", ChartKind::LineMarkers}, {"line", "stacked100", ChartKind::Line},
        {"area", "stacked100", ChartKind::Area},     {"scatter", "lines", ChartKind::ScatterLines},
        {"boxWhisker", "x", ChartKind::BoxWhisker},  {"pie", "stacked", ChartKind::Pie},
        {"nonsense", "stacked", ChartKind::ColumnClustered},
    };
    for (const Case& c : cases) EXPECT_EQ(chart_kind_from_type(c.type, c.subtype), c.kind) << c.type << "/" << c.subtype;
    Engine e = book_with(R"([["v"],[1],[2]])");
    // A `type` that is not text is no error; the command falls back to the clustered column.
    ASSERT_TRUE(run(e, "insert.chart", R"({"range":"A1:A3","type":7})").ok());
    EXPECT_EQ(last_chart(e).kind, ChartKind::ColumnClustered);
    ASSERT_TRUE(run(e, "insert.chart", R"({"range":"A1:A3","type":"pie"})").ok());
    // The defaults depend on the kind: a pie has its legend on the right and no gridlines, where
    // the column chart of the worked example has the legend at the bottom and gridlines on.
    EXPECT_EQ(last_chart(e).legend, LegendPosition::Right);
    EXPECT_FALSE(last_chart(e).gridlines);
    EXPECT_EQ(last_chart(e).id, 2u);
}

TEST(ChartCommands, TitlesFollowTheOneSeriesHeader) {
    // Column A has one header and one series, so the header becomes the title. Starting at A2 the
    // first cell is a number, there is no header row, and the title is absent. An explicit empty
    // title overrides the header and is kept as an empty string, which is a different state from
    // having no title.
    Engine e = book_with(R"([["Revenue",null],[1,null],[2,null]])");
    ASSERT_TRUE(run(e, "insert.chart", R"({"range":"A1:A3"})").ok());
    EXPECT_EQ(last_chart(e).title, "Revenue");
    ASSERT_TRUE(run(e, "insert.chart", R"({"range":"A2:A3"})").ok());
    EXPECT_FALSE(last_chart(e).title.has_value());
    ASSERT_TRUE(run(e, "insert.chart", R"({"range":"A1:A3","title":""})").ok());
    EXPECT_EQ(last_chart(e).title, "");
}

TEST(ChartCommands, SizeLimitAndBadArguments) {
    Engine e = engine_with_new_book();
    // Column letters count in base 26: ALL is 1 x 676 + 12 x 26 + 12 = 1000, so this range has
    // exactly 1,000,000 cells and is accepted. ALM is column 1001, which makes 1,001,000 cells and
    // is refused, as are whole columns.
    EXPECT_TRUE(run(e, "insert.chart", R"({"range":"A1:ALL1000"})").ok());  // 1,000 x 1,000
    // Taken after the successful insert. The comparison at the end of the test shows that the
    // refused commands left the document with this same workbook, without even an equal copy in
    // its place.
    const auto before = e.active_document()->workbook;
    for (const char* range : {"A1:ALM1000", "A:C"}) {
        EXPECT_EQ(error_text(run(e, "insert.chart", std::string(R"({"range":")") + range + "\"}")),
                  "invalid parameters for `insert.chart`: range too large for a chart");
        // The recommendations command refuses with the text of `insert.chart`, not with its own
        // name, so a change to that message shows in both commands.
        EXPECT_EQ(error_text(run(e, "insert.chartRecommendations", std::string(R"({"range":")") + range + "\"}")),
                  "invalid parameters for `insert.chart`: range too large for a chart");
    }
    // The range is valid here; `Q` has no row number. The message comes from the general cell
    // parser and so names `cell` first and the argument `at` after it.
    EXPECT_EQ(error_text(run(e, "insert.chart", R"({"range":"A1:B2","at":"Q"})")), "invalid parameters for `cell`: invalid cell reference `Q` for `at`");
    EXPECT_EQ(e.active_document()->workbook, before);
}

TEST(ChartCommands, Recommendations) {
    // Returns either the labels in order, joined by commas, or the error text, so that a list and
    // a refusal can be compared with the same kind of assertion.
    const auto labels = [](Engine& e, const char* args) {
        const CmdResult r = run(e, "insert.chartRecommendations", args);
        if (!r.ok()) return error_text(r);
        std::string out;
        for (const auto& item : *r) out += (out.empty() ? "" : ", ") + item.at("label").get<std::string>();
        return out;
    };
    // Builds a header and the numbers 1 to 12 without the closing bracket. `thirteen` has to be
    // copied from that open text before `twelve` is closed, or its extra row would land outside
    // the array.
    std::string twelve = R"([["H"])", thirteen;
    for (int i = 1; i <= 12; ++i) twelve += ",[" + std::to_string(i) + "]";
    thirteen = twelve + ",[13]]";
    twelve += "]";
    Engine e12 = book_with(twelve.c_str());
    EXPECT_EQ(labels(e12, R"({"range":"A1:A13"})"), "Clustered Column, Clustered Bar, Pie, Doughnut, Line with Markers");
    // A5 held the number 4. One negative value takes Pie and Doughnut off the list and leaves the
    // others in their order.
    ASSERT_TRUE(run(e12, "range.setValues", R"({"range":"A5","values":[[-1]]})").ok());
    EXPECT_EQ(labels(e12, R"({"range":"A1:A13"})"), "Clustered Column, Clustered Bar, Line with Markers");
    // One more point changes the advice: with 13 values Line comes first and the pie kinds are
    // gone, so 12 is the last count that gets the short-series list.
    Engine e13 = book_with(thirteen.c_str());
    EXPECT_EQ(labels(e13, R"({"range":"A1:A14"})"), "Line, Clustered Column, Area");
    Engine pairs = book_with(R"([[1,2],[3,4],[5,6]])");
    EXPECT_EQ(labels(pairs, R"({"range":"A1:B3"})"), "Scatter, Line with Markers, Clustered Column");
    // Without a single number there is nothing to plot. Listing and inserting then give the same
    // message, and it carries no `invalid parameters` prefix.
    Engine texts = book_with(R"([["a","b"],["c","d"]])");
    EXPECT_EQ(labels(texts, R"({"range":"A1:B2"})"), "Select data for the chart first.");
    EXPECT_EQ(error_text(run(texts, "insert.recommendedCharts", R"({"range":"A1:B2"})")), "Select data for the chart first.");
    // With a type, insert.recommendedCharts inserts that; without, the first recommendation.
    ASSERT_TRUE(run(pairs, "insert.recommendedCharts", R"({"range":"A1:B3"})").ok());
    EXPECT_EQ(last_chart(pairs).kind, ChartKind::Scatter);
    ASSERT_TRUE(run(pairs, "insert.recommendedCharts", R"({"range":"A1:B3","type":"pie"})").ok());
    EXPECT_EQ(last_chart(pairs).kind, ChartKind::Pie);
}

TEST(ChartCommands, SetAppliesKeysAndClamps) {
    Engine e = book_with(kMonths);
    ASSERT_TRUE(run(e, "insert.chart", R"({"range":"A1:C4","type":"column","subtype":"stacked"})").ok());
    struct Step {
        const char* args;
        std::function<bool(const Chart&)> check;
    };
    // The steps run in order on one chart and build on each other, so their order matters. `Right`
    // is not matched because of its capital, and the legend stays at the bottom. Style is held to
    // 1 through 16, width and height to 20 through 10000, while a negative `dx` is kept. A subtype
    // alone leaves the kind as it was, and a type alone drops the stacking. `gridlines` given as
    // text is ignored.
    const Step steps[] = {
        {R"({"title":null})", [](const Chart& c) { return !c.title; }},
        {R"({"title":""})", [](const Chart& c) { return c.title == ""; }},
        {R"({"legend":"Right"})", [](const Chart& c) { return c.legend == LegendPosition::Bottom; }},
        {R"({"legend":"none"})", [](const Chart& c) { return c.legend == LegendPosition::None; }},
        {R"({"style":0})", [](const Chart& c) { return c.style == 1; }},
        {R"({"style":40})", [](const Chart& c) { return c.style == 16; }},
        {R"({"width":5,"height":1e9,"dx":-15})",
         [](const Chart& c) { return c.anchor.width == 20 && c.anchor.height == 10000 && c.anchor.dx == -15; }},
        {R"({"subtype":"stacked100"})", [](const Chart& c) { return c.kind == ChartKind::ColumnStacked; }},
        {R"({"type":"column"})", [](const Chart& c) { return c.kind == ChartKind::ColumnClustered; }},
        {R"({"type":"auto"})", [](const Chart& c) { return c.kind == ChartKind::ColumnClustered; }},
        {R"({"type":"scatter"})", [](const Chart& c) { return c.kind == ChartKind::Scatter && c.series.size() == 2; }},
        {R"({"at":"H9","xTitle":"X","dataLabels":true,"gridlines":"no"})",
         [](const Chart& c) { return c.anchor.cell == CellRef{8, 7} && c.x_title == "X" && c.data_labels && c.gridlines; }},
    };
    for (const Step& s : steps) {
        // No `chart` is named, so the command acts on the sheet's one chart. Success returns null,
        // unlike `insert.chart`, which returns the new chart's number.
        const CmdResult r = run(e, "chart.set", s.args);
        ASSERT_TRUE(r.ok()) << s.args << error_text(r);
        EXPECT_TRUE(r->is_null());
        EXPECT_TRUE(s.check(last_chart(e))) << s.args;
    }
    EXPECT_EQ(error_text(run(e, "chart.set", R"({"chart":9})")), "invalid parameters for `chart`: no such chart");
}

TEST(ChartCommands, SwitchRowColumnAndDelete) {
    Engine e = book_with(kMonths);
    ASSERT_TRUE(run(e, "insert.chart", R"({"range":"A1:C4"})").ok());
    ASSERT_TRUE(run(e, "chart.switchRowColumn").ok());
    EXPECT_TRUE(last_chart(e).by_rows);
    EXPECT_EQ(series_text(last_chart(e).series),
              "[Sheet1!$A$2 Sheet1!$B$1:$C$1 Sheet1!$B$2:$C$2][Sheet1!$A$3 Sheet1!$B$1:$C$1 Sheet1!$B$3:$C$3]"
              "[Sheet1!$A$4 Sheet1!$B$1:$C$1 Sheet1!$B$4:$C$4]");
    ASSERT_TRUE(run(e, "chart.switchRowColumn").ok());
    EXPECT_FALSE(last_chart(e).by_rows);
    EXPECT_EQ(last_chart(e).series.size(), 2u);

    // A chart without a source finds it from its series.
    Workbook wb = *e.active_document()->workbook;
    // Works on a copy, so `e` keeps its chart with the source. The series cover B1:C1, A2:A4 and
    // B2:C4; the block around them is A1:C4, which brings back the corner A1 that no series
    // mentions.
    wb.sheet_mut(0)->charts.back().source.reset();
    Engine inferred = cmdtest::engine_with(std::move(wb));
    ASSERT_TRUE(run(inferred, "chart.switchRowColumn").ok());
    EXPECT_EQ(last_chart(inferred).source, "Sheet1!A1:C4");
    EXPECT_EQ(last_chart(inferred).series.size(), 3u);

    ASSERT_TRUE(run(e, "chart.delete").ok());
    EXPECT_TRUE(sheet0(e).charts.empty());
    // With no chart left, the default target fails with the same error as a number that does not
    // exist.
    EXPECT_EQ(error_text(run(e, "chart.delete")), "invalid parameters for `chart`: no such chart");
}

TEST(SparklineCommands, InsertReplaceAndRefusals) {
    Engine e = engine_with_new_book();
    ASSERT_TRUE(run(e, "insert.sparkline", R"({"range":"B2:M2","location":"N2"})").ok());
    // `WinLoss` with capitals is not recognised and gives a line, and `markers` must be a real
    // boolean, so the text `yes` leaves them off. Neither is refused. The data may name another
    // sheet.
    ASSERT_TRUE(run(e, "insert.sparkline", R"({"range":"Sheet2!B3:M3","location":"N3","type":"WinLoss","markers":"yes"})").ok());
    // N2 already has a sparkline, so this one replaces it. The old entry is removed and the new
    // one appended, which is why N3 comes first in the list below. The source text is stored
    // unchecked.
    ASSERT_TRUE(run(e, "insert.sparkline", R"({"range":"not a ref","location":"N2","type":"column","markers":true})").ok());
    const auto& lines = sheet0(e).sparklines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].cell, (CellRef{2, 13}));
    EXPECT_EQ(lines[0].kind, SparklineKind::Line);
    EXPECT_FALSE(lines[0].markers);
    EXPECT_EQ(lines[0].source, "Sheet2!B3:M3");
    EXPECT_EQ(lines[1].cell, (CellRef{1, 13}));
    EXPECT_EQ(lines[1].kind, SparklineKind::Column);
    EXPECT_TRUE(lines[1].markers);
    EXPECT_EQ(lines[1].color, Color::from_theme(4, 0));
    EXPECT_EQ(lines[1].source, "not a ref");
    EXPECT_EQ(error_text(run(e, "insert.sparkline", R"({"location":"N2"})")), "invalid parameters for `insert.sparkline`: missing `range`");
    EXPECT_EQ(error_text(run(e, "insert.sparkline", R"({"range":"A1:B1"})")), "invalid parameters for `insert.sparkline`: missing `location`");
    // The location has to be on the sheet the command works on, although the data range need not
    // be.
    EXPECT_EQ(error_text(run(e, "insert.sparkline", R"({"range":"A1:B1","location":"Sheet2!N2"})")),
              "invalid parameters for `cell`: `Sheet2!N2` for `location` names a sheet other than the one this command works on");
}

}  // namespace
}  // namespace kg::sheet::chart_commands_test

#include "components/engine/cmd/insert/insert_commands.h"

namespace kg::sheet {
namespace {

TEST(ChartRecommendations, ListedInOrder) {
    // The second entry has no subtype; its key is still written, as an empty string, so a reader
    // can count on all three keys.
    const ChartRecommendationText entries[] = {{"column", "clustered", "Clustered Column"}, {"pie", "", "Pie"}};
    EXPECT_EQ(chart_recommendations_to_json(entries),
              kg::Json::parse(R"([{"type":"column","subtype":"clustered","label":"Clustered Column"},{"type":"pie","subtype":"","label":"Pie"}])"));
    // An empty list becomes `[]`, not null.
    EXPECT_EQ(chart_recommendations_to_json({}), kg::Json::array());
}

}  // namespace
}  // namespace kg::sheet
