// Sparklines, the canvas sanitising pass, line runs and point thinning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/chart/chart_kinds.h"
#include "components/chart/sparkline.h"
#include "components/chart/tests/chart_test_support.h"

namespace kg::sheet::chart {
namespace {

// Checks the small drawing steps below a whole chart: shapes forced into the canvas, sparklines
// turned into shapes, series lines split into runs, and points and markers thinned. Each test
// feeds literal geometry to one function and reads the resulting shapes back by type, with
// coordinates that can be worked out by hand. Lengths such as 0.375 and 0.9375 come from pixels at
// 0.75 units each. NaN marks a missing value in the lists below.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
constexpr ChartColor kBlue = rgb(0x4472C4);

// Takes the sole shape out of a list as type T. The count check does not stop the test, so at(0)
// and std::get do the guarding: an empty list or another shape type throws, and the test fails
// without reading a wrong object.
template <class T>
T only(const std::vector<ChartShape>& shapes) {
    EXPECT_EQ(shapes.size(), 1u);
    return std::get<T>(shapes.at(0));
}

TEST(Sanitize, RectanglesAreClippedFlippedOrDropped) {
    // The rectangle spans x from -10 to 20, and the part left of the canvas is cut away. What
    // remains starts at 0 and is 20 wide, so the width shrinks together with the shift.
    auto r = only<RectShape>(sanitize_primitives({RectShape{std::nullopt, -10, 10, 30, 10, 0, kBlue}}, 100, 100));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, 20);
    // A negative width runs to the left: from 50 back by 30 gives a rectangle starting at 20 with
    // width 30.
    r = only<RectShape>(sanitize_primitives({RectShape{std::nullopt, 50, 10, -30, 10, 0, kBlue}}, 100, 100));
    EXPECT_EQ(r.x, 20);
    EXPECT_EQ(r.w, 30);
    // Spans -50 to -20, entirely off the canvas, so no shape is left at all.
    EXPECT_TRUE(sanitize_primitives({RectShape{std::nullopt, -50, 10, 30, 10, 0, kBlue}}, 100, 100).empty());
    // A corner radius is held to half the shorter side: 40 on a 20 by 60 rectangle becomes 10.
    r = only<RectShape>(sanitize_primitives({RectShape{std::nullopt, 0, 0, 20, 60, 40, kBlue}}, 100, 100));
    EXPECT_EQ(r.radius, 10);
    // An unusable stroke width removes the stroke only; the filled rectangle stays. Too large a
    // width is cut to 50 instead.
    for (const float width : {0.0f, NAN, -1.0f}) {
        r = only<RectShape>(sanitize_primitives({RectShape{ChartStroke{kBlue, width}, 0, 0, 5, 5, 0, kBlue}}, 100, 100));
        EXPECT_FALSE(r.stroke);
    }
    r = only<RectShape>(sanitize_primitives({RectShape{ChartStroke{kBlue, 80}, 0, 0, 5, 5, 0, kBlue}}, 100, 100));
    EXPECT_EQ(r.stroke->width, 50);
}

TEST(Sanitize, LinesCirclesAndTexts) {
    // Points outside are moved onto the canvas edge and the width is raised to its minimum of 0.1.
    auto p = only<PolylineShape>(sanitize_primitives({PolylineShape{{{-5, 5}, {200, 5}}, kBlue, 0.01f}}, 100, 100));
    EXPECT_EQ(p.width, 0.1f);
    EXPECT_EQ(p.points[0].x, 0);
    EXPECT_EQ(p.points[1].x, 100);
    // With the NaN point unusable a single point would remain, which makes no line, so nothing is
    // drawn.
    EXPECT_TRUE(sanitize_primitives({PolylineShape{{{0, 0}, {NAN, 5}}, kBlue, 1}}, 100, 100).empty());
    // The radius is cut to the distance to the nearest edge: a centre at x = 5 allows 5 of the
    // wanted 20. A centre outside the canvas drops the circle.
    auto c = only<CircleShape>(sanitize_primitives({CircleShape{std::nullopt, 5, 50, 20, kBlue}}, 100, 100));
    EXPECT_EQ(c.radius, 5);
    EXPECT_TRUE(sanitize_primitives({CircleShape{std::nullopt, -20, 50, 20, kBlue}}, 100, 100).empty());
    auto t = only<TextShape>(sanitize_primitives({TextShape{"a", -4, 500, {{}, 500, false, false, kBlue}}}, 100, 100));
    EXPECT_EQ(t.font.size, 200);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 100);
    EXPECT_TRUE(sanitize_primitives({TextShape{"", 1, 1, {{}, 9, false, false, kBlue}}}, 100, 100).empty());
    // The outer radius 80 is cut to the 50 available around the centre, and the inner radius 90 is
    // then held to the outer one, so the ring never turns inside out.
    auto s = only<SectorShape>(sanitize_primitives({SectorShape{std::nullopt, 50, 50, 80, 90, 0, 1, kBlue}}, 100, 100));
    EXPECT_EQ(s.outer, 50);
    EXPECT_EQ(s.inner, 50);
}

