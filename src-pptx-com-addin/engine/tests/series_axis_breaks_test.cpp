// Axis-break marks over bars, across the plot and on the axis line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/drawing/draw_layer.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/axis_break_marks.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

// 0 ... 100 with 40 ... 60 cut out (gap 4 px): on a 100 px axis 40 sits at
// 48 px and 60 at 52 px from the axis start.
AxisScale broken_scale() {
    AxisScale scale;
    scale.min = 0;
    scale.max = 100;
    scale.step = 20;
    scale.breaks = {AxisBreak{40, 60, 4}};
    return scale;
}

constexpr Rect kBreakPlot{0, 0, 300, 100};

AxisBreakMarks marks_of(const Json& extra, bool show_axis, AxisScale scale = broken_scale()) {
    const Json doc = test::category_doc("clusteredBar", test::numbered_labels(3),
                                        {{"A", 10, 10, 80}, {"B", 20, 90, 80}}, extra);
    const ChartContext ctx = test::context_of(doc);
    return build_axis_break_marks(ctx, scale, kBreakPlot, show_axis);
}

std::vector<std::string> break_ids(const std::vector<DrawElement>& elements) {
    std::vector<std::string> ids;
    for (const DrawElement& e : elements)
        if (e.id.ends_with("-mask")) ids.push_back(e.id.substr(0, e.id.size() - 5));
    return ids;
}

Json breaks_option(Json breaks) { return {{"axes", {{"left", {{"breaks", std::move(breaks)}}}}}}; }

TEST(SeriesAxisBreaks, MarksOverCutColumnsAndOnTheAxis) {
    EXPECT_TRUE(marks_of(Json::object(), true, AxisScale{{}, 0, 100, 20}).body.empty());

    // No matching options: slashPair marks over each bar the band cuts (series
    // apart on vertical clustered charts), none over bars below it.
    const AxisBreakMarks vertical = marks_of(Json::object(), true);
    EXPECT_EQ(break_ids(vertical.body), (std::vector<std::string>{"axisBreak-0-1-1", "axisBreak-0-2-0", "axisBreak-0-2-1"}));
    EXPECT_EQ(break_ids(vertical.axis), (std::vector<std::string>{"axisBreak-0-axis"}));
    EXPECT_TRUE(marks_of(Json::object(), false).axis.empty());

    // The axis mark: along x from -6 to 6 px, levels 48 and 52 px.
    ASSERT_EQ(vertical.axis.size(), 3u);
    const DrawElement& mask = vertical.axis[0];
    EXPECT_EQ(mask.kind, ElementKind::Other);
    EXPECT_EQ(*mask.path, (std::vector<PathCommand>{PathCommand::move_to(-4.5, 38.25), PathCommand::line_to(4.5, 33.75),
                                                    PathCommand::line_to(4.5, 36.75), PathCommand::line_to(-4.5, 41.25),
                                                    PathCommand::close()}));
    EXPECT_EQ((std::vector<double>{mask.x, mask.y, mask.width, mask.height}), (std::vector<double>{-4.5, 33.75, 9, 7.5}));
    EXPECT_EQ(mask.fill->color, "#FFFFFF");
    EXPECT_FALSE(mask.stroke);
    const DrawElement& top = vertical.axis[1];
    EXPECT_EQ(top.id, "axisBreak-0-axis-top");
    EXPECT_EQ(*top.path, (std::vector<PathCommand>{PathCommand::move_to(-4.5, 38.25), PathCommand::line_to(4.5, 33.75)}));
    EXPECT_EQ(top.stroke->color, "#000000");
    EXPECT_EQ(top.stroke_width, 1.125);
    EXPECT_FALSE(top.fill);
    EXPECT_EQ(vertical.axis[2].id, "axisBreak-0-axis-bottom");
    // On-axis marks paint over the axis line; marks over bars with the bars.
    EXPECT_EQ(draw_layer(mask), 3);
    EXPECT_EQ(draw_layer(vertical.body[0]), 2);

    // Horizontal charts: one mark per category, the axis along the bottom.
    const AxisBreakMarks horizontal = marks_of({{"orientation", "horizontal"}}, true);
    EXPECT_EQ(break_ids(horizontal.body), (std::vector<std::string>{"axisBreak-0-1-0", "axisBreak-0-2-0"}));
    // Levels 148 and 152 px across a 300 px axis; (level, along) = (151, 94).
    ASSERT_EQ(horizontal.axis.size(), 3u);
    EXPECT_EQ(horizontal.axis[0].path->front(), PathCommand::move_to(113.25, 70.5));
}

