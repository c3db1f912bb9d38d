// The gridlines, value axis labels and category labels of the details
// builder, and its final pass, on hand-built layouts (plot 100, 50, 400 x 300
// pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/details/axis_gridlines.h"
#include "src-pptx-com-addin/engine/tests/details_test_support.h"

namespace kg::chart {
namespace {

using testing::details_document;
using testing::details_layout;
using testing::details_of;
using testing::element_by_id;
using testing::ids_starting;

// Runs the details builder on hand-made documents and layouts and checks the gridlines and axis
// labels it draws, by id, text and place. Apart from the direct calls to percent_tick_pixels and
// band_centres, a test goes from option Json through details_document and details_layout to
// details_of, then picks elements with ids_starting and element_by_id. Layouts are in pixels and
// drawn elements in points, so checks multiply or divide by 0.75. The list from details_of stays
// in a local while references into it are read. This helper supplies the usual column chart axes:
// a visible value axis with gridlines on the left, categories at the bottom.
Json column_axes(Json left_extra = Json::object()) {
    Json left = {{"id", "primaryRange"}, {"visible", true}, {"gridlines", {{"visible", true}}}};
    // A merge patch works key by key inside nested objects, so passing only gridlines.overrides
    // keeps gridlines.visible true. A null in the patch would remove its key, and an array would
    // replace the old one whole.
    left.merge_patch(left_extra);
    return {{"axes", {{"left", left}, {"bottom", {{"id", "domain"}}}}}};
}

TEST(DetailsGridlines, ValueGridlinesSpanThePlotInPointsAndKeepTheirIndexes) {
    const Json doc = details_document("stackedBar", {"A", "B"}, {Json::array({"S", 5, 15})},
                                      column_axes({{"gridlines", {{"overrides", {{"10", {{"visible", false}}}}}}}}));
    // The range 0 to 20 in steps of 10 has ticks 0, 10 and 20 with indexes 0, 1 and 2. The
    // override is keyed by the value "10", so index 1 goes and the last line is still called 2,
    // not renumbered to 1.
    const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 20, 10));
    EXPECT_EQ(ids_starting(elements, "gridline-"), (std::vector<std::string>{"gridline-left-0", "gridline-left-2"}));
    const DrawElement& top = *element_by_id(elements, "gridline-left-2");
    EXPECT_DOUBLE_EQ(top.width, 300);  // a 400 px plot
    EXPECT_DOUBLE_EQ(top.height, 0);
    EXPECT_DOUBLE_EQ(top.x, 75);
    EXPECT_DOUBLE_EQ(top.y, 37.5);  // pixel 50
    // The id carries the tick's index, the key its value as text.
    EXPECT_EQ(top.key, "20");
    EXPECT_EQ(top.side, Side::Left);
}

