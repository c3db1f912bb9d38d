// Placing direct labels on laid-out charts: series ends, the label column,
// spreading, the reserved and the needed room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/direct_labels/direct_label_elements.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_placement.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_text.h"
#include "src-pptx-com-addin/engine/direct_labels/series_ends.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {
namespace {

Json placement_doc(std::string_view type, Json rows, Json options = Json::object()) {
    Json doc = {{"chartType", type},
                {"canvas", {{"width", 800}, {"height", 450}}},
                {"seriesData", std::move(rows)},
                {"directLabels", {{"visible", true}}}};
    doc.merge_patch(options);
    return doc;
}

ChartLayout placement_layout(const Json& doc) {
    std::optional<ChartLayout> layout = layout_with_estimates(doc);
    EXPECT_TRUE(layout) << doc.dump();
    return layout ? std::move(*layout) : ChartLayout{};
}

const Json kFiveCategoryLines = Json::array({Json::array({"", "a", "b", "c", "d", "e"}),
                                             Json::array({"Full", 1, 2, 3, 4, 5}),
                                             Json::array({"Short", 2, 3, 4, nullptr, nullptr})});

TEST(DirectLabelPlacement, ALineThatStopsEarlyIsLabelledBesideItsEnd) {
    const ChartLayout layout = placement_layout(placement_doc("line", kFiveCategoryLines));
    const std::vector<PlacedDirectLabel> placed = place_direct_labels(layout, layout_text_metrics(layout));
    ASSERT_EQ(placed.size(), 2u);
    // The column labels come first, then those beside their ends.
    EXPECT_EQ(placed[0].label.series, 0u);
    EXPECT_FALSE(placed[0].beside);
    const PlacedDirectLabel& early = placed[1];
    EXPECT_EQ(early.label.series, 1u);
    EXPECT_TRUE(early.beside);
    EXPECT_FALSE(early.leader);
    EXPECT_DOUBLE_EQ(early.position_x - early.anchor_x, 6);
    EXPECT_DOUBLE_EQ(early.position_y, early.anchor_y);
    // The end of "Short" is its third point, in the middle of the plot.
    const Rect plot = layout.plot_frame();
    EXPECT_NEAR(early.anchor_x, plot.x + plot.width / 2, 1e-9);

    const std::vector<DrawElement> elements = direct_label_elements(layout, layout_text_metrics(layout));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[1].id, "directLabel-1");
    EXPECT_EQ(elements[1].tag, "early");

    // A manual offset moves it and asks for a leader.
    const ChartLayout moved = placement_layout(placement_doc(
        "line", kFiveCategoryLines,
        {{"directLabels", {{"overrides", {{"1", {{"manualPlacement", {{"dx", 30}, {"dy", -20}}}}}}}}}}));
    const std::vector<PlacedDirectLabel> again = place_direct_labels(moved, layout_text_metrics(moved));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[1].leader);
    EXPECT_DOUBLE_EQ(again[1].position_x - again[1].home_x, 30);
    EXPECT_DOUBLE_EQ(again[1].position_y - again[1].home_y, -20);
}

TEST(DirectLabelPlacement, WithoutAValueAxisTheColumnStartsAtTheOutermostEnd) {
    const Json rows = Json::array(
        {Json::array({"", "a", "b", "c"}), Json::array({"S1", 1, 2, 3}), Json::array({"S2", 2, 2, 2})});
    const ChartLayout layout = placement_layout(placement_doc("stackedBar", rows));
    const std::vector<PlacedDirectLabel> placed = place_direct_labels(layout, layout_text_metrics(layout));
    ASSERT_EQ(placed.size(), 2u);
    double outermost = 0;
    for (const PlacedDirectLabel& p : placed) outermost = std::max(outermost, p.anchor_x);
    for (const PlacedDirectLabel& p : placed) {
        EXPECT_DOUBLE_EQ(p.position_x, outermost + 6) << p.label.series;
        EXPECT_LE(p.position_x + p.label.width, 800) << p.label.series;
    }
    // The bars end at the last category's right edge, their label at the middle of their segment.
    const Rect plot = layout.plot_frame();
    EXPECT_LT(outermost, plot.x + plot.width);
}

