// Measured sizes of the texts around the plot: legend grid, title blocks,
// axis titles, and recorded measurements copied into the regions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/tests/blocks_test_support.h"
#include "src-pptx-com-addin/engine/blocks/chart_text_boxes.h"

namespace kg::chart {
namespace {

using testing::blocks_context;
using testing::half_em_width;

// Series "S1" .. "S<n>" over two categories.
Json series(int n) {
    Json rows = Json::array({Json::array({"", "A", "B"})});
    for (int i = 1; i <= n; ++i) rows.push_back(Json::array({"S" + std::to_string(i), i, i}));
    return rows;
}

TEST(LegendMarkerGaps, EmValuesOrScaledDefaults) {
    const auto gaps = [](Json legend) { return legend_marker_gaps(read_legend_options({{"legend", std::move(legend)}})); };
    EXPECT_DOUBLE_EQ(gaps({{"markerGap", 0.5}}).marker, 0.5 * 11 * 1.333);
    EXPECT_EQ(gaps(Json::object()).marker, 4.5);
    EXPECT_EQ(gaps({{"markerGap", -2}}).marker, 0);
    EXPECT_EQ(gaps({{"markerGap", "2"}}).marker, 4.5);  // not a number: the scaled default
    EXPECT_EQ(gaps({{"text", {{"fontSize", 22}}}}).marker, 9);
    EXPECT_EQ(gaps(Json::object()).entry, 9.5);
    EXPECT_DOUBLE_EQ(gaps({{"entryGap", 1}}).entry, 11 * 1.333);
}

TEST(LegendGridSize, FillsColumnByColumn) {
    const LegendGridMetrics m{10, 15, 12, 5, 2};
    const std::vector<LegendEntrySize> entries{{20, 1}, {30, 2}, {25, 1}, {40, 1}, {10, 3}};
    // 5 entries in 2 columns: 3 rows; column 0 holds entries 0-2, column 1
    // entries 3-4; row 1 holds entries 1 (2 lines) and 4 (3 lines).
    EXPECT_EQ(legend_grid_size(entries, 2, m), (std::pair{(30 + 10) + 5 + (40 + 10.0), 15 + (15 + 12 * 2) + 15 + 2 * 2.0}));
    // 4 requested columns: 2 rows, so only 3 columns are used.
    EXPECT_EQ(legend_grid_size(entries, 4, m).first, 40 + 50 + 20 + 2 * 5.0);
    EXPECT_EQ(legend_grid_size({}, 3, m), (std::pair{0.0, 0.0}));
}

TEST(LegendDimensions, VerticalLegendAddsColumnsWhileTooTall) {
    const double entry = 0.5 * 1.333 * 11 * 2 + 4.5 + 1.3 * 11;  // "S1" + marker gap + marker
    const ChartContext tall = blocks_context({{"seriesData", series(7)}});
    const auto [w1, h1] = legend_dimensions(tall, half_em_width);
    EXPECT_DOUBLE_EQ(w1, entry);
    EXPECT_DOUBLE_EQ(h1, 7 * 15.4);  // row gap max(9.5 - 9.5, 0)
    // 60 px high: room max(15.4, 60 - 8); 7 rows, then 4, then 3 rows fit.
    const ChartContext low = blocks_context({{"seriesData", series(7)}, {"canvas", {{"height", 60}}}});
    const auto [w3, h3] = legend_dimensions(low, half_em_width);
    EXPECT_DOUBLE_EQ(w3, 3 * entry + 2 * 9.5);
    EXPECT_DOUBLE_EQ(h3, 3 * 15.4);
    EXPECT_EQ(legend_dimensions(blocks_context({{"seriesData", series(0)}}), half_em_width), (std::pair{0.0, 0.0}));
}

TEST(LegendDimensions, HorizontalLegendAddsRowsWhileTooWide) {
    const double entry = 0.5 * 1.333 * 11 * 2 + 4.5 + 1.3 * 11;
    const Json horizontal = {{"orientation", "horizontal"}};
    const ChartContext wide = blocks_context({{"seriesData", series(7)}, {"legend", horizontal}});
    EXPECT_DOUBLE_EQ(legend_dimensions(wide, half_em_width).first, 7 * entry + 6 * 9.5);
    const ChartContext narrow = blocks_context({{"seriesData", series(7)}, {"legend", horizontal}, {"canvas", {{"width", 200}}}});
    const auto [w, h] = legend_dimensions(narrow, half_em_width);
    EXPECT_DOUBLE_EQ(w, 4 * entry + 3 * 9.5);  // 2 rows of ceil(7 / 2) columns
    EXPECT_DOUBLE_EQ(h, 2 * 15.4);
}

// The legend grid search computes each distinct grid once; its answers must
// be those of trying every column (vertical) or row (horizontal) count. A
// grid of several columns (rows) wider (taller) than half the canvas shows
// fewer entries and stays within that half.
TEST(LegendDimensions, SameGridsAsTryingEveryCount) {
    for (const bool vertical : {true, false}) {
        for (int n : {1, 2, 5, 13, 31}) {
            for (double canvas : {60.0, 150.0, 400.0}) {
                Json legend = vertical ? Json::object() : Json{{"orientation", "horizontal"}};
                const ChartContext context = blocks_context({{"seriesData", series(n)}, {"legend", legend},
                                                         {"canvas", {{"width", canvas * 2}, {"height", canvas}}}});
                const double s = 11, px = 1.333 * s;
                const LegendGridMetrics m{4.5 + 1.3 * s, 1.4 * s, px * 1.15, 9.5, 0};
                std::vector<LegendEntrySize> entries;
                for (int i = 1; i <= n; ++i) entries.push_back({half_em_width("S" + std::to_string(i), px, ""), 1});
                std::pair<double, double> expected;
                bool one_line = true;  // one column (vertical) or one row
                if (vertical) {
                    std::size_t c = 1;
                    expected = legend_grid_size(entries, c, m);
                    while (expected.second > std::max(m.first_line, canvas - 8) && c < entries.size())
                        expected = legend_grid_size(entries, ++c, m);
                    one_line = (entries.size() + c - 1) / c >= entries.size();
                } else {
                    for (std::size_t rows = 1; rows <= entries.size(); ++rows) {
                        expected = legend_grid_size(entries, (entries.size() + rows - 1) / rows, m);
                        one_line = rows == 1;
                        if (expected.first <= canvas * 2 - 8) break;
                    }
                }
                const auto got = legend_dimensions(context, half_em_width);
                const bool fits = one_line || (vertical ? expected.first <= canvas : expected.second <= canvas / 2);
                if (fits) EXPECT_EQ(got, expected) << vertical << " " << n << " " << canvas;
                else if (vertical) EXPECT_LE(got.first, canvas) << n << " " << canvas;
                else EXPECT_LE(got.second, canvas / 2) << n << " " << canvas;
            }
        }
    }
}

TEST(WrapLegendItem, AtMostThreeLinesAtTheLimit) {
    const std::string name = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";
    const ChartContext context = blocks_context({{"seriesData", Json::array({Json::array({"", "A"}), Json::array({name, 1})})}});
    const std::optional<LegendWrapLimit> limit = legend_wrap_limit(context, half_em_width);
    ASSERT_TRUE(limit);
    EXPECT_DOUBLE_EQ(limit->width, 800 * 0.25 - (4.5 + 1.3 * 11));
    EXPECT_EQ(limit->lines, 3u);
    const std::vector<std::string> lines = wrap_legend_item(context, name, limit, half_em_width);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0] + " " + lines[1] + " " + lines[2], name);  // the rest joins the third line
    EXPECT_EQ(wrap_legend_item(context, "short", limit, half_em_width), std::vector<std::string>{"short"});
    // A horizontal legend never wraps.
    const ChartContext horizontal = blocks_context({{"legend", {{"orientation", "horizontal"}}}});
    EXPECT_FALSE(legend_wrap_limit(horizontal, half_em_width));
}

