#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/annotations/label_box.h"
#include "src-pptx-com-addin/engine/edges/plot_edge_state.h"
#include "src-pptx-com-addin/engine/geometry/edge_band.h"
#include "src-pptx-com-addin/engine/level_lines/level_arrow_edges.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;
using test::numbered_labels;

// A 300 px wide canvas without bands: bars 70 px wide at 15, 115 and 215 (the
// drawn bars: slots of 300 / 3), so a stacked chart's positions are 4.5, 50,
// 100, 150, 200, 250 and 300. The value axis runs 0..100 from y 500 up to
// y 100: 4 px per unit.
constexpr double kSpanStart = 500, kSpanEnd = 100, kMin = 0, kMax = 100;

Json chart(const std::string& type, std::vector<Json> rows, Json arrows, Json extra = Json::object()) {
    Json doc = category_doc(type, numbered_labels(3), rows, std::move(extra));
    doc["canvas"] = {{"width", 300}, {"height", 600}};
    doc["annotations"]["levelLines"] = {{"l0", {{"value", 0}}},      {"l2", {{"value", 2.5}}},
                                        {"l30", {{"value", 30}}},    {"l42", {{"value", 42.5}}},
                                        {"l47", {{"value", 47.5}}},  {"l80", {{"value", 80}}},
                                        {"off", {{"value", 50}, {"visible", false}}}};
    doc["annotations"]["levelArrows"] = std::move(arrows);
    return doc;
}

Json stacked(Json arrows, Json extra = Json::object()) {
    return chart("stackedBar", {{"A", 10, 50, 80}}, std::move(arrows), std::move(extra));
}

Json line_anchor(const char* id) { return {{"kind", "levelLine"}, {"lineId", id}}; }

Json arrow(Json anchors, Json index = Json()) {
    Json entry = {{"anchorPoints", std::move(anchors)}};
    if (!index.is_null()) entry["verticalLinePositionIndex"] = std::move(index);
    return entry;
}

PlotEdgeState settled(double start = kSpanStart, double end = kSpanEnd) {
    PlotEdgeState state;
    state.edges_known = true;
    state.value_axis_start_px = start;
    state.value_axis_end_px = end;
    return state;
}

PerSide<double> room(const ChartContext& ctx, const PlotEdgeState& previous = settled()) {
    return layout_level_arrows(ctx, text::TextMetrics{}, previous, kMin, kMax, EdgeBand{}, EdgeBand{});
}

// The label box of the entry `key` between two values.
annotations::BoxSize box(const ChartContext& ctx, const char* key, double a, double b) {
    text::TextMetrics metrics;
    metrics.context = &ctx;
    for (const LevelArrowAnnotation& arrow : ctx.model.annotations.level_arrows)
        if (arrow.key == key) return annotations::level_label_box_extent(metrics, arrow.style, a, b);
    ADD_FAILURE() << "no level arrow " << key;
    return {};
}

