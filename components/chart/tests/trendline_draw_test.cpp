// Trendlines on the plot: sampled range, clipping into the plot, widths,
// dashes and the equation list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/chart/chart_kinds.h"
#include "components/chart/tests/chart_test_support.h"

namespace kg::sheet::chart {
namespace {

// Runs the fitting and drawing of trendlines on a plot of 100 by 100 where pixel positions follow
// directly from the data: x = 6 lands at 60. A test puts a trendline on an otherwise empty series,
// passes the data points separately, and reads the painted polylines back. Equation texts are
// collected in a list by draw_trendlines and drawn by a separate function, so the two are checked
// apart. The trendline colour differs from the series colour, which shows which of the two is
// used.
constexpr ChartColor kTrend = rgb(0xC00000);

// A scatter mapping: x 0..10 and y 0..10 over a 100 x 100 plot.
TrendMapping square_mapping() {
    TrendMapping m;
    m.x_range = {0, 10, 2};
    m.y_range = {0, 10, 2};
    m.plot = {0, 0, 100, 100};
    return m;
}

// The series holds no values of its own because draw_trendlines receives the points as an
// argument. A Trendline left at its defaults is a straight line.
PlotSeries series_with(Trendline t) {
    PlotSeries s = plot_series("S", {}, rgb(0x4472C4), ChartKind::Scatter);
    s.trendlines.push_back(PlotTrendline{t, kTrend});
    return s;
}

std::vector<PolylineShape> curves(const ChartPainter& painter) { return shapes_of<PolylineShape>(painter.shapes); }

TEST(DrawTrendlines, ForwardAndBackwardExtendTheSampledRange) {
    const HalfEmMeasure measure;
    const std::vector<TrendPoint> points{{2, 2}, {3, 3}, {4, 4}};
    // The data ends at x = 4. Going forward by 2 ends the curve at x = 6, pixel 60, while a
    // negative, NaN or infinite distance counts as none and leaves the end at pixel 40.
    for (const auto& [forward, end_x] : std::vector<std::pair<double, float>>{
             {2, 60}, {-3, 40}, {std::nan(""), 40}, {std::numeric_limits<double>::infinity(), 40}}) {
        Trendline t;
        t.forward = forward;
        ChartPainter painter(measure);
        std::vector<std::string> equations;
        draw_trendlines(painter, series_with(t), points, square_mapping(), equations);
        ASSERT_EQ(curves(painter).size(), 1u);
        EXPECT_NEAR(curves(painter)[0].points.back().x, end_x, 1e-3) << forward;
        // The list stays empty unless the trendline asks for its equation or R².
        EXPECT_TRUE(equations.empty());
    }
}

TEST(DrawTrendlines, CurvesAreCutAtThePlotEdgeAndRestartInside) {
    const HalfEmMeasure measure;
    // y = (x - 5)^2 leaves the top (y > 10) on both sides and comes back.
    std::vector<TrendPoint> points;
    // The values go from 20 at the sides to -5 at x = 5. They lie within 0 to 10 only for x from
    // about 1.13 to 2.76 and from 7.24 to 8.87, which gives two separate runs. The polynomial of
    // order 2 meets these points exactly.
    for (double x = 0; x <= 10; x += 0.5) points.emplace_back(x, (x - 5) * (x - 5) - 5);
    Trendline t;
    t.kind = Trendline::Kind::Polynomial;
    t.order = 2;
    ChartPainter painter(measure);
    std::vector<std::string> equations;
    draw_trendlines(painter, series_with(t), points, square_mapping(), equations);
    const auto c = curves(painter);
    ASSERT_EQ(c.size(), 2u);  // below y = 0 in the middle: two runs
    for (const auto& line : c)
        for (const auto& p : line.points) EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= -1e-3 && p.y <= 100.001);
}

TEST(DrawTrendlines, LogarithmicCurvesSkipXAtOrBelowZero) {
    const HalfEmMeasure measure;
    Trendline t;
    t.kind = Trendline::Kind::Logarithmic;
    // Going back 5 from the first point at x = 1 reaches -4, where a logarithm has no value. Those
    // samples must be left out and not break the curve into pieces.
    t.backward = 5;
    ChartPainter painter(measure);
    std::vector<std::string> equations;
    TrendMapping m = square_mapping();
    m.x_range = {-5, 10, 5};
    draw_trendlines(painter, series_with(t), {{1, 1}, {2, 2}, {4, 3}, {8, 4}}, m, equations);
    ASSERT_EQ(curves(painter).size(), 1u);
    // The axis runs from -5 to 10, so x = 0 lies 5/15 of the way across, at pixel 33.3.
    EXPECT_GT(curves(painter)[0].points.front().x, 100.0f * 5 / 15);  // starts right of x = 0
}

TEST(DrawTrendlines, WidthsDashesColoursAndTexts) {
    const HalfEmMeasure measure;
    const std::vector<TrendPoint> points{{2, 2}, {3, 3}, {4, 5}};
    // Pairs of the given width and the drawn one: too wide is cut to 12, too thin is raised to
    // 0.25, and NaN falls back to 1.5.
    for (const auto& [width, drawn] : std::vector<std::pair<float, float>>{{40, 12}, {0.1f, 0.25f}, {NAN, 1.5f}}) {
        Trendline t;
        t.width = width;
        t.dash = LineDash::Dash;
        t.display_equation = true;
        t.display_r_squared = true;
        ChartPainter painter(measure);
        std::vector<std::string> equations;
        draw_trendlines(painter, series_with(t), points, square_mapping(), equations);
        ASSERT_EQ(curves(painter).size(), 1u);
        EXPECT_EQ(curves(painter)[0].width, drawn);
        EXPECT_TRUE(curves(painter)[0].dashed);
        EXPECT_EQ(curves(painter)[0].color, kTrend);
        // For (2,2), (3,3), (4,5) the slope is 3 / 2 = 1.5 and the intercept 3.3333 - 4.5 =
        // -1.1667. R² is 4.5 / 4.6667 = 0.9643. The equation comes before R² in the list.
        EXPECT_EQ(equations, (std::vector<std::string>{"y = 1.5x - 1.1667", "R\u00B2 = 0.9643"}));
    }
}

TEST(DrawTrendlines, OnlyTheFirstSixteenAreDrawn) {
    const HalfEmMeasure measure;
    PlotSeries s = series_with(Trendline{});
    // Twenty copies of one trendline; those past the sixteenth are dropped without an error. Two
    // data points are enough for a straight line.
    s.trendlines.resize(20, s.trendlines[0]);
    ChartPainter painter(measure);
    std::vector<std::string> equations;
    draw_trendlines(painter, s, {{1, 1}, {2, 3}}, square_mapping(), equations);
    EXPECT_EQ(curves(painter).size(), 16u);
}

TEST(DrawEquationList, StopsAtThePlotBottom) {
    const HalfEmMeasure measure;
    ChartPainter painter(measure);
    draw_equation_list(painter, ChartRect{0, 0, 200, 60}, {"a", "b", "c", "d", "e", "f"});
    const auto texts = shapes_of<TextShape>(painter.shapes);
    // Rows are 11.7 apart and start 4 below the top. A fifth would begin at 50.8 and end at 62.5,
    // past the plot's height of 60, so the list stops after four.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_FLOAT_EQ(texts[3].y, 4 + 3 * 11.7f);
    // The texts end 4 units inside the right edge: 200 - 4 = 196, anchored on their right side.
    EXPECT_EQ(texts[0].x, 196);
    EXPECT_EQ(texts[0].h_anchor, kRight);
}

}  // namespace
}  // namespace kg::sheet::chart
