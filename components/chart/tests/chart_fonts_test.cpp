// The fonts a chart keeps for its texts: each text drawn in its own, the
// rest in the drawing's defaults, and room laid out for a kept size.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/chart/chart_kinds.h"
#include "components/chart/draw_chart.h"
#include "components/chart/tests/chart_test_support.h"

// A namespace of its own: the test files build together.
namespace kg::sheet::chart::kept_fonts_test {
namespace {

const HalfEmMeasure kMeasure;
constexpr float kWidth = 400, kHeight = 300;

// Columns with every text: title, axis titles, category and value labels,
// a legend below and data labels.
Chart chart_with_texts(ChartKind kind = ChartKind::ColumnClustered) {
    Chart c;
    c.kind = kind;
    c.title = "Sales";
    c.x_title = "Quarter";
    c.y_title = "Units";
    c.legend = LegendPosition::Bottom;
    c.data_labels = true;
    c.gridlines = true;
    return c;
}

PlotData north(ChartKind kind = ChartKind::ColumnClustered) {
    PlotData plot;
    plot.categories = {"Q1", "Q2"};
    plot.series.push_back(plot_series("North", vals({1.37, 3.25}), rgb(0x4472C4), kind));
    return plot;
}

KeptTextFont kept(std::optional<std::string> face, std::optional<float> size, std::optional<bool> bold,
                  std::optional<bool> italic, std::optional<ChartColor> color) {
    return KeptTextFont{std::move(face), size, bold, italic, color};
}

void keep(PlotData& plot, ChartText which, KeptTextFont font) { plot.text_fonts[static_cast<std::size_t>(which)] = std::move(font); }

std::optional<TextShape> text_named(const std::vector<ChartShape>& shapes, const std::string& text) {
    for (const TextShape& t : shapes_of<TextShape>(shapes))
        if (t.text == text) return t;
    return std::nullopt;
}

TEST(ChartFonts, EachTextTakesItsKeptFontAndTheRestTheDefaults) {
    const ChartColor grey = kTextGrey;
    struct Row {
        const char* text;
        ChartText which;
        KeptTextFont kept;
        ChartTextFont drawn, by_default;
    };
    const Row rows[] = {
        {"Sales", ChartText::Title, kept("Georgia", 20, true, std::nullopt, rgb(0xC00000)),
         {"Georgia", 20, true, false, rgb(0xC00000)}, {"", 14, false, false, grey}},  // 0.12 x 300 held to 14
        {"Quarter", ChartText::XTitle, kept(std::nullopt, 12, std::nullopt, true, std::nullopt),
         {"", 12, false, true, grey}, {"", 10, false, false, grey}},
        {"Units", ChartText::YTitle, kept(std::nullopt, std::nullopt, std::nullopt, std::nullopt, rgb(0x0070C0)),
         {"", 10, false, false, rgb(0x0070C0)}, {"", 10, false, false, grey}},
        {"Q1", ChartText::XAxis, kept(std::nullopt, 11, true, std::nullopt, rgb(0x00B050)),
         {"", 11, true, false, rgb(0x00B050)}, {"", 9, false, false, grey}},
        {"0", ChartText::YAxis, kept("Courier New", 8, std::nullopt, std::nullopt, std::nullopt),
         {"Courier New", 8, false, false, grey}, {"", 9, false, false, grey}},
        {"North", ChartText::Legend, kept(std::nullopt, 12, true, std::nullopt, rgb(0x7030A0)),
         {"", 12, true, false, rgb(0x7030A0)}, {"", 9, false, false, grey}},
        {"1.37", ChartText::DataLabels, kept(std::nullopt, 10, false, true, rgb(0xFF0000)),
         {"", 10, false, true, rgb(0xFF0000)}, {"", 9, false, false, grey}},
    };
    PlotData plot = north();
    for (const Row& row : rows) keep(plot, row.which, row.kept);
    const auto styled = draw_chart(chart_with_texts(), plot, kWidth, kHeight, kMeasure);
    const auto plain = draw_chart(chart_with_texts(), north(), kWidth, kHeight, kMeasure);
    for (const Row& row : rows) {
        const auto drawn = text_named(styled, row.text), by_default = text_named(plain, row.text);
        ASSERT_TRUE(drawn && by_default) << row.text;
        EXPECT_EQ(drawn->font, row.drawn) << row.text;
        EXPECT_EQ(by_default->font, row.by_default) << row.text;
    }
}

// A label on a fill reads in the colour that contrasts with it, unless the
// chart keeps a colour for its data labels.
TEST(ChartFonts, KeptLabelColourWinsOverTheContrastColourOnFills) {
    const ChartColor dark = rgb(0x1F3864);
    for (const ChartKind kind : {ChartKind::ColumnStacked, ChartKind::Pie}) {
        Chart c = chart_with_texts(kind);
        c.legend = LegendPosition::None;
        PlotData plot = north(kind);
        plot.series[0].color = dark;
        const auto plain = text_named(draw_chart(c, plot, kWidth, kHeight, kMeasure), "1.37");
        keep(plot, ChartText::DataLabels, kept(std::nullopt, std::nullopt, std::nullopt, std::nullopt, rgb(0xFFFF00)));
        const auto styled = text_named(draw_chart(c, plot, kWidth, kHeight, kMeasure), "1.37");
        ASSERT_TRUE(plain && styled) << static_cast<int>(kind);
        EXPECT_EQ(plain->font.color, contrast_text_color(dark)) << static_cast<int>(kind);
        EXPECT_EQ(styled->font.color, rgb(0xFFFF00)) << static_cast<int>(kind);
    }
}

// The plot as the axes frame draws it: the zero line at its bottom from its
// left to its right edge, the top gridline at its top.
struct PlotEdges {
    float left = 0, right = 0, top = 1e9f, bottom = 0;
};
PlotEdges plot_edges(const std::vector<ChartShape>& shapes) {
    PlotEdges e;
    for (const PolylineShape& p : shapes_of<PolylineShape>(shapes)) {
        if (p.points.size() != 2 || p.points[0].y != p.points[1].y) continue;
        if (p.color == kAxisGrey) e = {p.points[0].x, p.points[1].x, e.top, p.points[0].y};
        if (p.color == kBorderGrey) e.top = std::min(e.top, p.points[0].y);
    }
    return e;
}

TEST(ChartFonts, LargerKeptSizesLeaveRoomAroundThePlot) {
    // Twice each default size: the room a text takes grows by what it took
    // at its default size.
    struct Row {
        ChartText which;
        float size;
        float PlotEdges::*edge;
        float moved;
    };
    const Row rows[] = {
        {ChartText::Title, 28, &PlotEdges::top, 1.3f * 14},       // a line of 1.3 x the size
        {ChartText::XTitle, 20, &PlotEdges::bottom, -16},         // 1.6 x the size
        {ChartText::YTitle, 20, &PlotEdges::left, 16},
        {ChartText::XAxis, 18, &PlotEdges::bottom, -18.9f},       // 2.1 x the size
        {ChartText::YAxis, 18, &PlotEdges::top, 6.3f},            // half a label above the top tick
        {ChartText::Legend, 18, &PlotEdges::bottom, -14.4f},      // one row of 1.6 x the size
    };
    const PlotEdges plain = plot_edges(draw_chart(chart_with_texts(), north(), kWidth, kHeight, kMeasure));
    ASSERT_GT(plain.bottom, plain.top);
    for (const Row& row : rows) {
        PlotData plot = north();
        keep(plot, row.which, kept(std::nullopt, row.size, std::nullopt, std::nullopt, std::nullopt));
        const PlotEdges grown = plot_edges(draw_chart(chart_with_texts(), plot, kWidth, kHeight, kMeasure));
        EXPECT_NEAR(grown.*row.edge - plain.*row.edge, row.moved, 1e-3) << static_cast<int>(row.which);
    }
}

}  // namespace
}  // namespace kg::sheet::chart::kept_fonts_test