// A name with line breaks is drawn on its lines: it was measured as one line
// and ran over the entry below it.
TEST(WrapLegendItem, ANamesLineBreaksStartLines) {
    const std::string name = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho";
    const ChartContext context = blocks_context({{"seriesData", Json::array({Json::array({"", "A"}), Json::array({name, 1})})}});
    const std::optional<LegendWrapLimit> limit = legend_wrap_limit(context, half_em_width);
    ASSERT_TRUE(limit);
    for (const std::optional<LegendWrapLimit>& at : {limit, std::optional<LegendWrapLimit>()}) {
        EXPECT_EQ(wrap_legend_item(context, "A\nB", at, half_em_width), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(wrap_legend_item(context, "A\r\n\nB", at, half_em_width), (std::vector<std::string>{"A", "", "B"}));
    }
    // A wide line after a break wraps within the two lines left: the second
    // gathers what a third would have held.
    const std::string wide = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
    const std::vector<std::string> lines = wrap_legend_item(context, "North\n" + wide, limit, half_em_width);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "North");
    EXPECT_EQ(lines[1] + " " + lines[2], wide);
    EXPECT_EQ(wrap_legend_item(context, wide, limit, half_em_width).size(), 3u);
    // The legend is as tall as the lines drawn: one further line of 1.15 x px.
    const ChartContext two_lines =
        blocks_context({{"seriesData", Json::array({Json::array({"", "A"}), Json::array({"A\nB", 1})})}});
    const ChartContext one_line =
        blocks_context({{"seriesData", Json::array({Json::array({"", "A"}), Json::array({"A B", 1})})}});
    EXPECT_DOUBLE_EQ(legend_dimensions(two_lines, half_em_width).second,
                     legend_dimensions(one_line, half_em_width).second + 1.333 * 11 * 1.15);
}

