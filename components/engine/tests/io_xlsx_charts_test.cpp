// Chart parts: one model chart written as a DrawingML chart part, chart parts
// read back into the model, and charts carried through a whole package.
#include <gtest/gtest.h>

#include <fstream>

#include "components/engine/io/xlsx/chart_part.h"
#include "components/engine/io/xlsx/theme_part.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/xml.h"
#include "formats/opc/zip.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {
namespace {

namespace x = kg::formats::xlsx;

// An exact substring search, so the expected fragments below also pin the order of elements and
// attributes that the writer gives.
bool has(const std::string& text, std::string_view needle) { return text.find(needle) != std::string::npos; }

// Sheet "Sheet1" with B1 "East" and A1:A10 holding 1..10.
Workbook chart_workbook() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 10; ++r) s.cells.set(r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::text("East"), nullptr, 0});
    // This overwrites the 2 in A2 with text. Numeric caches over column A thus have a gap at index
    // 1, between 1 and 3, which several tests below look for.
    s.cells.set(1, 0, Cell{Value::text("two"), nullptr, 0});
    return wb;
}

// The values are given as the model holds them: a reference such as Sheet1!$A$1:$A$3 or a literal
// list in braces such as {1,2}. The other fields keep their defaults, so a test sets just what it
// is about.
Series series(std::string values) {
    Series s;
    s.values = std::move(values);
    return s;
}

// Broken XML fails the test here, while an empty result from read_chart_part is passed on without
// a failure. A test can therefore expect that a well-formed part is refused as a chart.
std::optional<Chart> reread(const std::string& part) {
    auto tree = formats::opc::parse_xml(part);
    EXPECT_TRUE(tree.ok());
    if (!tree) return std::nullopt;
    return read_chart_part(*tree);
}

TEST(XlsxChartWrite, WritesTitlesStyleAndGroups) {
    const Workbook wb = chart_workbook();
    Chart c;
    c.kind = ChartKind::ColumnStacked100;
    // The chart style runs from 1 to 48 in the file format, so 49 must leave the element out
    // instead of writing an invalid value.
    c.style = 49;
    // An empty title differs from none at all: it says that the chart shows no title, and so the
    // automatic one is marked as deleted.
    c.title = "";
    c.x_title = "";
    c.series.push_back(series("{1,2}"));
    std::string part = write_chart_part(wb, 0, c);
    EXPECT_FALSE(has(part, "<c:style"));
    EXPECT_TRUE(has(part, "<c:autoTitleDeleted val=\"1\"/>"));
    // A present but empty axis title is one empty paragraph.
    EXPECT_TRUE(has(part, "<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:t></a:t>"
                          "</a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>"));
    // Stacked columns need the overlap of 100 beside the grouping, or the parts of one stack would
    // be drawn next to each other instead of on top of each other. The clustered chart below must
    // not carry it.
    EXPECT_TRUE(has(part, "<c:grouping val=\"percentStacked\"/>"));
    EXPECT_TRUE(has(part, "<c:overlap val=\"100\"/>"));

    // The same chart is changed and written again, so its empty axis title and its one series
    // carry over into this second part.
    c.kind = ChartKind::ColumnClustered;
    c.style = 1;
    c.title = "Sales\nEast";
    part = write_chart_part(wb, 0, c);
    // Style 1 is written as it is, and read back; the series carry their colours.
    EXPECT_TRUE(has(part, "<c:style val=\"1\"/>"));
    // The series has no colour, so the writer names the first accent of the theme. The reader has
    // to see through this again, or each save would turn palette colours into fixed ones.
    EXPECT_TRUE(has(part, "<c:spPr><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></c:spPr>")) << part;
    EXPECT_FALSE(has(part, "<c:overlap"));
    // This change is written to a string of its own. The part read back below is still the one
    // with style 1.
    c.style = 7;
    EXPECT_TRUE(has(write_chart_part(wb, 0, c), "<c:style val=\"7\"/>"));
    auto back = reread(part);
    ASSERT_TRUE(back);
    // The line break in the title has to survive the way through the file's paragraphs and back.
    EXPECT_EQ(back->title, std::optional<std::string>("Sales\nEast"));
    EXPECT_EQ(back->style, 1u);
    EXPECT_EQ(back->series[0].color, std::nullopt) << "the palette's colour is no colour of its own";
    EXPECT_EQ(back->x_title, std::nullopt);  // one empty paragraph reads as no title
}