TEST(DirectLabelPlacement, HorizontalStackedBarsLabelAboveThePlotSixPixelsApart) {
    const Json rows = Json::array({Json::array({"", "a", "b"}), Json::array({"First series", 1, 5}),
                                   Json::array({"Second series", 1, 5}), Json::array({"Third series", 1, 5})});
    const ChartLayout layout =
        placement_layout(placement_doc("stackedBar", rows, {{"orientation", "horizontal"}, {"directLabels", {{"side", "left"}}}}));
    const std::vector<PlacedDirectLabel> placed = place_direct_labels(layout, layout_text_metrics(layout));
    ASSERT_EQ(placed.size(), 3u);
    std::vector<Rect> boxes;
    for (const PlacedDirectLabel& p : placed) {
        boxes.push_back(placed_label_box(p, Side::Top));
        EXPECT_LE(boxes.back().bottom(), layout.plot_frame().y) << p.label.series;
    }
    std::sort(boxes.begin(), boxes.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    // The three ends lie within a few pixels: the labels are pushed apart to the spacing.
    for (std::size_t i = 1; i < boxes.size(); ++i) EXPECT_NEAR(boxes[i].x - boxes[i - 1].right(), 6, 1e-9) << i;
    // A horizontal line chart takes no direct labels.
    const ChartLayout line = placement_layout(placement_doc("line", kFiveCategoryLines, {{"orientation", "horizontal"}}));
    EXPECT_TRUE(place_direct_labels(line, layout_text_metrics(line)).empty());
}

TEST(DirectLabelPlacement, ReservedRoomBesideAnAxisOrAtAnEdge) {
    const Json rows = Json::array({Json::array({"", "a"}), Json::array({"Series", 1})});
    ChartLayout layout = placement_layout(placement_doc("stackedBar", rows));
    text::TextMetrics metrics = layout_text_metrics(layout);
    const double widest = std::ceil(build_direct_labels(metrics, 200).at(0).width);
    EXPECT_FALSE(layout_direct_series_labels(metrics, Side::Left));
    layout.edit_context().layout_state.direct_label_space.reset();
    EXPECT_EQ(layout_direct_series_labels(metrics, Side::Right), (std::pair{widest + 6, 0.0}));
    layout.edit_context().layout_state.direct_label_space = 17;
    EXPECT_EQ(layout_direct_series_labels(metrics, Side::Right), (std::pair{17.0, 0.0}));

    const ChartLayout beside_axis =
        placement_layout(placement_doc("stackedBar", rows, {{"axes", {{"right", {{"visible", true}}}}}}));
    EXPECT_EQ(layout_direct_series_labels(layout_text_metrics(beside_axis), Side::Right), (std::pair{widest, 6.0}));
    const ChartLayout text_true = placement_layout(placement_doc("stackedBar", rows, {{"directLabels", {{"visible", "true"}}}}));
    EXPECT_FALSE(layout_direct_series_labels(layout_text_metrics(text_true), Side::Right));
    EXPECT_TRUE(place_direct_labels(text_true, layout_text_metrics(text_true)).empty());
}

TEST(DirectLabelPlacement, NeededRoomCapsTheFreeShareOfThePlot) {
    // Twenty categories, values only in the first: the bars end 0.0425 of the
    // way across, so 95.75 % of the plot is free; the share counts as 0.9.
    Json header = Json::array({""});
    Json values = Json::array({"Series"});
    for (int i = 0; i < 20; ++i) {
        header.push_back("c" + std::to_string(i));
        values.push_back(i == 0 ? 1 : 0);
    }
    ChartLayout layout = placement_layout(placement_doc("stackedBar", Json::array({header, values})));
    EXPECT_EQ(layout.context.layout_state.direct_label_space, 0.0);  // the free part holds the label
    layout.edit_context().layout_state.direct_label_space.reset();  // reserved: the widest label and its gap
    const text::TextMetrics metrics = layout_text_metrics(layout);
    const double g = std::ceil(build_direct_labels(metrics, 200).at(0).width);
    // (G + 6 - (1 + G + 6) x 0.9) / 0.1 = G - 3 on a plot 1 px wide.
    EXPECT_EQ(direct_labels_needed_space(metrics, layout.paddings, Rect{0, 0, 1, 100}), g - 3);
    // Wide plots need no room beyond what the free part holds.
    EXPECT_EQ(direct_labels_needed_space(metrics, layout.paddings, Rect{0, 0, 700, 100}), 0.0);
    EXPECT_FALSE(direct_labels_needed_space(metrics, layout.paddings, Rect{0, 0, 0, 100}));
}

TEST(DirectLabelPlacement, LabelsWrapLongNamesAndTakeTheirSeriesColours) {
    const Json rows = Json::array({Json::array({"", "a"}),
                                   Json::array({"A rather long series name that cannot fit in one line", 1}),
                                   Json::array({"Short\nTwo lines", 2}), Json::array({"Third", 3})});
    const ChartLayout layout = placement_layout(placement_doc(
        "stackedBar", rows,
        {{"canvas", {{"width", 400}}},
         {"legend", {{"colors", Json::array({"#112233", 5})}}},
         {"directLabels", {{"text", {{"fontWeight", "bold"}}}, {"overrides", {{"2", {{"visible", false}}}}}}}}));
    const std::vector<DirectLabel> labels = build_direct_labels(layout_text_metrics(layout), 100);
    ASSERT_EQ(labels.size(), 2u);
    const DirectLabel& wrapped = labels[0];
    EXPECT_GT(wrapped.lines.size(), 1u);
    EXPECT_LE(wrapped.lines.size(), 4u);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_DOUBLE_EQ(wrapped.height, 14.663 * static_cast<double>(wrapped.lines.size()) * 1.15);
    EXPECT_EQ(wrapped.color, "#112233");
    const DirectLabel& split = labels[1];
    EXPECT_EQ(split.lines, (std::vector<std::string>{"Short", "Two lines"}));
    EXPECT_DOUBLE_EQ(split.height, 33.7249);
    EXPECT_EQ(split.color, "#FF4500");  // legend.colors[1] is no text: the palette entry its bars take
}

TEST(DirectLabelPlacement, LabelsOfSeriesWithoutALegendColourTakeTheColourTheyAreDrawnIn) {
    // Series 2 past the legend colours: a line or area is drawn in palette
    // entry 2, Mekko columns in the neutral colour.
    const Json rows = Json::array({Json::array({"", "a", "b"}), Json::array({"S1", 1, 2}),
                                   Json::array({"S2", 2, 3}), Json::array({"S3", 3, 4})});
    const struct {
        const char* type;
        const char* expected;
    } cases[] = {{"line", "#FFD700"}, {"stackedArea", "#FFD700"}, {"stackedBar", "#FFD700"}, {"mekko", "#333333"}};
    for (const auto& c : cases) {
        const ChartLayout layout =
            placement_layout(placement_doc(c.type, rows, {{"legend", {{"colors", {"#112233", "#445566"}}}}}));
        const std::vector<DirectLabel> labels = build_direct_labels(layout_text_metrics(layout), 100);
        ASSERT_EQ(labels.size(), 3u) << c.type;
        EXPECT_EQ(labels[1].color, "#445566") << c.type;
        EXPECT_EQ(labels[2].color, c.expected) << c.type;
    }
}

TEST(DirectLabelPlacement, SeriesEndsByChartType) {
    // Stacked bars end at the right edge of their last segment, at its middle.
    const Json rows = Json::array({Json::array({"", "a", "b"}), Json::array({"S1", 1, 2}), Json::array({"S2", 3, 4})});
    const ChartLayout bars = placement_layout(placement_doc("stackedBar", rows));
    const Rect plot{0, 0, 200, 100};
    AxisScale scale;
    scale.max = 10;
    scale.step = 2;
    const auto ends = series_end_anchors(bars.context, scale, nullptr, plot, Side::Right);
    // Band b spans 100..200 with padding 0.3: the bar from 115 to 185.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.at(0), (SeriesEnd{185, 90, false}));
    EXPECT_EQ(ends.at(1), (SeriesEnd{185, 60, false}));
    const auto left = series_end_anchors(bars.context, scale, nullptr, plot, Side::Left);
    EXPECT_EQ(left.at(0), (SeriesEnd{15, 95, false}));
    // A hidden series has no end.
    const ChartLayout hidden =
        placement_layout(placement_doc("stackedBar", rows, {{"seriesVisibility", {{"overrides", {{"1", false}}}}}}));
    EXPECT_EQ(series_end_anchors(hidden.context, scale, nullptr, plot, Side::Right).count(1), 0u);
}

}  // namespace
}  // namespace kg::chart
