// The arrow anchor map of laid-out charts (stacked, clustered, waterfall,
// horizontal, line), its obstacles, and the arrows placed on it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/layout/arrow_anchor_build.h"
#include "src-pptx-com-addin/engine/arrows/arrow_geometry_layout.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_geometry.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_records.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"

namespace kg::chart {
namespace {

using testing::layout_context;
using testing::metrics_of;

// A chart laid out by the padding passes; the layout keeps the context the
// metrics point at.
struct LaidOutArrowChart {
    // Declared first because the other two members are filled from it in the constructor body.
    // Since the metrics point into this member, a copy or move of the whole struct would leave
    // them pointing at the source's context; the tests build each chart in place and keep it
    // there.
    ChartLayout layout;
    text::TextMetrics metrics;
    AnnotationContext annotation;

    LaidOutArrowChart(std::string_view type, Json rows, Json options)
        : layout(lay_out(layout_context(type, std::move(rows), std::move(options)))) {
        // Taken from the context inside the layout: the one lay_out measured with was a parameter
        // that has been moved from and is gone by now.
        metrics = metrics_of(layout.context);
        annotation = *build_annotation_context(layout, metrics);
    }
    static ChartLayout lay_out(ChartContext context) {
        // The paddings are measured while the context is still whole; the next line moves it into
        // the layout. The value scales are settled last, on a layout that already holds these
        // paddings.
        ChartPaddings paddings = compute_chart_paddings(context, metrics_of(context));
        ChartLayout layout{std::move(context)};
        layout.paddings = std::move(paddings);
        settle_value_scales(layout);
        return layout;
    }