TEST(XlsxChartWrite, WritesNamesSourcesAndCaches) {
    const Workbook wb = chart_workbook();
    Chart c;
    // The x is no number: the literal keeps its count of 3 with points 0 and 2 and leaves index 1
    // out.
    Series s1 = series("{1,x,3}");
    s1.name = "Sheet1!$B$1";
    // The quotes protect the comma, so this list has two entries, a,b and c, and not three. On
    // reading, both come back quoted and without the space.
    s1.categories = "{\"a,b\", c}";
    Series s2 = series("Sheet1!$A:$A");
    s2.name = "\"Total\"";
    // No sheet has this name, so there are no values to cache. The reference is still written,
    // just without its numCache, and nothing is lost if the sheet turns up later.
    Series s3 = series("Nowhere!A1:A3");
    s3.name = "Total";
    Series s4 = series("A1:A3");
    // A bare name that reads as a cell address is a reference, unlike the bare word Total, which
    // is taken as literal text.
    s4.name = "A1";
    c.series = {s1, s2, s3, s4};
    const std::string part = write_chart_part(wb, 0, c);
    EXPECT_TRUE(has(part, "<c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\">"
                          "<c:v>East</c:v></c:pt></c:strCache></c:strRef></c:tx>"));
    EXPECT_TRUE(has(part, "<c:cat><c:strLit><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>a,b</c:v></c:pt><c:pt idx=\"1\">"
                          "<c:v>c</c:v></c:pt></c:strLit></c:cat>"));
    EXPECT_TRUE(has(part, "<c:val><c:numLit><c:formatCode>General</c:formatCode><c:ptCount val=\"3\"/><c:pt idx=\"0\">"
                          "<c:v>1</c:v></c:pt><c:pt idx=\"2\"><c:v>3</c:v></c:pt></c:numLit></c:val>"));
    // A whole column cut to the used rows; the text cell leaves a gap.
    EXPECT_TRUE(has(part, "<c:numRef><c:f>Sheet1!$A:$A</c:f><c:numCache><c:formatCode>General</c:formatCode>"
                          "<c:ptCount val=\"10\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"2\"><c:v>3</c:v>"));
    // The quoted name and the bare one are both literal text.
    const std::string literal = "<c:tx><c:v>Total</c:v></c:tx><c:spPr>";
    EXPECT_TRUE(has(part, literal));
    // The first and the last match differ, so the literal occurs at least twice, once for s2 and
    // once for s3.
    EXPECT_NE(part.find(literal), part.rfind(literal));
    EXPECT_TRUE(has(part, "<c:numRef><c:f>Nowhere!A1:A3</c:f></c:numRef>"));
    EXPECT_TRUE(has(part, "<c:tx><c:strRef><c:f>A1</c:f>"));

    auto back = reread(part);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->series.size(), 4u);
    EXPECT_EQ(back->series[0].name, std::optional<std::string>("Sheet1!$B$1"));
    EXPECT_EQ(back->series[0].categories, std::optional<std::string>("{\"a,b\",\"c\"}"));
    // The gap does not survive: the literal {1,x,3} was written with two points, and the reader
    // lists the points that are there, which gives {1,3}.
    EXPECT_EQ(back->series[0].values, "{1,3}");
    EXPECT_EQ(back->series[1].name, std::optional<std::string>("Total"));
    EXPECT_EQ(back->series[1].values, "Sheet1!$A:$A");
}

TEST(XlsxChartWrite, WritesTrendlinesWithinTheirLimits) {
    const Workbook wb = chart_workbook();
    Chart c;
    Series s = series("{1,2,3}");
    Trendline width;
    // Line widths are kept in points and written in EMU, 12700 to the point: 2.25 times 12700 is
    // the 28575 expected below, and reading divides it back to 2.25.
    width.width = 2.25f;
    width.color = Color::from_rgb(0x336699);
    width.dash = LineDash::SysDash;
    Trendline average;
    average.kind = Trendline::Kind::MovingAverage;
    // A moving average over one value would be the line itself, and the file format starts at 2,
    // so the writer raises the period to 2.
    average.period = 1;
    Trendline poly;
    poly.kind = Trendline::Kind::Polynomial;
    // The file format allows orders from 2 to 6, so the 9 is cut to 6 on writing. What is read
    // back is the 6, not the number that was set.
    poly.order = 9;
    // A forecast of zero periods says nothing, so no forward element is written, while the 1.5
    // backward is.
    poly.forward = 0;
    poly.backward = 1.5;
    poly.display_equation = true;
    s.trendlines = {width, average, poly};
    s.color = Color::from_rgb(0xFF0000);
    c.series.push_back(s);
    std::string part = write_chart_part(wb, 0, c);
    EXPECT_TRUE(has(part, "<c:spPr><a:ln w=\"28575\" cap=\"rnd\"><a:solidFill><a:srgbClr val=\"336699\"/></a:solidFill>"
                          "<a:prstDash val=\"sysDash\"/></a:ln></c:spPr><c:trendlineType val=\"linear\"/>"));
    EXPECT_TRUE(has(part, "<c:period val=\"2\"/>"));
    EXPECT_TRUE(has(part, "<c:order val=\"6\"/><c:backward val=\"1.5\"/><c:dispRSqr val=\"0\"/><c:dispEq val=\"1\"/>"
                          "<c:trendlineLbl>"));
    EXPECT_FALSE(has(part, "<c:forward"));
    auto back = reread(part);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->series.size(), 1u);
    EXPECT_EQ(back->series[0].color, Color::from_rgb(0xFF0000));
    ASSERT_EQ(back->series[0].trendlines.size(), 3u);
    EXPECT_EQ(back->series[0].trendlines[0].width, std::optional<float>(2.25f));
    EXPECT_EQ(back->series[0].trendlines[0].dash, std::optional<LineDash>(LineDash::SysDash));
    EXPECT_EQ(back->series[0].trendlines[2].order, 6);

    // The same series with its three trendlines now goes into a pie, which has neither trendlines
    // nor axes. They must be left out of the file though the model still holds them.
    c.kind = ChartKind::Pie;
    part = write_chart_part(wb, 0, c);
    EXPECT_FALSE(has(part, "<c:trendline>"));
    EXPECT_FALSE(has(part, "<c:catAx>"));
}

