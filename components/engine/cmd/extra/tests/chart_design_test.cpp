// Chart elements, trendlines and the chart design and format commands.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/cmd/extra/extra_commands.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet::chart_design_test {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

const Sheet& sheet_at(const Engine& e, std::size_t i) { return e.active_document()->workbook->sheet(i); }
// Returns the last chart of the first sheet. It needs at least one chart there, because `back()`
// on an empty list is undefined; once a chart has moved away, read it through `sheet_at` instead.
const Chart& chart(const Engine& e) { return sheet_at(e, 0).charts.back(); }

// Three numeric series over A1:D4 (header row and column), as a chart of the given type.
Engine chart_book(const char* type = "column", const char* subtype = "") {
    // The checks in this helper are EXPECT, because the ASSERT macros return without a value and
    // so only compile in functions returning void.
    Engine e = engine_with_new_book();
    // Column A supplies the month categories and row 1 the names, which leaves B, C and D as
    // series 0, 1 and 2 with three values each.
    EXPECT_TRUE(run(e, "range.setValues", R"({"range":"A1","values":[["M","a","b","c"],["Jan",1,2,3],["Feb",4,5,6],["Mar",7,8,9]]})").ok());
    // The type and subtype are pasted into the JSON text without escaping, so callers must pass
    // plain words.
    const CmdResult r = run(e, "insert.chart", std::string(R"({"range":"A1:D4","type":")") + type + R"(","subtype":")" + subtype + "\"}");
    EXPECT_TRUE(r.ok()) << error_text(r);
    return e;
}

TEST(ChartElements, TitlesLegendAndAxisTitles) {
    Engine e = chart_book();
    // Clears the title first, so that the next command has something to add.
    ASSERT_TRUE(run(e, "chart.set", R"({"title":null})").ok());
    // Without arguments the command adds the title. Its result names the chart it worked on.
    const CmdResult r = run(e, "chart.addElement");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(*r, kg::parse_json(R"({"chart":1})").value());
    EXPECT_EQ(chart(e).title, "Chart Title");
    // Adding a title to a chart that has one keeps the existing text.
    ASSERT_TRUE(run(e, "chart.set", R"({"title":"Sales"})").ok());
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"title"})").ok());
    EXPECT_EQ(chart(e).title, "Sales");
    // Switching the title off leaves an empty string, and adding it again counts that empty string
    // as no title, so the default text comes back.
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"title","on":false})").ok());
    EXPECT_EQ(chart(e).title, "");
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"title"})").ok());
    EXPECT_EQ(chart(e).title, "Chart Title");

    // Positions are matched by exact case: "Top" is not recognised and gives the bottom, while
    // "left" is.
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"legend","position":"Top"})").ok());
    EXPECT_EQ(chart(e).legend, LegendPosition::Bottom);
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"legend","position":"left"})").ok());
    EXPECT_EQ(chart(e).legend, LegendPosition::Left);
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"legend","on":false})").ok());
    EXPECT_EQ(chart(e).legend, LegendPosition::None);

    // An axis title that is set but empty counts as present and is kept, unlike an empty chart
    // title. Only the missing y title gets the default text.
    ASSERT_TRUE(run(e, "chart.set", R"({"xTitle":""})").ok());
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"axisTitles"})").ok());
    EXPECT_EQ(chart(e).x_title, "");
    EXPECT_EQ(chart(e).y_title, "Axis Title");
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"axisTitles","on":false})").ok());
    // The `||` asks whether either title is set, not whether it has text, so both must be gone and
    // not merely empty.
    EXPECT_FALSE(chart(e).x_title || chart(e).y_title);

    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"smooth"})").ok());
    // The last series is checked, to show that smoothing goes beyond the first one.
    EXPECT_TRUE(chart(e).series[2].smooth);
    // An `on` that is not a boolean does not switch the element off; the labels are added.
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"dataLabels","on":"no"})").ok());
    EXPECT_TRUE(chart(e).data_labels);

    // Unlike an unknown legend position, an unknown element is an error, and the message quotes
    // the text as it was given.
    EXPECT_EQ(error_text(run(e, "chart.addElement", R"({"element":"Title"})")),
              "invalid parameters for `chart.addElement`: unknown element `Title`");
    // For an unknown chart id this command answers as if the sheet had no chart, whereas
    // `chart.changeType` says `no such chart`.
    EXPECT_EQ(error_text(run(e, "chart.addElement", R"({"chart":99})")), "invalid parameters for `chart`: no chart on this sheet");
}