    ArrowAnchorInputs inputs(std::vector<Rect> obstacles = {}) const {
        ArrowAnchorInputs in;
        in.positions = annotation.span_starts;
        in.category_width = annotation.bar_width;
        // The lambda captures this, so the inputs may be used only while the chart is alive. It is
        // the same mapping as px(), which lets the tests compare pixels with exact equality.
        in.value_pixel = [this](double v) { return arrow_value_pixel(layout, v); };
        in.top_padding = layout.paddings.bands.top.total;
        in.bottom_padding = layout.paddings.bands.bottom.total;
        in.left_padding = layout.paddings.bands.left.total;
        in.right_padding = layout.paddings.bands.right.total;
        in.obstacles = std::move(obstacles);
        return in;
    }
    // A failed build is recorded as a test failure and yields an empty map, so the caller's own
    // ASSERT on the map ends the test before an anchor is read.
    ArrowAnchorMap map(std::vector<Rect> obstacles = {}) const {
        Result<ArrowAnchorMap> m = build_arrow_anchor_map(metrics, layout.paddings.stack_totals.positive,
                                                          layout.paddings.stack_totals.negative, inputs(std::move(obstacles)), false);
        EXPECT_TRUE(m.ok());
        return m.ok() ? *m : ArrowAnchorMap{};
    }
    double px(double v) const { return arrow_value_pixel(layout, v); }
};

// Each row is a series name followed by its values. Per category the positive parts add up to 15,
// 20 and 35 and the negative ones to 0, -5 and 0, so only category 1 has a part below zero.
const Json kArrowRows = Json::parse(R"([["S", 10, 20, 30], ["T", 5, -5, 5]])");
const Json kTotalsOn = {{"annotations", {{"totals", {{"visible", true}}}}}};

TEST(ArrowAnchorMapBuild, StackedBarAnchorsAndTotalLabels) {
    const LaidOutArrowChart chart("stackedBar", kArrowRows, kTotalsOn);
    const ArrowAnchorMap map = chart.map();
    ASSERT_EQ(map.anchors.size(), 3u);
    EXPECT_FALSE(map.clustered || map.horizontal);
    // The positive and the negative sum of each category. The bar runs from the first to the
    // second, while the anchor's value is their net: category 1 spans 20 down to -5 and has the
    // value 15.
    const double sums[3][2] = {{15, 0}, {20, -5}, {35, 0}};
    for (std::size_t c = 0; c < 3; ++c) {
        const ArrowAnchor& a = map.anchors[c];
        EXPECT_EQ(a.kind, 0u);
        EXPECT_EQ(a.category, c);
        EXPECT_EQ(a.x0, chart.annotation.span_starts[c]);
        EXPECT_DOUBLE_EQ(a.x1 - a.x0, chart.annotation.bar_width);
        EXPECT_EQ(a.value, sums[c][0] + sums[c][1]);
        EXPECT_EQ(a.top, chart.px(sums[c][0]));
        EXPECT_EQ(a.bottom, chart.px(sums[c][1]));
        // The total label: 18 px high at the default size, 3.5 px above the bar.
        ASSERT_TRUE(a.has_label);
        EXPECT_EQ(a.label.height, 18);
        EXPECT_DOUBLE_EQ(a.label.bottom(), a.top - 3.5);
        EXPECT_DOUBLE_EQ(a.label.x + a.label.width / 2, a.centre);
    }
    // Limits of the plot and the lane band.
    EXPECT_EQ(map.plot_near, chart.layout.paddings.bands.top.total);
    // 450 is the canvas height here, so the far limit is the plot's foot measured from the canvas
    // top.
    EXPECT_EQ(map.plot_far, 450 - chart.layout.paddings.bands.bottom.total);
    EXPECT_EQ(map.outer_limit, 10);
    // The lane band begins a quarter of the plot's length in: on a plot 320 px high that would be
    // 80.
    EXPECT_DOUBLE_EQ(map.lane_band_near, (map.plot_far - map.plot_near) * 0.25);
}

TEST(ArrowAnchorMapBuild, LaneRisesAboveTheTallestBar) {
    // Totals are left off here, so no label sits on the bars and the lane's distance is measured
    // from the bar itself.
    const LaidOutArrowChart chart("stackedBar", kArrowRows, Json::object());
    const ArrowAnchorMap map = chart.map();
    ASSERT_EQ(map.anchors.size(), 3u);
    EXPECT_FALSE(map.anchors[2].has_label);
    LaneArrowSpec spec;
    spec.start_category = 0;
    spec.end_category = 2;
    spec.label_width = 30;
    spec.label_height = 20;
    const LaneArrowGeometry g = arrow_geometry_between(map, spec, {}, 0);
    EXPECT_EQ(g.side, 0);
    // y grows downwards, so subtracting moves up. The arrow ends 6 px above the bar of 35, and its
    // lane runs 18 px above that end, 24 px clear of the bar.
    EXPECT_EQ(g.end_attach, map.anchors[2].top - 6);
    EXPECT_EQ(g.lane, map.anchors[2].top - 24);
    EXPECT_EQ(g.start_x, map.anchors[0].centre);
}

TEST(ArrowAnchorMapBuild, ClusteredMembersInSlotOrder) {
    const Json rows = Json::parse(R"([["S", 1, 2, 3], ["T", 4, 5, 6], ["U", -7, 8, 9]])");
    for (const bool reverse : {false, true}) {
        const LaidOutArrowChart chart("clusteredBar", rows, {{"bar", {{"reverseStackOrder", reverse}}}});
        const ArrowAnchorMap map = chart.map();
        ASSERT_TRUE(map.clustered);
        // Three categories of three members each, category by category: indexes 0 to 2 belong to
        // category 0, and 3 to 5 to category 1.
        ASSERT_EQ(map.anchors.size(), 9u);
        const double w = chart.annotation.bar_width / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            const ArrowAnchor& a = map.anchors[k];
            EXPECT_EQ(a.kind, 1u);
            // Reversing changes which series stands in a slot, not where the slots are: slot 0
            // then holds row 2, while x0 still steps by one member width from the left.
            EXPECT_EQ(a.row, reverse ? 2 - k : k) << reverse;
            EXPECT_DOUBLE_EQ(a.x0, chart.annotation.span_starts[0] + static_cast<double>(k) * w);
        }
        // Lookup by row has to find the series itself in either stack order, whichever slot it
        // stands in.
        for (std::uint64_t row = 0; row < 3; ++row) EXPECT_EQ(find_arrow_anchor(map, 1, true, row)->row, row);
        // Without a row the category's first anchor in slot order is returned. The 0 does not
        // select a series, as the same index 3 is expected in both stack orders. Comparing
        // addresses also shows that the result points into the map and is no copy, so it lives
        // only as long as the map.
        EXPECT_EQ(find_arrow_anchor(map, 1, false, 0), &map.anchors[3]);
        // The negative member spans from its value up to 0.
        const ArrowAnchor* u = find_arrow_anchor(map, 0, true, 2);
        EXPECT_EQ(u->top, chart.px(0));
        EXPECT_EQ(u->bottom, chart.px(-7));
    }
}

TEST(ArrowAnchorMapBuild, WaterfallStepsAndTotals) {
    // Column 0 opens at 10, then two steps down; column 3 is a total.
    const Json rows = Json::parse(R"([["S", 10, -4, -3, 0]])");
    Json options = {{"waterfall", {{"columns", {{"3", {{"isTotal", true}}}}}}}};
    Json data = Json::array({Json::array({"", "A", "B", "C", "D"})});
    for (const Json& r : rows) data.push_back(r);
    // The data go in whole, header row included, through the options; that is why the rows
    // argument below is an empty array.
    options["seriesData"] = data;
    const LaidOutArrowChart chart("waterfall", Json::array(), options);
    const ArrowAnchorMap map = chart.map();
    ASSERT_EQ(map.anchors.size(), 4u);
    EXPECT_FALSE(map.anchors[0].falling);
    EXPECT_TRUE(map.anchors[1].falling && map.anchors[2].falling);
    EXPECT_TRUE(map.anchors[1].has_end);
    // A step's end is the running total after it: 10 - 4 = 6. The anchor's value is that total
    // too, not the step's own -4.
    EXPECT_EQ(map.anchors[1].end, chart.px(6));
    EXPECT_EQ(map.anchors[1].value, 6);
    // Two steps down: the lane runs below the bars.
    LaneArrowSpec spec;
    spec.start_category = 1;
    spec.end_category = 2;
    spec.label_height = 20;
    // Side 1 is the opposite of the side 0 that the rising stacked bars get. Both ends must be
    // falling steps here, which the checks above establish first.
    EXPECT_EQ(arrow_geometry_between(map, spec, {}, 0).side, 1);
}

TEST(ArrowAnchorMapBuild, HorizontalNegativeLabelLiesBeyondTheBottom) {
    const LaidOutArrowChart chart("stackedBar", Json::parse(R"([["S", -10, 20, 30]])"),
                                  {{"orientation", "horizontal"}, {"annotations", {{"totals", {{"visible", true}}}}}});
    const ArrowAnchorMap map = chart.map();
    ASSERT_TRUE(map.horizontal);
    const ArrowAnchor& a = map.anchors[0];
    // On a horizontal chart the value positions are negated. The bar's left end at -10 has the
    // smaller canvas x, so once negated it is the larger number, and top stays below bottom as on
    // an upright chart.
    EXPECT_EQ(a.top, -chart.px(0));
    EXPECT_EQ(a.bottom, -chart.px(-10));
    ASSERT_TRUE(a.has_label);
    // 3.5 px left of the bar's left end on the canvas; beyond the anchor's
    // bottom once mirrored.
    EXPECT_DOUBLE_EQ(a.label.y, a.bottom + 3.5);
    // The same 10 px margin as upright, now from the right edge of the 800 px canvas and negated:
    // -790.
    EXPECT_EQ(map.outer_limit, -(800 - 10));
}

TEST(ArrowAnchorMapBuild, ObstaclesMergeOrStandAlone) {
    const LaidOutArrowChart chart("stackedBar", kArrowRows, Json::object());
    // Built once without obstacles, only to learn where the first bar stands so that the
    // rectangles can be placed against it.
    const ArrowAnchorMap bare = chart.map();
    const ArrowAnchor& first = bare.anchors[0];
    // Centred on the bar and ending 5 px above its top. With totals off, a label on this anchor
    // can come only from the merge.
    const Rect above{first.centre - 5, first.top - 20, 10, 15};      // beyond the bar: merged
    // It starts 5 px before the bar's right edge and is 10 px wide, so its centre falls exactly on
    // x1.
    const Rect on_edge{first.x1 - 5, first.top - 40, 10, 15};        // centre on the edge: not inside
    const ArrowAnchorMap map = chart.map({above, on_edge});
    // Three bars plus the one obstacle left over, which is appended after them; the merged one
    // adds no anchor.
    ASSERT_EQ(map.anchors.size(), 4u);
    EXPECT_TRUE(map.anchors[0].has_label);
    EXPECT_EQ(map.anchors[0].label, above);
    const ArrowAnchor& o = map.anchors[3];
    EXPECT_TRUE(o.obstacle_only && o.line_blocker);
    EXPECT_EQ(o.category, kObstacleCategory);
    EXPECT_EQ(o.bar_box(), on_edge);
}

TEST(ArrowGeometryLayout, SwitchAndDetailObstacles) {
    const LaidOutArrowChart chart("stackedBar", kArrowRows, kTotalsOn);
    // With the switches at their defaults there is no map at all, rather than an empty one.
    EXPECT_FALSE(arrow_geometry_layout(chart.annotation, {}));
    const std::optional<ArrowAnchorMap> map = arrow_geometry_layout(chart.annotation, {true, true});
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->lanes);
    // The chart's total labels come back as detail texts and sit on their bars.
    ASSERT_GE(map->anchors.size(), 3u);
    // Only the first three are the bars; texts that merge with no bar may follow them, hence the
    // lower bound on the size above.
    for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(map->anchors[c].has_label) << c;
}