// Category labels are written level (0°, not the automatic angle at which
// Calc and Excel turn crowded labels), with the axis's font when it keeps
// one; the file reads back with no font and nothing named as lost.
TEST(XlsxChartWrite, CategoryLabelsAreWrittenLevelWithTheirFont) {
    const Workbook wb = chart_workbook();
    // The fragment ends just inside the paragraph properties, so each check can append the font it
    // expects: an empty defRPr for no font, or one with a size.
    const std::string level = "<c:txPr><a:bodyPr rot=\"0\" vert=\"horz\"/><a:lstStyle/><a:p><a:pPr>";
    for (const ChartKind kind : {ChartKind::ColumnClustered, ChartKind::BarStacked, ChartKind::Line}) {
        Chart c;
        c.kind = kind;
        c.series.push_back(series("Sheet1!$A$1:$A$3"));
        const std::string plain = write_chart_part(wb, 0, c);
        const std::size_t axis = plain.find("<c:catAx>");
        ASSERT_NE(axis, std::string::npos) << plain;
        // The search is cut down to the category axis, since the same text on another axis would
        // otherwise satisfy it.
        EXPECT_TRUE(has(plain.substr(axis, plain.find("</c:catAx>") - axis), level + "<a:defRPr/></a:pPr>")) << plain;
        EXPECT_FALSE(has(plain.substr(plain.find("<c:valAx>")), "<c:txPr>")) << "a value axis without a font says nothing";
        auto tree = formats::opc::parse_xml(plain);
        ASSERT_TRUE(tree);
        // The reader has to know the level angle as the writer's own setting. If it counted as a
        // detail that is not kept, files written here would be reported as losing something on the
        // next read.
        EXPECT_EQ(chart_details_not_kept(*tree), std::vector<std::string>{});
        auto back = read_chart_part(*tree);
        ASSERT_TRUE(back);
        // The text properties are there for the angle alone. They must not read back as a font, or
        // the chart would gain a setting that nobody gave it.
        EXPECT_TRUE(back->fonts.x_axis.empty());

        c.fonts.x_axis.size = 11;
        // Font sizes are written in hundredths of a point, so 11 becomes 1100, and the level angle
        // stays in front of it.
        EXPECT_TRUE(has(write_chart_part(wb, 0, c), level + "<a:defRPr sz=\"1100\"/></a:pPr>"));
        back = reread(write_chart_part(wb, 0, c));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->fonts.x_axis.size, std::optional<float>(11));
    }
}

// Kinds after a write and a read: what the file can tell apart.
TEST(XlsxChartRead, KindsComeBackAsTheFileTellsThem) {
    const Workbook wb = chart_workbook();
    // Two rows change their kind on the way. A line chart without series comes back with markers,
    // and a stock chart with two series comes back as lines, because the file format asks for
    // three or four series in a stock chart.
    const struct {
        ChartKind written;
        std::size_t series;
        ChartKind read;
    } cases[] = {
        {ChartKind::LineMarkers, 1, ChartKind::LineMarkers}, {ChartKind::Line, 1, ChartKind::Line},
        {ChartKind::Line, 0, ChartKind::LineMarkers},        {ChartKind::Scatter, 2, ChartKind::Scatter},
        {ChartKind::ScatterLines, 1, ChartKind::ScatterLines}, {ChartKind::Stock, 4, ChartKind::Stock},
        {ChartKind::Stock, 2, ChartKind::Line},              {ChartKind::BarStacked, 1, ChartKind::BarStacked},
        {ChartKind::Doughnut, 1, ChartKind::Doughnut},       {ChartKind::Bubble, 1, ChartKind::Bubble},
        {ChartKind::AreaStacked, 1, ChartKind::AreaStacked}, {ChartKind::Radar, 1, ChartKind::Radar},
    };
    for (const auto& k : cases) {
        Chart c;
        c.kind = k.written;
        for (std::size_t i = 0; i < k.series; ++i) c.series.push_back(series("{1,2}"));
        auto back = reread(write_chart_part(wb, 0, c));
        ASSERT_TRUE(back) << static_cast<int>(k.written);
        // The kind is printed as a number because an enum class has no stream output of its own.
        // The count of series tells the two Line and the two Stock rows apart.
        EXPECT_EQ(back->kind, k.read) << static_cast<int>(k.written) << " with " << k.series;
        EXPECT_EQ(back->series.size(), k.series);
    }
}

TEST(XlsxChartRead, CombosKeepTheirGroupsAndSecondaryAxis) {
    const Workbook wb = chart_workbook();
    Chart c;
    c.kind = ChartKind::Combo;
    c.series = {series("{1}"), series("{2}")};
    // The first series names no kind and is drawn as columns. The bars of the second end up in the
    // same group, so the file holds one plain column chart and nothing marks it as a combo.
    c.series[1].kind = ChartKind::BarClustered;
    auto bars = reread(write_chart_part(wb, 0, c));
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->kind, ChartKind::ColumnClustered);  // one group only

    Series line = series("{3}");
    line.kind = ChartKind::Line;
    Series right = series("{4}");
    // This series names an axis but no kind. It needs a group of its own, since the series of one
    // group share their axes.
    right.secondary = true;
    c.series = {series("{1}"), line, right};
    c.data_labels = true;
    const std::string part = write_chart_part(wb, 0, c);
    // Axis 4 is the value axis of the second pair. It stands at the right, and crossing at the
    // maximum is what moves it to the far end of the category axis.
    EXPECT_TRUE(has(part, "<c:valAx><c:axId val=\"4\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
                          "<c:delete val=\"0\"/><c:axPos val=\"r\"/>"));
    EXPECT_TRUE(has(part, "<c:crosses val=\"max\"/>"));
    auto combo = reread(part);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->kind, ChartKind::Combo);
    EXPECT_TRUE(combo->data_labels);
    ASSERT_EQ(combo->series.size(), 3u);
    // The series that named no kind comes back with an explicit one, because in a combo the kind
    // is read from the group that holds the series.
    EXPECT_EQ(combo->series[0].kind, std::optional<ChartKind>(ChartKind::ColumnClustered));
    EXPECT_EQ(combo->series[1].kind, std::optional<ChartKind>(ChartKind::Line));
    EXPECT_FALSE(combo->series[1].secondary);
    EXPECT_TRUE(combo->series[2].secondary);
}