TEST(SeriesAxisBreaks, OptionsPickStyleAndCoverage) {
    // fullWidth: one mark across the plot, none on the axis.
    const AxisBreakMarks full = marks_of(
        breaks_option({{{"domainStart", 40}, {"domainEnd", 60}, {"coverageMode", "fullWidth"}}}), true);
    EXPECT_EQ(break_ids(full.body), (std::vector<std::string>{"axisBreak-0"}));
    EXPECT_EQ(full.body.size(), 3u);
    EXPECT_EQ(full.body[1].id, "axisBreak-0-top");
    EXPECT_EQ(full.body[0].x, 0.0);
    EXPECT_EQ(full.body[0].width, 225.0);
    EXPECT_TRUE(full.axis.empty());

    // The first element that covers the break decides; zigzag strokes are
    // arch chains (a 12 px axis mark: 1 + 2 x 8 points).
    const AxisBreakMarks picked =
        marks_of(breaks_option({{{"domainStart", 45}, {"domainEnd", 60}, {"style", "wave"}},
                                {{"domainStart", 40}, {"domainEnd", "60"}, {"style", "wave"}},
                                {{"domainStart", 30}, {"domainEnd", 70}, {"style", "zigzag"}}}),
                 true);
    EXPECT_EQ(picked.axis[1].path->size(), 17u);
    const AxisBreakMarks wave =
        marks_of(breaks_option({{{"domainStart", 40}, {"domainEnd", 60}, {"style", "wave"}}}), true);
    EXPECT_EQ(wave.axis[0].path->size(), 2 * 21 + 1u);  // two edges of 20 segments, close
}

TEST(SeriesAxisBreaks, EdgeAndStrokePoints) {
    EXPECT_EQ(break_edge_points("zigzag", 0, 10, 0), (std::vector<CurvePoint>{{0, 0}, {7, -3}, {10, 3}}));
    EXPECT_EQ(break_edge_points("zigzag", 5, 5, 1), (std::vector<CurvePoint>{{5, 1}}));
    EXPECT_EQ(break_edge_points("slashPair", 0, 10, 20), (std::vector<CurvePoint>{{0, 23}, {10, 17}}));
    EXPECT_EQ(break_edge_points("wave", 0, 10, 0).size(), 21u);
    EXPECT_EQ(break_edge_points("wave", 0, 100, 0).size(), 51u);
    const auto wave = break_edge_points("wave", 0, 14, 0);  // 20 segments of 0.7 px
    EXPECT_EQ(wave[0], (CurvePoint{0, 0}));
    EXPECT_NEAR(wave[5].x, 3.5, 1e-12);
    EXPECT_NEAR(wave[5].y, -3, 1e-12);  // a half wave every 7 px, first toward smaller levels

    const auto slash_edge = break_edge_points("slashPair", 0, 10, 0);
    EXPECT_EQ(break_stroke_points("slashPair", 0, 10, slash_edge, 0), slash_edge);
    const auto arches = break_stroke_points("zigzag", 0, 10, break_edge_points("zigzag", 0, 10, 0), 0);
    ASSERT_EQ(arches.size(), 17u);
    EXPECT_NEAR(arches[4].x, 3.5, 1e-12);
    EXPECT_NEAR(arches[4].y, -2.25, 1e-12);
    EXPECT_NEAR(arches[12].y, 0.9642857142857143, 1e-12);  // the second arch bulges the other way
    EXPECT_EQ(arches[16], (CurvePoint{10, 0}));
}

TEST(SeriesAxisBreaks, HostileLengthsStayBoundedAndFinite) {
    const auto finite = [](const std::vector<CurvePoint>& points) {
        for (const CurvePoint& p : points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        return true;
    };
    for (const char* style : {"wave", "zigzag", "slashPair"}) {
        const auto edge = break_edge_points(style, -1e12, 1e12, 5);
        const auto stroke = break_stroke_points(style, -1e12, 1e12, edge, 5);
        EXPECT_LE(edge.size(), 4000u) << style;
        EXPECT_LE(stroke.size(), 8100u) << style;
        EXPECT_TRUE(finite(edge) && finite(stroke)) << style;
        EXPECT_EQ(stroke.back().x, 1e12) << style;
    }
    // Many bars cut by two breaks: marks up to the cap, the axis marks still drawn.
    std::vector<Json> row{Json("A")};
    for (std::size_t i = 0; i < kMaxChartCategories; ++i) row.push_back(80);
    const ChartContext many = test::context_of(
        test::category_doc("clusteredBar", test::numbered_labels(kMaxChartCategories), {Json(row), Json(row)}));
    AxisScale twice = broken_scale();
    twice.breaks.push_back(AxisBreak{65, 75, 4});
    const AxisBreakMarks capped = build_axis_break_marks(many, twice, Rect{0, 0, 30000, 100}, true);
    EXPECT_EQ(capped.body.size(), 3 * kMaxBreakBodyMarks);
    EXPECT_EQ(capped.axis.size(), 6u);

    // A plot of hostile size with a fullWidth wave mark.
    std::vector<DrawElement> out;
    build_break_mark(out, "axisBreak-0", false, "wave", 0, 1e100, 10, 20);
    ASSERT_EQ(out.size(), 3u);
    for (const DrawElement& e : out) {
        EXPECT_LE(e.path->size(), 8100u);
        for (const PathCommand& c : *e.path) EXPECT_TRUE(std::isfinite(c.a) && std::isfinite(c.b));
    }
}

}  // namespace
}  // namespace kg::chart
