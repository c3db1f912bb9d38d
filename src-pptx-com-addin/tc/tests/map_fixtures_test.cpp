// The fixture decks, one per kind of chart the mapping covers, read and
// mapped: the fields of the new documents and the warnings, as the mapping
// rules predict them from what the fixture builder wrote.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/tc/map_chart.h"
#include "src-pptx-com-addin/tc/read_chart.h"
#include "src-pptx-com-addin/tc/tests/tc_fixture.h"

namespace kg::tc {
namespace {

struct Expected {
    const char* pointer;
    const char* json;
};

struct Case {
    const char* deck;
    const char* shape;
    double width_pt, height_pt;
    const char* chart_type;
    std::vector<std::string> warnings;
    std::vector<Expected> fields;
};

const Case kCases[] = {
    {"tc_pie.pptx", "tc_pie_frame", 360, 360, "pie", {},
     {{"/chartType", R"("pie")"},
      {"/seriesData", R"([["","Value"],["North",45.0],["South",30.0],["East",25.0]])"},
      // RGB as stored, theme 5 through the theme, no fill: the scheme's entry
      // at the slice's index 2 (theme 7).
      {"/legend/colors", R"(["#FF8000","#4472C4","#A5A5A5"])"},
      {"/legend/visible", "true"},
      {"/pie/innerRadiusRatio", "0.0"},
      {"/pie/explode", "[0.0,1.0,0.0]"},
      {"/annotations/dataLabels/visible", "[true,true,false]"},
      {"/annotations/dataLabels/labelParts", R"(["absolute","percentage"])"},
      {"/annotations/dataLabels/displayType", R"("absoluteWithPercentage")"},
      {"/annotations/dataLabels/numberFormat",
       R"({"mode":"custom","customFormat":{"decimalPlaces":0,"prefix":"","postfix":"","scaleDown":0}})"},
      {"/annotations/dataLabels/fontFamily", R"("Calibri")"},
      {"/annotations/dataLabels/fontSize", "14.0"},
      // Theme colour 13 is tx1, which the master's colour map takes from dk1.
      {"/annotations/dataLabels/fontColor", R"("#000000")"},
      {"/annotations/seriesLabels/visible", "false"},
      {"/annotations/seriesLabels/overrides", R"({"0":{"visible":false},"1":{"visible":false},"2":{"visible":false}})"},
      {"/legend/text/fontFamily", R"("Calibri")"},
      // The legend keeps its own colour: the labels' colour is meant for
      // the slices and may be white.
      {"/legend/text/fontColor", R"("black")"},
      {"/annotations/title/visible", "false"},
      {"/canvas", R"({"width":480,"height":480})"}}},
    {"tc_donut.pptx", "tc_donut_frame", 300, 300.4, "donut",
     {"some series colours were not in the file and use the default palette",
      "the pie's start angle (Korvagraph starts at 12 o'clock)"},
     {{"/chartType", R"("pie")"},
      {"/seriesData", R"([["","Value"],["Yes",25.0],["No",75.0]])"},
      // No colour in the file: the default document's palette in turn.
      {"/legend/colors", R"(["#8B0000","#FF4500"])"},
      {"/legend/visible", "false"},
      {"/pie/innerRadiusRatio", "0.5"},
      {"/annotations/dataLabels/labelParts", R"(["percentage"])"},
      {"/annotations/dataLabels/displayType", R"("percentage")"},
      {"/annotations/dataLabels/numberFormatPercentage",
       R"({"mode":"custom","customFormat":{"decimalPlaces":10,"prefix":"","postfix":"%","scaleDown":0}})"},
      {"/annotations/dataLabels/fontSize", "12.0"},
      {"/canvas", R"({"width":400,"height":401})"}}},
    {"tc_scatter.pptx", "tc_scatter_frame", 480, 360, "scatter",
     {"star markers", "axis breaks on a scatter chart"},
     {{"/chartType", R"("scatter")"},
      // The point without y is left out, and the indices count without it.
      {"/seriesData", R"([["","X","Y","Size","Group"],["a1",1.0,2.0,1.0,"Alpha"],["a2",2.0,3.5,1.0,"Alpha"],
                          ["b1",4.0,1.0,1.0,"Beta"],["b2",6.0,5.0,1.0,"Beta"]])"},
      // Alpha's points agree; Beta's do not, so its series fill (theme 6).
      {"/legend/colors", R"(["#C00000","#ED7D31"])"},
      {"/scatter/overrides", R"({"2":{"color":"#008000"}})"},
      {"/scatter/dataLabels/overrides", R"({"1":{"visible":false}})"},
      {"/scatter/shapes", R"(["square","circle"])"},
      {"/scatter/labelContent", R"(["name"])"},
      {"/annotations/dataLabels/visible", "true"},
      {"/annotations/dataLabels/fontFamily", R"("Arial")"},
      {"/legend/visible", "true"},
      {"/axes/bottom/visible", "true"},
      {"/axes/bottom/labels/customMin", "0.0"},
      {"/axes/bottom/labels/customMax", "10.0"},
      {"/axes/bottom/labels/preferredTickInterval", "2.0"},
      {"/axes/bottom/labels/numberFormat",
       R"({"mode":"custom","customFormat":{"decimalPlaces":1,"prefix":"","postfix":"","scaleDown":0,"decimalSeparator":"."}})"},
      {"/axes/bottom/axisTitle/visible", "true"},
      {"/axes/bottom/axisTitle/text", R"("Revenue &amp; cost<br>in k€")"},
      {"/axes/bottom/axisTitle/fontSize", "10.0"},
      {"/annotations/title/visible", "false"},
      {"/canvas", R"({"width":640,"height":480})"}}},
    {"tc_bubble.pptx", "tc_bubble_legend", 480, 360, "bubble", {"star markers", "partition lines"},
     {{"/chartType", R"("scatter")"},
      {"/seriesData", R"([["","X","Y","Size","Group"],["a1",1.0,2.0,3.0,"Alpha"],["a2",2.0,3.5,1.0,"Alpha"],
                          ["b1",4.0,1.0,1.0,"Beta"],["b2",6.0,5.0,2.0,"Beta"]])"},
      {"/sizeKey/visible", "true"},
      {"/legend/visible", "false"}}},
    // Sequence charts. The chart part lists the series in the model's order
    // by name; the third series has no colour anywhere, and with a chart
    // part the fill scheme is not asked, so the default palette fills in.
    {"tc_stacked.pptx", "tc_stacked_legend", 520, 380, "stackedBar",
     {"some series colours were not in the file and use the default palette"},
     {{"/chartType", R"("stackedBar")"},
      {"/orientation", R"("vertical")"},
      {"/seriesData", R"([["","2021","2022","2023"],["North",10.0,12.0,15.0],["South",5.0,6.0,4.0],["West",3.0,4.0,5.0]])"},
      {"/legend/colors/0", R"("#4472C4")"},
      {"/legend/colors/1", R"("#ED7D31")"},
      {"/legend/visible", "true"},
      {"/legend/reverseOrder", "true"},
      {"/annotations/dataLabels/visible", "[true,true,true]"},
      {"/annotations/dataLabels/fontColor", R"("#FFFFFF")"},
      {"/annotations/dataLabels/fontFamily", R"("Calibri")"},
      {"/annotations/dataLabels/numberFormat",
       R"({"mode":"custom","customFormat":{"decimalPlaces":1,"prefix":"","postfix":"","scaleDown":0}})"},
      {"/annotations/totals/visible", "true"},
      {"/annotations/totals/numberFormat",
       R"({"mode":"custom","customFormat":{"decimalPlaces":0,"prefix":"","postfix":"","scaleDown":0}})"},
      // The part's gap width 50: 50 / 150.
      {"/bar/padding", "0.3333"},
      {"/canvas", R"({"width":693,"height":507})"}}},
    // percentStacked in the part makes a 100% chart; the level arrow is
    // carried over, the difference arrow is not supported there.
    {"tc_stacked100.pptx", "tc_stacked100_frame", 520, 380, "stackedBar100",
     {"difference arrows (not supported on stackedBar100)"},
     {{"/seriesData", R"([["","2021","2022","2023"],["North",50.0,60.0,75.0],["South",50.0,40.0,25.0]])"},
      {"/annotations/dataLabels/labelParts", R"(["percentage"])"},
      {"/annotations/dataLabels/numberFormatPercentage",
       R"({"mode":"custom","customFormat":{"decimalPlaces":1,"prefix":"","postfix":"","scaleDown":0}})"},
      {"/annotations/levelArrows",
       R"({"tc0":{"anchorPoints":[{"columnIndex":0,"seriesIndex":0},{"columnIndex":1,"seriesIndex":0}],
                  "fontSize":12.0,"labelParts":["absolute"],"labelShape":"circle"}})"},
      {"/annotations/differenceArrows", "{}"}}},
    // Horizontal: the axes turn, the value axis is at the bottom. The part
    // lists the series in reverse with colours of its own, which win.
    {"tc_clustered.pptx", "tc_clustered_frame", 520, 380, "clusteredBar", {},
     {{"/orientation", R"("horizontal")"},
      {"/seriesData", R"([["","2021","2022","2023"],["West",3.0,4.0,5.0],["South",5.0,6.0,4.0],["North",10.0,12.0,15.0]])"},
      {"/legend/colors", R"(["#A5A5A5","#ED7D31","#4472C4"])"},
      {"/legend/reverseOrder", "false"},
      {"/axes/bottom/id", R"("primaryRange")"},
      {"/axes/bottom/position", R"("bottom")"},
      {"/axes/left/id", R"("domain")"},
      {"/axes/bottom/labels/customMin", "0.0"}}},
    {"tc_line.pptx", "tc_line_frame", 520, 380, "line", {"line markers of a shape Korvagraph does not draw"},
     {{"/seriesData", R"([["","2021","2022","2023"],["Plan",1.0,2.5,4.0],["Actual",1.5,2.0,3.25]])"},
      {"/line/overrides",
       R"({"0":{"curveParameter":0.85,"curveType":"cardinal","drawPoints":true,"strokeDashArray":"6,3"},
           "1":{"curveParameter":0.85,"curveType":"cardinal","drawPoints":false,"strokeDashArray":"6,3"}})"},
      {"/line/pointMarker/series", R"({"0":{"radius":4.5,"shape":"square"}})"},
      {"/annotations/dataLabels/visible", "[false,false]"},
      // No label colour in the file: the theme's tx1.
      {"/annotations/dataLabels/fontColor", R"("#000000")"}}},
    // No chart part: the model's series in reverse; widths from the extents,
    // else the category's sum.
    {"tc_barmekko.pptx", "tc_barmekko_frame", 520, 380, "barMekko", {},
     {{"/seriesData", R"([["","A","B","C"],["Width",40.0,40.0,25.0],["High",10.0,10.0,30.0],["Low",20.0,30.0,10.0]])"},
      {"/legend/colors", R"(["#ED7D31","#ED7D31","#4472C4"])"},
      {"/annotations/dataLabels/visible", "[false,true,true]"},
      {"/barMekko/sort", R"("dataOrder")"}}},
};

TEST(MapFixtureDecks, ConvertToTheDocumentsTheMappingPredicts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.deck);
        auto chart = read_tc_chart(testing::fixture_bytes(c.deck), 1, c.shape);
        ASSERT_TRUE(chart) << chart.error().message;
        auto mapped = map_tc_chart(*chart, c.width_pt, c.height_pt);
        ASSERT_TRUE(mapped) << mapped.error().message;
        EXPECT_EQ(mapped->chart_type, c.chart_type);
        EXPECT_EQ(mapped->warnings, c.warnings);
        for (const Expected& f : c.fields) {
            const Json::json_pointer ptr(f.pointer);
            ASSERT_TRUE(mapped->document.contains(ptr)) << f.pointer;
            EXPECT_EQ(mapped->document.at(ptr).dump(), Json::parse(f.json).dump()) << f.pointer;
        }
    }
}

TEST(MapFixtureDecks, AScatterChartNeverWritesASizeKey) {
    auto chart = read_tc_chart(testing::fixture_bytes("tc_scatter.pptx"), 1, "tc_scatter_frame");
    ASSERT_TRUE(chart);
    chart->attached_classes.push_back("CBubbleSizeLegendSE");
    auto mapped = map_tc_chart(*chart, 1, 1);
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(mapped->document["sizeKey"].is_null());
}

}  // namespace
}  // namespace kg::tc
