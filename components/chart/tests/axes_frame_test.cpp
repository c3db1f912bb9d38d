// The axes frame: room for labels, label thinning and the axis line.
#include <gtest/gtest.h>

#include "base/utf8.h"
#include "components/chart/chart_kinds.h"
#include "components/chart/tests/chart_test_support.h"

namespace kg::sheet::chart {
namespace {

// Five points a character whatever the size.
class FivePerChar final : public ChartTextMeasure {
public:
    float text_width(std::string_view text, const ChartTextFont&) const override {
        return 5.0f * static_cast<float>(kg::count_scalars(text));
    }
};

ValueScale unit_scale() { return ValueScale{AxisRange{0, 1, 0.2}, chart_number_format("General")}; }

TEST(AxesFrame, ManyCategoriesAreThinnedToEveryStepth) {
    const FivePerChar measure;
    ChartPainter painter(measure);
    XAxis x;
    for (int k = 0; k < 500; ++k) x.categories.push_back("abcdef");  // 30 wide
    // Widest value label "0.2" is 15: left reserve 21, right 4, plot 400 wide.
    const ChartRect plot = draw_axes_frame(painter, ChartRect{0, 0, 425, 300}, x, unit_scale(), std::nullopt, false, false);
    EXPECT_FLOAT_EQ(plot.width, 400);
    // Band 0.8: step ceil((30 + 6) / 0.8) = 45, labels 0, 45, ... 495.
    std::size_t drawn = 0;
    for (const auto& t : shapes_of<TextShape>(painter.shapes)) drawn += t.text == "abcdef";
    EXPECT_EQ(drawn, 12u);
}

TEST(AxesFrame, WideValueLabelsTakeAtMostFourTenthsAndOverhang) {
    const FivePerChar measure;
    ChartPainter painter(measure);
    const ValueScale scale{AxisRange{0, 1e11, 2e10}, chart_number_format("General")};  // 12-character labels
    const ChartRect plot = draw_axes_frame(painter, ChartRect{10, 0, 100, 200}, XAxis{{"a"}, std::nullopt}, scale,
                                           std::nullopt, false, true);
    EXPECT_FLOAT_EQ(plot.x, 10 + 40);
    const auto texts = shapes_of<TextShape>(painter.shapes);
    ASSERT_FALSE(texts.empty());
    EXPECT_FLOAT_EQ(texts.front().x, plot.x - 4);
    EXPECT_EQ(texts.front().h_anchor, kRight);
}

TEST(AxesFrame, AxisLineSitsAtZeroOrAtTheMin) {
    const HalfEmMeasure measure;
    for (const auto& [range, at_fraction] : std::vector<std::pair<AxisRange, float>>{{{50, 62, 2}, 0}, {{-10, 30, 10}, 0.25f}}) {
        ChartPainter painter(measure);
        const ChartRect plot = draw_axes_frame(painter, ChartRect{0, 0, 300, 200}, XAxis{{"a", "b"}, std::nullopt},
                                               ValueScale{range, chart_number_format("General")}, std::nullopt, false,
                                               false);
        const auto lines = shapes_of<PolylineShape>(painter.shapes);
        ASSERT_EQ(lines.size(), 1u);  // no gridlines asked for
        EXPECT_EQ(lines[0].color, kAxisGrey);
        EXPECT_NEAR(lines[0].points[0].y, plot.bottom() - at_fraction * plot.height, 1e-3);
    }
}

TEST(AxesFrame, SecondaryLabelsSitRightOfThePlot) {
    const FivePerChar measure;
    ChartPainter painter(measure);
    const ValueScale secondary{AxisRange{0, 50, 10}, chart_number_format("General")};
    const ChartRect plot = draw_axes_frame(painter, ChartRect{0, 0, 300, 200}, XAxis{{"a"}, std::nullopt}, unit_scale(),
                                           secondary, false, false);
    EXPECT_FLOAT_EQ(plot.right(), 300 - (10 + 6));  // widest secondary label "50"
    std::size_t right = 0;
    for (const auto& t : shapes_of<TextShape>(painter.shapes))
        if (t.h_anchor == kLeft && t.x == plot.right() + 4) ++right;
    EXPECT_EQ(right, 6u);
}

TEST(AxesFrame, TooSmallAreaPaintsNothing) {
    const HalfEmMeasure measure;
    ChartPainter painter(measure);
    const ChartRect plot = draw_axes_frame(painter, ChartRect{0, 0, 300, 20}, XAxis{{"a"}, std::nullopt}, unit_scale(),
                                           std::nullopt, false, true);
    EXPECT_FALSE(usable(plot));
    EXPECT_TRUE(painter.shapes.empty());
}

}  // namespace
}  // namespace kg::sheet::chart
