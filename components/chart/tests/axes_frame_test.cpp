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

// The frame on copies of its scales (fixed ones here stay as they are).
ChartRect frame(ChartPainter& painter, const ChartRect& area, XAxis x, ValueScale primary,
                std::optional<ValueScale> secondary, bool horizontal, bool gridlines) {
    return draw_axes_frame(painter, area, x, primary, secondary ? &*secondary : nullptr, horizontal, gridlines);
}

TEST(AxesFrame, ManyCategoriesAreThinnedToEveryStepth) {
    const FivePerChar measure;
    ChartPainter painter(measure);
    XAxis x;
    for (int k = 0; k < 500; ++k) x.categories.push_back("abcdef");  // 30 wide
    // Widest value label "0.2" is 15: left reserve 21, right 4, plot 400 wide.
    const ChartRect plot = frame(painter, ChartRect{0, 0, 425, 300}, x, unit_scale(), std::nullopt, false, false);
    EXPECT_FLOAT_EQ(plot.width, 400);
    // Band 0.8: step ceil((30 + 6) / 0.8) = 45, labels 0, 45, ... 495.
    std::size_t drawn = 0;
    for (const auto& t : shapes_of<TextShape>(painter.shapes)) drawn += t.text == "abcdef";
    EXPECT_EQ(drawn, 12u);
}

// Eight categories under a plot 400 wide: bands of 50.
XAxis regions(std::string first) {
    return XAxis{{std::move(first), "East", "South", "West", "Central", "Pacific", "Mountain", "Gulf"}, std::nullopt};
}

TEST(AxesFrame, ALongCategoryLabelWrapsAtSpacesInsteadOfThinningTheOthers) {
    const FivePerChar measure;
    ChartPainter painter(measure);
    // "North Atlantic Division" is 115 wide; one line a label would thin
    // the labels to every third. Its words (40 at most) fit their slot of 44.
    const ChartRect plot = frame(painter, ChartRect{0, 0, 425, 300}, regions("North Atlantic Division"),
                                           unit_scale(), std::nullopt, false, false);
    EXPECT_FLOAT_EQ(plot.width, 400);
    EXPECT_FLOAT_EQ(plot.height, 300 - 18.9f - 4 - 2 * 10.8f);  // two lines more below the plot
    std::vector<TextShape> below;
    for (const auto& t : shapes_of<TextShape>(painter.shapes))
        if (t.y > plot.bottom()) below.push_back(t);
    std::vector<std::string> texts;
    for (const auto& t : below) texts.push_back(t.text);
    ASSERT_EQ(texts, (std::vector<std::string>{"North", "Atlantic", "Division", "East", "South", "West", "Central",
                                               "Pacific", "Mountain", "Gulf"}));
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_FLOAT_EQ(below[j].x, plot.x + 25);
        EXPECT_FLOAT_EQ(below[j].y, plot.bottom() + 3 + 10.8f * static_cast<float>(j));
    }
    EXPECT_FLOAT_EQ(below[3].y, plot.bottom() + 3);
}