TEST(ArrowGeometryLayout, LineChartHasNoBarAnchors) {
    const LaidOutArrowChart chart("line", kArrowRows,
                                  {{"annotations", {{"cagrs", {{"g", {{"start", 0}, {"end", 2}}}}}}}});
    const std::optional<ArrowAnchorMap> map = arrow_geometry_layout(chart.annotation, {true, true});
    ASSERT_TRUE(map);
    // This holds for an empty map as well: the point is that nothing in it can serve as an arrow's
    // end.
    for (const ArrowAnchor& a : map->anchors) EXPECT_TRUE(a.obstacle_only);
    // The CAGR arrow finds no anchors: it keeps its record and is not placed.
    const AnnotationArrows arrows = collect_annotation_arrows(chart.metrics, *map, true);
    ASSERT_EQ(arrows.cagr.size(), 1u);
    EXPECT_EQ(arrows.cagr[0].record.lane, (std::pair<double, double>{0, 0.5}));
    EXPECT_EQ(sloped_arrow_geometry(*map, sloped_arrow_of(arrows.cagr[0].record)).side, kSlopedArrowMissing);
}

TEST(ArrowGeometryLayout, LaneStepWritesBackIntoTheRecords) {
    const Json arrows = {
        {"cagrs", {{"a", {{"start", 0}, {"end", 2}}}, {"b", {{"start", 0}, {"end", 2}}}}},
        {"differenceArrows", {{"d", {{"start", 0}, {"end", 2}}}, {"e", {{"start", 0}, {"end", 2}}}}}};
    const LaidOutArrowChart chart("stackedBar", kArrowRows, {{"annotations", arrows}});
    const std::optional<ArrowAnchorMap> map = arrow_geometry_layout(chart.annotation, {true, true});
    ASSERT_TRUE(map);
    // Both runs read the same map and differ only in the last argument, the lane step, so a
    // difference between the records comes from that step alone.
    const AnnotationArrows before = collect_annotation_arrows(chart.metrics, *map, false);
    const AnnotationArrows after = collect_annotation_arrows(chart.metrics, *map, true);
    ASSERT_EQ(after.cagr.size(), 2u);
    ASSERT_EQ(after.difference.size(), 2u);
    // Two CAGR arrows over the same bars: "a" keeps its place, "b" is pushed
    // outward with its label in the middle.
    EXPECT_EQ(after.cagr[0].record.lane, (std::pair<double, double>{0, 0.5}));
    // A CAGR lane shift counts outward as positive, unlike lane_dy of the difference arrows below,
    // which is a canvas offset and so negative when it moves up.
    EXPECT_GT(after.cagr[1].record.lane.first, 0);
    EXPECT_EQ(after.cagr[1].record.lane.second, 0.5);
    // Two difference arrows sharing both ends: the shared-end spread keeps
    // their end shifts; the lane step replaces their lane shifts (the second
    // one upward, so negative).
    EXPECT_EQ(after.difference[0].offsets.start_dx, before.difference[0].offsets.start_dx);
    EXPECT_EQ(after.difference[1].offsets.end_dx, before.difference[1].offsets.end_dx);
    EXPECT_EQ(after.difference[0].offsets.lane_dy, 0);
    EXPECT_LT(after.difference[1].offsets.lane_dy, 0);
}