TEST(DetailsGridlines, CasesByChartKind) {
    struct Case {
        const char* name;
        Json doc;
        std::vector<std::string> ids;
    };
    const Json grid_visible = {{"gridlines", {{"visible", true}}}};
    // The right axis asks for visible gridlines here but has no enabled flag; the copy below
    // differs in that flag alone, so the three extra lines can come from nothing else.
    Json right_off = column_axes();
    right_off["axes"]["right"] = {{"id", "primaryRange"}, {"gridlines", {{"visible", true}}}};
    Json right_on = right_off;
    right_on["axes"]["right"]["enabled"] = true;
    // The patch turns off the value gridlines, leaving only the category ones. Their indexes count
    // categories, so A and B give two lines where the three ticks would give three.
    Json categories = column_axes({{"gridlines", {{"visible", false}}}});
    categories["axes"]["bottom"]["gridlines"] = {{"visible", true}};
    Json bar_mekko = {{"orientation", "horizontal"},
                      {"axes", {{"left", {{"id", "domain"}, {"gridlines", {{"visible", true}}},
                                          {"labels", {{"customTickInterval", 25}}}}},
                                {"bottom", {{"id", "primaryRange"}}}}}};
    Json bars = {{"orientation", "horizontal"},
                 {"axes", {{"left", {{"id", "domain"}}}, {"bottom", {{"id", "primaryRange"}, {"gridlines", {{"visible", true}}}}}}}};
    // Same bars with gridlines still visible at the bottom, but the axis there is now the domain
    // one, and in a horizontal chart that yields no lines at all.
    Json bars_domain = bars;
    bars_domain["axes"]["bottom"]["id"] = "domain";
    const Case cases[] = {
        {"right axis without enabled", right_off, {"gridline-left-0", "gridline-left-1", "gridline-left-2"}},
        {"right axis enabled",
         right_on,
         {"gridline-left-0", "gridline-left-1", "gridline-left-2", "gridline-right-0", "gridline-right-1",
          "gridline-right-2"}},
        {"category centres", categories, {"gridline-bottom-0", "gridline-bottom-1"}},
        {"bar chart value axis", bars, {"gridline-bottom-0", "gridline-bottom-1", "gridline-bottom-2"}},
        {"bar chart with a domain bottom axis", bars_domain, {}},
    };
    for (const Case& c : cases) {
        // The data, range and step are the same for each case, so the ids differ through the axis
        // options only.
        const Json doc = details_document("stackedBar", {"A", "B"}, {Json::array({"S", 5, 15})}, c.doc);
        EXPECT_EQ(ids_starting(details_of(details_layout(doc, 0, 20, 10)), "gridline-"), c.ids) << c.name;
    }

    const Json mekko = details_document("barMekko", {"A", "B"}, {Json::array({"W", 1, 3}), Json::array({"S", 5, 15})},
                                        bar_mekko);
    // The layout's own step of 20 would put lines at 0, 20, 40 and so on. The expected five lines
    // follow customTickInterval 25 instead: 300 px / 4 = 75 px apart, from 50 to 350.
    const std::vector<DrawElement> lines = details_of(details_layout(mekko, 0, 100, 20));
    // Collected in drawing order, so the comparison also fixes the order from the top down. Exact
    // equality works because these pixel values and their products with 0.75 have exact binary
    // forms.
    std::vector<double> ys;
    for (const DrawElement& e : lines)
        if (e.id.starts_with("gridline-left-")) ys.push_back(e.y / 0.75);
    EXPECT_EQ(ys, (std::vector<double>{50, 125, 200, 275, 350}));  // 0, 25, ... 100 % from the top
}

TEST(DetailsGridlines, PercentTicksAndBandCentres) {
    // The arguments are the interval in percent, the first pixel and the length in pixels: 30 % of
    // 100 px, starting at 10, is pixel 40. Ticks are multiples of the interval, so with 30 the
    // last is 90 and none is added at 100.
    EXPECT_EQ(percent_tick_pixels(30, 10, 100),
              (std::vector<TickPixel>{{0, 10}, {30, 40}, {60, 70}, {90, 100}}));
    // An interval that is zero, negative or too small to advance usefully gives an empty list
    // rather than a fallback step.
    EXPECT_TRUE(percent_tick_pixels(0, 0, 100).empty());
    EXPECT_TRUE(percent_tick_pixels(-5, 0, 100).empty());
    EXPECT_TRUE(percent_tick_pixels(1e-300, 0, 100).empty());  // no runaway loop
    // A band is its start and width, so the centres are 15 + 70 / 2 = 50 and 115 + 35 = 150. The
    // first number of each result is the category's index.
    const std::vector<CategoryBand> bands{{15, 70}, {115, 70}};
    EXPECT_EQ(band_centres(bands), (std::vector<TickPixel>{{0, 50}, {1, 150}}));
}