TEST(ChartElements, Trendlines) {
    struct Case {
        const char* args;
        Trendline::Kind kind;
        // One field serves two settings: the order for polynomial lines and the period for moving
        // averages. It is 0 for linear ones, which have neither.
        unsigned order_or_period;
        double forward;
    };
    // Settings out of range are adjusted instead of refused: order 9 becomes 6, order -1 becomes 2
    // and period 1000 becomes 255. A forecast is a linear line extended by 2 periods unless a
    // positive `forward` says otherwise, so 5 is kept and -3 gives 2.
    const Case cases[] = {
        {R"({"element":"trendline","type":"polynomial","order":9})", Trendline::Kind::Polynomial, 6, 0},
        {R"({"element":"trendline","type":"polynomial","order":-1})", Trendline::Kind::Polynomial, 2, 0},
        {R"({"element":"trendline","type":"movingAverage"})", Trendline::Kind::MovingAverage, 2, 0},
        {R"({"element":"trendline","type":"movingAverage","period":1000})", Trendline::Kind::MovingAverage, 255, 0},
        {R"({"element":"trendline","type":"linearForecast"})", Trendline::Kind::Linear, 0, 2},
        {R"({"element":"trendline","type":"linearForecast","forward":5})", Trendline::Kind::Linear, 0, 5},
        {R"({"element":"trendline","type":"linearForecast","forward":-3})", Trendline::Kind::Linear, 0, 2},
    };
    for (const Case& c : cases) {
        Engine e = chart_book();
        ASSERT_TRUE(run(e, "chart.addElement", c.args).ok()) << c.args;
        // No `series` is named in the cases, so each of the three series must get exactly one
        // trendline.
        for (const Series& s : chart(e).series) {
            // Asserted before `trendlines[0]` is read, since the index would be invalid on an
            // empty list.
            ASSERT_EQ(s.trendlines.size(), 1u) << c.args;
            const Trendline& t = s.trendlines[0];
            EXPECT_EQ(t.kind, c.kind) << c.args;
            const unsigned detail = c.kind == Trendline::Kind::Polynomial      ? t.order
                                    : c.kind == Trendline::Kind::MovingAverage ? t.period
                                                                               : 0;
            EXPECT_EQ(detail, c.order_or_period) << c.args;
            EXPECT_EQ(t.forward, c.forward) << c.args;
        }
    }
    Engine e = chart_book();
    // Trendlines add up: the second command appends another and leaves the first, with its
    // equation, in place.
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"trendline","displayEquation":true})").ok());
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"trendline"})").ok());
    EXPECT_EQ(chart(e).series[0].trendlines.size(), 2u);
    EXPECT_TRUE(chart(e).series[0].trendlines[0].display_equation);
    // Switching off removes all trendlines of the named series at once; the other series keep
    // their two.
    ASSERT_TRUE(run(e, "chart.addElement", R"({"element":"trendline","on":false,"series":1})").ok());
    EXPECT_TRUE(chart(e).series[1].trendlines.empty());
    EXPECT_EQ(chart(e).series[2].trendlines.size(), 2u);
    // The index is zero-based, so 3 is the first one past the chart's three series.
    EXPECT_EQ(error_text(run(e, "chart.addElement", R"({"element":"trendline","series":3})")),
              "invalid parameters for `chart.addElement`: no such series");
    EXPECT_EQ(error_text(run(e, "chart.addElement", R"({"element":"trendline","type":"cubic"})")),
              "invalid parameters for `chart.addElement`: unknown trendline type `cubic`");
    // The subtype matters as well as the type: a plain column chart takes trendlines, a stacked
    // one does not.
    for (const auto& [type, subtype] : {std::pair{"pie", ""}, std::pair{"column", "stacked"}}) {
        Engine flat = chart_book(type, subtype);
        EXPECT_EQ(error_text(run(flat, "chart.addElement", R"({"element":"trendline"})")),
                  "invalid parameters for `chart.addElement`: trendlines need a 2-D column, bar, line, area, scatter or bubble series");
    }
    // A combination chart skips the series whose own kind takes none.
    Workbook wb = *chart_book("combo").active_document()->workbook;
    // The series' own kind is set directly in a copy of the workbook, before an engine takes that
    // copy over.
    wb.sheet_mut(0)->charts.back().series[1].kind = ChartKind::Pie;
    Engine combo = engine_with(std::move(wb));
    // One series that can take a trendline is enough for the command to succeed; the pie series is
    // passed over without an error.
    ASSERT_TRUE(run(combo, "chart.addElement", R"({"element":"trendline"})").ok());
    EXPECT_EQ(chart(combo).series[0].trendlines.size(), 1u);
    EXPECT_TRUE(chart(combo).series[1].trendlines.empty());
}