// Every side is tested on its own, as a finite corner says nothing about the size. NaN fails as
// well as infinity.
bool finite_rect(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

TEST(ArrowGeometryLayout, HostileAnchorsStayFinite) {
    // Category 0 holds 1e308 twice; a plain sum would exceed the largest double and become
    // infinite, and infinities of opposite sign would then give NaN.
    const Json rows = Json::parse(R"([["S", 1e308, -1e308, 3], ["T", 1e308, 5, -1e308]])");
    // The arrows name series outside the two rows (99, -3, 7), a category of 1e300, ends in
    // reverse order and offsets near the limit of a double.
    const Json arrows = {
        {"differenceArrows",
         {{"d1", {{"start", 0}, {"end", 2}, {"startSeries", 99}, {"endSeries", -3}, {"horizontalYOffset", 1e308}}},
          {"d2", {{"start", 2}, {"end", 0}, {"labelPositionIndex", 1e300}}},
          {"d3", {{"start", 1e300}, {"end", 0}}}}},
        {"cagrs",
         {{"c1", {{"start", 0}, {"end", 2}, {"startYOffset", -1e308}, {"endYOffset", 1e308}}},
          {"c2", {{"start", 1}, {"end", 2}, {"endSeries", 7}}}}}};
    for (const char* type : {"stackedBar", "clusteredBar", "waterfall"}) {
        const LaidOutArrowChart chart(type, rows, {{"annotations", arrows}});
        const std::optional<ArrowAnchorMap> map = arrow_geometry_layout(chart.annotation, {true, true});
        ASSERT_TRUE(map) << type;
        for (const ArrowAnchor& a : map->anchors)
            EXPECT_TRUE(std::isfinite(a.top) && std::isfinite(a.bottom) && finite_rect(a.label)) << type;
        const AnnotationArrows out = collect_annotation_arrows(chart.metrics, *map, true);
        for (const KeyedDifferenceRecord& d : out.difference) {
            EXPECT_TRUE(std::isfinite(d.offsets.lane_dy)) << type;
            const LaneArrow lane = lane_arrow_of(d.record, d.offsets);
            const LaneArrowGeometry g = arrow_geometry_between(*map, lane.spec, lane.offsets, 0);
            // An arrow whose end is not found is an acceptable outcome; the numbers are checked
            // only for arrows that were placed.
            if (g.side != kLaneArrowMissing) {
                EXPECT_TRUE(std::isfinite(g.lane) && finite_rect(g.bounds)) << type;
            }
        }
        for (const KeyedCagrRecord& c : out.cagr) {
            const SlopedArrowGeometry g = sloped_arrow_geometry(*map, sloped_arrow_of(c.record));
            if (g.side != kSlopedArrowMissing) {
                // A sloped arrow has a height at each end instead of one lane, so both must be
                // finite.
                EXPECT_TRUE(std::isfinite(g.start_y) && std::isfinite(g.end_y) && finite_rect(g.bounds)) << type;
            }
        }
    }
}

}  // namespace
}  // namespace kg::chart
