/*
 * Follows level lines from their JSON entries to the slot, font and text of their labels and the
 * room those labels need at the chart edges. read_level_lines turns entries into options, which
 * the tests hand to the clamping, anchor and label functions. The edge space tests instead write
 * the entries into a document, build a context from it and let level_line_edge_space find the
 * lines through the metrics. Expected pixel sizes are worked out by hand, so a change to font
 * size, padding or rounding shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_edge_space.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_entries.h"
#include "src-pptx-com-addin/engine/level_lines/level_line_labels.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;
using test::numbered_labels;

// The document comes in by value, so the caller's copy stays as it was. Existing levelLines are
// replaced, not merged, while other annotations are kept.
Json with_lines(Json doc, Json lines) {
    doc["annotations"]["levelLines"] = std::move(lines);
    return doc;
}

Json stacked3(Json extra = Json::object()) {
    return category_doc("stackedBar", numbered_labels(3), {{"A", 10, 20, 30}}, std::move(extra));
}

// One level line read from its entry; an entry without a value stands at 0.
LevelLineOptions lines_test_line(Json entry) {
    // read_level_lines drops an entry without a numeric value, which would leave an empty list and
    // make at(0) throw. The filler lets a test name just the label fields it is about.
    if (!entry.contains("value")) entry["value"] = 0;
    return read_level_lines(Json{{"t", std::move(entry)}}, Json()).at(0);
}

// Keys compare as bytes, so "10" comes before "2" because '1' is less than '2'. The shared
// fontFamily sits among the entries and must not be taken for a line. A value held in a string, a
// missing value and an array entry are skipped too.
TEST(LevelLineEntries, FiniteNumericValuesInByteOrder) {
    const Json lines = {{"fontFamily", "Georgia"},
                        {"2", {{"value", 1}}},
                        {"10", {{"value", 2.5}}},
                        {"text", {{"value", "3"}}},
                        {"none", {{"label", "x"}}},
                        {"list", Json::array({1})}};
    std::vector<std::string> keys;
    for (const LevelLineOptions& line : read_level_lines(lines, Json())) keys.emplace_back(line.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"10", "2"}));
    // An array or null in place of the object gives no lines, even when the array holds an entry
    // with a numeric value.
    EXPECT_TRUE(read_level_lines(Json::array({Json{{"value", 1}}}), Json()).empty());
    EXPECT_TRUE(read_level_lines(Json(), Json()).empty());
}

// The bounds may come in either order, and the edge space tests below pass both: 500 against 0 and
// 100 gives 100 either way round. With NaN as one bound the other one decides, so 42 against NaN
// and 10 gives 10.
TEST(LevelLineEntries, ClampTakesEitherBoundOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value, a, b, expected;
    };
    const Case cases[] = {
        {500, 0, 100, 100}, {500, 100, 0, 100}, {-5, 0, 100, 0}, {42, 0, 100, 42}, {42, nan, 10, 10},
    };
    for (const Case& c : cases) {
        LevelLineOptions line;
        line.value = c.value;
        EXPECT_EQ(clamped_level_line_value(line, c.a, c.b), c.expected) << c.value;
    }
}

// The last anchor field follows axisPosition and not rangeAxis: "c" is tied to the secondary range
// but placed left, so it stays false, as does "a", which names no position. A label that is not a
// string, like the 3 of "b", becomes empty text.
TEST(LevelLineEntries, AnchorsFollowAxisPosition) {
    const Json doc = with_lines(
        stacked3({{"axes", {{"right", {{"id", "secondaryRange"}}}}}}),
        {{"a", {{"value", 5}, {"label", "Target"}}},
         {"b", {{"value", 6}, {"axisPosition", "right"}, {"label", 3}}},
         {"c", {{"value", 7}, {"axisPosition", "left"}, {"rangeAxis", "secondaryRange"}}}});
    const auto anchors = collect_level_line_anchors(read_level_lines(doc["annotations"]["levelLines"], doc));
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_EQ(anchors[0], (LevelLineAnchor{"a", "Target", 5, false}));
    EXPECT_EQ(anchors[1], (LevelLineAnchor{"b", "", 6, true}));
    EXPECT_EQ(anchors[2], (LevelLineAnchor{"c", "", 7, false}));
}

TEST(LevelLineLabels, SlotFromLabelPositionIndex) {
    // 3 categories: 6 slots on a stacked chart, 3 x (2 + 1) = 9 on a
    // clustered one with two visible series.
    const auto stacked = context_of(stacked3());
    const auto clustered =
        context_of(category_doc("clusteredBar", numbered_labels(3), {{"A", 1, 2, 3}, {"B", 1, 2, 3}}));
    // The primary range sits on the right axis here, which moves the default slot of a label
    // without a usable index from the end to the start.
    const auto right_axis = context_of(stacked3(
        {{"axes", {{"left", {{"id", "secondaryRange"}}}, {"right", {{"id", "primaryRange"}}}}}}));
    const auto start = LevelLineSlot::edge(false);
    const auto end = LevelLineSlot::edge(true);
    struct Case {
        const ChartContext* context;
        Json index;
        LevelLineSlot expected;
    };
    // Index 0 is the start edge, the slot count itself is the end edge, and whole numbers between
    // are interior slots. A fraction is cut, so 1.9 means slot 1. Negative, too large, textual and
    // absent indexes take the chart's default edge; 1e300 must be caught before it is turned into
    // an integer. An index in range beats the default, which is why 6 gives the end even on the
    // right-axis chart.
    const Case cases[] = {
        {&stacked, 0, start},
        {&stacked, 6, end},
        {&stacked, 1.9, LevelLineSlot::interior(1)},
        {&stacked, 5, LevelLineSlot::interior(5)},
        {&stacked, -1, end},
        {&stacked, 7, end},
        {&stacked, "2", end},
        {&stacked, Json(), end},
        {&stacked, 1e300, end},
        {&clustered, 9, end},
        {&clustered, 8, LevelLineSlot::interior(8)},
        {&right_axis, Json(), start},
        {&right_axis, -1, start},
        {&right_axis, 6, end},
    };
    for (const Case& c : cases) {
        Json entry = {{"value", 1}};
        // A null index in the table stands for a missing key, so the key is left out instead of
        // being written as null.
        if (!c.index.is_null()) entry["labelPositionIndex"] = c.index;
        EXPECT_EQ(level_line_label_slot(*c.context, lines_test_line(entry)), c.expected) << entry;
    }
    // Without categories only index 0 is in range.
    const auto empty = context_of(category_doc("stackedBar", Json::array(), {{"A"}}));
    // With zero slots, index 0 is both the first and the last one, and the start edge wins.
    EXPECT_EQ(level_line_label_slot(empty, lines_test_line({{"labelPositionIndex", 0}})), start);
    EXPECT_EQ(level_line_label_slot(empty, lines_test_line({{"labelPositionIndex", 1}})), end);
}

// The entry's own family comes first, then the shared one, then Arial. The size falls back
// straight to 10. Values of the wrong type count as absent: family 3 and size "12" give Arial at
// 10.
TEST(LevelLineLabels, FontFallsBackToTheSharedFamily) {
    const auto shared = context_of(with_lines(stacked3(), {{"fontFamily", "Georgia"}}));
    const auto plain = context_of(stacked3());
    EXPECT_EQ(level_line_label_font(shared, lines_test_line({{"value", 1}})),
              (std::pair<double, std::string>{10, "Georgia"}));
    EXPECT_EQ(level_line_label_font(shared, lines_test_line({{"labelFontFamily", "Verdana"}, {"labelFontSize", 14}})),
              (std::pair<double, std::string>{14, "Verdana"}));
    EXPECT_EQ(level_line_label_font(plain, lines_test_line({{"labelFontFamily", 3}, {"labelFontSize", "12"}})),
              (std::pair<double, std::string>{10, "Arial"}));
}

// A combo chart whose line (series 1) is bound to an enabled secondary axis.
Json combo_doc(bool enabled) {
    // The postfixes " p" and " s" differ so that a formatted label shows which axis its number
    // format came from.
    Json extra = Json::parse(R"({
        "combo": {"seriesTypes": {"0": "bar", "1": "line"}},
        "axes": {
            "left": {"id": "primaryRange",
                     "labels": {"numberFormat": {"mode": "custom", "customFormat": {"postfix": " p"}}}},
            "right": {"id": "secondaryRange", "boundSeries": [1],
                      "labels": {"numberFormat": {"mode": "custom", "customFormat": {"postfix": " s"}}}}}})");
    extra["axes"]["right"]["enabled"] = enabled;
    // The line reaches 47 while the bars stop at 3, so a scale maximum of at least 47 shows that
    // the secondary scale was built from the line.
    return category_doc("combo", numbered_labels(3), {{"Bars", 1, 2, 3}, {"Line", 3, 20, 47}}, extra);
}

TEST(LevelLineLabels, SecondaryScaleAndTextFormat) {
    const auto enabled = context_of(combo_doc(true));
    const auto disabled = context_of(combo_doc(false));
    const LevelLineOptions on_secondary = lines_test_line({{"value", 5}, {"rangeAxis", "secondaryRange"}});
    const LevelLineOptions plain = lines_test_line({{"value", 5}});
    // Held in a named variable because secondary_scale_for_line returns a pointer, and scale->max
    // is read in a later statement.
    const std::optional<AxisScale> enabled_axis = secondary_axis_scale(enabled);
    const auto scale = secondary_scale_for_line(enabled, on_secondary, enabled_axis);
    ASSERT_TRUE(scale);
    EXPECT_GE(scale->max, 47);
    // A secondary scale needs three things together: the line names the secondary range, in
    // exactly that spelling and case, the axis is enabled, and its scale was computed. The checks
    // from here on take away one of them at a time.
    EXPECT_FALSE(secondary_scale_for_line(enabled, plain, enabled_axis));
    EXPECT_FALSE(secondary_scale_for_line(enabled, lines_test_line({{"value", 5}, {"rangeAxis", "secondaryrange"}}),
                                          enabled_axis));
    EXPECT_FALSE(secondary_scale_for_line(disabled, on_secondary, secondary_axis_scale(disabled)));
    EXPECT_FALSE(secondary_scale_for_line(enabled, on_secondary, std::nullopt));

    // The label takes the secondary format when the line has a secondary scale.
    const auto text = [](const ChartContext& context, const LevelLineOptions& line) {
        return level_line_label_text(context, line, 5,
                                     secondary_scale_for_line(context, line, secondary_axis_scale(context)) != nullptr);
    };
    EXPECT_EQ(text(enabled, on_secondary), "5 s");
    EXPECT_EQ(text(enabled, plain), "5 p");
    // With the axis disabled the line has no secondary scale, so its label falls back to the
    // primary format although the entry still names the secondary range.
    EXPECT_EQ(text(disabled, on_secondary), "5 p");
    // A number format on the entry itself goes before the formats of the axes.
    const LevelLineOptions own =
        lines_test_line({{"value", 5}, {"labelNumberFormatSpec", {{"customFormat", {{"postfix", " own"}}}}}});
    EXPECT_EQ(text(enabled, own), "5 own");
}

TEST(LevelLineEdgeSpace, EdgeLabelsOfVerticalCharts) {
    // "end" has no index and so takes the far edge, which is the right side here. "hidden" sits at
    // index 0 and still reserves room on the left although its label is not visible. "inside" has
    // an interior slot and adds nothing to either side.
    const auto ctx = context_of(with_lines(
        stacked3(), {{"end", {{"value", 500}}},  // clamped to 100
                     {"hidden", {{"value", 7}, {"labelVisible", false}, {"labelPositionIndex", 0}}},
                     {"inside", {{"value", 123456789}, {"labelPositionIndex", 3}}}}));
    text::TextMetrics metrics;
    // The metrics keep a pointer to the context, so the context has to outlive them.
    metrics.context = &ctx;
    // The bounds are passed as 100 and 0, the reverse of the other tests. "100" needs 22.23 + 17 =
    // 39.23, rounded up to 40, and "7" needs 7.41 + 17 = 24.41, rounded up to 25.
    const PerSide<double> space = level_line_edge_space(metrics, 100, 0, std::nullopt);
    // "100" and "7" measure 22.23444 and 7.41148 px at 13.33 px; 17 more,
    // up to whole pixels.
    EXPECT_EQ(space.right, 40);
    EXPECT_EQ(space.left, 25);
    EXPECT_EQ(space.top, 0);
    EXPECT_EQ(space.bottom, 0);
    EXPECT_GT(space.right, space.left);
}

// Both labels default to the end, which is the bottom of a horizontal chart, so their height
// counts and not their width. The 10 pt label would need 14 + 14 = 28, less than the 43 of the 20
// pt one.
TEST(LevelLineEdgeSpace, HorizontalChartsNeedTextHeight) {
    const auto ctx = context_of(with_lines(stacked3({{"orientation", "horizontal"}}),
                                           {{"a", {{"value", 1}}}, {"b", {{"value", 2}, {"labelFontSize", 20}}}}));
    text::TextMetrics metrics;
    metrics.context = &ctx;
    // Uncached height round(s x 1.07); the larger label decides.
    const PerSide<double> space = level_line_edge_space(metrics, 0, 100, std::nullopt);
    EXPECT_EQ(space.bottom, 43);  // 20 pt: 26.66 px x 1.07 = 28.53, 29 whole, + 14
    EXPECT_EQ(space.left + space.right + space.top, 0);
}

TEST(LevelLineEdgeSpace, NoLinesNoRoom) {
    // The object is not empty but holds just the shared font, which is no line and must not
    // reserve room.
    const auto ctx = context_of(with_lines(stacked3(), {{"fontFamily", "Georgia"}}));
    text::TextMetrics metrics;
    metrics.context = &ctx;
    EXPECT_EQ(level_line_edge_space(metrics, 0, 100, std::nullopt), PerSide<double>{});
    // Metrics without a context give zero room as well.
    EXPECT_EQ(level_line_edge_space(text::TextMetrics{}, 0, 100, std::nullopt), PerSide<double>{});
}

}  // namespace
}  // namespace kg::chart
