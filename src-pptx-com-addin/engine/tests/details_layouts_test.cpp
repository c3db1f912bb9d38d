// Whole details of laid-out default charts (the padding passes settle the
// plot): the element families in step order, the legend items, and every
// default chart type built without a fault.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/category/bar_rects.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/layout/element_frames.h"
#include "src-pptx-com-addin/engine/tests/details_test_support.h"

namespace kg::chart {
namespace {

using testing::measured_chart_paddings;
using testing::element_by_id;
using testing::id_families;
using testing::ids_starting;

ChartLayout settled_layout(const Json& document) {
    std::optional<ChartModel> model = build_chart_model(document);
    EXPECT_TRUE(model) << document.dump();
    ChartLayout layout;
    layout.edit_context() = ChartContext{model ? std::move(*model) : ChartModel{}, {}};
    layout.paddings = measured_chart_paddings(layout.edit_context());
    settle_value_scales(layout);
    return layout;
}

// A default document with gridlines, totals and data labels switched on.
Json detailed_default(std::string_view type, Json patch = Json::object()) {
    Json doc = *default_document_for_type(type);
    doc["axes"]["left"]["gridlines"]["visible"] = true;
    doc["annotations"]["totals"]["visible"] = true;
    doc["annotations"]["dataLabels"]["visible"] = true;
    doc["legend"]["visible"] = true;
    doc.merge_patch(patch);
    return doc;
}

std::vector<DrawElement> details_of_default(const Json& doc) { return testing::details_of(settled_layout(doc)); }

std::string ids_text(const std::vector<DrawElement>& elements) {
    std::string text;
    for (const DrawElement& e : elements) text += e.id + " ";
    return text;
}

TEST(DetailsLayouts, ElementsComeInStepOrder) {
    struct Case {
        const char* type;
        std::vector<std::string> families;
    };
    const std::vector<std::string> bars = {"gridline-left", "axisLabel-left", "axisLabel-bottom", "totalLabel",
                                           "dataLabel", "legend"};
    // The combo chart's line series is bound to the secondary axis on the right.
    const std::vector<std::string> combo = {"gridline-left", "axisLabel-left", "axisLabel-right", "axisLabel-bottom",
                                            "totalLabel", "dataLabel", "legend"};
    const Case cases[] = {{"stackedBar", bars}, {"clusteredBar", bars}, {"waterfall", bars}, {"combo", combo}};
    for (const Case& c : cases) {
        const std::vector<DrawElement> elements = details_of_default(detailed_default(c.type));
        EXPECT_EQ(id_families(elements), c.families) << c.type << ": " << ids_text(elements);
    }
}

TEST(DetailsLayouts, StackedIdsInStepOrder) {
    const std::vector<DrawElement> elements = details_of_default(detailed_default("stackedBar"));
    EXPECT_EQ(ids_starting(elements, "totalLabel-"),
              (std::vector<std::string>{"totalLabel-0", "totalLabel-1", "totalLabel-2"}));
    EXPECT_EQ(ids_starting(elements, "dataLabel-"),
              (std::vector<std::string>{"dataLabel-0-0", "dataLabel-0-1", "dataLabel-1-0", "dataLabel-1-1",
                                        "dataLabel-2-0", "dataLabel-2-1"}));
    EXPECT_EQ(ids_starting(elements, "axisLabel-bottom-"),
              (std::vector<std::string>{"axisLabel-bottom-0", "axisLabel-bottom-1", "axisLabel-bottom-2"}));
}

TEST(DetailsLayouts, ClusteredAndWaterfallIds) {
    const std::vector<DrawElement> clustered = details_of_default(detailed_default("clusteredBar"));
    EXPECT_EQ(ids_starting(clustered, "totalLabel-"),
              (std::vector<std::string>{"totalLabel-0-0", "totalLabel-0-1", "totalLabel-1-0", "totalLabel-1-1",
                                        "totalLabel-2-0", "totalLabel-2-1"}));
    const std::vector<DrawElement> waterfall = details_of_default(detailed_default("waterfall"));
    EXPECT_EQ(ids_starting(waterfall, "totalLabel-"),
              (std::vector<std::string>{"totalLabel-0", "totalLabel-1", "totalLabel-2"}));
    EXPECT_EQ(ids_starting(waterfall, "dataLabel-"),
              (std::vector<std::string>{"dataLabel-0-total", "dataLabel-1-0", "dataLabel-2-total"}));
    // The opening column shows its change, the total column the running total.
    EXPECT_EQ(element_by_id(waterfall, "dataLabel-0-total")->text->text, "100");
    EXPECT_EQ(element_by_id(waterfall, "dataLabel-2-total")->text->text, "150");
}

TEST(DetailsLayouts, ComboLineLabelsArePlacedAfterTheBarLabels) {
    const std::vector<DrawElement> elements = details_of_default(detailed_default("combo"));
    EXPECT_EQ(ids_starting(elements, "dataLabel-"),
              (std::vector<std::string>{"dataLabel-0-1", "dataLabel-0-2", "dataLabel-1-1", "dataLabel-1-2",
                                        "dataLabel-2-1", "dataLabel-2-2", "dataLabel-3-1", "dataLabel-3-2",
                                        "dataLabel-0-0", "dataLabel-1-0", "dataLabel-2-0", "dataLabel-3-0"}));
    // The line series gets a line symbol, the bar series the first icon.
    EXPECT_EQ(element_by_id(elements, "legendIcon-0"), nullptr);
    ASSERT_NE(element_by_id(elements, "legendLine-0"), nullptr);
    EXPECT_EQ(element_by_id(elements, "legendIcon-1")->key, "icon:0");
}

TEST(DetailsLegend, ItemsInOrderWithOutlinesAndTexts) {
    Json doc = detailed_default("stackedBar", {{"legend", {{"reverseOrder", true}}},
                                               {"bar", {{"seriesStrokeWidths", {4}}}}});
    const std::vector<DrawElement> elements = details_of_default(doc);
    EXPECT_EQ(ids_starting(elements, "legend"),
              (std::vector<std::string>{"legendIcon-1", "legendText-1", "legendIcon-0", "legendText-0"}));
    const DrawElement& first = *element_by_id(elements, "legendIcon-1");
    EXPECT_EQ(first.key, "icon:0");
    EXPECT_DOUBLE_EQ(*first.stroke_width, 0.75);  // sqrt(1) x 0.75
    EXPECT_EQ(first.stroke->color, "#FFFFFF");
    EXPECT_EQ(first.corner_radius, 1.5);
    EXPECT_DOUBLE_EQ(*element_by_id(elements, "legendIcon-0")->stroke_width, 1.5);  // sqrt(4) x 0.75
    const DrawElement& text = *element_by_id(elements, "legendText-1");
    EXPECT_EQ(text.key, "text:Series 2");
    EXPECT_EQ(text.text->align, "left");
    // A vertical legend: the second item is one row (1.4 x 11 px) lower.
    EXPECT_NEAR(element_by_id(elements, "legendText-0")->y - text.y, 1.4 * 11 * 0.75, 1e-9);
    // Icons sit left of their texts.
    EXPECT_LT(first.x + first.width, text.x);

    doc["legend"]["visible"] = false;
    EXPECT_TRUE(ids_starting(details_of_default(doc), "legend").empty());
}

TEST(DetailsLegend, IconsWithoutALegendColourTakeTheirSeriesColour) {
    // A legend colour list shorter than the series, or with an empty or null
    // entry, still gives every icon the colour its bars are drawn in.
    const struct {
        const char* type;
        Json colors;
        std::size_t series;
        const char* expected;
    } cases[] = {
        {"stackedBar", Json::array({"#112233"}), 1, nullptr},
        {"stackedBar", Json::array({"#112233"}), 0, "#112233"},
        {"stackedBar", Json::array({"#112233", nullptr}), 1, nullptr},
        {"stackedBar", Json::array({"#112233", ""}), 1, nullptr},
        {"clusteredBar", Json::array({"#112233"}), 1, "#333333"},
    };
    for (const auto& c : cases) {
        Json doc = detailed_default(c.type);
        doc["legend"]["colors"] = c.colors;
        const std::optional<ChartModel> model = build_chart_model(doc);
        ASSERT_TRUE(model);
        const std::string bar = c.expected ? std::string(c.expected) : series_fill_color(*model, 0, c.series);
        const std::vector<DrawElement> elements = details_of_default(doc);
        const DrawElement* icon = element_by_id(elements, "legendIcon-" + std::to_string(c.series));
        ASSERT_NE(icon, nullptr) << c.type << " " << c.colors.dump();
        ASSERT_TRUE(icon->fill) << c.type << " " << c.colors.dump() << " series " << c.series;
        EXPECT_EQ(icon->fill, match_palette_color(bar)) << c.type << " " << c.colors.dump();
    }
}

TEST(DetailsLegend, LineAndAreaSymbolsBeyondTheLegendColoursTakeThePalette) {
    // A series added past the document's colour list (or whose entry is
    // empty or "spreadsheet") has its symbol in the palette entry it is
    // drawn in, not left without paint; the palette wraps after eight.
    const struct {
        const char* type;
        std::size_t series;  // rows are added up to this series
        Json colors;         // null keeps the default list
        const char* symbol;
        const char* expected;
    } cases[] = {
        {"stackedArea", 2, nullptr, "legendIcon-", "#FFD700"},
        {"stackedArea100", 2, nullptr, "legendIcon-", "#FFD700"},
        {"stackedArea", 2, nullptr, "legendLine-", "#FFD700"},
        {"line", 2, nullptr, "legendLine-", "#FFD700"},
        {"line", 8, nullptr, "legendLine-", "#8B0000"},
        {"line", 1, Json::array({"#112233", "spreadsheet"}), "legendLine-", "#FF4500"},
        {"line", 1, Json::array({"#112233", ""}), "legendLine-", "#FF4500"},
        {"combo", 3, nullptr, "legendLine-", "#ADFF2F"},
    };
    for (const auto& c : cases) {
        Json doc = detailed_default(c.type);
        Json& rows = doc["seriesData"];
        while (rows.size() < c.series + 2) {
            Json row = rows.back();
            row[0] = "Added " + std::to_string(rows.size());
            rows.push_back(std::move(row));
        }
        if (std::string_view(c.type) == "combo") doc["combo"]["seriesTypes"][std::to_string(c.series)] = "line";
        if (!c.colors.is_null()) doc["legend"]["colors"] = c.colors;
        const std::vector<DrawElement> elements = details_of_default(doc);
        const std::string id = c.symbol + std::to_string(c.series);
        const DrawElement* symbol = element_by_id(elements, id);
        ASSERT_NE(symbol, nullptr) << c.type << " " << id << " " << ids_text(elements);
        const std::optional<PaletteColor>& paint = std::string_view(c.symbol) == "legendLine-" ? symbol->stroke
                                                                                             : symbol->fill;
        ASSERT_TRUE(paint) << c.type << " " << id;
        // The area icon is the colour at the area's fill opacity.
        const std::string expected = std::string_view(c.symbol) == "legendIcon-"
                                         ? *parse_color_with_opacity(c.expected, 0.6)
                                         : std::string(c.expected);
        EXPECT_EQ(paint, match_palette_color(expected)) << c.type << " " << id;
    }
}

TEST(DetailsLegend, ItemsSitInTheLegendFrameOfTheSettledLayout) {
    // The legend's items and the frame the overlay and the slide shapes
    // read are placed from the same settled bands, on every side.
    for (const char* position : {"leftBottom", "rightTop", "topLeft", "bottomRight", "leftCenter", "rightCenter"}) {
        const ChartLayout layout = settled_layout(detailed_default("stackedBar", {{"legend", {{"position", position}}}}));
        text::TextMetrics metrics;
        metrics.context = &layout.context;
        const ElementFrames frames = layout_element_frames(layout, metrics);
        ASSERT_TRUE(frames.blocks.contains("legend")) << position;
        const Rect px = frames.blocks.at("legend");
        const Rect frame{px.x * 0.75, px.y * 0.75, px.width * 0.75, px.height * 0.75};  // drawings are in points
        const std::vector<DrawElement> elements = testing::details_of(layout);
        const DrawElement* icon = element_by_id(elements, "legendIcon-0");
        ASSERT_NE(icon, nullptr) << position;
        EXPECT_GE(icon->x, frame.x - 1e-9) << position;
        EXPECT_GE(icon->y, frame.y - 1e-9) << position;
        EXPECT_LE(icon->x + icon->width, frame.x + frame.width + 1e-9) << position;
        EXPECT_LE(icon->y + icon->height, frame.y + frame.height + 1e-9) << position;
    }
}

TEST(DetailsLegend, AFreeLegendOutsideTheChartIsDrawnWhereItStands) {
    // Dragged off the chart onto the slide, the legend keeps its place past
    // any canvas edge, and every item is drawn there, none cut at the edge.
    struct Case {
        double x, y;
    };
    for (const Case c : {Case{1.3, 0.2}, Case{-0.8, 0.2}, Case{0.2, 1.4}, Case{0.2, -0.9}}) {
        const Json doc = detailed_default(
            "stackedBar", {{"legend", {{"position", "free"}, {"outsideChart", true}, {"x", c.x}, {"y", c.y}}}});
        const ChartLayout layout = settled_layout(doc);
        const double width = layout.context.model.canvas_width * 0.75, height = layout.context.model.canvas_height * 0.75;
        const std::vector<DrawElement> elements = testing::details_of(layout);
        EXPECT_EQ(ids_starting(elements, "legend"),
                  (std::vector<std::string>{"legendIcon-0", "legendText-0", "legendIcon-1", "legendText-1"}))
            << c.x << ", " << c.y;
        const DrawElement* text = element_by_id(elements, "legendText-0");
        ASSERT_NE(text, nullptr);
        const bool off_canvas = text->x > width || text->x + text->width < 0 || text->y > height ||
                                text->y + text->height < 0;
        EXPECT_TRUE(off_canvas) << c.x << ", " << c.y << ": " << text->x << ", " << text->y;
        EXPECT_EQ(text->key, "text:Series 1");
    }
}

TEST(DetailsLegend, LineSeriesGetALineAndAMarkerSizedToTheText) {
    const Json doc = detailed_default("line", {{"line", {{"drawPoints", true}}},
                                               {"legend", {{"colors", {"#1E90FF", "#FF4500"}}}}});
    const std::vector<DrawElement> elements = details_of_default(doc);
    EXPECT_EQ(ids_starting(elements, "legend"),
              (std::vector<std::string>{"legendLine-0", "legendMarker-0", "legendText-0", "legendLine-1",
                                        "legendMarker-1", "legendText-1"}));
    const DrawElement& line = *element_by_id(elements, "legendLine-0");
    EXPECT_NEAR(line.width, 1.3 * 11 * 0.75, 1e-9);
    EXPECT_NEAR(*line.stroke_width, 2.75 * 0.75, 1e-9);  // max(0.25 x 11, 2)
    EXPECT_EQ(line.stroke->color, "#1E90FF");
    const DrawElement& marker = *element_by_id(elements, "legendMarker-0");
    // Radius 3 at text size 11: 3 / 3 x 2.75, centred on the line's middle.
    EXPECT_NEAR(marker.width, 2 * 2.75 * 0.75, 1e-9);
    EXPECT_NEAR(marker.x + marker.width / 2, line.x + line.width / 2, 1e-9);
    EXPECT_NEAR(marker.y + marker.height / 2, line.y, 1e-9);
}

TEST(DetailsLegend, TwoLineEntriesPushTheNextItemDown) {
    Json doc = detailed_default("stackedBar", {{"canvas", {{"width", 300}}}});
    doc["seriesData"][1][0] = "A very long series name that must wrap in the legend column";
    doc["legend"]["position"] = "right";
    const std::vector<DrawElement> elements = details_of_default(doc);
    const DrawElement& wrapped = *element_by_id(elements, "legendText-0");
    const std::size_t lines = std::count(wrapped.text->text.begin(), wrapped.text->text.end(), '\n') + 1;
    ASSERT_GE(lines, 2u) << wrapped.text->text;
    const double step = element_by_id(elements, "legendText-1")->y - wrapped.y;
    EXPECT_NEAR(step / 0.75, 1.4 * 11 + (lines - 1) * 1.15 * 11 * 1.333, 1e-9);
}

TEST(DetailsLegend, AnEntryTallerThanTheCanvasKeepsTheLinesThatEndOnIt) {
    // A 40 pt legend at the left of a canvas 120 px tall stands at its top:
    // a name of two lines (117 px with the first line's row) keeps its
    // first, closed with "…", and a canvas tall enough keeps both; a name
    // whose first line does not end on the canvas is not drawn.
    struct Case {
        double height;
        double font_size;
        std::string text;  // of the first entry; empty: not drawn
    };
    for (const Case& c : {Case{120, 40, "A…"}, Case{450, 40, "A\nB"}, Case{40, 40, ""}}) {
        Json doc = detailed_default("stackedBar", {{"canvas", {{"width", 150}, {"height", c.height}}},
                                                   {"legend", {{"position", "free"}, {"x", -1}, {"y", 0},
                                                               {"text", {{"fontSize", c.font_size}}}}}});
        doc["seriesData"][1][0] = "A\nB";
        const ChartLayout layout = settled_layout(doc);
        const std::vector<DrawElement> elements = testing::details_of(layout);
        const DrawElement* text = element_by_id(elements, "legendText-0");
        if (c.text.empty()) {
            EXPECT_EQ(text, nullptr) << c.height;
            EXPECT_EQ(element_by_id(elements, "legendIcon-0"), nullptr) << c.height;
            continue;
        }
        ASSERT_NE(text, nullptr) << c.height;
        EXPECT_EQ(text->text->text, c.text) << c.height;
        EXPECT_LE(text->y + text->height, layout.context.model.canvas_height * 0.75 + 0.5) << c.height;
    }
}

TEST(DetailsLayouts, ValueLabelsCrowdedOutOfASmallCanvasKeepNoRoom) {
    // 40 pt value labels left of a line chart's plot: on a 60 x 60 canvas the
    // fitted bands leave them less room than even "…" takes, so the drawing
    // leaves them all out and the band keeps none for them; on a larger
    // canvas they keep their room and show.
    struct Case {
        double width, height;
        bool shown;
    };
    for (const Case& c : {Case{60, 60, false}, Case{400, 300, true}}) {
        Json doc = detailed_default("line", {{"canvas", {{"width", c.width}, {"height", c.height}}},
                                             {"axes", {{"left", {{"labels", {{"fontSize", 40}}}}}}}});
        const ChartLayout layout = settled_layout(doc);
        const EdgeBand& left = layout.paddings.bands.left;
        EXPECT_EQ(counted_band_span(left, "leftLabel") != nullptr, c.shown) << c.width;
        const std::vector<DrawElement> elements = testing::details_of(layout);
        bool any_shown = false;
        for (const DrawElement& e : elements)
            if (e.id.starts_with("axisLabel-left-")) any_shown = any_shown || e.visible;
        EXPECT_EQ(any_shown, c.shown) << c.width;
    }
}

TEST(DetailsLayouts, ThePlotEdgeHookLaysTheDetailsOutOnAPassesPlot) {
    const Json doc = testing::details_document(
        "stackedBar", {"A"}, {Json::array({"S", 5})},
        {{"axes", {{"left", {{"id", "primaryRange"}, {"gridlines", {{"visible", true}}}}}}}});
    const ChartContext context{*build_chart_model(doc), {}};
    text::TextMetrics metrics;
    metrics.context = &context;
    PlotEdgeState edges;
    edges.bands.left.total = 50;
    edges.bands.right.total = 50;
    edges.bands.top.total = 30;
    edges.bands.bottom.total = 70;  // a 500 x 300 plot on the 600 x 400 canvas
    AxisScale axis;
    axis.max = 10;
    axis.step = 10;
    const std::vector<DrawElement> elements = detail_elements_builder()(context, metrics, edges, axis, StackTotals{});
    const DrawElement& line = *element_by_id(elements, "gridline-left-1");
    EXPECT_DOUBLE_EQ(line.x, 37.5);
    EXPECT_DOUBLE_EQ(line.y, 22.5);
    EXPECT_DOUBLE_EQ(line.width, 375);
}

TEST(DetailsLayouts, EveryDefaultChartBuildsWithUniqueIds) {
    for (std::string_view type : default_document_type_names()) {
        Json doc = *default_document_for_type(type);
        if (!build_chart_model(doc)) continue;  // not a cartesian chart
        doc["annotations"]["dataLabels"]["visible"] = true;
        const std::vector<DrawElement> elements = details_of_default(doc);
        std::set<std::string> seen;
        for (const DrawElement& e : elements) EXPECT_TRUE(seen.insert(e.id).second) << type << ": " << e.id;
    }
}

}  // namespace
}  // namespace kg::chart