TEST(DetailsValueLabels, LeftLabelsSitBesideTheirTicks) {
    struct Case {
        const char* family;
        double ascent;
    };
    // The ascent is a share of the font size and differs by family, which moves the label's top.
    // The second name is in capitals and must still find its own ascent.
    for (const Case c : {Case{"Arial", 0.905}, Case{"INTER", 0.969}}) {
        // On the left axis byValue is honoured: the label of value 0 goes, and the others keep
        // indexes 1 and 2.
        const Json doc = details_document(
            "stackedBar", {"A"}, {Json::array({"S", 5})},
            column_axes({{"labels", {{"fontFamily", c.family}, {"overrides", {{"byValue", {{"0", {{"visible", false}}}}}}}}}}));
        const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 20, 10));
        EXPECT_EQ(ids_starting(elements, "axisLabel-left-"),
                  (std::vector<std::string>{"axisLabel-left-1", "axisLabel-left-2"}))
            << c.family;
        const DrawElement& label = *element_by_id(elements, "axisLabel-left-2");
        // The baseline lies 0.35 of the font size below the tick and the top one ascent above the
        // baseline. For Arial at 15.996 px that is 50 - 0.555 x 15.996, about 41.12.
        EXPECT_NEAR(label.y / 0.75, 50 - (c.ascent - 0.35) * 15.996, 1e-9) << c.family;
        EXPECT_NEAR((label.x + label.width) / 0.75, 92, 1e-9);  // 8 px left of the plot
        EXPECT_EQ(label.text->align, "right");
        EXPECT_EQ(label.text->text, "20");
        EXPECT_EQ(label.kind, ElementKind::AxisLabel);
    }
}

TEST(DetailsValueLabels, BottomLabelsOfBarChartsAreCentredUnderTheTicks) {
    Json options = {{"orientation", "horizontal"},
                    {"axes",
                     {{"left", {{"id", "domain"}}},
                      {"bottom",
                       {{"id", "primaryRange"},
                        {"visible", true},
                        {"labels", {{"overrides", {{"byIndex", {{"1", {{"visible", false}}}}},
                                                   {"byValue", {{"0", {{"visible", false}}}}}}}}}}}}}};
    const Json doc = details_document("stackedBar", {"A"}, {Json::array({"S", 5})}, options);
    const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 20, 10));
    // byValue has no say on the bottom axis; byIndex hides the middle tick.
    EXPECT_EQ(ids_starting(elements, "axisLabel-bottom-"),
              (std::vector<std::string>{"axisLabel-bottom-0", "axisLabel-bottom-2"}));
    const DrawElement& label = *element_by_id(elements, "axisLabel-bottom-2");
    // Value 20 is the end of the range, so its tick is at the plot's right edge, 100 + 400.
    EXPECT_NEAR((label.x + label.width / 2) / 0.75, 500, 1e-9);
    EXPECT_NEAR(label.y / 0.75, 358, 1e-9);  // plot bottom + 8
    EXPECT_EQ(label.text->align, "center");

    // Labels need an explicit visible on their axis. The left axis never had one, so without this
    // key no axis has labels and the wider prefix finds nothing.
    options["axes"]["bottom"].erase("visible");
    const Json hidden = details_document("stackedBar", {"A"}, {Json::array({"S", 5})}, options);
    EXPECT_TRUE(ids_starting(details_of(details_layout(hidden, 0, 20, 10)), "axisLabel-").empty());
}