TEST(LevelArrowEdges, EndArrowsByPositionIndex) {
    // Columns 10 and 80 lie 280 px apart: the label fits and is centred on the
    // arrow, so the end needs the label's whole width (twice its half).
    const Json columns = Json::array({{{"columnIndex", 0}}, {{"columnIndex", 2}}});
    struct Case {
        std::string name;
        Json index;
        bool far, start;
    };
    const Case cases[] = {
        {"absent: the far end", Json(), true, false}, {"6 = 3 x 2 slots: the far end", 6, true, false},
        {"past the list", 99, true, false},           {"not a number", "0", true, false},
        {"0: the start end", 0, false, true},         {"negative reads as 0", -1, false, true},
        {"between the ends: no room", 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ctx = context_of(stacked({{"a", arrow(columns, c.index)}}));
        const double p = std::ceil(box(ctx, "a", 10, 80).width);
        ASSERT_GT(p, 0);
        EXPECT_EQ(room(ctx), (PerSide<double>{.left = c.start ? p : 0, .right = c.far ? p : 0}));
    }
}

TEST(LevelArrowEdges, SlotsPerCategoryFollowTheChart) {
    const Json columns = Json::array({{{"columnIndex", 0}}, {{"columnIndex", 2}}});
    // Clustered with two visible series: 3 x 3 = 9 slots, 10 positions; the
    // default index is the last position.
    const auto clustered = context_of(chart("clusteredBar", {{"A", 10, 50, 80}, {"B", 1, 2, 3}}, {{"a", arrow(columns)}}));
    EXPECT_GT(room(clustered).right, 0);
    // A line chart with two series counts 3 slots per category but has only
    // 2n + 1 = 7 positions: the default index 9 lies beyond them, and the
    // arrow, drawn at the last position, takes its room there; so does one
    // at index 6, the last position.
    const auto line = context_of(chart("line", {{"A", 10, 50, 80}, {"B", 1, 2, 3}}, {{"a", arrow(columns)}}));
    EXPECT_GT(room(line).right, 0);
    EXPECT_EQ(room(line).left, 0);
    const auto line_last = context_of(chart("line", {{"A", 10, 50, 80}, {"B", 1, 2, 3}}, {{"a", arrow(columns, 6)}}));
    EXPECT_EQ(room(line_last), room(line));
    const auto line_start = context_of(chart("line", {{"A", 10, 50, 80}, {"B", 1, 2, 3}}, {{"a", arrow(columns, 0)}}));
    EXPECT_GT(room(line_start).left, 0);
    EXPECT_EQ(room(line_start).right, 0);
}

TEST(LevelArrowEdges, HorizontalChartsFillTopAndBottom) {
    const Json columns = Json::array({{{"columnIndex", 0}}, {{"columnIndex", 2}}});
    const auto ctx = context_of(stacked({{"a", arrow(columns)}, {"b", arrow(columns, 0)}}, {{"orientation", "horizontal"}}));
    // The value axis runs along x: 0 to 800 px.
    const PerSide<double> edges = room(ctx, settled(0, 800));
    EXPECT_EQ(edges.top, std::ceil(box(ctx, "b", 10, 80).height));
    EXPECT_EQ(edges.bottom, std::ceil(box(ctx, "a", 10, 80).height));
    EXPECT_EQ(edges.left + edges.right, 0);
}

TEST(LevelArrowEdges, ArrowsTakeNoRoomWithout) {
    const Json columns = Json::array({{{"columnIndex", 0}}, {{"columnIndex", 2}}});
    const Json good = {{"a", arrow(columns)}};
    struct Case {
        std::string name;
        Json doc;
        PlotEdgeState previous;
    };
    PlotEdgeState unsettled = settled();
    unsettled.edges_known = false;
    const Case cases[] = {
        {"settled edges", stacked(good), unsettled},
        {"a chart that is no area chart", chart("stackedArea", {{"A", 10, 50, 80}}, good), settled()},
        {"a chart that is no Mekko chart", chart("mekko", {{"A", 10, 50, 80}}, good), settled()},
        {"entries", stacked(Json::object()), settled()},
        {"an object of entries", stacked(Json::array({arrow(columns)})), settled()},
        {"two usable anchors", stacked({{"a", arrow(Json::array({{{"columnIndex", 0}}, {{"columnIndex", 3}}}))}}),
         settled()},
        {"exactly two usable anchors",
         stacked({{"a", arrow(Json::array({{{"columnIndex", 0}}, {{"columnIndex", 1}}, {{"columnIndex", 2}}}))}}),
         settled()},
        {"visible level lines", stacked({{"a", arrow(Json::array({line_anchor("off"), {{"columnIndex", 2}}}))}}),
         settled()},
        {"an array of anchors", stacked({{"a", {{"anchorPoints", {{"columnIndex", 0}}}}}}), settled()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("no room without " + c.name);
        EXPECT_EQ(room(context_of(c.doc), c.previous), PerSide<double>{});
    }
}

TEST(LevelArrowEdges, NearbyArrowsAtOneEndFormAClusterThatSpreads) {
    // Far-end arrows over 0..30 (y 500..380) and 42.5..80 (y 330..180): 50 px
    // apart, one cluster. Ordered by lo + hi, the upper arrow comes first and
    // sits at -27.5, the lower one at +27.5; both labels fit and are centred.
    const auto near = context_of(stacked({{"low", arrow(Json::array({line_anchor("l0"), line_anchor("l30")}))},
                                          {"up", arrow(Json::array({line_anchor("l42"), line_anchor("l80")}))}}));
    const double low = box(near, "low", 0, 30).width;
    const double up = box(near, "up", 42.5, 80).width;
    ASSERT_LT(box(near, "low", 0, 30).height + 6, 120);
    EXPECT_EQ(room(near).right, std::max(std::ceil((-27.5 + up / 2) * 2), std::ceil((27.5 + low / 2) * 2)));

    // 47.5..80 (y 310..180) lies 70 px from the other: two clusters at 0.
    const auto apart = context_of(stacked({{"low", arrow(Json::array({line_anchor("l0"), line_anchor("l30")}))},
                                           {"up", arrow(Json::array({line_anchor("l47"), line_anchor("l80")}))}}));
    EXPECT_EQ(room(apart).right,
              std::max(std::ceil(box(apart, "low", 0, 30).width), std::ceil(box(apart, "up", 47.5, 80).width)));
}

TEST(LevelArrowEdges, ALabelThatDoesNotFitMovesBesideTheArrow) {
    // Levels 0 and 2.5 are 10 px apart. At the start end U = 4.5: room from
    // o = 10 to m = max((50 + 4.5) / 2, 4.5) = 27.25, a quarter of it 4.3125;
    // the arrow moves to max(min(4.5 + 4.3125, 27.25), 10) = 10 and the label
    // stands before it, from 10 - 10 - P to 10.
    const auto ctx = context_of(stacked({{"a", arrow(Json::array({line_anchor("l0"), line_anchor("l2")}), 0)}}));
    const annotations::BoxSize label = box(ctx, "a", 0, 2.5);
    ASSERT_GT(label.height + 6, 10);
    EXPECT_EQ(room(ctx).left, std::ceil((4.5 - (10 - 10 - label.width)) * 2));

    // Levels 0 and 80 leave room: centred, the whole width.
    const auto roomy = context_of(stacked({{"a", arrow(Json::array({line_anchor("l0"), line_anchor("l80")}), 0)}}));
    EXPECT_EQ(room(roomy).left, std::ceil(box(roomy, "a", 0, 80).width));
}

TEST(LevelArrowEdges, LevelLinesClampToTheValueRange) {
    // A line above the axis counts at the axis end: 0..100 spans 400 px,
    // enough for the label, which shows the unclamped values.
    Json doc = stacked({{"a", arrow(Json::array({line_anchor("l0"), line_anchor("big")}))}});
    doc["annotations"]["levelLines"]["big"] = {{"value", 1e12}};
    const auto ctx = context_of(doc);
    EXPECT_EQ(room(ctx).right, std::ceil(box(ctx, "a", 0, 1e12).width));
}

}  // namespace
}  // namespace kg::chart