TEST(XlsxChartRead, LegendStyleAndUnknownPlots) {
    // Wraps fragments into a whole chart part, so that a case shows just what matters to it.
    // Settings such as the style stand before the chart element, the plot, title and legend inside
    // it.
    auto read = [](const std::string& chart_children, const std::string& root_children = "") {
        return reread("<c:chartSpace>" + root_children + "<c:chart>" + chart_children + "</c:chart></c:chartSpace>");
    };
    // The formula begins with an equals sign, as some files have it. The model holds references
    // without one, so the reader has to strip it.
    const std::string bar = "<c:plotArea><c:barChart><c:ser><c:val><c:numRef><c:f>=Sheet1!A1:A3</c:f></c:numRef></c:val>"
                            "</c:ser></c:barChart></c:plotArea>";
    auto plain = read(bar);
    ASSERT_TRUE(plain);
    // Without a legend element there is no legend, while an empty one means a legend at the right,
    // the format's default. A missing style reads as 2.
    EXPECT_EQ(plain->legend, LegendPosition::None);
    EXPECT_EQ(plain->style, 2u);
    EXPECT_EQ(plain->series[0].values, "Sheet1!A1:A3");
    EXPECT_EQ(read(bar + "<c:legend><c:legendPos val=\"tr\"/></c:legend>")->legend, LegendPosition::Right);
    EXPECT_EQ(read(bar + "<c:legend/>")->legend, LegendPosition::Right);
    EXPECT_EQ(read(bar, "<c:style val=\"+7\"/><c:pivotSource><c:name> P1 </c:name></c:pivotSource>")->pivot,
              std::optional<std::string>("P1"));
    // A title given as a reference without its cache reads as the formula.
    EXPECT_EQ(read("<c:title><c:tx><c:strRef><c:f> Sheet1!$B$1 </c:f></c:strRef></c:tx></c:title>" + bar)->title,
              std::optional<std::string>("Sheet1!$B$1"));
    // A surface chart has no counterpart in the model. The part is well-formed, so reread passes
    // its XML check and the empty result comes from read_chart_part.
    EXPECT_FALSE(read("<c:plotArea><c:surfaceChart><c:ser/></c:surfaceChart></c:plotArea>"));
    EXPECT_FALSE(read(""));
}

// A chart in a whole package: written with its drawing frame and read back
// with its anchor; a chart part with no plot is named in a warning.
TEST(XlsxChartPackage, ChartsTravelThroughTheDrawing) {
    Workbook wb = chart_workbook();
    Chart c;
    c.kind = ChartKind::LineMarkers;
    c.title = "Trend";
    // Row 2 and column 3 from zero, so the chart's corner is in D3.
    c.anchor.cell = CellRef{2, 3};
    c.anchor.width = 480;
    c.anchor.height = 288;
    c.series.push_back(series("Sheet1!$A$1:$A$10"));
    c.series[0].color = Color::from_theme(5);
    Chart extended;
    // A waterfall chart has no plain DrawingML chart part. It travels as an extended chart, whose
    // references go through hidden defined names, and so it exercises a second path through the
    // package.
    extended.kind = ChartKind::Waterfall;
    extended.series.push_back(series("Sheet1!$A$1:$A$4"));
    extended.series[0].categories = "Sheet1!$B$1:$E$1";
    extended.series[0].name = "Sheet1!$B$1";
    wb.sheet_mut(0)->charts = {c, extended};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read) << x::fmt_open_error(read.error());
    EXPECT_TRUE(read->warnings.texts.empty());
    const auto& charts = read->workbook.sheet(0).charts;
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0].kind, ChartKind::LineMarkers);
    // The extended chart's data come back through the hidden names.
    EXPECT_EQ(charts[1].kind, ChartKind::Waterfall);
    ASSERT_EQ(charts[1].series.size(), 1u);
    EXPECT_EQ(charts[1].series[0].values, "Sheet1!$A$1:$A$4");
    EXPECT_EQ(charts[1].series[0].categories, std::optional<std::string>("Sheet1!$B$1:$E$1"));
    EXPECT_EQ(charts[1].series[0].name, std::optional<std::string>("Sheet1!$B$1"));
    // The hidden names serve the file alone. After the reader has put their references back into
    // the series they must not show up among the user's names, or each save would add more.
    EXPECT_TRUE(read->workbook.names.empty());
    EXPECT_EQ(charts[0].title, std::optional<std::string>("Trend"));
    EXPECT_EQ(charts[0].anchor.cell, (CellRef{2, 3}));
    // The size passes through the drawing's own units, so it may come back off by a rounding step
    // of up to one.
    EXPECT_NEAR(charts[0].anchor.width, 480, 1);
    // The test sets no id, yet a chart read from a file must have one that is not zero.
    EXPECT_NE(charts[0].id, 0u);
    ASSERT_EQ(charts[0].series.size(), 1u);
    EXPECT_EQ(charts[0].series[0].values, "Sheet1!$A$1:$A$10");
    EXPECT_TRUE(charts[0].series[0].color.has_value());  // resolved to RGB on writing
}