TEST(DetailsCategoryLabels, ColumnLabelsHangBelowTheZeroLineAndKeepTheirIndexes) {
    Json options = {{"axes",
                     {{"bottom",
                       {{"id", "domain"},
                        {"visible", true},
                        {"labels", {{"overrides", {{"byIndex", {{"1", {{"visible", false}}}}}}}}}}}}}};
    const Json doc = details_document("stackedBar", {"A", "B", "C"}, {Json::array({"S", 5, -5, 5})}, options);
    // A range from -10 to 10 puts zero halfway down the 300 px plot, at 50 + 150 = 200.
    const std::vector<DrawElement> elements = details_of(details_layout(doc, -10, 10, 5));
    EXPECT_EQ(ids_starting(elements, "axisLabel-bottom-"),
              (std::vector<std::string>{"axisLabel-bottom-0", "axisLabel-bottom-2"}));
    const DrawElement& first = *element_by_id(elements, "axisLabel-bottom-0");
    // Only bounded here, not fixed to a number, because it serves as the reference for the label
    // moved to the plot's bottom.
    const double distance = first.y / 0.75 - 200;  // below the zero line at y 200
    EXPECT_GT(distance, 0);
    EXPECT_LT(distance, 20);

    options["axes"]["bottom"]["labels"]["position"] = "bottom";
    const Json below = details_document("stackedBar", {"A", "B", "C"}, {Json::array({"S", 5, -5, 5})}, options);
    const std::vector<DrawElement> moved_all = details_of(details_layout(below, -10, 10, 5));
    const DrawElement& moved = *element_by_id(moved_all, "axisLabel-bottom-0");
    // Position "bottom" changes the line the label hangs from, 350 instead of 200, and keeps the
    // same gap.
    EXPECT_NEAR(moved.y / 0.75 - 350, distance, 1e-9);

    options["axes"]["bottom"]["labels"]["position"] = "chart-top";
    const Json top = details_document("stackedBar", {"A", "B", "C"}, {Json::array({"S", 5, -5, 5})}, options);
    const std::vector<DrawElement> above_all = details_of(details_layout(top, -10, 10, 5));
    const DrawElement& above = *element_by_id(above_all, "axisLabel-bottom-0");
    // The label's lower edge is tested, so the whole box must clear the plot's top at 50.
    EXPECT_LT(above.y / 0.75 + above.height / 0.75, 50);
}

TEST(DetailsCategoryLabels, BarChartLabelsWrapIntoWhatTheBandStepHolds) {
    const std::string long_label =
        "A rather long category label that needs several lines at twelve points to fit its room";
    Json options = {{"orientation", "horizontal"},
                    {"canvas", {{"width", 1000}}},
                    {"axes", {{"left", {{"id", "domain"}, {"visible", true}}}, {"bottom", {{"id", "primaryRange"}}}}}};
    // Two categories over 120 px: bands 60 px apart, line step 1.2 x 15.996.
    const Json doc = details_document("stackedBar", {long_label, "B"}, {Json::array({"S", 5, 6})}, options);
    // The plot starts at 300 on a widened canvas, which leaves room on its left for the wrapped
    // labels.
    const std::vector<DrawElement> elements = details_of(details_layout(doc, 0, 10, 5, {}, {}, {300, 50, 400, 120}));
    const DrawElement& wrapped = *element_by_id(elements, "axisLabel-left-0");
    // Two breaks make three lines: a 60 px step holds 60 / 19.1952 = 3.1 of them.
    EXPECT_EQ(std::count(wrapped.text->text.begin(), wrapped.text->text.end(), '\n'), 2);
    // The first line takes a 17 px box and each further line adds one line step, about 55.39 px in
    // all.
    EXPECT_NEAR(wrapped.height / 0.75, 17 + 2 * 19.1952, 1e-9);
    // Centred on its band (centre 50 + 15 + 21 = 86 for band 0 of 2 over 120).
    EXPECT_NEAR(wrapped.y / 0.75 + 19.1952 - (0.35 - 0.905) * 15.996, 50 + 0.15 * 60 + 0.35 * 60, 1e-9);
    EXPECT_EQ(wrapped.text->align, "right");

    // One category 400 px high allows 6 lines; "alternating" never wraps.
    const Json tall = details_document("stackedBar", {long_label + " " + long_label + " " + long_label}, {Json::array({"S", 5})}, options);
    const std::vector<DrawElement> six_all = details_of(details_layout(tall, 0, 10, 5, {}, {}, {300, 0, 400, 400}));
    const DrawElement& six = *element_by_id(six_all, "axisLabel-left-0");
    // Five breaks are six lines, fewer than the 20 that 400 px would hold at 19.1952 px each.
    EXPECT_EQ(std::count(six.text->text.begin(), six.text->text.end(), '\n'), 5);
    options["axes"]["left"]["labels"] = {{"fitMechanism", "alternating"}};
    const Json one = details_document("stackedBar", {long_label, "B"}, {Json::array({"S", 5, 6})}, options);
    const std::vector<DrawElement> single_all = details_of(details_layout(one, 0, 10, 5));
    const DrawElement& single = *element_by_id(single_all, "axisLabel-left-0");
    EXPECT_EQ(single.text->text, long_label);
}