TEST(AxesFrame, CategoryLabelsThatStillCollideAreThinnedWithTheirWordsWhole) {
    const FivePerChar measure;
    const struct {
        const char* first;
        float height;
        std::vector<std::string> shown;
    } cases[] = {
        // One word of 105 collides with "East" beside it, not with "South"
        // two slots on: every second label, the word whole.
        {"Incomprehensibilities", 300, {"Incomprehensibilities", "South", "Central", "Mountain"}},
        // Room for two lines only: the second ends the label with "…".
        {"North Atlantic Division Office", 100, {"North", "Atlanti\u2026", "East", "South", "West", "Central",
                                                 "Pacific", "Mountain", "Gulf"}},
        // No room for a second line: thinned as one-line labels, cut to
        // their slot of three bands.
        {"North Atlantic Division", 60, {"North Atlantic Division", "West", "Mountain"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ChartPainter painter(measure);
        const ChartRect plot = frame(painter, ChartRect{0, 0, 425, c.height}, regions(c.first), unit_scale(),
                                               std::nullopt, false, false);
        std::vector<std::string> shown;
        for (const auto& t : shapes_of<TextShape>(painter.shapes))
            if (t.y > plot.bottom()) shown.push_back(t.text);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(AxesFrame, CategoriesAtTheLeftTakeUpToHalfTheWidthThenWrapIntoTheirBand) {
    const FivePerChar measure;
    ChartPainter painter(measure);
    // The column takes at most 100 of the 200: "Western Europe" (70) shows
    // whole (a column of 0.35 wrapped it); "North Atlantic Division" (115)
    // wraps into its band's lines, centred on the band; a word too long for
    // the column is still cut.
    const XAxis x{{"North Atlantic Division", "Western Europe", "Extraordinarilylongword"}, std::nullopt};
    const ChartRect plot = frame(painter, ChartRect{0, 0, 200, 300}, x, unit_scale(), std::nullopt, true, false);
    EXPECT_FLOAT_EQ(plot.x, 100);
    std::vector<TextShape> left;
    for (const auto& t : shapes_of<TextShape>(painter.shapes))
        if (t.x == plot.x - 4) left.push_back(t);
    std::vector<std::string> texts;
    for (const auto& t : left) texts.push_back(t.text);
    ASSERT_EQ(texts,
              (std::vector<std::string>{"North Atlantic", "Division", "Western Europe", "Extraordinarilylo\u2026"}));
    const float band = plot.height / 3;
    EXPECT_FLOAT_EQ(left[0].y, plot.bottom() - 0.5f * band - 5.4f);
    EXPECT_FLOAT_EQ(left[1].y, plot.bottom() - 0.5f * band + 5.4f);
    EXPECT_FLOAT_EQ(left[2].y, plot.bottom() - 1.5f * band);
}

TEST(AxesFrame, HorizontalValueLabelsFitWithTheStepTheyEndUpWith) {
    // 0 to 0.33 on a plot (of the area less 11 at the left and half the last
    // label at the right). Labels of the first range ("0.05", 26 with the
    // gap) take 0.2 in 100; the labels of 0.2 ("0.2", 21) leave room for 0.1,
    // picked in a second pass. In 185 the seven intervals of 0.05 fit, and
    // every tick keeps its label (neighbours are an interval apart, not a
    // tick's share: every other one went unlabelled).
    const FivePerChar measure;
    const struct {
        float width;
        std::vector<std::string> labels;
    } cases[] = {
        {123, {"0", "0.1", "0.2", "0.3", "0.4"}},
        {208, {"0", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30", "0.35"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ChartPainter painter(measure);
        const ChartRect plot = frame(painter, ChartRect{0, 0, c.width, 200}, XAxis{{"a"}, std::nullopt},
                                     auto_value_scale(0, 0.33, true, chart_number_format("General")), std::nullopt,
                                     true, true);
        std::vector<std::string> labels;
        for (const auto& t : shapes_of<TextShape>(painter.shapes))
            if (t.y > plot.bottom()) labels.push_back(t.text);
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(AxesFrame, WideValueLabelsTakeAtMostFourTenthsAndOverhang) {
    const FivePerChar measure;
    ChartPainter painter(measure);
    const ValueScale scale{AxisRange{0, 1e11, 2e10}, chart_number_format("General")};  // 12-character labels
    const ChartRect plot = frame(painter, ChartRect{10, 0, 100, 200}, XAxis{{"a"}, std::nullopt}, scale,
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
        const ChartRect plot = frame(painter, ChartRect{0, 0, 300, 200}, XAxis{{"a", "b"}, std::nullopt},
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
    const ChartRect plot = frame(painter, ChartRect{0, 0, 300, 200}, XAxis{{"a"}, std::nullopt}, unit_scale(),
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
    const ChartRect plot = frame(painter, ChartRect{0, 0, 300, 20}, XAxis{{"a"}, std::nullopt}, unit_scale(),
                                           std::nullopt, false, true);
    EXPECT_FALSE(usable(plot));
    EXPECT_TRUE(painter.shapes.empty());
}

}  // namespace
}  // namespace kg::sheet::chart