TEST(XlsxChartex, WritesDataThroughHiddenNamesAndReadsThePartBack) {
    Workbook wb = chart_workbook();
    // Sets A2 to -3 and A4 to -1, in place of the text and the 4 that the shared workbook has
    // there. The waterfall steps at index 1 and 3 are thus the falling ones.
    wb.sheet_mut(0)->cells.set(1, 0, Cell{Value::number(-3), nullptr, 0});
    wb.sheet_mut(0)->cells.set(3, 0, Cell{Value::number(-1), nullptr, 0});
    Chart c;
    c.id = 1;
    c.kind = ChartKind::Waterfall;
    c.series.push_back(series("Sheet1!$A$1:$A$4"));
    c.series[0].categories = "Sheet1!$A$1:$D$1";
    // The list is shared by the extended charts of a workbook, and a reference's index in it
    // becomes the number of its hidden name. With one entry already there, the categories get 1
    // and the values 2, which gives _xlchart.v1.1 and _xlchart.v1.2.
    std::vector<std::string> refs = {"earlier"};
    const std::string part = write_chartex_part(wb, 0, c, refs);
    EXPECT_EQ(refs, (std::vector<std::string>{"earlier", "Sheet1!$A$1:$D$1", "Sheet1!$A$1:$A$4"}));
    // The categories A1:D1 lie in one row and need dir row. The values A1:A4 run down a column,
    // for which no direction is written.
    EXPECT_TRUE(has(part, "<cx:strDim type=\"cat\"><cx:f dir=\"row\">_xlchart.v1.1</cx:f></cx:strDim>"
                          "<cx:numDim type=\"val\"><cx:f>_xlchart.v1.2</cx:f></cx:numDim>"));
    EXPECT_TRUE(has(part, "uniqueId=\"{00000000-0000-0000-0000-000000010000}\""));
    // Negative steps get the next accent.
    EXPECT_TRUE(has(part, "<cx:dataPt idx=\"1\"><cx:spPr><a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill>"
                          "</cx:spPr></cx:dataPt><cx:dataPt idx=\"3\">"));
    EXPECT_TRUE(has(part, "<cx:axis id=\"0\"><cx:catScaling gapWidth=\"0.5\"/>"));
    auto tree = formats::opc::parse_xml(part);
    ASSERT_TRUE(tree);
    auto back = read_chartex_part(*tree);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, ChartKind::Waterfall);
    // The part alone knows just the name. Turning it back into a reference needs the workbook's
    // defined names, which read_chartex_part is not given; the package test above covers that
    // step.
    EXPECT_EQ(back->series[0].values, "_xlchart.v1.2");
    EXPECT_EQ(back->series[0].color, std::nullopt);  // the default accent is no colour

    // The same negative values go into a treemap, which knows no falling steps and has no axes.
    // Its numbers are sizes, so the dimension changes its type from val to size.
    c.kind = ChartKind::Treemap;
    c.series[0].color = Color::from_rgb(0x123456);
    const std::string treemap = write_chartex_part(wb, 0, c, refs);
    EXPECT_FALSE(has(treemap, "<cx:dataPt"));
    EXPECT_FALSE(has(treemap, "<cx:axis"));
    EXPECT_TRUE(has(treemap, "<cx:numDim type=\"size\">"));

    auto unknown = formats::opc::parse_xml(
        "<cx:chartSpace><cx:chart><cx:plotArea><cx:plotAreaRegion><cx:series layoutId=\"funnel\"/>"
        "<cx:series layoutId=\"paretoLine\"/><cx:series layoutId=\"regionMap\"/></cx:plotAreaRegion></cx:plotArea>"
        "</cx:chart></cx:chartSpace>");
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(read_chartex_part(*unknown));
}

TEST(XlsxTheme, ReadsColoursAndFontsAndWritesThemBack) {
    auto parsed = formats::opc::parse_xml(
        "<a:theme name=\"Office\"><a:themeElements><a:clrScheme>"
        "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"112233\"/></a:dk1><a:lt1><a:sysClr val=\"window\"/></a:lt1>"
        "<a:dk2><a:srgbClr val=\"1f497d\"/></a:dk2><a:lt2><a:srgbClr val=\"GG0000\"/></a:lt2>"
        "<a:accent1><a:schemeClr val=\"tx1\"/></a:accent1><a:hlink><a:srgbClr val=\" +FF00FF00 \"/></a:hlink>"
        "</a:clrScheme><a:fontScheme><a:majorFont><a:latin typeface=\"Aptos Display\"/></a:majorFont></a:fontScheme>"
        "</a:themeElements></a:theme>");
    ASSERT_TRUE(parsed);
    const Theme defaults = default_theme();
    const Theme t = read_theme_part(*parsed);
    EXPECT_EQ(t.name, "Office");
    // The slots do not follow the order of the file: within each dark and light pair they are
    // swapped, so dk1 goes to slot 1 and lt1 to slot 0, dk2 to 3 and lt2 to 2. From accent1 at
    // slot 4 on the order is the same.
    EXPECT_EQ(t.colors[1], 0x112233u);  // lastClr before val
    EXPECT_EQ(t.colors[0], 0xFFFFFFu);  // val decides without lastClr
    EXPECT_EQ(t.colors[3], 0x1F497Du);
    EXPECT_EQ(t.colors[2], defaults.colors[2]);  // not hexadecimal
    EXPECT_EQ(t.colors[4], defaults.colors[4]);  // scheme references are not followed
    // The value has spaces, a plus sign and eight digits. It still parses, and the leading FF is
    // cut off.
    EXPECT_EQ(t.colors[10], 0x00FF00u);          // low 24 bits
    EXPECT_EQ(t.major_font, "Aptos Display");
    // The font scheme names no minor font, so the default stays. A theme with gaps is filled up
    // from default_theme and not refused.
    EXPECT_EQ(t.minor_font, "Calibri");

    // The writer has to undo the swap of the pairs, so dk1 stands first again with the colour from
    // slot 1.
    const std::string written = write_theme_part(t);
    EXPECT_TRUE(has(written, "<a:clrScheme name=\"Office\"><a:dk1><a:srgbClr val=\"112233\"/></a:dk1><a:lt1>"
                             "<a:srgbClr val=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2>"));
    auto again = formats::opc::parse_xml(written);
    ASSERT_TRUE(again);
    // Compares the whole theme, including slots that were filled from the defaults. The writer
    // puts them out like the others, so the second read no longer depends on the defaults.
    EXPECT_EQ(read_theme_part(*again), t);
    Theme unnamed = t;
    // The name attributes of the theme and its schemes must not be empty, so a theme without a
    // name is written under a fixed one.
    unnamed.name.clear();
    const std::string forge = write_theme_part(unnamed);
    EXPECT_TRUE(has(forge, "name=\"Forge\"><a:themeElements><a:clrScheme name=\"Forge\">"));
    EXPECT_TRUE(has(forge, "<a:fontScheme name=\"Forge\">"));
}

}  // namespace
}  // namespace kg::sheet::io