TEST(ChartElements, TrendlineCapableSeries) {
    // Builds a chart with one series per entry. An empty entry means the series has no kind of its
    // own.
    const auto chart_of = [](ChartKind kind, std::vector<std::optional<ChartKind>> own) {
        Chart c;
        c.kind = kind;
        for (const auto& k : own) {
            Series s;
            s.kind = k;
            c.series.push_back(s);
        }
        return c;
    };
    using K = ChartKind;
    using Indices = std::vector<std::uint32_t>;
    struct Case { Chart chart; Indices in, out; };
    // A pie chart drops everything and a line chart keeps the indices in the order given. In the
    // combination chart the pie (1) and the radar (4) series drop out. Index 7 has no series and
    // still passes through, so the function does not check the range; the command has to reject
    // such an index itself.
    const Case cases[] = {
        {chart_of(K::Pie, {std::nullopt, std::nullopt}), {0, 1}, {}},
        {chart_of(K::Line, {std::nullopt, std::nullopt}), {1, 0}, {1, 0}},
        {chart_of(K::Combo, {std::nullopt, K::Pie, K::Combo, K::LineMarkers, K::Radar}), {0, 1, 2, 3, 4, 7}, {0, 2, 3, 7}},
        {chart_of(K::Combo, {}), {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(trendline_capable_series(c.chart, c.in), c.out);
}

TEST(ChartDesign, QuickLayoutAndColors) {
    // The layouts are applied one after another to the same chart, so each starts from what the
    // previous one left.
    Engine e = chart_book();
    ASSERT_TRUE(run(e, "chart.set", R"({"xTitle":"Months"})").ok());
    // Layout 5 adds only the axis title that is missing and keeps "Months", but it takes the
    // legend away.
    ASSERT_TRUE(run(e, "chart.quickLayout", R"({"layout":5})").ok());
    EXPECT_EQ(chart(e).x_title, "Months");
    EXPECT_EQ(chart(e).y_title, "Axis Title");
    EXPECT_EQ(chart(e).legend, LegendPosition::None);
    // Layout 2 removes both axis titles, including the one that was set by hand.
    ASSERT_TRUE(run(e, "chart.quickLayout", R"({"layout":2})").ok());
    EXPECT_FALSE(chart(e).x_title || chart(e).y_title);
    EXPECT_TRUE(chart(e).data_labels);
    EXPECT_FALSE(chart(e).gridlines);
    ASSERT_TRUE(run(e, "chart.quickLayout", R"({"layout":9})").ok());
    EXPECT_EQ(chart(e).legend, LegendPosition::Right);

    // Runs the command and returns the colour of each series in order. An empty entry means the
    // series has no colour of its own.
    const auto colours = [&](const char* args) {
        EXPECT_TRUE(run(e, "chart.changeColors", args).ok()) << args;
        std::vector<std::optional<Color>> out;
        for (const Series& s : chart(e).series) out.push_back(s.color);
        return out;
    };
    using C = std::optional<Color>;
    // Entries that are not colours are dropped before the list is dealt out. Red and blue remain,
    // and the third series starts the list again with red.
    EXPECT_EQ(colours(R"({"colors":["#FF0000","bad",7,"#0000FF"]})"),
              (std::vector<C>{Color::from_rgb(0xFF0000), Color::from_rgb(0x0000FF), Color::from_rgb(0xFF0000)}));
    // An empty list is a reset: the series lose their own colours.
    EXPECT_EQ(colours(R"({"colors":[]})"), (std::vector<C>{std::nullopt, std::nullopt, std::nullopt}));
    // Accent n uses theme colour n + 3, and the three series step from -500 through -250 to 0.
    EXPECT_EQ(colours(R"({"palette":"accent3"})"),
              (std::vector<C>{Color::from_theme(6, -500), Color::from_theme(6, -250), Color::from_theme(6, 0)}));
    // The accent number is held between 1 and 6: a missing number or 0 gives theme colour 4, and 9
    // gives theme colour 9.
    EXPECT_EQ(colours(R"({"palette":"accent"})")[0], Color::from_theme(4, -500));
    EXPECT_EQ(colours(R"({"palette":"accent0"})")[0], Color::from_theme(4, -500));
    EXPECT_EQ(colours(R"({"palette":"accent9"})")[0], Color::from_theme(9, -500));
    EXPECT_EQ(colours(R"({"palette":"monochrome"})"),
              (std::vector<C>{Color::from_theme(4, -400), Color::from_theme(4, -200), Color::from_theme(4, 0)}));
    // Palette names are matched by case, and an unknown one leaves the series without a colour
    // instead of failing.
    EXPECT_EQ(colours(R"({"palette":"Monochrome"})")[0], std::nullopt);
}

TEST(ChartDesign, SelectData) {
    Engine e = chart_book();
    // Surrounding spaces and the leading equals sign are removed, and the reference is stored in
    // absolute form.
    ASSERT_TRUE(run(e, "chart.selectData", R"({"categories":"  =Sheet1!A2:A3 "})").ok());
    EXPECT_EQ(chart(e).series[0].categories, "Sheet1!$A$2:$A$3");
    // An empty text clears the categories, so it is not the same as leaving the key out.
    ASSERT_TRUE(run(e, "chart.selectData", R"({"categories":""})").ok());
    EXPECT_FALSE(chart(e).series[0].categories);
    // The indices refer to the list as it was before the command: 5 does not exist and is ignored,
    // and the repeated 0 counts once. Only the series over column B goes, and column C becomes the
    // first.
    ASSERT_TRUE(run(e, "chart.selectData", R"({"removeSeries":[5,0,0]})").ok());
    EXPECT_EQ(chart(e).series.size(), 2u);
    EXPECT_EQ(chart(e).series[0].values, "Sheet1!$C$2:$C$4");
    // A new range rebuilds the series, so A1:B4 leaves one. The source is kept without the equals
    // sign and, unlike the series references, without dollar signs.
    ASSERT_TRUE(run(e, "chart.selectData", R"({"range":"=Sheet1!A1:B4"})").ok());
    EXPECT_EQ(chart(e).series.size(), 1u);
    EXPECT_EQ(chart(e).source, "Sheet1!A1:B4");
    ASSERT_TRUE(run(e, "chart.selectData", R"({"removeSeries":[0]})").ok());  // the last series stays
    EXPECT_EQ(chart(e).series.size(), 1u);
    ASSERT_TRUE(run(e, "home.insertSheet", R"({"name":"Q 1"})").ok());
    // Makes the chart's own sheet active again after the insert, so that the commands below find
    // the chart.
    ASSERT_TRUE(run(e, "sheet.activate", R"({"sheet":0})").ok());
    // A sheet name with a space keeps its quotes, and a single cell is written as a range with
    // both ends.
    ASSERT_TRUE(run(e, "chart.selectData", R"({"categories":"'Q 1'!B2"})").ok());
    EXPECT_EQ(chart(e).series[0].categories, "'Q 1'!$B$2:$B$2");

    struct Bad {
        const char* args;
        const char* error;
    };
    // Column ALL is the 1000th, so A1:ALL1001 is 1,001,000 cells and too large, while A1:ALL1000,
    // checked after the loop, is exactly 1,000,000 and still accepted.
    const Bad bad[] = {
        {"{}", "invalid parameters for `chart.selectData`: missing `range`, `categories` or `removeSeries`"},
        {R"({"range":"Nope!A1:B2"})", "invalid parameters for `chart.selectData`: no such sheet"},
        {R"({"range":"A1:"})", "invalid parameters for `chart.selectData`: not a range"},
        {R"({"range":"A1:ALL1001"})", "invalid parameters for `chart.selectData`: range too large for a chart"},
        {R"({"categories":"x y"})", "invalid parameters for `chart.selectData`: `categories` is not a range"},
    };
    for (const Bad& b : bad) EXPECT_EQ(error_text(run(e, "chart.selectData", b.args)), b.error) << b.args;
    EXPECT_TRUE(run(e, "chart.selectData", R"({"range":"A1:ALL1000"})").ok());

    // A scatter chart: the first new series becomes the X values.
    Engine scatter = chart_book("scatter");
    // The block holds numbers only, so no row serves as a header and the X values start at row 1.
    // Read by columns, F, G and H make three series; F turns into the X values, leaving two.
    ASSERT_TRUE(run(scatter, "range.setValues", R"({"range":"F1","values":[[1,2,3],[4,5,6]]})").ok());
    ASSERT_TRUE(run(scatter, "chart.selectData", R"({"range":"F1:H2","byRows":false})").ok());
    ASSERT_EQ(chart(scatter).series.size(), 2u);
    EXPECT_EQ(chart(scatter).series[0].categories, "Sheet1!$F$1:$F$2");
}

TEST(ChartDesign, ChangeTypeMoveAndFormat) {
    Engine e = chart_book();
    // The count is taken after the chart was built, because the setup commands write log lines
    // too.
    const std::size_t lines = e.command_log.size();
    ASSERT_TRUE(run(e, "chart.changeType", R"({"type":"line","subtype":"markers"})").ok());
    EXPECT_EQ(chart(e).kind, ChartKind::LineMarkers);
    // The chart.set it runs is its part: one log line, its own.
    ASSERT_EQ(e.command_log.size(), lines + 1);
    EXPECT_EQ(e.command_log.back().id, "chart.changeType");
    EXPECT_EQ(error_text(run(e, "chart.changeType", R"({"chart":42,"type":"bar"})")), "invalid parameters for `chart`: no such chart");

    // Formatting a series with a colour sets it; the same command without a colour clears it
    // again.
    ASSERT_TRUE(run(e, "chart.formatSelection", R"({"series":1,"color":"#00FF00"})").ok());
    EXPECT_EQ(chart(e).series[1].color, Color::from_rgb(0x00FF00));
    ASSERT_TRUE(run(e, "chart.formatSelection", R"({"series":1})").ok());
    EXPECT_FALSE(chart(e).series[1].color);
    // A series index that does not exist is accepted and still reports success.
    EXPECT_TRUE(run(e, "chart.formatSelection", R"({"series":7,"color":"#00FF00"})").ok());
    // "Shape" is not the exact word "shape", so the fill goes to the chart's series.
    ASSERT_TRUE(run(e, "chart.shapeFill", R"({"kind":"Shape","series":0,"color":"#0000FF"})").ok());
    EXPECT_EQ(chart(e).series[0].color, Color::from_rgb(0x0000FF));
    // The outline command looks for a shape when no kind is given, and this sheet has only a
    // chart.
    EXPECT_EQ(error_text(run(e, "chart.shapeOutline", R"({"color":"#0000FF"})")), "invalid parameters for `shape`: no such shape");

    ASSERT_TRUE(run(e, "home.insertSheet", R"({"name":"Sheet2"})").ok());
    ASSERT_TRUE(run(e, "sheet.activate", R"({"sheet":0})").ok());
    // The id is saved before the move, because `chart` reads the first sheet, which has no chart
    // afterwards.
    const std::uint32_t id = chart(e).id;
    // The failed move must leave the chart where it is, or the next command would have nothing to
    // move.
    EXPECT_EQ(error_text(run(e, "chart.move", R"({"sheet":"Nope"})")), "invalid parameters for `chart.move`: no such sheet");
    ASSERT_TRUE(run(e, "chart.move", R"({"sheet":"Sheet2","at":"C3"})").ok());
    EXPECT_TRUE(sheet_at(e, 0).charts.empty());
    ASSERT_EQ(sheet_at(e, 1).charts.size(), 1u);
    // The moved chart keeps its id, and the `at` cell C3 becomes its anchor, row 2 and column 2
    // counted from zero.
    EXPECT_EQ(sheet_at(e, 1).charts[0].id, id);
    EXPECT_EQ(sheet_at(e, 1).charts[0].anchor.cell, (CellRef{2, 2}));
}

TEST(ChartDesign, ShapeFillAndOutline) {
    Workbook wb = new_workbook();
    Shape a, b;
    a.id = 3;
    b.id = 4;
    wb.sheet_mut(0)->shapes = {a, b};
    Engine e = engine_with(std::move(wb));
    // Without an id the last shape is filled, here the one with id 4. A text that is not a colour
    // gives the automatic colour instead of an error.
    ASSERT_TRUE(run(e, "chart.shapeFill", R"({"kind":"shape","color":"nothex"})").ok());
    EXPECT_EQ(sheet_at(e, 0).shapes[1].fill, Color::automatic());
    ASSERT_TRUE(run(e, "chart.shapeFill", R"({"kind":"shape","id":3,"color":"#102030"})").ok());
    EXPECT_EQ(sheet_at(e, 0).shapes[0].fill, Color::from_rgb(0x102030));
    ASSERT_TRUE(run(e, "chart.shapeOutline", R"({"id":4,"color":"#FF0000"})").ok());
    EXPECT_EQ(sheet_at(e, 0).shapes[1].line, Color::from_rgb(0xFF0000));
    EXPECT_EQ(error_text(run(e, "chart.shapeOutline", R"({"id":9})")), "invalid parameters for `shape`: no such shape");
    // Without a kind the fill command looks for a chart, the opposite of the outline command, so a
    // sheet with only shapes is refused.
    EXPECT_EQ(error_text(run(e, "chart.shapeFill", R"({"color":"#FF0000"})")), "invalid parameters for `chart`: no chart on this sheet");
}

}  // namespace
}  // namespace kg::sheet::chart_design_test
