#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "src-pptx-com-addin/engine/blocks/layout_gaps.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/size_key/size_key_block.h"
#include "src-pptx-com-addin/engine/size_key/size_key_placement.h"
#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/tests/size_key_test_support.h"

namespace kg::chart {
namespace {

using testing::measured_chart_paddings;

using testing::bubble_context;
using testing::padding_with;
using testing::ten_pixel_metrics;
using testing::TenPixelMeasurer;

// Plot frame (100, 50, 600, 300) on the 800 x 450 canvas; the "sizeKey" part
// starts 20 px from the top, 30 from the bottom, 40 from the left and 50
// from the right canvas edge.
ChartPaddings hand_paddings() {
    ChartPaddings p;
    p.plot_left = 100;
    p.plot_top = 50;
    p.plot_width = 600;
    p.plot_height = 300;
    p.bands.top = padding_with("sizeKey", 20, 18);
    p.bands.bottom = padding_with("sizeKey", 30, 18);
    p.bands.left = padding_with("sizeKey", 40, 64);
    p.bands.right = padding_with("sizeKey", 50, 64);
    return p;
}

TEST(SizeKeyPlacement, CanvasEdgeGapAndLegendGaps) {
    const struct {
        double axis_font;
        double gap;
    } kGapRows[] = {{24, 8}, {9, 3}, {7, 2.5}, {12, 4}};
    for (const auto& row : kGapRows) {
        const ChartContext context = bubble_context(
            Json::object(), nullptr,
            {{"axes", {{"left", {{"visible", true}, {"labels", {{"fontSize", row.axis_font}}}}}}}});
        EXPECT_EQ(size_key_canvas_edge_gap(context), row.gap) << row.axis_font;
    }
    const struct {
        Json font;
        double above, gap;
    } kLegendRows[] = {{11, 2, 8}, {16.5, 3, 12}, {0, 2, 8}, {"11", 2, 8}};
    for (const auto& row : kLegendRows) {
        const ChartContext context =
            bubble_context(Json::object(), nullptr, {{"legend", {{"text", {{"fontSize", row.font}}}}}});
        EXPECT_EQ(legend_spacing_above(context), (std::pair{row.above, row.gap})) << row.font.dump();
    }
}

TEST(SizeKeyPlacement, UndockedPositions) {
    // The row key of the sizes 10, 40, 100 (values 10, 50, 100 and the
    // title "Size") is 198 x 18 px; the canvas edge gap is 4.
    const double kw = 198, kh = 18;
    const struct {
        Json key;
        double x, y;
    } kPlaceRows[] = {
        {Json::object(), 4, 20},                                      // "topLeft": edge gap, top part
        {{{"position", "topCenter"}}, 400 - kw / 2, 20},              // centred on the plot
        {{{"position", "topRight"}}, 700 - kw, 20},                   // plot's right end
        {{{"position", "bottomLeft"}}, 4, 450 - 30},                  // canvas height minus the part's distance
        {{{"position", "leftTop"}}, 40, 50},                          // left part, plot top
        {{{"position", "leftCenter"}}, 40, 200 - kh / 2},
        {{{"position", "leftBottom"}}, 40, 350 - kh},
        {{{"position", "rightCenter"}}, 800 - kw - 4, 200 - kh / 2},  // 800 - 50 kept inside
        {{{"position", "free"}, {"x", 0.5}, {"y", 0.25}}, 400, 125},
        {{{"position", "free"}, {"x", 1.2}, {"outsideChart", true}}, 820, 50},  // unclamped
        {{{"position", "middle"}, {"x", 1.2}, {"outsideChart", true}}, 800 - kw - 4, 50},  // not exactly "free"
        {{{"position", 7}}, 4, 20},  // not a text: top, "topLeft"
    };
    TenPixelMeasurer measurer;
    for (const auto& row : kPlaceRows) {
        Json key = row.key;
        key["visible"] = true;
        const ChartContext context = bubble_context(key);
        const std::optional<Rect> box = layout_size_key(ten_pixel_metrics(context, measurer), hand_paddings());
        ASSERT_TRUE(box) << row.key.dump();
        EXPECT_EQ(*box, (Rect{row.x, row.y, kw, kh})) << row.key.dump();
    }
}

TEST(SizeKeyPlacement, NoKeyNoBoxAndAKeyLargerThanTheCanvasIsDropped) {
    TenPixelMeasurer measurer;
    const ChartContext hidden = bubble_context({{"visible", false}});
    EXPECT_FALSE(layout_size_key(ten_pixel_metrics(hidden, measurer), hand_paddings()));

    // A title of 90 ten-pixel letters makes the key 900 px wide on the
    // 800 px canvas; a column of many values makes it taller than 450 px.
    const std::string title(90, 'W');
    const Json many = Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    const struct {
        Json key;
        bool kept;
    } kRows[] = {
        {{{"position", "topRight"}, {"title", title}}, false},
        {{{"position", "rightCenter"}, {"orientation", "vertical"}, {"values", many}}, false},
        {{{"position", "free"}, {"title", title}}, false},
        // On the slide outside the chart the canvas does not bound it.
        {{{"position", "free"}, {"outsideChart", true}, {"x", 0.5}, {"title", title}}, true},
    };
    for (const auto& row : kRows) {
        Json key = row.key;
        key["visible"] = true;
        const ChartContext context = bubble_context(key);
        const text::TextMetrics metrics = ten_pixel_metrics(context, measurer);
        EXPECT_EQ(layout_size_key_block(metrics).has_value(), row.kept) << key.dump();
        const std::optional<Rect> box = layout_size_key(metrics, hand_paddings());
        ASSERT_EQ(box.has_value(), row.kept) << key.dump();
        if (box) {
            EXPECT_GT(box->width, 800);
            EXPECT_EQ(box->x, 400);
        }
    }
}

TEST(SizeKeyPlacement, ANarrowCanvasKeepsNoRoomForAKeyItDropsNorDrawsIt) {
    // The default bubble chart's key at the top right is some 130 px wide:
    // a 120 px canvas cannot hold it, a 320 px one can.
    for (const double width : {120.0, 320.0}) {
        Json document = *default_document_for_type("bubble");
        document["sizeKey"] = {{"visible", true}, {"position", "topRight"}};
        document["canvas"]["width"] = width;
        std::optional<ChartModel> model = build_chart_model(document);
        ASSERT_TRUE(model);
        ChartContext context{std::move(*model), {}};
        const ChartPaddings paddings = measured_chart_paddings(context);
        text::TextMetrics metrics;
        metrics.context = &context;
        const std::optional<Rect> box = layout_size_key(metrics, paddings);
        const bool kept = width > 200;
        EXPECT_EQ(band_span(paddings.bands.top, "sizeKey") != nullptr, kept) << width;
        ASSERT_EQ(box.has_value(), kept) << width;
        if (box) {
            EXPECT_GE(box->x, 4) << width;
            EXPECT_LE(box->x + box->width, width - 4) << width;
        }
    }
}

// The bubble default document with its size key shown.
ChartContext default_bubble_with_key(Json key, Json legend = nullptr) {
    Json document = *default_document_for_type("bubble");
    document["sizeKey"] = std::move(key);
    if (!legend.is_null()) document["legend"].merge_patch(legend);
    std::optional<ChartModel> model = build_chart_model(document);
    EXPECT_TRUE(model);
    return ChartContext{model ? std::move(*model) : ChartModel{}, {}};
}

TEST(SizeKeyPlacement, TheDefaultBubbleChartsKeyTakesItsRoomInTheTopPadding) {
    ChartContext without = default_bubble_with_key(Json::object());
    const ChartPaddings plain = measured_chart_paddings(without);
    ChartContext context = default_bubble_with_key({{"visible", true}});
    const ChartPaddings paddings = measured_chart_paddings(context);

    text::TextMetrics metrics;
    metrics.context = &context;
    const std::optional<std::pair<double, double>> extent = size_key_extent(metrics);
    ASSERT_TRUE(extent);
    const BandSpan* part = band_span(paddings.bands.top, "sizeKey");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->size, extent->second);
    EXPECT_NE(band_span(paddings.bands.top, "sizeKeyTopPadding"), nullptr);
    EXPECT_EQ(band_span(plain.bands.top, "sizeKey"), nullptr);
    EXPECT_GE(paddings.plot_top, plain.plot_top + extent->second);

