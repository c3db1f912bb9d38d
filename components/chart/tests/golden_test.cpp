// One golden picture per chart kind and one of texts in kept fonts: plot
// data drawn, converted into the toolkit's paint list and painted with the
// installed fonts, compared with tests/data/golden/<name>.png up to
// anti-aliasing.
// KG_GOLDEN_UPDATE=1 writes the pictures anew (look at them first).
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/file_replace.h"
#include "components/chart/chart_paint.h"
#include "components/chart/draw_chart.h"
#include "components/chart/tests/chart_test_support.h"
#include "toolkit/image/image_files.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::sheet::chart {
namespace {

// Draws sample charts and holds them against stored pictures, so a change in layout, colours,
// fonts or painting shows up as a picture difference. A chart and its plot data are built for a
// kind, turned into shapes by draw_chart, painted into an image and then either written to disk or
// compared. The same font set measures the texts during layout and paints them afterwards. This
// table supplies both file names and failure traces and is indexed by the numeric value of
// ChartKind, so its order must follow the enum, with Combo last; a kind inserted without a name
// here shifts the later pictures.
constexpr const char* kKindNames[] = {
    "column_clustered", "column_stacked", "column_stacked100", "bar_clustered", "bar_stacked", "bar_stacked100",
    "line", "line_markers", "line_stacked", "pie", "doughnut", "area", "area_stacked", "scatter", "scatter_lines",
    "bubble", "radar", "histogram", "waterfall", "funnel", "treemap", "sunburst", "box_whisker", "stock", "combo"};

// The set is created on the first call and kept in a static, so both tests share one load of the
// installed fonts. A failed creation is kept as well and comes back as null, which the callers
// turn into a test failure before anything is drawn.
std::shared_ptr<toolkit::FontSet> fonts() {
    static auto set = toolkit::FontSet::create(toolkit::installed_font_families());
    return set.ok() ? *set : nullptr;
}

// Fixed data per kind: any changed number, name or colour here changes the pictures and calls for
// writing them anew. The six month names stay as categories unless a case replaces them, even
// where the values are not monthly.
PlotData sample_plot(ChartKind kind) {
    PlotData plot;
    plot.categories = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
    const ChartColor colors[] = {rgb(0x4472C4), rgb(0xED7D31), rgb(0xA5A5A5), rgb(0xFFC000)};
    plot.point_colors = {rgb(0x4472C4), rgb(0xED7D31), rgb(0xA5A5A5), rgb(0xFFC000), rgb(0x5B9BD5), rgb(0x70AD47)};
    auto add = [&](std::string name, std::vector<std::optional<double>> values, ChartKind own) {
        // The colour is picked from the number of series already present, so the first gets
        // colors[0], the second colors[1], and a fifth would start over at colors[0].
        plot.series.push_back(plot_series(std::move(name), std::move(values), colors[plot.series.size() % 4], own));
    };
    switch (kind) {
    case ChartKind::Histogram:
        add("Scores", vals({52, 61, 64, 68, 70, 71, 73, 75, 75, 78, 80, 81, 84, 88, 90, 95}), kind);
        break;
    case ChartKind::Waterfall:
        // The running sum goes 100, 140, 85, 73, 81, so there are rises and falls, and the Total
        // entry itself adds 0.
        plot.categories = {"Start", "Sales", "Costs", "Tax", "Other", "Total"};
        add("Profit", vals({100, 40, -55, -12, 8, 0}), kind);
        break;
    case ChartKind::Stock:
        // Four series in the order open, high, low, close. In each month the low is the smallest
        // and the high the largest of the four, and both directions occur: Jan closes above its
        // opening (20 to 22), Feb below it (22 to 21).
        add("Open", vals({20, 22, 21, 25, 24, 26}), kind);
        add("High", vals({24, 25, 23, 27, 27, 29}), kind);
        add("Low", vals({18, 20, 19, 22, 21, 24}), kind);
        add("Close", vals({22, 21, 22.5, 24, 26, 28}), kind);
        break;
    case ChartKind::BoxWhisker:
        // The series have different lengths (8, 7 and 7), and the 25 lies far above the other
        // values of North, an outlier by the usual rule of 1.5 interquartile ranges.
        add("North", vals({3, 5, 6, 7, 8, 9, 11, 25}), kind);
        add("South", vals({4, 4.5, 5, 6, 6.5, 7, 8}), kind);
        add("East", vals({1, 2, 6, 7, 9, 10, 12}), kind);
        break;
    case ChartKind::Scatter:
    case ChartKind::ScatterLines:
    case ChartKind::Bubble: {
        add("Trial A", vals({2.1, 3.9, 6.2, 7.8, 10.1, 12.2}), kind);
        add("Trial B", vals({1, 2.5, 2.9, 5.5, 6.1, 8.8}), kind);
        // Runs after both add calls because it only reaches series that already exist. Each series
        // gets six x values, one for each of its y values.
        for (auto& s : plot.series) s.x_values = vals({1, 2, 3, 4, 5, 6});
        plot.series[0].bubble_sizes = vals({4, 9, 2, 6, 1, 5});
        plot.series[1].bubble_sizes = vals({3, 1, 7, 2, 8, 4});
        Trendline t;
        // With both texts on, the picture also covers the equation and the R² of the fit, not just
        // the curve.
        t.display_equation = true;
        t.display_r_squared = true;
        plot.series[0].trendlines.push_back(PlotTrendline{t, rgb(0x203864)});
        break;
    }
    case ChartKind::Pie:
    case ChartKind::Doughnut:
    case ChartKind::Sunburst:
    case ChartKind::Funnel:
    case ChartKind::Treemap:
        // The shares add up to 100, so each value is also its percentage of the whole.
        add("Share", vals({38, 24, 16, 11, 7, 4}), kind);
        break;
    case ChartKind::Combo:
        // The series carry kinds of their own instead of Combo, so columns and a line meet in one
        // plot. The second goes to the secondary axis.
        add("Units", vals({12, 15, 11, 18, 21, 19}), ChartKind::ColumnClustered);
        add("Margin", vals({30, 28, 35, 33, 38, 41}), ChartKind::Line);
        plot.series[1].secondary = true;
        break;
    default:
        add("North", vals({12, 15, 11, 18, 21, 19}), kind);
        add("South", vals({8, 9, 14, 10, 12, 16}), kind);
        add("West", vals({5, 7, 6, 9, 8, 11}), kind);
        // Only these two of the kinds handled here get a trendline, dashed and carried one unit
        // past the last point.
        if (kind == ChartKind::Line || kind == ChartKind::ColumnClustered) {
            Trendline t;
            t.forward = 1;
            t.dash = LineDash::Dash;
            plot.series[0].trendlines.push_back(PlotTrendline{t, rgb(0x203864)});
        }
    }
    return plot;
}

Chart sample_chart(ChartKind kind) {
    Chart chart;
    chart.kind = kind;
    chart.title = "Chart";
    // The conditional binds more loosely than the ||, so pie and doughnut get the legend on the
    // right and the other kinds get it at the bottom.
    chart.legend = kind == ChartKind::Pie || kind == ChartKind::Doughnut ? LegendPosition::Right : LegendPosition::Bottom;
    chart.data_labels = kind == ChartKind::Pie || kind == ChartKind::Doughnut || kind == ChartKind::ColumnStacked ||
                        kind == ChartKind::Funnel || kind == ChartKind::Treemap || kind == ChartKind::Waterfall;
    // KeptFontsMatchTheirPicture relies on ColumnClustered having axis titles, since it gives
    // fonts to both of them.
    if (kind == ChartKind::Scatter || kind == ChartKind::ColumnClustered) {
        chart.x_title = "Month";
        chart.y_title = "Units";
    }
    return chart;
}

TEST(ChartGolden, EveryKindMatchesItsPicture) {
    auto set = fonts();
    ASSERT_TRUE(set);
    const FontSetMeasure measure(set);
    // Only the presence of the variable counts: KG_GOLDEN_UPDATE=0 also rewrites the pictures. In
    // that mode nothing is compared.
    const bool update = std::getenv("KG_GOLDEN_UPDATE") != nullptr;
    // The walk ends at Combo, so a kind placed after it in the enum would be left out.
    for (int k = 0; k <= static_cast<int>(ChartKind::Combo); ++k) {
        const ChartKind kind = static_cast<ChartKind>(k);
        SCOPED_TRACE(kKindNames[k]);
        const auto shapes = draw_chart(sample_chart(kind), sample_plot(kind), 360, 240, measure);
        auto image = render_chart_image(shapes, 360, 240, 1.0, set);
        // The ASSERT lines end the whole test at the first kind they fail for, while the EXPECT on
        // the comparison lets the remaining kinds run and report too.
        ASSERT_TRUE(image.ok());
        const std::string path = std::string(KG_TEST_DATA_DIR) + "/golden/" + kKindNames[k] + ".png";
        if (update) {
            auto png = toolkit::write_png(*image);
            ASSERT_TRUE(png.ok());
            ASSERT_TRUE(kg::replace_file(path, *png).ok());
            continue;
        }
        const toolkit::Image golden = toolkit::read_golden(path);
        // Checked ahead of the comparison so that an absent file is reported by its path instead
        // of as a picture difference.
        ASSERT_GT(golden.width, 0) << "missing golden picture " << path;
        EXPECT_EQ(toolkit::mismatch(*image, golden), "");
    }
}

// Columns whose texts keep fonts: a 20-point bold red serif title, italic
// blue axis titles, 11-point bold category labels, 8-point monospace values,
// a 12-point legend and green data labels, painted in the set's families
// of those names.
TEST(ChartGolden, KeptFontsMatchTheirPicture) {
    auto set = fonts();
    ASSERT_TRUE(set);
    const FontSetMeasure measure(set);
    Chart chart = sample_chart(ChartKind::ColumnClustered);
    chart.data_labels = true;
    PlotData plot = sample_plot(ChartKind::ColumnClustered);
    // Drops the third series, West. The first keeps the dashed trendline that sample_plot gave it.
    plot.series.resize(2);
    // Fonts are stored by the numeric value of ChartText. The fields of a font are face, size,
    // bold, italic and colour, and nullopt leaves that property to the drawing's own choice.
    const auto keep = [&](ChartText which, KeptTextFont font) { plot.text_fonts[static_cast<std::size_t>(which)] = font; };
    keep(ChartText::Title, {"Liberation Serif", 20.0f, true, std::nullopt, rgb(0xC00000)});
    keep(ChartText::XTitle, {std::nullopt, std::nullopt, std::nullopt, true, rgb(0x0070C0)});
    keep(ChartText::YTitle, {std::nullopt, std::nullopt, std::nullopt, true, rgb(0x0070C0)});
    keep(ChartText::XAxis, {std::nullopt, 11.0f, true, std::nullopt, std::nullopt});
    keep(ChartText::YAxis, {"Liberation Mono", 8.0f, std::nullopt, std::nullopt, std::nullopt});
    keep(ChartText::Legend, {std::nullopt, 12.0f, std::nullopt, std::nullopt, rgb(0x262626)});
    keep(ChartText::DataLabels, {std::nullopt, 7.0f, true, std::nullopt, rgb(0x00804A)});
    const auto shapes = draw_chart(chart, plot, 360, 240, measure);
    auto image = render_chart_image(shapes, 360, 240, 1.0, set);
    ASSERT_TRUE(image.ok());
    const std::string path = std::string(KG_TEST_DATA_DIR) + "/golden/column_kept_fonts.png";
    if (std::getenv("KG_GOLDEN_UPDATE") != nullptr) {
        auto png = toolkit::write_png(*image);
        ASSERT_TRUE(png.ok());
        ASSERT_TRUE(kg::replace_file(path, *png).ok());
        return;
    }
    const toolkit::Image golden = toolkit::read_golden(path);
    ASSERT_GT(golden.width, 0) << "missing golden picture " << path;
    EXPECT_EQ(toolkit::mismatch(*image, golden), "");
}

}  // namespace
}  // namespace kg::sheet::chart
