/*
 * Checks how build_chart_model turns a chart document into a ChartModel, and when it gives none.
 * The tests assemble small documents with doc, often around the shared kTwoByTwo table, and
 * compare fields of the result. The bar table is indexed by series, then category, and its two
 * halves run in parallel: a missing cell holds 0 in series_values and true in series_missing. Line
 * series, hidden series and a bar-Mekko width row are blanked there instead of removed, so series
 * numbers stay the same throughout the model. bound_series_indices and chart_type_flags are also
 * called on their own.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/model/series_rows.h"

namespace kg::chart {
namespace {

// The type and the data are written after extra is copied, so they win over the same keys in
// extra.
Json doc(std::string_view type, Json data, Json extra = Json::object()) {
    Json d = extra;
    d["chartType"] = type;
    d["seriesData"] = std::move(data);
    return d;
}

// The first row is the header and the first cell of each later row is the series name, which
// leaves two categories and two series.
const Json kTwoByTwo = Json::parse(R"([["", "A", "B"], ["S1", 1, 2], ["S2", 3, 4]])");

TEST(ChartModel, ChartTypesSelectTheirStackingModeAndFlags) {
    struct Case {
        const char* type;
        StackingMode mode;
        // The four flags in each row below follow this order. barMekko has mekko false: it is told
        // apart by its widths, not by this flag.
        bool mekko, line_or_area, area, pie;
    };
    const Case cases[] = {
        {"pie", StackingMode::HundredPercent, false, false, false, true},
        {"donut", StackingMode::HundredPercent, false, false, false, true},
        {"line", StackingMode::Clustered, false, true, false, false},
        {"mekko", StackingMode::HundredPercent, true, false, false, false},
        {"combo", StackingMode::Stacked, false, false, false, false},
        {"scatter", StackingMode::Clustered, false, false, false, false},
        {"barMekko", StackingMode::Stacked, false, false, false, false},
        {"waterfall", StackingMode::Waterfall, false, false, false, false},
        {"stackedBar", StackingMode::Stacked, false, false, false, false},
        {"stackedArea", StackingMode::Stacked, false, true, true, false},
        {"clusteredBar", StackingMode::Clustered, false, false, false, false},
        {"stackedBar100", StackingMode::HundredPercent, false, false, false, false},
        {"stackedArea100", StackingMode::HundredPercent, false, true, true, false},
    };
    for (const Case& c : cases) {
        const std::optional<ChartModel> model = build_chart_model(doc(c.type, kTwoByTwo));
        // An ASSERT, because the checks below dereference the model; the first type without one
        // ends the test and is named in the message.
        ASSERT_TRUE(model) << c.type;
        EXPECT_EQ(model->stacking_mode, c.mode) << c.type;
        EXPECT_EQ(model->is_mekko, c.mekko) << c.type;
        EXPECT_EQ(model->line_or_area, c.line_or_area) << c.type;
        EXPECT_EQ(model->is_area, c.area) << c.type;
        EXPECT_EQ(model->pie_like, c.pie) << c.type;
        EXPECT_EQ(model->mekko_widths.has_value(), std::string_view(c.type) == "barMekko") << c.type;
        // A combo chart has a line block although its line_or_area flag is false, so the block,
        // not the flag, tells whether a chart may hold line series.
        EXPECT_EQ(model->line_series.has_value(),
                  std::string_view(c.type) == "line" || std::string_view(c.type) == "combo")
            << c.type;
        EXPECT_EQ(model->scatter_series.has_value(), std::string_view(c.type) == "scatter") << c.type;
    }
}

TEST(ChartModel, UnmodelledTypesAndUnusableDataGiveNoModel) {
    EXPECT_FALSE(build_chart_model(doc("radar", kTwoByTwo)));
    // Areas are modelled under "stackedArea" and "stackedArea100"; the bare name is unknown.
    EXPECT_FALSE(build_chart_model(doc("area", kTwoByTwo)));
    EXPECT_FALSE(build_chart_model(doc("StackedBar", kTwoByTwo)));  // case-sensitive
    EXPECT_FALSE(build_chart_model(Json{{"chartType", 3}, {"seriesData", kTwoByTwo}}));
    // An upright scatter chart gives a model, so it is the orientation that rules this one out.
    EXPECT_FALSE(build_chart_model(doc("scatter", kTwoByTwo, {{"orientation", "horizontal"}})));
    // The data must be an array with an array as its first row: an object, an empty array and a
    // text header each fail.
    EXPECT_FALSE(build_chart_model(doc("stackedBar", Json::object())));
    EXPECT_FALSE(build_chart_model(doc("stackedBar", Json::array())));
    EXPECT_FALSE(build_chart_model(doc("stackedBar", Json::parse(R"(["header", [1, 2]])"))));
    EXPECT_FALSE(build_chart_model(Json::array()));
    // A header row without cells is an empty chart, not a failure.
    const std::optional<ChartModel> empty = build_chart_model(doc("stackedBar", Json::parse("[[]]")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->category_count(), 0u);
    EXPECT_EQ(empty->series_count(), 0u);
}

// Only the exact text "clustered" changes the mode; with any other case the combo chart stays
// stacked.
TEST(ChartModel, ComboBarLayoutClusteredGivesTheClusteredMode) {
    EXPECT_EQ(build_chart_model(doc("combo", kTwoByTwo, {{"combo", {{"barLayout", "clustered"}}}}))->stacking_mode,
              StackingMode::Clustered);
    EXPECT_EQ(build_chart_model(doc("combo", kTwoByTwo, {{"combo", {{"barLayout", "Clustered"}}}}))->stacking_mode,
              StackingMode::Stacked);
}

TEST(ChartModel, CellsBecomeValuesOrMissing) {
    const Json data = Json::parse(R"([["", 2024, "B", null, true, "E", "F", "G", "H"],
                                      ["Sales", 10, "12.5", "abc", null, " 7 ", "", "Infinity", true]])");
    const ChartModel model = *build_chart_model(doc("stackedBar", data));
    // Header cells are turned into text: the number 2024 and true are written out, while null
    // leaves the label blank.
    EXPECT_EQ(model.category_labels,
              (std::vector<std::string>{"2024", "B", "", "true", "E", "F", "G", "H"}));
    // Text that reads as a number counts, with spaces around it ignored: "12.5" gives 12.5 and " 7
    // " gives 7. Words, null, "Infinity" and the boolean true give 0 and are marked missing below,
    // so a 0 here may be a missing cell.
    EXPECT_EQ(model.series_values[0], (std::vector<double>{10, 12.5, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(model.series_missing[0], (std::vector<bool>{false, false, true, true, false, true, true, true}));
}

TEST(ChartModel, SeriesAreNumberedAmongArrayRowsOnly) {
    // The text row and the null row take no number: the third data row is
    // series 1, and the overrides keyed "1" refer to it.
    const Json data = Json::parse(R"([["", "A"], ["S0", 1], "note", null, ["S1", 2], ["S2", 3]])");
    // With the text and null rows skipped, S0, S1 and S2 are series 0, 1 and 2. Key "2" therefore
    // hides S2, and key "1" makes S1 a line.
    const ChartModel model = *build_chart_model(
        doc("combo", data, {{"seriesVisibility", {{"overrides", {{"2", false}}}}},
                            {"combo", {{"seriesTypes", {{"1", "line"}, {"0", "bar"}}}}}}));
    ASSERT_EQ(model.series_count(), 3u);
    const LineSeriesBlock& lines = *model.line_series;
    EXPECT_EQ(lines.is_line, (std::vector<bool>{false, true, false}));
    // The line's own value lives here, since its cells in the bar table are blanked.
    EXPECT_EQ(lines.line_values[1], (std::vector<std::optional<double>>{2.0}));
    EXPECT_EQ(model.series_values[0], (std::vector<double>{1}));
    EXPECT_TRUE(model.missing_at(1, 0));  // the line series is blanked in the bar table
    EXPECT_TRUE(model.missing_at(2, 0));  // hidden by its override
    EXPECT_EQ(model.value_at(2, 0), 0);
}

// Only a boolean false hides a series: the text "false" leaves series 0 as it is, while series 1
// keeps its row but loses both values.
TEST(ChartModel, HiddenSeriesHaveOnlyMissingValues) {
    const ChartModel model = *build_chart_model(
        doc("stackedBar", kTwoByTwo, {{"seriesVisibility", {{"overrides", {{"1", false}, {"0", "false"}}}}}}));
    EXPECT_EQ(model.series_missing[0], (std::vector<bool>{false, false}));
    EXPECT_EQ(model.series_missing[1], (std::vector<bool>{true, true}));
    EXPECT_EQ(model.series_values[1], (std::vector<double>{0, 0}));
}

TEST(ChartModel, ComboLineSeriesFollowTypesThenBaseType) {
    const Json three = Json::parse(R"([["", "A", "B"], ["S0", 1], ["S1", 2, 3, 4], ["S2", 5, 6]])");
    const ChartModel plain = *build_chart_model(doc("combo", three));
    // With neither seriesTypes nor baseChartType set, the first series of a combo chart is the
    // line and the later ones are bars.
    EXPECT_EQ(plain.line_series->is_line, (std::vector<bool>{true, false, false}));
    // A line series contributes one blank entry per category, whatever its length.
    EXPECT_EQ(plain.series_values[0], (std::vector<double>{0, 0}));
    // The line values keep the row's own length: one value for two categories, without padding.
    EXPECT_EQ(plain.line_series->line_values[0], (std::vector<std::optional<double>>{1.0}));
    // A bar row longer than the header is not cut either: three values stand against two
    // categories, so the row length must not be taken for the category count.
    EXPECT_EQ(plain.series_values[1], (std::vector<double>{2, 3, 4}));
    // A bar series still has a slot in line_values, left empty, so both tables share the same
    // series index.
    EXPECT_TRUE(plain.line_series->line_values[1].empty());

    const ChartModel base_line = *build_chart_model(doc("combo", three, {{"combo", {{"baseChartType", "line"}}}}));
    EXPECT_EQ(base_line.line_series->is_line, (std::vector<bool>{true, true, true}));
    // On a chart of type "line" the base type has no say: "bar" changes nothing.
    const ChartModel line = *build_chart_model(doc("line", three, {{"combo", {{"baseChartType", "bar"}}}}));
    EXPECT_EQ(line.line_series->is_line, (std::vector<bool>{true, true, true}));
}

TEST(ChartModel, SecondaryLinesAreBoundLineSeries) {
    const Json three = Json::parse(R"([["", "A"], ["S0", 1], ["S1", 2], ["S2", 3]])");
    // Of this list 0 and 2 count. 1.0 is not stored as an integer, -1 is negative and "3" is text.
    const Json left_secondary = {{"axes", {{"left", {{"id", "secondaryRange"}, {"boundSeries", {0, 1.0, -1, 2, "3"}}}}}},
                                 {"combo", {{"seriesTypes", {{"2", "line"}}}}}};
    const ChartModel model = *build_chart_model(doc("combo", three, left_secondary));
    // Series 0 is a line by default and series 2 by its type. Both are bound to the secondary
    // axis, which here is the left one.
    EXPECT_EQ(model.line_series->secondary_line, (std::vector<bool>{true, false, true}));

    // The right axis' list wins even when another axis is "secondaryRange".
    Json right = left_secondary;
    right["axes"]["right"] = {{"boundSeries", {1}}};
    EXPECT_EQ(build_chart_model(doc("combo", three, right))->line_series->secondary_line,
              (std::vector<bool>{false, false, false}));
}

// The stored number type decides, not the value: 1.0 and 1e2 are whole numbers but are parsed as
// floating point, so they are dropped.
TEST(ChartModel, BoundSeriesKeepNonNegativeIntegersOnly) {
    EXPECT_EQ(bound_series_indices(Json::parse(R"([0, 1.0, -1, 2, "3", 1e2, null])")),
              (std::vector<std::size_t>{0, 2}));
    // A value that is no array gives an empty list instead of an error.
    EXPECT_TRUE(bound_series_indices(Json("0")).empty());
}

TEST(ChartModel, BarMekkoWidthsComeFromTheFirstSeriesRow) {
    const Json data = Json::parse(R"([["", "A", "B", "C", "D"], ["Width", 30, -5, "abc", " 40 "], ["S1", 1, 2, 3, 4]])");
    const ChartModel model = *build_chart_model(doc("barMekko", data));
    // 30 is kept and " 40 " is read as 40. The negative width and the unreadable text both become
    // 0.
    EXPECT_EQ(*model.mekko_widths, (std::vector<double>{30, 0, 0, 40}));
    // The width row is not drawn, but it keeps its place as series 0, so S1 is still series 1.
    EXPECT_EQ(model.series_values[0], (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(model.series_missing[0], (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(model.series_values[1], (std::vector<double>{1, 2, 3, 4}));

    // No positive width: all ones, and the width row is still blanked.
    const Json none = Json::parse(R"([["", "A", "B", "C"], ["Width", 0, -3, "x"], ["S1", 1, 2, 3]])");
    const ChartModel ones = *build_chart_model(doc("barMekko", none));
    // Zero, a negative number and text leave no usable width, so the categories get equal ones
    // instead of a total of zero.
    EXPECT_EQ(*ones.mekko_widths, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(ones.series_missing[0], (std::vector<bool>{true, true, true}));

    // A single series is drawn; its row is no width row.
    const ChartModel single = *build_chart_model(doc("barMekko", Json::parse(R"([["", "A", "B"], ["S", 5, 6]])")));
    EXPECT_EQ(*single.mekko_widths, (std::vector<double>{1, 1}));
    EXPECT_EQ(single.series_values[0], (std::vector<double>{5, 6}));

    // A short width row gives 0 for the cells it lacks; a non-array row before it is skipped.
    const Json shorter = Json::parse(R"([["", "A", "B"], "x", ["Width", 2], ["S1", 1, 2]])");
    // The text row takes no number, so "Width" is still the first series row. Its single width is
    // filled up with 0 to the two categories.
    EXPECT_EQ(*build_chart_model(doc("barMekko", shorter))->mekko_widths, (std::vector<double>{2, 0}));
}

// The chart type decides, not the stacking mode: a combo chart is stacked too, yet ignores the
// option. The value must be a boolean true, not the text.
TEST(ChartModel, ReverseStackOrderOnlyOnStackingTypes) {
    const Json reverse = {{"bar", {{"reverseStackOrder", true}}}};
    EXPECT_TRUE(build_chart_model(doc("stackedBar", kTwoByTwo, reverse))->reverse_stack_order);
    EXPECT_TRUE(build_chart_model(doc("mekko", kTwoByTwo, reverse))->reverse_stack_order);
    EXPECT_FALSE(build_chart_model(doc("waterfall", kTwoByTwo, reverse))->reverse_stack_order);
    EXPECT_FALSE(build_chart_model(doc("combo", kTwoByTwo, reverse))->reverse_stack_order);
    EXPECT_FALSE(build_chart_model(doc("stackedBar", kTwoByTwo, {{"bar", {{"reverseStackOrder", "true"}}}}))
                     ->reverse_stack_order);
}

TEST(ChartModel, CanvasPaddingAndOrientation) {
    const ChartModel bare = *build_chart_model(doc("stackedBar", kTwoByTwo));
    EXPECT_EQ(bare.canvas_width, 800);
    EXPECT_EQ(bare.canvas_height, 450);
    // Each side of the canvas has its own default. A width of 0 is a value and is kept, while the
    // height that was not given becomes 450.
    const ChartModel half = *build_chart_model(doc("stackedBar", kTwoByTwo, {{"canvas", {{"width", 0}}}}));
    EXPECT_EQ(half.canvas_width, 0);
    EXPECT_EQ(half.canvas_height, 450);
    EXPECT_EQ(bare.bar_padding, 0.3);
    EXPECT_FALSE(bare.horizontal);

    // Integers, unsigned numbers and fractions are all accepted as sizes, and a negative padding
    // is kept as read, without clamping.
    const ChartModel set = *build_chart_model(doc(
        "stackedBar", kTwoByTwo,
        {{"canvas", {{"width", 800u}, {"height", 450.5}}}, {"bar", {{"padding", -1}}}, {"orientation", "horizontal"}}));
    EXPECT_EQ(set.canvas_width, 800);
    EXPECT_EQ(set.canvas_height, 450.5);
    EXPECT_EQ(set.bar_padding, -1);
    EXPECT_TRUE(set.horizontal);

    // A scatter chart ignores the bar padding and leaves the category and bar tables empty; its
    // data goes to scatter_series.
    const ChartModel scatter = *build_chart_model(doc("scatter", kTwoByTwo, {{"bar", {{"padding", 0.5}}}}));
    EXPECT_EQ(scatter.bar_padding, 0.3);
    EXPECT_TRUE(scatter.category_labels.empty());
    EXPECT_TRUE(scatter.series_values.empty());
}

TEST(ChartModel, ChartTypeFlagsClassifyTheType) {
    auto flags = [](Json type) { return chart_type_flags(Json{{"chartType", type}}); };
    EXPECT_TRUE(flags("bubble").scatter_like);
    EXPECT_TRUE(flags("scatter").scatter_like);
    EXPECT_TRUE(flags("stackedArea100").hundred_percent_scaled);
    EXPECT_TRUE(flags("mekko").hundred_percent_scaled);
    // Not the same as the stacking mode: a pie has the HundredPercent mode, but this flag is false
    // for it.
    EXPECT_FALSE(flags("pie").hundred_percent_scaled);
    EXPECT_FALSE(flags(1).scatter_like);
    // A null document leaves the flag off instead of failing.
    EXPECT_FALSE(chart_type_flags(Json()).hundred_percent_scaled);
    // The built model carries them, read once.
    EXPECT_TRUE(build_chart_model(doc("stackedBar100", kTwoByTwo))->type_flags.hundred_percent_scaled);
    EXPECT_FALSE(build_chart_model(doc("stackedBar", kTwoByTwo))->type_flags.hundred_percent_scaled);
}

TEST(ChartModel, DateHeadersBecomeDateLabelsOnTheCategoryAxisOnly) {
    // The same day written twice, as text and as a serial day number, so both must give one label.
    // "Total" is no date and has to come through unchanged.
    const Json data = Json::parse(R"([["", "2024-01-05", 45296, "Total"], ["S1", 1, 2, 3]])");
    const Json dates_bottom = {{"axes", {{"bottom", {{"labels", {{"dateFormat", {{"treatAsDate", true}}}}}}}}}};
    const Json dates_left = {{"axes", {{"left", {{"labels", {{"dateFormat", {{"treatAsDate", true}, {"format", "DD.MM.YYYY"}}}}}}}}}};
    const std::vector<std::string> as_written{"2024-01-05", "45296", "Total"};
    // The form used when treatAsDate is set without a format.
    const std::vector<std::string> as_dates{"Jan 5, 2024", "Jan 5, 2024", "Total"};

    EXPECT_EQ(build_chart_model(doc("stackedBar", data))->category_labels, as_written);
    EXPECT_EQ(build_chart_model(doc("stackedBar", data, dates_bottom))->category_labels, as_dates);
    // A horizontal chart's categories stand on the left axis.
    Json horizontal_bottom = dates_bottom;
    horizontal_bottom["orientation"] = "horizontal";
    // The date option is set on the bottom axis, which carries the values once the chart is
    // horizontal, so the headers stay as written.
    EXPECT_EQ(build_chart_model(doc("stackedBar", data, horizontal_bottom))->category_labels, as_written);
    Json horizontal_left = dates_left;
    horizontal_left["orientation"] = "horizontal";
    EXPECT_EQ(build_chart_model(doc("stackedBar", data, horizontal_left))->category_labels,
              (std::vector<std::string>{"05.01.2024", "05.01.2024", "Total"}));
    // The reverse case: in an upright chart the left axis is the value axis, and its date option
    // does not touch the categories.
    EXPECT_EQ(build_chart_model(doc("stackedBar", data, dates_left))->category_labels, as_written);
}

}  // namespace
}  // namespace kg::chart