// Each case yields an empty list and not an error: a width below one unit, a height that is not a
// number, an enormous height, values that are all gaps, and no values.
TEST(Sparkline, RefusesUnusableInput) {
    EXPECT_TRUE(draw_sparkline(SparklineKind::Line, vals({1, 2}), kBlue, false, 0.5f, 20).empty());
    EXPECT_TRUE(draw_sparkline(SparklineKind::Line, vals({1, 2}), kBlue, false, 50, NAN).empty());
    EXPECT_TRUE(draw_sparkline(SparklineKind::Line, vals({1, 2}), kBlue, false, 50, 2e6f).empty());
    EXPECT_TRUE(draw_sparkline(SparklineKind::Column, vals({kGap, kGap}), kBlue, false, 50, 20).empty());
    EXPECT_TRUE(draw_sparkline(SparklineKind::Column, {}, kBlue, false, 50, 20).empty());
}

TEST(Sparkline, LinesSplitAtGapsAndFlatValuesSitMidway) {
    const auto flat = draw_sparkline(SparklineKind::Line, vals({3, 3, 3}), kBlue, false, 100, 20);
    const auto line = only<PolylineShape>(flat);
    EXPECT_EQ(line.points[0].y, 10);  // margin 1.5 (2 pixels), inner 17, half of it above the bottom 18.5
    EXPECT_EQ(line.width, 0.9375f);   // 1.25 pixels at 100 %
    // The gap leaves the value 1 alone on its side, and a run of one point gives no line, so just
    // the run 3, 4 remains. No dot appears for the 1 either, since only a single shape is
    // expected.
    const auto gaps = draw_sparkline(SparklineKind::Line, vals({1, kGap, 3, 4}), kBlue, false, 100, 20);
    EXPECT_EQ(only<PolylineShape>(gaps).points.size(), 2u);
    // A sole value has no line to draw and becomes a dot in the middle of the 100 by 20 area.
    const auto single = draw_sparkline(SparklineKind::Line, vals({5}), kBlue, false, 100, 20);
    const auto dot = only<CircleShape>(single);
    EXPECT_EQ(dot.cx, 50);
    EXPECT_EQ(dot.cy, 10);
}

TEST(Sparkline, ColumnsHangFromTheZeroLineAndWinLossBarsAreEqual) {
    const auto cols = draw_sparkline(SparklineKind::Column, vals({-2, 3, 0}), kBlue, false, 30, 20);
    ASSERT_EQ(cols.size(), 3u);
    const auto neg = std::get<RectShape>(cols[0]), pos = std::get<RectShape>(cols[1]), zero = std::get<RectShape>(cols[2]);
    // The values span -2 to 3, so zero lies 2/5 of the inner height 17 above the bottom at 18.5,
    // that is at 11.7. The negative column starts there and goes down, the positive one ends
    // there.
    const float zero_line = 18.5f - 2.0f / 5 * 17;
    EXPECT_EQ(neg.fill, kSparklineNegative);
    EXPECT_NEAR(neg.y, zero_line, 1e-4);
    EXPECT_NEAR(pos.y + pos.h, zero_line, 1e-4);
    EXPECT_EQ(zero.h, 0.375f);  // half a pixel
    // The size of a value plays no part here: -7 and 100 both get half of the inner height, 17 / 2
    // = 8.5. The zero gets no bar, hence two shapes for three values.
    const auto wl = draw_sparkline(SparklineKind::WinLoss, vals({-7, 100, 0}), kBlue, false, 30, 20);
    ASSERT_EQ(wl.size(), 2u);
    EXPECT_EQ(std::get<RectShape>(wl[0]).h, std::get<RectShape>(wl[1]).h);
    EXPECT_EQ(std::get<RectShape>(wl[0]).h, 8.5f);
}