    const std::optional<Rect> box = layout_size_key(metrics, paddings);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x, size_key_canvas_edge_gap(context));
    EXPECT_EQ(box->y, part->start);
    EXPECT_EQ(box->width, extent->first);
    EXPECT_LE(box->y + box->height, paddings.plot_top);
}

TEST(SizeKeyPlacement, ADockedKeySharesTheTopBandWithTheLegend) {
    ChartContext context = default_bubble_with_key({{"visible", true}, {"position", "topRight"}},
                                                   {{"visible", true}, {"position", "topLeft"}});
    const ChartPaddings paddings = measured_chart_paddings(context);
    const BandSpan* row = band_span(paddings.bands.top, "guides:top:0");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(band_span(paddings.bands.top, "sizeKey"), nullptr);  // one shared band, not a part of its own

    text::TextMetrics metrics;
    metrics.context = &context;
    const std::optional<Rect> box = layout_size_key(metrics, paddings);
    ASSERT_TRUE(box);
    // Alone at the end of the row: its right edge on the plot's right edge,
    // inside the row's depth.
    EXPECT_DOUBLE_EQ(box->x + box->width, paddings.plot_left + paddings.plot_width);
    EXPECT_GE(box->y, row->start);
    EXPECT_LE(box->y + box->height, row->end);
}

TEST(SizeKeyPlacement, ExtremeOptionsLayOutWithinTheCanvas) {
    // Numbers at the document's limit: the key, its docking and its place
    // stay finite and the box stays inside the canvas.
    const Json kExtremeKeys[] = {
        {{"visible", true}, {"labelText", {{"fontSize", 1e100}}}, {"gap", 1e100}},
        {{"visible", true}, {"values", {1e-100, 1e100}}, {"mode", "compact"}},
        {{"visible", true}, {"text", {{"fontSize", 1e-100}}}, {"orientation", "vertical"}, {"position", "leftCenter"}},
        {{"visible", true}, {"values", Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}, {"position", "bottomRight"}},
    };
    for (const Json& key : kExtremeKeys) {
        ChartContext context = default_bubble_with_key(key);
        const ChartPaddings paddings = measured_chart_paddings(context);
        text::TextMetrics metrics;
        metrics.context = &context;
        // A key too large for the canvas is dropped; one kept lies on it.
        const std::optional<Rect> box = layout_size_key(metrics, paddings);
        if (box) {
            EXPECT_TRUE(std::isfinite(box->x) && std::isfinite(box->y)) << key.dump();
            EXPECT_GE(box->x, 1) << key.dump();
            EXPECT_GE(box->y, 1) << key.dump();
            EXPECT_LE(box->x + box->width, context.model.canvas_width) << key.dump();
            EXPECT_LE(box->y + box->height, context.model.canvas_height) << key.dump();
        }
        EXPECT_FALSE(std::isnan(paddings.plot_top)) << key.dump();
    }
}

}  // namespace
}  // namespace kg::chart
