/*
 * Checks how an anchor of a level arrow becomes a value and a level on the value axis, and which
 * anchors, arrow entries and series pairs are accepted at all. The tests build small chart
 * documents as JSON and mostly pass the resulting ChartContext, with an anchor or annotation read
 * from JSON, to the function under test. Resolving and accepting are separate steps with different
 * rules for odd indices, so a change to one does not carry over to the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;
using test::numbered_labels;

// In a SegmentValue, `value` is the segment's own size (a percentage on 100 % charts) and `top` is
// where the segment ends on the axis after stacking.
TEST(ArrowAnchors, SegmentValueByStackingMode) {
    // One column with 30 and 70 (and -5 in the third row on the stacked charts).
    const auto stacked =
        context_of(category_doc("stackedBar", numbered_labels(1), {{"A", 30}, {"B", -5}, {"C", 70}}));
    const auto hundred = context_of(category_doc("stackedBar100", numbered_labels(1), {{"A", 30}, {"B", 70}}));
    // The column sums to 0, so a share has no divisor. The segment must still be found, with 0 for
    // both numbers instead of NaN.
    const auto zero100 = context_of(category_doc("stackedBar100", numbered_labels(1), {{"A", 0}, {"B", 0}}));
    const auto clustered = context_of(category_doc("clusteredBar", numbered_labels(1), {{"A", 30}, {"B", 70}}));
    const auto mekko = context_of(category_doc("mekko", numbered_labels(1), {{"A", 30}, {"B", 70}}));
    struct Case {
        std::string name;
        const ChartContext* context;
        std::uint64_t series;
        SegmentValue expected;
    };
    // Positive and negative values stack separately from zero. On the stacked chart series 2 ends
    // at 30 + 70 = 100, skipping the -5, and series 1 ends at -5, not at 30 - 5 = 25. Clustered
    // bars do not stack, so there the top equals the value.
    const Case cases[] = {
        {"100 %: share and top", &hundred, 1, {true, 70, 100}},
        {"100 %: first share", &hundred, 0, {true, 30, 30}},
        {"100 %: all-zero column", &zero100, 1, {true, 0, 0}},
        {"stacked: same-sign values below", &stacked, 2, {true, 70, 100}},
        {"stacked: negative stacks on negatives", &stacked, 1, {true, -5, -5}},
        {"clustered: own value", &clustered, 1, {true, 70, 70}},
        {"Mekko stacks values, not shares", &mekko, 1, {true, 70, 100}},
        {"no such series", &stacked, 3, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentValue got = series_segment_value(*c.context, 0, c.series);
        // A segment that is not found must also report 0 for value and top, since the checks below
        // run for those cases too.
        EXPECT_EQ(got.found, c.expected.found);
        EXPECT_DOUBLE_EQ(got.value, c.expected.value);
        EXPECT_DOUBLE_EQ(got.top, c.expected.top);
    }
    // A row that ends before the column.
    const auto short_row = context_of(category_doc("stackedBar", numbered_labels(2), {{"A", 1, 2}, {"B", 3}}));
    // B has one value for two categories, so its cell in category 1 is missing and must not read
    // as 0. A still resolves in the same category.
    EXPECT_FALSE(series_segment_value(short_row, 1, 1).found);
    EXPECT_TRUE(series_segment_value(short_row, 1, 0).found);
}

// An anchor with only a column means the category total, one with a series as well means that
// cell's stack top, and one of kind levelLine means the line's value.
TEST(ArrowAnchors, LevelOfCategoryTotalsCellsAndLines) {
    // A total is the top of the positive stack if there is one: column 0 gives 5 + 2 = 7, leaving
    // out the -3. Column 1 has no positive value and gives -3 - 2 = -5.
    Json doc = category_doc("stackedBar", numbered_labels(2), {{"A", 5, -3}, {"B", -3, -2}, {"C", 2, 0}});
    doc["annotations"]["levelLines"] = {{"hi", {{"value", 250}}},
                                        {"hidden", {{"value", 10}, {"visible", false}}},
                                        {"text", {{"value", "10"}}}};
    const auto ctx = context_of(doc);
    const auto hundred = context_of(category_doc("stackedBar100", numbered_labels(2), {{"A", 30, 0}, {"B", 70, 0}}));
    struct Case {
        std::string name;
        const ChartContext* context;
        Json anchor;
        LevelArrowAnchor expected;
    };
    // For a cell, `value` is the stack top too: series 2 of column 0 gives 7, not its own 2.
    const Case cases[] = {
        {"total of 5, -3, 2", &ctx, {{"columnIndex", 0}}, {true, 7, 7}},
        {"total of -3, -2", &ctx, {{"columnIndex", 1}}, {true, -5, -5}},
        {"negative index reads as 0", &ctx, {{"columnIndex", -1}}, {true, 7, 7}},
        {"fraction truncates", &ctx, {{"columnIndex", 1.7}}, {true, -5, -5}},
        {"cell: stack top", &ctx, {{"columnIndex", 0}, {"seriesIndex", 2}}, {true, 7, 7}},
        {"cell: no such series", &ctx, {{"columnIndex", 0}, {"seriesIndex", 9}}, {false, 0, 0}},
        {"100 % total", &hundred, {{"columnIndex", 0}}, {true, 100, 100}},
        {"100 % all-zero total", &hundred, {{"columnIndex", 1}}, {true, 0, 0}},
        {"level line clamped to the domain", &ctx, {{"kind", "levelLine"}, {"lineId", "hi"}}, {true, 250, 100}},
        {"invisible level line", &ctx, {{"kind", "levelLine"}, {"lineId", "hidden"}}, {false, 0, 0}},
        {"level line with a text value", &ctx, {{"kind", "levelLine"}, {"lineId", "text"}}, {false, 0, 0}},
        {"unknown level line", &ctx, {{"kind", "levelLine"}, {"lineId", "nope"}}, {false, 0, 0}},
        {"line id not a text", &ctx, {{"kind", "levelLine"}, {"lineId", 0}}, {false, 0, 0}},
        {"no column", &ctx, {{"seriesIndex", 0}}, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 0 and 100 are the domain. It limits the level of a level line, so 250 gives level 100
        // while `value` stays 250 for display. Column totals are not limited: -5 keeps level -5.
        const LevelArrowAnchor got = level_arrow_anchor_level(*c.context, read_annotation_anchor(c.anchor), 0, 100);
        EXPECT_EQ(got.found, c.expected.found);
        EXPECT_DOUBLE_EQ(got.value, c.expected.value);
        EXPECT_DOUBLE_EQ(got.level, c.expected.level);
    }
}

// A line point lies at its own value and does not stack on the bars: 40, not 1 + 40.
TEST(ArrowAnchors, LineSeriesAnchorsReadTheLineValue) {
    const Json extra = {{"combo", {{"seriesTypes", {{"0", "bar"}, {"1", "line"}}}}}};
    const auto ctx = context_of(
        category_doc("combo", numbered_labels(2), {{"Bars", 1, 2}, Json::array({"Line", 40, nullptr})}, extra));
    const LevelArrowAnchor point = level_arrow_anchor_level(ctx, read_annotation_anchor({{"columnIndex", 0}, {"seriesIndex", 1}}), 0, 100);
    EXPECT_TRUE(point.found);
    EXPECT_EQ(point.level, 40);
    // The line has null in column 1, which leaves nothing to attach to, so the anchor is not
    // found.
    EXPECT_FALSE(level_arrow_anchor_level(ctx, read_annotation_anchor({{"columnIndex", 1}, {"seriesIndex", 1}}), 0, 100).found);
}

// Usability looks at the kind and the column index only. A level line passes without an id,
// because whether the line exists is settled in level_arrow_anchor_level.
TEST(ArrowAnchors, UsableAnchors) {
    const auto ctx = context_of(category_doc("stackedBar", numbered_labels(3), {{"A", 1, 2, 3}}));
    struct Case {
        Json anchor;
        bool usable;
    };
    // With three categories 2.9 truncates to 2 and passes, while 3 is out of range. Here -1 is
    // refused, although level_arrow_anchor_level reads it as column 0. A text index is not
    // converted.
    const Case cases[] = {
        {{{"kind", "levelLine"}}, true},         {{{"columnIndex", 2}}, true},  {{{"columnIndex", 2.9}}, true},
        {{{"columnIndex", 3}}, false},           {{{"columnIndex", -1}}, false}, {{{"columnIndex", "1"}}, false},
        {{{"seriesIndex", 0}}, false},           {Json::array({1}), false},     {Json(5), false},
    };
    for (const Case& c : cases) EXPECT_EQ(level_arrow_anchor_usable(ctx, read_annotation_anchor(c.anchor)), c.usable) << c.anchor;
}

TEST(ArrowAnchors, AnnotationEntriesNeedStartAndEndBelowTheCategoryCount) {
    // Start and end may be equal or run backwards, as in "10" and "frac". A missing, negative,
    // textual or too large index drops the whole entry.
    const Json arrows = {{"ok", {{"start", 0}, {"end", 2}}},    {"frac", {{"start", 2.9}, {"end", 0}}},
                         {"far", {{"start", 0}, {"end", 3}}},   {"neg", {{"start", -1}, {"end", 1}}},
                         {"text", {{"start", "0"}, {"end", 1}}}, {"half", {{"start", 1}}},
                         {"10", {{"start", 1}, {"end", 1}}}};
    const std::vector<ArrowAnnotation> read = read_annotation_options({{"annotations", {{"cagrs", arrows}}}}).cagrs;
    const auto entries = annotation_entries(read, 3);
    std::vector<std::string> keys;
    for (const ArrowEntry& e : entries) keys.emplace_back(e.key);
    // The order is by key, not as written above: "10" comes last in the literal and first here.
    EXPECT_EQ(keys, (std::vector<std::string>{"10", "frac", "ok"}));
    // "frac" has 2.9 truncated to 2, and its ends are not swapped although start lies after end.
    EXPECT_EQ(entries[1].start, 2u);
    EXPECT_EQ(entries[1].end, 0u);
    EXPECT_TRUE(annotation_entries({}, 3).empty());
}

TEST(ArrowAnchors, SeriesPairOnlyOnClusteredCharts) {
    const auto clustered = context_of(category_doc("clusteredBar", numbered_labels(1), {{"A", 1}, {"B", 2}}));
    const auto stacked = context_of(category_doc("stackedBar", numbered_labels(1), {{"A", 1}, {"B", 2}}));
    using Pair = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
    // 1.5 truncates to 1, and the pair keeps its direction, start before end. The cases below give
    // no pair at all: with two series index 2 is out of range, -1 is not raised to 0, and one end
    // alone is not enough.
    EXPECT_EQ(series_pair(clustered, read_arrow_annotation("k", {{"startSeries", 1.5}, {"endSeries", 0}})), (Pair{{1, 0}}));
    EXPECT_EQ(series_pair(clustered, read_arrow_annotation("k", {{"startSeries", 2}, {"endSeries", 0}})), Pair{});
    EXPECT_EQ(series_pair(clustered, read_arrow_annotation("k", {{"startSeries", -1}, {"endSeries", 0}})), Pair{});
    EXPECT_EQ(series_pair(clustered, read_arrow_annotation("k", {{"startSeries", 0}})), Pair{});
    // Both indices are valid here, so the chart type alone decides.
    EXPECT_EQ(series_pair(stacked, read_arrow_annotation("k", {{"startSeries", 0}, {"endSeries", 1}})), Pair{});
}

}  // namespace
}  // namespace kg::chart