TEST(Sparkline, AnAutomaticColourIsTheBlueASavedBookWrites) {
    // The window drew it in 2B7CD3 and pages in 0261B2; a saved book keeps 376092.
    Theme theme;
    // The theme's accent is set to another blue on purpose: the automatic colour must ignore it,
    // while an explicit theme colour must follow it.
    theme.colors[4] = 0x4472C4;
    Sparkline line;
    EXPECT_EQ(sparkline_color(line, theme), rgb(0x376092));
    line.color = Color::from_theme(4);
    EXPECT_EQ(sparkline_color(line, theme), rgb(0x4472C4));
}

TEST(Sparkline, ManyValuesAreCappedAndMarkersThinned) {
    std::vector<std::optional<double>> many(150000);
    // Repeating 0 to 6 keeps the line from being flat.
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i % 7);
    const auto shapes = draw_sparkline(SparklineKind::Line, many, kBlue, true, 300, 20);
    std::size_t dots = 0;
    for (const auto& s : shapes) dots += std::holds_alternative<CircleShape>(s);
    EXPECT_EQ(dots, 500u);  // every 200th of the first 100,000
}

TEST(SeriesLine, GapsEndRunsAndSmoothingStaysInThePlot) {
    const HalfEmMeasure measure;
    ChartPainter painter(measure);
    // The false entries end a run. The first two real points form a line, and the last one stands
    // alone after a gap and draws nothing.
    draw_series_line(painter, {{false}, {true, 1, 1}, {true, 2, 2}, {false}, {true, 3, 3}}, kBlue, 2, false,
                     ChartRect{0, 0, 10, 10});
    ASSERT_EQ(painter.shapes.size(), 1u);
    EXPECT_EQ(std::get<PolylineShape>(painter.shapes[0]).points.size(), 2u);
    ChartPainter smooth(measure);
    // The values drop from 100 to 10 and then stay level, where a smooth curve tends to swing past
    // 10. The plot starts at y = 10, so each point has to be held at or below that edge.
    draw_series_line(smooth, {{true, 0, 100}, {true, 10, 100}, {true, 20, 10}, {true, 30, 10}}, kBlue, 2, true,
                     ChartRect{0, 10, 30, 90});
    const auto curve = std::get<PolylineShape>(smooth.shapes.at(0));
    // Each of the 3 spans between the 4 points is sampled in 100 steps, plus the starting point:
    // 301.
    EXPECT_EQ(curve.points.size(), 3u * 100 + 1);
    for (const auto& p : curve.points) EXPECT_GE(p.y, 10);
}

TEST(DecimatePoints, KeepsEachColumnsExtremesAndEnds) {
    std::vector<ChartPoint> points;
    // The x values run from 0 to 9.99 and so fall into ten pixel columns. Four points kept per
    // column, its ends and extremes, give the bound of 40 below.
    for (int i = 0; i < 1000; ++i) points.push_back({i / 100.0f, static_cast<float>(i % 13)});
    const auto thin = decimate_points(points, 100);
    EXPECT_LE(thin.size(), 40u);
    EXPECT_EQ(thin.front(), points.front());
    EXPECT_EQ(thin.back(), points.back());
    // A limit equal to the number of points leaves the list as it is.
    EXPECT_EQ(decimate_points(points, 1000).size(), 1000u);
}

TEST(PointMarkers, ShareOneMarkerWithinTwoPixels) {
    const HalfEmMeasure measure;
    ChartPainter painter(measure);
    // The first two points are about 1.4 apart and share a marker, the third is far enough away
    // for its own, and the invalid one is skipped.
    draw_point_markers(painter, {{true, 10, 10}, {true, 11, 11}, {true, 20, 10}, {false, 40, 40}}, kBlue);
    EXPECT_EQ(painter.shapes.size(), 2u);
}

}  // namespace
}  // namespace kg::sheet::chart