TEST(WrapLegendItem, TheWidestWordRaisesTheLimit) {
    const std::string word(40, 'w');  // 293 px: above the limit, below half the canvas
    const ChartContext context = blocks_context({{"seriesData", Json::array({Json::array({"", "A"}), Json::array({word, 1})})}});
    EXPECT_DOUBLE_EQ(legend_wrap_limit(context, half_em_width)->width, half_em_width(word, 1.333 * 11, ""));
}

// A name that cannot wrap (one word of 10,000 characters) once made a legend
// wider than the canvas, and the plot beside it a few pixels wide. Its line
// is cut at half the canvas (400 px: 54 characters of 7.33 px, the last "…"),
// vertical or horizontal, and the grid is no wider.
TEST(WrapLegendItem, AWordWiderThanHalfTheCanvasIsShortened) {
    const std::string word(10'000, 'w');
    const std::string cut = std::string(53, 'w') + "\u2026";
    const double marker = 4.5 + 1.3 * 11;
    for (const char* orientation : {"vertical", "horizontal"}) {
        SCOPED_TRACE(orientation);
        const ChartContext context = blocks_context(
            {{"legend", {{"orientation", orientation}}},
             {"seriesData", Json::array({Json::array({"", "A"}), Json::array({word, 1}), Json::array({"S2", 2})})}});
        const std::optional<LegendWrapLimit> limit = legend_wrap_limit(context, half_em_width);
        EXPECT_EQ(limit.has_value(), std::string_view(orientation) == "vertical");
        EXPECT_DOUBLE_EQ(limit ? limit->width : 400, 400);
        EXPECT_EQ(wrap_legend_item(context, word, limit, half_em_width), std::vector<std::string>{cut});
        EXPECT_EQ(wrap_legend_item(context, "S2", limit, half_em_width), std::vector<std::string>{"S2"});
        const double widest = half_em_width(cut, 1.333 * 11, "") + marker;
        const bool vertical = std::string_view(orientation) == "vertical";
        EXPECT_DOUBLE_EQ(legend_dimensions(context, half_em_width).first,
                         vertical ? widest : widest + 9.5 + half_em_width("S2", 1.333 * 11, "") + marker);
    }
}

TEST(BuildChartContext, TitleBlocksMeasuredFromTheirMarkup) {
    ChartContext context = blocks_context({{"title", {{"visible", true}, {"text", "North<br>South"}}},
                                       {"subtitle", {{"text", "Shown only when visible"}}},
                                       {"footnote", {{"visible", true},
                                                     {"fontFamily", "Arial"},
                                                     {"fontSize", 18},
                                                     {"text", "<font face=\"Inter\">Source</font>"}}}});
    context.text_boxes.subtitle = Rect{0, 0, 100, 30};
    std::vector<std::string> families;
    const SizedWidth measure = [&](std::string_view text, double size, std::string_view family) {
        families.emplace_back(family);
        return half_em_width(text, size, family);
    };
    build_chart_context(context, CartesianLayoutParams{}, measure);
    const ChartTextBoxes& r = context.text_boxes;
    // 11 pt: line height max(16 + 4 + 0 for no family, 13 + 3 + 0 for Arial) = 20.
    EXPECT_EQ(r.title_height, 40);
    EXPECT_EQ(r.title, (Rect{0, 0, 0.5 * 44 / 3 * 5, 48}));
    // Not visible: the recorded box goes too.
    EXPECT_EQ(r.subtitle, std::nullopt);
    EXPECT_EQ(r.subtitle_height, std::nullopt);
    // Inter face at 24 px: Arial 22 + 5 + 1 = 28, Inter 23 + 6 + 0 = 29.
    EXPECT_EQ(r.footnote_height, 29);
    EXPECT_NE(std::find(families.begin(), families.end(), "Inter"), families.end());
}

TEST(BuildChartContext, LegendBoxAndAxisTitles) {
    ChartContext context = blocks_context({{"legend", {{"visible", true}, {"position", "right"}}},
                                       {"axes",
                                        {{"left", {{"axisTitle", {{"visible", true}, {"text", "A<br>B"}, {"fontSize", 12}}}}},
                                         {"top", {{"axisTitle", {{"visible", true}, {"text", ""}}}}}}}});
    context.text_boxes.axis_title_heights.bottom = 99;
    build_chart_context(context, CartesianLayoutParams{}, half_em_width);
    const ChartTextBoxes& r = context.text_boxes;
    ASSERT_TRUE(r.legend_size);
    const auto [w, h] = *r.legend_size;
    EXPECT_EQ(r.legend, (Rect{0, 0, w + 10, h + 10}));
    // 16 px Arial: 14 + 3 + 1 per line.
    EXPECT_EQ(r.axis_title_heights, (PerSide<std::optional<double>>{.left = 36}));

    // A hidden legend is not measured and loses its recorded box.
    ChartContext hidden = blocks_context({{"legend", {{"visible", false}, {"position", "right"}}}});
    hidden.text_boxes.legend = Rect{1, 2, 3, 4};
    build_chart_context(hidden, CartesianLayoutParams{}, half_em_width);
    EXPECT_EQ(hidden.text_boxes.legend, std::nullopt);
    EXPECT_EQ(hidden.text_boxes.legend_size, std::nullopt);
}

TEST(BuildChartContext, TitleWidthLeavesRoomForARightLegend) {
    ChartContext context = blocks_context({{"legend", {{"visible", true}, {"position", "right"}, {"text", {{"fontSize", 11}}}}}});
    context.text_boxes.legend_size = std::pair{80.0, 40.0};
    EXPECT_EQ(title_block_width(context), 800 - 4 - (80 + 8 + 4));  // 704
}

text::RecordedMeasurement record(std::string api, std::optional<std::string> subject, std::optional<double> height,
                                 std::optional<double> max_width = std::nullopt) {
    text::RecordedMeasurement r;
    r.api = std::move(api);
    r.subject = std::move(subject);
    r.height = height;
    r.max_width = max_width;
    return r;
}

TEST(MeasureChartTexts, LastQualifyingRecordWins) {
    std::vector<text::RecordedMeasurement> records{
        record("multiline.measure", "title", 30, 200),
        record("multiline.measure", "title", 31, 200.004),  // same width within 0.01: not added
        record("multiline.measure", "title", 45, 100),
        record("multiline.measure", "subtitle", 50, 300),
        record("multiline.measure", "axisTitle:left", 18),
        record("multiline.measure", "textbox:", 12),
        record("multiline.measure", "textbox:tb1", 22),
        record("multiline.measure", "textbox:tb1", 0),  // the last one has no usable height
    };
    records[3].fit = true;  // a fitting pass does not count
    text::RecordedMeasurement legend = record("legend.getDimensions", "legend", 40);
    legend.width = 90;
    records.push_back(legend);
    text::RecordedMeasurement box = record("getBBox", std::nullopt, 12);
    box.text = "x";
    box.font_size = 16.25;
    records.push_back(box);
    box.font_size.reset();
    records.push_back(box);

    ChartTextBoxes regions;
    measure_chart_texts(records, regions);
    EXPECT_EQ(regions.title_height, 45);
    EXPECT_EQ(regions.subtitle_height, std::nullopt);
    EXPECT_EQ(regions.multiline_sizes["title"], (std::vector<std::pair<double, double>>{{200, 30}, {100, 45}}));
    EXPECT_EQ(regions.multiline_sizes.count("subtitle"), 0u);
    EXPECT_EQ(regions.axis_title_heights.left, 18);
    EXPECT_EQ(regions.text_box_heights, (std::map<std::string, double>{{"", 12}}));
    EXPECT_EQ(regions.legend_size, (std::pair{90.0, 40.0}));
    EXPECT_EQ(regions.label_heights.at({"x", 163}), 12);  // 162.5 rounds away from zero
    EXPECT_EQ(regions.label_heights.at({"x", -1}), 12);

    // An empty list clears the heights and the legend size, keeps the maps.
    measure_chart_texts({}, regions);
    EXPECT_EQ(regions.title_height, std::nullopt);
    EXPECT_EQ(regions.legend_size, std::nullopt);
    EXPECT_TRUE(regions.multiline_sizes.empty());
    EXPECT_EQ(regions.axis_title_heights, (PerSide<std::optional<double>>{.left = 18}));
    EXPECT_EQ(regions.label_heights.size(), 2u);
}

// The vertical offsets of label boxes that renderers recorded, keyed by
// (renderer, text); a later record of the same pair replaces the earlier, and
// a box without a usable height still gives its offset.
TEST(MeasureChartTexts, RecordedLabelBoxesFromASmallOracle) {
    const Json oracle = Json::parse(R"({
        "fonts": [{"font-family": "Arial", "font-size": "16px"}],
        "measurements": [
          {"api": "getBBox", "font": 0, "text": "Q1", "measuredBy": "reference",
           "result": {"width": 21.344, "height": 18}},
          {"api": "getBBox", "font": 0, "text": "25%", "measuredBy": "LineChartRenderer.measureRenderedLabelBox",
           "result": {"x": 0, "y": -13, "width": 27, "height": 18}},
          {"api": "getBBox", "font": 0, "text": "25%", "measuredBy": "LineChartRenderer.measureRenderedLabelBox",
           "result": {"x": 0, "y": -14.5, "width": 27, "height": 18}},
          {"api": "getBBox", "font": 0, "text": "25%", "measuredBy": "ComboChartRenderer.measureRenderedLabelBox",
           "result": {"y": -12, "height": 0}},
          {"api": "getBBox", "font": 0, "text": "7", "measuredBy": "ComboChartRenderer.measureRenderedLabelBox",
           "result": {"width": 9, "height": 18}}
        ]})");
    const std::vector<text::RecordedMeasurement> records = text::parse_oracle_measurements(oracle);
    ChartTextBoxes regions;
    regions.label_boxes[{"LineChartRenderer", "old"}] = 1;
    measure_chart_texts(records, regions);
    const std::map<std::pair<std::string, std::string>, double> expected{
        {{"LineChartRenderer", "old"}, 1},       // insert or replace: other entries stay
        {{"LineChartRenderer", "25%"}, -14.5},   // the later record
        {{"ComboChartRenderer", "25%"}, -12},    // height 0: no label height, still an offset
    };
    EXPECT_EQ(regions.label_boxes, expected);
    EXPECT_EQ(regions.label_heights.at({"25%", 160}), 18);
    EXPECT_EQ(regions.label_heights.at({"7", 160}), 18);  // no y: a height without an offset

    measure_chart_texts({}, regions);
    EXPECT_EQ(regions.label_boxes, expected);
}

TEST(FreeTextBoxMarkup, DivLinesSetItsHeight) {
    const ChartContext context = blocks_context({});
    const Json item = {{"id", "note"}, {"leftXPercentage", 0.5}, {"topYPercentage", 0.25}, {"fontSize", 11},
                       {"positionRelativeTo", "fullChart"}, {"text", "<div>One</div><div>Two</div>"}};
    const std::optional<FreeTextBox> box = free_text_box_geometry(context, Rect{}, item);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->box.height, 40);  // 2 x round(14.667 x 1.3636...)
    EXPECT_EQ(box->box.x, 400);
    EXPECT_EQ(box->box.y, 112.5);
    EXPECT_EQ(box->box.width, 720);
}

}  // namespace
}  // namespace kg::chart