TEST(DetailsCategoryLabels, CrowdedColumnLabelsRotateOrStagger) {
    const std::vector<std::string> names = {"Northern region", "Southern region", "Eastern region", "Western region"};
    // Four names share 200 px, so each has a 50 px slot, too narrow for its text at 12 pt. Only
    // the fit mechanism varies between calls.
    auto crowded = [&](std::string_view fit) {
        const Json options = {{"axes",
                               {{"bottom", {{"id", "domain"}, {"visible", true}, {"labels", {{"fitMechanism", fit}, {"fontSize", 12}}}}}}}};
        const Json doc = details_document("stackedBar", names, {Json::array({"S", 1, 2, 3, 4})}, options);
        return details_of(details_layout(doc, 0, 10, 5, {}, {}, {100, 50, 200, 300}));
    };
    const std::vector<DrawElement> rotated = crowded("rotation");
    // Checked first because the loop below would pass on an empty list; it also shows that no
    // crowded label is dropped.
    ASSERT_EQ(ids_starting(rotated, "axisLabel-bottom-").size(), 4u);
    for (const std::string& id : ids_starting(rotated, "axisLabel-bottom-")) {
        const DrawElement& label = *element_by_id(rotated, id);
        // The rotation is optional, so it must be known to be set before it is read.
        ASSERT_TRUE(label.text->rotation) << id;
        EXPECT_NE(*label.text->rotation, 0) << id;
    }
    // Staggered: labels twice their slot wide take successive levels, each one
    // level offset (floor(1.1 x 15.996 + 0.5) x 1.05 = 18.9 px) lower.
    const std::vector<DrawElement> staggered = crowded("alternating");
    const double y0 = element_by_id(staggered, "axisLabel-bottom-0")->y;
    const double y1 = element_by_id(staggered, "axisLabel-bottom-1")->y;
    const double y2 = element_by_id(staggered, "axisLabel-bottom-2")->y;
    EXPECT_NEAR((y1 - y0) / 0.75, 18.9, 1e-9);
    // A third label on a third level rules out two alternating rows, where y2 would return to y0.
    EXPECT_NEAR((y2 - y1) / 0.75, 18.9, 1e-9);
    EXPECT_FALSE(element_by_id(staggered, "axisLabel-bottom-1")->text->rotation);
}

TEST(DetailsFinalPass, GridlinesUnderAnAxisLineGo) {
    Json options = column_axes();
    // Showing the category axis gives the chart an axis line; the gridline of value 0, index 1,
    // falls on it and is removed.
    options["axes"]["bottom"]["visible"] = true;
    const Json doc = details_document("stackedBar", {"A"}, {Json::array({"S", 5})}, options);
    // Ticks -50, 0, 50: the category axis line lies on the zero line.
    EXPECT_EQ(ids_starting(details_of(details_layout(doc, -50, 50, 50)), "gridline-"),
              (std::vector<std::string>{"gridline-left-0", "gridline-left-2"}));

    Json categories = column_axes({{"enabled", true}});
    categories["axes"]["bottom"]["gridlines"] = {{"visible", true}};
    // A plain column chart keeps its category gridlines at the left axis line.
    const Json plain = details_document("stackedBar", {"A"}, {Json::array({"S", 5})}, categories);
    // On a plot 0.4 px wide the single category's centre is at 100.2, only 0.2 px from the left
    // axis line at 100, yet its gridline stays.
    EXPECT_EQ(ids_starting(details_of(details_layout(plain, 0, 10, 10, {}, {}, {100, 50, 0.4, 300})), "gridline-bottom-"),
              (std::vector<std::string>{"gridline-bottom-0"}));
}

}  // namespace
}  // namespace kg::chart