namespace kg::sheet::io {
namespace {

std::string chart_kinds_fixture() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/xlsx/chart_kinds.xlsx", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The plot groups of a chart part in order, with their axis ids:
// "lineChart 1 2, lineChart 3 4".
std::string plot_groups(const std::string& part) {
    // Boils a part down to one line, so a test can compare the groups, their order and their axes
    // at once. The part must have a chart with a plotArea; broken XML gives a text that matches no
    // expected list.
    auto tree = formats::opc::parse_xml(part);
    if (!tree) return "(bad XML)";
    const formats::opc::XmlNode* plot = formats::xlsx::xml_child(*formats::xlsx::xml_child(*tree, "chart"), "plotArea");
    std::string out;
    for (const formats::opc::XmlNode* g : plot->elements()) {
        const std::string_view name = formats::xlsx::local_name(g->name);
        // The plot area also holds children such as the layout. The endings Chart and Ax pick out
        // the plot groups and the axes.
        if (!name.ends_with("Chart") && !name.ends_with("Ax")) continue;
        if (!out.empty()) out += ", ";
        out += std::string(name);
        // A group lists the two axes it is drawn on and an axis lists its own id. The axis it
        // crosses stands in another element and does not appear, so dateAx 1 is complete.
        for (const formats::opc::XmlNode* id : formats::xlsx::xml_children(*g, "axId"))
            out += " " + std::string(formats::xlsx::xml_attr(*id, "val").value_or(""));
    }
    return out;
}

// Each series keeps the kind it was read with, on its axis, and date
// categories stay dates: a line on a secondary axis, columns with a
// scatter series, a volume-high-low-close stock chart.
TEST(XlsxChartKinds, EachSeriesIsWrittenAsTheKindItWasRead) {
    auto read = read_xlsx_workbook(chart_kinds_fixture());
    ASSERT_TRUE(read) << formats::xlsx::fmt_open_error(read.error());
    const Workbook& wb = read->workbook;
    ASSERT_EQ(wb.sheet(0).charts.size(), 3u);
    // In the first case the second line has its own pair of axes, 3 and 4. In the second the
    // scatter group shares 1 and 2 with the columns. In the third the volume columns use the first
    // pair and the three price series the second.
    const struct {
        std::vector<ChartKind> kinds;
        std::vector<bool> secondary;
        const char* groups;
    } cases[] = {
        {{ChartKind::LineMarkers, ChartKind::LineMarkers}, {false, true},
         "lineChart 1 2, lineChart 3 4, dateAx 1, valAx 2, catAx 3, valAx 4"},
        {{ChartKind::ColumnClustered, ChartKind::Scatter}, {false, false},
         "barChart 1 2, scatterChart 1 2, dateAx 1, valAx 2"},
        {{ChartKind::ColumnClustered, ChartKind::Stock, ChartKind::Stock, ChartKind::Stock},
         {false, true, true, true},
         "barChart 1 2, stockChart 3 4, dateAx 1, valAx 2, catAx 3, valAx 4"},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Chart& chart = wb.sheet(0).charts[k];
        EXPECT_EQ(chart.kind, ChartKind::Combo) << k;
        ASSERT_EQ(chart.series.size(), cases[k].kinds.size()) << k;
        for (std::size_t i = 0; i < chart.series.size(); ++i) {
            EXPECT_EQ(chart.series[i].kind, std::optional<ChartKind>(cases[k].kinds[i])) << k << "/" << i;
            EXPECT_EQ(chart.series[i].secondary, cases[k].secondary[i]) << k << "/" << i;
        }
        const std::string part = write_chart_part(wb, 0, chart);
        EXPECT_EQ(plot_groups(part), cases[k].groups) << k;
        // The categories are written as numbers with a date format, not as texts, which is what
        // keeps the axis a date axis. A2 to A6 make five points, and 45293 is the serial number of
        // 2 January 2024.
        EXPECT_TRUE(has(part, "<c:cat><c:numRef><c:f>Prices!$A$2:$A$6</c:f><c:numCache><c:formatCode>d\\-mmm"
                              "</c:formatCode><c:ptCount val=\"5\"/><c:pt idx=\"0\"><c:v>45293</c:v>"))
            << k;
        // Read back, the same kinds.
        auto back = reread(part);
        ASSERT_TRUE(back);
        for (std::size_t i = 0; i < back->series.size(); ++i)
            EXPECT_EQ(back->series[i].kind, std::optional<ChartKind>(cases[k].kinds[i])) << k << "/" << i;
    }
}

// Pie points carry the colours the window paints them in: the first its
// series' colour, the others by the palette.
TEST(XlsxChartKinds, PiePointsAreWrittenInTheirColours) {
    Workbook wb = chart_workbook();
    Chart pie;
    pie.kind = ChartKind::Pie;
    // Three cells make three points, with the indexes 0 to 2. A2 holds text and no number, yet its
    // point still gets a colour, so the colours of the later ones do not shift.
    pie.series.push_back(series("Sheet1!$A$1:$A$3"));
    pie.series[0].color = Color::from_rgb(0x112233);
    const std::string part = write_chart_part(wb, 0, pie);
    EXPECT_TRUE(has(part, "<c:dPt><c:idx val=\"0\"/><c:bubble3D val=\"0\"/><c:spPr><a:solidFill><a:srgbClr "
                          "val=\"112233\"/></a:solidFill></c:spPr></c:dPt><c:dPt><c:idx val=\"1\"/><c:bubble3D "
                          "val=\"0\"/><c:spPr><a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill>"))
        << part;
    EXPECT_TRUE(has(part, "<c:idx val=\"2\"/>"));
    EXPECT_FALSE(has(part, "<c:idx val=\"3\"/>"));
    // The seventh series takes the first accent lighter, and reads back as no colour of its own.
    Chart columns;
    // A theme has six accents, so the seventh series, index 6, starts over at accent1. The lumMod
    // of 60 and lumOff of 40 percent make it lighter, so that it differs from the first.
    for (int i = 0; i < 7; ++i) columns.series.push_back(series("{1}"));
    const std::string many = write_chart_part(wb, 0, columns);
    EXPECT_TRUE(has(many, "<a:schemeClr val=\"accent1\"><a:lumMod val=\"60000\"/><a:lumOff val=\"40000\"/>"));
    auto back = reread(many);
    ASSERT_TRUE(back);
    for (const Series& s : back->series) EXPECT_EQ(s.color, std::nullopt);
}


std::string xlsx_fixture(const char* name) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/xlsx/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives an empty string for a part that is not in the package, so a check for a text in it fails
// instead of stopping the run.
std::string package_part(const std::string& zip, const std::string& name) {
    auto entries = formats::opc::read_zip(zip);
    if (entries)
        for (const auto& e : *entries)
            if (e.name == name) return e.data;
    return "";
}

// The search goes on one character behind the last match, so overlapping matches would count too.
// The fragments counted here cannot overlap themselves.
std::size_t count_of(const std::string& text, std::string_view needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// The settings other programs give their charts come back through a save,
// with nothing named as lost: an automatic title, the bars' gap and
// overlap, a hidden and a logarithmic axis, the category axis' gridlines,
// markers of the series' own (an explicit "none" among them), smoothed
// lines and an open-high-low-close stock chart with its boxes.
TEST(XlsxChartLooks, SettingsOtherProgramsWriteComeBack) {
    auto read = read_xlsx_workbook(xlsx_fixture("chart_looks.xlsx"));
    ASSERT_TRUE(read) << formats::xlsx::fmt_open_error(read.error());
    EXPECT_EQ(read->warnings.texts, std::vector<std::string>{});
    auto bytes = write_xlsx_workbook(read->workbook);
    ASSERT_TRUE(bytes) << bytes.error().cause;
    auto again = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(again);
    // Checks the same settings before and after the save, so a setting that the reader knows but
    // the writer forgets fails in the second round.
    for (const Workbook* wb : {&read->workbook, &again->workbook}) {
        const std::vector<Chart>& data = wb->sheet(0).charts;
        ASSERT_EQ(data.size(), 4u);
        // No title text and yet a title: the program that shows the chart makes up the text. The
        // model needs the second field for this, since a missing title alone could also mean that
        // none is shown.
        EXPECT_EQ(data[0].title, std::nullopt);
        EXPECT_EQ(data[0].auto_title, Chart::AutoTitle::Shown);
        EXPECT_EQ(data[0].gap_width, std::optional<std::uint16_t>(40));
        // A negative overlap is a gap between the bars of one category, so the field has to be
        // signed.
        EXPECT_EQ(data[0].overlap, std::optional<std::int8_t>(-25));
        EXPECT_EQ(data[1].kind, ChartKind::BarStacked);
        EXPECT_TRUE(data[1].x_axis.hidden);
        EXPECT_EQ(data[1].y_axis, (ChartAxisLook{false, 10.0}));
        EXPECT_EQ(data[1].gap_width, std::optional<std::uint16_t>(80));
        // Stacked bars overlap fully by their kind. That value is not taken as a setting, or it
        // would stick to the chart when its kind is changed.
        EXPECT_EQ(data[1].overlap, std::nullopt) << "a stacked chart's own overlap";
        const Chart& lines = data[2];
        EXPECT_EQ(lines.kind, ChartKind::LineMarkers);
        EXPECT_TRUE(lines.x_gridlines);
        EXPECT_TRUE(lines.y_axis.hidden);
        ASSERT_EQ(lines.series.size(), 3u);
        EXPECT_EQ(lines.series[0].marker, std::optional<MarkerSymbol>(MarkerSymbol::Diamond));
        EXPECT_EQ(lines.series[0].marker_size, std::optional<std::uint8_t>(7));
        // An explicit None is a choice and must be told apart from an empty marker, which leaves
        // the symbol to the chart's kind. The third series below is the second sort.
        EXPECT_EQ(lines.series[1].marker, std::optional<MarkerSymbol>(MarkerSymbol::None));
        EXPECT_EQ(lines.series[2].marker, std::nullopt) << "the automatic marker of its kind";
        EXPECT_EQ((std::vector<bool>{lines.series[0].smooth, lines.series[1].smooth, lines.series[2].smooth}),
                  (std::vector<bool>{false, false, true}));
        const Chart& scatter = data[3];
        EXPECT_EQ(scatter.kind, ChartKind::ScatterLines);
        EXPECT_EQ(scatter.x_axis.log_base, std::optional<double>(2.0));
        EXPECT_FALSE(scatter.x_gridlines);
        EXPECT_TRUE(scatter.gridlines);
        EXPECT_EQ(scatter.series[0].marker, std::optional<MarkerSymbol>(MarkerSymbol::Triangle));
        EXPECT_TRUE(scatter.series[0].smooth);
        const std::vector<Chart>& prices = wb->sheet(1).charts;
        ASSERT_EQ(prices.size(), 1u);
        EXPECT_EQ(prices[0].kind, ChartKind::Stock);
        ASSERT_EQ(prices[0].series.size(), 4u);
        EXPECT_EQ(prices[0].series[3].marker, std::optional<MarkerSymbol>(MarkerSymbol::Dot));
        EXPECT_EQ(prices[0].series[3].color, std::optional<Color>(Color::from_rgb(0xC00000)));
    }
    const std::string columns = package_part(*bytes, "xl/charts/chart1.xml");
    // A title element without text, together with autoTitleDeleted 0, is how the file says that an
    // automatic title is shown.
    EXPECT_TRUE(has(columns, "<c:title><c:overlay val=\"0\"/></c:title><c:autoTitleDeleted val=\"0\"/>")) << columns;
    EXPECT_TRUE(has(columns, "<c:gapWidth val=\"40\"/><c:overlap val=\"-25\"/>"));
    EXPECT_TRUE(has(package_part(*bytes, "xl/charts/chart2.xml"),
                    "<c:scaling><c:logBase val=\"10\"/><c:orientation val=\"minMax\"/></c:scaling>"));
    // The stock series are points on no line of their own, the close a red dot.
    const std::string stock = package_part(*bytes, "xl/charts/chart5.xml");
    EXPECT_EQ(count_of(stock, "<c:spPr><a:ln w=\"19050\"><a:noFill/></a:ln></c:spPr>"), 4u) << stock;
    EXPECT_TRUE(has(stock, "<c:marker><c:symbol val=\"dot\"/><c:size val=\"5\"/><c:spPr><a:solidFill>"
                           "<a:srgbClr val=\"C00000\"/></a:solidFill></c:spPr></c:marker>"));
    // The high-low lines join the extremes and the up-down bars are the boxes between open and
    // close. They belong to the group, not to a series, and the schema wants them in this order.
    EXPECT_TRUE(has(stock, "<c:hiLowLines/><c:upDownBars>"));
}

// What the writer gives a kind reads back as nothing of the chart's own;
// a title the user took away stays away, whatever the file's automatic one.
TEST(XlsxChartLooks, TheKindsOwnLooksAreNoSettingsOfTheirOwn) {
    const Workbook wb = chart_workbook();
    // The first four rows set no marker and must come back without one, though the writer has to
    // spell out markers for some kinds. The other three set one that differs from the kind's look
    // and must keep it without changing the kind.
    const struct {
        ChartKind kind;
        std::optional<MarkerSymbol> marker;
    } cases[] = {{ChartKind::Line, std::nullopt},       {ChartKind::LineMarkers, std::nullopt},
                 {ChartKind::Scatter, std::nullopt},    {ChartKind::ScatterLines, std::nullopt},
                 {ChartKind::LineMarkers, MarkerSymbol::None}, {ChartKind::ScatterLines, MarkerSymbol::Square},
                 {ChartKind::Scatter, MarkerSymbol::Diamond}};
    for (const auto& c : cases) {
        Chart chart;
        chart.kind = c.kind;
        chart.series = {series("Sheet1!$A$1:$A$3"), series("Sheet1!$A$1:$A$3")};
        // Just the first series gets the marker. The second has none and shows that the setting
        // does not spread to its neighbour.
        chart.series[0].marker = c.marker;
        auto back = reread(write_chart_part(wb, 0, chart));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind, c.kind);
        EXPECT_EQ(back->series[0].marker, c.marker) << static_cast<int>(c.kind);
        EXPECT_EQ(back->series[1].marker, std::nullopt) << static_cast<int>(c.kind);
        EXPECT_EQ(back->gap_width, std::nullopt);
        EXPECT_EQ(back->overlap, std::nullopt);
    }
    Chart chart;
    chart.series.push_back(series("{1,2}"));
    // The file has three states. No title element with autoTitleDeleted 0 reads as OneSeries, an
    // empty title element with 0 as Shown, and autoTitleDeleted 1 as Off.
    chart.auto_title = Chart::AutoTitle::OneSeries;
    std::string part = write_chart_part(wb, 0, chart);
    EXPECT_TRUE(has(part, "<c:chart><c:autoTitleDeleted val=\"0\"/>")) << part;
    EXPECT_EQ(reread(part)->auto_title, Chart::AutoTitle::OneSeries);
    chart.auto_title = Chart::AutoTitle::Shown;
    // An empty title set by the user outranks the automatic one. Although auto_title still says
    // Shown, the part is written with the title deleted and reads back as Off.
    chart.title = "";
    part = write_chart_part(wb, 0, chart);
    EXPECT_TRUE(has(part, "<c:chart><c:autoTitleDeleted val=\"1\"/>")) << part;
    EXPECT_EQ(reread(part)->auto_title, Chart::AutoTitle::Off);
}

}  // namespace
}  // namespace kg::sheet::io
