/*
 * Pins how a chart's JSON document is read into series entries, line styles and scatter points.
 * The tests build small documents in memory, with a header row first in seriesData, and compare
 * the results exactly. Outside scatter charts an entry's number is its row's place after the
 * header, and the same number, as a string, keys the overrides. Several cases mix in wrong value
 * types or malformed rows to fix what is ignored and what takes its place.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/json/value_text.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {
namespace {

TEST(SeriesEntries, VisibilityAndNames) {
    // Name cells need not be strings: 2024 and true become their text, and null gives an empty
    // name while its row still counts as entry 2.
    const Json data = Json::parse(R"([["", "A"], ["Sales", 3, 4], [2024, 1], [null, 1], [true, 2]])");
    const Json document = {{"chartType", "stackedBar"}, {"seriesData", data}};
    EXPECT_EQ(read_series_entries(document),
              (std::vector<SeriesEntry>{{0, "Sales"}, {1, "2024"}, {2, ""}, {3, "true"}}));

    Json hidden = document;
    // A boolean false hides entry 1, but the string "false" leaves entry 2 listed. Survivors keep
    // their numbers, so the list below starts at 2.
    hidden["seriesVisibility"] = {{"overrides", {{"1", false}, {"2", "false"}}}};
    hidden["legend"] = {{"itemVisibility", {{"0", false}}}};
    EXPECT_EQ(read_series_entries(hidden), (std::vector<SeriesEntry>{{2, ""}, {3, "true"}}));
    EXPECT_TRUE(series_hidden_by_override(hidden, 1));
    EXPECT_FALSE(series_hidden_by_override(hidden, 0));  // only the legend entry is hidden
    const SeriesVisibility visibility = read_series_visibility(hidden);
    for (std::size_t s : {0u, 1u, 2u, 3u})
        EXPECT_EQ(visibility.hidden_by_override(s), series_hidden_by_override(hidden, s)) << s;
    EXPECT_FALSE(series_entry_visible(hidden, 0));

    EXPECT_TRUE(read_series_entries(Json{{"seriesData", Json::parse(R"([["", "A"]])")}}).empty());
    EXPECT_TRUE(read_series_entries(Json{{"seriesData", "x"}}).empty());
}

TEST(SeriesEntries, NumberArrayRowsOnlyLikeTheModel) {
    // Malformed rows between the series take no number, so entry 1 is the
    // row the model calls series 1 and whose overrides are keyed "1".
    const Json document = {{"chartType", "stackedBar"},
                           {"seriesData", Json::parse(R"([["", "A"], ["S0", 1], "stray", null, ["S1", 2]])")},
                           {"seriesVisibility", {{"overrides", {{"1", false}}}}}};
    EXPECT_EQ(read_series_entries(document), (std::vector<SeriesEntry>{{0, "S0"}}));
    const std::optional<ChartModel> model = build_chart_model(document);
    // Hiding does not remove a series from the model: the count stays 2 and the hidden one reports
    // its value as missing.
    ASSERT_EQ(model->series_count(), 2u);
    EXPECT_TRUE(model->missing_at(1, 0));
}

TEST(SeriesEntries, ScatterChartsListTheirCategories) {
    // For scatter, entries are the distinct group names. Hiding A leaves B with number 1, not 0.
    const Json document = {
        {"chartType", "scatter"},
        {"seriesData", Json::parse(R"([["", "x", "y", "size", "group"], ["p", 1, 2, null, "A"], ["q", 3, 4, null, "B"]])")},
        {"scatter", {{"categoryVisibility", {{"A", false}}}}}};
    EXPECT_EQ(read_series_entries(document), (std::vector<SeriesEntry>{{1, "B"}}));
}

TEST(SeriesEntries, JsonValueText) {
    EXPECT_EQ(json_value_text(Json()), "");
    EXPECT_EQ(json_value_text(Json("a b")), "a b");
    EXPECT_EQ(json_value_text(Json(true)), "true");
    EXPECT_EQ(json_value_text(Json(12.5)), "12.5");
    // Arrays come out as compact JSON, with the quotes that a bare string loses.
    EXPECT_EQ(json_value_text(Json::parse(R"([1,"x"])")), R"([1,"x"])");
}

TEST(SeriesLineStyle, WidthAndDashesFromOverridesThenTheLineBlock) {
    // The data has one row, yet a style can be asked for series 1, because the tests below give it
    // an override keyed "1".
    auto style = [](Json line, std::size_t series = 0) {
        Json d = {{"chartType", "line"}, {"seriesData", Json::parse(R"([["", "A"], ["S", 1]])")}, {"line", line}};
        return read_series_line_style(ChartContext{*build_chart_model(d), {}}, series);
    };
    EXPECT_EQ(style(Json::object()), (SeriesLineStyle{2, std::nullopt}));
    // A width of 0 in the override counts as set and beats the line block's 5.
    EXPECT_EQ(style({{"overrides", {{"0", {{"width", 0}}}}}, {"width", 5}}).width, 0);
    EXPECT_EQ(style({{"strokeWidth", 3}}).width, 3);
    // A width that is not a number is skipped, so strokeWidth decides.
    EXPECT_EQ(style({{"width", "4"}, {"strokeWidth", 3}}).width, 3);
    EXPECT_EQ(style({{"width", 2}, {"strokeDashArray", "4,2"}}).dashes, (std::vector<double>{4, 2}));
    EXPECT_EQ(style({{"strokeDashArray", " 4, x 2 "}}).dashes, (std::vector<double>{4, 2}));
    EXPECT_EQ(style({{"strokeDashArray", "0 0"}}).dashes, std::nullopt);
    // An empty override string clears the line block's dashes, whereas the number 3 below is
    // ignored and the 5 stays.
    EXPECT_EQ(style({{"strokeDashArray", "5"}, {"overrides", {{"1", {{"strokeDashArray", ""}}}}}}, 1).dashes,
              std::nullopt);
    EXPECT_EQ(style({{"strokeDashArray", "5"}, {"overrides", {{"1", {{"strokeDashArray", 3}}}}}}, 1).dashes,
              (std::vector<double>{5}));
}

TEST(ScatterData, RowsBecomePointsAndCategoriesBecomeSeries) {
    const Json document = {
        {"chartType", "scatter"},
        {"scatter", {{"diameter", 14}}},
        {"seriesData", Json::parse(R"([["", "x", "y", "size", "group"],
                                       ["a", 1, "2 kg", 10, "North"],
                                       ["b", "x", 2, 5, "South"],
                                       ["c", " 3e2x", "1,5", "", "  "],
                                       "not a row",
                                       ["d", "inf", 1, 1, "East"],
                                       ["e", 4, 5, -20, "North"]])")}};
    // Rows b and d lack a finite x and "not a row" is no array, so three points remain, and South
    // and East never become categories.
    const ScatterData data = read_scatter_series(document);
    ASSERT_EQ(data.points.size(), 3u);
    EXPECT_EQ(data.points[0].y, 2);
    EXPECT_EQ(data.points[1].x, 300);
    EXPECT_EQ(data.points[1].y, 1);
    EXPECT_EQ(data.points[1].category, "Other");  // some row names a category
    EXPECT_TRUE(std::isnan(data.points[1].size));
    EXPECT_EQ(data.points[2].category_index, 0u);
    // The index counts kept points: row e is the sixth data row but the third point.
    EXPECT_EQ(data.points[2].index, 2u);
    EXPECT_EQ(data.categories, (std::vector<std::string>{"North", "Other"}));
    EXPECT_EQ(data.marker_radius, 7);
    // Sizes count by magnitude, so -20 gives 20, and the NaN size of row c does not disturb the
    // maximum.
    EXPECT_EQ(data.largest_size, 20);
    EXPECT_TRUE(data.sizes_vary);
}

TEST(ScatterData, DefaultCategoryComesFromTheHeader) {
    // With no group cell in the rows, the trimmed header names the single category. "Other" is for
    // data where another row does name one.
    Json document = {{"seriesData", Json::parse(R"([["", "x", "y", "s", " Group "], ["a", 1, 2]])")}};
    EXPECT_EQ(read_scatter_series(document).categories, (std::vector<std::string>{"Group"}));
    document["seriesData"][0][4] = "";
    EXPECT_EQ(read_scatter_series(document).categories, (std::vector<std::string>{"Series 1"}));
    EXPECT_EQ(read_scatter_series(document).marker_radius, 5);
}

TEST(ScatterData, NumberCells) {
    EXPECT_EQ(parse_number_cell(Json("12.5 kg")), 12.5);
    // The longest numeric prefix counts, so an exponent without digits is dropped and 1 remains.
    EXPECT_EQ(parse_number_cell(Json("1e")), 1);
    EXPECT_EQ(parse_number_cell(Json(".5")), 0.5);
    EXPECT_EQ(parse_number_cell(Json("-Infinity")), -INFINITY);
    EXPECT_TRUE(std::isnan(parse_number_cell(Json("."))));
    EXPECT_TRUE(std::isnan(parse_number_cell(Json(""))));
    EXPECT_TRUE(std::isnan(parse_number_cell(Json(true))));
}

}  // namespace
}  // namespace kg::chart
