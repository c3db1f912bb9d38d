// The drawing entry, legend and the kind painters' geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "components/chart/chart_kinds.h"
#include "components/chart/draw_chart.h"
#include "components/chart/tests/chart_test_support.h"

namespace kg::sheet::chart {
namespace {

// Checks chart drawing by the shapes it returns, with no fonts and no pixels. Some tests go
// through draw_chart, which also lays out title and legend; others hand a ChartPainter and a plot
// rectangle straight to one kind's painter and read painter.shapes. Shapes are picked out by type,
// colour, anchor or text, so the input colours must stay distinct. Coordinates have y growing
// downwards, and text widths come from the shared half-em measurer, which makes the expected
// positions exact arithmetic. This constant marks a gap for vals.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
const HalfEmMeasure kMeasure;

// The colour 0x4472C4 is what later tests search for to find this series' bars and lines, so the
// two must change together.
PlotData one_series(std::vector<std::optional<double>> values, ChartKind kind = ChartKind::ColumnClustered) {
    PlotData plot;
    plot.series.push_back(plot_series("S", std::move(values), rgb(0x4472C4), kind));
    return plot;
}

// The title is set but empty on purpose: left unset, a chart with one series would show that
// series' name and add a text to the output. Tests that want the fallback reset it themselves.
Chart chart_of(ChartKind kind, LegendPosition legend = LegendPosition::None) {
    Chart c;
    c.kind = kind;
    c.legend = legend;
    c.gridlines = false;
    c.title = "";
    return c;
}

TEST(DrawChart, RefusesUnusableSizes) {
    const PlotData plot = one_series(vals({1, 2}));
    // One bad side is enough to get an empty list: below one, far too large, NaN or infinite,
    // tried in either position.
    for (const auto& [w, h] : std::vector<std::pair<float, float>>{{0.5f, 100}, {100, 2e7f}, {NAN, 100}, {100, INFINITY}})
        EXPECT_TRUE(draw_chart(chart_of(ChartKind::Line), plot, w, h, kMeasure).empty());
}

TEST(DrawChart, TitleTrimsAndFallsBackToTheOnlySeriesName) {
    Chart c = chart_of(ChartKind::ColumnClustered);
    // Unset and blank are different cases. Unset borrows the name of a lone series; three spaces
    // trim to nothing and leave the chart without a title, with no fallback. The legend is off, so
    // a count of zero cannot be upset by a legend entry of the same name.
    c.title.reset();
    PlotData plot = one_series(vals({1}));
    plot.series[0].name = "Revenue";
    auto texts = texts_of(draw_chart(c, plot, 300, 200, kMeasure));
    EXPECT_EQ(texts.front(), "Revenue");
    c.title = "   ";
    texts = texts_of(draw_chart(c, plot, 300, 200, kMeasure));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Revenue"), 0);
    c.title.reset();
    // A second series, even one with the same name, ends the fallback.
    plot.series.push_back(plot.series[0]);
    texts = texts_of(draw_chart(c, plot, 300, 200, kMeasure));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Revenue"), 0);
}

TEST(DrawChart, BottomLegendStopsAtItsRowLimit) {
    PlotData plot;
    for (int i = 0; i < 40; ++i) plot.series.push_back(plot_series("Series" + std::to_string(i), vals({1}), rgb(0x112233)));
    const auto shapes = draw_chart(chart_of(ChartKind::ColumnClustered, LegendPosition::Bottom), plot, 200, 100, kMeasure);
    // h = 100 - 2 x 4 = 92: floor(0.3 x 92 / 14.4) = 1 row in w = 192 of
    // items 4 + 7.2 + 31.5 = 42.7 wide, 11.7 apart: 42.7 + 2 x 54.4 = 151.5 fits,
    // a fourth (205.9) does not.
    const auto texts = texts_of(shapes);
    // The prefix picks out legend entries among the axis texts. The first ten names have seven
    // characters, 7 x 4.5 = 31.5 wide at size 9, which is the width used in the sum above.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Series", 0) == 0; }), 3);
}

TEST(DrawChart, WaterfallLegendAndRightLegendShortening) {
    // One series gives three legend entries here, since a waterfall's legend explains the colours
    // of its bars and not its series.
    const auto shapes = draw_chart(chart_of(ChartKind::Waterfall, LegendPosition::Top), one_series(vals({1, -1})), 400,
                                   300, kMeasure);
    const auto texts = texts_of(shapes);
    for (const char* name : {"Increase", "Decrease", "Total"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;

    PlotData plot = one_series(vals({1}));
    // At 4.5 a character this name would be 900 wide in a chart of 300, so it has to be cut.
    plot.series[0].name = std::string(200, 'n');
    const auto right = texts_of(draw_chart(chart_of(ChartKind::Line, LegendPosition::Right), plot, 300, 200, kMeasure));
    const auto it = std::find_if(right.begin(), right.end(), [](const std::string& t) { return t.rfind("nnn", 0) == 0 && t.size() < 200; });
    ASSERT_NE(it, right.end());
    // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes. The
    // search for "nnn" above ensures the text is at least that long.
    EXPECT_EQ(it->substr(it->size() - 3), "\u2026");
}

TEST(DrawChart, YTitleReadsUpwardsAndMovesThePlot) {
    Chart c = chart_of(ChartKind::ColumnClustered);
    c.y_title = "Units";
    const auto shapes = draw_chart(c, one_series(vals({1, 2})), 300, 200, kMeasure);
    const auto texts = shapes_of<TextShape>(shapes);
    const auto it = std::find_if(texts.begin(), texts.end(), [](const TextShape& t) { return t.text == "Units"; });
    ASSERT_NE(it, texts.end());
    // A quarter turn counter-clockwise makes the text read upwards. With the anchor at its top
    // centre, the turned text is centred on the anchor's height and extends to the right of it,
    // into the chart.
    EXPECT_FLOAT_EQ(it->angle, -std::numbers::pi_v<float> / 2);
    EXPECT_EQ(it->h_anchor, kCentre);
    EXPECT_EQ(it->v_anchor, kTop);
}

TEST(DrawChart, EveryPrimitiveStaysInsideTheCanvas) {
    // Runs through the enumerators by number up to Combo, so a kind added after Combo would not be
    // tried until this bound moves.
    for (int kind = 0; kind <= static_cast<int>(ChartKind::Combo); ++kind) {
        // The values span 600 orders of magnitude, with a negative and a gap among them, to strain
        // scaling and the conversion to float on a small canvas.
        PlotData plot = one_series(vals({1e300, -5, kMissing, 3, 1e-300}));
        plot.series.push_back(plot_series("T", vals({2, 4, 8, 16, 32}), rgb(0xED7D31)));
        const auto shapes = draw_chart(chart_of(static_cast<ChartKind>(kind), LegendPosition::Bottom), plot, 120, 90, kMeasure);
        // The small allowance covers float rounding in x + w and y + h; polyline points below get
        // none. A NaN coordinate fails as well, because comparisons with NaN are false.
        for (const auto& r : shapes_of<RectShape>(shapes)) EXPECT_TRUE(r.x >= 0 && r.x + r.w <= 120.001f && r.y >= 0 && r.y + r.h <= 90.001f);
        for (const auto& p : shapes_of<PolylineShape>(shapes))
            for (const auto& q : p.points) EXPECT_TRUE(q.x >= 0 && q.x <= 120 && q.y >= 0 && q.y <= 90);
    }
}

// The plot rectangle for painters called directly, where no title or legend takes room first.
ChartRect area() { return ChartRect{0, 0, 400, 300}; }

std::vector<RectShape> bars_of(const ChartPainter& painter, ChartColor color) {
    std::vector<RectShape> out;
    // Matches the fill exactly and keeps paint order, so index 0 is the first bar painted in that
    // colour.
    for (const auto& r : shapes_of<RectShape>(painter.shapes))
        if (r.fill == color) out.push_back(r);
    return out;
}

TEST(CategoryChart, PercentBarsStackToOneAndLabelRawValues) {
    PlotData plot = one_series(vals({1}), ChartKind::ColumnStacked100);
    plot.series.push_back(plot_series("B", vals({3}), rgb(0xED7D31), ChartKind::ColumnStacked100));
    Chart c = chart_of(ChartKind::ColumnStacked100);
    c.data_labels = true;
    ChartPainter painter(kMeasure);
    // The values 1 and 3 make a total of 4, so the bars take 25 % and 75 % of the height. The axis
    // counts in percent while the data labels keep the raw 1 and 3, and both kinds of text are
    // looked for below.
    draw_category_chart(painter, c, plot, area(), false);
    const auto a = bars_of(painter, rgb(0x4472C4)), b = bars_of(painter, rgb(0xED7D31));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(a[0].h / (a[0].h + b[0].h), 0.25, 1e-5);  // 1 of 4
    EXPECT_NEAR(a[0].y, b[0].y + b[0].h, 1e-3);          // stacked on top
    const auto texts = texts_of(painter.shapes);
    for (const char* t : {"0%", "20%", "100%", "1", "3"}) EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

TEST(CategoryChart, PercentAxisStepFollowsThePlotsLength) {
    // One percent label per 1.6 lines of 10.8 (17.28): a plot 277 high
    // holds ten intervals (10 %), one 82 high four (25 %), one 57 high three
    // (50 %); it kept 20 % always, six labels crowded into 57.
    const struct {
        // The plot is 23 lower than its area: 300 gives 277, 105 gives 82 and 80 gives 57. Then 82
        // / 17.28 = 4.7 rules out the five intervals of a 20 % step but allows four of 25 %, and
        // 57 / 17.28 = 3.3 rules out those four, which leaves 50 %.
        bool horizontal;
        ChartRect area;
        std::vector<std::string> labels;
    } cases[] = {
        {false, {0, 0, 400, 300}, {"0%", "10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%", "100%"}},
        {false, {0, 0, 400, 105}, {"0%", "25%", "50%", "75%", "100%"}},
        {false, {0, 0, 400, 80}, {"0%", "50%", "100%"}},
        // Along the bottom a label ("100%", 18) and a gap each: 88.5 holds three.
        {true, {0, 0, 110, 200}, {"0%", "50%", "100%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area.height);
        // Kind and direction reach the painter as separate arguments, so they have to be chosen
        // together.
        const ChartKind kind = c.horizontal ? ChartKind::BarStacked100 : ChartKind::ColumnStacked100;
        PlotData plot = one_series(vals({1, 2}), kind);
        plot.series.push_back(plot_series("B", vals({3, 1}), rgb(0xED7D31), kind));
        ChartPainter painter(kMeasure);
        draw_category_chart(painter, chart_of(kind), plot, c.area, c.horizontal);
        std::vector<std::string> labels;
        // Labels are gathered in paint order, so the comparison also demands that they run from 0%
        // upwards.
        for (const TextShape& t : shapes_of<TextShape>(painter.shapes))
            if (t.text.ends_with('%')) labels.push_back(t.text);
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(CategoryChart, StackedLabelsTooBigForTheirBarReadOnTheWhiteAround) {
    // A dark bar of 300 and one of 1: the first label fits and takes the
    // bar's contrast colour, the second would be white on white; and no bar
    // is painted over a label.
    for (const ChartKind kind : {ChartKind::ColumnStacked, ChartKind::BarStacked}) {
        // On a scale that holds 301, the bar of 1 is at most about 1.3 long in the 400 by 300
        // area, whether upright or lying, so no label fits inside it.
        PlotData plot = one_series(vals({300}), kind);
        plot.series.push_back(plot_series("B", vals({1}), rgb(0x203864), kind));
        Chart c = chart_of(kind);
        c.data_labels = true;
        ChartPainter painter(kMeasure);
        draw_category_chart(painter, c, plot, area(), kind == ChartKind::BarStacked);
        std::optional<ChartColor> big, small;
        for (const TextShape& t : shapes_of<TextShape>(painter.shapes)) {
            // The value axis can write "300" too. The last such text painted wins here, and its
            // colour then tells the data label from the axis label in the search below.
            if (t.text == "300") big = t.font.color;
            if (t.text == "1") small = t.font.color;
        }
        ASSERT_TRUE(big && small);
        EXPECT_EQ(*big, contrast_text_color(rgb(0x4472C4)));
        EXPECT_EQ(*small, kTextGrey);
        // The second series is the one to watch, as its bars come after those of the first. The
        // start value of first_label means none found, but big was taken from a label that this
        // search will match, so it is replaced before the comparison.
        std::size_t last_bar = 0, first_label = painter.shapes.size();
        for (std::size_t at = 0; at < painter.shapes.size(); ++at) {
            const ChartShape& shape = painter.shapes[at];
            if (const RectShape* bar = std::get_if<RectShape>(&shape); bar && bar->fill == rgb(0x203864)) last_bar = at;
            if (const TextShape* t = std::get_if<TextShape>(&shape); t && t->text == "300" && t->font.color == *big)
                first_label = std::min(first_label, at);
        }
        EXPECT_GT(first_label, last_bar) << "a bar painted over the labels";
    }
}

TEST(CategoryChart, NegativeStackHangsBelowZero) {
    // Positive and negative values stack separately from zero: the -2 does not shorten the 5 to 3
    // but hangs beneath it, so the lower edge of one bar is the upper edge of the other.
    PlotData plot = one_series(vals({5}), ChartKind::ColumnStacked);
    plot.series.push_back(plot_series("B", vals({-2}), rgb(0xED7D31), ChartKind::ColumnStacked));
    ChartPainter painter(kMeasure);
    draw_category_chart(painter, chart_of(ChartKind::ColumnStacked), plot, area(), false);
    const RectShape up = bars_of(painter, rgb(0x4472C4))[0], down = bars_of(painter, rgb(0xED7D31))[0];
    EXPECT_NEAR(up.y + up.h, down.y, 1e-3);       // both start at zero
    EXPECT_NEAR(up.h / down.h, 5.0 / 2.0, 1e-4);
}

TEST(CategoryChart, HorizontalBarsPutCategoryZeroAtTheBottom) {
    ChartPainter painter(kMeasure);
    draw_category_chart(painter, chart_of(ChartKind::BarClustered), one_series(vals({1, 2}), ChartKind::BarClustered),
                        area(), true);
    const auto bars = bars_of(painter, rgb(0x4472C4));
    ASSERT_EQ(bars.size(), 2u);
    // The larger y is the lower place on the canvas, so the first category lies under the second;
    // its value of 1 against 2 makes it the shorter bar.
    EXPECT_GT(bars[0].y, bars[1].y);
    EXPECT_LT(bars[0].w, bars[1].w);
}

// The box a one-line text covers as the test measurer lays it out.
ChartRect box_of(const TextShape& t) {
    const float w = kMeasure.text_width(t.text, t.font), h = 1.2f * t.font.size;
    // Uses the anchors as numbers, which needs left and top to be 0, the middle 1, right and
    // bottom 2. A right-anchored "35" of size 9 is 9 wide, so at x = 50 it covers 41 to 50.
    // Rotation is not taken into account.
    return ChartRect{t.x - w * static_cast<float>(t.h_anchor) / 2, t.y - h * static_cast<float>(t.v_anchor) / 2, w, h};
}

TEST(CategoryChart, ShortValueAxisTakesALargerStepSoItsLabelsKeepAGap) {
    // Data to 35 take 8 intervals of 5 where there is room; a 120-pixel
    // (90-point) chart has room for fewer, and a scale that still reaches 35.
    for (const float height : {90.0f, 60.0f}) {
        SCOPED_TRACE(height);
        const auto shapes = draw_chart(chart_of(ChartKind::ColumnClustered), one_series(vals({5, 20, 35})), 200, height, kMeasure);
        std::vector<TextShape> values;
        // In a column chart the value labels are the ones anchored at their right edge, against
        // the axis. They are painted from the lowest up, so back() is the top of the scale and
        // each one's predecessor lies below it.
        for (const TextShape& t : shapes_of<TextShape>(shapes))
            if (t.h_anchor == kRight) values.push_back(t);
        ASSERT_GE(values.size(), 2u);
        EXPECT_GE(std::stod(values.back().text), 35);
        for (std::size_t i = 1; i < values.size(); ++i) {
            const ChartRect lower = box_of(values[i - 1]), upper = box_of(values[i]);
            EXPECT_GE(lower.y - upper.bottom(), 2) << values[i - 1].text << " under " << values[i].text;
        }
    }
    // With room the step stays 5.
    const auto tall = draw_chart(chart_of(ChartKind::ColumnClustered), one_series(vals({5, 20, 35})), 200, 300, kMeasure);
    // The text "35" shows the step: steps of 10 would write 30 and 40 and pass it by.
    const auto texts = texts_of(tall);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "35"), texts.end());
}

TEST(CategoryChart, NarrowBarChartLabelsEveryValueGridline) {
    // Five-character labels 22.5 points wide: a 150-point plot holds five,
    // not the nine ticks of 5000 (each other one of which went unlabelled).
    Chart c = chart_of(ChartKind::BarClustered);
    c.gridlines = true;
    ChartPainter painter(kMeasure);
    draw_category_chart(painter, c, one_series(vals({5000, 20000, 35000}), ChartKind::BarClustered),
                        ChartRect{0, 0, 170, 200}, true);
    std::size_t gridlines = 0, labels = 0;
    // Gridlines are recognised by their grey alone; each match adds one.
    for (const auto& p : shapes_of<PolylineShape>(painter.shapes)) gridlines += p.color == kBorderGrey;
    std::vector<ChartRect> boxes;
    // Value labels hang below the plot by their top edge when bars run sideways, which sets them
    // apart from the category names. They come from left to right, so neighbours in the list are
    // neighbours on the axis.
    for (const TextShape& t : shapes_of<TextShape>(painter.shapes))
        if (t.v_anchor == kTop) boxes.push_back(box_of(t)), ++labels;
    EXPECT_GE(labels, 2u);
    EXPECT_EQ(labels, gridlines);
    for (std::size_t i = 1; i < boxes.size(); ++i) EXPECT_GE(boxes[i].x - boxes[i - 1].right(), 2);
}

TEST(CategoryChart, DataLabelsStopAbove200Points) {
    // One point more than the limit, all of the same value.
    std::vector<std::optional<double>> many(201, 1.0);
    Chart c = chart_of(ChartKind::ColumnClustered);
    c.data_labels = true;
    ChartPainter painter(kMeasure);
    draw_category_chart(painter, c, one_series(many), area(), false);
    // The anchor is part of the condition because the axis may write "1" as well; a data label
    // over a column stands on its bottom edge.
    for (const auto& t : shapes_of<TextShape>(painter.shapes)) EXPECT_NE(t.v_anchor == kBottom && t.text == "1", true);
}

TEST(CategoryChart, TrendlineForwardAddsBandsAndReachesTheLast) {
    std::vector<std::optional<double>> ten;
    // The points lie on y = 2x for x from 1 to 10, so the fitted line is known beforehand.
    for (int i = 1; i <= 10; ++i) ten.push_back(2.0 * i);
    PlotData plot = one_series(ten, ChartKind::Line);
    Trendline t;
    t.forward = 2;
    t.display_equation = true;
    // Red keeps the trendline apart from the blue data line, since both are polylines.
    plot.series[0].trendlines.push_back(PlotTrendline{t, rgb(0xFF0000)});
    ChartPainter painter(kMeasure);
    draw_category_chart(painter, chart_of(ChartKind::Line), plot, area(), false);
    std::vector<PolylineShape> trend;
    for (const auto& p : shapes_of<PolylineShape>(painter.shapes))
        if (p.color == rgb(0xFF0000)) trend.push_back(p);
    ASSERT_EQ(trend.size(), 1u);
    const std::vector<PolylineShape> line = [&] {
        std::vector<PolylineShape> out;
        for (const auto& p : shapes_of<PolylineShape>(painter.shapes))
            if (p.color == rgb(0x4472C4)) out.push_back(p);
        return out;
    }();
    ASSERT_EQ(line.size(), 1u);
    // Neighbouring points are one category band apart, and forward = 2 must carry the trendline
    // two such bands past the last point. The size checks before this line keep the indexing
    // within bounds.
    const float band = (line[0].points[1].x - line[0].points[0].x);
    EXPECT_NEAR(trend[0].points.back().x - line[0].points.back().x, 2 * band, 1e-2);
    const auto texts = texts_of(painter.shapes);
    // Ten points in floating point leave a residue of an intercept, shown
    // in the equation style's scientific form.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("y = 2x", 0) == 0; }),
              texts.end());
}

TEST(PieChart, SlicesKeepTheirPointIndexAndSignedLabels) {
    // Slices go by absolute value: 3 + 1 + 4 = 8, so the first takes 3/8 of a turn and the
    // negative one 1/8, while its label still reads -1. The gap gives no slice but does not shift
    // the colours, so the third sector has the colour of point 3.
    PlotData plot = one_series(vals({3, -1, kMissing, 4}), ChartKind::Pie);
    plot.point_colors = {rgb(0x000001), rgb(0x000002), rgb(0x000003), rgb(0x000004)};
    Chart c = chart_of(ChartKind::Pie);
    c.data_labels = true;
    ChartPainter painter(kMeasure);
    draw_pie_chart(painter, c, plot, area(), 0, false);
    const auto sectors = shapes_of<SectorShape>(painter.shapes);
    ASSERT_EQ(sectors.size(), 3u);
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    EXPECT_NEAR(sectors[0].end, 3.0f / 8 * kTau, 1e-5);
    EXPECT_NEAR(sectors[1].end - sectors[1].start, 1.0f / 8 * kTau, 1e-5);
    EXPECT_EQ(sectors[2].fill, rgb(0x000004));
    EXPECT_EQ(sectors[0].fill, rgb(0x4472C4));  // point 0 takes the series colour
    const auto texts = texts_of(painter.shapes);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "-1"), texts.end());
}

TEST(PieChart, DoughnutRingAndLabelRadius) {
    Chart c = chart_of(ChartKind::Doughnut);
    c.data_labels = true;
    ChartPainter painter(kMeasure);
    draw_pie_chart(painter, c, one_series(vals({1, 1})), ChartRect{0, 0, 200, 200}, 0.5f, false);
    const auto s = shapes_of<SectorShape>(painter.shapes);
    ASSERT_EQ(s.size(), 2u);
    // Half of the 200 square is 100, of which the ring's outer radius keeps 92; the 0.5 passed in
    // sets the hole to 46. The label sits midway, at (92 + 46) / 2 = 69. The first of two equal
    // slices has its middle at 90 degrees, straight to the right, so x alone shows the whole
    // radius.
    EXPECT_NEAR(s[0].outer, 92, 1e-4);
    EXPECT_NEAR(s[0].inner, 46, 1e-4);
    const auto t = shapes_of<TextShape>(painter.shapes);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0].x - 100, 0.75f * 92, 1e-3);  // at 90°, on (R + r) / 2
}

TEST(BoxWhisker, QuartilesWhiskersOutliersAndMean) {
    // Quantiles count positions from 0 to n - 1: with five values, 0.25 x 4 = 1 picks the 2 and
    // 0.75 x 4 = 3 picks the 4. An empty list gives 0 and reads no element.
    EXPECT_EQ(quantile_linear({1, 2, 3, 4, 100}, 0.25), 2);
    EXPECT_EQ(quantile_linear({1, 2, 3, 4, 100}, 0.75), 4);
    EXPECT_EQ(quantile_linear({}, 0.5), 0);
    ChartPainter painter(kMeasure);
    draw_box_whisker_chart(painter, chart_of(ChartKind::BoxWhisker), one_series(vals({1, 2, 3, 4, 100})), area());
    const auto circles = shapes_of<CircleShape>(painter.shapes);
    // Circles are kept for outliers, so neither the mean nor the points within the whiskers may
    // add one.
    ASSERT_EQ(circles.size(), 1u);  // 100 is the one outlier
    EXPECT_FALSE(circles[0].fill);
}

TEST(Histogram, BinCountsAndEdges) {
    std::vector<std::optional<double>> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(i);
    ChartPainter painter(kMeasure);
    draw_histogram(painter, chart_of(ChartKind::Histogram), one_series(ten), area());
    // The values 0 to 9 in four bins give a width of 9 / 4 = 2.25. The first bin includes both its
    // ends and is written with a square bracket, while the last leaves out its lower end. The
    // edges 2.25 and 6.75 are exact ties in binary and round to the even digit, 2.2 and 6.8.
    EXPECT_EQ(bars_of(painter, rgb(0x4472C4)).size(), 4u);  // ceil(sqrt(10))
    const auto texts = texts_of(painter.shapes);
    // Bin width 2.25: ends written with the decimals of a step of 0.225.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "[0, 2.2]"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "(6.8, 9.0]"), texts.end());

    ChartPainter same(kMeasure);
    // Equal values have a range of zero, which must end in one bin with the same number at both
    // ends and not in a division by a zero width.
    draw_histogram(same, chart_of(ChartKind::Histogram), one_series(vals({7, 7, 7})), area());
    EXPECT_EQ(bars_of(same, rgb(0x4472C4)).size(), 1u);
    const auto t2 = texts_of(same.shapes);
    EXPECT_NE(std::find(t2.begin(), t2.end(), "[7.0, 7.0]"), t2.end());
}

TEST(Waterfall, RunningTotalsAndTotalBars) {
    PlotData plot = one_series(vals({10, -4, 0}));
    // The capitals check that a total is recognised by its name whatever the case. Its own value
    // of 0 is not shown; the bar stands for the running sum, 10 - 4 = 6, in the series colour
    // instead of green or red.
    plot.categories = {"Start", "Cost", "Grand TOTAL"};
    Chart c = chart_of(ChartKind::Waterfall);
    c.data_labels = true;
    ChartPainter painter(kMeasure);
    draw_waterfall(painter, c, plot, area());
    EXPECT_EQ(bars_of(painter, kIncreaseGreen).size(), 1u);
    EXPECT_EQ(bars_of(painter, kDecreaseRed).size(), 1u);
    EXPECT_EQ(bars_of(painter, rgb(0x4472C4)).size(), 1u);  // the total shows the running 6
    const auto texts = texts_of(painter.shapes);
    for (const char* t : {"10", "-4", "6"}) EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // The dashed lines are the last polylines painted, after any axis lines.
    EXPECT_EQ(shapes_of<PolylineShape>(painter.shapes).back().dashed, true);

    ChartPainter extra(kMeasure);
    // With no category named as a total, the painter adds one of its own under the name "Total".
    draw_waterfall(extra, chart_of(ChartKind::Waterfall), one_series(vals({1, 2})), area());
    const auto t2 = texts_of(extra.shapes);
    EXPECT_NE(std::find(t2.begin(), t2.end(), "Total"), t2.end());
}

TEST(Treemap, FirstRowIsAColumnOfTheTwoLargest) {
    // An empty row counts as infinitely bad, so the first tile put into it is always an
    // improvement.
    EXPECT_TRUE(std::isinf(worst_aspect_ratio({}, 10)));
    ChartPainter painter(kMeasure);
    draw_treemap_chart(painter, chart_of(ChartKind::Treemap), one_series(vals({6, 6, 4, 3, 2, 2, 1})),
                       ChartRect{0, 0, 600, 400});
    const auto tiles = shapes_of<RectShape>(painter.shapes);
    ASSERT_EQ(tiles.size(), 7u);
    EXPECT_EQ(tiles[0].x, 0);
    EXPECT_EQ(tiles[1].x, 0);
    // The values add up to 24, and the first two hold 12 of them: 120000 of the 240000 area, 300
    // wide and 200 high each, a ratio of 1.5. Taking in the 4 as well would make the column 400
    // wide and that tile 100 high, a ratio of 4, so the row closes after two.
    EXPECT_NEAR(tiles[0].w, 600.0 * 400 * 12 / 24 / 400, 1e-3);  // half the area in a 400-high column
    EXPECT_NEAR(tiles[1].y, 200, 1e-3);
}

TEST(Radar, RingsArePolygonsFromThreeCategoriesAndSpokesThin) {
    Chart c = chart_of(ChartKind::Radar);
    c.gridlines = true;
    ChartPainter two(kMeasure);
    draw_radar_chart(two, c, one_series(vals({1, 2})), area());
    // Two categories cannot span a polygon, so the ring is a circle of 48 segments with its first
    // point repeated at the end. Rings come first in the list, which front() relies on.
    EXPECT_EQ(shapes_of<PolylineShape>(two.shapes).front().points.size(), 49u);
    std::vector<std::optional<double>> many(3000, 1.0);
    ChartPainter big(kMeasure);
    draw_radar_chart(big, c, one_series(many), area());
    std::size_t spokes = 0;
    // A spoke is a polyline of exactly two points; rings and the series outline have more.
    for (const auto& p : shapes_of<PolylineShape>(big.shapes)) spokes += p.points.size() == 2;
    // The 3000 points are cut to 1000 categories. Spokes at 0, 14, 28 and so on up to 994 make 72.
    EXPECT_EQ(spokes, 72u);  // every 14th of 1000
}

TEST(Stock, CandlesAreHollowWhenCloseIsNotBelowOpen) {
    // The four series are open, high, low and close by position, so their order matters. The first
    // candle opens at 10 and closes at 12, which leaves it white; the second opens at 12 and
    // closes at 10 and is filled grey.
    PlotData plot = one_series(vals({10, 12}));
    plot.series.push_back(plot_series("H", vals({15, 16}), 1));
    plot.series.push_back(plot_series("L", vals({8, 9}), 2));
    plot.series.push_back(plot_series("C", vals({12, 10}), 3));
    ChartPainter painter(kMeasure);
    draw_stock_chart(painter, chart_of(ChartKind::Stock), plot, area());
    const auto bodies = shapes_of<RectShape>(painter.shapes);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].fill, kWhite);
    EXPECT_EQ(bodies[1].fill, kStockGrey);
}

TEST(Scatter, BubblesWithoutSizesTakeTheLargestRadius) {
    // No sizes are given, so the values 1 to 3 must not leak into the radii: the first and last
    // bubble come out equal.
    PlotData plot = one_series(vals({1, 2, 3}), ChartKind::Bubble);
    ChartPainter painter(kMeasure);
    draw_scatter_chart(painter, chart_of(ChartKind::Bubble), plot, area());
    const auto bubbles = shapes_of<CircleShape>(painter.shapes);
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_EQ(bubbles[0].radius, bubbles[2].radius);
    // The series colour is opaque, but bubbles are painted at about three quarters of full alpha,
    // so overlapping ones stay visible.
    EXPECT_EQ(alpha_of(*bubbles[0].fill), 192);
}

}  // namespace
}  // namespace kg::sheet::chart
